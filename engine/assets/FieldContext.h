// What reading, writing and cloning a component field needs from the file or tree around it:
// local ids of objects in the same file, asset lookups by name, the copies a clone made.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/object/Ref.h"

namespace engine {

class JsonPath;

/// How a field's value is stored; ComponentField::kind() answers it, so tools can tell
/// references from plain values without knowing the C++ type.
enum class FieldKind : int {
    Bool,
    Integer,
    Number,
    Text,
    Enumeration,
    Vector2,
    Vector3,
    Vector4,
    Quaternion,
    Color,
    List,
    Record,
    /// Ref<SceneObject>: an object of the same file ({"ref": id}) or an object template
    /// ({"asset": name}).
    ObjectReference,
    /// Ref<SomeComponent>: a component of the same file, or the one on a template's root.
    ComponentReference,
    /// Ref<Sprite>, Ref<TextAsset>...: an asset by name.
    AssetReference,
    /// An Event: its persistent calls.
    Event,
};

/// Which objects an asset lookup accepts: a loaded asset answers with its first object (main
/// object first, then sub-objects such as an image's sprite) that `accepts` takes.
struct AssetQuery {
    /// For messages: "a Sprite", "an object template".
    std::string_view description;
    /// Whether the object will do; null takes the main object (any object, for a part).
    bool (*accepts)(const Object& object);
};

/// What a field reader needs from the file being read.
class FieldReadContext {
public:
    virtual ~FieldReadContext() = default;
    /// The object or component that has `id` in the file, or nullptr.
    [[nodiscard]] virtual Object* localObject(std::int64_t id) = 0;
    /// The asset called `name` as `query` wants it. An asset that cannot be had is the context's
    /// to report (a warning naming `path`); the reference then reads as absent.
    [[nodiscard]] virtual Ref<Object> asset(std::string_view name, const AssetQuery& query,
                                            const JsonPath& path) = 0;
};

/// What a field writer needs from the tree being written.
class FieldWriteContext {
public:
    virtual ~FieldWriteContext() = default;
    /// The id `object` has in the written file, or nothing when it is outside the written tree.
    [[nodiscard]] virtual std::optional<std::int64_t> localId(const Object& object) = 0;
    /// The asset name of `object` (an asset, or the root of an object template), or empty.
    [[nodiscard]] virtual std::string assetName(const Object& object) = 0;
    /// A reference to `object` that the file cannot hold (outside the tree, not an asset): the
    /// writer stores null and calls this, so that the context can warn.
    virtual void unwritable(const Object& object) = 0;
};

/// What copying a field needs while a tree is cloned.
class CloneContext {
public:
    virtual ~CloneContext() = default;
    /// The copy of `original` made by this clone, or nullptr when `original` lies outside the
    /// cloned tree (references to it then stay as they are).
    [[nodiscard]] virtual Object* cloneOf(const Object& original) const = 0;
};

}  // namespace engine

// Object templates and scene files: trees of scene objects with their components and field
// values, as JSON data.
#pragma once

#include <string>
#include <string_view>

#include "engine/assets/FieldContext.h"
#include "engine/object/Ref.h"

namespace engine {

class Scene;
class SceneObject;

/// Where a file's asset references ({"asset": name}) are looked up.
class AssetResolver {
public:
    virtual ~AssetResolver() = default;
    /// The asset as `query` wants it, or absent with `problem` set to why (the reader logs it
    /// as a warning and the reference reads as absent).
    [[nodiscard]] virtual Ref<Object> resolve(std::string_view name, const AssetQuery& query,
                                              std::string& problem) = 0;
};

/// How readTemplate() and readScene() read a file.
struct ObjectFileOptions {
    /// Names the file in messages ("ui/Login.template").
    std::string fileName;
    /// Null: every asset reference reads as absent, with a warning.
    AssetResolver* assets = nullptr;
    /// An unknown component type is an error; with this set it becomes a missing component
    /// entry (SceneObject::componentEntries()) and a warning instead, as for a type whose code
    /// the app no longer has.
    bool keepUnknownComponents = false;
};

/// Reads an object template. Its root lives in the engine's template store (no callbacks run);
/// instantiate() makes live copies. On any error — text that is not JSON, an unknown member,
/// component type or field, a reference to an id the file does not have, a value of the wrong
/// type — logs "<file>: <JSON path>: <what>" as an error and returns an absent handle; nothing
/// of the file is left behind.
///
/// The format:
/// \code
///   {"root": {
///       "name": "Login", "active": true, "layer": 5, "tag": "Untagged",
///       "transform": {"position": {"x": 0, "y": 1, "z": 0},
///                     "rotation": {"x": 0, "y": 90, "z": 0},      // Euler degrees, or x/y/z/w
///                     "scale": {"x": 1, "y": 1, "z": 1}},
///       "components": [
///           {"type": "Image", "id": 2, "enabled": true,
///            "fields": {"sprite": {"asset": "ui/Icon"}, "color": "#FF8800"}},
///           {"type": "Button", "fields": {"onClick": [
///               {"target": {"ref": 7}, "operation": "OnLogin"}]}}],
///       "children": [{"name": "Panel", "id": 7, "components": [{"type": "LoginForm"}]}]}}
/// \endcode
/// Every member is optional but a component's "type"; "id" numbers objects and components for
/// references within the file ({"ref": 7}) and must be unique in it.
[[nodiscard]] Ref<SceneObject> readTemplate(std::string_view text,
                                            const ObjectFileOptions& options);

/// Reads a scene file ({"objects": [root objects, as in a template]}) into `scene`. The objects
/// are built inactive, their fields set, and then activated as the file says, so created
/// callbacks see every value. On error logs as readTemplate does, adds nothing and returns
/// false.
bool readScene(std::string_view text, Scene& scene, const ObjectFileOptions& options);

/// The template text of a live tree (or of a template). References to objects outside the tree
/// that are not assets cannot be written: they are written as null, with a warning.
[[nodiscard]] std::string writeTemplate(const SceneObject& root, bool prettyPrint = true);
/// The scene file text of every root object of `scene`.
[[nodiscard]] std::string writeScene(const Scene& scene, bool prettyPrint = true);

}  // namespace engine

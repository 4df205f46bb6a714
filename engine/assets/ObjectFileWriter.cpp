// Writing live trees back as template and scene files.
#include <unordered_map>

#include "engine/assets/Asset.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/FieldValue.h"
#include "engine/assets/ObjectFile.h"
#include "engine/log/Log.h"
#include "engine/object/Component.h"
#include "engine/object/Scene.h"
#include "engine/object/SceneObject.h"

namespace engine {
namespace {

// Turns live trees into the JSON that the template and scene readers take. number gives each
// object and component an id, then write builds the JSON from the root down. While fields are
// written, their codecs can come back to the Writer to turn a reference into an id or an asset
// name. number must have covered the whole tree before write starts, because write looks ids up
// with at(), which throws for an object without one.
class Writer final : public FieldWriteContext {
public:
    // Goes depth first, an object before its components and these before its children: a root with
    // two components gets 1, they get 2 and 3, and its first child gets 4.
    void number(const SceneObject& object) {
        ids_[&object] = next_++;
        for (const Component* c : object.components()) ids_[c] = next_++;
        for (const Transform* child : object.transform().children()) number(child->sceneObject());
    }

    OrderedJson write(const SceneObject& object) {
        OrderedJson json = OrderedJson::object();
        json["id"] = ids_.at(&object);
        json["name"] = object.name();
        json["active"] = object.activeSelf();
        json["layer"] = object.layer();
        json["tag"] = object.tag();
        const Transform& t = object.transform();
        OrderedJson transform = OrderedJson::object();
        transform["position"] = FieldValue<glm::vec3>::write(t.localPosition(), *this);
        // Goes through the quaternion codec, so the stored rotation is not converted to Euler
        // angles on the way out.
        transform["rotation"] = FieldValue<glm::quat>::write(t.localRotation(), *this);
        transform["scale"] = FieldValue<glm::vec3>::write(t.localScale(), *this);
        json["transform"] = std::move(transform);
        OrderedJson components = OrderedJson::array();
        std::size_t missing = 0;
        for (const Component* c : object.componentEntries()) {
            // Only the type name can be written for a missing component, at the place it had among
            // the entries. missing counts the nulls seen so far, so the first one takes name 0.
            // Reading it back while the type is still unknown needs keepUnknownComponents.
            if (c == nullptr) {
                components.push_back({{"type", object.missingComponentTypes().at(missing++)}});
                continue;
            }
            const ComponentType* type = ComponentRegistry::typeOf(*c);
            if (type == nullptr) {
                Log::warning(
                    "writeTemplate: a component of {0} is of an unregistered type ({1}) "
                    "and is left out",
                    object.name(), typeid(*c).name());
                continue;
            }
            OrderedJson entry = OrderedJson::object();
            entry["type"] = type->name();
            entry["id"] = ids_.at(c);
            entry["enabled"] = c->enabled();
            OrderedJson fields = OrderedJson::object();
            for (const ComponentField* field : type->fields())
                fields[field->name()] = field->write(*c, *this);
            entry["fields"] = std::move(fields);
            components.push_back(std::move(entry));
        }
        json["components"] = std::move(components);
        OrderedJson children = OrderedJson::array();
        // Children are written in transform order, which is the order in which the reader makes
        // them again.
        for (const Transform* child : t.children()) children.push_back(write(child->sceneObject()));
        json["children"] = std::move(children);
        return json;
    }

    // Empty for an object that number did not visit, such as one outside the written tree.
    std::optional<std::int64_t> localId(const Object& object) override {
        auto it = ids_.find(&object);
        if (it == ids_.end()) return std::nullopt;
        return it->second;
    }
    std::string assetName(const Object& object) override { return assetNameOf(object); }
    // An object that is neither a scene object nor a component fails both casts, and the message
    // then shows a question mark for it.
    void unwritable(const Object& object) override {
        const auto* so = dynamic_cast<const SceneObject*>(&object);
        const auto* c = dynamic_cast<const Component*>(&object);
        Log::warning("A reference to {0}, outside the written tree, is written as null",
                     so != nullptr  ? so->name()
                     : c != nullptr ? c->name()
                                    : std::string("?"));
    }

private:
    std::unordered_map<const Object*, std::int64_t> ids_;
    // Runs on from one root to the next, so ids stay unique across a whole scene file.
    std::int64_t next_ = 1;
};

}  // namespace

std::string writeTemplate(const SceneObject& root, bool prettyPrint) {
    Writer writer;
    writer.number(root);
    OrderedJson json = OrderedJson::object();
    json["root"] = writer.write(root);
    return dumpJson(json, prettyPrint);
}

std::string writeScene(const Scene& scene, bool prettyPrint) {
    Writer writer;
    // Every root is numbered before the first is written, so a reference from the first root to
    // something under the second finds its id.
    for (const SceneObject* root : scene.rootObjects()) writer.number(*root);
    OrderedJson objects = OrderedJson::array();
    for (const SceneObject* root : scene.rootObjects()) objects.push_back(writer.write(*root));
    OrderedJson json = OrderedJson::object();
    // Left out at its default, so that files written before scenes had it stay as they were.
    if (scene.ambientLight != Scene::kDefaultAmbientLight)
        json["ambientLight"] = FieldValue<Color>::write(scene.ambientLight, writer);
    json["objects"] = std::move(objects);
    return dumpJson(json, prettyPrint);
}

}  // namespace engine

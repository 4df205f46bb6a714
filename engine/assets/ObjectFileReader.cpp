// Reading object templates and scene files: every object and component is made first (so that
// references may point forward), then the fields are set; an error undoes the whole file.
#include <algorithm>
#include <unordered_map>
#include <vector>

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/FieldValue.h"
#include "engine/assets/ObjectFile.h"
#include "engine/assets/detail/ObjectFileJson.h"
#include "engine/assets/detail/ObjectFileMembers.h"
#include "engine/assets/detail/UnclaimedComponent.h"
#include "engine/log/Log.h"
#include "engine/object/Component.h"
#include "engine/object/Scene.h"
#include "engine/object/SceneObject.h"
#include "engine/object/detail/ObjectRuntime.h"

namespace engine {
namespace {

using detail::checkMembers;
using detail::kComponentMembers;
using detail::kObjectMembers;
using detail::kTransformMembers;
using detail::member;

// Turns JSON into live objects, and removes them again if the file proves wrong. create makes the
// objects and components and records their ids; fill walks the same JSON again and sets the
// component fields, looking references up in those ids. Problems travel as JsonError out of both
// passes to readTemplateJson or readSceneJson, which undo the roots made so far and report. Scene
// roots stay inactive until activateRoots, whereas a template's root takes its flag at once. Text
// comes in through readTemplate and readScene, which parse it first.
class Reader final : public FieldReadContext {
public:
    explicit Reader(const ObjectFileOptions& options) : options_(options) {}

    /// Pass 1 for one object and its subtree. `scene` is where a root goes.
    SceneObject& create(const OrderedJson& json, const JsonPath& path, SceneObject* parent,
                        Scene* scene) {
        if (!json.is_object()) path.fail("an object", json);
        // Runs before the object is made, so a misspelt member fails the file instead of being
        // ignored.
        checkMembers(json, kObjectMembers, path);
        std::string name = "SceneObject";
        if (auto* n = member(json, "name")) JsonCodec<std::string>::read(*n, name, {path, "name"});
        Ref<SceneObject> made = parent != nullptr ? SceneObject::create(std::move(name), parent)
                                                  : SceneObject::create(std::move(name), *scene);
        SceneObject& object = *made;
        // Only roots are held, since children hang below them. The root is recorded before the
        // checks that follow can throw, so undo also finds a half-built one.
        if (parent == nullptr) roots_.push_back(made);

        bool active = true;
        if (auto* a = member(json, "active")) JsonCodec<bool>::read(*a, active, {path, "active"});
        // The wanted flag goes into rootActive_ at the index the root has in roots_. Objects below
        // an inactive root can take their own flag at once.
        if (parent == nullptr && !object.isTemplate()) {
            // Nothing of a scene's file runs before all of it is set.
            object.setActive(false);
            rootActive_.push_back(active);
        } else {
            object.setActive(active);
        }
        if (auto* l = member(json, "layer")) {
            int layer = 0;
            JsonCodec<int>::read(*l, layer, {path, "layer"});
            // Both ends are allowed: 0 and 31 pass, while -1 and 32 fail the file.
            if (layer < 0 || layer > 31) failAt({path, "layer"}, "a layer is 0 to 31");
            object.setLayer(layer);
        }
        if (auto* t = member(json, "tag")) {
            std::string tag;
            JsonCodec<std::string>::read(*t, tag, {path, "tag"});
            object.setTag(std::move(tag));
        }
        if (auto* t = member(json, "transform")) readTransform(*t, {path, "transform"}, object);
        if (auto* id = member(json, "id")) remember(*id, {path, "id"}, object);

        // Gets one element for each JSON component, null for one kept as missing, so that fill can
        // match them by index. The reference stays valid while other objects add their keys, as an
        // unordered_map does not move its elements.
        std::vector<Component*>& entries = entries_[&object];
        if (auto* list = member(json, "components")) {
            const JsonPath at(path, "components");
            if (!list->is_array()) at.fail("an array", *list);
            for (std::size_t i = 0; i < list->size(); ++i)
                entries.push_back(createComponent((*list)[i], {at, i}, object, entries));
        }
        if (auto* list = member(json, "children")) {
            const JsonPath at(path, "children");
            if (!list->is_array()) at.fail("an array", *list);
            // Children are made in file order, which fill counts on when it pairs child i with
            // JSON element i.
            for (std::size_t i = 0; i < list->size(); ++i)
                create((*list)[i], {at, i}, &object, scene);
        }
        return object;
    }

    /// Pass 2 for one object and its subtree, walking the same JSON.
    void fill(const OrderedJson& json, const JsonPath& path, SceneObject& object) {
        const std::vector<Component*>& entries = entries_[&object];
        if (auto* list = member(json, "components")) {
            const JsonPath at(path, "components");
            for (std::size_t i = 0; i < list->size(); ++i)
                if (entries[i] != nullptr) fillComponent((*list)[i], {at, i}, *entries[i]);
        }
        if (auto* list = member(json, "children")) {
            const JsonPath at(path, "children");
            const auto& children = object.transform().children();
            for (std::size_t i = 0; i < list->size(); ++i)
                fill((*list)[i], {at, i}, children[i]->sceneObject());
        }
    }

    // A root that is already gone is skipped. ids_ and entries_ keep their pointers to the
    // destroyed objects, so the reader must not be used after this.
    void undo() {
        for (auto& root : roots_)
            if (root) destroyImmediate(*root);
        roots_.clear();
    }

    // Goes in file order. Each handle is tested just before use, because activating one root can
    // run callbacks that destroy a later one.
    void activateRoots() {
        for (std::size_t i = 0; i < roots_.size() && i < rootActive_.size(); ++i)
            if (roots_[i]) roots_[i]->setActive(rootActive_[i]);
    }

    [[nodiscard]] const std::vector<Ref<SceneObject>>& roots() const noexcept { return roots_; }

    // Searches the ids gathered by create, so one declared later in the file is found too. Null
    // means that the file has no such id.
    Object* localObject(std::int64_t id) override {
        auto it = ids_.find(id);
        return it != ids_.end() ? it->second : nullptr;
    }

    // A reference that cannot be resolved does not fail the file: it is logged with its JSON path
    // and comes back as an absent handle. The reason is the resolver's own, or the one set here
    // when there is no resolver.
    Ref<Object> asset(std::string_view name, const AssetQuery& query,
                      const JsonPath& path) override {
        std::string problem;
        Ref<Object> found;
        if (options_.assets != nullptr) {
            found = options_.assets->resolve(name, query, problem);
        } else {
            problem = "no asset source was given";
        }
        if (!found)
            Log::warning("{0}: {1}: the asset {2} reads as absent: {3}", options_.fileName,
                         path.str(), name, problem);
        return found;
    }

private:
    void remember(const OrderedJson& json, const JsonPath& path, Object& object) {
        std::int64_t id = 0;
        JsonCodec<std::int64_t>::read(json, id, path);
        // Objects and components share one set of numbers, so an object and a component cannot
        // both be 7. emplace keeps the first holder and returns false for the second.
        if (!ids_.emplace(id, &object).second)
            failAt(path, "the id " + std::to_string(id) + " is used twice in this file");
    }

    // A member that is absent leaves that part of the transform as the new object had it.
    static void readTransform(const OrderedJson& json, const JsonPath& path, SceneObject& object) {
        if (!json.is_object()) path.fail("an object", json);
        checkMembers(json, kTransformMembers, path);
        Transform& t = object.transform();
        NoReferences none;
        if (auto* p = member(json, "position")) {
            glm::vec3 v = t.localPosition();
            FieldValue<glm::vec3>::read(*p, v, none, {path, "position"});
            t.setLocalPosition(v);
        }
        if (auto* r = member(json, "rotation")) {
            const JsonPath at(path, "rotation");
            // The w member decides the form: x 0, y 90, z 0 alone is read as Euler degrees, and
            // the same members with a w as a quaternion. A value that is not an object goes to the
            // Euler branch and its codec.
            if (r->is_object() && r->contains("w")) {
                glm::quat q = t.localRotation();
                FieldValue<glm::quat>::read(*r, q, none, at);
                t.setLocalRotation(q);
            } else {
                glm::vec3 euler{0.0f};
                FieldValue<glm::vec3>::read(*r, euler, none, at);
                t.setLocalEulerAngles(euler);
            }
        }
        if (auto* s = member(json, "scale")) {
            glm::vec3 v = t.localScale();
            FieldValue<glm::vec3>::read(*s, v, none, {path, "scale"});
            t.setLocalScale(v);
        }
    }

    // Makes the component but leaves its flag and fields to fillComponent. Null comes back only
    // for an unknown type that the options allow to be kept; the other failures throw.
    Component* createComponent(const OrderedJson& json, const JsonPath& path, SceneObject& object,
                               const std::vector<Component*>& claimed) {
        if (!json.is_object()) path.fail("an object", json);
        checkMembers(json, kComponentMembers, path);
        const OrderedJson* typeName = member(json, "type");
        if (typeName == nullptr) failAt(path, "a component needs a type");
        std::string name;
        JsonCodec<std::string>::read(*typeName, name, {path, "type"});
        const ComponentType* type = ComponentRegistry::find(name);
        if (type == nullptr) {
            if (!options_.keepUnknownComponents)
                failAt({path, "type"}, "unknown component type " + name);
            Log::warning("{0}: {1}: unknown component type {2}; the entry is kept as missing",
                         options_.fileName, JsonPath(path, "type").str(), name);
            object.addMissingComponent(name);
            return nullptr;
        }
        // keepUnknownComponents does not soften this: a type that is known but cannot be created
        // fails the file.
        if (!type->canCreate())
            failAt({path, "type"}, name + " is abstract and cannot be made from data");
        // claimed holds what the earlier entries of this object received, nulls included. A new
        // component is added only when no existing one is returned here.
        Component* component = detail::unclaimedComponent(object, *type, claimed);
        if (component == nullptr) component = type->addTo(object);
        if (component == nullptr) failAt({path, "type"}, name + " could not be added");
        if (auto* id = member(json, "id")) remember(*id, {path, "id"}, *component);
        return component;
    }

    void fillComponent(const OrderedJson& json, const JsonPath& path, Component& component) {
        if (auto* e = member(json, "enabled")) {
            bool enabled = true;
            JsonCodec<bool>::read(*e, enabled, {path, "enabled"});
            component.setEnabled(enabled);
        }
        const OrderedJson* fields = member(json, "fields");
        if (fields == nullptr) return;
        const JsonPath at(path, "fields");
        if (!fields->is_object()) at.fail("an object", *fields);
        // The result is used without a null test, relying on createComponent having made the
        // component from a type found in the registry.
        const ComponentType* type = ComponentRegistry::typeOf(component);
        for (const auto& [key, value] : fields->items()) {
            const JsonPath fieldPath(at, key);
            const ComponentField* field = type->field(key);
            if (field == nullptr) failAt(fieldPath, type->name() + " has no field " + key);
            // A null value leaves the field as the new component had it. The name is checked
            // first, so an unknown field fails the file even when its value is null.
            if (!value.is_null()) field->read(component, value, *this, fieldPath);
        }
    }

    /// The transform's vectors hold no references; their codecs need no context.
    class NoReferences final : public FieldReadContext {
    public:
        Object* localObject(std::int64_t) override { return nullptr; }
        Ref<Object> asset(std::string_view, const AssetQuery&, const JsonPath&) override {
            return {};
        }
    };

    // Held by reference, so the options must outlive the reader.
    const ObjectFileOptions& options_;
    std::unordered_map<std::int64_t, Object*> ids_;
    std::unordered_map<const SceneObject*, std::vector<Component*>> entries_;
    std::vector<Ref<SceneObject>> roots_;
    // Filled only for roots outside the template scene, and then index for index with roots_. For
    // a template it stays empty.
    std::vector<bool> rootActive_;
};

// ok is needed because the returned value cannot show failure: the text null is valid JSON and
// parses to the same value that the error path returns.
OrderedJson parseFile(std::string_view text, const ObjectFileOptions& options, bool& ok) {
    ok = false;
    try {
        OrderedJson json = parseJson(text);
        ok = true;
        return json;
    } catch (const JsonError& e) {
        Log::error("{0}: {1}", options.fileName, e.what());
        return {};
    }
}

}  // namespace

namespace detail {

// A caller that passes error gets the message in it and nothing is logged here; without it the
// message goes to the log.
void report(const ObjectFileOptions& options, const JsonError& e, std::string* error) {
    std::string message = options.fileName + ": " + e.what();
    if (error != nullptr) {
        *error = std::move(message);
    } else {
        Log::error("{0}", message);
    }
}

Ref<SceneObject> readTemplateJson(const OrderedJson& json, const ObjectFileOptions& options,
                                  std::string* error) {
    Reader reader(options);
    try {
        const JsonPath top;
        if (!json.is_object()) top.fail("an object with a root", json);
        for (const auto& [key, value] : json.items())
            if (key != "root") failAt(JsonPath(top, key), "no such member");
        const OrderedJson* root = member(json, "root");
        if (root == nullptr) failAt(top, "a template needs a root object");
        const JsonPath at(top, "root");
        // The root is built in the template scene, where create applies the active flag directly,
        // so no activateRoots call follows.
        SceneObject& object =
            reader.create(*root, at, nullptr, &ObjectRuntime::instance().scenes().templateScene());
        reader.fill(*root, at, object);
        return Ref<SceneObject>(object);
    } catch (const JsonError& e) {
        reader.undo();
        report(options, e, error);
        return {};
    }
}

bool readSceneJson(const OrderedJson& json, Scene& scene, const ObjectFileOptions& options,
                   std::string* error) {
    Reader reader(options);
    try {
        const JsonPath top;
        if (!json.is_object()) top.fail("an object with objects", json);
        for (const auto& [key, value] : json.items())
            if (key != "objects" && key != "ambientLight")
                failAt(JsonPath(top, key), "no such member");
        if (const OrderedJson* ambient = member(json, "ambientLight")) {
            FieldValue<Color>::read(*ambient, scene.ambientLight, reader, {top, "ambientLight"});
        }
        const OrderedJson* objects = member(json, "objects");
        // A scene file without objects is valid. No roots have been made at this point, so there
        // is nothing to activate.
        if (objects == nullptr) return true;
        const JsonPath at(top, "objects");
        if (!objects->is_array()) at.fail("an array", *objects);
        std::vector<SceneObject*> roots;
        // All roots are made before the first is filled, so a field in the first root can refer to
        // an object under the last. roots keeps them by JSON index for the loop below.
        for (std::size_t i = 0; i < objects->size(); ++i)
            roots.push_back(&reader.create((*objects)[i], {at, i}, nullptr, &scene));
        for (std::size_t i = 0; i < objects->size(); ++i)
            reader.fill((*objects)[i], {at, i}, *roots[i]);
    } catch (const JsonError& e) {
        reader.undo();
        report(options, e, error);
        return false;
    }
    // Stands after the try block: once callbacks can run, the objects are no longer undone.
    reader.activateRoots();
    return true;
}

}  // namespace detail

Ref<SceneObject> readTemplate(std::string_view text, const ObjectFileOptions& options) {
    bool ok = false;
    OrderedJson json = parseFile(text, options, ok);
    return ok ? detail::readTemplateJson(json, options) : Ref<SceneObject>();
}

bool readScene(std::string_view text, Scene& scene, const ObjectFileOptions& options) {
    bool ok = false;
    OrderedJson json = parseFile(text, options, ok);
    // The short circuit keeps a text that did not parse from touching the scene.
    return ok && detail::readSceneJson(json, scene, options);
}

}  // namespace engine

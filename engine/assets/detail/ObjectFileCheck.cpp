// Checking object files against the component registry: the ids of the file are gathered first,
// since a call may target a component that comes later in the file.
#include "engine/assets/detail/ObjectFileCheck.h"

#include <unordered_map>

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/FieldValue.h"
#include "engine/assets/detail/ObjectFileMembers.h"

namespace engine::detail {
namespace {

// Hands back its own argument, so a loop condition can test for an array and ask for its size in
// one expression. The condition runs once even for an empty list, so a value of the wrong kind
// throws before anything is indexed.
const OrderedJson& arrayAt(const OrderedJson& json, const JsonPath& path) {
    if (!json.is_array()) path.fail("an array", json);
    return json;
}

constexpr std::string_view kCallMembers[] = {"target", "operation", "argument", "dynamic"};

// None doubles as "not usable as an argument": null, arrays and objects all end there, and
// checkCalls turns it into an error. A written 3 is Integer while 3.0 is Number.
OperationArgumentKind argumentKindOf(const OrderedJson& json) {
    if (json.is_boolean()) return OperationArgumentKind::Bool;
    if (json.is_number_integer()) return OperationArgumentKind::Integer;
    if (json.is_number_float()) return OperationArgumentKind::Number;
    if (json.is_string()) return OperationArgumentKind::Text;
    return OperationArgumentKind::None;
}

// One Checker serves a whole file. Gather must have run over every root before the first check,
// and both passes must visit component entries in the same order, because check pairs entries with
// types by position alone.
class Checker {
public:
    explicit Checker(std::vector<UnknownComponentType>& unknown) : unknown_(unknown) {}

    /// Pass 1: the ids of objects and components, and the type of every component entry.
    void gather(const OrderedJson& json, const JsonPath& path) {
        if (!json.is_object()) path.fail("an object", json);
        checkMembers(json, kObjectMembers, path);
        // Objects are remembered without the component flag, so a call aimed at one gets its own
        // message instead of "no object or component". A null id counts as no id.
        if (auto* id = member(json, "id")) remember(*id, {path, "id"}, nullptr);
        if (auto* t = member(json, "transform")) {
            const JsonPath at(path, "transform");
            if (!t->is_object()) at.fail("an object", *t);
            checkMembers(*t, kTransformMembers, at);
        }
        if (auto* list = member(json, "components")) {
            const JsonPath at(path, "components");
            for (std::size_t i = 0; i < arrayAt(*list, at).size(); ++i)
                gatherComponent((*list)[i], {at, i});
        }
        if (auto* list = member(json, "children")) {
            const JsonPath at(path, "children");
            // An object's own components come before those of its children; check repeats this
            // order.
            for (std::size_t i = 0; i < arrayAt(*list, at).size(); ++i) gather((*list)[i], {at, i});
        }
    }

    /// Pass 2: the fields and calls of every component entry.
    void check(const OrderedJson& json, const JsonPath& path) {
        if (auto* list = member(json, "components")) {
            const JsonPath at(path, "components");
            // The size is taken without arrayAt because gather has already thrown for anything
            // that is not an array.
            for (std::size_t i = 0; i < list->size(); ++i) checkComponent((*list)[i], {at, i});
        }
        if (auto* list = member(json, "children")) {
            const JsonPath at(path, "children");
            for (std::size_t i = 0; i < list->size(); ++i) check((*list)[i], {at, i});
        }
    }

private:
    struct Entry {
        // Tells an object from a component of unknown type, since both carry a null type.
        bool component = false;
        const ComponentType* type = nullptr;  // null for an unknown type
    };

    void remember(const OrderedJson& json, const JsonPath& path, const ComponentType* type,
                  bool component = false) {
        std::int64_t id = 0;
        JsonCodec<std::int64_t>::read(json, id, path);
        // Objects and components share one set of ids: an object with id 4 and a component with id
        // 4 clash. emplace leaves the first entry in place and reports false for the second.
        if (!ids_.emplace(id, Entry{component, type}).second)
            failAt(path, "the id " + std::to_string(id) + " is used twice in this file");
    }

    void gatherComponent(const OrderedJson& json, const JsonPath& path) {
        if (!json.is_object()) path.fail("an object", json);
        checkMembers(json, kComponentMembers, path);
        const OrderedJson* typeName = member(json, "type");
        if (typeName == nullptr) failAt(path, "a component needs a type");
        std::string name;
        const JsonPath typePath(path, "type");
        JsonCodec<std::string>::read(*typeName, name, typePath);
        const ComponentType* type = ComponentRegistry::find(name);
        if (type == nullptr) {
            // Not an error here: the entry is reported to the caller and the walk goes on with a
            // null type.
            unknown_.push_back({typePath.str(), name});
        } else if (!type->canCreate()) {
            failAt(typePath, name + " is abstract and cannot be made from data");
        }
        // Remembered even when the type is unknown, so that calls aimed at this component still
        // find their target.
        if (auto* id = member(json, "id")) remember(*id, {path, "id"}, type, true);
        // Pushed for every entry, with or without an id. With an unknown second type the list
        // reads [A, null, C]; leaving the null out would check the second entry against C.
        types_.push_back(type);
    }

    void checkComponent(const OrderedJson& json, const JsonPath& path) {
        // The position advances before the early return below; an entry skipped without advancing
        // would shift all later ones onto the wrong type.
        const ComponentType* type = types_.at(next_++);
        const OrderedJson* fields = member(json, "fields");
        if (type == nullptr || fields == nullptr) return;
        const JsonPath at(path, "fields");
        if (!fields->is_object()) at.fail("an object", *fields);
        for (const auto& [key, value] : fields->items()) {
            const JsonPath fieldPath(at, key);
            const ComponentField* field = type->field(key);
            if (field == nullptr) failAt(fieldPath, type->name() + " has no field " + key);
            // A null event value binds no calls and passes. For other kinds of field only the name
            // is checked.
            if (field->kind() == FieldKind::Event && !value.is_null())
                checkCalls(value, *field, fieldPath);
        }
    }

    void checkCalls(const OrderedJson& json, const ComponentField& field, const JsonPath& path) {
        if (!json.is_array()) path.fail("an array of calls", json);
        for (std::size_t i = 0; i < json.size(); ++i) {
            const JsonPath at(path, i);
            const OrderedJson& call = json[i];
            if (!call.is_object()) at.fail("an object with target and operation", call);
            checkMembers(call, kCallMembers, at);
            const Entry* target = targetOf(call, at);
            const auto operation = call.find("operation");
            if (operation == call.end()) failAt(at, "a call needs an operation");
            std::string name;
            JsonCodec<std::string>::read(*operation, name, JsonPath(at, "operation"));
            bool isDynamic = false;
            // Looked up with find, not member, so a null here goes to the bool reader instead of
            // counting as absent.
            if (auto dynamic = call.find("dynamic"); dynamic != call.end())
                JsonCodec<bool>::read(*dynamic, isDynamic, JsonPath(at, "dynamic"));
            // What the call will hand over: a dynamic call passes on the event's own argument, a
            // plain one nothing unless "argument" is given below.
            OperationArgumentKind given =
                isDynamic ? field.eventArgumentKind() : OperationArgumentKind::None;
            // An explicit null is not the same as leaving the argument out: its kind is None,
            // which is refused.
            if (auto argument = call.find("argument"); argument != call.end()) {
                const JsonPath argumentPath(at, "argument");
                if (isDynamic) failAt(argumentPath, "a dynamic call takes no argument");
                given = argumentKindOf(*argument);
                if (given == OperationArgumentKind::None)
                    argumentPath.fail("a bool, a number or a text", *argument);
            }
            // Placed after the checks of the call's shape, so those hold for unknown types too;
            // only the operation and its argument go unchecked.
            if (target->type == nullptr) continue;  // an unknown type, reported already
            const ComponentOperation* op = target->type->operation(name);
            if (op == nullptr)
                failAt(JsonPath(at, "operation"),
                       target->type->name() + " has no operation " + name);
            if (!argumentFits(op->argumentKind(), given))
                failAt(at, target->type->name() + "." + name + " takes " +
                               std::string(describe(op->argumentKind())) + ", not " +
                               std::string(describe(given)));
        }
    }

    // Never returns null, as each failure throws. The pointer stays good through the second pass,
    // which adds nothing to ids_.
    const Entry* targetOf(const OrderedJson& call, const JsonPath& at) {
        const auto target = call.find("target");
        if (target == call.end()) failAt(at, "a call needs a target");
        const JsonPath targetPath(at, "target");
        std::int64_t id = 0;
        std::string asset;
        if (field_detail::readReference(*target, id, asset, targetPath) != 1)
            failAt(targetPath, R"(a call's target is {"ref": id} of a component in this file)");
        auto it = ids_.find(id);
        if (it == ids_.end())
            failAt(targetPath,
                   "no object or component of this file has the id " + std::to_string(id));
        if (!it->second.component)
            failAt(targetPath, "the id " + std::to_string(id) + " is not a component");
        return &it->second;
    }

    std::vector<UnknownComponentType>& unknown_;
    std::unordered_map<std::int64_t, Entry> ids_;
    std::vector<const ComponentType*> types_;  // every component entry, in file order
    std::size_t next_ = 0;
};

/// For values that hold no references.
class NoAssets final : public FieldReadContext {
public:
    Object* localObject(std::int64_t) override { return nullptr; }
    Ref<Object> asset(std::string_view, const AssetQuery&, const JsonPath&) override { return {}; }
};

}  // namespace

// Entries are appended to `unknown` as they are met, so it may already hold some when a later
// problem throws.
void checkObjectFile(const OrderedJson& json, bool isScene,
                     std::vector<UnknownComponentType>& unknown) {
    const JsonPath top;
    const std::string_view list = isScene ? "objects" : "root";
    if (!json.is_object())
        top.fail(isScene ? "an object with objects" : "an object with a root", json);
    for (const auto& [key, value] : json.items())
        if (key != list && !(isScene && key == "ambientLight"))
            failAt(JsonPath(top, key), "no such member");
    // The colour is read into a local and dropped; only the reader's complaints matter.
    if (const OrderedJson* ambient = isScene ? member(json, "ambientLight") : nullptr) {
        Color colour;
        NoAssets none;
        FieldValue<Color>::read(*ambient, colour, none, {top, "ambientLight"});
    }
    Checker checker(unknown);
    const OrderedJson* roots = member(json, list);
    // A null list counts as missing: a scene without objects is accepted as empty, a template
    // without its root is not.
    if (roots == nullptr) {
        if (!isScene) failAt(top, "a template needs a root object");
        return;
    }
    const JsonPath at(top, list);
    if (!isScene) {
        checker.gather(*roots, at);
        checker.check(*roots, at);
        return;
    }
    // All roots are gathered before any is checked, so a call in objects[0] may target a component
    // in objects[2].
    for (std::size_t i = 0; i < arrayAt(*roots, at).size(); ++i)
        checker.gather((*roots)[i], {at, i});
    for (std::size_t i = 0; i < roots->size(); ++i) checker.check((*roots)[i], {at, i});
}

}  // namespace engine::detail

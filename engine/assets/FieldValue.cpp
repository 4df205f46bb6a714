// The parts of the field codecs that do not depend on the value's C++ type.
#include "engine/assets/FieldValue.h"

#include <cmath>

#include "engine/log/Log.h"
#include "engine/object/Component.h"

namespace engine {

// Converts references, events, quaternions, colours and named float groups between JSON and memory
// for the typed codecs. References pass through one pair of functions: writeReference picks a
// local id, then an asset name, then null, while readReference only classifies the JSON and leaves
// the lookup to its caller. The event functions build on that pair and check each call against the
// target's registered operations. Malformed input is reported by throwing with the JSON path of
// the offending member, so the readers return normally only when the input was accepted.
void failAt(const JsonPath& path, std::string_view message) {
    std::string where = path.str();
    // Without this, an error with an empty path would begin with a bare colon.
    if (where.empty()) where = "(document)";
    throw JsonError(where + ": " + std::string(message));
}

namespace field_detail {

// Walks the members of the JSON rather than the names, so unknown members are caught and absent
// ones leave their slot alone. With names x, y, z and values 1, 2, 3, reading {"y": 5} gives 1, 5,
// 3. The caller must therefore fill the values beforehand.
void readFloats(const OrderedJson& json, float* values, const char* const* names, std::size_t count,
                const JsonPath& path, std::string_view expected) {
    if (!json.is_object()) path.fail(expected, json);
    for (const auto& [key, value] : json.items()) {
        std::size_t i = 0;
        while (i < count && key != names[i]) ++i;
        if (i == count) failAt(JsonPath(path, key), "no such member");
        // A null member counts as absent and keeps the current value.
        if (!value.is_null()) JsonCodec<float>::read(value, values[i], JsonPath(path, names[i]));
    }
}

OrderedJson writeFloats(const float* values, const char* const* names, std::size_t count) {
    OrderedJson json = OrderedJson::object();
    for (std::size_t i = 0; i < count; ++i) json[names[i]] = JsonCodec<float>::write(values[i]);
    return json;
}

OrderedJson writeReference(const Object* target, FieldWriteContext& context) {
    if (target == nullptr) return nullptr;
    // The local id is tried before the asset name, so an object inside the written tree is stored
    // as a ref even if it also has an asset name.
    if (auto id = context.localId(*target)) return OrderedJson{{"ref", *id}};
    std::string name = context.assetName(*target);
    if (name.empty()) {
        // A component on an object template's root stands for the template.
        if (auto* component = dynamic_cast<const Component*>(target);
            component != nullptr && component->sceneObject().parent() == nullptr)
            name = context.assetName(component->sceneObject());
    }
    if (!name.empty()) return OrderedJson{{"asset", name}};
    // Reached only when neither an id nor a name was found; the context is told before the
    // reference is dropped to null.
    context.unwritable(*target);
    return nullptr;
}

// The raw pointer is not an Object, so the asset holding it is looked up first and then written
// like any other reference target.
OrderedJson writeSharedValue(const void* value, FieldWriteContext& context) {
    if (value == nullptr) return nullptr;
    if (const Asset* asset = detail::sharedAssetOf(value)) return writeReference(asset, context);
    Log::warning("A shared asset value that no loaded asset holds is written as null");
    return nullptr;
}

int readReference(const OrderedJson& json, std::int64_t& id, std::string& name,
                  const JsonPath& path) {
    constexpr std::string_view kExpected = R"(null, {"ref": id} or {"asset": name})";
    if (json.is_null()) return 0;
    // Exactly one member is allowed, so {} and an object holding both "ref" and "asset" are
    // rejected instead of one form silently winning.
    if (!json.is_object() || json.size() != 1) path.fail(kExpected, json);
    if (auto ref = json.find("ref"); ref != json.end()) {
        JsonCodec<std::int64_t>::read(*ref, id, JsonPath(path, "ref"));
        return 1;
    }
    if (auto asset = json.find("asset"); asset != json.end()) {
        JsonCodec<std::string>::read(*asset, name, JsonPath(path, "asset"));
        if (name.empty()) failAt(JsonPath(path, "asset"), "an asset name cannot be empty");
        return 2;
    }
    path.fail(kExpected, json);
}

// Separates the two ways a local lookup fails: nothing has the id, or something has it but is of
// the wrong type.
void failLocal(const JsonPath& path, std::int64_t id, const Object* found,
               std::string_view wanted) {
    if (found == nullptr)
        failAt(path, "no object or component of this file has the id " + std::to_string(id));
    failAt(path, "the id " + std::to_string(id) + " is not " + std::string(wanted));
}

namespace {

OrderedJson writeArgument(const OperationArgument& argument) {
    switch (kindOf(argument)) {
        case OperationArgumentKind::Bool: return std::get<bool>(argument);
        case OperationArgumentKind::Integer: return std::get<std::int64_t>(argument);
        case OperationArgumentKind::Number: return std::get<double>(argument);
        case OperationArgumentKind::Text: return std::get<std::string>(argument);
        case OperationArgumentKind::None: break;
    }
    return nullptr;
}

// The JSON type alone decides the argument's kind: 3 becomes an Integer, 3.0 a Number and "3" a
// Text. That kind is later matched against what the operation takes.
OperationArgument readArgument(const OrderedJson& json, const JsonPath& path) {
    if (json.is_boolean()) return json.get<bool>();
    if (json.is_number_integer()) return json.get<std::int64_t>();
    if (json.is_number_unsigned()) {
        std::int64_t value = 0;
        JsonCodec<std::int64_t>::read(json, value, path);
        return value;
    }
    if (json.is_number_float()) return json.get<double>();
    if (json.is_string()) return json.get<std::string>();
    // Null lands here too, so a call without an argument must leave the member out, as writeCalls
    // does.
    path.fail("a bool, a number or a text", json);
}

}  // namespace

OrderedJson writeCalls(const EventBase& event, FieldWriteContext& context) {
    OrderedJson json = OrderedJson::array();
    for (const PersistentCall& call : event.persistentCalls()) {
        OrderedJson entry = OrderedJson::object();
        entry["target"] = writeReference(call.target.get(), context);
        entry["operation"] = call.operation;
        // A dynamic call is written without its stored argument, because readCalls refuses an
        // entry that has both.
        if (call.dynamic) {
            entry["dynamic"] = true;
        } else if (kindOf(call.argument) != OperationArgumentKind::None) {
            entry["argument"] = writeArgument(call.argument);
        }
        json.push_back(std::move(entry));
    }
    return json;
}

void readCalls(const OrderedJson& json, EventBase& event, OperationArgumentKind dynamicKind,
               FieldReadContext& context, const JsonPath& path) {
    if (!json.is_array()) path.fail("an array of calls", json);
    // Calls are gathered here and handed to the event only after the last one passes, so a bad
    // entry leaves the event's existing calls untouched.
    std::vector<PersistentCall> calls;
    for (std::size_t i = 0; i < json.size(); ++i) {
        const JsonPath at(path, i);
        const OrderedJson& entry = json[i];
        if (!entry.is_object()) at.fail("an object with target and operation", entry);
        for (const auto& [key, value] : entry.items())
            if (key != "target" && key != "operation" && key != "argument" && key != "dynamic")
                failAt(JsonPath(at, key), "no such member");
        PersistentCall call;
        const auto target = entry.find("target");
        if (target == entry.end()) failAt(at, "a call needs a target");
        std::int64_t id = 0;
        std::string name;
        const JsonPath targetPath(at, "target");
        // Only result 1, a local ref, is accepted; null (0) and an asset name (2) both fail here.
        if (readReference(*target, id, name, targetPath) != 1)
            failAt(targetPath, R"(a call's target is {"ref": id} of a component in this file)");
        Object* found = context.localObject(id);
        // The cast yields null both for a missing object and for one that is not a component;
        // failLocal tells them apart through found.
        auto* component = dynamic_cast<Component*>(found);
        if (component == nullptr) failLocal(targetPath, id, found, "a component");
        const auto operation = entry.find("operation");
        if (operation == entry.end()) failAt(at, "a call needs an operation");
        JsonCodec<std::string>::read(*operation, call.operation, JsonPath(at, "operation"));
        // Must be read before the argument, whose check depends on it. An explicit "dynamic":
        // false may still come with an argument.
        if (auto dynamic = entry.find("dynamic"); dynamic != entry.end())
            JsonCodec<bool>::read(*dynamic, call.dynamic, JsonPath(at, "dynamic"));
        if (auto argument = entry.find("argument"); argument != entry.end()) {
            if (call.dynamic) failAt(JsonPath(at, "argument"), "a dynamic call takes no argument");
            call.argument = readArgument(*argument, JsonPath(at, "argument"));
        }
        const ComponentType* type = ComponentRegistry::typeOf(*component);
        const ComponentOperation* op = type != nullptr ? type->operation(call.operation) : nullptr;
        if (op == nullptr)
            failAt(JsonPath(at, "operation"),
                   (type != nullptr ? type->name() : std::string("the target")) +
                       " has no operation " + call.operation);
        // A dynamic call is judged by the kind the event passes, a fixed one by the kind of its
        // stored argument, which is None when the member was absent.
        const OperationArgumentKind given = call.dynamic ? dynamicKind : kindOf(call.argument);
        if (!argumentFits(op->argumentKind(), given))
            failAt(at, type->name() + "." + call.operation + " takes " +
                           std::string(describe(op->argumentKind())) + ", not " +
                           std::string(describe(given)));
        call.target = component;
        calls.push_back(std::move(call));
    }
    event.setPersistentCalls(std::move(calls));
}

// Copies the whole list, then redirects targets that were cloned as well. Null targets and targets
// outside the cloned tree stay as they are.
void copyCalls(const EventBase& from, EventBase& to, const CloneContext& context) {
    std::vector<PersistentCall> calls = from.persistentCalls();
    for (PersistentCall& call : calls) {
        Component* target = call.target.get();
        if (target == nullptr) continue;
        if (Object* copy = context.cloneOf(*target))
            call.target = Ref<Component>(dynamic_cast<Component*>(copy));
    }
    to.setPersistentCalls(std::move(calls));
}

}  // namespace field_detail

OrderedJson FieldValue<glm::quat>::write(const glm::quat& q, FieldWriteContext&) {
    // Copied into an array so the order matches the names whatever order glm stores the components
    // in.
    const float values[] = {q.x, q.y, q.z, q.w};
    static constexpr const char* kNames[] = {"x", "y", "z", "w"};
    return field_detail::writeFloats(values, kNames, 4);
}

void FieldValue<glm::quat>::read(const OrderedJson& json, glm::quat& q, FieldReadContext&,
                                 const JsonPath& path) {
    static constexpr const char* kNames[] = {"x", "y", "z", "w"};
    // Starts from the current components, so members missing from the JSON keep their value.
    float values[] = {q.x, q.y, q.z, q.w};
    field_detail::readFloats(json, values, kNames, 4, path, "an object with x, y, z and w");
    // The glm constructor takes w first, hence index 3 before 0, 1 and 2.
    q = glm::quat(values[3], values[0], values[1], values[2]);
}

OrderedJson FieldValue<Color>::write(const Color& c, FieldWriteContext&) {
    static constexpr const char* kNames[] = {"r", "g", "b", "a"};
    // Passing the address of r relies on r, g, b and a being adjacent floats in that order.
    return field_detail::writeFloats(&c.r, kNames, 4);
}

void FieldValue<Color>::read(const OrderedJson& json, Color& c, FieldReadContext&,
                             const JsonPath& path) {
    // A text replaces the whole colour, and c changes only if parsing succeeds. The object form
    // below merges instead: {"a": 0.5} changes alpha alone.
    if (json.is_string()) {
        Color parsed;
        if (!parseHtmlColor(json.get<std::string>(), parsed))
            failAt(path, "\"" + json.get<std::string>() + "\" is not an HTML colour");
        c = parsed;
        return;
    }
    static constexpr const char* kNames[] = {"r", "g", "b", "a"};
    field_detail::readFloats(json, &c.r, kNames, 4, path,
                             "an object with r, g, b and a, or an HTML colour text");
}

}  // namespace engine

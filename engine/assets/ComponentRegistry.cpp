// The component registry's tables, by-name property access and operation calls.
#include "engine/assets/ComponentRegistry.h"

#include <algorithm>
#include <mutex>
#include <typeindex>
#include <unordered_map>

#include "engine/assets/detail/ComponentPreparation.h"
#include "engine/assets/detail/ComponentTypeData.h"
#include "engine/log/Log.h"
#include "engine/object/Component.h"

namespace engine {
namespace {

// Answers lookups of component types, reads and writes their fields by name, and calls their
// operations by name. Declarations queue up as functions that build a description; the first
// lookup runs them, stores the results here and links each type to its base. The lookups by name
// and by class both go through ready(), so they can change these tables. The two maps hold plain
// pointers into the vector, whose unique_ptr elements keep each ComponentType at a fixed address
// as it grows. Callers may therefore keep the pointers they get.
struct Tables {
    std::vector<std::unique_ptr<ComponentType>> types;
    std::unordered_map<std::string, const ComponentType*> byName;
    std::unordered_map<std::type_index, const ComponentType*> byType;
};

Tables& tables() {
    static Tables t;
    return t;
}

// A function-local static is built on first call, so a declaration made during static
// initialisation finds the list ready, whichever source file is initialised first.
std::vector<std::function<std::unique_ptr<detail::ComponentTypeData>()>>& pending() {
    static std::vector<std::function<std::unique_ptr<detail::ComponentTypeData>()>> list;
    return list;
}

// The preparations by type name, for workers: the tables above are the main thread's.
struct Preparations {
    std::mutex mutex;
    std::unordered_map<std::string, void (*)()> byName;
};

Preparations& preparations() {
    static Preparations p;
    return p;
}

// Both checks come before any change, so a refused type leaves nothing behind in the tables or the
// preparations. The first registration wins.
void insert(std::unique_ptr<detail::ComponentTypeData> data) {
    Tables& t = tables();
    if (t.byName.contains(data->name)) {
        Log::error("Component type {0} is registered twice; the second registration is ignored",
                   data->name);
        return;
    }
    if (t.byType.contains(std::type_index(*data->type))) {
        Log::error("A component class is registered twice (second name {0}); ignored", data->name);
        return;
    }
    // Must happen before data is moved into the ComponentType below. The lock is needed because
    // workers read this map while the main thread may still be adding types.
    if (data->prepare != nullptr) {
        Preparations& p = preparations();
        std::lock_guard lock(p.mutex);
        p.byName.emplace(data->name, data->prepare);
    }
    auto type = std::make_unique<ComponentType>(std::move(data));
    const ComponentType* raw = type.get();
    t.byName.emplace(raw->name(), raw);
    t.byType.emplace(std::type_index(raw->typeInfo()), raw);
    t.types.push_back(std::move(type));
}

void resolve(detail::ComponentTypeData& data, int depth = 0);

void takePending() {
    auto& list = pending();
    if (list.empty()) return;
    // The list is taken out before any entry runs, so a describe function that declares a further
    // type does not disturb this loop; that type waits for the next call. The clear() makes the
    // moved-from list certain to be empty.
    auto declarations = std::move(list);
    list.clear();
    for (auto& describe : declarations) insert(describe());
}

}  // namespace

// Lets the anonymous helpers reach a type's data.
struct ComponentTypeAccess {
    static detail::ComponentTypeData& data(const ComponentType& type) { return *type.data_; }
};

namespace {

// Fills in the base pointer and the flat field list, once per type. The base is resolved first by
// recursion, so a derived type may be registered before its base. The list holds pointers to
// fields owned by this type's data or by a base's.
void resolve(detail::ComponentTypeData& data, int depth) {
    if (data.resolved) return;
    data.resolved = true;
    data.allFields.clear();
    if (data.baseType != nullptr) {
        auto it = tables().byType.find(std::type_index(*data.baseType));
        if (it == tables().byType.end() || depth > 32) {
            Log::error("Component type {0} names a base type that is not registered", data.name);
        } else {
            detail::ComponentTypeData& base = ComponentTypeAccess::data(*it->second);
            resolve(base, depth + 1);
            data.base = it->second;
            data.allFields = base.allFields;
        }
    }
    // With base fields a, b and own fields b, c, the list becomes a, own b, c: the replaced field
    // moves to the place of the new declaration. Names in the list thus stay unique.
    for (const auto& field : data.ownFields) {
        // A field declared again by a derived type replaces the base's.
        std::erase_if(data.allFields,
                      [&](const ComponentField* f) { return f->name() == field->name(); });
        data.allFields.push_back(field.get());
    }
}

// All waiting declarations are inserted before any type is resolved, so that bases can be found
// whatever the declaration order. Types already resolved return at once, which keeps repeated
// calls cheap.
const Tables& ready() {
    takePending();
    for (const auto& type : tables().types) resolve(ComponentTypeAccess::data(*type));
    return tables();
}

}  // namespace

namespace detail {
void declareComponentType(std::function<std::unique_ptr<ComponentTypeData>()> describe) {
    pending().push_back(std::move(describe));
}

// Run for its side effect: inserting the waiting types fills the preparation map. It touches the
// main thread's tables, so it belongs there, before workers call prepareComponentTypes, which sees
// only what has been inserted.
void knowComponentPreparations() {
    (void)ready();
}

// Names without a preparation are skipped, and a function shared by several types runs once.
void prepareComponentTypes(const std::vector<std::string>& typeNames) {
    std::vector<void (*)()> work;
    {
        Preparations& p = preparations();
        std::lock_guard lock(p.mutex);
        for (const std::string& name : typeNames) {
            auto it = p.byName.find(name);
            if (it != p.byName.end() &&
                std::find(work.begin(), work.end(), it->second) == work.end())
                work.push_back(it->second);
        }
    }
    // Runs after the lock is released, so a slow preparation does not hold up other threads and
    // one that needs the same mutex does not deadlock.
    for (auto prepare : work) prepare();
}

namespace {

// Appends type names in document order, duplicates included, and passes over entries of the wrong
// shape. The depth limit bounds the recursion on deeply nested data; objects below it are ignored.
void collectTypes(const OrderedJson& object, std::vector<std::string>& out, int depth) {
    if (!object.is_object() || depth > 256) return;
    if (auto components = object.find("components");
        components != object.end() && components->is_array())
        for (const auto& component : *components)
            if (component.is_object())
                if (auto type = component.find("type");
                    type != component.end() && type->is_string())
                    out.push_back(type->get<std::string>());
    if (auto children = object.find("children"); children != object.end() && children->is_array())
        for (const auto& child : *children) collectTypes(child, out, depth + 1);
}

}  // namespace

std::vector<std::string> componentTypesOf(const OrderedJson& file) {
    std::vector<std::string> out;
    if (!file.is_object()) return out;
    if (auto root = file.find("root"); root != file.end()) collectTypes(*root, out, 0);
    if (auto objects = file.find("objects"); objects != file.end() && objects->is_array())
        for (const auto& object : *objects) collectTypes(object, out, 0);
    // unique() drops only neighbouring duplicates, hence the sort: Image, Health, Image becomes
    // Health, Image, Image and then Health, Image.
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

}  // namespace detail

// Relies on OperationArgumentKind listing its values in the order of the variant's alternatives:
// an std::int64_t is alternative 2, which is Integer. Changing one order without the other gives
// wrong kinds.
OperationArgumentKind kindOf(const OperationArgument& argument) noexcept {
    return static_cast<OperationArgumentKind>(argument.index());
}

std::string_view describe(OperationArgumentKind kind) noexcept {
    switch (kind) {
        case OperationArgumentKind::None: return "nothing";
        case OperationArgumentKind::Bool: return "a bool";
        case OperationArgumentKind::Integer: return "an integer";
        case OperationArgumentKind::Number: return "a number";
        case OperationArgumentKind::Text: return "a text";
    }
    return "nothing";
}

// The widening goes one way: 5 fits a number operation, but 5.0 does not fit an integer one, and a
// bool fits only a bool.
bool argumentFits(OperationArgumentKind wanted, OperationArgumentKind given) noexcept {
    return wanted == given ||
           (wanted == OperationArgumentKind::Number && given == OperationArgumentKind::Integer);
}

ComponentType::ComponentType(std::unique_ptr<detail::ComponentTypeData> data)
    : data_(std::move(data)) {}
// Defined here because the header only forward-declares ComponentTypeData, and unique_ptr needs
// the complete type to delete it.
ComponentType::~ComponentType() = default;

const std::string& ComponentType::name() const noexcept {
    return data_->name;
}
const std::type_info& ComponentType::typeInfo() const noexcept {
    return *data_->type;
}
const ComponentType* ComponentType::base() const noexcept {
    return data_->base;
}
const std::vector<const ComponentField*>& ComponentType::fields() const noexcept {
    return data_->allFields;
}

const ComponentField* ComponentType::field(std::string_view name) const noexcept {
    for (const ComponentField* f : data_->allFields)
        if (f->name() == name) return f;
    return nullptr;
}

// Own operations are searched before the base chain, so a derived type's operation hides a base's
// of the same name.
const ComponentOperation* ComponentType::operation(std::string_view name) const noexcept {
    for (const auto& op : data_->ownOperations)
        if (op->name() == name) return op.get();
    return data_->base != nullptr ? data_->base->operation(name) : nullptr;
}

// Walks from this type up to its bases and keeps the first operation seen under each name, so the
// result agrees with what operation() finds.
std::vector<const ComponentOperation*> ComponentType::operations() const {
    std::vector<const ComponentOperation*> out;
    for (const ComponentType* t = this; t != nullptr; t = t->base())
        for (const auto& op : t->data_->ownOperations)
            if (std::none_of(out.begin(), out.end(),
                             [&](const ComponentOperation* o) { return o->name() == op->name(); }))
                out.push_back(op.get());
    return out;
}

bool ComponentType::canCreate() const noexcept {
    return data_->create != nullptr;
}

Component* ComponentType::addTo(SceneObject& object) const {
    return data_->create != nullptr ? data_->create(object) : nullptr;
}

bool ComponentType::describes(const Component& component) const noexcept {
    return data_->describes(component);
}

const ComponentType* ComponentRegistry::find(std::string_view name) {
    const Tables& t = ready();
    auto it = t.byName.find(std::string(name));
    return it != t.byName.end() ? it->second : nullptr;
}

const ComponentType* ComponentRegistry::find(const std::type_info& type) {
    const Tables& t = ready();
    auto it = t.byType.find(std::type_index(type));
    return it != t.byType.end() ? it->second : nullptr;
}

// Matches the exact class: a class that is not registered gets nullptr even if its base is.
const ComponentType* ComponentRegistry::typeOf(const Component& component) {
    return find(typeid(component));
}

std::vector<const ComponentType*> ComponentRegistry::types() {
    std::vector<const ComponentType*> out;
    for (const auto& type : ready().types) out.push_back(type.get());
    return out;
}

void ComponentRegistry::add(std::unique_ptr<detail::ComponentTypeData> data) {
    // Waiting declarations go in first, so they come earlier in registration order and win over
    // this type if a name or class clashes.
    takePending();
    insert(std::move(data));
}

namespace {

const ComponentField* fieldOf(const Component& component, std::string_view name) {
    const ComponentType* type = ComponentRegistry::typeOf(component);
    if (type == nullptr) {
        Log::error("{0}: the component's type is not registered", component.name());
        return nullptr;
    }
    const ComponentField* field = type->field(name);
    if (field == nullptr) Log::error("{0} has no field {1}", type->name(), name);
    return field;
}

}  // namespace

std::any ComponentRegistry::getAny(const Component& component, std::string_view field) {
    const ComponentField* f = fieldOf(component, field);
    return f != nullptr ? f->get(component) : std::any{};
}

bool ComponentRegistry::setAny(Component& component, std::string_view field,
                               const std::any& value) {
    const ComponentField* f = fieldOf(component, field);
    if (f == nullptr) return false;
    if (!f->set(component, value)) {
        // typeOf cannot return nullptr here, since fieldOf has already found the type.
        Log::error("{0}.{1} cannot be set from a value of another type", typeOf(component)->name(),
                   field);
        return false;
    }
    return true;
}

// Each value is read through the source type's field and written through the target's, so the two
// types need not be related. If the source has points (int) and label (text) and the target only
// points (int), the result is 1.
std::size_t ComponentRegistry::copyProperties(const Component& from, Component& to) {
    const ComponentType* source = typeOf(from);
    const ComponentType* target = typeOf(to);
    if (source == nullptr || target == nullptr) {
        Log::error("copyProperties: {0} is not a registered component type",
                   source == nullptr ? typeid(from).name() : typeid(to).name());
        return 0;
    }
    std::size_t copied = 0;
    for (const ComponentField* f : source->fields()) {
        if (f->kind() == FieldKind::Event) continue;
        const ComponentField* g = target->field(f->name());
        if (g == nullptr || g->valueType() != f->valueType()) continue;
        // A set that returns false is left out of the count.
        if (g->set(to, f->get(from))) ++copied;
    }
    return copied;
}

bool ComponentRegistry::invoke(Component& component, std::string_view name,
                               const OperationArgument& argument) {
    const ComponentType* type = typeOf(component);
    const ComponentOperation* op = type != nullptr ? type->operation(name) : nullptr;
    if (op == nullptr) {
        Log::error("{0} has no operation {1}", type != nullptr ? type->name() : component.name(),
                   name);
        return false;
    }
    if (!argumentFits(op->argumentKind(), kindOf(argument))) {
        Log::error("{0}.{1} takes {2}, not {3}", type->name(), name, describe(op->argumentKind()),
                   describe(kindOf(argument)));
        return false;
    }
    // The argument is passed on unchanged: an integer accepted for a number operation still
    // arrives as an integer. Exceptions from the operation reach the caller;
    // EventBase::invokePersistent catches them for events.
    op->call(component, argument);
    return true;
}

}  // namespace engine

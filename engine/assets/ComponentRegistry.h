// The component registry: component types by name, with the fields data may set on them and the
// operations data may bind to. One description per type drives loading from data, cloning and
// writing back.
#pragma once

#include <any>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <typeinfo>
#include <variant>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/assets/FieldContext.h"

namespace engine {

class Component;
class SceneObject;
using OrderedJson = nlohmann::ordered_json;

/// What an operation takes: nothing, or one bool, integer, number or text.
enum class OperationArgumentKind : int { None, Bool, Integer, Number, Text };

/// The argument of a bound operation (std::monostate: none).
using OperationArgument = std::variant<std::monostate, bool, std::int64_t, double, std::string>;

[[nodiscard]] OperationArgumentKind kindOf(const OperationArgument& argument) noexcept;
/// "nothing", "a bool", "an integer", "a number", "a text".
[[nodiscard]] std::string_view describe(OperationArgumentKind kind) noexcept;
/// Whether an operation taking `wanted` can be called with an argument of kind `given`:
/// the same kind, or an integer for a number.
[[nodiscard]] bool argumentFits(OperationArgumentKind wanted, OperationArgumentKind given) noexcept;

/// One settable field of a component type: a member, or a getter/setter pair.
class ComponentField {
public:
    ComponentField(std::string name, FieldKind kind, const std::type_info& valueType)
        : name_(std::move(name)), kind_(kind), valueType_(valueType) {}
    virtual ~ComponentField() = default;
    ComponentField(const ComponentField&) = delete;
    ComponentField& operator=(const ComponentField&) = delete;

    [[nodiscard]] const std::string& name() const noexcept { return name_; }
    [[nodiscard]] FieldKind kind() const noexcept { return kind_; }
    /// The C++ type of the value (what get() holds).
    [[nodiscard]] const std::type_info& valueType() const noexcept { return valueType_; }
    /// For an event field, the kind of argument its dynamic calls receive; None for an event that
    /// passes none and for every other field.
    [[nodiscard]] virtual OperationArgumentKind eventArgumentKind() const noexcept {
        return OperationArgumentKind::None;
    }

    /// The value as the data files hold it.
    [[nodiscard]] virtual OrderedJson write(const Component& component,
                                            FieldWriteContext& context) const = 0;
    /// Sets the value from data; throws JsonError naming `path` when it does not fit.
    virtual void read(Component& component, const OrderedJson& value, FieldReadContext& context,
                      const JsonPath& path) const = 0;
    /// Copies the value of `from` onto `to` (both of this field's type), references to objects
    /// of a cloned tree turned into references to their copies.
    virtual void copy(const Component& from, Component& to, const CloneContext& context) const = 0;
    /// The value, as a std::any of valueType().
    [[nodiscard]] virtual std::any get(const Component& component) const = 0;
    /// Sets the value from a std::any of valueType(); false (nothing set) for another type.
    virtual bool set(Component& component, const std::any& value) const = 0;

private:
    std::string name_;
    FieldKind kind_;
    const std::type_info& valueType_;
};

/// One bindable operation: a member function taking nothing or one bool, integer, number or
/// text, bound by name from data (button clicks, event listeners).
class ComponentOperation {
public:
    ComponentOperation(std::string name, OperationArgumentKind argument)
        : name_(std::move(name)), argument_(argument) {}
    virtual ~ComponentOperation() = default;
    ComponentOperation(const ComponentOperation&) = delete;
    ComponentOperation& operator=(const ComponentOperation&) = delete;

    [[nodiscard]] const std::string& name() const noexcept { return name_; }
    [[nodiscard]] OperationArgumentKind argumentKind() const noexcept { return argument_; }
    /// Calls it; the argument must fit (argumentFits), which the registry's invoke checks.
    virtual void call(Component& component, const OperationArgument& argument) const = 0;

private:
    std::string name_;
    OperationArgumentKind argument_;
};

namespace detail {
struct ComponentTypeData;
}

/// The description of one component type. Made by registration (ComponentRegistration.h);
/// game code only reads it.
class ComponentType {
public:
    explicit ComponentType(std::unique_ptr<detail::ComponentTypeData> data);
    ~ComponentType();
    ComponentType(const ComponentType&) = delete;
    ComponentType& operator=(const ComponentType&) = delete;

    /// The name data files use ("Image", "Health").
    [[nodiscard]] const std::string& name() const noexcept;
    [[nodiscard]] const std::type_info& typeInfo() const noexcept;
    /// The registered base type whose fields and operations this one has too, or nullptr.
    [[nodiscard]] const ComponentType* base() const noexcept;
    /// Every field, the base type's first, in declaration order.
    [[nodiscard]] const std::vector<const ComponentField*>& fields() const noexcept;
    [[nodiscard]] const ComponentField* field(std::string_view name) const noexcept;
    /// Own operations first, then the base type's.
    [[nodiscard]] const ComponentOperation* operation(std::string_view name) const noexcept;
    [[nodiscard]] std::vector<const ComponentOperation*> operations() const;
    /// Whether instances can be made from data (false for abstract types).
    [[nodiscard]] bool canCreate() const noexcept;
    /// Adds a new instance to `object` (with the components it requires); nullptr when
    /// !canCreate(), or when the object refuses it (a destroyed object; logged).
    Component* addTo(SceneObject& object) const;
    /// Whether `component` is of this type or derived from it.
    [[nodiscard]] bool describes(const Component& component) const noexcept;

private:
    friend class ComponentRegistry;
    friend struct ComponentTypeAccess;
    std::unique_ptr<detail::ComponentTypeData> data_;
};

/// The registered component types. Types register themselves with ENGINE_COMPONENT in their .cpp
/// file (see ComponentRegistration.h); the registry takes the declarations in on first use.
/// Main thread.
///
/// Failures are logged and answered neutrally: an unknown type or field is nullptr/false, an
/// operation called with an argument that does not fit is not called.
///
/// \code
///   const engine::ComponentType* type = engine::ComponentRegistry::find("Health");
///   engine::ComponentRegistry::setProperty(health, "points", 80);
///   std::optional<int> points = engine::ComponentRegistry::getProperty<int>(health, "points");
///   engine::ComponentRegistry::invoke(health, "Heal", std::int64_t{5});
///   engine::ComponentRegistry::copyProperties(oldRenderer, newRenderer);
/// \endcode
class ComponentRegistry {
public:
    [[nodiscard]] static const ComponentType* find(std::string_view name);
    [[nodiscard]] static const ComponentType* find(const std::type_info& type);
    /// The description of `component`'s own type, or nullptr when it is not registered.
    [[nodiscard]] static const ComponentType* typeOf(const Component& component);
    /// Every registered type, in registration order.
    [[nodiscard]] static std::vector<const ComponentType*> types();

    /// The field's value, or nothing when the type has no such field or it holds another type.
    template <class V>
    [[nodiscard]] static std::optional<V> getProperty(const Component& component,
                                                      std::string_view field) {
        std::any value = getAny(component, field);
        if (auto* v = std::any_cast<V>(&value)) return *v;
        return std::nullopt;
    }
    /// Sets a field by name; false (logged) when there is none or `value` is of another type.
    template <class V>
    static bool setProperty(Component& component, std::string_view field, V value) {
        return setAny(component, field, std::any(std::move(value)));
    }
    /// The field's value; empty (logged) when the type is not registered or has no such field.
    [[nodiscard]] static std::any getAny(const Component& component, std::string_view field);
    /// False (logged) when the type is not registered, has no such field, or `value` is of
    /// another type.
    static bool setAny(Component& component, std::string_view field, const std::any& value);

    /// Copies every field of `from` that `to`'s type has under the same name and value type
    /// (event fields left out: their listeners belong to their component); references are
    /// copied as they are. Returns the number of fields copied; 0 (logged) when `from`'s type
    /// is not registered.
    static std::size_t copyProperties(const Component& from, Component& to);

    /// Calls the operation `name` of `component`'s type; false (logged) when there is none or
    /// the argument does not fit.
    static bool invoke(Component& component, std::string_view name,
                       const OperationArgument& argument = {});

    /// Adds a described type (what the registration macros do). A second type under a taken
    /// name, or a type registered twice, is refused with an error.
    static void add(std::unique_ptr<detail::ComponentTypeData> data);
};

}  // namespace engine

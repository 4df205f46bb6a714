// Registering a component type with the registry: its name, settable fields and bindable
// operations, declared once in the type's .cpp file.
#pragma once

#include <any>
#include <concepts>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <utility>

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/FieldValue.h"
#include "engine/assets/detail/ComponentTypeData.h"
#include "engine/object/SceneObject.h"

namespace engine {

namespace registration_detail {

template <class V>
constexpr OperationArgumentKind eventArgumentKindOf() noexcept {
    if constexpr (std::derived_from<V, EventBase>)
        return V::dynamicKind();
    else
        return OperationArgumentKind::None;
}

template <class T, class Owner, class V>
class MemberField final : public ComponentField {
public:
    MemberField(std::string name, V Owner::*member)
        : ComponentField(std::move(name), FieldValue<V>::kKind, typeid(V)), member_(member) {}
    OrderedJson write(const Component& c, FieldWriteContext& context) const override {
        return FieldValue<V>::write(self(c).*member_, context);
    }
    void read(Component& c, const OrderedJson& value, FieldReadContext& context,
              const JsonPath& path) const override {
        FieldValue<V>::read(value, self(c).*member_, context, path);
    }
    void copy(const Component& from, Component& to, const CloneContext& context) const override {
        FieldValue<V>::copy(self(from).*member_, self(to).*member_, context);
    }
    std::any get(const Component& c) const override { return self(c).*member_; }
    OperationArgumentKind eventArgumentKind() const noexcept override {
        return eventArgumentKindOf<V>();
    }
    bool set(Component& c, const std::any& value) const override {
        const V* v = std::any_cast<V>(&value);
        if (v == nullptr) return false;
        self(c).*member_ = *v;
        return true;
    }

private:
    static const Owner& self(const Component& c) { return static_cast<const T&>(c); }
    static Owner& self(Component& c) { return static_cast<T&>(c); }
    V Owner::*member_;
};

template <class T, class V, class Getter, class Setter>
class PropertyField final : public ComponentField {
public:
    PropertyField(std::string name, Getter getter, Setter setter)
        : ComponentField(std::move(name), FieldValue<V>::kKind, typeid(V)),
          getter_(getter),
          setter_(setter) {}
    OrderedJson write(const Component& c, FieldWriteContext& context) const override {
        return FieldValue<V>::write(value(c), context);
    }
    void read(Component& c, const OrderedJson& json, FieldReadContext& context,
              const JsonPath& path) const override {
        V v = value(c);
        FieldValue<V>::read(json, v, context, path);
        std::invoke(setter_, static_cast<T&>(c), std::move(v));
    }
    void copy(const Component& from, Component& to, const CloneContext& context) const override {
        V v = value(to);
        FieldValue<V>::copy(value(from), v, context);
        std::invoke(setter_, static_cast<T&>(to), std::move(v));
    }
    std::any get(const Component& c) const override { return value(c); }
    OperationArgumentKind eventArgumentKind() const noexcept override {
        return eventArgumentKindOf<V>();
    }
    bool set(Component& c, const std::any& any) const override {
        const V* v = std::any_cast<V>(&any);
        if (v == nullptr) return false;
        std::invoke(setter_, static_cast<T&>(c), *v);
        return true;
    }

private:
    V value(const Component& c) const { return std::invoke(getter_, static_cast<const T&>(c)); }
    Getter getter_;
    Setter setter_;
};

template <class A>
constexpr OperationArgumentKind argumentKindOf() {
    using D = std::remove_cvref_t<A>;
    if constexpr (std::same_as<D, bool>)
        return OperationArgumentKind::Bool;
    else if constexpr (std::integral<D>)
        return OperationArgumentKind::Integer;
    else if constexpr (std::floating_point<D>)
        return OperationArgumentKind::Number;
    else {
        static_assert(std::same_as<D, std::string> || std::same_as<D, std::string_view>,
                      "a bindable operation takes nothing, a bool, a number or a text");
        return OperationArgumentKind::Text;
    }
}

template <class A>
std::remove_cvref_t<A> argumentAs(const OperationArgument& argument) {
    using D = std::remove_cvref_t<A>;
    if constexpr (std::same_as<D, bool>) {
        return std::get<bool>(argument);
    } else if constexpr (std::integral<D> || std::floating_point<D>) {
        if (const auto* i = std::get_if<std::int64_t>(&argument)) return static_cast<D>(*i);
        return static_cast<D>(std::get<double>(argument));
    } else {
        return D(std::get<std::string>(argument));
    }
}

template <class T, class Fn, class... A>
class MemberOperation final : public ComponentOperation {
public:
    MemberOperation(std::string name, Fn fn)
        : ComponentOperation(std::move(name), kind()), fn_(fn) {}
    void call(Component& c, const OperationArgument& argument) const override {
        if constexpr (sizeof...(A) == 0) {
            (void)argument;
            std::invoke(fn_, static_cast<T&>(c));
        } else {
            std::invoke(fn_, static_cast<T&>(c), argumentAs<A...>(argument));
        }
    }

private:
    static constexpr OperationArgumentKind kind() {
        if constexpr (sizeof...(A) == 0)
            return OperationArgumentKind::None;
        else
            return argumentKindOf<A...>();
    }
    Fn fn_;
};

}  // namespace registration_detail

/// What a registration describes a component type with. Each call returns the builder, so a
/// description reads as one chain.
template <class T>
class ComponentTypeBuilder {
public:
    /// Made by the registration; the calls below fill in `data`, the type's description.
    explicit ComponentTypeBuilder(detail::ComponentTypeData& data) : data_(data) {}

    /// A field stored in a member of T (or of a base of T).
    template <class V, class Owner>
    requires std::derived_from<T, Owner> ComponentTypeBuilder& field(std::string name,
                                                                     V Owner::*member) {
        data_.ownFields.push_back(std::make_unique<registration_detail::MemberField<T, Owner, V>>(
            std::move(name), member));
        return *this;
    }
    /// A field read through `getter` (a const member function returning the value) and written
    /// through `setter` (a member function taking it).
    template <class Getter, class Setter>
    ComponentTypeBuilder& property(std::string name, Getter getter, Setter setter) {
        using V = std::remove_cvref_t<std::invoke_result_t<Getter, const T&>>;
        data_.ownFields.push_back(
            std::make_unique<registration_detail::PropertyField<T, V, Getter, Setter>>(
                std::move(name), getter, setter));
        return *this;
    }
    /// A bindable operation: a member function of T taking nothing or one bool, integer,
    /// floating-point or text argument (its result, if any, is dropped).
    template <class R, class Owner, class... A>
    requires(std::derived_from<T, Owner> &&
             sizeof...(A) <= 1) ComponentTypeBuilder& operation(std::string name,
                                                                R (Owner::*fn)(A...)) {
        using Op = registration_detail::MemberOperation<T, R (Owner::*)(A...), A...>;
        data_.ownOperations.push_back(std::make_unique<Op>(std::move(name), fn));
        return *this;
    }
    /// The same, for a const member function.
    template <class R, class Owner, class... A>
    requires(std::derived_from<T, Owner> &&
             sizeof...(A) <= 1) ComponentTypeBuilder& operation(std::string name,
                                                                R (Owner::*fn)(A...) const) {
        using Op = registration_detail::MemberOperation<T, R (Owner::*)(A...) const, A...>;
        data_.ownOperations.push_back(std::make_unique<Op>(std::move(name), fn));
        return *this;
    }
    /// Work that makes the type's first use cheap, run on an engine worker ahead of it: when a
    /// bundle opens or a scene file is read whose templates or scenes name the type, before the
    /// bundle or the scene is handed over (so before the frame that builds its objects). Loading
    /// the system libraries the type needs and opening its default files belong here, so that no
    /// frame stalls on them. It must be thread-safe and cheap when called again (the engine's
    /// loaders do their work once per process).
    ComponentTypeBuilder& preparedBy(void (*prepare)()) {
        data_.prepare = prepare;
        return *this;
    }
    /// T has the fields and operations of the registered type Base too (Base's first).
    template <class Base>
    requires std::derived_from<T, Base> ComponentTypeBuilder& base() {
        data_.baseType = &typeid(Base);
        return *this;
    }

private:
    detail::ComponentTypeData& data_;
};

namespace detail {

template <class T>
std::unique_ptr<ComponentTypeData> describeComponent(std::string name,
                                                     void (*describe)(ComponentTypeBuilder<T>&)) {
    static_assert(std::is_base_of_v<Component, T>, "a registered type is a component");
    auto data = std::make_unique<ComponentTypeData>();
    data->name = std::move(name);
    data->type = &typeid(T);
    if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>)
        data->create = [](SceneObject& object) -> Component* {
            return object.addComponent<T>().get();
        };
    data->describes = [](const Component& c) { return dynamic_cast<const T*>(&c) != nullptr; };
    ComponentTypeBuilder<T> builder(*data);
    if (describe != nullptr) describe(builder);
    return data;
}

/// Made at namespace scope by ENGINE_COMPONENT: queues the description for the registry.
struct ComponentRegistrar {
    template <class T>
    ComponentRegistrar(std::string name, void (*describe)(ComponentTypeBuilder<T>&)) {
        declareComponentType(
            [name = std::move(name), describe] { return describeComponent<T>(name, describe); });
    }
};

}  // namespace detail

/// Registers T now, under `name`, described by `describe` (may be null: no fields). For types
/// made in code at run time, such as a test's; a type of the game registers with
/// ENGINE_COMPONENT instead.
template <class T>
void registerComponent(std::string name, void (*describe)(ComponentTypeBuilder<T>&) = nullptr) {
    ComponentRegistry::add(detail::describeComponent<T>(std::move(name), describe));
}

}  // namespace engine

/// Registers the component type `Type` under its own name (the class name as written). Put it in
/// the type's .cpp file, in the type's namespace, followed by the description's body; `type` is
/// the ComponentTypeBuilder.
///
/// The engine's, the framework's and the front's types are always registered: a program that
/// links LFrame::engine (or a layer above it) takes their registrations whole. A type of yours
/// compiled into a static library of your own is registered only when the linker keeps its object
/// file, which it does once the program uses anything else defined in that file; link such a
/// library as `$<LINK_LIBRARY:WHOLE_ARCHIVE,mygame_components>`, or build the type into the
/// program, when only data names it.
///
/// \code
///   // Health.cpp
///   ENGINE_COMPONENT(Health) {
///       type.field("points", &Health::points)
///           .field("target", &Health::target)          // engine::Ref<SceneObject>
///           .property("armor", &Health::armor, &Health::setArmor)
///           .operation("Heal", &Health::heal);         // void heal(int amount)
///   }
/// \endcode
#define ENGINE_COMPONENT(Type) ENGINE_COMPONENT_NAMED(Type, #Type)
/// The same under a name of your choice (a data file's "type").
#define ENGINE_COMPONENT_NAMED(Type, Name)                                                    \
    static void engineDescribe##Type(::engine::ComponentTypeBuilder<Type>& type);             \
    [[maybe_unused]] static const ::engine::detail::ComponentRegistrar engineRegistrar##Type{ \
        Name, &engineDescribe##Type};                                                         \
    static void engineDescribe##Type([[maybe_unused]] ::engine::ComponentTypeBuilder<Type>& type)

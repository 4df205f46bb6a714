// How each kind of field value is read from data, written back and copied by a clone. Included
// by registration code (ComponentRegistration.h), not by component headers.
#pragma once

#include <concepts>
#include <cstddef>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/assets/Event.h"
#include "engine/assets/FieldContext.h"
#include "engine/assets/SharedAsset.h"
#include "engine/data/JsonRecord.h"
#include "engine/math/Color.h"
#include "engine/object/SceneObject.h"

namespace engine {

/// Throws JsonError "<path>: <message>".
[[noreturn]] void failAt(const JsonPath& path, std::string_view message);

/// FieldValue<V> says how a value of type V is read (`read`), written (`write`) and copied by a
/// clone (`copy`), and which FieldKind it is. Supported: bool, integers, floating point,
/// enumerations (as their integer), std::string, glm::vec2/vec3/vec4/quat, Color, std::vector of
/// any of these, records declared with ENGINE_JSON_FIELDS (whose fields may be any of these,
/// references included), Ref<SceneObject>, Ref<component type>, Ref<asset type> and Event<...>.
template <class V>
struct FieldValue;

namespace field_detail {

template <class V>
struct Plain {
    static constexpr bool kPlain = true;
    static OrderedJson write(const V& value, FieldWriteContext&) {
        return JsonCodec<V>::write(value);
    }
    static void read(const OrderedJson& json, V& value, FieldReadContext&, const JsonPath& path) {
        JsonCodec<V>::read(json, value, path);
    }
    static void copy(const V& from, V& to, const CloneContext&) { to = from; }
};

/// {"x": .., "y": .., "z": .., "w": ..} with the given member names; a missing member keeps its
/// value.
void readFloats(const OrderedJson& json, float* values, const char* const* names, std::size_t count,
                const JsonPath& path, std::string_view expected);
[[nodiscard]] OrderedJson writeFloats(const float* values, const char* const* names,
                                      std::size_t count);

template <class V, std::size_t N>
struct Floats {
    static constexpr bool kPlain = true;
    static void copy(const V& from, V& to, const CloneContext&) { to = from; }
};

[[nodiscard]] OrderedJson writeReference(const Object* target, FieldWriteContext& context);
/// The name of the asset holding `value` ({"asset": name}), null for no value; a value that no
/// loaded asset holds (made in code, or its asset unloaded) is written as null with a warning.
[[nodiscard]] OrderedJson writeSharedValue(const void* value, FieldWriteContext& context);
/// null -> 0; {"ref": id} -> 1 with `id` set; {"asset": name} -> 2 with `name` set. Anything
/// else throws.
int readReference(const OrderedJson& json, std::int64_t& id, std::string& name,
                  const JsonPath& path);
[[noreturn]] void failLocal(const JsonPath& path, std::int64_t id, const Object* found,
                            std::string_view wanted);

[[nodiscard]] OrderedJson writeCalls(const EventBase& event, FieldWriteContext& context);
void readCalls(const OrderedJson& json, EventBase& event, OperationArgumentKind dynamicKind,
               FieldReadContext& context, const JsonPath& path);
void copyCalls(const EventBase& from, EventBase& to, const CloneContext& context);

template <class T>
constexpr std::string_view typeLabel() {
    if constexpr (std::same_as<T, SceneObject>)
        return "a scene object";
    else if constexpr (std::derived_from<T, Component>)
        return "a component of the wanted type";
    else
        return "an asset of the wanted type";
}

}  // namespace field_detail

template <>
struct FieldValue<bool> : field_detail::Plain<bool> {
    static constexpr FieldKind kKind = FieldKind::Bool;
};
template <class V>
requires(std::integral<V> && !std::same_as<V, bool>) struct FieldValue<V> : field_detail::Plain<V> {
    static constexpr FieldKind kKind = FieldKind::Integer;
};
template <std::floating_point V>
struct FieldValue<V> : field_detail::Plain<V> {
    static constexpr FieldKind kKind = FieldKind::Number;
};
template <class V>
requires std::is_enum_v<V>
struct FieldValue<V> : field_detail::Plain<V> {
    static constexpr FieldKind kKind = FieldKind::Enumeration;
};
template <>
struct FieldValue<std::string> : field_detail::Plain<std::string> {
    static constexpr FieldKind kKind = FieldKind::Text;
};
template <>
struct FieldValue<glm::vec2> : field_detail::Plain<glm::vec2> {
    static constexpr FieldKind kKind = FieldKind::Vector2;
};

template <>
struct FieldValue<glm::vec3> : field_detail::Floats<glm::vec3, 3> {
    static constexpr FieldKind kKind = FieldKind::Vector3;
    static constexpr const char* kNames[] = {"x", "y", "z"};
    static OrderedJson write(const glm::vec3& v, FieldWriteContext&) {
        return field_detail::writeFloats(&v.x, kNames, 3);
    }
    static void read(const OrderedJson& json, glm::vec3& v, FieldReadContext&,
                     const JsonPath& path) {
        field_detail::readFloats(json, &v.x, kNames, 3, path, "an object with x, y and z");
    }
};
template <>
struct FieldValue<glm::vec4> : field_detail::Floats<glm::vec4, 4> {
    static constexpr FieldKind kKind = FieldKind::Vector4;
    static constexpr const char* kNames[] = {"x", "y", "z", "w"};
    static OrderedJson write(const glm::vec4& v, FieldWriteContext&) {
        return field_detail::writeFloats(&v.x, kNames, 4);
    }
    static void read(const OrderedJson& json, glm::vec4& v, FieldReadContext&,
                     const JsonPath& path) {
        field_detail::readFloats(json, &v.x, kNames, 4, path, "an object with x, y, z and w");
    }
};
/// A quaternion as {"x", "y", "z", "w"}.
template <>
struct FieldValue<glm::quat> : field_detail::Floats<glm::quat, 4> {
    static constexpr FieldKind kKind = FieldKind::Quaternion;
    static OrderedJson write(const glm::quat& q, FieldWriteContext&);
    static void read(const OrderedJson& json, glm::quat& q, FieldReadContext&,
                     const JsonPath& path);
};
/// {"r", "g", "b", "a"} (channels 0..1); reading also takes an HTML colour text ("#FF8800").
template <>
struct FieldValue<Color> : field_detail::Floats<Color, 4> {
    static constexpr FieldKind kKind = FieldKind::Color;
    static OrderedJson write(const Color& c, FieldWriteContext&);
    static void read(const OrderedJson& json, Color& c, FieldReadContext&, const JsonPath& path);
};

/// Arrays; reading replaces the whole list, each element starting from its type's defaults.
template <class T, class A>
struct FieldValue<std::vector<T, A>> {
    static constexpr FieldKind kKind = FieldKind::List;
    static constexpr bool kPlain = FieldValue<T>::kPlain;
    static OrderedJson write(const std::vector<T, A>& list, FieldWriteContext& context) {
        OrderedJson json = OrderedJson::array();
        for (const auto& item : list) json.push_back(FieldValue<T>::write(item, context));
        return json;
    }
    static void read(const OrderedJson& json, std::vector<T, A>& list, FieldReadContext& context,
                     const JsonPath& path) {
        if (!json.is_array()) path.fail("an array", json);
        std::vector<T, A> items;
        items.reserve(json.size());
        for (std::size_t i = 0; i < json.size(); ++i) {
            T item{};
            if (!json[i].is_null()) FieldValue<T>::read(json[i], item, context, JsonPath(path, i));
            items.push_back(std::move(item));
        }
        list = std::move(items);
    }
    static void copy(const std::vector<T, A>& from, std::vector<T, A>& to,
                     const CloneContext& context) {
        if constexpr (kPlain) {
            to = from;
        } else {
            std::vector<T, A> items(from.size());
            for (std::size_t i = 0; i < from.size(); ++i)
                FieldValue<T>::copy(from[i], items[i], context);
            to = std::move(items);
        }
    }
};

/// Records declared with ENGINE_JSON_FIELDS (a DependInfo, a layer entry): an object of their
/// fields. A member that names no field is an error, as it is for a component.
template <JsonRecord R>
struct FieldValue<R> {
    static constexpr FieldKind kKind = FieldKind::Record;
    static constexpr bool kPlain = [] {
        return std::apply(
            [](const auto&... field) {
                return (FieldValue<typename json_detail::MemberType<
                            std::remove_cvref_t<decltype(field.member)>>::type>::kPlain &&
                        ... && true);
            },
            json_detail::fieldsOf<R>());
    }();

    static OrderedJson write(const R& record, FieldWriteContext& context) {
        OrderedJson json = OrderedJson::object();
        std::apply(
            [&](const auto&... field) {
                ((json[std::string(field.name)] = FieldValue<MemberOf<decltype(field)>>::write(
                      record.*(field.member), context)),
                 ...);
            },
            json_detail::fieldsOf<R>());
        return json;
    }
    static void read(const OrderedJson& json, R& record, FieldReadContext& context,
                     const JsonPath& path) {
        if (!json.is_object()) path.fail("an object", json);
        for (auto it = json.begin(); it != json.end(); ++it) {
            const std::string& key = it.key();
            bool known = std::apply(
                [&](const auto&... field) { return ((field.name == key) || ... || false); },
                json_detail::fieldsOf<R>());
            if (!known) failAt(JsonPath(path, key), "no such field");
        }
        std::apply(
            [&](const auto&... field) {
                (readField<MemberOf<decltype(field)>>(json, record, field, context, path), ...);
            },
            json_detail::fieldsOf<R>());
    }
    static void copy(const R& from, R& to, const CloneContext& context) {
        if constexpr (kPlain) {
            to = from;
        } else {
            std::apply(
                [&](const auto&... field) {
                    (FieldValue<MemberOf<decltype(field)>>::copy(from.*(field.member),
                                                                 to.*(field.member), context),
                     ...);
                },
                json_detail::fieldsOf<R>());
        }
    }

private:
    template <class F>
    using MemberOf = typename json_detail::MemberType<
        std::remove_cvref_t<decltype(std::declval<F>().member)>>::type;

    template <class M, class Field>
    static void readField(const OrderedJson& json, R& record, const Field& field,
                          FieldReadContext& context, const JsonPath& path) {
        const auto member = json.find(std::string(field.name));
        if (member == json.end() || member->is_null()) return;
        FieldValue<M>::read(*member, record.*(field.member), context, JsonPath(path, field.name));
    }
};

/// References: null, {"ref": local id} (an object or component of the same file; an object's id
/// stands for its first component of the wanted type) or {"asset": name} (an asset; for a
/// component type, the component on an object template's root).
template <class T>
struct FieldValue<Ref<T>> {
    static constexpr FieldKind kKind = std::same_as<T, SceneObject> ? FieldKind::ObjectReference
                                       : std::derived_from<T, Component>
                                           ? FieldKind::ComponentReference
                                           : FieldKind::AssetReference;
    static constexpr bool kPlain = false;

    static OrderedJson write(const Ref<T>& ref, FieldWriteContext& context) {
        return field_detail::writeReference(ref.get(), context);
    }
    static void read(const OrderedJson& json, Ref<T>& ref, FieldReadContext& context,
                     const JsonPath& path) {
        std::int64_t id = 0;
        std::string name;
        switch (field_detail::readReference(json, id, name, path)) {
            case 0: ref.reset(); return;
            case 1: ref = local(context.localObject(id), id, path); return;
            default: ref = fromAsset(context, name, path); return;
        }
    }
    static void copy(const Ref<T>& from, Ref<T>& to, const CloneContext& context) {
        T* target = from.get();
        Object* copy = target != nullptr ? context.cloneOf(*target) : nullptr;
        to = copy != nullptr ? Ref<T>(dynamic_cast<T*>(copy)) : from;
    }

private:
    static T* local(Object* found, std::int64_t id, const JsonPath& path) {
        if (auto* t = dynamic_cast<T*>(found)) return t;
        if constexpr (std::derived_from<T, Component>) {
            if (auto* object = dynamic_cast<SceneObject*>(found))
                if (auto* t = object->getComponent<T>()) return t;
        }
        field_detail::failLocal(path, id, found, field_detail::typeLabel<T>());
    }
    static Ref<T> fromAsset(FieldReadContext& context, const std::string& name,
                            const JsonPath& path) {
        if constexpr (std::derived_from<T, Component>) {
            AssetQuery query{"an object template with the wanted component", [](const Object& o) {
                                 auto* object = dynamic_cast<const SceneObject*>(&o);
                                 return object != nullptr && object->getComponent<T>() != nullptr;
                             }};
            auto root = refCast<SceneObject>(context.asset(name, query, path));
            return root ? Ref<T>(root->getComponent<T>()) : Ref<T>();
        } else {
            AssetQuery query{field_detail::typeLabel<T>(),
                             [](const Object& o) { return dynamic_cast<const T*>(&o) != nullptr; }};
            return refCast<T>(context.asset(name, query, path));
        }
    }
};

/// Shared values of assets (SharedAsset<T>: a mesh, a material, a clip): null or {"asset": name},
/// read as the asset's value and written as the name of the asset that holds it. A clone shares
/// the value.
template <class T>
struct FieldValue<std::shared_ptr<T>> {
    static constexpr FieldKind kKind = FieldKind::AssetReference;
    static constexpr bool kPlain = true;

    static OrderedJson write(const std::shared_ptr<T>& value, FieldWriteContext& context) {
        return field_detail::writeSharedValue(value.get(), context);
    }
    static void read(const OrderedJson& json, std::shared_ptr<T>& value, FieldReadContext& context,
                     const JsonPath& path) {
        std::int64_t id = 0;
        std::string name;
        switch (field_detail::readReference(json, id, name, path)) {
            case 0: value.reset(); return;
            case 1: failAt(path, "a shared asset value is an {\"asset\": name}, not a reference");
            default: break;
        }
        AssetQuery query{"an asset of the wanted type", [](const Object& o) {
                             return dynamic_cast<const SharedAsset<T>*>(&o) != nullptr;
                         }};
        auto* asset = dynamic_cast<const SharedAsset<T>*>(context.asset(name, query, path).get());
        value = asset != nullptr ? asset->value() : nullptr;
    }
    static void copy(const std::shared_ptr<T>& from, std::shared_ptr<T>& to, const CloneContext&) {
        to = from;
    }
};

/// Events: an array of persistent calls, each {"target": {"ref": id}, "operation": name} with an
/// optional "argument" (bool, number or text) or "dynamic": true (the event's own argument).
template <class V>
requires std::derived_from<V, EventBase>
struct FieldValue<V> {
    static constexpr FieldKind kKind = FieldKind::Event;
    static constexpr bool kPlain = false;
    static OrderedJson write(const V& event, FieldWriteContext& context) {
        return field_detail::writeCalls(event, context);
    }
    static void read(const OrderedJson& json, V& event, FieldReadContext& context,
                     const JsonPath& path) {
        field_detail::readCalls(json, event, V::dynamicKind(), context, path);
    }
    static void copy(const V& from, V& to, const CloneContext& context) {
        field_detail::copyCalls(from, to, context);
    }
};

}  // namespace engine

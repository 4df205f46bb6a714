// Internal: the members of object file entries, shared by the reader and the bundle builder's
// check.
#pragma once

#include <algorithm>
#include <iterator>
#include <string>
#include <string_view>

#include "engine/assets/FieldValue.h"
#include "engine/data/JsonRecord.h"

namespace engine::detail {

inline constexpr std::string_view kObjectMembers[] = {"id",  "name",      "active",     "layer",
                                                      "tag", "transform", "components", "children"};
inline constexpr std::string_view kComponentMembers[] = {"type", "id", "enabled", "fields"};
inline constexpr std::string_view kTransformMembers[] = {"position", "rotation", "scale"};

/// Throws "<path>.<member>: no such member" for the first member of `json` not in `known`.
template <std::size_t N>
void checkMembers(const OrderedJson& json, const std::string_view (&known)[N],
                  const JsonPath& path) {
    for (const auto& [key, value] : json.items()) {
        if (std::find(std::begin(known), std::end(known), key) == std::end(known))
            failAt(JsonPath(path, key), "no such member");
    }
}

/// The member `name` of `json`, or nullptr when it is missing or null.
inline const OrderedJson* member(const OrderedJson& json, std::string_view name) {
    auto it = json.find(std::string(name));
    return it != json.end() && !it->is_null() ? &*it : nullptr;
}

}  // namespace engine::detail

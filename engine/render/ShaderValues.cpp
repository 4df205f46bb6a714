/*
 * Keeps named values in a flat list with at most one entry per name, whatever its type, because
 * set() overwrites type and value together.
 */
#include "engine/render/ShaderValues.h"

namespace engine {

void ShaderValues::set(std::string_view name, ShaderPropertyType type, const glm::vec4& value) {
    for (auto& e : entries_) {
        if (e.name == name) {
            e.type = type;
            e.value = value;
            return;
        }
    }
    entries_.push_back({std::string(name), type, value});
}

// The returned pointer may dangle after a later set() or clear(), since entries live in a vector.
const ShaderValues::Entry* ShaderValues::find(std::string_view name) const noexcept {
    for (const auto& e : entries_)
        if (e.name == name) return &e;
    return nullptr;
}

const ShaderValues::Entry* ShaderValues::find(std::string_view name,
                                              ShaderPropertyType type) const noexcept {
    const Entry* e = find(name);
    return e != nullptr && e->type == type ? e : nullptr;
}

}  // namespace engine

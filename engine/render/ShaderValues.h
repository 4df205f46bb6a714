// Named colour, vector and float values: what materials and property blocks hold.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/Shader.h"

namespace engine {

/// A small list of named values, each with its type. Setting a name again replaces its value
/// (and type). Used by Material and MaterialPropertyBlock.
class ShaderValues {
public:
    struct Entry {
        std::string name;
        ShaderPropertyType type;
        glm::vec4 value;
    };

    void set(std::string_view name, ShaderPropertyType type, const glm::vec4& value);
    [[nodiscard]] const Entry* find(std::string_view name) const noexcept;
    [[nodiscard]] const Entry* find(std::string_view name, ShaderPropertyType type) const noexcept;
    void clear() noexcept { entries_.clear(); }
    [[nodiscard]] bool empty() const noexcept { return entries_.empty(); }
    [[nodiscard]] const std::vector<Entry>& entries() const noexcept { return entries_; }

    [[nodiscard]] static glm::vec4 toVec(const Color& c) noexcept { return {c.r, c.g, c.b, c.a}; }
    [[nodiscard]] static Color toColor(const glm::vec4& v) noexcept { return {v.x, v.y, v.z, v.w}; }

private:
    std::vector<Entry> entries_;
};

}  // namespace engine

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
    /// One named value.
    struct Entry {
        std::string name;         ///< the uniform's name ("_Color")
        ShaderPropertyType type;  ///< how it was set
        glm::vec4 value;          ///< a colour as r, g, b, a; a float in x
    };

    /// Sets `name` to `value` as `type`, replacing what it held, in place (the order of first
    /// setting stays).
    void set(std::string_view name, ShaderPropertyType type, const glm::vec4& value);
    /// The entry of `name`, whatever its type or only of `type`; nullptr when there is none.
    /// @{
    [[nodiscard]] const Entry* find(std::string_view name) const noexcept;
    [[nodiscard]] const Entry* find(std::string_view name, ShaderPropertyType type) const noexcept;
    /// @}
    /// Forgets every value.
    void clear() noexcept { entries_.clear(); }
    /// Whether no value is set.
    [[nodiscard]] bool empty() const noexcept { return entries_.empty(); }
    /// Every value, in the order first set.
    [[nodiscard]] const std::vector<Entry>& entries() const noexcept { return entries_; }

    /// A colour as the four floats values hold it, r, g, b, a, and back.
    /// @{
    [[nodiscard]] static glm::vec4 toVec(const Color& c) noexcept { return {c.r, c.g, c.b, c.a}; }
    [[nodiscard]] static Color toColor(const glm::vec4& v) noexcept { return {v.x, v.y, v.z, v.w}; }
    /// @}

private:
    std::vector<Entry> entries_;
};

}  // namespace engine

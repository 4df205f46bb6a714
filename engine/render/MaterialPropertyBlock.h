// Per-renderer values that override a material's without copying it.
#pragma once

#include <string_view>

#include <glm/glm.hpp>

#include "engine/math/Color.h"
#include "engine/render/ShaderValues.h"

namespace engine {

/// Values a renderer draws with in place of its materials' (for one object only, while the
/// materials stay shared). A renderer keeps a copy: read it with Renderer::getPropertyBlock(),
/// change it, and give it back with Renderer::setPropertyBlock().
///
/// Reading a name that was never set gives the neutral value: clear black, the zero vector, 0.
///
/// \code
///   engine::MaterialPropertyBlock block;
///   renderer.getPropertyBlock(block);
///   block.setColor("_Color", engine::Color::red);
///   renderer.setPropertyBlock(block);
/// \endcode
class MaterialPropertyBlock {
public:
    /// Sets a value, replacing what `name` held, whatever its type.
    /// @{
    void setColor(std::string_view name, const Color& color) {
        values_.set(name, ShaderPropertyType::Color, ShaderValues::toVec(color));
    }
    void setVector(std::string_view name, const glm::vec4& value) {
        values_.set(name, ShaderPropertyType::Vector, value);
    }
    void setFloat(std::string_view name, float value) {
        values_.set(name, ShaderPropertyType::Float, {value, 0.0f, 0.0f, 0.0f});
    }
    /// @}

    /// The value of `name` set as that type; the neutral value when it is unset or was set as
    /// another type.
    /// @{
    [[nodiscard]] Color getColor(std::string_view name) const noexcept {
        const auto* e = values_.find(name, ShaderPropertyType::Color);
        return e != nullptr ? ShaderValues::toColor(e->value) : Color::clear;
    }
    [[nodiscard]] glm::vec4 getVector(std::string_view name) const noexcept {
        const auto* e = values_.find(name, ShaderPropertyType::Vector);
        return e != nullptr ? e->value : glm::vec4(0.0f);
    }
    [[nodiscard]] float getFloat(std::string_view name) const noexcept {
        const auto* e = values_.find(name, ShaderPropertyType::Float);
        return e != nullptr ? e->value.x : 0.0f;
    }
    /// @}
    /// Whether `name` is set as that type. When drawing, a value set as any type overrides the
    /// materials' value of that name.
    /// @{
    [[nodiscard]] bool hasColor(std::string_view name) const noexcept {
        return values_.find(name, ShaderPropertyType::Color) != nullptr;
    }
    [[nodiscard]] bool hasVector(std::string_view name) const noexcept {
        return values_.find(name, ShaderPropertyType::Vector) != nullptr;
    }
    [[nodiscard]] bool hasFloat(std::string_view name) const noexcept {
        return values_.find(name, ShaderPropertyType::Float) != nullptr;
    }
    /// @}

    /// Forgets every value.
    void clear() noexcept { values_.clear(); }
    /// Whether no value is set.
    [[nodiscard]] bool isEmpty() const noexcept { return values_.empty(); }
    /// The values as they are set, for drawing.
    [[nodiscard]] const ShaderValues& values() const noexcept { return values_; }

private:
    ShaderValues values_;
};

}  // namespace engine

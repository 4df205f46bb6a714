// Shaders by name: what a material draws with, and the properties it offers.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/math/Color.h"

namespace engine {

enum class ShaderPropertyType : int { Color = 0, Vector = 1, Float = 2 };

/// A property a shader declares, with the value a new material starts with.
struct ShaderProperty {
    std::string name;
    ShaderPropertyType type = ShaderPropertyType::Float;
    glm::vec4 defaultValue{0.0f};  ///< a colour as r, g, b, a; a float in x
};

/// Render queues: lower draws first.
struct RenderQueue {
    static constexpr int kBackground = 1000;
    static constexpr int kGeometry = 2000;
    static constexpr int kAlphaTest = 2450;
    static constexpr int kTransparent = 3000;
    static constexpr int kOverlay = 4000;
};

/// A shader known to the engine by name. The engine knows "Standard", "Unlit/Color",
/// "Unlit/Texture", "Unlit/Transparent", "Sprites/Default", "UI/Default" and
/// "Particles/Standard Unlit"; games register their own (a grey UI shader, say) with add().
/// Every built-in one declares "_Color" (white) and "_MainTex_ST" (1, 1, 0, 0).
///
/// Failure: find() gives nullptr for a name nobody registered; nothing is logged (the caller
/// knows what the missing shader means).
///
/// \code
///   auto grey = engine::Shader::add(
///       {.name = "UI/Grey",
///        .properties = {{"_Color", engine::ShaderPropertyType::Color, {1, 1, 1, 1}}}});
///   if (auto shader = engine::Shader::find("UI/Grey")) material.setShader(shader);
/// \endcode
class Shader {
public:
    struct Description {
        std::string name;
        int renderQueue = RenderQueue::kGeometry;
        std::vector<ShaderProperty> properties;
        std::vector<std::string> keywords;  ///< keywords the shader has variants for
    };

    explicit Shader(Description description) : d_(std::move(description)) {}

    /// Main thread. nullptr when no shader of that name exists.
    [[nodiscard]] static std::shared_ptr<Shader> find(std::string_view name);
    /// Registers (or replaces) a shader under its name and returns it. Main thread.
    static std::shared_ptr<Shader> add(Description description);

    [[nodiscard]] const std::string& name() const noexcept { return d_.name; }
    [[nodiscard]] int renderQueue() const noexcept { return d_.renderQueue; }
    [[nodiscard]] const std::vector<ShaderProperty>& properties() const noexcept {
        return d_.properties;
    }
    [[nodiscard]] const ShaderProperty* property(std::string_view name) const noexcept;
    [[nodiscard]] const std::vector<std::string>& keywords() const noexcept { return d_.keywords; }

private:
    Description d_;
};

}  // namespace engine

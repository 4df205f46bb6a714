// Shaders by name: what a material draws with, the properties it offers, and its GLSL.
#pragma once

#include <cstdint>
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

/// How what a shader draws mixes with what is already in the picture.
enum class BlendMode : std::uint8_t {
    Opaque,    ///< replaces it (alpha ignored)
    Alpha,     ///< "source over" with straight alpha: src × a + dst × (1 − a)
    Additive,  ///< adds: src × a + dst (glows, sparks)
};

/// A shader known to the engine by name. The engine knows "Standard", "Unlit/Color",
/// "Unlit/Texture", "Unlit/Transparent", "Sprites/Default", "UI/Default",
/// "Particles/Standard Unlit" and "Particles/Additive"; games register their own (a grey UI
/// shader, say) with add(). Every built-in one declares "_Color" (white) and "_MainTex_ST"
/// (1, 1, 0, 0: the main texture's scale in x, y and offset in z, w).
///
/// GLSL: the host's renderer (engine/host/SceneRenderer.h) builds one program per shader and set
/// of enabled keywords (those of `keywords` that the material enables), each keyword a `#define`
/// placed after `#version 330 core`, and keeps it for the life of the renderer. The sources are
/// GLSL 3.30 without the `#version` line. An empty `vertexSource` takes the engine's 2D vertex
/// stage, an empty `fragmentSource` the engine's default (baseColor() below; a shader that is a
/// name and properties only draws as the built-in ones do). A fragment stage after the engine's 2D
/// vertex stage starts with this prelude, which it must not declare again:
///
///     in vec4 v_color;             // vertex colour (tint × the canvas groups' alpha)
///     in vec2 v_uv;                // main texture coordinate, _MainTex_ST applied
///     in vec2 v_position;          // the vertex's position in its canvas (or world)
///     flat in vec4 v_clipRect;     // xmin, ymin, xmax, ymax in the same space (UI clipping)
///     flat in float v_textured;    // 0: the graphic has no texture (the texel is white)
///     uniform sampler2D _MainTex;
///     uniform vec4 _Color;
///     out vec4 fragColor;          // straight (not premultiplied) alpha
///     vec4 baseColor();            // discards what is clipped away, else the texel (white
///                                  // without a texture) × v_color × _Color
///
/// Every other property a shader declares is a uniform of its name (colours and vectors vec4,
/// floats float), set from the material and the renderer's property block.
///
/// Failure: find() gives nullptr for a name nobody registered; nothing is logged (the caller
/// knows what the missing shader means). A source that does not compile or link is the
/// renderer's to report: it logs once and draws with its magenta fallback.
///
/// \code
///   auto grey = engine::Shader::add(
///       {.name = "UI/Grey",
///        .renderQueue = engine::RenderQueue::kTransparent,
///        .properties = {{"_Color", engine::ShaderPropertyType::Color, {1, 1, 1, 1}}},
///        .fragmentSource = R"(
///            void main() {
///                vec4 c = baseColor();
///                float g = dot(c.rgb, vec3(0.299, 0.587, 0.114));
///                fragColor = vec4(g, g, g, c.a);
///            })"});
///   if (auto shader = engine::Shader::find("UI/Grey")) material.setShader(shader);
/// \endcode
class Shader {
public:
    struct Description {
        std::string name;
        int renderQueue = RenderQueue::kGeometry;
        std::vector<ShaderProperty> properties;
        std::vector<std::string> keywords;  ///< keywords the shader has variants for
        BlendMode blend = BlendMode::Alpha;
        std::string vertexSource;    ///< GLSL 3.30 without #version; empty: the engine's
        std::string fragmentSource;  ///< GLSL 3.30 without #version; empty: the engine's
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
    [[nodiscard]] BlendMode blend() const noexcept { return d_.blend; }
    [[nodiscard]] const std::string& vertexSource() const noexcept { return d_.vertexSource; }
    [[nodiscard]] const std::string& fragmentSource() const noexcept { return d_.fragmentSource; }

private:
    Description d_;
};

}  // namespace engine

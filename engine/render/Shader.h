// Shaders by name: what a material draws with, the properties it offers, and its GLSL.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "engine/math/Color.h"

namespace engine {

/// The kind of value a shader property holds: a colour and a vector are vec4 uniforms, a float a
/// float.
enum class ShaderPropertyType : int { Color = 0, Vector = 1, Float = 2 };

/// A property a shader declares, with the value a new material starts with.
struct ShaderProperty {
    std::string name;  ///< the uniform's name in the GLSL ("_Color")
    ShaderPropertyType type = ShaderPropertyType::Float;  ///< its kind
    glm::vec4 defaultValue{0.0f};                         ///< a colour as r, g, b, a; a float in x
};

/// Render queues: lower draws first.
struct RenderQueue {
    static constexpr int kBackground = 1000;   ///< before everything else
    static constexpr int kGeometry = 2000;     ///< opaque meshes: nearer first, writing depth
    static constexpr int kAlphaTest = 2450;    ///< cut-out meshes, after the opaque ones
    static constexpr int kTransparent = 3000;  ///< blended, farther first, depth not written
    static constexpr int kOverlay = 4000;      ///< after everything else
};

/// How what a shader draws mixes with what is already in the picture.
enum class BlendMode : std::uint8_t {
    Opaque,    ///< replaces it (alpha ignored)
    Alpha,     ///< "source over" with straight alpha: src × a + dst × (1 − a)
    Additive,  ///< adds: src × a + dst (glows, sparks)
};

/// A shader known to the engine by name. The engine knows "Standard" (lit), "Unlit/Color",
/// "Unlit/Texture", "Unlit/Transparent", "Sprites/Default", "UI/Default",
/// "Particles/Standard Unlit" and "Particles/Additive"; games register their own (a grey UI
/// shader, a toon-lit mesh) with add(). Every built-in one declares "_Color" (white) and
/// "_MainTex_ST" (1, 1, 0, 0: the main texture's scale in x, y and offset in z, w).
///
/// "Standard" is the lit shader of meshes: base colour "_Color" × main texture "_MainTex", lit
/// by the scene's lights (diffuse and Blinn-Phong specular: "_Metallic" 0, "_Glossiness" 0.5)
/// and its ambient colour, in the directional light's shadow. Its keywords: "_EMISSION" adds
/// "_EmissionColor" (black) × "_EmissionMap"; "_NORMALMAP" bends the normal by "_BumpMap"
/// (tangent space, scaled by "_BumpScale", 1) along the mesh's tangents; "_ALPHATEST_ON"
/// discards what is less opaque than "_Cutoff" (0.5); "_ALPHABLEND_ON" blends with Alpha (with
/// the Transparent queue, as model materials set it). "_Cull" is the faces left out: 0 none,
/// 1 front, 2 back (the default). The unlit ones draw texel × "_Color" without light.
///
/// GLSL: the host's renderer (engine/host/SceneRenderer.h) builds one program per shader, set
/// of enabled keywords (those of `keywords` that the material enables) and kind of drawing (2D,
/// mesh, skinned mesh, shadow caster), each keyword a `#define` placed after
/// `#version 330 core`, and keeps it for the life of the renderer. The sources are GLSL 3.30
/// without the `#version` line. An empty `vertexSource` takes the engine's vertex stage of the
/// kind drawn, an empty `fragmentSource` the engine's default (for a `lit` shader on a mesh the
/// lit stage, else baseColor() below; a shader that is a name and properties only draws as the
/// built-in ones do). Every fragment stage of 2D drawing (UI, sprites, particles) starts with
/// this prelude, which it must not declare again:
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
/// On meshes the prelude is:
///
///     in vec3 v_worldPosition;     // the fragment's point in the world
///     in vec3 v_normal;            // world space, not normalised
///     in vec4 v_tangent;           // world space xyz, w the bitangent's sign
///     in vec2 v_uv;                // _MainTex_ST applied
///     uniform sampler2D _MainTex;
///     uniform vec4 _Color;
///     out vec4 fragColor;
///     vec4 baseColor();            // texel × _Color
///     vec3 surfaceNormal();        // normalize(v_normal), turned towards the viewer on the
///                                  // back of a face drawn from both sides
///     vec3 lighting(vec3 albedo, vec3 normal, vec3 specular, float shininess);
///                                  // ambient × (albedo + specular) + every light of the
///                                  // object (diffuse albedo, Blinn-Phong specular), in
///                                  // shadow where it is
///
/// A game's own mesh vertex stage reads a_position (location 0), a_normal (1), a_tangent (2),
/// a_uv (3) and, skinned, a_bones (4, uvec4) and a_weights (5), with u_model, u_viewProjection
/// and u_normalMatrix (mat3), and writes the prelude's inputs as `out`s of the same names (all
/// of them for the engine's fragment stages; at least those its own fragment stage reads).
/// Shadow casting always uses the engine's stage, so casters' shadows stay where the engine
/// puts the mesh. Culling uses the mesh's bounds: a stage that moves vertices far from them may
/// see them left out.
///
/// Every other property a shader declares is a uniform of its name (colours and vectors vec4,
/// floats float), set from the material and the renderer's property block; a sampler2D uniform
/// takes the material's texture of its name (white without one; a normal map's "..BumpMap" or
/// "..NormalMap", flat). A program takes 14 such textures beside the main one: samplers past
/// them are left unbound and read the main texture.
///
/// Failure: find() gives nullptr for a name nobody registered; nothing is logged (the caller
/// knows what the missing shader means). A source that does not compile or link is the
/// renderer's to report: it logs once and draws with its magenta fallback. Keywords a shader
/// does not declare are ignored.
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
///
///   engine::Shader::add({.name = "Game/Toon",
///                        .properties = {{"_Color", engine::ShaderPropertyType::Color, {1, 1, 1,
///                        1}}}, .lit = true, .fragmentSource = R"(
///       void main() {
///           vec3 lit = lighting(vec3(1.0), surfaceNormal(), vec3(0.0), 1.0);
///           float band = floor(dot(lit, vec3(0.333)) * 3.0 + 0.5) / 3.0;
///           fragColor = vec4(baseColor().rgb * band, 1.0);
///       })"});
/// \endcode
class Shader {
public:
    /// Everything a shader is, as add() takes it.
    struct Description {
        std::string name;  ///< what materials and find() name it by ("Game/Toon")
        int renderQueue = RenderQueue::kGeometry;  ///< materials' queue unless they set their own
        std::vector<ShaderProperty> properties;    ///< the uniforms materials set, with defaults
        std::vector<std::string> keywords;         ///< keywords the shader has variants for
        BlendMode blend = BlendMode::Alpha;        ///< how it mixes with the picture
        /// Keywords that, enabled, blend another way ("_ALPHABLEND_ON" on the lit shader).
        std::vector<std::pair<std::string, BlendMode>> keywordBlends;
        /// On meshes, the engine's lit fragment stage (without a source of its own).
        bool lit = false;
        std::string vertexSource;    ///< GLSL 3.30 without the version line; empty: the engine's
        std::string fragmentSource;  ///< GLSL 3.30 without the version line; empty: the engine's
    };

    /// A shader that is not registered: add() is what makes one findable by name.
    explicit Shader(Description description) : d_(std::move(description)) {}

    /// Main thread. nullptr when no shader of that name exists.
    [[nodiscard]] static std::shared_ptr<Shader> find(std::string_view name);
    /// Registers (or replaces) a shader under its name and returns it. Main thread.
    static std::shared_ptr<Shader> add(Description description);

    /// The Description's fields, as given.
    /// @{
    [[nodiscard]] const std::string& name() const noexcept { return d_.name; }
    [[nodiscard]] int renderQueue() const noexcept { return d_.renderQueue; }
    [[nodiscard]] const std::vector<ShaderProperty>& properties() const noexcept {
        return d_.properties;
    }
    [[nodiscard]] const std::vector<std::string>& keywords() const noexcept { return d_.keywords; }
    [[nodiscard]] BlendMode blend() const noexcept { return d_.blend; }
    [[nodiscard]] bool lit() const noexcept { return d_.lit; }
    [[nodiscard]] const std::string& vertexSource() const noexcept { return d_.vertexSource; }
    [[nodiscard]] const std::string& fragmentSource() const noexcept { return d_.fragmentSource; }
    /// @}
    /// The property of that name, or nullptr when the shader declares none.
    [[nodiscard]] const ShaderProperty* property(std::string_view name) const noexcept;
    /// The blend mode with these keywords enabled: the first of keywordBlends that is, else
    /// blend().
    [[nodiscard]] BlendMode blend(const std::vector<std::string>& enabledKeywords) const;

private:
    Description d_;
};

}  // namespace engine

// Internal: the renderer's shader programs, one per shader and set of enabled keywords, built on
// first use and kept, with the magenta fallback for those that do not build.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace engine {
class Shader;
}

namespace engine::detail {

/// What a program draws: the vertex stage it is built on.
enum class ProgramStage : std::uint8_t {
    Flat,                 ///< 2D: UI, sprites, particles, video (Vertex2D)
    Mesh,                 ///< meshes (MeshVertex)
    SkinnedMesh,          ///< meshes moved by a joint palette
    ShadowCaster,         ///< depth only, into a shadow map
    SkinnedShadowCaster,  ///< the same, skinned
};

/// Lights one mesh draw takes at most (the most important ones: LightSelection.h).
inline constexpr int kMaxLightsPerObject = 8;
/// Where the shadow map is bound while meshes draw (the other units are the material's).
inline constexpr int kShadowMapUnit = 15;
/// The uniform block binding of the joint palette.
inline constexpr unsigned kJointPaletteBinding = 0;

/// The engine's uniforms of the mesh stages (-1: the program does not use it).
struct MeshUniformLocations {
    int normalMatrix = -1;    ///< u_normalMatrix (mat3)
    int cameraPosition = -1;  ///< u_cameraPosition
    int ambient = -1;         ///< u_ambient
    int lightCount = -1;      ///< u_lightCount
    int lightPosition = -1;   ///< u_lightPosition[]
    int lightColor = -1;      ///< u_lightColor[]
    int lightSpot = -1;       ///< u_lightSpot[]
    int lightFalloff = -1;    ///< u_lightFalloff[]
    int shadowMap = -1;       ///< u_shadowMap
    int shadowMatrix = -1;    ///< u_shadowMatrix
    int shadowParams = -1;    ///< u_shadowParams
    int jointCount = -1;      ///< u_jointCount
};

/// A linked program and what the device binds for it.
struct GpuProgram {
    unsigned id = 0;
    ProgramStage stage = ProgramStage::Flat;
    int viewProjection = -1;  ///< u_viewProjection
    int model = -1;           ///< u_model
    int mainTexture = -1;     ///< _MainTex
    MeshUniformLocations mesh;
    /// Every other active uniform: its name, location and whether it is a sampler; floats get x,
    /// vec2/vec3/vec4 as many components.
    struct Uniform {
        std::string name;
        int location = -1;
        int components = 4;
        bool sampler = false;
        /// A sampler of a normal map ("..BumpMap", "..NormalMap"): flat without a texture.
        bool normalMap = false;
    };
    std::vector<Uniform> uniforms;
    std::string label;  ///< "UI/Grey [ALPHA_CLIP]" for messages
};

/// The GLSL the engine gives shaders without their own (Shader.h tells the interface).
struct BuiltinGlsl {
    static const char* const kVertex2D;
    /// Put before every fragment stage that follows kVertex2D.
    static const char* const kFragmentPrelude;
    static const char* const kDefaultFragment;
    static const char* const kFallbackFragment;
    /// The mesh stages (MeshGlsl.cpp).
    static const char* const kVertexMesh;
    /// Put before every fragment stage that follows kVertexMesh.
    static const char* const kFragmentPreludeMesh;
    static const char* const kLitFragment;
    static const char* const kShadowCasterFragment;
};

/// Programs of one context. program() answers the same object for the same shader, enabled
/// keywords and stage (only the keywords the shader declares make variants, so stray ones do not
/// multiply programs); a variant that does not compile or link is logged once, as the error
/// "SceneRenderer: the shader {0} does not build: {1}" with the driver's message, and answers the
/// fallback of its stage, which draws magenta. Shadow casters are built on the engine's mesh
/// stage whatever the shader's sources (its keywords still apply: "_ALPHATEST_ON" cuts holes).
/// Needs the context current.
class GpuPrograms {
public:
    GpuPrograms() = default;
    ~GpuPrograms();
    GpuPrograms(const GpuPrograms&) = delete;
    GpuPrograms& operator=(const GpuPrograms&) = delete;

    /// `shader` null: the default program (the engine's stages).
    const GpuProgram* program(const std::shared_ptr<Shader>& shader,
                              const std::vector<std::string>& enabledKeywords,
                              ProgramStage stage = ProgramStage::Flat);
    const GpuProgram* fallback(ProgramStage stage = ProgramStage::Flat);
    /// Variants built so far (the fallback and failures included).
    [[nodiscard]] std::size_t count() const noexcept { return programs_.size(); }

private:
    struct Entry {
        std::shared_ptr<Shader> shader;  // keeps the key's pointer from being reused
        std::unique_ptr<GpuProgram> program;
        bool failed = false;
    };
    std::unique_ptr<GpuProgram> build(const std::string& label, ProgramStage stage,
                                      const std::string& defines, const char* vertex,
                                      const char* fragment, std::string& error);

    std::map<std::pair<const Shader*, std::string>, Entry> programs_;
    static constexpr int kStages = 5;
    std::unique_ptr<GpuProgram> fallbacks_[kStages];
    bool fallbackTried_[kStages] = {};
};

}  // namespace engine::detail

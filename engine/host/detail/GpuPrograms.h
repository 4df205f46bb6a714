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

/// A linked program and what the device binds for it.
struct GpuProgram {
    unsigned id = 0;
    int viewProjection = -1;  ///< u_viewProjection
    int model = -1;           ///< u_model
    int mainTexture = -1;     ///< _MainTex
    /// Every other active uniform: its name, location and whether it is a sampler; floats get x,
    /// vec2/vec3/vec4 as many components.
    struct Uniform {
        std::string name;
        int location = -1;
        int components = 4;
        bool sampler = false;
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
};

/// Programs of one context. program() answers the same object for the same shader and enabled
/// keywords (only the keywords the shader declares make variants, so stray ones do not multiply
/// programs); a variant that does not compile or link is logged once, as the error
/// "SceneRenderer: the shader {0} does not build: {1}" with the driver's message, and answers the
/// fallback, which draws magenta. Needs the context current.
class GpuPrograms {
public:
    GpuPrograms() = default;
    ~GpuPrograms();
    GpuPrograms(const GpuPrograms&) = delete;
    GpuPrograms& operator=(const GpuPrograms&) = delete;

    /// `shader` null: the default program (the engine's stages).
    const GpuProgram* program(const std::shared_ptr<Shader>& shader,
                              const std::vector<std::string>& enabledKeywords);
    const GpuProgram* fallback();
    /// Variants built so far (the fallback and failures included).
    [[nodiscard]] std::size_t count() const noexcept { return programs_.size(); }

private:
    struct Entry {
        std::shared_ptr<Shader> shader;  // keeps the key's pointer from being reused
        std::unique_ptr<GpuProgram> program;
        bool failed = false;
    };
    std::unique_ptr<GpuProgram> build(const std::string& label, const std::string& defines,
                                      const char* vertex, const char* fragment, std::string& error);

    std::map<std::pair<const Shader*, std::string>, Entry> programs_;
    std::unique_ptr<GpuProgram> fallback_;
    bool fallbackTried_ = false;
};

}  // namespace engine::detail

// Building GLSL 330 programs, the engine's own stages, and the program cache.
#include "engine/host/detail/GpuPrograms.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <string_view>

#include "engine/log/Log.h"
#include "engine/render/Shader.h"
#include "engine/render/SkinnedMeshRenderer.h"

namespace engine::detail {

// v_position is the position before u_model, so the clip rectangle is compared in the vertices'
// own space and still holds when the model matrix moves or turns them. _MainTex_ST scales by xy,
// then offsets by zw: with (2, 2, 0.5, 0) a u of 0.25 becomes 1.0. The clip rectangle and the
// textured flag are flat, so a triangle takes them from one of its vertices.
const char* const BuiltinGlsl::kVertex2D = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec4 a_color;
layout(location = 2) in vec2 a_uv;
layout(location = 3) in vec4 a_clipRect;
layout(location = 4) in float a_textured;
uniform mat4 u_viewProjection;
uniform mat4 u_model;
uniform vec4 _MainTex_ST;
out vec4 v_color;
out vec2 v_uv;
out vec2 v_position;
flat out vec4 v_clipRect;
flat out float v_textured;
void main() {
    gl_Position = u_viewProjection * (u_model * vec4(a_position, 1.0));
    v_color = a_color;
    v_uv = a_uv * _MainTex_ST.xy + _MainTex_ST.zw;
    v_position = a_position.xy;
    v_clipRect = a_clipRect;
    v_textured = a_textured;
}
)";

// Declares the inputs and fragColor, so a body placed after it must not declare them again. The
// clip rectangle is min x, min y, max x, max y and half-open: with 0 to 100 in x, a fragment at 0
// stays and one at 100 is discarded, so rectangles that share an edge don't overlap. Untextured
// vertices use white in place of the texel, leaving the vertex colour times _Color.
const char* const BuiltinGlsl::kFragmentPrelude = R"(
in vec4 v_color;
in vec2 v_uv;
in vec2 v_position;
flat in vec4 v_clipRect;
flat in float v_textured;
uniform sampler2D _MainTex;
uniform vec4 _Color;
out vec4 fragColor;
vec4 baseColor() {
    if (v_position.x < v_clipRect.x || v_position.y < v_clipRect.y ||
        v_position.x >= v_clipRect.z || v_position.y >= v_clipRect.w)
        discard;
    vec4 texel = v_textured > 0.5 ? texture(_MainTex, v_uv) : vec4(1.0);
    return v_color * _Color * texel;
}
)";

// Used when a shader brings no fragment source, or when there is no shader at all. With ALPHA_CLIP
// defined, nearly transparent fragments are discarded instead of blended, which also keeps them
// from writing stencil or depth.
const char* const BuiltinGlsl::kDefaultFragment = R"(
void main() {
    vec4 c = baseColor();
#ifdef ALPHA_CLIP
    if (c.a < 0.001) discard;
#endif
    fragColor = c;
}
)";

// Solid magenta, so a shader that failed to build stands out on screen. It never calls
// baseColor(), so the clip rectangle has no effect on it.
const char* const BuiltinGlsl::kFallbackFragment = R"(
void main() { fragColor = vec4(1.0, 0.0, 1.0, 1.0); }
)";

namespace {

// GL's length counts the terminating zero and is 0 when there is no log; the buffer holds at least
// one character either way, and the trailing zeros and newlines are trimmed afterwards.
std::string infoLog(GLuint object, bool program) {
    GLint length = 0;
    if (program)
        glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
    else
        glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    std::string text(static_cast<std::size_t>(std::max(length, 1)), '\0');
    if (program)
        glGetProgramInfoLog(object, length, nullptr, text.data());
    else
        glGetShaderInfoLog(object, length, nullptr, text.data());
    while (!text.empty() && (text.back() == '\0' || text.back() == '\n')) text.pop_back();
    return text;
}

/// `prelude` goes before `body`; line numbers in messages count from the body's first line.
GLuint compile(GLenum stage, const std::string& defines, const char* prelude, const char* body,
               std::string& error) {
    // The #version directive has to precede everything else in the source, so the defines follow
    // it and the prelude comes after them, where it can already test them.
    const std::string header = "#version 330 core\n" + defines;
    const char* parts[] = {header.c_str(), prelude, "\n#line 1\n", body};
    GLuint shader = glCreateShader(stage);
    glShaderSource(shader, 4, parts, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    // `error` is written only on failure, and the shader object is deleted here, so a caller that
    // gets 0 has nothing to free.
    if (ok != GL_TRUE) {
        error = std::string(stage == GL_VERTEX_SHADER ? "vertex" : "fragment") +
                " stage: " + infoLog(shader, false);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

// Gives 0 for types other than float scalars and vectors, such as integers and matrices; build()
// leaves such uniforms out of the program's list.
int components(GLenum type) {
    switch (type) {
        case GL_FLOAT: return 1;
        case GL_FLOAT_VEC2: return 2;
        case GL_FLOAT_VEC3: return 3;
        case GL_FLOAT_VEC4: return 4;
        default: return 0;
    }
}

// Shadow casters count as mesh stages too: they use the mesh vertex layout, prelude and uniforms.
bool meshStage(ProgramStage stage) noexcept {
    return stage != ProgramStage::Flat;
}

bool skinnedStage(ProgramStage stage) noexcept {
    return stage == ProgramStage::SkinnedMesh || stage == ProgramStage::SkinnedShadowCaster;
}

bool casterStage(ProgramStage stage) noexcept {
    return stage == ProgramStage::ShadowCaster || stage == ProgramStage::SkinnedShadowCaster;
}

// The names start with a space because they are appended to a label; Flat adds nothing.
const char* stageName(ProgramStage stage) noexcept {
    switch (stage) {
        case ProgramStage::Mesh: return " (mesh)";
        case ProgramStage::SkinnedMesh: return " (skinned mesh)";
        case ProgramStage::ShadowCaster: return " (shadow caster)";
        case ProgramStage::SkinnedShadowCaster: return " (skinned shadow caster)";
        case ProgramStage::Flat: break;
    }
    return "";
}

/// The engine's own defines of a stage, before the keywords.
std::string stageDefines(ProgramStage stage) {
    if (!meshStage(stage)) return {};
    // The limits come from the C++ constants, so array sizes in the GLSL can follow them without a
    // second copy of the numbers.
    std::string d = "#define ENGINE_MAX_LIGHTS " + std::to_string(kMaxLightsPerObject) + "\n" +
                    "#define ENGINE_MAX_JOINTS " + std::to_string(SkinnedMeshRenderer::kMaxBones) +
                    "\n";
    if (skinnedStage(stage)) d += "#define ENGINE_SKINNED 1\n";
    return d;
}

// A uniform that the linked program doesn't use gets location -1, which glUniform calls silently
// ignore, so one set of locations serves the lit, unlit and caster programs alike.
void locateMeshUniforms(GLuint id, MeshUniformLocations& m) {
    const auto at = [id](const char* name) { return glGetUniformLocation(id, name); };
    m.normalMatrix = at("u_normalMatrix");
    m.cameraPosition = at("u_cameraPosition");
    m.ambient = at("u_ambient");
    m.lightCount = at("u_lightCount");
    m.lightPosition = at("u_lightPosition");
    m.lightColor = at("u_lightColor");
    m.lightSpot = at("u_lightSpot");
    m.lightFalloff = at("u_lightFalloff");
    m.shadowMap = at("u_shadowMap");
    m.shadowMatrix = at("u_shadowMatrix");
    m.shadowParams = at("u_shadowParams");
    m.jointCount = at("u_jointCount");
    const GLuint block = glGetUniformBlockIndex(id, "JointPalette");
    // GLSL 330 has no binding qualifier for uniform blocks, so the palette's binding point is set
    // from here, once per program. Programs without the block are skipped.
    if (block != GL_INVALID_INDEX) glUniformBlockBinding(id, block, kJointPaletteBinding);
}

bool endsWith(const std::string& s, std::string_view tail) {
    // The size test comes first because the subtraction would wrap around for a string shorter
    // than `tail`.
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

}  // namespace

// Entries that failed to build hold no program of their own, and the fallbacks they were drawn
// with are owned by fallbacks_, so nothing is deleted twice. Needs the context current.
GpuPrograms::~GpuPrograms() {
    for (auto& [key, e] : programs_)
        if (e.program && e.program->id != 0) glDeleteProgram(e.program->id);
    for (auto& f : fallbacks_)
        if (f) glDeleteProgram(f->id);
}

// Compiles both stages, links them and lists the uniforms a material can set. Returns null with
// `error` filled when a step fails, after deleting the GL objects made so far.
std::unique_ptr<GpuProgram> GpuPrograms::build(const std::string& label, ProgramStage stage,
                                               const std::string& defines, const char* vertex,
                                               const char* fragment, std::string& error) {
    const std::string all = stageDefines(stage) + defines;
    const GLuint vs = compile(GL_VERTEX_SHADER, all, "", vertex, error);
    if (vs == 0) return nullptr;
    // Every fragment stage starts with the prelude of its kind of drawing, after the engine's
    // vertex stage or a game's own (which writes the prelude's inputs), so that the engine's
    // fragment stages and baseColor() work after either.
    const char* prelude =
        meshStage(stage) ? BuiltinGlsl::kFragmentPreludeMesh : BuiltinGlsl::kFragmentPrelude;
    const GLuint fs = compile(GL_FRAGMENT_SHADER, all, prelude, fragment, error);
    if (fs == 0) {
        glDeleteShader(vs);
        return nullptr;
    }
    const GLuint id = glCreateProgram();
    glAttachShader(id, vs);
    glAttachShader(id, fs);
    // The engine's stages name their inputs by location; a game's own vertex stage may rely on
    // the same names.
    if (meshStage(stage)) {
        // Locations must be bound before linking to take effect, and they match the attribute
        // numbers GpuMeshes::upload() sets up. A layout qualifier in the shader takes precedence
        // over them.
        glBindAttribLocation(id, 0, "a_position");
        glBindAttribLocation(id, 1, "a_normal");
        glBindAttribLocation(id, 2, "a_tangent");
        glBindAttribLocation(id, 3, "a_uv");
        glBindAttribLocation(id, 4, "a_bones");
        glBindAttribLocation(id, 5, "a_weights");
    } else {
        glBindAttribLocation(id, 0, "a_position");
        glBindAttribLocation(id, 1, "a_color");
        glBindAttribLocation(id, 2, "a_uv");
        glBindAttribLocation(id, 3, "a_clipRect");
        glBindAttribLocation(id, 4, "a_textured");
    }
    glLinkProgram(id);
    // Deleting a shader that is still attached only marks it; GL frees it together with the
    // program, so this is right whether or not the link succeeded.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = GL_FALSE;
    glGetProgramiv(id, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        error = "link: " + infoLog(id, true);
        glDeleteProgram(id);
        return nullptr;
    }
    auto program = std::make_unique<GpuProgram>();
    program->id = id;
    program->stage = stage;
    program->label = label;
    if (meshStage(stage)) locateMeshUniforms(id, program->mesh);
    // Asks GL which uniforms survived linking instead of parsing the source, so one that is
    // declared but unused doesn't appear in the list.
    GLint count = 0;
    glGetProgramiv(id, GL_ACTIVE_UNIFORMS, &count);
    for (GLint i = 0; i < count; ++i) {
        char name[256];
        GLsizei length = 0;
        GLint size = 0;
        GLenum type = 0;
        glGetActiveUniform(id, static_cast<GLuint>(i), sizeof name, &length, &size, &type, name);
        const std::string n(name, static_cast<std::size_t>(length));
        const GLint location = glGetUniformLocation(id, n.c_str());
        if (n == "u_viewProjection") {
            program->viewProjection = location;
        } else if (n == "u_model") {
            program->model = location;
        } else if (n == "_MainTex") {
            program->mainTexture = location;
        } else if (n.starts_with("u_")) {
            continue;  // the engine's own (located above)
        } else if (type == GL_SAMPLER_2D) {
            // Normal maps are recognised by the end of their name, so _BumpMap and
            // _DetailNormalMap are flagged while _MainNormal is not.
            const bool normalMap = endsWith(n, "BumpMap") || endsWith(n, "NormalMap");
            program->uniforms.push_back({n, location, 0, true, normalMap});
        } else if (const int c = components(type); c > 0 && location >= 0) {
            program->uniforms.push_back({n, location, c, false, false});
        }
    }
    return program;
}

// Builds the magenta program of a stage at its first use and keeps it. The result is null if even
// that didn't build, so callers must be ready for null.
const GpuProgram* GpuPrograms::fallback(ProgramStage stage) {
    const auto i = static_cast<std::size_t>(stage);
    if (!fallbackTried_[i]) {
        // Set before building, so a failure is logged once and not tried again at each draw.
        fallbackTried_[i] = true;
        std::string error;
        const char* vertex = meshStage(stage) ? BuiltinGlsl::kVertexMesh : BuiltinGlsl::kVertex2D;
        fallbacks_[i] = build(std::string("fallback") + stageName(stage), stage, "", vertex,
                              BuiltinGlsl::kFallbackFragment, error);
        if (!fallbacks_[i])
            Log::error("SceneRenderer: the fallback shader does not build: {0}", error);
    }
    return fallbacks_[i].get();
}

// Finds or builds the variant of a shader for a set of keywords and a stage. A null shader is
// allowed and gives the engine's default stages. A cached entry is returned without looking at the
// shader's sources again.
const GpuProgram* GpuPrograms::program(const std::shared_ptr<Shader>& shader,
                                       const std::vector<std::string>& enabledKeywords,
                                       ProgramStage stage) {
    // Only keywords the shader itself declares count, so enabling unrelated ones doesn't build
    // another copy of the same program.
    std::vector<std::string> keywords;
    if (shader)
        for (const std::string& k : shader->keywords())
            if (std::find(enabledKeywords.begin(), enabledKeywords.end(), k) !=
                enabledKeywords.end())
                keywords.push_back(k);
    // Sorting makes the key independent of the declared order: a shader declaring B and A, with A,
    // X and B enabled, gives the variant "A B".
    std::sort(keywords.begin(), keywords.end());
    std::string variant;
    std::string defines;
    for (const std::string& k : keywords) {
        variant += variant.empty() ? k : " " + k;
        defines += "#define " + k + " 1\n";
    }
    // The stage is part of the key because one shader needs a different program for flat, mesh and
    // caster drawing. It is written as one character, counted up from '0'.
    auto [it, added] = programs_.try_emplace(
        {shader.get(), variant + '|' + static_cast<char>('0' + static_cast<int>(stage))});
    Entry& e = it->second;
    // A failed entry stays in the cache, so a broken shader costs one build and one log message,
    // and later calls go straight to the fallback of the stage.
    if (!added) return e.failed ? fallback(stage) : e.program.get();
    e.shader = shader;
    const std::string label = (shader ? shader->name() : std::string("default")) +
                              (variant.empty() ? std::string() : " [" + variant + "]") +
                              stageName(stage);
    // Shadow casters use the engine's stages even when the shader has its own sources; the
    // shader's keywords are still defined for them.
    const bool ownVertex = shader && !shader->vertexSource().empty() && !casterStage(stage);
    const bool ownFragment = shader && !shader->fragmentSource().empty() && !casterStage(stage);
    const char* vertex = ownVertex          ? shader->vertexSource().c_str()
                         : meshStage(stage) ? BuiltinGlsl::kVertexMesh
                                            : BuiltinGlsl::kVertex2D;
    // The shader's own source wins, then the caster stage, then the lit one; what remains gets the
    // default. A lit shader without source therefore uses the lit fragment for meshes but the
    // default one in a Flat stage.
    const char* fragment = BuiltinGlsl::kDefaultFragment;
    if (ownFragment) {
        fragment = shader->fragmentSource().c_str();
    } else if (casterStage(stage)) {
        fragment = BuiltinGlsl::kShadowCasterFragment;
    } else if (meshStage(stage) && shader && shader->lit()) {
        fragment = BuiltinGlsl::kLitFragment;
    }
    std::string error;
    e.program = build(label, stage, defines, vertex, fragment, error);
    if (!e.program) {
        // Marks the entry so that the lookup above returns the fallback from now on; e.program
        // stays null.
        e.failed = true;
        Log::error("SceneRenderer: the shader {0} does not build: {1}", label, error);
        return fallback(stage);
    }
    return e.program.get();
}

}  // namespace engine::detail

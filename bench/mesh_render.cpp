// The host's GL pipeline drawing 3D at 1280x720 off-screen (EGL surfaceless; llvmpipe where
// there is no GPU), each frame waited for until GL has drawn it:
// - 1,000 mesh renderers, about 200,000 triangles in all (spheres of 192 triangles under eight
//   shared lit materials, and a ground), one directional light with soft shadows, seen by a
//   perspective camera; beside the frames per second, the CPU time per frame of gathering and
//   culling, sorting, and submitting (the shadow pass included); still (the shadow map is
//   kept) and with one ball moving (the map is drawn every frame);
// - the same geometry drawn by a plain GL loop that does only what any renderer must (one
//   program, a depth pass into a 2048 shadow map, a lit pass with one shadow look-up per pixel):
//   the floor this pipeline's overhead is measured against;
// - 100 skinned models of 30 bones each, every bone turned every frame, skinned on the GPU.
// The goal is 60 frames per second for the first and the last.
#include <epoxy/gl.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <glm/ext/matrix_clip_space.hpp>
#include <glm/ext/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/Engine.h"
#include "engine/host/OffscreenSurface.h"
#include "engine/host/RenderSystem.h"
#include "engine/host/detail/GlContext.h"
#include "engine/object/Scene.h"
#include "engine/object/SceneObject.h"
#include "engine/object/Transform.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/MeshShapes.h"
#include "engine/render/Shader.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/scenes/SceneManager.h"

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;
constexpr int kObjects = 1000;

/// Where object i of the grid stands: 40 across, 25 deep, on the ground.
glm::vec3 placeOf(int i) {
    // Column is i % 40 and row is i / 40 in integer division, so the grid is centred on x = 0:
    // object 0 stands at (-29.25, 0.6, 2) and object 999 at (29.25, 0.6, 38). Both the engine
    // scene and the plain loop place their balls through this, which keeps the two comparable.
    return {static_cast<float>(i % 40) * 1.5f - 29.25f, 0.6f,
            static_cast<float>(i / 40) * 1.5f + 2.0f};
}

// Both callers have an engine running before they call this. The reference stays in use after the
// local handle is gone, so it relies on the scene keeping the object.
engine::Camera& addCamera() {
    auto object = engine::SceneObject::create("Camera");
    object->transform().setPosition({0, 12, -14});
    object->transform().setEulerAngles({35, 0, 0});
    auto& camera = *object->addComponent<engine::Camera>();
    camera.clearFlags = engine::CameraClearFlags::SolidColor;
    camera.backgroundColor = {0.3f, 0.4f, 0.5f, 1};
    // The farthest ball centre is about 61 units from this camera (29.25 across, 11.4 down, 52
    // deep), so the far plane cuts none of them off.
    camera.farClipPlane = 100;
    return camera;
}

void addSun() {
    auto sun = engine::SceneObject::create("Sun");
    sun->transform().setEulerAngles({50, 30, 0});
    auto& light = *sun->addComponent<engine::Light>();
    light.setType(engine::LightType::Directional);
    light.setShadows(engine::LightShadows::Soft);
}

// The three times are sums in seconds over the run, turned into milliseconds per frame: 0.5 s over
// 250 frames gives 2 ms. Triangles and draw calls are not averaged; they are whatever the passed
// stats hold, which is the last frame. The frame count is a divisor and must not be zero.
void reportCpu(benchmark::State& state, const engine::RenderStats& s, double frames, double cull,
               double sort, double submit) {
    state.counters["cull_ms"] = cull / frames * 1e3;
    state.counters["sort_ms"] = sort / frames * 1e3;
    state.counters["submit_ms"] = submit / frames * 1e3;
    state.counters["triangles"] = static_cast<double>(s.triangles);
    state.counters["draw_calls"] = static_cast<double>(s.drawCalls);
}

// Builds the whole scene inside the benchmark function, so each argument gets its own engine,
// surface and renderer. Setup and the first step stay outside the timed loop; each iteration is
// then one engine step, after which the renderer's stats for that step are added up.
void BM_MeshRenderers1000Shadowed(benchmark::State& state) {
    auto clock = std::make_shared<engine::ManualClock>();
    engine::Engine engine({.clock = clock});
    engine::Screen::setSize(kWidth, kHeight);
    engine::OffscreenSurface surface(kWidth, kHeight);
    engine::RenderSystem rendering(engine, surface);
    addCamera();
    addSun();
    const auto sphere = engine::MeshShapes::makeSphere(12, 9);  // 192 triangles
    std::vector<std::shared_ptr<engine::Material>> materials;
    for (int m = 0; m < 8; ++m) {
        auto mat = std::make_shared<engine::Material>(engine::Shader::find("Standard"));
        // Over m = 0 to 7 red climbs from 0.4 to 0.925 and green falls from 0.9 to 0.2, so eight
        // distinct colours stay within 0 to 1. More materials would need smaller steps.
        mat->setColor({0.4f + 0.075f * m, 0.9f - 0.1f * m, 0.5f, 1});
        materials.push_back(mat);
    }
    // With the argument 1, one ball bobs every frame: the shadow map is drawn again each frame
    // (a still scene keeps it), as in a scene where something moves.
    const bool moving = state.range(0) != 0;
    // Points into an object created below and is used in the timed loop, so that object must stay
    // in the scene for the whole run.
    engine::Transform* bobbing = nullptr;
    for (int i = 0; i < kObjects; ++i) {
        auto object = engine::SceneObject::create("Ball");
        object->transform().setPosition(placeOf(i));
        // Object 500 is column 20 of row 12, at (0.75, 0.6, 20), close to the middle of the grid.
        if (i == kObjects / 2) bobbing = &object->transform();
        object->addComponent<engine::MeshFilter>()->mesh = sphere;
        // Consecutive balls get different materials, 125 balls to each, so drawing in creation
        // order would change material at every ball. As 40 is a multiple of 8, a whole column
        // shares one material.
        object->addComponent<engine::MeshRenderer>()->setSharedMaterial(
            materials[static_cast<std::size_t>(i % 8)]);
    }
    auto ground = engine::SceneObject::create("Ground");
    // z = 20 is the middle of the rows, which run from 2 to 38.
    ground->transform().setPosition({0, 0, 20});
    ground->transform().setLocalScale({70, 1, 45});
    ground->addComponent<engine::MeshFilter>()->mesh = engine::MeshShapes::makePlane();
    // Reuses the first ball material, so the scene still has eight materials in all.
    ground->addComponent<engine::MeshRenderer>()->setSharedMaterial(materials[0]);

    engine.step(1.0 / 60);  // uploads and programs: the first frame's work
    double cull = 0;
    double sort = 0;
    double submit = 0;
    std::int64_t casters = 0;
    int frame = 0;
    for (auto _ : state) {
        // The height alternates between 0.9 and 0.6. The warm-up step left the ball at 0.6 and the
        // first timed frame lifts it to 0.9, so every frame differs from the one before; a
        // repeated position would let the shadow map be kept.
        if (moving)
            bobbing->setPosition(placeOf(kObjects / 2) +
                                 glm::vec3(0, 0.3f * static_cast<float>(++frame % 2), 0));
        engine.step(1.0 / 60);
        // Read after the step, so the figures belong to the frame just drawn. They are summed here
        // because one frame's times alone would be noisy.
        const auto& s = rendering.renderer().stats();
        casters += s.shadowCasters;
        cull += s.cullSeconds;
        sort += s.sortSeconds;
        submit += s.submitSeconds;
    }
    const auto frames = static_cast<double>(state.iterations());
    // A rate counter is divided by the elapsed time, which is wall time here because the benchmark
    // is registered with real time.
    state.counters["fps"] = benchmark::Counter(frames, benchmark::Counter::kIsRate);
    reportCpu(state, rendering.renderer().stats(), frames, cull, sort, submit);
    state.counters["meshes"] = static_cast<double>(rendering.renderer().stats().meshes);
    // An average over the frames, unlike the mesh count above, which is taken from the last frame
    // only.
    state.counters["shadow_casters"] = static_cast<double>(casters) / frames;
    // Shuts the engine down while the render system and its surface still exist; as locals they
    // are destroyed afterwards, in reverse order of declaration.
    engine.shutdown();
}
BENCHMARK(BM_MeshRenderers1000Shadowed)
    ->ArgName("moving")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The plain GL loop: what the same picture costs without a renderer around it.
const char* const kPlainVertex = R"(#version 330 core
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
uniform mat4 u_viewProjection;
uniform mat4 u_model;
uniform mat4 u_shadow;
out vec3 v_normal;
out vec4 v_shadow;
void main() {
    vec4 world = u_model * vec4(a_position, 1.0);
    v_normal = mat3(u_model) * a_normal;
    v_shadow = u_shadow * world;
    gl_Position = u_viewProjection * world;
})";
// The shadow sampler returns the result of the depth comparison, not a depth, so it scales the
// direct light while 0.2 of the colour remains in shadow. v_shadow is used without dividing by w,
// which holds only because the light's projection is orthographic and leaves w at 1.
const char* const kPlainFragment = R"(#version 330 core
in vec3 v_normal;
in vec4 v_shadow;
uniform vec3 u_toLight;
uniform vec4 u_color;
uniform sampler2DShadow u_map;
out vec4 fragColor;
void main() {
    float lit = max(dot(normalize(v_normal), u_toLight), 0.0) * texture(u_map, v_shadow.xyz);
    fragColor = vec4(u_color.rgb * (0.2 + lit), 1.0);
})";

// Needs a current GL context. Compile results are not queried one by one: a stage that failed to
// compile makes the link fail, so the single link check catches it and throws.
GLuint plainProgram() {
    const auto stage = [](GLenum kind, const char* source) {
        GLuint s = glCreateShader(kind);
        glShaderSource(s, 1, &source, nullptr);
        glCompileShader(s);
        return s;
    };
    GLuint p = glCreateProgram();
    const GLuint vs = stage(GL_VERTEX_SHADER, kPlainVertex);
    const GLuint fs = stage(GL_FRAGMENT_SHADER, kPlainFragment);
    glAttachShader(p, vs);
    glAttachShader(p, fs);
    glLinkProgram(p);
    // An attached shader is only marked for deletion here and goes away together with the program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) throw std::runtime_error("the plain program does not link");
    return p;
}

// Works on a bare headless context, with no engine or scene. The state that stays the same for the
// whole run is set once before the loop, leaving the two passes, their uniforms and the draws
// inside it.
void BM_PlainGlSameGeometry(benchmark::State& state) {
    std::string error;
    auto context = engine::detail::makeHeadlessContext(error);
    if (!context || !context->makeCurrent()) {
        state.SkipWithError(error.c_str());
        return;
    }
    engine::detail::GlFramebuffer picture;
    if (!picture.resize(kWidth, kHeight, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    const auto sphere = engine::MeshShapes::makeSphere(12, 9);
    std::vector<float> interleaved;
    // Six floats per vertex, position then normal. The mesh must have a normal for every vertex,
    // as both arrays are read with the same index.
    for (std::size_t v = 0; v < sphere->vertices.size(); ++v)
        for (float f : {sphere->vertices[v].x, sphere->vertices[v].y, sphere->vertices[v].z,
                        sphere->normals[v].x, sphere->normals[v].y, sphere->normals[v].z})
            interleaved.push_back(f);
    GLuint vao = 0, vbo = 0, ibo = 0;
    glGenVertexArrays(1, &vao);
    // Bound before the buffers because the vertex array records the index buffer and the attribute
    // layout. It stays bound, so the draws need no further vertex setup.
    glBindVertexArray(vao);
    glGenBuffers(1, &vbo);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(interleaved.size() * sizeof(float)),
                 interleaved.data(), GL_STATIC_DRAW);
    glGenBuffers(1, &ibo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(sphere->triangles.size() * sizeof(std::uint32_t)),
                 sphere->triangles.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    // The stride of 24 bytes is six floats, and the normal starts at byte 12, after the three
    // position floats. The pointers are offsets into the vertex buffer bound at this moment.
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 24, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 24, reinterpret_cast<const void*>(12));
    GLuint map = 0, shadowTarget = 0;
    glGenTextures(1, &map);
    glBindTexture(GL_TEXTURE_2D, map);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, 2048, 2048, 0, GL_DEPTH_COMPONENT,
                 GL_FLOAT, nullptr);
    // The default minifying filter expects mipmaps; with only level 0 defined the texture would be
    // incomplete and could not be sampled properly.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // A sampler2DShadow look-up is defined only for a depth texture with comparison switched on.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glGenFramebuffers(1, &shadowTarget);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowTarget);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, map, 0);
    // This target has only a depth attachment, so colour output is turned off. The setting belongs
    // to this framebuffer and leaves the picture's alone.
    glDrawBuffer(GL_NONE);
    const GLuint program = plainProgram();
    // The glUniform calls below act on the program in use, so this has to come first.
    glUseProgram(program);
    const GLint viewProjection = glGetUniformLocation(program, "u_viewProjection");
    const GLint model = glGetUniformLocation(program, "u_model");
    const GLint color = glGetUniformLocation(program, "u_color");
    glUniform1i(glGetUniformLocation(program, "u_map"), 0);
    // Normalized here because the fragment shader takes the dot product with it as it is.
    const glm::vec3 toLight = glm::normalize(glm::vec3(0.3f, 0.8f, -0.5f));
    glUniform3fv(glGetUniformLocation(program, "u_toLight"), 1, glm::value_ptr(toLight));
    // Any fixed projections do: the work is the same triangles and pixels.
    const glm::mat4 camera =
        glm::perspective(glm::radians(60.0f), 16.0f / 9.0f, 0.3f, 100.0f) *
        glm::lookAt(glm::vec3(0, 12, -14), glm::vec3(0, 0, 10), glm::vec3(0, 1, 0));
    // The eye sits at the origin, in the middle of the depth range: the near distance of -60 takes
    // in what lies behind it, towards the light.
    const glm::mat4 light = glm::ortho(-32.0f, 32.0f, -32.0f, 32.0f, -60.0f, 60.0f) *
                            glm::lookAt(glm::vec3(0), -toLight, glm::vec3(0, 1, 0));
    // Maps the light's clip range of -1 to 1 onto texture coordinates and depth of 0 to 1. The
    // rightmost matrix applies first, so -1 is halved to -0.5 and then moved to 0, and 1 ends at
    // 1.
    glUniformMatrix4fv(glGetUniformLocation(program, "u_shadow"), 1, GL_FALSE,
                       glm::value_ptr(glm::translate(glm::mat4(1.0f), glm::vec3(0.5f)) *
                                      glm::scale(glm::mat4(1.0f), glm::vec3(0.5f)) * light));
    // The shadow pass depends on this as well: with the depth test off, GL does not write depth
    // either.
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
    glFrontFace(GL_CW);
    // This counts indices, three per triangle: 576 for the 192 triangles of the sphere.
    const auto count = static_cast<GLsizei>(sphere->triangles.size());
    // Draws with whatever framebuffer, view-projection and program are current, so both passes
    // share it. Each ball costs two uniform updates and one draw call, without sorting or
    // batching.
    const auto drawAll = [&] {
        for (int i = 0; i < kObjects; ++i) {
            glm::mat4 m(1.0f);
            // The model matrix is a pure translation, so its upper 3x3 part leaves the normals
            // unchanged in the vertex shader.
            m[3] = glm::vec4(placeOf(i), 1.0f);
            glUniformMatrix4fv(model, 1, GL_FALSE, glm::value_ptr(m));
            glUniform4f(color, 0.4f + 0.075f * static_cast<float>(i % 8), 0.5f, 0.5f, 1.0f);
            glDrawElements(GL_TRIANGLES, count, GL_UNSIGNED_INT, nullptr);
        }
    };
    for (auto _ : state) {
        glBindFramebuffer(GL_FRAMEBUFFER, shadowTarget);
        glViewport(0, 0, 2048, 2048);
        glClear(GL_DEPTH_BUFFER_BIT);
        glUniformMatrix4fv(viewProjection, 1, GL_FALSE, glm::value_ptr(light));
        // The program keeps its sampler during the depth pass, and having the map bound for
        // reading while it is also the render target would be a feedback loop with undefined
        // results. It is bound again before the lit pass.
        glBindTexture(GL_TEXTURE_2D, 0);
        drawAll();
        glBindFramebuffer(GL_FRAMEBUFFER, picture.id());
        glViewport(0, 0, kWidth, kHeight);
        glClearColor(0.3f, 0.4f, 0.5f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glUniformMatrix4fv(viewProjection, 1, GL_FALSE, glm::value_ptr(camera));
        glBindTexture(GL_TEXTURE_2D, map);
        drawAll();
        // Without this wait the loop would time little more than issuing the commands.
        engine::detail::finishDrawing();
    }
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    // Counts both passes: 2 x 1,000 x 576 / 3 = 384,000.
    state.counters["triangles"] = 2.0 * kObjects * count / 3;
    // The GL objects are deleted while the context is still current; the context itself is
    // released when the function returns.
    glDeleteProgram(program);
    glDeleteFramebuffers(1, &shadowTarget);
    glDeleteTextures(1, &map);
    glDeleteBuffers(1, &vbo);
    glDeleteBuffers(1, &ibo);
    glDeleteVertexArrays(1, &vao);
    picture.release();
}
BENCHMARK(BM_PlainGlSameGeometry)->Unit(benchmark::kMillisecond)->UseRealTime();

/// A tube 3 units high in 30 rings, ring r on bone r (with a share of the next), and the chain
/// of 30 bones that bends it.
std::shared_ptr<engine::Mesh> makeTube() {
    constexpr int kRings = 30;
    constexpr int kSides = 12;
    auto mesh = std::make_shared<engine::Mesh>();
    // Thirty bands need 31 rings of vertices, so the tube has 372 vertices and 720 triangles.
    for (int r = 0; r <= kRings; ++r) {
        // Ring 30, the open top, has no bone of its own and follows bone 29.
        const int bone = std::min(r, kRings - 1);
        for (int s = 0; s < kSides; ++s) {
            const float a = 6.2831853f * static_cast<float>(s) / kSides;
            mesh->vertices.emplace_back(0.2f * std::cos(a), 0.1f * static_cast<float>(r),
                                        0.2f * std::sin(a));
            mesh->normals.emplace_back(std::cos(a), 0.0f, std::sin(a));
            // Clamped like the bone above. For rings 29 and 30 both entries name bone 29, and the
            // weights 0.75 and 0.25 still add up to 1.
            const auto next = static_cast<std::uint16_t>(std::min(bone + 1, kRings - 1));
            mesh->boneWeights.push_back(
                {{static_cast<std::uint16_t>(bone), next, 0, 0}, {0.75f, 0.25f, 0, 0}});
        }
    }
    for (int r = 0; r < kRings; ++r)
        for (int s = 0; s < kSides; ++s) {
            // The side wraps around, so the last quad of a ring joins side 11 to side 0: at(1, 12)
            // is 12, the first vertex of ring 1.
            const auto at = [](int ring, int side) {
                return static_cast<std::uint32_t>(ring * kSides + side % kSides);
            };
            mesh->triangles.insert(mesh->triangles.end(),
                                   {at(r, s), at(r + 1, s), at(r + 1, s + 1), at(r, s),
                                    at(r + 1, s + 1), at(r, s + 1)});
        }
    for (int b = 0; b < kRings; ++b) {
        glm::mat4 bind(1.0f);
        // The inverse of the bone's rest position. Bone 10 rests at height 1.0, so a vertex at 1.0
        // becomes 0 relative to it, and the unbent chain puts it back at 1.0. The 0.1 must match
        // the bone spacing used when the chains are built.
        bind[3] = glm::vec4(0.0f, -0.1f * static_cast<float>(b), 0.0f, 1.0f);
        mesh->bindposes.push_back(bind);
    }
    return mesh;
}

// All the models share one mesh and one material and differ only in their bones. The timed loop
// includes setting 3,000 bone rotations as well as the engine step that draws them.
void BM_SkinnedModels100x30Bones(benchmark::State& state) {
    auto clock = std::make_shared<engine::ManualClock>();
    engine::Engine engine({.clock = clock});
    engine::Screen::setSize(kWidth, kHeight);
    engine::OffscreenSurface surface(kWidth, kHeight);
    engine::RenderSystem rendering(engine, surface);
    auto& camera = addCamera();
    camera.transform().setPosition({0, 6, -12});
    camera.transform().setEulerAngles({20, 0, 0});
    addSun();
    const auto tube = makeTube();
    auto skinMaterial = std::make_shared<engine::Material>(engine::Shader::find("Standard"));
    std::vector<engine::Ref<engine::SceneObject>> bones;
    for (int i = 0; i < 100; ++i) {
        auto model = engine::SceneObject::create("Model");
        // Ten by ten models, with x from -7.2 to 7.2 and z from 0 to 14.4.
        model->transform().setPosition(
            {static_cast<float>(i % 10) * 1.6f - 7.2f, 0, static_cast<float>(i / 10) * 1.6f});
        std::vector<engine::Ref<engine::SceneObject>> chain;
        engine::SceneObject* parent = model.get();
        for (int b = 0; b < 30; ++b) {
            auto bone = engine::SceneObject::create("Bone", parent);
            // The first bone sits at the model's origin and each later one 0.1 above its parent,
            // the rest pose the mesh's bind poses assume.
            bone->transform().setLocalPosition({0, b == 0 ? 0.0f : 0.1f, 0});
            // The position in the chain is the bone index stored in the mesh's weights, so the
            // order must run from the root upwards.
            chain.push_back(bone);
            bones.push_back(bone);
            // Each bone is the child of the one before, so a turn carries everything further up
            // the chain with it.
            parent = bone.get();
        }
        auto& skin = *model->addComponent<engine::SkinnedMeshRenderer>();
        skin.sharedMesh = tube;
        skin.bones = chain;
        skin.rootBone = chain.front();
        skin.setSharedMaterial(skinMaterial);
    }
    engine.step(1.0 / 60);
    int frame = 0;
    for (auto _ : state) {
        // Every bone bends a little, in a wave along each chain.
        const float t = static_cast<float>(++frame) / 60.0f;
        // The list holds the chains one after another, 30 bones each, so b % 30 is the place
        // within a chain. Each bone turns at most 4 degrees against its parent, with a phase step
        // of 0.3 radians, about 1.4 waves over the chain. Angles are computed from the frame
        // number, so no error builds up.
        for (std::size_t b = 0; b < bones.size(); ++b)
            bones[b]->transform().setLocalEulerAngles(
                {0, 0, 4.0f * std::sin(t * 3.0f + static_cast<float>(b % 30) * 0.3f)});
        engine.step(1.0 / 60);
    }
    const auto frames = static_cast<double>(state.iterations());
    state.counters["fps"] = benchmark::Counter(frames, benchmark::Counter::kIsRate);
    state.counters["triangles"] = static_cast<double>(rendering.renderer().stats().triangles);
    engine.shutdown();
}
BENCHMARK(BM_SkinnedModels100x30Bones)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();

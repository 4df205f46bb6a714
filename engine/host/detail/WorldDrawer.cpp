/*
 * Turns sprites and particles into world-space quads and passes them to the batcher with a draw
 * state naming material, texture, program and blend mode. The material is the renderer's own first
 * one, or else a shared fallback held here. Sprite lookups are cached per renderer until endFrame
 * finds the renderer gone, and the particle buffers are reused from call to call.
 */
#include "engine/host/detail/WorldDrawer.h"

#include <algorithm>
#include <cmath>

#include <glm/trigonometric.hpp>

#include "engine/assets/Sprite.h"
#include "engine/host/detail/Batcher.h"
#include "engine/host/detail/GpuDevice.h"
#include "engine/media/particles/ParticleSystem.h"
#include "engine/object/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleRenderer.h"
#include "engine/render/SpriteRenderer.h"

namespace engine::detail {
namespace {

// Two triangles sharing the diagonal 0 to 2, for corners ordered lower left, upper left, upper
// right, lower right.
constexpr std::uint32_t kQuad[6] = {0, 1, 2, 2, 3, 0};

}  // namespace

WorldDrawer::WorldDrawer(GpuDevice& device, Batcher& batcher)
    : device_(device),
      batcher_(batcher),
      spriteMaterial_(std::make_shared<Material>(Shader::find("Sprites/Default"))),
      particleMaterial_(std::make_shared<Material>(Shader::find("Particles/Standard Unlit"))) {}

WorldDrawer::~WorldDrawer() = default;

const Sprite* WorldDrawer::spriteOf(const SpriteRenderer& renderer) {
    SpriteEntry& e = sprites_[renderer.instanceId()];
    // A failed lookup leaves the sprite empty, so it is tried again on the next call and the
    // sprite appears once it can be found.
    if (e.renderer && e.name == renderer.sprite && e.sprite) return e.sprite.get();
    e.renderer = Ref<SpriteRenderer>(const_cast<SpriteRenderer*>(&renderer));
    e.name = renderer.sprite;
    e.sprite = findLoadedSprite(e.name);
    return e.sprite.get();
}

const Material& WorldDrawer::materialOf(const Renderer& renderer, const Material& fallback) const {
    // A renderer's own copies stand in its shared slots once made (Renderer.h).
    const auto& materials = renderer.sharedMaterials();
    return !materials.empty() && materials.front() ? *materials.front() : fallback;
}

// Has to pick the same fallback as drawSprite and drawParticles, or a renderer would be sorted by
// the queue of a material it is not drawn with.
int WorldDrawer::queueOf(const Renderer& renderer) const {
    const bool particles = dynamic_cast<const ParticleRenderer*>(&renderer) != nullptr;
    return materialOf(renderer, particles ? *particleMaterial_ : *spriteMaterial_).renderQueue();
}

DrawState WorldDrawer::stateFor(const Renderer& renderer, const Material& fallback,
                                unsigned texture) {
    const Material& material = materialOf(renderer, fallback);
    // The state borrows plain pointers to the material and property block and owns neither.
    DrawState state;
    state.material = &material;
    state.block = renderer.hasPropertyBlock() ? &renderer.propertyBlock() : nullptr;
    state.texture = texture;
    // A material without a shader draws nothing (Material.h).
    if (material.shader())
        state.program = device_.programs().program(material.shader(), material.shaderKeywords());
    state.blend = material.shader() ? material.shader()->blend() : BlendMode::Alpha;
    return state;
}

void WorldDrawer::drawSprite(const SpriteRenderer& renderer, const Sprite& sprite) {
    const Texture* texture = sprite.texture().get();
    if (texture == nullptr) return;
    const unsigned id = device_.textures().texture(*texture);
    const Rect& r = sprite.rect();
    const glm::vec2 size = sprite.textureSize();
    // The texture coordinates below divide by this size.
    if (size.x <= 0.0f || size.y <= 0.0f) return;
    // The quad around the pivot, a texel 1/ppu world units; a flip mirrors it about the pivot.
    const float unit = 1.0f / sprite.pixelsPerUnit();
    // The pivot is a fraction of the rect. A 64 by 32 rect at 32 pixels per unit with pivot (0.5,
    // 0.5) spans (-1, -0.5) to (1, 0.5).
    const glm::vec2 low = -sprite.pivot() * r.size() * unit;
    const glm::vec2 high = low + r.size() * unit;
    const glm::vec2 flip{renderer.flipX ? -1.0f : 1.0f, renderer.flipY ? -1.0f : 1.0f};
    const glm::vec2 uvLow = r.min() / size;
    const glm::vec2 uvHigh = r.max() / size;
    const glm::mat4 toWorld = renderer.transform().localToWorldMatrix();
    const Color32 tint = Color32::fromColor(renderer.color);
    const glm::vec2 corners[4] = {
        {low.x, low.y}, {low.x, high.y}, {high.x, high.y}, {high.x, low.y}};
    const glm::vec2 uvs[4] = {
        {uvLow.x, uvLow.y}, {uvLow.x, uvHigh.y}, {uvHigh.x, uvHigh.y}, {uvHigh.x, uvLow.y}};
    Vertex2D quad[4];
    for (int i = 0; i < 4; ++i) {
        // The flip acts on positions before the object's transform, while the texture coordinates
        // stay put. With the pivot on the left edge, a quad from 0 to 2 flipped in x covers -2 to
        // 0.
        quad[i].position = glm::vec3(toWorld * glm::vec4(corners[i] * flip, 0.0f, 1.0f));
        quad[i].color = tint;
        quad[i].uv = uvs[i];
    }
    batcher_.add(stateFor(renderer, *spriteMaterial_, id), quad, kQuad);
}

std::int64_t WorldDrawer::drawParticles(const ParticleSystem& system,
                                        const ParticleRenderer& renderer, const Camera& camera) {
    const Material& material = materialOf(renderer, *particleMaterial_);
    unsigned texture = 0;
    if (const Texture* t = material.mainTexture().get()) texture = device_.textures().texture(*t);
    // Id 0 stands for no texture here, so such particles get the built-in spot.
    if (texture == 0) texture = device_.textures().particleSpot();
    const bool local = system.main.simulationSpace == ParticleSimulationSpace::Local;
    // Only particle centres go through this matrix; the system's rotation and scale do not turn or
    // resize the quads.
    const glm::mat4 toWorld = local ? system.transform().localToWorldMatrix() : glm::mat4(1.0f);
    // The quads are built along the camera's own right and up axes, so all of them lie parallel to
    // the view plane.
    const glm::quat facing = camera.transform().rotation();
    const glm::vec3 right = facing * glm::vec3(1.0f, 0.0f, 0.0f);
    const glm::vec3 up = facing * glm::vec3(0.0f, 1.0f, 0.0f);
    const glm::vec3 eye = camera.transform().position();
    const glm::vec3 forward = camera.forward();
    const float tanHalf = std::tan(glm::radians(camera.fieldOfView) / 2.0f);
    const float lowest = renderer.minParticleSize;
    // Raised to the minimum if set below it, since std::clamp requires ordered bounds.
    const float highest = std::max(renderer.minParticleSize, renderer.maxParticleSize);
    scratch_.clear();
    indices_.clear();
    for (const Particle& p : system.particles()) {
        const glm::vec3 centre(toWorld * glm::vec4(p.position, 1.0f));
        // The size limits are fractions of the view's height where the particle is.
        const float depth = glm::dot(centre - eye, forward);
        const float viewHeight =
            camera.orthographic ? 2.0f * camera.orthographicSize : 2.0f * tanHalf * depth;
        float size = p.size;
        // With a 60 degree field of view, the view at depth 10 is about 11.55 high, so a maximum
        // of 0.5 caps the size near 5.77. A perspective particle level with or behind the eye has
        // no positive height and keeps its size.
        if (viewHeight > 0.0f) size = std::clamp(size, lowest * viewHeight, highest * viewHeight);
        const glm::vec3 dx = right * (size / 2.0f);
        const glm::vec3 dy = up * (size / 2.0f);
        const Color32 c = Color32::fromColor(p.color);
        // Offsets the shared pattern to this particle's vertices: the third one starts at 8 and
        // adds 8, 9, 10, 10, 11, 8.
        const auto first = static_cast<std::uint32_t>(scratch_.size());
        scratch_.push_back({centre - dx - dy, c, {0.0f, 0.0f}});
        scratch_.push_back({centre - dx + dy, c, {0.0f, 1.0f}});
        scratch_.push_back({centre + dx + dy, c, {1.0f, 1.0f}});
        scratch_.push_back({centre + dx - dy, c, {1.0f, 0.0f}});
        for (std::uint32_t i : kQuad) indices_.push_back(first + i);
    }
    batcher_.add(stateFor(renderer, *particleMaterial_, texture), scratch_, indices_);
    return static_cast<std::int64_t>(system.particles().size());
}

void WorldDrawer::endFrame() {
    // Goes by the renderer, not the sprite; a live renderer whose sprite is gone keeps its entry
    // for spriteOf to refill.
    std::erase_if(sprites_, [](const auto& item) { return !item.second.renderer; });
}

}  // namespace engine::detail

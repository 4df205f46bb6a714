// Internal: the world's 2D renderers as a camera sees them: sprite renderers and particle systems.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/host/detail/GpuTypes.h"
#include "engine/object/Ref.h"

namespace engine {
class Camera;
class Material;
class ParticleRenderer;
class ParticleSystem;
class Renderer;
class Sprite;
class SpriteRenderer;
}  // namespace engine

namespace engine::detail {

class Batcher;
class GpuDevice;

/// Builds the quads of sprite renderers and particle systems in world space (the model matrix
/// is the identity) and hands them to the batcher: sprites with the same texture, material and
/// property block drawn one after another share a draw call.
class WorldDrawer {
public:
    WorldDrawer(GpuDevice& device, Batcher& batcher);
    ~WorldDrawer();

    /// The renderer's sprite, looked up by name in the open bundles and kept while the name
    /// and the sprite stay; nullptr when there is none.
    const Sprite* spriteOf(const SpriteRenderer& renderer);
    /// The render queue of what the renderer draws with.
    [[nodiscard]] int queueOf(const Renderer& renderer) const;

    void drawSprite(const SpriteRenderer& renderer, const Sprite& sprite);
    /// Returns the number of particles drawn.
    std::int64_t drawParticles(const ParticleSystem& system, const ParticleRenderer& renderer,
                               const Camera& camera);
    /// Forgets the sprites of renderers that are gone.
    void endFrame();

private:
    struct SpriteEntry {
        Ref<SpriteRenderer> renderer;
        std::string name;
        Ref<Sprite> sprite;
    };
    [[nodiscard]] DrawState stateFor(const Renderer& renderer, const Material& fallback,
                                     unsigned texture);
    [[nodiscard]] const Material& materialOf(const Renderer& renderer,
                                             const Material& fallback) const;

    GpuDevice& device_;
    Batcher& batcher_;
    std::shared_ptr<Material> spriteMaterial_;
    std::shared_ptr<Material> particleMaterial_;
    std::unordered_map<std::uint64_t, SpriteEntry> sprites_;
    std::vector<Vertex2D> scratch_;
    std::vector<std::uint32_t> indices_;
};

}  // namespace engine::detail

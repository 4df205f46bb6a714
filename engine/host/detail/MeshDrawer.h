// Internal: the frame's mesh and skinned mesh renderers: gathering, culling, lights, the
// shadow map and the draws.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec4.hpp>

#include "engine/host/detail/GpuDevice.h"
#include "engine/host/detail/LightSelection.h"
#include "engine/host/detail/ShadowMap.h"

namespace engine {
class Camera;
class Material;
class Renderer;
}  // namespace engine

namespace engine::detail {

/// The last render queue that writes depth and sorts front to back (opaque and alpha-tested
/// geometry); later queues blend and sort back to front.
inline constexpr int kLastOpaqueQueue = 2500;

/// A drawable mesh renderer of this frame.
struct MeshInstance {
    const Renderer* renderer = nullptr;
    const GpuMesh* mesh = nullptr;
    glm::mat4 model{1.0f};
    Mesh::Bounds world;  ///< the bounds in world space
    std::span<const glm::mat4> joints;
    bool skinned = false;
    bool mirrored = false;
    bool casts = false;
    bool receives = false;
    bool shadowsOnly = false;
    bool twoSidedShadows = false;
    int layer = 0;
    // The object's lights, chosen when it is first drawn this frame.
    mutable bool lit = false;
    mutable ObjectLights lights;
};

/// The six planes of a camera's view (inside: dot(plane.xyz, p) + plane.w ≥ 0).
struct Frustum {
    std::array<glm::vec4, 6> planes;
    explicit Frustum(const glm::mat4& viewProjection);
    [[nodiscard]] bool intersects(const Mesh::Bounds& box) const noexcept;
};

/// A mesh renderer is drawn when it is enabled on an active object that is not a template, its
/// mesh (MeshFilter's, or the skinned renderer's sharedMesh) has vertices, and for a camera when
/// its layer is in the culling mask and its world bounds meet the view. Submesh i draws with
/// material i; a submesh without a material (or with an empty slot, or a material without a
/// shader) is left out.
class MeshDrawer {
public:
    explicit MeshDrawer(GpuDevice& device) : device_(device) {}

    /// Gathers the frame's mesh renderers and lights.
    void beginFrame();
    [[nodiscard]] const std::vector<MeshInstance>& instances() const noexcept { return instances_; }
    /// The material of a submesh, or null when it is not drawn.
    [[nodiscard]] static const Material* materialOf(const MeshInstance& instance,
                                                    std::size_t submesh);
    /// The render queue of a submesh's material.
    [[nodiscard]] static int queueOf(const Material& material);

    /// Draws the shadow map for `camera` when some receiver in `visible` is lit by the
    /// shadow-casting light, and makes the camera's MeshFrame (shadows, ambient, its position).
    void prepareCamera(const Camera& camera, std::span<const MeshInstance* const> visible);
    /// One submesh as the current camera sees it.
    void draw(const MeshInstance& instance, std::size_t submesh);

    [[nodiscard]] std::int64_t shadowCastersDrawn() const noexcept { return casters_; }

private:
    void drawShadows(const ShadowView& view);
    /// Calls visit(instance, submesh, material) for each submesh drawn into the map of `view`.
    template <class Visit>
    void forEachCaster(const ShadowView& view, Visit&& visit) const;
    /// What the map drawn with `view` would depend on.
    [[nodiscard]] std::uint64_t shadowKey(const ShadowView& view) const;
    [[nodiscard]] static bool castsInto(const MeshInstance& m, const Frustum& frustum,
                                        std::size_t submesh, const Material*& material);
    [[nodiscard]] DrawState stateFor(const MeshInstance& instance, const Material& material,
                                     ProgramStage stage);

    GpuDevice& device_;
    LightSelection lights_;
    ShadowMap shadowMap_;
    const Light* shadowLight_ = nullptr;
    std::vector<MeshInstance> instances_;
    std::int64_t casters_ = 0;
    std::uint64_t mapKey_ = 0;
    bool mapKept_ = false;
};

}  // namespace engine::detail

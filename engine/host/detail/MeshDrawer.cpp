/*
 * Collects the frame's mesh renderers, draws the shadow map they cast into and draws their
 * submeshes. beginFrame records each drawable mesh as an instance and picks the shadow light;
 * prepareCamera then fits the shadow view to one camera and hands the device that camera's values;
 * draw follows for single submeshes and relies on both. Instances hold pointers to renderers and
 * GPU meshes and last until the next beginFrame. The shadow map outlives the frame and is redrawn
 * when a hash of its view and casters changes.
 */
#include "engine/host/detail/MeshDrawer.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/matrix.hpp>

#include "engine/assets/Texture.h"
#include "engine/object/Scene.h"
#include "engine/object/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Shader.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/scenes/SceneManager.h"

namespace engine::detail {
namespace {

/// The box around `local` carried by `m`.
Mesh::Bounds transformed(const glm::mat4& m, const Mesh::Bounds& local) {
    const glm::vec3 centre = (local.min + local.max) * 0.5f;
    const glm::vec3 half = (local.max - local.min) * 0.5f;
    const glm::vec3 c(m * glm::vec4(centre, 1.0f));
    const glm::mat3 a(m);
    // Absolute columns give the reach on each axis without carrying all eight corners: a cube with
    // half extents of 1, turned 45 degrees about z, reaches 0.707 + 0.707 ≈ 1.41 along x.
    const glm::vec3 e = glm::abs(a[0]) * half.x + glm::abs(a[1]) * half.y + glm::abs(a[2]) * half.z;
    return {c - e, c + e};
}

// With first set the result is b alone, so the starting value of a does not stretch the box.
Mesh::Bounds grown(const Mesh::Bounds& a, const Mesh::Bounds& b, bool first) {
    return first ? b : Mesh::Bounds{glm::min(a.min, b.min), glm::max(a.max, b.max)};
}

// Materials without the property, and values that round to anything but 0 or 1, leave out back
// faces; 0.6 rounds to 1 and leaves out the front ones.
CullFaces cullOf(const Material& material) {
    if (!material.hasProperty("_Cull")) return CullFaces::Back;
    const long c = std::lround(material.getFloat("_Cull"));
    return c == 0 ? CullFaces::None : (c == 1 ? CullFaces::Front : CullFaces::Back);
}

/// FNV-1a over what decides a shadow map's texels.
class MapKey {
public:
    // Hashes the object's own bytes: a pointer counts by address, not by what it points to, and a
    // type with padding could give different keys for equal values.
    template <class T>
    void add(const T& value) noexcept {
        const auto* bytes = reinterpret_cast<const unsigned char*>(&value);
        for (std::size_t i = 0; i < sizeof(T); ++i) hash_ = (hash_ ^ bytes[i]) * 1099511628211ull;
    }
    // Preferred over the template for such a span, so the matrices themselves are hashed and not
    // the span's pointer and length.
    void add(std::span<const glm::mat4> matrices) noexcept {
        for (const glm::mat4& m : matrices) add(m);
    }
    [[nodiscard]] std::uint64_t value() const noexcept { return hash_; }

private:
    std::uint64_t hash_ = 14695981039346656037ull;
};

bool drawable(const Renderer& r) {
    return r.isAlive() && r.isActiveAndEnabled() && !r.sceneObject().isTemplate();
}

}  // namespace

Frustum::Frustum(const glm::mat4& m) {
    // glm stores columns, so a row is picked across them. A point is inside when x, y and z lie
    // between −w and w in clip space; w + x ≥ 0, for one, is row 3 plus row 0 dotted with the
    // point. The planes stay unnormalised, since only signs are tested.
    const auto row = [&m](int i) { return glm::vec4(m[0][i], m[1][i], m[2][i], m[3][i]); };
    planes = {row(3) + row(0), row(3) - row(0), row(3) + row(1),
              row(3) - row(1), row(3) + row(2), row(3) - row(2)};
}

bool Frustum::intersects(const Mesh::Bounds& box) const noexcept {
    for (const glm::vec4& p : planes) {
        // The corner farthest along the plane's normal.
        const glm::vec3 far{p.x >= 0.0f ? box.max.x : box.min.x,
                            p.y >= 0.0f ? box.max.y : box.min.y,
                            p.z >= 0.0f ? box.max.z : box.min.z};
        // When even this corner is behind one plane, the whole box is. A box just outside a
        // frustum edge may still pass, which costs a draw but loses nothing.
        if (p.x * far.x + p.y * far.y + p.z * far.z + p.w < 0.0f) return false;
    }
    return true;
}

void MeshDrawer::beginFrame() {
    instances_.clear();
    casters_ = 0;
    shadowLight_ = LightSelection::shadowCaster();
    lights_.gather(shadowLight_);
    for (Renderer* r : Renderer::allRenderers()) {
        std::shared_ptr<Mesh> mesh;
        const auto* skin = dynamic_cast<const SkinnedMeshRenderer*>(r);
        if (skin != nullptr) {
            mesh = skin->sharedMesh;
        } else if (dynamic_cast<const MeshRenderer*>(r) != nullptr) {
            if (const auto* filter = r->sceneObject().getComponent<MeshFilter>())
                mesh = filter->mesh;
        } else {
            continue;
        }
        if (!mesh || !drawable(*r)) continue;
        // Its address goes into the instance, so it must stay put while later turns of the loop
        // ask for other meshes.
        const GpuMesh& gpu = device_.meshes().mesh(mesh);
        if (gpu.empty) continue;
        MeshInstance m;
        m.renderer = r;
        m.mesh = &gpu;
        m.model = r->transform().localToWorldMatrix();
        // A scale of (−1, 1, 1) has determinant −1 and reverses the winding of the triangles.
        m.mirrored = glm::determinant(glm::mat3(m.model)) < 0.0f;
        // Without bind poses there is nothing to skin against, and the mesh draws through the
        // plain stage.
        m.skinned = skin != nullptr && gpu.bindposes > 0;
        if (m.skinned) {
            m.joints = skin->jointMatrices();
            // The palette's bounds, once it has been computed; the mesh's own before.
            const Mesh::Bounds posed = skin->localBounds();
            const bool computed = !m.joints.empty() && posed.min != posed.max;
            m.world = transformed(m.model, computed ? posed : gpu.bounds);
        } else {
            m.world = transformed(m.model, gpu.bounds);
        }
        m.casts = r->shadowCastingMode != ShadowCastingMode::Off;
        m.shadowsOnly = r->shadowCastingMode == ShadowCastingMode::ShadowsOnly;
        m.twoSidedShadows = r->shadowCastingMode == ShadowCastingMode::TwoSided;
        m.receives = r->receiveShadows;
        m.layer = r->sceneObject().layer();
        instances_.push_back(std::move(m));
    }
}

// Answers null for a slot that is absent, empty or holds a material without a shader. Callers skip
// those, which lets stateFor use the shader unchecked.
const Material* MeshDrawer::materialOf(const MeshInstance& instance, std::size_t submesh) {
    const auto& materials = instance.renderer->sharedMaterials();
    if (submesh >= materials.size() || !materials[submesh]) return nullptr;
    const Material* m = materials[submesh].get();
    return m->shader() ? m : nullptr;
}

int MeshDrawer::queueOf(const Material& material) {
    return material.renderQueue();
}

DrawState MeshDrawer::stateFor(const MeshInstance& instance, const Material& material,
                               ProgramStage stage) {
    DrawState state;
    state.material = &material;
    state.block =
        instance.renderer->hasPropertyBlock() ? &instance.renderer->propertyBlock() : nullptr;
    state.program = device_.programs().program(material.shader(), material.shaderKeywords(), stage);
    if (const Texture* t = material.mainTexture().get())
        state.texture = device_.textures().texture(*t);
    state.blend = material.shader()->blend(material.shaderKeywords());
    state.depthTest = true;
    // Opaque and alpha-tested queues write depth; what blends over them does not.
    state.depthWrite = material.renderQueue() <= kLastOpaqueQueue;
    state.cull = cullOf(material);
    state.mirrored = instance.mirrored;
    return state;
}

void MeshDrawer::prepareCamera(const Camera& camera, std::span<const MeshInstance* const> visible) {
    MeshFrame frame;
    frame.cameraPosition = camera.transform().position();
    if (SceneManager* scenes = SceneManager::current()) {
        const Color a = scenes->activeScene().ambientLight;
        frame.ambient = {a.r, a.g, a.b};
    }
    if (shadowLight_ != nullptr) {
        // Receivers in view that the shadow light reaches.
        Mesh::Bounds receivers;
        bool any = false;
        for (const MeshInstance* m : visible) {
            // Shadow-only objects are not in the picture, so no shadow shows on them.
            if (!m->receives || m->shadowsOnly) continue;
            if ((static_cast<unsigned>(shadowLight_->cullingMask()) & (1u << m->layer)) == 0)
                continue;
            receivers = grown(receivers, m->world, !any);
            any = true;
        }
        Mesh::Bounds casters;
        bool anyCaster = false;
        // Goes through the whole frame's instances, not just the visible ones: an object out of
        // view can still throw its shadow into it.
        for (const MeshInstance& m : instances_) {
            if (!m.casts || (static_cast<unsigned>(camera.cullingMask) & (1u << m.layer)) == 0)
                continue;
            casters = grown(casters, m.world, !anyCaster);
            anyCaster = true;
        }
        const glm::mat4 viewProjection = camera.projectionMatrix() * camera.worldToCameraMatrix();
        const auto corners = frustumCorners(viewProjection, camera.nearClipPlane,
                                            camera.farClipPlane, kShadowDistance);
        ShadowView view;
        // The map is asked for only once there is something to cast and something to receive; the
        // last test fills the view.
        if (any && anyCaster && shadowMap_.ensure() &&
            fitShadowView(shadowLight_->transform().rotation(), receivers, casters, corners,
                          view)) {
            // A map that would come out the same is kept: still scenes draw it once.
            const std::uint64_t key = shadowKey(view);
            // mapKept_ covers the first map, before mapKey_ means anything. Cameras share the one
            // map, so two whose fits differ make it redraw for each.
            if (!mapKept_ || key != mapKey_) drawShadows(view);
            mapKey_ = key;
            mapKept_ = true;
            frame.shadowTexture = shadowMap_.texture();
            frame.shadowMatrix = view.shadowMatrix;
            frame.shadowNormalOffset = view.texelWorld * 1.5f;
            frame.shadowTexel = 1.0f / kShadowMapSize;
            frame.softShadows = shadowLight_->shadows() == LightShadows::Soft;
        }
    }
    device_.setMeshFrame(frame);
}

bool MeshDrawer::castsInto(const MeshInstance& m, const Frustum& frustum, std::size_t submesh,
                           const Material*& material) {
    material = materialOf(m, submesh);
    // Only what writes depth in the picture casts: blended surfaces are see-through.
    return material != nullptr && material->renderQueue() <= kLastOpaqueQueue &&
           frustum.intersects(m.world);
}

// shadowKey and drawShadows both walk the casters through here, so the key covers the submeshes
// that are drawn, in the same order.
template <class Visit>
void MeshDrawer::forEachCaster(const ShadowView& view, Visit&& visit) const {
    const Frustum frustum(view.viewProjection);
    for (const MeshInstance& m : instances_) {
        if (!m.casts) continue;
        for (std::size_t s = 0; s < m.mesh->submeshes.size(); ++s) {
            const Material* material = nullptr;
            if (castsInto(m, frustum, s, material)) visit(m, s, material);
        }
    }
}

// Whatever drawShadows comes to depend on has to be added here as well, or a stale map stays in
// use. A moved caster changes its model matrix and so the key; a new colour on a material without
// cutout does not, since depth ignores it.
std::uint64_t MeshDrawer::shadowKey(const ShadowView& view) const {
    MapKey key;
    key.add(view.viewProjection);
    forEachCaster(view, [&](const MeshInstance& m, std::size_t s, const Material* material) {
        key.add(m.mesh);
        key.add(m.mesh->vertexData);
        key.add(m.mesh->vertexCount);
        key.add(s);
        key.add(m.model);
        key.add(m.twoSidedShadows);
        key.add(cullOf(*material));
        key.add(material->shader().get());
        const bool cutout = material->isKeywordEnabled("_ALPHATEST_ON");
        key.add(cutout);
        // Texture, colour and cutoff decide where a cutout's holes are; without one they leave the
        // depth alone.
        if (cutout) {
            key.add(material->getFloat("_Cutoff"));
            key.add(material->mainTexture().get());
            key.add(material->color());
        }
        if (m.skinned) key.add(m.joints);
    });
    return key.value();
}

void MeshDrawer::drawShadows(const ShadowView& view) {
    device_.beginTarget(shadowMap_.framebuffer(), kShadowMapSize, kShadowMapSize, true);
    device_.clear(false, {}, true);
    device_.setViewProjection(view.viewProjection);
    // Casters may lie before the map's near side: nothing clips them there, they only need
    // their depth, which is clamped.
    forEachCaster(view, [&](const MeshInstance& m, std::size_t s, const Material* material) {
        DrawState state =
            stateFor(m, *material,
                     m.skinned ? ProgramStage::SkinnedShadowCaster : ProgramStage::ShadowCaster);
        state.blend = BlendMode::Opaque;
        state.depthWrite = true;
        // Both faces then cast, so a single-sided sheet blocks the light from behind too.
        if (m.twoSidedShadows) state.cull = CullFaces::None;
        device_.drawMesh(state, {.mesh = m.mesh,
                                 .range = m.mesh->submeshes[s],
                                 .model = m.model,
                                 .joints = m.skinned ? m.joints : std::span<const glm::mat4>{}});
        // Counts the submeshes drawn into the map this frame; a kept map adds none.
        ++casters_;
    });
    device_.endTarget();
}

void MeshDrawer::draw(const MeshInstance& instance, std::size_t submesh) {
    const Material* material = materialOf(instance, submesh);
    // The material and submesh lists may differ in length; only a submesh present in both draws.
    if (material == nullptr || submesh >= instance.mesh->submeshes.size()) return;
    // The choice depends on the object's bounds and layer, not on the camera, so it serves all its
    // submeshes and cameras until beginFrame rebuilds the instances.
    if (!instance.lit) {
        lights_.select(instance.world, instance.layer, instance.lights);
        instance.lit = true;
    }
    const DrawState state = stateFor(
        instance, *material, instance.skinned ? ProgramStage::SkinnedMesh : ProgramStage::Mesh);
    device_.drawMesh(state,
                     {.mesh = instance.mesh,
                      .range = instance.mesh->submeshes[submesh],
                      .model = instance.model,
                      .lights = &instance.lights,
                      .receiveShadows = instance.receives,
                      .joints = instance.skinned ? instance.joints : std::span<const glm::mat4>{}});
}

}  // namespace engine::detail

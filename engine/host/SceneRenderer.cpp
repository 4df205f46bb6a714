/*
 * Draws the whole scene through each active camera and then the overlay canvases, all into the
 * surface's framebuffer. render() makes the context current, builds or replaces the GL objects,
 * and calls drawScene(), which runs drawCamera() for each camera in depth order. For each camera,
 * canvases, sprites, particle systems and submeshes are gathered into one list of DrawItems,
 * sorted by drawsBefore() and submitted in that order. Quads gather in a shared Batcher, so it has
 * to be flushed before device state changes or a mesh is drawn directly; otherwise pending quads
 * would be drawn late or under the wrong state.
 */
#include "engine/host/SceneRenderer.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <vector>

#include <glm/ext/matrix_clip_space.hpp>
#include <glm/geometric.hpp>

#include "engine/frame/Clock.h"
#include "engine/frame/FrameLoop.h"
#include "engine/host/RenderSurface.h"
#include "engine/host/detail/Batcher.h"
#include "engine/host/detail/GlContext.h"
#include "engine/host/detail/GpuDevice.h"
#include "engine/host/detail/MeshDrawer.h"
#include "engine/host/detail/ScreenMapping.h"
#include "engine/host/detail/UiDrawer.h"
#include "engine/host/detail/VideoFeed.h"
#include "engine/host/detail/WorldDrawer.h"
#include "engine/media/MediaSystems.h"
#include "engine/media/particles/ParticleSimulation.h"
#include "engine/media/particles/ParticleSystem.h"
#include "engine/media/video/VideoPlayer.h"
#include "engine/media/video/VideoSystem.h"
#include "engine/object/SceneObject.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleRenderer.h"
#include "engine/render/Shader.h"
#include "engine/render/SortingLayer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/text/GlyphAtlas.h"
#include "engine/ui/Canvas.h"

namespace engine {
namespace {

using detail::PixelRect;
using detail::Vertex2D;

/// One thing a camera draws, with what it sorts by.
struct DrawItem {
    // An item is of one kind: canvas, mesh, sprite or particles. drawCamera() tests the pointers
    // in that order and treats what is left as particles, so a new kind needs its own branch ahead
    // of that fallback.
    Canvas* canvas = nullptr;
    const SpriteRenderer* sprite = nullptr;
    const Sprite* spriteAsset = nullptr;
    const ParticleSystem* particles = nullptr;
    const ParticleRenderer* particleRenderer = nullptr;
    const detail::MeshInstance* mesh = nullptr;
    std::uint32_t submesh = 0;
    // Canvas items leave this default, so they sort among the transparent things by layer, order
    // and depth.
    int queue = RenderQueue::kTransparent;
    int layer = 0;
    int order = 0;
    /// Farther first: the distance along the camera's axis, negated for what sorts nearer
    /// first (meshes in the opaque queues, which write depth).
    float depthKey = 0.0f;
    // The list's size when the item was added, hence unique within a list; it settles ties in the
    // order of gathering.
    std::size_t sequence = 0;
};

// The larger depthKey goes first. Transparent items at distances 10 and 4 have keys 10 and 4, so
// the far one is drawn first; opaque meshes there have keys -10 and -4, so the near one is.
bool drawsBefore(const DrawItem& a, const DrawItem& b) noexcept {
    if (a.queue != b.queue) return a.queue < b.queue;
    if (a.layer != b.layer) return a.layer < b.layer;
    if (a.order != b.order) return a.order < b.order;
    if (a.depthKey != b.depthKey) return a.depthKey > b.depthKey;
    return a.sequence < b.sequence;
}

using CpuClock = std::chrono::steady_clock;

double secondsSince(CpuClock::time_point start) {
    return std::chrono::duration<double>(CpuClock::now() - start).count();
}

// Bit n of the mask stands for layer n: layer 3 tests the value 8. The shift needs a layer from 0
// to 31.
bool sees(const Camera& camera, const SceneObject& object) noexcept {
    return (static_cast<unsigned>(camera.cullingMask) & (1u << object.layer())) != 0;
}

// Measures depth along the view axis, not straight-line distance: things side by side in a plane
// facing the camera get equal values, and things behind it get negative ones.
float distanceAlong(const Camera& camera, const glm::vec3& world) {
    return glm::dot(world - camera.transform().position(), camera.forward());
}

// Halves round upwards on both sides of zero (2.5 to 3, -0.5 to 0), unlike std::round, which takes
// -0.5 to -1.
int roundPixel(float x) noexcept {
    return static_cast<int>(std::floor(x + 0.5f));
}

// Two triangles sharing the diagonal from corner 0 to corner 2, for corners listed around the
// edge.
constexpr std::uint32_t kQuad[6] = {0, 1, 2, 2, 3, 0};

}  // namespace

namespace detail {
/// The GL objects of one context.
struct SceneGpu {
    SceneGpu(GlyphAtlas& atlas, VideoFeed& videos)
        : batcher(device),
          ui(device, batcher, atlas, videos),
          world(device, batcher),
          meshes(device) {}
    // Members are built in this order and destroyed in reverse: the drawers are constructed from
    // the device and the batcher, so those come first and go last.
    GpuDevice device;
    Batcher batcher;
    UiDrawer ui;
    WorldDrawer world;
    MeshDrawer meshes;
    std::shared_ptr<Material> videoMaterial =
        std::make_shared<Material>(Shader::find("UI/Default"));
};
}  // namespace detail

struct SceneRenderer::Impl {
    explicit Impl(RenderSurface& s) : surface(s) {}
    ~Impl() {
        // GL objects go with their context; without it current they are only forgotten.
        if (gpu && surface.makeCurrent()) gpu.reset();
        // Does nothing after the reset above; otherwise it gives up the pointer without running
        // the destructors.
        static_cast<void>(gpu.release());
    }

    void render();
    void drawScene();
    void drawCamera(Camera& camera, const std::vector<Canvas*>& canvases);
    void collect(Camera& camera, const std::vector<Canvas*>& canvases,
                 std::vector<DrawItem>& items);
    void collectMeshes(Camera& camera, std::vector<DrawItem>& items);
    void drawVideos(Camera& camera, VideoRenderMode mode, const PixelRect& viewport);
    [[nodiscard]] PixelRect viewportOf(const Camera& camera) const;

    RenderSurface& surface;
    GlyphAtlas atlas;
    detail::VideoFeed videos;
    std::unique_ptr<detail::SceneGpu> gpu;
    // The target's generation when `gpu` was built; render() compares them to notice that the
    // objects belong to an earlier context.
    std::uint64_t generation = 0;
    RenderStats stats;
    // Refilled for each camera and kept as members so their storage is reused. Both lists hold
    // bare pointers to scene objects or mesh instances, so their contents are meaningful only
    // while that camera is drawn.
    std::vector<DrawItem> items;
    std::vector<const detail::MeshInstance*> visible;
};

SceneRenderer::SceneRenderer(RenderSurface& surface) : impl_(std::make_unique<Impl>(surface)) {}

SceneRenderer::~SceneRenderer() = default;

void SceneRenderer::render() {
    impl_->render();
}

const RenderStats& SceneRenderer::stats() const noexcept {
    return impl_->stats;
}

GlyphAtlas& SceneRenderer::glyphAtlas() noexcept {
    return impl_->atlas;
}

RenderSurface& SceneRenderer::surface() noexcept {
    return impl_->surface;
}

// Scales from Screen units to surface pixels and rounds the edges rather than the size, so
// neighbouring cameras meet exactly. Two halves of 320.5 on a 641-pixel surface at scale 1 become
// 0 to 321 and 321 to 641; rounding each width would give 321 twice, one pixel too many. Screen's
// size must not be zero.
PixelRect SceneRenderer::Impl::viewportOf(const Camera& camera) const {
    const float sx = static_cast<float>(surface.width()) / static_cast<float>(Screen::width());
    const float sy = static_cast<float>(surface.height()) / static_cast<float>(Screen::height());
    const Rect r = camera.pixelRect();
    const int x0 = roundPixel(r.x * sx);
    const int y0 = roundPixel(r.y * sy);
    return {x0, y0, roundPixel((r.x + r.width) * sx) - x0, roundPixel((r.y + r.height) * sy) - y0};
}

void SceneRenderer::Impl::render() {
    stats = {};
    if (!surface.makeCurrent()) return;
    const detail::GpuTarget& target = surface.target();
    // Objects of an earlier generation are dropped without GL deletes, because their ids could
    // name other objects in the new context.
    if (gpu && generation != target.generation) static_cast<void>(gpu.release());
    if (!gpu) {
        gpu = std::make_unique<detail::SceneGpu>(atlas, videos);
        generation = target.generation;
    }
    detail::GpuDevice& device = gpu->device;
    device.beginFrame(target.framebuffer.id(), target.width(), target.height());
    // Pixels that no camera covers stay opaque black, and so does the whole picture when no engine
    // is current.
    device.clear(true, {0, 0, 0, 255}, true);
    gpu->ui.resetCounts();
    if (FrameLoop* engine = FrameLoop::current()) {
        videos.synchronous = dynamic_cast<ManualClock*>(&engine->clock()) != nullptr;
        drawScene();
    }
    // The last batch has to go out before endFrame() and before the counters below are read.
    gpu->batcher.flush();
    // Placed after the drawing because drawVideos() reports the players on show through shown().
    videos.request();
    device.endFrame();
    gpu->ui.endFrame();
    gpu->world.endFrame();
    stats.shadowCasters = gpu->meshes.shadowCastersDrawn();
    stats.graphics = gpu->ui.graphicsDrawn();
    stats.culled = gpu->ui.graphicsCulled();
    stats.glyphs = gpu->ui.glyphsDrawn();
    stats.drawCalls = device.drawCalls();
    stats.triangles = device.triangles();
    stats.programs = static_cast<std::int64_t>(device.programs().count());
}

void SceneRenderer::Impl::drawScene() {
    // The canvases that sort on their own, in creation order, and the ones drawn over everything.
    std::vector<Canvas*> sorted;
    std::vector<DrawItem> overlays;
    for (Canvas* c : Canvas::activeCanvases()) {
        // A nested canvas gets an item of its own only when it overrides sorting.
        if (!c->isRootCanvas() && !c->overrideSorting) continue;
        // The mode is the root's, so a nested canvas that overrides sorting stays in the same
        // group as its root.
        if (c->rootCanvas().effectiveRenderMode() == RenderMode::ScreenSpaceOverlay)
            overlays.push_back(
                {.canvas = c, .order = c->effectiveSortingOrder(), .sequence = overlays.size()});
        else
            sorted.push_back(c);
    }

    const CpuClock::time_point gathering = CpuClock::now();
    gpu->meshes.beginFrame();
    // Added rather than assigned: each camera adds its own gathering time to the same total.
    stats.cullSeconds += secondsSince(gathering);

    std::vector<Camera*> cameras;
    for (Camera* c : Camera::allCameras())
        if (c->isActiveAndEnabled()) cameras.push_back(c);
    // Lower depth is drawn first, so later cameras paint over earlier ones; the stable sort keeps
    // allCameras() order for equal depths.
    std::stable_sort(cameras.begin(), cameras.end(),
                     [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    for (Camera* camera : cameras) drawCamera(*camera, sorted);

    detail::Batcher& batcher = gpu->batcher;
    batcher.flush();
    gpu->device.setWorldPass(false);
    gpu->device.setViewport({0, 0, surface.width(), surface.height()});
    // Colour is kept and depth is cleared, so depth written by the cameras cannot hide the
    // overlays.
    gpu->device.clear(false, {}, true);
    // Overlays are laid out in Screen units, not surface pixels: with a Screen 1920 wide and a
    // surface 960 wide, x = 960 lands on pixel 480.
    batcher.setViewProjection(glm::ortho(0.0f, static_cast<float>(Screen::width()), 0.0f,
                                         static_cast<float>(Screen::height()), -1e5f, 1e5f));
    // Overlay items differ only in order and sequence, so the comparison comes down to sorting
    // order, then creation order.
    std::stable_sort(overlays.begin(), overlays.end(), drawsBefore);
    const detail::ScreenMapping overlay(nullptr, surface.width(), surface.height());
    for (const DrawItem& item : overlays) {
        gpu->ui.drawCanvas(*item.canvas, overlay);
        ++stats.canvases;
    }
}

// Appends the canvases, sprites and particle systems this camera may draw, judged by state and
// layer mask; the frustum test is applied to meshes only, in collectMeshes().
void SceneRenderer::Impl::collect(Camera& camera, const std::vector<Canvas*>& canvases,
                                  std::vector<DrawItem>& items) {
    for (Canvas* c : canvases) {
        Canvas& root = c->rootCanvas();
        const RenderMode mode = root.effectiveRenderMode();
        // A camera-space canvas belongs to its root's worldCamera alone, while other canvases here
        // are offered to each camera whose mask includes the root's layer.
        if (mode == RenderMode::ScreenSpaceCamera && root.worldCamera.get() != &camera) continue;
        if (!sees(camera, root.sceneObject())) continue;
        // A camera-space canvas sorts at its root's planeDistance: at 100 it is drawn before a
        // transparent sprite 40 away when queue, layer and order are equal.
        const float distance = mode == RenderMode::ScreenSpaceCamera
                                   ? root.planeDistance
                                   : distanceAlong(camera, c->transform().position());
        // The sorting layer comes from the root but the order from the canvas itself, so an
        // overriding nested canvas moves within its root's layer.
        items.push_back({.canvas = c,
                         .layer = SortingLayer::valueOf(root.sortingLayerName),
                         .order = c->effectiveSortingOrder(),
                         .depthKey = distance,
                         .sequence = items.size()});
    }
    for (Renderer* r : Renderer::allRenderers()) {
        const auto* sprite = dynamic_cast<const SpriteRenderer*>(r);
        // The list holds renderers of several kinds; those that are not sprites fail the cast and
        // are skipped here.
        if (sprite == nullptr || !sprite->isActiveAndEnabled() ||
            sprite->sceneObject().isTemplate() || !sees(camera, sprite->sceneObject()))
            continue;
        const Sprite* asset = gpu->world.spriteOf(*sprite);
        if (asset == nullptr) continue;
        items.push_back({.sprite = sprite,
                         .spriteAsset = asset,
                         .queue = gpu->world.queueOf(*sprite),
                         .layer = SortingLayer::valueOf(sprite->sortingLayerName),
                         .order = sprite->sortingOrder,
                         .depthKey = distanceAlong(camera, sprite->transform().position()),
                         .sequence = items.size()});
    }
    for (ParticleSystem* system : MediaSystems::current().particles().systems()) {
        if (!system->isActiveAndEnabled() || system->particleCount() == 0) continue;
        // Particles are drawn only if the system's own object also carries an enabled
        // ParticleRenderer; its settings, not the system's, give queue, layer and order.
        auto* renderer = system->sceneObject().getComponent<ParticleRenderer>();
        if (renderer == nullptr || !renderer->isActiveAndEnabled()) continue;
        if (!sees(camera, system->sceneObject())) continue;
        items.push_back({.particles = system,
                         .particleRenderer = renderer,
                         .queue = gpu->world.queueOf(*renderer),
                         .layer = SortingLayer::valueOf(renderer->sortingLayerName),
                         .order = renderer->sortingOrder,
                         .depthKey = distanceAlong(camera, system->transform().position()),
                         .sequence = items.size()});
    }
}

// Fills `visible` with the instances in view for prepareCamera(), and `items` with one entry per
// submesh that has a material.
void SceneRenderer::Impl::collectMeshes(Camera& camera, std::vector<DrawItem>& items) {
    visible.clear();
    // Projection times view takes world space to clip space, so the instances' world boxes can be
    // tested without transforming them.
    const detail::Frustum frustum(camera.projectionMatrix() * camera.worldToCameraMatrix());
    const auto mask = static_cast<unsigned>(camera.cullingMask);
    for (const detail::MeshInstance& m : gpu->meshes.instances()) {
        if ((mask & (1u << m.layer)) == 0 || !frustum.intersects(m.world)) continue;
        visible.push_back(&m);
        // A shadows-only instance stays in `visible` but gets no item, so it is never drawn as a
        // mesh itself.
        if (m.shadowsOnly) continue;
        // The centre of the world box stands for the whole mesh, so submeshes in one queue tie on
        // depth and keep their index order.
        const float distance = distanceAlong(camera, (m.world.min + m.world.max) * 0.5f);
        const int layer = SortingLayer::valueOf(m.renderer->sortingLayerName);
        for (std::size_t s = 0; s < m.mesh->submeshes.size(); ++s) {
            const Material* material = detail::MeshDrawer::materialOf(m, s);
            if (material == nullptr) continue;
            // The queue is chosen per submesh, so an opaque body and its transparent part can be
            // drawn at different points of the frame.
            const int queue = detail::MeshDrawer::queueOf(*material);
            items.push_back({.mesh = &m,
                             .submesh = static_cast<std::uint32_t>(s),
                             .queue = queue,
                             .layer = layer,
                             .order = m.renderer->sortingOrder,
                             .depthKey = queue <= detail::kLastOpaqueQueue ? -distance : distance,
                             .sequence = items.size()});
        }
    }
}

void SceneRenderer::Impl::drawCamera(Camera& camera, const std::vector<Canvas*>& canvases) {
    const PixelRect viewport = viewportOf(camera);
    // A camera whose viewport rounds to nothing is skipped before it is counted.
    if (viewport.width <= 0 || viewport.height <= 0) return;
    ++stats.cameras;
    detail::Batcher& batcher = gpu->batcher;
    detail::GpuDevice& device = gpu->device;
    // Quads left from the previous camera must be drawn before the viewport changes and the clear
    // runs.
    batcher.flush();
    device.setViewport(viewport);
    // Skybox fills with the background colour just as SolidColor does. Other flags keep the colour
    // already there, and depth is cleared for all but Nothing.
    const bool fill = camera.clearFlags == CameraClearFlags::Skybox ||
                      camera.clearFlags == CameraClearFlags::SolidColor;
    device.clear(fill, Color32::fromColor(camera.backgroundColor),
                 camera.clearFlags != CameraClearFlags::Nothing);
    // Drawn straight after the clear and before the sorted items, so the scene covers these
    // videos.
    drawVideos(camera, VideoRenderMode::CameraFarPlane, viewport);

    CpuClock::time_point start = CpuClock::now();
    items.clear();
    collect(camera, canvases, items);
    collectMeshes(camera, items);
    stats.cullSeconds += secondsSince(start);
    start = CpuClock::now();
    std::stable_sort(items.begin(), items.end(), drawsBefore);
    stats.sortSeconds += secondsSince(start);

    start = CpuClock::now();
    // Sends the far-plane videos out under their own projection before mesh preparation and the
    // world pass begin.
    batcher.flush();
    gpu->meshes.prepareCamera(camera, visible);
    // Set again so that the items do not depend on the viewport prepareCamera() leaves behind.
    device.setViewport(viewport);
    device.setWorldPass(true);
    const glm::mat4 viewProjection = camera.projectionMatrix() * camera.worldToCameraMatrix();
    batcher.setViewProjection(viewProjection);
    const detail::ScreenMapping mapping(&camera, surface.width(), surface.height());
    for (const DrawItem& item : items) {
        if (item.canvas != nullptr) {
            gpu->ui.drawCanvas(*item.canvas, mapping);
            ++stats.canvases;
            continue;
        }
        if (item.mesh != nullptr) {
            // Meshes bypass the batcher, so quads sorted ahead of this one must be sent first to
            // keep the order. The matrix goes to the device directly for the same reason.
            batcher.flush();
            device.setViewProjection(viewProjection);
            gpu->meshes.draw(*item.mesh, item.submesh);
            ++stats.meshes;
            continue;
        }
        // The model matrix is batcher state shared with the other drawers; identity keeps one left
        // by an earlier item from moving this one.
        batcher.setModel(glm::mat4(1.0f));
        if (item.sprite != nullptr) {
            gpu->world.drawSprite(*item.sprite, *item.spriteAsset);
            ++stats.sprites;
        } else {
            stats.particles +=
                gpu->world.drawParticles(*item.particles, *item.particleRenderer, camera);
        }
    }
    // The last quads belong to the world pass, so they go out before it is switched off.
    batcher.flush();
    device.setWorldPass(false);
    stats.submitSeconds += secondsSince(start);
    // Drawn after the sorted items, so these videos lie over what this camera drew.
    drawVideos(camera, VideoRenderMode::CameraNearPlane, viewport);
}

void SceneRenderer::Impl::drawVideos(Camera& camera, VideoRenderMode mode,
                                     const PixelRect& viewport) {
    detail::Batcher& batcher = gpu->batcher;
    for (VideoPlayer* player : MediaSystems::current().video().players()) {
        if (!player->isActiveAndEnabled() || player->renderMode != mode ||
            player->targetCamera.get() != &camera)
            continue;
        // Reported before the texture check, so a player with no picture yet still counts as
        // shown.
        videos.shown(*player);
        const unsigned texture = gpu->device.textures().video(*player);
        const auto& frame = player->texture();
        // Skipping empty frames also keeps the divisions below away from a zero width or height.
        if (texture == 0 || !frame || frame->empty()) continue;
        // Fitted inside the viewport, its aspect kept, centred; drawn in the viewport's pixels.
        const auto vw = static_cast<float>(viewport.width);
        const auto vh = static_cast<float>(viewport.height);
        // The smaller ratio wins so both sides fit: a 1920 × 1080 frame in an 800 × 600 viewport
        // scales by 0.4167 to 800 × 450, leaving x = 0 and y = 75.
        const float fit =
            std::min(vw / static_cast<float>(frame->width), vh / static_cast<float>(frame->height));
        const float w = static_cast<float>(frame->width) * fit;
        const float h = static_cast<float>(frame->height) * fit;
        const float x = (vw - w) / 2;
        const float y = (vh - h) / 2;
        // Clamping keeps the product below within a byte: 0.5 gives 127.5, rounded to 128, and 1.7
        // gives 255.
        const float alpha = std::clamp(player->targetCameraAlpha, 0.0f, 1.0f);
        const Color32 tint{255, 255, 255, static_cast<std::uint8_t>(std::lround(alpha * 255.0f))};
        // Corners run bottom left, top left, top right, bottom right, the order kQuad's indices
        // expect.
        const Vertex2D quad[4] = {{{x, y, 0.0f}, tint, {0.0f, 0.0f}},
                                  {{x, y + h, 0.0f}, tint, {0.0f, 1.0f}},
                                  {{x + w, y + h, 0.0f}, tint, {1.0f, 1.0f}},
                                  {{x + w, y, 0.0f}, tint, {1.0f, 0.0f}}};
        // Replaces the batcher's projection, so whoever draws next must set its own, as
        // drawCamera() and drawScene() do.
        batcher.setViewProjection(glm::ortho(0.0f, vw, 0.0f, vh, -1.0f, 1.0f));
        batcher.setModel(glm::mat4(1.0f));
        detail::DrawState state;
        state.material = gpu->videoMaterial.get();
        state.program = gpu->device.programs().program(gpu->videoMaterial->shader(), {});
        state.texture = texture;
        batcher.add(state, quad, kQuad);
    }
}

}  // namespace engine

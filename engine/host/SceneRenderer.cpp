#include "engine/host/SceneRenderer.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "engine/Engine.h"
#include "engine/host/RenderSurface.h"
#include "engine/host/detail/Painter.h"
#include "engine/host/detail/ScreenMapping.h"
#include "engine/host/detail/TextureCache.h"
#include "engine/host/detail/UiPainter.h"
#include "engine/host/detail/VideoFeed.h"
#include "engine/media/MediaSystems.h"
#include "engine/media/particles/ParticleSimulation.h"
#include "engine/media/particles/ParticleSystem.h"
#include "engine/media/video/VideoPlayer.h"
#include "engine/media/video/VideoSystem.h"
#include "engine/object/SceneObject.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleRenderer.h"
#include "engine/text/GlyphAtlas.h"
#include "engine/ui/Canvas.h"

namespace engine {
namespace {

/// One thing a camera draws, with what it sorts by.
struct DrawItem {
    Canvas* canvas = nullptr;
    ParticleSystem* particles = nullptr;
    int order = 0;
    float distance = 0.0f;
    std::size_t sequence = 0;
};

bool drawsBefore(const DrawItem& a, const DrawItem& b) noexcept {
    if (a.order != b.order) return a.order < b.order;
    if (a.distance != b.distance) return a.distance > b.distance;
    return a.sequence < b.sequence;
}

bool sees(const Camera& camera, const SceneObject& object) noexcept {
    return (static_cast<unsigned>(camera.cullingMask) & (1u << object.layer())) != 0;
}

float distanceAlong(const Camera& camera, const glm::vec3& world) {
    return glm::dot(world - camera.transform().position(), camera.forward());
}

}  // namespace

struct SceneRenderer::Impl {
    explicit Impl(RenderSurface& s) : surface(s), ui(painter, textures, atlas, videos) {}

    void render();
    void drawCamera(Camera& camera, const std::vector<Canvas*>& canvases);
    void drawVideos(Camera& camera, VideoRenderMode mode, const SDL_Rect& viewport);
    void drawParticles(ParticleSystem& system, const ParticleRenderer& renderer,
                       const Camera& camera, const detail::ScreenMapping& mapping);
    [[nodiscard]] SDL_Rect viewportOf(const Camera& camera) const;

    RenderSurface& surface;
    detail::TextureCache textures;
    GlyphAtlas atlas;
    detail::VideoFeed videos;
    detail::Painter painter;
    detail::UiPainter ui;
    RenderStats stats;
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

SDL_Rect SceneRenderer::Impl::viewportOf(const Camera& camera) const {
    const detail::SdlTarget& t = surface.target();
    const detail::ScreenMapping mapping(nullptr, t.width, t.height);
    const Rect r = camera.pixelRect();
    const glm::vec2 upperLeft = mapping.screenToPixel({r.x, r.y + r.height});
    const glm::vec2 lowerRight = mapping.screenToPixel({r.x + r.width, r.y});
    const int x0 = detail::roundPixel(upperLeft.x);
    const int y0 = detail::roundPixel(upperLeft.y);
    return {x0, y0, detail::roundPixel(lowerRight.x) - x0, detail::roundPixel(lowerRight.y) - y0};
}

void SceneRenderer::Impl::render() {
    stats = {};
    const detail::SdlTarget& target = surface.target();
    if (target.renderer == nullptr) return;
    textures.beginFrame(target);
    painter.setRenderer(target.renderer);
    painter.resetCounts();
    ui.resetCounts();
    SDL_RenderSetClipRect(target.renderer, nullptr);
    painter.clear({0, 0, target.width, target.height}, {0, 0, 0, 255});
    if (Engine::current() == nullptr) return;

    // The canvases that sort on their own, in creation order, and the ones drawn over everything.
    std::vector<Canvas*> sorted;
    std::vector<DrawItem> overlays;
    for (Canvas* c : Canvas::activeCanvases()) {
        if (!c->isRootCanvas() && !c->overrideSorting) continue;
        if (c->rootCanvas().effectiveRenderMode() == RenderMode::ScreenSpaceOverlay)
            overlays.push_back(
                {.canvas = c, .order = c->effectiveSortingOrder(), .sequence = overlays.size()});
        else
            sorted.push_back(c);
    }

    std::vector<Camera*> cameras;
    for (Camera* c : Camera::allCameras())
        if (c->isActiveAndEnabled()) cameras.push_back(c);
    std::stable_sort(cameras.begin(), cameras.end(),
                     [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    for (Camera* camera : cameras) drawCamera(*camera, sorted);

    SDL_RenderSetClipRect(target.renderer, nullptr);
    std::stable_sort(overlays.begin(), overlays.end(), drawsBefore);
    const detail::ScreenMapping overlay(nullptr, target.width, target.height);
    for (const DrawItem& item : overlays) {
        ui.drawCanvas(*item.canvas, overlay);
        ++stats.canvases;
    }

    videos.request();
    textures.endFrame();
    ui.endFrame();
    stats.graphics = ui.graphicsDrawn();
    stats.culled = ui.graphicsCulled();
    stats.glyphs = ui.glyphsDrawn();
    stats.rectangles = painter.counts().copies;
    stats.triangles = painter.counts().triangles;
}

void SceneRenderer::Impl::drawCamera(Camera& camera, const std::vector<Canvas*>& canvases) {
    const detail::SdlTarget& target = surface.target();
    const SDL_Rect viewport = viewportOf(camera);
    if (viewport.w <= 0 || viewport.h <= 0) return;
    ++stats.cameras;
    SDL_RenderSetClipRect(target.renderer, &viewport);
    if (camera.clearFlags == CameraClearFlags::Skybox ||
        camera.clearFlags == CameraClearFlags::SolidColor)
        painter.clear(viewport, Color32::fromColor(camera.backgroundColor));
    drawVideos(camera, VideoRenderMode::CameraFarPlane, viewport);

    std::vector<DrawItem> items;
    for (Canvas* c : canvases) {
        Canvas& root = c->rootCanvas();
        const RenderMode mode = root.effectiveRenderMode();
        if (mode == RenderMode::ScreenSpaceCamera && root.worldCamera.get() != &camera) continue;
        if (!sees(camera, root.sceneObject())) continue;
        const float distance = mode == RenderMode::ScreenSpaceCamera
                                   ? root.planeDistance
                                   : distanceAlong(camera, c->transform().position());
        items.push_back({.canvas = c,
                         .order = c->effectiveSortingOrder(),
                         .distance = distance,
                         .sequence = items.size()});
    }
    for (ParticleSystem* system : MediaSystems::current().particles().systems()) {
        if (!system->isActiveAndEnabled() || system->particleCount() == 0) continue;
        auto* renderer = system->sceneObject().getComponent<ParticleRenderer>();
        if (renderer == nullptr || !renderer->isActiveAndEnabled()) continue;
        if (!sees(camera, system->sceneObject())) continue;
        items.push_back({.particles = system,
                         .order = renderer->sortingOrder,
                         .distance = distanceAlong(camera, system->transform().position()),
                         .sequence = items.size()});
    }
    std::stable_sort(items.begin(), items.end(), drawsBefore);

    const detail::ScreenMapping mapping(&camera, target.width, target.height);
    for (const DrawItem& item : items) {
        if (item.canvas != nullptr) {
            ui.drawCanvas(*item.canvas, mapping);
            ++stats.canvases;
        } else {
            drawParticles(*item.particles,
                          *item.particles->sceneObject().getComponent<ParticleRenderer>(), camera,
                          mapping);
        }
    }
    drawVideos(camera, VideoRenderMode::CameraNearPlane, viewport);
}

void SceneRenderer::Impl::drawVideos(Camera& camera, VideoRenderMode mode,
                                     const SDL_Rect& viewport) {
    for (VideoPlayer* player : MediaSystems::current().video().players()) {
        if (!player->isActiveAndEnabled() || player->renderMode != mode ||
            player->targetCamera.get() != &camera)
            continue;
        videos.shown(*player);
        SDL_Texture* texture = textures.video(*player);
        const auto& frame = player->texture();
        if (texture == nullptr || !frame || frame->empty()) continue;
        // Fitted inside the viewport, its aspect kept, centred.
        const float fit =
            std::min(static_cast<float>(viewport.w) / static_cast<float>(frame->width),
                     static_cast<float>(viewport.h) / static_cast<float>(frame->height));
        const float w = static_cast<float>(frame->width) * fit;
        const float h = static_cast<float>(frame->height) * fit;
        const float x = static_cast<float>(viewport.x) + (static_cast<float>(viewport.w) - w) / 2;
        const float y = static_cast<float>(viewport.y) + (static_cast<float>(viewport.h) - h) / 2;
        const float alpha = std::clamp(player->targetCameraAlpha, 0.0f, 1.0f);
        const Color32 tint{255, 255, 255, static_cast<std::uint8_t>(std::lround(alpha * 255.0f))};
        painter.quad({detail::PaintVertex{{x, y + h}, tint, {0.0f, 1.0f}},
                      detail::PaintVertex{{x, y}, tint, {0.0f, 0.0f}},
                      detail::PaintVertex{{x + w, y}, tint, {1.0f, 0.0f}},
                      detail::PaintVertex{{x + w, y + h}, tint, {1.0f, 1.0f}}},
                     texture);
    }
}

void SceneRenderer::Impl::drawParticles(ParticleSystem& system, const ParticleRenderer& renderer,
                                        const Camera& camera,
                                        const detail::ScreenMapping& mapping) {
    SDL_Texture* spot = textures.particleSpot();
    if (spot == nullptr) return;
    const bool local = system.main.simulationSpace == ParticleSimulationSpace::Local;
    const glm::mat4 toWorld = local ? system.transform().localToWorldMatrix() : glm::mat4(1.0f);
    const float screenToTarget =
        static_cast<float>(surface.target().height) / static_cast<float>(Screen::height());
    const float viewHeight = camera.pixelRect().height * screenToTarget;
    const float halfHeightAtOne = camera.orthographic
                                      ? camera.orthographicSize
                                      : std::tan(glm::radians(camera.fieldOfView) / 2.0f);
    for (const Particle& p : system.particles()) {
        const glm::vec3 world(toWorld * glm::vec4(p.position, 1.0f));
        glm::vec2 centre;
        if (!mapping.toPixel(world, centre)) continue;
        const float depth = camera.orthographic ? 1.0f : distanceAlong(camera, world);
        float size = p.size * viewHeight / (2.0f * halfHeightAtOne * depth);
        size =
            std::clamp(size, renderer.minParticleSize * viewHeight,
                       std::max(renderer.minParticleSize, renderer.maxParticleSize) * viewHeight);
        const float h = size / 2.0f;
        const Color32 c = Color32::fromColor(p.color);
        painter.quad({detail::PaintVertex{{centre.x - h, centre.y + h}, c, {0.0f, 1.0f}},
                      detail::PaintVertex{{centre.x - h, centre.y - h}, c, {0.0f, 0.0f}},
                      detail::PaintVertex{{centre.x + h, centre.y - h}, c, {1.0f, 0.0f}},
                      detail::PaintVertex{{centre.x + h, centre.y + h}, c, {1.0f, 1.0f}}},
                     spot);
        ++stats.particles;
    }
}

}  // namespace engine

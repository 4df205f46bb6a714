// Canvases: the roots that UI elements are laid out, sorted, drawn and hit-tested under.
#pragma once

#include <string>
#include <vector>

#include "engine/object/Behaviour.h"
#include "engine/object/Ref.h"
#include "engine/object/SceneObject.h"
#include "engine/ui/RectTransform.h"

namespace engine {

class Camera;

/// Where a canvas is drawn. The numbers are the usual engines' and may be stored in data files.
enum class RenderMode : int {
    /// Over everything every camera drew, in screen pixels: the canvas's world space is the
    /// screen's (one unit = one pixel at scale factor 1, origin at the lower-left corner).
    ScreenSpaceOverlay = 0,
    /// On a plane `planeDistance` in front of `worldCamera`, turned with the camera and scaled
    /// so that it fills the camera's view exactly. Without a camera it behaves as an overlay.
    ScreenSpaceCamera = 1,
    /// A rect in the world like any other object; `worldCamera` (else the main camera) is the
    /// camera pointer events are read with.
    WorldSpace = 2,
};

/// A UI canvas. Every graphic belongs to the nearest enabled canvas on its object or above it.
///
/// A root canvas (no enabled, active canvas above it) in a screen-space mode is driven by the
/// canvas update of every frame (and by forceUpdateCanvases()): its rect is the screen (or its
/// camera's pixel rect) divided by `scaleFactor`, its scale is `scaleFactor` (overlay) or what
/// fills the camera's view, and it is placed at the screen's centre (overlay) or
/// `planeDistance` in front of its camera. A world-space canvas keeps the rect and placement
/// it is given.
///
/// Sorting: a root canvas sorts by its own `sortingOrder`; a nested canvas takes its parent's
/// unless `overrideSorting` is on. Higher sorting orders draw later, on top, and are hit first.
/// Within one canvas, graphics draw in hierarchy order: later siblings on top.
///
/// \code
///   auto root = engine::SceneObject::create("HUD");
///   auto& canvas = *root->addComponent<engine::Canvas>();
///   canvas.renderMode = engine::RenderMode::ScreenSpaceCamera;
///   canvas.worldCamera = uiCamera;
///   canvas.planeDistance = 150.0f;
///   canvas.setSortingOrder(250);
///   root->addComponent<engine::CanvasScaler>();
///   root->addComponent<engine::GraphicRaycaster>();
/// \endcode
class Canvas final : public Behaviour {
public:
    using RequiredComponents = engine::RequiredComponents<RectTransform>;

    Canvas();
    ~Canvas() override;

    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    Ref<Camera> worldCamera;
    float planeDistance = 100.0f;
    /// A nested canvas sorts by its own sortingOrder when on.
    bool overrideSorting = false;
    /// The sorting layer (engine/render/SortingLayer.h) a camera or world canvas is drawn in
    /// among sprites and particles.
    std::string sortingLayerName = "Default";
    /// UI units per world unit that sprites are made for (canvas scalers set it).
    float referencePixelsPerUnit = 100.0f;

    [[nodiscard]] int sortingOrder() const noexcept { return sortingOrder_; }
    void setSortingOrder(int order) noexcept { sortingOrder_ = order; }
    /// The order this canvas's graphics sort by: its own for a root canvas or with
    /// overrideSorting, its parent canvas's otherwise.
    [[nodiscard]] int effectiveSortingOrder() const;

    /// Screen pixels per canvas unit of a screen-space root canvas (canvas scalers set it).
    /// Values at or below 0 are refused and the factor stays.
    [[nodiscard]] float scaleFactor() const noexcept { return scaleFactor_; }
    void setScaleFactor(float factor) noexcept;

    [[nodiscard]] bool isRootCanvas() const;
    /// The top-most canvas of this canvas's hierarchy (itself for a root canvas).
    [[nodiscard]] Canvas& rootCanvas();
    /// The root canvas's mode as it takes effect: a camera canvas without a camera is an
    /// overlay.
    [[nodiscard]] RenderMode effectiveRenderMode();
    /// The camera pointer positions are read with: none for an overlay, the world camera for a
    /// camera canvas, the world camera or else the main camera for a world canvas.
    [[nodiscard]] Camera* eventCamera();
    [[nodiscard]] RectTransform& rectTransform() const;

    /// Places and sizes a screen-space root canvas as the class documentation says (the canvas
    /// update calls it every frame).
    void updatePlacement();

    /// The nearest enabled canvas on `object` or above it, active in its hierarchy; nullptr
    /// when there is none.
    [[nodiscard]] static Canvas* of(const SceneObject& object);
    /// Every canvas that is enabled and active in its hierarchy, in creation order.
    [[nodiscard]] static std::vector<Canvas*> activeCanvases();
    /// Runs the canvas update now (scalers, placement, layout, meshes) instead of waiting for
    /// the frame's Render phase.
    static void forceUpdateCanvases();

private:
    int sortingOrder_ = 0;
    float scaleFactor_ = 1.0f;
};

}  // namespace engine

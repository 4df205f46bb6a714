// The canvas update of every frame: scalers, canvas placement, layout rebuilds, mesh rebuilds.
#pragma once

#include <cstdint>
#include <unordered_set>
#include <vector>

#include "engine/frame/EngineSystem.h"
#include "engine/object/Ref.h"

namespace engine {

class Graphic;
class RectTransform;

/// Made and owned by the Engine and run at the end of phase Render of every frame, headless or
/// not (drawing, which needs a host, comes after it). update() does, in order:
/// 1. every active root canvas: its CanvasScaler sets the scale factor, then the canvas is
///    placed and sized (Canvas::updatePlacement);
/// 2. layout: the roots marked for rebuilding (LayoutRebuilder), parents before children;
///    roots marked by another root's rebuild are rebuilt in the same update;
/// 3. meshes: the graphics marked dirty that are enabled and active are rebuilt with their
///    mesh effects. A dirty graphic that is disabled waits until it is enabled again;
/// 4. masks: every graphic below an enabled RectMask or Mask gets its MaskClip
///    (Graphic::maskClip()); the pass walks the masked subtrees only.
///
/// \code
///   engine::Canvas::forceUpdateCanvases();   // the same, now
/// \endcode
class CanvasUpdate final : public EngineSystem {
public:
    /// Made by the engine; it is the running engine's until it goes.
    CanvasUpdate();
    ~CanvasUpdate() override;
    CanvasUpdate(const CanvasUpdate&) = delete;
    CanvasUpdate& operator=(const CanvasUpdate&) = delete;

    /// The running engine's, or nullptr when no engine exists.
    [[nodiscard]] static CanvasUpdate* current() noexcept;

    void update();
    void runPhase(FramePhase phase) override;

    void queueLayout(RectTransform& root);
    void queueGraphic(Graphic& graphic);
    [[nodiscard]] bool isRebuildingLayout() const noexcept { return rebuildingLayout_; }
    /// The number of the last mask pass (0 before the first): the stamp of the clips it gave.
    [[nodiscard]] std::uint64_t maskPass() const noexcept { return maskPass_; }

private:
    void placeCanvases();
    void rebuildLayouts();
    void rebuildGraphics();

    std::vector<Ref<RectTransform>> layouts_;
    std::unordered_set<const RectTransform*> queuedLayouts_;
    // Roots rebuilt by the update running now; marks for them are dropped until it ends.
    std::unordered_set<const RectTransform*> rebuilt_;
    bool rebuildingLayout_ = false;
    std::vector<Ref<Graphic>> graphics_;
    std::uint64_t maskPass_ = 0;
};

}  // namespace engine

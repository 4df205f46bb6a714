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
///    roots marked by another root's rebuild are rebuilt in the same update, up to 8 rounds
///    of such marks (a longer chain is a cycle: what is left waits for the next frame);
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

    /// Runs the four steps above once.
    void update();
    /// Runs update() in phase Render; the other phases do nothing.
    void runPhase(FramePhase phase) override;

    /// For LayoutRebuilder: queues a layout root for step 2, once however often it is marked.
    /// Marks of a root that the update under way has already rebuilt are dropped: its own
    /// rebuild made them.
    void queueLayout(RectTransform& root);
    /// For Graphic: queues a dirty graphic for step 3.
    void queueGraphic(Graphic& graphic);
    /// Whether step 2 is running now.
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

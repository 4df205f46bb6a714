// The UI raycaster: finds the graphics of one canvas under a screen point.
#pragma once

#include "engine/input/Raycaster.h"
#include "engine/object/SceneObject.h"
#include "engine/ui/Canvas.h"

namespace engine {

class Graphic;

/// Hit-tests the graphics of the canvas on its object: those whose nearest canvas is this
/// one (a nested canvas needs a raycaster of its own). A graphic is hit when it is enabled on
/// an active object, has `raycastTarget` on, its rect contains the screen point as the canvas's
/// camera sees it, no canvas group above it stops raycasts, and, with
/// `ignoreReversedGraphics` (on by default), it faces the camera (its +z points away from the
/// viewer, as the camera's forward does).
///
/// A camera or world canvas whose camera is missing (world: and no main camera) or disabled
/// receives no raycasts; nor do points outside the camera's viewport.
///
/// Hits carry the canvas's effective sorting order and their draw order (depth) counted over
/// the canvas tree they sort in, so raycastAll() puts later siblings in front.
///
/// \code
///   canvasObject->addComponent<engine::GraphicRaycaster>()->ignoreReversedGraphics = false;
/// \endcode
class GraphicRaycaster final : public Raycaster {
public:
    /// Adding a raycaster adds a Canvas to its object when there is none.
    using RequiredComponents = engine::RequiredComponents<Canvas>;

    /// Whether graphics turned away from the camera are passed over (on by default).
    bool ignoreReversedGraphics = true;

    /// Appends the canvas's graphics hit at the point, as the class documentation says;
    /// nothing without an enabled canvas on the object.
    void raycast(glm::vec2 screenPoint, std::vector<RaycastResult>& results) override;
    /// The canvas's event camera (Canvas::eventCamera()); nullptr for an overlay or without a
    /// canvas.
    [[nodiscard]] Camera* eventCamera() override;
    /// Always UI.
    [[nodiscard]] RaycasterKind kind() const override { return RaycasterKind::UI; }
    /// The canvas the hits' depths count over: the nearest one at or above this canvas that
    /// sorts on its own; nullptr without a canvas.
    [[nodiscard]] const Object* depthScope() override;

    /// The canvas hit-tested, or nullptr.
    [[nodiscard]] Canvas* canvas() const;

private:
    struct Walk;
    void visit(const SceneObject& object, Canvas* owner, Walk& walk);
    void test(Graphic& graphic, int depth, Walk& walk);
};

}  // namespace engine

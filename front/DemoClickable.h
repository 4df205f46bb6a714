// DemoClickable: a model in the demo scene that answers clicks, through the physics raycaster,
// by changing colour and switching its shadow.
#pragma once

#include <vector>

#include "engine/input/EventHandlers.h"
#include "engine/math/Color.h"
#include "engine/object/Behaviour.h"

namespace front {

/// Each click on its object (a collider under a camera with a PhysicsRaycaster) gives every
/// renderer of the object the next colour of `colors` through LFrameExtension's
/// DoSetRenderColor (the renderers' property blocks: a shared material stays as it is), and
/// turns the object's shadow off, then on again at the next click, through LRenderer's
/// SetCastShadow. Logs "Demo clickable {0}: colour {1}, shadow {2}" with the click count's
/// colour index and "on" or "off".
///
/// \code
///   {"name": "Lantern", "components": [{"type": "DemoShape", "fields": {"shape": "sphere"}},
///       {"type": "SphereCollider"}, {"type": "DemoClickable"}]}
/// \endcode
class DemoClickable : public engine::Behaviour, public engine::PointerClickHandler {
public:
    std::vector<engine::Color> colors = {
        engine::Color::white, {1.0f, 0.45f, 0.2f, 1.0f}, {0.3f, 0.6f, 1.0f, 1.0f}};

    [[nodiscard]] int clicks() const noexcept { return clicks_; }
    [[nodiscard]] bool castsShadow() const noexcept { return casting_; }

    void onPointerClick(engine::PointerEventData& data) override;

private:
    int clicks_ = 0;
    bool casting_ = true;
};

}  // namespace front

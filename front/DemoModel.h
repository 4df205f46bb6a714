// DemoModel: the demo's 3D model in a scene, copied from its model asset and animated by the
// demo's door controller.
#pragma once

#include <string>

#include "engine/object/Behaviour.h"
#include "engine/object/FrameTask.h"
#include "engine/object/Ref.h"
#include "engine/object/SceneObject.h"

namespace front {

/// Puts a copy of `model` (an object template: a model asset, as data names it
/// {"asset": "models/Door"}) under its own object when it starts, and, when `controller` names an
/// animator controller asset (or an override of one), loads it with the framework's resources and
/// installs it on the copy's animator, then plays `state` at once (nothing more when empty).
/// Logs "Demo model {name} placed" with the copy's name; a model that did not load is absent,
/// with the scene reader's warning, and nothing is placed; a controller that does not load is
/// reported by the asset request, and the copy stays unanimated.
///
/// \code
///   {"name": "Door", "components": [{"type": "DemoModel", "fields": {
///       "model": {"asset": "models/Door"}, "controller": "anim/DoorSkin", "state": "Swing"}}]}
/// \endcode
class DemoModel : public engine::Behaviour {
public:
    engine::Ref<engine::SceneObject> model;
    std::string controller;
    std::string state;

    /// The copy, once placed.
    [[nodiscard]] const engine::Ref<engine::SceneObject>& placed() const noexcept {
        return placed_;
    }

protected:
    void onStart() override;

private:
    engine::FrameTask animate();

    engine::Ref<engine::SceneObject> placed_;
};

}  // namespace front

// LRoundLayout: fans the active children of a root out on an arc around a centre.
#pragma once

#include <vector>

#include "engine/object/Behaviour.h"
#include "engine/object/Ref.h"
#include "engine/object/SceneObject.h"

namespace lframe {

/// Places the active children of `LayoutRoot` on an arc of radius `CenterDistance` around
/// `LayoutCenter`'s local position, symmetric about straight up, each turned about the forward
/// axis to point away from the centre. Neighbours are `PreferAngle` degrees apart when the
/// preferred steps fit into `Angle`; otherwise they share `Angle` evenly, the outermost ones at
/// ±`Angle` / 2. A single child that does not fit stands straight up (angle 0).
/// Nothing happens while `LayoutRoot` is absent; an absent `LayoutCenter` counts as the origin.
/// The transforms are held through their scene objects, so a destroyed child reads as absent.
///
/// \code
///   auto& fan = *hand->addComponent<lframe::LRoundLayout>();
///   fan.LayoutRoot = cards;      // a scene object
///   fan.LayoutCenter = pivot;
///   fan.Angle = 90; fan.PreferAngle = 20; fan.CenterDistance = 300;
///   fan.Init();            // after adding or removing cards
///   fan.ResetLayout();     // after showing or hiding some
/// \endcode
class LRoundLayout : public engine::Behaviour {
public:
    float Angle = 0.0f;
    float CenterDistance = 0.0f;
    float PreferAngle = 0.0f;
    std::vector<engine::Ref<engine::SceneObject>> RoundTransforms;
    std::vector<engine::Ref<engine::SceneObject>> ActiveTransforms;
    engine::Ref<engine::SceneObject> LayoutRoot;
    engine::Ref<engine::SceneObject> LayoutCenter;

    /// Collects the children of `LayoutRoot` in order, then ResetLayout.
    void Init();
    /// Lays out the collected children that are active now.
    void ResetLayout();
    /// Init followed by ResetLayout.
    void Test();
};

}  // namespace lframe

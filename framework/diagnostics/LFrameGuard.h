// LFrameGuard: checks that game code runs on scene objects while the settings' UseFrameGuard
// switch is on.
#pragma once

#include <vector>

#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "engine/object/Scene.h"
#include "engine/object/SceneObject.h"
#include "engine/render/Light.h"

namespace lframe {

/// Scene checks for development builds; each does nothing while `LSetting::Common()->UseFrameGuard`
/// is off.
///
/// \code
///   auto enemy = Instantiate(enemyTemplate);
///   lframe::LFrameGuard::ComponentError(enemy);   // "ComponentError_Check ERROR name = Enemy"
///   auto lights =
///   lframe::LFrameGuard::SceneRealTimeLight(engine::Engine::instance().activeScene()); if
///   (lights.size() > 2) engine::Log::warning("too many real-time lights: {0}", lights.size());
/// \endcode
class LFrameGuard {
public:
    /// Reused buffer for the component entries of the object under check.
    static inline std::vector<engine::Component*> ChildComponentList;

    /// Logs the error "ComponentError_Check ERROR name = {0}" with the name of `obj`, once, when
    /// it or any descendant (inactive ones included) carries a component entry whose type could
    /// not be made (a template naming a type the registry does not know). Nothing for an absent
    /// object.
    static void ComponentError(const engine::Ref<engine::SceneObject>& obj);

    /// The real-time (Realtime or Mixed) lights of `scene` on active objects, walked by light type
    /// (Spot, Directional, Point, Area) and, within a type, by layer from 0 to 31. Empty while the
    /// guard is off. The lights are only reported, never changed.
    [[nodiscard]] static std::vector<engine::Light*> SceneRealTimeLight(const engine::Scene& scene);
};

}  // namespace lframe

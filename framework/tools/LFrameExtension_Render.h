// LFrameExtension renderer helpers: the sorting of the renderers below a scene object.
#pragma once

#include "engine/object/Ref.h"

namespace engine {
class SceneObject;
}

namespace lframe::LFrameExtension {

/// Sets the sorting order of every renderer on the object and below it, inactive ones
/// included. Nothing happens for an absent or destroyed object.
///
/// \code
///   lframe::LFrameExtension::DoSetParticleSortLayer(effect, canvas.sortingOrder() + 1);
/// \endcode
void DoSetParticleSortLayer(const engine::Ref<engine::SceneObject>& object, int order);

}  // namespace lframe::LFrameExtension

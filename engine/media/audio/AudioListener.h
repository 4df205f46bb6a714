// The ears of the scene: where 3D sound is heard from.
#pragma once

#include "engine/object/Behaviour.h"

namespace engine {

/// Put one on the object that hears (usually the main camera). For now it only marks that
/// object: no sound is mixed yet, so nothing reads it besides code that looks for it.
///
/// \code
///   camera->addComponent<engine::AudioListener>();
///   bool hears = camera->getComponent<engine::AudioListener>() != nullptr;
/// \endcode
class AudioListener final : public Behaviour {
public:
    AudioListener() = default;
};

}  // namespace engine

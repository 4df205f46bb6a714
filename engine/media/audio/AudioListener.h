// The ears of the scene: where 3D sound is heard from.
#pragma once

#include "engine/object/Behaviour.h"

namespace engine {

class AudioSystem;

/// Put one on the object that hears (usually the main camera). The mixer hears 3D sources from
/// the first listener that is enabled on an active object, in the order listeners were created,
/// taking its world position and rotation (its right, +x, is the right ear).
///
/// Without such a listener the mixer hears from the world origin, facing +z, so 2D sounds
/// (spatialBlend 0) are unaffected and 3D ones still play.
///
/// \code
///   camera->addComponent<engine::AudioListener>();
/// \endcode
class AudioListener final : public Behaviour {
public:
    AudioListener() = default;
    ~AudioListener() override;

protected:
    /// Joins the engine's audio system.
    void onCreated() override;
    /// Leaves it.
    void onDestroyed() override;

private:
    friend class AudioSystem;
    AudioSystem* system_ = nullptr;
};

}  // namespace engine

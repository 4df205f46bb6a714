// MeshEffectInfo: one particle effect of a MeshParticle and the bone it belongs on.
#pragma once

#include <string>

#include "engine/object/Ref.h"
#include "engine/object/SceneObject.h"

namespace lframe {

struct MeshEffectInfo {
    /// The bone's name, or its path of child names under the target model.
    std::string BoneName;
    /// The effect's object; absent once destroyed.
    engine::Ref<engine::SceneObject> Particle;
};

}  // namespace lframe

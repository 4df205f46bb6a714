// MeshEffectInfo: one particle effect of a MeshParticle and the bone it belongs on.
#pragma once

#include <string>

#include "engine/data/JsonRecord.h"
#include "engine/object/Ref.h"
#include "engine/object/SceneObject.h"

namespace lframe {

/// One entry of MeshParticle::mEffects, normally set in template data:
/// \code{.json}
///   {"BoneName": "Hips/Spine/Hand_R", "Particle": {"ref": 7}}
/// \endcode
struct MeshEffectInfo {
    /// The bone's name, or its path of child names under the target model.
    std::string BoneName;
    /// The effect's object; absent once destroyed.
    engine::Ref<engine::SceneObject> Particle;

    ENGINE_JSON_FIELDS(MeshEffectInfo, BoneName, Particle)
};

}  // namespace lframe

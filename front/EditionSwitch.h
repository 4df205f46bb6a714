// Shows one of two scene objects by the edition the program was built as: a screen's art for
// each edition, side by side in one scene.
#pragma once

#include "engine/object/Behaviour.h"
#include "engine/object/Ref.h"

namespace engine {
class SceneObject;
}

namespace front {

/// When created, shows `thistle` and hides `emberfolk` in the thistle edition, and the other way
/// round in the emberfolk edition (Util::IsThistlesPackage), before anything is drawn. Either
/// reference may be absent; nothing changes afterwards.
///
/// \code
///   {"type": "EditionSwitch", "fields": {"thistle": {"ref": 7}, "emberfolk": {"ref": 8}}}
/// \endcode
class EditionSwitch : public engine::Behaviour {
public:
    engine::Ref<engine::SceneObject> thistle;
    engine::Ref<engine::SceneObject> emberfolk;

protected:
    void onCreated() override;
};

}  // namespace front

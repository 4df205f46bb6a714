/*
 * Sets both objects from one flag read at creation, passing its negation to the second, so that
 * two different objects never end up in the same state.
 */
#include "front/EditionSwitch.h"

#include "engine/assets/ComponentRegistration.h"
#include "engine/object/SceneObject.h"
#include "front/Util.h"
#include "tools/LFrameExtension_SceneObject.h"

namespace front {

ENGINE_COMPONENT(EditionSwitch) {
    type.field("thistle", &EditionSwitch::thistle).field("emberfolk", &EditionSwitch::emberfolk);
}

void EditionSwitch::onCreated() {
    const bool thistles = Util::Instance().IsThistlesPackage;
    lframe::LFrameExtension::DoSetActive(thistle, thistles);
    lframe::LFrameExtension::DoSetActive(emberfolk, !thistles);
}

}  // namespace front

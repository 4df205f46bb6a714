/*
 * Resolves a stored key through LWordParse and writes the result to the label on the same object,
 * both at start and on each SetKey, so a key loaded as data and one set by code take the same
 * path.
 */
#include "ui/LTextLocalize.h"

#include "engine/assets/ComponentRegistration.h"
#include "engine/object/SceneObject.h"
#include "engine/ui/Text.h"
#include "ui/LWordParse.h"

namespace lframe {

ENGINE_COMPONENT(LTextLocalize) {
    type.field("_key", &LTextLocalize::_key);
}

void LTextLocalize::SetKey(std::string value) {
    _key = std::move(value);
    OnLocalize();
}

void LTextLocalize::OnLocalize() {
    if (_key.empty()) return;
    if (auto* label = sceneObject().getComponent<engine::Text>())
        label->setText(LWordParse::Parse(_key));
}

void LTextLocalize::onStart() {
    OnLocalize();
}

}  // namespace lframe

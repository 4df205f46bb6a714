#include "front/VideoPoster.h"

#include "engine/Engine.h"
#include "engine/assets/ComponentRegistration.h"
#include "engine/media/video/VideoPlayer.h"
#include "engine/object/SceneObject.h"
#include "engine/ui/CanvasGroup.h"

namespace front {

ENGINE_COMPONENT(VideoPoster) {
    type.field("videoPlayer", &VideoPoster::videoPlayer)
        .field("holdSeconds", &VideoPoster::holdSeconds)
        .field("fadeSeconds", &VideoPoster::fadeSeconds);
}

bool VideoPoster::videoUnderWay() const {
    const engine::VideoPlayer* player = videoPlayer.get();
    return player != nullptr && player->isPrepared() && player->texture() != nullptr &&
           player->time() >= static_cast<double>(holdSeconds);
}

void VideoPoster::onUpdate() {
    if (!fading_ && !videoUnderWay()) return;
    fading_ = true;
    auto* group = sceneObject().getComponent<engine::CanvasGroup>();
    const float step =
        fadeSeconds > 0.0f ? engine::Engine::instance().time().deltaTime / fadeSeconds : 1.0f;
    // A last step that would leave a trace of opacity (the sum of the steps is not exact) ends
    // the fade.
    if (group != nullptr && group->alpha() - step > 0.001f) {
        group->setAlpha(group->alpha() - step);
        return;
    }
    sceneObject().setActive(false);
}

}  // namespace front

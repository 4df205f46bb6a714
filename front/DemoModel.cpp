/*
 * Places a model copy under the component's object and, in a second step spread over frames, gives
 * it a controller. The start makes the copy and keeps it in placed_; the animation task runs only
 * when a controller is named, and finds the animator through that same copy.
 */
#include "front/DemoModel.h"

#include "core/LFrame.h"
#include "engine/assets/ComponentRegistration.h"
#include "engine/assets/Instantiate.h"
#include "engine/log/Log.h"
#include "engine/media/MediaAssets.h"
#include "engine/media/animation/Animator.h"
#include "engine/media/animation/AnimatorController.h"
#include "engine/media/animation/AnimatorOverrideController.h"
#include "resources/LAssetRequest.h"
#include "resources/LResource.h"

namespace front {

ENGINE_COMPONENT(DemoModel) {
    type.field("model", &DemoModel::model)
        .field("controller", &DemoModel::controller)
        .field("state", &DemoModel::state);
}

void DemoModel::onStart() {
    // A copy already placed is kept, so no second one is added.
    if (!model || placed_) return;
    placed_ = engine::instantiate(*model, &sceneObject());
    if (!placed_) return;
    engine::Log::info("Demo model {0} placed", placed_->name());
    if (!controller.empty()) startTask(animate());
}

engine::FrameTask DemoModel::animate() {
    std::shared_ptr<lframe::LAssetRequest> request =
        lframe::LFrame::Resource().LoadAssetAsync(controller);
    co_await *request;
    const engine::Ref<engine::Asset> asset = request->LoadAsset<engine::Asset>();
    // Stays null when the asset is absent or of neither kind, which ends the task below before the
    // animator is touched.
    std::shared_ptr<engine::RuntimeAnimatorController> loaded;
    if (const auto* o = dynamic_cast<const engine::AnimatorOverrideControllerAsset*>(asset.get())) {
        loaded = o->value();
    } else if (const auto* c = dynamic_cast<const engine::AnimatorControllerAsset*>(asset.get())) {
        loaded = c->value();
    }
    engine::Animator* animator =
        placed_ ? placed_->getComponentInChildren<engine::Animator>() : nullptr;
    if (!loaded || animator == nullptr) co_return;
    // The controller goes in first because the state is looked up in it.
    animator->setRuntimeAnimatorController(loaded);
    if (!state.empty()) animator->crossFadeInFixedTime(state, 0.0f);
}

}  // namespace front

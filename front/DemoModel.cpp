#include "front/DemoModel.h"

#include "engine/assets/ComponentRegistration.h"
#include "engine/assets/Instantiate.h"
#include "engine/log/Log.h"
#include "media/LAnimatorCtrl.h"

namespace front {

ENGINE_COMPONENT(DemoModel) {
    type.field("model", &DemoModel::model)
        .field("controller", &DemoModel::controller)
        .field("state", &DemoModel::state);
}

void DemoModel::keepRegistered() {}

void DemoModel::onStart() {
    if (!model || placed_) return;
    placed_ = engine::instantiate(*model, &sceneObject());
    if (!placed_) return;
    engine::Log::info("Demo model {0} placed", placed_->name());
    if (controller.empty()) return;
    auto& animator = lframe::LAnimatorCtrl::Get(placed_);
    animator.ForceSetAssetName(controller);
    engine::Ref<engine::SceneObject> copy = placed_;
    const std::string play = state;
    animator.CallLoadAsset([copy, play] {
        if (copy && !play.empty()) lframe::LAnimatorCtrl::Get(copy).CrossFade(play, 0.0f, 0);
    });
}

}  // namespace front

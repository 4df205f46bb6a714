// LDependObject: cloning the dependent templates when the component is created.
#include "resources/LDependObject.h"

#include "core/LFrameExtension_Callbacks.h"
#include "engine/assets/ComponentRegistration.h"
#include "engine/assets/Instantiate.h"
#include "tools/LFrameExtension_SceneObject.h"

namespace lframe {

// Clones are made in one pass at creation: OnLogicInit hands the component's own list to
// SetDependObjects with an absent callback. The pass writes each clone into its entry's obj, so
// running it again over the same list clones again and overwrites those references.
ENGINE_COMPONENT(LDependObject) {
    type.field("IsSetLayerOnInstantiate", &LDependObject::IsSetLayerOnInstantiate)
        .field("mDependInfos", &LDependObject::mDependInfos);
}

void LDependObject::OnLogicInit() {
    SetDependObjects(mDependInfos, {});
}

void LDependObject::SetDependObjects(std::vector<DependInfo>& dependList,
                                     const InstantiateCallback& OnInstantiate) {
    for (DependInfo& info : dependList) {
        if (info.dependOperate == EDependOperate::DependOnly) continue;
        if (!info.dependObj) continue;
        info.obj = LFrameExtension::Instantiate_Ex(info.dependObj, info.parentTrans);
        if (!info.obj) continue;
        // The layer comes from this component's object, not from the parent node, and is applied
        // before the callback sees the clone.
        if (IsSetLayerOnInstantiate)
            LFrameExtension::DoSetLayer(info.obj, sceneObject().layer(), true);
        const std::string parentName = info.parentTrans ? info.parentTrans->name() : std::string();
        LFrameExtension::DoFrameAction(OnInstantiate, *info.obj, parentName);
    }
}

}  // namespace lframe

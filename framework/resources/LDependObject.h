// LDependObject: a component that clones its dependent object templates under given nodes when
// it is created.
#pragma once

#include <string>
#include <vector>

#include "core/FrameAction.h"
#include "core/LBehaviour.h"
#include "resources/DependInfo.h"

namespace lframe {

/// Clones each entry of mDependInfos (effects that belong to a UI element, say) once, when the
/// component is created; the clones live under their nodes and are not tracked further. Data
/// names it "LDependObject" with the fields "IsSetLayerOnInstantiate" and "mDependInfos".
///
/// An entry marked DependOnly is skipped and keeps its obj; an entry without a template makes
/// nothing. With IsSetLayerOnInstantiate each clone and its subtree take this object's layer.
///
/// \code
///   auto& depend = *button->addComponent<lframe::LDependObject>();   // created: clones now
///   depend.SetDependObjects(infos, lframe::FrameAction<engine::SceneObject&, const std::string&>(
///       [](engine::SceneObject& clone, const std::string& parentName) { ... }));
/// \endcode
class LDependObject : public LBehaviour {
public:
    using InstantiateCallback = FrameAction<engine::SceneObject&, const std::string&>;

    /// Give each clone this component's layer.
    bool IsSetLayerOnInstantiate = true;
    std::vector<DependInfo> mDependInfos;

    LDependObject() { mDependInfos.reserve(3); }

    /// Clones the entries in order, placing each under its parentTrans (local placement kept),
    /// and calls `OnInstantiate` (may be absent) with the clone and its parent's name.
    void SetDependObjects(std::vector<DependInfo>& dependList,
                          const InstantiateCallback& OnInstantiate);

protected:
    void OnLogicInit() override;
};

}  // namespace lframe

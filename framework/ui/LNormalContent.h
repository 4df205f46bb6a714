// LNormalContent: a list that puts one widget into each empty slot object of its content.
#pragma once

#include <vector>

#include "engine/object/Ref.h"
#include "ui/LContentBase.h"

namespace lframe {

/// `ChildParents` is `ContentRect` and everything active under it, in hierarchy order (found
/// before the first frame). Each new widget goes under the first of them that has no children
/// at that moment, so the empty slots fill in order; with no empty slot left a widget stays
/// where its load put it. The content is not resized.
///
/// \code
///   auto& slots = *panel->addComponent<lframe::LNormalContent>();
///   slots.ContentRect = slotsRect;   // five empty slot objects below it
///   slots.UpdateContentData(&heroes);
///   slots.SetWidgetId(WidgetIds::HeroCard, 3);   // fills the first three
/// \endcode
class LNormalContent : public LContentBase {
public:
    /// The slots, held through their scene objects.
    std::vector<engine::Ref<engine::SceneObject>> ChildParents;

    void SetParent(engine::SceneObject& obj) override;
    void OnWidgetLoadDone() override;

protected:
    void OnLogicStart() override;
};

}  // namespace lframe

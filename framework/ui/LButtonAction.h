// LButtonAction: a button that opens a form by id and/or closes the form it sits in.
#pragma once

#include "core/LBehaviour.h"
#include "engine/object/Ref.h"
#include "engine/object/SceneObject.h"
#include "engine/ui/Button.h"

namespace lframe {

/// On a button's object (adding it adds a button when there is none). Each click shows form
/// `FormId` through the form module (when it is above 0), then, with `CloseCurrentWindow`,
/// hides the nearest form at or above the button (no conflict rule runs). Its click listener is
/// added beside the button's others.
///
/// \code
///   // data: {"type": "LButtonAction", "fields": {"FormId": 3, "CloseCurrentWindow": true}}
///   auto& open = *buttonObject->addComponent<lframe::LButtonAction>();
///   open.FormId = FormIds::Shop;
/// \endcode
class LButtonAction : public LBehaviour {
public:
    using RequiredComponents = engine::RequiredComponents<engine::Button>;

    int FormId = 0;
    bool CloseCurrentWindow = false;
    /// The button on this object, found at creation.
    engine::Ref<engine::Button> mButton;

    void OnClick();

protected:
    void OnLogicInit() override;
};

}  // namespace lframe

// The loading and sign-up screen: an edition's background, a turning indicator, a bar that fills
// in 5 seconds, then a form that mails the typed address to the makers or opens the fan page.
#pragma once

#include <array>
#include <string_view>

#include "core/LBehaviour.h"
#include "engine/object/Ref.h"
#include "engine/tween/Tween.h"

namespace engine {
class Button;
class Image;
class InputField;
class SceneObject;
}  // namespace engine

namespace front {

/// Every reference is set in the scene. When created, the screen shows `ThistlesBack` in the
/// thistle edition and `EmberBack` in the emberfolk edition (Util::IsThistlesPackage), hiding
/// the other. Before its first frame it makes GoToFans the only run-time click handler of
/// `m_btnGotoFans` and DealSendEmail that of `m_btnSendEmail`, and calls StartLoading. `Rot`
/// turns about its z axis at `TurnSpeed` degrees per second of scaled time, in every state.
///
/// The mail part of the form (`m_SendMailRoot`) is offered while the integer "SendEmail" of
/// the preference store (engine::PlayerPrefs) is 0 or absent; an accepted send stores 1, so a
/// later launch shows the form without it.
///
/// DealSendEmail reports "af_SendMail", then accepts the typed text when it contains one of
/// EmailEnds anywhere (case-sensitive; there is no other check): it mails the text as typed
/// with the edition's subject (SendMail::StartSend), stores the flag and hides the mail part.
/// Text that is not accepted shows the tip (`TipsRoot`'s UIFade). A send that fails throws on
/// out of the handler, which the button logs as an error: nothing is stored and the mail part
/// stays, so the user can press send again. The send is synchronous (bounded by the mail
/// time-outs of the settings).
///
/// GoToFans reports "af_GotoFans" and opens the edition's fan page; without a configured
/// address it logs the warning "no fan page address is configured for the <edition> edition"
/// and opens nothing.
///
/// \code
///   {"type": "TLoading", "fields": {"ThistlesBack": {"ref": 2}, "EmberBack": {"ref": 3},
///       "TurnSpeed": 180, "Rot": {"ref": 4}, "slider": {"ref": 5}, "Form": {"ref": 6},
///       "m_SendMailRoot": {"ref": 7}, "m_btnGotoFans": {"ref": 8},
///       "m_btnSendEmail": {"ref": 9}, "m_EmailContent": {"ref": 10}, "TipsRoot": {"ref": 11}}}
/// \endcode
class TLoading : public lframe::LBehaviour {
public:
    static constexpr std::string_view kSentKey = "SendEmail";
    static constexpr float kLoadingSeconds = 5.0f;

    engine::Ref<engine::Image> ThistlesBack;
    engine::Ref<engine::Image> EmberBack;
    float TurnSpeed = 0.0f;
    engine::Ref<engine::Image> Rot;
    engine::Ref<engine::Image> slider;
    engine::Ref<engine::SceneObject> Form;
    engine::Ref<engine::SceneObject> m_SendMailRoot;
    engine::Ref<engine::Button> m_btnGotoFans;
    engine::Ref<engine::Button> m_btnSendEmail;
    engine::Ref<engine::InputField> m_EmailContent;
    engine::Ref<engine::Image> TipsRoot;
    const std::array<std::string_view, 11> EmailEnds{".com", ".net", ".cn", ".au", ".vn", ".il",
                                                     ".mx",  ".nz",  ".sg", ".pk", ".de"};

    /// Shows the bar at fill 0, hides the form, and fills the bar to 1 over 5 seconds (the
    /// tween's default easing, scaled time), then ShowForm.
    void StartLoading();
    /// Shows the form (with the mail part only while nothing was sent) and hides the bar.
    void ShowForm();
    void GoToFans();
    void DealSendEmail();

    /// Whether `text` holds one of EmailEnds anywhere.
    [[nodiscard]] bool isAccepted(std::string_view text) const;

protected:
    void OnLogicInit() override;
    void OnLogicStart() override;
    void onUpdate() override;

private:
    engine::Tween fill_;
};

}  // namespace front

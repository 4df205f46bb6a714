/*
 * Fills a loading bar over a fixed time, then offers a form that mails typed text or opens a fan
 * page. OnLogicInit picks the background, and OnLogicStart wires the two buttons and starts the
 * bar, whose tween ends in ShowForm. The stored kSentKey flag links DealSendEmail, which sets it,
 * with ShowForm, which reads it to decide whether the mail part is offered. Callbacks hold Ref
 * handles and test them, so one that fires after the screen is gone does nothing.
 */
#include "front/TLoading.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/assets/ComponentRegistration.h"
#include "engine/data/PlayerPrefs.h"
#include "engine/log/Log.h"
#include "engine/object/SceneObject.h"
#include "engine/platform/Application.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "front/Edition.h"
#include "front/SendMail.h"
#include "front/TrackerInAppEvents.h"
#include "front/TrackerSDK.h"
#include "front/UIFade.h"
#include "front/Util.h"
#include "tools/LFrameExtension_SceneObject.h"
#include "tools/LFrameExtension_UI.h"

namespace front {

ENGINE_COMPONENT(TLoading) {
    type.field("ThistlesBack", &TLoading::ThistlesBack)
        .field("EmberBack", &TLoading::EmberBack)
        .field("TurnSpeed", &TLoading::TurnSpeed)
        .field("Rot", &TLoading::Rot)
        .field("slider", &TLoading::slider)
        .field("Form", &TLoading::Form)
        .field("m_SendMailRoot", &TLoading::m_SendMailRoot)
        .field("m_btnGotoFans", &TLoading::m_btnGotoFans)
        .field("m_btnSendEmail", &TLoading::m_btnSendEmail)
        .field("m_EmailContent", &TLoading::m_EmailContent)
        .field("TipsRoot", &TLoading::TipsRoot)
        .operation("GoToFans", &TLoading::GoToFans)
        .operation("DealSendEmail", &TLoading::DealSendEmail);
}

using lframe::LFrameExtension::DoSetActive;

void TLoading::OnLogicInit() {
    const bool thistles = Util::Instance().IsThistlesPackage;
    DoSetActive(EmberBack, !thistles);
    DoSetActive(ThistlesBack, thistles);
}

void TLoading::OnLogicStart() {
    engine::Ref<TLoading> self(this);
    lframe::LFrameExtension::DoSetOnClick(m_btnGotoFans, [self] {
        if (TLoading* screen = self.get()) screen->GoToFans();
    });
    lframe::LFrameExtension::DoSetOnClick(m_btnSendEmail, [self] {
        if (TLoading* screen = self.get()) screen->DealSendEmail();
    });
    StartLoading();
}

void TLoading::StartLoading() {
    DoSetActive(slider, true);
    DoSetActive(Form, false);
    engine::Image* bar = slider.get();
    if (bar == nullptr) return;
    bar->setFillAmount(0.0f);
    // Ends a fill left from an earlier StartLoading; otherwise two tweens would write the same bar
    // and the older one would call ShowForm early.
    fill_.kill();
    engine::Ref<engine::Image> barRef(bar);
    engine::Ref<TLoading> self(this);
    // The bar and the screen have separate handles because either can go first: a missing bar
    // skips only the drawing, a missing screen skips ShowForm.
    fill_ = engine::Tween::to(*bar, 0.0f, 1.0f, kLoadingSeconds, [barRef](float value) {
                if (engine::Image* image = barRef.get()) image->setFillAmount(value);
            }).onComplete([self] {
        if (TLoading* screen = self.get()) screen->ShowForm();
    });
}

void TLoading::ShowForm() {
    DoSetActive(Form, true);
    const bool sent = engine::PlayerPrefs::getInt(kSentKey, 0) != 0;
    DoSetActive(m_SendMailRoot, !sent);
    DoSetActive(slider, false);
}

void TLoading::onUpdate() {
    engine::Image* indicator = Rot.get();
    if (indicator == nullptr) return;
    auto& transform = indicator->sceneObject().transform();
    glm::vec3 angles = transform.localEulerAngles();
    // Scaling by the frame time keeps the speed independent of the frame rate: at TurnSpeed 180, a
    // frame of 0.02 s adds 3.6 degrees. x and y are written back as read.
    angles.z += engine::Engine::instance().time().deltaTime * TurnSpeed;
    transform.setLocalEulerAngles(angles);
}

void TLoading::GoToFans() {
    // Reported before the address is looked up, so a press counts even when no page can be opened.
    TrackerSDK::TrackEvent_Click(TrackerInAppEvents::Custom_GotoFans);
    const std::string& url = Util::Instance().GetFansUrl();
    if (url.empty()) {
        engine::Log::warning("no fan page address is configured for the {0} edition",
                             editionName(builtEdition()));
        return;
    }
    engine::Application::openURL(url);
}

bool TLoading::isAccepted(std::string_view text) const {
    return std::any_of(EmailEnds.begin(), EmailEnds.end(),
                       [text](std::string_view end) { return text.find(end) != text.npos; });
}

void TLoading::DealSendEmail() {
    TrackerSDK::TrackEvent_Click(TrackerInAppEvents::Custom_SendMail);
    const std::string text = lframe::LFrameExtension::DoGetText(m_EmailContent);
    if (!isAccepted(text)) {
        if (engine::Image* tips = TipsRoot.get()) {
            if (UIFade* fade = tips->sceneObject().getComponent<UIFade>()) fade->UIShow();
        }
        return;
    }
    // StartSend throws when the mail is not accepted, so the lines below run only after a
    // successful send. Storing the flag earlier would hide the mail part at the next launch
    // although nothing had arrived.
    SendMail::StartSend(Util::Instance().GetEmailTitle(), text);
    engine::PlayerPrefs::setInt(kSentKey, 1);
    engine::PlayerPrefs::save();
    DoSetActive(m_SendMailRoot, false);
}

}  // namespace front

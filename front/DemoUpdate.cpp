/*
 * Runs the framework's version update with an answer chosen beforehand. configure() stores a
 * switch and the answer in file-wide variables; run() reads the switch, and the consent callback
 * reads the answer only when it is invoked.
 */
#include "front/DemoUpdate.h"

#include "core/LFrame.h"
#include "engine/log/Log.h"
#include "resources/LResource.h"
#include "update/LVersionUpdate.h"

namespace front {
namespace {

bool gEnabled = false;
UpdateAnswer gAnswer = UpdateAnswer::Confirm;

void answer(lframe::FrameAction<> confirm, lframe::FrameAction<> cancel) {
    const bool yes = gAnswer == UpdateAnswer::Confirm;
    engine::Log::info("DemoUpdate: update ready, answering {0}", yes ? "confirm" : "cancel");
    (yes ? confirm : cancel).Invoke();
}

}  // namespace

void DemoUpdate::configure(bool enabled, UpdateAnswer updateAnswer) {
    gEnabled = enabled;
    gAnswer = updateAnswer;
}

bool DemoUpdate::isEnabled() noexcept {
    return gEnabled;
}

engine::FrameTask DemoUpdate::run() {
    if (!gEnabled) co_return;
    // Set before the wait, so that the callback is there when the flow asks.
    lframe::LFrame::Resource().OnVersionUpdate =
        lframe::FrameAction<lframe::FrameAction<>, lframe::FrameAction<>>(&answer);
    co_await lframe::LVersionUpdate::WaitAssetsUpdate();
}

}  // namespace front

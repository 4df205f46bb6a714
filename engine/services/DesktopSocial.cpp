/*
 * Keeps the social service's state in memory and logs what is asked of it. Initialisation finishes
 * in a task on the frame loop's main-thread queue, or at once without a loop. The task holds State
 * by weak pointer, so destroying the service first means no callback runs.
 */
#include "engine/services/DesktopSocial.h"

#include "engine/frame/FrameLoop.h"
#include "engine/log/Log.h"

namespace engine {

struct DesktopSocial::State {
    bool initialized = false;
    bool pending = false;
    InitCallback onInitComplete;
    HideCallback onHideApp;
};

namespace {

// The flags are set first, so a callback that asks isInitialized() sees true and one that calls
// initialize() starts a new round.
void complete(DesktopSocial::State& state) {
    state.pending = false;
    state.initialized = true;
    Log::info("social: initialised");
    // A copy: the callback may initialise again and replace the stored one.
    if (auto callback = state.onInitComplete) callback();
}

}  // namespace

DesktopSocial::DesktopSocial() : state_(std::make_shared<State>()) {}

bool DesktopSocial::isInitialized() const {
    return state_->initialized;
}

void DesktopSocial::initialize(InitCallback onInitComplete, HideCallback onHideApp) {
    state_->onInitComplete = std::move(onInitComplete);
    state_->onHideApp = std::move(onHideApp);
    // The task already queued reads the callbacks when it runs, so it uses the new ones and runs
    // them once.
    if (state_->pending) return;
    state_->pending = true;
    Log::info("social: initialising");
    FrameLoop* engine = FrameLoop::current();
    if (engine == nullptr) {
        complete(*state_);
        return;
    }
    engine->mainThreadQueue().post([weak = std::weak_ptr<State>(state_)] {
        if (auto state = weak.lock()) complete(*state);
    });
}

void DesktopSocial::activateApp() {
    ++activations_;
    Log::info("social: app activation reported");
}

void DesktopSocial::setGameShown(bool shown) {
    if (!state_->initialized) return;
    Log::info(shown ? "social: the game's view is shown" : "social: the game's view is hidden");
    if (auto callback = state_->onHideApp) callback(shown);
}

}  // namespace engine

// Extension points of the frame for engine facilities (input, scenes, tweens, rendering).
#pragma once

namespace engine {

/// A facility that needs to run at fixed points of the frame. Register it with
/// Engine::addSystem(); the engine calls the hooks in registration order.
class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    /// Step 2: take this frame's input state from the host.
    virtual void onInput() {}
    /// Step 3, after the main-thread queue ran: callbacks that completions cause (scene loaded...).
    virtual void onCompletions() {}
    /// Step 7, after the due delayed calls: tween updates.
    virtual void onTweens() {}
    /// Step 9.
    virtual void onRender() {}
    /// Step 10, after the deferred destroys: finished scene unloads.
    virtual void onEndOfFrame() {}
    /// When the engine shuts down, before every object is destroyed.
    virtual void onShutdown() {}
};

}  // namespace engine

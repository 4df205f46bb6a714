// LBehaviour: the base of every framework component. It turns the engine's created, first-frame
// and destroyed callbacks into guarded logic hooks and drives data-change subscriptions.
#pragma once

#include <functional>

#include "core/FrameAction.h"
#include "core/FrameCallback.h"
#include "core/LBase_Data.h"
#include "core/LFrameExtension_Callbacks.h"
#include "engine/object/Behaviour.h"
#include "engine/object/FrameTask.h"

namespace lframe {

/// A framework component. Override the logic hooks, not the engine callbacks:
/// - `OnLogicInit` when the component is created;
/// - `OnLogicStart`, then `OnRegisterEvent`, before its first frame;
/// - `OnLogicDestroy`, then (subscriptions still on) `OnRegisterEvent` once more, when destroyed.
/// An exception escaping a hook is logged as an error with its type, message and stack, and the
/// component lives on; an exception in `OnLogicStart` / `OnLogicDestroy` skips the
/// `OnRegisterEvent` call that would follow it.
///
/// \code
///   class CoinLabel : public lframe::LBehaviour {
///   protected:
///       void OnRegisterEvent() override {
///           // Subscribes before the first frame (and shows the current coins at once),
///           // unsubscribes when destroyed.
///           RegisterEvent(player_, lframe::FrameAction<PlayerData&>::Bind(this, &CoinLabel::Show),
///           PlayerEvent::Coins);
///       }
///   private:
///       void Show(PlayerData& data) { text_ = std::to_string(data.coins); }
///   };
/// \endcode
class LBehaviour : public engine::Behaviour {
public:
    /// Whether the data-change subscriptions are on: true from creation, false from destruction
    /// on; forms switch it as they are shown and hidden. Framework-internal.
    bool m_IsBehaviourEnable = false;

    /// Calls `action` after `delaySec` seconds of scaled game time, or before returning when
    /// `delaySec` is 0 or less. The wait is a frame task of this component and ends with it.
    /// `action` must be present.
    void DelayCall(const FrameAction<>& action, float delaySec);

protected:
    LBehaviour() = default;

    virtual void OnLogicInit() {}
    virtual void OnLogicStart() {}
    virtual void OnLogicDestroy() {}
    /// Place the RegisterEvent calls here; it runs with the flag on to subscribe and off to
    /// unsubscribe.
    virtual void OnRegisterEvent() {}
    /// Forms receive it each time they are shown or hidden; nothing else calls it.
    virtual void OnBehaviourActive(bool isActive) { static_cast<void>(isActive); }

    /// Subscribes `action` to the change event `_eventId` of `data` while `m_IsBehaviourEnable`
    /// is on, and then calls it with the current data; unsubscribes it (without calling) while
    /// the flag is off. Unsubscribing finds `action` by identity, so pass a Bind of this
    /// component's member (a lambda gets a fresh identity each time it is wrapped).
    template <class T, FrameEventId E>
    requires std::derived_from<T, LBase_Data>
    void RegisterEvent(T& data, const std::type_identity_t<FrameAction<T&>>& action,
                       const E& _eventId) {
        LFrameExtension::SetChangeEvent(data, action, m_IsBehaviourEnable, _eventId);
        if (m_IsBehaviourEnable) action.Invoke(data);
    }

    /// Runs `body`; an exception escaping it is logged as an error with its full text.
    static void RunGuarded(const std::function<void()>& body);

    void onCreated() final;
    /// Runs OnLogicStart, then OnRegisterEvent. A component with a start step of its own
    /// overrides this, and then neither hook runs for it.
    void onStart() override;
    void onDestroyed() final;

private:
    engine::FrameTask DelayCallTask(FrameAction<> action, float delaySec);
};

}  // namespace lframe

// What every event the event system sends carries: the system, and whether a handler used it.
#pragma once

namespace engine {

class EventSystem;
class SceneObject;

/// The data of a selection or navigation event (update-selected, select, deselect, submit,
/// cancel) and the base of the pointer and axis data. A handler that acts on an event calls
/// use(); the pointer input module then stops the navigation events of that frame (the
/// focused input field uses the submit key that way).
///
/// \code
///   void onSubmit(engine::BaseEventData& data) override {
///       confirm();
///       data.use();
///   }
/// \endcode
class BaseEventData {
public:
    /// Data sent by `system` (nullptr for data made without one), not used yet.
    explicit BaseEventData(EventSystem* system = nullptr) noexcept : system_(system) {}
    virtual ~BaseEventData() = default;
    /// Copies keep the system and the used flag.
    BaseEventData(const BaseEventData&) = default;
    /// Copies the system and the used flag.
    BaseEventData& operator=(const BaseEventData&) = default;

    /// Whether a handler called use() since the last reset().
    [[nodiscard]] bool used() const noexcept { return used_; }
    /// Marks the event handled (see the class documentation).
    void use() noexcept { used_ = true; }
    /// Clears used() for the next delivery.
    void reset() noexcept { used_ = false; }

    /// The event system sending it; nullptr for data made without one.
    [[nodiscard]] EventSystem* eventSystem() const noexcept { return system_; }
    /// The event system's selected object, or nullptr.
    [[nodiscard]] SceneObject* selectedObject() const;

private:
    EventSystem* system_;
    bool used_ = false;
};

}  // namespace engine

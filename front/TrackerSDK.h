// The app's layer over the attribution analytics service: start-up and click events.
#pragma once

#include <chrono>
#include <string>
#include <string_view>

#include "engine/object/Behaviour.h"

namespace front {

/// Starts the analytics service and reports the user's clicks to it.
///
/// InitSDK() makes a scene object named "TrackerSDK" (kReceiverObjectName), kept alive across
/// scene changes, with this component and the service's engine::AnalyticsReceiver. Before its
/// first frame the component switches the service's debug logging on, starts it with the
/// developer key from the settings and the app's identifier, and asks for the conversion data,
/// which the service delivers to the receiver on the object named after this class, this very
/// object. Each InitSDK() call makes another such object, which starts the service again.
///
/// TrackEvent_Click sends one event with the single parameter "af_param_time", the local time
/// of the click written "MM/dd/yyyy HH:mm:ss" (kClickTimeFormat; 24-hour clock, e.g.
/// "05/21/2024 14:03:07"), the same on every machine whatever its language. Events sent before
/// the service starts are kept by the service and delivered in order once it does.
///
/// \code
///   front::TrackerSDK::InitSDK();                                   // once the intro is ready
///   front::TrackerSDK::TrackEvent_Click(front::TrackerInAppEvents::Custom_GotoFans);
/// \endcode
class TrackerSDK : public engine::Behaviour {
public:
    static constexpr const char* kReceiverObjectName = "TrackerSDK";
    static constexpr const char* kClickTimeFormat = "MM/dd/yyyy HH:mm:ss";

    /// Main thread; an engine must exist.
    static void InitSDK();
    static void TrackEvent_Click(std::string_view eventKey);

    /// `time` in the local time zone, written as kClickTimeFormat says.
    [[nodiscard]] static std::string clickTimeText(std::chrono::system_clock::time_point time);

protected:
    void onStart() override;
};

}  // namespace front

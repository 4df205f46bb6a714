// The component through which the analytics service calls the game back.
#pragma once

#include <functional>

#include "engine/object/Component.h"
#include "engine/services/AnalyticsService.h"

namespace engine {

/// Receives the analytics service's answers on the main thread. The service finds it by the name
/// of its scene object: put it on the root object whose name the game passes to
/// AnalyticsService::requestConversionData.
///
/// Without a callback set, the attribution that arrives is logged at info level.
///
/// \code
///   auto receiver = engine::SceneObject::create("Attribution");
///   receiver->keepAliveAcrossScenes();
///   receiver->addComponent<engine::AnalyticsReceiver>()->onConversionData = [](const auto& data) {
///       if (data.at("af_status") == "Non-organic") showCampaignWelcome();
///   };
///   engine::Analytics::service().requestConversionData("Attribution");
/// \endcode
class AnalyticsReceiver : public Component {
public:
    /// Called with the attribution (key to value, "af_status" among them) when it arrives; unset,
    /// the attribution is logged at info level.
    std::function<void(const AnalyticsService::Parameters&)> onConversionData;

    /// Called by the service.
    void deliverConversionData(const AnalyticsService::Parameters& data);
};

}  // namespace engine

// An analytics service that keeps what it is asked, for tests of the screens that report clicks.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/platform/Application.h"
#include "engine/services/Analytics.h"
#include "engine/services/AnalyticsService.h"

namespace lframe::test {

class RecordingAnalytics final : public engine::AnalyticsService {
public:
    /// Installs a fresh one as the process's service.
    static std::shared_ptr<RecordingAnalytics> install() {
        auto service = std::make_shared<RecordingAnalytics>();
        engine::Analytics::setService(service);
        return service;
    }

    void setDebugLogging(bool) override {}
    void start(const std::string&, const std::string&) override { ++starts; }
    [[nodiscard]] bool isStarted() const override { return starts > 0; }
    void requestConversionData(const std::string&) override {}
    void sendEvent(const std::string& name, const Parameters& parameters) override {
        events.push_back(name);
        urlsOpenedBefore.push_back(engine::Application::openedURLs().size());
        // Every click carries exactly the time parameter.
        timed = timed && parameters.size() == 1 && parameters.contains("af_param_time");
    }

    int starts = 0;
    std::vector<std::string> events;
    /// How many addresses the app had opened when each event came.
    std::vector<std::size_t> urlsOpenedBefore;
    bool timed = true;
};

}  // namespace lframe::test

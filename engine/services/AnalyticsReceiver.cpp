/*
 * Hands arriving attribution data to the game's callback, or writes it to the log when none is
 * set.
 */
#include "engine/services/AnalyticsReceiver.h"

#include <nlohmann/json.hpp>

#include "engine/log/Log.h"

namespace engine {

void AnalyticsReceiver::deliverConversionData(const AnalyticsService::Parameters& data) {
    if (onConversionData) {
        onConversionData(data);
        return;
    }
    // With the replace handler, invalid UTF-8 is substituted; the default would throw.
    Log::info("analytics: conversion data for {0}: {1}", name(),
              nlohmann::json(data).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

}  // namespace engine

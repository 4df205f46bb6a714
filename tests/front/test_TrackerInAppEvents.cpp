// The analytics names: "af_" and the lower-case key, apart from the service's six exceptions.
#include "front/TrackerInAppEvents.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <set>

#include <gtest/gtest.h>

namespace lframe::test {
namespace {

using front::TrackerInAppEvents;

// Pairs a constant's own name, as text, with its value. Both come from the one argument, so the
// name that is checked cannot drift from the constant that is read.
#define NAME(key) \
    { #key, TrackerInAppEvents::key }

TEST(TrackerInAppEvents, PredefinedNamesFollowTheServiceRule) {
    // A listed key is written as the constant is spelled, odd spellings included. A constant that
    // is not listed here is not checked, so a new one needs its own entry.
    const std::pair<std::string, std::string_view> predefined[] = {
        NAME(LEVEL_ACHIEVED),
        NAME(ADD_PAYMENT_INFO),
        NAME(ADD_TO_CART),
        NAME(ADD_TO_WISH_LIST),
        NAME(COMPLETE_REGISTRATION),
        NAME(TUTORIAL_COMPLETION),
        NAME(INITIATED_CHECKOUT),
        NAME(PURCHASE),
        NAME(RATE),
        NAME(SEARCH),
        NAME(SPENT_CREDIT),
        NAME(ACHIEVEMENT_UNLOCKED),
        NAME(CONTENT_VIEW),
        NAME(TRAVEL_BOOKING),
        NAME(SHARE),
        NAME(INVITE),
        NAME(LOGIN),
        NAME(RE_ENGAGE),
        NAME(UPDATE),
        NAME(OPENED_FROM_PUSH_NOTIFICATION),
        NAME(LOCATION_CHANGED),
        NAME(LOCATION_COORDINATES),
        NAME(ORDER_ID),
        NAME(LEVEL),
        NAME(SCORE),
        NAME(SUCCESS),
        NAME(PRICE),
        NAME(CONTENT_TYPE),
        NAME(CONTENT_ID),
        NAME(CONTENT_LIST),
        NAME(CURRENCY),
        NAME(QUANTITY),
        NAME(REGSITRATION_METHOD),
        NAME(PAYMENT_INFO_AVAILIBLE),
        NAME(MAX_RATING_VALUE),
        NAME(RATING_VALUE),
        NAME(SEARCH_STRING),
        NAME(DATE_A),
        NAME(DATE_B),
        NAME(DESTINATION_A),
        NAME(DESTINATION_B),
        NAME(DESCRIPTION),
        NAME(CLASS),
        NAME(EVENT_START),
        NAME(EVENT_END),
        NAME(LATITUDE),
        NAME(LONGTITUDE),
        NAME(CUSTOMER_USER_ID),
        NAME(VALIDATED),
        NAME(REVENUE),
        NAME(RECEIPT_ID),
        NAME(PARAM_1),
        NAME(PARAM_2),
        NAME(PARAM_3),
        NAME(PARAM_4),
        NAME(PARAM_5),
        NAME(PARAM_6),
        NAME(PARAM_7),
        NAME(PARAM_8),
        NAME(PARAM_9),
        NAME(PARAM_10),
    };
    // The keys must match the constants' spelling letter for letter, as they are compared with the
    // text made by NAME. A misspelt key would go unfound, and the entry would then be held to the
    // general rule.
    const std::map<std::string, std::string> exceptions{
        {"ADD_TO_WISH_LIST", "af_add_to_wishlist"},
        {"SPENT_CREDIT", "af_spent_credits"},
        {"REGSITRATION_METHOD", "af_registration_method"},
        {"PAYMENT_INFO_AVAILIBLE", "af_payment_info_available"},
        {"LATITUDE", "af_lat"},
        {"LONGTITUDE", "af_long"},
    };
    std::set<std::string_view> values;
    for (const auto& [key, value] : predefined) {
        // Builds the expected value by the rule, for example LEVEL_ACHIEVED to af_LEVEL_ACHIEVED
        // and then to af_level_achieved. The prefix is lower case already, so converting the whole
        // string leaves it alone.
        std::string expected = "af_" + key;
        // The parameter is an unsigned char because std::tolower is undefined for negative values
        // other than EOF, which a plain char may hold.
        std::transform(expected.begin(), expected.end(), expected.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        // Replaces the derived name altogether, so an exception is compared in full and not by the
        // rule.
        if (auto found = exceptions.find(key); found != exceptions.end()) expected = found->second;
        EXPECT_EQ(value, expected) << key;
        values.insert(value);
    }
    // The set drops duplicates, so a shared value would make it smaller than the table. Two
    // constants with one value would be counted as the same event or parameter.
    EXPECT_EQ(values.size(), std::size(predefined));  // no two keys share a value
}

// These names mix upper and lower case, so they cannot be derived from their keys and are compared
// with literals. Changing even one letter in a constant would make the analytics count it under a
// new name, apart from what was gathered before.
TEST(TrackerInAppEvents, TheAppsOwnNamesAreSentExactlyAsTheyStand) {
    const std::pair<std::string_view, std::string_view> own[] = {
        {TrackerInAppEvents::Custom_GotoFans, "af_GotoFans"},
        {TrackerInAppEvents::Custom_SendMail, "af_SendMail"},
        {TrackerInAppEvents::Custom_SKipVideo, "af_SKipVideo"},
        {TrackerInAppEvents::Custom_VideoComplete, "af_ideoComplete"},
        {TrackerInAppEvents::Custom_GotoSurvey, "af_GotoSurvey"},
        {TrackerInAppEvents::Custom_Param_Time, "af_param_time"},
    };
    for (const auto& [value, expected] : own) EXPECT_EQ(value, expected);
}

#undef NAME

}  // namespace
}  // namespace lframe::test

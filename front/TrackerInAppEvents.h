// Event and parameter names the app sends to the attribution analytics service.
#pragma once

#include <string_view>

namespace front {

/// The names as the analytics service knows them; the constant's name is the key, its text the
/// value sent. The first group are the service's predefined event and parameter names (the
/// misspelt keys, REGSITRATION_METHOD and the like, stay: game code refers to them); the app
/// itself sends only the second group.
class TrackerInAppEvents {
public:
    static constexpr std::string_view LEVEL_ACHIEVED = "af_level_achieved";
    static constexpr std::string_view ADD_PAYMENT_INFO = "af_add_payment_info";
    static constexpr std::string_view ADD_TO_CART = "af_add_to_cart";
    static constexpr std::string_view ADD_TO_WISH_LIST = "af_add_to_wishlist";
    static constexpr std::string_view COMPLETE_REGISTRATION = "af_complete_registration";
    static constexpr std::string_view TUTORIAL_COMPLETION = "af_tutorial_completion";
    static constexpr std::string_view INITIATED_CHECKOUT = "af_initiated_checkout";
    static constexpr std::string_view PURCHASE = "af_purchase";
    static constexpr std::string_view RATE = "af_rate";
    static constexpr std::string_view SEARCH = "af_search";
    static constexpr std::string_view SPENT_CREDIT = "af_spent_credits";
    static constexpr std::string_view ACHIEVEMENT_UNLOCKED = "af_achievement_unlocked";
    static constexpr std::string_view CONTENT_VIEW = "af_content_view";
    static constexpr std::string_view TRAVEL_BOOKING = "af_travel_booking";
    static constexpr std::string_view SHARE = "af_share";
    static constexpr std::string_view INVITE = "af_invite";
    static constexpr std::string_view LOGIN = "af_login";
    static constexpr std::string_view RE_ENGAGE = "af_re_engage";
    static constexpr std::string_view UPDATE = "af_update";
    static constexpr std::string_view OPENED_FROM_PUSH_NOTIFICATION =
        "af_opened_from_push_notification";
    static constexpr std::string_view LOCATION_CHANGED = "af_location_changed";
    static constexpr std::string_view LOCATION_COORDINATES = "af_location_coordinates";
    static constexpr std::string_view ORDER_ID = "af_order_id";
    static constexpr std::string_view LEVEL = "af_level";
    static constexpr std::string_view SCORE = "af_score";
    static constexpr std::string_view SUCCESS = "af_success";
    static constexpr std::string_view PRICE = "af_price";
    static constexpr std::string_view CONTENT_TYPE = "af_content_type";
    static constexpr std::string_view CONTENT_ID = "af_content_id";
    static constexpr std::string_view CONTENT_LIST = "af_content_list";
    static constexpr std::string_view CURRENCY = "af_currency";
    static constexpr std::string_view QUANTITY = "af_quantity";
    static constexpr std::string_view REGSITRATION_METHOD = "af_registration_method";
    static constexpr std::string_view PAYMENT_INFO_AVAILIBLE = "af_payment_info_available";
    static constexpr std::string_view MAX_RATING_VALUE = "af_max_rating_value";
    static constexpr std::string_view RATING_VALUE = "af_rating_value";
    static constexpr std::string_view SEARCH_STRING = "af_search_string";
    static constexpr std::string_view DATE_A = "af_date_a";
    static constexpr std::string_view DATE_B = "af_date_b";
    static constexpr std::string_view DESTINATION_A = "af_destination_a";
    static constexpr std::string_view DESTINATION_B = "af_destination_b";
    static constexpr std::string_view DESCRIPTION = "af_description";
    static constexpr std::string_view CLASS = "af_class";
    static constexpr std::string_view EVENT_START = "af_event_start";
    static constexpr std::string_view EVENT_END = "af_event_end";
    static constexpr std::string_view LATITUDE = "af_lat";
    static constexpr std::string_view LONGTITUDE = "af_long";
    static constexpr std::string_view CUSTOMER_USER_ID = "af_customer_user_id";
    static constexpr std::string_view VALIDATED = "af_validated";
    static constexpr std::string_view REVENUE = "af_revenue";
    static constexpr std::string_view RECEIPT_ID = "af_receipt_id";
    static constexpr std::string_view PARAM_1 = "af_param_1";
    static constexpr std::string_view PARAM_2 = "af_param_2";
    static constexpr std::string_view PARAM_3 = "af_param_3";
    static constexpr std::string_view PARAM_4 = "af_param_4";
    static constexpr std::string_view PARAM_5 = "af_param_5";
    static constexpr std::string_view PARAM_6 = "af_param_6";
    static constexpr std::string_view PARAM_7 = "af_param_7";
    static constexpr std::string_view PARAM_8 = "af_param_8";
    static constexpr std::string_view PARAM_9 = "af_param_9";
    static constexpr std::string_view PARAM_10 = "af_param_10";

    // The app's own events.
    /// The fan page button.
    static constexpr std::string_view Custom_GotoFans = "af_GotoFans";
    /// The send button, before the address is checked.
    static constexpr std::string_view Custom_SendMail = "af_SendMail";
    /// The intro video's skip control.
    static constexpr std::string_view Custom_SKipVideo = "af_SKipVideo";
    /// The intro video played to its end.
    static constexpr std::string_view Custom_VideoComplete = "af_ideoComplete";
    /// The survey button.
    static constexpr std::string_view Custom_GotoSurvey = "af_GotoSurvey";
    /// The one parameter of every click event: its local time.
    static constexpr std::string_view Custom_Param_Time = "af_param_time";
};

}  // namespace front

// Parsing and printing of JSON records, and the reader's error messages.
#include "engine/data/JsonRecord.h"

#include <charconv>
#include <system_error>

namespace engine {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

std::string_view kindOf(const OrderedJson& json) {
    switch (json.type()) {
        case OrderedJson::value_t::null: return "null";
        case OrderedJson::value_t::object: return "an object";
        case OrderedJson::value_t::array: return "an array";
        case OrderedJson::value_t::string: return "a string";
        case OrderedJson::value_t::boolean: return "a boolean";
        case OrderedJson::value_t::number_integer:
        case OrderedJson::value_t::number_unsigned: return "an integer";
        case OrderedJson::value_t::number_float: return "a number";
        default: return "an unsupported value";
    }
}

}  // namespace

std::string JsonPath::str() const {
    if (parent_ == nullptr) return "";
    std::string text = parent_->str();
    if (isIndex_) return text + "[" + std::to_string(index_) + "]";
    if (!text.empty()) text += '.';
    text += member_;
    return text;
}

void JsonPath::fail(std::string_view expected, const OrderedJson& found) const {
    std::string where = str();
    if (where.empty()) where = "(record)";
    throw JsonError(where + ": expected " + std::string(expected) + ", found " +
                    std::string(kindOf(found)));
}

OrderedJson parseJson(std::string_view text) {
    if (text.starts_with(kByteOrderMark)) text.remove_prefix(kByteOrderMark.size());
    try {
        return OrderedJson::parse(text.begin(), text.end());
    } catch (const OrderedJson::parse_error& error) {
        // The parser quotes the text it last read, which may be a password of the settings
        // file; the message goes to the log, so it keeps only where and what went wrong.
        std::string message = error.what();
        if (const auto quoted = message.find("; last read:"); quoted != std::string::npos)
            message.erase(quoted);
        throw JsonError("invalid JSON: " + message);
    }
}

std::string dumpJson(const OrderedJson& value, bool prettyPrint) {
    return value.dump(prettyPrint ? 4 : -1, ' ', false, OrderedJson::error_handler_t::replace);
}

namespace json_detail {

OrderedJson floatValue(double value, bool singlePrecision) {
    if (!singlePrecision || !std::isfinite(value)) return value;
    // The shortest decimal form of the float, read back as a double, prints as that same form.
    char digits[32];
    const auto written = std::to_chars(digits, digits + sizeof digits, static_cast<float>(value));
    double shortest = value;
    std::from_chars(digits, written.ptr, shortest);
    return shortest;
}

double readNumber(const OrderedJson& json, const JsonPath& path) {
    if (!json.is_number()) path.fail("a number", json);
    return json.get<double>();
}

}  // namespace json_detail
}  // namespace engine

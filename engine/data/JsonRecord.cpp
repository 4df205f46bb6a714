// Parsing and printing of JSON records, and the reader's error messages.
#include "engine/data/JsonRecord.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>
#include <vector>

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

namespace {

constexpr std::string_view kInfinity = "Infinity";
constexpr std::string_view kNegativeInfinity = "-Infinity";
constexpr std::string_view kNotANumber = "NaN";

// Where in the document the parser stopped, as "items[1].level": followed by a second parse
// with a callback, only once a parse has failed for a reason that names no position.
std::string failurePath(std::string_view text) {
    struct Level {
        bool array;
        std::size_t index = 0;
        std::string key;
    };
    std::vector<Level> levels;
    auto valueDone = [&] {
        if (!levels.empty() && levels.back().array) ++levels.back().index;
    };
    using Event = OrderedJson::parse_event_t;
    try {
        // The parse stops where the first one failed; what it read is dropped.
        const OrderedJson discarded = OrderedJson::parse(
            text.begin(), text.end(), [&](int, Event event, OrderedJson& parsed) {
                switch (event) {
                    case Event::object_start: levels.push_back({false}); break;
                    case Event::array_start: levels.push_back({true}); break;
                    case Event::key: levels.back().key = parsed.get<std::string>(); break;
                    case Event::object_end:
                    case Event::array_end:
                        levels.pop_back();
                        valueDone();
                        break;
                    case Event::value: valueDone(); break;
                }
                return true;
            });
        (void)discarded;
    } catch (const OrderedJson::exception&) {
    }
    std::string path;
    for (const Level& level : levels) {
        if (level.array) {
            path += "[" + std::to_string(level.index) + "]";
        } else {
            if (!path.empty()) path += '.';
            path += level.key;
        }
    }
    return path.empty() ? "(document)" : path;
}

}  // namespace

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
    } catch (const OrderedJson::out_of_range&) {
        // The only range error of the parser: a number no double can hold (1e400).
        throw JsonError("invalid JSON: " + failurePath(text) +
                        ": a number beyond the range of a double");
    } catch (const OrderedJson::exception& error) {
        throw JsonError(std::string("invalid JSON: ") + error.what());
    }
}

std::string dumpJson(const OrderedJson& value, bool prettyPrint) {
    return value.dump(prettyPrint ? 4 : -1, ' ', false, OrderedJson::error_handler_t::replace);
}

namespace json_detail {

OrderedJson floatValue(double value, bool singlePrecision) {
    if (std::isnan(value)) return kNotANumber;
    if (std::isinf(value)) return value > 0 ? kInfinity : kNegativeInfinity;
    if (!singlePrecision) return value;
    // The shortest decimal form of the float, read back as a double, prints as that same form.
    char digits[32];
    const auto written = std::to_chars(digits, digits + sizeof digits, static_cast<float>(value));
    double shortest = value;
    std::from_chars(digits, written.ptr, shortest);
    return shortest;
}

double readNumber(const OrderedJson& json, const JsonPath& path) {
    if (json.is_string()) {
        const auto& name = json.get_ref<const std::string&>();
        if (name == kInfinity) return std::numeric_limits<double>::infinity();
        if (name == kNegativeInfinity) return -std::numeric_limits<double>::infinity();
        if (name == kNotANumber) return std::numeric_limits<double>::quiet_NaN();
    }
    if (!json.is_number()) path.fail("a number", json);
    return json.get<double>();
}

}  // namespace json_detail
}  // namespace engine

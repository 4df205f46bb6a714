/*
 * Keeps a typed key-value map in memory and stores it as one JSON object. Lookups and changes
 * reach the map through values(), which loads the file on first access. Changes mark the shared
 * state dirty, and save() writes the whole map back only then. stored() and readValue() mirror
 * each other: one wraps a value in a one-member object named after its kind, the other unwraps it.
 * Changes stay in memory until save(), and unload() drops those not yet saved.
 */
#include "engine/data/PlayerPrefs.h"

#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <variant>

#include "engine/data/JsonRecord.h"
#include "engine/log/Log.h"
#include "engine/platform/Application.h"
#include "engine/platform/AtomicFile.h"

namespace engine {
namespace {

using Value = std::variant<int, float, std::string>;

// An engaged but empty map means "loaded, holds nothing", which differs from a disengaged one:
// only the latter makes load() read the file.
struct PrefsState {
    std::optional<std::map<std::string, Value, std::less<>>> values;  // empty until loaded
    bool dirty = false;
};

PrefsState& state() {
    static PrefsState s;
    return s;
}

// Well-formed UTF-8 as JSON needs it: no overlong forms, no surrogates, nothing above U+10FFFF.
bool isUtf8(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        std::size_t length = 0;
        unsigned lowest = 0;
        if (lead < 0x80) {
            ++i;
            continue;
        }
        // 0xC0 and 0xC1 are left out because they could only start overlong forms; 0x80 to 0xBF
        // are continuation bytes and cannot lead.
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
            lowest = 0x80;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            lowest = 0x800;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            lowest = 0x10000;
        } else {
            return false;
        }
        if (i + length > text.size()) return false;
        // Keeps the payload bits of the lead byte: masks 0x1F, 0x0F and 0x07 for lengths 2, 3 and
        // 4. For E2 82 AC the code grows from 0x2 to 0x82 to 0x20AC.
        unsigned code = lead & (0xFF >> (length + 1));
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) return false;
            code = (code << 6) | (next & 0x3F);
        }
        // The lead byte alone does not rule these out: E0 80 80 decodes to 0, below 0x800, and F4
        // 90 80 80 to 0x110000.
        if (code < lowest || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return false;
        i += length;
    }
    return true;
}

constexpr std::string_view kHexDigits = "0123456789abcdef";

std::string toHex(std::string_view bytes) {
    std::string hex;
    hex.reserve(bytes.size() * 2);
    for (char c : bytes) {
        // Where char is signed, bytes from 0x80 up are negative and would give a wrong index
        // without this cast.
        const auto b = static_cast<unsigned char>(c);
        hex.push_back(kHexDigits[b >> 4]);
        hex.push_back(kHexDigits[b & 0x0F]);
    }
    return hex;
}

// Accepts only what toHex() produces: "ff00" gives the bytes 0xFF and 0x00, while upper-case
// digits or an odd length give nullopt. Empty text gives an empty string.
std::optional<std::string> fromHex(std::string_view hex) {
    if (hex.size() % 2 != 0) return std::nullopt;
    std::string bytes(hex.size() / 2, '\0');
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const auto high = kHexDigits.find(hex[2 * i]);
        const auto low = kHexDigits.find(hex[2 * i + 1]);
        if (high == std::string_view::npos || low == std::string_view::npos) return std::nullopt;
        bytes[i] = static_cast<char>((high << 4) | low);
    }
    return bytes;
}

// One stored value, {"int": 1}, {"float": 0.5}, {"string": "text"} or {"bytes": "ff00"}; what
// does not fit its kind throws JsonError.
Value readValue(const std::string& kind, const OrderedJson& json) {
    if (kind == "int") {
        int value = 0;
        readJsonValue(json, value);
        return value;
    }
    if (kind == "float") {
        float value = 0;
        readJsonValue(json, value);
        return value;
    }
    // The remaining kinds both hold text, so a value that is not a string fails here, even under
    // an unknown kind.
    std::string text;
    readJsonValue(json, text);
    if (kind == "string") return text;
    if (kind == "bytes") {
        if (auto bytes = fromHex(text)) return *std::move(bytes);
        throw JsonError("expected pairs of hexadecimal digits");
    }
    throw JsonError("unknown kind " + kind);
}

// Stored as {"key": {"int": 1}} so the type survives the round trip (1.0f and 1 differ).
void load() {
    auto& s = state();
    if (s.values) return;
    // Engaged before the file is opened, so a missing or unreadable file counts as loaded and is
    // not tried again until unload().
    s.values.emplace();
    std::ifstream in(PlayerPrefs::filePath(), std::ios::binary);
    if (!in) return;
    std::stringstream text;
    text << in.rdbuf();
    OrderedJson json;
    // A parse failure leaves json null, so the check below handles it together with a root that is
    // not an object.
    try {
        json = parseJson(text.str());
    } catch (const JsonError&) {
    }
    if (!json.is_object()) {
        Log::error("PlayerPrefs: {0} is not readable; starting empty",
                   PlayerPrefs::filePath().string());
        return;
    }
    // Each entry is caught on its own, so one bad entry does not cost the others. It is absent
    // from the map, so the next save that writes drops it from the file too.
    for (auto& [key, entry] : json.items()) {
        try {
            if (!entry.is_object() || entry.size() != 1) throw JsonError("not a stored value");
            (*s.values)[key] = readValue(entry.begin().key(), entry.begin().value());
        } catch (const JsonError& error) {
            Log::warning("PlayerPrefs: {0} is left out: {1}", key, error.what());
        }
    }
}

OrderedJson stored(const Value& value) {
    OrderedJson entry = OrderedJson::object();
    if (const int* i = std::get_if<int>(&value)) {
        entry["int"] = *i;
    } else if (const float* f = std::get_if<float>(&value)) {
        // The float codec writes infinities and NaN as strings, which readValue() turns back
        // through the same codec.
        entry["float"] = toJsonValue(*f);
    } else if (const auto& text = std::get<std::string>(value); isUtf8(text)) {
        entry["string"] = text;
    } else {
        // JSON strings hold Unicode only: other bytes are kept as they are, in hexadecimal.
        entry["bytes"] = toHex(text);
    }
    return entry;
}

// The dereference relies on load() leaving the map engaged on every return. The reference is valid
// until unload().
std::map<std::string, Value, std::less<>>& values() {
    load();
    return *state().values;
}

void set(std::string_view key, Value value) {
    if (!isUtf8(key)) {
        // A JSON member name holds Unicode only: such a key could never be saved.
        Log::error("PlayerPrefs: a key that is not UTF-8 text is refused; nothing is stored");
        return;
    }
    // Going through values() loads the file first; otherwise a set before any read would lose the
    // entries already stored.
    values()[std::string(key)] = std::move(value);
    state().dirty = true;
}

template <class T>
T get(std::string_view key, T fallback) {
    auto& v = values();
    auto it = v.find(key);
    if (it == v.end()) return fallback;
    // No conversion between kinds: a key holding the int 1 gives getFloat() its fallback, not 1.0.
    if (const T* typed = std::get_if<T>(&it->second)) return *typed;
    return fallback;
}

}  // namespace

std::filesystem::path PlayerPrefs::filePath() {
    return Application::persistentDataPath() / "prefs.json";
}

void PlayerPrefs::setInt(std::string_view key, int value) {
    set(key, value);
}
void PlayerPrefs::setFloat(std::string_view key, float value) {
    set(key, value);
}
void PlayerPrefs::setString(std::string_view key, std::string_view value) {
    set(key, std::string(value));
}
int PlayerPrefs::getInt(std::string_view key, int d) {
    return get<int>(key, d);
}
float PlayerPrefs::getFloat(std::string_view key, float d) {
    return get<float>(key, d);
}
std::string PlayerPrefs::getString(std::string_view key, std::string_view d) {
    return get<std::string>(key, std::string(d));
}
bool PlayerPrefs::hasKey(std::string_view key) {
    return values().contains(key);
}

void PlayerPrefs::deleteKey(std::string_view key) {
    auto& v = values();
    if (auto it = v.find(key); it != v.end()) {
        v.erase(it);
        state().dirty = true;
    }
}

// Marks the state dirty even when the map was already empty, so the next save() writes an empty
// object.
void PlayerPrefs::deleteAll() {
    values().clear();
    state().dirty = true;
}

bool PlayerPrefs::save() {
    auto& s = state();
    // A store that was never loaded has nothing to write, and a clean one matches its last load or
    // save; both count as success without touching the file.
    if (!s.values || !s.dirty) return true;
    std::string text;
    try {
        OrderedJson json = OrderedJson::object();
        for (const auto& [key, value] : *s.values) json[key] = stored(value);
        text = json.dump(2);
    } catch (const std::exception& e) {
        // Keys are the game's own text too: one that is not UTF-8 cannot be a JSON member.
        Log::error("PlayerPrefs: save failed: {0}", e.what());
        return false;
    }
    if (auto written = writeFileAtomically(filePath(), text, {.ownerOnly = true}); !written) {
        Log::error("PlayerPrefs: save failed: {0}", written.error());
        return false;
    }
    // Cleared only after the write succeeded, so a failed save is tried again by the next call.
    s.dirty = false;
    return true;
}

// Both parts are reset together: the map is read afresh later, and a leftover dirty flag would
// make save() rewrite it unchanged.
void PlayerPrefs::unload() {
    state().values.reset();
    state().dirty = false;
}

}  // namespace engine

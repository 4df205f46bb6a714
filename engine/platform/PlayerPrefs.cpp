/*
 * Keeps key-value settings in one process-wide map that is filled from a JSON file on first access
 * and written back by save(). Reads and changes go through values(), which loads first, so callers
 * need no set-up call. Changes stay in memory and raise a dirty flag, and save() does nothing
 * while that flag is down. unload() drops the map, so the next access reads the file again.
 */
#include "engine/platform/PlayerPrefs.h"

#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <variant>

#include <nlohmann/json.hpp>

#include "engine/log/Log.h"
#include "engine/platform/Application.h"
#include "engine/platform/AtomicFile.h"

namespace engine {
namespace {

using Value = std::variant<int, float, std::string>;

struct PrefsState {
    // Empty means "not read yet", which differs from a loaded map without entries; load() and
    // save() both rely on that.
    std::optional<std::map<std::string, Value, std::less<>>> values;  // empty until loaded
    bool dirty = false;
};

// A function-local static is built on first use, so code running during static initialisation can
// already reach it.
PrefsState& state() {
    static PrefsState s;
    return s;
}

// Stored as {"key": {"int": 1}} so the type survives the round trip (1.0f and 1 differ).
void load() {
    auto& s = state();
    if (s.values) return;
    // The map exists before the file is opened, so a missing or malformed file counts as loaded
    // and is not tried again until unload().
    s.values.emplace();
    std::ifstream in(PlayerPrefs::filePath(), std::ios::binary);
    if (!in) return;
    std::stringstream text;
    text << in.rdbuf();
    // With exceptions turned off, malformed text gives a discarded value, tested below, instead of
    // throwing.
    auto json = nlohmann::json::parse(text.str(), nullptr, false);
    if (json.is_discarded() || !json.is_object()) {
        Log::error("PlayerPrefs: {0} is not readable; starting empty",
                   PlayerPrefs::filePath().string());
        return;
    }
    for (auto& [key, entry] : json.items()) {
        // An entry that is not an object with exactly one member is skipped alone; the rest still
        // load.
        if (!entry.is_object() || entry.size() != 1) continue;
        auto it = entry.begin();
        // The member's name and its JSON type must agree: {"int": 1.5} is dropped, while {"float":
        // 1} is accepted as 1.0f.
        if (it.key() == "int" && it->is_number_integer())
            (*s.values)[key] = it->get<int>();
        else if (it.key() == "float" && it->is_number())
            (*s.values)[key] = it->get<float>();
        else if (it.key() == "string" && it->is_string())
            (*s.values)[key] = it->get<std::string>();
    }
}

std::map<std::string, Value, std::less<>>& values() {
    load();
    return *state().values;
}

// Raises the flag even when the stored value is the same. A key may change type, since the whole
// variant is replaced.
void set(std::string_view key, Value value) {
    values()[std::string(key)] = std::move(value);
    state().dirty = true;
}

// Nothing is converted between types: after setInt("a", 1), getFloat("a", 0.5f) returns 0.5f, just
// as for an absent key.
template <class T>
T get(std::string_view key, T fallback) {
    auto& v = values();
    auto it = v.find(key);
    if (it == v.end()) return fallback;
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
    // Deleting an absent key leaves the flag alone, so it causes no file write.
    if (auto it = v.find(key); it != v.end()) {
        v.erase(it);
        state().dirty = true;
    }
}

// Going through values() matters: on a map that was never loaded, save() would return early and
// the old file would keep its entries.
void PlayerPrefs::deleteAll() {
    values().clear();
    state().dirty = true;
}

bool PlayerPrefs::save() {
    auto& s = state();
    if (!s.values || !s.dirty) return true;
    nlohmann::json json = nlohmann::json::object();
    // Not a structured binding: lambdas may capture those only since C++20, and clang-tidy's
    // parser (clang 14) does not take it yet.
    for (const auto& entry : *s.values) {
        const auto& key = entry.first;
        std::visit(
            [&](const auto& v) {
                using T = std::decay_t<decltype(v)>;
                if constexpr (std::is_same_v<T, int>)
                    json[key] = {{"int", v}};
                else if constexpr (std::is_same_v<T, float>)
                    json[key] = {{"float", v}};
                else
                    json[key] = {{"string", v}};
            },
            entry.second);
    }
    std::string error;
    if (!writeFileAtomically(filePath(), json.dump(2), &error)) {
        Log::error("PlayerPrefs: save failed: {0}", error);
        return false;
    }
    // Lowered only after a successful write, so a failed save can be tried again with the same
    // changes.
    s.dirty = false;
    return true;
}

// Changes not yet saved are lost here.
void PlayerPrefs::unload() {
    state().values.reset();
    state().dirty = false;
}

}  // namespace engine

// The platform's key-value preference store: small values that outlive the app.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

/// Ints, floats and strings by key, kept in "prefs.json" of the persistent data directory.
/// Loaded on first use; save() writes a temporary file beside it and renames it over the old
/// one, so a crash leaves either the old or the new file whole, never half of one. A new file is
/// readable by its owner only; an existing one keeps its permissions. The engine saves at
/// shutdown as well.
///
/// Every value that is set comes back as it was: infinities and NaN included, and strings that
/// are not valid UTF-8 (they are stored as their bytes in hexadecimal). A key must be UTF-8
/// text; another one is refused with an error. A value in the file that does not fit its type
/// (an int beyond 32 bits, a float beyond float range) is left out with a warning when loaded.
///
/// Reading a key as a type other than the one it was stored with yields the default.
///
/// \code
///   engine::PlayerPrefs::setInt("SendEmail", 1);
///   engine::PlayerPrefs::save();
///   if (engine::PlayerPrefs::getInt("SendEmail") == 1) { ... }
/// \endcode
class PlayerPrefs {
public:
    /// Stores `value` under `key` in memory (save() writes it), replacing a value of any type. A
    /// key that is not UTF-8 is refused: an error is logged and nothing changes.
    /// @{
    static void setInt(std::string_view key, int value);
    static void setFloat(std::string_view key, float value);
    static void setString(std::string_view key, std::string_view value);
    /// @}
    /// The value stored under `key`, or `defaultValue` when there is none or it was stored as
    /// another type.
    /// @{
    [[nodiscard]] static int getInt(std::string_view key, int defaultValue = 0);
    [[nodiscard]] static float getFloat(std::string_view key, float defaultValue = 0.0f);
    [[nodiscard]] static std::string getString(std::string_view key,
                                               std::string_view defaultValue = {});
    /// @}
    /// Whether a value of any type is stored under `key`.
    [[nodiscard]] static bool hasKey(std::string_view key);
    /// Removes the value under `key` (nothing when there is none), or every value; save() makes
    /// it last.
    /// @{
    static void deleteKey(std::string_view key);
    static void deleteAll();

    /// @}
    /// Writes the store when it changed since the last save. False (and an error logged) when the
    /// file cannot be written; the old file then stays as it was. Never throws.
    static bool save();
    /// Forgets the values in memory; the next access reads the file again.
    static void unload();
    /// Where the store is kept: "prefs.json" in Application::persistentDataPath().
    [[nodiscard]] static std::filesystem::path filePath();
};

}  // namespace engine

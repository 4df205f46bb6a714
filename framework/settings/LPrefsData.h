// LPrefsData: the data record through which game code reads, writes and follows preferences.
#pragma once

#include <string>

#include "core/LBase_Data.h"

namespace lframe {

/// Obtain it as LData::Cache().PrefsData(). It holds nothing itself: every call goes to the
/// preferences record of the data cache (LData::Cache().PrefsData_Serialize()), loaded on first
/// use. Subscribe with LFrameExtension::SetChangeEvent(prefs, action, true, std::nullopt) (or
/// any id whose number is 0) to hear of every Set.
///
/// Every value comes back from the file as it was set, infinities and NaN of SetFloat included
/// (the file holds them as "Infinity", "-Infinity" and "NaN"). Strings are JSON text: bytes of a
/// SetString value that are not valid UTF-8 are saved as U+FFFD replacement characters.
///
/// \code
///   auto& prefs = lframe::LData::Cache().PrefsData();
///   prefs.SetInt("musicVolume", 80);
///   int volume = prefs.GetInt("musicVolume", 100);  // 80
/// \endcode
class LPrefsData : public LBase_Data {
public:
    LPrefsData() = default;

    void SetBool(const std::string& key, bool value);
    void SetInt(const std::string& key, int value);
    void SetFloat(const std::string& key, float value);
    void SetString(const std::string& key, const std::string& value);

    /// An existing key answers every type from its entry; `defaultValue` only for a key without
    /// one.
    [[nodiscard]] bool GetBool(const std::string& key, bool defaultValue);
    [[nodiscard]] int GetInt(const std::string& key, int defaultValue);
    [[nodiscard]] float GetFloat(const std::string& key, float defaultValue);
    [[nodiscard]] std::string GetString(const std::string& key, const std::string& defaultValue);

    /// Empties the preferences file. The entries stay in memory, so reads still answer from them
    /// and the next save writes them back.
    void DeleteAll();
};

}  // namespace lframe

// LPrefsData_Serialize: the stored preferences record, the file "PrefsData.json".
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/LOrderDictionary.h"
#include "settings/LBase_Serialize.h"
#include "settings/LPrefs_S.h"

namespace lframe {

/// The framework's own key-value preferences. Game code goes through LData::Cache().PrefsData()
/// (LPrefsData); this is the record behind it. Changes live in memory until the next save: at
/// app end and at every game restart, pretty-printed, and only when the record was loaded.
class LPrefsData_Serialize : public LBase_Serialize {
public:
    /// The entries as the file holds them; refilled from mPrefsDic just before every save.
    std::vector<std::shared_ptr<LPrefs_S>> mPrefs;
    /// The live entries by key, in order of first use. Not stored.
    LOrderDictionary<std::string, std::shared_ptr<LPrefs_S>> mPrefsDic{8};

    /// PrefsData.json directly in the persistent data directory.
    [[nodiscard]] std::string FilePath() const override;
    /// Indexes the loaded entries by key; of two entries with one key the first stays.
    void OnLoad() override;
    /// Refills mPrefs from mPrefsDic, in its order.
    void OnSave() override;
    /// Preferences may hold what a game keeps private: a new file is the owner's only.
    [[nodiscard]] bool IsOwnerOnly() const override { return true; }

    /// The entry of `key`, created with every slot at its default when absent.
    [[nodiscard]] std::shared_ptr<LPrefs_S> GetData(const std::string& key);

    // Each stores one slot of the key's entry, keeps the other three, and raises the change
    // event of id 0 of the preferences data record (LData::Cache().PrefsData()).
    void SetBool(const std::string& key, bool value);
    void SetInt(const std::string& key, int value);
    void SetFloat(const std::string& key, float value);
    void SetString(const std::string& key, const std::string& value);

    // The slot of an existing key, even one never set (then the slot's default, not
    // `defaultVal`); `defaultVal` only when the key has no entry. Reading creates no entry.
    [[nodiscard]] bool GetBool(const std::string& key, bool defaultVal) const;
    [[nodiscard]] int GetInt(const std::string& key, int defaultVal) const;
    [[nodiscard]] float GetFloat(const std::string& key, float defaultVal) const;
    [[nodiscard]] std::string GetString(const std::string& key,
                                        const std::string& defaultVal) const;

    LFRAME_SERIALIZE_FIELDS(LPrefsData_Serialize, mPrefs)
};

}  // namespace lframe

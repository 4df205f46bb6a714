// The preferences record: entries by key, typed slots, and the change event raised by every set.
#include "settings/LPrefsData_Serialize.h"

#include <optional>

#include "core/LData.h"
#include "core/LFrameExtension_Callbacks.h"
#include "settings/LDefine.h"
#include "settings/LPrefsData.h"

namespace lframe {
namespace {

// Keeps preferences in two forms: mPrefs, the list that is stored, and mPrefsDic, the index by key
// that every get and set uses. OnLoad builds the index from the list and OnSave rebuilds the list
// from the index. Setters change an entry in memory, then raise the change event on the LPrefsData
// object, where subscribers are registered; they do not write the file themselves.
void RaisePrefsChanged() {
    LFrameExtension::CallChangeEvent(LData::Cache().PrefsData(), std::nullopt);
}

}  // namespace

std::string LPrefsData_Serialize::FilePath() const {
    return LDefine::FullPath::Persistent::PrefsDataFilePath();
}

void LPrefsData_Serialize::OnLoad() {
    // Drops keys from an earlier load. List and index then share the same entries; null ones are
    // skipped and so vanish at the next save.
    mPrefsDic.Clear();
    for (const auto& entry : mPrefs) {
        if (entry) mPrefsDic.Add(entry->key, entry);
    }
}

void LPrefsData_Serialize::OnSave() {
    // GetData adds new entries to the index alone, so without this step they would be missing from
    // the JSON.
    mPrefs = mPrefsDic.Values();
}

// Creates a missing entry, so only setters use it; getters query the index directly and never add
// keys.
std::shared_ptr<LPrefs_S> LPrefsData_Serialize::GetData(const std::string& key) {
    if (auto found = mPrefsDic.GetValue(key)) return found;
    auto entry = std::make_shared<LPrefs_S>();
    // OnLoad indexes by this stored key.
    entry->key = key;
    mPrefsDic.Add(key, entry);
    return entry;
}

void LPrefsData_Serialize::SetBool(const std::string& key, bool value) {
    // Each type has its own slot: SetInt("a", 80) followed by SetBool("a", true) leaves
    // GetInt("a", 0) at 80.
    GetData(key)->boolValue = value;
    // Raised after the write, and even when the value is unchanged.
    RaisePrefsChanged();
}

void LPrefsData_Serialize::SetInt(const std::string& key, int value) {
    GetData(key)->intValue = value;
    RaisePrefsChanged();
}

void LPrefsData_Serialize::SetFloat(const std::string& key, float value) {
    GetData(key)->floatValue = value;
    RaisePrefsChanged();
}

void LPrefsData_Serialize::SetString(const std::string& key, const std::string& value) {
    GetData(key)->stringValue = value;
    RaisePrefsChanged();
}

bool LPrefsData_Serialize::GetBool(const std::string& key, bool defaultVal) const {
    const auto entry = mPrefsDic.GetValue(key);
    return entry ? entry->boolValue : defaultVal;
}

int LPrefsData_Serialize::GetInt(const std::string& key, int defaultVal) const {
    const auto entry = mPrefsDic.GetValue(key);
    return entry ? entry->intValue : defaultVal;
}

float LPrefsData_Serialize::GetFloat(const std::string& key, float defaultVal) const {
    const auto entry = mPrefsDic.GetValue(key);
    return entry ? entry->floatValue : defaultVal;
}

std::string LPrefsData_Serialize::GetString(const std::string& key,
                                            const std::string& defaultVal) const {
    const auto entry = mPrefsDic.GetValue(key);
    return entry ? entry->stringValue : defaultVal;
}

}  // namespace lframe

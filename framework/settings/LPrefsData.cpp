// LPrefsData forwards to the cached preferences record.
#include "settings/LPrefsData.h"

#include "core/LData.h"
#include "settings/LPrefsData_Serialize.h"
#include "settings/LSerialize.h"

namespace lframe {
namespace {

LPrefsData_Serialize& Prefs() {
    return *LData::Cache().PrefsData_Serialize();
}

}  // namespace

void LPrefsData::SetBool(const std::string& key, bool value) {
    Prefs().SetBool(key, value);
}
void LPrefsData::SetInt(const std::string& key, int value) {
    Prefs().SetInt(key, value);
}
void LPrefsData::SetFloat(const std::string& key, float value) {
    Prefs().SetFloat(key, value);
}
void LPrefsData::SetString(const std::string& key, const std::string& value) {
    Prefs().SetString(key, value);
}

bool LPrefsData::GetBool(const std::string& key, bool defaultValue) {
    return Prefs().GetBool(key, defaultValue);
}
int LPrefsData::GetInt(const std::string& key, int defaultValue) {
    return Prefs().GetInt(key, defaultValue);
}
float LPrefsData::GetFloat(const std::string& key, float defaultValue) {
    return Prefs().GetFloat(key, defaultValue);
}
std::string LPrefsData::GetString(const std::string& key, const std::string& defaultValue) {
    return Prefs().GetString(key, defaultValue);
}

// Loaded first: cleaning a record that was never loaded would leave the file as it was.
void LPrefsData::DeleteAll() {
    (void)Prefs();
    LSerialize::Clean<LPrefsData_Serialize>();
}

}  // namespace lframe

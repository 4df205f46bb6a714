// Where the settings file lives, and the accessors of the cached settings.
#include "settings/LSetting.h"

#include "engine/platform/Application.h"
#include "settings/LDefine.h"
#include "settings/LSerialize.h"
#include "tools/LTool_Path.h"

namespace lframe {
namespace {

// Locates the settings file and gives out parts of the one cached record. Each accessor passes a
// member pointer to PartOf, which has LSerialize load the record when none is cached yet and
// returns a pointer to that part. Once a file has been read, OnLoad pushes its folder names on to
// the path helpers. The AssetsPath functions use the same accessor, so they follow a reload.
template <class Part>
std::shared_ptr<Part> PartOf(Part LSetting::*part) {
    auto setting = LSerialize::Load<LSetting>(false);
    // Aliasing constructor: points at the member but shares ownership of the whole record.
    return std::shared_ptr<Part>(setting, &(setting.get()->*part));
}

}  // namespace

std::string LSetting::FilePath() const {
    return engine::Application::isAuthoring() ? LDefine::FullPath::Project::SettingFilePath()
                                              : LDefine::FullPath::Persistent::SettingFilePath();
}

// Uses the members directly: on a first load the record is not cached until this returns, so
// calling an accessor such as Assets() here would start another load and recurse.
void LSetting::OnLoad() {
    LBase_Serialize::OnLoad();
    LTool_Path::SetAssetFolders(mAssetSetting.BundleAssetPath, mAssetSetting.FilePath);
    LDefine::FullPath::Temporary::SetGameLogFolder(mCommonSetting.AppGameLogPath);
}

std::shared_ptr<CommonSetting> LSetting::Common() {
    return PartOf(&LSetting::mCommonSetting);
}
std::shared_ptr<AssetSetting> LSetting::Assets() {
    return PartOf(&LSetting::mAssetSetting);
}
std::shared_ptr<LogSetting> LSetting::Log() {
    return PartOf(&LSetting::mLogSetting);
}
std::shared_ptr<VerSionSetting> LSetting::Version() {
    return PartOf(&LSetting::mVerSionSetting);
}
std::shared_ptr<BuildSetting> LSetting::Build() {
    return PartOf(&LSetting::mBuildSetting);
}
std::shared_ptr<UISetting> LSetting::Form() {
    return PartOf(&LSetting::mFormSetting);
}

// The asset paths of the fixed names are views of these settings.
std::string LDefine::AssetsPath::Bundle() {
    return LSetting::Assets()->BundleAssetPath;
}
std::string LDefine::AssetsPath::Scenes() {
    return LSetting::Assets()->ScenesPath;
}
std::string LDefine::AssetsPath::File() {
    return LSetting::Assets()->FilePath;
}
std::string LDefine::AssetsPath::PackedSprite() {
    return LSetting::Assets()->PackedSprite;
}
std::string LDefine::AssetsPath::ArtAssets() {
    return LSetting::Assets()->ArtAssetPath;
}
std::string LDefine::AssetsPath::ObsoleteAssets() {
    return LSetting::Assets()->ObsoleteAssetPath;
}

}  // namespace lframe

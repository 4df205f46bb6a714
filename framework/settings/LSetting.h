// LSetting: the framework settings record, the file "FrameSetting.json".
#pragma once

#include <memory>
#include <string>

#include "settings/AssetSetting.h"
#include "settings/BuildSetting.h"
#include "settings/CommonSetting.h"
#include "settings/LBase_Serialize.h"
#include "settings/LogSetting.h"
#include "settings/UISetting.h"
#include "settings/VerSionSetting.h"

namespace lframe {

/// The framework settings. The app only reads them: the frame root loads the record once at
/// start-up, and the static accessors return parts of that same cached record.
///
/// Every sub-record is always present: one that the file lacks has its defaults, and so has each
/// of its members that the file lacks.
///
/// \code
///   if (lframe::LSetting::Common()->UseRecordLog) { ... }
///   const auto layer = lframe::LSetting::Form()->GetLayerInfo(form.FormLayer);
/// \endcode
class LSetting : public LBase_Serialize {
public:
    /// Master switch: when false the frame root starts no module.
    bool UseFrame = true;
    CommonSetting mCommonSetting;
    AssetSetting mAssetSetting;
    LogSetting mLogSetting;
    VerSionSetting mVerSionSetting;
    BuildSetting mBuildSetting;
    UISetting mFormSetting;

    /// The project copy in the authoring environment, the persistent copy elsewhere.
    [[nodiscard]] std::string FilePath() const override;
    /// Hands the asset folders to the path tools and the log folder name to the fixed names,
    /// which both sit below the settings.
    void OnLoad() override;
    /// The settings can hold the FTP password: a new file is the owner's only.
    [[nodiscard]] bool IsOwnerOnly() const override { return true; }

    // Each loads the record on first use (LSerialize::Load<LSetting>(false)). The pointer keeps
    // the record alive, so it stays valid even after a reload replaced the cached record.
    [[nodiscard]] static std::shared_ptr<CommonSetting> Common();
    [[nodiscard]] static std::shared_ptr<AssetSetting> Assets();
    [[nodiscard]] static std::shared_ptr<LogSetting> Log();
    [[nodiscard]] static std::shared_ptr<VerSionSetting> Version();
    [[nodiscard]] static std::shared_ptr<BuildSetting> Build();
    [[nodiscard]] static std::shared_ptr<UISetting> Form();

    LFRAME_SERIALIZE_FIELDS(LSetting, UseFrame, mCommonSetting, mAssetSetting, mLogSetting,
                            mVerSionSetting, mBuildSetting, mFormSetting)
};

}  // namespace lframe

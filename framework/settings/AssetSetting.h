// AssetSetting: the settings file's project asset folders and asset load mode.
#pragma once

#include <string>

#include "engine/data/JsonRecord.h"
#include "settings/AssetReference.h"
#include "settings/LAssetLoad_T.h"

namespace lframe {

/// Read through LSetting::Assets(). The folders are project paths of the authoring environment.
class AssetSetting {
public:
    std::string ObsoleteAssetPath = "Assets/UnusedData";
    std::string ArtAssetPath = "Assets/ArtData";
    std::string BundleAssetPath = "Assets/BundleData";
    std::string FilePath = "Assets/FileData";
    std::string ScenesPath = "Assets/BundleData/Scenes";
    std::string PackedSprite = "Assets/ArtData/Res_UI";
    /// Development build: the resource start-up wipes and re-unpacks the persistent asset data.
    bool IsDevelopVersion = true;
    /// Identifier of the default font asset in the authoring environment.
    std::string DefaultFontGUID;
    /// The default font, filled in by the authoring environment only; none elsewhere.
    AssetReference DefaultFont;

    /// The stored load mode in the authoring environment; Update everywhere else, whatever the
    /// file says (an installed app only ever loads updated bundles).
    [[nodiscard]] LAssetLoad_T AssetLoadType() const;
    void SetAssetLoadType(LAssetLoad_T value) noexcept { _AssetLoadType = value; }
    /// True outside the authoring environment; inside it, false only for Develop.
    [[nodiscard]] bool UseAssetBundle() const;

private:
    LAssetLoad_T _AssetLoadType = LAssetLoad_T::Update;

public:
    ENGINE_JSON_FIELDS(AssetSetting, _AssetLoadType, ObsoleteAssetPath, ArtAssetPath,
                       BundleAssetPath, FilePath, ScenesPath, PackedSprite, IsDevelopVersion,
                       DefaultFontGUID, DefaultFont)
};

}  // namespace lframe

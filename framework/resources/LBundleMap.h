// LBundleMap: which resource bundle holds each asset, the record of "BundleMap.json".
#pragma once

#include <string>
#include <vector>

#include "core/LOrderDictionary.h"
#include "settings/LBase_Serialize.h"

namespace lframe {

/// The asset-to-bundle map that `lframe bundle build` writes. Obtain it through the store,
/// `LSerialize::Load<LBundleMap>(false)`, which reads it once and keeps it until the resource
/// module reloads it after a version update.
///
/// The file is the persistent copy (AssetData/File/BundleMap.json under the persistent data
/// directory, unpacked from "File.zip" or downloaded by an update); in the authoring environment
/// with a load type other than Update, the project copy under _Developer. A missing or empty
/// file is an empty map; a text that does not parse is an empty map with the store's warning.
/// Names are compared exactly; the first entry of a name wins, and each later one is skipped
/// with the warning "Key is exist {0} current Bundle = {1}" (asset name, skipped bundle).
///
/// \code
///   auto map = lframe::LSerialize::Load<lframe::LBundleMap>(false);
///   std::string bundle = map->GetBundleName("ui/Login");   // "ui.b", or "" when unknown
/// \endcode
class LBundleMap : public LBase_Serialize {
public:
    /// One entry of the file: asset name `a` in bundle `b`.
    struct BundleMapInfo {
        std::string a;
        std::string b;
        ENGINE_JSON_FIELDS(BundleMapInfo, a, b)
    };

    /// The entries in file order; the only stored field.
    std::vector<BundleMapInfo> mMaps;
    /// Asset name to bundle name, built from mMaps after each load; not stored.
    LOrderDictionary<std::string, std::string> mBundleDic{8};

    [[nodiscard]] std::string FilePath() const override;
    /// Rebuilds mBundleDic.
    void OnLoad() override;
    /// Rebuilds mBundleDic from mMaps (the first entry of a name wins).
    void InitBundleNameDic();
    /// The bundle holding `assetName`, or the empty text.
    [[nodiscard]] std::string GetBundleName(const std::string& assetName) const;

    LFRAME_SERIALIZE_FIELDS(LBundleMap, mMaps)
};

}  // namespace lframe

// LAssetBundleVersionInfo: the resource list "VersionResList.json" — a version and every file of
// it with its MD5 — and the comparison of a server's list against the device's.
#pragma once

#include <string>
#include <vector>

#include "settings/LBase_Serialize.h"
#include "update/LVersionInfo.h"
#include "update/UpdateAssetInfo.h"

namespace lframe {

/// The device's copy lives in the persistent file directory
/// (LDefine::FullPath::Persistent::VersionResListFilePath()) and is loaded through LSerialize;
/// a missing, empty or unreadable file gives an empty list of version 0.0.0.0 (an unreadable
/// one with the store's warning). A server's copy is read from its JSON text.
///
/// \code
///   auto local = lframe::LSerialize::Load<lframe::LAssetBundleVersionInfo>(false);
///   auto server = lframe::LSerialize::LoadFromJson<lframe::LAssetBundleVersionInfo>(text);
///   std::vector<lframe::UpdateAssetInfo> fetch, remove;
///   local->FillUpdateAssets(*server, fetch, remove);
/// \endcode
class LAssetBundleVersionInfo : public LBase_Serialize {
public:
    /// The version the list describes.
    LVersionInfo mVersion;
    /// One entry per file, in list order.
    std::vector<UpdateAssetInfo> mUpdateAssetInfoList;

    /// Always the local list in the persistent file directory.
    [[nodiscard]] std::string FilePath() const override;

    /// Appends to `updateList` every server entry that this list lacks or holds with another
    /// md5, and to `delList` every entry of this list that the server lacks. Names and md5 texts
    /// are compared exactly; each server entry matches at most one local entry (a second local
    /// entry of one name is deleted). Logs "Delete Asset " and "Update Asset " with the sizes of
    /// the two lists afterwards (they are appended to, not emptied).
    void FillUpdateAssets(const LAssetBundleVersionInfo& serverInfo,
                          std::vector<UpdateAssetInfo>& updateList,
                          std::vector<UpdateAssetInfo>& delList) const;
    /// Removes the first entry named exactly `assetName`; nothing when there is none.
    void RemoveAsset(const std::string& assetName);

    LFRAME_SERIALIZE_FIELDS(LAssetBundleVersionInfo, mVersion, mUpdateAssetInfoList)
};

}  // namespace lframe

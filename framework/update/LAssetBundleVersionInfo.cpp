// The resource list's file and the split of a server list into files to fetch and to delete.
#include "update/LAssetBundleVersionInfo.h"

#include <algorithm>

#include "engine/log/Log.h"
#include "settings/LDefine.h"

namespace lframe {

std::string LAssetBundleVersionInfo::FilePath() const {
    return LDefine::FullPath::Persistent::VersionResListFilePath();
}

void LAssetBundleVersionInfo::FillUpdateAssets(const LAssetBundleVersionInfo& serverInfo,
                                               std::vector<UpdateAssetInfo>& updateList,
                                               std::vector<UpdateAssetInfo>& delList) const {
    // A working copy that shrinks with each match, so what is left after the loop is what the
    // device lacks. With local a(1), b(2), c(3) and server a(1), b(9), d(4), the update list gets
    // b(9) and then d(4), and the delete list gets c(3).
    std::vector<UpdateAssetInfo> remaining = serverInfo.mUpdateAssetInfoList;
    for (const UpdateAssetInfo& local : mUpdateAssetInfoList) {
        const auto found =
            std::find_if(remaining.begin(), remaining.end(),
                         [&](const UpdateAssetInfo& s) { return s.filename == local.filename; });
        if (found == remaining.end()) {
            delList.push_back(local);
            continue;
        }
        // The server's entry is queued, not the local one, so the list carries the new md5. The
        // copy must be made before the erase below, which invalidates the iterator.
        if (found->md5 != local.md5) updateList.push_back(*found);
        remaining.erase(found);
    }
    updateList.insert(updateList.end(), remaining.begin(), remaining.end());
    engine::Log::info("Delete Asset " + std::to_string(delList.size()));
    engine::Log::info("Update Asset " + std::to_string(updateList.size()));
}

void LAssetBundleVersionInfo::RemoveAsset(const std::string& assetName) {
    const auto found =
        std::find_if(mUpdateAssetInfoList.begin(), mUpdateAssetInfoList.end(),
                     [&](const UpdateAssetInfo& entry) { return entry.filename == assetName; });
    // Erasing end() is undefined, hence the test. Only the list in memory changes; nothing is
    // saved here.
    if (found != mUpdateAssetInfoList.end()) mUpdateAssetInfoList.erase(found);
}

}  // namespace lframe

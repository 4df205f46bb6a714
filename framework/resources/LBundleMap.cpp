// LBundleMap: the map file's place and the name dictionary built from its entries.
#include "resources/LBundleMap.h"

#include "engine/log/Log.h"
#include "engine/platform/Application.h"
#include "settings/LDefine.h"
#include "settings/LSetting.h"

namespace lframe {

std::string LBundleMap::FilePath() const {
    // The project keeps its own copy while authoring from the project's bundles; an Update run
    // (and every device) reads the copy that unpacking and updates write.
    if (engine::Application::isAuthoring() &&
        LSetting::Assets()->AssetLoadType() != LAssetLoad_T::Update)
        return LDefine::FullPath::Project::BundleMapFilePath();
    return LDefine::FullPath::Persistent::BundleMapFilePath();
}

void LBundleMap::OnLoad() {
    InitBundleNameDic();
}

void LBundleMap::InitBundleNameDic() {
    mBundleDic.Clear();
    for (const BundleMapInfo& info : mMaps) {
        if (mBundleDic.ContainsKey(info.a)) {
            engine::Log::warning("Key is exist {0} current Bundle = {1}", info.a, info.b);
            continue;
        }
        mBundleDic.Add(info.a, info.b);
    }
}

std::string LBundleMap::GetBundleName(const std::string& assetName) const {
    std::string bundleName;
    mBundleDic.TryGetValue(assetName, bundleName);
    return bundleName;
}

}  // namespace lframe

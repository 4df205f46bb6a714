// The asset load mode as the running app sees it.
#include "settings/AssetSetting.h"

#include "engine/platform/Application.h"

namespace lframe {

LAssetLoad_T AssetSetting::AssetLoadType() const {
    return engine::Application::isAuthoring() ? _AssetLoadType : LAssetLoad_T::Update;
}

bool AssetSetting::UseAssetBundle() const {
    return !engine::Application::isAuthoring() || _AssetLoadType != LAssetLoad_T::Develop;
}

}  // namespace lframe

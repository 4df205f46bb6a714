/*
 * Takes one asset through its whole life, from request to release, and logs both ends. The start
 * hook subscribes to the framework's start event, whose handler builds an object carrying this
 * component; the component's start then launches one frame task that does the rest in order across
 * several frames.
 */
#include "front/DemoAssets.h"

#include <string>

#include "core/LFrame.h"
#include "diagnostics/LFrameAnalyse.h"
#include "engine/assets/TextAsset.h"
#include "engine/log/Log.h"
#include "engine/object/SceneObject.h"
#include "front/DemoUpdate.h"
#include "resources/LResource.h"

namespace front {

void DemoAssets::install() {
    lframe::LFrame::OnStartGame += lframe::FrameAction<>(&DemoAssets::onStartGame);
}

void DemoAssets::onStartGame() {
    auto object = engine::SceneObject::create("DemoAssets");
    // The task started below waits across frames, so its object has to outlive a scene switch that
    // happens meanwhile.
    object->keepAliveAcrossScenes();
    object->addComponent<DemoAssets>();
}

void DemoAssets::onStart() {
    startTask(showAsset());
}

engine::FrameTask DemoAssets::showAsset() {
    // An update may replace the bundle the asset comes from: it runs first.
    co_await DemoUpdate::run();
    lframe::LResource& resource = lframe::LFrame::Resource();
    const auto request = resource.LoadAssetAsync(kAssetName);
    co_await *request;
    if (const engine::Ref<engine::TextAsset> text = request->LoadAsset<engine::TextAsset>()) {
        // Line ends at the tail would break up the log line: "Hi\r\n" is logged as "Hi".
        std::string line = text->text();
        while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
        engine::Log::info("DemoAssets: loaded {0} from {1}: \"{2}\" ({3} bundles in use)",
                          kAssetName, request->BundleObject->BundleName, line,
                          lframe::LFrameAnalyse::mAssetBundleCount);
    }
    co_await engine::WaitForSeconds{kHoldSeconds};
    resource.ReleaseAsset(kAssetName);
    engine::Log::info("DemoAssets: released {0} ({1} bundles in use)", kAssetName,
                      lframe::LFrameAnalyse::mAssetBundleCount);
}

}  // namespace front

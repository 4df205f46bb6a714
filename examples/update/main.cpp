// A version update: the game brings its bundles up to the version an asset server announces,
// then loads the text of the news bundle, which the new version changed.
//   update [--frames N] -- SERVER_URL      (http://127.0.0.1:8080/, as README.md serves it)
// The packaged data is a development build (IsDevelopVersion): every start unpacks the packaged
// files again, so each run updates from the packaged version.
#include <cstdio>
#include <string>

#include "ExampleRun.h"
#include "core/LFrame.h"
#include "engine/assets/TextAsset.h"
#include "engine/object/Behaviour.h"
#include "engine/object/SceneObject.h"
#include "resources/LAssetRequest.h"
#include "resources/LResource.h"
#include "settings/LSetting.h"
#include "update/LVersionUpdate.h"

namespace {

std::string gServer;

// The update asks before it deletes or downloads anything; a game shows a dialog here.
void askPlayer(lframe::FrameAction<> confirm, lframe::FrameAction<> cancel) {
    static_cast<void>(cancel);  // cancelling quits the app and leaves the device as it was
    engine::Log::info("{0} files to download, {1} to delete: confirming",
                      lframe::LVersionUpdate::mUpdateAssets.size(),
                      lframe::LVersionUpdate::mDeleteAssets.size());
    confirm.Invoke();
}

class Updater : public engine::Behaviour {
protected:
    void onStart() override { startTask(update()); }

private:
    engine::FrameTask update() {
        lframe::LResource& resource = lframe::LFrame::Resource();
        resource.OnVersionUpdate =
            lframe::FrameAction<lframe::FrameAction<>, lframe::FrameAction<>>(&askPlayer);
        // Ends when the device is on the server's version, or when the update cannot be had
        // (no server, a broken file): then the game goes on with the bundles it has.
        co_await lframe::LVersionUpdate::WaitAssetsUpdate();

        const auto news = resource.LoadAssetAsync("news/Today");
        co_await *news;
        if (const auto text = news->LoadAsset<engine::TextAsset>()) {
            const std::string line = text->text().substr(0, text->text().find('\n'));
            engine::Log::info("news/Today from {0}: {1}", news->BundleObject->BundleName, line);
            example::makeLabel(line);  // the example's picture
            example::markScreenshot();
        }
        resource.ReleaseAsset("news/Today");
        engine::Application::quit();
    }
};

void start() {
    // The server's address, in memory only: the settings file is not written.
    lframe::LSetting::Version()->HttpServerAssetRootUrl = gServer;
    engine::SceneObject::create("Updater")->addComponent<Updater>();
}

}  // namespace

int main(int argc, char** argv) {
    const example::RunOptions options = example::parseRunOptions(argc, argv, 600);
    if (options.rest.size() != 1) {
        std::fprintf(stderr, "usage: %s [--frames N] -- SERVER_URL\n", argv[0]);
        return 2;
    }
    gServer = options.rest.front();
    engine::Engine engine(example::exampleConfig(options));
    const int code = example::runFrames(
        engine, options, [] { lframe::LFrame::OnStartGame += lframe::FrameAction<>(&start); });
    engine.shutdown();
    return code;
}

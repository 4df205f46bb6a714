// Loading assets from bundles and giving them back. assets/ holds three bundles: words (a text),
// cards (an object template) and art (the sprite the card shows, so cards depends on art). The
// tour loads a text, makes a card, gives both back and asks for an asset that does not exist,
// printing how many bundles are loaded after each step.
#include <string>

#include "ExampleRun.h"
#include "core/LFrame.h"
#include "diagnostics/LFrameAnalyse.h"
#include "engine/assets/Sprite.h"
#include "engine/assets/TextAsset.h"
#include "engine/object/Behaviour.h"
#include "engine/object/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "resources/LAssetRequest.h"
#include "resources/LResource.h"

namespace {

void report(const std::string& step) {
    engine::Log::info("{0} ({1} bundles loaded)", step, lframe::LFrameAnalyse::mAssetBundleCount);
}

class AssetTour : public engine::Behaviour {
protected:
    void onStart() override { startTask(tour()); }

private:
    engine::FrameTask tour() {
        lframe::LResource& resource = lframe::LFrame::Resource();

        // A text asset: its bundle (words.b) opens on a worker; the request is a wait condition.
        const auto greeting = resource.LoadAssetAsync("words/Greeting");
        co_await *greeting;
        if (const auto text = greeting->LoadAsset<engine::TextAsset>())
            report("words/Greeting says: " + text->text().substr(0, text->text().find('\n')));

        // An object template: LoadAsset<SceneObject> makes a clone. Its sprite is in art.b,
        // which the manifest names as a dependency of cards.b, so both load.
        const auto card = resource.LoadAssetAsync("cards/Card");
        co_await *card;
        const engine::Ref<engine::SceneObject> cardObject = card->LoadAsset<engine::SceneObject>();
        engine::Ref<engine::Sprite> star;
        if (const auto* image = cardObject ? cardObject->getComponent<engine::Image>() : nullptr)
            star = image->sprite();
        report("made a card showing " + (star ? star->assetName() : std::string("no sprite")));
        // On a canvas, under a caption, for the example's picture (--screenshot, --window).
        const engine::Ref<engine::Text> caption =
            example::makeLabel("cards/Card from cards.b, its sprite from art.b", 0.85f);
        if (cardObject) cardObject->transform().setParent(caption->transform().parent(), false);
        example::markScreenshot();
        co_await engine::WaitForSeconds{1.0};

        // Giving back: a bundle without users unloads, and so do its dependencies.
        resource.ReleaseAsset("words/Greeting");
        report("gave back words/Greeting");
        if (cardObject) engine::destroy(*cardObject);
        resource.ReleaseAsset("cards/Card");
        co_await engine::NextFrame{};
        report("gave back cards/Card");
        // Handles to a bundle's assets read as absent once it is unloaded.
        engine::Log::info("the sprite handle is {0}", star ? "still live" : "absent");

        // An asset no bundle holds: the framework warns, and the request yields nothing.
        const auto missing = resource.LoadAssetAsync("words/Missing");
        co_await *missing;
        if (!missing->LoadAsset<engine::TextAsset>()) report("words/Missing: nothing");
        engine::Application::quit();
    }
};

void startTour() {
    engine::SceneObject::create("AssetTour")->addComponent<AssetTour>();
}

}  // namespace

int main(int argc, char** argv) {
    const example::RunOptions options = example::parseRunOptions(argc, argv, 300);
    engine::Engine engine(example::exampleConfig(options));
    // The framework's resource module is ready once the frame root raises OnStartGame.
    const int code = example::runFrames(
        engine, options, [] { lframe::LFrame::OnStartGame += lframe::FrameAction<>(&startTour); });
    engine.shutdown();
    return code;
}

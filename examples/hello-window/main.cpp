// A scene, a camera, a sprite and a label. The first scene (data/Scenes/Hello.scene) holds an
// orthographic camera, a sprite renderer showing art/Smiley (assets/art/Smiley.png, 16 texels per
// world unit as its sprite sheet file says) that spins, and a label on a canvas. The scene's logic
// asks the resource module for the sprite, which opens its bundle: from then on the renderer
// finds it and draws it. Headless by default; --window shows it, --screenshot FILE.png keeps it.
#include <cmath>

#include "ExampleRun.h"
#include "core/LFrame.h"
#include "engine/assets/ComponentRegistration.h"
#include "engine/assets/Sprite.h"
#include "engine/object/Behaviour.h"
#include "engine/object/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "resources/LAssetRequest.h"
#include "resources/LResource.h"
#include "scenes/LBase_SceneLogic.h"

namespace {

/// Turns its object about the camera's axis (z), anticlockwise as seen from the camera.
class Spin : public engine::Behaviour {
public:
    float degreesPerSecond = 90.0f;

protected:
    void onUpdate() override {
        angle_ = std::fmod(angle_ + degreesPerSecond * engine::Time::deltaTime(), 360.0f);
        transform().setLocalEulerAngles({0.0f, 0.0f, angle_});
    }

private:
    float angle_ = 0.0f;
};

ENGINE_COMPONENT(Spin) {
    type.field("degreesPerSecond", &Spin::degreesPerSecond);
}

/// The first scene's logic: opens the sprite's bundle and says where the camera sees it.
/// `smiley` is the scene file's reference to the sprite renderer ({"ref": 3}).
class HelloScene : public lframe::LBase_SceneLogic {
public:
    engine::Ref<engine::SpriteRenderer> smiley;

protected:
    void OnSceneLogicStart() override { startTask(openArt()); }

private:
    // The request counts a user of art.b, which keeps it open for as long as this scene runs; a
    // game gives it back with ReleaseAsset("art/Smiley") when it no longer shows the sprite.
    engine::FrameTask openArt() {
        const auto request = lframe::LFrame::Resource().LoadAssetAsync("art/Smiley");
        co_await *request;
        // The renderer looks sprites up by name in the open bundles every frame.
        const engine::Ref<engine::Sprite> sprite = engine::findLoadedSprite("art/Smiley");
        if (!sprite) {
            engine::Log::error("hello: no sprite art/Smiley in the open bundles");
            co_return;
        }
        const glm::vec2 size = sprite->rect().size();
        const float across = size.x / sprite->pixelsPerUnit();
        engine::Log::info("hello: art/Smiley is {0}x{1} texels, {2} world units across", size.x,
                          size.y, across);

        const engine::Camera* camera = engine::Camera::main();
        if (camera == nullptr || !smiley) co_return;
        const glm::vec3 centre = smiley->transform().position();
        const glm::vec3 at = camera->worldToScreenPoint(centre);
        const glm::vec3 edge = camera->worldToScreenPoint(centre + glm::vec3(across, 0, 0));
        engine::Log::info("hello: the camera sees it at {0}, {1}, {2} pixels across", at.x, at.y,
                          edge.x - at.x);
    }
};

ENGINE_COMPONENT(HelloScene) {
    type.field("smiley", &HelloScene::smiley);
}

}  // namespace

int main(int argc, char** argv) {
    const example::RunOptions options = example::parseRunOptions(argc, argv, 120);
    engine::Engine engine(example::exampleConfig(options));
    const int code = example::runFrames(engine, options);
    engine.shutdown();
    return code;
}

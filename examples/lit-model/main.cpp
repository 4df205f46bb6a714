// A 3D scene with a lit animated model. The first scene (data/Scenes/Model.scene) holds a
// perspective camera and a directional light with soft shadows; its logic makes a ground plane
// in code and puts a copy of the model assets/models/Door.gltf (a skinned door with a knocker)
// on it, whose animator plays the controller assets/anim/Door.controller: the model's own clip
// Knock, then Swing, which loops. The model and its controller come from two bundles, models.b
// and anim.b (the controller refers to the model's clip, so anim.b depends on models.b).
#include <memory>
#include <string>

#include "ExampleRun.h"
#include "core/LFrame.h"
#include "engine/assets/ComponentRegistration.h"
#include "engine/assets/Instantiate.h"
#include "engine/media/MediaAssets.h"
#include "engine/media/animation/Animator.h"
#include "engine/media/animation/AnimatorController.h"
#include "engine/object/Behaviour.h"
#include "engine/object/SceneObject.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/MeshShapes.h"
#include "engine/render/Shader.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "resources/LAssetRequest.h"
#include "resources/LResource.h"
#include "scenes/LBase_SceneLogic.h"

namespace {

/// Logs each state the animator enters.
class StateLog : public engine::Behaviour {
public:
    engine::Ref<engine::Animator> animator;

protected:
    void onLateUpdate() override {
        if (!animator) return;
        const engine::AnimatorStateInfo info = animator->getCurrentAnimatorStateInfo(0);
        for (const char* name : {"Knock", "Swing"}) {
            if (!info.isName(name) || shown_ == name) continue;
            shown_ = name;
            engine::Log::info("lit-model: the door plays {0} at {1} s", shown_,
                              engine::Time::time());
            if (shown_ == "Swing") example::markScreenshot();  // the example's picture
        }
    }

private:
    std::string shown_;
};

/// The first scene's logic: the ground, the model and its controller.
class ModelStage : public lframe::LBase_SceneLogic {
protected:
    void OnSceneLogicStart() override {
        makeGround();
        startTask(placeDoor());
    }

private:
    void makeGround() {
        auto grass = std::make_shared<engine::Material>(engine::Shader::find("Standard"));
        grass->setColor(engine::Color{0.49f, 0.55f, 0.40f, 1.0f});
        engine::Ref<engine::SceneObject> ground = engine::SceneObject::create("Ground");
        ground->transform().setLocalScale({12, 1, 12});
        ground->addComponent<engine::MeshFilter>()->mesh = engine::MeshShapes::makePlane();
        ground->addComponent<engine::MeshRenderer>()->setSharedMaterial(grass);
    }

    engine::FrameTask placeDoor() {
        lframe::LResource& resource = lframe::LFrame::Resource();
        // The model's template: loading it copies it into the scene (an instance of its nodes,
        // with their renderers, the skin's bones and the animator).
        const auto model = resource.LoadAssetAsync("models/Door");
        co_await *model;
        const engine::Ref<engine::SceneObject> door = model->LoadAsset<engine::SceneObject>();
        if (!door) co_return;  // the resource module has logged why
        // The clips drive the door's own rotation about its hinge, so it is placed through a
        // frame: turned to show its front (the side the knocker is on) to the camera.
        engine::Ref<engine::SceneObject> frame = engine::SceneObject::create("Door Frame");
        frame->transform().setPosition({-0.5f, 0.0f, 0.0f});
        frame->transform().setEulerAngles({0.0f, 160.0f, 0.0f});
        door->transform().setParent(&frame->transform(), false);
        int meshes = 0;
        for (engine::SkinnedMeshRenderer* r :
             door->getComponentsInChildren<engine::SkinnedMeshRenderer>())
            meshes += r != nullptr;
        engine::Log::info("lit-model: placed {0} with {1} skinned mesh renderers", door->name(),
                          meshes);

        const auto controller = resource.LoadAssetAsync("anim/Door");
        co_await *controller;
        const engine::Ref<engine::Asset> asset = controller->LoadAsset<engine::Asset>();
        const auto* loaded = dynamic_cast<const engine::AnimatorControllerAsset*>(asset.get());
        engine::Animator* animator = door->getComponentInChildren<engine::Animator>();
        if (loaded == nullptr || animator == nullptr) {
            engine::Log::error("lit-model: no door controller, or no animator on the door");
            co_return;
        }
        animator->setRuntimeAnimatorController(loaded->value());
        sceneObject().addComponent<StateLog>()->animator = animator;
    }
};

ENGINE_COMPONENT(ModelStage) {}

}  // namespace

int main(int argc, char** argv) {
    const example::RunOptions options = example::parseRunOptions(argc, argv, 240);
    engine::Engine engine(example::exampleConfig(options));
    const int code = example::runFrames(engine, options);
    engine.shutdown();
    return code;
}

// The camera module: the UI cameras it makes, the main camera it remembers, the listener that
// follows it, and facing the camera.
#include <gtest/gtest.h>
#include <glm/gtc/epsilon.hpp>

#include "core/LFrame.h"
#include "engine/media/audio/AudioListener.h"
#include "engine/physics/PhysicsRaycaster.h"
#include "engine/render/Camera.h"
#include "support/FrameTestSupport.h"
#include "ui/LCamera.h"

namespace lframe::test {
namespace {

class LCameraTest : public FrameFixture {
protected:
    // MainCamera is static and would carry a camera of one test into the next. This destructor
    // runs before that of the base fixture, so the reference is dropped first.
    ~LCameraTest() override { LCamera::MainCamera.reset(); }
};

TEST_F(LCameraTest, CreateCameraMakesEachKindConfigured) {
    struct Case {
        ECameraType type;
        const char* name;
        float depth;
        float orthographicSize;
        float farClip;
    };
    const Case cases[] = {{ECameraType::UI, "UI_Camera", 100, 5, 1000},
                          {ECameraType::UI_3D, "WorldSpaceCamera", 99, 5, 10}};
    auto parent = engine::SceneObject::create("Root");
    // Moves the parent off the origin so that the two ways of attaching differ: keeping the world
    // position would give the camera a local position of (-10, 0, 0) instead of zero.
    parent->transform().setPosition({10, 0, 0});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Ref<engine::Camera> camera = LCamera::CreateCamera(c.type, &parent->transform());
        ASSERT_TRUE(camera);
        EXPECT_EQ(camera->sceneObject().name(), c.name);
        EXPECT_EQ(camera->sceneObject().parent(), parent.get());
        EXPECT_EQ(camera->transform().localPosition(), glm::vec3(0));  // local placement kept
        // 32 is 1 << 5, the bit of the UI layer alone.
        EXPECT_EQ(camera->cullingMask, 32);
        EXPECT_EQ(camera->clearFlags, engine::CameraClearFlags::Depth);
        EXPECT_FLOAT_EQ(camera->depth, c.depth);
        EXPECT_TRUE(camera->orthographic);
        EXPECT_FLOAT_EQ(camera->orthographicSize, c.orthographicSize);
        EXPECT_FLOAT_EQ(camera->farClipPlane, c.farClip);
    }
    // Without a parent the camera becomes a root object.
    engine::Ref<engine::Camera> top = LCamera::CreateCamera(ECameraType::UI, nullptr);
    EXPECT_EQ(top->sceneObject().parent(), nullptr);
}

TEST_F(LCameraTest, StartAddsOneListenerAndTakesTheScenesMainCamera) {
    auto main = engine::SceneObject::create("Main Camera");
    // The tag and the camera must be in place before the framework starts, because the module
    // picks up the scene's main camera during its start.
    main->setTag("MainCamera");
    auto& camera = *main->addComponent<engine::Camera>();
    StartFramework();
    LCamera& module = LFrame::Camera();
    EXPECT_EQ(module.sceneObject().name(), "LCamera");
    EXPECT_EQ(module.sceneObject().getComponents<engine::AudioListener>().size(), 1u);
    EXPECT_EQ(LCamera::MainCamera.get(), &camera);
    // StartFramework has already run this once, so the call repeats the start on a module that has
    // its listener.
    module.StartLogic();  // a second start adds no second listener
    EXPECT_EQ(module.sceneObject().getComponents<engine::AudioListener>().size(), 1u);
}

TEST_F(LCameraTest, TheModuleFollowsTheMainCamerasPositionButNeverItsRotation) {
    StartFramework();
    LCamera& module = LFrame::Camera();
    auto object = engine::SceneObject::create("Camera");
    auto& camera = *object->addComponent<engine::Camera>();
    module.SetMainCamera(&camera);
    // Moved only after SetMainCamera, so the position checked below must come from the following
    // done in the frame, not from the moment the camera was set.
    object->transform().setPosition({3, 4, 5});
    object->transform().setEulerAngles({0, 90, 0});
    RunFrame();
    EXPECT_EQ(module.transform().position(), glm::vec3(3, 4, 5));
    // glm's quaternion constructor takes w first, so this is the identity: the camera's turn of 90
    // degrees was not copied.
    EXPECT_EQ(module.transform().rotation(), glm::quat(1, 0, 0, 0));

    engine::destroy(*object);  // gone: the module stays where it was
    RunFrame();
    // A further frame runs the module with the camera already gone, which must neither fail nor
    // move it.
    RunFrame();
    EXPECT_FALSE(LCamera::MainCamera);
    EXPECT_EQ(module.transform().position(), glm::vec3(3, 4, 5));
}

TEST_F(LCameraTest, FaceToCurrentCameraCopiesTheMainCamerasRotation) {
    StartFramework();
    LCamera& module = LFrame::Camera();
    auto target = engine::SceneObject::create("HealthBar");
    module.FaceToCurrentCamera(&target->transform());  // no main camera: nothing
    // The target still has its initial rotation, so the call without a main camera left it alone.
    EXPECT_EQ(target->transform().rotation(), glm::quat(1, 0, 0, 0));
    auto object = engine::SceneObject::create("Camera");
    object->transform().setEulerAngles({20, 45, 0});
    module.SetMainCamera(object->addComponent<engine::Camera>().get());
    module.FaceToCurrentCamera(&target->transform());
    // A null target is accepted and ignored.
    module.FaceToCurrentCamera(nullptr);
    // Compared within a tolerance, since angles that pass through a quaternion do not come back
    // exactly.
    EXPECT_TRUE(glm::all(
        glm::epsilonEqual(target->transform().eulerAngles(), glm::vec3(20, 45, 0), 1e-3f)));
}

TEST_F(LCameraTest, SupportPhysicsRayAddsReusesAndRemovesTheMainCamerasRaycaster) {
    StartFramework();
    LCamera& module = LFrame::Camera();
    module.SupportPhysicsRay(true, {});  // no main camera: nothing
    auto object = engine::SceneObject::create("Camera");
    module.SetMainCamera(object->addComponent<engine::Camera>().get());
    // Looks the component up anew on each call. It is added and removed during the test, so a
    // stored pointer could be left dangling.
    auto raycaster = [&] { return object->getComponent<engine::PhysicsRaycaster>(); };

    // Switching off with none there must not add one, even though a layer is named.
    module.SupportPhysicsRay(false, {LDefine::LLayers::UI});
    EXPECT_EQ(raycaster(), nullptr);
    module.SupportPhysicsRay(true, {});
    ASSERT_NE(raycaster(), nullptr);
    EXPECT_EQ(raycaster()->eventMask, -1);  // every layer
    // Kept only to compare addresses: the next call has to change the mask on this same component.
    engine::PhysicsRaycaster* first = raycaster();
    module.SupportPhysicsRay(true, {LDefine::LLayers::UI});
    EXPECT_EQ(raycaster(), first);
    EXPECT_EQ(raycaster()->eventMask, 32);
    module.SupportPhysicsRay(true, {});  // an empty list keeps the mask
    EXPECT_EQ(raycaster()->eventMask, 32);
    module.SupportPhysicsRay(true, {LDefine::LLayers::Default, LDefine::LLayers::Water});
    // Default is bit 0 and Water bit 4, so the mask is 1 + 16 = 17. The UI bit from before is
    // gone: a list that is not empty replaces the mask.
    EXPECT_EQ(raycaster()->eventMask, 0b10001);
    module.SupportPhysicsRay(false, {});
    EXPECT_EQ(raycaster(), nullptr);  // at once, not at the end of the frame
    EXPECT_EQ(object->getComponents<engine::PhysicsRaycaster>().size(), 0u);
}

}  // namespace
}  // namespace lframe::test

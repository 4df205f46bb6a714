// Cameras: world and screen points both ways, rays, viewports, and which camera is the main one.
#include <gtest/gtest.h>
#include <glm/gtc/epsilon.hpp>

#include "engine/object/Scene.h"
#include "engine/object/SceneObject.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "support/EngineFixture.h"

namespace lframe::test {
namespace {

// Checks the camera's projection maths in pixels and which camera counts as the main one. The
// fixture fixes the screen at 800 by 600 before a test body runs, since the expected pixel values
// are worked out for that size. Cameras are made as components of new scene objects, so a test can
// move, disable, deactivate or destroy them through the object. Points are compared within a small
// tolerance, while the main camera is compared by address.
class CameraTest : public lframe::test::EngineFixture {
protected:
    CameraTest() { engine::Screen::setSize(800, 600); }
    static engine::Camera& make(const char* name, const char* tag = "Untagged") {
        auto object = engine::SceneObject::create(name);
        object->setTag(tag);
        return *object->addComponent<engine::Camera>();
    }
};

// Compares component by component, so an error on one axis is not hidden by the other two.
bool near(const glm::vec3& a, const glm::vec3& b, float eps = 1e-3f) {
    return glm::all(glm::epsilonEqual(a, b, eps));
}

TEST_F(CameraTest, ProjectionsMapTheViewToTheScreenAndBack) {
    struct Case {
        bool orthographic;
        glm::vec3 world;
        // x and y are pixels from the bottom left; z is the distance from the camera along its
        // view axis, so world z 3 seen from -10 gives 13.
        glm::vec3 screen;
    };
    // A camera at (0, 0, -10) looking along +z; orthographic size 5 (10 units tall), or a 90°
    // field of view (at distance d the view is 2d tall).
    const Case cases[] = {
        {true, {0, 0, 0}, {400, 300, 10}},
        {true, {0, 5, 3}, {400, 600, 13}},
        {true, {-5.0f * 4 / 3, -5, 0}, {0, 0, 10}},
        {false, {0, 10, 0}, {400, 600, 10}},
        {false, {10.0f * 4 / 3, 0, 0}, {800, 300, 10}},
        {false, {0, 5, 0}, {400, 450, 10}},
    };
    auto& camera = make("Camera");
    camera.transform().setPosition({0, 0, -10});
    camera.orthographicSize = 5;
    camera.fieldOfView = 90;
    // Orthographic: a point 5 up is a full half height, 300 + 300 = 600. Perspective: at distance
    // 10 the half height is 10, so 5 up is half of it, 300 + 150 = 450.
    for (const Case& c : cases) {
        camera.orthographic = c.orthographic;
        EXPECT_TRUE(near(camera.worldToScreenPoint(c.world), c.screen))
            << c.orthographic << " " << c.world.y;
        // The way back needs the depth in z, because one pixel alone stands for a whole line of
        // world points.
        EXPECT_TRUE(near(camera.screenToWorldPoint(c.screen), c.world));
    }
}

TEST_F(CameraTest, RaysStartOnTheNearPlaneAndViewportsNarrowThePixels) {
    auto& camera = make("Camera");
    camera.transform().setEulerAngles({0, 90, 0});  // looking along +x
    camera.fieldOfView = 90;
    const engine::Ray centre = camera.screenPointToRay({400, 300});
    // The camera is at the origin, so a ray from the near plane starts 0.3 along +x.
    EXPECT_TRUE(near(centre.origin, {0.3f, 0, 0}));
    EXPECT_TRUE(near(centre.direction, {1, 0, 0}));
    // The top edge lies half the field of view above the centre, 45°, so the ray climbs as fast as
    // it goes forward.
    const engine::Ray top = camera.screenPointToRay({400, 600});
    EXPECT_TRUE(near(top.direction, glm::normalize(glm::vec3(1, 1, 0))));
    camera.orthographic = true;
    // Orthographic rays are parallel: even the corner pixel looks straight along the view axis.
    EXPECT_TRUE(near(camera.screenPointToRay({0, 0}).direction, {1, 0, 0}));

    camera.viewport = {0.5f, 0, 0.5f, 1};  // the right half
    EXPECT_EQ(camera.pixelRect(), (engine::Rect{400, 0, 400, 600}));
    EXPECT_FLOAT_EQ(camera.aspect(), 400.0f / 600.0f);
    // A point straight ahead lands in the middle of the viewport, not of the screen: 400 + 400 / 2
    // = 600.
    EXPECT_NEAR(camera.worldToScreenPoint({5, 0, 0}).x, 600, 1e-3);
}

TEST_F(CameraTest, TheMainCameraIsTheFirstEnabledTaggedOneInALoadedScene) {
    EXPECT_EQ(engine::Camera::main(), nullptr);
    auto& untagged = make("Plain");
    auto& first = make("First", "MainCamera");
    auto& second = make("Second", "MainCamera");
    EXPECT_EQ(engine::Camera::main(), &first);
    first.setEnabled(false);
    EXPECT_EQ(engine::Camera::main(), &second);
    // Deactivating the object rules its camera out just as disabling the component does.
    second.sceneObject().setActive(false);
    EXPECT_EQ(engine::Camera::main(), nullptr);
    auto stored = engine::SceneObject::create("Stored", engine_->templateScene());
    stored->setTag("MainCamera");
    stored->addComponent<engine::Camera>();
    EXPECT_EQ(engine::Camera::main(), nullptr);  // templates never count
    // Enabled again, this camera would be the main one, so the null below comes from its
    // destruction.
    first.setEnabled(true);
    engine::destroyImmediate(first.sceneObject());
    EXPECT_EQ(engine::Camera::main(), nullptr);
    // The list keeps the inactive Second but leaves out the one in the template scene.
    EXPECT_EQ(engine::Camera::allCameras().size(), 2u);  // Plain and Second
    static_cast<void>(untagged);
}

}  // namespace
}  // namespace lframe::test

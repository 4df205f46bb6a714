// UI that follows a moving world object through the main camera: flat on the world canvas at
// the object's screen point, or as a billboard beside it; nothing without a target.
#include <gtest/gtest.h>
#include <glm/gtc/epsilon.hpp>
#include <glm/gtc/quaternion.hpp>

#include "FormTestSupport.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "ui/LCamera.h"
#include "ui/LWorldSpaceUI.h"

namespace lframe::test {
namespace {

// Sets up a tilted perspective camera, an enemy and a health bar, then moves the enemy and checks
// where the bar stands after a frame. SetTarget puts the bar on one of two world canvases, chosen
// by IsDepthOfField, and the following happens as frames run. The flat form is compared in screen
// points, because its canvas has its own camera; the billboard is compared directly in world
// space.
class LWorldSpaceUITest : public FormFixture {
protected:
    LWorldSpaceUITest() {
        Package({{"forms/Unused.template", FormTemplate("Unused", "unused", MainLayer)}});
        Start({});
        auto cameraObject = engine::SceneObject::create("MainCamera");
        // The camera stands off the origin and is tilted 10 degrees, so a follower that ignored
        // its position or rotation would miss the expected points.
        cameraObject->transform().setPosition({0, 1, -10});
        cameraObject->transform().setRotation(
            glm::angleAxis(glm::radians(10.0f), glm::vec3(1, 0, 0)));
        main_ = cameraObject->addComponent<engine::Camera>().get();
        // In perspective the screen point depends on depth too, which the targets at different z
        // values make use of.
        main_->orthographic = false;
        LFrame::Camera().SetMainCamera(main_);
        enemy_ = engine::SceneObject::create("Enemy").get();
        enemy_->transform().setPosition({1, 2, 5});
        auto bar = engine::SceneObject::create("HealthBar");
        bar->addComponent<engine::RectTransform>()->setSizeDelta({50, 10});
        follow_ = bar->addComponent<LWorldSpaceUI>().get();
        RunFrame();
    }

    // Depth is dropped: the bar may lie at another distance than its target and still cover it.
    glm::vec2 ScreenOf(const engine::Camera& camera, glm::vec3 world) const {
        const glm::vec3 s = camera.worldToScreenPoint(world);
        return {s.x, s.y};
    }

    engine::Camera* main_ = nullptr;
    engine::SceneObject* enemy_ = nullptr;
    LWorldSpaceUI* follow_ = nullptr;
};

TEST_F(LWorldSpaceUITest, AFlatElementStaysOverItsTargetOnScreenAsTheTargetMoves) {
    engine::Transform& bar = follow_->sceneObject().transform();
    bar.setPosition({3, 3, 3});
    RunFrame();
    EXPECT_EQ(bar.position(), glm::vec3(3, 3, 3));  // no target yet: nothing moves

    follow_->SetTarget(enemy_).SetOffset({0, 1, 0});
    engine::Canvas& canvas = LFrame::Form().GetWorldCanvas(false);
    // No frame has run since SetTarget, so the move under the canvas is part of that call.
    ASSERT_EQ(&bar.parent()->sceneObject(), &canvas.sceneObject());
    engine::Camera* canvasCamera = canvas.eventCamera();
    ASSERT_NE(canvasCamera, nullptr);

    for (glm::vec3 at : {glm::vec3(1, 2, 5), glm::vec3(-2, 0, 8), glm::vec3(4, -1, 20)}) {
        enemy_->transform().setPosition(at);
        RunFrame();
        // The offset is added in world space before projecting: the enemy at (1, 2, 5) is followed
        // at (1, 3, 5). The bar's own position goes through the canvas camera, and the two screen
        // points may differ by less than 0.05 per axis.
        const glm::vec2 wanted = ScreenOf(*main_, at + glm::vec3(0, 1, 0));
        const glm::vec2 shown = ScreenOf(*canvasCamera, bar.position());
        EXPECT_TRUE(glm::all(glm::epsilonEqual(shown, wanted, 0.05f)))
            << shown.x << "," << shown.y << " vs " << wanted.x << "," << wanted.y;
    }

    engine::destroyImmediate(*enemy_);
    const glm::vec3 last = bar.position();
    RunFrame();
    EXPECT_EQ(bar.position(), last);  // a destroyed target stops the following
}

TEST_F(LWorldSpaceUITest, ABillboardStandsBesideItsTargetTurnedLikeTheMainCamera) {
    // Set before SetTarget, so that the bar is already on the billboard canvas when its scale is
    // read below without a frame between.
    follow_->IsDepthOfField = true;
    follow_->SetTarget(enemy_).SetOffset({0, 2, 0}).SetScale(2);
    engine::Canvas& canvas = LFrame::Form().GetWorldCanvas(true);
    EXPECT_EQ(canvas.renderMode, engine::RenderMode::WorldSpace);
    engine::Transform& bar = follow_->sceneObject().transform();
    // The scale 2 multiplies the canvas's own scale and does not replace it.
    EXPECT_EQ(bar.localScale(), canvas.sceneObject().transform().localScale() * 2.0f);

    enemy_->transform().setPosition({-3, 0, 7});
    RunFrame();
    // There is no projection here: (-3, 0, 7) plus the offset (0, 2, 0) is the position itself.
    EXPECT_TRUE(glm::all(glm::epsilonEqual(bar.position(), glm::vec3(-3, 2, 7), 1e-4f)));
    // The bar takes the camera's whole rotation, tilt included; it is not turned towards the
    // camera's position.
    EXPECT_LT(glm::angle(glm::inverse(main_->transform().rotation()) * bar.rotation()), 1e-4f);
}

}  // namespace
}  // namespace lframe::test

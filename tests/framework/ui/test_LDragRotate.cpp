// Turning an object by dragging over a UI area, through real pointer input.
#include <gtest/gtest.h>
#include <glm/gtc/quaternion.hpp>

#include "WidgetTestSupport.h"
#include "ui/LDragRotate.h"

namespace lframe::test {
namespace {

using LDragRotateTest = WidgetFixture;

float AngleBetween(const glm::quat& a, const glm::quat& b) {
    return glm::degrees(glm::angle(glm::inverse(a) * b));
}

TEST_F(LDragRotateTest, HorizontalDragsTurnTheTargetAboutItsOwnVerticalAxisOnly) {
    engine::Image& area = MakeImage("DragArea", {400, 400});
    auto& rotate = *area.sceneObject().addComponent<LDragRotate>();
    EXPECT_EQ(rotate.mRotateObj.get(), &area.sceneObject());
    auto model = engine::SceneObject::create("Model");
    // tilted first, so that turning about its own axis differs from turning about the world's
    const glm::quat tilt = glm::angleAxis(glm::radians(30.0f), glm::vec3(1, 0, 0));
    model->transform().setLocalRotation(tilt);
    rotate.SetRotateObj(model);
    rotate.IsEnabled = false;  // drags reach the overridden receiver anyway
    step();

    Input().pressMouse({400, 300});
    step();
    Input().moveMouse({415, 300});  // beyond the drag threshold: begin drag, drag by 15
    step();
    Input().moveMouse({425, 300});  // 10 more
    step();
    Input().moveMouse({425, 360});  // vertical: nothing with the default direction
    step();
    Input().releaseMouse({425, 360});
    step();

    const glm::quat expected = tilt * glm::angleAxis(glm::radians(-25.0f), glm::vec3(0, 1, 0));
    EXPECT_LT(AngleBetween(model->transform().localRotation(), expected), 0.01f);
    EXPECT_EQ(rotate.mRotateDir, glm::vec3(0, 0, 0));  // the last step was vertical

    rotate.isRotate = false;
    Input().pressMouse({400, 300});
    step();
    Input().moveMouse({450, 300});
    step();
    Input().releaseMouse({450, 300});
    step();
    EXPECT_LT(AngleBetween(model->transform().localRotation(), expected), 0.01f);
}

}  // namespace
}  // namespace lframe::test

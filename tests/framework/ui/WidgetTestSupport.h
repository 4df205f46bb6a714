// Test support for the UI components: an 800 x 600 screen with an overlay canvas that takes
// pointer events, an event system, and builders for rects, images and buttons on it.
#pragma once

#include <string>

#include <glm/vec2.hpp>

#include "engine/input/InputSystem.h"
#include "engine/input/PointerInputModule.h"
#include "engine/object/SceneObject.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "support/EngineFixture.h"

namespace lframe::test {

/// Screen points are pixels from the lower-left corner; a rect at anchored position p (anchored
/// and pivoted at the centre, on the canvas) has its centre at (400, 300) + p.
class WidgetFixture : public EngineFixture {
protected:
    WidgetFixture() {
        engine::Screen::setSize(800, 600);
        auto events = engine::SceneObject::create("EventSystem");
        events->addComponent<engine::PointerInputModule>();
        auto canvasObject = engine::SceneObject::create("Canvas");
        canvas_ = canvasObject->addComponent<engine::Canvas>().get();
        canvasObject->addComponent<engine::GraphicRaycaster>();
    }

    /// A rect of `size` under `parent` (the canvas when null), anchored and pivoted at the
    /// centre, at `position`.
    engine::RectTransform& MakeRect(const std::string& name, glm::vec2 size,
                                    glm::vec2 position = {0, 0},
                                    engine::SceneObject* parent = nullptr) {
        auto object = engine::SceneObject::create(name, parent ? parent : &canvas_->sceneObject());
        auto& rect = *object->addComponent<engine::RectTransform>();
        rect.setSizeDelta(size);
        rect.setAnchoredPosition(position);
        return rect;
    }
    /// A rect with an image, which takes raycasts.
    engine::Image& MakeImage(const std::string& name, glm::vec2 size, glm::vec2 position = {0, 0},
                             engine::SceneObject* parent = nullptr) {
        return *MakeRect(name, size, position, parent).sceneObject().addComponent<engine::Image>();
    }
    engine::Button& MakeButton(const std::string& name, glm::vec2 size = {100, 100},
                               glm::vec2 position = {0, 0}) {
        return *MakeImage(name, size, position).sceneObject().addComponent<engine::Button>();
    }

    engine::InputSystem& Input() { return engine_->input(); }
    /// Game time now, in seconds.
    [[nodiscard]] double Now() const { return engine_->time().time; }

    engine::Canvas* canvas_ = nullptr;
};

}  // namespace lframe::test

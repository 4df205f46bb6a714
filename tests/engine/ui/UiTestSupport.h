// Small builders for UI tests: canvases, rects and images in a few lines.
#pragma once

#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/input/Raycaster.h"
#include "engine/object/SceneObject.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "support/EngineFixture.h"

namespace lframe::test {

// Sets up a screen of known size and builds canvases, rects, images and cameras for UI tests. The
// builders return plain references to components, which stay usable after the local handle is
// gone, until a test destroys the object. They only set properties; a canvas is placed and scaled
// by the next canvas update, through `step()` or `forceUpdateCanvases()`. `hitsAt` runs that
// update itself before it casts.
class UiFixture : public lframe::test::EngineFixture {
protected:
    // Runs again for each test, since GoogleTest builds a new fixture every time, so a test may
    // resize the screen without affecting the next. Expected positions such as the centre (400,
    // 300) depend on this size.
    UiFixture() { engine::Screen::setSize(800, 600); }

    /// A root canvas with a raycaster.
    engine::Canvas& makeCanvas(const std::string& name,
                               engine::RenderMode mode = engine::RenderMode::ScreenSpaceOverlay,
                               engine::Camera* camera = nullptr, int sortingOrder = 0) {
        auto object = engine::SceneObject::create(name);
        auto& canvas = *object->addComponent<engine::Canvas>();
        canvas.renderMode = mode;
        // May be null even for ScreenSpaceCamera; the canvas then behaves as an overlay.
        canvas.worldCamera = camera;
        canvas.setSortingOrder(sortingOrder);
        object->addComponent<engine::GraphicRaycaster>();
        return canvas;
    }

    /// A rect of `size` under `parent`, anchored and pivoted at the centre, at `position`.
    static engine::RectTransform& makeRect(const std::string& name, engine::SceneObject& parent,
                                           glm::vec2 size = {100, 100},
                                           glm::vec2 position = {0, 0}) {
        auto object = engine::SceneObject::create(name, &parent);
        auto& rect = *object->addComponent<engine::RectTransform>();
        // The size delta equals the size only while both anchors coincide. A test that spreads the
        // anchors afterwards should pass a size of {0, 0} to fill the span exactly.
        rect.setSizeDelta(size);
        rect.setAnchoredPosition(position);
        return rect;
    }

    static engine::Image& makeImage(const std::string& name, engine::SceneObject& parent,
                                    glm::vec2 size = {100, 100}, glm::vec2 position = {0, 0}) {
        // The image shares its object with the RectTransform, so callers reach the rect through
        // `sceneObject()`.
        return *makeRect(name, parent, size, position).sceneObject().addComponent<engine::Image>();
    }

    /// The names of the objects hit at `point` after a canvas update, front first.
    static std::vector<std::string> hitsAt(glm::vec2 point) {
        // Lets a test create or move rects and query them at once, without stepping a frame.
        engine::Canvas::forceUpdateCanvases();
        std::vector<engine::RaycastResult> results;
        engine::Raycaster::raycastAll(point, results);
        std::vector<std::string> names;
        // Keeps the order of the results. Objects that share a name cannot be told apart, so give
        // them distinct ones.
        for (const auto& r : results) names.push_back(r.sceneObject->name());
        return names;
    }
    using Names = std::vector<std::string>;

    static engine::Camera& makeCamera(const std::string& name, float depth, glm::vec3 position,
                                      bool orthographic = true) {
        auto object = engine::SceneObject::create(name);
        object->transform().setPosition(position);
        auto& camera = *object->addComponent<engine::Camera>();
        camera.depth = depth;
        camera.orthographic = orthographic;
        return camera;
    }
};

}  // namespace lframe::test

/*
 * Keeps a scene's objects in an unordered owning list, with each object storing its slot, and the
 * roots in a separate ordered list of plain pointers.
 */
#include "engine/object/Scene.h"

#include <algorithm>

#include "engine/object/SceneObject.h"

namespace engine {

Scene::~Scene() = default;

void Scene::adopt(std::unique_ptr<SceneObject> object) {
    object->scene_ = this;
    object->sceneSlot_ = objects_.size();
    objects_.push_back(std::move(object));
}

std::unique_ptr<SceneObject> Scene::release(SceneObject& object) {
    std::size_t slot = object.sceneSlot_;
    std::unique_ptr<SceneObject> out = std::move(objects_[slot]);
    // The last object fills the gap: releasing A from A, B, C leaves C, B, with C's slot now 0.
    if (slot + 1 != objects_.size()) {
        objects_[slot] = std::move(objects_.back());
        objects_[slot]->sceneSlot_ = slot;
    }
    objects_.pop_back();
    return out;
}

void Scene::addRoot(SceneObject& object, std::size_t index) {
    // The default index is the largest size_t, so it is clamped to the end and appends.
    index = std::min(index, roots_.size());
    roots_.insert(roots_.begin() + static_cast<std::ptrdiff_t>(index), &object);
}

void Scene::removeRoot(SceneObject& object) {
    roots_.erase(std::remove(roots_.begin(), roots_.end(), &object), roots_.end());
}

}  // namespace engine

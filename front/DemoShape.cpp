/*
 * Builds a lit primitive on the component's object at creation. The shape name picks a mesh, which
 * goes to the object's filter, and a new material in the chosen colour goes to its renderer.
 */
#include "front/DemoShape.h"

#include <memory>

#include "engine/assets/ComponentRegistration.h"
#include "engine/log/Log.h"
#include "engine/object/SceneObject.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/MeshShapes.h"
#include "engine/render/Shader.h"

namespace front {

ENGINE_COMPONENT(DemoShape) {
    type.field("shape", &DemoShape::shape).field("color", &DemoShape::color);
}

void DemoShape::onCreated() {
    std::shared_ptr<engine::Mesh> mesh;
    if (shape == "box") {
        mesh = engine::MeshShapes::makeBox();
    } else if (shape == "sphere") {
        mesh = engine::MeshShapes::makeSphere();
    } else if (shape == "plane") {
        mesh = engine::MeshShapes::makePlane();
    } else {
        engine::Log::warning("Demo shape {0}: no shape {1}", name(), shape);
        // Leaving here, before the object is looked at, keeps an unknown shape from adding half a
        // set of components.
        return;
    }
    engine::SceneObject& object = sceneObject();
    auto* filter = object.getComponent<engine::MeshFilter>();
    // A filter the object already has is reused and only its mesh replaced; the renderer below is
    // treated alike.
    if (filter == nullptr) filter = object.addComponent<engine::MeshFilter>().get();
    filter->mesh = std::move(mesh);
    auto* renderer = object.getComponent<engine::MeshRenderer>();
    if (renderer == nullptr) renderer = object.addComponent<engine::MeshRenderer>().get();
    auto material = std::make_shared<engine::Material>(engine::Shader::find("Standard"));
    material->setColor(color);
    renderer->setSharedMaterial(std::move(material));
}

}  // namespace front

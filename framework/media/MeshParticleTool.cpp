// MeshParticleTool: the tool run and the copy of component settings through the registry.
#include "media/MeshParticleTool.h"

#include <algorithm>
#include <memory>
#include <typeinfo>

#include "core/FrameLife.h"
#include "engine/assets/ComponentRegistration.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/Instantiate.h"
#include "engine/log/Log.h"
#include "engine/media/particles/ParticleSystem.h"
#include "engine/render/Material.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "media/MeshParticle.h"

namespace lframe {
namespace {

// What the last run found belongs to the engine that has gone.
[[maybe_unused]] const bool kLastsOneLife = FrameLife::AtEnd([] {
    MeshParticleTool::Arr = {};
    MeshParticleTool::AutoExtraExpose = false;
});

}  // namespace

ENGINE_COMPONENT(MeshParticleTool) {
    type.field("ParticleObject", &MeshParticleTool::ParticleObject)
        .field("FBXObject", &MeshParticleTool::FBXObject)
        .field("TemplateObject", &MeshParticleTool::TemplateObject)
        .field("InstanceObject", &MeshParticleTool::InstanceObject)
        .field("ParticleBone", &MeshParticleTool::ParticleBone)
        .operation("TestSameName", &MeshParticleTool::TestSameName);
}

namespace {

// A bone node of a model: an object with nothing on it but its transform.
bool IsBareNode(const engine::SceneObject& object) {
    return object.components().empty();
}

// Compares exact field types: a single shared material or a vector of them. Materials held in a
// field of another type would still be copied by CopyTypeProperties.
bool HoldsMaterials(const engine::ComponentField& field) {
    const std::type_info& type = field.valueType();
    return type == typeid(std::shared_ptr<engine::Material>) ||
           type == typeid(std::vector<std::shared_ptr<engine::Material>>);
}

// Every node of the hierarchy under `node`, itself first, in hierarchy order.
void CollectNodes(engine::Transform& node, std::vector<engine::Transform*>& out) {
    out.push_back(&node);
    for (engine::Transform* child : node.children()) CollectNodes(*child, out);
}

}  // namespace

// Runs the whole tool: gathers the particle effects by bone, clones the model, and, when a
// template is given, carries its renderer settings over to the clone. Without a template the clone
// keeps the model's own settings. Both source objects are checked first because the later steps
// dereference them.
void MeshParticleTool::TestSameName() {
    if (!ParticleObject || !FBXObject) {
        engine::Log::warning("ParticleObject or FBXObject is null");
        return;
    }
    AutoExtraExpose = true;
    CollectParticles();
    InstanceObject = engine::instantiate(*FBXObject);
    if (TemplateObject && !CopyRendererSettings()) return;
    // Blanks the names but keeps the number of entries, so after a full run Arr still shows how
    // many distinct bones were found.
    std::fill(Arr.begin(), Arr.end(), std::string());
    AutoExtraExpose = false;
}

// Walks the particle object and clones each particle system that sits directly under a bare node,
// filing the clone under that node's name. The holder object and its MeshParticle are reused when
// they exist.
void MeshParticleTool::CollectParticles() {
    if (!ParticleBone) ParticleBone = engine::SceneObject::create(ParticleObject->name() + "_Bone");
    MeshParticle* particles = ParticleBone->getComponent<MeshParticle>();
    if (particles == nullptr) particles = ParticleBone->addComponent<MeshParticle>().get();
    // Destroys the effects of an earlier run, so running the tool again replaces them instead of
    // adding a second set.
    particles->Init();

    std::vector<std::string> names;
    // A copy of the walk: the clones go elsewhere, but the list must not change under it.
    std::vector<engine::Transform*> nodes;
    CollectNodes(ParticleObject->transform(), nodes);
    for (engine::Transform* node : nodes) {
        engine::Transform* parent = node->parent();
        // A system whose parent carries any component is passed over, which includes one nested
        // directly under another particle system. A node without a parent has no bone to be filed
        // under.
        if (parent == nullptr ||
            node->sceneObject().getComponent<engine::ParticleSystem>() == nullptr ||
            !IsBareNode(parent->sceneObject()))
            continue;
        const std::string& bone = parent->sceneObject().name();
        // Only the name list is free of duplicates. Two systems under "Hand_R" give one entry in
        // Arr but two effects, both filed under that bone.
        if (std::find(names.begin(), names.end(), bone) == names.end()) names.push_back(bone);
        particles->AddParticle(bone, engine::instantiate(node->sceneObject()));
    }
    Arr = names;
    for (const std::string& name : Arr) engine::Log::info(name);
    engine::Log::info("TestSameName  Done");
}

// Pairs the renderers of template and clone by index, so both hierarchies must list them in the
// same order. The counts are compared before anything is written, so a mismatch such as 3 against
// 2 leaves the clone's renderers and name as they were.
bool MeshParticleTool::CopyRendererSettings() {
    const auto references = TemplateObject->getComponentsInChildren<engine::SkinnedMeshRenderer>();
    const auto copies = InstanceObject->getComponentsInChildren<engine::SkinnedMeshRenderer>();
    if (references.size() != copies.size()) {
        engine::Log::warning("SkinnedMeshRenderer count not match");
        return false;
    }
    for (std::size_t i = 0; i < copies.size(); ++i) {
        // Materials are assigned here as a whole list because CopyTypeProperties leaves material
        // fields out.
        copies[i]->setSharedMaterials(references[i]->sharedMaterials());
        CopyTypeProperties(references[i], copies[i]);
    }
    InstanceObject->setName(TemplateObject->name());
    return true;
}

void MeshParticleTool::CopyTypeProperties(const engine::Component* srcComp,
                                          engine::Component* label) {
    if (srcComp == nullptr || label == nullptr) return;
    const engine::ComponentType* type = engine::ComponentRegistry::typeOf(*srcComp);
    // The field accessors come from the source's registered type, so the target must be described
    // by that type too before they may write to it. An unregistered source type copies nothing.
    if (type == nullptr || !type->describes(*label)) return;
    for (const engine::ComponentField* field : type->fields())
        if (!HoldsMaterials(*field)) field->set(*label, field->get(*srcComp));
}

}  // namespace lframe

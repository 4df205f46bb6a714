// The joint matrix palette of skinned renderers, updated once a frame after animation, and the
// CPU skinning that bounds and tests rely on.
#include "engine/render/SkinnedMeshRenderer.h"

#include <algorithm>
#include <limits>

#include "engine/frame/EngineSystem.h"
#include "engine/frame/FrameLoop.h"

namespace engine {
namespace {

std::vector<SkinnedMeshRenderer*>& skinned() {
    // Never destroyed, like the renderer list: components of a static engine leave it at exit.
    static auto* list = new std::vector<SkinnedMeshRenderer*>;
    return *list;
}

/// Attaches to whichever engine runs when a skinned renderer is made, and updates every skinned
/// renderer on an active object at the end of LateUpdate: after the animators (DelayedCalls) and
/// after game code that moves bones in onLateUpdate.
class SkinningSystem final : public EngineSystem {
public:
    static void attach() {
        static auto* system = new SkinningSystem;
        FrameLoop* engine = FrameLoop::current();
        if (engine == nullptr || system->engine_ == engine) return;
        system->engine_ = engine;
        engine->addSystem(*system, {FramePhase::LateUpdate});
    }

    void runPhase(FramePhase) override {
        // Copied: nothing here makes or destroys renderers, but a list is safer than a promise.
        const std::vector<SkinnedMeshRenderer*> list = skinned();
        for (SkinnedMeshRenderer* r : list) {
            if (!r->isAlive() || !r->enabled()) continue;
            const SceneObject& object = r->sceneObject();
            if (object.activeInHierarchy() && !object.isTemplate()) r->updateJointMatrices();
        }
    }

    void onShutdown() override {
        if (engine_ != nullptr) engine_->removeSystem(*this);
        engine_ = nullptr;
    }

private:
    FrameLoop* engine_ = nullptr;
};

Mesh::Bounds empty() {
    constexpr float kBig = std::numeric_limits<float>::max();
    return {glm::vec3(kBig), glm::vec3(-kBig)};
}

void grow(Mesh::Bounds& b, const glm::vec3& p) {
    b.min = glm::min(b.min, p);
    b.max = glm::max(b.max, p);
}

}  // namespace

SkinnedMeshRenderer::SkinnedMeshRenderer() {
    skinned().push_back(this);
    SkinningSystem::attach();
}

SkinnedMeshRenderer::~SkinnedMeshRenderer() {
    std::erase(skinned(), this);
}

void SkinnedMeshRenderer::onCreated() {
    SkinningSystem::attach();
}

void SkinnedMeshRenderer::onDestroyed() {
    std::erase(skinned(), this);
    Renderer::onDestroyed();
}

void SkinnedMeshRenderer::updateJointMatrices() {
    const Mesh* mesh = sharedMesh.get();
    if (mesh == nullptr || mesh->bindposes.empty()) {
        palette_.clear();
        bounds_ = mesh != nullptr ? mesh->bounds() : Mesh::Bounds{};
        return;
    }
    const glm::mat4 toLocal = transform().worldToLocalMatrix();
    palette_.resize(mesh->bindposes.size());
    for (std::size_t j = 0; j < palette_.size(); ++j) {
        const SceneObject* bone = j < bones.size() ? bones[j].get() : nullptr;
        palette_[j] = bone != nullptr
                          ? toLocal * bone->transform().localToWorldMatrix() * mesh->bindposes[j]
                          : glm::mat4(1.0f);
    }
    updateBounds();
}

void SkinnedMeshRenderer::updateBounds() {
    const Mesh& mesh = *sharedMesh;
    if (boxesOf_ != &mesh || boneBoxes_.size() != palette_.size()) {
        // Each bone's box holds the rest positions of the vertices it moves at all.
        boneBoxes_.assign(palette_.size(), empty());
        boneUsed_.assign(palette_.size(), 0);
        const std::size_t n = std::min(mesh.vertices.size(), mesh.boneWeights.size());
        for (std::size_t v = 0; v < n; ++v) {
            const BoneWeight& w = mesh.boneWeights[v];
            for (int k = 0; k < 4; ++k) {
                if (w.weights[k] <= 0.0f || w.bones[k] >= palette_.size()) continue;
                grow(boneBoxes_[w.bones[k]], mesh.vertices[v]);
                boneUsed_[w.bones[k]] = 1;
            }
        }
        boxesOf_ = &mesh;
    }
    Mesh::Bounds out = empty();
    bool any = false;
    for (std::size_t j = 0; j < palette_.size(); ++j) {
        if (boneUsed_[j] == 0) continue;
        const Mesh::Bounds& b = boneBoxes_[j];
        for (int corner = 0; corner < 8; ++corner) {
            const glm::vec3 p{(corner & 1) != 0 ? b.max.x : b.min.x,
                              (corner & 2) != 0 ? b.max.y : b.min.y,
                              (corner & 4) != 0 ? b.max.z : b.min.z};
            grow(out, glm::vec3(palette_[j] * glm::vec4(p, 1.0f)));
        }
        any = true;
    }
    // Vertices no bone moves stay where they are.
    const std::size_t weighted = std::min(mesh.vertices.size(), mesh.boneWeights.size());
    for (std::size_t v = 0; v < mesh.vertices.size(); ++v) {
        const bool moved = v < weighted && mesh.boneWeights[v].weights != glm::vec4(0.0f);
        if (!moved) {
            grow(out, mesh.vertices[v]);
            any = true;
        }
    }
    bounds_ = any ? out : Mesh::Bounds{};
}

void skinMesh(const Mesh& mesh, std::span<const glm::mat4> palette,
              std::vector<glm::vec3>& positions, std::vector<glm::vec3>* normals) {
    const std::size_t n = mesh.vertices.size();
    positions = mesh.vertices;
    const bool withNormals = normals != nullptr && mesh.normals.size() == n;
    if (normals != nullptr) *normals = withNormals ? mesh.normals : std::vector<glm::vec3>{};
    const std::size_t weighted = std::min(n, mesh.boneWeights.size());
    for (std::size_t v = 0; v < weighted; ++v) {
        const BoneWeight& w = mesh.boneWeights[v];
        glm::mat4 m(0.0f);
        float total = 0.0f;
        for (int k = 0; k < 4; ++k) {
            if (w.weights[k] <= 0.0f || w.bones[k] >= palette.size()) continue;
            m += w.weights[k] * palette[w.bones[k]];
            total += w.weights[k];
        }
        if (total <= 0.0f) continue;
        m /= total;
        positions[v] = glm::vec3(m * glm::vec4(mesh.vertices[v], 1.0f));
        if (withNormals) {
            const glm::vec3 turned = glm::mat3(m) * mesh.normals[v];
            const float length = glm::length(turned);
            (*normals)[v] = length > 0.0f ? turned / length : mesh.normals[v];
        }
    }
}

}  // namespace engine

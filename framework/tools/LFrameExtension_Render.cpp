// LFrameExtension renderer and particle helpers.
#include "tools/LFrameExtension_Render.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "core/FrameLife.h"
#include "engine/log/Log.h"
#include "engine/media/particles/ParticleSystem.h"
#include "engine/object/SceneObject.h"
#include "engine/platform/Application.h"
#include "engine/render/Material.h"
#include "engine/render/MaterialPropertyBlock.h"
#include "engine/render/Renderer.h"
#include "engine/render/Shader.h"
#include "engine/ui/Graphic.h"

namespace lframe::LFrameExtension {
namespace {

// One block for every helper: each reads the renderer's block into it first, so nothing of
// another renderer's leaks over. Main thread only, as the renderers are.
engine::MaterialPropertyBlock& prop() {
    return FrameLife::State<engine::MaterialPropertyBlock>();
}

// Reads the renderer's block, lets `change` edit it and writes it back. `change` must not call
// another helper that goes through prop(), because the nested read would refill the same block in
// the middle of the edit.
template <class Change>
void ChangeBlock(engine::Renderer& renderer, Change change) {
    engine::MaterialPropertyBlock& block = prop();
    renderer.getPropertyBlock(block);
    change(block);
    renderer.setPropertyBlock(block);
}

// Hue, saturation and value in 0..1 to red, green and blue.
engine::Color HsvToRgb(float h, float s, float v, float a) {
    // Without saturation the hue has no effect, so the result is a plain grey of brightness v.
    // Negative saturation ends here too.
    if (s <= 0.0f) return {v, v, v, a};
    // Subtracting the floor wraps the hue, so 1.25 and -0.75 both become 0.25, which is sector
    // 1.5.
    const float sector = (h - std::floor(h)) * 6.0f;
    // A tiny negative hue can round up to exactly 1 after wrapping, giving sector 6. The remainder
    // turns that into 0, which is red, instead of letting it reach the default case.
    const int i = static_cast<int>(sector) % 6;
    const float f = sector - std::floor(sector);
    // p is the lowest channel, q falls and t rises across the sector. Hue 0.25 with s and v at 1
    // gives i = 1, f = 0.5, p = 0 and q = 0.5, so the colour is (0.5, 1, 0).
    const float p = v * (1.0f - s);
    const float q = v * (1.0f - s * f);
    const float t = v * (1.0f - s * (1.0f - f));
    switch (i) {
        case 0: return {v, t, p, a};
        case 1: return {q, v, p, a};
        case 2: return {p, v, t, a};
        case 3: return {p, q, v, a};
        case 4: return {t, p, v, a};
        default: return {v, p, q, a};
    }
}

// The material a graphic had before is not remembered, so turning grey off ends at the default
// look, not at an earlier custom material.
void SetGrey(engine::Graphic& graphic, const std::shared_ptr<engine::Material>& grey,
             bool bIsGray) {
    graphic.setMaterial(bIsGray ? grey : nullptr);
    if (bIsGray) graphic.setVerticesDirty();
}

}  // namespace

void DoSetRenderColor(const engine::Ref<engine::Renderer>& renderer, const engine::Color& color,
                      bool modifySharedMat) {
    engine::Renderer* r = renderer.get();
    if (r == nullptr) return;
    if (modifySharedMat) {
        for (const auto& material : r->sharedMaterials())
            if (material) material->setColor("_Color", color);
        // The shared route stops here, so a "_Color" already in the renderer's own block stays as
        // it was.
        return;
    }
    // Capturing by reference is enough because ChangeBlock runs the lambda before it returns.
    ChangeBlock(*r, [&](engine::MaterialPropertyBlock& block) { block.setColor("_Color", color); });
}

void DoSetRenderColor(const engine::Ref<engine::Renderer>& renderer, float r, float g, float b,
                      float a) {
    DoSetRenderColor(renderer, engine::Color{r, g, b, a}, false);
}

void DoSetRenderColorHSV(const engine::Ref<engine::Renderer>& renderer, float h, float s, float v,
                         float a, bool modifySharedMat) {
    DoSetRenderColor(renderer, HsvToRgb(h, s, v, a), modifySharedMat);
}

void DoSetRenderColorHSV(const engine::Ref<engine::Renderer>& renderer, const engine::Color& hsv,
                         bool modifySharedMat) {
    DoSetRenderColorHSV(renderer, hsv.r, hsv.g, hsv.b, hsv.a, modifySharedMat);
}

void DoSetRenderVector(const engine::Ref<engine::Renderer>& renderer, const std::string& name,
                       const glm::vec4& value) {
    if (engine::Renderer* r = renderer.get())
        ChangeBlock(*r,
                    [&](engine::MaterialPropertyBlock& block) { block.setVector(name, value); });
}

void DoSetRenderFloat(const engine::Ref<engine::Renderer>& renderer, const std::string& name,
                      float value) {
    if (engine::Renderer* r = renderer.get())
        ChangeBlock(*r, [&](engine::MaterialPropertyBlock& block) { block.setFloat(name, value); });
}

void DoSetRenderKeyword(const engine::Ref<engine::Renderer>& renderer, const std::string& keyword,
                        bool on) {
    engine::Renderer* r = renderer.get();
    if (r == nullptr) return;
    // The const reference keeps the list alive through the loop even if the getter returns it by
    // value.
    const auto& materials =
        engine::Application::isAuthoring() ? r->materials() : r->sharedMaterials();
    for (const auto& material : materials) {
        if (!material) continue;
        if (on)
            material->enableKeyword(keyword);
        else
            material->disableKeyword(keyword);
    }
}

void DoSetRenderQueue(const engine::Ref<engine::Renderer>& renderer, int queue) {
    engine::Renderer* r = renderer.get();
    if (r == nullptr) return;
    if (!engine::Application::isAuthoring()) {
        // Only the first slot changes here, unlike DoSetRenderKeyword, which goes through every
        // shared material.
        if (const auto material = r->sharedMaterial()) material->setRenderQueue(queue);
        return;
    }
    for (const auto& material : r->materials())
        if (material) material->setRenderQueue(queue);
}

void DoSetParticleSortLayer(const engine::Ref<engine::SceneObject>& object, int order) {
    engine::SceneObject* o = object.get();
    if (o == nullptr) return;
    // All renderers get the same order, not an offset: children at 1 and 2 both end at 5 when
    // `order` is 5, losing their order among themselves.
    for (engine::Renderer* r : o->getComponentsInChildren<engine::Renderer>(true))
        r->sortingOrder = order;
}

void DoSetParticleDelay(const engine::Ref<engine::ParticleSystem>& particle, float delaySec,
                        bool isAdd) {
    engine::ParticleSystem* system = particle.get();
    if (system == nullptr) {
        engine::Log::warning("DoSetParticleDelay error");
        return;
    }
    // The change is relative, so calls add up: 0.5 with 0.2 added twice becomes 0.9.
    system->main.startDelayMultiplier += isAdd ? delaySec : -delaySec;
}

void DoSetParticleSpeed(const engine::Ref<engine::ParticleSystem>& particle, float speed) {
    engine::ParticleSystem* system = particle.get();
    if (system == nullptr) {
        engine::Log::warning("DoSetParticleSpeed error");
        return;
    }
    // This replaces the old speed, so repeating the call changes nothing further.
    system->main.simulationSpeed = speed;
}

void DoSetColorGrey(const engine::Ref<engine::Graphic>& graphic, bool bIsGray, bool bIsRecursive) {
    // The lookup comes before the graphic is checked, so a missing shader warns even for an absent
    // graphic.
    const std::shared_ptr<engine::Shader> shader = engine::Shader::find(kGreyShaderName);
    if (!shader) {
        engine::Log::warning("shaer not found");
        return;
    }
    // One material serves the whole call, so graphics greyed together share it.
    const auto material = std::make_shared<engine::Material>(shader);
    engine::Graphic* g = graphic.get();
    if (g == nullptr) return;
    // The graphic is set directly first, so it changes even when its object is inactive and the
    // search below passes over it.
    SetGrey(*g, material, bIsGray);
    if (!bIsRecursive) return;
    for (engine::Graphic* child : g->sceneObject().getComponentsInChildren<engine::Graphic>(false))
        SetGrey(*child, material, bIsGray);
}

}  // namespace lframe::LFrameExtension

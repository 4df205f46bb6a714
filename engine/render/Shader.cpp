#include "engine/render/Shader.h"

#include <algorithm>

namespace engine {
namespace {

std::vector<std::shared_ptr<Shader>> builtIns() {
    const std::vector<ShaderProperty> common = {
        {"_Color", ShaderPropertyType::Color, {1.0f, 1.0f, 1.0f, 1.0f}},
        {"_MainTex_ST", ShaderPropertyType::Vector, {1.0f, 1.0f, 0.0f, 0.0f}},
    };
    // The GLSL of the built-in ones is the renderer's default (Shader.h): none is given here.
    auto make = [&](std::string name, int queue, BlendMode blend,
                    std::vector<std::string> keywords = {}) {
        return std::make_shared<Shader>(
            Shader::Description{std::move(name), queue, common, std::move(keywords), blend});
    };
    return {
        make("Standard", RenderQueue::kGeometry, BlendMode::Opaque,
             {"_EMISSION", "_NORMALMAP", "_ALPHATEST_ON"}),
        make("Unlit/Color", RenderQueue::kGeometry, BlendMode::Opaque),
        make("Unlit/Texture", RenderQueue::kGeometry, BlendMode::Opaque),
        make("Unlit/Transparent", RenderQueue::kTransparent, BlendMode::Alpha),
        make("Sprites/Default", RenderQueue::kTransparent, BlendMode::Alpha),
        make("UI/Default", RenderQueue::kTransparent, BlendMode::Alpha, {"ALPHA_CLIP"}),
        make("Particles/Standard Unlit", RenderQueue::kTransparent, BlendMode::Alpha),
        make("Particles/Additive", RenderQueue::kTransparent, BlendMode::Additive),
    };
}

// Process-wide, main thread only; shaders are assets, not per-engine state.
std::vector<std::shared_ptr<Shader>>& registry() {
    static std::vector<std::shared_ptr<Shader>> shaders = builtIns();
    return shaders;
}

}  // namespace

std::shared_ptr<Shader> Shader::find(std::string_view name) {
    for (const auto& s : registry())
        if (s->name() == name) return s;
    return nullptr;
}

std::shared_ptr<Shader> Shader::add(Description description) {
    auto shader = std::make_shared<Shader>(std::move(description));
    auto& shaders = registry();
    auto it = std::find_if(shaders.begin(), shaders.end(),
                           [&](const auto& s) { return s->name() == shader->name(); });
    if (it != shaders.end()) {
        *it = shader;
    } else {
        shaders.push_back(shader);
    }
    return shader;
}

const ShaderProperty* Shader::property(std::string_view name) const noexcept {
    for (const auto& p : d_.properties)
        if (p.name == name) return &p;
    return nullptr;
}

}  // namespace engine

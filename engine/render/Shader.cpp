/*
 * Holds the shaders that can be found by name, starting with the built-in ones, and answers
 * questions about one shader's properties and blending. find() and add() scan the same list, which
 * the first of them to run fills. add() keeps names unique by replacing, so the first match is the
 * only one.
 */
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
        // Filled by position, so the arguments must follow the order of Description's fields; lit
        // stays false and both sources stay empty.
        return std::make_shared<Shader>(
            Shader::Description{std::move(name), queue, common, std::move(keywords), blend});
    };
    std::vector<ShaderProperty> lit = common;
    lit.insert(lit.end(), {
                              {"_EmissionColor", ShaderPropertyType::Color, {0, 0, 0, 1}},
                              {"_BumpScale", ShaderPropertyType::Float, {1, 0, 0, 0}},
                              {"_Cutoff", ShaderPropertyType::Float, {0.5f, 0, 0, 0}},
                              {"_Metallic", ShaderPropertyType::Float, {0, 0, 0, 0}},
                              {"_Glossiness", ShaderPropertyType::Float, {0.5f, 0, 0, 0}},
                              {"_Cull", ShaderPropertyType::Float, {2, 0, 0, 0}},
                          });
    // The keyword changes the blend mode only: renderQueue() still reports kGeometry when
    // "_ALPHABLEND_ON" is enabled.
    auto standard = std::make_shared<Shader>(Shader::Description{
        .name = "Standard",
        .renderQueue = RenderQueue::kGeometry,
        .properties = std::move(lit),
        .keywords = {"_EMISSION", "_NORMALMAP", "_ALPHATEST_ON", "_ALPHABLEND_ON"},
        .blend = BlendMode::Opaque,
        .keywordBlends = {{"_ALPHABLEND_ON", BlendMode::Alpha}},
        .lit = true});
    return {
        standard,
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
    // Built on the first call, so shaders can be looked up even while other files' statics are
    // being initialised.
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
    // Replacing swaps the pointer in the list, not the object: whoever holds the earlier shader
    // keeps it unchanged, and only later find() calls give the new one.
    if (it != shaders.end()) {
        *it = shader;
    } else {
        shaders.push_back(shader);
    }
    return shader;
}

// The order of keywordBlends decides, not that of enabledKeywords. On "Standard", {"_EMISSION",
// "_ALPHABLEND_ON"} gives Alpha, while {"_EMISSION"} alone matches no entry and falls back to
// Opaque.
BlendMode Shader::blend(const std::vector<std::string>& enabledKeywords) const {
    for (const auto& [keyword, blend] : d_.keywordBlends)
        if (std::find(enabledKeywords.begin(), enabledKeywords.end(), keyword) !=
            enabledKeywords.end())
            return blend;
    return d_.blend;
}

// The pointer leads into this shader's own list, so it must not outlive the shader. If a name is
// declared twice, the first declaration wins.
const ShaderProperty* Shader::property(std::string_view name) const noexcept {
    for (const auto& p : d_.properties)
        if (p.name == name) return &p;
    return nullptr;
}

}  // namespace engine

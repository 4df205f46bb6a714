/*
 * Resolves what a material draws with by layering its own values over its shader's defaults.
 * Numeric setters write into one shared store, tagged with a type; typed getters accept only an
 * entry or default of the matching type, while the untyped lookup takes whatever the name holds.
 * Textures and keywords live in separate small lists searched linearly.
 */
#include "engine/render/Material.h"

#include <algorithm>

#include "engine/assets/Texture.h"
#include "engine/render/Shader.h"

namespace engine {

Material::Material(std::shared_ptr<Shader> shader) : shader_(std::move(shader)) {
    // Reads the member because the parameter has already been moved from. The name is copied once,
    // so a later setShader() leaves it unchanged.
    if (shader_) name_ = shader_->name();
}

glm::vec4 Material::value(std::string_view name, ShaderPropertyType type) const {
    if (const auto* e = values_.find(name, type)) return e->value;
    if (shader_)
        if (const auto* p = shader_->property(name); p != nullptr && p->type == type)
            return p->defaultValue;
    return glm::vec4(0.0f);
}

Color Material::getColor(std::string_view name) const {
    if (values_.find(name) == nullptr && (!shader_ || shader_->property(name) == nullptr))
        return Color::clear;
    return ShaderValues::toColor(value(name, ShaderPropertyType::Color));
}

void Material::setColor(std::string_view name, const Color& color) {
    values_.set(name, ShaderPropertyType::Color, ShaderValues::toVec(color));
}

glm::vec4 Material::getVector(std::string_view name) const {
    return value(name, ShaderPropertyType::Vector);
}

void Material::setVector(std::string_view name, const glm::vec4& v) {
    values_.set(name, ShaderPropertyType::Vector, v);
}

float Material::getFloat(std::string_view name) const {
    return value(name, ShaderPropertyType::Float).x;
}

void Material::setFloat(std::string_view name, float v) {
    values_.set(name, ShaderPropertyType::Float, {v, 0.0f, 0.0f, 0.0f});
}

glm::vec4 Material::propertyValue(std::string_view name) const {
    if (const auto* e = values_.find(name)) return e->value;
    if (shader_)
        if (const auto* p = shader_->property(name)) return p->defaultValue;
    return glm::vec4(0.0f);
}

// Textures are not consulted, so setTexture() alone does not make a name count.
bool Material::hasProperty(std::string_view name) const {
    return values_.find(name) != nullptr || (shader_ && shader_->property(name) != nullptr);
}

Ref<Texture> Material::getTexture(std::string_view name) const {
    for (const auto& [n, t] : textures_)
        if (n == name) return t;
    return nullptr;
}

void Material::setTexture(std::string_view name, Ref<Texture> texture) {
    for (auto& [n, t] : textures_)
        if (n == name) {
            // Replacing in place keeps the entry's position in textures(). A null texture still
            // keeps its entry.
            t = std::move(texture);
            return;
        }
    textures_.emplace_back(std::string(name), std::move(texture));
}

namespace {
constexpr std::string_view kMainTextureSt = "_MainTex_ST";
}  // namespace

// What the renderer draws with: a shader that does not declare the tiling gets scale 1, offset 0.
glm::vec4 Material::mainTextureSt() const {
    if (values_.find(kMainTextureSt, ShaderPropertyType::Vector) == nullptr) {
        const auto* p = shader_ ? shader_->property(kMainTextureSt) : nullptr;
        // Without this, value() would fall back to the zero vector, and scale 0 would stretch a
        // single point of the texture over the whole surface.
        if (p == nullptr || p->type != ShaderPropertyType::Vector) return {1.0f, 1.0f, 0.0f, 0.0f};
    }
    return getVector(kMainTextureSt);
}

glm::vec2 Material::mainTextureScale() const {
    const glm::vec4 st = mainTextureSt();
    return {st.x, st.y};
}

void Material::setMainTextureScale(glm::vec2 scale) {
    // Scale and offset share one vector, so the other half is read back first: scale (2, 2) on an
    // unset tiling stores (2, 2, 0, 0). From then on the shader's default no longer applies to
    // either half.
    const glm::vec4 st = mainTextureSt();
    setVector(kMainTextureSt, {scale.x, scale.y, st.z, st.w});
}

glm::vec2 Material::mainTextureOffset() const {
    const glm::vec4 st = mainTextureSt();
    return {st.z, st.w};
}

void Material::setMainTextureOffset(glm::vec2 offset) {
    const glm::vec4 st = mainTextureSt();
    setVector(kMainTextureSt, {st.x, st.y, offset.x, offset.y});
}

void Material::enableKeyword(std::string_view keyword) {
    // Keeps the list free of duplicates, in the order first enabled.
    if (!isKeywordEnabled(keyword)) keywords_.emplace_back(keyword);
}

void Material::disableKeyword(std::string_view keyword) {
    std::erase(keywords_, keyword);
}

bool Material::isKeywordEnabled(std::string_view keyword) const {
    return std::find(keywords_.begin(), keywords_.end(), keyword) != keywords_.end();
}

int Material::renderQueue() const {
    // Any negative value means unset; 0 is a valid explicit queue.
    if (renderQueue_ >= 0) return renderQueue_;
    return shader_ ? shader_->renderQueue() : RenderQueue::kGeometry;
}

}  // namespace engine

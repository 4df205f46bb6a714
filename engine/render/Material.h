// What a renderer draws with: a shader and its property values.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/math/Color.h"
#include "engine/object/Ref.h"
#include "engine/render/ShaderValues.h"

namespace engine {

class Shader;
class Texture;

/// A shader with values for its properties, keywords and a render queue. Materials are shared
/// between renderers (std::shared_ptr): changing one changes every object drawn with it. A
/// renderer's materials() gives copies of its own instead.
///
/// Values: a property the material never set reads as its shader's default, and one the shader
/// does not declare either as the neutral value (clear black, the zero vector, 0). `color` is
/// "_Color". The render queue is the shader's until set; setting -1 goes back to it.
///
/// Textures: named image assets ("_MainTex" is the main one), bound to the shader's sampler
/// uniforms of the same names; the main texture's scale and offset are "_MainTex_ST" (scale in
/// x, y, offset in z, w). A texture that is unloaded reads as absent and draws as white.
///
/// \code
///   auto mat = std::make_shared<engine::Material>(engine::Shader::find("Standard"));
///   mat->setColor(engine::Color::yellow);
///   mat->enableKeyword("_EMISSION");
///   mat->setRenderQueue(engine::RenderQueue::kTransparent);
///   mat->setMainTexture(bundle->loadAsset<engine::Texture>("fx/Spark"));
///   mat->setMainTextureScale({2, 2});   // the texture twice across
///   renderer.setSharedMaterial(mat);
/// \endcode
class Material {
public:
    /// A material without a shader draws nothing and reads every value as neutral.
    explicit Material(std::shared_ptr<Shader> shader);
    Material(const Material& other) = default;
    Material& operator=(const Material& other) = default;

    [[nodiscard]] const std::string& name() const noexcept { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    [[nodiscard]] const std::shared_ptr<Shader>& shader() const noexcept { return shader_; }
    void setShader(std::shared_ptr<Shader> shader) { shader_ = std::move(shader); }

    [[nodiscard]] Color color() const { return getColor("_Color"); }
    void setColor(const Color& color) { setColor("_Color", color); }
    [[nodiscard]] Color getColor(std::string_view name) const;
    void setColor(std::string_view name, const Color& color);
    [[nodiscard]] glm::vec4 getVector(std::string_view name) const;
    void setVector(std::string_view name, const glm::vec4& value);
    [[nodiscard]] float getFloat(std::string_view name) const;
    void setFloat(std::string_view name, float value);
    /// Declared by the shader or set on the material.
    [[nodiscard]] bool hasProperty(std::string_view name) const;
    /// The value of `name` whatever its type (a float in x): what a shader's uniform of that name
    /// receives.
    [[nodiscard]] glm::vec4 propertyValue(std::string_view name) const;

    [[nodiscard]] Ref<Texture> getTexture(std::string_view name) const;
    void setTexture(std::string_view name, Ref<Texture> texture);
    [[nodiscard]] Ref<Texture> mainTexture() const { return getTexture("_MainTex"); }
    void setMainTexture(Ref<Texture> texture) { setTexture("_MainTex", std::move(texture)); }
    [[nodiscard]] glm::vec2 mainTextureScale() const;
    void setMainTextureScale(glm::vec2 scale);
    [[nodiscard]] glm::vec2 mainTextureOffset() const;
    void setMainTextureOffset(glm::vec2 offset);
    /// Every texture set, in the order first set.
    [[nodiscard]] const std::vector<std::pair<std::string, Ref<Texture>>>& textures()
        const noexcept {
        return textures_;
    }

    void enableKeyword(std::string_view keyword);
    void disableKeyword(std::string_view keyword);
    [[nodiscard]] bool isKeywordEnabled(std::string_view keyword) const;
    [[nodiscard]] const std::vector<std::string>& shaderKeywords() const noexcept {
        return keywords_;
    }

    [[nodiscard]] int renderQueue() const;
    void setRenderQueue(int queue) { renderQueue_ = queue; }

private:
    [[nodiscard]] glm::vec4 value(std::string_view name, ShaderPropertyType type) const;

    std::string name_;
    std::shared_ptr<Shader> shader_;
    ShaderValues values_;
    std::vector<std::pair<std::string, Ref<Texture>>> textures_;
    std::vector<std::string> keywords_;
    int renderQueue_ = -1;
};

}  // namespace engine

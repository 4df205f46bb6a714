// Shaders by name, materials, renderers' own copies and property blocks.
#include <gtest/gtest.h>

#include "engine/object/SceneObject.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleRenderer.h"
#include "engine/render/Shader.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "support/EngineFixture.h"

namespace lframe::test {
namespace {

using engine::Color;
using engine::Material;
using engine::Shader;

// Checks how values layer from shader to material to renderer. A shader found by its exact name
// supplies defaults and a render queue, and a material built on it overrides them. A renderer uses
// shared materials until its own copies are asked for, and also keeps a property block of its own.
// The shader and material tests run without an engine; the renderer tests use a fixture with one
// object and its mesh renderer.
TEST(ShaderTest, FindsBuiltInAndAddedShadersByNameAndNothingElse) {
    auto standard = Shader::find("Standard");
    ASSERT_TRUE(standard);
    EXPECT_EQ(standard->renderQueue(), engine::RenderQueue::kGeometry);
    EXPECT_EQ(Shader::find("Sprites/Default")->renderQueue(), engine::RenderQueue::kTransparent);
    EXPECT_FALSE(Shader::find("UI/Grey"));
    EXPECT_FALSE(Shader::find("standard"));  // names are exact
    auto grey = Shader::add({.name = "UI/Grey", .renderQueue = 3000});
    EXPECT_EQ(Shader::find("UI/Grey"), grey);
    // Adding a name a second time is allowed, and lookups then return the shader from the latest
    // add.
    auto again = Shader::add({.name = "UI/Grey", .renderQueue = 3100});
    EXPECT_EQ(Shader::find("UI/Grey"), again);
}

TEST(MaterialTest, ValuesFallBackToTheShaderThenToNeutral) {
    Material m(Shader::find("Standard"));
    EXPECT_EQ(m.name(), "Standard");
    EXPECT_EQ(m.color(), Color::white);  // the shader's default
    EXPECT_EQ(m.getVector("_MainTex_ST"), glm::vec4(1, 1, 0, 0));
    EXPECT_EQ(m.getColor("_TintColor"), Color::clear);  // nobody declares it
    // The shader does not declare this property, so it exists on the material just from the moment
    // a value is set.
    EXPECT_FALSE(m.hasProperty("_Glow"));
    m.setColor(Color::red);
    m.setFloat("_Glow", 0.5f);
    EXPECT_EQ(m.color(), Color::red);
    EXPECT_FLOAT_EQ(m.getFloat("_Glow"), 0.5f);
    EXPECT_TRUE(m.hasProperty("_Glow"));

    m.enableKeyword("_EMISSION");
    // Enabling a keyword twice keeps one entry, so a single disable is enough to turn it off.
    m.enableKeyword("_EMISSION");
    EXPECT_TRUE(m.isKeywordEnabled("_EMISSION"));
    EXPECT_EQ(m.shaderKeywords().size(), 1u);
    m.disableKeyword("_EMISSION");
    EXPECT_FALSE(m.isKeywordEnabled("_EMISSION"));

    EXPECT_EQ(m.renderQueue(), 2000);
    m.setRenderQueue(3001);
    EXPECT_EQ(m.renderQueue(), 3001);
    // -1 removes the material's override, and the shader's queue of 2000 shows through again.
    m.setRenderQueue(-1);
    EXPECT_EQ(m.renderQueue(), 2000);
    // With no shader to ask, the fallback goes straight to the neutral value.
    EXPECT_EQ(Material(nullptr).color(), Color::clear);
}

class RendererTest : public lframe::test::EngineFixture {
protected:
    // Members are initialised in declaration order, so rock_ has to stay above renderer_, which is
    // made from it. The base fixture has set up the engine before either.
    engine::Ref<engine::SceneObject> rock_ = engine::SceneObject::create("Rock");
    engine::MeshRenderer& renderer_ = *rock_->addComponent<engine::MeshRenderer>();
    std::shared_ptr<Material> shared_ = std::make_shared<Material>(Shader::find("Standard"));
};

TEST_F(RendererTest, OwnMaterialsAreCopiedOnceAndLeaveTheSharedOnesAlone) {
    auto second = std::make_shared<Material>(Shader::find("Unlit/Color"));
    renderer_.setSharedMaterials({shared_, second});
    EXPECT_FALSE(renderer_.hasOwnMaterials());
    // This read changes the renderer: it copies the material in each slot and uses the copies from
    // then on, which is why sharedMaterials() returns them below.
    const auto own = renderer_.materials();
    ASSERT_EQ(own.size(), 2u);
    EXPECT_NE(own[0], shared_);
    EXPECT_NE(own[1], second);
    EXPECT_EQ(renderer_.materials()[0], own[0]);  // made once
    EXPECT_EQ(renderer_.sharedMaterials()[0], own[0]);
    own[0]->setColor(Color::blue);
    EXPECT_EQ(shared_->color(), Color::white);
    // Assigning a shared material drops the renderer's own copies.
    renderer_.setSharedMaterial(shared_);
    EXPECT_FALSE(renderer_.hasOwnMaterials());
    // This has to be checked before material() is called, because that call makes a new copy and
    // puts it in the slot.
    EXPECT_EQ(renderer_.sharedMaterial(), shared_);
    EXPECT_NE(renderer_.material(), shared_);
}

TEST_F(RendererTest, ThePropertyBlockIsTheRenderersOwnCopy) {
    engine::MaterialPropertyBlock block;
    renderer_.getPropertyBlock(block);
    // A renderer that was never given a block fills in an empty one.
    EXPECT_TRUE(block.isEmpty());
    block.setColor("_Color", Color::green);
    block.setVector("_Offset", {1, 2, 3, 4});
    renderer_.setPropertyBlock(block);
    block.setFloat("_Cutoff", 0.5f);  // not given back: the renderer does not see it
    engine::MaterialPropertyBlock read;
    renderer_.getPropertyBlock(read);
    EXPECT_EQ(read.getColor("_Color"), Color::green);
    EXPECT_EQ(read.getVector("_Offset"), glm::vec4(1, 2, 3, 4));
    EXPECT_FALSE(read.hasFloat("_Cutoff"));
    EXPECT_FLOAT_EQ(read.getFloat("_Cutoff"), 0.0f);
    EXPECT_EQ(read.getColor("_Offset"), Color::clear);  // a vector is not a colour
}

TEST_F(RendererTest, EveryLiveRendererIsListedAndSettingsCopyWithoutMaterials) {
    auto& particles = *rock_->addComponent<engine::ParticleRenderer>();
    EXPECT_EQ(particles.shadowCastingMode, engine::ShadowCastingMode::Off);
    // Holding the list by reference lets the last check see the removal without asking for the
    // list again.
    const auto& all = engine::Renderer::allRenderers();
    EXPECT_NE(std::find(all.begin(), all.end(), &renderer_), all.end());
    EXPECT_NE(std::find(all.begin(), all.end(), &particles), all.end());

    auto model = engine::SceneObject::create("Model");
    auto& from = *model->addComponent<engine::SkinnedMeshRenderer>();
    from.sortingOrder = 4;
    from.shadowCastingMode = engine::ShadowCastingMode::TwoSided;
    from.quality = 2;
    from.rootBone = model;
    from.setSharedMaterial(shared_);
    auto& to = *rock_->addComponent<engine::SkinnedMeshRenderer>();
    // Carries over sorting, shadow mode, quality and root bone. The materials stay behind, so the
    // target still has none although the source has one.
    to.copySettingsFrom(from);
    EXPECT_EQ(to.sortingOrder, 4);
    EXPECT_EQ(to.shadowCastingMode, engine::ShadowCastingMode::TwoSided);
    EXPECT_EQ(to.quality, 2);
    EXPECT_EQ(to.rootBone.get(), model.get());
    EXPECT_EQ(to.sharedMaterial(), nullptr);

    engine::destroyImmediate(particles);
    // The search compares addresses and does not read the destroyed renderer.
    EXPECT_EQ(std::find(all.begin(), all.end(), &particles), all.end());
}

}  // namespace
}  // namespace lframe::test

// Bone-bound particle effects, the particle tool, delayed display and renderer switches.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/assets/Instantiate.h"
#include "engine/assets/ObjectFile.h"
#include "engine/media/audio/AudioSource.h"
#include "engine/media/particles/ParticleSystem.h"
#include "engine/object/SceneObject.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleRenderer.h"
#include "engine/render/Shader.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "media/LAudioPlayer.h"
#include "media/LRenderer.h"
#include "media/MeshParticle.h"
#include "media/MeshParticleTool.h"
#include "media/SetParticleDelay.h"
#include "support/EngineFixture.h"

namespace lframe::test {
namespace {

using engine::Ref;
using engine::SceneObject;

// Tests the components that carry, delay and switch effects on small object trees built by hand. A
// component is put on one of the nodes, driven by direct calls or by stepping the clock, and
// checked by what it did to parents, active flags and renderer settings. The media components are
// also read from a template, whose references must lead to the copy's own objects. The derived
// fixture further down adds a rig, a model and a reference object, from which the particle tool
// builds a bone-bound effect object and a restyled model copy.
class ParticlesTest : public EngineFixture {
protected:
    static Ref<SceneObject> Child(const Ref<SceneObject>& parent, const std::string& name) {
        return SceneObject::create(name, parent.get());
    }
    static Ref<SceneObject> Effect(const std::string& name, const Ref<SceneObject>& parent = {}) {
        auto object = SceneObject::create(name, parent.get());
        object->addComponent<engine::ParticleSystem>();
        return object;
    }
};

TEST_F(ParticlesTest, EffectsMoveUnderTheirBonesKeepingTheirOffsetAndSwitchTogether) {
    auto model = SceneObject::create("Hero");
    auto hips = Child(model, "Hips");
    auto hand = Child(Child(hips, "Arm"), "Hand");
    hips->transform().setPosition({0.0f, 1.0f, 0.0f});

    auto holder = SceneObject::create("Fx");
    auto& fx = *holder->addComponent<MeshParticle>();
    auto sparks = Effect("Sparks");
    sparks->transform().setLocalPosition({0.0f, 0.5f, 0.0f});
    auto smoke = Effect("Smoke");
    auto lost = Effect("Lost");
    // Bone paths start below the model's root, so "Hero" itself is not part of them.
    fx.AddParticle("Hips/Arm/Hand", sparks);
    fx.AddParticle("Hips", smoke);
    fx.AddParticle("Tail", lost);
    EXPECT_EQ(sparks->transform().parent(), &holder->transform());
    EXPECT_EQ(fx.mEffects.size(), 3u);

    fx.SetTarget(model);
    EXPECT_EQ(sparks->transform().parent(), &hand->transform());
    EXPECT_FLOAT_EQ(sparks->transform().localPosition().y, 0.5f);
    // Hips at 1, Arm and Hand at 0 and the kept offset of 0.5 add up to 1.5.
    EXPECT_FLOAT_EQ(sparks->transform().position().y, 1.5f);
    EXPECT_EQ(smoke->transform().parent(), &hips->transform());
    EXPECT_EQ(lost->transform().parent(), &holder->transform());  // no such bone: stays

    // An effect may be destroyed from outside; Stop and Play must pass over it and still reach the
    // others.
    engine::destroyImmediate(*smoke);
    fx.Stop();
    EXPECT_FALSE(sparks->activeSelf());
    EXPECT_FALSE(lost->activeSelf());
    fx.Play();
    EXPECT_TRUE(sparks->activeSelf());

    // Init destroys the effect objects at once, not at the end of the frame.
    const Ref<SceneObject> sparksRef = sparks;
    fx.Init();
    // A Ref does not keep its object alive: it turns false on destruction, even though sparks
    // still refers to the same object.
    EXPECT_FALSE(sparksRef);
    EXPECT_TRUE(fx.mEffects.empty());
}

TEST_F(ParticlesTest, DelayedDisplayHidesShowsAndHidesAgainOnEveryEnable) {
    auto trail = SceneObject::create("Trail");
    // Inactive before the component is added, so the delays are in place when the first enable
    // needs them.
    trail->setActive(false);
    auto& delay = *trail->addComponent<SetParticleDelay>();
    delay.Delay = 0.5f;
    delay.DisableDelay = 2.0f;

    // The second cycle shows that the timing starts afresh on a new enable, after the component
    // has hidden its own object.
    for (int cycle = 0; cycle < 2; ++cycle) {
        SCOPED_TRACE(cycle);
        trail->setActive(true);
        EXPECT_FALSE(trail->activeSelf());  // hidden at once
        // The delay must go on counting while the object is inactive, since the component has
        // switched off the very object it sits on.
        step(0.25);
        EXPECT_FALSE(trail->activeSelf());
        step(0.25);  // 0.5 s
        // The component's own switching on must not count as a new enable, or the object would be
        // hidden again here.
        EXPECT_TRUE(trail->activeSelf());
        // 0.5 + 5 x 0.25 = 1.75 s. Both delays count from the enable, so the hide comes at 2 s,
        // not at 0.5 + 2 = 2.5 s.
        step(0.25, 5);  // 1.75 s
        EXPECT_TRUE(trail->activeSelf());
        step(0.25);  // 2 s
        EXPECT_FALSE(trail->activeSelf());
        step(0.25, 4);
        EXPECT_FALSE(trail->activeSelf());
    }

    // No delay: nothing is hidden at first; a hide time not after the show time never hides.
    delay.Delay = 0.0f;
    delay.DisableDelay = 0.0f;
    trail->setActive(true);
    EXPECT_TRUE(trail->activeSelf());
    // 12 x 0.25 = 3 s, well past the 2 s at which the earlier setting hid the object.
    step(0.25, 12);
    EXPECT_TRUE(trail->activeSelf());
}

TEST_F(ParticlesTest, TheRendererSwitchActsOnTheRenderersItCollected) {
    auto model = SceneObject::create("Model");
    auto& body = *model->addComponent<engine::MeshRenderer>();
    auto& cape = *Child(model, "Cape")->addComponent<engine::SkinnedMeshRenderer>();
    auto hidden = Child(model, "Hidden");
    hidden->setActive(false);
    auto& off = *hidden->addComponent<engine::MeshRenderer>();

    // The renderers are collected here: the body and the cape, but not the one on the inactive
    // child, nor the one added below after the collecting. A second Get returns the same switcher.
    LRenderer& switcher = LRenderer::Get(model);
    EXPECT_EQ(&LRenderer::Get(model), &switcher);
    EXPECT_EQ(switcher.mRenders.size(), 2u);
    auto& later = *Child(model, "Later")->addComponent<engine::MeshRenderer>();

    switcher.SetCastShadow(false);
    EXPECT_EQ(body.shadowCastingMode, engine::ShadowCastingMode::Off);
    EXPECT_EQ(cape.shadowCastingMode, engine::ShadowCastingMode::Off);
    EXPECT_EQ(off.shadowCastingMode, engine::ShadowCastingMode::On);
    EXPECT_EQ(later.shadowCastingMode, engine::ShadowCastingMode::On);
    switcher.SetVisible(false);
    EXPECT_FALSE(body.enabled());
    EXPECT_FALSE(cape.enabled());
    EXPECT_TRUE(later.enabled());
    // A collected renderer may be destroyed later; the next two calls must skip it and still reach
    // the body.
    engine::destroyImmediate(cape);
    switcher.SetVisible(true);
    switcher.SetCastShadow(true);
    EXPECT_TRUE(body.enabled());
    EXPECT_EQ(body.shadowCastingMode, engine::ShadowCastingMode::On);
}

// Templates hold the media components and the settings data gives them.
TEST_F(ParticlesTest, ATemplateHoldsBoneBoundEffectsSoundAndRenderers) {
    // A "ref" names an "id" elsewhere in the text and may come before it: the effect list at the
    // top points to object 2, which is defined further down among the children.
    const char* text = R"({"root": {"name": "Hero", "components": [
          {"type": "MeshParticle", "fields": {
              "mEffects": [{"BoneName": "Hand", "Particle": {"ref": 2}}], "mTarget": {"ref": 3}}},
          {"type": "LAudioPlayer", "fields": {"UsageType": 2, "AudioID": 8, "PlayOnStart": true}},
          {"type": "AudioSource", "fields": {"volume": 0.25, "loop": true, "spatialBlend": 1}},
          {"type": "SetParticleDelay", "fields": {"Delay": 0.5, "DisableDelay": 2}}],
        "children": [
          {"name": "Sparks", "id": 2, "components": [
              {"type": "ParticleSystem", "fields": {"randomSeed": 7}},
              {"type": "ParticleRenderer", "fields": {"sortingOrder": 3, "shadowCastingMode": 0}}]},
          {"name": "Model", "id": 3, "children": [{"name": "Hand"}]}]}})";
    auto root = engine::readTemplate(text, {"Hero.template"});
    ASSERT_TRUE(root) << (log_.messages().empty() ? "" : log_.messages().back().text);
    auto hero = engine::instantiate(*root);
    const auto* fx = hero->getComponent<MeshParticle>();
    ASSERT_NE(fx, nullptr);
    ASSERT_EQ(fx->mEffects.size(), 1u);
    EXPECT_EQ(fx->mEffects[0].BoneName, "Hand");
    EXPECT_EQ(fx->mEffects[0].Particle->name(), "Sparks");
    EXPECT_EQ(fx->mEffects[0].Particle->transform().parent(), &hero->transform());  // the copy's
    EXPECT_EQ(fx->mTarget->name(), "Model");
    const auto* player = hero->getComponent<LAudioPlayer>();
    ASSERT_NE(player, nullptr);
    // The enumerator is stored as its number: 2 in the text is Object.
    EXPECT_EQ(player->UsageType, EAudioUsageType::Object);
    EXPECT_EQ(player->AudioID, 8);
    EXPECT_TRUE(player->PlayOnStart);
    const auto* source = hero->getComponent<engine::AudioSource>();
    ASSERT_NE(source, nullptr);
    EXPECT_FLOAT_EQ(source->volume, 0.25f);
    EXPECT_TRUE(source->loop);
    EXPECT_FLOAT_EQ(source->spatialBlend, 1.0f);
    EXPECT_FLOAT_EQ(hero->getComponent<SetParticleDelay>()->DisableDelay, 2.0f);
    const auto* sparks = hero->transform().find("Sparks");
    EXPECT_EQ(sparks->sceneObject().getComponent<engine::ParticleSystem>()->randomSeed, 7u);
    const auto* renderer = sparks->sceneObject().getComponent<engine::ParticleRenderer>();
    EXPECT_EQ(renderer->sortingOrder, 3);
    EXPECT_EQ(renderer->shadowCastingMode, engine::ShadowCastingMode::Off);
}

// Tests take a tool from Tool, adjust its objects and run TestSameName. The rig holds three
// effects that count, HipGlow, Sparks and Embers, and one that must be left out. Model and
// reference start with one skinned renderer each, set differently, so a copied value can be told
// from a kept one.
class ParticleToolTest : public ParticlesTest {
protected:
    // An effects rig laid out like the model: bare bone nodes holding particle objects.
    ParticleToolTest() {
        rig_ = SceneObject::create("HeroFx");
        auto hips = Child(rig_, "Hips");
        Effect("HipGlow", hips);
        auto hand = Child(hips, "Hand");
        Effect("Sparks", hand);
        auto inactive = Effect("Embers", hand);
        // Inactive effects are collected too: this one gives the second "Hand" in the expected
        // list.
        inactive->setActive(false);
        // Its parent carries a component: not a bone node.
        auto decorated = Child(rig_, "Decorated");
        decorated->addComponent<engine::MeshRenderer>();
        Effect("Ignored", decorated);

        model_ = SceneObject::create("hero_fbx");
        auto skin = Child(model_, "Body")->addComponent<engine::SkinnedMeshRenderer>();
        skin->quality = 1;
        reference_ = SceneObject::create("HeroInGame");
        auto& refSkin = *Child(reference_, "Body")->addComponent<engine::SkinnedMeshRenderer>();
        refSkin.quality = 4;
        refSkin.sortingOrder = 12;
        refSkin.updateWhenOffscreen = true;
        material_ = std::make_shared<engine::Material>(engine::Shader::find("Standard"));
        refSkin.setSharedMaterial(material_);
    }
    MeshParticleTool& Tool() {
        auto& tool = *SceneObject::create("Workbench")->addComponent<MeshParticleTool>();
        tool.ParticleObject = rig_;
        tool.FBXObject = model_;
        return tool;
    }
    Ref<SceneObject> rig_, model_, reference_;
    std::shared_ptr<engine::Material> material_;
};

TEST_F(ParticleToolTest, ARunCollectsEffectsOfBareBonesAndCopiesTheModelWithTheReferenceLook) {
    MeshParticleTool& tool = Tool();
    tool.TemplateObject = reference_;
    tool.TestSameName();

    ASSERT_TRUE(tool.ParticleBone);
    EXPECT_EQ(tool.ParticleBone->name(), "HeroFx_Bone");
    const auto* fx = tool.ParticleBone->getComponent<MeshParticle>();
    ASSERT_NE(fx, nullptr);
    std::vector<std::string> bones;
    for (const auto& effect : fx->mEffects) bones.push_back(effect.BoneName);
    // The order is that of the hierarchy: HipGlow under Hips, then Sparks and Embers under Hand.
    // The names are those of the bare nodes, not paths such as "Hips/Hand".
    EXPECT_EQ(bones, (std::vector<std::string>{"Hips", "Hand", "Hand"}));
    EXPECT_EQ(fx->mEffects[1].Particle->name(), "Sparks(Clone)");
    // Clones: the rig keeps its own effects.
    const engine::Transform* original = rig_->transform().find("Hips/Hand/Sparks");
    ASSERT_NE(original, nullptr);
    EXPECT_NE(fx->mEffects[1].Particle.get(), &original->sceneObject());
    EXPECT_EQ(fx->mEffects[1].Particle->transform().parent(), &tool.ParticleBone->transform());
    EXPECT_TRUE(log_.contains(engine::LogType::Log, "Hips"));
    EXPECT_TRUE(log_.contains(engine::LogType::Log, "Hand"));
    EXPECT_TRUE(log_.contains(engine::LogType::Log, "TestSameName  Done"));
    EXPECT_EQ(MeshParticleTool::Arr, (std::vector<std::string>{"", ""}));  // emptied, same length
    // A finished run leaves this static flag off; the stopped run in the next test leaves it on.
    EXPECT_FALSE(MeshParticleTool::AutoExtraExpose);

    ASSERT_TRUE(tool.InstanceObject);
    EXPECT_NE(tool.InstanceObject.get(), model_.get());
    EXPECT_EQ(tool.InstanceObject->name(), "HeroInGame");
    const auto* copy = tool.InstanceObject->getComponentInChildren<engine::SkinnedMeshRenderer>();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->sharedMaterial(), material_);
    EXPECT_EQ(copy->quality, 4);
    EXPECT_EQ(copy->sortingOrder, 12);
    EXPECT_TRUE(copy->updateWhenOffscreen);
    // The settings went to the copy alone: the model's own renderer keeps quality 1 while the copy
    // has 4.
    EXPECT_EQ(model_->getComponentInChildren<engine::SkinnedMeshRenderer>()->quality, 1);
}

TEST_F(ParticleToolTest, RunsThatCannotFinishSaySo) {
    MeshParticleTool& tool = Tool();
    // With one input gone the run stops before it makes the bone object.
    tool.FBXObject = {};
    tool.TestSameName();
    EXPECT_TRUE(log_.contains(engine::LogType::Warning, "ParticleObject or FBXObject is null"));
    EXPECT_FALSE(tool.ParticleBone);

    // Renderer counts that differ stop the run after the copy, leaving the bone names.
    tool.FBXObject = model_;
    // The reference now has two skinned renderers against the model's one.
    Child(reference_, "Cloak")->addComponent<engine::SkinnedMeshRenderer>();
    tool.TemplateObject = reference_;
    tool.TestSameName();
    EXPECT_TRUE(log_.contains(engine::LogType::Warning, "SkinnedMeshRenderer count not match"));
    EXPECT_TRUE(tool.InstanceObject);
    // The name is still the one from cloning, because the stopped run did not get as far as taking
    // the reference's name.
    EXPECT_EQ(tool.InstanceObject->name(), "hero_fbx(Clone)");
    // Hand holds two effects but is listed once. This list and the flag below are static, so what
    // a stopped run leaves in them outlasts the tool object.
    EXPECT_EQ(MeshParticleTool::Arr, (std::vector<std::string>{"Hips", "Hand"}));
    EXPECT_TRUE(MeshParticleTool::AutoExtraExpose);
}

}  // namespace
}  // namespace lframe::test

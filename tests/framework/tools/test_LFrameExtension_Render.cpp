// The renderer, particle, grey-look and video helpers on live and absent targets.
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/media/particles/ParticleSystem.h"
#include "engine/media/video/VideoClip.h"
#include "engine/media/video/VideoPlayer.h"
#include "engine/object/SceneObject.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Shader.h"
#include "engine/ui/Image.h"
#include "support/ChildProcess.h"
#include "support/EngineFixture.h"
#include "tools/LFrameExtension_Media.h"
#include "tools/LFrameExtension_Render.h"

namespace lframe::test {
namespace {

using namespace lframe::LFrameExtension;
using engine::Color;
using engine::Ref;

// Checks where each rendering change lands: in a renderer's own property block, on the material
// several renderers share, or on a renderer's own material copies. The tests build objects in the
// fixture's engine, call a helper, then read the result back from the object or from log_.
// NewRenderer gives each renderer the same shared_ material, so a write to that material reaches
// all of them, while a write to a block must not.
class RenderHelpersTest : public EngineFixture {
protected:
    RenderHelpersTest()
        : shared_(std::make_shared<engine::Material>(engine::Shader::find("Standard"))) {}

    // The handle from create is dropped at the end of its statement, yet callers go on using the
    // reference, so the scene must keep the object alive.
    engine::MeshRenderer& NewRenderer(const char* name = "Rock") {
        auto& r = *engine::SceneObject::create(name)->addComponent<engine::MeshRenderer>();
        r.setSharedMaterial(shared_);
        return r;
    }
    // Rebuilds the engine with one flag changed. Call it before creating any objects for the test,
    // because the engine they would belong to is reset here.
    void UseAuthoring(bool authoring) {
        engine::EngineConfig config = defaultConfig();
        config.app.isAuthoring = authoring;
        resetEngine();
        makeEngine(config);
    }
    // Compares channel by channel with a tolerance, since hues such as 1/3 have no exact float
    // value and the converted colour is only close to the expected one.
    static void ExpectColor(const Color& actual, const Color& expected) {
        EXPECT_NEAR(actual.r, expected.r, 1e-4f);
        EXPECT_NEAR(actual.g, expected.g, 1e-4f);
        EXPECT_NEAR(actual.b, expected.b, 1e-4f);
        EXPECT_NEAR(actual.a, expected.a, 1e-4f);
    }
    // Reads the block anew on each call, so a test that changes the renderer has to ask again to
    // see the change.
    static engine::MaterialPropertyBlock Block(const engine::Renderer& r) {
        engine::MaterialPropertyBlock block;
        r.getPropertyBlock(block);
        return block;
    }

    std::shared_ptr<engine::Material> shared_;
};

TEST_F(RenderHelpersTest, ValuesGoThroughTheBlockAndKeepTheOthersOrOntoTheSharedMaterials) {
    engine::MeshRenderer& rock = NewRenderer();
    engine::MeshRenderer& other = NewRenderer("Other");
    // Three separate calls write three different properties. Reading them back together afterwards
    // proves that each call adds to the existing block; a helper that started from an empty block
    // would lose _Cutoff and _MainTex_ST.
    DoSetRenderFloat(&rock, "_Cutoff", 0.4f);
    DoSetRenderVector(&rock, "_MainTex_ST", {2.0f, 2.0f, 0.0f, 0.0f});
    DoSetRenderColor(&rock, 1.0f, 0.0f, 0.0f, 0.5f);
    const engine::MaterialPropertyBlock block = Block(rock);
    ExpectColor(block.getColor("_Color"), {1.0f, 0.0f, 0.0f, 0.5f});
    EXPECT_FLOAT_EQ(block.getFloat("_Cutoff"), 0.4f);
    EXPECT_EQ(block.getVector("_MainTex_ST"), glm::vec4(2.0f, 2.0f, 0.0f, 0.0f));
    EXPECT_FALSE(other.hasPropertyBlock());  // the shared block never leaks to another
    ExpectColor(shared_->color(), Color::white);

    // The trailing true sends the colour to the shared material instead. The block is left alone,
    // so rock now holds two colours: green on the material and half-transparent red in its block.
    DoSetRenderColor(&rock, Color::green, true);
    ExpectColor(shared_->color(), Color::green);  // every object drawn with it
    ExpectColor(Block(rock).getColor("_Color"), {1.0f, 0.0f, 0.0f, 0.5f});

    // Absent and destroyed renderers are skipped.
    Ref<engine::Renderer> gone(&other);
    // The Ref was taken while the renderer was alive, so this covers a handle whose target died
    // later; the default-made Ref below covers one that never had a target.
    engine::destroyImmediate(other);
    DoSetRenderColor(gone, Color::blue);
    DoSetRenderFloat(Ref<engine::Renderer>(), "_Cutoff", 1.0f);
    DoSetRenderQueue(gone, 10);
    DoSetRenderKeyword(gone, "_EMISSION", true);
    // These helpers skip a missing renderer silently, unlike the particle helpers further down,
    // which warn.
    EXPECT_EQ(log_.messages().size(), 0u);
}

TEST_F(RenderHelpersTest, HueSaturationAndValueBecomeRgb) {
    struct Case {
        float h, s, v;
        Color rgb;
    };
    // Hue, saturation and value all run from 0 to 1. For 0.5, 0.5, 0.8 the lowest channel is 0.8 *
    // (1 - 0.5) = 0.4; hue 0.5 is cyan, so red takes 0.4 while green and blue take 0.8. With
    // saturation 0 the hue drops out and every channel equals the value.
    const Case cases[] = {
        {0.0f, 1.0f, 1.0f, {1.0f, 0.0f, 0.0f, 1.0f}},
        {1.0f / 3.0f, 1.0f, 1.0f, {0.0f, 1.0f, 0.0f, 1.0f}},
        {2.0f / 3.0f, 1.0f, 1.0f, {0.0f, 0.0f, 1.0f, 1.0f}},
        {1.0f / 6.0f, 1.0f, 1.0f, {1.0f, 1.0f, 0.0f, 1.0f}},
        {0.5f, 0.5f, 0.8f, {0.4f, 0.8f, 0.8f, 1.0f}},
        {0.9f, 0.0f, 0.3f, {0.3f, 0.3f, 0.3f, 1.0f}},
    };
    engine::MeshRenderer& rock = NewRenderer();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.h);
        DoSetRenderColorHSV(&rock, c.h, c.s, c.v, 1.0f);
        ExpectColor(Block(rock).getColor("_Color"), c.rgb);
        // This overload carries hue, saturation and value in the r, g and b fields of a Color. It
        // writes to the shared material, so the two calls cover both destinations as well as both
        // signatures.
        DoSetRenderColorHSV(&rock, Color{c.h, c.s, c.v, 1.0f}, true);
        ExpectColor(shared_->color(), c.rgb);
    }
}

TEST_F(RenderHelpersTest, KeywordsAndQueuesGoToOwnCopiesWhileAuthoringAndToSharedOnADevice) {
    for (bool authoring : {false, true}) {
        SCOPED_TRACE(authoring);
        UseAuthoring(authoring);
        // A new material for each pass: the first pass leaves its queue at kTransparent, and a
        // copy taken from that one could pass the queue check without the helper doing anything.
        shared_ = std::make_shared<engine::Material>(engine::Shader::find("Standard"));
        engine::MeshRenderer& rock = NewRenderer();
        DoSetRenderKeyword(&rock, "_EMISSION", true);
        DoSetRenderQueue(&rock, engine::RenderQueue::kTransparent);
        // Checked before materials() is called below, so the answer depends on the two helpers
        // alone.
        EXPECT_EQ(rock.hasOwnMaterials(), authoring);
        const auto& changed = authoring ? rock.materials().front() : shared_;
        EXPECT_TRUE(changed->isKeywordEnabled("_EMISSION"));
        EXPECT_EQ(changed->renderQueue(), engine::RenderQueue::kTransparent);
        // While authoring, the shared material must stay untouched, or trying out an object would
        // alter every other object using it.
        EXPECT_EQ(shared_->isKeywordEnabled("_EMISSION"), !authoring);
        DoSetRenderKeyword(&rock, "_EMISSION", false);
        EXPECT_FALSE(changed->isKeywordEnabled("_EMISSION"));
    }
}

TEST_F(RenderHelpersTest, ParticleDelayAndSpeedChangeTheMainModuleAndWarnForAnAbsentSystem) {
    auto& fx = *engine::SceneObject::create("Fx")->addComponent<engine::ParticleSystem>();
    fx.main.startDelayMultiplier = 1.0f;
    // The last argument picks the direction: true adds, 1.0 + 0.5 = 1.5, and false subtracts, 1.5
    // - 2.0 = -0.5. The result is not held at zero.
    DoSetParticleDelay(&fx, 0.5f, true);
    EXPECT_FLOAT_EQ(fx.main.startDelayMultiplier, 1.5f);
    DoSetParticleDelay(&fx, 2.0f, false);
    EXPECT_FLOAT_EQ(fx.main.startDelayMultiplier, -0.5f);
    DoSetParticleSpeed(&fx, 3.0f);
    EXPECT_FLOAT_EQ(fx.main.simulationSpeed, 3.0f);
    EXPECT_EQ(log_.messages().size(), 0u);

    Ref<engine::ParticleSystem> gone(&fx);
    engine::destroyImmediate(fx);
    DoSetParticleDelay(gone, 1.0f, true);
    DoSetParticleSpeed(gone, 1.0f);
    EXPECT_TRUE(log_.contains(engine::LogType::Warning, "DoSetParticleDelay error"));
    EXPECT_TRUE(log_.contains(engine::LogType::Warning, "DoSetParticleSpeed error"));
}

TEST_F(RenderHelpersTest, GreyLookNeedsItsShaderAndReachesActiveChildGraphics) {
    auto panel = engine::SceneObject::create("Panel");
    auto& icon = *panel->addComponent<engine::Image>();
    auto& label = *engine::SceneObject::create("Label", panel.get())->addComponent<engine::Image>();
    auto hidden = engine::SceneObject::create("Hidden", panel.get());
    hidden->setActive(false);
    auto& off = *hidden->addComponent<engine::Image>();

    // Runs before the grey shader is registered, so the helper can only warn and must leave the
    // graphic without a material.
    DoSetColorGrey(&icon, true, true);
    EXPECT_TRUE(log_.contains(engine::LogType::Warning, "shaer not found"));
    EXPECT_FALSE(icon.material());

    engine::Shader::add({.name = kGreyShaderName});
    // With the last argument false only the named graphic changes; the label below it keeps no
    // material.
    DoSetColorGrey(&icon, true, false);
    ASSERT_TRUE(icon.material());
    EXPECT_EQ(icon.material()->shader()->name(), kGreyShaderName);
    EXPECT_FALSE(label.material());

    // Passing true goes down to the children, but the graphic on the inactive object is passed
    // over.
    DoSetColorGrey(&icon, true, true);
    ASSERT_TRUE(label.material());
    EXPECT_EQ(label.material()->shader()->name(), kGreyShaderName);
    EXPECT_FALSE(off.material());

    DoSetColorGrey(&icon, false, true);
    EXPECT_FALSE(icon.material());
    EXPECT_FALSE(label.material());
    DoSetColorGrey(Ref<engine::Graphic>(), true, true);
}

TEST_F(RenderHelpersTest, TotalTimeIsFrameCountOverFrameRate) {
    EXPECT_FLOAT_EQ(GetTotalTime(Ref<engine::VideoPlayer>()), 0.0f);
    auto& player = *engine::SceneObject::create("Intro")->addComponent<engine::VideoPlayer>();
    EXPECT_FLOAT_EQ(GetTotalTime(&player), 0.0f);  // no clip: no frame rate

    const std::filesystem::path video = root_.path() / "colours.mp4";
    ChildProcess maker("/bin/sh", {std::string(LFRAME_FIXTURES_DIR) + "/media/make_media.sh",
                                   "colours", video.string()});
    // Output is read to its end before waiting, so the script cannot block on a full pipe. The
    // text also explains a failed exit code in the assertion below.
    const std::string text = maker.readAll();
    ASSERT_EQ(maker.wait(), 0) << text;
    player.clip = engine::VideoClip::open(video);
    ASSERT_TRUE(player.clip);
    EXPECT_FLOAT_EQ(GetTotalTime(&player), 3.0f);  // 30 frames at 10 per second
}

}  // namespace
}  // namespace lframe::test

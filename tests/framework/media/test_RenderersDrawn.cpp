// What the renderer switches and helpers change on the picture: a lit box over a lit ground
// under a directional light with shadows, seen from above, drawn off-screen.
#include <memory>

#include <gtest/gtest.h>

#include "engine/host/OffscreenSurface.h"
#include "engine/host/RenderSystem.h"
#include "engine/object/Scene.h"
#include "engine/object/SceneObject.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/MeshShapes.h"
#include "engine/render/Shader.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/scenes/SceneManager.h"
#include "media/LRenderer.h"
#include "media/MeshParticleTool.h"
#include "support/EngineFixture.h"
#include "tools/LFrameExtension_Render.h"

namespace lframe::test {
namespace {

using engine::Color;
using engine::Ref;
using engine::SceneObject;

// Checks the renderer switches, the material helpers and the particle tool by the pixels they
// change, not by the fields they set. The fixture sets up a camera, one light and a white ground,
// and ties a render system with an off-screen surface to the engine. Tests add objects with place,
// change something and call at, which runs a frame before it reads one pixel, so a change shows in
// the very next reading.
class RenderersDrawnTest : public EngineFixture {
protected:
    // 200 x 100 pixels, straight down, 12.5 pixels a unit: world (x, z) is pixel
    // (100 + 12.5 x, 50 + 12.5 z) counted from the bottom.
    RenderersDrawnTest() {
        engine::Screen::setSize(200, 100);
        rendering_ = std::make_unique<engine::RenderSystem>(*engine_, surface_);
        rendering_->captureWhen = [](std::int64_t) { return true; };
        // Black ambient light leaves shadowed ground near zero, which inShadow relies on.
        engine_->sceneManager().activeScene().ambientLight = Color::black;
        auto eye = SceneObject::create("Camera");
        eye->transform().setPosition({0, 10, 0});
        eye->transform().setEulerAngles({90, 0, 0});
        auto& camera = *eye->addComponent<engine::Camera>();
        camera.orthographic = true;
        // Half the visible height: 100 pixels over 8 units give 12.5 pixels a unit, and 200 pixels
        // then show 16 units, the 16 x 8 the ground is scaled to.
        camera.orthographicSize = 4;
        camera.clearFlags = engine::CameraClearFlags::SolidColor;
        camera.backgroundColor = Color::black;
        // Down and towards +z: a box's shadow falls beside it.
        auto sun = SceneObject::create("Sun");
        sun->transform().setEulerAngles({45, 0, 0});
        auto& light = *sun->addComponent<engine::Light>();
        light.setType(engine::LightType::Directional);
        light.setShadows(engine::LightShadows::Hard);
        white_ = std::make_shared<engine::Material>(engine::Shader::find("Standard"));
        place(engine::MeshShapes::makePlane(), white_, {0, 0, 0}, {16, 1, 8}, "Ground");
    }
    // white_ is declared last and would otherwise be destroyed first; the reset takes the render
    // system down while the fixture still holds the material.
    ~RenderersDrawnTest() override { rendering_.reset(); }

    Ref<SceneObject> place(std::shared_ptr<engine::Mesh> mesh,
                           std::shared_ptr<engine::Material> material, glm::vec3 at,
                           glm::vec3 scale, const char* name) {
        auto object = SceneObject::create(name);
        object->transform().setPosition(at);
        object->transform().setLocalScale(scale);
        object->addComponent<engine::MeshFilter>()->mesh = std::move(mesh);
        object->addComponent<engine::MeshRenderer>()->setSharedMaterial(std::move(material));
        return object;
    }
    engine::Rgba8 at(float x, float z) {
        step();
        // Capture rows run from the top, hence 99 minus the row. World (-3, 1.2) gives x = 62.5,
        // cut to 62, and 99 - 65 = 34. The point must lie inside the visible 16 x 8 units.
        return rendering_->lastCapture().pixel(static_cast<int>(100 + 12.5f * x),
                                               static_cast<int>(99 - (50 + 12.5f * z)));
    }

    engine::OffscreenSurface surface_{200, 100};
    std::unique_ptr<engine::RenderSystem> rendering_;
    std::shared_ptr<engine::Material> white_;
};

// Means shadow only on a bright surface: a black material reads the same.
bool inShadow(engine::Rgba8 p) {
    return p.r + p.g + p.b < 30;
}

TEST_F(RenderersDrawnTest, SwitchesAndHelpersChangeWhatIsDrawn) {
    // The box stands on x = -3, its shadow at z from 0 to 2; the ground shares its material.
    auto box = place(engine::MeshShapes::makeBox(), white_, {-3, 1, 0}, {1, 1, 1}, "Box");
    auto* renderer = box->getComponent<engine::MeshRenderer>();
    LRenderer& switcher = LRenderer::Get(box);
    // The light falls at 45 degrees, so a point at height y casts its shadow y further along z:
    // the box, 0.5 to 1.5 high and -0.5 to 0.5 deep, shades 0 to 2. From above it covers z up to
    // 0.5, so 1.2 is open ground in shadow and -0.3 is the box's top.
    EXPECT_TRUE(inShadow(at(-3, 1.2f)));
    EXPECT_GT(at(-3, -0.3f).g, 150) << "the box's lit white top";

    LFrameExtension::DoSetRenderColor(renderer, Color::red);
    const engine::Rgba8 top = at(-3, -0.3f);
    EXPECT_GT(top.r, 150);
    EXPECT_LT(top.g, 10) << "the box turns red";
    // The colour must apply to this renderer alone; written to the shared material it would turn
    // the ground red too.
    EXPECT_GT(at(3, -2).g, 150) << "the ground with the same material stays white";

    switcher.SetCastShadow(false);
    EXPECT_FALSE(inShadow(at(-3, 1.2f))) << "no shadow without casting";
    switcher.SetCastShadow(true);
    EXPECT_TRUE(inShadow(at(-3, 1.2f)));

    switcher.SetVisible(false);
    EXPECT_GT(at(-3, -0.3f).g, 150) << "the box is gone: the white ground shows";
    EXPECT_FALSE(inShadow(at(-3, 1.2f))) << "and its shadow with it";
}

TEST_F(RenderersDrawnTest, AKeywordSetThroughTheHelperSwitchesTheVariant) {
    auto glow = std::make_shared<engine::Material>(engine::Shader::find("Standard"));
    glow->setColor(Color::black);
    glow->setColor("_EmissionColor", Color::green);
    auto box = place(engine::MeshShapes::makeBox(), glow, {3, 1, 0}, {1, 1, 1}, "Lamp");
    auto* renderer = box->getComponent<engine::MeshRenderer>();
    // The emission colour is already set but has no effect until the keyword is on; with a black
    // base colour, green can come from emission alone.
    EXPECT_LT(at(3, -0.3f).g, 10) << "black, the emission off";
    LFrameExtension::DoSetRenderKeyword(renderer, "_EMISSION", true);
    EXPECT_GT(at(3, -0.3f).g, 250) << "the emission variant";
    LFrameExtension::DoSetRenderKeyword(renderer, "_EMISSION", false);
    EXPECT_LT(at(3, -0.3f).g, 10);
}

TEST_F(RenderersDrawnTest, TheParticleToolsCopyIsDrawnWithTheReferencesMaterials) {
    auto rig = SceneObject::create("Rig");
    auto model = SceneObject::create("Model");
    auto skin = SceneObject::create("Body", model.get());
    skin->transform().setPosition({0, 1, 0});
    auto& original = *skin->addComponent<engine::SkinnedMeshRenderer>();
    original.sharedMesh = engine::MeshShapes::makeBox();  // no material: nothing drawn
    // The reference stands out of view; the tool copies its settings, the mesh among them.
    auto reference = SceneObject::create("ModelInGame");
    reference->transform().setPosition({100, 0, 0});
    auto& look =
        *SceneObject::create("Body", reference.get())->addComponent<engine::SkinnedMeshRenderer>();
    // The mesh is among the copied settings, so a reference without one would leave the copy with
    // nothing to draw.
    look.sharedMesh = original.sharedMesh;
    // An unlit shader gives its colour whatever the light and shadow, so the blue can be tested
    // against 250.
    auto blue = std::make_shared<engine::Material>(engine::Shader::find("Unlit/Color"));
    blue->setColor(Color::blue);
    look.setSharedMaterial(blue);
    auto& tool = *SceneObject::create("Workbench")->addComponent<MeshParticleTool>();
    // The rig has no effects; it is set because the tool does not run without a ParticleObject.
    tool.ParticleObject = rig;
    tool.FBXObject = model;
    tool.TemplateObject = reference;
    EXPECT_GT(at(0, 0).g, 150) << "the original has no material: the ground shows";
    tool.TestSameName();
    ASSERT_TRUE(tool.InstanceObject);
    model->setActive(false);
    const engine::Rgba8 copy = at(0, 0);
    EXPECT_GT(copy.b, 250) << "the copy, in the reference's blue";
    EXPECT_LT(copy.g, 10);
}

}  // namespace
}  // namespace lframe::test

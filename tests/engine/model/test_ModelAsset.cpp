// Model assets from glTF: what a model loads as (parts, template, space), instantiating it,
// its clips on an animator, skinning, bundles built from models, and bad files.
#include <filesystem>
#include <functional>
#include <random>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <glm/gtc/epsilon.hpp>
#include <glm/gtc/quaternion.hpp>

#include "GltfFixture.h"
#include "engine/assets/AssetBundle.h"
#include "engine/assets/AssetFolder.h"
#include "engine/assets/BundleBuilder.h"
#include "engine/assets/Instantiate.h"
#include "engine/assets/ObjectFile.h"
#include "engine/assets/Texture.h"
#include "engine/media/MediaAssets.h"
#include "engine/media/animation/AnimationClip.h"
#include "engine/media/animation/Animator.h"
#include "engine/media/animation/AnimatorController.h"
#include "engine/model/ModelAsset.h"
#include "engine/model/detail/GltfImport.h"
#include "engine/object/SceneObject.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Shader.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "support/EngineFixture.h"
#include "support/TempDir.h"

namespace lframe::test {
namespace {

namespace fs = std::filesystem;
using engine::LogType;
using engine::Ref;
using engine::SceneObject;
using lframe::test::writeText;
using ::testing::Not;

MATCHER_P(Near, expected, "") {
    return glm::all(glm::epsilonEqual(arg, expected, 1e-4f));
}

std::vector<std::string> childNames(const SceneObject& object) {
    std::vector<std::string> out;
    for (const auto* child : object.transform().children())
        out.push_back(child->sceneObject().name());
    return out;
}

/// References looked up in one bundle.
class BundleLookup final : public engine::AssetResolver {
public:
    explicit BundleLookup(Ref<engine::AssetBundle> bundle) : bundle_(std::move(bundle)) {}
    Ref<engine::Object> resolve(std::string_view name, const engine::AssetQuery& query,
                                std::string& problem) override {
        auto found = bundle_->loadAsset(name, query);
        if (!found) problem = "not in the bundle";
        return found;
    }

private:
    Ref<engine::AssetBundle> bundle_;
};

// Runs a model along the real path: source files in assets_, a build into out_, then loading from
// the opened bundle. The folder "models" becomes models.b, and an asset's name is its path without
// the extension.
class ModelTest : public lframe::test::EngineFixture {
protected:
    /// The rig as Rig.gltf with Rig.bin and Grain.png beside it, in the asset folder's "models".
    void writeRig(const Gltf& g) {
        Gltf external = g;
        // Replaces the whole entry, so bufferView goes too: an image has either a buffer view or a
        // uri.
        external.json["images"][0] = {{"name", "Grain"}, {"uri", "textures/Grain.png"}};
        writeText(assets_ / "models" / "Rig.gltf", external.text("Rig.bin"));
        writeText(assets_ / "models" / "Rig.bin", external.bin);
        writeText(assets_ / "models" / "textures" / "Grain.png", logoPng());
    }

    Ref<engine::AssetBundle> buildAndOpen(const std::string& bundle) {
        auto report = engine::buildBundles({assets_, out_, {}});
        // Does not end the test on a failed build, so callers check the returned bundle
        // themselves.
        EXPECT_TRUE(report.ok()) << report.error();
        return engine::AssetBundle::open(out_ / "Bundle" / bundle);
    }

    // Not constant, since one test points it to a fresh folder for each case.
    fs::path assets_ = root_.path() / "assets";
    fs::path out_ = root_.path() / "out";
};

TEST_F(ModelTest, AModelLoadsItsPartsInTheEngineSpace) {
    writeRig(rigModel(logoPng()));
    auto bundle = buildAndOpen("models.b");
    ASSERT_TRUE(bundle);
    // The files the model names are packed with it, not assets of their own.
    EXPECT_EQ(bundle->assetNames(), std::vector<std::string>{"models/Rig"});
    EXPECT_EQ(bundle->assetType("models/Rig"), "model");

    auto model = bundle->loadAsset<engine::Model>("models/Rig");
    ASSERT_TRUE(model);
    ASSERT_EQ(model->meshes().size(), 2u);
    const engine::Mesh& blade = *model->meshes()[0];
    EXPECT_EQ(blade.name, "Blade");
    // Mirrored on x; triangles turned round; v from the bottom; glTF's tangent w kept.
    EXPECT_THAT(blade.vertices[1], Near(glm::vec3(-2, 1, 0)));
    // Vertex 5 is the third of the second primitive, whose vertices follow the first's three: (1,
    // 0, 1) in the file.
    EXPECT_THAT(blade.vertices[5], Near(glm::vec3(-1, 0, 1)));
    // Neither primitive has indices, so the vertices count in order. Mirroring turns a triangle's
    // facing round, and swapping the last two corners turns it back: 0, 1, 2 becomes 0, 2, 1, and
    // the second triangle is the same shifted by 3.
    EXPECT_EQ(blade.triangles, (std::vector<std::uint32_t>{0, 2, 1, 3, 5, 4}));
    EXPECT_EQ(blade.submeshes, (std::vector<engine::SubMesh>{{0, 3}, {3, 3}}));
    // v becomes 1 - v, so the file's (0, 0) is (0, 1) here.
    EXPECT_THAT(blade.uv[0], Near(glm::vec2(0, 1)));
    EXPECT_THAT(blade.uv[3], Near(glm::vec2(0, 0)));  // the second primitive has none
    EXPECT_THAT(blade.tangents[2], Near(glm::vec4(-1, 0, 0, -1)));
    EXPECT_THAT(blade.tangents[4], Near(glm::vec4(0)));
    // Bones are places in the skin's joint list: 0 is Hinge, 1 is Arm.
    EXPECT_EQ(blade.boneWeights[0].bones, glm::u16vec4(1, 0, 0, 0));
    EXPECT_THAT(blade.boneWeights[4].weights, Near(glm::vec4(0.5f, 0.5f, 0, 0)));
    ASSERT_EQ(blade.bindposes.size(), 2u);
    // Arm's inverse bind translation is (-1, -1, 0) in the file; only x changes sign.
    EXPECT_THAT(glm::vec3(blade.bindposes[1][3]), Near(glm::vec3(1, -1, 0)));
    // The box had no normals: made from its triangles, which face +z as in the file.
    const engine::Mesh& box = *model->meshes()[1];
    EXPECT_FALSE(box.isSkinned());
    for (const auto& n : box.normals) EXPECT_THAT(n, Near(glm::vec3(0, 0, 1)));

    // What follows '#' names a part inside the model; the model itself is the one packed asset.
    auto wood = bundle->loadAsset<engine::MaterialAsset>("models/Rig#Wood");
    ASSERT_TRUE(wood);
    const engine::Material& w = *wood->value();
    EXPECT_EQ(w.shader(), engine::Shader::find("Standard"));
    EXPECT_EQ(w.color(), engine::Color(1, 0.5f, 0.25f, 1));
    ASSERT_TRUE(w.mainTexture());
    EXPECT_EQ(w.mainTexture()->assetName(), "models/Rig#Grain");
    EXPECT_GT(w.mainTexture()->width(), 0);
    EXPECT_TRUE(w.isKeywordEnabled("_NORMALMAP"));
    // Both slots name texture 0 in the file, so they share one texture object.
    EXPECT_EQ(w.getTexture("_BumpMap"), w.mainTexture());
    EXPECT_FLOAT_EQ(w.getFloat("_BumpScale"), 0.5f);
    // Glossiness is one minus the file's roughness: 1 - 0.25.
    EXPECT_FLOAT_EQ(w.getFloat("_Glossiness"), 0.75f);
    EXPECT_FALSE(w.isKeywordEnabled("_EMISSION"));
    EXPECT_EQ(w.renderQueue(), engine::RenderQueue::kGeometry);
    const engine::Material& glass =
        *bundle->loadAsset<engine::MaterialAsset>("models/Rig#Glass")->value();
    EXPECT_TRUE(glass.isKeywordEnabled("_ALPHABLEND_ON"));
    EXPECT_EQ(glass.renderQueue(), engine::RenderQueue::kTransparent);
    EXPECT_TRUE(glass.isKeywordEnabled("_EMISSION"));
    EXPECT_EQ(glass.getColor("_EmissionColor"), engine::Color(0, 0, 1, 1));
    EXPECT_FLOAT_EQ(glass.getFloat("_Cull"), 0.0f);

    // Parts by name, the field's type choosing; a node by its path; a missing part is absent.
    EXPECT_TRUE(bundle->loadAsset<engine::MeshAsset>("models/Rig#Box"));
    // Wood exists, but as a material, so asking for a mesh of that name finds nothing.
    EXPECT_FALSE(bundle->loadAsset<engine::MeshAsset>("models/Rig#Wood"));
    EXPECT_TRUE(bundle->loadAsset<engine::Texture>("models/Rig#Grain"));
    EXPECT_TRUE(bundle->loadAsset<engine::AnimationClipAsset>("models/Rig#Wave"));
    auto arm = bundle->loadAsset<SceneObject>("models/Rig#Hinge/Arm");
    ASSERT_TRUE(arm);
    EXPECT_EQ(arm->name(), "Arm");
    EXPECT_FALSE(bundle->loadAsset("models/Rig#Nothing"));
}

TEST_F(ModelTest, UnloadingTheBundleFreesTheModelsMeshesAndMaterialsByTheFramesEnd) {
    writeRig(rigModel(logoPng()));
    auto bundle = buildAndOpen("models.b");
    ASSERT_TRUE(bundle);
    // Weak pointers watch the objects without keeping them alive; the block below lets go of the
    // strong ones before the unload.
    std::weak_ptr<engine::Mesh> mesh;
    std::weak_ptr<engine::Material> material;
    {
        auto model = bundle->loadAsset<engine::Model>("models/Rig");
        ASSERT_TRUE(model);
        mesh = model->meshes()[0];
        material = bundle->loadAsset<engine::MaterialAsset>("models/Rig#Wood")->value();
    }
    bundle->unload(true);
    // The template's objects are destroyed at once and freed when the frame ends.
    step();
    EXPECT_TRUE(mesh.expired());
    EXPECT_TRUE(material.expired());
}

TEST_F(ModelTest, InstantiateMakesTheNodesWithRenderersBoundToTheCopies) {
    writeRig(rigModel(logoPng()));
    auto bundle = buildAndOpen("models.b");
    ASSERT_TRUE(bundle);
    auto model = bundle->loadAsset<SceneObject>("models/Rig");
    ASSERT_TRUE(model);
    EXPECT_TRUE(model->isTemplate());

    Ref<SceneObject> copy = engine::instantiate(*model);
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->name(), "Rig(Clone)");
    EXPECT_EQ(childNames(*copy), (std::vector<std::string>{"Hinge", "Body"}));
    auto* hinge = copy->transform().find("Hinge");
    ASSERT_NE(hinge, nullptr);
    EXPECT_EQ(childNames(hinge->sceneObject()), (std::vector<std::string>{"Arm", "Static"}));
    EXPECT_THAT(hinge->localPosition(), Near(glm::vec3(-1, 0, 0)));
    EXPECT_NE(copy->getComponent<engine::Animator>(), nullptr);

    auto* skin =
        copy->transform().find("Body")->sceneObject().getComponent<engine::SkinnedMeshRenderer>();
    ASSERT_NE(skin, nullptr);
    ASSERT_EQ(skin->bones.size(), 2u);
    // Compared by address: the bones have to be the copy's own nodes, since bones left on the
    // template would not follow the copy.
    EXPECT_EQ(skin->bones[0].get(), &hinge->sceneObject());
    EXPECT_EQ(skin->bones[1].get(), &copy->transform().find("Hinge/Arm")->sceneObject());
    EXPECT_EQ(skin->rootBone.get(), &hinge->sceneObject());
    auto blade = bundle->loadAsset<engine::MeshAsset>("models/Rig#Blade");
    // Meshes are shared with the bundle's asset and not cloned with the nodes.
    EXPECT_EQ(skin->sharedMesh, blade->value());
    // Blade's first primitive names no material yet keeps its slot, so that Glass lines up with
    // submesh 1.
    ASSERT_EQ(skin->sharedMaterials().size(), 2u);
    EXPECT_EQ(skin->sharedMaterials()[1]->name(), "Glass");

    auto& statics = copy->transform().find("Hinge/Static")->sceneObject();
    ASSERT_NE(statics.getComponent<engine::MeshFilter>(), nullptr);
    EXPECT_EQ(statics.getComponent<engine::MeshFilter>()->mesh->name, "Box");
    ASSERT_NE(statics.getComponent<engine::MeshRenderer>(), nullptr);
    EXPECT_EQ(statics.getComponent<engine::MeshRenderer>()->sharedMaterial()->name(), "Wood");

    // Written back, the copy names the model's parts; read again, it finds them.
    const std::string text = engine::writeTemplate(*copy);
    EXPECT_NE(text.find(R"("asset": "models/Rig#Box")"), std::string::npos) << text;
    EXPECT_NE(text.find(R"("asset": "models/Rig#Glass")"), std::string::npos) << text;
    BundleLookup lookup(bundle);
    auto reread = engine::readTemplate(text, {"Copy.template", &lookup});
    ASSERT_TRUE(reread);
    // The same mesh object, not an equal copy, shows that the name was resolved through the
    // bundle.
    EXPECT_EQ(reread->transform()
                  .find("Hinge/Static")
                  ->sceneObject()
                  .getComponent<engine::MeshFilter>()
                  ->mesh,
              statics.getComponent<engine::MeshFilter>()->mesh);
}

// A controller of one state playing the model's clip, on the copy's animator.
std::shared_ptr<engine::AnimatorController> playing(
    const std::shared_ptr<engine::AnimationClip>& clip) {
    // The state finds its motion by the clip's name, so the clip has to be added to the controller
    // under the name the state uses.
    auto ctrl = std::make_shared<engine::AnimatorController>("Test");
    ctrl->addClip(clip);
    ctrl->layers.push_back(
        {.name = "Base Layer", .states = {{.name = clip->name(), .motion = clip->name()}}});
    return ctrl;
}

TEST_F(ModelTest, TheModelsClipMovesItsNodesOnAnAnimator) {
    writeRig(rigModel(logoPng()));
    auto bundle = buildAndOpen("models.b");
    ASSERT_TRUE(bundle);
    auto wave = bundle->loadAsset<engine::AnimationClipAsset>("models/Rig#Wave");
    ASSERT_TRUE(wave);
    EXPECT_FLOAT_EQ(wave->value()->length(), 1.0f);
    EXPECT_FALSE(wave->value()->isLooping());
    Ref<SceneObject> rig = engine::instantiate(*bundle->loadAsset<SceneObject>("models/Rig"));
    rig->getComponent<engine::Animator>()->setRuntimeAnimatorController(playing(wave->value()));
    const engine::Transform& arm = *rig->transform().find("Hinge/Arm");
    const engine::Transform& hinge = *rig->transform().find("Hinge");
    const engine::Transform& box = *rig->transform().find("Hinge/Static");

    step(0.25);
    EXPECT_THAT(hinge.localPosition(), Near(glm::vec3(-1, 0, 0)));  // STEP: the first key holds
    // With zero tangents the spline covers 3t^2 - 2t^3 of the way: at t = 0.25 that is 0.15625, so
    // the scale going from 1 to 3 stands at 1 + 2 * 0.15625 = 1.3125.
    EXPECT_NEAR(box.localScale().x, 1.3125f, 1e-4f);                // the cubic's Hermite value
    // At 0.5 s Hinge's second key takes over, (1, 2, 0) mirrored to (-1, 2, 0), and the scale is
    // midway, 1 + 2 * 0.5 = 2.
    step(0.25);
    // 90 degrees about glTF's z is -90 about the engine's: halfway, -45 (linear, normalised).
    const glm::quat expected = glm::angleAxis(glm::radians(-45.0f), glm::vec3(0, 0, 1));
    // The absolute value is taken because q and -q give dot products of opposite sign for the same
    // rotation.
    EXPECT_GT(std::abs(glm::dot(arm.localRotation(), expected)), 0.99999f);
    EXPECT_THAT(hinge.localPosition(), Near(glm::vec3(-1, 2, 0)));
    EXPECT_NEAR(box.localScale().y, 2.0f, 1e-4f);
    // Ten more steps reach 1.5 s, past the clip's 1 s, and the clip does not loop.
    step(0.1, 10);
    const glm::quat end = glm::angleAxis(glm::radians(-90.0f), glm::vec3(0, 0, 1));
    EXPECT_GT(std::abs(glm::dot(arm.localRotation(), end)), 0.99999f);  // held after the end
}

TEST_F(ModelTest, RotationsBlendTheShortWayWhateverTheSignOfTheirQuaternions) {
    // q and -q are one rotation; a component-wise blend that did not mind the sign would mix
    // 60 and -(80) degrees into something far from either.
    const glm::vec3 axis = glm::normalize(glm::vec3(1, 2, 3));
    // Makes a clip that holds one turn: each quaternion component is a constant curve, multiplied
    // by `sign`, which changes the numbers but not the rotation. The empty path is the animator's
    // own object.
    auto clip = [&](const char* name, float degrees, float sign) {
        const glm::quat q = glm::angleAxis(glm::radians(degrees), axis);
        auto c = std::make_shared<engine::AnimationClip>(name);
        const float v[4] = {q.x, q.y, q.z, q.w};
        const engine::AnimatedProperty p[4] = {
            engine::AnimatedProperty::RotationQuatX, engine::AnimatedProperty::RotationQuatY,
            engine::AnimatedProperty::RotationQuatZ, engine::AnimatedProperty::RotationQuatW};
        for (int k = 0; k < 4; ++k)
            c->addCurve("", p[k], engine::AnimationCurve::constant(sign * v[k]));
        c->setLength(1.0f);
        return c;
    };
    auto ctrl = std::make_shared<engine::AnimatorController>("Blend");
    ctrl->addClip(clip("A", 60.0f, 1.0f));
    // The negative sign puts the two quaternions on opposite sides: their dot product is -cos(10
    // degrees), about -0.985, as quaternions hold half the angle. Mixed half and half without a
    // flip they would give about 110 degrees the other way round the axis.
    ctrl->addClip(clip("B", 80.0f, -1.0f));
    ctrl->layers.push_back(
        {.name = "Base Layer",
         .states = {{.name = "A", .motion = "A"}, {.name = "B", .motion = "B"}}});
    auto object = SceneObject::create("Turned");
    auto& animator = *object->addComponent<engine::Animator>();
    animator.setRuntimeAnimatorController(ctrl);
    step(0.1);
    animator.crossFadeInFixedTime("B", 1.0f);
    step(0.5);  // within the fade: a turn about the same axis, between the two
    glm::quat q = object->transform().localRotation();
    // Picks the sign with w not negative, so that the vector part points along the turn's axis and
    // the angle is at most 180 degrees.
    if (q.w < 0.0f) q = -q;
    EXPECT_GT(glm::dot(glm::normalize(glm::vec3(q.x, q.y, q.z)), axis), 0.9999f);
    const float degrees = glm::degrees(glm::angle(q));
    // Midway is near 70 degrees; the limits ask only that the result lies clearly between 60 and
    // 80, so that the fade's exact curve stays free.
    EXPECT_GT(degrees, 60.5f);
    EXPECT_LT(degrees, 79.5f);
}

TEST_F(ModelTest, ASkinnedMeshFollowsARotatedBone) {
    writeRig(rigModel(logoPng()));
    auto bundle = buildAndOpen("models.b");
    ASSERT_TRUE(bundle);
    Ref<SceneObject> rig = engine::instantiate(*bundle->loadAsset<SceneObject>("models/Rig"));
    rig->transform().setLocalPosition({5, 0, 0});  // the renderer's own placement cancels out
    auto& skin =
        *rig->transform().find("Body")->sceneObject().getComponent<engine::SkinnedMeshRenderer>();
    // The palette is worked out during a frame, so a step is needed before reading it.
    step();
    // At rest every joint matrix is the identity.
    ASSERT_EQ(skin.jointMatrices().size(), 2u);
    // Looks at the fourth column, the translation: a placement of 5 that did not cancel would show
    // there.
    for (const auto& m : skin.jointMatrices())
        EXPECT_TRUE(glm::all(glm::epsilonEqual(m[3], glm::vec4(0, 0, 0, 1), 1e-5f)));

    // Arm turns 90 degrees about z at its origin (-1, 1, 0); the next frame's palette follows.
    rig->transform()
        .find("Hinge/Arm")
        ->setLocalRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 0, 1)));
    step();
    std::vector<glm::vec3> positions;
    std::vector<glm::vec3> normals;
    // Skins the mesh here with the renderer's own palette. Vertex 3 at (-1, 0, 0) lies (0, -1, 0)
    // from the joint; the turn takes that to (1, 0, 0), so Arm alone would put it at (0, 1, 0),
    // and half of each bone gives (-0.5, 0.5, 0).
    engine::skinMesh(*skin.sharedMesh, skin.jointMatrices(), positions, &normals);
    EXPECT_THAT(positions[0], Near(glm::vec3(-1, 1, 0)));  // on the joint: stays
    EXPECT_THAT(positions[1], Near(glm::vec3(-1, 0, 0)));  // (-2, 1, 0) turned about the joint
    EXPECT_THAT(positions[2], Near(glm::vec3(-2, 1, 0)));  // (-1, 2, 0)
    // Half on the hinge, which did not move, half on the arm.
    EXPECT_THAT(positions[3], Near((glm::vec3(-1, 0, 0) + glm::vec3(0, 1, 0)) * 0.5f));
    // The bounds hold every skinned vertex.
    const engine::Mesh::Bounds b = skin.localBounds();
    // Vertex 3 now lies at x = -0.5, outside the mesh's rest range of -2 to -1, so the bounds have
    // to follow the pose; 1e-4 allows for rounding.
    for (const auto& p : positions)
        EXPECT_TRUE(glm::all(glm::lessThanEqual(b.min - 1e-4f, p)) &&
                    glm::all(glm::lessThanEqual(p, b.max + 1e-4f)))
            << p.x << " " << p.y << " " << p.z;
}

TEST_F(ModelTest, ABundleBuildPacksModelsAndChecksReferencesToTheirParts) {
    writeRig(rigModel(logoPng()));
    // The lamp names parts of a model in another folder, so the build has to find them there and
    // record that folder's bundle as a dependency of this one.
    writeText(
        assets_ / "props" / "Lamp.template",
        R"({"root": {"components": [{"type": "MeshFilter", "fields": {"mesh": {"asset": "models/Rig#Box"}}},
                 {"type": "MeshRenderer", "fields": {"sharedMaterials": [{"asset": "models/Rig#Wood"}]}}]}})");
    auto report = engine::buildBundles({assets_, out_, {}});
    ASSERT_TRUE(report.ok()) << report.error();
    auto props = std::find_if(report->bundles.begin(), report->bundles.end(),
                              [](const auto& b) { return b.name == "props.b"; });
    ASSERT_NE(props, report->bundles.end());
    EXPECT_EQ(props->dependencies, std::vector<std::string>{"models.b"});

    // The template loads with the model's parts once both bundles are open.
    auto models = engine::AssetBundle::open(out_ / "Bundle" / "models.b");
    auto bundle = engine::AssetBundle::open(out_ / "Bundle" / "props.b");
    auto lamp = bundle->loadAsset<SceneObject>("props/Lamp");
    ASSERT_TRUE(lamp);
    // The same object reached from both bundles: the lamp uses the mesh of the opened models.b and
    // has none of its own.
    EXPECT_EQ(lamp->getComponent<engine::MeshFilter>()->mesh,
              models->loadAsset<engine::MeshAsset>("models/Rig#Box")->value());
    EXPECT_EQ(lamp->getComponent<engine::MeshRenderer>()->sharedMaterial()->name(), "Wood");

    // The same folder builds to the same bytes.
    const fs::path again = root_.path() / "again";
    // Built from the same sources into a second folder, so a difference could come only from the
    // build itself, such as an unstable order.
    ASSERT_TRUE(engine::buildBundles({assets_, again, {}}).ok());
    EXPECT_EQ(lframe::test::readText(again / "Bundle" / "models.b"),
              lframe::test::readText(out_ / "Bundle" / "models.b"));
}

TEST_F(ModelTest, ABundleBuildStopsAtAModelThatDoesNotLoadOrAPartItLacks) {
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> write;
        const char* message;
    };
    const Case cases[] = {
        {"missing file", [](const fs::path& dir) { fs::remove(dir / "models" / "Rig.bin"); },
         "models/Rig.gltf: the file Rig.bin it names cannot be read: there is no such file"},
        {"not glTF",
         [](const fs::path& dir) { writeText(dir / "models" / "Rig.gltf", "{\"asset\": 3"); },
         "models/Rig.gltf: not a valid glTF"},
        {"file outside",
         [](const fs::path& dir) {
             // Overwrites the JSON alone. The buffer's path climbs out of the model's folder, and
             // the expected message is about the path, not about a file that cannot be read.
             auto g = rigModel("");
             writeText(dir / "models" / "Rig.gltf", g.text("../Rig.bin"));
         },
         "the path \"../Rig.bin\" leaves the asset's folder"},
        {"missing part",
         [](const fs::path& dir) {
             // The model itself is sound here; the reference to a part it does not have is what
             // stops the build.
             writeText(
                 dir / "props" / "Lamp.template",
                 R"({"root": {"components": [{"type": "MeshFilter", "fields": {"mesh": {"asset": "models/Rig#Lid"}}}]}})");
         },
         "props/Lamp.template: root.components[0].fields.mesh: refers to Lid of models/Rig, which "
         "has no such part"},
    };
    for (const Case& c : cases) {
        // A new folder for each case, so that neither a spoiled source nor an output of an earlier
        // case is seen by the next.
        lframe::test::TempDir dir;
        assets_ = dir.path() / "assets";
        writeRig(rigModel(logoPng()));
        c.write(assets_);
        auto report = engine::buildBundles({assets_, dir.path() / "out", {}});
        EXPECT_FALSE(report.ok()) << c.name;
        EXPECT_NE(report.error().find(c.message), std::string::npos)
            << c.name << ": " << report.error();
        // Holds for the missing part too, where the model is good: a build that stops leaves no
        // models bundle.
        EXPECT_FALSE(fs::exists(dir.path() / "out" / "Bundle" / "models.b")) << c.name;
    }
}

TEST_F(ModelTest, BadModelsLoadAsErrorsNamingTheAssetAndNothingElseStops) {
    using nlohmann::json;
    const Gltf good = rigModel(logoPng());
    struct Case {
        const char* name;
        std::function<std::string()> glb;
        const char* reason;
    };
    // Wraps a change as a maker of file bytes. `good` is captured by reference and copied on each
    // call; `change` is captured by value, because the parameter is gone by the time the returned
    // function runs.
    auto changed = [&](std::function<void(Gltf&)> change) {
        return [&good, change] {
            Gltf g = good;
            change(g);
            return g.glb();
        };
    };
    // Numbers behind some cases: accessor 0 with 4000 positions of 12 bytes needs 48000 bytes, but
    // its view holds 36; a view length of 1 << 30 is 1 GiB, far more than the buffer has; a skin
    // cut to one joint leaves Blade's joint index 1 without a target.
    const Case cases[] = {
        {"truncated",
         [&] {
             const std::string b = good.glb();
             return b.substr(0, b.size() / 2);
         },
         "not a valid binary glTF"},
        {"header only", [] { return std::string("glTF\2\0\0\0"); }, "not a valid binary glTF"},
        {"index past the vertices", changed([](Gltf& g) {
             const int bad = g.indices({0, 1, 7});
             g.json["meshes"][1]["primitives"][0]["indices"] = bad;
         }),
         "the mesh Box primitive 0 has the index 7, past its 4 vertices"},
        {"accessor past its view", changed([](Gltf& g) { g.json["accessors"][0]["count"] = 4000; }),
         "the mesh Blade primitive 0's positions reaches past its buffer view 0"},
        {"view past its buffer",
         changed([](Gltf& g) { g.json["bufferViews"][0]["byteLength"] = 1 << 30; }),
         "the buffer view 0 reaches past its buffer"},
        {"accessor that does not exist", changed([](Gltf& g) {
             g.json["meshes"][0]["primitives"][0]["attributes"]["NORMAL"] = 99;
         }),
         "names the accessor 99, which does not exist"},
        {"too many joints", changed([](Gltf& g) {
             json joints = json::array();
             // One joint over the limit of 128. Each is a real node, appended after the rig's
             // four, so the first gets the index 4 and the count is what fails.
             for (int i = 0; i < 129; ++i) {
                 g.json["nodes"].push_back({{"name", "J" + std::to_string(i)}});
                 joints.push_back(static_cast<int>(g.json["nodes"].size()) - 1);
             }
             g.json["skins"][0]["joints"] = joints;
             // The matrices accessor holds two entries, which would not fit 129 joints and could
             // fail first with another message.
             g.json["skins"][0].erase("inverseBindMatrices");
         }),
         "the skin Rig has 129 joints, more than the 128 a skinned mesh takes"},
        {"joint past the skin", changed([](Gltf& g) { g.json["skins"][0]["joints"] = {0}; }),
         "moves a vertex by the joint 1, past the skin's 1 joints"},
        {"node its own ancestor", changed([](Gltf& g) {
             // Hinge already holds Arm, so this closes the ring Hinge, Arm, Hinge.
             g.json["nodes"][1]["children"] = {0};
             // Takes Hinge off the scene's roots, as it now has a parent.
             g.json["scenes"][0]["nodes"] = {2};
         }),
         "is its own ancestor"},
        {"required extension",
         changed([](Gltf& g) { g.json["extensionsRequired"] = {"KHR_draco_mesh_compression"}; }),
         "requires the glTF extension KHR_draco_mesh_compression, which is not supported"},
        {"times going back", changed([](Gltf& g) {
             const int times = g.floats({1, 0}, "SCALAR");
             g.json["animations"][0]["samplers"][0]["input"] = times;
         }),
         "the animation Wave channel 0's times are not increasing"},
        {"image that does not decode",
         changed([](Gltf& g) { g.json["images"][0]["bufferView"] = g.view("not a picture"); }),
         "the image Grain does not decode"},
    };
    // A good model beside the bad one, to show that a failure does not stop other assets of the
    // folder from loading.
    writeText(assets_ / "models" / "Fine.glb", good.glb());
    for (const Case& c : cases) {
        writeText(assets_ / "models" / "Bad.glb", c.glb());
        // A new folder object for each case reads the rewritten Bad.glb afresh, and clearing the
        // log keeps an earlier case's message from passing for this one.
        engine::AssetFolder folder(assets_);
        log_.clear();
        EXPECT_FALSE(folder.loadAsset("models/Bad")) << c.name;
        const std::string expected = std::string("models/Bad.glb cannot be loaded: ");
        EXPECT_TRUE(log_.containsFragment(LogType::Error, expected)) << c.name;
        EXPECT_TRUE(log_.containsFragment(LogType::Error, c.reason))
            << c.name << ": "
            << (log_.texts(LogType::Error).empty() ? "" : log_.texts(LogType::Error).back());
        EXPECT_TRUE(folder.loadAsset<SceneObject>("models/Fine")) << c.name;
    }
}

TEST_F(ModelTest, MutatedModelsLoadWholeOrNotAtAll) {
    // A small fuzz run: bytes of a good model changed at random, in its JSON and its binary
    // chunk. Each either fails with a reason or loads into meshes whose every index holds (the
    // sanitizer build watches the reads on the way).
    const std::string good = rigModel(logoPng()).glb();
    // A fixed seed makes the runs repeat, so a failing `run` number can be reached again.
    std::mt19937 random(31);
    int loaded = 0;
    for (int run = 0; run < 400; ++run) {
        std::string bytes = good;
        const int changes = 1 + static_cast<int>(random() % 6);
        for (int c = 0; c < changes; ++c) {
            const std::size_t at = random() % bytes.size();
            // One time in three a single bit flips, which keeps the rest of the byte; otherwise
            // the byte is replaced outright.
            bytes[at] = static_cast<char>(random() % 3 == 0 ? bytes[at] ^ (1 << (random() % 8))
                                                            : static_cast<char>(random()));
        }
        // About one file in ten is also cut short, to a length from 0 to one less than the whole.
        if (random() % 10 == 0) bytes.resize(random() % bytes.size());
        std::string error;
        auto data = engine::detail::importGltf("models/Fuzz", bytes, {}, error);
        if (!data) {
            EXPECT_FALSE(error.empty()) << run;
            continue;
        }
        ++loaded;
        for (const auto& mesh : data->meshes) {
            for (std::uint32_t index : mesh->triangles)
                ASSERT_LT(index, mesh->vertices.size()) << run;
            for (const auto& w : mesh->boneWeights) {
                // A place with zero weight moves nothing, so its bone index is not checked.
                for (int k = 0; k < 4; ++k) {
                    if (w.weights[k] > 0.0f) {
                        ASSERT_LT(w.bones[k], mesh->bindposes.size()) << run;
                    }
                }
            }
            // The sum is made in std::size_t, so that 32-bit values do not wrap round to a small
            // end on a 64-bit build.
            for (const auto& sub : mesh->submeshes)
                ASSERT_LE(std::size_t{sub.indexStart} + sub.indexCount, mesh->triangles.size())
                    << run;
        }
    }
    // Without this the test would also pass if every file were refused and no mesh was looked at.
    EXPECT_GT(loaded, 0);  // some changes leave a model that still loads
}

TEST_F(ModelTest, AnAsynchronousOpenCountsTheBytesOfTheFile) {
    writeRig(rigModel(logoPng()));
    ASSERT_TRUE(engine::buildBundles({assets_, out_, {}}).ok());
    const fs::path file = out_ / "Bundle" / "models.b";
    auto open = engine::openBundleAsync(file);
    engine_->workers().waitIdle();
    // Read through on the worker; the open completes on the main thread.
    EXPECT_FALSE(open->isDone());
    EXPECT_EQ(open->bytesTotal(), fs::file_size(file));
    EXPECT_EQ(open->bytesRead(), fs::file_size(file));
    // Progress stops at 0.99 while the open waits for the main thread, so 1 means that the open is
    // done.
    EXPECT_FLOAT_EQ(open->progress(), 0.99f);
    step();
    ASSERT_TRUE(open->isDone());
    ASSERT_TRUE(open->bundle());
    EXPECT_TRUE(open->bundle()->loadAsset<SceneObject>("models/Rig"));
    EXPECT_FLOAT_EQ(open->progress(), 1.0f);
}

}  // namespace
}  // namespace lframe::test

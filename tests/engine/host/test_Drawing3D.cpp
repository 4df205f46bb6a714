// The GL pipeline's 3D drawing on an off-screen picture: lit meshes, shadows, keyword variants,
// transparency, property blocks, skinning, near-plane clipping, particles behind meshes, queues,
// culling, cameras and a game's own shaders.
#include <cmath>
#include <cstdlib>

#include <gtest/gtest.h>

#include "RenderFixture.h"
#include "engine/assets/Texture.h"
#include "engine/host/PngFile.h"
#include "engine/media/animation/AnimationClip.h"
#include "engine/media/animation/Animator.h"
#include "engine/media/animation/AnimatorController.h"
#include "engine/media/particles/ParticleSystem.h"
#include "engine/object/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/MeshShapes.h"
#include "engine/render/ParticleRenderer.h"
#include "engine/render/Shader.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/scenes/SceneManager.h"

namespace {

using engine::Color;
using engine::Rgba8;
using lframe::test::near;

using lframe::test::kBlack;
using lframe::test::kGreen;
using lframe::test::kRed;
using lframe::test::kWhite;

// Adds up the colour channels and leaves alpha out, so the scale runs from 0 for black to 765 for
// white. The thresholds in the tests are on this scale: a white surface under half the light comes
// to about 384, so "over 400" asks for more than that.
int brightness(Rgba8 c) {
    return c.r + c.g + c.b;
}

// Builds small scenes from cameras, meshes and lights, draws a frame and reads pixels back. The
// picture is 200 by 100 pixels with (100, 50) in the middle, and y grows upwards, so what lies
// above the view's centre is looked for at a y over 50.
class Drawing3DTest : public lframe::test::RenderFixture {
protected:
    // With black ambient light a "Standard" surface that no light reaches comes out black, which
    // the shadow, layer mask and range tests depend on. A test that wants ambient light sets it
    // afterwards.
    Drawing3DTest() { engine_->sceneManager().activeScene().ambientLight = Color::black; }

    /// A perspective camera at `at` looking along +z (60° high over the 100-pixel picture).
    engine::Camera& camera(glm::vec3 at = {0, 0, -5}, glm::vec3 euler = {0, 0, 0}) {
        // This handle ends with the function while the returned reference is used for the rest of
        // the test, so the object has to live on without it. mesh() and light() count on the same.
        auto object = engine::SceneObject::create("Camera");
        object->transform().setPosition(at);
        object->transform().setEulerAngles(euler);
        auto& c = *object->addComponent<engine::Camera>();
        // Tests compare uncovered pixels with kBlack, so the background is set here and not left
        // to a default.
        c.clearFlags = engine::CameraClearFlags::SolidColor;
        c.backgroundColor = Color::black;
        return c;
    }
    static std::shared_ptr<engine::Material> material(const char* shader, Color color) {
        // A new material on every call, so a keyword or texture set on one leaves the others
        // alone; a test that wants sharing hands one pointer to several meshes. The shader is
        // found by name, so a test's own shader must be added before this runs.
        auto m = std::make_shared<engine::Material>(engine::Shader::find(shader));
        m->setColor(color);
        return m;
    }
    engine::MeshRenderer& mesh(std::shared_ptr<engine::Mesh> shape,
                               std::shared_ptr<engine::Material> mat, glm::vec3 at,
                               glm::vec3 scale = {1, 1, 1}, const char* name = "Mesh") {
        auto object = engine::SceneObject::create(name);
        object->transform().setPosition(at);
        // The box and the plane are one unit wide at scale 1, and the pixel positions in the tests
        // count on it: a box scaled to 4 under a view of 10 pixels a unit spans 40 pixels.
        object->transform().setLocalScale(scale);
        object->addComponent<engine::MeshFilter>()->mesh = std::move(shape);
        auto& r = *object->addComponent<engine::MeshRenderer>();
        r.setSharedMaterial(std::move(mat));
        return r;
    }
    engine::Light& light(engine::LightType type, glm::vec3 euler, glm::vec3 at = {0, 0, 0}) {
        // A light shines along its forward axis: towards +z with zero angles, towards +x with y at
        // 90, straight down with x at 90. The position matters to point and spot lights; a
        // directional one needs the angles alone.
        auto object = engine::SceneObject::create("Light");
        object->transform().setPosition(at);
        object->transform().setEulerAngles(euler);
        auto& l = *object->addComponent<engine::Light>();
        l.setType(type);
        return l;
    }
    /// A strip two units high on a body at (0, -1): its lower half on the root bone, its top
    /// row on the upper bone a unit above it, white and unlit.
    struct Strip {
        // Turning `upper` bends the strip. `body` carries the renderer, and is where an Animator
        // goes, since a clip's paths such as "Root/Upper" start from it.
        engine::Ref<engine::SceneObject> body, upper;
    };
    Strip strip() {
        auto shape = std::make_shared<engine::Mesh>();
        // Three rows at y 0, 1 and 2, the left vertex before the right, so row r holds vertices 2r
        // and 2r + 1. The triangles and the bone weights below rely on that order.
        shape->vertices = {{-0.5f, 0, 0}, {0.5f, 0, 0},  {-0.5f, 1, 0},
                           {0.5f, 1, 0},  {-0.5f, 2, 0}, {0.5f, 2, 0}};
        // The corners run clockwise as seen from the -z side, up the left edge and then across, so
        // the strip faces a camera that looks along +z.
        shape->triangles = {0, 2, 3, 0, 3, 1, 2, 4, 5, 2, 5, 3};
        // Bone indices first, then their weights. The middle row is shared half and half, so when
        // the upper bone turns that row lands halfway between its resting place and its turned
        // one, and the strip bends there without tearing.
        shape->boneWeights = {
            {{0, 0, 0, 0}, {1, 0, 0, 0}},       {{0, 0, 0, 0}, {1, 0, 0, 0}},
            {{0, 1, 0, 0}, {0.5f, 0.5f, 0, 0}}, {{0, 1, 0, 0}, {0.5f, 0.5f, 0, 0}},
            {{1, 0, 0, 0}, {1, 0, 0, 0}},       {{1, 0, 0, 0}, {1, 0, 0, 0}}};
        glm::mat4 upperBind(1.0f);
        // Column 3 of a glm matrix is the translation. The upper bone rests a unit above the
        // body's origin, so moving by -1 takes a vertex into the bone's own space: the top row at
        // y 2 becomes y 1 above the bone. Without it the top would swing about the wrong point.
        upperBind[3] = {0, -1, 0, 1};
        shape->bindposes = {glm::mat4(1.0f), upperBind};

        auto body = engine::SceneObject::create("Body");
        // Puts the strip at world y -1 to 1 and the upper bone's joint at the world origin, so a
        // turn of the bone goes round the middle of the picture.
        body->transform().setPosition({0, -1, 0});
        auto root = engine::SceneObject::create("Root", body.get());
        auto upper = engine::SceneObject::create("Upper", root.get());
        upper->transform().setLocalPosition({0, 1, 0});
        auto& skin = *body->addComponent<engine::SkinnedMeshRenderer>();
        skin.sharedMesh = shape;
        // The order is what the bone weights and bind poses refer to: index 0 is the root, index 1
        // the upper bone.
        skin.bones = {root, upper};
        skin.rootBone = root;
        skin.setSharedMaterial(material("Unlit/Color", Color::white));
        return {body, upper};
    }
    /// Saves the last picture for a look (LFRAME_TEST_PICTURES=folder).
    void keep(const char* name) const {
        // Does nothing when the variable is unset. A failed write is dropped on purpose of the
        // cast below: the picture is an aid for the eye, and a missing folder must not fail a
        // test.
        if (const char* dir = std::getenv("LFRAME_TEST_PICTURES")) {
            std::string error;
            static_cast<void>(engine::writePng(rendering_->lastCapture(),
                                               std::string(dir) + "/" + name + ".png", error));
        }
    }
    /// An orthographic camera `size` units high (half the picture) at `at`.
    engine::Camera& flatCamera(float size, glm::vec3 at = {0, 0, -10},
                               glm::vec3 euler = {0, 0, 0}) {
        auto& c = camera(at, euler);
        c.orthographic = true;
        // This is half the view's height, so a unit takes 50 / size pixels: 10 for size 5, 12.5
        // for size 4, 20 for size 2.5. With the camera over the origin and facing +z, world (x, y)
        // falls on pixel (100 + x × scale, 50 + y × scale).
        c.orthographicSize = size;
        return c;
    }
    [[nodiscard]] const engine::RenderStats& stats() const {
        // The counts belong to the drawing done so far, so read them after frame(). `meshes` adds
        // up what the cameras draw and counts a submesh as one, as the tests on culling and on
        // meshes made in code show.
        return rendering_->renderer().stats();
    }
};

TEST_F(Drawing3DTest, ALitSphereIsBrighterOnTheSideOfTheLight) {
    // At 5 units away the 60° view is about 5.8 units high, or some 17 pixels a unit. The pixels
    // at 80 and 120 are therefore about 1.15 units to the left and right of the sphere's middle,
    // well on either half.
    camera();
    mesh(engine::MeshShapes::makeSphere(32, 24), material("Standard", Color::white), {0, 0, 0},
         {3, 3, 3});
    // Shining towards +x: the sphere's left side faces the light.
    light(engine::LightType::Directional, {0, 90, 0});
    // A tenth of white is about 25 a channel, so the dark side should have a brightness near 77.
    // That lies between the limits of 30 and 100 below, which tell ambient light from none and
    // from direct light.
    engine_->sceneManager().activeScene().ambientLight = {0.1f, 0.1f, 0.1f, 1};
    frame();
    keep("lit_sphere");
    const Rgba8 left = at(80, 50);
    const Rgba8 right = at(120, 50);
    EXPECT_GT(brightness(left), 400) << "lit: white × the light";
    EXPECT_LT(brightness(right), 100) << "the far side has the ambient light only";
    EXPECT_GT(brightness(right), 30) << "ambient light is not black";
    EXPECT_TRUE(near(at(5, 50), kBlack)) << "the background";
    EXPECT_EQ(stats().meshes, 1);
}

TEST_F(Drawing3DTest, AShadowDarkensTheReceiverAndGoesWithCastShadowsOff) {
    // Straight down on the ground: 12.5 pixels a unit, +z up the picture.
    flatCamera(4, {0, 10, 0}, {90, 0, 0});
    // At 12.5 pixels a unit, 16 by 8 units fill the 200 by 100 picture exactly, so a pixel the box
    // does not cover shows ground.
    auto& ground = mesh(engine::MeshShapes::makePlane(), material("Standard", Color::white),
                        {0, 0, 0}, {16, 1, 8}, "Ground");
    auto& box = mesh(engine::MeshShapes::makeBox(), material("Standard", Color::red), {0, 1, 0},
                     {1, 1, 1}, "Box");
    // Down and towards +z: the box's shadow falls on z from 0.5 to about 2.
    light(engine::LightType::Directional, {45, 0, 0}).setShadows(engine::LightShadows::Hard);
    frame();
    keep("shadow");
    // At 45 degrees a point h above the ground throws its shadow h further along z. The box spans
    // heights 0.5 to 1.5 and z -0.5 to 0.5, so the shadow covers z 0 to 2, of which the box hides
    // the part up to 0.5 from above. Pixel 65 is (65 - 50) / 12.5 = 1.2.
    const Rgba8 shadowed = at(100, 65);  // z = 1.2
    const Rgba8 lit = at(100, 25);       // z = -2
    EXPECT_GT(brightness(lit), 400);
    EXPECT_LT(brightness(shadowed), 30) << "no ambient light: a shadow is black";
    EXPECT_GT(stats().shadowCasters, 0);

    struct Case {
        const char* what;
        engine::ShadowCastingMode cast;
        bool receive;
        bool shadow;
    };
    // The order matters: the check for the vanished box after the loop needs "shadows only" to be
    // the last case.
    const Case cases[] = {
        {"castShadows off", engine::ShadowCastingMode::Off, true, false},
        {"the ground receives none", engine::ShadowCastingMode::On, false, false},
        {"shadows only: the box is gone, its shadow stays", engine::ShadowCastingMode::ShadowsOnly,
         true, true},
    };
    for (const Case& c : cases) {
        // Both settings are written in every round, so no case inherits one from the case before.
        // The second pixel below, out of the shadow's reach, proves that a dark first pixel is a
        // shadow and not a light that went missing.
        box.shadowCastingMode = c.cast;
        ground.receiveShadows = c.receive;
        frame();
        EXPECT_EQ(brightness(at(100, 65)) < 30, c.shadow) << c.what;
        EXPECT_GT(brightness(at(100, 25)), 400) << c.what;
    }
    keep("shadow_only");
    // Pixel 46 is z = -0.32: inside the box's outline, yet short of the shadow, which begins at z
    // 0. A box still drawn would show red there, with a brightness of at most 255.
    EXPECT_GT(brightness(at(100, 46)), 400) << "where the box was, the lit ground shows";

    // A still scene keeps its map; a moved caster has its shadow drawn where it went.
    box.shadowCastingMode = engine::ShadowCastingMode::On;
    // The first frame takes in the change of mode just made and may redraw the map; the second has
    // nothing new, so it is the one whose caster count must be 0.
    frame();
    frame();
    EXPECT_EQ(stats().shadowCasters, 0) << "nothing changed: the map was kept";
    box.transform().setPosition({3, 1, 0});
    frame();
    EXPECT_GT(stats().shadowCasters, 0);
    EXPECT_GT(brightness(at(100, 65)), 400) << "the old shadow is gone";
    // The box at x 3 has its shadow's middle at 100 + 37.5, so column 137. Checking the old and
    // the new place together rules out both a stale map and a lost shadow.
    EXPECT_LT(brightness(at(137, 65)), 30) << "the new one";
}

TEST_F(Drawing3DTest, CastersThrowTheFacesAndTexelsTheyDraw) {
    flatCamera(4, {0, 10, 0}, {90, 0, 0});  // 12.5 pixels a unit, +x right, +z up
    mesh(engine::MeshShapes::makePlane(8), material("Standard", Color::white), {0, 0, 0},
         {16, 1, 8}, "Ground");
    // Down and towards +z: a caster a unit above the ground throws its shadow a unit up the
    // picture, from z 0.5 to 1.5.
    light(engine::LightType::Directional, {45, 0, 0}).setShadows(engine::LightShadows::Hard);
    // Two squares facing down, away from the light: one side only draws nothing into the map.
    auto under = [&](float x, engine::ShadowCastingMode mode) {
        // Turned half round about x, the plane faces the ground. The two calls differ in their
        // place and mode alone, so a difference in their shadows comes from the mode.
        auto& r = mesh(engine::MeshShapes::makePlane(), material("Standard", Color::white),
                       {x, 1, 0}, {1, 1, 1}, "Under");
        r.transform().setEulerAngles({180, 0, 0});
        r.shadowCastingMode = mode;
    };
    under(-5, engine::ShadowCastingMode::On);
    under(-2, engine::ShadowCastingMode::TwoSided);
    // A square facing up whose right half is cut out: only its left half throws a shadow.
    engine::Texture half("Half", 2, 1, {255, 255, 255, 255, 255, 255, 255, 0});
    auto cutout = material("Standard", Color::white);
    cutout->setMainTexture(half);
    // The keyword makes the texture's alpha count. The square covers x 2 to 4 and its texture is
    // two texels wide, so the cut falls at x 3; the shadow pass has to apply it as the colour pass
    // does.
    cutout->enableKeyword("_ALPHATEST_ON");
    mesh(engine::MeshShapes::makePlane(), cutout, {3, 1, 0}, {2, 1, 1}, "Cut out");
    frame();
    keep("casters");
    struct Case {
        float x;
        bool shadow;
        const char* what;
    };
    const Case cases[] = {
        {-5, false, "one-sided, facing away from the light"},
        {-2, true, "two-sided"},
        {2.5f, true, "the opaque half"},
        {3.5f, false, "the cut-out half"},
        {0, false, "nothing above"},
    };
    // Row 62 is z = 0.96, about the middle of the shadows' reach from 0.5 to 1.5 and clear of the
    // casters themselves, which end at z 0.5. Lit ground takes cos 45°, a brightness of about 540,
    // so 100 divides the two plainly.
    for (const Case& c : cases)
        EXPECT_EQ(brightness(at(static_cast<int>(100 + 12.5f * c.x), 62)) < 100, c.shadow)
            << c.what << ": " << brightness(at(static_cast<int>(100 + 12.5f * c.x), 62));
}

TEST_F(Drawing3DTest, KeywordsSwitchTheVariantAndUnknownOnesAreIgnored) {
    flatCamera(5);
    auto plain = material("Standard", Color::red);
    auto glowing = material("Standard", Color::red);
    // Both the keyword and the colour are needed: the keyword picks the variant that reads the
    // colour. The scene has no light, so what shows is emission and nothing else.
    glowing->enableKeyword("_EMISSION");
    glowing->setColor("_EmissionColor", Color::green);
    auto stray = material("Standard", Color::red);
    stray->enableKeyword("NOT_A_KEYWORD_OF_IT");
    mesh(engine::MeshShapes::makeBox(), plain, {-6, 0, 0}, {2, 2, 2});
    mesh(engine::MeshShapes::makeBox(), glowing, {0, 0, 0}, {2, 2, 2});
    mesh(engine::MeshShapes::makeBox(), stray, {6, 0, 0}, {2, 2, 2});
    frame();
    // Taken after a frame that has drawn both the plain and the glowing variant, for comparison
    // with the count after the switch back.
    const auto programs = stats().programs;
    EXPECT_TRUE(near(at(40, 50), kBlack)) << "no light, no ambient: red is unlit";
    EXPECT_TRUE(near(at(100, 50), {0, 255, 0, 255})) << "emission adds its colour";
    EXPECT_TRUE(near(at(160, 50), kBlack)) << "the stray keyword changes nothing";
    // The emission colour stays set on the material, so the pixel going black shows that the
    // keyword decides and not the colour's value.
    glowing->disableKeyword("_EMISSION");
    frame();
    EXPECT_TRUE(near(at(100, 50), kBlack)) << "back to the plain variant";
    EXPECT_EQ(stats().programs, programs) << "both variants were built already";
}

TEST_F(Drawing3DTest, ATransparentObjectBlendsOverAnOpaqueOneAndHidesBehindIt) {
    flatCamera(5);
    // One material for both panes, so they differ in place alone: the front one covers x -4 to 0,
    // the back one 0 to 4, and the box -2 to 2. Columns 85, 115 and 125 are then x -1.5, 1.5 and
    // 2.5.
    auto glass = material("Unlit/Transparent", {0, 0, 1, 0.5f});
    // Made first, drawn last: the queue decides. One in front of the box, one behind it.
    mesh(engine::MeshShapes::makeBox(), glass, {-2, 0, -2}, {4, 2, 0.1f}, "Front");
    mesh(engine::MeshShapes::makeBox(), glass, {2, 0, 2}, {4, 2, 0.1f}, "Back");
    mesh(engine::MeshShapes::makeBox(), material("Unlit/Color", Color::red), {0, 0, 0}, {4, 4, 1},
         "Box");
    frame();
    keep("transparent");
    // Half of blue plus half of the red beneath. The pane is a thin box, yet it must blend once: a
    // second layer from its back face would leave about (64, 0, 191).
    EXPECT_TRUE(near(at(85, 50), {128, 0, 127, 255})) << "half blue in front of red";
    EXPECT_TRUE(near(at(115, 50), kRed)) << "the pane behind the box is hidden by it";
    EXPECT_TRUE(near(at(125, 50), {0, 0, 128, 255})) << "beside the box, over the black";
    EXPECT_TRUE(near(at(100, 65), kRed)) << "above the panes";

    // Two panes over each other beside the box, the nearer made first: the farther is drawn
    // first, so the nearer one's colour is on top.
    mesh(engine::MeshShapes::makeBox(), material("Unlit/Transparent", {1, 0, 0, 0.5f}), {-7, 0, -1},
         {3, 2, 0.1f}, "Near pane");
    mesh(engine::MeshShapes::makeBox(), material("Unlit/Transparent", {0, 1, 0, 0.5f}), {-7, 0, 1},
         {3, 2, 0.1f}, "Far pane");
    frame();
    // Far pane first: half green over black is (0, 128, 0). Then half red over that is (128, 64,
    // 0). The other order would give (64, 128, 0), so this pixel tells the sorting.
    EXPECT_TRUE(near(at(30, 50), {128, 64, 0, 255})) << "red over green over black";
}

TEST_F(Drawing3DTest, TexturesShowThroughTheUnlitAndLitShadersAndTheirVariants) {
    flatCamera(5);  // 10 pixels a unit, x from -10 to 10
    // Facing the camera, the texture once across: u from 0 on the left to 1 on the right.
    auto quad = std::make_shared<engine::Mesh>();
    quad->vertices = {{-1.5f, -1.5f, 0}, {-1.5f, 1.5f, 0}, {1.5f, 1.5f, 0}, {1.5f, -1.5f, 0}};
    // The normals point at the camera, and the tangents along +x, the way u grows. The normal
    // map's x is measured along that tangent, so without tangents the bent normal below would have
    // no fixed direction.
    quad->normals.assign(4, {0, 0, -1});
    quad->tangents.assign(4, {1, 0, 0, 1});
    quad->uv = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    quad->triangles = {0, 1, 2, 0, 2, 3};
    // Left texel opaque red, right one blue at a quarter alpha.
    engine::Texture art("Art", 2, 1, {255, 0, 0, 255, 0, 0, 255, 64});
    // A normal tilted along the tangent (-x) towards the light below: (-0.87, 0, 0.5).
    engine::Texture bump("Bump", 1, 1, {17, 128, 191, 255});
    // From the right at 60 degrees to the quads' normal: a plain surface takes half the light,
    // and the highlight is far off.
    light(engine::LightType::Directional, {0, 60, 0});

    // The bump map goes on each of these materials whether or not it is read, so the lit quad
    // without the keyword can show that the texture alone changes nothing.
    auto textured = [&](const char* shader, const char* keyword = nullptr) {
        auto m = material(shader, Color::white);
        m->setMainTexture(art);
        m->setTexture("_BumpMap", bump);  // read only by the normal-map variant
        if (keyword != nullptr) m->enableKeyword(keyword);
        return m;
    };
    auto tiled = textured("Unlit/Texture");
    tiled->setMainTextureScale({2, 1});
    // Left without a main texture, so its colour is white times the light. The light travels along
    // (0.87, 0, 0.5); the bent normal in world space is about (-0.87, 0, -0.5), straight against
    // it, and takes the full light where a plain quad gets cos 60° = 0.5.
    auto bumpy = material("Standard", Color::white);
    bumpy->setTexture("_BumpMap", bump);
    bumpy->enableKeyword("_NORMALMAP");
    // The position in this array is the `quad` number in the cases below and sets the place in the
    // row, so a new material belongs at the end.
    const std::shared_ptr<engine::Material> materials[] = {textured("Unlit/Texture"),
                                                           tiled,
                                                           textured("Unlit/Transparent"),
                                                           textured("Standard"),
                                                           textured("Standard", "_ALPHATEST_ON"),
                                                           bumpy};
    for (int i = 0; i < 6; ++i)
        mesh(quad, materials[i], {-8.5f + 3.4f * static_cast<float>(i), 0, 0});
    frame();
    keep("textures");
    // Pixel column of a point `fraction` of the way across quad i.
    const auto column = [](int i, float fraction) {
        // Quads stand 3.4 units apart and are 3 wide, so quad i has its left edge at -10 + 3.4i.
        // For quad 1 at 0.375 that is x = -5.475 and column 45.
        return static_cast<int>(100.0f +
                                10.0f * (-10.0f + 3.4f * static_cast<float>(i) + 3.0f * fraction));
    };
    constexpr Rgba8 kBlue{0, 0, 255, 255};
    constexpr Rgba8 kHalfRed{128, 0, 0, 255};
    constexpr Rgba8 kHalfBlue{0, 0, 128, 255};
    struct Case {
        int quad;
        float fraction;
        Rgba8 expected;
        const char* what;
    };
    // The fractions hit texel centres, where blending with the neighbour plays no part: u is 0.25
    // or 0.75 on the plain quads. On the tiled quad u runs twice as fast, so 0.375 reads 0.75, the
    // right texel, and 0.625 reads 1.25, which wraps to 0.25, the left one.
    const Case cases[] = {
        {0, 0.25f, kRed, "unlit texture: its left texel"},
        {0, 0.75f, kBlue, "unlit texture: the opaque shader shows the clear texel whole"},
        {1, 0.375f, kBlue, "twice across: the right texel in the first half"},
        {1, 0.625f, kRed, "twice across: the texture repeats in the second half"},
        {2, 0.25f, kRed, "transparent: the opaque texel"},
        {2, 0.75f, {0, 0, 64, 255}, "transparent: the clear texel a quarter over black"},
        {3, 0.25f, kHalfRed, "lit: texel × half the light"},
        {3, 0.75f, kHalfBlue, "lit: the bump map does nothing without its keyword"},
        {4, 0.25f, kHalfRed, "alpha test: the opaque texel stays"},
        {4, 0.75f, kBlack, "alpha test: the clear texel is cut out"},
        {5, 0.5f, {250, 250, 250, 255}, "normal map: the bent normal faces the light"},
    };
    for (const Case& c : cases)
        EXPECT_TRUE(near(at(column(c.quad, c.fraction), 50), c.expected, 6)) << c.what;
}

TEST_F(Drawing3DTest, LightsReachTheLayersOfTheirMaskAndBakedOnesLightNothing) {
    flatCamera(5);
    auto white = material("Standard", Color::white);
    mesh(engine::MeshShapes::makeBox(), white, {-3, 0, 0}, {2, 2, 2});
    // The boxes share a material and differ in place and layer, so a difference in brightness
    // comes from the light's mask.
    mesh(engine::MeshShapes::makeBox(), white, {3, 0, 0}, {2, 2, 2}).sceneObject().setLayer(5);
    auto& head = light(engine::LightType::Directional, {0, 0, 0});  // facing the boxes
    struct Case {
        int mask;
        engine::LightBakeMode mode;
        bool leftLit, rightLit;
        const char* what;
    };
    // Bit n of the mask stands for layer n, and -1 has all bits set. The last case keeps the full
    // mask, so there the bake mode alone turns the light off.
    const Case cases[] = {
        {-1, engine::LightBakeMode::Realtime, true, true, "every layer"},
        {1 << 0, engine::LightBakeMode::Realtime, true, false, "layer 0 only"},
        {1 << 5, engine::LightBakeMode::Mixed, false, true, "layer 5 only, mixed"},
        {-1, engine::LightBakeMode::Baked, false, false, "baked: in light maps only"},
    };
    for (const Case& c : cases) {
        // The same light is changed between frames, so the renderer has to read the mask and mode
        // afresh and not keep what it saw first.
        head.setCullingMask(c.mask);
        head.setBakeMode(c.mode);
        frame();
        EXPECT_EQ(brightness(at(70, 50)) > 400, c.leftLit) << c.what;
        EXPECT_EQ(brightness(at(130, 50)) > 400, c.rightLit) << c.what;
    }
}

TEST_F(Drawing3DTest, APropertyBlockTintsOneOfTwoRenderersSharingAMaterial) {
    flatCamera(5);
    auto shared = material("Unlit/Color", Color::white);
    mesh(engine::MeshShapes::makeBox(), shared, {-3, 0, 0}, {2, 2, 2});
    auto& tinted = mesh(engine::MeshShapes::makeBox(), shared, {3, 0, 0}, {2, 2, 2});
    engine::MaterialPropertyBlock block;
    // Read, change, write back: a block set on the renderer earlier would go through this with its
    // other values. The other box never gets a block and must stay white.
    tinted.getPropertyBlock(block);
    block.setColor("_Color", Color::red);
    tinted.setPropertyBlock(block);
    frame();
    EXPECT_TRUE(near(at(70, 50), kWhite));
    EXPECT_TRUE(near(at(130, 50), kRed));
    EXPECT_EQ(shared->color(), Color::white) << "the material itself is untouched";
}

TEST_F(Drawing3DTest, ASkinnedMeshFollowsItsRotatedBone) {
    flatCamera(2.5f, {0, 0, -5});  // 20 pixels a unit
    const Strip rig = strip();
    frame();
    EXPECT_TRUE(near(at(100, 66), kWhite)) << "the top at rest: world (0, 0.8)";
    EXPECT_TRUE(near(at(116, 50), kBlack));

    // The joint is at the world origin, so the strip's end swings from (0, 1) to (1, 0). At 20
    // pixels a unit the two samples, 0.8 units from the joint, are row 66 before the turn and
    // column 116 after it.
    rig.upper->transform().setLocalEulerAngles({0, 0, -90});  // the top turns to the right
    frame();
    keep("skinned");
    EXPECT_TRUE(near(at(100, 66), kBlack)) << "nothing is left where the top was";
    EXPECT_TRUE(near(at(116, 50), kWhite)) << "the top now lies at world (0.8, 0)";
    EXPECT_TRUE(near(at(100, 35), kWhite)) << "the root's half stays";
}

TEST_F(Drawing3DTest, AnAnimatorsPoseIsDrawnInTheFrameItIsComputed) {
    flatCamera(2.5f, {0, 0, -5});
    const Strip rig = strip();
    // A clip on the body turning the upper bone, as a model's clips drive its nodes.
    auto turn = std::make_shared<engine::AnimationClip>("Turn");
    // The curve runs from 0 to -180 degrees in one second, so at half a second it stands at -90,
    // the pose of the test above, and the same pixels can be checked.
    turn->addCurve("Root/Upper", engine::AnimatedProperty::RotationZ,
                   engine::AnimationCurve::linear(0.0f, 0.0f, 1.0f, -180.0f));
    turn->setLength(1.0f);
    auto controller = std::make_shared<engine::AnimatorController>("Turner");
    controller->addClip(turn);
    controller->layers.push_back(
        {.name = "Base Layer", .states = {{.name = "Turn", .motion = "Turn"}}});
    rig.body->addComponent<engine::Animator>()->setRuntimeAnimatorController(controller);
    frame();
    EXPECT_TRUE(near(at(100, 66), kWhite)) << "the clip has only begun";
    // One step and no further frame: if the mesh were skinned before the Animator had posed the
    // bones, the picture would still show the strip upright.
    step(0.5);  // about halfway: the upper bone turned by some 90 degrees
    EXPECT_TRUE(near(at(116, 50), kWhite)) << "the frame that posed the bone shows it";
    EXPECT_TRUE(near(at(100, 66), kBlack));
}

TEST_F(Drawing3DTest, SkinningOnTheGpuDrawsWhatSkinningOnTheCpuComputes) {
    flatCamera(2.5f, {0, 0, -5});
    // A ribbon of 8 rows on a chain of 4 bones, each row shared between two bones (and the top
    // row naming a bone past the palette, whose share is left out on both paths).
    auto ribbon = std::make_shared<engine::Mesh>();
    // Nine rows of vertices for eight rows of quads, at y -2 to 2 in steps of 0.5. Rows 0 and 1
    // lead with bone 0, rows 2 and 3 with bone 1 and so on; row 8 would get bone 4, so the minimum
    // holds it at 3.
    for (int row = 0; row <= 8; ++row) {
        const float y = -2.0f + 0.5f * static_cast<float>(row);
        const auto bone = static_cast<std::uint16_t>(std::min(row / 2, 3));
        const auto next = static_cast<std::uint16_t>(row == 8 ? 9 : std::min(bone + 1, 3));
        for (float x : {-0.4f, 0.4f}) {
            ribbon->vertices.emplace_back(x, y, 0.0f);
            // The weights add up to 0.9 and not to 1, so the two paths must also agree on how such
            // a sum is treated. On the top row, the 0.3 belongs to bone 9 of a palette of four.
            ribbon->boneWeights.push_back({{bone, next, 0, 0}, {0.6f, 0.3f, 0, 0}});
        }
    }
    for (std::uint32_t r = 0; r < 8; ++r)
        ribbon->triangles.insert(ribbon->triangles.end(),
                                 {2 * r, 2 * r + 2, 2 * r + 3, 2 * r, 2 * r + 3, 2 * r + 1});
    auto body = engine::SceneObject::create("Body");
    std::vector<engine::Ref<engine::SceneObject>> chain;
    engine::SceneObject* parent = body.get();
    for (int b = 0; b < 4; ++b) {
        glm::mat4 bind(1.0f);
        // Undoes the bone's resting place: bone b rests at y = b - 2, the first at -2 and each
        // next one a unit above its parent, so the translation is 2 - b.
        bind[3] = {0, 2.0f - static_cast<float>(b), 0, 1};
        ribbon->bindposes.push_back(bind);
        auto bone = engine::SceneObject::create("Bone", parent);
        bone->transform().setLocalPosition({0, b == 0 ? -2.0f : 1.0f, 0});
        // The angles add up along the chain: 20, 45, 75 and 110 degrees. A wrong order of parent
        // and child would therefore show in the outline.
        bone->transform().setLocalEulerAngles({0, 0, 20.0f + 5.0f * static_cast<float>(b)});
        chain.push_back(bone);
        parent = bone.get();
    }
    auto& skin = *body->addComponent<engine::SkinnedMeshRenderer>();
    skin.sharedMesh = ribbon;
    skin.bones = chain;
    skin.setSharedMaterial(material("Unlit/Color", Color::white));
    frame();
    keep("skinned_gpu");
    // A copy, because the next frame replaces the last capture.
    const engine::RgbaImage gpu = rendering_->lastCapture();

    // The same vertices skinned on the CPU, drawn as a plain mesh in the renderer's place.
    auto posed = std::make_shared<engine::Mesh>();
    // Uses the joint matrices of the pose just drawn, so nothing may move the bones between that
    // frame and this call. The body stands at the origin, and so the plain mesh is placed there
    // too.
    engine::skinMesh(*ribbon, skin.jointMatrices(), posed->vertices);
    posed->triangles = ribbon->triangles;
    // Left on, the skinned ribbon would be drawn into the second picture as well and hide places
    // the CPU's version fails to cover.
    skin.setEnabled(false);
    mesh(posed, material("Unlit/Color", Color::white), {0, 0, 0});
    frame();
    const engine::RgbaImage cpu = rendering_->lastCapture();
    int covered = 0;
    int differing = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            // White on black, so a red channel over 128 means covered. The count guards the
            // comparison: two empty pictures would not differ in a single pixel. Unbent, the
            // ribbon would cover about 16 by 80 pixels.
            covered += gpu.pixel(x, y).r > 128 ? 1 : 0;
            differing += (gpu.pixel(x, y).r > 128) != (cpu.pixel(x, y).r > 128) ? 1 : 0;
        }
    EXPECT_GT(covered, 500) << "the ribbon is drawn";
    EXPECT_LE(differing, 4) << "at most a pixel on an edge apart";
}

TEST_F(Drawing3DTest, MeshesMadeInCodeDrawWhatIsSoundInThem) {
    flatCamera(5);  // 10 pixels a unit
    // Two quads side by side, a submesh each, and a third triangle naming a vertex that is not
    // there; the second submesh's range runs past the triangles. No normals: the lit shader
    // takes them from the faces.
    auto quads = std::make_shared<engine::Mesh>();
    quads->vertices = {{-4, -1, 0}, {-4, 1, 0}, {-2, 1, 0}, {-2, -1, 0},
                       {2, -1, 0},  {2, 1, 0},  {4, 1, 0},  {4, -1, 0}};
    // Fifteen indices make five triangles; the last names vertex 99 where there are eight. It
    // falls in the second submesh, whose two good triangles must still be drawn.
    quads->triangles = {0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7, 0, 1, 99};
    quads->submeshes = {{0, 6}, {6, 30}};
    auto& r = mesh(quads, material("Standard", Color::white), {0, 0, 0});
    // Replaces the single material with one for each submesh, matched by position: the first quad
    // is lit white, the second unlit green.
    r.setSharedMaterials(
        {material("Standard", Color::white), material("Unlit/Color", Color::green)});
    light(engine::LightType::Directional, {0, 0, 0});  // straight at the quads' fronts
    frame();
    EXPECT_GT(brightness(at(70, 50)), 700) << "lit head-on with normals made from the face";
    EXPECT_TRUE(near(at(130, 50), {0, 255, 0, 255})) << "the second submesh, its own material";
    EXPECT_TRUE(near(at(100, 50), kBlack)) << "between them";
    EXPECT_EQ(stats().meshes, 2);
    EXPECT_EQ(stats().triangles, 4) << "the broken triangle is left out";

    // The list is now shorter than the submeshes, so the second quad has no entry. It must vanish
    // and not fall back on the first material.
    r.setSharedMaterials({material("Standard", Color::white)});
    frame();
    EXPECT_TRUE(near(at(130, 50), kBlack)) << "a submesh without a material is not drawn";
}

TEST_F(Drawing3DTest, ATriangleCrossingTheNearPlaneIsDrawnInPart) {
    camera({0, 0, 0});
    // A floor triangle below the eye, two of its corners behind the camera.
    auto floor = std::make_shared<engine::Mesh>();
    // The corners at z -3 lie behind the eye. Projected as they are, they would be divided by a
    // negative depth and land mirrored, so the triangle has to be cut at the near plane first.
    floor->vertices = {{-2, -1, -3}, {0, -1, 8}, {2, -1, -3}};
    floor->triangles = {0, 1, 2};
    mesh(floor, material("Unlit/Color", Color::white), {0, 0, 0});
    frame();
    keep("near_plane");
    // The floor is a unit below the eye and the view has a focal length of about 86.6 pixels, so
    // depth z falls 86.6 / z below row 50. Row 2 is z 1.8, row 36 is z 6.2, both on the floor; row
    // 42 would be z 10.8, past the corner at 8.
    EXPECT_TRUE(near(at(100, 2), kWhite)) << "the floor just in front of the camera";
    EXPECT_TRUE(near(at(100, 36), kWhite)) << "towards the far corner (39 pixels up)";
    EXPECT_TRUE(near(at(100, 42), kBlack)) << "past it";
    EXPECT_TRUE(near(at(100, 80), kBlack)) << "above the horizon";
    EXPECT_TRUE(near(at(2, 2), kBlack)) << "beside the triangle";
}

TEST_F(Drawing3DTest, ParticlesBehindAMeshAreHiddenAndBesideItShow) {
    flatCamera(5);  // 10 pixels a unit
    mesh(engine::MeshShapes::makeBox(), material("Unlit/Color", Color::red), {0, 0, 0}, {2, 2, 2});
    auto sparks = engine::SceneObject::create("Sparks");
    sparks->transform().setPosition({0, 0, 5});  // behind the box
    auto& system = *sparks->addComponent<engine::ParticleSystem>();
    // With no speed, a zero radius and no emission of its own, the system holds the one particle
    // emitted below, resting at z 5. Its ten-second life keeps it there for the frame.
    system.main.startSpeed = {0.0f, 0.0f};
    // Ten units are 100 pixels here, so the spot reaches well past the box, which covers columns
    // 90 to 110. Column 80 is 2 units from the spot's middle.
    system.main.startSize = {10.0f, 10.0f};
    system.main.startColor = Color::yellow;
    system.main.startLifetime = {10.0f, 10.0f};
    system.shape.radius = 0.0f;
    system.emission.rateOverTime = 0;
    system.emit(1);
    sparks->addComponent<engine::ParticleRenderer>()->maxParticleSize = 1.0f;
    frame();
    keep("particles_behind");
    EXPECT_TRUE(near(at(100, 50), kRed)) << "the box hides the spot's middle";
    EXPECT_TRUE(near(at(80, 50), {255, 255, 0, 255})) << "the spot beside the box";
}

TEST_F(Drawing3DTest, OpaqueMeshesDrawNearestFirstAndDepthDecidesWhatShows) {
    flatCamera(5);
    // The far one made first: without a depth buffer it would be drawn over.
    mesh(engine::MeshShapes::makeBox(), material("Unlit/Color", Color::green), {1, 0, 2}, {4, 4, 1},
         "Far");
    mesh(engine::MeshShapes::makeBox(), material("Unlit/Color", Color::red), {-1, 0, 0}, {4, 4, 1},
         "Near");
    frame();
    // The boxes overlap from column 90 to 110. With depth testing the picture is the same
    // whichever is drawn first, so these pixels check what shows and not the drawing order.
    EXPECT_TRUE(near(at(100, 50), kRed)) << "the overlap shows the nearer box";
    EXPECT_TRUE(near(at(125, 50), {0, 255, 0, 255}));
    EXPECT_TRUE(near(at(75, 50), kRed));
}

TEST_F(Drawing3DTest, CamerasCullByBoundsAndMaskAndClearDepthByTheirFlags) {
    auto& first = flatCamera(5);
    first.cullingMask = 1 << 0;
    mesh(engine::MeshShapes::makeBox(), material("Unlit/Color", Color::red), {0, 0, 0}, {12, 4, 1});
    mesh(engine::MeshShapes::makeBox(), material("Unlit/Color", Color::red), {40, 0, 0}, {1, 1, 1},
         "Outside");
    // The second camera draws a farther green box over the right half of the picture.
    auto& second = flatCamera(5);
    // The higher depth draws this camera second, so it meets the picture and the depth values the
    // first one left behind.
    second.depth = 1;
    second.cullingMask = 1 << 3;
    second.viewport = {0.5f, 0, 0.5f, 1};
    auto& far = mesh(engine::MeshShapes::makeBox(), material("Unlit/Color", Color::green),
                     {0, 0, 5}, {4, 4, 1}, "Far");
    // Layer 3 is the one the second camera sees and the first does not; the red boxes stay on
    // layer 0, the other way round.
    far.sceneObject().setLayer(3);
    struct Case {
        engine::CameraClearFlags flags;
        Rgba8 middle;
        const char* what;
    };
    const Case cases[] = {
        {engine::CameraClearFlags::Depth, {0, 255, 0, 255}, "depth cleared: the far box shows"},
        {engine::CameraClearFlags::Nothing, kRed, "depth kept: the first camera's box is nearer"},
    };
    for (const Case& c : cases) {
        // Both cameras stand at z -10 with the same kind of view, so their depths compare
        // directly. If the first camera's depth is kept, the red front at 9.5 units beats the
        // green one at 14.5; if it is cleared, green has nothing to lose to.
        second.clearFlags = c.flags;
        frame();
        // The second camera's viewport is 100 pixels wide, 5 units each side of its middle.
        EXPECT_TRUE(near(at(145, 50), c.middle)) << c.what;
        EXPECT_TRUE(near(at(90, 50), kRed)) << "the left half is the first camera's";
        // One mesh for each camera. The green box counts even where the depth test hides it, since
        // culling goes by bounds and mask and not by what ends up visible.
        EXPECT_EQ(stats().meshes, 2) << "the box outside the view is culled";
    }
}

TEST_F(Drawing3DTest, PointAndSpotLightsReachAsFarAsTheirRangeAndCone) {
    flatCamera(4, {0, 10, 0}, {90, 0, 0});  // 12.5 pixels a unit, +x right, +z up
    mesh(engine::MeshShapes::makePlane(8), material("Standard", Color::white), {0, 0, 0},
         {16, 1, 8});
    auto& point = light(engine::LightType::Point, {0, 0, 0}, {-4, 1, 0});
    point.setRange(2.5f);
    auto& spot = light(engine::LightType::Spot, {90, 0, 0}, {4, 2, 0});  // pointing down
    // Half of the 40 degrees at a height of 2 reaches 2 × tan 20°, about 0.73 units from the
    // centre. The sample at z 1.2 is outside that, though at 2.3 units from the light it is well
    // within the range of 10.
    spot.setSpotAngle(40);  // a circle about 0.7 units across on the ground
    spot.setRange(10);
    frame();
    keep("point_spot");
    struct Case {
        float x, z;
        bool lit;
        const char* what;
    };
    const Case cases[] = {
        {-4, 0, true, "under the point light"},
        {-4, 2.2f, false, "past the point light's range"},
        {4, 0, true, "in the spot's cone"},
        {4, 1.2f, false, "outside the cone, within its range"},
        {0, 0, false, "between the two"},
    };
    for (const Case& c : cases) {
        const Rgba8 p = at(static_cast<int>(100 + 12.5f * c.x), static_cast<int>(50 + 12.5f * c.z));
        EXPECT_EQ(brightness(p) > 60, c.lit) << c.what << ": " << brightness(p);
    }
}

TEST_F(Drawing3DTest, AnObjectTakesItsEightMostImportantLights) {
    flatCamera(4, {0, 10, 0}, {90, 0, 0});  // 12.5 pixels a unit, +x right, +z up
    mesh(engine::MeshShapes::makePlane(8), material("Standard", Color::white), {0, 0, 0},
         {16, 1, 8});
    // Nine small point lights in a row over the one ground; the dimmest is the ninth.
    for (int i = 0; i < 9; ++i) {
        auto& l = light(engine::LightType::Point, {0, 0, 0},
                        {-6.0f + 1.5f * static_cast<float>(i), 0.5f, 0});
        // At a height of 0.5 a range of 0.9 reaches about 0.748 units along the ground, just under
        // half the spacing of 1.5. The pools do not overlap, so the pixel under a light shows that
        // light alone and a dropped one leaves a dark spot.
        l.setRange(0.9f);
        // The dim light is the fifth made and stands over the ground's middle. Taking simply the
        // first eight would drop the last in the row, so the dark spot at x 0 shows that strength
        // was weighed.
        l.setIntensity(i == 4 ? 0.6f : 1.0f);
    }
    frame();
    keep("nine_lights");
    for (int i = 0; i < 9; ++i) {
        const Rgba8 p =
            at(static_cast<int>(100 + 12.5f * (-6.0f + 1.5f * static_cast<float>(i))), 50);
        EXPECT_EQ(brightness(p) > 60, i != 4) << "light " << i << ": " << brightness(p);
    }
}

TEST_F(Drawing3DTest, AGamesOwnVertexStageMovesTheMeshUnderTheEnginesFragmentStages) {
    flatCamera(5);  // 10 pixels a unit
    // Lifts every vertex 2.5 units; the fragment stages are the engine's (lit and unlit).
    const char* lift = R"(
        layout(location = 0) in vec3 a_position;
        layout(location = 1) in vec3 a_normal;
        layout(location = 3) in vec2 a_uv;
        uniform mat4 u_model;
        uniform mat4 u_viewProjection;
        uniform mat3 u_normalMatrix;
        out vec3 v_worldPosition;
        out vec3 v_normal;
        out vec4 v_tangent;
        out vec2 v_uv;
        void main() {
            vec4 world = u_model * vec4(a_position, 1.0) + vec4(0.0, 2.5, 0.0, 0.0);
            v_worldPosition = world.xyz;
            v_normal = u_normalMatrix * a_normal;
            v_tangent = vec4(1.0, 0.0, 0.0, 1.0);
            v_uv = a_uv;
            gl_Position = u_viewProjection * world;
        })";
    const engine::ShaderProperty color{"_Color", engine::ShaderPropertyType::Color, {1, 1, 1, 1}};
    // With no fragment source given, the engine supplies that stage; `lit` in the second shader
    // chooses the lit one. Both must be added before material() looks them up.
    engine::Shader::add({.name = "Test/Lifted", .properties = {color}, .vertexSource = lift});
    engine::Shader::add(
        {.name = "Test/LiftedLit", .properties = {color}, .lit = true, .vertexSource = lift});
    mesh(engine::MeshShapes::makeBox(), material("Test/Lifted", Color::red), {-3, 0, 0}, {2, 2, 2});
    mesh(engine::MeshShapes::makeBox(), material("Test/LiftedLit", Color::white), {3, 0, 0},
         {2, 2, 2});
    light(engine::LightType::Directional, {0, 0, 0});  // facing the boxes
    frame();
    keep("own_vertex");
    // A box 2 units high at y 0 covers rows 40 to 60, and lifted by 2.5 it covers 65 to 85. Row 75
    // is the new middle, and row 45 lies where the box was but no longer is.
    expectPixels({{70, 75, kRed, "the unlit box, lifted"},
                  {70, 45, kBlack, "nothing where it stood"},
                  {130, 45, kBlack, "nothing where the lit one stood"}});
    EXPECT_GT(brightness(at(130, 75)), 700) << "the lit box, lifted and lit head-on";
    // A stage that failed to build would be reported as an error, and printing its text tells why
    // the pixels are wrong.
    for (const auto& m : log_.messages()) EXPECT_NE(m.type, engine::LogType::Error) << m.text;
}

TEST_F(Drawing3DTest, AGamesOwnLitShaderDrawsAndABrokenOneIsMagentaOnce) {
    flatCamera(5);
    engine::Shader::add(
        {.name = "Test/Banded",
         .properties = {{"_Color", engine::ShaderPropertyType::Color, {1, 1, 1, 1}}},
         .lit = true,
         .fragmentSource = R"(
        void main() {
            vec3 lit = lighting(vec3(1.0), surfaceNormal(), vec3(0.0), 1.0);
            fragColor = vec4(baseColor().rgb * step(0.5, lit.r), 1.0);
        })"});
    // The source names something undeclared, so it cannot compile. Adding it is accepted here, and
    // the failure is to appear once a mesh is drawn with it.
    engine::Shader::add({.name = "Test/BrokenMesh", .fragmentSource = "void main() { oops; }"});
    mesh(engine::MeshShapes::makeBox(), material("Test/Banded", Color::green), {-3, 0, 0},
         {2, 2, 2});
    mesh(engine::MeshShapes::makeBox(), material("Test/BrokenMesh", Color::green), {3, 0, 0},
         {2, 2, 2});
    // At 0.8 the light is above the shader's step at 0.5, which turns it into a full 1. Plain
    // lighting would give a green of about 204, so the 255 expected below shows that the game's
    // own code ran.
    light(engine::LightType::Directional, {0, 0, 0}).setIntensity(0.8f);  // facing the boxes
    frame();
    // The second frame draws the broken shader again, so a report made on every use would be
    // counted twice.
    frame();
    EXPECT_TRUE(near(at(70, 50), {0, 255, 0, 255})) << "lit above the band's step";
    EXPECT_TRUE(near(at(130, 50), {255, 0, 255, 255}));
    int reports = 0;
    // Counts by the start of the text, which names the shader and the mesh stage, so the
    // compiler's own words after it may differ between drivers.
    for (const auto& m : log_.messages())
        if (m.type == engine::LogType::Error &&
            m.text.starts_with("SceneRenderer: the shader Test/BrokenMesh (mesh) does not build"))
            ++reports;
    EXPECT_EQ(reports, 1);
}

}  // namespace

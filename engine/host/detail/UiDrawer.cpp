#include "engine/host/detail/UiDrawer.h"

#include <algorithm>
#include <array>
#include <cmath>

#include <glm/common.hpp>
#include <glm/vec4.hpp>

#include "engine/assets/Sprite.h"
#include "engine/assets/Texture.h"
#include "engine/host/detail/Batcher.h"
#include "engine/host/detail/GpuDevice.h"
#include "engine/host/detail/ScreenMapping.h"
#include "engine/host/detail/VideoFeed.h"
#include "engine/media/video/VideoPlayer.h"
#include "engine/object/SceneObject.h"
#include "engine/render/Material.h"
#include "engine/text/GlyphAtlas.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/MaskClip.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"

namespace engine::detail {

/// What one graphic's vertex colours are multiplied by: its tint, and the groups' alpha.
struct Shade {
    Color tint = Color::white;
    float alpha = 1.0f;
};

namespace {

Canvas* enabledCanvasOn(const SceneObject& object) {
    Canvas* c = object.getComponent<Canvas>();
    return c != nullptr && c->enabled() ? c : nullptr;
}

std::uint8_t times(std::uint8_t channel, float k) noexcept {
    return static_cast<std::uint8_t>(
        std::lround(std::clamp(static_cast<float>(channel) * k, 0.0f, 255.0f)));
}

Color32 faded(Color32 c, const Shade& shade) noexcept {
    if (shade.tint != Color::white) {
        c.r = times(c.r, shade.tint.r);
        c.g = times(c.g, shade.tint.g);
        c.b = times(c.b, shade.tint.b);
        c.a = times(c.a, shade.tint.a);
    }
    if (shade.alpha < 1.0f) c.a = times(c.a, shade.alpha);
    return c;
}

bool sameSettings(const TextSettings& a, const TextSettings& b) noexcept {
    return a.fonts == b.fonts && a.fontSize == b.fontSize && a.fontStyle == b.fontStyle &&
           a.alignment == b.alignment && a.lineSpacing == b.lineSpacing &&
           a.richText == b.richText && a.wrap == b.wrap && a.width == b.width &&
           a.height == b.height;
}

Color32 mix(Color32 a, Color32 b, float t) noexcept {
    return Color32::lerp(a, b, std::clamp(t, 0.0f, 1.0f));
}

constexpr std::uint32_t kQuad[6] = {0, 1, 2, 2, 3, 0};
constexpr const char* kAlphaClip = "ALPHA_CLIP";

/// What a pass does to the stencil buffer. Colour tests the graphic's depth (nothing under no
/// sprite mask); MaskIn raises the mask's shape from its depth to the next, MaskOut lowers it
/// back, both with colour writes off.
StencilState stencilFor(UiDrawer::Pass pass, std::uint8_t depth) {
    StencilState s;
    if (pass == UiDrawer::Pass::Color && depth == 0) return s;
    s.enabled = true;
    s.compare = StencilCompare::Equal;
    s.reference = pass == UiDrawer::Pass::MaskOut ? static_cast<std::uint8_t>(depth + 1) : depth;
    switch (pass) {
        case UiDrawer::Pass::Color: s.writeMask = 0; break;
        case UiDrawer::Pass::MaskIn: s.pass = StencilOp::Increment; break;
        case UiDrawer::Pass::MaskOut: s.pass = StencilOp::Decrement; break;
    }
    s.writeColor = pass == UiDrawer::Pass::Color;
    return s;
}

}  // namespace

UiDrawer::UiDrawer(GpuDevice& device, Batcher& batcher, GlyphAtlas& atlas, VideoFeed& videos)
    : device_(device),
      batcher_(batcher),
      atlas_(atlas),
      videos_(videos),
      defaultMaterial_(std::make_shared<Material>(Shader::find("UI/Default"))),
      // The engine's own stages with their alpha test: only what has alpha reaches the stencil.
      shapeShader_(std::make_shared<Shader>(
          Shader::Description{.name = "UI/Mask shape", .keywords = {std::string(kAlphaClip)}})) {}

UiDrawer::~UiDrawer() = default;

void UiDrawer::drawCanvas(Canvas& canvas, const ScreenMapping& mapping) {
    const glm::mat4 toWorld = canvas.transform().localToWorldMatrix();
    worldToCanvas_ = glm::inverse(toWorld);
    Canvas& root = canvas.rootCanvas();
    drawnIsRoot_ = &root == &canvas;
    rootToCanvas_ =
        drawnIsRoot_ ? glm::mat4(1.0f) : worldToCanvas_ * root.transform().localToWorldMatrix();
    batcher_.setModel(toWorld);
    visit(canvas.sceneObject(), &canvas, canvas, mapping);
}

GraphicClip UiDrawer::clipOf(const MaskClip& clip) const {
    GraphicClip out;
    out.stencilDepth = clip.stencilDepth;
    if (!clip.clipped) return out;
    const Rect& r = clip.rect;
    if (drawnIsRoot_) {
        out.rect = {r.x, r.y, r.x + r.width, r.y + r.height};
        return out;
    }
    // A nested canvas that sorts on its own is drawn in its own space: the clip's bounds there.
    const std::array<glm::vec2, 4> corners{r.min(), glm::vec2(r.x, r.y + r.height), r.max(),
                                           glm::vec2(r.x + r.width, r.y)};
    glm::vec2 low(0.0f);
    glm::vec2 high(0.0f);
    for (std::size_t i = 0; i < corners.size(); ++i) {
        const glm::vec2 p(rootToCanvas_ * glm::vec4(corners[i], 0.0f, 1.0f));
        low = i == 0 ? p : glm::min(low, p);
        high = i == 0 ? p : glm::max(high, p);
    }
    out.rect = {low.x, low.y, high.x, high.y};
    return out;
}

void UiDrawer::visit(const SceneObject& object, Canvas* owner, Canvas& batch,
                     const ScreenMapping& mapping) {
    if (!object.activeInHierarchy()) return;
    if (Canvas* c = enabledCanvasOn(object); c != nullptr && c != owner) {
        if (c->overrideSorting && c != &batch) return;  // drawn as a canvas of its own
        owner = c;
    }
    // A sprite mask's graphic whose shape went into the stencil, to take out after the subtree.
    Graphic* raised = nullptr;
    GraphicClip raisedClip;
    if (Graphic* g = object.getComponent<Graphic>(); g != nullptr && g->isActiveAndEnabled()) {
        const MaskClip& clip = g->maskClip();
        if (clip.culled) {
            ++culled_;
        } else {
            const GraphicClip gpu = clipOf(clip);
            if (!clip.isMask || clip.showsGraphic) drawGraphic(*g, gpu, Pass::Color, mapping);
            // The last level is shared by what lies deeper (MaskClip.h): it is not raised.
            if (clip.isMask && clip.stencilDepth < 255 &&
                drawGraphic(*g, gpu, Pass::MaskIn, mapping)) {
                raised = g;
                raisedClip = gpu;
            }
        }
    }
    for (const Transform* child : object.transform().children())
        visit(child->sceneObject(), owner, batch, mapping);
    // The stencil goes back where the mask raised it, so what follows draws as before the mask.
    if (raised != nullptr) drawGraphic(*raised, raisedClip, Pass::MaskOut, mapping);
}

DrawState UiDrawer::stateFor(const Graphic& graphic, unsigned texture, Pass pass,
                             std::uint8_t depth) {
    const Material* material =
        graphic.material() ? graphic.material().get() : defaultMaterial_.get();
    DrawState state;
    state.material = material;
    state.texture = texture;
    state.stencil = stencilFor(pass, depth);
    if (pass != Pass::Color) {
        // The shape is the graphic's alpha as the engine's stages see it (the material's
        // "_Color" and "_MainTex_ST" included), whatever the material's shader does with it.
        static const std::vector<std::string> keywords{kAlphaClip};
        state.program = device_.programs().program(shapeShader_, keywords);
        return state;
    }
    // A material without a shader draws nothing (Material.h).
    if (material->shader())
        state.program = device_.programs().program(material->shader(), material->shaderKeywords());
    state.blend = material->shader() ? material->shader()->blend() : BlendMode::Alpha;
    return state;
}

bool UiDrawer::drawGraphic(Graphic& graphic, const GraphicClip& clip, Pass pass,
                           const ScreenMapping& mapping) {
    const UIMesh& mesh = graphic.mesh();
    if (mesh.empty()) return false;
    const Shade shade{graphic.tintColor(), graphic.inheritedAlpha()};
    if (shade.alpha <= 0.0f) return false;
    const glm::mat4 toWorld = graphic.transform().localToWorldMatrix();
    const glm::mat4 toCanvas = worldToCanvas_ * toWorld;
    if (pass == Pass::Color) ++graphics_;
    if (auto* label = dynamic_cast<Text*>(&graphic))
        return drawText(*label, toCanvas, toWorld, shade,
                        stateFor(graphic, 0, pass, clip.stencilDepth), pass, clip, mapping);
    unsigned texture = 0;
    if (auto* image = dynamic_cast<Image*>(&graphic)) {
        if (const Sprite* sprite = image->activeSprite())
            if (const Texture* t = sprite->texture().get())
                texture = device_.textures().texture(*t);
    } else if (auto* raw = dynamic_cast<RawImage*>(&graphic)) {
        if (VideoPlayer* player = raw->videoPlayer().get()) {
            videos_.shown(*player);
            texture = device_.textures().video(*player);
        } else if (const Texture* t = raw->texture().get()) {
            texture = device_.textures().texture(*t);
        }
    }
    const DrawState state = stateFor(graphic, texture, pass, clip.stencilDepth);
    if (state.program == nullptr) return false;
    scratch_.clear();
    scratch_.reserve(mesh.vertices.size());
    const float textured = texture != 0 ? 1.0f : 0.0f;
    for (const UIVertex& v : mesh.vertices)
        scratch_.push_back({glm::vec3(toCanvas * glm::vec4(v.position, 1.0f)),
                            faded(v.color, shade), v.uv0, clip.rect, textured});
    batcher_.add(state, scratch_, mesh.indices);
    return true;
}

const UiDrawer::LabelLayout& UiDrawer::layoutOf(Text& label) {
    const Rect r = label.rectTransform().rect();
    const TextSettings settings = label.settingsFor(r.width, r.height);
    const bool truncate = label.verticalOverflow() == VerticalWrapMode::Truncate;
    LabelLayout& entry = labels_[label.instanceId()];
    if (entry.label && entry.text == label.text() && entry.truncate == truncate &&
        sameSettings(entry.settings, settings))
        return entry;
    entry.label = Ref<Text>(&label);
    entry.text = label.text();
    entry.settings = settings;
    entry.truncate = truncate;
    entry.layout = layoutText(entry.text, settings);
    entry.kept.clear();
    // The same glyphs, in the same order, that the label made its mesh quads for.
    for (std::uint32_t i = 0; i < entry.layout.glyphs.size(); ++i) {
        const PositionedGlyph& g = entry.layout.glyphs[i];
        const TextLine& line = entry.layout.lines[g.line];
        const float lower = -(g.y + line.descent);
        if (truncate && lower < -r.height - 0.5f) continue;
        entry.kept.push_back(i);
    }
    return entry;
}

bool UiDrawer::drawText(Text& label, const glm::mat4& toCanvas, const glm::mat4& toWorld,
                        const Shade& shade, DrawState state, Pass pass, const GraphicClip& clip,
                        const ScreenMapping& mapping) {
    const UIMesh& mesh = label.mesh();
    const LabelLayout& entry = layoutOf(label);
    if (state.program == nullptr || entry.kept.empty() || mesh.vertices.size() % 4 != 0)
        return false;
    const Rect r = label.rectTransform().rect();
    const float top = r.y + r.height;
    // Glyphs are rasterised at the size they cover on the target, so they stay sharp when the
    // canvas is scaled.
    const float scale = std::clamp(mapping.pixelsPerUnit(toWorld), 1e-3f, 64.0f);

    struct Ink {
        const AtlasGlyph* glyph;
        std::array<Vertex2D, 4> corners;
    };
    std::vector<Ink> inks;
    const std::size_t quads = mesh.vertices.size() / 4;
    inks.reserve(quads);
    for (std::size_t q = 0; q < quads; ++q) {
        const PositionedGlyph& g = entry.layout.glyphs[entry.kept[q % entry.kept.size()]];
        const TextLine& line = entry.layout.lines[g.line];
        const int size = std::clamp(static_cast<int>(std::lround(g.pixelSize * scale)),
                                    kMinFontSize, kMaxFontSize);
        const AtlasGlyph& a = atlas_.glyph(entry.layout.fontOf(g), g.glyphIndex, size,
                                           g.syntheticBold, g.syntheticItalic);
        if (!a.hasInk()) continue;
        const float k =
            static_cast<float>(size) / static_cast<float>(std::max<int>(g.pixelSize, 1));
        // The glyph's cell (what the mesh quad was made from) and its ink, in the label's space.
        const float cellLeft = r.x + g.x;
        const float cellLower = top - (g.y + line.descent);
        const float cellWidth = g.advance;
        const float cellHeight = line.ascent + line.descent;
        const float inkLeft = cellLeft + static_cast<float>(a.left) / k;
        const float inkTop = top - g.y + static_cast<float>(a.top) / k;
        const float inkWidth = static_cast<float>(a.rect.width) / k;
        const float inkHeight = static_cast<float>(a.rect.height) / k;
        // The mesh quad, as a mesh effect may have moved or recoloured it: lower left, upper
        // left, upper right, lower right. The ink goes where the cell went.
        const UIVertex* v = &mesh.vertices[q * 4];
        const glm::vec3 origin = v[0].position;
        const glm::vec3 ex = cellWidth > 1e-4f ? (v[3].position - v[0].position) / cellWidth
                                               : glm::vec3(1.0f, 0.0f, 0.0f);
        const glm::vec3 ey = cellHeight > 1e-4f ? (v[1].position - v[0].position) / cellHeight
                                                : glm::vec3(0.0f, 1.0f, 0.0f);
        Ink ink{&a, {}};
        const std::array<glm::vec2, 4> local{glm::vec2{inkLeft, inkTop - inkHeight},
                                             glm::vec2{inkLeft, inkTop},
                                             glm::vec2{inkLeft + inkWidth, inkTop},
                                             glm::vec2{inkLeft + inkWidth, inkTop - inkHeight}};
        for (std::size_t c = 0; c < 4; ++c) {
            const float dx = local[c].x - cellLeft;
            const float dy = local[c].y - cellLower;
            const glm::vec3 at = origin + ex * dx + ey * dy;
            Vertex2D& out = ink.corners[c];
            out.position = glm::vec3(toCanvas * glm::vec4(at, 1.0f));
            const float fx = cellWidth > 1e-4f ? dx / cellWidth : 0.0f;
            const float fy = cellHeight > 1e-4f ? dy / cellHeight : 0.0f;
            out.color = faded(
                mix(mix(v[0].color, v[3].color, fx), mix(v[1].color, v[2].color, fx), fy), shade);
            out.clip = clip.rect;
        }
        inks.push_back(ink);
    }
    // Every glyph is in the atlas now: upload the pages once (after sending what was batched
    // with them as they were), then draw.
    if (!device_.textures().glyphPagesCurrent(atlas_)) {
        batcher_.flush();
        device_.textures().syncGlyphPages(atlas_);
    }
    bool drawn = false;
    for (Ink& ink : inks) {
        const AtlasGlyph& a = *ink.glyph;
        state.texture = device_.textures().glyphPage(a.page);
        if (state.texture == 0) continue;
        const AtlasPage& p = atlas_.pages()[static_cast<std::size_t>(a.page)];
        // Pages are stored as the atlas holds them, rows down: v is the atlas row.
        const float u0 = static_cast<float>(a.rect.x) / static_cast<float>(p.width);
        const float u1 = static_cast<float>(a.rect.x + a.rect.width) / static_cast<float>(p.width);
        const float v0 = static_cast<float>(a.rect.y) / static_cast<float>(p.height);
        const float v1 =
            static_cast<float>(a.rect.y + a.rect.height) / static_cast<float>(p.height);
        ink.corners[0].uv = {u0, v1};
        ink.corners[1].uv = {u0, v0};
        ink.corners[2].uv = {u1, v0};
        ink.corners[3].uv = {u1, v1};
        batcher_.add(state, ink.corners, kQuad);
        if (pass == Pass::Color) ++glyphs_;
        drawn = true;
    }
    return drawn;
}

void UiDrawer::endFrame() {
    std::erase_if(labels_, [](const auto& item) { return !item.second.label; });
}

}  // namespace engine::detail

// The renderer: draws what the cameras see and the UI canvases on a window or off-screen picture.
#pragma once

#include <cstdint>
#include <memory>

namespace engine {

class GlyphAtlas;
class RenderSurface;

/// What one render() drew.
struct RenderStats {
    int cameras = 0;              ///< cameras drawn
    int canvases = 0;             ///< canvases drawn (each sorting canvas counts once per camera)
    std::int64_t graphics = 0;    ///< UI graphics drawn
    std::int64_t culled = 0;      ///< UI graphics left out: their masks hide all of them
    std::int64_t glyphs = 0;      ///< glyphs with ink drawn
    std::int64_t particles = 0;   ///< particles drawn
    std::int64_t rectangles = 0;  ///< axis-aligned rectangles copied or filled
    std::int64_t triangles = 0;   ///< triangles rasterised
};

/// Draws the running engine's scene on a RenderSurface: the frame's picture, after the canvas
/// update (RenderSystem calls render() at the end of phase Render). SDL2's renderer does the
/// drawing; no shaders are involved.
///
/// Order, back to front:
/// 1. the whole picture is cleared to opaque black;
/// 2. every camera that is enabled and active, by `depth` (lowest first; equal depths in
///    creation order), each inside its viewport (pixelRect()):
///    - clear flags: Skybox and SolidColor fill the viewport with `backgroundColor` (opaque;
///      there are no skyboxes), Depth and Nothing keep what earlier cameras drew (there is no
///      depth buffer to clear);
///    - the pictures of video players in CameraFarPlane mode on this camera;
///    - what the camera sees, when its object's layer is in the camera's `cullingMask`: canvases
///      in ScreenSpaceCamera mode on this camera and WorldSpace canvases (the layer of the
///      canvas's object), and particle systems with a ParticleRenderer, ordered by sorting order
///      (canvases: effectiveSortingOrder(); particles: the renderer's sortingOrder), then
///      farther first (a camera canvas's planeDistance, otherwise the distance along the
///      camera's forward axis), then creation order;
///    - the pictures of video players in CameraNearPlane mode on this camera;
/// 3. ScreenSpaceOverlay canvases (and camera canvases without a camera), by sorting order, then
///    creation order, over everything.
/// A nested canvas with overrideSorting is sorted as a canvas of its own; within a canvas the
/// graphics draw in hierarchy order (a parent before its children, earlier siblings first):
/// the reverse of the order UI raycasts report them.
///
/// Graphics: each graphic's mesh as its canvas update left it, so mesh effects show (a gradient
/// colours the vertices), with every vertex's alpha multiplied by the canvas groups' alpha. An
/// Image shows its sprite's texture (its sprite rect, cut by the fill amount as the mesh says),
/// a RawImage its texture or its video player's latest picture, a Text its glyphs from the
/// default font set (Latin and CJK), rasterised at the size they cover on the picture, each
/// glyph's ink placed where the label's mesh put its quad and coloured by that quad's vertices.
/// Particles are soft round spots `size` world units across, in the particle's colour.
///
/// Masks: each graphic is drawn inside the clip rectangle of its MaskClip (Graphic::maskClip()),
/// as the bounds of that rectangle on the picture (exact for overlay canvases and camera
/// canvases that face their camera squarely), edges rounded as rectangles' are; graphics the
/// masks hide entirely are left out (RenderStats::culled). Sprite masks (Mask) have no stencil
/// here: their children are cut to the mask's rect only, and a mask graphic with
/// showMaskGraphic off is not drawn. The cut by the mask graphic's alpha is unfinished: it comes
/// with the OpenGL renderer.
///
/// Pixel rules:
/// - coordinates: screen points (engine::Screen pixels, origin at the lower-left corner, y up)
///   map to the picture's pixels scaled by picture size / screen size, y flipped; an overlay
///   canvas's world space is screen points, other canvases and particles are projected by the
///   camera; a graphic or particle that reaches behind the camera's near plane is left out;
/// - coverage: a pixel is drawn when its centre is inside the shape; the edges of axis-aligned
///   rectangles (most UI) are rounded to the nearest whole pixel, halves up (see Painter);
/// - textures are sampled at the nearest texel (no filtering), a picture drawn at its own size
///   maps one texel to one pixel;
/// - colour: texel × vertex colour, blended "source over" with straight alpha:
///   out = src × a + dst × (1 − a), in 8 bits per channel as SDL's renderer computes it (within
///   2 of the exact value); the picture stays opaque.
///
/// Not drawn yet: MeshRenderer, SkinnedMeshRenderer and SpriteRenderer (there is no 3D
/// pipeline and no sprite lookup by name), sliced/tiled/radial images (drawn as their meshes
/// say: simple and horizontal), materials (the default look is used).
///
/// Failure: a texture that cannot be made logs a warning and its graphic shows its colour
/// alone; render() on a surface without a renderer draws nothing.
///
/// \code
///   engine::OffscreenSurface surface(1280, 720);
///   engine::SceneRenderer renderer(surface);
///   engine::Canvas::forceUpdateCanvases();
///   renderer.render();
///   engine::RgbaImage picture = surface.readPixels();
/// \endcode
class SceneRenderer {
public:
    explicit SceneRenderer(RenderSurface& surface);
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    /// Draws the current engine's scene (see the class documentation); without an engine, only
    /// the black clear.
    void render();
    [[nodiscard]] const RenderStats& stats() const noexcept;
    /// The renderer's own glyph cache.
    [[nodiscard]] GlyphAtlas& glyphAtlas() noexcept;
    [[nodiscard]] RenderSurface& surface() noexcept;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine

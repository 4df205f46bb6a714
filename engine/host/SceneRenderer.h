// The renderer: draws what the cameras see and the UI canvases on a window or off-screen picture,
// with one OpenGL 3.3 core pipeline.
#pragma once

#include <cstdint>
#include <memory>

namespace engine {

class GlyphAtlas;
class RenderSurface;

/// What one render() drew.
struct RenderStats {
    int cameras = 0;             ///< cameras drawn
    int canvases = 0;            ///< canvases drawn (each sorting canvas counts once per camera)
    std::int64_t graphics = 0;   ///< UI graphics drawn
    std::int64_t culled = 0;     ///< UI graphics left out: their masks hide all of them
    std::int64_t glyphs = 0;     ///< glyphs with ink drawn
    std::int64_t sprites = 0;    ///< sprite renderers drawn
    std::int64_t particles = 0;  ///< particles drawn
    std::int64_t drawCalls = 0;  ///< GL draw calls (batches)
    std::int64_t triangles = 0;  ///< triangles sent
    std::int64_t programs = 0;   ///< shader variants built so far (failures and fallback too)
};

/// Draws the running engine's scene on a RenderSurface: the frame's picture, after the canvas
/// update (RenderSystem calls render() at the end of phase Render). Everything goes through one
/// OpenGL 3.3 core pipeline (libepoxy) in the surface's context, with shaders of our own in GLSL
/// 330, so a window and an off-screen picture of one size get the same pixels.
///
/// Passes, back to front:
/// 1. the whole picture is cleared to opaque black, its depth and stencil too;
/// 2. every camera that is enabled and active, by `depth` (lowest first; equal depths in
///    creation order), each inside its viewport (pixelRect(), scaled to the picture):
///    - clear flags: Skybox and SolidColor fill the viewport with `backgroundColor` (opaque;
///      there are no skyboxes) and clear its depth and stencil; Depth clears depth and stencil
///      only; Nothing keeps everything;
///    - the pictures of video players in CameraFarPlane mode on this camera;
///    - what the camera sees, when the object's layer is in the camera's `cullingMask`:
///      canvases in ScreenSpaceCamera mode on this camera and WorldSpace canvases (the layer of
///      the canvas's object), SpriteRenderers whose sprite is found (findLoadedSprite()), and
///      particle systems with a ParticleRenderer, sorted by render queue (their material's;
///      canvases are Transparent, 3000), then sorting layer (SortingLayer), then sorting order
///      (canvases: effectiveSortingOrder()), then farther first (a camera canvas's
///      planeDistance, otherwise the distance along the camera's forward axis), then creation
///      order;
///    - the pictures of video players in CameraNearPlane mode on this camera;
/// 3. ScreenSpaceOverlay canvases (and camera canvases without a camera), by sorting order,
///    then creation order, over everything, after the depth and stencil are cleared.
/// A nested canvas with overrideSorting is sorted as a canvas of its own; within a canvas the
/// graphics draw in hierarchy order (a parent before its children, earlier siblings first):
/// the reverse of the order UI raycasts report them.
///
/// Batching: consecutive graphics (and consecutive sprites, and the particles of one system)
/// with the same texture, material, property block, blend and stencil state go in one draw
/// call; a graphic without a texture joins the batch of its neighbours whatever their texture.
/// Order is never changed to make batches. RenderStats::drawCalls counts them.
///
/// What is drawn:
/// - graphics: each graphic's mesh as its canvas update left it (VertexHelper: sliced, tiled,
///   filled and radial images are the shapes their meshes have, and mesh effects show), every
///   vertex's colour multiplied by the graphic's tint (Graphic::tintColor()) and its alpha by
///   the canvas groups' alpha. An Image shows its drawn sprite's texture (the override sprite
///   while one is set), a RawImage its texture or its video player's latest picture (on the manual
///   clock the picture of the current time, decoded before the frame is drawn), a Text its glyphs
///   from the default font set (Latin and CJK), rasterised at the size they cover on the
///   picture, each glyph's ink placed where the label's mesh put its quad and coloured by that
///   quad's vertices;
/// - sprite renderers: the sprite's rect around its pivot, 1 / pixelsPerUnit world units per
///   texel, mirrored about the pivot by flipX / flipY, tinted by `color`;
/// - particles: quads facing the camera, `size` world units across (kept between the
///   renderer's min and max sizes, fractions of the view's height), in the particle's colour,
///   with the material's main texture or else a soft round spot;
/// - materials: a graphic's material (none: "UI/Default"), a renderer's first material (none:
///   "Sprites/Default", "Particles/Standard Unlit") picks the shader, its keyword variant, its
///   blend mode (Shader::blend()) and its render queue; uniforms take the renderer's property
///   block, then the material's values, then the shader's defaults ("_Color" multiplies the
///   vertex colour, "_MainTex_ST" scales and offsets the texture coordinates). A shader that
///   does not build draws magenta (Shader.h).
///
/// Masks (MaskClip.h): each graphic is drawn inside the clip rectangle of its MaskClip
/// (Graphic::maskClip()), tested per fragment in the drawn canvas's plane, so clipped graphics
/// still share draw calls; graphics the masks hide entirely are left out (RenderStats::culled).
/// A sprite mask (Mask) draws its graphic (unless showMaskGraphic is off), then raises the
/// stencil where that graphic's alpha is above 0 (by the default UI stages, colour writes off);
/// its children draw where the stencil holds their level, so nested sprite masks show the
/// overlap of their shapes; after the last child the same shape lowers the stencil back. Each
/// sprite mask costs two draw calls of its own (the stencil up and down), and its children
/// batch apart from what is around them.
///
/// Pixel rules:
/// - coordinates: screen points (engine::Screen pixels, origin at the lower-left corner, y up)
///   map to the picture's pixels scaled by picture size / screen size; an overlay canvas's
///   world space is screen points, everything else is projected by the camera
///   (Camera::projectionMatrix()) and cut at its near and far planes;
/// - coverage: a pixel is drawn when its centre is inside a triangle (OpenGL's rule: an edge
///   through a pixel centre counts for the triangle on its right or below it), so a rectangle
///   with whole-pixel edges covers exactly its pixels;
/// - textures are sampled at the nearest texel (no filtering), a picture drawn at its own size
///   maps one texel to one pixel;
/// - colour: texel × vertex colour × "_Color", blended by the shader's blend mode; "source
///   over" with straight alpha is out = src × a + dst × (1 − a) in 8 bits per channel (within
///   2 of the exact value); the picture stays opaque.
///
/// Built for what comes next: the device (programs per shader and keyword set, uniforms by
/// property name, textures, render queues, per-camera viewports with clear flags, a depth and
/// stencil buffer in every picture) is what meshes with lights, skinning and shadow maps will
/// use.
///
/// Not drawn yet: MeshRenderer and SkinnedMeshRenderer (3D), particle render modes other than
/// Billboard (all are drawn facing the camera).
///
/// Failure: a surface without a GL context draws nothing; a texture without pixels logs a
/// warning and draws as white; a shader that does not build logs an error once and draws
/// magenta. Nothing here throws.
///
/// \code
///   engine::OffscreenSurface surface(1280, 720);
///   engine::SceneRenderer renderer(surface);
///   engine::Canvas::forceUpdateCanvases();
///   renderer.render();
///   engine::RgbaImage picture = surface.readPixels();
///   std::int64_t batches = renderer.stats().drawCalls;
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

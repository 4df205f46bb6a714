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
    std::int64_t meshes = 0;     ///< submeshes of mesh and skinned mesh renderers drawn
    std::int64_t shadowCasters = 0;  ///< submeshes drawn into shadow maps (0: the map was kept)
    std::int64_t drawCalls = 0;      ///< GL draw calls (batches)
    std::int64_t triangles = 0;      ///< triangles sent
    std::int64_t programs = 0;       ///< shader variants built so far (failures and fallback too)
    /// CPU time of the frame's steps, in seconds (wall clock on the calling thread, so a busy
    /// machine's waits count): gathering renderers and culling them, sorting what each camera
    /// draws, and submitting it (shadow maps included).
    /// @{
    double cullSeconds = 0.0;
    double sortSeconds = 0.0;
    double submitSeconds = 0.0;
    /// @}
};

/// Draws the running engine's scene on a RenderSurface: the frame's picture, after the canvas
/// update (RenderSystem calls render() at the end of phase Render). Everything goes through one
/// OpenGL 3.3 core pipeline (libepoxy) in the surface's context, with shaders of our own in GLSL
/// 330, so a window and an off-screen picture of one size get the same pixels.
///
/// Passes, back to front:
/// 1. the whole picture is cleared to opaque black, its depth and stencil too;
/// 2. the frame's mesh renderers and lights are gathered (below);
/// 3. every camera that is enabled and active, by `depth` (lowest first; equal depths in
///    creation order), each inside its viewport (pixelRect(), scaled to the picture):
///    - clear flags: Skybox and SolidColor fill the viewport with `backgroundColor` (opaque;
///      there are no skyboxes) and clear its depth and stencil; Depth clears depth and stencil
///      only (what earlier cameras drew stays, but hides nothing); Nothing keeps everything;
///    - the pictures of video players in CameraFarPlane mode on this camera;
///    - the shadow map, when the scene has a shadow-casting directional light and a receiver
///      is in view (Shadows below);
///    - what the camera sees, when the object's layer is in the camera's `cullingMask`:
///      canvases in ScreenSpaceCamera mode on this camera and WorldSpace canvases (the layer of
///      the canvas's object), SpriteRenderers whose sprite is found (findLoadedSprite()),
///      particle systems with a ParticleRenderer, and each submesh of the mesh renderers whose
///      world bounds meet the camera's view (frustum culling), sorted by render queue (their
///      material's; canvases are Transparent, 3000), then sorting layer (SortingLayer), then
///      sorting order (canvases: effectiveSortingOrder()), then distance along the camera's
///      forward axis (a camera canvas's planeDistance; a mesh's bounds centre): meshes in the
///      queues up to 2500 (opaque, alpha test) nearer first, everything else farther first;
///      then creation order;
///    - the pictures of video players in CameraNearPlane mode on this camera;
/// 4. ScreenSpaceOverlay canvases (and camera canvases without a camera), by sorting order,
///    then creation order, over everything, after the depth and stencil are cleared.
/// A nested canvas with overrideSorting is sorted as a canvas of its own; within a canvas the
/// graphics draw in hierarchy order (a parent before its children, earlier siblings first):
/// the reverse of the order UI raycasts report them.
///
/// Depth: each picture has a depth buffer, cleared per camera by its clear flags. Meshes test
/// it and, in the queues up to 2500, write it; transparent meshes (later queues) test without
/// writing. Graphics, sprites and particles in a camera's pass test it without writing, so a
/// mesh in front hides them and among themselves the sort order decides; overlay canvases test
/// nothing.
///
/// Batching: consecutive graphics (and consecutive sprites, and the particles of one system)
/// with the same texture, material, property block, blend and stencil state go in one draw
/// call; a graphic without a texture joins the batch of its neighbours whatever their texture.
/// Each submesh is a draw call of its own. Order is never changed to make batches.
/// RenderStats::drawCalls counts them.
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
/// - mesh renderers (the MeshFilter's mesh) and skinned mesh renderers (`sharedMesh`, moved on
///   the GPU by the palette of SkinnedMeshRenderer::jointMatrices(): up to four bones a vertex,
///   at most SkinnedMeshRenderer::kMaxBones, 128; bones past it leave their share of a vertex
///   at rest), when enabled on an active object: submesh i with material i (a submesh without
///   one is left out); the faces the material's "_Cull" leaves out (back faces without it) are
///   not drawn, and a mirroring scale turns fronts round as it should. Lit shaders ("Standard",
///   Shader::lit()) take the object's lights: of the realtime lights on active objects whose
///   culling mask has the object's layer (and whose range reaches its bounds, for point and
///   spot lights) the 8 most important — directional ones first, brightest first, then point
///   and spot lights by colour × intensity × their falloff at the bounds — and the active
///   scene's ambientLight. Falloff: (1 − d² / range²)² to nothing at the range; a spot's edge
///   fades over the outer quarter of its half angle. ShadowsOnly renderers only cast shadows;
/// - materials: a graphic's material (none: "UI/Default"), a renderer's first material (none:
///   "Sprites/Default", "Particles/Standard Unlit"; meshes need theirs) picks the shader, its
///   keyword variant, its blend mode (Shader::blend(keywords)) and its render queue; uniforms
///   take the renderer's property block, then the material's values, then the shader's
///   defaults ("_Color" multiplies the vertex colour, "_MainTex_ST" scales and offsets the
///   texture coordinates). A shader that does not build draws magenta (Shader.h).
///
/// Shadows: of the directional lights whose `shadows` is not None, the brightest casts. Its
/// map is 2048 × 2048 texels of depth, fitted for each camera to the receivers in view within
/// 50 world units of the camera (and its far plane), reaching back towards the light to every
/// caster; casters outside the view still throw their shadows into it. Casters are the
/// submeshes of renderers whose shadowCastingMode is not Off (TwoSided draws both faces into
/// the map) in queues up to 2500; receivers are renderers with receiveShadows, lit by that
/// light. Look-ups compare depth with linear filtering between the four nearest texels (Hard),
/// or four such look-ups a texel apart (Soft); a slope-scaled depth offset and a normal offset
/// of 1.5 texels keep surfaces from shadowing themselves. A map that would come out as the one
/// drawn last (the same fitted view, the same casters with the same placement, bones and
/// alpha cut-out) is kept instead of drawn again, so a still scene draws its shadows once.
/// Point and spot lights cast none.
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
///   (Camera::projectionMatrix(), perspective or orthographic) and clipped at its near and
///   far planes: a triangle crossing a plane is drawn up to it;
/// - coverage: a pixel is drawn when its centre is inside a triangle (OpenGL's rule: an edge
///   through a pixel centre counts for the triangle on its right or below it), so a rectangle
///   with whole-pixel edges covers exactly its pixels;
/// - textures are sampled at the nearest texel (no filtering), a picture drawn at its own size
///   maps one texel to one pixel; on meshes they repeat past their edges (a "_MainTex_ST"
///   scale of 2 shows the texture twice across, as model files' texture coordinates expect),
///   on graphics, sprites and particles they stop at their edge texels;
/// - colour: texel × vertex colour × "_Color" (lit: × the light), blended by the shader's
///   blend mode; "source over" with straight alpha is out = src × a + dst × (1 − a) in 8 bits
///   per channel (within 2 of the exact value); the picture stays opaque.
///
/// Not drawn yet: particle render modes other than Billboard (all are drawn facing the
/// camera), shadows of point and spot lights, skyboxes.
///
/// Failure: a surface without a GL context draws nothing; a texture without pixels logs a
/// warning and draws as white; a shader that does not build logs an error once and draws
/// magenta; a shadow map the driver refuses is logged once and shadows are left out. Nothing
/// here throws.
///
/// \code
///   engine::OffscreenSurface surface(1280, 720);
///   engine::SceneRenderer renderer(surface);
///   engine::Canvas::forceUpdateCanvases();
///   renderer.render();
///   engine::RgbaImage picture = surface.readPixels();
///   std::int64_t batches = renderer.stats().drawCalls;
///   double cpu = renderer.stats().cullSeconds + renderer.stats().sortSeconds +
///                renderer.stats().submitSeconds;
/// \endcode
class SceneRenderer {
public:
    /// Draws on `surface`, which must outlive the renderer.
    explicit SceneRenderer(RenderSurface& surface);
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    /// Draws the current engine's scene (see the class documentation); without an engine, only
    /// the black clear.
    void render();
    /// What the last render() drew.
    [[nodiscard]] const RenderStats& stats() const noexcept;
    /// The renderer's own glyph cache.
    [[nodiscard]] GlyphAtlas& glyphAtlas() noexcept;
    /// The surface drawn on.
    [[nodiscard]] RenderSurface& surface() noexcept;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine

// Internal: the GL textures the renderer draws with: image assets, video pictures, glyph pages,
// the particles' round spot.
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/object/Ref.h"

namespace engine {
class GlyphAtlas;
struct AtlasPage;
class Texture;
class VideoPlayer;
struct VideoFrame;
}  // namespace engine

namespace engine::detail {

/// Textures of one context, made on first use and kept while their source lives; every one is
/// sampled at the nearest texel and clamped at its edges. Image assets and video pictures are
/// stored with the picture's bottom row first, so texture coordinates run up as UV coordinates
/// do (0, 0 the lower-left corner); glyph pages are stored as the atlas holds them (v down) and
/// read as white with the coverage as alpha. Needs the context current.
class GpuTextures {
public:
    GpuTextures() = default;
    ~GpuTextures();
    GpuTextures(const GpuTextures&) = delete;
    GpuTextures& operator=(const GpuTextures&) = delete;

    /// Releases the textures whose source is gone.
    void endFrame();

    /// The texture of an image asset; 0 when its pixels are missing (a warning, once).
    unsigned texture(const Texture& texture);
    /// The player's latest picture (uploaded when it changed); 0 before the first.
    unsigned video(const VideoPlayer& player);
    /// Uploads what changed in `atlas` and marks it clean; call after the glyphs to draw were
    /// looked up and before they are drawn.
    void syncGlyphPages(GlyphAtlas& atlas);
    /// Whether the pages uploaded are the atlas's as it is (nothing to sync): when not, draws
    /// that use the pages as they were must be sent before syncing.
    [[nodiscard]] bool glyphPagesCurrent(const GlyphAtlas& atlas) const noexcept;
    [[nodiscard]] unsigned glyphPage(int page) const noexcept;
    /// A round spot with a soft edge, white, for particles without a texture.
    unsigned particleSpot();

private:
    struct ImageEntry {
        Ref<Texture> source;
        unsigned id = 0;
    };
    struct VideoEntry {
        Ref<VideoPlayer> source;
        std::shared_ptr<const VideoFrame> frame;
        unsigned id = 0;
        int width = 0;
        int height = 0;
    };
    struct PageEntry {
        unsigned id = 0;
        int width = 0;
        int height = 0;
        std::uint64_t revision = 0;
    };
    void syncPage(const AtlasPage& source, PageEntry& entry);
    void uploadFlipped(const std::uint8_t* rgba, int width, int height);

    std::unordered_map<std::uint64_t, ImageEntry> images_;
    std::unordered_map<std::uint64_t, VideoEntry> videos_;
    std::vector<PageEntry> pages_;
    const GlyphAtlas* pagesOf_ = nullptr;
    std::uint64_t atlasGeneration_ = 0;
    unsigned spot_ = 0;
    std::vector<std::uint8_t> scratch_;
};

}  // namespace engine::detail

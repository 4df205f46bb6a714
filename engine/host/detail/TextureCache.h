// The SDL textures the scene renderer draws with: sprite textures, video pictures, glyph pages.
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/host/detail/Sdl.h"
#include "engine/object/Ref.h"

namespace engine {
class GlyphAtlas;
struct AtlasPage;
class Texture;
class VideoPlayer;
struct VideoFrame;
}  // namespace engine

namespace engine::detail {

/// Textures of one SDL renderer, made on first use and kept while their source lives. Every
/// texture blends "over" with straight alpha and is sampled at the nearest texel.
class TextureCache {
public:
    TextureCache() = default;
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    /// Drops everything when `target`'s renderer was replaced; then textures are made on it.
    void beginFrame(const SdlTarget& target);
    /// Releases the textures whose source is gone.
    void endFrame();
    void clear();

    /// The texture of an image asset, or nullptr when it cannot be made.
    SDL_Texture* texture(const Texture& texture);
    /// The player's latest picture (uploaded when it changed), or nullptr before the first.
    SDL_Texture* video(const VideoPlayer& player);
    /// Uploads what changed in `atlas` (the renderer's own) and marks it clean; call after the
    /// glyphs to draw were looked up and before they are drawn.
    void syncGlyphPages(GlyphAtlas& atlas);
    /// Page `page` of the atlas last synced, or nullptr.
    [[nodiscard]] SDL_Texture* glyphPage(int page) const noexcept;
    /// A round spot with a soft edge, white, for particles.
    SDL_Texture* particleSpot();

private:
    struct ImageEntry {
        Ref<Texture> source;
        SDL_Texture* texture = nullptr;
    };
    struct VideoEntry {
        Ref<VideoPlayer> source;
        std::shared_ptr<const VideoFrame> frame;
        SDL_Texture* texture = nullptr;
        int width = 0;
        int height = 0;
    };
    struct PageEntry {
        SDL_Texture* texture = nullptr;
        int width = 0;
        int height = 0;
        std::uint64_t revision = 0;
    };

    SDL_Texture* make(int width, int height, int access);
    void syncPage(const AtlasPage& source, PageEntry& entry);

    SDL_Renderer* renderer_ = nullptr;
    std::uint64_t generation_ = 0;
    std::unordered_map<std::uint64_t, ImageEntry> images_;
    std::unordered_map<std::uint64_t, VideoEntry> videos_;
    std::vector<PageEntry> pages_;
    const GlyphAtlas* pagesOf_ = nullptr;
    std::uint64_t atlasGeneration_ = 0;
    SDL_Texture* spot_ = nullptr;
    std::vector<std::uint8_t> scratch_;
};

}  // namespace engine::detail

/*
 * Keeps SDL textures in step with their sources: images are uploaded once, videos when the frame
 * changes, glyph pages by their dirty rectangle, and the particle spot is computed on first use. A
 * frame starts with beginFrame(), which notices a replaced renderer, and ends with endFrame(),
 * which drops textures of destroyed sources. The pointers handed out belong to the cache and last
 * until the entry is dropped or its texture is remade.
 */
#include "engine/host/detail/TextureCache.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/Texture.h"
#include "engine/log/Log.h"
#include "engine/media/video/VideoPlayer.h"
#include "engine/text/GlyphAtlas.h"

namespace engine::detail {
namespace {

// Takes the pointer by reference and nulls it, so a second call on the same entry does nothing.
void destroy(SDL_Texture*& texture) noexcept {
    if (texture != nullptr) SDL_DestroyTexture(texture);
    texture = nullptr;
}

constexpr int kSpotSize = 64;

}  // namespace

TextureCache::~TextureCache() {
    clear();
}

// Destroys the textures one by one, so the renderer they were made on must still exist here.
// beginFrame() handles the case where it does not.
void TextureCache::clear() {
    for (auto& [id, e] : images_) destroy(e.texture);
    for (auto& [id, e] : videos_) destroy(e.texture);
    for (PageEntry& e : pages_) destroy(e.texture);
    destroy(spot_);
    images_.clear();
    videos_.clear();
    pages_.clear();
    pagesOf_ = nullptr;
}

// The generation is compared as well as the pointer because a new renderer may be allocated at the
// old one's address.
void TextureCache::beginFrame(const SdlTarget& target) {
    if (target.renderer == renderer_ && target.generation == generation_) return;
    // The old renderer is gone with its textures: forget them without destroying.
    images_.clear();
    videos_.clear();
    pages_.clear();
    pagesOf_ = nullptr;
    spot_ = nullptr;
    renderer_ = target.renderer;
    generation_ = target.generation;
}

// A source reference tests false once its object is gone. Glyph pages and the particle spot have
// no such source and stay.
void TextureCache::endFrame() {
    for (auto it = images_.begin(); it != images_.end();) {
        if (it->second.source) {
            ++it;
            continue;
        }
        destroy(it->second.texture);
        it = images_.erase(it);
    }
    for (auto it = videos_.begin(); it != videos_.end();) {
        if (it->second.source) {
            ++it;
            continue;
        }
        destroy(it->second.texture);
        it = videos_.erase(it);
    }
}

// RGBA32 means the bytes R, G, B, A in memory order on any machine, which is the layout the
// uploads write. Callers must cope with nullptr.
SDL_Texture* TextureCache::make(int width, int height, int access) {
    if (renderer_ == nullptr || width <= 0 || height <= 0) return nullptr;
    SDL_Texture* t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, access, width, height);
    if (t == nullptr) {
        Log::warning("SceneRenderer: cannot make a {0}x{1} texture: {2}", width, height,
                     sdlError());
        return nullptr;
    }
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeNearest);
    return t;
}

SDL_Texture* TextureCache::texture(const Texture& texture) {
    auto [it, added] = images_.try_emplace(texture.instanceId());
    ImageEntry& e = it->second;
    // An entry without a texture is remembered too, so an image that failed is not retried, or
    // warned about, on each draw.
    if (!added) return e.texture;
    e.source = Ref<Texture>(const_cast<Texture*>(&texture));
    // Four bytes per texel, so a 16x16 image needs 1024. SDL reads that many without knowing the
    // buffer's size, hence the check before the upload.
    const auto expected =
        static_cast<std::size_t>(texture.width()) * static_cast<std::size_t>(texture.height()) * 4;
    if (texture.pixels().size() < expected) return nullptr;
    e.texture = make(texture.width(), texture.height(), SDL_TEXTUREACCESS_STATIC);
    if (e.texture != nullptr)
        SDL_UpdateTexture(e.texture, nullptr, texture.pixels().data(), texture.width() * 4);
    return e.texture;
}

SDL_Texture* TextureCache::video(const VideoPlayer& player) {
    VideoEntry& e = videos_[player.instanceId()];
    if (!e.source) e.source = Ref<VideoPlayer>(const_cast<VideoPlayer*>(&player));
    std::shared_ptr<const VideoFrame> frame = player.texture();
    // While the player has no picture the last uploaded one stays in use.
    if (!frame || frame->empty()) return e.texture;
    // Comparing pointers is enough to spot a new picture: the entry holds on to the uploaded
    // frame, so its address cannot be reused for another.
    if (frame == e.frame) return e.texture;
    if (e.texture == nullptr || e.width != frame->width || e.height != frame->height) {
        destroy(e.texture);
        e.texture = make(frame->width, frame->height, SDL_TEXTUREACCESS_STREAMING);
        e.width = frame->width;
        e.height = frame->height;
    }
    if (e.texture != nullptr)
        SDL_UpdateTexture(e.texture, nullptr, frame->rgba.data(), e.width * 4);
    e.frame = std::move(frame);
    return e.texture;
}

// Another atlas or a new atlas generation makes the existing pages worthless, so they are dropped
// and uploaded in full. Marking the atlas clean comes last, since syncPage() reads the dirty
// rectangles it resets.
void TextureCache::syncGlyphPages(GlyphAtlas& atlas) {
    if (pagesOf_ != &atlas || atlasGeneration_ != atlas.generation()) {
        for (PageEntry& e : pages_) destroy(e.texture);
        pages_.clear();
        pagesOf_ = &atlas;
        atlasGeneration_ = atlas.generation();
    }
    if (pages_.size() < atlas.pages().size()) pages_.resize(atlas.pages().size());
    for (std::size_t i = 0; i < atlas.pages().size(); ++i) syncPage(atlas.pages()[i], pages_[i]);
    atlas.markClean();
}

SDL_Texture* TextureCache::glyphPage(int page) const noexcept {
    const auto index = static_cast<std::size_t>(page);
    return page >= 0 && index < pages_.size() ? pages_[index].texture : nullptr;
}

// A new or resized page has undefined contents, so the whole page is uploaded; otherwise an
// unchanged revision ends the work early.
void TextureCache::syncPage(const AtlasPage& source, PageEntry& entry) {
    AtlasRect dirty = source.dirty;
    if (entry.texture == nullptr || entry.width != source.width || entry.height != source.height) {
        destroy(entry.texture);
        entry.texture = make(source.width, source.height, SDL_TEXTUREACCESS_STATIC);
        entry.width = source.width;
        entry.height = source.height;
        dirty = {0, 0, source.width, source.height};
    } else if (entry.revision == source.revision) {
        return;
    }
    entry.revision = source.revision;
    if (entry.texture == nullptr || dirty.empty()) return;
    // Coverage becomes white pixels with that alpha: the vertex colour tints them.
    scratch_.resize(static_cast<std::size_t>(dirty.width) * dirty.height * 4);
    for (int y = 0; y < dirty.height; ++y) {
        // Rows in the page are source.width bytes apart, while the scratch rows are packed to the
        // dirty width: a 10x5 rectangle takes 200 bytes with a pitch of 40.
        const std::uint8_t* in =
            source.coverage.data() + static_cast<std::size_t>(dirty.y + y) * source.width + dirty.x;
        std::uint8_t* out = scratch_.data() + static_cast<std::size_t>(y) * dirty.width * 4;
        for (int x = 0; x < dirty.width; ++x) {
            out[x * 4 + 0] = 255;
            out[x * 4 + 1] = 255;
            out[x * 4 + 2] = 255;
            out[x * 4 + 3] = in[x];
        }
    }
    const SDL_Rect rect{dirty.x, dirty.y, dirty.width, dirty.height};
    SDL_UpdateTexture(entry.texture, &rect, scratch_.data(), dirty.width * 4);
}

SDL_Texture* TextureCache::particleSpot() {
    if (spot_ != nullptr) return spot_;
    spot_ = make(kSpotSize, kSpotSize, SDL_TEXTUREACCESS_STATIC);
    if (spot_ == nullptr) return nullptr;
    scratch_.resize(kSpotSize * kSpotSize * 4);
    const float half = kSpotSize / 2.0f;
    for (int y = 0; y < kSpotSize; ++y)
        for (int x = 0; x < kSpotSize; ++x) {
            // Measured from the texel's centre, so the spot is symmetric: x = 0 gives -31.5 / 32
            // and x = 63 gives +31.5 / 32.
            const float dx = (static_cast<float>(x) + 0.5f - half) / half;
            const float dy = (static_cast<float>(y) + 0.5f - half) / half;
            const float d = std::sqrt(dx * dx + dy * dy);
            // Solid to half the radius, then fading out to the edge.
            const float a = std::clamp((1.0f - d) * 2.0f, 0.0f, 1.0f);
            // At three quarters of the radius a is 0.5 and the alpha 128. The colour stays white
            // so that the vertex colour can tint it.
            std::uint8_t* p = scratch_.data() + (static_cast<std::size_t>(y) * kSpotSize + x) * 4;
            p[0] = p[1] = p[2] = 255;
            p[3] = static_cast<std::uint8_t>(std::lround(a * 255.0f));
        }
    SDL_UpdateTexture(spot_, nullptr, scratch_.data(), kSpotSize * 4);
    return spot_;
}

}  // namespace engine::detail

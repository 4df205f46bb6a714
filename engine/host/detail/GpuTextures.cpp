/*
 * Copies pixels from CPU memory into GL textures and answers their names. Images and videos sit in
 * maps keyed by instance id, and endFrame drops the entries whose source is gone; glyph pages
 * mirror the atlas's pages index for index, so syncGlyphPages has to run before glyphPage can
 * answer for a new page. Picture uploads pass through one shared scratch buffer that turns the
 * rows over. Uploading rebinds GL_TEXTURE_2D and does not restore it.
 */
#include "engine/host/detail/GpuTextures.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/assets/Texture.h"
#include "engine/log/Log.h"
#include "engine/media/video/VideoPlayer.h"
#include "engine/text/GlyphAtlas.h"

namespace engine::detail {
namespace {

constexpr int kSpotSize = 64;

// Leaves the new texture bound, which callers rely on to set its swizzle or upload straight away.
// The minifying filter has to be set: only level 0 is uploaded, and GL's default wants mipmaps,
// without which the texture is incomplete.
GLuint makeTexture() {
    GLuint id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return id;
}

void destroy(unsigned& id) noexcept {
    if (id != 0) glDeleteTextures(1, &id);
    id = 0;
}

}  // namespace

GpuTextures::~GpuTextures() {
    for (auto& [key, e] : images_) destroy(e.id);
    for (auto& [key, e] : videos_) destroy(e.id);
    for (PageEntry& e : pages_) destroy(e.id);
    destroy(spot_);
}

void GpuTextures::endFrame() {
    for (auto it = images_.begin(); it != images_.end();) {
        if (it->second.source) {
            ++it;
            continue;
        }
        destroy(it->second.id);
        it = images_.erase(it);
    }
    for (auto it = videos_.begin(); it != videos_.end();) {
        if (it->second.source) {
            ++it;
            continue;
        }
        destroy(it->second.id);
        it = videos_.erase(it);
    }
}

// Fills whichever texture is bound. GL takes the first row as v = 0, so the last source row is
// copied first: with height 3 the rows go out as 2, 1, 0.
void GpuTextures::uploadFlipped(const std::uint8_t* rgba, int width, int height) {
    const auto row = static_cast<std::size_t>(width) * 4;
    scratch_.resize(row * static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y)
        std::memcpy(scratch_.data() + static_cast<std::size_t>(y) * row,
                    rgba + static_cast<std::size_t>(height - 1 - y) * row, row);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 scratch_.data());
}

unsigned GpuTextures::texture(const Texture& texture) {
    auto [it, added] = images_.try_emplace(texture.instanceId());
    ImageEntry& e = it->second;
    // An entry without pixels stays in the map with id 0, so later calls answer 0 here and the
    // warning is not repeated.
    if (!added) return e.id;
    e.source = Ref<Texture>(const_cast<Texture*>(&texture));
    const auto expected =
        static_cast<std::size_t>(texture.width()) * static_cast<std::size_t>(texture.height()) * 4;
    if (texture.width() <= 0 || texture.height() <= 0 || texture.pixels().size() < expected) {
        Log::warning("SceneRenderer: the texture {0} has no pixels to show", texture.assetName());
        return 0;
    }
    e.id = makeTexture();
    uploadFlipped(texture.pixels().data(), texture.width(), texture.height());
    return e.id;
}

unsigned GpuTextures::video(const VideoPlayer& player) {
    VideoEntry& e = videos_[player.instanceId()];
    if (!e.source) e.source = Ref<VideoPlayer>(const_cast<VideoPlayer*>(&player));
    std::shared_ptr<const VideoFrame> frame = player.texture();
    // Comparing pointers is enough to spot a new picture: the entry shares ownership of the frame
    // it uploaded, so that address cannot be reused meanwhile. A missing or empty frame keeps the
    // last picture on show.
    if (!frame || frame->empty() || frame == e.frame) return e.id;
    if (e.id == 0) e.id = makeTexture();
    glBindTexture(GL_TEXTURE_2D, e.id);
    uploadFlipped(frame->rgba.data(), frame->width, frame->height);
    e.width = frame->width;
    e.height = frame->height;
    e.frame = std::move(frame);
    return e.id;
}

void GpuTextures::syncGlyphPages(GlyphAtlas& atlas) {
    // Another atlas or a new generation makes the uploaded pages stale whatever their revision, so
    // they start over from id 0 and are uploaded whole.
    if (pagesOf_ != &atlas || atlasGeneration_ != atlas.generation()) {
        for (PageEntry& e : pages_) destroy(e.id);
        pages_.clear();
        pagesOf_ = &atlas;
        atlasGeneration_ = atlas.generation();
    }
    if (pages_.size() < atlas.pages().size()) pages_.resize(atlas.pages().size());
    for (std::size_t i = 0; i < atlas.pages().size(); ++i) syncPage(atlas.pages()[i], pages_[i]);
    atlas.markClean();
}

bool GpuTextures::glyphPagesCurrent(const GlyphAtlas& atlas) const noexcept {
    if (pagesOf_ != &atlas || atlasGeneration_ != atlas.generation() ||
        pages_.size() != atlas.pages().size())
        return false;
    for (std::size_t i = 0; i < pages_.size(); ++i)
        if (pages_[i].revision != atlas.pages()[i].revision) return false;
    return true;
}

unsigned GpuTextures::glyphPage(int page) const noexcept {
    const auto index = static_cast<std::size_t>(page);
    return page >= 0 && index < pages_.size() ? pages_[index].id : 0;
}

void GpuTextures::syncPage(const AtlasPage& source, PageEntry& entry) {
    // Coverage is one byte per texel: at GL's default alignment of 4, a page 5 texels wide would
    // be read as if its rows took 8 bytes.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    if (entry.id == 0 || entry.width != source.width || entry.height != source.height) {
        if (entry.id == 0) {
            entry.id = makeTexture();
            // Coverage in red, seen as white with that alpha: the vertex colour tints it.
            const GLint swizzle[] = {GL_ONE, GL_ONE, GL_ONE, GL_RED};
            glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, swizzle);
        }
        glBindTexture(GL_TEXTURE_2D, entry.id);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, source.width, source.height, 0, GL_RED,
                     GL_UNSIGNED_BYTE, source.coverage.data());
        entry.width = source.width;
        entry.height = source.height;
        entry.revision = source.revision;
        return;
    }
    if (entry.revision == source.revision || source.dirty.empty()) return;
    entry.revision = source.revision;
    const AtlasRect& d = source.dirty;
    glBindTexture(GL_TEXTURE_2D, entry.id);
    // The rectangle's rows lie a whole page width apart in memory. On a page 512 wide, a rectangle
    // at x 10, y 2 starts at byte 2 × 512 + 10 = 1034, and its next row 512 bytes on.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, source.width);
    glTexSubImage2D(GL_TEXTURE_2D, 0, d.x, d.y, d.width, d.height, GL_RED, GL_UNSIGNED_BYTE,
                    source.coverage.data() + static_cast<std::size_t>(d.y) * source.width + d.x);
    // This state belongs to the context; left set, it would skew the row stride of later uploads
    // such as uploadFlipped's.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
}

unsigned GpuTextures::particleSpot() {
    if (spot_ != 0) return spot_;
    std::vector<std::uint8_t> pixels(kSpotSize * kSpotSize * 4);
    const float half = kSpotSize / 2.0f;
    for (int y = 0; y < kSpotSize; ++y)
        for (int x = 0; x < kSpotSize; ++x) {
            const float dx = (static_cast<float>(x) + 0.5f - half) / half;
            const float dy = (static_cast<float>(y) + 0.5f - half) / half;
            const float d = std::sqrt(dx * dx + dy * dy);
            // Solid to half the radius, then fading out to the edge.
            const float a = std::clamp((1.0f - d) * 2.0f, 0.0f, 1.0f);
            std::uint8_t* p = pixels.data() + (static_cast<std::size_t>(y) * kSpotSize + x) * 4;
            p[0] = p[1] = p[2] = 255;
            // A distance of 0.75 gives alpha (1 − 0.75) × 2 = 0.5, stored as 128; the corners lie
            // beyond 1 and clamp to 0.
            p[3] = static_cast<std::uint8_t>(std::lround(a * 255.0f));
        }
    spot_ = makeTexture();
    uploadFlipped(pixels.data(), kSpotSize, kSpotSize);
    return spot_;
}

}  // namespace engine::detail

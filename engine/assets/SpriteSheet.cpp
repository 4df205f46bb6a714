/*
 * Turns an image and its optional sheet text into sprites, and finds sprites by name in the open
 * bundles. makeSprites() parses the JSON, reads the sheet's top-level values into defaults, then
 * lays each entry's own values over a copy of them and validates the result before appending it.
 * Sprites appended before a failing entry stay in `out`, so callers must go by the return value.
 * findLoadedSprite() relies on the names makeSprites() gives.
 */
#include "engine/assets/SpriteSheet.h"

#include <set>

#include "engine/assets/AssetBundle.h"
#include "engine/assets/Sprite.h"
#include "engine/assets/Texture.h"

namespace engine {
namespace {

// An empty list means the field was not given: `out` keeps what the caller put there, which is how
// a sprite's values fall back to the sheet's.
bool readPair(const std::vector<float>& in, glm::vec2& out, const char* what, std::string& error) {
    if (in.empty()) return true;
    if (in.size() != 2) {
        error = std::string(what) + " needs two numbers";
        return false;
    }
    out = {in[0], in[1]};
    return true;
}

bool readFour(const std::vector<float>& in, glm::vec4& out, const char* what, std::string& error) {
    if (in.empty()) return true;
    if (in.size() != 4) {
        error = std::string(what) + " needs four numbers";
        return false;
    }
    out = {in[0], in[1], in[2], in[3]};
    return true;
}

bool check(const Rect& rect, const SpriteSettings& s, const Texture& texture, std::string& error) {
    // The size test is a negated `>` so that a NaN fails it too. A rect may touch the image's
    // edge: in an image 64 wide, x 48 with width 16 passes and x 49 does not.
    if (!(rect.width > 0.0f && rect.height > 0.0f) || rect.x < 0.0f || rect.y < 0.0f ||
        rect.x + rect.width > static_cast<float>(texture.width()) ||
        rect.y + rect.height > static_cast<float>(texture.height())) {
        error = "the rect is outside the " + std::to_string(texture.width()) + "x" +
                std::to_string(texture.height()) + " image or has no area";
        return false;
    }
    // Opposite borders may meet but not overlap: on a sprite 16 wide, left 8 and right 8 pass, 8
    // and 9 fail.
    const glm::vec4& b = s.border;
    if (b.x < 0.0f || b.y < 0.0f || b.z < 0.0f || b.w < 0.0f || b.x + b.z > rect.width ||
        b.y + b.w > rect.height) {
        error = "the border is negative or larger than the sprite";
        return false;
    }
    if (!(s.pixelsPerUnit > 0.0f)) {
        error = "pixelsPerUnit must be above 0";
        return false;
    }
    return true;
}

}  // namespace

bool makeSprites(std::string_view assetName, const Ref<Texture>& texture,
                 std::string_view sheetJson, std::vector<std::unique_ptr<Sprite>>& out,
                 std::string& error) {
    const Texture* t = texture.get();
    if (t == nullptr) {
        error = "the image is gone";
        return false;
    }
    const Rect whole{0.0f, 0.0f, static_cast<float>(t->width()), static_cast<float>(t->height())};
    if (sheetJson.empty()) {
        out.push_back(std::make_unique<Sprite>(std::string(assetName), texture, whole));
        return true;
    }
    SpriteSheet sheet;
    try {
        readJsonText(sheetJson, sheet);
    } catch (const JsonError& e) {
        error = std::string("the sprite sheet: ") + e.what();
        return false;
    }
    SpriteSettings defaults{.pixelsPerUnit = sheet.pixelsPerUnit};
    if (!readPair(sheet.pivot, defaults.pivot, "the sprite sheet's pivot", error) ||
        !readFour(sheet.border, defaults.border, "the sprite sheet's border", error))
        return false;
    if (sheet.sprites.empty()) {
        if (!check(whole, defaults, *t, error)) {
            error = "the sprite sheet: " + error;
            return false;
        }
        out.push_back(std::make_unique<Sprite>(std::string(assetName), texture, whole, defaults));
        return true;
    }
    std::set<std::string> names;
    for (const SpriteSheetEntry& e : sheet.sprites) {
        const std::string who = "the sprite \"" + e.name + "\": ";
        // findLoadedSprite() splits a full name at its last '/', so a sprite name holding one
        // would be looked up under the wrong asset.
        if (e.name.empty() || e.name.find('/') != std::string::npos ||
            !names.insert(e.name).second) {
            error = who + "a sprite's name must be unique, not empty and without '/'";
            return false;
        }
        SpriteSettings s = defaults;
        // A negative value is copied here like any other and then refused by check().
        if (e.pixelsPerUnit != 0.0f) s.pixelsPerUnit = e.pixelsPerUnit;
        glm::vec4 r{0.0f};
        // Tested here because readFour() accepts an empty list, and a rect has no default to fall
        // back on.
        if (e.rect.size() != 4) {
            error = who + "rect needs four numbers";
            return false;
        }
        readFour(e.rect, r, "rect", error);
        if (!readPair(e.pivot, s.pivot, "pivot", error) ||
            !readFour(e.border, s.border, "border", error)) {
            error = who + error;
            return false;
        }
        const Rect rect{r.x, r.y, r.z, r.w};
        if (!check(rect, s, *t, error)) {
            error = who + error;
            return false;
        }
        out.push_back(
            std::make_unique<Sprite>(std::string(assetName) + "/" + e.name, texture, rect, s));
    }
    return true;
}

Ref<Sprite> findLoadedSprite(std::string_view name) {
    if (name.empty()) return {};
    const auto isSprite = [](const Object& o) {
        return dynamic_cast<const Sprite*>(&o) != nullptr;
    };
    // Whole names come first, so an asset itself named "a/b" wins over sprite "b" of asset "a".
    // The first bundle with a match answers, even if its load yields nothing.
    for (AssetBundle* bundle : AssetBundle::openBundles())
        if (bundle->assetType(name) == "sprite")
            return refCast<Sprite>(bundle->loadAsset(name, AssetQuery{"a Sprite", isSprite}));
    // Asset names may hold '/' themselves, hence the last one: "ui/Coins/coin_0" gives the asset
    // "ui/Coins".
    const std::size_t slash = name.rfind('/');
    if (slash == std::string_view::npos) return {};
    const std::string_view asset = name.substr(0, slash);
    for (AssetBundle* bundle : AssetBundle::openBundles()) {
        if (bundle->assetType(asset) != "sprite") continue;
        // A bundle whose sheet lacks this sprite does not end the search; the next one is tried.
        for (const Ref<Object>& object : bundle->loadAssetWithSubAssets(asset))
            if (auto* sprite = dynamic_cast<Sprite*>(object.get());
                sprite != nullptr && sprite->assetName() == name)
                return Ref<Sprite>(sprite);
    }
    return {};
}

}  // namespace engine

// Sprite sheet files: the borders, pivot and pixels-per-unit of an image's sprites, and the
// rectangles that cut one image into several sprites.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/data/JsonRecord.h"
#include "engine/object/Ref.h"

namespace engine {

class Sprite;
class Texture;

/// The file beside an image that says what its sprites are: `ui/Coins.png` has its sheet in
/// `ui/Coins.sprite` (JSON). Without a sheet an image is one sprite over all of it, pivot in the
/// centre, no borders, 100 pixels per unit. The bundle builder packs the sheet into the image's
/// bundle (next to the image), a loose asset folder reads it beside the image, and both hand it to
/// the image's loader.
///
/// ```json
/// {
///   "pixelsPerUnit": 32,
///   "pivot": [0.5, 0],
///   "border": [4, 4, 4, 4],
///   "sprites": [
///     {"name": "coin_0", "rect": [0, 0, 16, 16]},
///     {"name": "coin_1", "rect": [16, 0, 16, 16], "pivot": [0.5, 0.5]}
///   ]
/// }
/// ```
///
/// - `rect`: x, y, width, height in texels, from the image's lower-left corner;
/// - `pivot`: x, y as fractions of the sprite's rect (0, 0 its lower-left corner);
/// - `border`: left, bottom, right, top in texels, what a sliced image keeps at its size;
/// - `pixelsPerUnit`: texels per world unit.
/// The top-level values are the defaults of every sprite; each sprite may give its own. Without
/// `sprites` (or with an empty list) the image is one sprite with the top-level values. With
/// `sprites` the image's sprites are those, named "<asset>/<name>" ("ui/Coins/coin_0"); the
/// first is the one loadAsset<Sprite>("ui/Coins") answers.
///
/// Failure: a sheet that is not such JSON, a rect outside the image or without area, borders
/// wider or taller than their sprite, a pixels-per-unit not above 0, or a name that is empty,
/// repeated or holds '/', fails with `error` naming the sprite: the bundle builder stops with it,
/// and the image does not load.
struct SpriteSheetEntry {
    std::string name;
    std::vector<float> rect;
    std::vector<float> pivot;
    std::vector<float> border;
    float pixelsPerUnit = 0.0f;  ///< 0: the sheet's
    ENGINE_JSON_FIELDS(SpriteSheetEntry, name, rect, pivot, border, pixelsPerUnit)
};

struct SpriteSheet {
    float pixelsPerUnit = 100.0f;
    std::vector<float> pivot{0.5f, 0.5f};
    std::vector<float> border{0.0f, 0.0f, 0.0f, 0.0f};
    std::vector<SpriteSheetEntry> sprites;
    ENGINE_JSON_FIELDS(SpriteSheet, pixelsPerUnit, pivot, border, sprites)

    /// The extension of sheet files.
    static constexpr std::string_view kExtension = ".sprite";
};

/// The sprites of `texture` (named after `assetName`) as `sheetJson` says, or the one whole
/// sprite when the text is empty; false with `error` set as the header says.
bool makeSprites(std::string_view assetName, const Ref<Texture>& texture,
                 std::string_view sheetJson, std::vector<std::unique_ptr<Sprite>>& out,
                 std::string& error);

}  // namespace engine

// Images: a graphic that shows a sprite (or a plain colour) in its rect, optionally filled in
// part.
#pragma once

#include "engine/assets/Sprite.h"
#include "engine/object/Ref.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutInterfaces.h"

namespace engine {

/// How an image covers its rect. The numbers are the usual engines'.
enum class ImageType : int { Simple = 0, Sliced = 1, Tiled = 2, Filled = 3 };

/// Which way a Filled image fills. The numbers are the usual engines'.
enum class FillMethod : int {
    Horizontal = 0,
    Vertical = 1,
    Radial90 = 2,
    Radial180 = 3,
    Radial360 = 4
};

/// An image: its rect filled with its sprite tinted by its colour (the colour alone without a
/// sprite); the mesh's texture coordinates span the sprite's rect of its texture. The sprite's
/// size in canvas units is its size in texels × canvas referencePixelsPerUnit / the sprite's
/// pixelsPerUnit (one texel per unit at the usual 100 and 100): pixelsPerUnit() below.
///
/// Types (the canvas update builds the mesh; raycasts hit only where the mesh has triangles, so
/// the empty part of a fill lets pointers through):
/// - Simple: one quad over the rect; with `preserveAspect` the sprite's aspect is kept, the quad
///   as large as fits, placed by the rect's pivot;
/// - Sliced: nine quads: the sprite's borders (Sprite::border()) stay at their size at the
///   corners and stretch along the edges, the centre stretches both ways (left out when
///   `fillCenter` is off); borders wider than the rect shrink in proportion. Without borders:
///   Simple;
/// - Tiled: the sprite's inside repeated at its size from the lower-left corner, cut at the
///   far edges, with its borders kept as Sliced keeps them and repeated along their edges;
/// - Filled: `fillAmount` (0..1) of the rect, the texture coordinates cut with it (the picture
///   is not squeezed). Horizontal from the left (fill origin 0) or the right (1); Vertical
///   from the bottom (0) or the top (1); Radial90 around a corner (origin 0 lower left,
///   1 upper left, 2 upper right, 3 lower right); Radial180 around the middle of a side
///   (0 bottom, 1 left, 2 top, 3 right); Radial360 around the centre, starting from the side
///   the origin names (0 bottom, 1 right, 2 top, 3 left). Radial fills turn clockwise when
///   `fillClockwise` (the default), from the counter-clockwise end of their range: a
///   Radial360 from the top at 0.25 covers the upper right quarter. `preserveAspect` applies
///   as for Simple.
/// Other types draw the whole rect whatever the fill amount.
///
/// The drawn sprite is activeSprite(): the override sprite while one is set, else the sprite.
/// Everything above (mesh, borders, aspect, sizes) follows the drawn sprite.
///
/// Layout: the preferred size is the drawn sprite's size in canvas units; 0 without a sprite.
///
/// \code
///   auto& bar = *loading->addComponent<engine::Image>();
///   bar.setType(engine::ImageType::Filled);
///   bar.setFillMethod(engine::FillMethod::Horizontal);
///   bar.setFillAmount(0.25f);    // the left quarter shows
///
///   icon.setSprite(sprite);
///   icon.setNativeSize();         // the rect is now the sprite's size in canvas units
///
///   auto& frame = *panel->addComponent<engine::Image>();
///   frame.setSprite(bundle->loadAsset<engine::Sprite>("ui/Frame"));   // with borders
///   frame.setType(engine::ImageType::Sliced);   // corners keep their size
/// \endcode
class Image : public Graphic, public ILayoutElement {
public:
    Image() = default;

    [[nodiscard]] const Ref<Sprite>& sprite() const noexcept { return sprite_; }
    /// Redraws, and marks the layout that reads the image's size.
    void setSprite(Ref<Sprite> sprite);
    /// Shown in place of sprite() while set (a control's sprite swap sets it); not saved with
    /// the image.
    [[nodiscard]] const Ref<Sprite>& overrideSprite() const noexcept { return override_; }
    void setOverrideSprite(Ref<Sprite> sprite);
    /// The sprite drawn: overrideSprite() when set and live, else sprite().
    [[nodiscard]] Sprite* activeSprite() const noexcept;
    [[nodiscard]] ImageType type() const noexcept { return type_; }
    void setType(ImageType type);
    [[nodiscard]] FillMethod fillMethod() const noexcept { return fillMethod_; }
    void setFillMethod(FillMethod method);
    /// 0: from the left or bottom; 1: from the right or top.
    [[nodiscard]] int fillOrigin() const noexcept { return fillOrigin_; }
    void setFillOrigin(int origin);
    [[nodiscard]] float fillAmount() const noexcept { return fillAmount_; }
    /// Clamped to 0..1 (NaN counts as 0).
    void setFillAmount(float amount);
    [[nodiscard]] bool fillClockwise() const noexcept { return fillClockwise_; }
    void setFillClockwise(bool clockwise);
    [[nodiscard]] bool fillCenter() const noexcept { return fillCenter_; }
    void setFillCenter(bool fill);
    [[nodiscard]] bool preserveAspect() const noexcept { return preserveAspect_; }
    void setPreserveAspect(bool preserve);
    /// Texels of the drawn sprite per canvas unit: its pixelsPerUnit over its canvas's
    /// referencePixelsPerUnit (1 without a sprite or canvas at the usual 100).
    [[nodiscard]] float pixelsPerUnit() const;

    /// The point's hit on the image's mesh (see Types), after what Graphic::raycast() checks.
    [[nodiscard]] bool raycast(glm::vec2 screenPoint, const Camera* eventCamera) const override;

    /// Sizes the rect to the drawn sprite's size in canvas units (its texels / pixelsPerUnit()):
    /// the anchors come together at anchorMin, and the size delta becomes the sprite's size, the
    /// pivot and the anchored position staying. Does nothing without a sprite. Data binds it as
    /// "SetNativeSize".
    void setNativeSize();

    void calculateLayoutInputHorizontal() override {}
    void calculateLayoutInputVertical() override {}
    [[nodiscard]] float minWidth() const override { return 0.0f; }
    [[nodiscard]] float preferredWidth() const override;
    [[nodiscard]] float minHeight() const override { return 0.0f; }
    [[nodiscard]] float preferredHeight() const override;

protected:
    void onPopulateMesh(VertexHelper& vh) override;

private:
    Ref<Sprite> sprite_;
    Ref<Sprite> override_;
    ImageType type_ = ImageType::Simple;
    FillMethod fillMethod_ = FillMethod::Horizontal;
    int fillOrigin_ = 0;
    float fillAmount_ = 1.0f;
    bool fillClockwise_ = true;
    bool fillCenter_ = true;
    bool preserveAspect_ = false;
};

}  // namespace engine

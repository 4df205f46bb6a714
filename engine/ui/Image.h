// Images: a graphic that shows a sprite (or a plain colour) in its rect, optionally filled in
// part.
#pragma once

#include "engine/assets/Sprite.h"
#include "engine/object/Ref.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutInterfaces.h"

namespace engine {

/// How an image covers its rect. The numbers are the usual engines'. Sliced and Tiled need
/// sprite borders, which sprites do not have yet: they draw as Simple.
enum class ImageType : int { Simple = 0, Sliced = 1, Tiled = 2, Filled = 3 };

/// Which way a Filled image fills. The numbers are the usual engines'; the radial methods are
/// not drawn yet and draw as Horizontal.
enum class FillMethod : int {
    Horizontal = 0,
    Vertical = 1,
    Radial90 = 2,
    Radial180 = 3,
    Radial360 = 4
};

/// An image: its rect filled with its sprite tinted by its colour (the colour alone without a
/// sprite); the mesh's texture coordinates span the sprite's rect of its texture. With type Filled,
/// `fillAmount` (0..1) says how much of the rect is drawn, from the left (fill origin 0) or the
/// right (1) for Horizontal, from the bottom (0) or the top (1) for Vertical; the texture
/// coordinates are cut with it, so the picture is not squeezed. Other types draw the whole rect
/// whatever the fill amount.
///
/// Layout: the preferred size is the drawn sprite's size in pixels (canvas units at scale 1); 0
/// without a sprite.
///
/// \code
///   auto& bar = *loading->addComponent<engine::Image>();
///   bar.setType(engine::ImageType::Filled);
///   bar.setFillMethod(engine::FillMethod::Horizontal);
///   bar.setFillAmount(0.25f);    // the left quarter shows
///
///   icon.setSprite(sprite);
///   icon.setNativeSize();         // the rect is now the sprite's size in pixels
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
    /// Sizes the rect to the drawn sprite's size in pixels (canvas units at scale 1): the anchors
    /// come together at anchorMin, and the size delta becomes the sprite's size, the pivot and the
    /// anchored position staying. Does nothing without a sprite. Data binds it as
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
};

}  // namespace engine

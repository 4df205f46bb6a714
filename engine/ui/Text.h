// Text labels: a graphic that shows a text laid out in its rect.
#pragma once

#include <string>

#include "engine/text/TextSettings.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutInterfaces.h"

namespace engine {

/// What a text does with lines wider than its rect. The numbers are the usual engines'.
enum class HorizontalWrapMode : int { Wrap = 0, Overflow = 1 };
/// What a text does with lines below its rect. The numbers are the usual engines'.
enum class VerticalWrapMode : int { Truncate = 0, Overflow = 1 };

/// A text label. The text is laid out with the engine's text facility (layoutText: shaping,
/// line breaking, the nine alignments, rich-text markup when `richText` is on) in the default
/// font set, in the label's colour; sizes are canvas units.
///
/// Mesh: one quad per glyph that draws, covering the glyph's cell (its advance by its line's
/// height), coloured with the glyph's colour; texture coordinates are left at 0 for a drawer to
/// map each quad to its glyph, in layout order. With VerticalWrapMode::Truncate, lines whose
/// bottom falls below the rect are left out.
///
/// Layout: the preferred width is the text on one line per paragraph (unwrapped); the preferred
/// height is the text wrapped to the rect's current width. Setting the text or a setting that
/// changes the size marks the layout above the label for rebuilding.
///
/// \code
///   auto& label = *title->addComponent<engine::Text>();
///   label.setText("<b>Welcome</b>, 旅人");
///   label.setFontSize(32);
///   label.setAlignment(engine::TextAlignment::MiddleCenter);
///   label.setColor(engine::Color::black);
/// \endcode
class Text : public Graphic, public ILayoutElement {
public:
    Text() = default;

    /// The text shown, UTF-8, with markup when supportRichText() is on (empty for a new label:
    /// nothing drawn).
    /// @{
    [[nodiscard]] const std::string& text() const noexcept { return text_; }
    void setText(std::string text);
    /// @}
    /// The font size in canvas units (14 for a new label); kept within the text facility's
    /// 1..512.
    /// @{
    [[nodiscard]] int fontSize() const noexcept { return fontSize_; }
    void setFontSize(int size);
    /// @}
    /// Normal, bold, italic or both (Normal for a new label); markup can change it per span.
    /// @{
    [[nodiscard]] FontStyle fontStyle() const noexcept { return fontStyle_; }
    void setFontStyle(FontStyle style);
    /// @}
    /// Where the text block sits in the rect and how its lines align (UpperLeft for a new
    /// label).
    /// @{
    [[nodiscard]] TextAlignment alignment() const noexcept { return alignment_; }
    void setAlignment(TextAlignment alignment);
    /// @}
    /// Line height as a multiple of the font's (1 for a new label); the value is passed to the
    /// text facility as it is.
    /// @{
    [[nodiscard]] float lineSpacing() const noexcept { return lineSpacing_; }
    void setLineSpacing(float spacing);
    /// @}
    /// Whether markup tags are read as markup (on for a new label) or shown as text.
    /// @{
    [[nodiscard]] bool supportRichText() const noexcept { return richText_; }
    void setSupportRichText(bool richText);
    /// @}
    /// Whether lines wider than the rect wrap (Wrap for a new label) or run past its edge.
    /// @{
    [[nodiscard]] HorizontalWrapMode horizontalOverflow() const noexcept { return horizontal_; }
    void setHorizontalOverflow(HorizontalWrapMode mode);
    /// @}
    /// Whether lines below the rect are left out (Truncate for a new label) or drawn.
    /// @{
    [[nodiscard]] VerticalWrapMode verticalOverflow() const noexcept { return vertical_; }
    void setVerticalOverflow(VerticalWrapMode mode);
    /// @}

    /// The layout settings this label lays out with, for a rect of `width` by `height`.
    [[nodiscard]] TextSettings settingsFor(float width, float height) const;

    /// Layout input: the calculations measure the text (see Layout above) and the preferred
    /// sizes return what they measured last (0 before the first layout); the minimum size is 0.
    /// @{
    void calculateLayoutInputHorizontal() override;
    void calculateLayoutInputVertical() override;
    [[nodiscard]] float minWidth() const override { return 0.0f; }
    [[nodiscard]] float preferredWidth() const override { return preferredWidth_; }
    [[nodiscard]] float minHeight() const override { return 0.0f; }
    [[nodiscard]] float preferredHeight() const override { return preferredHeight_; }
    /// @}

protected:
    void onPopulateMesh(VertexHelper& vh) override;

private:
    void changedSize();

    std::string text_;
    int fontSize_ = 14;
    FontStyle fontStyle_ = FontStyle::Normal;
    TextAlignment alignment_ = TextAlignment::UpperLeft;
    float lineSpacing_ = 1.0f;
    bool richText_ = true;
    HorizontalWrapMode horizontal_ = HorizontalWrapMode::Wrap;
    VerticalWrapMode vertical_ = VerticalWrapMode::Truncate;
    float preferredWidth_ = 0.0f;
    float preferredHeight_ = 0.0f;
};

}  // namespace engine

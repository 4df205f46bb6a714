// The UI's component types (rect transforms, canvases, graphics, layout, controls), as data names
// them.
#include <glm/vec4.hpp>

#include "engine/assets/ComponentRegistration.h"
#include "engine/data/JsonRecord.h"
#include "engine/media/video/VideoPlayer.h"
#include "engine/render/Camera.h"
#include "engine/text/FontSet.h"
#include "engine/ui/AspectRatioFitter.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/DropdownItem.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/Mask.h"
#include "engine/ui/MeshEffect.h"
#include "engine/ui/Outline.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Shadow.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "engine/ui/VerticalLayoutGroup.h"

namespace engine {
namespace {

/// A layout group's padding as data holds it: {"left", "right", "top", "bottom"}.
struct PaddingRecord {
    // The LayoutGroup registration below fills this record by position, in the order left, right,
    // top, bottom. Reordering these members would swap sides without a compile error, since they
    // are four ints.
    int left = 0;
    int right = 0;
    int top = 0;
    int bottom = 0;
    ENGINE_JSON_FIELDS(PaddingRecord, left, right, top, bottom)
};

/// A control's colours as data: {"normalColor": .., ..., "fadeDuration": ..}.
struct ColorBlockRecord {
    // The member names double as the JSON keys through ENGINE_JSON_FIELDS, so renaming one changes
    // what data must say. A member added here has to join that list, of() and value() as well, or
    // it is lost on the way through.
    Color normalColor;
    Color highlightedColor;
    Color pressedColor;
    Color selectedColor;
    Color disabledColor;
    float colorMultiplier = 1.0f;
    float fadeDuration = 0.0f;
    ENGINE_JSON_FIELDS(ColorBlockRecord, normalColor, highlightedColor, pressedColor, selectedColor,
                       disabledColor, colorMultiplier, fadeDuration)

    static ColorBlockRecord of(const ColorBlock& c) {
        // Positional: the values must follow this record's declaration order. The five colours
        // share one type, so swapping two of them still compiles and only shows as wrong tints.
        return {c.normalColor,   c.highlightedColor, c.pressedColor, c.selectedColor,
                c.disabledColor, c.colorMultiplier,  c.fadeDuration};
    }
    [[nodiscard]] ColorBlock value() const {
        // The inverse of of(), this time in the order in which ColorBlock declares its members. A
        // block taken through of() and value() must come back unchanged.
        return {normalColor,   highlightedColor, pressedColor, selectedColor,
                disabledColor, colorMultiplier,  fadeDuration};
    }
};

/// A control's sprites as data: {"highlightedSprite": {"asset": ..}, ...}.
struct SpriteStateRecord {
    // Handles rather than sprites, so converting between this record and SpriteState passes
    // references along and makes no new sprite.
    Ref<Sprite> highlightedSprite;
    Ref<Sprite> pressedSprite;
    Ref<Sprite> selectedSprite;
    Ref<Sprite> disabledSprite;
    ENGINE_JSON_FIELDS(SpriteStateRecord, highlightedSprite, pressedSprite, selectedSprite,
                       disabledSprite)

    static SpriteStateRecord of(const SpriteState& s) {
        // Filled by position from four handles of the same type; the order here has to match the
        // declarations above, because the compiler cannot tell a pressed sprite from a selected
        // one.
        return {s.highlightedSprite, s.pressedSprite, s.selectedSprite, s.disabledSprite};
    }
    [[nodiscard]] SpriteState value() const {
        // Follows SpriteState's member order and must stay the mirror of of(), or reading a
        // control's sprites and setting them again would shuffle its states.
        return {highlightedSprite, pressedSprite, selectedSprite, disabledSprite};
    }
};

/// A control's navigation as data: {"mode": 4, "selectOnUp": {"ref": id}, ...}.
struct NavigationRecord {
    // A record built without a mode gets Automatic, with the four targets below left as default
    // handles.
    NavigationMode mode = NavigationMode::Automatic;
    Ref<Selectable> selectOnUp;
    Ref<Selectable> selectOnDown;
    Ref<Selectable> selectOnLeft;
    Ref<Selectable> selectOnRight;
    ENGINE_JSON_FIELDS(NavigationRecord, mode, selectOnUp, selectOnDown, selectOnLeft,
                       selectOnRight)

    static NavigationRecord of(const Navigation& n) {
        // Up, down, left, right, in that order after the mode. The four targets have one type, so
        // a swap here would compile and send the selection the wrong way.
        return {n.mode, n.selectOnUp, n.selectOnDown, n.selectOnLeft, n.selectOnRight};
    }
    [[nodiscard]] Navigation value() const {
        // Must list the targets in Navigation's own member order; together with of() it makes a
        // round trip that changes nothing.
        return {mode, selectOnUp, selectOnDown, selectOnLeft, selectOnRight};
    }
};

}  // namespace

// The pattern for the registrations below: the string is the name data uses, so changing it breaks
// existing data while renaming the C++ member does not. A property is read and written through its
// getter and setter; a field is reached directly through a member pointer, with no setter code
// run.
ENGINE_COMPONENT(RectTransform) {
    type.property("anchorMin", &RectTransform::anchorMin, &RectTransform::setAnchorMin)
        .property("anchorMax", &RectTransform::anchorMax, &RectTransform::setAnchorMax)
        .property("pivot", &RectTransform::pivot, &RectTransform::setPivot)
        .property("sizeDelta", &RectTransform::sizeDelta, &RectTransform::setSizeDelta)
        .property("anchoredPosition", &RectTransform::anchoredPosition,
                  &RectTransform::setAnchoredPosition);
}

// Only sortingOrder goes through a setter. The other entries are plain members, so writing them
// from data runs no Canvas code at that moment.
ENGINE_COMPONENT(Canvas) {
    type.field("renderMode", &Canvas::renderMode)
        .field("worldCamera", &Canvas::worldCamera)
        .field("planeDistance", &Canvas::planeDistance)
        .field("overrideSorting", &Canvas::overrideSorting)
        .property("sortingOrder", &Canvas::sortingOrder, &Canvas::setSortingOrder)
        .field("referencePixelsPerUnit", &Canvas::referencePixelsPerUnit);
}

// Plain fields throughout: whatever depends on these values has to read them afterwards, as no
// setter announces a change. referencePixelsPerUnit is a separate member from the one of the same
// name on Canvas.
ENGINE_COMPONENT(CanvasScaler) {
    type.field("uiScaleMode", &CanvasScaler::uiScaleMode)
        .field("scaleFactor", &CanvasScaler::scaleFactor)
        .field("referenceResolution", &CanvasScaler::referenceResolution)
        .field("screenMatchMode", &CanvasScaler::screenMatchMode)
        .field("matchWidthOrHeight", &CanvasScaler::matchWidthOrHeight)
        .field("referencePixelsPerUnit", &CanvasScaler::referencePixelsPerUnit)
        .field("dynamicPixelsPerUnit", &CanvasScaler::dynamicPixelsPerUnit);
}

// alpha is the one entry with a setter; the three flags are written straight into the group.
ENGINE_COMPONENT(CanvasGroup) {
    type.property("alpha", &CanvasGroup::alpha, &CanvasGroup::setAlpha)
        .field("interactable", &CanvasGroup::interactable)
        .field("blocksRaycasts", &CanvasGroup::blocksRaycasts)
        .field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);
}

// Registered in its own right so that Image, RawImage and Text can name it as their base and share
// color and raycastTarget instead of repeating them.
ENGINE_COMPONENT(Graphic) {
    type.property("color", &Graphic::color, &Graphic::setColor)
        .field("raycastTarget", &Graphic::raycastTarget);
}

// Builds on Graphic's entries. SetNativeSize is an operation, something invoked by name, and not a
// value that data stores. The "type" string is the image's own property and has nothing to do with
// the registration object called type.
ENGINE_COMPONENT(Image) {
    type.base<Graphic>()
        .property("sprite", &Image::sprite, &Image::setSprite)
        .property("type", &Image::type, &Image::setType)
        .property("fillMethod", &Image::fillMethod, &Image::setFillMethod)
        .property("fillOrigin", &Image::fillOrigin, &Image::setFillOrigin)
        .property("fillAmount", &Image::fillAmount, &Image::setFillAmount)
        .operation("SetNativeSize", &Image::setNativeSize);
}

// The texture and the video player are separate properties, each with its own setter. uvRect needs
// the two lambdas because data holds it as a four-component vector while RawImage works with a
// Rect.
ENGINE_COMPONENT(RawImage) {
    type.base<Graphic>()
        .property("texture", &RawImage::texture, &RawImage::setTexture)
        .property("videoPlayer", &RawImage::videoPlayer, &RawImage::setVideoPlayer)
        .property(
            "uvRect",
            [](const RawImage& r) {
                // The last two components are a size, not the far corner: a rect at x 0.5, y 0
                // with width 0.5 and height 1 becomes (0.5, 0, 0.5, 1).
                const Rect& uv = r.uvRect();
                return glm::vec4(uv.x, uv.y, uv.width, uv.height);
            },
            [](RawImage& r, glm::vec4 v) {
                // Unpacks in the same order, z as width and w as height, so a value read by the
                // getter above sets the same rect again.
                r.setUVRect({v.x, v.y, v.z, v.w});
            });
}

// The text property and the SetText operation share one setter, so setting the text by either
// route behaves the same; InputField below keeps the two apart. The data name richText stands for
// the supportRichText accessors.
ENGINE_COMPONENT(Text) {
    type.base<Graphic>()
        .preparedBy(&FontSet::prepareDefaults)
        .property("text", &Text::text, &Text::setText)
        .property("fontSize", &Text::fontSize, &Text::setFontSize)
        .property("fontStyle", &Text::fontStyle, &Text::setFontStyle)
        .property("alignment", &Text::alignment, &Text::setAlignment)
        .property("lineSpacing", &Text::lineSpacing, &Text::setLineSpacing)
        .property("richText", &Text::supportRichText, &Text::setSupportRichText)
        .property("horizontalOverflow", &Text::horizontalOverflow, &Text::setHorizontalOverflow)
        .property("verticalOverflow", &Text::verticalOverflow, &Text::setVerticalOverflow)
        .operation("SetText", &Text::setText);
}

// Has no data of its own, but is still registered: Shadow names it as its base.
ENGINE_COMPONENT(MeshEffect) {}

// The three values go through setters, and Outline takes them over through its base.
ENGINE_COMPONENT(Shadow) {
    type.base<MeshEffect>()
        .property("effectColor", &Shadow::effectColor, &Shadow::setEffectColor)
        .property("effectDistance", &Shadow::effectDistance, &Shadow::setEffectDistance)
        .property("useGraphicAlpha", &Shadow::useGraphicAlpha, &Shadow::setUseGraphicAlpha);
}

// Adds no entries: an outline is described by the same colour, distance and alpha flag as a
// shadow. A new entry on Shadow therefore reaches Outline too.
ENGINE_COMPONENT(Outline) {
    type.base<Shadow>();
}

// Nothing to configure: data can only name the component, and no setting goes with it.
ENGINE_COMPONENT(RectMask) {}

ENGINE_COMPONENT(Mask) {
    type.field("showMaskGraphic", &Mask::showMaskGraphic);
}

// Extends Raycaster's entries with a single flag, written directly.
ENGINE_COMPONENT(GraphicRaycaster) {
    type.base<Raycaster>().field("ignoreReversedGraphics",
                                 &GraphicRaycaster::ignoreReversedGraphics);
}

// The shared part of Button, Toggle, Slider, Scrollbar, Dropdown and InputField, which name it as
// their base. Colours, sprites and navigation pass through the records above, since those carry
// the JSON fields. Their setters receive a whole block at a time, so changing one colour means
// supplying the full set.
ENGINE_COMPONENT(Selectable) {
    type.property("interactable", &Selectable::interactable, &Selectable::setInteractable)
        .field("targetGraphic", &Selectable::targetGraphic)
        .property("transition", &Selectable::transition, &Selectable::setTransition)
        .property(
            "colors", [](const Selectable& s) { return ColorBlockRecord::of(s.colors()); },
            [](Selectable& s, const ColorBlockRecord& r) { s.setColors(r.value()); })
        .property(
            "spriteState",
            [](const Selectable& s) { return SpriteStateRecord::of(s.spriteState()); },
            [](Selectable& s, const SpriteStateRecord& r) { s.setSpriteState(r.value()); })
        .property(
            "navigation", [](const Selectable& s) { return NavigationRecord::of(s.navigation()); },
            [](Selectable& s, const NavigationRecord& r) { s.setNavigation(r.value()); })
        .operation("SetInteractable", &Selectable::setInteractable);
}

// onClick is a field, so data fills the event itself, while Press invokes the button by name.
ENGINE_COMPONENT(Button) {
    type.base<Selectable>().field("onClick", &Button::onClick).operation("Press", &Button::press);
}

ENGINE_COMPONENT(ToggleGroup) {
    type.field("allowSwitchOff", &ToggleGroup::allowSwitchOff);
}

// The isOn property uses the setter without notification, so a state coming from data does not go
// through the notifying path; the SetIsOn operation uses setIsOn instead. Pointing the property at
// setIsOn would mix the two up.
ENGINE_COMPONENT(Toggle) {
    type.base<Selectable>()
        .field("graphic", &Toggle::graphic)
        .property("group", &Toggle::group, &Toggle::setGroup)
        .property("isOn", &Toggle::isOn, &Toggle::setIsOnWithoutNotify)
        .field("onValueChanged", &Toggle::onValueChanged)
        .operation("SetIsOn", &Toggle::setIsOn);
}

// As with Toggle, the stored value and the SetValue operation use different setters: data goes in
// through setValueWithoutNotify, a call by name through setValue. The range, direction and
// whole-number switch have setters too, while the two rects are plain handles.
ENGINE_COMPONENT(Slider) {
    type.base<Selectable>()
        .field("fillRect", &Slider::fillRect)
        .field("handleRect", &Slider::handleRect)
        .property("direction", &Slider::direction, &Slider::setDirection)
        .property("minValue", &Slider::minValue, &Slider::setMinValue)
        .property("maxValue", &Slider::maxValue, &Slider::setMaxValue)
        .property("wholeNumbers", &Slider::wholeNumbers, &Slider::setWholeNumbers)
        .property("value", &Slider::value, &Slider::setValueWithoutNotify)
        .field("onValueChanged", &Slider::onValueChanged)
        .operation("SetValue", &Slider::setValue);
}

// Shares Slider's split between the quiet value property and the SetValue operation, but has no
// minimum or maximum entry; size and numberOfSteps take their place.
ENGINE_COMPONENT(Scrollbar) {
    type.base<Selectable>()
        .field("handleRect", &Scrollbar::handleRect)
        .property("direction", &Scrollbar::direction, &Scrollbar::setDirection)
        .property("size", &Scrollbar::size, &Scrollbar::setSize)
        .property("numberOfSteps", &Scrollbar::numberOfSteps, &Scrollbar::setNumberOfSteps)
        .property("value", &Scrollbar::value, &Scrollbar::setValueWithoutNotify)
        .field("onValueChanged", &Scrollbar::onValueChanged)
        .operation("SetValue", &Scrollbar::setValue);
}

// The data name "template" maps to the member listTemplate, because template is a reserved word in
// C++ and cannot name a member. The value property avoids notification and SetValue does not; Show
// and Hide can be invoked by name but leave nothing in data.
ENGINE_COMPONENT(Dropdown) {
    type.base<Selectable>()
        .field("captionText", &Dropdown::captionText)
        .field("template", &Dropdown::listTemplate)
        .field("itemText", &Dropdown::itemText)
        .property("options", &Dropdown::options, &Dropdown::setOptions)
        .property("value", &Dropdown::value, &Dropdown::setValueWithoutNotify)
        .field("onValueChanged", &Dropdown::onValueChanged)
        .operation("SetValue", &Dropdown::setValue)
        .operation("Show", &Dropdown::show)
        .operation("Hide", &Dropdown::hide);
}

// Not a Selectable: its only entry is the link to the dropdown it belongs to.
ENGINE_COMPONENT(DropdownItem) {
    type.field("dropdown", &DropdownItem::dropdown);
}

// The text property goes through setTextWithoutNotify and the SetText operation through setText,
// so filling a field from data stays apart from changing it by name. readOnly and password are
// plain flags, whereas characterLimit has a setter.
ENGINE_COMPONENT(InputField) {
    type.base<Selectable>()
        .field("textComponent", &InputField::textComponent)
        .field("placeholder", &InputField::placeholder)
        .field("readOnly", &InputField::readOnly)
        .field("password", &InputField::password)
        .property("characterLimit", &InputField::characterLimit, &InputField::setCharacterLimit)
        .property("text", &InputField::text, &InputField::setTextWithoutNotify)
        .field("onValueChanged", &InputField::onValueChanged)
        .field("onEndEdit", &InputField::onEndEdit)
        .operation("SetText", &InputField::setText);
}

// Has no Selectable base, so interactable, colours and navigation are not among its entries. The
// normalized positions are offered only as operations: data can describe how the view scrolls but
// not store where it stands.
ENGINE_COMPONENT(ScrollRect) {
    type.field("content", &ScrollRect::content)
        .field("viewport", &ScrollRect::viewport)
        .field("horizontal", &ScrollRect::horizontal)
        .field("vertical", &ScrollRect::vertical)
        .field("movementType", &ScrollRect::movementType)
        .field("elasticity", &ScrollRect::elasticity)
        .field("inertia", &ScrollRect::inertia)
        .field("decelerationRate", &ScrollRect::decelerationRate)
        .field("scrollSensitivity", &ScrollRect::scrollSensitivity)
        .field("horizontalScrollbar", &ScrollRect::horizontalScrollbar)
        .field("verticalScrollbar", &ScrollRect::verticalScrollbar)
        .field("onValueChanged", &ScrollRect::onValueChanged)
        .operation("SetHorizontalNormalizedPosition", &ScrollRect::setHorizontalNormalizedPosition)
        .operation("SetVerticalNormalizedPosition", &ScrollRect::setVerticalNormalizedPosition);
}

// The common base of the grid, horizontal and vertical groups. Padding passes through
// PaddingRecord, which gives it named JSON keys.
ENGINE_COMPONENT(LayoutGroup) {
    type.property(
            "padding",
            [](const LayoutGroup& g) {
                // Bound by reference and copied side by side into the record, so the record that
                // is returned does not depend on the group staying alive.
                const RectOffset& p = g.padding();
                return PaddingRecord{p.left, p.right, p.top, p.bottom};
            },
            [](LayoutGroup& g, const PaddingRecord& p) {
                // Hands over the four sides in one call: data with left 10, right 20, top 5 and
                // bottom 0 arrives as {10, 20, 5, 0}. The order must match RectOffset's members
                // and the getter above.
                g.setPadding({p.left, p.right, p.top, p.bottom});
            })
        .property("childAlignment", &LayoutGroup::childAlignment, &LayoutGroup::setChildAlignment);
}

// Extends LayoutGroup directly, so its spacing is a property separate from the one that the
// horizontal and vertical groups share.
ENGINE_COMPONENT(GridLayoutGroup) {
    type.base<LayoutGroup>()
        .property("startCorner", &GridLayoutGroup::startCorner, &GridLayoutGroup::setStartCorner)
        .property("startAxis", &GridLayoutGroup::startAxis, &GridLayoutGroup::setStartAxis)
        .property("cellSize", &GridLayoutGroup::cellSize, &GridLayoutGroup::setCellSize)
        .property("spacing", &GridLayoutGroup::spacing, &GridLayoutGroup::setSpacing)
        .property("constraint", &GridLayoutGroup::constraint, &GridLayoutGroup::setConstraint)
        .property("constraintCount", &GridLayoutGroup::constraintCount,
                  &GridLayoutGroup::setConstraintCount);
}

// An intermediate type that holds what rows and columns have in common. It is registered so that
// the two concrete groups can name it as their base, and it passes padding and childAlignment on
// from LayoutGroup.
ENGINE_COMPONENT(HorizontalOrVerticalLayoutGroup) {
    using G = HorizontalOrVerticalLayoutGroup;
    type.base<LayoutGroup>()
        .property("spacing", &G::spacing, &G::setSpacing)
        .property("childControlWidth", &G::childControlWidth, &G::setChildControlWidth)
        .property("childControlHeight", &G::childControlHeight, &G::setChildControlHeight)
        .property("childForceExpandWidth", &G::childForceExpandWidth, &G::setChildForceExpandWidth)
        .property("childForceExpandHeight", &G::childForceExpandHeight,
                  &G::setChildForceExpandHeight)
        .property("reverseArrangement", &G::reverseArrangement, &G::setReverseArrangement);
}

// Adds nothing of its own; its entries come from two levels up the chain, LayoutGroup and the
// shared row-and-column type.
ENGINE_COMPONENT(HorizontalLayoutGroup) {
    type.base<HorizontalOrVerticalLayoutGroup>();
}

// Takes the same entries as the horizontal group, so the component's type is the only thing in
// data that tells a column from a row.
ENGINE_COMPONENT(VerticalLayoutGroup) {
    type.base<HorizontalOrVerticalLayoutGroup>();
}

// The two axes are independent properties, so one can be fitted while the other keeps a different
// mode.
ENGINE_COMPONENT(ContentSizeFitter) {
    type.property("horizontalFit", &ContentSizeFitter::horizontalFit,
                  &ContentSizeFitter::setHorizontalFit)
        .property("verticalFit", &ContentSizeFitter::verticalFit,
                  &ContentSizeFitter::setVerticalFit);
}

// Mode and ratio are set by separate calls, so for a moment the fitter can hold a new mode with
// the old ratio.
ENGINE_COMPONENT(AspectRatioFitter) {
    type.property("aspectMode", &AspectRatioFitter::aspectMode, &AspectRatioFitter::setAspectMode)
        .property("aspectRatio", &AspectRatioFitter::aspectRatio,
                  &AspectRatioFitter::setAspectRatio);
}

// Several data names differ from the members behind them: ignoreLayout is ignore, layoutPriority
// is priority, and the six sizes drop the Value suffix. Being fields, they are written without any
// setter running.
ENGINE_COMPONENT(LayoutElement) {
    type.field("ignoreLayout", &LayoutElement::ignore)
        .field("minWidth", &LayoutElement::minWidthValue)
        .field("minHeight", &LayoutElement::minHeightValue)
        .field("preferredWidth", &LayoutElement::preferredWidthValue)
        .field("preferredHeight", &LayoutElement::preferredHeightValue)
        .field("flexibleWidth", &LayoutElement::flexibleWidthValue)
        .field("flexibleHeight", &LayoutElement::flexibleHeightValue)
        .field("layoutPriority", &LayoutElement::priority);
}

}  // namespace engine

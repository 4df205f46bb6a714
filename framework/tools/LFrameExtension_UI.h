// LFrameExtension UI control helpers: handlers, values, texts, fills, colours and placement of
// buttons, toggles, sliders, scrollbars, drop-downs, input fields, images, labels and rects.
#pragma once

#include <optional>
#include <string>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/object/Ref.h"
#include "engine/tween/Tween.h"
#include "engine/ui/UIAction.h"

namespace engine {
class Button;
class Dropdown;
class Graphic;
class Image;
class InputField;
class RectTransform;
class Scrollbar;
class Selectable;
class Slider;
class Text;
class Toggle;
}  // namespace engine

namespace lframe::LFrameExtension {

// Every helper takes its target by handle (a pointer or a reference converts): an absent or
// destroyed target is not an error; the helper does nothing and returns a neutral value, unless
// its documentation names a message.

/// Removes every click handler code added to the button and adds `handler`, which becomes the
/// only run-time handler; the handlers stored with the button in its template stay.
void DoSetOnClick(const engine::Ref<engine::Button>& button, engine::UIAction handler);
void DoSetInteractable(const engine::Ref<engine::Selectable>& control, bool interactable);
/// Enables or disables the image on the button's own object.
void DoSetButtonImageActive(const engine::Ref<engine::Button>& button, bool active);
/// The button's target graphic, else the graphic on its object; nullptr when there is none.
[[nodiscard]] engine::Graphic* DoGetGraphic(const engine::Ref<engine::Button>& button);

// Value-change helpers add a handler and keep the existing ones.
void DoSetOnValueChange(const engine::Ref<engine::Dropdown>& dropdown,
                        engine::UIAction1<int> handler);
void DoSetOnValueChange(const engine::Ref<engine::InputField>& field,
                        engine::UIAction1<std::string> handler);
/// An absent toggle logs the error "DoSetOnValueChange  ERROR".
void DoSetOnValueChange(const engine::Ref<engine::Toggle>& toggle, engine::UIAction1<bool> handler);
void DoSetOnValueChange(const engine::Ref<engine::Scrollbar>& scrollbar,
                        engine::UIAction1<float> handler);
void DoSetSliderOnValueChange(const engine::Ref<engine::Slider>& slider,
                              engine::UIAction1<float> handler);
void DoSetOnEndEdit(const engine::Ref<engine::InputField>& field,
                    engine::UIAction1<std::string> handler);

/// The field's text; the empty text for an absent field.
[[nodiscard]] std::string DoGetText(const engine::Ref<engine::InputField>& field);
void DoSetText(const engine::Ref<engine::InputField>& field, const std::string& text);
void Clear(const engine::Ref<engine::InputField>& field);

/// The toggle's state; an absent toggle logs the error "DoGetValue  ERROR" and reads false.
[[nodiscard]] bool DoGetValue(const engine::Ref<engine::Toggle>& toggle);
/// An absent toggle logs the error "DoSetValue  ERROR".
void DoSetValue(const engine::Ref<engine::Toggle>& toggle, bool isOn);
/// The slider's value; an absent slider logs the error "DoGetValue  ERROR" and reads 0.
[[nodiscard]] float DoGetSliderValue(const engine::Ref<engine::Slider>& slider);
/// value = `val` / `max`, or `val` itself when `max` is 0.
void DoSetValue(const engine::Ref<engine::Slider>& slider, float val, float max);
/// The scrollbar's value (0 when absent).
[[nodiscard]] float DoGetValue(const engine::Ref<engine::Scrollbar>& scrollbar);
/// `val` clamped to 0..1.
void DoSetValue(const engine::Ref<engine::Scrollbar>& scrollbar, float val);

/// fill = `amount` / `max`, or `amount` itself when `max` is 0.
void DoSetFillAmount(const engine::Ref<engine::Image>& image, float amount, float max);

/// Sets the label's text (an empty text stays empty).
void DoSetText(const engine::Ref<engine::Text>& label, const std::string& text);
/// The number's shortest text that reads back as the same float ("1.5", "3", "0.1").
void DoSetText(const engine::Ref<engine::Text>& label, float value);
/// A tween typing `text` into the label over `duration` seconds (linear, rich-text tags whole,
/// no scrambling; engine::typeText). An empty handle when the label or the text is absent.
engine::Tween DoSetTextTween(const engine::Ref<engine::Text>& label,
                             const std::optional<std::string>& text, float duration);
/// Whether such a tween is playing.
[[nodiscard]] bool IsTextTweenPlaying(const engine::Tween& tween);
/// Completes a playing typing tween at once (the label shows the whole text).
void StopTextPlay(engine::Tween& tween);

/// Replaces only the colour's alpha; returns the graphic (nullptr when absent).
engine::Graphic* SetColorA_Ex(const engine::Ref<engine::Graphic>& graphic, float alpha);
void DoSetAlpha(const engine::Ref<engine::Graphic>& graphic, float alpha);
/// Sets the colour when `htmlColor` parses as an HTML colour ("#RRGGBB[AA]", a name); else
/// nothing.
void DoSetHtmlColor(const engine::Ref<engine::Graphic>& graphic, const std::string& htmlColor);

/// The size delta of the graphic's rect transform (zero when absent).
[[nodiscard]] glm::vec2 DoGetRectSize(const engine::Ref<engine::Graphic>& graphic);
/// The rectangle's size (zero when absent).
[[nodiscard]] glm::vec2 DoGetRectSize(const engine::Ref<engine::RectTransform>& rect);
[[nodiscard]] glm::vec2 DoGetRectAnchoredPosition(const engine::Ref<engine::RectTransform>& rect);
/// Both anchors' x become `to` (0 or 1); the anchored x becomes −|x| when `to` is 1, +|x|
/// otherwise; y is unchanged.
void DoFlipAnchorX(const engine::Ref<engine::RectTransform>& rect, float to);

/// The world point under `screenPos` on the plane of the rect's canvas, seen through that
/// canvas's camera; the zero vector without a canvas or a hit.
[[nodiscard]] glm::vec3 GetWorldPos(const engine::Ref<engine::RectTransform>& rect,
                                    glm::vec2 screenPos);
/// World position = GetWorldPos of the point.
void SetPosition_ScreenPos(const engine::Ref<engine::RectTransform>& rect, glm::vec2 screenPos);
/// Converts `point`, taken as a screen point, into the canvas rect's local space; when that
/// succeeds, adds (point − converted) to the rect's local x and y and sets its local z to 0.
void SetPosition_LocalPos(const engine::Ref<engine::RectTransform>& rect, glm::vec2 point);

}  // namespace lframe::LFrameExtension

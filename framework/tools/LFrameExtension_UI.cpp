/*
 * Applies small reads and changes to UI controls through object handles. A helper that takes a
 * handle resolves it at the time of the call and does nothing, or returns a neutral value, when
 * the target is gone; some toggle and slider helpers also log an error. Slider values and image
 * fills share one scaling rule, and the colour and text helpers build on one another. The
 * placement helpers first find the canvas of the rect and convert the point through that canvas's
 * event camera. No state is kept here between calls.
 */
#include "tools/LFrameExtension_UI.h"

#include <cmath>

#include <fmt/format.h>

#include "engine/log/Log.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextTyping.h"
#include "engine/ui/Toggle.h"

namespace lframe::LFrameExtension {
namespace {

// A zero `max` skips the division and passes the value through, so 30 of 120 gives 0.25 and 30 of
// 0 gives 30. Nothing is clamped here.
float ratio(float value, float max) {
    return max == 0.0f ? value : value / max;
}

/// The canvas of `rect`'s object and its rect, or nullptr.
engine::Canvas* canvasOf(const engine::RectTransform& rect) {
    return engine::Canvas::of(rect.sceneObject());
}

}  // namespace

void DoSetOnClick(const engine::Ref<engine::Button>& button, engine::UIAction handler) {
    engine::Button* b = button.get();
    if (b == nullptr) return;
    // The order matters: clearing after adding would drop the new handler too. Repeated calls
    // therefore replace the handler, while the value-change helpers below pile theirs up.
    b->onClick.removeAllListeners();
    b->onClick.addListener(std::move(handler));
}

void DoSetInteractable(const engine::Ref<engine::Selectable>& control, bool interactable) {
    if (engine::Selectable* c = control.get()) c->setInteractable(interactable);
}

void DoSetButtonImageActive(const engine::Ref<engine::Button>& button, bool active) {
    engine::Button* b = button.get();
    if (b == nullptr) return;
    // Switches only the Image component on the button's own object, which need not be the button's
    // target graphic. A button without one is left as it is.
    if (auto* image = b->sceneObject().getComponent<engine::Image>()) image->setEnabled(active);
}

engine::Graphic* DoGetGraphic(const engine::Ref<engine::Button>& button) {
    engine::Button* b = button.get();
    if (b == nullptr) return nullptr;
    // The assigned target wins even when the button's own object carries another graphic.
    if (engine::Graphic* target = b->targetGraphic.get()) return target;
    return b->sceneObject().getComponent<engine::Graphic>();
}

void DoSetOnValueChange(const engine::Ref<engine::Dropdown>& dropdown,
                        engine::UIAction1<int> handler) {
    // Calling this again with the same handler adds it a second time, so set-up code should run
    // once per control.
    if (engine::Dropdown* d = dropdown.get()) d->onValueChanged.addListener(std::move(handler));
}

void DoSetOnValueChange(const engine::Ref<engine::InputField>& field,
                        engine::UIAction1<std::string> handler) {
    if (engine::InputField* f = field.get()) f->onValueChanged.addListener(std::move(handler));
}

void DoSetOnValueChange(const engine::Ref<engine::Toggle>& toggle,
                        engine::UIAction1<bool> handler) {
    engine::Toggle* t = toggle.get();
    // The only overload of this name that reports an absent control; the others return silently.
    if (t == nullptr) {
        engine::Log::error("DoSetOnValueChange  ERROR");
        return;
    }
    t->onValueChanged.addListener(std::move(handler));
}

void DoSetOnValueChange(const engine::Ref<engine::Scrollbar>& scrollbar,
                        engine::UIAction1<float> handler) {
    if (engine::Scrollbar* s = scrollbar.get()) s->onValueChanged.addListener(std::move(handler));
}

void DoSetSliderOnValueChange(const engine::Ref<engine::Slider>& slider,
                              engine::UIAction1<float> handler) {
    if (engine::Slider* s = slider.get()) s->onValueChanged.addListener(std::move(handler));
}

void DoSetOnEndEdit(const engine::Ref<engine::InputField>& field,
                    engine::UIAction1<std::string> handler) {
    // Uses an event separate from onValueChanged, so a handler added here and one added by
    // DoSetOnValueChange do not replace each other.
    if (engine::InputField* f = field.get()) f->onEndEdit.addListener(std::move(handler));
}

std::string DoGetText(const engine::Ref<engine::InputField>& field) {
    engine::InputField* f = field.get();
    return f != nullptr ? f->text() : std::string();
}

void DoSetText(const engine::Ref<engine::InputField>& field, const std::string& text) {
    if (engine::InputField* f = field.get()) f->setText(text);
}

void Clear(const engine::Ref<engine::InputField>& field) {
    // The check for an absent field is left to DoSetText.
    DoSetText(field, std::string());
}

bool DoGetValue(const engine::Ref<engine::Toggle>& toggle) {
    engine::Toggle* t = toggle.get();
    if (t == nullptr) {
        engine::Log::error("DoGetValue  ERROR");
        return false;
    }
    return t->isOn();
}

void DoSetValue(const engine::Ref<engine::Toggle>& toggle, bool isOn) {
    engine::Toggle* t = toggle.get();
    if (t == nullptr) {
        engine::Log::error("DoSetValue  ERROR");
        return;
    }
    t->setIsOn(isOn);
}

float DoGetSliderValue(const engine::Ref<engine::Slider>& slider) {
    engine::Slider* s = slider.get();
    // A result of 0 can also be a real slider value; the logged error is what marks an absent
    // slider.
    if (s == nullptr) {
        engine::Log::error("DoGetValue  ERROR");
        return 0.0f;
    }
    return s->value();
}

void DoSetValue(const engine::Ref<engine::Slider>& slider, float val, float max) {
    // With val 30 and max 120 the slider receives 0.25. Unlike the toggle overload, an absent
    // slider is not logged.
    if (engine::Slider* s = slider.get()) s->setValue(ratio(val, max));
}

float DoGetValue(const engine::Ref<engine::Scrollbar>& scrollbar) {
    engine::Scrollbar* s = scrollbar.get();
    return s != nullptr ? s->value() : 0.0f;
}

void DoSetValue(const engine::Ref<engine::Scrollbar>& scrollbar, float val) {
    if (engine::Scrollbar* s = scrollbar.get()) s->setValue(val);
}

void DoSetFillAmount(const engine::Ref<engine::Image>& image, float amount, float max) {
    if (engine::Image* i = image.get()) i->setFillAmount(ratio(amount, max));
}

void DoSetText(const engine::Ref<engine::Text>& label, const std::string& text) {
    if (engine::Text* t = label.get()) t->setText(text);
}

void DoSetText(const engine::Ref<engine::Text>& label, float value) {
    // Goes through the string overload, which checks the label, so the number is formatted even
    // when the label is absent.
    DoSetText(label, fmt::format("{}", value));
}

engine::Tween DoSetTextTween(const engine::Ref<engine::Text>& label,
                             const std::optional<std::string>& text, float duration) {
    engine::Text* t = label.get();
    // Only a missing optional stops here; a text that is present but empty is still handed to
    // typeText.
    if (t == nullptr || !text) return {};
    return engine::typeText(*t, *text, duration);
}

bool IsTextTweenPlaying(const engine::Tween& tween) {
    return tween.isPlaying();
}

void StopTextPlay(engine::Tween& tween) {
    // Only a running tween is completed; one that has already ended is left alone.
    if (tween.isPlaying()) tween.complete();
}

engine::Graphic* SetColorA_Ex(const engine::Ref<engine::Graphic>& graphic, float alpha) {
    engine::Graphic* g = graphic.get();
    if (g == nullptr) return nullptr;
    // Works on a copy of the colour, since setColor takes the whole colour: red, green and blue go
    // back unchanged. Alpha is passed on without clamping.
    engine::Color c = g->color();
    c.a = alpha;
    g->setColor(c);
    return g;
}

void DoSetAlpha(const engine::Ref<engine::Graphic>& graphic, float alpha) {
    static_cast<void>(SetColorA_Ex(graphic, alpha));
}

void DoSetHtmlColor(const engine::Ref<engine::Graphic>& graphic, const std::string& htmlColor) {
    engine::Graphic* g = graphic.get();
    engine::Color parsed;
    // The graphic is checked first, so nothing is parsed without one, and `parsed` is used only
    // after parsing succeeded.
    if (g != nullptr && engine::parseHtmlColor(htmlColor, parsed)) g->setColor(parsed);
}

glm::vec2 DoGetRectSize(const engine::Ref<engine::Graphic>& graphic) {
    engine::Graphic* g = graphic.get();
    // Reads the size delta, while the overload for a RectTransform reads the size of the rectangle
    // itself; the two can differ for the same object, so they are not interchangeable.
    return g != nullptr ? g->rectTransform().sizeDelta() : glm::vec2(0.0f);
}

glm::vec2 DoGetRectSize(const engine::Ref<engine::RectTransform>& rect) {
    engine::RectTransform* r = rect.get();
    return r != nullptr ? r->rect().size() : glm::vec2(0.0f);
}

glm::vec2 DoGetRectAnchoredPosition(const engine::Ref<engine::RectTransform>& rect) {
    engine::RectTransform* r = rect.get();
    return r != nullptr ? r->anchoredPosition() : glm::vec2(0.0f);
}

void DoFlipAnchorX(const engine::Ref<engine::RectTransform>& rect, float to) {
    engine::RectTransform* r = rect.get();
    if (r == nullptr) return;
    glm::vec2 min = r->anchorMin();
    glm::vec2 max = r->anchorMax();
    // Both anchors get the same x, so the rect is not stretched horizontally between them.
    min.x = max.x = to;
    r->setAnchorMin(min);
    r->setAnchorMax(max);
    glm::vec2 anchored = r->anchoredPosition();
    // The sign comes from `to`, not from the old sign, so a repeated call does not flip back: an x
    // of 30 or -30 becomes -30 for 1 and 30 for 0. Only exactly 1 gives the negative side.
    anchored.x = to == 1.0f ? -std::abs(anchored.x) : std::abs(anchored.x);
    r->setAnchoredPosition(anchored);
}

// `rect` serves only to find the canvas; the plane that is hit is the canvas's own. The zero
// vector returned on failure is also a possible real point, so callers cannot tell the two apart.
glm::vec3 GetWorldPos(const engine::Ref<engine::RectTransform>& rect, glm::vec2 screenPos) {
    engine::RectTransform* r = rect.get();
    engine::Canvas* canvas = r != nullptr ? canvasOf(*r) : nullptr;
    if (canvas == nullptr) return glm::vec3(0.0f);
    glm::vec3 world{0.0f};
    if (!engine::RectTransformUtility::screenPointToWorldPointInRectangle(
            canvas->rectTransform(), screenPos, canvas->eventCamera(), world))
        return glm::vec3(0.0f);
    return world;
}

void SetPosition_ScreenPos(const engine::Ref<engine::RectTransform>& rect, glm::vec2 screenPos) {
    // When GetWorldPos finds no canvas or no hit, the rect is still moved, to the world origin;
    // SetPosition_LocalPos leaves the rect in place in those cases.
    if (engine::RectTransform* r = rect.get())
        r->transform().setPosition(GetWorldPos(rect, screenPos));
}

void SetPosition_LocalPos(const engine::Ref<engine::RectTransform>& rect, glm::vec2 point) {
    engine::RectTransform* r = rect.get();
    engine::Canvas* canvas = r != nullptr ? canvasOf(*r) : nullptr;
    if (canvas == nullptr) return;
    glm::vec2 converted;
    if (!engine::RectTransformUtility::screenPointToLocalPointInRectangle(
            canvas->rectTransform(), point, canvas->eventCamera(), converted))
        return;
    glm::vec3 local = r->transform().localPosition();
    // The difference is added to the current position, not assigned, so a second call shifts the
    // rect again. With point (500, 300), converted (100, 50) and local (10, 20), the result is
    // (410, 270).
    local.x += point.x - converted.x;
    local.y += point.y - converted.y;
    local.z = 0.0f;
    r->transform().setLocalPosition(local);
}

}  // namespace lframe::LFrameExtension

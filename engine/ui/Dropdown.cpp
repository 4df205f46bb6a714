/*
 * Keeps a clamped index into a list of strings and, on demand, builds a temporary pop-up of
 * toggles from a template. show() clones the template, lays out one item per option and puts a
 * blocker beneath; an item's toggle leads to choose(), which sets the value and then calls hide().
 * The list_ reference doubles as the open flag: show() refuses to run while it is set, and
 * choose() ignores calls once it is cleared. The entries of items_ match the options by index as
 * they were when the list opened.
 */
#include "engine/ui/Dropdown.h"

#include <algorithm>

#include "engine/assets/Instantiate.h"
#include "engine/input/EventSystem.h"
#include "engine/input/PointerEventData.h"
#include "engine/log/Log.h"
#include "engine/object/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/DropdownItem.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

namespace engine {
namespace {

/// The sibling indices leading from `root` down to `target`; false when `target` is not below
/// `root` (or is `root`).
bool pathBelow(const SceneObject& root, const SceneObject& target, std::vector<std::size_t>& out) {
    // Walks up from the target and reverses the result: the third child of the root's first child
    // gives {0, 2}. Indices, unlike pointers, can be replayed by follow() on a clone.
    out.clear();
    for (const SceneObject* o = &target; o != &root; o = o->parent()) {
        if (o == nullptr) return false;
        out.push_back(o->transform().siblingIndex());
    }
    std::ranges::reverse(out);
    return true;
}

SceneObject* follow(SceneObject& root, const std::vector<std::size_t>& path) {
    SceneObject* o = &root;
    for (std::size_t i : path) {
        if (i >= o->transform().children().size()) return nullptr;
        o = &o->transform().child(i).sceneObject();
    }
    return o;
}

/// A canvas of its own on `object`, drawn and hit at `order` above the canvas it sits in.
void sortAbove(SceneObject& object, int order) {
    // Overriding the sorting also ends the upward walk in Graphic::raycast() at this object, so
    // masks further up do not refuse hits on it.
    auto& canvas = *object.addComponent<Canvas>();
    canvas.overrideSorting = true;
    canvas.setSortingOrder(order);
    object.addComponent<GraphicRaycaster>();
}

void selectIn(EventSystem* es, SceneObject* object) {
    // A selection change already in progress is left to finish rather than nested.
    if (es != nullptr && !es->alreadySelecting()) es->setSelectedSceneObject(object);
}

}  // namespace

int Dropdown::clampValue(int value) const noexcept {
    if (options_.empty()) return 0;
    return std::clamp(value, 0, static_cast<int>(options_.size()) - 1);
}

void Dropdown::setOptions(std::vector<std::string> options) {
    options_ = std::move(options);
    value_ = clampValue(value_);
    refreshShownValue();
}

void Dropdown::addOptions(const std::vector<std::string>& options) {
    // Appending cannot push value_ out of range, so no clamp is needed; with no options before,
    // index 0 now names the first new one.
    options_.insert(options_.end(), options.begin(), options.end());
    refreshShownValue();
}

void Dropdown::clearOptions() {
    options_.clear();
    value_ = 0;
    refreshShownValue();
}

void Dropdown::setValue(int value) {
    // Clamping comes before the comparison: with three options and value 2, setValue(9) becomes 2
    // and fires nothing.
    value = clampValue(value);
    if (value == value_) return;
    value_ = value;
    refreshShownValue();
    onValueChanged.invoke(value_);
}

void Dropdown::setValueWithoutNotify(int value) {
    value_ = clampValue(value);
    refreshShownValue();
}

void Dropdown::refreshShownValue() {
    Text* caption = captionText.get();
    if (caption == nullptr) return;
    caption->setText(options_.empty() ? std::string() : options_[static_cast<std::size_t>(value_)]);
}

std::vector<Toggle*> Dropdown::items() const {
    std::vector<Toggle*> out;
    if (!list_) return out;
    for (const Ref<Toggle>& t : items_)
        if (Toggle* toggle = t.get()) out.push_back(toggle);
    return out;
}

void Dropdown::show() {
    if (list_ || !isActiveAndEnabled() || !isInteractable()) return;
    RectTransform* shape = listTemplate.get();
    if (shape == nullptr) {
        Log::warning("Dropdown {0} has no list template", sceneObject().name());
        return;
    }
    SceneObject& source = shape->sceneObject();
    const Toggle* sourceItem = source.getComponentInChildren<Toggle>(true);
    std::vector<std::size_t> itemPath;
    if (sourceItem == nullptr || !pathBelow(source, sourceItem->sceneObject(), itemPath)) {
        Log::warning("The list template of dropdown {0} holds no item (a Toggle below it)",
                     sceneObject().name());
        return;
    }
    std::vector<std::size_t> textPath;
    const bool hasText =
        itemText && pathBelow(sourceItem->sceneObject(), itemText->sceneObject(), textPath);
    Canvas* canvas = Canvas::of(sceneObject());

    Ref<SceneObject> list = instantiate(source, source.parent());
    list->setName("Dropdown List");
    sortAbove(*list, kListSortingOrder);
    SceneObject* item = follow(*list, itemPath);
    auto* itemRect = item != nullptr ? item->getComponent<RectTransform>() : nullptr;
    auto* content = itemRect != nullptr ? itemRect->parentRect() : nullptr;
    if (content == nullptr) {
        Log::warning("The list template of dropdown {0} holds no item (a Toggle below it)",
                     sceneObject().name());
        destroyImmediate(*list);
        return;
    }
    // Set only once the clone is known to hold a usable item, so the failure path above has just
    // the clone to destroy.
    list_ = list;
    items_.clear();
    list->setActive(true);
    // The copies below are cloned from this item, so it is switched on first and hidden again
    // after the loop.
    item->setActive(true);

    // Items go down from where the template's item is, pinned to their parent's top.
    const float height = itemRect->rect().height;
    const Rect contentRect = content->rect();
    // Distance from the content's top edge down to the item's top edge. With content y -100 and
    // height 100, and an item 20 high at local y -15 with rect y -10, it is 0 - (-5) = 5. At pivot
    // 0.5, item 1 then gets anchored y -5 - 20 - 10 = -35.
    const float top = contentRect.y + contentRect.height -
                      (item->transform().localPosition().y + itemRect->rect().y + height);
    const std::size_t n = options_.size();
    for (std::size_t i = 0; i < n; ++i) {
        Ref<SceneObject> copy = instantiate(*item, &content->sceneObject());
        copy->setName("Item " + std::to_string(i) + ": " + options_[i]);
        auto& rect = *copy->getComponent<RectTransform>();
        rect.setAnchorMin({rect.anchorMin().x, 1.0f});
        rect.setAnchorMax({rect.anchorMax().x, 1.0f});
        // With both vertical anchors at 1, the size delta is the height itself.
        rect.setSizeDelta({rect.sizeDelta().x, height});
        rect.setAnchoredPosition({rect.anchoredPosition().x, -top - static_cast<float>(i) * height -
                                                                 height * (1.0f - rect.pivot().y)});
        if (hasText)
            if (SceneObject* label = follow(*copy, textPath))
                if (auto* text = label->getComponent<Text>()) text->setText(options_[i]);
        auto* toggle = copy->getComponent<Toggle>();
        toggle->setGroup(nullptr);
        toggle->setIsOnWithoutNotify(static_cast<int>(i) == value_);
        const int index = static_cast<int>(i);
        // The new state is ignored: clicking the current option turns its toggle off, yet still
        // counts as choosing it. The listener is added after the initial mark is set.
        toggle->onValueChanged.addListener([this, index](bool) { choose(index); });
        copy->addComponent<DropdownItem>()->dropdown = this;
        items_.emplace_back(*toggle);
    }
    item->setActive(false);
    // A second pass, because each item links to the next one, which must exist first. The ends get
    // no link outward.
    for (std::size_t i = 0; i < items_.size(); ++i) {
        Navigation nav;
        nav.mode = NavigationMode::Explicit;
        if (i > 0) nav.selectOnUp = items_[i - 1];
        if (i + 1 < items_.size()) nav.selectOnDown = items_[i + 1];
        items_[i]->setNavigation(nav);
    }
    // The content already has room for one item: height 28 with items of 20 and three options
    // gives 28 + 40 = 68. Converting n to float before subtracting keeps zero options from
    // wrapping around; the result is then 8.
    content->setSizeWithCurrentAnchors(RectAxis::Vertical,
                                       contentRect.height + height * (static_cast<float>(n) - 1));
    if (RectTransform* view = content->parentRect();
        view != nullptr && &content->sceneObject() != list.get()) {
        // Measured after the content was resized: a view of 150 around content of 68 takes 82 off
        // the list's height.
        const float extra = view->rect().height - content->rect().height;
        auto& listRect = *list->getComponent<RectTransform>();
        if (extra > 0.0f)
            listRect.setSizeWithCurrentAnchors(RectAxis::Vertical, listRect.rect().height - extra);
    }
    if (canvas != nullptr) makeBlocker(canvas->rootCanvas().sceneObject());
    if (!items_.empty()) {
        EventSystem* es = EventSystem::current();
        selectIn(es, &items_[static_cast<std::size_t>(clampValue(value_))]->sceneObject());
    }
}

void Dropdown::makeBlocker(SceneObject& canvas) {
    Ref<SceneObject> blocker = SceneObject::create("Blocker", &canvas);
    auto& rect = *blocker->addComponent<RectTransform>();
    rect.setAnchorMin({0, 0});
    rect.setAnchorMax({1, 1});
    rect.setSizeDelta({0, 0});
    sortAbove(*blocker, kListSortingOrder - 1);
    // The image is invisible but still hit, since alpha does not stop raycasts; it is what catches
    // the presses for the button.
    auto& image = *blocker->addComponent<Image>();
    image.setColor(Color::clear);
    auto& button = *blocker->addComponent<Button>();
    button.targetGraphic = &image;
    button.setTransition(Transition::None);
    Navigation none;
    none.mode = NavigationMode::None;
    button.setNavigation(none);
    button.onClick.addListener([this] { hide(); });
    blocker_ = blocker;
}

void Dropdown::choose(int index) {
    if (!list_) return;
    // The chosen item stays marked while the list goes, whatever the click did to its toggle.
    const auto i = static_cast<std::size_t>(index);
    // Restored without notifying, since a notification would call choose() again.
    if (i < items_.size())
        if (Toggle* t = items_[i].get(); t != nullptr && !t->isOn()) t->setIsOnWithoutNotify(true);
    setValue(index);
    hide();
}

void Dropdown::hide() {
    if (!list_ && !blocker_) return;
    // An item's or the blocker's own callback may be what called hide(), so the objects are
    // switched off now and destroyed later, not under the running callback.
    for (Ref<SceneObject>* part : {&list_, &blocker_}) {
        if (SceneObject* o = part->get()) {
            o->setActive(false);
            destroy(*o);
        }
        part->reset();
    }
    items_.clear();
    // A drop-down that is itself disabled or inactive does not take the selection back.
    if (isActiveAndEnabled()) selectIn(EventSystem::current(), &sceneObject());
}

void Dropdown::onPointerClick(PointerEventData& data) {
    if (data.button == MouseButton::Left) show();
}

void Dropdown::onSubmit(BaseEventData&) {
    show();
}

void Dropdown::onCancel(BaseEventData&) {
    hide();
}

void Dropdown::onEnabled() {
    Selectable::onEnabled();
    refreshShownValue();
}

void Dropdown::onDisabled() {
    Selectable::onDisabled();
    hide();
}

}  // namespace engine

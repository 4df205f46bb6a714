// The loading and sign-up screen as a scene would hold it, on an engine with a manual clock.
#pragma once

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "RecordingAnalytics.h"
#include "engine/assets/ObjectFile.h"
#include "engine/object/Scene.h"
#include "engine/object/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "front/FrontSettings.h"
#include "front/TLoading.h"
#include "front/UIFade.h"
#include "support/EngineFixture.h"

namespace lframe::test {

// Holds the screen for tests that call load or showForm first and then reach its parts through the
// accessors. These all go through screen_, which is null until load has run, so none of them may
// be used earlier.
class LoadingScreenFixture : public EngineFixture {
protected:
    LoadingScreenFixture() {
        // As a host would before its engine: no mail server or fan page unless a test sets one.
        front::FrontSettings::configure({});
    }

    /// Reads the screen into the active scene; it starts on the next frame.
    void load() {
        ASSERT_TRUE(engine::readScene(kScene, engine_->activeScene(), {.fileName = "loading"}));
        // The screen is taken to be the last root object, the one just read, so objects already in
        // the scene do not matter.
        screen_ = engine_->activeScene().rootObjects().back();
        ASSERT_NE(screen_, nullptr);
    }

    /// Loads the screen and runs its 5-second fill, until the form shows.
    void showForm() {
        load();
        // 21 steps of 0.25 s make 5.25 s, one step more than the fill needs, because the screen
        // only starts on the first frame after load.
        step(0.25, 21);
        ASSERT_TRUE(shown("Form"));
    }

    // Paths are relative to the screen's root, such as "Form/MailRoot/Field". A wrong path throws,
    // since ASSERT macros cannot be used in a function that returns a value.
    [[nodiscard]] engine::SceneObject& part(std::string_view path) const {
        engine::SceneObject* found = screen_->findChild(path);
        if (found == nullptr) throw std::runtime_error("no part " + std::string(path));
        return *found;
    }
    [[nodiscard]] bool shown(std::string_view path) const { return part(path).activeSelf(); }
    [[nodiscard]] front::TLoading& loading() const {
        return *screen_->getComponent<front::TLoading>();
    }
    [[nodiscard]] engine::InputField& field() const {
        return *part("Form/MailRoot/Field").getComponent<engine::InputField>();
    }
    [[nodiscard]] engine::Button& button(std::string_view path) const {
        return *part(path).getComponent<engine::Button>();
    }
    [[nodiscard]] front::UIFade& tip() const { return *part("Tips").getComponent<front::UIFade>(); }

    // Installed while the fixture is being constructed, so the service is in place before a test
    // loads the screen.
    std::shared_ptr<RecordingAnalytics> analytics_ = RecordingAnalytics::install();
    // Points into the active scene, which owns the object.
    engine::SceneObject* screen_ = nullptr;

    // Each "ref" names the "id" of an object or component further down in the text. Ref 6 is the
    // Form object itself, while ref 5 is the Image on Bar. Ref 11 is the Image on Tips, the same
    // object on which tip() finds the UIFade; its CanvasGroup starts with alpha 0, so the tip is
    // invisible at first.
    static constexpr const char* kScene = R"({"objects": [{"name": "Loading",
        "components": [{"type": "TLoading", "fields": {
            "ThistlesBack": {"ref": 2}, "EmberBack": {"ref": 3}, "TurnSpeed": 90,
            "Rot": {"ref": 4}, "slider": {"ref": 5}, "Form": {"ref": 6},
            "m_SendMailRoot": {"ref": 7}, "m_btnGotoFans": {"ref": 8},
            "m_btnSendEmail": {"ref": 9}, "m_EmailContent": {"ref": 10},
            "TipsRoot": {"ref": 11}}}],
        "children": [
            {"name": "Thistles", "components": [{"type": "Image", "id": 2}]},
            {"name": "Ember", "components": [{"type": "Image", "id": 3}]},
            {"name": "Rot", "components": [{"type": "Image", "id": 4}]},
            {"name": "Bar", "components": [{"type": "Image", "id": 5, "fields": {"type": 3}}]},
            {"name": "Form", "id": 6, "children": [
                {"name": "MailRoot", "id": 7, "children": [
                    {"name": "Field", "components": [{"type": "InputField", "id": 10}]},
                    {"name": "Send", "components": [{"type": "Button", "id": 9}]}]},
                {"name": "Fans", "components": [{"type": "Button", "id": 8}]}]},
            {"name": "Tips", "components": [
                {"type": "CanvasGroup", "fields": {"alpha": 0, "blocksRaycasts": false}},
                {"type": "Image", "id": 11}, {"type": "UIFade"}]}]}]})";
};

}  // namespace lframe::test

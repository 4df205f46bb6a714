/*
 * Lets tests watch forms from outside: a JournalForm writes each of its hooks to the shared
 * journal, and FormFixture supplies the data that brings such forms to life. The constructor
 * writes settings and a boot scene, Package adds the templates, and Start launches the framework
 * and tells it which asset belongs to which id. Tests then run frames until a form is live and
 * compare its journal entries or its shown state.
 */
#include "FormTestSupport.h"

#include <fmt/format.h>

#include "core/LFrame.h"
#include "engine/assets/ComponentRegistration.h"
#include "engine/ui/CanvasGroup.h"
#include "support/BundlePackaging.h"
#include "support/TempDir.h"
#include "ui/LForm.h"

namespace lframe::test {

ENGINE_COMPONENT(JournalForm) {
    // Only `label` is added here; the other fields a template sets, FormLayer and Conflict, have
    // to come from the base type.
    type.base<LBase_Form>().field("label", &JournalForm::label);
}

ENGINE_COMPONENT(FormOpeningLogic) {
    type.field("formId", &FormOpeningLogic::formId);
}

void FormOpeningLogic::OnSceneLogicStart() {
    if (formId != 0) LFrame::Form().ShowUI(formId);
}

void JournalForm::OnFormInit() {
    Record(label + ":Init id=" + std::to_string(FormId()));
}
void JournalForm::OnFormStart() {
    Record(label + ":Start");
}
void JournalForm::OnRegisterEvent() {
    // Records the flag as it stands at this moment, which shows whether registration came before
    // or after activation.
    Record(label + (m_IsBehaviourEnable ? ":Register on" : ":Register off"));
}
void JournalForm::OnBehaviourActive(bool isActive) {
    Record(label + (isActive ? ":Active on" : ":Active off"));
}
void JournalForm::OnFormTick(float tickSecond, float intervalCount) {
    // fmt writes floats in their shortest form, so zero appears as "0", where std::to_string would
    // give "0.000000".
    Record(fmt::format("{}:Tick {}/{}", label, tickSecond, intervalCount));
}
void JournalForm::OnFormGoBack() {
    Record(label + ":GoBack");
}
void JournalForm::OnFormDestroy() {
    Record(label + ":Destroy");
}

std::string FormTemplate(const std::string& name, const std::string& label, int layer, int conflict,
                         const std::string& extra) {
    // Doubled braces are fmt's escape for single ones. The texts go in unescaped, so a quote in
    // `name` or `label` would break the JSON. `extra` must not begin with a comma, as one is put
    // before it when it is not empty.
    return fmt::format(R"({{"root": {{"name": "{}", "layer": 5, "components": [
        {{"type": "RectTransform"}},
        {{"type": "JournalForm", "fields": {{"label": "{}", "FormLayer": {}, "Conflict": {}{}}}}}]}}}})",
                       name, label, layer, conflict, extra.empty() ? "" : ", " + extra);
}

FormFixture::FormFixture() {
    // These numbers must stay in step with the Layer enum in the header. Window and Dialog share
    // sort index 2 on purpose of the grouping noted there.
    writeText(Packaged() / "AssetData" / "FrameSetting.json", R"({
        "UseFrame": true,
        "mCommonSetting": {"UseRecordLog": false},
        "mFormSetting": {"layerDistance": 100, "uiLayers": [
            {"uiLayer": 10, "sortIndex": 3, "isHold": false, "layerName": "Main"},
            {"uiLayer": 11, "sortIndex": 2, "isHold": false, "layerName": "Window"},
            {"uiLayer": 12, "sortIndex": 2, "isHold": false, "layerName": "Dialog"},
            {"uiLayer": 13, "sortIndex": 1, "isHold": true, "layerName": "Tips"},
            {"uiLayer": 14, "sortIndex": 0, "isHold": true, "layerName": "Top"}]}})");
    // The logic gets no formId here, so it keeps 0 and opens nothing.
    writeText(Packaged() / "Scenes" / "Boot.scene",
              R"({"objects": [{"name": "Logic", "components": [{"type": "FormOpeningLogic"}]}]})");
    writeText(Packaged() / "SceneList.json", R"({"scenes": ["Scenes/Boot.scene"]})");
}

void FormFixture::Package(const std::vector<std::pair<std::string, std::string>>& assets) {
    PackageBundles(Packaged(), root_.path(), assets);
}

LForm& FormFixture::Start(const std::vector<std::pair<int, std::string>>& paths) {
    StartFramework();
    LForm& forms = LFrame::Form();
    // The resolver holds its own copy of `paths`, since it is called after Start has returned. An
    // id that is not listed gives empty text.
    forms.ResIdToResPath = FrameFunc<int, std::string>([paths](int id) -> std::string {
        for (const auto& [formId, name] : paths)
            if (formId == id) return name;
        return "";
    });
    // Cleared last, so that entries left by an earlier test or made during startup do not mix with
    // the test's own.
    gJournal.clear();
    return forms;
}

LBase_Form* FormFixture::RunUntilLoaded(int formId, int limit) {
    // The check comes before each frame, so a form that is already live costs none.
    for (int i = 0; i < limit && FormOf(formId) == nullptr; ++i) RunFrame();
    return FormOf(formId);
}

LBase_Form* FormFixture::FormOf(int formId) {
    // The pointer is borrowed from the entry, which keeps ownership, so look the form up again
    // after it may have been closed.
    for (const LForm::FormEntry& entry : LForm::mFormDic)
        if (entry.formId == formId) return entry.form.get();
    return nullptr;
}

bool FormFixture::IsShown(int formId) {
    LBase_Form* form = FormOf(formId);
    if (form == nullptr) return false;
    const engine::CanvasGroup& group = form->canvasGroup();
    // All three must hold; an alpha of 0.5 counts as not shown. A mismatch with the flag fails the
    // test without stopping it, and the flag is what callers get.
    const bool groupShown = group.alpha() == 1.0f && group.interactable && group.blocksRaycasts;
    EXPECT_EQ(groupShown, form->m_IsBehaviourEnable) << "canvas group and flag disagree";
    return form->m_IsBehaviourEnable;
}

std::vector<std::string> FormFixture::JournalOf(const std::string& label) {
    std::vector<std::string> out;
    for (const std::string& entry : gJournal)
        if (entry.starts_with(label + ":")) out.push_back(entry);
    return out;
}

}  // namespace lframe::test

// Test support for the forms: a form that journals its hooks, form templates, and a fixture
// whose packaged data holds a layer table, a first scene with a logic and bundles of forms.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/object/Ref.h"
#include "scenes/LBase_SceneLogic.h"
#include "support/FrameTestSupport.h"
#include "ui/LBase_Form.h"
#include "ui/LForm.h"

namespace engine {
class Canvas;
}

namespace lframe::test {

/// Journals "<label>:<hook>" for every hook: "shop:Init id=0", "shop:Start", "shop:Register on",
/// "shop:Active on", "shop:Tick 0/0", "shop:GoBack", "shop:Destroy".
class JournalForm : public LBase_Form {
public:
    std::string label;

protected:
    void OnFormInit() override;
    void OnFormStart() override;
    void OnRegisterEvent() override;
    void OnBehaviourActive(bool isActive) override;
    void OnFormTick(float tickSecond, float intervalCount) override;
    void OnFormGoBack() override;
    void OnFormDestroy() override;
};

/// A scene logic that shows the form `formId` when it starts (none for 0).
class FormOpeningLogic : public LBase_SceneLogic {
public:
    int formId = 0;

protected:
    void OnSceneLogicStart() override;
};

/// The layer table of the fixture's settings (layerDistance 100, far clip plane 400).
enum Layer : int {
    MainLayer = 10,    ///< sort index 3, "Main"
    WindowLayer = 11,  ///< sort index 2, "Window"
    DialogLayer = 12,  ///< sort index 2, "Dialog" (shares Window's group)
    TipsLayer = 13,    ///< sort index 1, "Tips", held
    TopLayer = 14,     ///< sort index 0, "Top", held
};

/// A form template text: root `name` (a rect on layer UI) with a JournalForm labelled `label`,
/// on `layer`, with conflict rule `conflict`; `extra` adds JSON members to the form's fields.
std::string FormTemplate(const std::string& name, const std::string& label, int layer,
                         int conflict = 0, const std::string& extra = "");

/// Packaged data for the forms: the settings file with the layer table, a first scene "Boot"
/// with a FormOpeningLogic that opens nothing, and bundles built from the given asset files.
class FormFixture : public FrameFixture {
protected:
    FormFixture();

    /// Builds the asset files into the packaged bundles (see BundlePackaging.h).
    void Package(const std::vector<std::pair<std::string, std::string>>& assets);
    /// Starts the framework and maps form ids to asset names through `paths` (id, asset).
    LForm& Start(const std::vector<std::pair<int, std::string>>& paths);
    /// Runs frames until the form of `formId` is live (at most `limit`); the form or nullptr.
    LBase_Form* RunUntilLoaded(int formId, int limit = 30);
    /// The live form of `formId`, or nullptr.
    static LBase_Form* FormOf(int formId);
    /// Whether the form of `formId` is shown (its logic flag and its canvas group).
    static bool IsShown(int formId);
    /// The entries of the journal that start with `label` + ":", in order.
    static std::vector<std::string> JournalOf(const std::string& label);

    std::filesystem::path Packaged() const { return root_.path() / "packaged"; }
};

}  // namespace lframe::test

// Test support for the scene module: a scene logic that journals its hooks, scene files that
// carry it, and a fixture that writes them where the engine finds them.
#pragma once

#include <filesystem>
#include <string>

#include "scenes/LBase_SceneLogic.h"
#include "scenes/LScenes.h"
#include "support/FrameTestSupport.h"
#include "support/TempDir.h"

namespace lframe::test {

/// Journals "<label>:<hook>" for every hook; LoadSceneObjectAsync waits `loadSeconds` of game
/// time (one frame when 0) between "<label>:LoadBegin" and "<label>:LoadEnd".
class JournalLogic : public LBase_SceneLogic {
public:
    std::string label;
    int sceneId = 0;
    float loadSeconds = 0.0f;
    int ticks = 0;
    int logicTicks = 0;
    float lastLogicScale = 0.0f;

    int SceneId() const override { return sceneId; }
    engine::FrameTask LoadSceneObjectAsync() override;

protected:
    void OnSceneLogicInit() override { Record(label + ":Init"); }
    void OnSceneLogicStart() override { Record(label + ":Start"); }
    void OnSceneLogicDestroy() override { Record(label + ":Destroy"); }
    void OnSceneTick(STimeInfo) override { ++ticks; }
    void OnSceneLogicTick(STimeInfo timeInfo) override {
        ++logicTicks;
        lastLogicScale = timeInfo.TickScale;
    }
};

/// A scene file with one object "Logic" carrying a JournalLogic.
std::string LogicSceneText(const std::string& label, int sceneId, float loadSeconds = 0.0f);

/// The direct users of a bundle in the resource module's table; -1 when it is not there.
int BundleUsers(const std::string& bundleName);

/// A frame fixture whose scenes come from the packaged scene list.
class SceneFixture : public FrameFixture {
protected:
    /// Writes packaged/Scenes/<name>.scene and lists the scenes, in this order, in SceneList.json.
    void ListScenes(const std::vector<std::pair<std::string, std::string>>& scenes);
    /// Builds bundles from asset files (path below the asset folder, text) as the packaged
    /// data: the bundles in AssetData/Bundle instead of the demo's, and "File.zip" holding
    /// their BundleMap.json, which the resource start-up unpacks.
    void PackageBundles(const std::vector<std::pair<std::string, std::string>>& assets);

    static LScenes& Scenes() { return LFrame::Scenes(); }
    /// The JournalLogic of the active scene's object "Logic", or nullptr.
    JournalLogic* ActiveLogic() const;
    /// Root object names of the active scene, in order.
    std::vector<std::string> ActiveRoots() const;

    std::filesystem::path Packaged() const { return root_.path() / "packaged"; }
};

}  // namespace lframe::test

/*
 * Gives the scene tests their input and their probes. ListScenes and PackageBundles put scenes on
 * disk, loose or in bundles, and LogicSceneText supplies text whose field names must match those
 * registered for JournalLogic. Once loaded, the logic journals its hooks, while BundleUsers,
 * ActiveLogic and ActiveRoots only read the resource table and the active scene. The files have to
 * be written before the start that reads them.
 */
#include "SceneTestSupport.h"

#include <fmt/format.h>

#include "engine/Engine.h"
#include "engine/assets/ComponentRegistration.h"
#include "engine/object/Scene.h"
#include "resources/LResource.h"
#include "support/BundlePackaging.h"

namespace lframe::test {

ENGINE_COMPONENT(JournalLogic) {
    type.field("label", &JournalLogic::label)
        .field("sceneId", &JournalLogic::sceneId)
        .field("loadSeconds", &JournalLogic::loadSeconds);
}

engine::FrameTask JournalLogic::LoadSceneObjectAsync() {
    Record(label + ":LoadBegin");
    if (loadSeconds > 0.0f) {
        co_await engine::WaitForSeconds{loadSeconds};
    } else {
        // Even without a load time the task suspends once, so LoadBegin and LoadEnd fall in
        // different frames and other hooks can be journalled between them.
        co_await engine::NextFrame{};
    }
    Record(label + ":LoadEnd");
}

std::string LogicSceneText(const std::string& label, int sceneId, float loadSeconds) {
    // Doubled braces are literal ones to fmt. The label is inserted without JSON escaping, so it
    // must not contain quotes or backslashes.
    return fmt::format(R"({{"objects": [{{"name": "Logic", "components": [{{"type": "JournalLogic",
        "fields": {{"label": "{}", "sceneId": {}, "loadSeconds": {}}}}}]}}]}})",
                       label, sceneId, loadSeconds);
}

void SceneFixture::ListScenes(const std::vector<std::pair<std::string, std::string>>& scenes) {
    std::string list = R"({"scenes": [)";
    for (std::size_t i = 0; i < scenes.size(); ++i) {
        writeText(Packaged() / "Scenes" / (scenes[i].first + ".scene"), scenes[i].second);
        list += (i == 0 ? "\"" : ", \"") + std::string("Scenes/") + scenes[i].first + ".scene\"";
    }
    writeText(Packaged() / "SceneList.json", list + "]}");
}

void SceneFixture::PackageBundles(const std::vector<std::pair<std::string, std::string>>& assets) {
    // The qualifier is needed: inside the class the bare name finds this one-argument member and
    // hides the free function.
    test::PackageBundles(Packaged(), root_.path(), assets);
}

int BundleUsers(const std::string& bundleName) {
    const auto& table = LFrame::Resource().mAllAssets;
    auto it = table.find(bundleName);
    return it == table.end() ? -1 : it->second->DependCount;
}

JournalLogic* SceneFixture::ActiveLogic() const {
    for (engine::SceneObject* root : engine_->activeScene().rootObjects())
        if (root->name() == "Logic") return root->getComponent<JournalLogic>();
    return nullptr;
}

std::vector<std::string> SceneFixture::ActiveRoots() const {
    std::vector<std::string> out;
    for (engine::SceneObject* root : engine_->activeScene().rootObjects())
        out.push_back(root->name());
    return out;
}

}  // namespace lframe::test

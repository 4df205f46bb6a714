/*
 * Builds both sides of an asset update on disk, the packaged program and a server folder of
 * published versions, and runs the update in the engine's frame loop. Package and Publish both
 * take their bundles from Build, which runs the command line program. Serve and UseServer write
 * the server's address into the packaged settings, so one of them belongs before the update
 * starts. StartUpdate launches the update as a task, RunUntilEnded runs frames until the shared
 * ended_ flag is set, and the remaining methods read back what the update left.
 */
#include "UpdateFixture.h"

#include <gtest/gtest.h>

#include "engine/assets/TextAsset.h"
#include "engine/object/SceneObject.h"
#include "resources/LResource.h"
#include "settings/LSerialize.h"
#include "support/ChildProcess.h"
#include "update/LVersionUpdate.h"

namespace lframe::test {
namespace {

namespace fs = std::filesystem;

// `ended` has to outlive the task, which is why StartUpdate passes the address of a fixture
// member.
engine::FrameTask awaitToEnd(engine::FrameTask inner, bool* ended) {
    co_await std::move(inner);
    *ended = true;
}

// The output is read to its end before waiting, so the child cannot block on a full pipe. A failed
// assertion leaves only this function; the caller goes on.
void RunCli(const std::vector<std::string>& args) {
    ChildProcess cli(buildProgram("app/lframe"), args, true);
    ASSERT_TRUE(cli.started());
    const std::string output = cli.readAll();
    ASSERT_EQ(cli.wait(), 0) << output;
}

}  // namespace

UpdateFixture::UpdateFixture() {
    fs::remove_all(root_.path() / "packaged/AssetData/Bundle");
    fs::remove(root_.path() / "packaged/File.zip");
    fs::create_directories(server_);
    // Nothing answers here until a test serves or names a server.
    WriteSettings("http://127.0.0.1:9/");
}

// The counter gives each call its own folders: the first uses assets1 and build1, the second
// assets2 and build2.
fs::path UpdateFixture::Build(const Assets& assets) {
    const fs::path dir = root_.path() / ("assets" + std::to_string(++builds_));
    for (const auto& [name, text] : assets) writeText(dir / (name + ".txt"), text);
    const fs::path out = root_.path() / ("build" + std::to_string(builds_));
    RunCli({"bundle", "build", dir.string(), out.string()});
    return out;
}

void UpdateFixture::Package(const Assets& assets) {
    const fs::path out = Build(assets);
    const fs::path packaged = root_.path() / "packaged";
    // fs::copy does not create missing parents of its target.
    fs::create_directories(packaged / "AssetData");
    fs::copy(out / "Bundle", packaged / "AssetData/Bundle", fs::copy_options::recursive);
    fs::copy_file(out / "File.zip", packaged / "File.zip", fs::copy_options::overwrite_existing);
}

void UpdateFixture::Publish(const Assets& assets, const std::string& version) {
    RunCli({"publish", Build(assets).string(), server_.string(), "--version", version});
}

void UpdateFixture::Serve() {
    http_ = std::make_unique<PyHttpServer>(server_);
    WriteSettings(http_->url());
}

void UpdateFixture::UseServer(const std::string& url) {
    WriteSettings(url);
}

// Replaces the whole file. `url` goes into the JSON unescaped, so it must hold no quotes or
// backslashes.
void UpdateFixture::WriteSettings(const std::string& url) {
    writeText(root_.path() / "packaged/AssetData/FrameSetting.json",
              R"({"mVerSionSetting": {"HttpServerAssetRootUrl": ")" + url + R"("}})");
}

bool UpdateFixture::RunUpdate(int limit) {
    StartUpdate();
    return RunUntilEnded(limit);
}

void UpdateFixture::StartUpdate() {
    // Reset before the start, so that an update ending at once is not overwritten.
    ended_ = false;
    auto host = engine::SceneObject::create("UpdateHost")->addComponent<UpdateHost>();
    host->startTask(awaitToEnd(LVersionUpdate::WaitAssetsUpdate(), &ended_));
}

bool UpdateFixture::RunUntilEnded(int limit) {
    for (int i = 0; i < limit && !ended_; ++i) RunFrame();
    return ended_;
}

fs::path UpdateFixture::Persistent(const std::string& name) const {
    return root_.path() / "persistent/AssetData" / name;
}

// Gives the empty text when no text asset has come after at most 50 frames.
std::string UpdateFixture::LoadText(const std::string& assetName) {
    const auto request = LFrame::Resource().LoadAssetAsync(assetName);
    for (int i = 0; i < 50 && request->keepWaiting(); ++i) RunFrame();
    const engine::Ref<engine::TextAsset> text = request->LoadAsset<engine::TextAsset>();
    return text ? text->text() : std::string();
}

std::string UpdateFixture::VersionFile() const {
    const fs::path path = root_.path() / "persistent/VersionCode.json";
    return fs::exists(path) ? readText(path) : std::string();
}

std::shared_ptr<LAssetBundleVersionInfo> UpdateFixture::SavedList() const {
    return LSerialize::LoadFromPath<LAssetBundleVersionInfo>(
        Persistent("File/VersionResList.json").generic_string());
}

fs::path UpdateFixture::Published(const std::string& version, const std::string& name) const {
    return server_ / ("Android_" + version) / name;
}

}  // namespace lframe::test

/*
 * Turns loose files written by a test into real asset bundles and installs them where the
 * framework looks for its packaged data. The Add methods write under assets_, Build runs the
 * lframe program on that folder in a child process, and BuildAndPackage copies the result from
 * out_ into the packaged tree. StartWithBundles does all this and then starts the framework, so
 * assets must be added before it is called. The lookups at the end read the shared resource table
 * and the engine's list of open bundles.
 */
#include "ResourceFixture.h"

#include <algorithm>

#include <gtest/gtest.h>

#include "engine/assets/AssetBundle.h"
#include "engine/assets/ComponentRegistration.h"
#include "support/ChildProcess.h"

namespace lframe::test {

// The strings are the keys used in template data, so "prefabs" and "icon" must match what
// AddTemplate writes.
ENGINE_COMPONENT(Holder) {
    type.field("prefabs", &Holder::prefabs)
        .field("icon", &Holder::icon)
        .field("note", &Holder::note);
}
ENGINE_COMPONENT(PoolItem) {}
ENGINE_COMPONENT(OtherItem) {}

namespace fs = std::filesystem;

ResourceFixture::ResourceFixture() {
    // The demo's packaged bundles are replaced by what each test builds.
    fs::remove_all(root_.path() / "packaged/AssetData/Bundle");
    // Neither remove call fails when its target is absent.
    fs::remove(root_.path() / "packaged/File.zip");
    // The default settings (IsDevelopVersion on: the start-up unpacks the packaged map).
    writeText(root_.path() / "packaged/AssetData/FrameSetting.json", "{}");
}

void ResourceFixture::AddTemplate(const std::string& assetName,
                                  std::initializer_list<std::string> prefabs,
                                  const std::string& icon) {
    // The separator goes before each reference but the first, so two prefabs give two objects with
    // one comma between them and none leaves an empty array.
    std::string refs;
    for (const std::string& prefab : prefabs)
        refs += (refs.empty() ? "" : ", ") + std::string(R"({"asset": ")") + prefab + "\"}";
    std::string fields = R"("prefabs": [)" + refs + "]";
    if (!icon.empty()) fields += R"(, "icon": {"asset": ")" + icon + "\"}";
    // "top/Panel" gives "Panel". Without a slash, rfind returns npos, and npos + 1 wraps to 0, so
    // the whole name is kept.
    const std::string name = assetName.substr(assetName.rfind('/') + 1);
    writeText(assets_ / (assetName + ".template"),
              R"({"root": {"name": ")" + name +
                  R"(", "components": [{"type": "Holder", "fields": {)" + fields + "}}]}}");
}

void ResourceFixture::AddImage(const std::string& assetName) {
    const fs::path target = assets_ / (assetName + ".png");
    // copy_file does not create missing folders, so the asset's folder has to exist first.
    fs::create_directories(target.parent_path());
    fs::copy_file(fs::path(LFRAME_DATA_DIR) / "BundleData/common/Logo.png", target,
                  fs::copy_options::overwrite_existing);
}

void ResourceFixture::AddText(const std::string& assetName, const std::string& text) {
    writeText(assets_ / (assetName + ".txt"), text);
}

bool ResourceFixture::Build() {
    ChildProcess build(buildProgram("app/lframe"),
                       {"bundle", "build", assets_.string(), out_.string()}, true);
    if (!build.started()) return false;
    // The output is read to its end before the wait, since a child blocked on a full pipe would
    // never exit.
    const std::string output = build.readAll();
    const int code = build.wait();
    EXPECT_EQ(code, 0) << output;
    return code == 0;
}

void ResourceFixture::BuildAndPackage() {
    ASSERT_TRUE(Build());
    const fs::path packaged = root_.path() / "packaged";
    // Clearing the old tree first keeps bundles of an earlier build from surviving beside the new
    // ones.
    fs::remove_all(packaged / "AssetData/Bundle");
    fs::create_directories(packaged / "AssetData");
    fs::copy(out_ / "Bundle", packaged / "AssetData/Bundle", fs::copy_options::recursive);
    fs::copy_file(out_ / "File.zip", packaged / "File.zip", fs::copy_options::overwrite_existing);
}

void ResourceFixture::StartWithBundles() {
    BuildAndPackage();
    StartFramework();
    ASSERT_TRUE(Frame().isFrameInitDone);
    ASSERT_TRUE(Resource().mAssetBundleManifest);
    // The start-up's own messages are dropped, so a test can compare the complete list of warnings
    // it caused.
    log_.clear();
}

fs::path ResourceFixture::PackagedBundle(const std::string& name) const {
    return root_.path() / "packaged/AssetData/Bundle" / name;
}

fs::path ResourceFixture::PersistentBundle(const std::string& name) const {
    return root_.path() / "persistent/AssetData/Bundle" / name;
}

std::shared_ptr<LBundleObject> ResourceFixture::Entry(const std::string& bundleName) {
    const auto& table = LFrame::Resource().mAllAssets;
    // find is used so that asking for an unknown name does not add an entry to the table.
    const auto found = table.find(bundleName);
    return found != table.end() ? found->second : nullptr;
}

std::vector<std::string> ResourceFixture::TableNames() {
    std::vector<std::string> names;
    for (const auto& [name, bundle] : LFrame::Resource().mAllAssets) names.push_back(name);
    // Sorting lets a test compare with a fixed list, whatever order the table is walked in.
    std::sort(names.begin(), names.end());
    return names;
}

std::vector<std::string> ResourceFixture::OpenBundles() {
    std::vector<std::string> names;
    for (const engine::AssetBundle* bundle : engine::AssetBundle::openBundles())
        names.push_back(bundle->name());
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace lframe::test

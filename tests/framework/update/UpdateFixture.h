// Test support for the version update: asset folders built with `lframe bundle build`, the
// first build packaged as the app ships it, later builds published with `lframe publish` into a
// folder that Python's http.server serves on loopback.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "engine/object/Behaviour.h"
#include "support/FrameTestSupport.h"
#include "support/PyHttpServer.h"
#include "update/LAssetBundleVersionInfo.h"

namespace lframe::test {

class UpdateHost : public engine::Behaviour {};

/// Text assets by asset name ("ui/Welcome" -> text): one bundle per top-level folder.
using TextAssets = std::map<std::string, std::string>;

class UpdateFixture : public FrameFixture {
protected:
    UpdateFixture();

    using Assets = TextAssets;

    /// Builds `assets` and installs the result as the app's packaged data.
    void Package(const Assets& assets);
    /// Builds `assets` and publishes it as `version` ("1.0.0.1") on the server.
    void Publish(const Assets& assets, const std::string& version);
    /// Starts the server on the published folder; the settings point at it.
    void Serve();
    /// Points the settings at `url` instead (a closed port, a silent server).
    void UseServer(const std::string& url);

    /// Runs the flow on a host object (the framework started) until it ends or `limit` frames
    /// have run; returns whether it ended.
    bool RunUpdate(int limit = 600);
    /// Starts the flow on a host of its own; RunUntilEnded runs it.
    void StartUpdate();
    /// Runs frames until the flow has ended or `limit` frames ran.
    bool RunUntilEnded(int limit);

    /// The file under the persistent asset root ("Bundle/ui.b").
    [[nodiscard]] std::filesystem::path Persistent(const std::string& name) const;
    /// The text of `assetName` as the resource module loads it now; "" when it cannot.
    [[nodiscard]] std::string LoadText(const std::string& assetName);
    /// The device's version file, "" when there is none.
    [[nodiscard]] std::string VersionFile() const;
    /// The device's resource list as saved.
    [[nodiscard]] std::shared_ptr<LAssetBundleVersionInfo> SavedList() const;
    /// Published file of a version: server/<Android_version>/<name>.
    [[nodiscard]] std::filesystem::path Published(const std::string& version,
                                                  const std::string& name) const;

    std::filesystem::path server_ = root_.path() / "server";
    std::unique_ptr<PyHttpServer> http_;
    bool ended_ = false;

private:
    std::filesystem::path Build(const Assets& assets);
    void WriteSettings(const std::string& url);
    int builds_ = 0;
};

}  // namespace lframe::test

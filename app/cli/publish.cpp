// `lframe publish BUILD_DIR SERVER_DIR --version 1.2.0.4 [--platform Android]`: lays out the
// output of `lframe bundle build` as an asset server's version, for any static HTTP server:
//   SERVER_DIR/VersionCode.json                        the version text ("Android_1.2.0.4")
//   SERVER_DIR/Android_1.2.0.4/File/VersionResList.json  the list, with --version as its version
//   SERVER_DIR/Android_1.2.0.4/<filename>              every file the list names
// Earlier versions stay. The version's folder is complete before VersionCode.json names it, so
// a device that reads the new version text always finds the whole version.
//
// Devices update only to a version higher than theirs, so a version that is not higher than
// the announced one is refused unless --force. A folder that is there but not announced (a
// publish killed between its rename and the version file) is finished by a re-run once its
// files are checked against the build; an announced folder is never touched again.
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "Command.h"
#include "Progress.h"
#include "engine/log/Error.h"
#include "settings/LSerialize.h"
#include "tools/LTool_File.h"
#include "tools/LTool_Path.h"
#include "update/LAssetBundleVersionInfo.h"

namespace {

namespace fs = std::filesystem;

struct PublishOptions {
    std::string buildDir;
    std::string serverDir;
    std::string version;
    std::string platform = "Android";
    bool force = false;
};

void fail(const std::string& message) {
    cli::fail("publish", message);
}

void warn(const std::string& message) {
    cli::warn("publish", message);
}

// What the server's VersionCode.json announces.
struct Announced {
    bool present = false;
    std::string text;  // as the file holds it ("Android_1.0.0.2")
    lframe::LVersionInfo version;
};

// False (with the reason printed) when the file is there but holds no version text: devices
// would read it as 0.0.0.0.
bool readAnnounced(const fs::path& server, bool force, Announced& announced) {
    const fs::path file = server / "VersionCode.json";
    std::error_code ec;
    if (!fs::exists(file, ec)) return true;
    announced.text = lframe::LTool_File::ReadAllText(file.generic_string());
    while (!announced.text.empty() &&
           std::isspace(static_cast<unsigned char>(announced.text.back())))
        announced.text.pop_back();
    if (lframe::LVersionInfo::TryParseVersion(announced.text, announced.version)) {
        announced.present = true;
        return true;
    }
    if (force) {
        warn(file.string() + " holds \"" + announced.text + "\", not a version text; replacing it");
        return true;
    }
    fail(file.string() + " holds \"" + announced.text +
         "\", not a version text (devices read it as 0.0.0.0); mend it, or use --force to replace "
         "it");
    return false;
}

// Refuses (false) a version that is not higher than the announced one, unless forced; forced,
// says what the devices already on the announced version will do.
bool allowedOver(const Announced& announced, const lframe::LVersionInfo& version, bool force) {
    if (!announced.present || announced.version.IsOlderThan(version)) return true;
    const std::string requested = version.NumberText();
    const std::string current = announced.version.NumberText();
    if (!force) {
        fail("the version " + requested + " is not higher than the announced " + announced.text +
             "; devices update only to a higher version, so those on " + current +
             " would never take it. Publish a version higher than " + current + ", or use --force");
        return false;
    }
    if (announced.version.IsSameVersion(version)) {
        warn(requested + " is the announced version: devices on " + current +
             " see no new version and keep the content they have, while devices below it get "
             "this build, so one version number will stand for two contents");
    } else {
        warn(requested + " is lower than the announced " + announced.text + ": devices on " +
             current + " keep their content and ignore every version until one higher than " +
             current + " is published; only devices below " + requested +
             " (new installs too) get this build");
    }
    return true;
}

// A folder already there is this build as published: its list is the build's with `version`,
// and every file it names is there with its MD5.
bool folderMatchesBuild(const fs::path& folder, const lframe::LAssetBundleVersionInfo& build) {
    std::shared_ptr<lframe::LAssetBundleVersionInfo> list;
    try {
        list = lframe::LSerialize::LoadFromPath<lframe::LAssetBundleVersionInfo>(
            (folder / "File" / "VersionResList.json").generic_string());
    } catch (...) {
        return false;
    }
    if (!list || !list->mVersion.IsSameVersion(build.mVersion) ||
        list->mUpdateAssetInfoList.size() != build.mUpdateAssetInfoList.size())
        return false;
    for (std::size_t i = 0; i < build.mUpdateAssetInfoList.size(); ++i) {
        const auto& mine = build.mUpdateAssetInfoList[i];
        const auto& theirs = list->mUpdateAssetInfoList[i];
        std::error_code ec;
        if (mine.filename != theirs.filename || mine.md5 != theirs.md5 ||
            !fs::is_regular_file(folder / mine.filename, ec) ||
            lframe::LTool_File::GetFileMD5((folder / mine.filename).generic_string()) != mine.md5)
            return false;
    }
    return true;
}

// Letters and digits alone keep path separators, dots and '_' out of the version's folder name,
// where '_' divides the platform from the number. The cast is needed because isalnum is undefined
// for negative char values.
bool isPlatformName(const std::string& name) {
    if (name.empty()) return false;
    for (const char c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) return false;
    return true;
}

// The build's list, every entry checked against the file it names; null (with the reason
// printed) when the build is not one that can be served.
std::shared_ptr<lframe::LAssetBundleVersionInfo> readBuild(const fs::path& build) {
    const fs::path listPath = build / "File" / "VersionResList.json";
    std::shared_ptr<lframe::LAssetBundleVersionInfo> list;
    try {
        // Two outcomes count as failure: an exception for a file that cannot be understood, and a
        // null pointer, handled below with a hint about the right folder.
        list = lframe::LSerialize::LoadFromPath<lframe::LAssetBundleVersionInfo>(
            listPath.generic_string());
    } catch (...) {
        fail(listPath.string() + " is not a resource list: " +
             engine::describeException(std::current_exception()).summary());
        return nullptr;
    }
    if (!list) {
        fail("no resource list at " + listPath.string() +
             " (is it the output of lframe bundle "
             "build?)");
        return nullptr;
    }
    for (const auto& entry : list->mUpdateAssetInfoList) {
        // The name is checked before it is joined to a path, because stage() uses the same name
        // for its destination: with std::filesystem, joining "/x" to a folder gives just "/x", and
        // ".." parts would also lead out of it.
        if (entry.filename.empty() || entry.filename.find('\\') != std::string::npos ||
            !lframe::LTool_Path::IsSafeFileName(entry.filename)) {
            fail("the list names a file outside the build: \"" + entry.filename + "\"");
            return nullptr;
        }
        const std::string md5 =
            lframe::LTool_File::GetFileMD5((build / entry.filename).generic_string());
        if (md5.empty()) {
            fail("cannot read " + (build / entry.filename).string());
            return nullptr;
        }
        // Both sides come from GetFileMD5, so a plain text comparison is enough. Publishing a
        // changed file would serve contents that do not match the digest in the list.
        if (md5 != entry.md5) {
            fail((build / entry.filename).string() +
                 " changed after the build listed it; build the bundles again");
            return nullptr;
        }
    }
    return list;
}

// Copies the listed files and the list into `staging`.
void stage(const lframe::LAssetBundleVersionInfo& list, const fs::path& build,
           const fs::path& staging) {
    cli::Progress progress("publish", cli::Progress::Unit::Items);
    std::size_t copied = 0;
    for (const auto& entry : list.mUpdateAssetInfoList) {
        progress.update(copied++, list.mUpdateAssetInfoList.size(), entry.filename);
        const fs::path to = staging / entry.filename;
        fs::create_directories(to.parent_path());
        fs::copy_file(build / entry.filename, to, fs::copy_options::overwrite_existing);
    }
    fs::create_directories(staging / "File");
    lframe::LTool_File::WriteAllText((staging / "File" / "VersionResList.json").generic_string(),
                                     list.ToJson(true));
}

void publish(const PublishOptions& options) {
    lframe::LVersionInfo version;
    if (options.version.find('_') != std::string::npos ||
        !lframe::LVersionInfo::TryParseVersion(options.version, version)) {
        fail("the version \"" + options.version + "\" is not four numbers joined by '.'");
        return;
    }
    if (!isPlatformName(options.platform)) {
        fail("the platform \"" + options.platform + "\" is not a name of letters and digits");
        return;
    }
    auto list = readBuild(options.buildDir);
    if (!list) return;
    list->mVersion = version;

    const std::string versionText = options.platform + "_" + version.NumberText();
    const fs::path server(options.serverDir);
    const fs::path folder = server / versionText;
    Announced announced;
    if (!readAnnounced(server, options.force, announced)) return;
    std::error_code ec;
    const bool finishing = fs::exists(folder, ec);
    if (finishing) {
        if (announced.present && announced.version.IsSameVersion(version)) {
            fail(folder.string() +
                 " is already published; devices may be fetching it. Publish a "
                 "higher version instead");
            return;
        }
        // Never rewritten: devices may hold it from an earlier announcement.
        if (!folderMatchesBuild(folder, *list)) {
            fail(folder.string() +
                 " is there but not announced, and its files are not this build's; publish a "
                 "higher version instead");
            return;
        }
    }
    if (!allowedOver(announced, version, options.force)) return;
    const fs::path staging = server / ("." + versionText + ".partial");
    try {
        if (!finishing) {
            fs::remove_all(staging);
            stage(*list, options.buildDir, staging);
            fs::rename(staging, folder);
        }
        lframe::LTool_File::WriteAllText((server / "VersionCode.json").generic_string(),
                                         versionText);
    } catch (const std::exception& e) {
        fs::remove_all(staging, ec);
        fail(e.what());
        return;
    }
    cli::status("published " + versionText + ": " +
                std::to_string(list->mUpdateAssetInfoList.size()) + " files -> " + folder.string() +
                (finishing ? " (the folder was complete; announced it)" : ""));
}

cli::RegisterCommand reg([](CLI::App& app) {
    auto options = std::make_shared<PublishOptions>();
    auto* cmd = app.add_subcommand(
        "publish",
        "Publish the output of `lframe bundle build` as a version of an asset server folder: "
        "VersionCode.json and the version's folder with its resource list and files");
    cmd->add_option("BUILD_DIR", options->buildDir, "The output of lframe bundle build")
        ->required();
    cmd->add_option("SERVER_DIR", options->serverDir, "The folder the asset server serves")
        ->required();
    cmd->add_option("--version", options->version, "The version published (four numbers)")
        ->required()
        ->check(cli::versionNumber());
    cmd->add_option("--platform", options->platform,
                    "The platform whose devices fetch it (the host's --platform)")
        ->capture_default_str()
        ->check(cli::platformName());
    cmd->add_flag("--force", options->force,
                  "Publish even a version that is not higher than the announced one (devices "
                  "on the announced version will ignore it)");
    cmd->callback([options] { publish(*options); });
});

}  // namespace

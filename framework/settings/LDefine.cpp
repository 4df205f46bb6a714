// LDefine: the full-path groups, worked out once from the engine's directories, the render layers
// and the line curve.
#include "settings/LDefine.h"

#include <mutex>

#include "core/FrameLife.h"

#include "engine/log/Log.h"
#include "engine/platform/Application.h"
#include "tools/LTool_Path.h"

namespace lframe {
namespace {

using engine::Application;

// Builds each group of full paths by joining fixed names onto one engine directory, and hands them
// out as references into a single object per group. An accessor reaches that object through
// FixedOnFirstUse, so the first read of any path in a group computes the whole group and later
// reads only return a stored string. The log folder is the exception: its name can change at run
// time, so it lives behind a mutex and its path is joined anew on every call. The layer constants,
// the mask built from them and the curve are independent of the paths.
std::string UnixText(const std::filesystem::path& directory) {
    return LTool_Path::ToUnixPath(directory.generic_string());
}

// Each group's values in the order of its table: the root, then every entry joined from its parent.
// A group's paths are computed once per life, from the directories of its first use, and then
// kept: the next engine's paths come from its own directories.
template <class Paths>
const Paths& FixedOnFirstUse() {
    return FrameLife::State<Paths>();
}

// Members are initialised in declaration order, and each initialiser reads members above it. Keep
// root first and every parent above its children: moving file above assetRoot would join from a
// string not yet constructed.
struct PersistentPaths {
    std::string root = UnixText(Application::persistentDataPath());
    std::string assetRoot = LTool_Path::CombinePath(root, LDefine::DirName::AssetRoot);
    std::string file = LTool_Path::CombinePath(assetRoot, LDefine::DirName::File);
    std::string bundle = LTool_Path::CombinePath(assetRoot, LDefine::DirName::Bundle);
    std::string settingFile = LTool_Path::CombinePath(assetRoot, LDefine::FileName::FrameSetting);
    std::string bundleMapFile = LTool_Path::CombinePath(file, LDefine::FileName::BundleMap);
    std::string versionResListFile =
        LTool_Path::CombinePath(file, LDefine::FileName::VersionResList);
    // Joined from root, not assetRoot, as are the zip and the preferences file below: with root
    // "/data" this gives "/data/VersionCode.json", while the settings file is
    // "/data/AssetData/FrameSetting.json". Replacing the AssetData folder therefore leaves these
    // three alone.
    std::string versionCodeFile = LTool_Path::CombinePath(root, LDefine::FileName::VersionCode);
    std::string fileZip = LTool_Path::CombinePath(root, "File.zip");
    std::string prefsDataFile = LTool_Path::CombinePath(root, LDefine::FileName::PrefsData);
};

struct StreamPaths {
    std::string root = UnixText(Application::packagedDataPath());
    std::string assetRoot = LTool_Path::CombinePath(root, LDefine::DirName::AssetRoot);
    std::string file = LTool_Path::CombinePath(assetRoot, LDefine::DirName::File);
    std::string bundle = LTool_Path::CombinePath(assetRoot, LDefine::DirName::Bundle);
    std::string settingFile = LTool_Path::CombinePath(assetRoot, LDefine::FileName::FrameSetting);
    std::string fileZip = LTool_Path::CombinePath(root, "File.zip");
};

// Here the version code file hangs from develop, so everything except root itself stays inside
// _Developer. BuildPaths queries the working directory separately, at its own first use.
struct ProjectPaths {
    std::string root = UnixText(Application::workingDirectory());
    std::string develop = LTool_Path::CombinePath(root, "_Developer");
    std::string assetRoot = LTool_Path::CombinePath(develop, LDefine::DirName::AssetRoot);
    std::string bundle = LTool_Path::CombinePath(assetRoot, LDefine::DirName::Bundle);
    std::string file = LTool_Path::CombinePath(assetRoot, LDefine::DirName::File);
    std::string settingFile = LTool_Path::CombinePath(assetRoot, LDefine::FileName::FrameSetting);
    std::string bundleMapFile = LTool_Path::CombinePath(file, LDefine::FileName::BundleMap);
    std::string versionCodeFile = LTool_Path::CombinePath(develop, LDefine::FileName::VersionCode);
    std::string versionResListFile =
        LTool_Path::CombinePath(file, LDefine::FileName::VersionResList);
};

struct BuildPaths {
    std::string root = UnixText(Application::workingDirectory());
    std::string bin = LTool_Path::CombinePath(root, "_Bin");
    // GetPlayerPath is relative to bin and already holds a subfolder, so root "/work" gives
    // "/work/_Bin/Android/Game.apk".
    std::string player = LTool_Path::CombinePath(bin, LDefine::FullPath::Build::GetPlayerPath());
};

// Only the root is kept. A log path stored here would freeze the folder name at first use and
// ignore a later SetGameLogFolder.
struct TemporaryPaths {
    std::string root = UnixText(Application::cachePath());
};

constexpr const char* kDefaultGameLogFolder = "GameLog";

// The log folder's name, handed in by the settings record as it loads.
struct GameLogFolder {
    std::mutex mutex;
    std::string name = kDefaultGameLogFolder;
};

GameLogFolder& LogFolder() {
    return FrameLife::State<GameLogFolder>();
}

}  // namespace

// The returned reference points into the group's static object, so callers may keep it while the
// program runs. The same holds for every accessor below that returns a reference.
const std::string& LDefine::FullPath::Persistent::AssetRoot() {
    return FixedOnFirstUse<PersistentPaths>().assetRoot;
}
const std::string& LDefine::FullPath::Persistent::File() {
    return FixedOnFirstUse<PersistentPaths>().file;
}
const std::string& LDefine::FullPath::Persistent::Bundle() {
    return FixedOnFirstUse<PersistentPaths>().bundle;
}
const std::string& LDefine::FullPath::Persistent::SettingFilePath() {
    return FixedOnFirstUse<PersistentPaths>().settingFile;
}
const std::string& LDefine::FullPath::Persistent::BundleMapFilePath() {
    return FixedOnFirstUse<PersistentPaths>().bundleMapFile;
}
const std::string& LDefine::FullPath::Persistent::VersionResListFilePath() {
    return FixedOnFirstUse<PersistentPaths>().versionResListFile;
}
const std::string& LDefine::FullPath::Persistent::VersionCodeFilePath() {
    return FixedOnFirstUse<PersistentPaths>().versionCodeFile;
}
const std::string& LDefine::FullPath::Persistent::FileZipFilePath() {
    return FixedOnFirstUse<PersistentPaths>().fileZip;
}
const std::string& LDefine::FullPath::Persistent::PrefsDataFilePath() {
    return FixedOnFirstUse<PersistentPaths>().prefsDataFile;
}

const std::string& LDefine::FullPath::Stream::AssetRoot() {
    return FixedOnFirstUse<StreamPaths>().assetRoot;
}
const std::string& LDefine::FullPath::Stream::File() {
    return FixedOnFirstUse<StreamPaths>().file;
}
const std::string& LDefine::FullPath::Stream::Bundle() {
    return FixedOnFirstUse<StreamPaths>().bundle;
}
const std::string& LDefine::FullPath::Stream::SettingFilePath() {
    return FixedOnFirstUse<StreamPaths>().settingFile;
}
const std::string& LDefine::FullPath::Stream::FileZipFilePath() {
    return FixedOnFirstUse<StreamPaths>().fileZip;
}

const std::string& LDefine::FullPath::Project::Develop() {
    return FixedOnFirstUse<ProjectPaths>().develop;
}
const std::string& LDefine::FullPath::Project::AssetRoot() {
    return FixedOnFirstUse<ProjectPaths>().assetRoot;
}
const std::string& LDefine::FullPath::Project::Bundle() {
    return FixedOnFirstUse<ProjectPaths>().bundle;
}
const std::string& LDefine::FullPath::Project::File() {
    return FixedOnFirstUse<ProjectPaths>().file;
}
const std::string& LDefine::FullPath::Project::SettingFilePath() {
    return FixedOnFirstUse<ProjectPaths>().settingFile;
}
const std::string& LDefine::FullPath::Project::BundleMapFilePath() {
    return FixedOnFirstUse<ProjectPaths>().bundleMapFile;
}
const std::string& LDefine::FullPath::Project::VersionCodeFilePath() {
    return FixedOnFirstUse<ProjectPaths>().versionCodeFile;
}
const std::string& LDefine::FullPath::Project::VersionResListFilePath() {
    return FixedOnFirstUse<ProjectPaths>().versionResListFile;
}

const std::string& LDefine::FullPath::Build::Bin() {
    return FixedOnFirstUse<BuildPaths>().bin;
}
const std::string& LDefine::FullPath::Build::Player() {
    return FixedOnFirstUse<BuildPaths>().player;
}

const std::string& LDefine::FullPath::Temporary::Root() {
    return FixedOnFirstUse<TemporaryPaths>().root;
}
// Returns a new string, not a reference, because the name may be replaced as soon as the lock is
// released. Root() does not take this mutex, so calling it under the lock cannot deadlock.
std::string LDefine::FullPath::Temporary::GameLog() {
    std::lock_guard lock(LogFolder().mutex);
    return LTool_Path::CombinePath(Root(), LogFolder().name);
}

void LDefine::FullPath::Temporary::SetGameLogFolder(std::string folderName) {
    // The name comes from a settings file: it may only name a folder below the cache directory.
    if (folderName.empty() || !LTool_Path::IsSafeFileName(folderName)) {
        engine::Log::warning(
            "The log folder \"{0}\" of the settings is not a folder name below the cache "
            "directory; the log goes to {1}",
            folderName, kDefaultGameLogFolder);
        folderName = kDefaultGameLogFolder;
    }
    std::lock_guard lock(LogFolder().mutex);
    LogFolder().name = std::move(folderName);
}

// Members in numbering order: the LEnum counter runs on from the last one made.
const LDefine::LLayers LDefine::LLayers::Default{"Default", 0};
const LDefine::LLayers LDefine::LLayers::TransparentFX{"TransparentFX", 1};
const LDefine::LLayers LDefine::LLayers::IgnoreRaycast{"IgnoreRaycast", 2};
const LDefine::LLayers LDefine::LLayers::Empty_3{"Empty_3", 3};
const LDefine::LLayers LDefine::LLayers::Water{"Water", 4};
const LDefine::LLayers LDefine::LLayers::UI{"UI", 5};
const LDefine::LLayers LDefine::LLayers::Empty_6{"Empty_6", 6};
// The value jumps from 6 to 32, so a member added after this one without its own number would
// continue past the layer range.
const LDefine::LLayers LDefine::LLayers::Layers_End{"Layers_End", 32};

int LDefine::LLayers::SetMaskLayer(std::span<const LLayers> layers) noexcept {
    unsigned mask = 0;
    // The & 31 keeps the shift below the width of unsigned, since shifting by 32 would be
    // undefined. Water and UI give 16 | 32 = 48; a repeated layer changes nothing, and an empty
    // span yields 0.
    for (const LLayers& layer : layers) mask |= 1u << (static_cast<unsigned>(layer.Value()) & 31u);
    // Layer 31 sets the sign bit and makes the result negative, so test a mask against 0 with !=,
    // not >.
    return static_cast<int>(mask);
}

// Constructed during static initialisation, so static initialisers in other source files must not
// read it.
const LDefine::Curve::AnimationCurve LDefine::Curve::line =
    engine::AnimationCurve::easeInOut(0.0f, 0.0f, 1.0f, 1.0f);

}  // namespace lframe

// LDefine: the full-path groups, worked out once from the engine's directories, the render layers
// and the curve evaluation.
#include "settings/LDefine.h"

#include <algorithm>

#include "engine/Application.h"
#include "settings/LSetting.h"
#include "tools/LTool_Path.h"

namespace lframe {
namespace {

using engine::Application;

std::string UnixText(const std::filesystem::path& directory) { return LTool_Path::ToUnixPath(directory.generic_string()); }

// Each group's values in the order of its table: the root, then every entry joined from its parent.
struct PersistentPaths {
    std::string root = UnixText(Application::persistentDataPath());
    std::string assetRoot = LTool_Path::CombinePath(root, LDefine::DirName::AssetRoot);
    std::string file = LTool_Path::CombinePath(assetRoot, LDefine::DirName::File);
    std::string bundle = LTool_Path::CombinePath(assetRoot, LDefine::DirName::Bundle);
    std::string settingFile = LTool_Path::CombinePath(assetRoot, LDefine::FileName::FrameSetting);
    std::string bundleMapFile = LTool_Path::CombinePath(file, LDefine::FileName::BundleMap);
    std::string versionResListFile = LTool_Path::CombinePath(file, LDefine::FileName::VersionResList);
    std::string versionCodeFile = LTool_Path::CombinePath(root, LDefine::FileName::VersionCode);
    std::string fileZip = LTool_Path::CombinePath(root, "File.zip");
    std::string prefsDataFile = LTool_Path::CombinePath(root, LDefine::FileName::PrefsData);

    static const PersistentPaths& get() {
        static const PersistentPaths paths;
        return paths;
    }
};

struct StreamPaths {
    std::string root = UnixText(Application::packagedDataPath());
    std::string assetRoot = LTool_Path::CombinePath(root, LDefine::DirName::AssetRoot);
    std::string file = LTool_Path::CombinePath(assetRoot, LDefine::DirName::File);
    std::string bundle = LTool_Path::CombinePath(assetRoot, LDefine::DirName::Bundle);
    std::string settingFile = LTool_Path::CombinePath(assetRoot, LDefine::FileName::FrameSetting);
    std::string fileZip = LTool_Path::CombinePath(root, "File.zip");

    static const StreamPaths& get() {
        static const StreamPaths paths;
        return paths;
    }
};

struct ProjectPaths {
    std::string root = UnixText(Application::workingDirectory());
    std::string develop = LTool_Path::CombinePath(root, "_Developer");
    std::string assetRoot = LTool_Path::CombinePath(develop, LDefine::DirName::AssetRoot);
    std::string bundle = LTool_Path::CombinePath(assetRoot, LDefine::DirName::Bundle);
    std::string file = LTool_Path::CombinePath(assetRoot, LDefine::DirName::File);
    std::string settingFile = LTool_Path::CombinePath(assetRoot, LDefine::FileName::FrameSetting);
    std::string bundleMapFile = LTool_Path::CombinePath(file, LDefine::FileName::BundleMap);
    std::string versionCodeFile = LTool_Path::CombinePath(develop, LDefine::FileName::VersionCode);
    std::string versionResListFile = LTool_Path::CombinePath(file, LDefine::FileName::VersionResList);

    static const ProjectPaths& get() {
        static const ProjectPaths paths;
        return paths;
    }
};

struct BuildPaths {
    std::string root = UnixText(Application::workingDirectory());
    std::string bin = LTool_Path::CombinePath(root, "_Bin");
    std::string player = LTool_Path::CombinePath(bin, LDefine::FullPath::Build::GetPlayerPath());

    static const BuildPaths& get() {
        static const BuildPaths paths;
        return paths;
    }
};

struct TemporaryPaths {
    std::string root = UnixText(Application::cachePath());
    // Loads the settings record when nothing has yet.
    std::string gameLog = LTool_Path::CombinePath(root, LSetting::Common()->AppGameLogPath);

    static const TemporaryPaths& get() {
        static const TemporaryPaths paths;
        return paths;
    }
};

float Hermite(const LDefine::Curve::Keyframe& a, const LDefine::Curve::Keyframe& b, float time) noexcept {
    const float span = b.time - a.time;
    if (span <= 0.0f) return b.value;
    const float t = (time - a.time) / span;
    const float t2 = t * t;
    const float t3 = t2 * t;
    return (2 * t3 - 3 * t2 + 1) * a.value + (t3 - 2 * t2 + t) * span * a.outTangent + (-2 * t3 + 3 * t2) * b.value +
           (t3 - t2) * span * b.inTangent;
}

}  // namespace

const std::string& LDefine::FullPath::Persistent::AssetRoot() { return PersistentPaths::get().assetRoot; }
const std::string& LDefine::FullPath::Persistent::File() { return PersistentPaths::get().file; }
const std::string& LDefine::FullPath::Persistent::Bundle() { return PersistentPaths::get().bundle; }
const std::string& LDefine::FullPath::Persistent::SettingFilePath() { return PersistentPaths::get().settingFile; }
const std::string& LDefine::FullPath::Persistent::BundleMapFilePath() { return PersistentPaths::get().bundleMapFile; }
const std::string& LDefine::FullPath::Persistent::VersionResListFilePath() {
    return PersistentPaths::get().versionResListFile;
}
const std::string& LDefine::FullPath::Persistent::VersionCodeFilePath() { return PersistentPaths::get().versionCodeFile; }
const std::string& LDefine::FullPath::Persistent::FileZipFilePath() { return PersistentPaths::get().fileZip; }
const std::string& LDefine::FullPath::Persistent::PrefsDataFilePath() { return PersistentPaths::get().prefsDataFile; }

const std::string& LDefine::FullPath::Stream::AssetRoot() { return StreamPaths::get().assetRoot; }
const std::string& LDefine::FullPath::Stream::File() { return StreamPaths::get().file; }
const std::string& LDefine::FullPath::Stream::Bundle() { return StreamPaths::get().bundle; }
const std::string& LDefine::FullPath::Stream::SettingFilePath() { return StreamPaths::get().settingFile; }
const std::string& LDefine::FullPath::Stream::FileZipFilePath() { return StreamPaths::get().fileZip; }

const std::string& LDefine::FullPath::Project::Develop() { return ProjectPaths::get().develop; }
const std::string& LDefine::FullPath::Project::AssetRoot() { return ProjectPaths::get().assetRoot; }
const std::string& LDefine::FullPath::Project::Bundle() { return ProjectPaths::get().bundle; }
const std::string& LDefine::FullPath::Project::File() { return ProjectPaths::get().file; }
const std::string& LDefine::FullPath::Project::SettingFilePath() { return ProjectPaths::get().settingFile; }
const std::string& LDefine::FullPath::Project::BundleMapFilePath() { return ProjectPaths::get().bundleMapFile; }
const std::string& LDefine::FullPath::Project::VersionCodeFilePath() { return ProjectPaths::get().versionCodeFile; }
const std::string& LDefine::FullPath::Project::VersionResListFilePath() { return ProjectPaths::get().versionResListFile; }

const std::string& LDefine::FullPath::Build::Bin() { return BuildPaths::get().bin; }
const std::string& LDefine::FullPath::Build::Player() { return BuildPaths::get().player; }

const std::string& LDefine::FullPath::Temporary::Root() { return TemporaryPaths::get().root; }
const std::string& LDefine::FullPath::Temporary::GameLog() { return TemporaryPaths::get().gameLog; }

std::string LDefine::AssetsPath::Bundle() { return LSetting::Assets()->BundleAssetPath; }
std::string LDefine::AssetsPath::Scenes() { return LSetting::Assets()->ScenesPath; }
std::string LDefine::AssetsPath::File() { return LSetting::Assets()->FilePath; }
std::string LDefine::AssetsPath::PackedSprite() { return LSetting::Assets()->PackedSprite; }
std::string LDefine::AssetsPath::ArtAssets() { return LSetting::Assets()->ArtAssetPath; }
std::string LDefine::AssetsPath::ObsoleteAssets() { return LSetting::Assets()->ObsoleteAssetPath; }

// Members in numbering order: the LEnum counter runs on from the last one made.
const LDefine::LLayers LDefine::LLayers::Default{"Default", 0};
const LDefine::LLayers LDefine::LLayers::TransparentFX{"TransparentFX", 1};
const LDefine::LLayers LDefine::LLayers::IgnoreRaycast{"IgnoreRaycast", 2};
const LDefine::LLayers LDefine::LLayers::Empty_3{"Empty_3", 3};
const LDefine::LLayers LDefine::LLayers::Water{"Water", 4};
const LDefine::LLayers LDefine::LLayers::UI{"UI", 5};
const LDefine::LLayers LDefine::LLayers::Empty_6{"Empty_6", 6};
const LDefine::LLayers LDefine::LLayers::Layers_End{"Layers_End", 32};

int LDefine::LLayers::SetMaskLayer(std::span<const LLayers> layers) noexcept {
    unsigned mask = 0;
    for (const LLayers& layer : layers) mask |= 1u << (static_cast<unsigned>(layer.Value()) & 31u);
    return static_cast<int>(mask);
}

const LDefine::Curve::AnimationCurve LDefine::Curve::line{{Keyframe{0.0f, 0.0f}, Keyframe{1.0f, 1.0f}}};

float LDefine::Curve::AnimationCurve::Evaluate(float time) const noexcept {
    if (keys.empty()) return 0.0f;
    if (time <= keys.front().time) return keys.front().value;
    if (time >= keys.back().time) return keys.back().value;
    const auto next = std::upper_bound(keys.begin(), keys.end(), time,
                                       [](float t, const Keyframe& key) { return t < key.time; });
    return Hermite(*(next - 1), *next, time);
}

}  // namespace lframe

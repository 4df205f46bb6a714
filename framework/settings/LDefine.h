// LDefine: the framework's fixed names — directory and file names, the full paths of every
// framework file, file extensions and their groups, render layers and the other constants.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <vector>

#include "engine/media/AnimationCurve.h"
#include "tools/LEnum.h"
#include "update/RequestResultCode.h"

namespace lframe {

/// Fixed names, grouped by topic. The full-path groups are worked out from the engine's
/// directories (engine::Application) the first time anything of the group is read, and stay
/// fixed from then on; every other member is a constant.
///
/// \code
///   const std::string& map = lframe::LDefine::FullPath::Persistent::BundleMapFilePath();
///   //   <persistent>/AssetData/File/BundleMap.json
///   int mask = lframe::LDefine::LLayers::SetMaskLayer({lframe::LDefine::LLayers::UI,
///                                                      lframe::LDefine::LLayers::Water});  // 48
/// \endcode
class LDefine {
public:
    struct DirName {
        inline static const std::string AssetRoot = "AssetData";
        inline static const std::string File = "File";
        inline static const std::string Bundle = "Bundle";
    };

    struct FileName {
        inline static const std::string FrameSetting = "FrameSetting.json";
        inline static const std::string BundleMap = "BundleMap.json";
        inline static const std::string VersionCode = "VersionCode.json";
        inline static const std::string VersionResList = "VersionResList.json";
        inline static const std::string PrefsData = "PrefsData.json";
    };

    struct FullPath {
        /// The writable tree under the persistent data directory P.
        class Persistent {
        public:
            static const std::string& AssetRoot();          ///< P/AssetData
            static const std::string& File();               ///< P/AssetData/File
            static const std::string& Bundle();             ///< P/AssetData/Bundle
            static const std::string& SettingFilePath();    ///< P/AssetData/FrameSetting.json
            static const std::string& BundleMapFilePath();  ///< P/AssetData/File/BundleMap.json
            static const std::string&
            VersionResListFilePath();  ///< P/AssetData/File/VersionResList.json
            static const std::string& VersionCodeFilePath();  ///< P/VersionCode.json (at the root)
            static const std::string& FileZipFilePath();      ///< P/File.zip
            static const std::string& PrefsDataFilePath();    ///< P/PrefsData.json
        };

        /// The read-only tree in the app package S; read through web-request downloads only.
        class Stream {
        public:
            static const std::string& AssetRoot();        ///< S/AssetData
            static const std::string& File();             ///< S/AssetData/File
            static const std::string& Bundle();           ///< S/AssetData/Bundle
            static const std::string& SettingFilePath();  ///< S/AssetData/FrameSetting.json
            static const std::string& FileZipFilePath();  ///< S/File.zip
        };

        /// The authoring working copy under the working directory R.
        class Project {
        public:
            static const std::string& Develop();    ///< R/_Developer
            static const std::string& AssetRoot();  ///< R/_Developer/AssetData
            static const std::string& Bundle();     ///< R/_Developer/AssetData/Bundle
            static const std::string& File();       ///< R/_Developer/AssetData/File
            static const std::string&
            SettingFilePath();  ///< R/_Developer/AssetData/FrameSetting.json
            static const std::string&
            BundleMapFilePath();  ///< R/_Developer/AssetData/File/BundleMap.json
            static const std::string& VersionCodeFilePath();  ///< R/_Developer/VersionCode.json
            static const std::string&
            VersionResListFilePath();  ///< R/_Developer/AssetData/File/VersionResList.json
        };

        /// Build output under the working directory R.
        class Build {
        public:
            static const std::string& Bin();     ///< R/_Bin
            static const std::string& Player();  ///< R/_Bin/Android/Game.apk
            /// The player's path relative to Bin: "Android/Game.apk".
            static std::string GetPlayerPath() { return "Android/Game.apk"; }
        };

        /// The cache directory C.
        class Temporary {
        public:
            static const std::string& Root();  ///< C
            /// C/<log folder>, the log files' folder. The folder name is the settings'
            /// Common.AppGameLogPath, which the settings record hands in whenever it is loaded
            /// (SetGameLogFolder); until then, its default "GameLog". Reading the path never
            /// loads the settings.
            static std::string GameLog();
            /// A name that is empty, absolute or climbs out with ".." is refused with a warning,
            /// and the default "GameLog" is used instead.
            static void SetGameLogFolder(std::string folderName);
        };
    };

    /// Asset paths inside the project, each starting with "Assets": views of LSetting::Assets(),
    /// which they load on first use. They are defined with the settings record (LSetting.cpp), so
    /// that these fixed names never include the settings, which are built on them.
    struct AssetsPath {
        inline static const std::string Root = "Assets";
        static std::string Bundle();          ///< Assets.BundleAssetPath
        static std::string Scenes();          ///< Assets.ScenesPath
        static std::string File();            ///< Assets.FilePath
        static std::string PackedSprite();    ///< Assets.PackedSprite
        static std::string ArtAssets();       ///< Assets.ArtAssetPath
        static std::string ObsoleteAssets();  ///< Assets.ObsoleteAssetPath
    };

    struct FileExtension {
        inline static const std::string meta = ".meta";
        inline static const std::string cs = ".cs";
        inline static const std::string js = ".js";
        inline static const std::string mp3 = ".mp3";
        inline static const std::string ogg = ".ogg";
        inline static const std::string wav = ".wav";
        inline static const std::string anim = ".anim";
        inline static const std::string png = ".png";
        inline static const std::string tga = ".tga";
        inline static const std::string jpg = ".jpg";
        inline static const std::string tif = ".tif";
        inline static const std::string tiff = ".tiff";
        inline static const std::string renderTexture = ".renderTexture";
        inline static const std::string lua = ".lua";
        inline static const std::string txt = ".txt";
        inline static const std::string bytes = ".bytes";
        inline static const std::string bundle = ".b";
        inline static const std::string manifest = ".manifest";
        inline static const std::string exr = ".exr";
        inline static const std::string controller = ".controller";
        inline static const std::string overridecontroller = ".overrideController";
        inline static const std::string shader = ".shader";
        inline static const std::string ttf = ".TTF";
        inline static const std::string dds = ".dds";
        inline static const std::string fbx = ".fbx";
        inline static const std::string obj = ".obj";
        inline static const std::string asset = ".asset";
        inline static const std::string mat = ".mat";
        inline static const std::string psd = ".psd";
        inline static const std::string bmp = ".bmp";
        inline static const std::string svn = ".svn";
        inline static const std::string zip = ".zip";
        inline static const std::string log = ".log";
        inline static const std::string json = ".json";
        /// The engine's own files: object templates, scenes and exported asset packages.
        inline static const std::string objectTemplate = ".template";
        inline static const std::string scene = ".scene";
        inline static const std::string package = ".package";

        inline static const std::vector<std::string> AssetExtensisons = {anim,
                                                                         mp3,
                                                                         ogg,
                                                                         wav,
                                                                         png,
                                                                         tga,
                                                                         jpg,
                                                                         tif,
                                                                         tiff,
                                                                         renderTexture,
                                                                         objectTemplate,
                                                                         scene,
                                                                         lua,
                                                                         exr,
                                                                         controller,
                                                                         overridecontroller,
                                                                         fbx,
                                                                         obj,
                                                                         asset,
                                                                         mat,
                                                                         shader,
                                                                         psd,
                                                                         bmp,
                                                                         ttf,
                                                                         json};
        inline static const std::vector<std::string> Files = {lua, txt, bytes, json};
        inline static const std::vector<std::string> Sounds = {mp3, ogg, wav};
        inline static const std::vector<std::string> Models = {fbx, obj};
        inline static const std::vector<std::string> Textures = {png, tga,  jpg,
                                                                 tif, tiff, renderTexture};
        inline static const std::vector<std::string> NoIncludeDependExtensisons = {cs, js, dds};
        inline static const std::vector<std::string> ExportExtensisons = {json, lua, bundle};
    };

    /// Render layers 0-31 (and the end marker 32), as LEnum members.
    class LLayers : public LEnum {
    public:
        using LEnum::LEnum;

        static const LLayers Default;        // 0
        static const LLayers TransparentFX;  // 1
        static const LLayers IgnoreRaycast;  // 2
        static const LLayers Empty_3;        // 3
        static const LLayers Water;          // 4
        static const LLayers UI;             // 5
        static const LLayers Empty_6;        // 6
        static const LLayers Layers_End;     // 32

        /// A mask with bit (value & 31) set for each layer: so Layers_End sets bit 0.
        [[nodiscard]] static int SetMaskLayer(std::span<const LLayers> layers) noexcept;
        [[nodiscard]] static int SetMaskLayer(std::initializer_list<LLayers> layers) noexcept {
            return SetMaskLayer(std::span<const LLayers>(layers.begin(), layers.size()));
        }
    };

    struct Common {
        static constexpr int InvalidTid = 0;
        static constexpr int InvalidValue = 0;
        inline static const std::string StringEmpty;
    };

    struct CameraDepth {
        static constexpr int WorldSpaceUI = 99;
        static constexpr int UI = 100;
    };

    /// The result codes of the framework's wait condition objects (also lframe::RequestResultCode).
    using RequestResultCode = lframe::RequestResultCode;

    /// The steps of the version update flow.
    enum class VersionStep : int {
        First = 0,
        GetVersionFile = 1,
        GetVersionListFile = 2,
        ConfrimUpdate = 3,
        UpdateResource = 4,
        UncompressResource = 5,  ///< declared; the flow never enters it
        VersionDone = 6,
    };

    /// The load states of the scene module.
    enum class SCENE_LOAD_STATE_T : int {
        SceneLoadingInterim = 0,  ///< also the state before any load
        SceneLoading = 1,
        SceneLoaded = 2,
        PreLoadBySceneId = 3,  ///< declared; never set
        LoadingNext = 4,       ///< declared; never set
        PreLoadByLogic = 5,    ///< declared; never set
    };

    /// Patterns for PCRE2 (or std::regex: they use nothing beyond ECMAScript).
    struct Regex {
        /// Letters, digits and underscore only.
        inline static const std::string NO_SIGN = "^[A-Za-z0-9_]*$";
        /// An upper-case letter followed by 2 to 20 letters, digits or underscores.
        inline static const std::string OBJ_NAME = "^[A-Z][A-Za-z0-9_]{2,20}$";
    };

    struct Curve {
        /// The engine's animation curves (engine/media/AnimationCurve.h).
        using Keyframe = engine::Keyframe;
        using AnimationCurve = engine::AnimationCurve;

        /// From (0, 0) to (1, 1), both tangents flat: an ease in and out over one unit.
        static const AnimationCurve line;
    };
};

}  // namespace lframe

// Scene management: loading scene files by name, unloading scenes, the active scene, and the
// callbacks that report both.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/frame/AsyncOperation.h"
#include "engine/frame/CallbackList.h"
#include "engine/object/detail/ObjectRuntime.h"
#include "engine/scenes/LoadSceneMode.h"
#include "engine/scenes/SceneLoadOperation.h"

namespace engine {

class AssetFolder;
class FrameLoop;
class Scene;

namespace detail {
struct PendingSceneLoad;
}

/// The engine's scenes (Engine::sceneManager()): the loaded scenes, the active one (where new
/// objects go), the kept-alive scene and the template store; loading scene files by name and
/// unloading scenes, with two callbacks any number of subscribers may take.
///
/// Where a scene named "Level2" comes from, in this order:
/// 1. a scene file "Level2.scene" in an open resource bundle (AssetBundle::findScene; the first
///    open bundle that has one);
/// 2. the packaged build's scene list: the file "SceneList.json" in the packaged data directory,
///    `{"scenes": ["Scenes/Launch.scene", "Scenes/Level2.scene"]}`, naming scene files below that
///    directory in order; a scene's name is its file name without extension. It is read once
///    when the engine starts, and the first scene it names is opened by the engine itself
///    (single mode) right after the start-up hooks, before the first frame, so game code finds
///    it loaded and active in its first frame;
/// 3. in development mode (Application::isAuthoring()) only, the project's asset folder
///    (assetFolder(), by default Application::appDataPath() / "BundleData"): the first file
///    "Level2.scene" found below it, in path order.
/// Asset references in a listed scene file are looked up among the open bundles, then as loose
/// files below the packaged data directory (`{"asset": "Images/Splash"}` is the file
/// "Images/Splash.png", or another extension of the asset kinds, there; loaded once and kept
/// until the engine ends), so that the first scene can show pictures before any bundle is
/// open; in a bundle's or the asset folder's scene, as for their other assets.
///
/// The order of a load, which code may rely on:
/// 1. loadSceneAsync() answers at once; the load is done in phase Completions of a later frame
///    (never the frame that asked), loads finishing in the order they were asked for;
/// 2. the scene's objects are created: their created callbacks run now, and objects made by those
///    callbacks go into the scene being loaded;
/// 3. single mode only: every other loaded scene (the kept-alive one excepted) is unloaded at
///    once, its objects destroyed, and the new scene becomes the active scene, which raises the
///    active-scene-changed callback;
/// 4. the scene-loaded callback runs (scene, mode);
/// 5. the operation reports done: awaiting frame tasks resume in phase Tasks of the same frame.
/// An unload asked with unloadSceneAsync() ends at the end of the frame (phase EndOfFrame, after
/// the deferred destroys): when the scene was the active one, another loaded scene becomes active
/// first, then the scene's objects are destroyed (destroyed callbacks run), the scene reads as
/// unloaded, the active-scene-changed callback runs when the active scene changed, and the
/// operation reports done. Every change of the active scene, by whatever cause, raises
/// active-scene-changed (previous, new) once; during it the previous scene may already read as
/// unloaded. A scene made with createScene() does not raise scene-loaded.
///
/// Failures log and answer neutrally: a scene no source has, a file that cannot be read or does
/// not load (bad JSON, unknown component types...) complete the operation with an error (logged)
/// and change nothing; unloading the only loaded scene, or one that is not loaded, is refused
/// with an error (nullptr) and the scene stays; a scene that is not loaded, the kept-alive scene
/// and the template store cannot be made active (false, logged). Main thread only; scene-list
/// files are read on an engine worker.
///
/// \code
///   auto& scenes = engine::Engine::instance().sceneManager();
///   scenes.addSceneLoaded([&](engine::Scene& scene, engine::LoadSceneMode) {
///       scenes.setActiveScene(scene);
///   });
///   scenes.addActiveSceneChanged([&](engine::Scene& previous, engine::Scene&) {
///       if (previous.isLoaded()) scenes.unloadSceneAsync(previous);
///   });
///   auto load = scenes.loadSceneAsync("Level2");   // additive
///   co_await *load;                                 // in a frame task; Level2 is active now
/// \endcode
class SceneManager final : private SceneDirectory {
public:
    /// Called after a loaded scene's objects were created, with the mode it was loaded in.
    using SceneLoaded = std::function<void(Scene& scene, LoadSceneMode mode)>;
    /// Called when another scene becomes the active one, with the one before and the new one.
    using ActiveSceneChanged = std::function<void(Scene& previous, Scene& next)>;
    /// Names an added callback for its remove function.
    using CallbackId = std::uint64_t;

    /// The packaged build's scene list, in the packaged data directory.
    static constexpr std::string_view kSceneListFile = "SceneList.json";
    /// The extension of scene files.
    static constexpr std::string_view kSceneExtension = ".scene";

    /// One entry of the packaged build's scene list.
    struct ListedScene {
        std::string name;            ///< the file name without extension
        std::filesystem::path file;  ///< the file, below the packaged data directory
    };

    /// Made by the engine; there is one per engine. It gives `objects` the scenes new objects go
    /// to for as long as it exists.
    SceneManager(FrameLoop& loop, ObjectRuntime& objects);
    ~SceneManager();
    SceneManager(const SceneManager&) = delete;
    SceneManager& operator=(const SceneManager&) = delete;

    /// The running engine's (Engine::sceneManager()), or nullptr.
    [[nodiscard]] static SceneManager* current() noexcept;

    /// Where objects made without a parent go.
    [[nodiscard]] Scene& activeScene() noexcept { return *active_; }
    /// Makes a loaded scene the active one (raising active-scene-changed when it changes). False
    /// (logged as an error) for a scene that is not loaded, the kept-alive scene and the template
    /// store.
    bool setActiveScene(Scene& scene);
    /// The scene that survives every scene change (objects made with keepAliveAcrossScenes()); it
    /// is one of scenes() but never active.
    [[nodiscard]] Scene& keptAliveScene() noexcept override { return *keptAlive_; }
    /// Object templates live here, outside every scene; it is not one of scenes().
    [[nodiscard]] Scene& templateScene() noexcept override { return *templates_; }
    /// The active scene, or while a scene's objects are being created, that scene.
    [[nodiscard]] Scene& sceneForNewObjects() noexcept override {
        return building_ != nullptr ? *building_ : *active_;
    }

    /// Every loaded scene, the kept-alive one included, in the order they were made.
    [[nodiscard]] const std::vector<std::unique_ptr<Scene>>& scenes() const noexcept {
        return scenes_;
    }
    /// Loaded scenes other than the kept-alive one.
    [[nodiscard]] std::size_t loadedSceneCount() const noexcept;
    /// The first loaded scene of that name, or nullptr.
    [[nodiscard]] Scene* findScene(std::string_view name) const noexcept;

    /// A new, empty, loaded scene (not active; no scene-loaded callback). Names need not be
    /// unique.
    Scene& createScene(std::string name);

    /// Starts loading the scene named `sceneName` (see the class documentation for where it is
    /// looked for and the order of what follows).
    std::shared_ptr<SceneLoadOperation> loadSceneAsync(
        std::string_view sceneName, LoadSceneMode mode = LoadSceneMode::Additive);
    /// Starts unloading `scene`; it ends at the end of this frame. Asking again for a scene whose
    /// unload is under way answers the same operation. nullptr (logged as an error) for the only
    /// loaded scene, a scene that is not loaded, the kept-alive scene and the template store.
    std::shared_ptr<AsyncOperation> unloadSceneAsync(Scene& scene);
    /// Unloads `scene` now, whatever else is loaded (tools and tests): its objects are destroyed
    /// before this returns; when it was active another loaded scene, or a new empty one named
    /// "Main", becomes active. The kept-alive scene and the template store stay.
    void unloadScene(Scene& scene);

    /// The packaged build's scene list, as read when the engine started.
    [[nodiscard]] const std::vector<ListedScene>& sceneList() const noexcept { return list_; }
    /// The development-mode asset folder.
    [[nodiscard]] const std::filesystem::path& assetFolder() const noexcept { return folderRoot_; }
    /// Where authoring loads look for scene files after the bundles and the scene list; the folder
    /// is read afresh on the next load. A folder that does not exist makes those loads fail, with
    /// the usual scene-not-found error.
    void setAssetFolder(std::filesystem::path root);

    /// Calls `callback` after each scene load (loadSceneAsync) has created the scene's objects,
    /// from the next load on; an exception escaping it is logged and the next callback still runs.
    CallbackId addSceneLoaded(SceneLoaded callback) { return loaded_.add(std::move(callback)); }
    /// The callback is no longer called; an unknown id does nothing.
    void removeSceneLoaded(CallbackId id) { loaded_.remove(id); }
    /// Calls `callback` each time the active scene changes (setActiveScene, a Single load,
    /// unloading the active scene); an exception escaping it is logged and the next callback still
    /// runs.
    CallbackId addActiveSceneChanged(ActiveSceneChanged callback) {
        return activeChanged_.add(std::move(callback));
    }
    /// The callback is no longer called; an unknown id does nothing.
    void removeActiveSceneChanged(CallbackId id) { activeChanged_.remove(id); }

    /// Does nothing. Code written for a collected runtime forces a full collection at scene
    /// changes; here memory is given back as objects are released, so there is nothing to
    /// collect. Call it where that collection belongs: the place stays visible.
    static void collectGarbage() noexcept {}

private:
    friend class Engine;

    // Driven by the engine.
    void start();
    void deliverLoads();
    void finishUnloads();
    void releaseUnloaded();
    void clearPending();

    struct PendingUnload {
        Scene* scene;
        std::shared_ptr<AsyncOperation> operation;
    };

    void resolve(detail::PendingSceneLoad& load);
    void finishLoad(detail::PendingSceneLoad& load);
    bool build(detail::PendingSceneLoad& load, Scene& scene, std::string& error);
    void fail(detail::PendingSceneLoad& load, std::string error);
    void endUnload(Scene& scene);
    void changeActive(Scene& next);
    /// Another loaded scene to make active when `leaving` goes: one not being unloaded first.
    [[nodiscard]] Scene* successorOf(const Scene& leaving) const noexcept;
    [[nodiscard]] bool isUnloading(const Scene& scene) const noexcept;
    AssetFolder& folder();
    /// The packaged data directory as a loose asset folder, for the listed scenes' references.
    AssetFolder& packagedFolder();

    FrameLoop& loop_;
    ObjectRuntime& objects_;
    std::vector<std::unique_ptr<Scene>> scenes_;
    Scene* active_ = nullptr;
    Scene* keptAlive_ = nullptr;
    Scene* building_ = nullptr;
    std::unique_ptr<Scene> templates_;
    int nextHandle_ = 1;
    // Unloaded this frame: kept until the end of the frame so callbacks may still read them.
    std::vector<std::unique_ptr<Scene>> unloaded_;

    std::deque<std::unique_ptr<detail::PendingSceneLoad>> loads_;
    std::vector<PendingUnload> unloads_;

    std::vector<ListedScene> list_;
    std::filesystem::path folderRoot_;
    std::unique_ptr<AssetFolder> folder_;
    std::unique_ptr<AssetFolder> packaged_;

    CallbackList<Scene&, LoadSceneMode> loaded_;
    CallbackList<Scene&, Scene&> activeChanged_;
};

}  // namespace engine

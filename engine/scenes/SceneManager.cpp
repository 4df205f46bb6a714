// The scene manager: the scene list, loads delivered at phase Completions, unloads ended at the
// end of the frame, and the active scene.
#include "engine/scenes/SceneManager.h"

#include <algorithm>

#include "engine/assets/AssetBundle.h"
#include "engine/assets/AssetFolder.h"
#include "engine/assets/detail/BundleResolver.h"
#include "engine/assets/detail/ComponentPreparation.h"
#include "engine/assets/detail/ObjectFileJson.h"
#include "engine/frame/FrameLoop.h"
#include "engine/log/Log.h"
#include "engine/object/Scene.h"
#include "engine/object/SceneObject.h"
#include "engine/object/detail/Lifecycle.h"
#include "engine/platform/Application.h"
#include "engine/scenes/detail/SceneSources.h"

namespace engine {
namespace {

/// Points new objects at a scene while its objects are being created.
class BuildingScope {
public:
    // Keeps the former target, so a nested scope hands back to the outer scene and the outermost
    // one restores null, which makes sceneForNewObjects() answer the active scene again.
    BuildingScope(Scene*& slot, Scene& scene) : slot_(slot), previous_(slot) { slot_ = &scene; }
    // Restoring in the destructor covers each return path of build(), the failing ones included.
    ~BuildingScope() { slot_ = previous_; }
    BuildingScope(const BuildingScope&) = delete;
    BuildingScope& operator=(const BuildingScope&) = delete;

private:
    Scene*& slot_;
    Scene* previous_;
};

// Backs current(). The manager constructed last takes it over.
SceneManager* gCurrent = nullptr;

}  // namespace

SceneManager::SceneManager(FrameLoop& loop, ObjectRuntime& objects)
    : loop_(loop), objects_(objects) {
    // Handles count up from 1: KeptAlive gets 1, Main 2 and Templates 3. The first two go into
    // scenes_; the template store stays outside it, so findScene(), loadedSceneCount() and a
    // Single load do not see it.
    keptAlive_ = &createScene("KeptAlive");
    active_ = &createScene("Main");
    templates_ = std::make_unique<Scene>("Templates", nextHandle_++);
    templates_->holdsTemplates_ = true;
    // Registered only once the three scenes exist, because the SceneDirectory answers dereference
    // their pointers.
    objects_.setScenes(this);
    gCurrent = this;
}

SceneManager::~SceneManager() {
    // A manager constructed later may have replaced this one; its registration must survive.
    if (gCurrent == this) gCurrent = nullptr;
    objects_.setScenes(nullptr);
}

SceneManager* SceneManager::current() noexcept {
    return gCurrent;
}

std::size_t SceneManager::loadedSceneCount() const noexcept {
    return static_cast<std::size_t>(std::count_if(
        scenes_.begin(), scenes_.end(), [this](const auto& s) { return s.get() != keptAlive_; }));
}

Scene* SceneManager::findScene(std::string_view name) const noexcept {
    for (const auto& scene : scenes_)
        if (scene.get() != keptAlive_ && scene->name() == name) return scene.get();
    return nullptr;
}

Scene& SceneManager::createScene(std::string name) {
    // Each Scene has its own allocation, so active_, keptAlive_ and references held by callers
    // stay valid when the vector grows.
    scenes_.push_back(std::make_unique<Scene>(std::move(name), nextHandle_++));
    return *scenes_.back();
}

bool SceneManager::setActiveScene(Scene& scene) {
    if (!scene.isLoaded() || &scene == keptAlive_ || scene.holdsTemplates()) {
        Log::error("The scene {0} cannot be made the active scene: {1}", scene.name(),
                   !scene.isLoaded()      ? "it is not loaded"
                   : &scene == keptAlive_ ? "it holds the objects kept alive across scenes"
                                          : "it is the template store");
        return false;
    }
    if (&scene != active_) changeActive(scene);
    return true;
}

void SceneManager::changeActive(Scene& next) {
    Scene& previous = *active_;
    // Set before the callbacks run, so activeScene() already answers the new scene inside them.
    // The caller has checked that the scene really changes.
    active_ = &next;
    activeChanged_.invokeGuarded(previous, next);
}

void SceneManager::setAssetFolder(std::filesystem::path root) {
    folderRoot_ = std::move(root);
    // Drops the folder built for the old root; folder() builds one for the new root when it is
    // next needed.
    folder_.reset();
}

AssetFolder& SceneManager::folder() {
    if (!folder_) folder_ = std::make_unique<AssetFolder>(folderRoot_);
    return *folder_;
}

AssetFolder& SceneManager::packagedFolder() {
    if (!packaged_) packaged_ = std::make_unique<AssetFolder>(Application::packagedDataPath());
    return *packaged_;
}

// Loading ------------------------------------------------------------------------------------

std::shared_ptr<SceneLoadOperation> SceneManager::loadSceneAsync(std::string_view sceneName,
                                                                 LoadSceneMode mode) {
    auto load = std::make_unique<detail::PendingSceneLoad>();
    load->operation = std::make_shared<SceneLoadOperation>(std::string(sceneName), mode);
    load->requestFrame = loop_.time().frameCount;
    // A failure found here is only stored in the load. The caller still gets an operation, and
    // finishLoad() reports the error in a later frame.
    resolve(*load);
    if (load->ready()) load->operation->setProgress(0.9f);
    auto operation = load->operation;
    loads_.push_back(std::move(load));
    return operation;
}

// Tries the sources in order and returns at the first hit, leaving the load with an asset, a file
// being read, or an error text.
void SceneManager::resolve(detail::PendingSceneLoad& load) {
    const std::string& name = load.operation->sceneName();
    if (name.empty()) {
        load.error = "a scene needs a name";
        return;
    }
    if (Ref<SceneAsset> asset = AssetBundle::findScene(name)) {
        load.asset = asset;
        load.fromAsset = true;
        return;
    }
    auto listed = std::find_if(list_.begin(), list_.end(),
                               [&](const ListedScene& s) { return s.name == name; });
    if (listed != list_.end()) {
        auto read = std::make_shared<detail::SceneFileRead>();
        read->file = Application::packagedDataPath() / listed->file;
        read->displayName = listed->file.generic_string();
        load.file = read;
        detail::knowComponentPreparations();
        // The tasks share ownership of the read, so it outlives the load if clearPending() drops
        // that first. The ready flag is set through the main-thread queue, after run() has
        // returned, so deliverLoads() does not take up a half-read file.
        loop_.workers().run([read, &queue = loop_.mainThreadQueue()] {
            read->run();
            queue.post([read] { read->ready = true; });
        });
        return;
    }
    if (Application::isAuthoring()) {
        const std::filesystem::path file = detail::findSceneFile(folderRoot_, name);
        if (!file.empty()) {
            // Turns the path into an asset name: with root /game/BundleData,
            // /game/BundleData/Levels/Level2.scene becomes "Levels/Level2". The extension is
            // passed separately, so that only a scene file can match.
            std::filesystem::path asset = file.lexically_relative(folderRoot_);
            asset.replace_extension();
            const std::string_view extension = kSceneExtension;
            load.asset = refCast<SceneAsset>(folder().loadAsset(
                asset.generic_string(), std::span<const std::string_view>(&extension, 1)));
            load.fromAsset = true;
            if (!load.asset) load.error = file.generic_string() + " does not load";
            return;
        }
        load.error =
            "no open bundle holds it, the scene list does not name it and the asset "
            "folder " +
            folderRoot_.generic_string() + " has no " + name + ".scene";
        return;
    }
    load.error = "no open bundle holds it and the scene list does not name it";
}

void SceneManager::deliverLoads() {
    // A load asked for in frame 10 is finished in frame 11 at the earliest. The same test ends
    // this loop: loads that callbacks request during the pass carry the current frame number and
    // wait.
    const std::int64_t frame = loop_.time().frameCount;
    // In the order asked for: a load still reading its file holds back the ones behind it.
    while (!loads_.empty() && loads_.front()->requestFrame < frame && loads_.front()->ready()) {
        // Taken off the queue before it is finished, because the callbacks run by finishLoad() may
        // queue further loads.
        std::unique_ptr<detail::PendingSceneLoad> load = std::move(loads_.front());
        loads_.pop_front();
        finishLoad(*load);
    }
}

void SceneManager::fail(detail::PendingSceneLoad& load, std::string error) {
    SceneLoadOperation& operation = *load.operation;
    Log::error("The scene {0} cannot be loaded: {1}", operation.sceneName(), error);
    // Stored before complete(), so that succeeded() is false from the moment the operation is
    // done.
    operation.error_ = std::move(error);
    operation.complete();
}

bool SceneManager::build(detail::PendingSceneLoad& load, Scene& scene, std::string& error) {
    BuildingScope scope(building_, scene);
    if (load.fromAsset) {
        // The asset was found when the load was asked for, but the reference can have gone empty
        // in the frames since.
        if (!load.asset) {
            error = "its bundle was unloaded before the load ended";
            return false;
        }
        const Result<void> loaded = load.asset->loadInto(scene);
        if (!loaded) error = loaded.error();
        return loaded.ok();
    }
    detail::ListedSceneResolver assets(packagedFolder());
    return detail::readSceneJson(load.file->document, scene,
                                 {load.file->displayName, &assets, false}, &error);
}

void SceneManager::finishLoad(detail::PendingSceneLoad& load) {
    // Errors known by now return before a scene is created, so scenes_ is left untouched.
    if (!load.error.empty()) return fail(load, load.error);
    if (load.file && !load.file->error.empty()) return fail(load, load.file->error);
    SceneLoadOperation& operation = *load.operation;
    Scene& scene = createScene(operation.sceneName());
    std::string error;
    if (!build(load, scene, error)) {
        // The reader leaves nothing behind, so the scene goes as it came: without callbacks.
        std::erase_if(scenes_, [&](const auto& s) { return s.get() == &scene; });
        return fail(load, error.empty() ? "its file does not load" : error);
    }
    if (operation.mode() == LoadSceneMode::Single) {
        // One change of the active scene, straight to the new one; the old active scene's memory
        // stays until the end of the frame, so the callback can still read it.
        Scene& previous = *active_;
        // Switched before the unloads, so endUnload() finds none of the others active and neither
        // picks a successor nor raises a callback of its own.
        active_ = &scene;
        // Collected first because endUnload() erases from scenes_, which would invalidate a loop
        // over it.
        std::vector<Scene*> others;
        for (const auto& s : scenes_)
            if (s.get() != keptAlive_ && s.get() != &scene) others.push_back(s.get());
        for (Scene* other : others) endUnload(*other);
        // The two are equal when a created callback already made the new scene active; that change
        // has been announced.
        if (&previous != &scene) activeChanged_.invokeGuarded(previous, scene);
    }
    // Set before the callbacks and complete(), so both subscribers and awaiting tasks can read the
    // scene from the operation.
    operation.scene_ = Ref<Scene>(scene);
    loaded_.invokeGuarded(scene, operation.mode());
    operation.complete();
}

void SceneManager::start() {
    list_ = detail::readSceneList(Application::packagedDataPath());
    if (folderRoot_.empty()) folderRoot_ = Application::appDataPath() / "BundleData";
    // Without a list, the empty "Main" from the constructor stays the active scene; otherwise the
    // Single load below replaces it.
    if (list_.empty()) return;
    // The first listed scene is there before the first frame: read and built now.
    const ListedScene& first = list_.front();
    detail::PendingSceneLoad load;
    load.operation = std::make_shared<SceneLoadOperation>(first.name, LoadSceneMode::Single);
    load.file = std::make_shared<detail::SceneFileRead>();
    load.file->file = Application::packagedDataPath() / first.file;
    load.file->displayName = first.file.generic_string();
    // Reads on this thread and bypasses the queue, so neither a worker nor a later frame is
    // involved.
    load.file->run();
    load.file->ready = true;
    finishLoad(load);
    if (load.operation->succeeded())
        Log::info("Opened the first scene {0} of the scene list", first.name);
}

// Unloading ----------------------------------------------------------------------------------

bool SceneManager::isUnloading(const Scene& scene) const noexcept {
    return std::any_of(unloads_.begin(), unloads_.end(),
                       [&](const PendingUnload& u) { return u.scene == &scene; });
}

// With A leaving, B being unloaded and C not, this answers C. If C is being unloaded too it
// answers B, and null when no other scene is left.
Scene* SceneManager::successorOf(const Scene& leaving) const noexcept {
    Scene* fallback = nullptr;
    for (const auto& s : scenes_) {
        if (s.get() == &leaving || s.get() == keptAlive_) continue;
        if (!isUnloading(*s)) return s.get();
        if (fallback == nullptr) fallback = s.get();
    }
    return fallback;
}

std::shared_ptr<AsyncOperation> SceneManager::unloadSceneAsync(Scene& scene) {
    // Checked before the refusals, so repeating an accepted request is not mistaken for unloading
    // the last scene.
    for (const PendingUnload& u : unloads_)
        if (u.scene == &scene) return u.operation;
    const char* refusal = nullptr;
    if (!scene.isLoaded()) {
        refusal = "it is not loaded";
    } else if (&scene == keptAlive_) {
        refusal = "it holds the objects kept alive across scenes";
    } else if (scene.holdsTemplates()) {
        refusal = "it is the template store";
    } else {
        // Scenes already on their way out do not count: with A and B loaded, unloading A is
        // accepted and then B is refused in the same frame.
        const bool another = std::any_of(scenes_.begin(), scenes_.end(), [&](const auto& s) {
            return s.get() != &scene && s.get() != keptAlive_ && !isUnloading(*s);
        });
        if (!another) refusal = "it is the only loaded scene";
    }
    if (refusal != nullptr) {
        Log::error("The scene {0} cannot be unloaded: {1}", scene.name(), refusal);
        return nullptr;
    }
    auto operation = std::make_shared<AsyncOperation>();
    unloads_.push_back({&scene, operation});
    return operation;
}

void SceneManager::finishUnloads() {
    // Unloads asked for by the callbacks of these ones end in this same pass.
    while (!unloads_.empty()) {
        PendingUnload unload = unloads_.front();
        // Removed before endUnload(), which then finds no pending entry, so the operation is
        // completed once, by this loop.
        unloads_.erase(unloads_.begin());
        endUnload(*unload.scene);
        unload.operation->complete();
    }
}

void SceneManager::endUnload(Scene& scene) {
    // An unload under way for it ends with this one.
    std::shared_ptr<AsyncOperation> pending;
    auto asked = std::find_if(unloads_.begin(), unloads_.end(),
                              [&](const PendingUnload& u) { return u.scene == &scene; });
    if (asked != unloads_.end()) {
        pending = asked->operation;
        unloads_.erase(asked);
    }
    Scene* previous = active_;
    if (active_ == &scene) {
        Scene* next = successorOf(scene);
        // The successor is chosen before any object is destroyed, so activeScene() does not answer
        // the dying scene during destroyed callbacks.
        active_ = next != nullptr ? next : &createScene("Main");
    }
    // Taken out of the scene first: destroying the roots one by one from the front of its list
    // would move the rest of the list each time.
    const std::vector<SceneObject*> roots = scene.takeRoots();
    for (SceneObject* root : roots) Lifecycle::destroyNow(*root);
    // Roots that destroyed callbacks made meanwhile go too.
    while (!scene.rootObjects().empty()) Lifecycle::destroyNow(*scene.rootObjects().back());
    scene.markUnloaded();
    // Looked up only now, because the destroyed callbacks may have added or removed scenes.
    auto it = std::find_if(scenes_.begin(), scenes_.end(),
                           [&](const auto& s) { return s.get() == &scene; });
    if (it != scenes_.end()) {
        // Moved instead of freed: the callback below still receives the old scene by reference,
        // and it may be this one.
        unloaded_.push_back(std::move(*it));
        scenes_.erase(it);
    }
    if (previous != active_) activeChanged_.invokeGuarded(*previous, *active_);
    if (pending) pending->complete();
}

void SceneManager::unloadScene(Scene& scene) {
    // Returns silently, unlike unloadSceneAsync(), and accepts the last loaded scene, for which
    // endUnload() makes a new "Main".
    if (&scene == keptAlive_ || scene.holdsTemplates() || !scene.isLoaded()) return;
    endUnload(scene);
}

void SceneManager::releaseUnloaded() {
    // Frees the scenes themselves; references and pointers to them kept from callbacks dangle from
    // here on.
    unloaded_.clear();
}

void SceneManager::clearPending() {
    // The operations are dropped without complete(), so a holder does not see them become done.
    loads_.clear();
    unloads_.clear();
}

}  // namespace engine

// LFrame: the frame root. It owns every framework module, runs the start-up sequence and ticks
// the modules every frame.
#pragma once

#include <type_traits>
#include <typeindex>
#include <typeinfo>

#include "core/FrameAction.h"
#include "core/LBase_Module.h"
#include "core/LBehaviour.h"
#include "core/LOrderDictionary.h"
#include "core/TypeName.h"
#include "engine/object/FrameTask.h"
#include "engine/object/Ref.h"
#include "engine/object/SceneObject.h"

namespace lframe {

// The modules the frame root hands out; each is declared in its own folder.
class LAudio;
class LCamera;
class LDownload;
class LForm;
class LInput;
class LObjectPool;
class LResource;
class LScenes;
class LTime;

/// The one frame root, on the kept-alive scene object "LFrame" that the start-up hook
/// `OnRuntimeInitialize` creates before the first scene loads.
///
/// Modules are created by type on first request, each on a child object named after its type
/// ("LTime", "LResource"...), and last until the app ends. Before its first frame the root runs
/// its start-up task; once that has started every module (`isFrameInitDone`), the root ticks
/// them every frame in creation order with the frame's game-time record, and starts any module
/// created later inside the request.
///
/// One life per frame root. The frame root lives as long as its engine's run: the start-up hook
/// makes it, the engine's shutdown destroys it (saving the preferences). Everything the framework
/// keeps for the process — these static fields, the modules' shared maps, the cached records,
/// the singletons, the pools, the paths — lasts exactly that life and is let go when the engine
/// is destroyed (core/FrameLife.h names the little that outlives it), so a second engine in the
/// same process starts a fresh framework with its own directories and none of the first run's
/// records, preferences, subscribers, forms or update state. How this meets the rules of the
/// frame root:
/// - `mInstance` is set when the component is created and never cleared while its frame root
///   lives; once the root is destroyed it reads absent, and the end of the life empties it for
///   the next root.
/// - `ReStartGame` is a restart inside the life: it cleans the game state up (CleanUp) and starts
///   the scene logic again, but keeps the modules, the records (cleaned up, never removed) and the
///   subscribers. Only the end of the engine ends a life.
/// - Singletons are never replaced or released while the life lasts: in an app the engine lasts
///   until the program ends, so neither are they; a test or a tool that runs several engines in
///   turn gets new ones for each engine.
///
/// \code
///   lframe::LFrame::OnStartGame += lframe::FrameAction<>([] { ShowTitleScreen(); });
///   auto& time = lframe::LFrame::Time();
///   auto& quests = lframe::LFrame::GetModule<LQuests>();   // created and started on first use
/// \endcode
class LFrame : public LBehaviour {
public:
    /// The frame root; set when its component is created, never cleared while it lives. Reads
    /// absent before the start-up hook has run and once the root is destroyed.
    static inline engine::Ref<LFrame> mInstance;

    /// Raised once when the start-up task has started every module.
    static inline FrameAction<> OnFrameInitDone;
    /// Raised once, right after OnFrameInitDone.
    static inline FrameAction<> OnStartGame;
    /// The settings' UseFrame switch, copied at start-up.
    static inline bool IsUseFrame = false;

    /// Every module by its concrete type, in creation order: the order of start and of ticking.
    /// Read-only for game code.
    LOrderDictionary<std::type_index, engine::Ref<LBase_Module>> m_Modules{8};
    /// True once the start-up task has started every module; until then nothing is ticked.
    bool isFrameInitDone = false;

    /// The engine's start-up hook: creates the kept-alive object "LFrame" with its LFrame
    /// component, whose creation sets mInstance before this returns.
    static void OnRuntimeInitialize();

    /// The registered module of type T, created (and, once the framework has started, started)
    /// on first request. Throws engine::DeadReferenceError when there is no frame root.
    template <class T>
    static T& GetModule() {
        static_assert(std::is_base_of_v<LBase_Module, T>, "modules derive from LBase_Module");
        LFrame& frame = *mInstance;
        engine::Ref<LBase_Module> module;
        if (frame.m_Modules.TryGetValue(std::type_index(typeid(T)), module))
            return static_cast<T&>(*module);
        return frame.CreateModule<T>();
    }

    /// Makes a T on a new child object of "LFrame" named after T and registers it. It does not
    /// look for an existing module: for a type already registered the new one stays
    /// unregistered and is never ticked (GetModule keeps answering the first).
    template <class T>
    T& CreateModule() {
        static_assert(std::is_base_of_v<LBase_Module, T>, "modules derive from LBase_Module");
        engine::Ref<engine::SceneObject> object =
            engine::SceneObject::create(SimpleTypeName<T>(), &sceneObject());
        T& module = *object->addComponent<T>();
        m_Modules.Add(std::type_index(typeid(T)), engine::Ref<LBase_Module>(&module));
        if (isFrameInitDone) module.StartLogic();
        return module;
    }

    /// The time module.
    static LTime& Time();
    /// The scene module.
    static LScenes& Scenes();
    /// The audio module: sounds and music by audio id.
    static LAudio& Audio();
    static LDownload& Download();
    /// The resource module: bundles, asset requests and the bundle manifest.
    static LResource& Resource();
    /// The object pool module.
    static LObjectPool& ObjectPool();
    /// The camera module.
    static LCamera& Camera();
    /// The form module.
    static LForm& Form();
    /// The input module; the start-up task creates it just before it starts every module.
    static LInput& Input();

    /// Releases the game state held by scenes, modules and data records: the scene module
    /// unloads its scenes (the only loaded scene stays: the engine refuses to unload it), every
    /// module cleans up in creation order, then every data record, and the preferences are saved.
    void CleanUp();
    /// CleanUp, then the current scene's logic starts again (StartSceneLogic).
    static void ReStartGame();
    /// Replaces the scenes by a new empty one, "EmptyScene".
    static void CleanUp_Force();
    /// Lets every module clean up for a scene change, in creation order.
    static void CleanUpOnSceneChange();
    /// Asks the platform to end the app.
    static void QuitApplication();

protected:
    void OnLogicInit() override;
    void OnLogicStart() override;
    void OnLogicDestroy() override;
    /// The per-frame module tick.
    void onUpdate() override;

private:
    engine::FrameTask BeforeGameStart();
};

}  // namespace lframe

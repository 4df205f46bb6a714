// Forward declarations of the engine's public types, one folder per block: include this instead
// of a facility's header where a name is only referred to (pointers, references, parameters),
// so that a header of yours does not pull in the engine's.
//
// \code
//   #include "engine/Fwd.h"
//   class Minimap {
//   public:
//       void follow(engine::Ref<engine::SceneObject> target);
//       void draw(const engine::FrameTime& time, engine::Color tint);
//   };
// \endcode
#pragma once

namespace engine {

// object/: scene objects, components and their lifetime.
class Object;
template <class T>
class Ref;
class Component;
class Behaviour;
class SceneObject;
class Transform;
class Scene;
enum class Space : int;
template <class... Required>
struct RequiredComponents;

// frame/: the engine, the frame's phases and systems, time, frame tasks, threads.
class Engine;
struct EngineConfig;
class EngineSystem;
enum class FramePhase : int;
class Clock;
class RealClock;
class ManualClock;
struct FrameTime;
class Time;
class FrameTask;
class FrameTaskHandle;
class WaitCondition;
class AsyncOperation;
class MainThreadQueue;
class WorkerPool;

// log/: the engine log, stack traces and the engine's exceptions.
class Log;
class LogMessage;
enum class LogType : int;
class LogCapture;
class StackTrace;
struct StackFrame;
class Error;
class DeadReferenceError;

// platform/: the app's directories and services, preferences, files, random numbers, screen.
struct AppConfig;
class Application;
class PlayerPrefs;
class Random;
class Screen;

// data/: JSON records and zip archives.
class JsonPath;
class JsonError;
class ZipWriter;
class ZipReader;
class ZipEntryReader;
class ZipError;

// net/: web requests and pings.
class WebRequest;
class Ping;
class PingBackend;

// render/: colours, rectangles and lights.
struct Color;
struct Rect;
class Light;
enum class LightType : int;
enum class LightBakeMode : int;

// assets/: the component registry, templates and scenes, cloning, assets and bundles.
enum class FieldKind : int;
class ComponentField;
class ComponentOperation;
class ComponentType;
class ComponentRegistry;
template <class T>
class ComponentTypeBuilder;
struct PersistentCall;
class EventBase;
template <class... Args>
class Event;
class AssetResolver;
struct ObjectFileOptions;
class Asset;
class Texture;
class Sprite;
class TextAsset;
class SceneAsset;
class BundleManifest;
struct AssetTypeInfo;
struct LoadedAsset;
struct AssetSource;
class AssetBundle;
class BundleOpenOperation;
class AssetFolder;
struct BundleBuildOptions;
struct BundleBuildReport;

// media/: animation curves.
struct Keyframe;
class AnimationCurve;

}  // namespace engine

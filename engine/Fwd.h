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

// platform/: the app's directories and services, preferences, files, random numbers.
struct AppConfig;
class Application;
class PlayerPrefs;
class Random;
struct AtomicWriteOptions;
class AtomicFileWriter;

// data/: JSON records and zip archives.
class JsonPath;
class JsonError;
class ZipWriter;
class ZipReader;
class ZipEntryReader;
class ZipError;
class ZipExtraction;
class ZipWriteError;

// net/: web requests and pings.
class WebRequest;
class FileDownload;
class Ping;
class PingBackend;

// render/: colours and lights.
struct Color;
class Light;
enum class LightType : int;
enum class LightBakeMode : int;

// media/: animation curves.
struct Keyframe;
class AnimationCurve;

}  // namespace engine

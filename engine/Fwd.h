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

// data/: JSON records and zip archives.
class JsonPath;
class JsonError;
class ZipWriter;
class ZipReader;
class ZipEntryReader;
class ZipError;

// net/: web requests, pings, FTP requests and TCP connections.
class WebRequest;
class Ping;
class PingBackend;
class FtpRequest;
struct FtpResponse;
class FtpError;
class FtpUploadStream;
class TcpSocket;
class SocketError;

// render/: colours and lights.
struct Color;
class Light;
enum class LightType : int;
enum class LightBakeMode : int;

// media/: animation curves.
struct Keyframe;
class AnimationCurve;

// services/: the analytics and social network services, and secrets the host reads.
class Analytics;
struct AnalyticsConfig;
class AnalyticsService;
class AnalyticsReceiver;
class DesktopAnalytics;
class Social;
class SocialService;
class DesktopSocial;
struct SecretValue;

// text/: fonts, text layout, the glyph atlas and software text drawing.
class Font;
struct FontMetrics;
struct GlyphBitmap;
enum class FontStyle : int;
struct FontFace;
struct FontFamily;
class FontSet;
struct RichText;
struct RichTextRun;
enum class TextAlignment : int;
struct TextSettings;
struct PositionedGlyph;
struct TextLine;
struct TextLayout;
struct TextSize;
struct AtlasRect;
struct AtlasGlyph;
struct AtlasPage;
struct GlyphAtlasOptions;
class GlyphAtlas;
struct GlyphQuad;
struct Rgba8;
class RgbaImage;

}  // namespace engine

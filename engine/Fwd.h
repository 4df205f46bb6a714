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

// log/: the engine log, stack traces and the engine's exceptions.
class Log;
class LogMessage;
enum class LogType : int;
class LogCapture;
class StackTrace;
struct StackFrame;
class Error;
class DeadReferenceError;

// math/: colours and rectangles.
struct Color;
struct Rect;
struct Color32;

// platform/: the app's directories and services, files, random numbers, screen.
struct AppConfig;
class Application;
class Random;
class Screen;
struct AtomicWriteOptions;
class AtomicFileWriter;

// frame/: the frame loop, its phases and systems, time, callback lists, threads.
class FrameLoop;
class EngineSystem;
enum class FramePhase : int;
class Clock;
class RealClock;
class ManualClock;
struct FrameTime;
class Time;
template <class... Args>
class CallbackList;
class WaitCondition;
class AsyncOperation;
class MainThreadQueue;
class WorkerPool;

// data/: JSON records, zip archives and the saved preferences.
class JsonPath;
class JsonError;
class ZipWriter;
class ZipReader;
class ZipEntryReader;
class ZipError;
class ZipExtraction;
class ZipWriteError;
class PlayerPrefs;

// net/: web requests, file downloads, pings, FTP requests and TCP connections.
class WebRequest;
class FileDownload;
class Ping;
class PingBackend;
class FtpRequest;
struct FtpResponse;
class FtpError;
class FtpUploadStream;
class TcpSocket;
class SocketError;

// object/: scene objects, components, their lifetime, frame tasks.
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
class FrameTask;
class FrameTaskHandle;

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

// render/: lights, meshes, renderers, materials, shaders, cameras and what animation drives.
class Light;
enum class LightType : int;
enum class LightBakeMode : int;
struct Mesh;
class MeshFilter;
class Renderer;
enum class ShadowCastingMode : int;
class MeshRenderer;
class SkinnedMeshRenderer;
class SpriteRenderer;
class ParticleRenderer;
enum class ParticleRenderMode : int;
class Material;
class MaterialPropertyBlock;
class Shader;
struct ShaderProperty;
enum class ShaderPropertyType : int;
struct RenderQueue;
class ShaderValues;
class Camera;
enum class CameraClearFlags : int;
struct Ray;
class ColorAnimatable;
class SpriteAnimatable;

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

// media/: animation curves and the engine's media systems.
struct Keyframe;
class AnimationCurve;
class MediaSystems;
template <class T>
class SharedAsset;

// media/audio/: clips, sources, the listener, the mixer and where the mix goes.
class AudioClip;
class AudioSource;
class AudioListener;
struct MixVoice;
class AudioMixer;
class AudioOutput;
class WavFileWriter;
class AudioSystem;

// media/video/: clips, decoding, players.
class VideoClip;
struct VideoInfo;
class VideoDecoder;
struct VideoFrame;
class VideoFrameRequest;
class VideoPlayer;
enum class VideoRenderMode : int;
class VideoSystem;

// media/animation/: clips, controllers, animators and what they drive.
enum class AnimatedProperty : int;
struct FloatCurveBinding;
struct SpriteKeyframe;
struct SpriteCurveBinding;
class AnimationClip;
class RuntimeAnimatorController;
enum class AnimatorControllerParameterType : int;
struct AnimatorControllerParameter;
enum class AnimatorConditionMode : int;
struct AnimatorCondition;
struct AnimatorStateTransition;
struct AnimatorState;
struct AnimatorControllerLayer;
class AnimatorController;
class AnimatorOverrideController;
struct AnimatorStateInfo;
enum class AnimatorCullingMode : int;
enum class AnimatorUpdateMode : int;
class Animator;
class AnimationSystem;
using AudioClipAsset = SharedAsset<AudioClip>;
using AnimationClipAsset = SharedAsset<AnimationClip>;
using AnimatorControllerAsset = SharedAsset<AnimatorController>;
using AnimatorOverrideControllerAsset = SharedAsset<AnimatorOverrideController>;

// media/particles/: particle systems and their modules.
struct MinMaxFloat;
enum class ParticleSimulationSpace : int;
struct ParticleMainModule;
struct ParticleBurst;
struct ParticleEmissionModule;
enum class ParticleShapeType : int;
struct ParticleShapeModule;
class ParticleRandom;
struct Particle;
enum class ParticleSystemStopBehavior : int;
class ParticleSystem;
class ParticleSimulation;

// tween/: tweens, timers and easing curves.
class Tween;
enum class Ease : int;
class TweenRunner;

// scenes/: loading and unloading scenes, the active scene.
class SceneManager;
class SceneLoadOperation;
enum class LoadSceneMode : int;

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

// input/: the frame's input state, input scripts, the UI event system and its raycasters.
enum class KeyCode : int;
enum class MouseButton : int;
enum class TouchPhase : int;
struct Touch;
struct InputEvent;
class InputState;
class InputSystem;
class InputFeed;
class Input;
class InputScript;
struct InputScriptStep;
class InputScriptError;
class InputScriptPlayer;
class BaseEventData;
class PointerEventData;
class AxisEventData;
enum class MoveDirection : int;
enum class EventTriggerType : int;
class EventHandler;
class PointerEnterHandler;
class PointerExitHandler;
class PointerDownHandler;
class PointerUpHandler;
class PointerClickHandler;
class DragHandler;
class DropHandler;
class ScrollHandler;
class UpdateSelectedHandler;
class SelectHandler;
class DeselectHandler;
class MoveHandler;
class InitializePotentialDragHandler;
class BeginDragHandler;
class EndDragHandler;
class SubmitHandler;
class CancelHandler;
class ExecuteEvents;
class EventSystem;
class PointerInputModule;
class Raycaster;
struct RaycastResult;
enum class RaycasterKind : int;

// physics/: colliders hit by rays, and the raycaster of 3D objects.
class Collider;
class BoxCollider;
class SphereCollider;
struct RaycastHit;
class Physics;
class PhysicsRaycaster;

// ui/: rect transforms, canvases, graphics, layout, raycasting of graphics and controls.
class RectTransform;
enum class RectAxis : int;
class RectChangeListener;
struct RectOffset;
class Canvas;
enum class RenderMode : int;
class CanvasScaler;
enum class ScaleMode : int;
enum class ScreenMatchMode : int;
class CanvasGroup;
class CanvasUpdate;
class Graphic;
class Image;
class RawImage;
enum class ImageType : int;
enum class FillMethod : int;
class Text;
enum class HorizontalWrapMode : int;
enum class VerticalWrapMode : int;
struct UIVertex;
struct UIMesh;
class VertexHelper;
class MeshEffect;
class Shadow;
class Outline;
struct MaskClip;
class RaycastFilter;
class RectMask;
class Mask;
class ILayoutElement;
class ILayoutController;
class ILayoutGroup;
class ILayoutIgnorer;
class LayoutGroup;
class GridLayoutGroup;
enum class GridCorner : int;
enum class GridAxis : int;
enum class GridConstraint : int;
class HorizontalOrVerticalLayoutGroup;
class HorizontalLayoutGroup;
class VerticalLayoutGroup;
class ContentSizeFitter;
enum class FitMode : int;
class AspectRatioFitter;
enum class AspectMode : int;
class LayoutElement;
class LayoutRebuilder;
class LayoutUtility;
class GraphicRaycaster;
class RectTransformUtility;
class Selectable;
enum class Transition : int;
enum class SelectionState : int;
struct ColorBlock;
struct SpriteState;
struct Navigation;
enum class NavigationMode : int;
class Button;
class Toggle;
class ToggleGroup;
enum class SlideDirection : int;
class Slider;
class Scrollbar;
class Dropdown;
class DropdownItem;
class InputField;
class ScrollRect;
enum class MovementType : int;

// host/: the window, the off-screen picture, the scene renderer, the sound device, PNG files.
class RenderSurface;
class OffscreenSurface;
struct WindowOptions;
class Window;
struct RenderStats;
class SceneRenderer;
class RenderSystem;
class AudioDevice;

// Engine.h: the engine: the composition root.
class Engine;
struct EngineConfig;

}  // namespace engine

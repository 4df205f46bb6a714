// LFrameAnalyse: the module that counts slow frames against a frame-rate floor and samples the
// process heap every frame.
#pragma once

#include <functional>

#include "core/LBase_Module.h"
#include "diagnostics/HeapSample.h"
#include "time/STimeInfo.h"

namespace lframe {

/// Frame-rate and memory figures. The counters are static so that other modules can read and
/// reset them whether or not the module exists (the scene module resets mFPSPverflowCount at
/// every scene change; the resource module writes mAssetBundleCount).
///
/// Every tick whose smoothed frame rate (1 / engine::Time::smoothDeltaTime()) is below
/// FPS_LimitFPS adds 1 to mFPSPverflowCount. Every frame the heap is sampled: used and reserved
/// bytes in MiB, the largest used figure, and the real time of the last sample at which the used
/// heap shrank (taken as the last collection).
///
/// \code
///   auto& analyse = lframe::LFrame::GetModule<lframe::LFrameAnalyse>();
///   analyse.FPS_LimitFPS = 50;
///   ...
///   engine::Log::info("slow frames {0}, heap {1} MiB", lframe::LFrameAnalyse::mFPSPverflowCount,
///                     lframe::LFrameAnalyse::mUsedMonoHeapSize);
/// \endcode
class LFrameAnalyse : public LBase_Module {
public:
    /// Frame-rate floor, frames per second.
    int FPS_LimitFPS = 30;

    /// Ticks whose smoothed frame rate was below the floor.
    static inline int mFPSPverflowCount = 0;
    /// Used heap at the last sample, MiB.
    static inline float mUsedMonoHeapSize = 0.0f;
    /// Reserved heap at the last sample, MiB.
    static inline float mTotalMonoHeapSize = 0.0f;
    /// The largest used heap seen, MiB.
    static inline float mUsedMonoHeapSizeMax = 0.0f;
    /// Used heap of the sample before the last, MiB.
    static inline float mLastUsedMonoHeapSize = 0.0f;
    /// engine::Time::realtimeSinceStartup() of the last sample at which the used heap shrank.
    static inline float mLastGCTime = 0.0f;
    /// Entries of the resource module's bundle table.
    static inline int mAssetBundleCount = 0;

    /// Where heap samples come from; the process allocator (HeapSample::Take) when empty.
    static inline std::function<HeapSample()> HeapSource;

    /// 1 / the engine's smoothed frame delta; infinite while that delta is 0.
    [[nodiscard]] static float mCurrentFPS() noexcept;

    /// UpdateFPS, every frame from the frame root.
    void Tick(STimeInfo timeInfo) override;
    /// Adds 1 to mFPSPverflowCount when the smoothed frame rate is strictly below FPS_LimitFPS.
    void UpdateFPS();
    /// Takes one heap sample into the static figures.
    static void SampleHeap();

protected:
    /// The heap sample, as the module's own per-frame callback.
    void onUpdate() override;
};

}  // namespace lframe

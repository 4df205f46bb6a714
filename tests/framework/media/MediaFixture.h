// Test support for the media modules: the framework started on the demo's packaged bundles (its
// sounds and animation controllers), with audio ids mapped to the demo's sound assets.
#pragma once

#include <string>

#include "core/LFrame.h"
#include "engine/object/SceneObject.h"
#include "media/LAudio.h"
#include "support/FrameTestSupport.h"
#include "support/TempDir.h"

namespace lframe::test {

class MediaFixture : public FrameFixture {
protected:
    /// Audio ids of the demo's sounds.
    static constexpr int kClick = 7;     // audio/Click: 0.12 s
    static constexpr int kChime = 8;     // audio/Chime: 0.6 s
    static constexpr int kTheme = 9;     // audio/Theme: 2 s, music
    static constexpr int kMissing = 10;  // mapped to an asset no bundle holds

    MediaFixture() {
        writeText(root_.path() / "packaged/AssetData/FrameSetting.json", "{}");
        StartFramework();
        log_.clear();
    }

    static void MapAudioIds() {
        LFrame::Audio().ResIdToResPath = FrameFunc<int, std::string>([](int id) -> std::string {
            switch (id) {
                case kClick: return "audio/Click";
                case kChime: return "audio/Chime";
                case kTheme: return "audio/Theme";
                case kMissing: return "audio/Nothing";
                default: return "";
            }
        });
    }

    /// Runs frames of 1/60 s (workers drained first) until `done` or `limit` frames.
    template <class Pred>
    int RunUntil(Pred done, int limit = 30) {
        int frames = 0;
        while (!done() && frames < limit) {
            RunFrame();
            ++frames;
        }
        return frames;
    }
};

}  // namespace lframe::test

/*
 * Probes a video file by opening a decoder just long enough to copy its facts, so the clip itself
 * keeps no file open.
 */
#include "engine/media/video/VideoClip.h"

#include "engine/log/Log.h"

namespace engine {

std::shared_ptr<VideoClip> VideoClip::open(const std::filesystem::path& path) {
    std::string error;
    auto decoder = VideoDecoder::open(path, error);
    if (!decoder) {
        Log::error("VideoClip: cannot open {0}: {1}", path.string(), error);
        return nullptr;
    }
    return std::make_shared<VideoClip>(path, decoder->info());
}

}  // namespace engine

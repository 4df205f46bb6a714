// Media files for the tests, made with the ffmpeg command into a temporary directory.
#pragma once

#include <filesystem>
#include <string>

#include "support/TempDir.h"

namespace lframe::test {

/// A 440 Hz sine of `seconds` at `rate` Hz with `channels` channels, as `name` (its extension picks
/// the format: wav, ogg, flac, mp3). Fails the test when ffmpeg fails.
std::filesystem::path makeTone(const TempDir& dir, const std::string& name, double seconds,
                               int rate, int channels);
/// 3 s of 64x48 video at 10 fps, MPEG-4 in MP4: red for the first second, green, then blue.
std::filesystem::path makeColourVideo(const TempDir& dir, const std::string& name = "colours.mp4");

}  // namespace lframe::test

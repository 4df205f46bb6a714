// Writes the mix to a WAV file.
#pragma once

#include <filesystem>
#include <memory>

#include "engine/media/audio/AudioOutput.h"

struct sf_private_tag;

namespace engine {

/// An AudioOutput that writes 16-bit PCM WAV through libsndfile. Samples beyond -1..1 are
/// clipped. The header is brought up to date after every block, so the file is a valid WAV of
/// everything written so far even if the program ends without closing it.
///
/// Failure: open() logs an error ("WavFileWriter: cannot write {0}: {1}") and gives nullptr; a
/// write that fails later logs the same error once and the rest of the mix is dropped.
///
/// \code
///   auto wav = engine::WavFileWriter::open("run.wav", 2, 48000);
///   if (wav) audio.addOutput(*wav);
/// \endcode
class WavFileWriter final : public AudioOutput {
public:
    /// Null (logged as an error) when the file cannot be written or libsndfile cannot be loaded.
    [[nodiscard]] static std::unique_ptr<WavFileWriter> open(const std::filesystem::path& path,
                                                             int channels, int sampleRate);
    ~WavFileWriter() override;
    WavFileWriter(const WavFileWriter&) = delete;
    WavFileWriter& operator=(const WavFileWriter&) = delete;

    /// Blocks of another channel count or rate than the file's are refused with the error above.
    void writeAudio(std::span<const float> interleaved, int channels, int sampleRate) override;
    /// The file being written.
    [[nodiscard]] const std::filesystem::path& path() const noexcept { return path_; }
    /// Frames written so far.
    [[nodiscard]] long long framesWritten() const noexcept { return frames_; }

private:
    WavFileWriter(sf_private_tag* file, std::filesystem::path path, int channels, int sampleRate)
        : file_(file), path_(std::move(path)), channels_(channels), sampleRate_(sampleRate) {}
    void fail(const char* reason);

    sf_private_tag* file_;
    std::filesystem::path path_;
    int channels_;
    int sampleRate_;
    long long frames_ = 0;
};

}  // namespace engine

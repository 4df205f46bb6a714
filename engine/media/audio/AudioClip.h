// Sound data decoded from a file into memory, ready for the mixer.
#pragma once

#include <cstddef>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace engine {

/// A sound, decoded once into 32-bit float samples (interleaved, one frame = one sample per
/// channel). Clips are shared: every AudioSource that plays one holds a std::shared_ptr to it.
///
/// Files are read with libsndfile: WAV, AIFF, OGG Vorbis, FLAC and MP3 (whatever the installed
/// library reads; Debian's reads all of these). The length comes from the decoded data, so an MP3
/// includes its encoder padding.
///
/// Failure: a file that is missing, unreadable or not a sound logs an error ("AudioClip: cannot
/// read {0}: {1}", with the file and the library's reason) and gives nullptr.
///
/// \code
///   auto clip = engine::AudioClip::loadFromFile("Assets/Sound/click.ogg");
///   if (clip) source.clip = clip;
///   float seconds = clip->length();
/// \endcode
class AudioClip {
public:
    /// Decodes the whole file; the clip is named after the file without its extension. Null (logged
    /// as the class documentation says) when it cannot be read.
    [[nodiscard]] static std::shared_ptr<AudioClip> loadFromFile(const std::filesystem::path& path);
    /// The same from the bytes of a file (a bundle entry); `name` is the clip's name.
    [[nodiscard]] static std::shared_ptr<AudioClip> loadFromMemory(
        std::string name, std::span<const std::byte> bytes);
    /// A clip made in code from interleaved samples. Refused (error logged, nullptr) when
    /// `channels` or `frequency` is not positive or the sample count is not a whole number of
    /// frames.
    [[nodiscard]] static std::shared_ptr<AudioClip> create(std::string name, int channels,
                                                           int frequency,
                                                           std::vector<float> samples);

    /// The file name without its extension, or the name given.
    [[nodiscard]] const std::string& name() const noexcept { return name_; }
    /// Channels per frame (1 mono, 2 stereo, ...).
    [[nodiscard]] int channels() const noexcept { return channels_; }
    /// Samples per second (per channel).
    [[nodiscard]] int frequency() const noexcept { return frequency_; }
    /// Length in frames.
    [[nodiscard]] std::size_t frames() const noexcept { return frames_; }
    /// Length in seconds.
    [[nodiscard]] double length() const noexcept {
        return frequency_ > 0 ? static_cast<double>(frames_) / frequency_ : 0.0;
    }
    /// Interleaved samples, channels() per frame.
    [[nodiscard]] std::span<const float> samples() const noexcept { return samples_; }

    /// What create() makes, unchecked; use create(), which refuses bad values.
    AudioClip(std::string name, int channels, int frequency, std::vector<float> samples);

private:
    std::string name_;
    int channels_;
    int frequency_;
    std::size_t frames_;
    std::vector<float> samples_;
};

}  // namespace engine

// Decoding sound files with libsndfile, loaded by the first clip read (detail/SndFile.h).
#include "engine/media/audio/AudioClip.h"

#include <algorithm>
#include <cstring>

#include "engine/log/Log.h"
#include "engine/media/audio/detail/SndFile.h"

namespace engine {
namespace {

// libsndfile's virtual I/O over a byte span, for clips read from bundles.
struct MemoryFile {
    // The span doesn't own its bytes; the caller's buffer has to last until decode() has closed
    // the handle.
    std::span<const std::byte> bytes;
    sf_count_t position = 0;
};

sf_count_t memLength(void* user) {
    return static_cast<sf_count_t>(static_cast<MemoryFile*>(user)->bytes.size());
}

// The target is clamped to the span, so position never leaves 0..size. With 100 bytes, SEEK_END
// and offset -10 gives 90, while offset +10 stays at 100.
sf_count_t memSeek(sf_count_t offset, int whence, void* user) {
    auto* f = static_cast<MemoryFile*>(user);
    sf_count_t base = whence == SEEK_CUR ? f->position : whence == SEEK_END ? memLength(user) : 0;
    f->position = std::clamp<sf_count_t>(base + offset, 0, memLength(user));
    return f->position;
}

// Gives a short count near the end and 0 at it: with 100 bytes and position 90, a request for 64
// copies 10, and the next copies none.
sf_count_t memRead(void* out, sf_count_t count, void* user) {
    auto* f = static_cast<MemoryFile*>(user);
    sf_count_t n = std::clamp<sf_count_t>(memLength(user) - f->position, 0, count);
    std::memcpy(out, f->bytes.data() + f->position, static_cast<std::size_t>(n));
    f->position += n;
    return n;
}

// Clips are opened with SFM_READ only; this fills the write slot of SF_VIRTUAL_IO and reports
// nothing written.
sf_count_t memWrite(const void*, sf_count_t, void*) {
    return 0;
}

sf_count_t memTell(void* user) {
    return static_cast<MemoryFile*>(user)->position;
}

// Takes over the open handle and closes it whether decoding succeeds or fails, so callers must not
// use it afterwards. A null handle means the open itself failed.
std::shared_ptr<AudioClip> decode(const detail::SndFile& sf, SNDFILE* file, const SF_INFO& info,
                                  std::string name, const std::string& shown) {
    if (file == nullptr) {
        // With no handle to ask, strerror(nullptr) gives the library's reason for the failed open.
        Log::error("AudioClip: cannot read {0}: {1}", shown, sf.strerror(nullptr));
        return nullptr;
    }
    std::vector<float> samples;
    const int channels = info.channels;
    // The frame count in the header is a hint: MP3 and some OGG files only know it after reading.
    constexpr sf_count_t kChunk = 16384;
    std::vector<float> chunk(static_cast<std::size_t>(kChunk * channels));
    for (;;) {
        sf_count_t got = sf.readfFloat(file, chunk.data(), kChunk);
        if (got <= 0) break;
        // got counts frames, not floats: a last stereo read of 100 frames appends 200 samples,
        // leaving out the stale rest of the chunk.
        samples.insert(samples.end(), chunk.begin(), chunk.begin() + got * channels);
    }
    // The loop ends the same way at end of file and on a read error, so the error is checked here.
    // It has to be fetched before close(), which invalidates the handle. Samples read before an
    // error are dropped.
    int error = sf.error(file);
    std::string reason = error != SF_ERR_NO_ERROR ? sf.strerror(file) : "";
    sf.close(file);
    if (!reason.empty()) {
        Log::error("AudioClip: cannot read {0}: {1}", shown, reason);
        return nullptr;
    }
    return std::make_shared<AudioClip>(std::move(name), channels, info.samplerate,
                                       std::move(samples));
}

const detail::SndFile* library(const std::string& shown) {
    std::string why;
    const detail::SndFile* sf = detail::SndFile::load(why);
    if (sf == nullptr) Log::error("AudioClip: cannot read {0}: {1}", shown, why);
    return sf;
}

}  // namespace

// frames_ is computed before samples_ takes the vector because the members are declared in that
// order. Swapping the declarations would count the frames of a moved-from vector.
AudioClip::AudioClip(std::string name, int channels, int frequency, std::vector<float> samples)
    : name_(std::move(name)),
      channels_(channels),
      frequency_(frequency),
      frames_(channels > 0 ? samples.size() / static_cast<std::size_t>(channels) : 0),
      samples_(std::move(samples)) {}

std::shared_ptr<AudioClip> AudioClip::loadFromFile(const std::filesystem::path& path) {
    const detail::SndFile* sf = library(path.string());
    if (sf == nullptr) return nullptr;
    SF_INFO info{};
    SNDFILE* file = sf->open(path.c_str(), SFM_READ, &info);
    return decode(*sf, file, info, path.stem().string(), path.string());
}

std::shared_ptr<AudioClip> AudioClip::loadFromMemory(std::string name,
                                                     std::span<const std::byte> bytes) {
    const detail::SndFile* sf = library(name);
    if (sf == nullptr) return nullptr;
    SF_VIRTUAL_IO io{memLength, memSeek, memRead, memWrite, memTell};
    // io and memory can live on the stack because decode() closes the file before this function
    // returns.
    MemoryFile memory{bytes};
    SF_INFO info{};
    SNDFILE* file = sf->openVirtual(&io, SFM_READ, &info, &memory);
    // decode() takes the name by value and the shown text by reference, so the text needs its own
    // copy once name is moved from.
    std::string shown = name;
    return decode(*sf, file, info, std::move(name), shown);
}

std::shared_ptr<AudioClip> AudioClip::create(std::string name, int channels, int frequency,
                                             std::vector<float> samples) {
    // The sign checks come first so that the remainder is never taken with zero channels.
    if (channels <= 0 || frequency <= 0 ||
        samples.size() % static_cast<std::size_t>(channels) != 0) {
        Log::error("AudioClip: cannot make {0}: {1} channels, {2} Hz, {3} samples", name, channels,
                   frequency, samples.size());
        return nullptr;
    }
    return std::make_shared<AudioClip>(std::move(name), channels, frequency, std::move(samples));
}

}  // namespace engine

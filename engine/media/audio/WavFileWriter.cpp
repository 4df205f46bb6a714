/*
 * Streams blocks of float samples into a 16-bit PCM WAV file through libsndfile, which is loaded
 * at run time. open() does the checks and hands out a writer only with an open handle;
 * writeAudio() then appends whole frames until the destructor closes the file. A null handle is
 * the shared failure state: fail() closes and clears it, so later blocks return at once and the
 * destructor has nothing left to close.
 */
#include "engine/media/audio/WavFileWriter.h"

#include "engine/log/Log.h"
#include "engine/media/audio/detail/SndFile.h"

namespace engine {
namespace {

// A writer exists only once open() found libsndfile, so here it is loaded.
const detail::SndFile& sndfile() {
    std::string ignored;
    return *detail::SndFile::load(ignored);
}

}  // namespace

std::unique_ptr<WavFileWriter> WavFileWriter::open(const std::filesystem::path& path, int channels,
                                                   int sampleRate) {
    std::string why;
    const detail::SndFile* sf = detail::SndFile::load(why);
    if (sf == nullptr) {
        Log::error("WavFileWriter: cannot write {0}: {1}", path.string(), why);
        return nullptr;
    }
    SF_INFO info{};
    info.channels = channels;
    info.samplerate = sampleRate;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    if (channels <= 0 || sampleRate <= 0 || sf->formatCheck(&info) == 0) {
        Log::error("WavFileWriter: cannot write {0}: {1}", path.string(),
                   "unsupported channel count or rate");
        return nullptr;
    }
    SNDFILE* file = sf->open(path.c_str(), SFM_WRITE, &info);
    if (file == nullptr) {
        // There is no handle to ask yet; with null, sf_strerror reports why the last open failed.
        Log::error("WavFileWriter: cannot write {0}: {1}", path.string(), sf->strerror(nullptr));
        return nullptr;
    }
    // Without clipping, a sample beyond full scale would wrap around in the conversion to 16 bits.
    sf->command(file, SFC_SET_CLIPPING, nullptr, SF_TRUE);
    sf->command(file, SFC_SET_UPDATE_HEADER_AUTO, nullptr, SF_TRUE);
    return std::unique_ptr<WavFileWriter>(new WavFileWriter(file, path, channels, sampleRate));
}

WavFileWriter::~WavFileWriter() {
    if (file_ != nullptr) sndfile().close(file_);
}

void WavFileWriter::fail(const char* reason) {
    // Logged before the close, as the text from sf_strerror can live in the handle.
    Log::error("WavFileWriter: cannot write {0}: {1}", path_.string(), reason);
    sndfile().close(file_);
    file_ = nullptr;
}

void WavFileWriter::writeAudio(std::span<const float> interleaved, int channels, int sampleRate) {
    if (file_ == nullptr) return;
    if (channels != channels_ || sampleRate != sampleRate_) {
        fail("the mix changed its channel count or rate");
        return;
    }
    // An incomplete last frame is left out: 1025 stereo samples make 512 frames. The division is
    // by a positive count, since it equals the one open() checked.
    const auto frames =
        static_cast<sf_count_t>(interleaved.size() / static_cast<std::size_t>(channels));
    if (sndfile().writefFloat(file_, interleaved.data(), frames) != frames) {
        fail(sndfile().strerror(file_));
        return;
    }
    frames_ += frames;
}

}  // namespace engine

#include "engine/media/audio/WavFileWriter.h"

#include <sndfile.h>

#include "engine/log/Log.h"

namespace engine {

std::unique_ptr<WavFileWriter> WavFileWriter::open(const std::filesystem::path& path, int channels,
                                                   int sampleRate) {
    SF_INFO info{};
    info.channels = channels;
    info.samplerate = sampleRate;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    if (channels <= 0 || sampleRate <= 0 || sf_format_check(&info) == 0) {
        Log::error("WavFileWriter: cannot write {0}: {1}", path.string(),
                   "unsupported channel count or rate");
        return nullptr;
    }
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    if (file == nullptr) {
        Log::error("WavFileWriter: cannot write {0}: {1}", path.string(), sf_strerror(nullptr));
        return nullptr;
    }
    sf_command(file, SFC_SET_CLIPPING, nullptr, SF_TRUE);
    sf_command(file, SFC_SET_UPDATE_HEADER_AUTO, nullptr, SF_TRUE);
    return std::unique_ptr<WavFileWriter>(new WavFileWriter(file, path, channels, sampleRate));
}

WavFileWriter::~WavFileWriter() {
    if (file_ != nullptr) sf_close(file_);
}

void WavFileWriter::fail(const char* reason) {
    Log::error("WavFileWriter: cannot write {0}: {1}", path_.string(), reason);
    sf_close(file_);
    file_ = nullptr;
}

void WavFileWriter::writeAudio(std::span<const float> interleaved, int channels, int sampleRate) {
    if (file_ == nullptr) return;
    if (channels != channels_ || sampleRate != sampleRate_) {
        fail("the mix changed its channel count or rate");
        return;
    }
    const auto frames =
        static_cast<sf_count_t>(interleaved.size() / static_cast<std::size_t>(channels));
    if (sf_writef_float(file_, interleaved.data(), frames) != frames) {
        fail(sf_strerror(file_));
        return;
    }
    frames_ += frames;
}

}  // namespace engine

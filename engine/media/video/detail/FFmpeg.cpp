/*
 * Opens four shared libraries at run time and fills one process-wide table of function pointers
 * from them. The public entry runs the loader once, under a once-flag, and keeps its outcome, good
 * or bad, in a static record; later callers get that same table or the same error text. Loading is
 * all or nothing: one missing library or function makes the whole table unavailable, so a caller
 * holding the table need not test its members one by one.
 */
#include "engine/media/video/detail/FFmpeg.h"

#include <mutex>

#include "engine/platform/detail/SharedLibrary.h"

namespace engine::detail {
namespace {

// "libavformat.so.59" for the headers of FFmpeg 5.1, and so on.
std::string soname(const char* name, int major) {
    // The major number comes from the headers compiled in, because FFmpeg may change struct
    // layouts from one major version to the next.
    return "lib" + std::string(name) + ".so." + std::to_string(major);
}

struct Loaded {
    FFmpeg functions;
    bool ok = false;
    std::string error;
};

// Each library is opened before the ones that need it; their own dependencies come with them.
bool loadAll(FFmpeg& f, std::string& error) {
    // These handles end with the function while the pointers in the table go on being used, so the
    // libraries must stay loaded beyond them.
    SharedLibrary util;
    SharedLibrary scale;
    SharedLibrary codec;
    SharedLibrary format;
    // The && chain stops at the first failure. Each string must name the same function as the
    // member beside it, since a wrong pairing compiles and fails only when called.
    const bool ok =
        util.open(soname("avutil", LIBAVUTIL_VERSION_MAJOR)) &&
        util.find("av_strerror", f.strerror) && util.find("av_frame_alloc", f.frameAlloc) &&
        util.find("av_frame_free", f.frameFree) && util.find("av_frame_unref", f.frameUnref) &&
        util.find("av_frame_move_ref", f.frameMoveRef) && util.find("av_rescale_q", f.rescaleQ) &&
        scale.open(soname("swscale", LIBSWSCALE_VERSION_MAJOR)) &&
        scale.find("sws_getCachedContext", f.swsGetCachedContext) &&
        scale.find("sws_scale", f.swsScale) && scale.find("sws_freeContext", f.swsFreeContext) &&
        codec.open(soname("avcodec", LIBAVCODEC_VERSION_MAJOR)) &&
        codec.find("avcodec_find_decoder", f.findDecoder) &&
        codec.find("avcodec_alloc_context3", f.allocContext) &&
        codec.find("avcodec_free_context", f.freeContext) &&
        codec.find("avcodec_parameters_to_context", f.parametersToContext) &&
        codec.find("avcodec_open2", f.open) && codec.find("avcodec_send_packet", f.sendPacket) &&
        codec.find("avcodec_receive_frame", f.receiveFrame) &&
        codec.find("avcodec_flush_buffers", f.flushBuffers) &&
        codec.find("av_packet_alloc", f.packetAlloc) &&
        codec.find("av_packet_free", f.packetFree) &&
        codec.find("av_packet_unref", f.packetUnref) &&
        format.open(soname("avformat", LIBAVFORMAT_VERSION_MAJOR)) &&
        format.find("avformat_open_input", f.openInput) &&
        format.find("avformat_find_stream_info", f.findStreamInfo) &&
        format.find("avformat_close_input", f.closeInput) &&
        format.find("av_find_best_stream", f.findBestStream) &&
        format.find("av_read_frame", f.readFrame) && format.find("av_seek_frame", f.seekFrame);
    if (!ok) {
        // The first library that failed has the reason; the later ones were never tried.
        for (const SharedLibrary* library : {&util, &scale, &codec, &format})
            if (!library->error().empty()) {
                error = library->error();
                break;
            }
    }
    return ok;
}

}  // namespace

const FFmpeg* FFmpeg::load(std::string& error) {
    static Loaded state;
    static std::once_flag once;
    // A failed load also counts as done: the lambda returns normally, so later calls report the
    // stored error without trying again.
    std::call_once(once, [] { state.ok = loadAll(state.functions, state.error); });
    if (!state.ok) {
        error = state.error;
        return nullptr;
    }
    // Points into the static record, so the table stays valid after the call and is the same for
    // every caller. The error string is left untouched here.
    return &state.functions;
}

}  // namespace engine::detail

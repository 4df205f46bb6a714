// Internal: FFmpeg's libraries, loaded the first time a video is opened. Linked, libavformat and
// libavcodec alone bring in about a hundred libraries whose loading takes tens of milliseconds at
// the start of every program that contains the engine, video or not.
#pragma once

#include <string>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/frame.h>
#include <libswscale/swscale.h>
}

namespace engine::detail {

/// The FFmpeg functions VideoDecoder calls, found in the system's libavutil, libswscale,
/// libavcodec and libavformat of the major versions the engine is built against. Each member has
/// the type of the function it names.
struct FFmpeg {
    // libavutil
    decltype(&::av_strerror) strerror = nullptr;
    decltype(&::av_frame_alloc) frameAlloc = nullptr;
    decltype(&::av_frame_free) frameFree = nullptr;
    decltype(&::av_frame_unref) frameUnref = nullptr;
    decltype(&::av_frame_move_ref) frameMoveRef = nullptr;
    decltype(&::av_rescale_q) rescaleQ = nullptr;
    // libswscale
    decltype(&::sws_getCachedContext) swsGetCachedContext = nullptr;
    decltype(&::sws_scale) swsScale = nullptr;
    decltype(&::sws_freeContext) swsFreeContext = nullptr;
    // libavcodec
    decltype(&::avcodec_find_decoder) findDecoder = nullptr;
    decltype(&::avcodec_alloc_context3) allocContext = nullptr;
    decltype(&::avcodec_free_context) freeContext = nullptr;
    decltype(&::avcodec_parameters_to_context) parametersToContext = nullptr;
    decltype(&::avcodec_open2) open = nullptr;
    decltype(&::avcodec_send_packet) sendPacket = nullptr;
    decltype(&::avcodec_receive_frame) receiveFrame = nullptr;
    decltype(&::avcodec_flush_buffers) flushBuffers = nullptr;
    decltype(&::av_packet_alloc) packetAlloc = nullptr;
    decltype(&::av_packet_free) packetFree = nullptr;
    decltype(&::av_packet_unref) packetUnref = nullptr;
    // libavformat
    decltype(&::avformat_open_input) openInput = nullptr;
    decltype(&::avformat_find_stream_info) findStreamInfo = nullptr;
    decltype(&::avformat_close_input) closeInput = nullptr;
    decltype(&::av_find_best_stream) findBestStream = nullptr;
    decltype(&::av_read_frame) readFrame = nullptr;
    decltype(&::av_seek_frame) seekFrame = nullptr;

    /// Loads the libraries once (thread-safe; they stay loaded). Null, with the reason in
    /// `error`, when the system lacks one of them or a function.
    static const FFmpeg* load(std::string& error);
};

}  // namespace engine::detail

// FFmpeg behind VideoDecoder: probing, seeking, decoding and conversion to RGBA. The libraries
// are loaded by the first open (detail/FFmpeg.h).
#include "engine/media/video/VideoDecoder.h"

#include <algorithm>
#include <cmath>

#include "engine/media/video/detail/FFmpeg.h"

namespace engine {
namespace {

// Turns an FFmpeg error code into text; the zeroed buffer keeps the result a valid string even if
// nothing is written.
std::string describe(const detail::FFmpeg& av, int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av.strerror(code, text, sizeof text);
    return text;
}

// Frames this far ahead of the last decoded one are reached by decoding on; further ones seek.
constexpr std::int64_t kForwardWindow = 48;

}  // namespace

// Owns the FFmpeg objects of one open file and the position within it. held and heldIndex change
// together: heldIndex is -1 when no picture has been decoded since the last seek, otherwise it
// numbers the picture in held. The methods take no lock; decode() holds the mutex around them.
struct VideoDecoder::Impl {
    explicit Impl(const detail::FFmpeg& functions) : av(functions) {}
    Impl(const Impl&) = delete;
    Impl& operator=(const Impl&) = delete;

    const detail::FFmpeg& av;
    AVFormatContext* format = nullptr;
    AVCodecContext* codec = nullptr;
    AVFrame* frame = nullptr;
    AVFrame* held = nullptr;  // the last decoded picture, for the end of the file
    AVPacket* packet = nullptr;
    SwsContext* scaler = nullptr;
    int stream = -1;
    AVRational timeBase{0, 1};
    AVRational rate{0, 1};
    std::int64_t startPts = 0;
    std::int64_t heldIndex = -1;
    bool flushed = false;  // the end of the file was reached and the decoder drained

    // Also runs when open() gives up halfway: pointers not yet filled are still null, which
    // FFmpeg's free functions accept.
    ~Impl() {
        av.swsFreeContext(scaler);
        av.packetFree(&packet);
        av.frameFree(&held);
        av.frameFree(&frame);
        av.freeContext(&codec);
        av.closeInput(&format);
    }

    // Turns a timestamp into a frame number by way of seconds. Rounding absorbs coarse time bases:
    // at 24 fps with millisecond timestamps, frame 1 is stamped 42, and 0.042 * 24 = 1.008 gives
    // 1.
    [[nodiscard]] std::int64_t indexOf(std::int64_t pts) const {
        // Without a timestamp or a rate, pictures are simply counted on from the held one. With no
        // rate, seekTo() aims at the start, so the count begins at 0 there.
        if (pts == AV_NOPTS_VALUE || rate.num == 0) return heldIndex + 1;
        return std::llround(static_cast<double>(pts - startPts) * av_q2d(timeBase) * av_q2d(rate));
    }

    // The inverse of indexOf(): at 30 fps and a time base of 1/15360, index 30 becomes startPts +
    // 15360.
    void seekTo(std::int64_t index) {
        const std::int64_t pts =
            rate.num != 0 ? startPts + av.rescaleQ(index, av_inv_q(rate), timeBase) : startPts;
        // BACKWARD asks for a key frame at or before the target, since the pictures between it and
        // the target need it to decode.
        av.seekFrame(format, stream, pts, AVSEEK_FLAG_BACKWARD);
        // The decoder still buffers data from the old position; flushing drops that and also lets
        // it accept packets again after the end of the file.
        av.flushBuffers(codec);
        flushed = false;
        heldIndex = -1;
        av.frameUnref(held);
    }

    // Feeds the decoder one packet of our stream; false at the end of the file.
    bool feed(std::string& error) {
        // Packets of other streams, such as audio, are read and dropped until one of ours turns
        // up.
        for (;;) {
            const int read = av.readFrame(format, packet);
            if (read < 0) {
                // A null packet tells the decoder that no more input follows, so it hands out the
                // pictures it was still holding back.
                if (!flushed) av.sendPacket(codec, nullptr);
                flushed = true;
                return false;
            }
            // Read before packetUnref(), which resets the packet's fields.
            const bool ours = packet->stream_index == stream;
            const int sent = ours ? av.sendPacket(codec, packet) : 0;
            av.packetUnref(packet);
            if (sent < 0 && sent != AVERROR(EAGAIN)) {
                error = "decoding failed: " + describe(av, sent);
                return false;
            }
            if (ours) return true;
        }
    }

    // Decodes on until the picture `index` (or the last one before the end) is held.
    bool decodeUntil(std::int64_t index, std::string& error) {
        // Asks for a picture first and feeds a packet only when the decoder wants more, because
        // one packet may yield no picture yet or release several. After a seek for 100 that lands
        // on key frame 90, pictures 90 to 99 pass through held before 100 stays.
        for (;;) {
            const int got = av.receiveFrame(codec, frame);
            if (got == 0) {
                const std::int64_t at = indexOf(frame->best_effort_timestamp);
                // frameMoveRef() overwrites its target without releasing it, so the old picture
                // must be let go first or its buffers leak.
                av.frameUnref(held);
                av.frameMoveRef(held, frame);
                heldIndex = at;
                // Greater counts as well: if no picture carries the exact index, the next one
                // after it is taken.
                if (at >= index) return true;
                continue;
            }
            if (got == AVERROR_EOF) {
                // Past the last picture: the last one stands for every later time.
                if (heldIndex >= 0) return true;
                error = "no picture in the video";
                return false;
            }
            if (got != AVERROR(EAGAIN)) {
                error = "decoding failed: " + describe(av, got);
                return false;
            }
            // False with an empty error means the end of the file, and the loop goes on to collect
            // the remaining pictures. This relies on error being empty on entry.
            if (!feed(error) && !error.empty()) return false;
        }
    }

    bool convert(VideoFrame& out, std::string& error) {
        const int width = held->width;
        const int height = held->height;
        // The context is reused while size and pixel format stay the same and replaced when they
        // change mid-file. The old pointer may be freed by the call, so the result must be stored.
        scaler = av.swsGetCachedContext(scaler, width, height,
                                        static_cast<AVPixelFormat>(held->format), width, height,
                                        AV_PIX_FMT_RGBA, SWS_BILINEAR, nullptr, nullptr, nullptr);
        if (scaler == nullptr) {
            error = "cannot convert the picture format";
            return false;
        }
        out.width = width;
        out.height = height;
        // The index of the picture really held, which can differ from the one asked for.
        out.index = heldIndex;
        // Widened before multiplying so that large pictures do not overflow int; 1920 × 1080 takes
        // 8,294,400 bytes.
        out.rgba.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4, 0);
        std::uint8_t* planes[4] = {out.rgba.data(), nullptr, nullptr, nullptr};
        // Rows are packed without padding (1920 pixels give 7680 bytes), as VideoFrame::pixel()
        // assumes.
        int strides[4] = {width * 4, 0, 0, 0};
        av.swsScale(scaler, held->data, held->linesize, 0, height, planes, strides);
        return true;
    }
};

VideoDecoder::VideoDecoder(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

// Defaulted here because unique_ptr needs the complete Impl to delete it, and the header only
// declares it.
VideoDecoder::~VideoDecoder() = default;

std::unique_ptr<VideoDecoder> VideoDecoder::open(const std::filesystem::path& path,
                                                 std::string& error) {
    const detail::FFmpeg* functions = detail::FFmpeg::load(error);
    if (functions == nullptr) return nullptr;
    const detail::FFmpeg& av = *functions;
    auto impl = std::make_unique<Impl>(av);
    int code = av.openInput(&impl->format, path.c_str(), nullptr, nullptr);
    if (code < 0) {
        error = describe(av, code);
        return nullptr;
    }
    if ((code = av.findStreamInfo(impl->format, nullptr)) < 0) {
        error = describe(av, code);
        return nullptr;
    }
    impl->stream = av.findBestStream(impl->format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    if (impl->stream < 0) {
        error = "no video stream";
        return nullptr;
    }
    AVStream* stream = impl->format->streams[impl->stream];
    const AVCodec* codec = av.findDecoder(stream->codecpar->codec_id);
    if (codec == nullptr) {
        error = "no decoder for this video format";
        return nullptr;
    }
    impl->codec = av.allocContext(codec);
    impl->frame = av.frameAlloc();
    impl->held = av.frameAlloc();
    impl->packet = av.packetAlloc();
    if (impl->codec == nullptr || impl->frame == nullptr || impl->held == nullptr ||
        impl->packet == nullptr) {
        error = "out of memory";
        return nullptr;
    }
    // Must precede opening the codec, which needs the stream's size and setup data.
    av.parametersToContext(impl->codec, stream->codecpar);
    if ((code = av.open(impl->codec, codec, nullptr)) < 0) {
        error = describe(av, code);
        return nullptr;
    }
    impl->timeBase = stream->time_base;
    impl->rate = stream->avg_frame_rate.num != 0 ? stream->avg_frame_rate : stream->r_frame_rate;
    impl->startPts = stream->start_time != AV_NOPTS_VALUE ? stream->start_time : 0;

    VideoInfo info;
    info.width = stream->codecpar->width;
    info.height = stream->codecpar->height;
    info.frameRate = impl->rate.den != 0 ? av_q2d(impl->rate) : 0.0;
    if (stream->nb_frames > 0) {
        info.frameCount = static_cast<std::uint64_t>(stream->nb_frames);
    } else {
        // Containers that do not store the count (Matroska, WebM): count the packets once.
        std::uint64_t count = 0;
        // This runs the file to its end, so seekTo(0) has to rewind it before decoding. That call
        // needs the opened codec, timeBase, rate and startPts, all set above.
        while (av.readFrame(impl->format, impl->packet) >= 0) {
            if (impl->packet->stream_index == impl->stream) ++count;
            av.packetUnref(impl->packet);
        }
        info.frameCount = count;
        impl->seekTo(0);
    }
    auto decoder = std::unique_ptr<VideoDecoder>(new VideoDecoder(std::move(impl)));
    decoder->info_ = info;
    return decoder;
}

bool VideoDecoder::decode(std::int64_t index, VideoFrame& out, std::string& error) {
    std::lock_guard lock(mutex_);
    Impl& d = *impl_;
    const auto last = static_cast<std::int64_t>(info_.frameCount) - 1;
    // With a frame count of 0, last is -1 and the upper bound becomes 0, so the first picture is
    // still tried.
    index = std::clamp<std::int64_t>(index, 0, std::max<std::int64_t>(0, last));
    // With 100 held, requests for 100 to 148 go on from there, while 99 and 149 seek. Asking for
    // 100 again only converts the held picture.
    const bool reachable =
        d.heldIndex >= 0 && index >= d.heldIndex && index <= d.heldIndex + kForwardWindow;
    if (!reachable) d.seekTo(index);
    if (d.heldIndex != index || d.heldIndex < 0) {
        if (!(d.flushed && d.heldIndex >= 0) && !d.decodeUntil(index, error)) return false;
    }
    return d.convert(out, error);
}

}  // namespace engine

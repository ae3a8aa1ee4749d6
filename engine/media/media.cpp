/*
 * Wraps FFmpeg for probing, decoding and encoding video files. A decoder probes the path first,
 * opens it again for itself, and then keeps two RGBA buffers: the picture on show and the one
 * decoded ahead, swapped as play time advances. An encoder converts RGBA to YUV, sends it to the
 * codec and lets Drain move finished packets into the MP4 file, while audio waits in a queue until
 * a whole codec frame is filled. In both classes impl_ is set only once Open has fully succeeded,
 * so a non-null impl_ means that the object is usable.
 */
#include "engine/media/media.h"

#include <algorithm>
#include <cstring>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/imgutils.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

namespace engine::media {

namespace {

// The buffer starts zeroed and av_strerror terminates what it writes, so the conversion to
// std::string always finds an end.
std::string ErrorText(int code) {
    char buffer[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, buffer, sizeof buffer);
    return buffer;
}

void QuietLibraries() {
    // The log level is global to the process. A function-local static is initialised once, even
    // when objects on different threads get here together.
    static const bool quiet = [] {
        av_log_set_level(AV_LOG_ERROR);
        return true;
    }();
    (void)quiet;
}

struct FormatCloser {
    // avformat_close_input wants the address of the pointer so that it can null it; here that is
    // only the local copy f, which is enough because unique_ptr forgets its own.
    void operator()(AVFormatContext* f) const { avformat_close_input(&f); }
};

}  // namespace

bool Probe(const std::string& path, MediaInfo& info, std::string* error) {
    QuietLibraries();
    AVFormatContext* raw = nullptr;
    int rc = avformat_open_input(&raw, path.c_str(), nullptr, nullptr);
    if (rc < 0) {
        if (error) *error = path + ": " + ErrorText(rc);
        return false;
    }
    // Ownership starts only after a successful open, since a failed avformat_open_input leaves no
    // context to close. From here on, each early return closes the file.
    std::unique_ptr<AVFormatContext, FormatCloser> format(raw);
    if ((rc = avformat_find_stream_info(format.get(), nullptr)) < 0) {
        if (error) *error = path + ": " + ErrorText(rc);
        return false;
    }
    const int index = av_find_best_stream(format.get(), AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    if (index < 0) {
        if (error) *error = path + ": no video stream";
        return false;
    }
    AVStream* stream = format->streams[index];
    // Clears what a reused MediaInfo held before, such as audio fields from a file with sound. On
    // the failures above, info keeps its old contents.
    info = MediaInfo{};
    // The stream's own length comes first, counted in its time base: 30720 ticks of 1/15360 s give
    // 2.0 s. The container's length, in AV_TIME_BASE units, is the fallback; with neither,
    // duration stays 0.
    if (stream->duration != AV_NOPTS_VALUE)
        info.duration = static_cast<double>(stream->duration) * av_q2d(stream->time_base);
    else if (format->duration != AV_NOPTS_VALUE)
        info.duration = static_cast<double>(format->duration) / AV_TIME_BASE;
    const AVRational rate = av_guess_frame_rate(format.get(), stream, nullptr);
    // An unknown rate has a zero numerator, and the check on both parts also keeps av_q2d from
    // dividing by zero. Callers see 0.0 for unknown.
    info.frameRate = rate.num > 0 && rate.den > 0 ? av_q2d(rate) : 0.0;
    info.width = stream->codecpar->width;
    info.height = stream->codecpar->height;
    const int audio = av_find_best_stream(format.get(), AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
    info.hasAudio = audio >= 0;
    if (info.hasAudio) {
        const AVCodecParameters* a = format.get()->streams[audio]->codecpar;
        info.audioSampleRate = a->sample_rate;
        info.audioChannels = a->ch_layout.nb_channels;
    }
    // Without a decoder for this codec the name stays empty and the probe still succeeds;
    // MediaDecoder::Open is the one that insists on a decoder.
    if (const AVCodec* codec = avcodec_find_decoder(stream->codecpar->codec_id))
        info.videoCodec = codec->name;
    return true;
}

std::string VideoEncoderName() {
    return H264EncoderAvailable() ? "libx264" : "mpeg4";
}

bool H264EncoderAvailable() {
    return avcodec_find_encoder_by_name("libx264") != nullptr;
}

// ---- decoding ----------------------------------------------------------------------------------------

struct MediaDecoder::Impl {
    AVFormatContext* format = nullptr;
    AVCodecContext* codec = nullptr;
    SwsContext* scale = nullptr;
    AVFrame* frame = nullptr;
    AVPacket* packet = nullptr;
    int stream = -1;
    double timeBase = 0.0;
    // Set once the file has no more packets and the codec has been told so; after that DecodeNext
    // only collects the frames still held inside the codec.
    bool flushing = false;

    ~Impl() {
        sws_freeContext(scale);
        av_frame_free(&frame);
        av_packet_free(&packet);
        avcodec_free_context(&codec);
        avformat_close_input(&format);
    }
};

// Defaulted here and not in the header because unique_ptr needs the complete Impl to destroy it.
MediaDecoder::MediaDecoder() = default;
MediaDecoder::~MediaDecoder() = default;

bool MediaDecoder::isOpen() const {
    return impl_ != nullptr;
}

// Leaves info_ and error_ as they were, and the sizes of the picture buffers too; only the
// decoding state is reset.
void MediaDecoder::Close() {
    impl_.reset();
    has_current_ = has_next_ = ended_ = false;
    current_time_ = next_time_ = -1.0;
}

bool MediaDecoder::Open(const std::string& path) {
    Close();
    QuietLibraries();
    error_.clear();
    if (!Probe(path, info_, &error_)) return false;
    // Built in a local and moved into impl_ at the very end, so a failure on the way leaves the
    // decoder closed and FrameAt returning null.
    auto impl = std::make_unique<Impl>();
    int rc = avformat_open_input(&impl->format, path.c_str(), nullptr, nullptr);
    if (rc >= 0) rc = avformat_find_stream_info(impl->format, nullptr);
    if (rc < 0) {
        error_ = path + ": " + ErrorText(rc);
        return false;
    }
    const AVCodec* decoder = nullptr;
    impl->stream = av_find_best_stream(impl->format, AVMEDIA_TYPE_VIDEO, -1, -1, &decoder, 0);
    if (impl->stream < 0 || decoder == nullptr) {
        error_ = path + ": no video decoder";
        return false;
    }
    AVStream* stream = impl->format->streams[impl->stream];
    impl->timeBase = av_q2d(stream->time_base);
    impl->codec = avcodec_alloc_context3(decoder);
    if (impl->codec == nullptr || avcodec_parameters_to_context(impl->codec, stream->codecpar) < 0 ||
        (rc = avcodec_open2(impl->codec, decoder, nullptr)) < 0) {
        error_ = path + ": cannot open the decoder";
        return false;
    }
    impl->frame = av_frame_alloc();
    impl->packet = av_packet_alloc();
    if (info_.width <= 0 || info_.height <= 0 || impl->frame == nullptr || impl->packet == nullptr) {
        error_ = path + ": no picture size";
        return false;
    }
    // The scaler's vector code may write a little past the last row: room to spare.
    const size_t bytes = static_cast<size_t>(info_.width) * static_cast<size_t>(info_.height + 2) * 4 + 256;
    // Both buffers get the same size because FrameAt swaps them. A 64 × 48 picture takes 64 × 50 ×
    // 4 + 256 = 13056 bytes.
    current_.assign(bytes, 0);
    next_.assign(bytes, 0);
    impl_ = std::move(impl);
    return true;
}

// Asks the codec for a frame and, while it answers EAGAIN, feeds it one more packet of the video
// stream. On success the picture is in next_ and its time in next_time_. Must only be called with
// impl_ set.
bool MediaDecoder::DecodeNext() {
    Impl& d = *impl_;
    while (true) {
        int rc = avcodec_receive_frame(d.codec, d.frame);
        if (rc == 0) {
            const int64_t pts = d.frame->best_effort_timestamp != AV_NOPTS_VALUE
                                    ? d.frame->best_effort_timestamp
                                    : d.frame->pts;
            // A frame without a timestamp is placed one frame after the previous one, or at 0 if
            // it is the first: at 25 fps, 0.48 is followed by 0.52. An unknown rate of 0 is raised
            // to 1, which avoids a division by zero and gives steps of one second.
            next_time_ = pts != AV_NOPTS_VALUE
                             ? static_cast<double>(pts) * d.timeBase
                             : (next_time_ < 0.0 ? 0.0 : next_time_ + 1.0 / std::max(1.0, info_.frameRate));
            // Reuses the scaler while the frame's size and format stay the same and replaces it
            // when they change. The output keeps the size from info_, which is what the buffers
            // were allocated for.
            d.scale = sws_getCachedContext(
                d.scale, d.frame->width, d.frame->height, static_cast<AVPixelFormat>(d.frame->format),
                info_.width, info_.height, AV_PIX_FMT_RGBA, SWS_BILINEAR, nullptr, nullptr, nullptr);
            if (d.scale == nullptr) return false;
            uint8_t* planes[4] = {next_.data(), nullptr, nullptr, nullptr};
            int strides[4] = {info_.width * 4, 0, 0, 0};
            sws_scale(d.scale, d.frame->data, d.frame->linesize, 0, d.frame->height, planes, strides);
            av_frame_unref(d.frame);
            return true;
        }
        if (rc == AVERROR_EOF) return false;
        if (rc != AVERROR(EAGAIN)) return false;
        if (d.flushing) return false;
        // The decoder wants more input.
        while (true) {
            rc = av_read_frame(d.format, d.packet);
            if (rc < 0) {
                d.flushing = true;
                // A null packet puts the codec into draining mode, so it hands out the frames it
                // was still holding and then reports AVERROR_EOF.
                avcodec_send_packet(d.codec, nullptr);
                break;
            }
            const bool ours = d.packet->stream_index == d.stream;
            if (ours) avcodec_send_packet(d.codec, d.packet);
            // Packets of other streams need this release too, as av_read_frame gives out a new
            // reference each time.
            av_packet_unref(d.packet);
            if (ours) break;
        }
    }
}

bool MediaDecoder::Rewind() {
    Impl& d = *impl_;
    if (av_seek_frame(d.format, d.stream, 0, AVSEEK_FLAG_BACKWARD) < 0) return false;
    // Drops frames and references from before the seek and takes the codec out of draining mode,
    // so rewinding works after the end was reached. The seek alone would not touch the codec.
    avcodec_flush_buffers(d.codec);
    d.flushing = false;
    // With no current picture, FrameAt accepts the first frame decoded after the seek, whatever
    // its time.
    has_current_ = has_next_ = ended_ = false;
    current_time_ = next_time_ = -1.0;
    return true;
}

// Steps forward frame by frame, holding one picture ahead. With frames at 0, 0.033 and 0.067, a
// request for 0.05 shows the first, moves on to the second and stops because the third is not due;
// that one waits in next_ for a later call.
const uint8_t* MediaDecoder::FrameAt(double seconds) {
    if (!impl_) return nullptr;
    // If the seek back fails, the picture on show is returned again, although it is later than the
    // time asked for.
    if (has_current_ && seconds < current_time_ && !Rewind()) return current_.data();
    while (true) {
        if (!has_next_ && !ended_) {
            has_next_ = DecodeNext();
            // Remembers that decoding stopped, so later calls keep giving the last picture without
            // trying again. Rewind clears it.
            ended_ = !has_next_;
        }
        if (!has_next_) break;
        // The next picture is not due yet: keep showing the current one (or show the first at once).
        if (has_current_ && next_time_ > seconds) break;
        // Exchanges the vectors' storage without copying pixels. next_time_ is not swapped: it
        // stays the time of the newest decoded frame, which DecodeNext counts on from when a
        // timestamp is missing.
        std::swap(current_, next_);
        current_time_ = next_time_;
        has_current_ = true;
        has_next_ = false;
    }
    return has_current_ ? current_.data() : nullptr;
}

// ---- encoding ----------------------------------------------------------------------------------------

struct MediaEncoder::Impl {
    AVFormatContext* format = nullptr;
    AVCodecContext* video = nullptr;
    AVCodecContext* audio = nullptr;
    AVStream* videoStream = nullptr;
    AVStream* audioStream = nullptr;
    SwsContext* scale = nullptr;
    AVFrame* picture = nullptr;
    AVFrame* sound = nullptr;
    AVPacket* packet = nullptr;
    int width = 0, height = 0;
    int64_t nextVideoPts = 0;
    int64_t nextAudioPts = 0;
    // Samples that do not yet fill a codec frame; the queue keeps them between PushAudio calls.
    std::vector<float> pendingAudio;
    bool headerWritten = false;

    ~Impl() {
        sws_freeContext(scale);
        av_frame_free(&picture);
        av_frame_free(&sound);
        av_packet_free(&packet);
        avcodec_free_context(&video);
        avcodec_free_context(&audio);
        if (format != nullptr) {
            // The output file must be closed before the context that holds its handle is freed. No
            // index is written here; that is left to Finish.
            if (format->pb != nullptr) avio_closep(&format->pb);
            avformat_free_context(format);
        }
    }
};

MediaEncoder::MediaEncoder() = default;

MediaEncoder::~MediaEncoder() {
    // Finish may fail here with nobody to tell; a caller who needs the result calls it before
    // destruction.
    if (impl_) Finish();
}

bool MediaEncoder::isOpen() const {
    return impl_ != nullptr;
}

// Records the reason and releases everything, so after a failure the encoder is closed and further
// pushes return false. References to *impl_ dangle after this call, so callers return at once. A
// code of 0 means that there is no FFmpeg error text to add.
bool MediaEncoder::Fail(const std::string& what, int code) {
    error_ = code != 0 ? what + ": " + ErrorText(code) : what;
    impl_.reset();
    return false;
}

namespace {
// Writes every packet the codec has ready.
int Drain(AVFormatContext* format, AVCodecContext* codec, AVStream* stream, AVPacket* packet) {
    while (true) {
        int rc = avcodec_receive_packet(codec, packet);
        // EAGAIN means the codec wants more input, and EOF that it is fully drained; both are
        // normal ends here.
        if (rc == AVERROR(EAGAIN) || rc == AVERROR_EOF) return 0;
        if (rc < 0) return rc;
        // Each picture lasts one frame, the last one too, so the file's length counts it.
        if (packet->duration == 0 && codec->codec_type == AVMEDIA_TYPE_VIDEO) packet->duration = 1;
        // Codec times count frames or samples, while the muxer may have chosen another base for
        // the stream when the header was written. At 30 fps with a stream base of 1/15360, frame 1
        // becomes 512. The duration set above is in codec units, so it has to come first.
        av_packet_rescale_ts(packet, codec->time_base, stream->time_base);
        packet->stream_index = stream->index;
        // Takes over the packet's reference and leaves the packet blank, ready for the next round.
        rc = av_interleaved_write_frame(format, packet);
        if (rc < 0) return rc;
    }
}
}  // namespace

bool MediaEncoder::Open(const std::string& path, const EncoderSettings& settings) {
    if (impl_) Finish();
    QuietLibraries();
    error_.clear();
    frames_ = 0;
    // YUV 4:2:0 stores colour at half size in both directions, so sizes are made even: 65 becomes
    // 64, and 1 becomes 0, which is refused below.
    const int width = settings.width & ~1, height = settings.height & ~1;
    if (width <= 0 || height <= 0 || settings.fps <= 0) return Fail("bad picture size or frame rate", 0);
    auto impl = std::make_unique<Impl>();
    impl->width = width;
    impl->height = height;
    int rc = avformat_alloc_output_context2(&impl->format, nullptr, "mp4", path.c_str());
    if (rc < 0 || impl->format == nullptr) return Fail(path, rc);

    const AVCodec* codec = avcodec_find_encoder_by_name("libx264");
    if (codec == nullptr) codec = avcodec_find_encoder(AV_CODEC_ID_MPEG4);
    if (codec == nullptr) return Fail("no video encoder", 0);
    codec_name_ = codec->name;
    impl->videoStream = avformat_new_stream(impl->format, nullptr);
    impl->video = avcodec_alloc_context3(codec);
    if (impl->videoStream == nullptr || impl->video == nullptr) return Fail("out of memory", 0);
    AVCodecContext* v = impl->video;
    v->width = width;
    v->height = height;
    // One tick is one frame, which lets PushFrame use a plain picture counter as the timestamp.
    v->time_base = AVRational{1, settings.fps};
    v->framerate = AVRational{settings.fps, 1};
    v->pix_fmt = AV_PIX_FMT_YUV420P;
    v->bit_rate = settings.bitrate;
    v->gop_size = std::max(1, settings.keyframeInterval);
    // Without B-frames, packets come out in the order in which the pictures were pushed.
    v->max_b_frames = 0;
    if (settings.threads > 0) v->thread_count = settings.threads;
    // MP4 keeps the codec headers once in the file's index data and not in the stream. The flag
    // must be set before avcodec_open2, which produces those headers for the stream parameters
    // copied below.
    if (impl->format->oformat->flags & AVFMT_GLOBALHEADER) v->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    // These are private options of x264, and they too only take effect when set before the codec
    // is opened.
    if (codec_name_ == "libx264") {
        av_opt_set(v->priv_data, "preset", "veryfast", 0);
        av_opt_set(v->priv_data, "tune", "animation", 0);
    }
    if ((rc = avcodec_open2(v, codec, nullptr)) < 0) return Fail("video encoder", rc);
    if ((rc = avcodec_parameters_from_context(impl->videoStream->codecpar, v)) < 0)
        return Fail("video stream", rc);
    impl->videoStream->time_base = v->time_base;

    if (settings.audio) {
        const AVCodec* aac = avcodec_find_encoder(AV_CODEC_ID_AAC);
        if (aac == nullptr) return Fail("no AAC encoder", 0);
        impl->audioStream = avformat_new_stream(impl->format, nullptr);
        impl->audio = avcodec_alloc_context3(aac);
        if (impl->audioStream == nullptr || impl->audio == nullptr) return Fail("out of memory", 0);
        AVCodecContext* a = impl->audio;
        a->sample_fmt = AV_SAMPLE_FMT_FLTP;
        a->sample_rate = kAudioRate;
        av_channel_layout_default(&a->ch_layout, 1);
        a->bit_rate = 96000;
        a->time_base = AVRational{1, kAudioRate};
        if (impl->format->oformat->flags & AVFMT_GLOBALHEADER) a->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
        if ((rc = avcodec_open2(a, aac, nullptr)) < 0) return Fail("audio encoder", rc);
        if ((rc = avcodec_parameters_from_context(impl->audioStream->codecpar, a)) < 0)
            return Fail("audio stream", rc);
        impl->audioStream->time_base = a->time_base;
        impl->sound = av_frame_alloc();
        if (impl->sound == nullptr) return Fail("out of memory", 0);
        impl->sound->format = a->sample_fmt;
        impl->sound->sample_rate = a->sample_rate;
        // The codec dictates how many samples a frame holds; 1024 is used when it reports no fixed
        // size.
        impl->sound->nb_samples = a->frame_size > 0 ? a->frame_size : 1024;
        av_channel_layout_copy(&impl->sound->ch_layout, &a->ch_layout);
        if ((rc = av_frame_get_buffer(impl->sound, 0)) < 0) return Fail("audio frame", rc);
    }

    impl->picture = av_frame_alloc();
    impl->packet = av_packet_alloc();
    if (impl->picture == nullptr || impl->packet == nullptr) return Fail("out of memory", 0);
    impl->picture->format = v->pix_fmt;
    impl->picture->width = width;
    impl->picture->height = height;
    if ((rc = av_frame_get_buffer(impl->picture, 0)) < 0) return Fail("picture", rc);
    impl->scale = sws_getContext(width, height, AV_PIX_FMT_RGBA, width, height, AV_PIX_FMT_YUV420P,
                                 SWS_BILINEAR, nullptr, nullptr, nullptr);
    if (impl->scale == nullptr) return Fail("colour conversion", 0);

    // The file is created only after both encoders and the converter are ready, so a bad setting
    // fails without touching what is at the path.
    if (!(impl->format->oformat->flags & AVFMT_NOFILE) &&
        (rc = avio_open(&impl->format->pb, path.c_str(), AVIO_FLAG_WRITE)) < 0)
        return Fail(path, rc);
    if ((rc = avformat_write_header(impl->format, nullptr)) < 0) return Fail(path, rc);
    impl->headerWritten = true;
    impl_ = std::move(impl);
    return true;
}

bool MediaEncoder::PushFrame(const uint8_t* rgba, int stride) {
    if (!impl_ || rgba == nullptr) return false;
    Impl& e = *impl_;
    // The codec may still hold a reference to the previous picture's buffer; this gives the frame
    // its own buffer in that case, so the conversion does not overwrite pixels still being
    // encoded.
    int rc = av_frame_make_writable(e.picture);
    if (rc < 0) return Fail("picture", rc);
    const uint8_t* planes[4] = {rgba, nullptr, nullptr, nullptr};
    const int strides[4] = {stride != 0 ? stride : e.width * 4, 0, 0, 0};
    sws_scale(e.scale, planes, strides, 0, e.height, e.picture->data, e.picture->linesize);
    e.picture->pts = e.nextVideoPts++;
    if ((rc = avcodec_send_frame(e.video, e.picture)) < 0) return Fail("video encoder", rc);
    if ((rc = Drain(e.format, e.video, e.videoStream, e.packet)) < 0) return Fail("writing video", rc);
    // Counts pictures the codec has accepted; it may still be holding some of them back until
    // Finish.
    ++frames_;
    return true;
}

// Takes one codec frame from the front of the queue and pads a short one with silence. With a
// frame size of 1024 and 476 samples waiting, 548 zeros follow them. Needs an open audio track.
bool MediaEncoder::EncodeAudioFrame(bool flush) {
    Impl& e = *impl_;
    const int size = e.sound->nb_samples;
    const int count = std::min<int>(size, static_cast<int>(e.pendingAudio.size()));
    int rc = av_frame_make_writable(e.sound);
    if (rc < 0) return Fail("audio frame", rc);
    // The format is planar float with one channel, so all samples lie in the first plane.
    float* out = reinterpret_cast<float*>(e.sound->data[0]);
    std::copy_n(e.pendingAudio.begin(), count, out);
    std::fill(out + count, out + size, 0.0f);
    e.pendingAudio.erase(e.pendingAudio.begin(), e.pendingAudio.begin() + count);
    e.sound->pts = e.nextAudioPts;
    // Advances by the full frame, padding included, because the time base is one sample: 0, 1024,
    // 2048 and so on.
    e.nextAudioPts += size;
    if ((rc = avcodec_send_frame(e.audio, e.sound)) < 0) return Fail("audio encoder", rc);
    if ((rc = Drain(e.format, e.audio, e.audioStream, e.packet)) < 0) return Fail("writing audio", rc);
    (void)flush;
    return true;
}

bool MediaEncoder::PushAudio(const float* samples, int count) {
    if (!impl_ || impl_->audio == nullptr || samples == nullptr || count < 0) return false;
    Impl& e = *impl_;
    e.pendingAudio.insert(e.pendingAudio.end(), samples, samples + count);
    // Leaves less than one frame in the queue. With 1024-sample frames, a push of 1470 encodes one
    // and keeps 446 for the next push.
    while (static_cast<int>(e.pendingAudio.size()) >= e.sound->nb_samples)
        if (!EncodeAudioFrame(false)) return false;
    return true;
}

void MediaEncoder::Abort() {
    impl_.reset();
}

bool MediaEncoder::Finish() {
    if (!impl_) return false;
    Impl& e = *impl_;
    int rc = 0;
    // PushAudio leaves less than a full frame behind, so one padded frame empties the queue. On
    // failure, Fail has already closed the encoder.
    if (e.audio != nullptr && !e.pendingAudio.empty() && !EncodeAudioFrame(true)) return false;
    // A null frame tells the codec that no more input comes, and Drain then collects the delayed
    // packets. EOF only means that the codec had been told before.
    if ((rc = avcodec_send_frame(e.video, nullptr)) < 0 && rc != AVERROR_EOF)
        return Fail("video encoder", rc);
    if ((rc = Drain(e.format, e.video, e.videoStream, e.packet)) < 0) return Fail("writing video", rc);
    if (e.audio != nullptr) {
        avcodec_send_frame(e.audio, nullptr);
        if ((rc = Drain(e.format, e.audio, e.audioStream, e.packet)) < 0) return Fail("writing audio", rc);
    }
    // The trailer has to come after both drains, since the index describes the packets written so
    // far.
    if ((rc = av_write_trailer(e.format)) < 0) return Fail("writing the index", rc);
    impl_.reset();
    return true;
}

}  // namespace engine::media

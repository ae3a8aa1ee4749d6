// Media: reading and writing video files with FFmpeg. MediaInfo probes a file for its length and
// picture; MediaDecoder turns a file's video into RGBA pictures by play time; MediaEncoder writes
// RGBA pictures (and mono audio) to an MP4 file, H.264 where the installed libavcodec can encode it,
// MPEG-4 Part 2 otherwise. Main thread or any one thread per object; nothing here is shared.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine::media {

struct MediaInfo {
    double duration = 0.0;   // seconds
    double frameRate = 0.0;  // frames per second of the video stream
    int width = 0;
    int height = 0;
    bool hasAudio = false;
    int audioSampleRate = 0;
    int audioChannels = 0;
    std::string videoCodec;  // the decoder's name, "h264" for example
};

// Reads the container and stream headers; false (with the reason in `error`) when the file is not a
// video FFmpeg can read.
bool Probe(const std::string& path, MediaInfo& info, std::string* error = nullptr);

// The video encoder MediaEncoder uses: "libx264" when present, else the built-in "mpeg4".
std::string VideoEncoderName();
bool H264EncoderAvailable();

class MediaDecoder {
public:
    MediaDecoder();
    ~MediaDecoder();
    MediaDecoder(const MediaDecoder&) = delete;
    MediaDecoder& operator=(const MediaDecoder&) = delete;

    // Opens the file's best video stream; pictures come out at the stream's own size.
    bool Open(const std::string& path);
    void Close();
    bool isOpen() const;
    const MediaInfo& info() const { return info_; }
    const std::string& error() const { return error_; }

    // The picture shown at `seconds` of play time: the last frame whose time is not after it (the
    // first frame before that). Going back in time seeks to the start. Null when nothing decodes.
    // The pointer stays valid until the next call; rows are width × 4 bytes, top row first.
    const uint8_t* FrameAt(double seconds);
    // The time of the picture FrameAt last gave.
    double frameTime() const { return current_time_; }

private:
    bool DecodeNext();  // into next_, false at the end
    bool Rewind();

    struct Impl;
    std::unique_ptr<Impl> impl_;
    MediaInfo info_;
    std::string error_;
    std::vector<uint8_t> current_, next_;
    double current_time_ = -1.0, next_time_ = -1.0;
    bool has_current_ = false, has_next_ = false, ended_ = false;
};

struct EncoderSettings {
    int width = 0;  // even numbers; odd ones are rounded down
    int height = 0;
    int fps = 30;
    int64_t bitrate = 1'000'000;  // bits per second of video
    int keyframeInterval = 30;    // frames between key frames
    bool audio = false;           // adds an AAC track, mono at kAudioRate Hz
    int threads = 0;              // encoder threads (0: the library's choice, one per core or more)
};

class MediaEncoder {
public:
    static constexpr int kAudioRate = 44100;

    MediaEncoder();
    ~MediaEncoder();  // finishes an open file
    MediaEncoder(const MediaEncoder&) = delete;
    MediaEncoder& operator=(const MediaEncoder&) = delete;

    bool Open(const std::string& path, const EncoderSettings& settings);
    bool Open(const std::string& path, int width, int height, int fps, int64_t bitrate,
              int keyframeInterval) {
        return Open(path, EncoderSettings{width, height, fps, bitrate, keyframeInterval, false});
    }
    // One picture of width × height RGBA, rows `stride` bytes apart (0: width × 4), top row first. A
    // picture stored bottom row first is passed as its last row with a negative stride.
    bool PushFrame(const uint8_t* rgba, int stride = 0);
    // Mono samples in [-1, 1] at kAudioRate; only with settings.audio.
    bool PushAudio(const float* samples, int count);
    // Flushes the encoders and writes the file's index; the file is playable only after this.
    bool Finish();
    // Closes the file without finishing it (the caller removes it); the encoder is free again.
    void Abort();

    bool isOpen() const;
    int framesWritten() const { return frames_; }
    const std::string& codecName() const { return codec_name_; }
    const std::string& error() const { return error_; }

private:
    bool Fail(const std::string& what, int code);
    bool EncodeAudioFrame(bool flush);

    struct Impl;
    std::unique_ptr<Impl> impl_;
    std::string codec_name_;
    std::string error_;
    int frames_ = 0;
};

}  // namespace engine::media

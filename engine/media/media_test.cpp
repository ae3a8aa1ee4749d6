/*
 * Round-trips a small generated clip through the real encoder, prober and decoder, then checks
 * that bad input is refused. The clip is red for one second and blue for the next, so a decoded
 * picture's colour tells which half it came from. Comparisons leave margins, as the codecs are
 * lossy.
 */
#include "engine/media/media.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <vector>

#include "engine/testing/temp_dir.h"

namespace engine::media {
namespace {

constexpr int kW = 64, kH = 48, kFps = 30;

// One picture of a solid colour.
std::vector<uint8_t> Solid(uint8_t r, uint8_t g, uint8_t b) {
    std::vector<uint8_t> px(static_cast<size_t>(kW) * kH * 4);
    for (size_t i = 0; i < px.size(); i += 4) {
        px[i] = r;
        px[i + 1] = g;
        px[i + 2] = b;
        px[i + 3] = 255;
    }
    return px;
}

// A second of red, then a second of blue, with a tone under it.
std::string WriteTwoSeconds(const engine::testing::TempDir& dir, bool audio) {
    const std::string path = dir.File("clip.mp4");
    MediaEncoder encoder;
    EncoderSettings settings{kW, kH, kFps, 400'000, 15, audio};
    EXPECT_TRUE(encoder.Open(path, settings)) << encoder.error();
    const auto red = Solid(220, 20, 20), blue = Solid(20, 20, 220);
    // Sound for exactly one picture: 44100 / 30 = 1470 samples, so both tracks end up two seconds
    // long.
    std::vector<float> tone(MediaEncoder::kAudioRate / kFps);
    for (int f = 0; f < 2 * kFps; ++f) {
        EXPECT_TRUE(encoder.PushFrame(f < kFps ? red.data() : blue.data())) << encoder.error();
        if (audio) {
            for (size_t i = 0; i < tone.size(); ++i)
                tone[i] = 0.3f * std::sin(static_cast<float>(f * tone.size() + i) * 0.06f);
            EXPECT_TRUE(encoder.PushAudio(tone.data(), static_cast<int>(tone.size())));
        }
    }
    EXPECT_EQ(encoder.framesWritten(), 2 * kFps);
    EXPECT_TRUE(encoder.Finish()) << encoder.error();
    EXPECT_FALSE(encoder.isOpen());
    return path;
}

TEST(Media, EncodesH264ThatProbesWithItsLengthAndSize) {
    engine::testing::TempDir dir;
    const std::string path = WriteTwoSeconds(dir, true);
    MediaInfo info;
    std::string error;
    ASSERT_TRUE(Probe(path, info, &error)) << error;
    EXPECT_NEAR(info.duration, 2.0, 0.05);
    EXPECT_NEAR(info.frameRate, kFps, 0.01);
    EXPECT_EQ(info.width, kW);
    EXPECT_EQ(info.height, kH);
    EXPECT_TRUE(info.hasAudio);
    // Debian's libavcodec carries x264; without it the encoder falls back to MPEG-4 Part 2.
    EXPECT_EQ(info.videoCodec, H264EncoderAvailable() ? "h264" : "mpeg4");
    // At 400,000 bits per second, two seconds could take 100,000 bytes for video alone; flat
    // pictures should need far less.
    EXPECT_LT(std::filesystem::file_size(path), 60'000u);
}

TEST(Media, DecodesThePictureOfEachPlayTimeAndSeeksBack) {
    engine::testing::TempDir dir;
    const std::string path = WriteTwoSeconds(dir, false);
    MediaDecoder decoder;
    ASSERT_TRUE(decoder.Open(path)) << decoder.error();
    struct Case {
        double at;
        bool red;
    };
    // In order, then back to the start (a loop or a replay).
    for (const Case c : {Case{0.0, true}, Case{0.5, true}, Case{1.2, false}, Case{1.98, false},
                         Case{0.1, true}, Case{5.0, false}}) {
        const uint8_t* px = decoder.FrameAt(c.at);
        ASSERT_NE(px, nullptr) << c.at;
        // The centre pixel: (24 × 64 + 32) × 4 = byte 6272, far from the picture's edges.
        const uint8_t* mid = px + (static_cast<size_t>(kH / 2) * kW + kW / 2) * 4;
        if (c.red) {
            EXPECT_GT(mid[0], 180) << c.at;
            EXPECT_LT(mid[2], 60) << c.at;
        } else {
            EXPECT_LT(mid[0], 60) << c.at;
            EXPECT_GT(mid[2], 180) << c.at;
        }
        // The picture given may not lie in the future; the small allowance covers rounding of
        // timestamps.
        EXPECT_LE(decoder.frameTime(), c.at + 1e-6);
    }
}

TEST(Media, RefusesWhatItCannotReadOrWrite) {
    engine::testing::TempDir dir;
    dir.Write("not_a_clip.mp4", "hello");
    MediaInfo info;
    std::string error;
    EXPECT_FALSE(Probe(dir.File("not_a_clip.mp4"), info, &error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(Probe(dir.File("missing.mp4"), info, &error));
    MediaDecoder decoder;
    EXPECT_FALSE(decoder.Open(dir.File("missing.mp4")));
    EXPECT_EQ(decoder.FrameAt(0.0), nullptr);

    MediaEncoder encoder;
    // A zero size is refused before any file is created.
    EXPECT_FALSE(encoder.Open(dir.File("clip.mp4"), 0, 0, 30, 100'000, 10));
    EXPECT_FALSE(encoder.PushFrame(Solid(0, 0, 0).data()));
    // Here the settings are good and only creating the file fails, after the codec has been set
    // up.
    EXPECT_FALSE(encoder.Open(dir.File("no/such/folder/clip.mp4"), kW, kH, 30, 100'000, 10));
    EXPECT_FALSE(encoder.error().empty());
    // No audio track was asked for.
    ASSERT_TRUE(encoder.Open(dir.File("clip.mp4"), kW, kH, 30, 100'000, 10));
    const float sample = 0.0f;
    EXPECT_FALSE(encoder.PushAudio(&sample, 1));
}

}  // namespace
}  // namespace engine::media

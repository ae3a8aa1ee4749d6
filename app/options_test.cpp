/*
 * Runs ParseOptions on lists of words and checks the exit code, the resulting fields and the text
 * sent to each stream. All tests go through Parse, which supplies the program name and captures
 * both streams. Where input should be accepted, the absence of an exit code is asserted before the
 * fields are looked at.
 */
#include "app/options.h"

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/testing/world.h"

namespace orvex {
namespace {

struct Parsed {
    ParsedOptions result;
    std::string out;
    std::string err;
};

Parsed Parse(std::vector<std::string> args) {
    // The parser takes argv[0] as the program's name, so without this word the first argument
    // under test would be swallowed.
    args.insert(args.begin(), "orvex");
    std::vector<const char*> argv;
    // The pointers refer to the strings in args, so args must not change from here until the parse
    // is over.
    for (const std::string& a : args) argv.push_back(a.c_str());
    std::ostringstream out, err;
    Parsed p{ParseOptions(static_cast<int>(argv.size()), argv.data(), out, err), "", ""};
    // The streams are read only after the parse has written to them.
    p.out = out.str();
    p.err = err.str();
    return p;
}

TEST(OptionsTest, DefaultsWithoutArguments) {
    Parsed p = Parse({});
    ASSERT_FALSE(p.result.exitCode.has_value());
    const Options& o = p.result.options;
    EXPECT_FALSE(o.headless);
    EXPECT_FALSE(o.frames.has_value());
    EXPECT_FLOAT_EQ(o.dt, 1.0f / 60.0f);
    EXPECT_TRUE(o.dataDir.empty());
    EXPECT_TRUE(o.contentDir.empty());
    EXPECT_TRUE(o.script.empty());
    EXPECT_TRUE(o.services.empty());
    EXPECT_FALSE(o.quiet);
}

TEST(OptionsTest, ReadsEveryOption) {
    engine::testing::TempDir dir;
    const std::string script = dir.path() + "/run.txt";
    // The temporary stream closes at the end of the statement, so the file is on disk when the
    // parser checks that it exists.
    std::ofstream(script) << "frames 1\n";
    const std::string services = dir.path() + "/services.json";
    std::ofstream(services) << "{}";
    // The data folder is not created here, as --data-dir only has to be non-empty, while the
    // content folder, script and services file must exist.
    Parsed p = Parse({"--headless", "--frames", "600", "--dt", "0.02", "--data-dir", dir.path() + "/data",
                      "--content-dir", dir.path(), "--script", script, "--services", services, "--quiet"});
    ASSERT_FALSE(p.result.exitCode.has_value()) << p.err;
    const Options& o = p.result.options;
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.frames, 600);
    EXPECT_FLOAT_EQ(o.dt, 0.02f);
    EXPECT_EQ(o.dataDir, dir.path() + "/data");
    EXPECT_EQ(o.contentDir, dir.path());
    EXPECT_EQ(o.script, script);
    EXPECT_EQ(o.services, services);
    EXPECT_TRUE(o.quiet);
}

TEST(OptionsTest, FramesZeroIsAllowed) {
    Parsed p = Parse({"--frames", "0"});
    ASSERT_FALSE(p.result.exitCode.has_value()) << p.err;
    // An optional holding 0 differs from an empty one: 0 means no frames, empty means no limit.
    EXPECT_EQ(p.result.options.frames, 0);
}

TEST(OptionsTest, UsageErrorsExitWithTwoAndSayWhy) {
    struct Case {
        std::vector<std::string> args;
        // Text the message must contain, so that the user can tell which argument was refused.
        std::string mention;
    };
    // The --dt cases each fail for their own reason: 1e-300 is positive but would become 0 as a
    // float, 1e39 overflows a float, and 5 is an ordinary number above the limit of 1. The twenty
    // nines exceed int64_t, whose maximum is about 9.2e18, and must get the range message rather
    // than the general one.
    const Case cases[] = {
        {{"--bogus"}, "--bogus"},
        {{"--headless", "extra"}, "extra"},
        {{"--frames"}, "--frames"},
        {{"--frames", "ten"}, "--frames"},
        {{"--frames", "-1"}, "--frames"},
        {{"--dt", "0"}, "--dt"},
        {{"--dt", "fast"}, "--dt"},
        {{"--dt", "nan"}, "--dt"},
        {{"--dt", "1e-300"}, "--dt"},
        {{"--dt", "1e39"}, "--dt"},
        {{"--dt", "inf"}, "--dt"},
        {{"--dt", "5"}, "--dt"},
        {{"--frames", "99999999999999999999"}, "out of range"},
        {{"--frames", "1.5"}, "--frames"},
        {{"--data-dir", ""}, "--data-dir"},
        {{"--script", "/nonexistent/orvex/script.txt"}, "/nonexistent/orvex/script.txt"},
        {{"--content-dir", "/nonexistent/orvex/content"}, "/nonexistent/orvex/content"},
        {{"--services", "/nonexistent/orvex/services.json"}, "/nonexistent/orvex/services.json"},
    };
    for (const Case& c : cases) {
        Parsed p = Parse(c.args);
        SCOPED_TRACE(c.args.front());
        EXPECT_EQ(p.result.exitCode, 2);
        EXPECT_NE(p.err.find("orvex: "), std::string::npos) << p.err;
        EXPECT_NE(p.err.find(c.mention), std::string::npos) << p.err;
    }
}

TEST(OptionsTest, HelpListsTheOptionsAndExitsWithZero) {
    Parsed p = Parse({"--help"});
    EXPECT_EQ(p.result.exitCode, 0);
    // Looks in out, not err: help that was asked for is normal output.
    for (const char* option : {"--headless", "--frames", "--dt", "--data-dir", "--content-dir", "--script",
                               "--services", "--quiet"}) {
        EXPECT_NE(p.out.find(option), std::string::npos) << option;
    }
}

}  // namespace
}  // namespace orvex

// Script files: only regular files of a bounded size are read, frames are bounded, and error
// lines show the bad input quoted.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "shell/command_line.h"
#include "shell/input_script.h"

namespace fs = std::filesystem;
using game::kMaxScriptFrame;
using game::loadInputScript;
using game::parseInputScript;

namespace {

// Gives each test an empty directory of its own and removes it with its content afterwards, even
// when the test has failed.
class ScriptFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "motorcycle-script-XXXXXX").string();
        // mkdtemp replaces the six X characters in place, so it needs the writable buffer of the
        // string, which then holds the name of the created directory.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
    }
    void TearDown() override {
        std::error_code ec;
        // The overload with an error code does not throw, so a failed removal cannot fail the
        // test.
        fs::remove_all(dir_, ec);
    }
    fs::path dir_;
};

// True for 1 to 299 bytes without control characters below 0x20, which include the newline and the
// escape character. The cast matters where char is signed: a byte from 0x80 up would be negative
// and count as a control character.
bool oneCleanLine(const std::string& text) {
    for (const char c : text)
        if (static_cast<unsigned char>(c) < 0x20) return false;
    return !text.empty() && text.size() < 300;
}

TEST_F(ScriptFileTest, OnlyRegularFilesOfBoundedSizeAreRead) {
    const fs::path fifo = dir_ / "pipe";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const fs::path big = dir_ / "big.txt";
    // The temporary stream creates the file, and the comma passes on its path. Resizing then makes
    // it one byte longer than the limit without writing any content.
    fs::resize_file((std::ofstream(big), big), static_cast<std::uintmax_t>(game::kMaxScriptBytes) + 1);

    struct Case {
        std::string path;
        const char* says;
    };
    const Case cases[] = {
        {"/dev/zero", "not a regular file"},      // endless: read whole, it would never end
        {dir_.string(), "directory"},             // once read as an empty script
        {fifo.string(), "not a regular file"},    // no writer: reading would block for ever
        {big.string(), "more than a script may be"},
        {(dir_ / "missing.txt").string(), "cannot open"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const auto script = loadInputScript(c.path);
        EXPECT_FALSE(script.ok());
        EXPECT_NE(script.error.find(c.says), std::string::npos) << script.error;
        EXPECT_TRUE(oneCleanLine(script.error)) << script.error;
    }

    const fs::path good = dir_ / "good.txt";
    // The temporary stream is closed at the end of this statement, so the text is in the file
    // before it is loaded.
    std::ofstream(good) << "3 key 32\n";
    const auto script = loadInputScript(good.string());
    ASSERT_TRUE(script.ok()) << script.error;
    EXPECT_EQ(script.events.size(), 2u);
}

TEST(ScriptFrames, FramesAreBoundedSoNothingOverflows) {
    // A key line also makes a release on the following frame, so the largest 64-bit value would
    // overflow when 1 is added. The other lines are one below that value, one above the script
    // limit, and a number too large for 64 bits.
    const std::string lines[] = {"9223372036854775807 key 32", "9223372036854775806 keydown 37",
                                 std::to_string(kMaxScriptFrame + 1) + " activate", "99999999999999999999999 key 32"};
    for (const std::string& line : lines) {
        SCOPED_TRACE(line);
        const auto script = parseInputScript(line + "\n");
        EXPECT_FALSE(script.ok());
        EXPECT_TRUE(oneCleanLine(script.error)) << script.error;
    }
    const auto last = parseInputScript(std::to_string(kMaxScriptFrame) + " key 32\n");
    ASSERT_TRUE(last.ok()) << last.error;
    ASSERT_EQ(last.events.size(), 2u);
    // The limit applies to the frame written in the script. The release made from it may lie one
    // frame beyond.
    EXPECT_EQ(last.events[1].frame, kMaxScriptFrame + 1);
}

TEST(ErrorLines, BadInputIsQuotedEscapedAndCut) {
    const std::string escape = "\x1b]0;owned\x07\x1b[2J";
    const std::string huge(20'000'000, 'z');
    // The length is given because a string built from the pointer alone would end at the zero byte
    // and hold just "a".
    const std::string nul("a\0b", 3);
    for (const std::string& bad : {escape, huge, nul}) {
        SCOPED_TRACE(bad.substr(0, 20));
        // Sends each bad text through five command-line positions and two script positions. The 20
        // million characters must be cut to pass the length check, and the control bytes must be
        // escaped to pass the character check.
        for (const std::string& error :
             {game::parseCommandLine({bad}).error, game::parseCommandLine({"--race", bad}).error,
              game::parseCommandLine({"--frames", bad}).error, game::parseCommandLine({"--until", bad}).error,
              game::parseCommandLine({"--bet", bad, "--race", "1"}).error,
              parseInputScript("1 " + bad + "\n").error, parseInputScript("1 activate " + bad + "\n").error}) {
            EXPECT_TRUE(oneCleanLine(error)) << error.substr(0, 200);
        }
    }
    // Each control byte becomes four visible characters, so byte 0x1b is shown as a backslash, x,
    // 1 and b, while printable characters stay as they are.
    EXPECT_NE(game::parseCommandLine({escape}).error.find("'\\x1b]0;owned\\x07\\x1b[2J'"), std::string::npos);
}

}  // namespace

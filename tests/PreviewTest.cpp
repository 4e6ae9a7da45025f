// The preview renderer, run as a user runs it.
#include "shell/SimProgram.h"
#include "tools/PngImage.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sys/wait.h>
#include <unistd.h>

namespace {

const std::string kTool = TAVIK_PREVIEW_PATH;

// A file of this process's own, so tests running side by side do not share it.
std::string TempPath(const std::string& name) {
    // The process id separates processes only: process 4711 gets "4711-tavik-preview-zero.png" for
    // that name each time it asks. Tests in one process therefore need names of their own.
    std::string unique = std::to_string(getpid()) + "-" + name;
    return (std::filesystem::temp_directory_path() / unique).string();
}

// The tool's exit status; what it wrote to its error stream goes to errors.
int RunPreview(const std::string& arguments, std::string* errors = nullptr) {
    std::string errorFile = TempPath("tavik-preview-errors.txt");
    // The command goes through the shell, which splits the arguments and handles the redirection.
    // system waits for the tool to end, so the error file is complete when it is read below.
    int status = std::system((kTool + " " + arguments + " 2>" + errorFile).c_str());
    if (errors != nullptr) {
        std::ifstream in(errorFile);
        *errors = std::string(std::istreambuf_iterator<char>(in), {});
    }
    std::filesystem::remove(errorFile);
    // system returns a wait status, not the exit code, so it has to be unpacked. A tool killed by
    // a signal gives -1, which matches neither the 0 nor the 2 the tests expect.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace

TEST(Preview, DrawsTheLandscapeAndTheBicycle) {
    std::string out = TempPath("tavik-preview-test.png");
    ASSERT_EQ(RunPreview("--size 640x480 --frames 100 " + out), 0);
    std::optional<forms::raster::Surface> picture = tools::ReadPng(out);
    ASSERT_TRUE(picture);
    ASSERT_EQ(picture->Width(), 640);
    ASSERT_EQ(picture->Height(), 480);

    // The same run here gives the heights the picture shows.
    tavik::SimProgram program({640, 480, "Tavik.scr /s", true});
    // This comes to 2100. The second 100 is the frame count given to the tool above, so the two
    // must change together or the heights here stop matching the picture.
    program.World().Advance(100 + 100 * 20);
    const tavik::Heights& heights = program.Form().Heights;

    // Half of the 640 columns. The bicycle's range below is measured from it: columns 290 to 339,
    // with 340 already outside.
    constexpr int m = 320;
    for (int x = 0; x < 640; ++x) {
        if (x >= m - 30 && x < m + 20)
            continue; // the bicycle's columns, where the wheels hide the line
        // Heights holds one row number per column, so each column outside the bicycle is checked
        // at exactly one pixel.
        ASSERT_EQ(picture->Pixel(x, heights[std::size_t(x)]), forms::clWhite) << "column " << x;
    }
    int silver = 0;
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) {
            forms::TColor pixel = picture->Pixel(x, y);
            ASSERT_TRUE(pixel == forms::clBlack || pixel == forms::clWhite ||
                        pixel == forms::clSilver)
                << x << "," << y;
            // Silver belongs to the bicycle alone, so one silver pixel outside columns 290 to 339
            // fails the test.
            if (pixel == forms::clSilver) {
                ++silver;
                ASSERT_TRUE(x >= m - 30 && x < m + 20) << "silver outside the bicycle at " << x;
            }
        }
    // Without this, a picture with no bicycle would pass, since the loop only limits where silver
    // may be.
    EXPECT_GT(silver, 100);
    std::filesystem::remove(out);
}

TEST(Preview, ZeroFramesIsTheBlackScreenJustAfterTheStart) {
    std::string out = TempPath("tavik-preview-zero.png");
    // The options come in the opposite order to the test above, so both orders are run.
    ASSERT_EQ(RunPreview("--frames 0 --size 3x2 " + out), 0);
    std::optional<forms::raster::Surface> picture = tools::ReadPng(out);
    ASSERT_TRUE(picture);
    EXPECT_EQ(*picture, forms::raster::Surface(3, 2, forms::clBlack));
    std::filesystem::remove(out);
}

// The start-up window's client area as the form describes it at 96 dots per inch: button face,
// and the label's block letters in the window-text colour.
TEST(Preview, StartUpIsTheStartUpWindowsClientArea) {
    std::string out = TempPath("tavik-preview-start-up.png");
    ASSERT_EQ(RunPreview("--size 640x480 --start-up " + out), 0);
    std::optional<forms::raster::Surface> picture = tools::ReadPng(out);
    ASSERT_TRUE(picture);
    // The picture takes its size from the window, not from the 640x480 on the command line.
    EXPECT_EQ(picture->Width(), 227);
    EXPECT_EQ(picture->Height(), 53);
    int face = 0, text = 0;
    for (forms::TColor pixel : picture->Pixels()) {
        face += pixel == forms::sim::kButtonFaceColor ? 1 : 0;
        text += pixel == forms::sim::kWindowTextColor ? 1 : 0;
    }
    // The two counts must add up to all 12,031 pixels, which leaves no room for a third colour
    // such as a blended letter edge.
    EXPECT_EQ(face + text, 227 * 53);
    EXPECT_GT(text, 100);
    EXPECT_EQ(picture->Pixel(0, 0), forms::sim::kButtonFaceColor);
    std::filesystem::remove(out);
}

class BadArguments : public testing::TestWithParam<const char*> {};

TEST_P(BadArguments, GetAOneLineUsageAndStatus2) {
    std::string errors;
    EXPECT_EQ(RunPreview(GetParam(), &errors), 2);
    // Searching backwards from position 0 can match only at the very start, so this asks whether
    // the output begins with the usage text.
    EXPECT_EQ(errors.rfind("usage: tavik-preview ", 0), 0u) << errors;
    EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << errors;
}

// Apart from the empty line, each entry breaks one rule: a missing or second output path, a zero,
// missing or extra dimension, a width of 16385, a frame count that is negative, fractional, a word
// or too large for an integer, an unknown option, a repeated one, or frames together with start-up
// in either order.
INSTANTIATE_TEST_SUITE_P(
    Preview, BadArguments,
    testing::Values("", "--size 640x480 --frames 1", "--size 0x480 --frames 1 o.png",
                    "--size 640x0 --frames 1 o.png", "--size 16385x10 --frames 1 o.png",
                    "--size 640 --frames 1 o.png", "--size x480 --frames 1 o.png",
                    "--size 640x480x2 --frames 1 o.png", "--size 640x480 --frames -1 o.png",
                    "--size 640x480 --frames 1.5 o.png", "--size 640x480 --frames ten o.png",
                    "--size 640x480 --frames 99999999999999999999999 o.png",
                    "--size 640x480 --frames 1 a.png b.png", "--size 640x480 --fast o.png",
                    "--size 640x480 --size 20x20 --frames 1 o.png",
                    "--size 640x480 --frames 1 --start-up o.png",
                    "--size 640x480 --start-up --frames 1 o.png"));

// Every file the game and its tools read is held to MAX_READ_FILE_BYTES: a longer file, or a
// device that never ends, is refused with a message instead of filling the memory.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "platform/text_file.h"
#include "tests/support/temp_folder.h"

namespace cornered {
namespace {

TEST(TextFileSizeCap, AFileUpToTheCapIsReadAndOneByteMoreIsRefused) {
    const testing::TempFolder folder("text-file-cap");
    struct Case {
        size_t size;
        bool read;
    };
    for (const Case& c : {Case{MAX_READ_FILE_BYTES, true}, Case{MAX_READ_FILE_BYTES + 1, false}}) {
        SCOPED_TRACE("size " + std::to_string(c.size));
        const std::filesystem::path file = folder.Write("big.txt", "");
        std::filesystem::resize_file(file, c.size);  // sparse: nothing is written
        std::string problem;
        const std::optional<std::string> text = ReadTextFile(file, &problem);
        EXPECT_EQ(text.has_value(), c.read);
        if (c.read) {
            EXPECT_EQ(text->size(), c.size);
        } else {
            EXPECT_EQ(problem, FILE_TOO_LARGE);
        }
    }
}

TEST(TextFileSizeCap, ADeviceThatNeverEndsIsRefusedAtTheCap) {
    if (!std::filesystem::exists("/dev/zero")) GTEST_SKIP() << "no /dev/zero";
    std::string problem;
    EXPECT_FALSE(ReadTextFile("/dev/zero", &problem));
    EXPECT_EQ(problem, FILE_TOO_LARGE);
}

TEST(TextFileSizeCap, AMissingFileSaysSo) {
    std::string problem;
    EXPECT_FALSE(ReadTextFile("/nonexistent/cornered.txt", &problem));
    EXPECT_EQ(problem, "cannot be read (missing or not readable)");
}

}  // namespace
}  // namespace cornered

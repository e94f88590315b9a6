// Reading a map file's text whole: the file's own size is read at once, and the reader still
// finds the end of files whose size it cannot know beforehand or that end on a read's edge.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstddef>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "platform/text_file.h"

namespace cornered {
namespace {

class MapTextFileReadTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder = std::filesystem::temp_directory_path() / ("cornered-map-text-read-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
    }
    void TearDown() override {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }

    // A map-like text of `size` characters, different at every position.
    static std::string TextOfSize(size_t size) {
        std::string text;
        text.reserve(size);
        for (size_t i = 0; i < size; ++i) text.push_back(i % 11 == 10 ? ' ' : static_cast<char>('0' + (i * 7) % 10));
        return text;
    }

    std::filesystem::path folder;
};

TEST_F(MapTextFileReadTest, ReadsEveryByteOfFilesOfAnySize) {
    constexpr size_t CHUNK = 64 * 1024;
    const std::vector<size_t> sizes = {0, 1, CHUNK - 1, CHUNK, CHUNK + 1, 3 * CHUNK + 5, 7'700'000};
    for (const size_t size : sizes) {
        SCOPED_TRACE("size " + std::to_string(size));
        const std::filesystem::path file = folder / ("map" + std::to_string(size) + ".txt");
        const std::string text = TextOfSize(size);
        std::ofstream(file, std::ios::binary) << text;
        const std::optional<std::string> read = ReadTextFile(file);
        ASSERT_TRUE(read.has_value());
        EXPECT_EQ(read->size(), size);
        EXPECT_TRUE(*read == text);
    }
}

TEST_F(MapTextFileReadTest, ReadsAFileWhoseSizeIsNotKnownBeforehand) {
    // The system reports a size of 0 for its own files, whatever they hold.
    const std::filesystem::path file = "/proc/self/cmdline";
    if (!std::filesystem::exists(file)) GTEST_SKIP() << "no " << file;
    std::ifstream in(file, std::ios::binary);
    const std::string expected((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::optional<std::string> read = ReadTextFile(file);
    ASSERT_TRUE(read.has_value());
    EXPECT_FALSE(read->empty());
    EXPECT_EQ(*read, expected);
}

TEST_F(MapTextFileReadTest, AFolderOrAMissingFileReadsAsNothing) {
    EXPECT_FALSE(ReadTextFile(folder).has_value());
    EXPECT_FALSE(ReadTextFile(folder / "missing.txt").has_value());
}

}  // namespace
}  // namespace cornered

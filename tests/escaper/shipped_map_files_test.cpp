// The map files the build ships, read as their format describes them by a reader that knows
// nothing of the game's: every file of the layouts is one line of entries of the format,
// and its check file counts them and gives their CRC-32.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "board/utils.h"
#include "escaper/escaper_script.h"
#include "platform/text_file.h"
#include "tests/support/plain_map_files.h"

namespace cornered {
namespace {

namespace plain = plain_map_files;

TEST(ShippedMapFiles, AReaderOfTheFormatAloneReadsEveryFileWhichItsCheckFileDescribes) {
    const std::filesystem::path shipped = CORNERED_BUILD_RESOURCES;
    for (int layout = 1; layout <= Utils::GetLayoutCount(); ++layout) {
        for (const bool paths : {false, true}) {
            const std::string name =
                std::string(paths ? EscaperScript::PATH_MAP_FILE_NAME : EscaperScript::BEST_MOVE_MAP_FILE_NAME) +
                std::to_string(layout);
            SCOPED_TRACE(name);
            const std::optional<std::string> text = ReadTextFile(shipped / (name + ".txt"));
            const std::optional<std::string> check = ReadTextFile(shipped / (name + ".check"));
            ASSERT_TRUE(text && check);
            const plain::Entries entries = plain::Read(*text, paths);
            EXPECT_EQ(entries.problem, "");
            EXPECT_GT(entries.count, 10000u);
            EXPECT_EQ(entries.values.size(), entries.count) << "no key twice";
            EXPECT_EQ(check->rfind(plain::CheckLinesOf(entries, *text), 0), 0u) << *check;
        }
    }
}

}  // namespace
}  // namespace cornered

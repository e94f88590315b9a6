// The JSON reader every data file goes through (levels, layouts, the menu board, the map
// builder): hostile text gives one short message naming the file and the key, never a crash.
#include "platform/json_fields.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace cornered {
namespace {

constexpr const char* FILE_NAME = "board.json";

TEST(JsonFieldReader, ANumberBeyondEveryNumberTypeNamesItsKey) {
    struct Case {
        std::string text;
        std::string error;
    };
    // Expected paths join object keys with dots and put array positions, counted from 0, in
    // brackets: the third element of b inside a is "a.b[2]". A number that is the whole document
    // has no path, so its message quotes no key.
    const std::vector<Case> cases = {
        {R"({"chaserSpeed": 1e999})", R"(board.json: "chaserSpeed" is out of range (found 1e999))"},
        {R"({"a": {"b": [1, 2, -1e999]}})", R"(board.json: "a.b[2]" is out of range (found -1e999))"},
        {R"({"obstacles": [{"center": [0, 0, 0]}, {"center": [0, 1e400, 0]}]})",
         R"(board.json: "obstacles[1].center[1]" is out of range (found 1e400))"},
        {R"([[1], [2, 3e999]])", R"(board.json: "[1][1]" is out of range (found 3e999))"},
        {"1e999", "board.json: is a number out of range (found 1e999)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        JsonFieldReader reader(FILE_NAME);
        EXPECT_FALSE(reader.Parse(c.text));
        EXPECT_EQ(reader.Error(), c.error);
    }
}

TEST(JsonFieldReader, NestingBeyondTheCapIsRefusedWithoutExhaustingTheStack) {
    const size_t deep = 70'000;
    for (const auto& [open, close] : std::array<std::pair<char, char>, 2>{{{'[', ']'}, {'{', '}'}}}) {
        std::string text = R"({"escaperStart": )";
        // An object needs a key before its nested value, so that variant repeats {"k": instead of
        // a bare brace. Its innermost object has no value at all, so the nesting message can only
        // appear if the reader stops on the way down.
        for (size_t i = 0; i < deep; ++i) text += open == '[' ? "[" : R"({"k": )";
        for (size_t i = 0; i < deep; ++i) text += close;
        text += "}";
        JsonFieldReader reader(FILE_NAME);
        EXPECT_FALSE(reader.Parse(text));
        const std::string& error = reader.Error();
        // rfind with position 0 tests only the start of the string. The expected prefix has no
        // closing quote because the reported path may continue below escaperStart.
        EXPECT_EQ(error.rfind(std::string(FILE_NAME) + ": \"escaperStart", 0), 0u) << error;
        EXPECT_NE(error.find("is nested more than 64 levels deep"), std::string::npos) << error;
        EXPECT_LT(error.size(), 200u) << error;
    }

    // The files the game ships nest four deep; the cap leaves room to spare.
    std::string deepButAllowed;
    // Exactly 64 arrays sit on the cap and must still parse, which fixes the limit as "more than
    // 64" and not "64 or more".
    for (int i = 0; i < 64; ++i) deepButAllowed += "[";
    for (int i = 0; i < 64; ++i) deepButAllowed += "]";
    JsonFieldReader reader(FILE_NAME);
    EXPECT_TRUE(reader.Parse(deepButAllowed)) << reader.Error();
}

TEST(JsonFieldReader, MessagesQuoteOnlyTheStartOfAHugeValue) {
    const std::string huge(1'000'000, 'x');
    // A 1 followed by a million zeros is a well-formed JSON integer, but far above the largest
    // double, about 1.8e308. It must therefore fail as out of range, not as invalid JSON.
    const std::string hugeNumber = "1" + std::string(1'000'000, '0');
    struct Case {
        const char* what;
        std::string text;
        std::string start;  // how the message begins
    };
    const std::vector<Case> cases = {
        {"unterminated text", R"({"name": ")" + huge, "board.json: is not valid JSON: "},
        {"ill-formed byte after a huge text", R"({"name": ")" + huge + "\xFF\"}", "board.json: is not valid JSON: "},
        {"number beyond range", R"({"size": )" + hugeNumber + "}", R"(board.json: "size" is out of range (found 1000)"},
    };
    for (const Case& c : cases) {
        JsonFieldReader reader(FILE_NAME);
        EXPECT_FALSE(reader.Parse(c.text)) << c.what;
        // The failure output is cut to 300 characters as well, so a message that did quote the
        // whole value would not flood the test log.
        EXPECT_EQ(reader.Error().rfind(c.start, 0), 0u) << c.what << ": " << reader.Error().substr(0, 300);
        EXPECT_LT(reader.Error().size(), 400u) << c.what;
    }

    // A key and a value the reader refuses after parsing.
    JsonFieldReader reader(FILE_NAME);
    // This document is valid, so Parse succeeds and the huge texts reach the later checks: one as
    // an unknown key, the other inside the array under "name".
    const auto root = reader.Parse(R"({")" + huge + R"(": 1, "name": [")" + huge + R"("]})");
    ASSERT_TRUE(root) << reader.Error().substr(0, 300);
    const std::array<const char*, 1> known = {"name"};
    EXPECT_FALSE(reader.CheckKeys(*root, known, "", "is not a layout key"));
    // The key is cut to its first 60 bytes, and the dots inside the quotes mark the cut.
    EXPECT_EQ(reader.Error(), "board.json: \"" + huge.substr(0, 60) + "...\" is not a layout key");
    EXPECT_LT(JsonFieldReader::Shown((*root)["name"]).size(), 70u);
}

TEST(JsonFieldReader, ACutNeverSplitsACharacter) {
    // 59 ASCII bytes and then two-byte letters: a cut at byte 60 would split the first one.
    const std::string key = std::string(59, 'a') + "\xC3\xA9\xC3\xA9\xC3\xA9";
    JsonFieldReader reader(FILE_NAME);
    reader.Fail(key, "is not a layout key");
    // The cut falls back to the start of the character that would be split, so 59 bytes remain
    // instead of 60.
    EXPECT_EQ(reader.Error(), "board.json: \"" + std::string(59, 'a') + "...\" is not a layout key");
}

}  // namespace
}  // namespace cornered

/*
 * Pins the text form of Guid from both directions. Generated values must print as 36-character
 * version 4 texts that parse back to the same text, and a table of hand-written texts fixes what
 * Parse accepts, each accepted one printing in lower case without braces.
 */
#include "platform/guid.h"

#include <gtest/gtest.h>

#include <set>

namespace cornered {
namespace {

TEST(Guid, NewGuidsAreDistinctVersion4TextsThatParseBack) {
    Random random(42);
    std::set<std::string> seen;
    for (int i = 0; i < 200; ++i) {
        const std::string text = Guid::New(random).ToString();
        ASSERT_EQ(text.size(), 36u);
        // The third group starts at index 14 (8 digits, dash, 4 digits, dash), and its first digit
        // is the version.
        EXPECT_EQ(text[14], '4');
        // Index 19 opens the fourth group; its two top bits must be 10, which leaves the hex
        // digits 8, 9, a and b.
        EXPECT_NE(std::string("89ab").find(text[19]), std::string::npos);
        const auto parsed = Guid::Parse(text);
        ASSERT_TRUE(parsed.has_value()) << text;
        EXPECT_EQ(parsed->ToString(), text);
        seen.insert(text);
    }
    EXPECT_EQ(seen.size(), 200u);
}

TEST(Guid, ParseAcceptsOnlyTheStandardForm) {
    struct Case {
        const char* text;
        const char* canonical;  // null when the text is not a GUID
    };
    const Case cases[] = {
        {"0f8fad5b-d9cb-469f-a165-70867728950e", "0f8fad5b-d9cb-469f-a165-70867728950e"},
        {"0F8FAD5B-D9CB-469F-A165-70867728950E", "0f8fad5b-d9cb-469f-a165-70867728950e"},
        {"{0f8fad5b-d9cb-469f-a165-70867728950e}", "0f8fad5b-d9cb-469f-a165-70867728950e"},
        {"", nullptr},
        {"not-a-guid", nullptr},
        {"0f8fad5bd9cb469fa16570867728950e", nullptr},
        {"0f8fad5b-d9cb-469f-a165-70867728950", nullptr},
        {"0f8fad5b-d9cb-469f-a165-70867728950g", nullptr},
        {"0f8fad5b+d9cb-469f-a165-70867728950e", nullptr},
        {"{0f8fad5b-d9cb-469f-a165-70867728950e", nullptr},
    };
    for (const Case& c : cases) {
        const auto parsed = Guid::Parse(c.text);
        if (c.canonical == nullptr) {
            EXPECT_FALSE(parsed.has_value()) << c.text;
        } else {
            ASSERT_TRUE(parsed.has_value()) << c.text;
            EXPECT_EQ(parsed->ToString(), c.canonical);
        }
    }
}

}  // namespace
}  // namespace cornered

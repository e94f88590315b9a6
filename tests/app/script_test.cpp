// The runner's script language: what each line means, and the message a bad line gets.
#include "app/script.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace cornered {
namespace {

// Hands script text to ParseScript and checks the commands or the error that come back. Lines
// other than blanks and comments become one ScriptCommand each, and the kind decides which shared
// fields, such as number, count, name or on, carry the arguments. Parsing is all or nothing: a bad
// line yields a message with the script's name and line number and an empty command list, so
// nothing of a faulty script can be played.
TEST(Script, ReadsEveryCommandWithItsArguments) {
    // Of these 22 lines the comment and the blank one give no command, which leaves 20.
    const std::string text =
        "# a comment, then a blank line\n"
        "\n"
        "wait 2.5\n"
        "frames 30\n"
        "frame-time 0.02\n"
        "click PlayAgainButton\n"
        "press SplitLeftButton\n"
        "release SplitLeftButton\n"
        "key Escape down\n"
        "touch moved 10 -20.5\n"
        "scroll -3\n"
        "slider ViewAngleSlider 1.5\n"
        "toggle PathHighlightingCheckBox off\n"
        "select SomeDropdown 2\n"
        "autopilot on\n"
        "expect-scene ChaseScene_Level2\n"
        "expect-active GoalText\n"
        "expect-inactive YouWonText\n"
        "expect-text NavControlsEducationText   Great! Press and hold up button  \r\n"
        "   expect-text SpeedControlsStatus\n"
        "wait-scene LevelsScene 300\n"
        "wait-widget YouWonText 0.5\n";
    const ParsedScript script = ParseScript(text, "s.txt");
    ASSERT_EQ(script.error, "");
    // Has to stop the test on a mismatch, because the checks below index up to 19.
    ASSERT_EQ(script.commands.size(), 20u);
    const auto& c = script.commands;
    EXPECT_EQ(c[0].kind, ScriptCommandKind::Wait);
    EXPECT_EQ(c[0].line, 3);
    EXPECT_EQ(c[0].number, 2.5);
    // Whole numbers, such as frames and dropdown indexes, arrive in count, while seconds and
    // slider values arrive in number.
    EXPECT_EQ(c[1].count, 30);
    EXPECT_EQ(c[2].number, 0.02);
    EXPECT_EQ(c[3].kind, ScriptCommandKind::Click);
    EXPECT_EQ(c[3].name, "PlayAgainButton");
    EXPECT_EQ(c[6].key, Key::Escape);
    EXPECT_TRUE(c[6].on);
    EXPECT_EQ(c[7].phase, TouchPhase::Moved);
    EXPECT_EQ(c[7].x, 10.0f);
    EXPECT_EQ(c[7].y, -20.5f);
    EXPECT_EQ(c[8].number, -3.0);
    EXPECT_EQ(c[9].name, "ViewAngleSlider");
    EXPECT_EQ(c[9].number, 1.5);
    EXPECT_FALSE(c[10].on);
    EXPECT_EQ(c[11].count, 2);
    EXPECT_TRUE(c[12].on);
    EXPECT_EQ(c[13].name, "ChaseScene_Level2");
    EXPECT_EQ(c[16].kind, ScriptCommandKind::ExpectText);
    EXPECT_EQ(c[16].name, "NavControlsEducationText");
    // The text is the rest of the line as one argument, with spaces trimmed at both ends and the
    // carriage return of a Windows line ending removed.
    EXPECT_EQ(c[16].text, "Great! Press and hold up button");
    EXPECT_EQ(c[16].line, 19);
    EXPECT_EQ(c[17].name, "SpeedControlsStatus");
    // Leaving out the text is allowed and expects an empty label, whereas leaving out the name is
    // an error. This line is also indented, which does not matter.
    EXPECT_EQ(c[17].text, "");
    EXPECT_EQ(c[18].kind, ScriptCommandKind::WaitScene);
    EXPECT_EQ(c[18].name, "LevelsScene");
    // The time-out of the two wait commands uses the same field as the seconds of wait.
    EXPECT_EQ(c[18].number, 300.0);
    EXPECT_EQ(c[19].kind, ScriptCommandKind::WaitWidget);
    EXPECT_EQ(c[19].name, "YouWonText");
    EXPECT_EQ(c[19].number, 0.5);
}

TEST(Script, ABadLineIsNamedWithItsNumberAndNothingRuns) {
    struct Case {
        std::string text;
        std::string error;
    };
    // "(found ...)" appears when there is a word to quote, so a bare "wait" gets the message
    // without it. Quoted words are cut after 60 characters: the 1 followed by ten million zeros
    // shows as the 1, 59 zeros and "...". In the long click line the y word is accepted as the
    // name and the z word is the one too many. nan needs its own row because comparisons with it
    // are false, so it could slip past a check for values below 0 or above 86400.
    const std::vector<Case> cases = {
        {"wait 1\njump 3\n", "s.txt:2: unknown command \"jump\""},
        {"Wait 1\n", "s.txt:1: unknown command \"Wait\""},
        {"wait\n", "s.txt:1: wait needs SECONDS from 0 to 86400"},
        {"wait soon\n", "s.txt:1: wait needs SECONDS from 0 to 86400 (found \"soon\")"},
        {"wait -1\n", "s.txt:1: wait needs SECONDS from 0 to 86400 (found \"-1\")"},
        {"wait nan\n", "s.txt:1: wait needs SECONDS from 0 to 86400 (found \"nan\")"},
        {"wait 1 2\n", "s.txt:1: wait takes no more arguments (found \"2\")"},
        {"frames 1.5\n", "s.txt:1: frames needs N (a whole number of frames) (found \"1.5\")"},
        {"frame-time 0\n", "s.txt:1: frame-time needs SECONDS from 0.0001 to 1 (found \"0\")"},
        {"frame-time 1e-300\n", "s.txt:1: frame-time needs SECONDS from 0.0001 to 1 (found \"1e-300\")"},
        {"frame-time 2\n", "s.txt:1: frame-time needs SECONDS from 0.0001 to 1 (found \"2\")"},
        {"wait 0x10\n", "s.txt:1: wait needs SECONDS from 0 to 86400 (found \"0x10\")"},
        {"wait 1e1\n", "s.txt:1: wait needs SECONDS from 0 to 86400 (found \"1e1\")"},
        {"frames +3\n", "s.txt:1: frames needs N (a whole number of frames) (found \"+3\")"},
        {"scroll infinity\n", "s.txt:1: scroll needs DY (a number) (found \"infinity\")"},
        {std::string(10'000'000, 'x') + "\n", "s.txt:1: unknown command \"" + std::string(60, 'x') + "...\""},
        {"click " + std::string(10'000'000, 'y') + " " + std::string(10'000'000, 'z') + "\n",
         "s.txt:1: click takes no more arguments (found \"" + std::string(60, 'z') + "...\")"},
        {"wait 1" + std::string(10'000'000, '0') + "\n",
         "s.txt:1: wait needs SECONDS from 0 to 86400 (found \"1" + std::string(59, '0') + "...\")"},
        {"\n\nclick\n", "s.txt:3: click needs a NAME"},
        {"key Space down\n", "s.txt:1: key needs Left, Right, Up, Down or Escape (found \"Space\")"},
        {"key Left pressed\n", "s.txt:1: key needs down or up (found \"pressed\")"},
        {"touch tapped 1 2\n", "s.txt:1: touch needs began, moved, stationary, ended or cancelled (found \"tapped\")"},
        {"touch began 1\n", "s.txt:1: touch needs X Y (pixels from the bottom left)"},
        {"slider ViewAngleSlider high\n", "s.txt:1: slider needs VALUE (a number) (found \"high\")"},
        {"toggle PathHighlightingCheckBox yes\n", "s.txt:1: toggle needs on or off (found \"yes\")"},
        {"select Dropdown -1\n", "s.txt:1: select needs INDEX (a whole number from 0) (found \"-1\")"},
        {"autopilot\n", "s.txt:1: autopilot needs on or off"},
        {"expect-scene\n", "s.txt:1: expect-scene needs a NAME"},
        {"expect-text\n", "s.txt:1: expect-text needs a NAME"},
        {"expect-active A B\n", "s.txt:1: expect-active takes no more arguments (found \"B\")"},
        {"wait-scene\n", "s.txt:1: wait-scene needs a NAME"},
        {"wait-scene LevelsScene\n", "s.txt:1: wait-scene needs TIMEOUT seconds from 0 to 86400"},
        {"wait-widget YouWonText soon\n",
         "s.txt:1: wait-widget needs TIMEOUT seconds from 0 to 86400 (found \"soon\")"},
        {"wait-scene LevelsScene -2\n", "s.txt:1: wait-scene needs TIMEOUT seconds from 0 to 86400 (found \"-2\")"},
        {"wait-scene LevelsScene 5 more\n", "s.txt:1: wait-scene takes no more arguments (found \"more\")"},
    };
    for (const Case& c : cases) {
        // Some rows hold ten million characters or more, so the trace shows the first 80.
        SCOPED_TRACE(c.text.substr(0, 80));
        const ParsedScript script = ParseScript(c.text, "s.txt");
        // The whole message is compared, so a change of wording in the parser has to be made here
        // too.
        EXPECT_EQ(script.error, c.error);
        // The first row has a valid "wait 1" before its bad line, and even that command must not
        // be returned.
        EXPECT_TRUE(script.commands.empty());
    }
}

TEST(Script, AnEmptyScriptOrOneOfCommentsHasNoCommands) {
    // A comment may be indented, and the last line needs no line break, as the lone "#" shows.
    for (const char* text : {"", "\n\n", "# only\n  # comments\n", "#"}) {
        const ParsedScript script = ParseScript(text, "s.txt");
        EXPECT_EQ(script.error, "");
        EXPECT_TRUE(script.commands.empty());
    }
}

}  // namespace
}  // namespace cornered

// Board layout files: what a valid file gives, how each kind of bad file is refused, and the
// five shipped boards.
#include "escaper/board_layout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "board/utils.h"
#include "escaper/board_setup.h"
#include "escaper/escaper_script.h"
#include "escaper/map_builder.h"
#include "platform/box_collider.h"
#include "tests/escaper/layout_test_scene.h"

namespace cornered {
namespace {

// Passed along with text that is already in memory, so the parsing tests need no file of this
// name. The refusal test expects it at the front of each error.
constexpr const char* FILE_NAME = "layouts/test_layout.json";

// A valid layout as raw JSON values by key; cases replace or drop keys.
using RawLayout = std::map<std::string, std::string>;

// The obstacle spans x 8.5..11.5 and z 48.5..51.5, so it covers the position (10, -2.5, 50) and
// leaves both escaper starts, at x 0 and 20, clear. The optional keys are left out on purpose: the
// first test reads their defaults, and the case with an exit inside an obstacle relies on the
// default exit at (-40, -2.5, -10).
RawLayout BaseLayout() {
    return {
        {"name", "\"Test board\""},        {"obstacles", R"([{"center": [10, -2, 50], "size": [3, 6, 3]}])"},
        {"escaperStart", "[0, -2.5, 50]"}, {"secondEscaperStart", "[20, -2.5, 50]"},
        {"chaserStart", "[0, -2.5, 20]"},
    };
}

// Values are pasted in as they stand, without quoting or checking, which is what lets a case carry
// a wrong type or a number like 1e999. A text value must bring its own quotes.
std::string ToJson(const RawLayout& layout) {
    std::string text = "{";
    for (const auto& [key, value] : layout) {
        // The text is just the opening brace, size 1, before the first key, so only later keys get
        // a comma in front.
        if (text.size() > 1) text += ", ";
        text += "\"" + key + "\": " + value;
    }
    return text + "}";
}

// Takes the layout by value, so the caller's copy stays as it was and calls can be nested to
// change two keys. A value replaces the key or adds it, even an unknown one; nullopt drops it.
RawLayout With(RawLayout layout, const std::string& key, const std::optional<std::string>& value) {
    if (value) {
        layout[key] = *value;
    } else {
        layout.erase(key);
    }
    return layout;
}

TEST(BoardLayout, AValidFileGivesItsValuesAndTheDefaults) {
    const BoardLayoutResult read = ParseBoardLayout(ToJson(BaseLayout()), FILE_NAME);
    // Stops the test on a refusal, since the next line dereferences the optional, and prints the
    // parser's reason.
    ASSERT_TRUE(read.layout) << read.error;
    const BoardLayout& layout = *read.layout;
    EXPECT_EQ(layout.name, "Test board");
    // The base file names none of the next four settings nor any destinations, so these checks,
    // down to the single exit, pin the parser's defaults.
    EXPECT_EQ(layout.resolutionFactor, 5);
    EXPECT_EQ(layout.closenessDistance, 5.0f);
    EXPECT_EQ(layout.chaserSafeDistance, 30.0f);
    EXPECT_EQ(layout.escaperScale, Vec3(1.0f, 1.0f, 1.0f));
    ASSERT_EQ(layout.destinations.size(), 1u);
    EXPECT_EQ(layout.destinations[0], Vec3(-40.0f, -2.5f, -10.0f));
    ASSERT_EQ(layout.obstacles.size(), 1u);
    EXPECT_EQ(layout.obstacles[0].center, Vec3(10.0f, -2.0f, 50.0f));
    EXPECT_EQ(layout.obstacles[0].size, Vec3(3.0f, 6.0f, 3.0f));
    EXPECT_EQ(layout.escaperStart, Vec3(0.0f, -2.5f, 50.0f));
    EXPECT_EQ(layout.secondEscaperStart, Vec3(20.0f, -2.5f, 50.0f));
    EXPECT_EQ(layout.chaserStart, Vec3(0.0f, -2.5f, 20.0f));

    // Now the optional keys are written out. The grid step stays 5 because the parser refuses
    // other values, and 0.5 is the lowest scale it accepts, so this also checks that the lower
    // limit itself is allowed.
    RawLayout tuned = BaseLayout();
    tuned["resolutionFactor"] = "5";
    tuned["closenessDistance"] = "4.5";
    tuned["chaserSafeDistance"] = "25";
    tuned["escaperScale"] = "[2, 1, 0.5]";
    tuned["destinations"] = "[[-60, -2.5, 40], [30, -2.5, -10]]";
    const BoardLayoutResult tunedRead = ParseBoardLayout(ToJson(tuned), FILE_NAME);
    ASSERT_TRUE(tunedRead.layout) << tunedRead.error;
    EXPECT_EQ(tunedRead.layout->closenessDistance, 4.5f);
    EXPECT_EQ(tunedRead.layout->chaserSafeDistance, 25.0f);
    EXPECT_EQ(tunedRead.layout->escaperScale, Vec3(2.0f, 1.0f, 0.5f));
    // Two and not three: exits listed in the file replace the default one instead of joining it.
    EXPECT_EQ(tunedRead.layout->destinations.size(), 2u);
}

struct BadLayoutCase {
    const char* what;
    std::string text;
    // Each fragment may stand anywhere in the message and in any order, so wording between them
    // can change without breaking a case.
    std::vector<std::string> fragments;  // the key and the problem, besides the file name
};

TEST(BoardLayout, BadFilesAreRefusedNamingTheFileTheKeyAndTheProblem) {
    // The permitted reach of 10 units, x -70..60 and z -20..110, puts the board at x -60..50 and z
    // -10..100, with y at -2.5. Positions lie 5 apart, so an exit at x -41 falls between two of
    // them and one at z -15 falls off the edge.
    const RawLayout base = BaseLayout();
    // Changes one key of a layout that is otherwise valid, so a refusal can be traced to that key.
    auto with = [&](const std::string& key, const std::optional<std::string>& value) {
        return ToJson(With(base, key, value));
    };
    // Three sizes of huge number are told apart. 1e38 fits a float and gets the ordinary limit
    // message; 1e39 fits only a double, and must not slip through when narrowed; 1e999 fits
    // neither and is reported as out of range. The walls work by blocking grid positions: a box
    // 120 wide at z 30 spans x -65..55 and cuts the start at z 50 off from the exit at z -10,
    // while two small boxes at (45, 100) and (50, 95) close both ways out of the corner (50, 100).
    const std::vector<BadLayoutCase> cases = {
        {"invalid JSON", R"({"name": "x", )", {"is not valid JSON", "line 1"}},
        {"not an object", "[1, 2, 3]", {"one JSON object"}},
        {"unknown key", with("obstacle", "[]"), {"\"obstacle\"", "is not a layout key"}},
        {"name of the wrong type", with("name", "5"), {"\"name\"", "must be a text"}},
        {"grid step out of range", with("resolutionFactor", "4"), {"\"resolutionFactor\"", "must be 5", "found 4"}},
        {"grid step as text", with("resolutionFactor", "\"5\""), {"\"resolutionFactor\"", "whole number"}},
        {"grid step not whole", with("resolutionFactor", "5.5"), {"\"resolutionFactor\"", "whole number"}},
        {"closeness zero", with("closenessDistance", "0"), {"\"closenessDistance\" must be 1 to 5 (found 0)"}},
        {"closeness negative", with("closenessDistance", "-5"), {"\"closenessDistance\"", "1 to 5"}},
        {"closeness below a catch", with("closenessDistance", "0.5"), {"\"closenessDistance\"", "1 to 5"}},
        {"closeness beyond a grid step", with("closenessDistance", "5.5"), {"\"closenessDistance\"", "1 to 5"}},
        {"closeness over the whole board",
         with("closenessDistance", "1e38"),
         {"\"closenessDistance\" must be 1 to 5 (found 1e+38)"}},
        {"closeness as text", with("closenessDistance", "\"5\""), {"\"closenessDistance\"", "must be a number"}},
        {"safe distance zero", with("chaserSafeDistance", "0"), {"\"chaserSafeDistance\"", "above 0"}},
        {"safe distance beyond the board",
         with("chaserSafeDistance", "221"),
         {"\"chaserSafeDistance\" must be above 0 and at most 220 (found 221)"}},
        {"safe distance beyond float", with("chaserSafeDistance", "1e39"), {"\"chaserSafeDistance\"", "at most 220"}},
        {"number beyond every number type",
         with("chaserSafeDistance", "1e999"),
         {"\"chaserSafeDistance\" is out of range (found 1e999)"}},
        {"obstacle centre beyond every number type",
         with("obstacles", R"([{"center": [0, -1e999, 0], "size": [1, 1, 1]}])"),
         {"\"obstacles[0].center[1]\" is out of range"}},
        {"start nested 70,000 deep",
         with("escaperStart", std::string(70'000, '[') + std::string(70'000, ']')),
         {"\"escaperStart[0][0]", "is nested more than 64 levels deep"}},
        {"scale of two numbers", with("escaperScale", "[1, 1]"), {"\"escaperScale\"", "three numbers"}},
        {"scale with a zero", with("escaperScale", "[1, 0, 1]"), {"\"escaperScale[1]\" must be 0.5 to 5 (found 0)"}},
        {"scale too small to see", with("escaperScale", "[0.25, 1, 1]"), {"\"escaperScale[0]\"", "0.5 to 5"}},
        {"scale over a grid step", with("escaperScale", "[1, 1, 6]"), {"\"escaperScale[2]\"", "0.5 to 5"}},
        {"scale beyond float", with("escaperScale", "[1, 1e39, 1]"), {"\"escaperScale\" is out of range"}},
        {"obstacles not a list", with("obstacles", "{}"), {"\"obstacles\"", "must be a list"}},
        {"obstacle without size",
         with("obstacles", R"([{"center": [0, 0, 0]}])"),
         {"\"obstacles[0].size\"", "is missing"}},
        {"obstacle of negative size",
         with("obstacles", R"([{"center": [0, 0, 0], "size": [1, -1, 1]}])"),
         {"\"obstacles[0].size\"", "above 0"}},
        {"obstacle centre of the wrong type",
         with("obstacles", R"([{"center": "middle", "size": [1, 1, 1]}])"),
         {"\"obstacles[0].center\"", "three numbers"}},
        {"obstacle with an unknown key",
         with("obstacles",
              R"([{"center": [0, 0, 0], "size": [1, 1, 1]}, {"center": [0, 0, 0], "size": [1, 1, 1], "colour": 2}])"),
         {"\"obstacles[1].colour\"", "not an obstacle key"}},
        {"no exit", with("destinations", "[]"), {"\"destinations\"", "at least one exit"}},
        {"exit off the board",
         with("destinations", "[[-40, -2.5, -15]]"),
         {"\"destinations[0]\"", "not a board position"}},
        {"exit between grid positions",
         with("destinations", "[[-60, -2.5, 40], [-41, -2.5, -10]]"),
         {"\"destinations[1]\"", "not a board position"}},
        {"exit above the board",
         with("destinations", "[[-40, 0, -10]]"),
         {"\"destinations[0]\"", "not a board position"}},
        {"exit inside an obstacle",
         with("obstacles", R"([{"center": [-40, -2, -10], "size": [3, 6, 3]}])"),
         {"\"destinations[0]\"", "inside an obstacle"}},
        {"no escaper start", with("escaperStart", std::nullopt), {"\"escaperStart\"", "is missing"}},
        {"no second escaper start", with("secondEscaperStart", std::nullopt), {"\"secondEscaperStart\"", "is missing"}},
        {"no chaser start", with("chaserStart", std::nullopt), {"\"chaserStart\"", "is missing"}},
        {"escaper start of the wrong type", with("escaperStart", "\"centre\""), {"\"escaperStart\"", "three numbers"}},
        {"escaper start inside an obstacle",
         with("escaperStart", "[10, -2.5, 50]"),
         {"\"escaperStart\"", "inside an obstacle"}},
        {"chaser start inside an obstacle",
         with("chaserStart", "[10, -2.5, 50]"),
         {"\"chaserStart\"", "inside an obstacle"}},
        {"escaper start beyond the exit boundary",
         with("escaperStart", "[-55, -2.5, 50]"),
         {"\"escaperStart\"", "beyond the exit boundary"}},
        {"escaper start next to an exit",
         with("destinations", "[[0, -2.5, 45]]"),
         {"\"escaperStart\"", "within one move of the exit"}},
        {"chaser start next to an escaper",
         with("chaserStart", "[20, -2.5, 45]"),
         {"\"secondEscaperStart\"", "within one move of chaserStart"}},
        {"both escapers on one position",
         with("secondEscaperStart", "[0, -2.5, 50]"),
         {"\"secondEscaperStart\"", "same position"}},
        {"no free position",
         with("obstacles", R"([{"center": [-5, 0, 45], "size": [130, 10, 130]}])"),
         {"\"obstacles\"", "no free board position"}},
        {"obstacle far off the board",
         with("obstacles", R"([{"center": [1e38, -2, 50], "size": [3, 6, 3]}])"),
         {"\"obstacles[0]\" must lie within 10 units of the board: x -70..60, y -12.5..7.5, z -20..110",
          "found a box from [1e+38, -5, 48.5] to [1e+38, 1, 51.5]"}},
        {"obstacle reaching past the board",
         with("obstacles", R"([{"center": [-5, -2, 45], "size": [131, 6, 3]}])"),
         {"\"obstacles[0]\" must lie within 10 units of the board"}},
        {"obstacle in the sky",
         with("obstacles", R"([{"center": [0, 100, 45], "size": [3, 6, 3]}])"),
         {"\"obstacles[0]\" must lie within 10 units of the board"}},
        {"exit walled off",
         with("obstacles", R"([{"center": [-5, -2, 30], "size": [120, 6, 3]}])"),
         {"\"destinations[0]\"", "cannot be reached from escaperStart"}},
        {"chaser start walled off",
         ToJson(With(With(base, "chaserStart", "[50, -2.5, 100]"), "obstacles",
                     R"([{"center": [45, -2, 100], "size": [3, 6, 3]}, {"center": [50, -2, 95], "size": [3, 6, 3]}])")),
         {"\"chaserStart\"", "cannot be reached from escaperStart"}},
    };
    for (const BadLayoutCase& c : cases) {
        const BoardLayoutResult read = ParseBoardLayout(c.text, FILE_NAME);
        EXPECT_FALSE(read.layout) << c.what;
        // Searching backwards from position 0 can match only there, so this tests that the message
        // starts with the file name, a colon and a space.
        EXPECT_EQ(read.error.rfind(std::string(FILE_NAME) + ": ", 0), 0u) << c.what << ": " << read.error;
        for (const std::string& fragment : c.fragments) {
            EXPECT_NE(read.error.find(fragment), std::string::npos) << c.what << ": " << read.error;
        }
    }
}

TEST(BoardLayout, FilesThatCannotBeReadAreRefusedNamingTheFile) {
    // The test never creates this file, and relies on nobody else having done so in the temporary
    // folder.
    const std::filesystem::path missing = std::filesystem::temp_directory_path() / "cornered-no-such-layout.json";
    const BoardLayoutResult absent = LoadBoardLayout(missing);
    EXPECT_FALSE(absent.layout);
    EXPECT_NE(absent.error.find(missing.string() + ": cannot be read"), std::string::npos) << absent.error;
    // A folder does exist at its path, so it is expected to get a message of its own and not the
    // one for an absent file.
    const BoardLayoutResult folder = LoadBoardLayout(std::filesystem::temp_directory_path());
    EXPECT_FALSE(folder.layout);
    EXPECT_NE(folder.error.find("is a folder"), std::string::npos) << folder.error;
}

TEST(BoardLayout, AnObstacleBlocksEveryPositionWhoseTestBoxItTouches) {
    struct Case {
        const char* what;
        BoxObstacle box;
        Vec3 scale;
        bool blocked;
    };
    const Vec3 unit{1.0f, 1.0f, 1.0f};
    const std::vector<Case> cases = {
        {"overlapping", {{0.5f, -2.5f, 0.0f}, unit}, unit, true},
        {"sharing a face", {{2.0f, -2.5f, 0.0f}, {3.0f, 1.0f, 1.0f}}, unit, true},
        {"sharing a corner", {{1.0f, -1.5f, 1.0f}, unit}, unit, true},
        {"a hair apart", {{2.0001f, -2.5f, 0.0f}, {3.0f, 1.0f, 1.0f}}, unit, false},
        {"above the test box", {{0.0f, -0.5f, 0.0f}, {1.0f, 2.0f, 1.0f}}, unit, false},
        {"a hair apart, larger escaper", {{2.0001f, -2.5f, 0.0f}, {3.0f, 1.0f, 1.0f}}, {2.0f, 1.0f, 1.0f}, true},
    };
    for (const Case& c : cases) {
        // Only the scale and the one obstacle are set; the other fields keep their defaults, so
        // the result depends on those two alone.
        BoardLayout layout;
        layout.escaperScale = c.scale;
        layout.obstacles = {c.box};
        EXPECT_EQ(IsBlockedByObstacle(layout, {0.0f, -2.5f, 0.0f}), c.blocked) << c.what;
    }
}

BoardLayout ShippedLayout(int number) {
    const std::filesystem::path file =
        std::filesystem::path(CORNERED_SOURCE_RESOURCES) / "layouts" / ("layout" + std::to_string(number) + ".json");
    const BoardLayoutResult read = LoadBoardLayout(file);
    // An EXPECT is used because gtest's ASSERT macros cannot return from a function that gives a
    // value. After a failed load the caller gets a default layout and carries on, with the test
    // already marked as failed.
    EXPECT_TRUE(read.layout) << read.error;
    return read.layout.value_or(BoardLayout{});
}

// Positions become a set of texts, so two lists compare equal whatever their order. Repeats
// collapse too: a position listed twice goes unnoticed by the comparisons built on this.
std::set<std::string> Texts(const std::vector<Vec3>& positions) {
    std::set<std::string> texts;
    for (const Vec3& position : positions) texts.insert(Utils::GetString(position));
    return texts;
}

// Free positions reached from the start over free neighbours.
std::set<std::string> ReachedFrom(const Vec3& start, const std::set<std::string>& free) {
    // The start goes in without being looked up in free. If it were blocked, the result would hold
    // a position that free lacks, and the caller's comparison would fail.
    std::set<std::string> reached{Utils::GetString(start)};
    std::deque<Vec3> queue{start};
    // One grid step of 5 along x or z. There are no diagonal moves, so two free positions that
    // meet only at a corner are not neighbours.
    const std::vector<Vec3> moves = {{-5, 0, 0}, {5, 0, 0}, {0, 0, -5}, {0, 0, 5}};
    while (!queue.empty()) {
        const Vec3 current = queue.front();
        queue.pop_front();
        for (const Vec3& move : moves) {
            const Vec3 next = current + move;
            const std::string text = Utils::GetString(next);
            // The free lookup comes first, so blocked and off-board positions never enter reached.
            // insert reports true only for a new text, so each position is queued once and the
            // loop ends even though moves lead back and forth.
            if (free.count(text) && reached.insert(text).second) queue.push_back(next);
        }
    }
    return reached;
}

TEST(ShippedLayouts, FiveDistinctPlayableBoardsFromAnOpenTutorialToAMaze) {
    std::vector<std::set<std::string>> freeSets;
    std::set<std::string> names;
    for (int number = 1; number <= 5; ++number) {
        const BoardLayout layout = ShippedLayout(number);
        names.insert(layout.name);
        const std::set<std::string> free = Texts(FreeBoardPositions(layout));
        // Every free position can be reached: no sealed pockets, so every pair has a path.
        EXPECT_EQ(ReachedFrom(layout.escaperStart, free), free) << "layout " << number;
        // Added for each number, even after a failed load, so the set always holds five entries
        // and indexes 0 and 4 below exist. Index i belongs to layout i + 1.
        freeSets.push_back(free);
        if (number == 1) {
            EXPECT_EQ(layout.destinations.size(), 1u);
        } else {
            EXPECT_GE(layout.destinations.size(), 2u) << "layout " << number;
        }
    }
    EXPECT_EQ(names.size(), 5u);
    // Equal sets collapse inside the outer set, so a size of 5 means that no two boards share the
    // same free positions, even if their obstacles are written differently.
    EXPECT_EQ(std::set<std::set<std::string>>(freeSets.begin(), freeSets.end()).size(), 5u);
    // The tutorial board is the most open one, the maze the most closed.
    for (size_t i = 1; i < freeSets.size(); ++i) EXPECT_GT(freeSets[0].size(), freeSets[i].size());
    // The bound stops before index 4, since the maze cannot have fewer positions than itself. The
    // comparison is strict, so a tie with another board fails.
    for (size_t i = 0; i + 1 < freeSets.size(); ++i) EXPECT_LT(freeSets[4].size(), freeSets[i].size());
}

// The map builder computes a layout's maps without a scene: its board and stamp must be the
// scene escaper's, or a chase would find the shipped files out of date.
TEST(ShippedLayouts, TheSceneBoardHasExactlyTheLayoutsBoxesAndFreePositionsAndTheMapBuildersStamp) {
    for (int number = 1; number <= 5; ++number) {
        const BoardLayout layout = ShippedLayout(number);
        // A new scene for each layout keeps the obstacles and escapers of one board out of the
        // next.
        layout_testing::LayoutTestScene scene;
        const BoardObjects board = BuildBoard(scene.GetScene(), layout);
        // The loop below uses one index for both lists, so a differing count has to end the test
        // first. It also relies on BuildBoard keeping the obstacles in the layout's order.
        ASSERT_EQ(board.obstacles.size(), layout.obstacles.size());
        for (size_t i = 0; i < layout.obstacles.size(); ++i) {
            // The expected corners come straight from the layout's numbers and are compared
            // exactly: an obstacle centred at x 10 with width 3 must have bounds of 8.5 and 11.5
            // in the scene.
            const Aabb expected = Aabb::FromCenterAndSize(layout.obstacles[i].center, layout.obstacles[i].size);
            const Aabb actual = board.obstacles[i]->GetComponent<BoxCollider>()->WorldBounds();
            EXPECT_EQ(actual.min, expected.min) << "layout " << number << " obstacle " << i;
            EXPECT_EQ(actual.max, expected.max) << "layout " << number << " obstacle " << i;
        }
        EscaperScript& escaper = *board.escaperScript;
        // Comes before the escaper's positions and stamp are read below; keep it ahead of those
        // checks.
        escaper.PrepareBoard();
        EXPECT_EQ(Texts(escaper.GetValidPositions()), Texts(FreeBoardPositions(layout))) << "layout " << number;
        // Together with the primary flag below, this shows that BuildBoard hands back the escaper
        // at escaperStart and not the one at secondEscaperStart.
        EXPECT_EQ(Utils::GetString(escaper.GetInitialPosition()), Utils::GetString(layout.escaperStart));
        EXPECT_TRUE(escaper.isPrimaryEscaper);
        EXPECT_EQ(Texts(escaper.destinations), Texts(layout.destinations));
        // The second route to the same maps, built from the layout alone without touching the
        // scene. Its positions are compared before its stamp, so when the boards differ the
        // failure shows which positions are involved and not just two unequal stamps.
        const BoardMaps builderMaps(LayoutBoard(layout), LayoutMapRules(layout), "Escaper");
        EXPECT_EQ(Texts(builderMaps.Board().ValidPositions()), Texts(escaper.GetValidPositions()));
        EXPECT_EQ(builderMaps.Stamp(), escaper.MapBoardStamp()) << "layout " << number;
    }
}

}  // namespace
}  // namespace cornered

/*
 * Checks the text forms of statuses, controls, characters, booleans and floats, and the rule that
 * decides whether a match counts as having caught anyone. The text tests are tables of plain
 * values, where a number outside the known ones must give empty text. The catch tests need real
 * scene objects, so they share a fixture that loads a bare scene and fills it with escapers.
 */
#include <gtest/gtest.h>

#include <limits>

#include "board/constants.h"
#include "board/game_status.h"
#include "board/utils.h"
#include "platform/headless/headless_session.h"
#include "platform/scene.h"

namespace cornered {
namespace {

struct IntTextCase {
    int32_t value;
    std::string text;
};

TEST(ValueText, GameStatus) {
    const std::vector<IntTextCase> cases = {
        {GAME_NOT_STARTED, "GAME_NOT_STARTED"},
        {GAME_IN_PLAY, "GAME_IN_PLAY"},
        {GAME_PAUSED, "GAME_PAUSED"},
        {GAME_WON, "GAME_WON"},
        {GAME_LOST, "GAME_LOST"},
        {1, ""},
        {5, ""},
        {-2, ""},
    };
    for (const IntTextCase& c : cases) EXPECT_EQ(Utils::GetGameStatusAsString(c.value), c.text) << c.value;
}

TEST(ValueText, NavigationControls) {
    const std::vector<IntTextCase> cases = {
        {Constants::SPLIT, "SPLIT"}, {Constants::RIGHT, "RIGHT"}, {Constants::LEFT, "LEFT"}, {3, ""}, {-1, ""},
    };
    for (const IntTextCase& c : cases) EXPECT_EQ(Utils::GetNavigationControlsAsString(c.value), c.text) << c.value;
}

TEST(ValueText, NavControlsEducation) {
    // The values run from 0 to 2 without a gap, so 3 and -1 are the nearest numbers on either side
    // that must give empty text.
    const std::vector<IntTextCase> cases = {{0, "NOT_DONE"}, {1, "DONE"}, {2, "SKIPPED"}, {3, ""}, {-1, ""}};
    for (const IntTextCase& c : cases) EXPECT_EQ(Utils::GetNavControlsEducationAsString(c.value), c.text) << c.value;
}

TEST(ValueText, CharacterNamesTheSideAndTheModel) {
    struct Case {
        bool isChaser;
        int32_t index;
        std::string text;
    };
    // The flag picks the RED or BLUE prefix and the index picks the rest. An index outside the
    // range gives wholly empty text, not a lone prefix.
    const std::vector<Case> cases = {
        {true, 0, "RED_LIGHT_SKINNED_MAN"},
        {true, 1, "RED_DARK_SKINNED_MAN"},
        {true, 2, "RED_LIGHT_SKINNED_WOMAN"},
        {true, 3, "RED_DARK_SKINNED_WOMAN"},
        {true, 4, "RED_ANY"},
        {false, 0, "BLUE_LIGHT_SKINNED_MAN"},
        {false, 3, "BLUE_DARK_SKINNED_WOMAN"},
        {false, Constants::DEFAULT_CHARACTER_INDEX, "BLUE_ANY"},
        {true, 5, ""},
        {false, -1, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(Utils::GetCharacterAsString(c.isChaser, c.index), c.text) << c.text;
}

TEST(ValueText, Booleans) {
    EXPECT_EQ(Utils::BoolToText(true), "True");
    EXPECT_EQ(Utils::BoolToText(false), "False");
}

TEST(ValueText, FloatsInGeneralFormatWithSevenDigits) {
    struct Case {
        float value;
        std::string text;
    };
    // Seven significant digits are kept and trailing zeros dropped. 1234567 just fits, while
    // 12345678 needs eight digits and becomes 1.234568e+07, rounded in the last place. Small
    // values turn to exponent form below 0.0001, so 0.00001 reads 1e-05.
    const std::vector<Case> cases = {
        {0.5f, "0.5"},
        {12.25f, "12.25"},
        {3.0f, "3"},
        {0.0f, "0"},
        {100.0f, "100"},
        {-1.5f, "-1.5"},
        {0.1f, "0.1"},
        {1.0f / 3.0f, "0.3333333"},
        {59.99999f, "59.99999"},
        {123456.7f, "123456.7"},
        {1234567.0f, "1234567"},
        {12345678.0f, "1.234568e+07"},
        {0.0001f, "0.0001"},
        {0.00001f, "1e-05"},
        {Constants::DEFAULT_MUSIC_VOLUME, "0.5"},
    };
    for (const Case& c : cases) EXPECT_EQ(Utils::FloatToText(c.value), c.text) << c.text;
}

class AnyCaughtFixture : public ::testing::Test {
protected:
    AnyCaughtFixture() : session({}) {
        // The scene must be registered under its name before it can be loaded, and loaded before
        // an object can be created in it.
        session.GetEngine().RegisterScene("T", [](Scene&) { return std::string(); });
        session.LoadScene("T");
    }

    // Escapers whose active flags are given in order.
    std::vector<SceneObject*> Escapers(const std::vector<bool>& active) {
        std::vector<SceneObject*> escapers;
        for (const bool isActive : active) {
            // The scene owns the objects; the list only points at them. Escapers from earlier
            // table rows stay in the scene, so the expected results hold only if the list passed
            // in is what gets examined.
            SceneObject& escaper = session.CurrentScene().CreateObject("Escaper");
            escaper.SetActive(isActive);
            escapers.push_back(&escaper);
        }
        return escapers;
    }

    HeadlessSession session;
};

TEST_F(AnyCaughtFixture, WinOrAnInactiveEscaperOfSeveral) {
    struct Case {
        const char* name;
        int32_t status;
        std::vector<bool> active;
        bool expected;
    };
    // A win is true whatever the list holds. With another status it takes an inactive escaper in a
    // list of more than one: {true, false} gives true, but a lone {false} gives false.
    const std::vector<Case> cases = {
        {"won, one escaper", GAME_WON, {true}, true},
        {"won, no list", GAME_WON, {}, true},
        {"lost, one escaper", GAME_LOST, {true}, false},
        {"lost, lone escaper inactive", GAME_LOST, {false}, false},
        {"lost, two active", GAME_LOST, {true, true}, false},
        {"lost, first caught", GAME_LOST, {false, true}, true},
        {"lost, second caught", GAME_LOST, {true, false}, true},
        {"abandoned, one of two caught", GAME_PAUSED, {true, false}, true},
        {"abandoned, none caught", GAME_PAUSED, {true, true}, false},
        {"lost, no list", GAME_LOST, {}, false},
    };
    for (const Case& c : cases) EXPECT_EQ(Utils::AnyCaught(c.status, Escapers(c.active)), c.expected) << c.name;
}

TEST_F(AnyCaughtFixture, EscaperUnderAnInactiveParentCountsAsCaught) {
    std::vector<SceneObject*> escapers = Escapers({true, true});
    SceneObject& group = session.CurrentScene().CreateObject("Group");
    SceneObject& child = session.CurrentScene().CreateObject("Escaper", &group);
    // The child's own flag is left alone; only its parent is switched off. The check must
    // therefore look at the state in the hierarchy, not just at the object's own flag.
    group.SetActive(false);
    escapers[1] = &child;
    EXPECT_TRUE(Utils::AnyCaught(GAME_LOST, escapers));
}

TEST_F(AnyCaughtFixture, NullEntriesAreSkipped) {
    std::vector<SceneObject*> escapers = Escapers({true});
    // If the null entry were read as an inactive escaper, this list of two would give true.
    escapers.push_back(nullptr);
    EXPECT_FALSE(Utils::AnyCaught(GAME_LOST, escapers));
}

}  // namespace
}  // namespace cornered

/*
 * Checks where the game keeps its data: the explicit path wins, then the game's own variable, then
 * XDG_DATA_HOME, then a folder under HOME. The tests steer this through the real environment of
 * the process, which the fixture records and restores. The expected folders lie under a temporary
 * root, so nothing is created in the user's own folders. A folder that cannot be created is still
 * answered, with one line in the log.
 */
#include "platform/data_folder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "platform/log.h"
#include "tests/platform/settings_test_folder.h"

namespace cornered {
namespace {

// The second name is appended only below XDG_DATA_HOME and the home folder. The option and the
// game's variable name the data folder itself.
constexpr DataFolderNames NAMES{"CORNERED_DATA_DIR", "cornered"};

using settings_test::TestFolder;
using settings_test::WriteBytes;

// Sets the variables the data folder depends on for one test and puts them back after.
class DataFolderTest : public ::testing::Test {
protected:
    // The environment is shared by the whole process, so changes left behind would reach later
    // tests. A variable that was unset before is unset again, not left as an empty one.
    void TearDown() override {
        for (const auto& [name, value] : saved) {
            if (value) {
                ::setenv(name.c_str(), value->c_str(), 1);
            } else {
                ::unsetenv(name.c_str());
            }
        }
    }

    // Only the first call for a name records the old value. The cases set the same variables again
    // and again, and a later record would keep a test's value as the original. An empty optional
    // unsets the variable, while "" sets it to an empty text.
    void SetVariable(const std::string& name, const std::optional<std::string>& value) {
        bool known = false;
        for (const auto& entry : saved) known = known || entry.first == name;
        if (!known) {
            const char* previous = std::getenv(name.c_str());
            // Copied into a string, because the pointer from getenv may no longer be valid after
            // setenv.
            saved.emplace_back(name, previous ? std::optional<std::string>(previous) : std::nullopt);
        }
        if (value) {
            ::setenv(name.c_str(), value->c_str(), 1);
        } else {
            ::unsetenv(name.c_str());
        }
    }

    TestFolder base;

private:
    std::vector<std::pair<std::string, std::optional<std::string>>> saved;
};

TEST_F(DataFolderTest, TheFirstUsableSourceWinsAndTheFolderIsCreated) {
    const std::filesystem::path root = base.Path();
    struct Case {
        std::string name;
        std::optional<std::filesystem::path> override;
        std::optional<std::string> dataDir;
        std::optional<std::string> xdgDataHome;
        std::optional<std::string> home;
        std::filesystem::path expected;
    };
    // The sources further down mostly point to other folders, so a wrong order gives a wrong path.
    // The cases share one root and run in this order: the last one relies on the home folder made
    // by those before it.
    const std::vector<Case> cases = {
        {"the --data-dir option first", root / "option", (root / "env").string(), (root / "xdg").string(),
         (root / "home").string(), root / "option"},
        {"then the game's variable", std::nullopt, (root / "env").string(), (root / "xdg").string(),
         (root / "home").string(), root / "env"},
        {"an empty option counts as none", std::filesystem::path(), (root / "env").string(), std::nullopt,
         (root / "home").string(), root / "env"},
        {"then XDG_DATA_HOME", std::nullopt, std::nullopt, (root / "xdg").string(), (root / "home").string(),
         root / "xdg" / "cornered"},
        {"an empty variable counts as unset", std::nullopt, "", (root / "xdg").string(), (root / "home").string(),
         root / "xdg" / "cornered"},
        {"a relative XDG_DATA_HOME is ignored", std::nullopt, std::nullopt, "relative/xdg", (root / "home").string(),
         root / "home" / ".local" / "share" / "cornered"},
        {"then the home folder", std::nullopt, std::nullopt, std::nullopt, (root / "home").string(),
         root / "home" / ".local" / "share" / "cornered"},
        {"folders that exist already", std::nullopt, std::nullopt, std::nullopt, (root / "home").string(),
         root / "home" / ".local" / "share" / "cornered"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetVariable(NAMES.environmentVariable, c.dataDir);
        SetVariable("XDG_DATA_HOME", c.xdgDataHome);
        SetVariable("HOME", c.home);
        ScopedLogCapture log;
        EXPECT_EQ(ResolveDataFolder(c.override, NAMES), c.expected);
        EXPECT_TRUE(std::filesystem::is_directory(c.expected));
        // Passing over an empty or relative value is normal and logs nothing.
        EXPECT_TRUE(log.Lines().empty());
    }
    // A relative path would have been created in the working directory, outside the temporary
    // root.
    EXPECT_FALSE(std::filesystem::exists("relative/xdg"));
}

TEST_F(DataFolderTest, AFolderThatCannotBeCreatedIsLoggedAndStillReturned) {
    // A plain file blocks both paths: it cannot become a folder, nor can it hold one.
    WriteBytes(base.Path() / "a file", "not a folder");
    for (const std::filesystem::path& wanted : {base.Path() / "a file", base.Path() / "a file" / "cornered"}) {
        SCOPED_TRACE(wanted.string());
        ScopedLogCapture log;
        EXPECT_EQ(ResolveDataFolder(wanted, NAMES), wanted);
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_TRUE(log.Contains(wanted.string()));
    }
}

}  // namespace
}  // namespace cornered

// A game killed while saving (a crash, a power cut) must find either the settings it had
// before that save or the ones it was saving, never a torn file or a mix: a saving process
// is killed at each step of the file's write.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <string>
#include <vector>

#include "platform/log.h"
#include "platform/settings_store.h"
#include "platform/text_file.h"
#include "tests/platform/settings_test_folder.h"

namespace cornered {
namespace {

using settings_test::TestFolder;

constexpr int TEXT_COUNT = 200;
constexpr size_t TEXT_LENGTH = 300;
constexpr int NUMBER_COUNT = 40;

// One complete set of settings; A and B hold the same keys with different values, so a
// file mixing the two is caught key by key.
struct ValueSet {
    char name = 'A';
    std::vector<std::string> texts;
    std::vector<int> ints;
    std::vector<float> floats;

    void WriteTo(SettingsStore& store) const {
        store.SetString("set", std::string(1, name));
        for (int i = 0; i < TEXT_COUNT; ++i) store.SetString("text" + std::to_string(i), texts[i]);
        for (int i = 0; i < NUMBER_COUNT; ++i) {
            store.SetInt("int" + std::to_string(i), ints[i]);
            store.SetFloat("float" + std::to_string(i), floats[i]);
        }
    }

    // How many values in the store differ from this set.
    int Mismatches(const SettingsStore& store) const {
        int mismatches = 0;
        for (int i = 0; i < TEXT_COUNT; ++i) mismatches += store.GetString("text" + std::to_string(i)) != texts[i];
        for (int i = 0; i < NUMBER_COUNT; ++i) {
            mismatches += store.GetInt("int" + std::to_string(i), -1) != ints[i];
            mismatches += store.GetFloat("float" + std::to_string(i), -1.0f) != floats[i];
        }
        return mismatches;
    }
};

ValueSet MakeSet(char name, int seed) {
    ValueSet set;
    set.name = name;
    for (int i = 0; i < TEXT_COUNT; ++i) {
        // Quotes, line breaks and non-ASCII letters make the writer escape as it goes.
        std::string text = std::string(1, name) + std::to_string(i) + " \"Ünïcödé\"\n";
        while (text.size() < TEXT_LENGTH)
            text += static_cast<char>('a' + (seed + i + static_cast<int>(text.size())) % 26);
        set.texts.push_back(text);
    }
    for (int i = 0; i < NUMBER_COUNT; ++i) {
        set.ints.push_back(seed * 1000 + i);
        set.floats.push_back(static_cast<float>(seed) + static_cast<float>(i) / 7.0f);
    }
    return set;
}

// The step of an atomic write at which the saving process below dies.
AtomicWriteStep stepToDieAt = AtomicWriteStep::TemporaryCreated;

void DieAtTheChosenStep(AtomicWriteStep step) {
    if (step == stepToDieAt) ::raise(SIGKILL);
}

// Saves the set in a process of its own that is killed at `step` of the file's write, as a
// crash or a power cut would stop the game there; answers that process's wait status.
int SaveAndDieAt(SettingsStore& store, const ValueSet& set, AtomicWriteStep step) {
    const pid_t child = ::fork();
    if (child == 0) {
        stepToDieAt = step;
        SetAtomicWriteObserver(DieAtTheChosenStep);
        set.WriteTo(store);
        store.Save();
        ::_exit(0);
    }
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child) return -1;
    return status;
}

struct KillCase {
    const char* name;
    AtomicWriteStep step;
    bool newSetKept;
};

constexpr KillCase KILL_CASES[] = {
    {"with its temporary file just made", AtomicWriteStep::TemporaryCreated, false},
    {"half-way through writing it", AtomicWriteStep::HalfWritten, false},
    {"with it flushed, before the rename", AtomicWriteStep::Flushed, false},
    {"after the rename, before the folder is flushed", AtomicWriteStep::Renamed, true},
};

TEST(SettingsCrashTest, AKillMidSaveLeavesTheOldOrTheNewSettingsNeverAMix) {
    const ValueSet a = MakeSet('A', 1);
    const ValueSet b = MakeSet('B', 2);
    for (const KillCase& kill : KILL_CASES) {
        for (const bool savingB : {true, false}) {
            SCOPED_TRACE(std::string("killed ") + kill.name + (savingB ? ", saving B over A" : ", saving A over B"));
            TestFolder folder;
            SettingsStore writer(folder.SettingsFile());
            const ValueSet& before = savingB ? a : b;
            const ValueSet& saving = savingB ? b : a;
            before.WriteTo(writer);
            ASSERT_TRUE(writer.Save());
            const size_t savedSize = ReadTextFile(folder.SettingsFile())->size();

            const int status = SaveAndDieAt(writer, saving, kill.step);
            ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the save did not reach that step";
            const std::vector<std::string> leftBehind = folder.EntriesStartingWith("settings.json.tmp-");
            ASSERT_EQ(leftBehind.size(), kill.newSetKept ? 0u : 1u)
                << "a killed save leaves only its own temporary file";
            if (kill.step == AtomicWriteStep::HalfWritten) {
                const size_t torn = ReadTextFile(folder.Path() / leftBehind.front())->size();
                EXPECT_GT(torn, 0u);
                EXPECT_LT(torn, savedSize) << "the temporary file is torn";
            }

            ScopedLogCapture log;
            const SettingsStore reloaded(folder.SettingsFile());
            ASSERT_TRUE(log.Lines().empty()) << log.Lines().front();
            const ValueSet& expected = kill.newSetKept ? saving : before;
            EXPECT_EQ(reloaded.GetString("set"), std::string(1, expected.name));
            EXPECT_EQ(expected.Mismatches(reloaded), 0) << "a file that mixes set A and set B";
            EXPECT_TRUE(folder.EntriesStartingWith("settings.json.tmp-").empty()) << "loading clears what a kill left";
            EXPECT_TRUE(folder.EntriesStartingWith("settings.json.corrupt").empty());
        }
    }
}

}  // namespace
}  // namespace cornered

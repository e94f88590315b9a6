// A game killed while saving (a crash, a power cut) must find either the settings it had
// before that save or the ones it was saving, never a torn file or a mix.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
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
constexpr int KILL_COUNT = 40;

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

// Kills the child when the test ends early.
class ChildProcess {
public:
    explicit ChildProcess(pid_t childId) : id(childId) {}
    ~ChildProcess() {
        if (id > 0) KillAndWait();
    }
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // Returns the wait status.
    int KillAndWait() {
        ::kill(id, SIGKILL);
        int status = 0;
        ::waitpid(id, &status, 0);
        id = -1;
        return status;
    }

private:
    pid_t id = -1;
};

// Starts a process that saves A, B, A, B... as fast as it can; returns once it is saving.
pid_t StartSavingForever(SettingsStore& store, const ValueSet& a, const ValueSet& b) {
    int ready[2] = {-1, -1};
    if (::pipe(ready) != 0) return -1;
    const pid_t child = ::fork();
    if (child == 0) {
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        ::close(ready[0]);
        const char signal = 1;
        if (::write(ready[1], &signal, 1) != 1) ::_exit(2);
        for (bool useA = false;; useA = !useA) {
            (useA ? a : b).WriteTo(store);
            store.Save();
        }
    }
    ::close(ready[1]);
    char signal = 0;
    if (child > 0 && ::read(ready[0], &signal, 1) != 1) signal = 0;
    ::close(ready[0]);
    return child > 0 && signal == 1 ? child : -1;
}

bool TemporaryFileExists(const TestFolder& folder) { return !folder.EntriesStartingWith("settings.json.tmp-").empty(); }

TEST(SettingsCrashTest, AKillMidSaveLeavesTheOldOrTheNewSettingsNeverAMix) {
    TestFolder folder;
    const ValueSet a = MakeSet('A', 1);
    const ValueSet b = MakeSet('B', 2);
    SettingsStore writer(folder.SettingsFile());

    // How long a whole save and its write to disk take here, to spread the kills over them.
    constexpr int TIMED_SAVES = 6;
    const auto saveStarted = std::chrono::steady_clock::now();
    for (int i = 0; i < TIMED_SAVES; ++i) {
        (i % 2 == 0 ? b : a).WriteTo(writer);
        ASSERT_TRUE(writer.Save());
    }
    const auto saveDuration = (std::chrono::steady_clock::now() - saveStarted) / TIMED_SAVES;
    ASSERT_EQ(writer.GetString("set"), "A");
    const std::string savedText = *ReadTextFile(folder.SettingsFile());
    const auto writeStarted = std::chrono::steady_clock::now();
    for (int i = 0; i < TIMED_SAVES; ++i)
        ASSERT_TRUE(WriteTextFileAtomically(folder.Path() / "timing.json", savedText));
    const auto writeDuration = (std::chrono::steady_clock::now() - writeStarted) / TIMED_SAVES;
    std::filesystem::remove(folder.Path() / "timing.json");

    int killsDuringAWrite = 0;
    int foundA = 0;
    int foundB = 0;
    for (int kill = 0; kill < KILL_COUNT; ++kill) {
        SCOPED_TRACE("kill " + std::to_string(kill));
        const pid_t childId = StartSavingForever(writer, a, b);
        ASSERT_GT(childId, 0);
        ChildProcess child(childId);
        const int step = kill / 2;
        if (kill % 2 == 0) {
            // At any moment of a save: from its start to two saves in.
            std::this_thread::sleep_for(saveDuration * 2 * step / (KILL_COUNT / 2));
        } else {
            // The serialising is most of a save; aim at the write itself, once its
            // temporary file appears.
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
            while (!TemporaryFileExists(folder) && std::chrono::steady_clock::now() < deadline) {
            }
            std::this_thread::sleep_for(writeDuration * step / (KILL_COUNT / 2));
        }
        const int status = child.KillAndWait();
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the saving process ended by itself";

        const size_t leftBehind = folder.EntriesStartingWith("settings.json.tmp-").size();
        EXPECT_LE(leftBehind, 1u) << "one killed save leaves at most its own temporary file";
        killsDuringAWrite += leftBehind > 0;

        ScopedLogCapture log;
        const SettingsStore reloaded(folder.SettingsFile());
        ASSERT_TRUE(log.Lines().empty()) << log.Lines().front();
        const std::string set = reloaded.GetString("set");
        ASSERT_TRUE(set == "A" || set == "B") << "the file holds neither set: \"" << set << "\"";
        const ValueSet& expected = set == "A" ? a : b;
        ASSERT_EQ(expected.Mismatches(reloaded), 0) << "a file that mixes set A and set B";
        (set == "A" ? foundA : foundB) += 1;
        EXPECT_FALSE(TemporaryFileExists(folder)) << "loading clears what a kill left";
    }
    EXPECT_TRUE(folder.EntriesStartingWith("settings.json.corrupt").empty());
    EXPECT_GT(killsDuringAWrite, 0) << "no kill landed while a save was writing its file, so none tested that case";
    RecordProperty("killsDuringAWrite", killsDuringAWrite);
    RecordProperty("foundA", foundA);
    RecordProperty("foundB", foundB);
}

}  // namespace
}  // namespace cornered

/*
 * Puts damaged bytes, or something that is not a readable file, at the settings path and checks
 * what a SettingsStore makes of it. The store loads in its constructor, so a ScopedLogCapture is
 * started first wherever the log of a load is checked; the results are then read from the store's
 * values, the folder's entries and the log. A file whose structure is unusable is moved aside
 * whole, one with a repaired value is copied aside and rewritten, and one that is merely odd loads
 * with nothing set aside. The last test makes Save fail instead, and checks that memory keeps the
 * new values.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/log.h"
#include "platform/settings_store.h"
#include "platform/text_file.h"
#include "tests/platform/settings_test_folder.h"

namespace cornered {
namespace {

using settings_test::ReadBytes;
using settings_test::TestFolder;
using settings_test::WriteBytes;

// Files are looked up by prefix because the rest of the name differs from one file to the next.
constexpr const char* SET_ASIDE_PREFIX = "settings.json.corrupt-";
constexpr const char* TEMPORARY_PREFIX = "settings.json.tmp-";

// What the game itself writes, for cutting short.
std::string SavedFileBytes() {
    // The bytes come from a real save rather than a literal, so the cut-short cases below follow
    // the format the store writes.
    TestFolder folder;
    SettingsStore store(folder.SettingsFile());
    store.SetInt("a", 1);
    store.SetFloat("musicVolume", 0.5f);
    store.SetString("UserConsent", "Yes");
    store.Save();
    return ReadBytes(folder.SettingsFile());
}

// Each case must cost the whole file: it is moved away with its bytes unchanged, one log line
// tells of it, and the store goes on working with no values.
TEST(SettingsRecoveryTest, AnUnusableFileIsSetAsideWithItsBytesAndTheStoreStartsEmpty) {
    const std::string saved = SavedFileBytes();
    // If the save had written nothing, both cut cases would shrink to the empty file case and test
    // nothing of their own.
    ASSERT_FALSE(saved.empty());
    struct Case {
        std::string name;
        std::string bytes;
    };
    // The binary noise is built with its length, 6, because it starts with a zero byte and a plain
    // C string would end right there. The version cases carry a well-formed "a": 1, so they show
    // that a missing or unsupported version refuses values that could have been read.
    const std::vector<Case> cases = {
        {"garbage text", "this is not a settings file"},
        {"binary noise", std::string("\x00\xFF\xFE{\x01\x02", 6)},
        {"empty file", ""},
        {"save cut in half", saved.substr(0, saved.size() / 2)},
        {"save missing its closing brace", saved.substr(0, saved.rfind('}'))},
        {"trailing garbage", saved + "}{"},
        {"array", "[1, 2, 3]"},
        {"plain number", "42"},
        {"null", "null"},
        {"no version", R"({"ints": {"a": 1}})"},
        {"newer version", R"({"version": 2, "ints": {"a": 1}})"},
        {"version between formats", R"({"version": 1.5, "ints": {"a": 1}})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestFolder folder;
        WriteBytes(folder.SettingsFile(), c.bytes);
        ScopedLogCapture log;
        SettingsStore store(folder.SettingsFile());

        EXPECT_FALSE(store.HasKey("a"));
        // The file has to be moved and not copied: nothing may remain at the settings path.
        EXPECT_FALSE(std::filesystem::exists(folder.SettingsFile()));
        const std::vector<std::string> setAside = folder.EntriesStartingWith(SET_ASIDE_PREFIX);
        // This must be an ASSERT, since front() on an empty vector below would be undefined
        // behaviour.
        ASSERT_EQ(setAside.size(), 1u);
        EXPECT_EQ(ReadBytes(folder.Path() / setAside.front()), c.bytes);
        ASSERT_EQ(log.Lines().size(), 1u);
        // The space after the path matters. The set-aside name starts with the settings file's own
        // name, so without the space this check would pass on a line that mentions only the
        // set-aside file.
        EXPECT_TRUE(log.Contains(folder.SettingsFile().string() + " ")) << log.Lines().front();
        EXPECT_TRUE(log.Contains((folder.Path() / setAside.front()).string())) << log.Lines().front();

        // From here on the store has to behave like a new one. The log count stays at 1, so
        // neither the save nor the second load complains, and the set-aside bytes stay as they
        // were.
        store.SetInt("a", 2);
        EXPECT_TRUE(store.Save());
        EXPECT_EQ(SettingsStore(folder.SettingsFile()).GetInt("a"), 2);
        EXPECT_EQ(log.Lines().size(), 1u);
        EXPECT_EQ(ReadBytes(folder.Path() / setAside.front()), c.bytes);
    }
}

// Here the structure is sound and one member is bad. The store drops that value or repairs its
// text, keeps the neighbours, copies the original bytes aside and rewrites the settings file.
TEST(SettingsRecoveryTest, AnUnreadableValueCostsOnlyThatValueAndACopyOfTheFileIsSetAside) {
    // Good values around the one bad member `BAD`.
    const std::string file =
        R"({"floats": {"cameraViewAngle": BAD, "musicVolume": 0.25}, "ints": {"maxUnlockedLevel": 7, "selectedLevel": 5}, )"
        R"("strings": {"AppUuid": BAD, "UserConsent": "Yes"}, "version": 1})";
    struct Case {
        std::string name;
        std::string viewAngle;  // the raw cameraViewAngle member
        std::string appUuid;    // the raw AppUuid member
        // nullopt means that the key must read as missing; a text is what the repaired value must
        // read as.
        std::optional<std::string> appUuidRead;
    };
    // The UTF-8 bytes of U+FFFD, the replacement character.
    const std::string fffd = "\xEF\xBF\xBD";
    const std::vector<Case> cases = {
        {"a float beyond the float range", "1e39", R"("id")", "id"},
        {"a number beyond every number type", "-1e999", R"("id")", "id"},
        {"a bare word", "NaN", R"("id")", "id"},
        {"a number beyond every number type as a text", "0", "1e999", std::nullopt},
        {"an invalid UTF-8 byte in a text", "0",
         "\"a\xFF\xFE"
         "b\"",
         "a" + fffd + fffd + "b"},
        {"a lone high surrogate", "0", R"("\ud800x")", fffd + "x"},
        {"a high surrogate before a non-surrogate", "0", R"("\ud800\u0041")", fffd + "A"},
        {"a lone low surrogate", "0", R"("\udc00")", fffd},
        {"an unknown escape", "0", R"("a\qb")", "a" + fffd + "qb"},
        {"a cut-short escape", "0", R"("a\u12")", "a" + fffd + "u12"},
        {"a raw tab in a text", "0", "\"a\tb\"", "a\tb"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string bytes = file;
        // The first replacement removes the first BAD, so the same search then finds the second
        // one. This relies on cameraViewAngle standing before AppUuid in the text.
        bytes.replace(bytes.find("BAD"), 3, c.viewAngle);
        bytes.replace(bytes.find("BAD"), 3, c.appUuid);
        TestFolder folder;
        WriteBytes(folder.SettingsFile(), bytes);
        ScopedLogCapture log;
        const SettingsStore store(folder.SettingsFile());

        EXPECT_EQ(store.GetInt("maxUnlockedLevel"), 7);
        EXPECT_EQ(store.GetInt("selectedLevel"), 5);
        EXPECT_EQ(store.GetFloat("musicVolume"), 0.25f);
        EXPECT_EQ(store.GetString("UserConsent"), "Yes");
        // A raw angle of 0 marks the cases whose float is good, so the key must exist in exactly
        // those.
        EXPECT_EQ(store.HasKey("cameraViewAngle"), c.viewAngle == "0");
        EXPECT_EQ(store.HasKey("AppUuid"), c.appUuidRead.has_value());
        if (c.appUuidRead) {
            EXPECT_EQ(store.GetString("AppUuid"), *c.appUuidRead);
        }

        const std::vector<std::string> setAside = folder.EntriesStartingWith(SET_ASIDE_PREFIX);
        ASSERT_EQ(setAside.size(), 1u);
        // The copy must hold the bytes from before the repair, as the settings file itself no
        // longer does.
        EXPECT_EQ(ReadBytes(folder.Path() / setAside.front()), bytes);
        EXPECT_TRUE(log.Contains((folder.Path() / setAside.front()).string()));

        // The file now holds what could be read, so the next start finds nothing to set aside.
        const SettingsStore restarted(folder.SettingsFile());
        EXPECT_EQ(restarted.GetInt("maxUnlockedLevel"), 7);
        EXPECT_EQ(restarted.GetString("AppUuid"), store.GetString("AppUuid"));
        EXPECT_EQ(folder.EntriesStartingWith(SET_ASIDE_PREFIX).size(), 1u);
    }

    // What JSON allows is left as it is: a byte order mark, escapes, surrogate pairs, exponents.
    {
        TestFolder folder;
        WriteBytes(folder.SettingsFile(),
                   "\xEF\xBB\xBF"
                   R"({"version": 1, "floats": {"f": -1.5E+3}, "ints": {"i": -0}, )"
                   R"("strings": {"s": "\"\\\/\b\f\n\r\t\u00e9\ud83d\ude00"}})");
        ScopedLogCapture log;
        const SettingsStore store(folder.SettingsFile());
        EXPECT_EQ(store.GetFloat("f"), -1500.0f);
        // Only presence is checked: an int has no negative zero, so what matters is that -0 was
        // not skipped.
        EXPECT_TRUE(store.HasKey("i"));
        EXPECT_EQ(store.GetString("s"), "\"\\/\b\f\n\r\t\xC3\xA9\xF0\x9F\x98\x80");
        EXPECT_TRUE(log.Lines().empty());
        EXPECT_TRUE(folder.EntriesStartingWith(SET_ASIDE_PREFIX).empty());
    }

    // A whole unusable file is still set aside whole: repairs never invent structure.
    TestFolder folder;
    // The comma after 7 and the last closing brace are missing. The stray \xFF byte and 1e999 are
    // faults that can be repaired elsewhere, but here they must not lead to a partial load, and
    // the set-aside bytes must still contain them.
    const std::string broken = "{\"version\": 1, \"ints\": {\"maxUnlockedLevel\": 7 \"\xFF\": 1e999}";
    WriteBytes(folder.SettingsFile(), broken);
    ScopedLogCapture log;
    const SettingsStore store(folder.SettingsFile());
    EXPECT_FALSE(store.HasKey("maxUnlockedLevel"));
    EXPECT_FALSE(std::filesystem::exists(folder.SettingsFile()));
    ASSERT_EQ(folder.EntriesStartingWith(SET_ASIDE_PREFIX).size(), 1u);
    EXPECT_EQ(ReadBytes(folder.Path() / folder.EntriesStartingWith(SET_ASIDE_PREFIX).front()), broken);
}

// Separates three outcomes: oddities read as they are, values that had to be repaired (a copy is
// kept), and sections of the wrong kind, which are skipped without a copy.
TEST(SettingsRecoveryTest, AnOddVersionSectionOrNumberCostsOnlyThatValue) {
    // A player's progress around the one odd member.
    auto file = [](const std::string& version, const std::string& ints, const std::string& strings) {
        // The arguments are pasted in as raw JSON text, so a case can pass a broken number or a
        // list where an object belongs.
        return R"({"version": )" + version + R"(, "floats": {"musicVolume": 0.25}, "ints": )" + ints +
               R"(, "strings": )" + strings + "}";
    };
    const std::string ints = R"({"maxUnlockedLevel": 7, "selectedLevel": 5})";
    const std::string strings = R"({"UserConsent": "Yes"})";
    struct Case {
        std::string name;
        std::string bytes;
        std::vector<std::string> lost;  // the keys that read as missing
        bool copyKept;                  // a value was repaired, so the file as it was is kept beside it
    };
    // 1.0, 1e0 and the text "1" all count as version 1 and need no copy. "1 5" has to be repaired,
    // so a copy is kept, yet it loses no setting. Compare version 1.5 in the first test, which
    // refuses the whole file.
    const std::vector<Case> cases = {
        {"version 1.0", file("1.0", ints, strings), {}, false},
        {"version 1e0", file("1e0", ints, strings), {}, false},
        {"version as text", file(R"("1")", ints, strings), {}, false},
        {"version with a blank inside", file("1 5", ints, strings), {}, true},
        {"a level with a blank inside",
         file("1", R"({"maxUnlockedLevel": 1 5, "selectedLevel": 5})", strings),
         {"maxUnlockedLevel"},
         true},
        {"a float with a blank inside",
         R"({"version": 1, "floats": {"musicVolume": 0 .25}, "ints": )" + ints + R"(, "strings": )" + strings + "}",
         {"musicVolume"},
         true},
        {"words with blanks between them",
         file("1", R"({"maxUnlockedLevel": true 7 x, "selectedLevel": 5})", strings),
         {"maxUnlockedLevel"},
         true},
        {"a section that is a list", file("1", ints, "[1]"), {"UserConsent"}, false},
        {"a section that is a text", file("1", ints, R"("a")"), {"UserConsent"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestFolder folder;
        WriteBytes(folder.SettingsFile(), c.bytes);
        ScopedLogCapture log;
        const SettingsStore store(folder.SettingsFile());
        auto lost = [&](const char* key) { return std::find(c.lost.begin(), c.lost.end(), key) != c.lost.end(); };
        EXPECT_EQ(store.HasKey("maxUnlockedLevel"), !lost("maxUnlockedLevel"));
        // The defaults passed here differ from the stored values (1 against 7, and 0.5 against
        // 0.25 below), so a lost value cannot be mistaken for one that was read.
        EXPECT_EQ(store.GetInt("maxUnlockedLevel", 1), lost("maxUnlockedLevel") ? 1 : 7);
        EXPECT_EQ(store.GetInt("selectedLevel"), 5);
        EXPECT_EQ(store.GetFloat("musicVolume", 0.5f), lost("musicVolume") ? 0.5f : 0.25f);
        EXPECT_EQ(store.GetString("UserConsent"), lost("UserConsent") ? "" : "Yes");
        EXPECT_EQ(folder.EntriesStartingWith(SET_ASIDE_PREFIX).size(), c.copyKept ? 1u : 0u);
        // Whether or not a copy is kept, the settings file stays in place; only an unusable one is
        // moved away.
        EXPECT_TRUE(std::filesystem::exists(folder.SettingsFile()));
    }
}

TEST(SettingsRecoveryTest, AFolderWhereTheFileShouldBeIsSetAside) {
    TestFolder folder;
    std::filesystem::create_directory(folder.SettingsFile());
    // The inner file shows that the folder is moved with its contents, not deleted or replaced by
    // an empty one.
    WriteBytes(folder.SettingsFile() / "inside.txt", "kept");
    ScopedLogCapture log;
    SettingsStore store(folder.SettingsFile());
    EXPECT_EQ(log.Lines().size(), 1u);
    const std::vector<std::string> setAside = folder.EntriesStartingWith(SET_ASIDE_PREFIX);
    ASSERT_EQ(setAside.size(), 1u);
    EXPECT_EQ(ReadBytes(folder.Path() / setAside.front() / "inside.txt"), "kept");
    store.SetInt("a", 1);
    EXPECT_TRUE(store.Save());
    EXPECT_EQ(SettingsStore(folder.SettingsFile()).GetInt("a"), 1);
}

// Covers content that cannot be read at all. Each case holds a well-formed "a": 1, so a store that
// has the key would have loaded what it should have refused.
TEST(SettingsRecoveryTest, AFileThatCannotBeReadIsSetAside) {
    struct Case {
        std::string name;
        std::function<void(const std::filesystem::path&)> make;
        // Text the log line must contain; the size cap case replaces it with its own reason.
        std::string problem = "cannot be read";
    };
    std::vector<Case> cases = {{"a folder where the file should be",
                                [](const std::filesystem::path& file) {
                                    std::filesystem::create_directories(file);
                                    WriteBytes(file / "settings.json", R"({"version": 1, "ints": {"a": 1}})");
                                }},
                               {"a file over the size cap",
                                [](const std::filesystem::path& file) {
                                    WriteBytes(file, R"({"version": 1, "ints": {"a": 1}})");
                                    // Growing the file to one byte over the cap leaves its valid
                                    // start in place, so the size is the reason the log has to
                                    // give.
                                    std::filesystem::resize_file(file, MAX_READ_FILE_BYTES + 1);
                                },
                                std::string(FILE_TOO_LARGE)}};
    // Root reads files without read permission.
    if (::geteuid() != 0) {
        cases.push_back({"a file without read permission", [](const std::filesystem::path& file) {
                             WriteBytes(file, R"({"version": 1, "ints": {"a": 1}})");
                             // Moving a file needs write permission on its folder, not on the
                             // file, so this one can still be set aside.
                             std::filesystem::permissions(file, std::filesystem::perms::none);
                         }});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestFolder folder;
        c.make(folder.SettingsFile());
        ScopedLogCapture log;
        SettingsStore store(folder.SettingsFile());
        EXPECT_FALSE(store.HasKey("a"));
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_TRUE(log.Contains(c.problem)) << log.Lines().front();
        EXPECT_EQ(folder.EntriesStartingWith(SET_ASIDE_PREFIX).size(), 1u);
        store.SetInt("a", 2);
        EXPECT_TRUE(store.Save()) << "the place of the file is free again";
    }
}

// Three loads in quick succession each set a file aside. Contents are compared rather than names,
// because the names are not known beforehand; one overwrite would leave only two texts in the
// found set.
TEST(SettingsRecoveryTest, SettingAsideNeverOverwritesAnEarlierSetAsideFile) {
    TestFolder folder;
    const std::set<std::string> contents = {"first broken file", "second broken file", "third broken file"};
    for (const std::string& bytes : contents) {
        WriteBytes(folder.SettingsFile(), bytes);
        ScopedLogCapture log;
        const SettingsStore store(folder.SettingsFile());
        EXPECT_EQ(log.Lines().size(), 1u);
    }
    std::set<std::string> found;
    for (const std::string& name : folder.EntriesStartingWith(SET_ASIDE_PREFIX)) {
        found.insert(ReadBytes(folder.Path() / name));
    }
    EXPECT_EQ(found, contents);
}

// Saves past a tiny file-size limit fail in write() with EFBIG, as on a full disk.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        // By default SIGXFSZ ends the process. It has to be ignored before the limit is lowered,
        // so that write() returns an error instead.
        previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        ::getrlimit(RLIMIT_FSIZE, &previous);
        // Starting from the old limits keeps the hard limit as it was. An ordinary user may raise
        // the soft limit back up to it, but may not raise a lowered hard limit.
        rlimit limited = previous;
        limited.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limited);
    }
    // Undoes the constructor in reverse, so the signal is still ignored for as long as the limit
    // holds.
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &previous);
        std::signal(SIGXFSZ, previousHandler);
    }
    // The limit belongs to the process, and a copy's destructor would lift it while the other
    // object still counted on it.
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit previous{};
    void (*previousHandler)(int) = SIG_DFL;
};

// Each case saves once, changes the values, fails one save and then saves again with the obstacle
// gone.
TEST(SettingsRecoveryTest, AFailedSaveReportsItKeepsTheOldFileAndTheValuesInMemory) {
    struct Case {
        std::string name;
        // Breaks saving in the folder for the lifetime of the returned object.
        std::function<std::shared_ptr<void>(const TestFolder&)> breakSaving;
        bool oldFileRemains = true;
        bool permissionsApply = false;  // root writes into read-only folders
    };
    // A shared_ptr made from nullptr and a deleter still runs that deleter when its last owner
    // goes, which a unique_ptr would not do. That turns the two folder cases into scope guards.
    // They hold the folder by reference, so it has to outlive them.
    const std::vector<Case> cases = {
        {"disk full", [](const TestFolder&) { return std::make_shared<FileSizeLimit>(1024); }},
        {"read-only folder",
         [](const TestFolder& folder) {
             // Mode 0555 forbids creating entries in the folder, while the old file in it can
             // still be read.
             std::filesystem::permissions(folder.Path(), std::filesystem::perms(0555));
             return std::shared_ptr<void>(nullptr, [&folder](void*) {
                 std::filesystem::permissions(folder.Path(), std::filesystem::perms(0755));
             });
         },
         true, true},
        {"folder removed",
         [](const TestFolder& folder) {
             std::filesystem::remove_all(folder.Path());
             return std::shared_ptr<void>(nullptr,
                                          [&folder](void*) { std::filesystem::create_directories(folder.Path()); });
         },
         false},
    };
    // Either text alone is longer than the 1024 bytes the disk full case allows, so that save must
    // fail part way.
    const std::string oldText(4096, 'o');
    const std::string newText(4096, 'n');
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.permissionsApply && ::geteuid() == 0) {
            std::printf("[   NOTE   ] \"%s\" needs a user that permissions apply to; not run as root\n",
                        c.name.c_str());
            continue;
        }
        TestFolder folder;
        SettingsStore store(folder.SettingsFile());
        store.SetInt("level", 1);
        store.SetString("text", oldText);
        ASSERT_TRUE(store.Save());
        // Taken before the values change, so it is the file a failed save has to leave behind.
        const std::string oldBytes = ReadBytes(folder.SettingsFile());
        store.SetInt("level", 2);
        store.SetString("text", newText);

        ScopedLogCapture log;
        {
            // The guard needs a name: as a temporary it would be destroyed at the end of this
            // statement and saving would work again before Save runs.
            const auto broken = c.breakSaving(folder);
            EXPECT_FALSE(store.Save());
        }
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_TRUE(log.Contains(folder.SettingsFile().string())) << log.Lines().front();
        if (c.oldFileRemains) {
            EXPECT_EQ(ReadBytes(folder.SettingsFile()), oldBytes);
        }
        // A failed save has to clean up its own temporary file; here there is no later load to do
        // it.
        EXPECT_TRUE(folder.EntriesStartingWith(TEMPORARY_PREFIX).empty());
        // The count includes the failed attempt: one good save and one failed save make 2.
        EXPECT_EQ(store.SaveCount(), 2);
        EXPECT_EQ(store.GetInt("level"), 2);
        EXPECT_EQ(store.GetString("text"), newText);

        EXPECT_TRUE(store.Save()) << "saving works again once the folder does";
        const SettingsStore restarted(folder.SettingsFile());
        EXPECT_EQ(restarted.GetInt("level"), 2);
        EXPECT_EQ(restarted.GetString("text"), newText);
        // Still the one line of the failed save, so the later save and the restart logged nothing.
        EXPECT_EQ(log.Lines().size(), 1u);
    }
}

}  // namespace
}  // namespace cornered

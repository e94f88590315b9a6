/*
 * Checks what SettingsStore keeps, in memory and across a restart. A restart is played by filling
 * and saving one store and then constructing a second on the same path. Store and ExpectStored
 * write and read back a StoredValue by the type it holds, so one list of awkward values can drive
 * both halves. Other tests load hand-written files and check which values are skipped and what is
 * logged, and the rest cover texts set for one run, the store without a file and the clearing of
 * temporary files.
 */
#include "platform/settings_store.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <variant>
#include <vector>

#include "platform/log.h"
#include "tests/platform/settings_test_folder.h"

namespace cornered {
namespace {

using settings_test::ReadBytes;
using settings_test::TestFolder;
using settings_test::WriteBytes;

using Stored = std::variant<int, float, std::string>;

// One key with its value; the alternative held by the variant decides which setter and getter are
// used.
struct StoredValue {
    std::string key;
    Stored value;
};

// get_if gives null for the alternatives not held, so just one of the three setters runs.
void Store(SettingsStore& store, const StoredValue& entry) {
    if (const int* integer = std::get_if<int>(&entry.value)) store.SetInt(entry.key, *integer);
    if (const float* number = std::get_if<float>(&entry.value)) store.SetFloat(entry.key, *number);
    if (const std::string* text = std::get_if<std::string>(&entry.value)) store.SetString(entry.key, *text);
}

// memcpy rather than std::bit_cast, which the web toolchain's libc++ lacks.
uint32_t Bits(float value) {
    uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

// Comparing with == would be wrong twice over: 0.0f equals -0.0f although their bits differ, and a
// NaN does not equal itself.
bool SameBits(float a, float b) { return Bits(a) == Bits(b); }

// Reads the entry back with its own type; floats must match bit for bit (NaN as any NaN).
void ExpectStored(const SettingsStore& store, const StoredValue& entry) {
    SCOPED_TRACE("key \"" + entry.key + "\"");
    EXPECT_TRUE(store.HasKey(entry.key));
    if (const int* integer = std::get_if<int>(&entry.value)) {
        // The defaults in this function are not among the values the tests store, so a key that
        // reads as missing cannot pass by chance.
        EXPECT_EQ(store.GetInt(entry.key, 12345), *integer);
    }
    if (const float* number = std::get_if<float>(&entry.value)) {
        const float read = store.GetFloat(entry.key, 12345.0f);
        // A NaN is checked by kind only, since its exact bits need not survive.
        if (std::isnan(*number)) {
            EXPECT_TRUE(std::isnan(read)) << read;
        } else {
            EXPECT_TRUE(SameBits(read, *number)) << "stored " << *number << ", read " << read;
        }
    }
    if (const std::string* text = std::get_if<std::string>(&entry.value)) {
        EXPECT_EQ(store.GetString(entry.key, "default"), *text);
    }
}

// Values that a text format easily damages: limits of int and float, subnormals, both zeros,
// infinities and NaN, and texts and keys that need escaping.
std::vector<StoredValue> AwkwardValues() {
    // Strings with a zero byte inside are given their length, as a literal alone would end at that
    // byte: "before\0after" is 6 + 1 + 5 = 12 and "key\0nul" is 3 + 1 + 3 = 7. Floats such as 0.1f
    // can need nine significant digits to come back to the same bits.
    return {
        {"maxUnlockedLevel", 15},
        {"zero", 0},
        {"minusOne", -1},
        {"intMin", INT32_MIN},
        {"intMax", INT32_MAX},
        {"musicVolume", 0.5f},
        {"pointOne", 0.1f},
        {"pointSeven", 0.7f},
        {"third", 1.0f / 3.0f},
        {"negativeZero", -0.0f},
        {"positiveZero", 0.0f},
        {"floatMax", FLT_MAX},
        {"minusFloatMax", -FLT_MAX},
        {"smallestNormal", FLT_MIN},
        {"smallestSubnormal", FLT_TRUE_MIN},
        {"largestSubnormal", std::nextafter(FLT_MIN, 0.0f)},
        {"negativeSubnormal", -1e-40f},
        {"aboveTwoToThe24", 16777218.0f},
        {"justBelowOne", std::nextafter(1.0f, 0.0f)},
        {"infinity", INFINITY},
        {"minusInfinity", -INFINITY},
        {"notANumber", NAN},
        {"emptyText", std::string()},
        {"UserConsent", std::string("Yes")},
        {"quotes", std::string("\"quoted\" 'single' \\backslash\\ /slash/")},
        {"lineBreaks", std::string("one\ntwo\r\nthree\ttab")},
        {"embeddedNul", std::string("before\0after", 12)},
        {"controlCharacters", std::string("\x01\x02\x1f\x7f")},
        {"unicode", std::string("Ünïcödé ✓ 日本語 🎮")},
        {"looksLikeJson", std::string(R"({"version":2,"ints":{"a":1}})")},
        {"longText", std::string(100000, 'x') + "end"},
        {"", std::string("the empty key")},
        {"key with \"quotes\" and\nnewline", 7},
        {std::string("key\0nul", 7), 8},
        {"schlüssel ✓", 9.5f},
    };
}

TEST(SettingsStoreTest, ValuesSurviveARestartExactly) {
    TestFolder folder;
    const std::vector<StoredValue> values = AwkwardValues();
    {
        SettingsStore store(folder.SettingsFile());
        for (const StoredValue& entry : values) Store(store, entry);
        ASSERT_TRUE(store.Save());
        // Checking before the restart tells the two kinds of failure apart: a value lost here was
        // lost in memory, one lost only below was lost in the file.
        for (const StoredValue& entry : values) ExpectStored(store, entry);
    }
    // Starts after the save, so an empty log means that loading all these values raised no
    // complaint.
    ScopedLogCapture log;
    const SettingsStore restarted(folder.SettingsFile());
    for (const StoredValue& entry : values) ExpectStored(restarted, entry);
    EXPECT_TRUE(log.Lines().empty()) << log.Lines().front();
    EXPECT_FALSE(restarted.HasKey("neverWritten"));
    EXPECT_EQ(restarted.GetInt("neverWritten", 4), 4);
}

// Goes beyond the hand-picked floats: random bit patterns also produce values of every size, each
// compared bit for bit.
TEST(SettingsStoreTest, SampledFloatBitPatternsSurviveARestart) {
    TestFolder folder;
    // With a fixed seed mt19937 gives the same sequence on each run, so a failure can be repeated.
    std::mt19937 random(20240611u);
    std::vector<StoredValue> values;
    while (values.size() < 5000) {
        const uint32_t bits = random();
        float number = 0.0f;
        std::memcpy(&number, &bits, sizeof number);
        // About one pattern in 256 is a NaN. Those are left out because their bits need not be
        // kept. The key uses the size before the push, giving f0 to f4999 without gaps.
        if (!std::isnan(number)) values.push_back({"f" + std::to_string(values.size()), number});
    }
    {
        SettingsStore store(folder.SettingsFile());
        for (const StoredValue& entry : values) Store(store, entry);
        ASSERT_TRUE(store.Save());
    }
    const SettingsStore restarted(folder.SettingsFile());
    int mismatches = 0;
    for (const StoredValue& entry : values) {
        // No sampled value is NaN, so a missing key, which returns the NAN default, counts as a
        // mismatch.
        if (!SameBits(restarted.GetFloat(entry.key, NAN), std::get<float>(entry.value))) ++mismatches;
    }
    EXPECT_EQ(mismatches, 0);
}

// Values are not converted between types: the text "42" is not an int, and the int 1 is not the
// float 1.0.
TEST(SettingsStoreTest, AValueReadAsAnotherTypeGivesTheDefault) {
    TestFolder folder;
    {
        SettingsStore store(folder.SettingsFile());
        store.SetString("text", "x");
        store.SetString("numericText", "42");
        store.SetInt("int", 1);
        store.SetFloat("float", 2.0f);
        ASSERT_TRUE(store.Save());
    }
    const SettingsStore restarted(folder.SettingsFile());
    struct Case {
        std::string key;
        // Each flag says that reading the key as that type must give the default; only the type it
        // was stored as has false.
        bool intReadsDefault;
        bool floatReadsDefault;
        bool stringReadsDefault;
    };
    const std::vector<Case> cases = {
        {"text", true, true, false},
        {"numericText", true, true, false},
        {"int", false, true, true},
        {"float", true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_TRUE(restarted.HasKey(c.key));
        // 7, 7.5f and "default" differ from the stored values, so getting one of them back means
        // that the getter fell back to its default.
        EXPECT_EQ(restarted.GetInt(c.key, 7) == 7, c.intReadsDefault);
        EXPECT_EQ(restarted.GetFloat(c.key, 7.5f) == 7.5f, c.floatReadsDefault);
        EXPECT_EQ(restarted.GetString(c.key, "default") == "default", c.stringReadsDefault);
    }
}

// A key has one value whatever its type. If the old one stayed under its own type, the file would
// hold the key in two sections and loading would keep just one of them.
TEST(SettingsStoreTest, AWriteReplacesAValueOfAnotherType) {
    TestFolder folder;
    {
        SettingsStore store(folder.SettingsFile());
        store.SetInt("a", 3);
        store.SetString("a", "now a text");
        store.SetString("b", "text");
        store.SetFloat("b", 0.25f);
        ASSERT_TRUE(store.Save());
    }
    const SettingsStore restarted(folder.SettingsFile());
    EXPECT_EQ(restarted.GetString("a"), "now a text");
    EXPECT_EQ(restarted.GetInt("a", -1), -1);
    EXPECT_EQ(restarted.GetFloat("b"), 0.25f);
    EXPECT_EQ(restarted.GetString("b", "gone"), "gone");
}

// Texts are repaired when they are set, not when they are saved, so the getter already returns the
// repaired text. Keys get the same treatment.
TEST(SettingsStoreTest, InvalidUtf8IsReplacedWithALogLineAndStillSaves) {
    const std::string fffd = "\xEF\xBF\xBD";
    struct Case {
        std::string name;
        std::string given;
        std::string kept;
    };
    // A sequence that starts correctly but is cut short becomes one U+FFFD: E2 82 gives one. Where
    // the second byte cannot follow the first, each byte gets its own: in ED A0 80 the A0 is not
    // allowed after ED, so three come out. The first literal is split so that b is not read as
    // part of the hex escape.
    const std::vector<Case> cases = {
        {"stray byte",
         "a\xFF"
         "b",
         "a" + fffd + "b"},
        {"cut-short sequence at the end", "caf\xC3", "caf" + fffd},
        {"cut-short sequence inside", "x\xE2\x82y", "x" + fffd + "y"},
        {"overlong slash", "\xC0\xAF", fffd + fffd},
        {"surrogate half", "\xED\xA0\x80", fffd + fffd + fffd},
        {"beyond U+10FFFF", "\xF4\x90\x80\x80", fffd + fffd + fffd + fffd},
        {"lone continuation bytes", "\x80\xBF", fffd + fffd},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestFolder folder;
        {
            SettingsStore store(folder.SettingsFile());
            ScopedLogCapture log;
            store.SetString("text", c.given);
            EXPECT_EQ(log.Lines().size(), 1u);
            EXPECT_TRUE(log.Contains("\"text\""));
            EXPECT_EQ(store.GetString("text"), c.kept);
            // The broken key is stored under its repaired form, which is why it is read back
            // through c.kept, and it adds a second log line.
            store.SetString(c.given, "value under a broken key");
            EXPECT_EQ(log.Lines().size(), 2u);
            EXPECT_EQ(store.GetString(c.kept), "value under a broken key");
            EXPECT_TRUE(store.Save());
        }
        const SettingsStore restarted(folder.SettingsFile());
        EXPECT_EQ(restarted.GetString("text"), c.kept);
        EXPECT_EQ(restarted.GetString(c.kept), "value under a broken key");
    }
    // The other half of the rule: valid text beyond ASCII must pass without a log line. No file is
    // needed for that.
    ScopedLogCapture log;
    SettingsStore store;
    store.SetString("valid", "Ünïcödé ✓ 🎮");
    EXPECT_TRUE(log.Lines().empty());
}

TEST(SettingsStoreTest, AHandWrittenFileInTheSavedFormatLoads) {
    TestFolder folder;
    WriteBytes(folder.SettingsFile(), R"({
  "version": 1,
  "ints": { "maxUnlockedLevel": 4, "lowest": -2147483648, "highest": 2147483647 },
  "floats": { "musicVolume": 0.7, "whole": 2, "tiny": 1e-45, "big": 3.4028235e38,
              "nan": "NaN", "inf": "Infinity", "minusInf": "-Infinity" },
  "strings": { "UserConsent": "Yes", "escaped": "tab\there \u00fc \ud83c\udfae \u0000" },
  "comment": "members other than the sections are ignored"
})");
    ScopedLogCapture log;
    const SettingsStore store(folder.SettingsFile());
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_EQ(store.GetInt("maxUnlockedLevel"), 4);
    EXPECT_EQ(store.GetInt("lowest"), INT32_MIN);
    EXPECT_EQ(store.GetInt("highest"), INT32_MAX);
    EXPECT_EQ(store.GetFloat("musicVolume"), 0.7f);
    EXPECT_EQ(store.GetFloat("whole"), 2.0f);
    // The smallest float is about 1.4e-45, and 1e-45 is nearer to it than to zero, so it must
    // round up and not vanish.
    EXPECT_EQ(store.GetFloat("tiny"), FLT_TRUE_MIN);
    // 3.4028235e38 is slightly above FLT_MAX but rounds to it, so it must not be refused as out of
    // range.
    EXPECT_EQ(store.GetFloat("big"), FLT_MAX);
    EXPECT_TRUE(std::isnan(store.GetFloat("nan")));
    EXPECT_EQ(store.GetFloat("inf"), INFINITY);
    EXPECT_EQ(store.GetFloat("minusInf"), -INFINITY);
    EXPECT_EQ(store.GetString("UserConsent"), "Yes");
    EXPECT_EQ(store.GetString("escaped"), std::string("tab\there \xC3\xBC \xF0\x9F\x8E\xAE ") + '\0');
    EXPECT_FALSE(store.HasKey("comment"));
}

// The file is valid JSON with some values of the wrong kind. They are dropped one by one, reported
// together in a single log line, and the file is left untouched.
TEST(SettingsStoreTest, ValuesOfTheWrongKindAreSkippedOneByOne) {
    TestFolder folder;
    // tooBig and tooSmall are each one step outside the int range. huge is 2^64 - 1, which would
    // turn into -1 if it were merely cut down to 32 bits.
    const std::string content = R"({"version": 1,
  "ints": {"goodInt": 1, "fraction": 1.5, "text": "2", "tooBig": 2147483648, "tooSmall": -2147483649,
           "huge": 18446744073709551615, "shared": 5},
  "floats": {"goodFloat": 0.5, "word": "fast", "list": [1], "shared": 6.5},
  "strings": {"goodText": "yes", "number": 5, "nothing": null, "yesNo": true}
})";
    WriteBytes(folder.SettingsFile(), content);
    ScopedLogCapture log;
    const SettingsStore store(folder.SettingsFile());
    ASSERT_EQ(log.Lines().size(), 1u);
    for (const char* skipped : {"ints.fraction", "ints.text", "ints.tooBig", "ints.tooSmall", "ints.huge",
                                "floats.word", "floats.list", "floats.shared", "strings.number", "strings.nothing"}) {
        EXPECT_TRUE(log.Contains(skipped)) << skipped << " in: " << log.Lines().front();
    }
    // Five values in ints, three in floats (with the second "shared") and three in strings make
    // 11. The loop above looks for ten of them by name; yesNo is the eleventh.
    EXPECT_TRUE(log.Contains("skipped 11 ")) << log.Lines().front();
    EXPECT_TRUE(log.Contains(folder.SettingsFile().string()));
    EXPECT_EQ(store.GetInt("goodInt"), 1);
    EXPECT_EQ(store.GetFloat("goodFloat"), 0.5f);
    EXPECT_EQ(store.GetString("goodText"), "yes");
    EXPECT_EQ(store.GetInt("shared"), 5) << "the first section that has a key keeps it";
    EXPECT_EQ(store.GetFloat("shared", -1.0f), -1.0f);
    for (const char* key :
         {"fraction", "text", "tooBig", "tooSmall", "huge", "word", "list", "number", "nothing", "yesNo"}) {
        EXPECT_FALSE(store.HasKey(key)) << key;
    }
    EXPECT_EQ(ReadBytes(folder.SettingsFile()), content) << "a file with a few bad values is not set aside";
    EXPECT_TRUE(folder.EntriesStartingWith("settings.json.corrupt").empty());
}

// A first start is not an error: it logs nothing, gives defaults and leaves the disk alone until
// Save is called.
TEST(SettingsStoreTest, AMissingFileIsAnEmptyStoreAndTheFirstSaveCreatesIt) {
    TestFolder folder;
    ScopedLogCapture log;
    SettingsStore store(folder.SettingsFile());
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_FALSE(store.HasKey("selectedLevel"));
    EXPECT_EQ(store.GetInt("selectedLevel"), 0);
    EXPECT_EQ(store.GetString("UserConsent"), "");
    EXPECT_FALSE(std::filesystem::exists(folder.SettingsFile())) << "loading writes nothing";
    store.SetInt("selectedLevel", 1);
    EXPECT_TRUE(store.Save());
    EXPECT_EQ(store.SaveCount(), 1);
    EXPECT_EQ(SettingsStore(folder.SettingsFile()).GetInt("selectedLevel"), 1);
    EXPECT_TRUE(log.Lines().empty());
}

// A text for this run hides the stored value without replacing it, so Save still writes the value
// underneath.
TEST(SettingsStoreTest, ATextForThisRunIsReadButNeverSavedUntilTheKeyIsWritten) {
    TestFolder folder;
    {
        SettingsStore store(folder.SettingsFile());
        store.SetString("connectivityCheck", "random");
        store.SetStringForThisRun("connectivityCheck", "never");
        store.SetStringForThisRun("onlyThisRun", "yes");
        EXPECT_EQ(store.GetString("connectivityCheck"), "never");
        EXPECT_TRUE(store.HasKey("onlyThisRun"));
        ASSERT_TRUE(store.Save());
    }
    {
        SettingsStore store(folder.SettingsFile());
        EXPECT_EQ(store.GetString("connectivityCheck"), "random") << "the stored value is kept";
        EXPECT_FALSE(store.HasKey("onlyThisRun"));
        // A write of the key is the game's own value from then on, and is saved.
        store.SetStringForThisRun("musicVolume", "loud");
        // The write has another type than the text for this run, and must remove that text all the
        // same; otherwise the text would go on hiding the float.
        store.SetFloat("musicVolume", 0.25f);
        EXPECT_EQ(store.GetString("musicVolume", "none"), "none");
        EXPECT_EQ(store.GetFloat("musicVolume"), 0.25f);
        ASSERT_TRUE(store.Save());
    }
    EXPECT_EQ(SettingsStore(folder.SettingsFile()).GetFloat("musicVolume"), 0.25f);
}

TEST(SettingsStoreTest, TheInMemoryStoreNeverTouchesTheDisk) {
    TestFolder folder;
    const std::filesystem::path previous = std::filesystem::current_path();
    // If the store wrote to a relative path, the file would land in the working directory, so that
    // is moved to the empty test folder where it would be noticed.
    std::filesystem::current_path(folder.Path());
    {
        SettingsStore store;
        store.SetInt("maxUnlockedLevel", 3);
        store.SetString("UserConsent", "Yes");
        EXPECT_TRUE(store.Save());
        EXPECT_TRUE(store.Save());
        // Saves are counted even though this store has no file to write.
        EXPECT_EQ(store.SaveCount(), 2);
        EXPECT_TRUE(store.File().empty());
        EXPECT_EQ(store.GetInt("maxUnlockedLevel"), 3);
        EXPECT_EQ(store.GetString("UserConsent"), "Yes");
    }
    // The working directory belongs to the whole process, so it has to be put back for the tests
    // that follow.
    std::filesystem::current_path(previous);
    EXPECT_TRUE(folder.EntriesStartingWith("").empty());
}

TEST(SettingsStoreTest, LoadingRemovesOnlyTheTemporaryFilesOfKilledSaves) {
    TestFolder folder;
    // Names that must be removed: the settings file's own temporary prefix followed by exactly six
    // letters or digits.
    const std::vector<std::string> ours = {"settings.json.tmp-AbC123", "settings.json.tmp-000000"};
    // Each name misses the pattern in one way: seven characters, two characters, another file's
    // prefix, a dot among the six, and a set-aside file.
    const std::vector<std::string> others = {"settings.json.tmp-notours", "settings.json.tmp-ab",
                                             "other.json.tmp-AbC123", "settings.json.tmp-ab.c12",
                                             "settings.json.corrupt-20260101T000000Z"};
    // The content stops in the middle of a key, as a killed save would leave it; the settings file
    // written below is whole and must load as usual.
    for (const std::string& name : ours) WriteBytes(folder.Path() / name, "{\"version\": 1, \"ints\": {\"half");
    for (const std::string& name : others) WriteBytes(folder.Path() / name, "keep");
    WriteBytes(folder.SettingsFile(), R"({"version": 1, "ints": {"a": 1}})");
    const SettingsStore store(folder.SettingsFile());
    EXPECT_EQ(store.GetInt("a"), 1);
    for (const std::string& name : ours) EXPECT_FALSE(std::filesystem::exists(folder.Path() / name)) << name;
    for (const std::string& name : others) EXPECT_TRUE(std::filesystem::exists(folder.Path() / name)) << name;
}

}  // namespace
}  // namespace cornered

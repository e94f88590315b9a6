/*
 * Checks how the resource loader finds, reads and writes texts, sounds and gradient presets, using
 * real files in a folder made afresh for each test. A load is requested first and becomes done
 * only when finished loads are completed at a frame boundary, whichever task runner does the
 * reading. Most tests call CompleteFinishedLoads themselves in place of a frame; one goes through
 * a headless session. Refused names, failed writes and oversized files are expected to give an
 * empty or false result together with a log line, which the tests count with a log capture.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/frame_boundary_task_runner.h"
#include "platform/log.h"
#include "platform/text_file.h"
#include "platform/thread_task_runner.h"
#include "platform/wav_file.h"
#include "test_scene.h"

namespace cornered {
namespace {

// Gives each test an empty folder of its own and removes it afterwards, so tests can write and
// damage files freely.
class ResourcesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The test's name keeps tests of one run apart, and the seed makes a clash between runs
        // unlikely.
        folder = std::filesystem::temp_directory_path() /
                 ("cornered-resources-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A run that was stopped early may have left a folder of the same name, and its files
        // would upset tests that count entries or expect a file to be absent.
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
    }
    void TearDown() override { std::filesystem::remove_all(folder); }

    // A loader for the tests that load nothing in the background.
    ResourceLoader Loader(const std::filesystem::path& resourceFolder) const {
        // No cache folder is passed, so reads and writes both use the given folder.
        return ResourceLoader(resourceFolder, std::make_unique<FrameBoundaryTaskRunner>());
    }

    std::filesystem::path folder;
};

TEST_F(ResourcesTest, AsyncLoadsCompleteBetweenFrames) {
    ASSERT_TRUE(WriteTextFileAtomically(folder / "best_move_map_level1.txt", "0:23=1"));
    HeadlessSession session(testing::OptionsWithResources(folder));
    testing::LoadBuiltScene(session, "Chase");
    ResourceLoader& resources = session.GetEngine().Resources();

    auto present = resources.LoadTextAsync("best_move_map_level1");
    auto missing = resources.LoadTextAsync("best_move_map_level9");
    // Even a small file that exists is not done right after the request; the game may rely on
    // results changing only between frames.
    EXPECT_FALSE(present->IsDone());
    EXPECT_FLOAT_EQ(present->Progress(), 0.0f);

    session.RunFrames(1);
    ASSERT_TRUE(present->IsDone());
    EXPECT_FLOAT_EQ(present->Progress(), 1.0f);
    EXPECT_EQ(present->Text(), std::optional<std::string>("0:23=1"));
    // A missing resource finishes as well, only without a text. Otherwise code that waits for
    // IsDone would wait for ever.
    ASSERT_TRUE(missing->IsDone());
    EXPECT_FALSE(missing->Text().has_value()) << "no resource of that name";
}

// The desktop reads on a worker thread, the web between frames; the game sees the same loads.
TEST_F(ResourcesTest, LoadsCompleteAtFrameBoundariesOnEitherTaskRunner) {
    ASSERT_TRUE(WriteTextFileAtomically(folder / "best_move_map_level1.txt", "0:23=1"));
    struct Runner {
        const char* name;
        std::function<std::unique_ptr<TaskRunner>()> make;
        std::optional<int> boundaries;  // how many it takes, when that is fixed
    };
    // Work run at the boundary itself is finished by the first one. A thread takes as long as the
    // system lets it, so no number of boundaries can be expected there.
    const Runner runners[] = {
        {"frame boundary", [] { return std::make_unique<FrameBoundaryTaskRunner>(); }, 1},
        {"thread", [] { return std::make_unique<ThreadTaskRunner>(); }, std::nullopt},
    };
    for (const Runner& runner : runners) {
        ResourceLoader resources(folder, runner.make());
        auto present = resources.LoadTextAsync("best_move_map_level1");
        auto missing = resources.LoadTextAsync("best_move_map_level9");
        // Starts just before the bad name is requested, so the one line counted below shows that
        // the refusal is logged at the call, not at a later boundary.
        ScopedLogCapture log;
        auto invalid = resources.LoadTextAsync("../settings");
        EXPECT_EQ(log.Lines().size(), 1u) << runner.name;
        // The worker thread may have read the file by now, but the load must not show it before
        // CompleteFinishedLoads is called.
        EXPECT_FALSE(present->IsDone()) << runner.name << ": done only at a frame boundary";

        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        int boundaries = 0;
        // Calls boundaries without a pause, so the thread runner may need a great many. The time
        // limit ends the loop if a load never finishes, and the assertion after it then reports
        // the runner.
        while (!(present->IsDone() && missing->IsDone() && invalid->IsDone()) &&
               std::chrono::steady_clock::now() < end) {
            resources.CompleteFinishedLoads();
            ++boundaries;
        }
        ASSERT_TRUE(present->IsDone() && missing->IsDone() && invalid->IsDone()) << runner.name;
        EXPECT_EQ(present->Text(), std::optional<std::string>("0:23=1")) << runner.name;
        EXPECT_FALSE(missing->Text().has_value()) << runner.name;
        EXPECT_FALSE(invalid->Text().has_value()) << runner.name;
        if (runner.boundaries) {
            EXPECT_EQ(boundaries, *runner.boundaries) << runner.name;
        }
    }
}

TEST_F(ResourcesTest, NamesCannotLeaveTheResourceFolder) {
    struct Case {
        const char* name;
        bool valid;
    };
    // Names may go down into subfolders but not up or to the root, and empty parts are refused. A
    // dot is refused too: the loader adds the extension itself, as with "layouts/layout1" and its
    // .txt file.
    const Case cases[] = {
        {"best_move_map_level1", true}, {"layouts/layout1", true}, {"", false},   {"../settings", false},
        {"/etc/passwd", false},         {"a//b", false},           {"a/", false}, {"x.y", false}};
    const ResourceLoader resources = Loader(folder);
    for (const Case& c : cases) EXPECT_EQ(ResourceLoader::IsValidName(c.name), c.valid) << c.name;

    ScopedLogCapture log;
    EXPECT_FALSE(resources.WriteTextResource("../escape", "x", "x"));
    // This is where "../escape" would land if the name were simply joined to the folder.
    EXPECT_FALSE(std::filesystem::exists(folder.parent_path() / "escape.txt"));
    // Checking names with IsValidName logs nothing; the single line comes from the refused write.
    EXPECT_EQ(log.Lines().size(), 1u);
}

TEST_F(ResourcesTest, WritesReplaceFilesWholeAndReportFailures) {
    const ResourceLoader resources = Loader(folder);
    ASSERT_TRUE(resources.WriteTextResource("path_map_level2", "0:1=0,1", "first"));
    // The second write must replace the text and its check file together, or the loader would pair
    // a new text with an old check.
    ASSERT_TRUE(resources.WriteTextResource("path_map_level2", "0:2=0,1,2", "second"));
    EXPECT_EQ(ReadTextFile(folder / "path_map_level2.txt"), std::optional<std::string>("0:2=0,1,2"));
    EXPECT_EQ(ReadTextFile(folder / "path_map_level2.check"), std::optional<std::string>("second"));
    // Counts the entries of the folder: the .txt and the .check file, and nothing else.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), std::filesystem::directory_iterator()), 2)
        << "no temporary files stay behind";

    // A loader without a cache folder does not create its resource folder, so this write has
    // nowhere to go and fails.
    const ResourceLoader nowhere = Loader(folder / "missing-folder");
    ScopedLogCapture log;
    EXPECT_FALSE(nowhere.WriteTextResource("path_map_level2", "x", "x"));
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_NE(log.Lines()[0].find("path_map_level2"), std::string::npos);
}

// Where the resource folder is not kept (the web build), what the game builds lives in a
// cache folder: read there first, written only there, and each write is followed by the
// loader's after-write hook. Without a cache folder nothing changes.
TEST_F(ResourcesTest, ACacheFolderIsReadFirstAndTakesEveryWrite) {
    const std::filesystem::path shipped = folder / "resources";
    const std::filesystem::path cache = folder / "storage" / "cache";  // made on the first write
    std::filesystem::create_directories(shipped / "sounds");
    ASSERT_TRUE(WriteTextFileAtomically(shipped / "both.txt", "shipped"));
    ASSERT_TRUE(WriteTextFileAtomically(shipped / "both.check", "shipped check"));
    ASSERT_TRUE(WriteTextFileAtomically(shipped / "shipped_only.txt", "shipped"));
    ASSERT_TRUE(WriteTextFileAtomically(shipped / "shipped_only.check", "shipped check"));
    ASSERT_TRUE(WriteTextFileAtomically(shipped / "unchecked.txt", "shipped"));
    // Three samples, different from the two written later, so that reading the file back tells
    // which sound is in place.
    PcmSound beep;
    beep.samples = {1, -2, 3};
    ASSERT_TRUE(WriteWavFile(shipped / "sounds" / "Beep.wav", beep));

    struct Case {
        const char* what;
        std::optional<std::filesystem::path> cacheFolder;
        std::filesystem::path writtenTo;  // where built resources go
    };
    // The order matters. Without a cache folder the writes go into the shipped folder and replace
    // both.txt there, after which the check that it still says "shipped" could not pass.
    const Case cases[] = {{"with a cache folder", cache, cache}, {"without one", std::nullopt, shipped}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts with nothing cached. The parent folder goes as well, so the first write
        // has to create the whole path.
        std::filesystem::remove_all(folder / "storage");
        ResourceLoader resources(shipped, std::make_unique<FrameBoundaryTaskRunner>(), c.cacheFolder);
        int writes = 0;
        resources.SetAfterWrite([&writes] { ++writes; });
        EXPECT_EQ(resources.TextResourcePath("both"), shipped / "both.txt") << "nothing cached yet";

        ASSERT_TRUE(resources.WriteTextResource("both", "built", "built check"));
        ASSERT_TRUE(resources.WriteTextResource("built_only", "built", "built check"));
        // The hook runs once per resource, after both files, not once per file: two resources with
        // two files each give 2, not 4.
        EXPECT_EQ(writes, 2) << "a text and its check file are one write";
        EXPECT_EQ(ReadTextFile(c.writtenTo / "both.txt"), std::optional<std::string>("built"));
        EXPECT_EQ(ReadTextFile(c.writtenTo / "both.check"), std::optional<std::string>("built check"));
        if (c.cacheFolder) {
            EXPECT_EQ(ReadTextFile(shipped / "both.txt"), std::optional<std::string>("shipped"))
                << "the resource folder is left as shipped";
        }
        EXPECT_EQ(resources.TextResourcePath("both"), c.writtenTo / "both.txt");
        // Nothing was built under this name, so the lookup falls back to the shipped folder even
        // when a cache folder is in use.
        EXPECT_EQ(resources.TextResourcePath("shipped_only"), shipped / "shipped_only.txt");

        auto both = resources.LoadTextAsync("both");
        auto shippedOnly = resources.LoadTextAsync("shipped_only");
        auto builtOnly = resources.LoadTextAsync("built_only");
        auto neither = resources.LoadTextAsync("neither");
        auto unchecked = resources.LoadTextAsync("unchecked");
        // One boundary completes all five loads, because the frame boundary runner does the
        // waiting work there.
        resources.CompleteFinishedLoads();
        // A text comes with the check file of its own folder, never another folder's.
        EXPECT_EQ(both->Text(), std::optional<std::string>("built"));
        EXPECT_EQ(both->Check(), std::optional<std::string>("built check"));
        EXPECT_EQ(shippedOnly->Text(), std::optional<std::string>("shipped"));
        EXPECT_EQ(shippedOnly->Check(), std::optional<std::string>("shipped check"));
        EXPECT_EQ(builtOnly->Text(), std::optional<std::string>("built"));
        EXPECT_EQ(builtOnly->Check(), std::optional<std::string>("built check"));
        EXPECT_EQ(unchecked->Text(), std::optional<std::string>("shipped"));
        // A missing check file does not make the load fail; the text arrives and the caller sees
        // that no check came with it.
        EXPECT_FALSE(unchecked->Check().has_value());
        EXPECT_FALSE(neither->Text().has_value());
        EXPECT_FALSE(neither->Check().has_value());
        if (c.cacheFolder) {
            // A built text without its check file beside it: the shipped one's is not taken.
            ASSERT_TRUE(WriteTextFileAtomically(*c.cacheFolder / "shipped_only.txt", "built"));
            auto builtUnchecked = resources.LoadTextAsync("shipped_only");
            resources.CompleteFinishedLoads();
            EXPECT_EQ(builtUnchecked->Text(), std::optional<std::string>("built"));
            // The shipped folder does hold a check file of this name, but it describes the shipped
            // text. Pairing it with the built text would let a caller compare the wrong two.
            EXPECT_FALSE(builtUnchecked->Check().has_value());
        }

        EXPECT_EQ(resources.SoundPath("Beep"), shipped / "sounds" / "Beep.wav");
        PcmSound built;
        built.samples = {7, 8};
        ASSERT_TRUE(resources.WriteSound("Beep", built));
        EXPECT_EQ(writes, 3);
        // An assertion, since the path is dereferenced just below and must not be empty.
        ASSERT_EQ(resources.SoundPath("Beep"), c.writtenTo / "sounds" / "Beep.wav");
        std::string error;
        const std::optional<PcmSound> read = ReadWavFile(*resources.SoundPath("Beep"), error);
        ASSERT_TRUE(read.has_value()) << error;
        EXPECT_EQ(read->samples, built.samples);

        ScopedLogCapture log;
        EXPECT_FALSE(resources.WriteTextResource("../escape", "x", "x"));
        EXPECT_FALSE(resources.SoundPath("../escape").has_value());
        EXPECT_EQ(writes, 3) << "a refused write is no write";
        // The loader's own count agrees with the hook: two texts and one sound. The refused write
        // raised neither.
        EXPECT_EQ(resources.WriteCount(), 3u);
        // Put the shipped sound back for the next case.
        ASSERT_TRUE(WriteWavFile(shipped / "sounds" / "Beep.wav", beep));
    }
}

TEST_F(ResourcesTest, AResourceOverTheFileSizeCapIsLoggedAndReadAsMissing) {
    const std::filesystem::path shipped = folder / "resources";
    const std::filesystem::path cache = folder / "cache";
    std::filesystem::create_directories(shipped);
    std::filesystem::create_directories(cache);
    ASSERT_TRUE(WriteTextFileAtomically(shipped / "path_map_level1.txt", "0:0=0"));
    // Two different situations: level 1 has an oversized cached copy in front of a good shipped
    // one, while level 2 has only an oversized shipped file.
    for (const std::filesystem::path& file : {cache / "path_map_level1.txt", shipped / "path_map_level2.txt"}) {
        ASSERT_TRUE(WriteTextFileAtomically(file, ""));
        // One byte over the cap tests the exact limit. Growing the file by resizing avoids
        // building a text of that size in memory.
        std::filesystem::resize_file(file, MAX_READ_FILE_BYTES + 1);
    }
    ResourceLoader resources(shipped, std::make_unique<FrameBoundaryTaskRunner>(), cache);
    ScopedLogCapture log;
    auto shippedRead = resources.LoadTextAsync("path_map_level1");  // the cached copy is too large
    auto missing = resources.LoadTextAsync("path_map_level2");
    resources.CompleteFinishedLoads();
    // An oversized cached copy counts as absent, so the search goes on to the shipped folder and
    // the game still gets its text.
    EXPECT_EQ(shippedRead->Text(), std::optional<std::string>("0:0=0"));
    EXPECT_FALSE(missing->Text().has_value());
    // One line for each oversized file. That level 2 has no cached copy is normal and is not
    // logged.
    ASSERT_EQ(log.Lines().size(), 2u);
    EXPECT_TRUE(log.Contains((cache / "path_map_level1.txt").string() + " " + std::string(FILE_TOO_LARGE)));
    EXPECT_TRUE(log.Contains((shipped / "path_map_level2.txt").string() + " " + std::string(FILE_TOO_LARGE)));
}

TEST_F(ResourcesTest, GradientPresetsByName) {
    // Reads the presets from the source resources instead of the test's own empty folder, so it
    // fails if one of them is renamed or removed.
    const ResourceLoader resources = Loader(CORNERED_SOURCE_RESOURCES);
    const auto grey = resources.LoadGradientPreset("GreyGradient");
    const auto yellow = resources.LoadGradientPreset("YellowGradient");
    ASSERT_TRUE(grey && yellow);
    // Yellow is mostly red and green with little blue, so red above blue tells it from a grey,
    // where the two are about equal.
    EXPECT_GT(yellow->top.r, yellow->top.b) << "yellow is yellow";
    ScopedLogCapture log;
    EXPECT_FALSE(resources.LoadGradientPreset("PurpleGradient").has_value());
    EXPECT_EQ(log.Lines().size(), 1u);
}

}  // namespace
}  // namespace cornered

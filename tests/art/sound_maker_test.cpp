// Where the shipped sounds are missing, the sound maker composes them a slice at a time into
// the resource loader's cache folder, the menu music first, as the bytes the build ships; a
// sound that is there already is left alone.
#include "art/sound_maker.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "platform/frame_boundary_task_runner.h"
#include "platform/text_file.h"
#include "tests/support/temp_folder.h"

namespace cornered::testing {
namespace {

std::filesystem::path SoundFile(const std::filesystem::path& folder, const std::string& name) {
    return folder / "sounds" / (name + ".wav");
}

TEST(MissingSoundMaker, MakesTheMissingSoundsInSlicesIntoTheCacheMenuMusicFirst) {
    const TempFolder folder("sound-maker");
    const std::filesystem::path shipped = CORNERED_BUILD_RESOURCES;
    const std::filesystem::path resourceFolder = folder.Path() / "resources";
    const std::filesystem::path cache = folder.Path() / "cache";
    // Applause is shipped here; the two pieces of music are not.
    folder.Write("resources/sounds/Applause.wav", "a shipped file, whatever it holds");
    ResourceLoader resources(resourceFolder, std::make_unique<FrameBoundaryTaskRunner>(), cache);
    int writes = 0;
    resources.SetAfterWrite([&writes] { ++writes; });

    MissingSoundMaker maker(resources);
    int steps = 0;
    int stepsToMenuMusic = 0;
    while (!maker.Step(std::chrono::steady_clock::duration::zero())) {
        ++steps;
        ASSERT_LT(steps, 1'000'000);
        if (stepsToMenuMusic == 0 && std::filesystem::exists(SoundFile(cache, "MenuMusic"))) {
            stepsToMenuMusic = steps;
            EXPECT_FALSE(std::filesystem::exists(SoundFile(cache, "ChaseMusic"))) << "the menu music comes first";
        }
    }
    EXPECT_TRUE(maker.Done());
    EXPECT_GT(stepsToMenuMusic, 100) << "a step renders a slice, not a sound";
    EXPECT_EQ(writes, 2);
    for (const char* name : {"MenuMusic", "ChaseMusic"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(resources.SoundPath(name), SoundFile(cache, name));
        EXPECT_TRUE(ReadTextFile(SoundFile(cache, name)) == ReadTextFile(SoundFile(shipped, name)))
            << "the bytes the build ships";
    }
    EXPECT_FALSE(std::filesystem::exists(SoundFile(cache, "Applause")));
    EXPECT_EQ(resources.SoundPath("Applause"), SoundFile(resourceFolder, "Applause"));

    // Once all are there, a maker has nothing to do.
    MissingSoundMaker again(resources);
    EXPECT_TRUE(again.Step());
    EXPECT_EQ(writes, 2);
}

}  // namespace
}  // namespace cornered::testing

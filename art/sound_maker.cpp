/*
 * Carries one track at a time from the search through sliced rendering to writing, with the place
 * kept between calls of Step.
 */
#include "art/sound_maker.h"

#include <filesystem>
#include <system_error>

#include "art/music.h"
#include "platform/frame_budget.h"

namespace cornered {

MissingSoundMaker::MissingSoundMaker(const ResourceLoader& loader) : resources(loader) {}

bool MissingSoundMaker::Done() const { return !composing && next >= GAME_SOUNDS.size(); }

bool MissingSoundMaker::StartNextMissing() {
    for (; next < GAME_SOUNDS.size(); ++next) {
        const GameSound& sound = GAME_SOUNDS[next];
        const std::optional<std::filesystem::path> file = resources.SoundPath(sound.name);
        std::error_code ignored;
        // An error while checking counts as missing, so the sound is composed.
        if (file && std::filesystem::exists(*file, ignored)) continue;
        composing.emplace(sound.score());
        composingName = sound.name;
        // The return skips the loop's own increment, so the index moves on here.
        ++next;
        return true;
    }
    return false;
}

bool MissingSoundMaker::Step(std::chrono::steady_clock::duration budget) {
    if (composed) {
        // Encoded and written in a step of its own: megabytes, a long step on a phone.
        resources.WriteSound(composingName, composing->TakeSound());
        composing.reset();
        composed = false;
        // After MenuMusic next is 1, so this is false even if the other files exist; the following
        // step finds that out.
        return Done();
    }
    bool allThere = false;
    RunPiecesWithin(std::chrono::steady_clock::now(), budget, [&] {
        // Searches only when no track is under way, so composing is filled before Render.
        allThere = !composing && !StartNextMissing();
        if (!allThere) composed = composing->Render(SLICE_SAMPLES);
        return allThere || composed;
    });
    return allThere;
}

}  // namespace cornered

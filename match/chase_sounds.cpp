/*
 * Switches the chase between its music and its applause by activating one scene object and
 * deactivating the other, and pauses or plays on their audio sources. The switching and volume
 * methods need nothing but the widgets; the one piece of state is the list that Hold fills and
 * Resume empties. It keeps plain pointers, so the sources must still exist when Resume runs.
 */
#include "match/chase_sounds.h"

#include <algorithm>

#include "match/activation.h"
#include "match/match_widgets.h"
#include "platform/audio_source.h"
#include "platform/scene_object.h"

namespace cornered {
namespace {

constexpr float CHASE_MUSIC_RESUME_TIME = 10.0f;

using match_detail::IsActive;

}  // namespace

void ChaseSounds::SetVolume(const MatchWidgets& widgets, float volume) {
    for (SceneObject* sound : {widgets.chaseMusic, widgets.applauseSound}) {
        if (sound == nullptr) continue;
        if (auto* source = sound->GetComponent<AudioSource>()) source->volume = volume;
    }
}

void ChaseSounds::PlayChaseMusic(const MatchWidgets& widgets) {
    if (IsActive(widgets.applauseSound)) widgets.applauseSound->SetActive(false);
    SceneObject* music = widgets.chaseMusic;
    if (music != nullptr && !music->ActiveSelf()) {
        music->SetActive(true);
        // Reached just on the change from inactive to active, so a call while the music already
        // plays does not throw it back to 10 s.
        if (auto* source = music->GetComponent<AudioSource>()) source->SetTime(CHASE_MUSIC_RESUME_TIME);
    }
}

void ChaseSounds::PlayApplause(const MatchWidgets& widgets) {
    if (IsActive(widgets.chaseMusic)) widgets.chaseMusic->SetActive(false);
    SceneObject* applause = widgets.applauseSound;
    if (applause != nullptr && !applause->ActiveSelf()) applause->SetActive(true);
}

void ChaseSounds::Hold(const MatchWidgets& widgets) {
    for (SceneObject* sound : {widgets.chaseMusic, widgets.applauseSound}) {
        AudioSource* source = sound != nullptr ? sound->GetComponent<AudioSource>() : nullptr;
        // A sound that is not playing is left out of the list, so Resume will not start one that
        // was silent.
        if (source == nullptr || !source->IsPlaying()) continue;
        source->Pause();
        // Hold can run again before Resume, once for each return to the app; the source is paused
        // again but listed once.
        if (std::find(heldSounds.begin(), heldSounds.end(), source) == heldSounds.end()) heldSounds.push_back(source);
    }
}

void ChaseSounds::Resume() {
    for (AudioSource* source : heldSounds) source->Play();
    heldSounds.clear();
}

}  // namespace cornered

/*
 * Mirrors a scene's audio sources onto OpenAL sources once per frame, in both directions. In the
 * foreground, Sync walks the scene's components, turns activation changes into Play and Stop, and
 * hands each source to SyncVoice, which passes on volume, looping and seeks and writes the
 * playback position back. Loaded clips are cached by name for the life of the object and shared
 * between voices, while voices are dropped when the scene changes. With a null context clips are
 * still looked up, so missing ones are logged, but no OpenAL source is made.
 */
#include "platform/openal/openal_audio.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/audio_source.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/resources.h"
#include "platform/scene.h"
#include "platform/wav_file.h"

namespace cornered {

OpenAlAudio::OpenAlAudio() : OpenAlAudio(alcOpenDevice(nullptr), nullptr) {}

OpenAlAudio::OpenAlAudio(void* openedDevice, const int* contextAttributes) {
    auto* opened = static_cast<ALCdevice*>(openedDevice);
    if (opened == nullptr) {
        Log("No audio device could be opened; the game runs without sound");
        return;
    }
    ALCcontext* made = alcCreateContext(opened, contextAttributes);
    if (made == nullptr || alcMakeContextCurrent(made) != ALC_TRUE) {
        Log("The audio device could not be used; the game runs without sound");
        if (made != nullptr) alcDestroyContext(made);
        alcCloseDevice(opened);
        return;
    }
    // Set only once the context is current, so a null context tells the destructor that nothing is
    // left to release.
    device = opened;
    context = made;
}

OpenAlAudio::~OpenAlAudio() {
    if (context == nullptr) return;
    // Sources go first because OpenAL refuses to delete a buffer that is still attached to one.
    for (auto& [audio, voice] : voices) Silence(voice);
    for (auto& [name, clip] : clips) {
        if (clip.buffer != 0) alDeleteBuffers(1, &clip.buffer);
    }
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(static_cast<ALCcontext*>(context));
    alcCloseDevice(static_cast<ALCdevice*>(device));
}

const OpenAlAudio::Clip* OpenAlAudio::ClipNamed(const ResourceLoader& resources, const std::string& name) {
    const auto found = clips.find(name);
    if (found != clips.end()) return &found->second;
    if (missingClips.count(name) != 0) return nullptr;
    const std::optional<std::filesystem::path> path = resources.SoundPath(name);
    std::string error = "not a valid sound name";
    std::optional<PcmSound> sound = path ? ReadWavFile(*path, error) : std::nullopt;
    if (!sound || sound->samples.empty()) {
        Log("Sound " + (path ? path->string() : name) + " " + (sound ? "is empty" : error) + "; it stays silent");
        missingClips.insert(name);
        return nullptr;
    }
    Clip clip;
    clip.seconds = static_cast<float>(sound->Seconds());
    if (context != nullptr) {
        alGenBuffers(1, &clip.buffer);
        alBufferData(clip.buffer, sound->channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, sound->samples.data(),
                     static_cast<ALsizei>(sound->samples.size() * sizeof(int16_t)), sound->sampleRate);
    }
    // Map nodes stay put when more clips are inserted, so the pointer returned remains valid.
    return &clips.emplace(name, clip).first->second;
}

void OpenAlAudio::Silence(Voice& voice) {
    if (voice.source == 0) return;
    alSourceStop(voice.source);
    alDeleteSources(1, &voice.source);
    voice.source = 0;
    voice.clip.clear();
}

void OpenAlAudio::Sync(Scene* scene, bool inBackground) {
    if (scene != lastScene) {
        // The old scene's sources are gone with it.
        for (auto& [audio, voice] : voices) Silence(voice);
        voices.clear();
        lastScene = scene;
    }
    if (scene == nullptr) return;
    const ResourceLoader& resources = scene->GetEngine().Resources();
    if (resources.WriteCount() != missingSinceWrite) {
        missingClips.clear();
        missingSinceWrite = resources.WriteCount();
    }
    for (const auto& object : scene->Objects()) {
        for (const auto& component : object->Components()) {
            auto* audio = dynamic_cast<AudioSource*>(component.get());
            if (audio == nullptr) continue;
            Voice& voice = voices[audio];
            // wasActive is left as it was, so an activation change made in the background still
            // counts as one on the first foreground call.
            if (inBackground) {
                if (voice.source != 0) alSourcePause(voice.source);
                continue;
            }
            const bool active = object->ActiveInHierarchy();
            // A new voice has wasActive false, so a source already active when first seen counts
            // as just activated.
            if (active && !voice.wasActive && audio->playOnStart) audio->Play();
            if (!active && voice.wasActive) audio->Stop();
            voice.wasActive = active;
            SyncVoice(resources, *audio, voice);
        }
    }
}

void OpenAlAudio::SyncVoice(const ResourceLoader& resources, AudioSource& audio, Voice& voice) {
    const bool wanted = voice.wasActive && audio.IsPlaying();
    if (!wanted) {
        // Paused rather than stopped, because AL_STOPPED is read below as a clip that ran to its
        // end.
        if (voice.source != 0) alSourcePause(voice.source);
        return;
    }
    const Clip* clip = ClipNamed(resources, audio.clip);
    if (clip == nullptr || context == nullptr) return;
    if (voice.source == 0 || voice.clip != audio.clip) {
        Silence(voice);
        alGenSources(1, &voice.source);
        alSourcei(voice.source, AL_BUFFER, static_cast<ALint>(clip->buffer));
        alSourcei(voice.source, AL_SOURCE_RELATIVE, AL_TRUE);
        voice.clip = audio.clip;
        // No position is written yet; -1 differs from every real position, so the seek below runs
        // for a new source.
        voice.lastWritten = -1.0f;
    }
    alSourcef(voice.source, AL_GAIN, std::clamp(audio.volume, 0.0f, 1.0f));
    alSourcei(voice.source, AL_LOOPING, audio.loop ? AL_TRUE : AL_FALSE);

    ALint state = AL_INITIAL;
    alGetSourcei(voice.source, AL_SOURCE_STATE, &state);
    if (state == AL_STOPPED && voice.lastWritten >= 0.0f) {
        // The clip played to its end.
        audio.Stop();
        voice.lastWritten = -1.0f;
        // Rewinding returns the source to AL_INITIAL, so the next Play is not taken for another
        // finished clip.
        alSourceRewind(voice.source);
        return;
    }
    if (audio.Time() != voice.lastWritten) {
        // The game moved the playback position (or the voice is new).
        float position = audio.Time();
        if (position >= clip->seconds) {
            if (!audio.loop) {
                audio.Stop();
                return;
            }
            // A looping clip of 2 seconds asked to play from 5.5 starts at 1.5.
            position = std::fmod(position, clip->seconds);
        }
        alSourcef(voice.source, AL_SEC_OFFSET, position);
    }
    if (state != AL_PLAYING) alSourcePlay(voice.source);
    ALfloat offset = 0.0f;
    alGetSourcef(voice.source, AL_SEC_OFFSET, &offset);
    audio.SetTime(offset);
    // Read back through Time() instead of copied from offset, so that the exact comparison in the
    // next frame sees the value the audio source really holds.
    voice.lastWritten = audio.Time();
}

}  // namespace cornered

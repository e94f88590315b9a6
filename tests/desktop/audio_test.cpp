// The game's sound: the music really reaches the mix at the volume the game sets, sources
// start and stop with their objects (and not while the app is in the background), the game's
// playback position is honoured and kept up to date, and missing clips or devices mean
// silence, not failure.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>

#include "platform/audio_source.h"
#include "platform/headless/headless_session.h"
#include "platform/log.h"
#include "platform/openal/openal_audio.h"
#include "platform/scene.h"
#include "platform/wav_file.h"

namespace cornered {
namespace {

// Falls back to the working directory when the variable is unset. The folder is created here, so
// callers can open the returned path for writing at once.
std::filesystem::path Scratch(const std::string& name) {
    const char* folder = std::getenv("CORNERED_TEST_OUTPUT");
    const std::filesystem::path path = std::filesystem::path(folder != nullptr ? folder : ".") / "audio" / name;
    std::filesystem::create_directories(path.parent_path());
    return path;
}

struct ProbeRun {
    // Stays -1 when the pipe cannot be opened, and is set to -1 again when the command does not
    // end by a normal exit, so a crash never looks like status 0.
    int status = -1;
    std::string output;
};

// Runs the probe with OpenAL set up by `environment` (shell assignments).
ProbeRun RunProbe(const std::string& environment, const std::string& clip, float volume, double seconds) {
    // The assignments stand before the program name, so the shell sets them for the probe alone
    // and this process keeps its own OpenAL settings. Error output is merged into the pipe because
    // the tests search it for log lines. The clip name goes in unquoted, so it must be one plain
    // shell word.
    const std::string command = environment + " '" + std::string(DESKTOP_AUDIO_PROBE) + "' '" +
                                CORNERED_BUILD_RESOURCES + "' " + clip + " " + std::to_string(volume) + " " +
                                std::to_string(seconds) + " 2>&1";
    ProbeRun run;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return run;
    // A line longer than the buffer arrives in pieces and is joined again by the appending.
    // Reading goes on to the end of the output before pclose waits for the probe.
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) run.output += buffer;
    const int status = pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

// The loudness of a recording, 0 silent .. 1 full scale.
double Loudness(const PcmSound& sound) {
    double sum = 0.0;
    // One factor is made a double first, so the product and the sum are floating point and a long
    // recording cannot overflow an integer.
    for (int16_t s : sound.samples) sum += static_cast<double>(s) * s;
    // Root mean square over full scale: samples that are all 16384 give 0.5. An empty recording
    // counts as silent, which also avoids dividing by zero.
    return sound.samples.empty() ? 0.0 : std::sqrt(sum / static_cast<double>(sound.samples.size())) / 32768.0;
}

// Plays a clip through OpenAL's recording driver and reads back what was mixed.
PcmSound Record(const std::string& name, const std::string& clip, float volume) {
    const std::filesystem::path wav = Scratch(name + ".wav");
    const std::filesystem::path config = Scratch(name + ".conf");
    // A recording left by an earlier run must go, or it could be read back as this run's result.
    std::filesystem::remove(wav);
    // The stream is a temporary that closes at the end of this statement, so the settings are on
    // disk before the probe starts.
    std::ofstream(config) << "[general]\ndrivers = wave\nchannels = mono\nsample-type = int16\n[wave]\nfile = "
                          << wav.string() << "\n";
    const ProbeRun run = RunProbe("ALSOFT_CONF='" + config.string() + "' ALSOFT_DRIVERS=wave", clip, volume, 1.5);
    EXPECT_EQ(run.status, 0) << run.output;
    std::string error;
    const std::optional<PcmSound> recorded = ReadWavFile(wav, error);
    // An expectation that does not abort, since the fatal kind cannot be used in a function that
    // returns a value. After a failure the caller gets an empty sound and goes on.
    EXPECT_TRUE(recorded.has_value()) << wav << ": " << error << "\n" << run.output;
    return recorded.value_or(PcmSound{});
}

TEST(Sound, TheMusicReachesTheMixAtTheVolumeTheGameSets) {
    const PcmSound loud = Record("chase-music-full", "ChaseMusic", 1.0f);
    const PcmSound quiet = Record("chase-music-quiet", "ChaseMusic", 0.25f);
    const PcmSound silent = Record("chase-music-muted", "ChaseMusic", 0.0f);
    // The probe plays for 1.5 seconds of real time; the lower bound leaves room for start-up and
    // buffering.
    ASSERT_GT(loud.Seconds(), 0.8) << "about as long as it played";
    EXPECT_GT(Loudness(loud), 0.05);
    // Volume scales the amplitude, so a quarter of the volume should give a quarter of the
    // loudness. The tolerance accepts ratios from 0.17 to 0.33.
    EXPECT_NEAR(Loudness(quiet) / Loudness(loud), 0.25, 0.08);
    EXPECT_LT(Loudness(silent), 0.001);
}

TEST(Sound, WithoutAnAudioDeviceTheGameRunsSilentlyAfterOneLogLine) {
    // The probe calls Sync about every 16 ms, so 0.3 seconds gives it many chances to repeat the
    // message. Exactly one line shows that it is not logged per frame.
    const ProbeRun run = RunProbe("ALSOFT_DRIVERS=no-such-driver", "ChaseMusic", 1.0f, 0.3);
    EXPECT_EQ(run.status, 0) << run.output;
    size_t lines = 0;
    for (size_t at = run.output.find("No audio device"); at != std::string::npos;
         at = run.output.find("No audio device", at + 1)) {
        ++lines;
    }
    EXPECT_EQ(lines, 1u) << run.output;
}

// In this process OpenAL runs on its silent driver, which still plays in real time.
class SoundInScene : public ::testing::Test {
protected:
    SoundInScene() {
        // The last argument 0 keeps a driver already chosen in the environment. This has to come
        // before OpenAlAudio is created below.
        setenv("ALSOFT_DRIVERS", "null", 0);
        HeadlessOptions options;
        options.resourceFolder = CORNERED_BUILD_RESOURCES;
        session = std::make_unique<HeadlessSession>(std::move(options));
        session->GetEngine().RegisterScene("Sounds", [this](Scene& scene) {
            music = &scene.CreateObject("Music").AddComponent<AudioSource>();
            music->clip = "ChaseMusic";
            music->loop = true;
            music->playOnStart = true;
            // Starts inactive, so playOnStart has no effect until a test activates the object and
            // each test chooses the moment.
            music->Owner().SetActive(false);
            missing = &scene.CreateObject("Missing").AddComponent<AudioSource>();
            missing->clip = "NoSuchSound";
            missing->playOnStart = true;
            return std::string();
        });
        session->LoadScene("Sounds");
        audio = std::make_unique<OpenAlAudio>(CORNERED_BUILD_RESOURCES);
    }

    void Frame() {
        // The frame runs first, so Sync sees the changes the test or the scene has just made. One
        // call therefore carries an activation through to the sound.
        session->RunFrames(1);
        audio->Sync(session->GetEngine().CurrentScene(), session->GetEngine().InBackground());
    }

    // Runs frames until the music has played past `seconds`; false when it has not within 5 s.
    bool FramesUntilTheMusicPasses(float seconds) {
        // The limit is real time, not a number of frames, because the driver plays by the clock
        // however fast the frames run.
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (std::chrono::steady_clock::now() < end) {
            Frame();
            if (music->Time() > seconds) return true;
            std::this_thread::yield();
        }
        return false;
    }

    // Declared before the audio, so it is destroyed after it. The two raw pointers below point
    // into its scene and are valid only while that scene is loaded.
    std::unique_ptr<HeadlessSession> session;
    std::unique_ptr<OpenAlAudio> audio;
    AudioSource* music = nullptr;
    AudioSource* missing = nullptr;
};

TEST_F(SoundInScene, ASourceStartsWithItsObjectAndStopsWithIt) {
    ASSERT_TRUE(audio->HasDevice());
    Frame();
    EXPECT_FALSE(music->IsPlaying());
    music->Owner().SetActive(true);
    Frame();
    EXPECT_TRUE(music->IsPlaying());
    music->Owner().SetActive(false);
    Frame();
    EXPECT_FALSE(music->IsPlaying());
    // Stopping with the object also rewinds: the position is back at the start, not held as in a
    // pause.
    EXPECT_EQ(music->Time(), 0.0f);
}

TEST_F(SoundInScene, ThePlaybackPositionMovesOnAndTheGameCanSetIt) {
    music->Owner().SetActive(true);
    Frame();
    ASSERT_TRUE(FramesUntilTheMusicPasses(0.2f));
    EXPECT_LT(music->Time(), 2.0f) << "it moves on as it plays, not in jumps";
    // Far from the 0.2 seconds or so already played, so the next check can only pass if the jump
    // was taken over. The clip must be longer than 10.15 seconds for the last check to be
    // reachable.
    music->SetTime(10.0f);
    Frame();
    EXPECT_NEAR(music->Time(), 10.0f, 0.2f);
    EXPECT_TRUE(FramesUntilTheMusicPasses(10.15f)) << "and on from where the game set it";
}

TEST_F(SoundInScene, NothingStartsWhileTheAppIsInTheBackgroundAndTheMusicStartsWhenItIsBack) {
    // Goes to the background before the object is activated, so the start itself falls into the
    // time when nothing may start.
    session->GoToBackground();
    music->Owner().SetActive(true);
    Frame();
    // Real time has to pass here, or a sound started by mistake could still show position 0.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    Frame();
    EXPECT_FALSE(music->IsPlaying());
    EXPECT_EQ(music->Time(), 0.0f);

    session->ComeToForeground();
    Frame();
    EXPECT_TRUE(music->IsPlaying());
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    Frame();
    // Half of the 300 ms waited is enough, which leaves slack for the driver's update steps.
    EXPECT_GT(music->Time(), 0.15f);
}

TEST_F(SoundInScene, AMissingClipIsSilentAndReportedOnce) {
    // The fixture has not called Sync yet, so the first attempt to play the missing clip falls
    // inside this capture. The five frames then show that later ones stay quiet.
    ScopedLogCapture log;
    for (int i = 0; i < 5; ++i) Frame();
    int reports = 0;
    for (const std::string& line : log.Lines()) reports += line.find("NoSuchSound") != std::string::npos ? 1 : 0;
    EXPECT_EQ(reports, 1);
    EXPECT_TRUE(missing->IsPlaying()) << "the game still sees it playing";
}

TEST(WavFile, BrokenFilesAreRefusedWithAReason) {
    const struct {
        const char* what;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"empty", {}},
        {"not RIFF", {'R', 'I', 'F', 'X', 0, 0, 0, 0, 'W', 'A', 'V', 'E'}},
        {"no chunks", {'R', 'I', 'F', 'F', 4, 0, 0, 0, 'W', 'A', 'V', 'E'}},
        {"8-bit", {'R', 'I', 'F', 'F', 36, 0, 0,    0,    'W', 'A', 'V',  'E',  'f', 'm', 't', ' ', 16, 0,
                   0,   0,   1,   0,   1,  0, 0x44, 0xAC, 0,   0,   0x44, 0xAC, 0,   0,   1,   0,   8,  0}},
    };
    for (const auto& c : cases) {
        // A fresh string for each case, so a reason left by an earlier one cannot satisfy the
        // check.
        std::string error;
        EXPECT_FALSE(ParseWav(c.bytes, error).has_value()) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
    }
    PcmSound sound;
    // Silence, both signs and the largest 16-bit value, so a lost sign or a rescaling would show
    // in the exact comparison.
    sound.samples = {0, 1000, -1000, 32767};
    const std::filesystem::path file = Scratch("round-trip.wav");
    ASSERT_TRUE(WriteWavFile(file, sound));
    std::string error;
    const std::optional<PcmSound> back = ReadWavFile(file, error);
    ASSERT_TRUE(back.has_value()) << error;
    EXPECT_EQ(back->samples, sound.samples);
    // The test sets no rate, so this is the one a PcmSound starts with, carried through the file.
    EXPECT_EQ(back->sampleRate, 44100);
}

}  // namespace
}  // namespace cornered

// The game's sound: the music really reaches the mix at the volume the game sets, sources
// start and stop with their objects (and not while the app is in the background), the game's
// playback position is honoured and kept up to date, and missing clips or devices mean
// silence, not failure. The mix is heard through OpenAL's loopback device, so the sound
// moves on with the frames the tests run and not with the clock.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/audio_source.h"
#include "platform/headless/headless_session.h"
#include "platform/log.h"
#include "platform/openal/openal_audio.h"
#include "platform/scene.h"
#include "platform/wav_file.h"
#include "tests/desktop/openal_loopback.h"
#include "tests/support/temp_folder.h"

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

constexpr double FRAME_SECONDS = 1.0 / 60.0;

struct ProbeRun {
    // Stays -1 when the pipe cannot be opened, and is set to -1 again when the command does not
    // end by a normal exit, so a crash never looks like status 0.
    int status = -1;
    std::string output;
};

// Runs the probe with OpenAL set up by `environment` (shell assignments).
ProbeRun RunProbe(const std::string& environment, const std::string& clip, int frames) {
    const std::string command = environment + " '" + std::string(DESKTOP_AUDIO_PROBE) + "' '" +
                                CORNERED_BUILD_RESOURCES + "' " + clip + " " + std::to_string(frames) + " 2>&1";
    ProbeRun run;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return run;
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) run.output += buffer;
    const int status = pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

// The loudness of a mix, 0 silent .. 1 full scale.
double Loudness(const std::vector<int16_t>& samples) {
    double sum = 0.0;
    for (int16_t s : samples) sum += static_cast<double>(s) * s;
    return samples.empty() ? 0.0 : std::sqrt(sum / static_cast<double>(samples.size())) / 32768.0;
}

// A headless game whose one scene ("Sounds") the test fills, heard through the loopback
// device a frame at a time.
class HeardGame {
public:
    explicit HeardGame(const std::filesystem::path& resources, std::function<void(Scene&)> fill) {
        HeadlessOptions options;
        options.resourceFolder = resources;
        session = std::make_unique<HeadlessSession>(std::move(options));
        session->GetEngine().RegisterScene("Sounds", [fill = std::move(fill)](Scene& scene) {
            fill(scene);
            return std::string();
        });
        session->LoadScene("Sounds");
    }

    OpenAlAudio& Audio() { return loopback.Audio(); }
    HeadlessSession& Session() { return *session; }

    // One frame of the game, then its share of the mix.
    std::vector<int16_t> Frame() {
        session->RunFrames(1);
        Audio().Sync(session->GetEngine().CurrentScene(), session->GetEngine().InBackground());
        return loopback.Render(FRAME_SECONDS);
    }

    // Frames until `done` holds, at most `seconds` of them; whether it held.
    bool FramesUntil(const std::function<bool()>& done, double seconds) {
        for (double played = 0.0; played < seconds; played += FRAME_SECONDS) {
            Frame();
            if (done()) return true;
        }
        return false;
    }

private:
    std::unique_ptr<HeadlessSession> session;
    testing::OpenAlLoopback loopback;
};

// What the mix holds over `seconds` of a clip played at `volume` by a scene's audio source.
std::vector<int16_t> Hear(const std::string& clip, float volume, double seconds) {
    HeardGame game(CORNERED_BUILD_RESOURCES, [&](Scene& scene) {
        auto& source = scene.CreateObject("Music").AddComponent<AudioSource>();
        source.clip = clip;
        source.volume = volume;
        source.loop = true;
        source.playOnStart = true;
    });
    EXPECT_TRUE(game.Audio().HasDevice());
    std::vector<int16_t> mix;
    for (double played = 0.0; played < seconds; played += FRAME_SECONDS) {
        const std::vector<int16_t> frame = game.Frame();
        mix.insert(mix.end(), frame.begin(), frame.end());
    }
    return mix;
}

TEST(Sound, TheMusicReachesTheMixAtTheVolumeTheGameSets) {
    const std::vector<int16_t> loud = Hear("ChaseMusic", 1.0f, 1.0);
    const std::vector<int16_t> quiet = Hear("ChaseMusic", 0.25f, 1.0);
    const std::vector<int16_t> silent = Hear("ChaseMusic", 0.0f, 1.0);
    EXPECT_GT(Loudness(loud), 0.05);
    EXPECT_NEAR(Loudness(quiet) / Loudness(loud), 0.25, 0.08);
    EXPECT_LT(Loudness(silent), 0.001);
}

TEST(Sound, WithoutAnAudioDeviceTheGameRunsSilentlyAfterOneLogLine) {
    const ProbeRun run = RunProbe("ALSOFT_DRIVERS=no-such-driver", "ChaseMusic", 20);
    EXPECT_EQ(run.status, 0) << run.output;
    size_t lines = 0;
    for (size_t at = run.output.find("No audio device"); at != std::string::npos;
         at = run.output.find("No audio device", at + 1)) {
        ++lines;
    }
    EXPECT_EQ(lines, 1u) << run.output;
}

class SoundInScene : public ::testing::Test {
protected:
    SoundInScene()
        : game(CORNERED_BUILD_RESOURCES, [this](Scene& scene) {
              music = &scene.CreateObject("Music").AddComponent<AudioSource>();
              music->clip = "ChaseMusic";
              music->loop = true;
              music->playOnStart = true;
              music->Owner().SetActive(false);
              missing = &scene.CreateObject("Missing").AddComponent<AudioSource>();
              missing->clip = "NoSuchSound";
              missing->playOnStart = true;
          }) {}

    void Frame() { game.Frame(); }

    // Frames until the music has played past `seconds`; false when it has not within 5 s more.
    bool FramesUntilTheMusicPasses(float seconds) {
        return game.FramesUntil([&] { return music->Time() > seconds; }, 5.0);
    }

    AudioSource* music = nullptr;
    AudioSource* missing = nullptr;
    HeardGame game;
};

TEST_F(SoundInScene, ASourceStartsWithItsObjectAndStopsWithIt) {
    ASSERT_TRUE(game.Audio().HasDevice());
    Frame();
    EXPECT_FALSE(music->IsPlaying());
    music->Owner().SetActive(true);
    Frame();
    EXPECT_TRUE(music->IsPlaying());
    music->Owner().SetActive(false);
    Frame();
    EXPECT_FALSE(music->IsPlaying());
    EXPECT_EQ(music->Time(), 0.0f);
}

TEST_F(SoundInScene, ThePlaybackPositionMovesOnAndTheGameCanSetIt) {
    music->Owner().SetActive(true);
    Frame();
    ASSERT_TRUE(FramesUntilTheMusicPasses(0.2f));
    EXPECT_LT(music->Time(), 0.3f) << "it moves on as it plays, not in jumps";
    music->SetTime(10.0f);
    Frame();
    EXPECT_NEAR(music->Time(), 10.0f, 0.05f);
    EXPECT_TRUE(FramesUntilTheMusicPasses(10.15f)) << "and on from where the game set it";
}

TEST_F(SoundInScene, NothingStartsWhileTheAppIsInTheBackgroundAndTheMusicStartsWhenItIsBack) {
    game.Session().GoToBackground();
    music->Owner().SetActive(true);
    for (int frame = 0; frame < 20; ++frame) Frame();
    EXPECT_FALSE(music->IsPlaying());
    EXPECT_EQ(music->Time(), 0.0f);

    game.Session().ComeToForeground();
    Frame();
    EXPECT_TRUE(music->IsPlaying());
    for (int frame = 0; frame < 20; ++frame) Frame();
    EXPECT_NEAR(music->Time(), 20 * FRAME_SECONDS, 2 * FRAME_SECONDS);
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

// On the web the game makes its sounds as it runs: a clip a scene asked for before it was
// made plays once it is written.
TEST(Sound, AClipMadeAfterItWasMissedPlaysOnceWritten) {
    const testing::TempFolder folder("made-clip");
    std::filesystem::create_directories(folder.Path() / "sounds");
    AudioSource* source = nullptr;
    std::optional<HeardGame> game;
    {
        ScopedLogCapture log;
        game.emplace(folder.Path(), [&source](Scene& scene) {
            source = &scene.CreateObject("Made").AddComponent<AudioSource>();
            source->clip = "MadeLater";
            source->loop = true;
            source->playOnStart = true;
        });
        ASSERT_TRUE(game->Audio().HasDevice());
        game->Frame();
        ASSERT_EQ(log.Lines().size(), 1u) << "reported missing";
    }
    PcmSound tone;
    tone.samples.assign(44100, 0);
    for (size_t i = 0; i < tone.samples.size(); ++i) tone.samples[i] = static_cast<int16_t>(i % 200 * 100);
    for (int i = 0; i < 3; ++i) game->Frame();
    EXPECT_EQ(source->Time(), 0.0f) << "silent while missing";
    ASSERT_TRUE(game->Session().GetEngine().Resources().WriteSound("MadeLater", tone));

    EXPECT_TRUE(game->FramesUntil([&] { return source->Time() > 0.05f; }, 1.0)) << "it plays";
    EXPECT_GT(Loudness(game->Frame()), 0.01) << "and is heard";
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

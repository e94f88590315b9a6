/*
 * Opens an OpenAL Soft loopback device, gives it to the game's audio as mono 16-bit, and mixes
 * samples into a vector on request.
 */
#include "tests/desktop/openal_loopback.h"

#include <AL/alc.h>
#include <AL/alext.h>

#include <cmath>
#include <cstdlib>

namespace cornered::testing {
namespace {

// The lookup returns an untyped address, so Function has to be the exact type belonging to name.
template <typename Function>
Function Extension(ALCdevice* device, const char* name) {
    return reinterpret_cast<Function>(alcGetProcAddress(device, name));
}

ALCdevice* OpenLoopbackDevice() {
    // The loopback device needs no driver: naming the silent one keeps OpenAL from probing
    // the machine's sound servers.
    setenv("ALSOFT_DRIVERS", "null", 0);
    if (alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback") != ALC_TRUE) return nullptr;
    const auto open = Extension<LPALCLOOPBACKOPENDEVICESOFT>(nullptr, "alcLoopbackOpenDeviceSOFT");
    return open != nullptr ? open(nullptr) : nullptr;
}

// Key and value pairs closed by 0. They must agree with Render's buffer: one int16_t per frame
// lets samples.size() serve as the frame count.
constexpr ALCint MONO_16_BIT[] = {ALC_FORMAT_CHANNELS_SOFT,
                                  ALC_MONO_SOFT,
                                  ALC_FORMAT_TYPE_SOFT,
                                  ALC_SHORT_SOFT,
                                  ALC_FREQUENCY,
                                  OpenAlLoopback::SAMPLE_RATE,
                                  0};

}  // namespace

OpenAlLoopback::OpenAlLoopback() : audio(std::make_unique<OpenAlAudio>(OpenLoopbackDevice(), MONO_16_BIT)) {}

std::vector<int16_t> OpenAlLoopback::Render(double seconds) {
    // Rounded to whole frames: 0.5 seconds gives 22050 samples.
    std::vector<int16_t> samples(static_cast<size_t>(std::lround(seconds * SAMPLE_RATE)));
    auto* device = static_cast<ALCdevice*>(audio->Device());
    const auto render = Extension<LPALCRENDERSAMPLESSOFT>(device, "alcRenderSamplesSOFT");
    // Without a usable device the result is empty, which differs from silence: that would be a
    // full vector of zeros.
    if (device == nullptr || render == nullptr || !audio->HasDevice()) return {};
    render(device, samples.data(), static_cast<ALCsizei>(samples.size()));
    return samples;
}

}  // namespace cornered::testing

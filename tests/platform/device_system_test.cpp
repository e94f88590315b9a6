// The part the desktop's and the browser's systems share: only web addresses reach the
// device (the desktop's browser, the page), and quitting reaches the backend's loop.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/log.h"
#include "platform/system_services.h"

namespace cornered {
namespace {

class RecordingDevice : public DeviceSystem {
public:
    using DeviceSystem::DeviceSystem;
    std::vector<std::string> opened;

protected:
    // Records the address in place of opening it, so a test sees just what OpenUri let through.
    void OpenAddress(const std::string& uri) override { opened.push_back(uri); }
};

TEST(DeviceSystem, OnlyAWebAddressReachesTheDeviceAndARefusedOneIsLogged) {
    // Schemes other than https pass too, as market does. Refused are a leading dash or digit, a
    // space or line break inside, and text without a scheme.
    const struct {
        const char* uri;
        bool openable;
    } cases[] = {
        {"https://example.org/cornered", true},
        {"market://details?id=com.cornered.game", true},
        {"--help", false},
        {"-https://x", false},
        {"no scheme", false},
        {"https://two words", false},
        {"ht tp://x", false},
        {"1http://x", false},
        {"", false},
        {"https://x\n--flag", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IsOpenableUri(c.uri), c.openable) << c.uri;
        // A new device and log capture for each case keep one address's results out of the next.
        // The quit callback is null because this test never calls Quit.
        RecordingDevice device("com.cornered.game", nullptr);
        ScopedLogCapture log;
        device.OpenUri(c.uri);
        EXPECT_EQ(device.opened, c.openable ? std::vector<std::string>{c.uri} : std::vector<std::string>{}) << c.uri;
        EXPECT_EQ(log.Lines().size(), c.openable ? 0u : 1u) << c.uri;
    }
}

TEST(DeviceSystem, QuitTellsTheBackendsLoop) {
    bool quit = false;
    RecordingDevice device("com.cornered.game", [&quit] { quit = true; });
    // The flag is read right after the call, so the callback has to run inside Quit, not later.
    device.Quit();
    EXPECT_TRUE(quit);
    EXPECT_EQ(device.PackageIdentifier(), "com.cornered.game");
}

}  // namespace
}  // namespace cornered

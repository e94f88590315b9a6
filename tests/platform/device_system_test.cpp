// The part the desktop's and the browser's systems share: which addresses reach the device.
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
    void OpenAddress(const std::string& uri) override { opened.push_back(uri); }
};

TEST(DeviceSystem, OnlyAnOpenableAddressReachesTheDeviceAndARefusedOneIsLogged) {
    const struct {
        const char* uri;
        bool opened;
    } cases[] = {
        {"https://example.org/cornered", true},
        {"market://details?id=com.cornered.game", true},
        {"--help", false},
        {"https://x\n--flag", false},
    };
    for (const auto& c : cases) {
        RecordingDevice device("com.cornered.game", nullptr);
        ScopedLogCapture log;
        device.OpenUri(c.uri);
        EXPECT_EQ(device.opened.size(), c.opened ? 1u : 0u) << c.uri;
        EXPECT_EQ(log.Lines().size(), c.opened ? 0u : 1u) << c.uri;
    }
}

TEST(DeviceSystem, QuitTellsTheBackendsLoop) {
    bool quit = false;
    RecordingDevice device("com.cornered.game", [&quit] { quit = true; });
    device.Quit();
    EXPECT_TRUE(quit);
    EXPECT_EQ(device.PackageIdentifier(), "com.cornered.game");
}

}  // namespace
}  // namespace cornered

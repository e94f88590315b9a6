// The analytics outbox as the game reads it at start: the input is the outbox file, in a
// folder of this process's own, emptied after every run. A small cap makes the cut of an
// oversized file run too; the collector takes two events, then is offline, and one more
// event is added, as a game that starts, plays a match and goes offline would.
#include "platform/analytics_outbox.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "platform/file_analytics_client.h"
#include "platform/headless/headless_services.h"
#include "tests/support/temp_folder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace cornered;
    static const testing::TempFolder folder("fuzz-outbox");
    std::ofstream(folder.Path() / AnalyticsOutbox::FILE_NAME, std::ios::binary)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    {
        auto http = std::make_unique<ScriptedHttpClient>([](const std::function<void()>& task) { task(); });
        for (int taken = 0; taken < 2; ++taken) http->results.push_back(HttpResult{false, 200, ""});
        AnalyticsOutbox outbox(folder.Path(), {"http://127.0.0.1/events", std::move(http)}, 4096,
                               RetryPauses{std::chrono::milliseconds(1), std::chrono::milliseconds(1)});
        outbox.Add("fuzz", FileAnalyticsClient::EventJson("ChaseLevelEvent", {{"SelectedLevel", "2"}}, 1, "fuzz"));
        outbox.WaitUntilKept();
    }
    folder.Empty();
    return 0;
}

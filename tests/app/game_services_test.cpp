// The game's services as the front ends assemble them: the analytics of the desktop game and
// of the headless runner reach the collector address stored in the player's settings.
#include "app/game_services.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "app/game_session.h"
#include "platform/data_folder.h"
#include "platform/file_analytics_client.h"
#include "platform/log.h"
#include "platform/text_file.h"
#include "platform/thread_task_runner.h"
#include "tests/support/local_http_server.h"
#include "tests/support/resource_folders.h"
#include "tests/support/temp_folder.h"

namespace cornered {
namespace {

using testing::TempFolder;

constexpr const char* EVENT = "ChaseLevelEvent";

// Saves through a store of its own, so a front end built afterwards on the same folder finds the
// address in the file. A failed ASSERT_TRUE leaves only this helper: the test is marked as failed,
// but its body runs on.
void StoreCollectorUrl(const std::filesystem::path& dataFolder, const std::string& url) {
    SettingsStore stored(dataFolder / SETTINGS_FILE_NAME);
    stored.SetString(ANALYTICS_COLLECTOR_URL_KEY, url);
    ASSERT_TRUE(stored.Save());
}

// Waits for the first request the collector gets.
std::string FirstRequest(testing::LocalHttpServer& collector) {
    // The post may arrive from another thread, so the list is polled every 5 ms. The limit of 10
    // seconds turns a missing post into a failed expectation instead of a hang.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (collector.Requests().empty() && std::chrono::steady_clock::now() < end) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // Read once more after the loop, so a request that arrives right at the deadline still counts.
    // An empty string means that none came.
    const auto requests = collector.Requests();
    return requests.empty() ? "" : requests.front();
}

struct FrontEnd {
    const char* name;
    // The front end's analytics client on a data folder; it keeps what it runs on alive.
    std::function<std::shared_ptr<AnalyticsClient>(const std::filesystem::path& dataFolder)> analyticsOn;
};

const FrontEnd FRONT_ENDS[] = {
    {"desktop game",
     [](const std::filesystem::path& dataFolder) {
         auto services = std::make_shared<EngineServices>(MakeEngineServices(dataFolder, testing::BUILD_RESOURCES,
                                                                             std::make_unique<ThreadTaskRunner>(),
                                                                             [](const std::function<void()>&) {}));
         // This shared_ptr points at the client but shares ownership of the whole services object.
         // The client therefore keeps everything it runs on until the test drops its pointer.
         return std::shared_ptr<AnalyticsClient>(services, services->analytics.get());
     }},
    {"headless runner",
     [](const std::filesystem::path& dataFolder) {
         GameSessionOptions options;
         options.resourceFolder = testing::BUILD_RESOURCES;
         options.dataFolder = dataFolder;
         std::shared_ptr<HeadlessSession> session = MakeGameSession(options);
         // The same sharing as above: the pointer leads to the engine's analytics while it keeps
         // the session, and with it the engine, alive.
         return std::shared_ptr<AnalyticsClient>(session, &session->GetEngine().Analytics());
     }},
};

// Each front end gets a fresh folder and collector, so a post or log line from the first cannot
// satisfy the checks on the second.
TEST(GameServices, EveryFrontEndWritesItsEventsAndPostsThemToTheStoredCollector) {
    for (const FrontEnd& frontEnd : FRONT_ENDS) {
        TempFolder data("services");
        testing::LocalHttpServer collector;
        collector.Start();
        // The address comes from the running collector and must be stored before the front end is
        // built, since the services are assembled from the saved settings.
        StoreCollectorUrl(data.Path(), collector.Url("/events"));

        // Declared after the folder and the collector, so it is destroyed before them, and the
        // front end shuts down while both still exist.
        const std::shared_ptr<AnalyticsClient> analytics = frontEnd.analyticsOn(data.Path());
        analytics->LogEvent(EVENT, {{"SelectedLevel", "3"}});
        analytics->Flush();

        const std::string posted = FirstRequest(collector);
        EXPECT_NE(posted.find("POST /events"), std::string::npos) << frontEnd.name << " posted: " << posted;
        EXPECT_NE(posted.find("\"SelectedLevel\""), std::string::npos) << frontEnd.name;
        const auto log = ReadTextFile(data.Path() / FileAnalyticsClient::FILE_NAME);
        ASSERT_TRUE(log.has_value()) << frontEnd.name;
        EXPECT_NE(log->find(EVENT), std::string::npos) << frontEnd.name;
    }
}

// The three addresses fail in different ways: two have a scheme other than http, and the third has
// the right scheme but a space in its host.
TEST(GameServices, ACollectorSettingThatIsNotAnHttpAddressIsLoggedAndEventsAreStillWritten) {
    for (const char* url : {"ftp://collector.example.test/events", "file:///etc/passwd", "http://a b.example.test/"}) {
        TempFolder data("services-bad-collector");
        StoreCollectorUrl(data.Path(), url);
        // Capture starts after the setting is saved and just before the services are made, so the
        // one line expected below comes from assembling them.
        ScopedLogCapture log;
        GameServices services = MakeGameServices(data.Path(), [](const std::function<void()>&) {});
        // This has to be an assertion, because the next line indexes the first entry. A failure
        // ends the whole test, so the remaining addresses are not tried.
        ASSERT_EQ(log.Lines().size(), 1u) << url;
        EXPECT_NE(log.Lines()[0].find(ANALYTICS_COLLECTOR_URL_KEY), std::string::npos) << log.Lines()[0];

        services.analytics->LogEvent(EVENT, {});
        services.analytics->Flush();
        const auto written = ReadTextFile(data.Path() / FileAnalyticsClient::FILE_NAME);
        EXPECT_TRUE(written && written->find(EVENT) != std::string::npos) << url;
    }
}

}  // namespace
}  // namespace cornered

// Service implementations for runs without a window, sound or network: tests, tools and
// the headless runner. Each records what the game asked of it so a test can read it back.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/analytics_client.h"
#include "platform/http_client.h"
#include "platform/system_services.h"

namespace cornered {

class HeadlessSystem : public SystemServices {
public:
    void Quit() override { quitRequested = true; }
    void OpenUri(const std::string& uri) override { openedUris.push_back(uri); }
    std::string PackageIdentifier() const override { return packageIdentifier; }
    int64_t UtcNowSeconds() const override { return utcNow; }

    std::string packageIdentifier;
    bool quitRequested = false;
    std::vector<std::string> openedUris;
    int64_t utcNow = 1'767'225'600;  // 2026-01-01 00:00 UTC; tests move it
};

// Answers requests from a queue of prepared results (offline when the queue is empty).
// Completions are posted like a real client's, so they arrive between frames.
class ScriptedHttpClient : public HttpClient {
public:
    using Poster = std::function<void(std::function<void()>)>;
    explicit ScriptedHttpClient(Poster post) : poster(std::move(post)) {}

    void Get(const std::string& url, int timeoutSeconds, Completion done) override;
    void PostJson(const std::string& url, const std::string& body, int timeoutSeconds, Completion done) override;

    std::deque<HttpResult> results;
    std::vector<std::string> requestedUrls;  // of every request, GET or POST

private:
    void Answer(Completion done);

    Poster poster;
};

class RecordingAnalyticsClient : public AnalyticsClient {
public:
    struct Event {
        std::string name;
        AnalyticsParameters parameters;
    };
    void LogEvent(const std::string& name, const AnalyticsParameters& parameters) override {
        events.push_back({name, parameters});
        if (forwardTo) forwardTo->LogEvent(name, parameters);
    }
    void Flush() override {
        if (forwardTo) forwardTo->Flush();
    }
    void SetAfterWrite(std::function<void()> afterWrite) override {
        if (forwardTo) forwardTo->SetAfterWrite(std::move(afterWrite));
    }
    std::vector<Event> events;
    // Also gets every event when set (the headless runner sends them to the real client).
    std::unique_ptr<AnalyticsClient> forwardTo;
};

}  // namespace cornered

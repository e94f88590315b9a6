#include "platform/file_analytics_client.h"

#include <cstdio>
#include <ctime>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/log.h"
#include "platform/text_file.h"

namespace cornered {
namespace {

std::string IsoUtc(int64_t seconds) {
    const std::time_t time = static_cast<std::time_t>(seconds);
    std::tm parts{};
    gmtime_r(&time, &parts);
    char text[32] = {};
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &parts);
    return text;
}

// Whether the file ends in the middle of a line: a power cut during an append leaves it so,
// and the next event must not be glued onto that torn line.
bool EndsInsideALine(std::FILE* file) {
    if (std::fseek(file, -1, SEEK_END) != 0) return false;  // empty
    const bool inside = std::fgetc(file) != '\n';
    std::fseek(file, 0, SEEK_END);  // a read must be followed by a seek before a write
    return inside;
}

// The end of the text that holds whole lines only and at most `budget` bytes.
std::string_view NewestWholeLines(std::string_view text, uintmax_t budget) {
    if (text.size() <= budget) return text;
    const size_t lineEnd = text.find('\n', text.size() - budget - 1);
    return lineEnd == std::string_view::npos ? std::string_view() : text.substr(lineEnd + 1);
}

}  // namespace

FileAnalyticsClient::FileAnalyticsClient(const std::filesystem::path& dataFolder, std::function<int64_t()> clock,
                                         AnalyticsCollector eventCollector, std::optional<uintmax_t> cap)
    : file(dataFolder / FILE_NAME), capBytes(cap), utcNow(std::move(clock)), collector(std::move(eventCollector)) {}

std::string FileAnalyticsClient::EventJson(const std::string& name, const AnalyticsParameters& parameters,
                                           int64_t utcSeconds) {
    nlohmann::ordered_json event;
    event["event"] = name;
    event["time"] = utcSeconds;
    event["utc"] = IsoUtc(utcSeconds);
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const auto& [parameterName, value] : parameters) {
        list.push_back({{"name", parameterName}, {"value", value}});
    }
    event["parameters"] = std::move(list);
    return event.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

void FileAnalyticsClient::LogEvent(const std::string& name, const AnalyticsParameters& parameters) {
    const std::string line = EventJson(name, parameters, utcNow());
    worker.Enqueue([this, line] { Append(line); });
    if (!collector.http || collector.url.empty()) return;
    collector.http->PostJson(collector.url, line, COLLECTOR_TIMEOUT_SECONDS, [this](const HttpResult& result) {
        if (result.isError && !collectorFailureLogged.exchange(true)) {
            Log("Analytics collector " + collector.url + " did not take an event (" + result.errorText +
                "); later failures are not logged");
        }
    });
}

void FileAnalyticsClient::Append(const std::string& line) {
    std::FILE* out = std::fopen(file.c_str(), "a+b");
    const std::string text = (out != nullptr && EndsInsideALine(out) ? "\n" : "") + line + "\n";
    const bool written = out != nullptr && std::fputs(text.c_str(), out) >= 0;
    const bool closed = out != nullptr && std::fclose(out) == 0;
    if ((!written || !closed) && !fileFailureLogged.exchange(true)) {
        Log("Could not append to " + file.string() + "; analytics events are not kept");
    }
    if (written && closed && capBytes) DropOldestLines();
}

// Down to three quarters of the cap, so that the file is rewritten once in many events
// rather than after each one.
void FileAnalyticsClient::DropOldestLines() {
    std::error_code sizeError;
    const uintmax_t size = std::filesystem::file_size(file, sizeError);
    if (sizeError || size <= *capBytes) return;
    std::string error;
    const std::optional<std::string> text = ReadTextFile(file, &error);
    if (text && WriteTextFileAtomically(file, NewestWholeLines(*text, *capBytes / 4 * 3), &error)) return;
    if (!fileFailureLogged.exchange(true)) {
        Log("Could not drop the oldest analytics events from " + file.string() + " (" + error +
            "); later failures are not logged");
    }
}

void FileAnalyticsClient::Flush() { worker.WaitUntilIdle(); }

}  // namespace cornered

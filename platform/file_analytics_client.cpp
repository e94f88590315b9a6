/*
 * Turns each event into a JSON line on the caller's thread, then hands the line to the worker for
 * the file and, if there is a collector, to its HTTP client. The file is opened and closed for
 * every append, and trimmed in the same job when a size limit is set. Failure flags are atomic
 * because completions may run on other threads.
 */
#include "platform/file_analytics_client.h"

#include <cstdio>
#include <ctime>

#include <nlohmann/json.hpp>

#include "platform/log.h"
#include "platform/text_file.h"

namespace cornered {
namespace {

std::string IsoUtc(int64_t seconds) {
    const std::time_t time = static_cast<std::time_t>(seconds);
    std::tm parts{};
    // Fills the caller's own struct, unlike gmtime, whose shared result another thread could
    // overwrite. Zero seconds gives 1970-01-01T00:00:00Z.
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

}  // namespace

FileAnalyticsClient::FileAnalyticsClient(const std::filesystem::path& dataFolder, std::function<int64_t()> clock,
                                         AnalyticsCollector eventCollector, std::optional<uintmax_t> maxFileBytes)
    : file(dataFolder / FILE_NAME),
      utcNow(std::move(clock)),
      maxBytes(maxFileBytes),
      collector(std::move(eventCollector)) {}

std::string FileAnalyticsClient::EventJson(const std::string& name, const AnalyticsParameters& parameters,
                                           int64_t utcSeconds) {
    // The ordered type writes keys in the order they are added here; the plain json type would
    // sort them.
    nlohmann::ordered_json event;
    event["event"] = name;
    event["time"] = utcSeconds;
    event["utc"] = IsoUtc(utcSeconds);
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const auto& [parameterName, value] : parameters) {
        list.push_back({{"name", parameterName}, {"value", value}});
    }
    event["parameters"] = std::move(list);
    // An indent of -1 keeps the event on one line, which the file format depends on. Invalid UTF-8
    // is replaced instead of making dump throw.
    return event.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

void FileAnalyticsClient::LogEvent(const std::string& name, const AnalyticsParameters& parameters) {
    // The time is taken now, not when the worker gets to the write.
    const std::string line = EventJson(name, parameters, utcNow());
    worker.Enqueue([this, line] { Append(line); });
    if (!collector.http || collector.url.empty()) return;
    collector.http->PostJson(collector.url, line, COLLECTOR_TIMEOUT_SECONDS, [this](const HttpResult& result) {
        // exchange returns the previous value, so just one of several failing completions logs.
        if (result.isError && !collectorFailureLogged.exchange(true)) {
            Log("Analytics collector " + collector.url + " did not take an event (" + result.errorText +
                "); later failures are not logged");
        }
    });
}

void FileAnalyticsClient::Append(const std::string& line) {
    // Append mode creates a missing file and puts writes at the end, while the plus allows the
    // last byte to be read.
    std::FILE* out = std::fopen(file.c_str(), "a+b");
    const std::string text = (out != nullptr && EndsInsideALine(out) ? "\n" : "") + line + "\n";
    const bool written = out != nullptr && std::fputs(text.c_str(), out) >= 0;
    // Buffered text may reach the disk only on closing, so a full disk can first show up here.
    const bool closed = out != nullptr && std::fclose(out) == 0;
    if ((!written || !closed) && !fileFailureLogged.exchange(true)) {
        Log("Could not append to " + file.string() + "; analytics events are not kept");
    }
    if (maxBytes) DropOldestLines();
}

void FileAnalyticsClient::DropOldestLines() {
    std::error_code failed;
    const uintmax_t size = std::filesystem::file_size(file, failed);
    if (failed || size <= *maxBytes) return;
    const std::optional<std::string> text = ReadTextFile(file);
    if (!text) return;
    // Down to half the limit, so the file is rewritten once every half limit of events.
    const size_t keep = static_cast<size_t>(*maxBytes / 2);
    // With a limit of 1000 and a file of 1040 bytes, keep is 500 and start is 540. Unless byte 539
    // ends a line, start moves past the next newline, so no partial line is kept; if none follows,
    // nothing is.
    size_t start = text->size() > keep ? text->size() - keep : 0;
    if (start > 0 && (*text)[start - 1] != '\n') {
        const size_t newline = text->find('\n', start);
        start = newline == std::string::npos ? text->size() : newline + 1;
    }
    if (!WriteTextFileAtomically(file, std::string_view(*text).substr(start)) && !fileFailureLogged.exchange(true)) {
        Log("Could not shorten " + file.string() + "; analytics events are not kept");
    }
}

void FileAnalyticsClient::Flush() { worker.WaitUntilIdle(); }

}  // namespace cornered

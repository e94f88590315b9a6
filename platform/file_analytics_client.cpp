/*
 * Turns each analytics event into one line of JSON, appends it to a local file and, when a
 * collector is configured, gives the same line to an outbox. The line is built on the calling
 * thread, while file writes, trimming and the after-write callback run as jobs on the worker.
 * Trimming follows a successful append when a cap is set, and a flush waits for the worker first,
 * then for the outbox.
 */
#include "platform/file_analytics_client.h"

#include <cstdio>
#include <ctime>
#include <random>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/guid.h"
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
    // Stepping back one byte from the end fails when there is no byte, so an empty file needs no
    // newline before its first event.
    if (std::fseek(file, -1, SEEK_END) != 0) return false;  // empty
    const bool inside = std::fgetc(file) != '\n';
    std::fseek(file, 0, SEEK_END);  // a read must be followed by a seek before a write
    return inside;
}

// The end of the text that holds whole lines only and at most `budget` bytes.
std::string_view NewestWholeLines(std::string_view text, uintmax_t budget) {
    if (text.size() <= budget) return text;
    // The search starts one byte before the budget's window, so a line that begins exactly at the
    // window is kept. With "aa\nbb\ncc\n" (9 bytes) and a budget of 6 it starts at index 2, finds
    // the newline there and keeps "bb\ncc\n"; a budget of 5 keeps only "cc\n".
    const size_t lineEnd = text.find('\n', text.size() - budget - 1);
    return lineEnd == std::string_view::npos ? std::string_view() : text.substr(lineEnd + 1);
}

}  // namespace

FileAnalyticsClient::FileAnalyticsClient(const std::filesystem::path& dataFolder, std::function<int64_t()> clock,
                                         AnalyticsCollector collector, std::optional<uintmax_t> cap, Random eventIds,
                                         RetryPauses collectorRetries)
    : file(dataFolder / FILE_NAME), capBytes(cap), utcNow(std::move(clock)), ids(eventIds) {
    if (collector.http && !collector.url.empty()) {
        outbox = std::make_unique<AnalyticsOutbox>(dataFolder, std::move(collector), AnalyticsOutbox::CAP_BYTES,
                                                   collectorRetries);
    }
}

uint64_t FileAnalyticsClient::FreshSeed() {
    std::random_device device;
    return (uint64_t{device()} << 32) ^ device();
}

std::string FileAnalyticsClient::EventJson(const std::string& name, const AnalyticsParameters& parameters,
                                           int64_t utcSeconds, const std::string& id) {
    nlohmann::ordered_json event;
    event["event"] = name;
    event["time"] = utcSeconds;
    event["id"] = id;
    event["utc"] = IsoUtc(utcSeconds);
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const auto& [parameterName, value] : parameters) {
        list.push_back({{"name", parameterName}, {"value", value}});
    }
    event["parameters"] = std::move(list);
    // An indent of -1 keeps the event on one line, and invalid UTF-8 is replaced rather than
    // making the dump throw.
    return event.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

void FileAnalyticsClient::LogEvent(const std::string& name, const AnalyticsParameters& parameters) {
    const std::string id = Guid::New(ids).ToString();
    const std::string line = EventJson(name, parameters, utcNow(), id);
    worker.Enqueue([this, line] { Append(line); });
    if (outbox) outbox->Add(id, line);
}

void FileAnalyticsClient::SetAfterWrite(std::function<void()> written) {
    if (outbox) outbox->SetAfterWrite(written);
    // Queued rather than assigned here, so only the worker touches the callback; appends queued
    // earlier still run the previous one.
    worker.Enqueue([this, written = std::move(written)]() mutable { afterWrite = std::move(written); });
}

void FileAnalyticsClient::Append(const std::string& line) {
    std::FILE* out = std::fopen(file.c_str(), "a+b");
    const std::string text = (out != nullptr && EndsInsideALine(out) ? "\n" : "") + line + "\n";
    const bool written = out != nullptr && std::fputs(text.c_str(), out) >= 0;
    // Buffered bytes may reach the disk only at the close, so a full disk can show up here after
    // fputs succeeded.
    const bool closed = out != nullptr && std::fclose(out) == 0;
    if ((!written || !closed) && !fileFailureLogged.exchange(true)) {
        Log("Could not append to " + file.string() + "; analytics events are not kept");
    }
    if (written && closed && capBytes) DropOldestLines();
    if (afterWrite) afterWrite();
}

void FileAnalyticsClient::DropOldestLines() {
    std::error_code sizeError;
    const uintmax_t size = std::filesystem::file_size(file, sizeError);
    // A file of exactly the cap's size is left alone.
    if (sizeError || size <= *capBytes) return;
    std::string error;
    const std::optional<std::string> text = ReadTextFile(file, &error);
    if (text && WriteTextFileAtomically(file, NewestWholeLines(*text, BytesKeptOverTheCap(*capBytes)), &error)) return;
    // Shares its flag with Append, so whichever fails first is the only one logged.
    if (!fileFailureLogged.exchange(true)) {
        Log("Could not drop the oldest analytics events from " + file.string() + " (" + error +
            "); later failures are not logged");
    }
}

void FileAnalyticsClient::Flush() {
    worker.WaitUntilIdle();
    if (outbox) outbox->WaitUntilKept();
}

}  // namespace cornered

#include "platform/analytics_outbox.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <optional>
#include <string_view>
#include <utility>

#include <nlohmann/json.hpp>

#include "platform/log.h"
#include "platform/text_file.h"

namespace cornered {
namespace {

// Once the events taken add up to this much, the file is rewritten without them.
constexpr uintmax_t REWRITE_AFTER_TAKEN_BYTES = 64 * 1024;

// The id of one line of the file; nothing for a line that is not an event (one torn by a
// power cut, or not written by the game).
std::optional<std::string> EventId(std::string_view line) {
    const nlohmann::json event = nlohmann::json::parse(line, nullptr, false);
    if (!event.is_object()) return std::nullopt;
    const auto id = event.find("id");
    if (id == event.end() || !id->is_string() || id->get_ref<const std::string&>().empty()) return std::nullopt;
    return id->get<std::string>();
}

struct NewestBytes {
    std::string text;
    bool cut = false;
};

// At most the last `limit` bytes of the file, from the start of a line: the file is only
// ever larger when something else wrote it.
std::optional<NewestBytes> ReadNewestBytes(const std::filesystem::path& file, uintmax_t limit) {
    std::error_code error;
    const uintmax_t size = std::filesystem::file_size(file, error);
    if (error) return std::nullopt;
    if (size <= limit) {
        std::optional<std::string> text = ReadTextFile(file);
        if (!text) return std::nullopt;
        return NewestBytes{std::move(*text), false};
    }
    std::ifstream in(file, std::ios::binary);
    in.seekg(static_cast<std::streamoff>(size - limit));
    std::string text(limit, '\0');
    if (!in.read(text.data(), static_cast<std::streamsize>(limit))) return std::nullopt;
    const size_t lineStart = text.find('\n');
    return NewestBytes{lineStart == std::string::npos ? std::string() : text.substr(lineStart + 1), true};
}

}  // namespace

AnalyticsOutbox::AnalyticsOutbox(const std::filesystem::path& dataFolder, AnalyticsCollector eventCollector,
                                 uintmax_t cap, RetryPauses retryPauses)
    : file(dataFolder / FILE_NAME),
      capBytes(cap),
      pauses(retryPauses),
      nextPause(retryPauses.first),
      collector(std::move(eventCollector)) {
    worker.Enqueue([this] {
        Load();
        PostOldest();
    });
}

AnalyticsOutbox::~AnalyticsOutbox() {
    std::lock_guard<std::mutex> lock(answersMutex);
    closing = true;
}

void AnalyticsOutbox::Add(const std::string& id, const std::string& eventJson) {
    worker.Enqueue([this, entry = Entry{id, eventJson}]() mutable {
        Keep(std::move(entry));
        PostOldest();
    });
}

void AnalyticsOutbox::WaitUntilKept() { worker.WaitUntilIdle(); }

void AnalyticsOutbox::SetAfterWrite(std::function<void()> written) {
    worker.Enqueue([this, written = std::move(written)]() mutable { afterWrite = std::move(written); });
}

void AnalyticsOutbox::Load() {
    const std::optional<NewestBytes> read = ReadNewestBytes(file, capBytes);
    if (!read) return;
    const std::string& text = read->text;
    bool skipped = false;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        const std::string_view line(text.data() + start, end - start);
        if (std::optional<std::string> id = EventId(line)) {
            bytes += line.size() + 1;
            entries.push_back({std::move(*id), std::string(line)});
        } else if (!line.empty()) {
            skipped = true;
        }
        start = end + 1;
    }
    // Rewritten as whole events, so that appends start on a line of their own.
    if (skipped || read->cut || (!text.empty() && text.back() != '\n')) {
        Log("Analytics outbox " + file.string() + ": kept its whole events within the cap, dropped the rest");
        DropOldestOverTheCap();
        WriteFile();
    }
}

void AnalyticsOutbox::Keep(Entry entry) {
    bytes += entry.json.size() + 1;
    const std::string line = entry.json + "\n";
    entries.push_back(std::move(entry));
    if (bytes > capBytes) {
        DropOldestOverTheCap();
        WriteFile();
        return;
    }
    std::FILE* out = std::fopen(file.c_str(), "ab");
    const bool written = out != nullptr && std::fputs(line.c_str(), out) >= 0;
    const bool closed = out != nullptr && std::fclose(out) == 0;
    if ((!written || !closed) && !fileFailureLogged) {
        fileFailureLogged = true;
        Log("Could not append to " + file.string() + "; events for the collector are kept only while the game runs");
    }
    AfterWrite();
}

void AnalyticsOutbox::PostOldest() {
    if (posting || waitingToRetry || entries.empty()) return;
    posting = true;
    // A copy: the answer may come at once, inside PostJson (a browser that is offline), and
    // take the entry off.
    const Entry oldest = entries.front();
    collector.http->PostJson(collector.url, oldest.json, POST_TIMEOUT_SECONDS,
                             [this, id = oldest.id](const HttpResult& result) {
                                 std::lock_guard<std::mutex> lock(answersMutex);
                                 if (!closing) worker.Enqueue([this, id, result] { Answered(id, result); });
                             });
}

void AnalyticsOutbox::Answered(const std::string& id, const HttpResult& result) {
    posting = false;
    // A success without a status is a post the browser took over as the page was hidden (a
    // beacon): it may never arrive, so it stays, and a copy that did arrive is dropped by
    // its id.
    const bool taken = !result.isError && result.status != 0;
    if (!taken) {
        if (result.isError && !collectorFailureLogged) {
            collectorFailureLogged = true;
            Log("Analytics collector " + collector.url + " did not take an event (" + result.errorText +
                "); it is kept and sent again later, and later failures are not logged");
        }
        waitingToRetry = true;
        const std::chrono::milliseconds pause = nextPause;
        nextPause = std::min(nextPause * 2, pauses.longest);
        worker.EnqueueAfter(pause, [this] {
            waitingToRetry = false;
            PostOldest();
        });
        return;
    }
    nextPause = pauses.first;
    // The cap may have dropped it meanwhile.
    if (!entries.empty() && entries.front().id == id) {
        const uintmax_t size = entries.front().json.size() + 1;
        bytes -= size;
        takenSinceWrite += size;
        entries.pop_front();
        if (entries.empty() || takenSinceWrite >= REWRITE_AFTER_TAKEN_BYTES) WriteFile();
    }
    PostOldest();
}

void AnalyticsOutbox::DropOldestOverTheCap() {
    if (bytes <= capBytes) return;
    const uintmax_t keep = BytesKeptOverTheCap(capBytes);
    while (bytes > keep && !entries.empty()) {
        bytes -= entries.front().json.size() + 1;
        entries.pop_front();
    }
}

void AnalyticsOutbox::WriteFile() {
    std::string text;
    text.reserve(bytes);
    for (const Entry& entry : entries) text += entry.json + "\n";
    std::string error;
    if (!WriteTextFileAtomically(file, text, &error) && !fileFailureLogged) {
        fileFailureLogged = true;
        Log("Could not write " + file.string() + " (" + error + "); later failures are not logged");
    }
    takenSinceWrite = 0;
    AfterWrite();
}

void AnalyticsOutbox::AfterWrite() {
    if (afterWrite) afterWrite();
}

}  // namespace cornered

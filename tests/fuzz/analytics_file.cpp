// analytics.jsonl as the game finds it in its data folder when it appends an event: the input
// is the file left by earlier runs (torn by a power cut, grown past the cap, or anything at
// all). The client looks at its end, appends one event and, over the cap, reads it back to
// keep the newest whole lines. Whatever the file held, it must then end with that event and
// fit the cap.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/file_analytics_client.h"
#include "platform/guid.h"
#include "platform/random.h"
#include "platform/text_file.h"
#include "tests/support/temp_folder.h"

namespace {

constexpr uintmax_t CAP_BYTES = 1024;
constexpr int64_t EVENT_TIME = 1767225600;
constexpr uint64_t ID_SEED = 1;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using cornered::FileAnalyticsClient;
    static const cornered::testing::TempFolder folder("fuzz-analytics");
    const std::filesystem::path file = folder.Path() / FileAnalyticsClient::FILE_NAME;
    folder.Write(FileAnalyticsClient::FILE_NAME, std::string(reinterpret_cast<const char*>(data), size));
    const cornered::AnalyticsParameters parameters = {{"level", "3"}, {"result", "won"}};
    {
        FileAnalyticsClient client(
            folder.Path(), [] { return EVENT_TIME; }, {}, CAP_BYTES, cornered::Random(ID_SEED));
        client.LogEvent("ChaseLevelEvent", parameters);
        client.Flush();
    }
    cornered::Random ids(ID_SEED);
    const std::string id = cornered::Guid::New(ids).ToString();
    const std::string line = FileAnalyticsClient::EventJson("ChaseLevelEvent", parameters, EVENT_TIME, id) + "\n";
    const std::optional<std::string> text = cornered::ReadTextFile(file);
    if (!text || text->size() > CAP_BYTES || !text->ends_with(line)) std::abort();
    folder.Empty();
    return 0;
}

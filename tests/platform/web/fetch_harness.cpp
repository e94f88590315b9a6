// A page that drives FetchHttpClient for fetch_http_client_check.js: the check calls the
// exported functions and reads each answer from window.answers. Completions are posted to a
// queue run once a frame, as the engine runs them.
#include <emscripten/emscripten.h>

#include <functional>
#include <utility>
#include <vector>

#include "platform/web/fetch_http_client.h"

namespace {

std::vector<std::function<void()>> posted;
cornered::FetchHttpClient* client = nullptr;

EM_JS(void, ReportAnswer, (int tag, int isError, int status, const char* errorText),
      { window.answers.push({tag : tag, isError : !!isError, status : status, errorText : UTF8ToString(errorText)}); });

cornered::HttpClient::Completion AnswerAs(int tag) {
    return [tag](const cornered::HttpResult& result) {
        ReportAnswer(tag, result.isError, static_cast<int>(result.status), result.errorText.c_str());
    };
}

void RunPosted() {
    auto due = std::move(posted);
    posted.clear();
    for (auto& task : due) task();
}

}  // namespace

extern "C" {
EMSCRIPTEN_KEEPALIVE void harness_get(int tag, const char* url, int timeoutSeconds) {
    client->Get(url, timeoutSeconds, AnswerAs(tag));
}
EMSCRIPTEN_KEEPALIVE void harness_post(int tag, const char* url, const char* body, int timeoutSeconds) {
    client->PostJson(url, body, timeoutSeconds, AnswerAs(tag));
}
EMSCRIPTEN_KEEPALIVE void harness_page_hidden() { cornered::SendPendingPostsByBeacon(); }
EMSCRIPTEN_KEEPALIVE void harness_destroy_client() {
    delete client;
    client = nullptr;
}
}

int main() {
    client = new cornered::FetchHttpClient([](std::function<void()> task) { posted.push_back(std::move(task)); });
    emscripten_set_main_loop(RunPosted, 0, false);
    EM_ASM({ window.harnessReady = true; });
}

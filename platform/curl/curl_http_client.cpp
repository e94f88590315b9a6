/*
 * Performs GET and JSON POST requests with libcurl, away from the calling thread. Get and PostJson
 * queue a job on the worker, Perform runs the transfer there and blocks until it ends, and the
 * outcome goes through `poster` to the completion. Response bodies are thrown away; only the
 * status and an error text are reported.
 */
#include "platform/curl/curl_http_client.h"

#include <curl/curl.h>

#include <mutex>

namespace cornered {
namespace {

void InitialiseCurlOnce() {
    static std::once_flag once;
    // The global set-up must come before libcurl is used, and call_once lets several clients share
    // a single run of it.
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Claims the whole chunk as handled; a smaller count would make libcurl fail the transfer with a
// write error.
size_t DiscardBody(char*, size_t size, size_t count, void*) { return size * count; }

int AbortWhenStopping(void* worker, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    // A non-zero return makes libcurl abort the transfer, so destroying the client need not wait
    // for the full time-out.
    return static_cast<BackgroundWorker*>(worker)->Stopping() ? 1 : 0;
}

// A case-sensitive prefix test: an address with its scheme in capitals is refused.
bool IsHttpAddress(const std::string& url) { return url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0; }

}  // namespace

CurlHttpClient::CurlHttpClient(Poster post) : poster(std::move(post)) { InitialiseCurlOnce(); }

void CurlHttpClient::Get(const std::string& url, int timeoutSeconds, Completion done) {
    worker.Enqueue([this, url, timeoutSeconds, done = std::move(done)]() mutable {
        Perform(url, nullptr, timeoutSeconds, std::move(done));
    });
}

void CurlHttpClient::PostJson(const std::string& url, const std::string& body, int timeoutSeconds, Completion done) {
    // The job owns copies of the address and body, since the caller's strings may be gone when it
    // runs. The pointer to `body` stays valid because the job outlives Perform.
    worker.Enqueue([this, url, body, timeoutSeconds, done = std::move(done)]() mutable {
        Perform(url, &body, timeoutSeconds, std::move(done));
    });
}

void CurlHttpClient::Perform(const std::string& url, const std::string* jsonBody, int timeoutSeconds, Completion done) {
    HttpResult result;
    CURL* curl = curl_easy_init();
    if (!IsHttpAddress(url)) {
        // Only web addresses: a setting must not turn the client onto files or other schemes.
        result.errorText = "not an http(s) address: " + url;
    } else if (curl == nullptr) {
        result.errorText = "could not create a request";
    } else {
        char errorBuffer[CURL_ERROR_SIZE] = {};
        curl_slist* headers = nullptr;
        curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
        curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
        // The prefix test sees only the first address, so redirects need their own limit.
        curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 5L);
        // libcurl reads 0 as no time limit, so zero and negative values become one second.
        curl_easy_setopt(curl, CURLOPT_TIMEOUT, static_cast<long>(timeoutSeconds > 0 ? timeoutSeconds : 1));
        // Keeps libcurl from using signals for time-outs, which do not suit a worker thread.
        curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, DiscardBody);
        curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorBuffer);
        // Progress reporting is off by default, and AbortWhenStopping would not be called without
        // this.
        curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
        curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, AbortWhenStopping);
        curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &worker);
        if (jsonBody != nullptr) {
            headers = curl_slist_append(headers, "Content-Type: application/json");
            curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
            curl_easy_setopt(curl, CURLOPT_POSTFIELDS, jsonBody->c_str());
            // libcurl does not copy the body, so it must live until the transfer ends. The
            // explicit size sends a body containing a zero byte whole.
            curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(jsonBody->size()));
        }
        const CURLcode code = curl_easy_perform(curl);
        // The status stays 0 when no response arrived, for instance when the connection failed.
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &result.status);
        if (code != CURLE_OK) {
            result.errorText = errorBuffer[0] != '\0' ? errorBuffer : curl_easy_strerror(code);
        } else if (result.status < 200 || result.status > 299) {
            result.errorText = "HTTP status " + std::to_string(result.status);
        } else {
            result.isError = false;
        }
        // The header list must outlive the transfer; freeing a null list, as after a GET, does
        // nothing.
        curl_slist_free_all(headers);
    }
    // The handle is created before the address is checked, so the refused-address path must
    // release it too.
    if (curl != nullptr) curl_easy_cleanup(curl);
    // Once the worker is stopping the completion is dropped, so callers cannot count on it being
    // called.
    if (done && !worker.Stopping()) {
        poster([done = std::move(done), result] { done(result); });
    }
}

}  // namespace cornered

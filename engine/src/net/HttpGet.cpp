/*
 * Fetches one http or https address into memory with libcurl, blocking the calling thread until it
 * ends. httpGet lends curl a Transfer on its own stack; onBody fills the result through it and
 * enforces the size limit, and onProgress polls the cancel flag. The curl code is then sorted into
 * an HttpError, and a failed request returns no body.
 */
#include "engine/net/HttpGet.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <mutex>

namespace engine {

namespace {

struct Transfer {
    HttpResult* result;
    size_t maxBytes;
    bool tooLarge = false;
    const std::atomic<bool>* cancel;
};

size_t onBody(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    size_t n = size * count;
    // Checked before inserting, so the body never exceeds maxBytes: with a limit of 100 and 90
    // held, a block of 10 fits and one of 11 ends the transfer.
    if (t->result->body.size() + n > t->maxBytes) {
        t->tooLarge = true;
        return 0;  // ends the transfer
    }
    t->result->body.insert(t->result->body.end(), data, data + n);
    return n;
}

int onProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    auto* t = static_cast<Transfer*>(user);
    // Nonzero makes curl abort with CURLE_ABORTED_BY_CALLBACK; with a null flag the request cannot
    // be cancelled.
    return t->cancel && t->cancel->load() ? 1 : 0;
}

void initOnce() {
    // Keeps the global setup from running twice when several threads make their first request
    // together.
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

}  // namespace

bool isHttpAddress(const std::string& url) {
    std::string head = url.substr(0, 8);
    std::transform(head.begin(), head.end(), head.begin(), [](unsigned char c) { return std::tolower(c); });
    if (head.rfind("http://", 0) == 0) return url.size() > 7;
    if (head.rfind("https://", 0) == 0) return url.size() > 8;
    return false;
}

HttpResult httpGet(const std::string& url, const HttpLimits& limits, const std::atomic<bool>* cancel) {
    HttpResult r;
    if (!isHttpAddress(url)) {
        r.error = HttpError::NotHttp;
        r.detail = "not an http or https address";
        return r;
    }
    initOnce();
    CURL* curl = curl_easy_init();
    if (!curl) {
        r.error = HttpError::Network;
        r.detail = "the transfer library could not start";
        return r;
    }
    Transfer t{&r, limits.maxBytes, false, cancel};
    char message[CURL_ERROR_SIZE] = {0};
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, static_cast<long>(limits.maxRedirects));
    // Stops early when the server announces the size; onBody covers bodies of undeclared length.
    curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(limits.maxBytes));
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, limits.connectTimeoutSeconds);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, limits.totalTimeoutSeconds);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, limits.lowSpeedBytesPerSecond);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, limits.lowSpeedSeconds);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);  // threads: timeouts must not use signals
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, onBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &t);
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, onProgress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &t);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, message);
    curl_easy_setopt(curl, CURLOPT_USERAGENT, "Rodovia");
    CURLcode code = curl_easy_perform(curl);
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &r.status);
    curl_easy_cleanup(curl);
    r.detail = message[0] ? message : curl_easy_strerror(code);
    // Tested first, because a stop by onBody reaches here as a general write error, which would
    // end up as Network.
    if (t.tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
        r.error = HttpError::TooLarge;
    } else if (code == CURLE_ABORTED_BY_CALLBACK) {
        r.error = HttpError::Cancelled;
    } else if (code == CURLE_UNSUPPORTED_PROTOCOL) {
        r.error = HttpError::NotHttp;
    } else if (code == CURLE_OPERATION_TIMEDOUT) {
        r.error = HttpError::Timeout;
    } else if (code != CURLE_OK) {
        r.error = HttpError::Network;
    } else if (r.status >= 400) {
        // Curl counts a 404 as a completed transfer, so the status needs its own test.
        r.error = HttpError::HttpStatus;
        r.detail = "HTTP " + std::to_string(r.status);
    }
    if (r.error != HttpError::None) r.body.clear();
    return r;
}

}  // namespace engine

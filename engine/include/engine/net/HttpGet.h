// Fetches the body of a web address, for content a player asks for by typing its address (a skin image).
// Only http and https are spoken, also after redirects; the body is capped in size and the transfer in
// time, so a hostile or broken server can neither fill the memory nor hang the caller for long. The call
// blocks: run it off the main thread. `cancel`, when given, is checked while the transfer runs and ends it.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

struct HttpLimits {
    size_t maxBytes = 16u * 1024u * 1024u;  // bytes of body
    long connectTimeoutSeconds = 10;
    long totalTimeoutSeconds = 30;
    // A transfer slower than this many bytes per second for `lowSpeedSeconds` is given up.
    long lowSpeedBytesPerSecond = 512;
    long lowSpeedSeconds = 10;
    int maxRedirects = 5;
};

enum class HttpError {
    None,
    NotHttp,     // the address, or a redirect, is not http:// or https://
    TooLarge,    // the body is larger than the limit
    Timeout,     // connecting, the whole transfer or a stalled transfer took too long
    HttpStatus,  // the server answered with an error status (see `status`)
    Cancelled,
    Network,  // any other failure: no such host, refused connection, broken TLS, …
};

struct HttpResult {
    HttpError error = HttpError::None;
    long status = 0;  // the final HTTP status, when one was received
    std::vector<uint8_t> body;
    std::string detail;  // what the transfer library said, for the log
};

// True when `url` starts with http:// or https:// (any case) and has something after it.
bool isHttpAddress(const std::string& url);

HttpResult httpGet(const std::string& url, const HttpLimits& limits = {},
                   const std::atomic<bool>* cancel = nullptr);

}  // namespace engine

#pragma once
// The worker's record of one transfer. The main thread fills the request part before handing it over
// and reads the result part only after the worker has put it in the finished queue (under the lock).
#include <atomic>
#include <chrono>
#include <string>
#include <vector>

#include "engine/platform/HttpBody.h"
#include "engine/platform/WebRequest.h"

namespace eng::detail {

struct WebJob {
    explicit WebJob(const WebRequestDef& d, bool loopbackHttp)
        : def(d), allowLoopbackHttp(loopbackHttp), body(d.maxBodyBytes) {}

    // Request (read-only once submitted).
    const WebRequestDef def;
    const bool allowLoopbackHttp;
    std::atomic<bool> cancelled{false};

    // Result.
    WebResult result = WebResult::InProgress;
    std::string error;
    int code = 0;
    std::string reason;
    HttpBody body;
    std::vector<HttpHeader> headers;
    std::string finalUrl;

    // Worker only.
    void* easy = nullptr;         // CURL*
    void* sendHeaders = nullptr;  // curl_slist*
    int redirects = 0;
    std::chrono::steady_clock::time_point deadline;
    char errorText[256] = {};
};

}  // namespace eng::detail

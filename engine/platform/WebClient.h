#pragma once
// HTTP GET through libcurl on one worker thread. The library and the thread start with the first
// request that passes the address rules (see detail/CurlApi.h); a run that makes none never maps them. The worker only sees its own job records (never an
// engine object); finished jobs wait in a locked queue that the main thread empties at the frame's
// Begin phase, where requests complete and their callbacks run.
//
// Safety rules: https only (plain http only to a loopback address, and only when the test switch
// allows it), certificate and host checks on, connect and total time-outs, at most 3 redirects and
// each to an address that passes the same rules, a cap on the body size.
#include <condition_variable>
#include <cstddef>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "engine/platform/WebRequest.h"

namespace eng {

namespace detail {
struct CurlApi;
}

struct WebSettings {
    // Tests: lets plain http reach 127.0.0.1, ::1 and localhost (never any other host).
    bool allowLoopbackHttp = false;
    // The library requests are made with, loaded by the first request: Debian's libcurl (package
    // libcurl4). When it cannot be loaded, the error is logged once and every request fails cleanly.
    std::string library = "libcurl.so.4";
};

class WebClient {
public:
    static constexpr int kMaxRedirects = 3;

    WebClient();
    ~WebClient();
    WebClient(const WebClient&) = delete;
    WebClient& operator=(const WebClient&) = delete;

    WebSettings settings;

    // Main thread (from another thread the request fails at once). The request is held by the client
    // until it completes; the caller may keep it too.
    std::shared_ptr<WebRequest> Get(WebRequestDef def);
    std::shared_ptr<WebRequest> Get(std::string url, std::vector<HttpHeader> headers = {});

    // Why the address may not be fetched under the current settings; empty when it may.
    std::string CheckUrl(std::string_view url) const;

    // Frame loop (Begin phase): completes every request whose transfer has finished.
    void DeliverCompleted();
    // Tests: blocks until a finished transfer waits for delivery, or nothing is in flight, or the real
    // time runs out. True when something waits for delivery.
    bool WaitForWorker(double seconds);
    // Requests not yet completed on the main thread.
    std::size_t InFlight() const { return inFlight_.size(); }

    // Ends the worker; transfers still running are dropped (their requests stay in progress).
    void Stop();

private:
    // Loads the library and starts the worker, once; false (the reason in startError_) when it cannot.
    bool StartWorker();
    void WorkerLoop();
    void PushFinished(std::shared_ptr<detail::WebJob> job);

    struct Entry {
        std::shared_ptr<detail::WebJob> job;
        std::shared_ptr<WebRequest> request;
    };
    std::vector<Entry> inFlight_;  // main thread only
    std::vector<std::shared_ptr<detail::WebJob>> delivering_;

    mutable std::mutex mutex_;
    std::condition_variable finishedCv_;
    std::vector<std::shared_ptr<detail::WebJob>> pending_;   // to start (main -> worker)
    std::vector<std::shared_ptr<detail::WebJob>> finished_;  // done (worker -> main)
    std::size_t running_ = 0;                                // submitted, not yet finished
    bool stop_ = false;
    void* multi_ = nullptr;  // the worker's curl multi handle (woken from the main thread)
    const detail::CurlApi* curl_ = nullptr;  // set once by the first request, before the worker starts
    std::string startError_;                 // why the worker could not start; empty until then
    std::thread worker_;
};

}  // namespace eng

/*
 * Runs HTTP GETs on a worker thread and hands the results back to the main thread. Get pairs a
 * WebRequest, which the caller sees, with a WebJob, which the worker sees, and queues the job in
 * pending_. WorkerLoop drives the transfers through libcurl's multi handle and puts ended jobs
 * into finished_; refused requests go there directly. DeliverCompleted then copies or moves each
 * outcome into its request and runs the callback. mutex_ guards the two queues and the running_
 * count, and Stop joins the worker before it releases the multi handle.
 */
#include "engine/platform/WebClient.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <mutex>

#include "engine/core/Guard.h"
#include "engine/core/Log.h"
#include "engine/platform/WebAddress.h"
#include "engine/platform/detail/CurlApi.h"
#include "engine/platform/detail/WebJob.h"

namespace eng {
namespace {

using detail::WebJob;
using SteadyClock = std::chrono::steady_clock;

// Headers past this count are dropped while the transfer goes on, which bounds the memory one
// reply can take.
constexpr std::size_t kMaxHeaders = 128;

using detail::CurlApi;

// The address rules applied to libcurl's own reading of the address, after ours (CheckWebAddress): an
// address is fetched only when both readings agree that it may be.
std::string CheckAsCurlReadsIt(const CurlApi& curl, const std::string& url, bool allowLoopbackHttp) {
    if (std::string problem = CheckWebAddress(url, allowLoopbackHttp); !problem.empty()) return problem;
    CURLU* u = curl.url();
    if (!u) return "out of memory";
    std::string problem;
    // The flag lets libcurl parse schemes it does not support, so such an address is refused by
    // CheckSchemeAndHost with its own message and not as malformed.
    if (curl.url_set(u, CURLUPART_URL, url.c_str(), CURLU_NON_SUPPORT_SCHEME) != CURLUE_OK) {
        problem = "not a valid address";
    } else {
        char* scheme = nullptr;
        char* host = nullptr;
        curl.url_get(u, CURLUPART_SCHEME, &scheme, 0);
        curl.url_get(u, CURLUPART_HOST, &host, 0);
        problem = detail::CheckSchemeAndHost(scheme ? scheme : "", host ? host : "", allowLoopbackHttp);
        // Both strings were allocated by libcurl and must go back through its own free. `problem`
        // holds its own text by now, so it does not point into them.
        curl.free(scheme);
        curl.free(host);
    }
    curl.url_cleanup(u);
    return problem;
}

// Runs on the worker thread inside multi_perform, once for each piece of the body. `user` is the
// job set as CURLOPT_WRITEDATA; the worker's `active` list keeps it alive while the transfer runs.
std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* user) {
    auto* job = static_cast<WebJob*>(user);
    const std::size_t n = size * count;
    // Returning less than n aborts the transfer (CURLE_WRITE_ERROR).
    return job->body.Append(data, n) ? n : 0;
}

// Receives one header line per call, without a terminating zero, hence the view with an explicit
// length. It returns n even for lines it ignores, such as the blank one that ends the headers,
// because any other value would abort the transfer.
std::size_t OnHeader(char* data, std::size_t size, std::size_t count, void* user) {
    auto* job = static_cast<WebJob*>(user);
    const std::size_t n = size * count;
    const std::string_view line(data, n);
    if (auto status = ParseHttpStatusLine(line)) {
        // Each reply (an interim 100 or a redirect hop) starts its own header list.
        job->headers.clear();
        job->reason = std::move(status->reason);
    } else if (auto header = ParseHttpHeaderLine(line)) {
        if (job->headers.size() < kMaxHeaders) job->headers.push_back(std::move(*header));
    }
    return n;
}

// A result other than 0 makes libcurl abort the transfer. This is how the `cancelled` flag, set on
// the main thread, reaches a running transfer.
int OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return static_cast<WebJob*>(user)->cancelled.load() ? 1 : 0;
}

// Zero or negative once the deadline has passed; callers must clamp or test it before giving it to
// libcurl.
long RemainingMs(const WebJob& job) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(job.deadline - SteadyClock::now());
    return static_cast<long>(left.count());
}

// 2.5 seconds gives 2500. Zero and negative times become 1 ms, because libcurl takes 0 as its
// default connect time-out or as no limit at all.
long Ms(float seconds) { return seconds <= 0 ? 1 : static_cast<long>(seconds * 1000.0f + 0.5f); }

// Configures the easy handle for the job's current address. False when the handle could not be made.
bool PrepareTransfer(const CurlApi& curl, WebJob& job, const std::string& url) {
    // Also called for each redirect hop on the same handle, where the time-out is set to what is
    // left: with 30 s allowed and 12 s used, the next hop gets about 18 s.
    CURL* e = static_cast<CURL*>(job.easy);
    curl.easy_setopt(e, CURLOPT_URL, url.c_str());
    curl.easy_setopt(e, CURLOPT_PRIVATE, &job);
    curl.easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl.easy_setopt(e, CURLOPT_HTTPGET, 1L);
    curl.easy_setopt(e, CURLOPT_PROTOCOLS_STR, job.allowLoopbackHttp ? "http,https" : "https");
    // Redirects are followed by hand, so that every hop passes the address rules and is counted.
    curl.easy_setopt(e, CURLOPT_FOLLOWLOCATION, 0L);
    curl.easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
    curl.easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
    curl.easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, Ms(job.def.connectTimeout));
    curl.easy_setopt(e, CURLOPT_TIMEOUT_MS, std::max(1L, RemainingMs(job)));
    // Stops a reply early when its announced length is already too large; OnBody catches those
    // that announce none or grow when decoded.
    curl.easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(job.def.maxBodyBytes));
    curl.easy_setopt(e, CURLOPT_ACCEPT_ENCODING, "");  // the cap applies to the decoded bytes
    curl.easy_setopt(e, CURLOPT_NOPROXY, "127.0.0.1,localhost,::1");
    curl.easy_setopt(e, CURLOPT_WRITEFUNCTION, &OnBody);
    curl.easy_setopt(e, CURLOPT_WRITEDATA, &job);
    curl.easy_setopt(e, CURLOPT_HEADERFUNCTION, &OnHeader);
    curl.easy_setopt(e, CURLOPT_HEADERDATA, &job);
    curl.easy_setopt(e, CURLOPT_NOPROGRESS, 0L);
    curl.easy_setopt(e, CURLOPT_XFERINFOFUNCTION, &OnProgress);
    curl.easy_setopt(e, CURLOPT_XFERINFODATA, &job);
    // libcurl keeps the pointers to this buffer and to the header list below without copying them,
    // so both live in the job until FreeTransfer.
    curl.easy_setopt(e, CURLOPT_ERRORBUFFER, job.errorText);
    curl.easy_setopt(e, CURLOPT_HTTPHEADER, static_cast<curl_slist*>(job.sendHeaders));
    // libcurl may fail without writing a message; the empty buffer then tells WorkerLoop to use
    // easy_strerror.
    job.errorText[0] = '\0';
    return true;
}

// The handle leaves the multi handle before it is cleaned up, and the header list goes last
// because the handle refers to it. The pointers are reset, so a second call does nothing.
void FreeTransfer(const CurlApi& curl, CURLM* multi, WebJob& job) {
    if (job.easy) {
        curl.multi_remove_handle(multi, static_cast<CURL*>(job.easy));
        curl.easy_cleanup(static_cast<CURL*>(job.easy));
        job.easy = nullptr;
    }
    if (job.sendHeaders) {
        curl.slist_free_all(static_cast<curl_slist*>(job.sendHeaders));
        job.sendHeaders = nullptr;
    }
}

// A cancelled job is reported as Cancelled whatever went wrong, so that an abort caused by Cancel
// does not look like a network failure.
void Fail(WebJob& job, std::string error) {
    job.result = job.cancelled ? WebResult::Cancelled : WebResult::NetworkError;
    job.error = std::move(error);
}

}  // namespace

WebClient::WebClient() = default;

WebClient::~WebClient() { Stop(); }

// Sets stop_ under the lock and wakes the worker so it need not sit out its poll. The join happens
// outside the lock, since the worker takes the same mutex in PushFinished and would otherwise
// deadlock. The multi handle is released last, after the worker has removed its transfers from it.
// A second call returns early.
void WebClient::Stop() {
    {
        std::lock_guard lock(mutex_);
        if (stop_ && !worker_.joinable()) return;
        stop_ = true;
        if (multi_) curl_->multi_wakeup(static_cast<CURLM*>(multi_));
    }
    if (worker_.joinable()) worker_.join();
    if (multi_) {
        curl_->multi_cleanup(static_cast<CURLM*>(multi_));
        multi_ = nullptr;
    }
    finishedCv_.notify_all();
}

std::string WebClient::CheckUrl(std::string_view url) const { return CheckWebAddress(url, settings.allowLoopbackHttp); }

bool WebClient::StartWorker() {
    if (worker_.joinable()) return true;
    // A failed start is remembered, so later requests fail with the same reason without another
    // attempt or log entry.
    if (!startError_.empty()) return false;
    std::string error;
    const CurlApi* curl = detail::LoadCurl(settings.library, error);
    CURLM* multi = curl ? curl->multi_init() : nullptr;
    if (!multi) {
        startError_ = "web requests are unavailable: " + (curl ? "libcurl could not make a transfer handle" : error);
        Log::Error("WebClient: " + startError_);
        return false;
    }
    // curl_ and multi_ are set before the thread is created, which is why WorkerLoop can read them
    // without the lock.
    std::lock_guard lock(mutex_);
    curl_ = curl;
    multi_ = multi;
    worker_ = std::thread([this] { WorkerLoop(); });
    return true;
}

std::shared_ptr<WebRequest> WebClient::Get(std::string url, std::vector<HttpHeader> headers) {
    WebRequestDef def;
    def.url = std::move(url);
    def.headers = std::move(headers);
    return Get(std::move(def));
}

std::shared_ptr<WebRequest> WebClient::Get(WebRequestDef def) {
    // The job takes its own copy of the definition and of the loopback switch, so the worker does
    // not read the request or the settings.
    auto job = std::make_shared<WebJob>(def, settings.allowLoopbackHttp);
    auto request = std::make_shared<WebRequest>(std::move(def), job);
    if (!Log::IsMainThread()) {
        // The request lists are the main thread's; another thread gets a failed request at once.
        Log::Error("WebClient: a request for " + request->Url() + " was made off the main thread; refused");
        request->job_.reset();
        request->result_ = WebResult::NetworkError;
        request->error_ = "web requests are made on the main thread only";
        return request;
    }
    inFlight_.push_back({job, request});

    // Refusals complete like any other failure: at the next Begin phase, never inside this call.
    std::string problem = CheckUrl(job->def.url);
    if (problem.empty()) {
        for (const HttpHeader& h : job->def.headers)
            if (!IsSafeRequestHeader(h.name, h.value)) problem = "header " + h.name + " is not a safe header line";
    } else {
        problem = "Refused address " + job->def.url + ": " + problem;
    }
    if (problem.empty() && !stop_ && !StartWorker()) problem = startError_;
    std::lock_guard lock(mutex_);
    // Refused jobs are counted as well, because DeliverCompleted subtracts the whole batch it
    // takes.
    ++running_;
    if (!problem.empty() || stop_) {
        Fail(*job, problem.empty() ? "the web worker has stopped" : problem);
        finished_.push_back(std::move(job));
        finishedCv_.notify_all();
    } else {
        pending_.push_back(std::move(job));
        curl_->multi_wakeup(static_cast<CURLM*>(multi_));
    }
    return request;
}

void WebClient::PushFinished(std::shared_ptr<WebJob> job) {
    std::lock_guard lock(mutex_);
    finished_.push_back(std::move(job));
    finishedCv_.notify_all();
}

bool WebClient::WaitForWorker(double seconds) {
    std::unique_lock lock(mutex_);
    // The result is read from finished_ and not from the wait, so a wake-up because nothing is in
    // flight or the client stopped still gives false when nothing waits.
    finishedCv_.wait_for(lock, std::chrono::duration<double>(seconds),
                         [this] { return !finished_.empty() || running_ == 0 || stop_; });
    return !finished_.empty();
}

void WebClient::DeliverCompleted() {
    {
        std::lock_guard lock(mutex_);
        if (finished_.empty()) return;
        // Takes the batch in one step and lets go of the lock before any callback runs, so a
        // callback can call Get, which locks the same mutex. Requests made there are delivered by
        // a later call.
        delivering_.swap(finished_);
        running_ -= delivering_.size();
    }
    for (std::shared_ptr<WebJob>& job : delivering_) {
        auto it = std::find_if(inFlight_.begin(), inFlight_.end(), [&](const Entry& e) { return e.job == job; });
        if (it == inFlight_.end()) continue;
        std::shared_ptr<WebRequest> request = std::move(it->request);
        // Erased before the callback, which may add to inFlight_ and so invalidate `it`; the local
        // `request` keeps the object alive.
        inFlight_.erase(it);
        if (request->IsDone()) continue;  // cancelled meanwhile
        request->result_ = job->result;
        request->error_ = std::move(job->error);
        request->responseCode_ = job->code;
        request->body_ = job->body.TakeBytes();
        request->headers_ = std::move(job->headers);
        request->finalUrl_ = std::move(job->finalUrl);
        request->job_.reset();
        if (request->completed)
            GuardedCall("WebRequest completion " + request->Url(), {}, {},
                        [&] { request->completed.Invoke(*request); });
    }
    delivering_.clear();
}

void WebClient::WorkerLoop() {
    const CurlApi& curl = *curl_;
    CURLM* multi = static_cast<CURLM*>(multi_);
    std::vector<std::shared_ptr<WebJob>> active;
    std::vector<std::shared_ptr<WebJob>> incoming;

    // Ends a job: frees its libcurl parts, then publishes it, after which the main thread may read
    // it. `job` must not refer to an element of `active`, since the erase would destroy it before
    // PushFinished.
    auto finish = [&](const std::shared_ptr<WebJob>& job) {
        FreeTransfer(curl, multi, *job);
        active.erase(std::find(active.begin(), active.end(), job));
        PushFinished(job);
    };

    for (;;) {
        {
            std::lock_guard lock(mutex_);
            if (stop_) break;
            incoming.swap(pending_);
        }
        for (std::shared_ptr<WebJob>& job : incoming) {
            // The clock starts when the worker picks the job up, so time spent in pending_ does
            // not count.
            job->deadline = SteadyClock::now() + std::chrono::milliseconds(Ms(job->def.timeout));
            // Added before the checks, because finish expects to find the job in `active`.
            active.push_back(job);
            if (std::string problem = CheckAsCurlReadsIt(curl, job->def.url, job->allowLoopbackHttp);
                !problem.empty()) {
                Fail(*job, "Refused address " + job->def.url + ": " + problem);
                finish(job);
                continue;
            }
            curl_slist* list = nullptr;
            for (const HttpHeader& h : job->def.headers)
                list = curl.slist_append(list, (h.name + ": " + h.value).c_str());
            job->sendHeaders = list;
            job->easy = curl.easy_init();
            if (!job->easy || !PrepareTransfer(curl, *job, job->def.url) ||
                curl.multi_add_handle(multi, static_cast<CURL*>(job->easy)) != CURLM_OK) {
                Fail(*job, "could not start the transfer");
                finish(job);
            }
        }
        incoming.clear();

        int stillRunning = 0;
        curl.multi_perform(multi, &stillRunning);
        int left = 0;
        while (CURLMsg* msg = curl.multi_info_read(multi, &left)) {
            if (msg->msg != CURLMSG_DONE) continue;
            CURL* easy = msg->easy_handle;
            // Read now because the message becomes invalid once the handle is removed from the
            // multi handle.
            const CURLcode rc = msg->data.result;
            WebJob* raw = nullptr;
            curl.easy_getinfo(easy, CURLINFO_PRIVATE, &raw);
            auto it = std::find_if(active.begin(), active.end(), [&](const auto& j) { return j.get() == raw; });
            if (it == active.end()) continue;
            std::shared_ptr<WebJob> job = *it;
            long code = 0;
            curl.easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &code);
            job->code = static_cast<int>(code);

            if (rc != CURLE_OK) {
                if (job->cancelled) {
                    Fail(*job, "Request cancelled");
                } else if (job->body.Oversize() || rc == CURLE_FILESIZE_EXCEEDED) {
                    Fail(*job, "the body is larger than " + std::to_string(job->def.maxBodyBytes) + " bytes");
                } else {
                    Fail(*job, job->errorText[0] ? std::string(job->errorText) : curl.easy_strerror(rc));
                }
                finish(job);
                continue;
            }

            char* location = nullptr;
            curl.easy_getinfo(easy, CURLINFO_REDIRECT_URL, &location);
            if (code >= 300 && code < 400 && location) {
                // Copied because the text belongs to the easy handle, which is about to be set up
                // again.
                const std::string target = location;
                // The third redirect is still followed; a fourth finds the count at 3 and fails.
                if (job->redirects >= kMaxRedirects) {
                    Fail(*job, "too many redirects (at most " + std::to_string(kMaxRedirects) + ")");
                } else if (std::string problem = CheckAsCurlReadsIt(curl, target, job->allowLoopbackHttp); !problem.empty()) {
                    Fail(*job, "Refused redirect to " + target + ": " + problem);
                } else if (RemainingMs(*job) <= 0) {
                    Fail(*job, "timed out during redirects");
                } else {
                    ++job->redirects;
                    // A finished handle must be removed and added again to run once more. The
                    // redirect's own body and headers are dropped so they do not mix with the
                    // final reply.
                    curl.multi_remove_handle(multi, easy);
                    job->body.Clear();
                    job->headers.clear();
                    job->reason.clear();
                    PrepareTransfer(curl, *job, target);
                    if (curl.multi_add_handle(multi, easy) == CURLM_OK) continue;
                    Fail(*job, "could not follow the redirect");
                }
                finish(job);
                continue;
            }

            char* effective = nullptr;
            curl.easy_getinfo(easy, CURLINFO_EFFECTIVE_URL, &effective);
            if (effective) job->finalUrl = effective;
            if (code >= 400) {
                job->result = WebResult::HttpError;
                job->error = "HTTP " + std::to_string(code) + (job->reason.empty() ? "" : " " + job->reason);
            } else {
                job->result = WebResult::Success;
            }
            finish(job);
        }
        // Sleeps until a socket is ready, a wake-up comes from Get or Stop, or 100 ms pass;
        // without it the loop would spin.
        curl.multi_poll(multi, nullptr, 0, 100, nullptr);
    }

    // Reached on Stop: these jobs are freed without being published, and this must happen before
    // Stop releases the multi handle.
    for (const std::shared_ptr<WebJob>& job : active) FreeTransfer(curl, multi, *job);
}

}  // namespace eng

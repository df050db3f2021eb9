#pragma once
// One HTTP GET: made by WebClient::Get, run on the web worker thread, completed on the main thread at
// the Begin phase of a later frame. Held by a shared_ptr so routines can `co_yield Wait::For(request)`.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/AsyncOperation.h"
#include "engine/core/Delegate.h"
#include "engine/platform/HttpBody.h"

namespace eng {

namespace detail {
struct WebJob;
}

struct WebRequestDef {
    std::string url;
    std::vector<HttpHeader> headers;      // sent as given ("User-Agent" among them)
    float connectTimeout = 10;            // seconds, real time
    float timeout = 30;                   // seconds, real time, the whole transfer with its redirects
    std::size_t maxBodyBytes = 4u << 20;  // a longer body aborts the transfer with an error
};

enum class WebResult { InProgress, Success, NetworkError, HttpError, Cancelled };

class WebRequest : public IAsyncOperation {
public:
    WebRequest(WebRequestDef def, std::shared_ptr<detail::WebJob> job);
    ~WebRequest() override;

    const std::string& Url() const { return def_.url; }
    bool IsDone() const override { return result_ != WebResult::InProgress; }
    WebResult Result() const { return result_; }
    // A transport failure: refused address, no connection, time-out, body over the cap, redirect refused.
    bool IsNetworkError() const { return result_ == WebResult::NetworkError; }
    // The server answered with a status of 400 or more (the body is kept).
    bool IsHttpError() const { return result_ == WebResult::HttpError; }
    // Empty on success; otherwise what went wrong, for the log.
    const std::string& Error() const { return error_; }
    // The last reply's status; 0 when there was none.
    int ResponseCode() const { return responseCode_; }
    const std::vector<std::uint8_t>& Bytes() const { return body_; }
    // The body as UTF-8 text (invalid sequences replaced), decoded on first use.
    const std::string& Text() const;
    // The last reply's header of that name (any case), when it came.
    std::optional<std::string> ResponseHeader(std::string_view name) const;
    // The address the body came from, after redirects.
    const std::string& FinalUrl() const { return finalUrl_; }

    // Called once on the main thread when the request completes (not after Cancel). Game code: it is
    // guarded, and skipped when its target object died. Set it before the next frame.
    Delegate<WebRequest&> completed;

    // Stops the transfer. The request is done at once (Cancelled) and its callback is dropped.
    void Cancel();

private:
    friend class WebClient;
    WebRequestDef def_;
    std::shared_ptr<detail::WebJob> job_;
    WebResult result_ = WebResult::InProgress;
    std::string error_;
    int responseCode_ = 0;
    std::vector<std::uint8_t> body_;
    std::vector<HttpHeader> headers_;
    std::string finalUrl_;
    mutable std::optional<std::string> text_;
};

}  // namespace eng

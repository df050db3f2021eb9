/*
 * Holds the main thread's side of one GET, whose reply WebClient fills in at delivery.
 * Cancellation reaches the worker through the flag in the shared job; delivery resets job_, so
 * destroying a completed request signals nothing.
 */
#include "engine/platform/WebRequest.h"

#include "engine/platform/detail/WebJob.h"

namespace eng {

WebRequest::WebRequest(WebRequestDef def, std::shared_ptr<detail::WebJob> job)
    : def_(std::move(def)), job_(std::move(job)) {}

WebRequest::~WebRequest() {
    // Nobody can read the reply any more: let the worker drop the transfer.
    if (job_) job_->cancelled = true;
}

const std::string& WebRequest::Text() const {
    if (!text_) text_ = DecodeUtf8Lenient(body_);
    return *text_;
}

std::optional<std::string> WebRequest::ResponseHeader(std::string_view name) const {
    for (const HttpHeader& h : headers_)
        if (HeaderNameEquals(h.name, name)) return h.value;
    return std::nullopt;
}

void WebRequest::Cancel() {
    if (IsDone()) return;
    if (job_) job_->cancelled = true;
    result_ = WebResult::Cancelled;
    error_ = "Request cancelled";
    completed = {};
}

}  // namespace eng

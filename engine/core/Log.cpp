#include "engine/core/Log.h"

#include <cstdio>
#include <memory>
#include <mutex>
#include <thread>

namespace eng {
namespace {

struct Subscription {
    Log::SubscriptionId id = 0;  // 0 once unsubscribed while messages were being delivered
    // Held apart, so that a subscription made while a subscriber runs never moves the one running.
    std::unique_ptr<Log::Subscriber> call;
};

struct LogState {
    std::mutex mutex;  // guards console output and the pending queue
    bool console = true;
    std::thread::id mainThread = std::this_thread::get_id();
    std::vector<Subscription> subscribers;
    std::vector<LogMessage> pending;
    Log::SubscriptionId nextId = 1;
    int delivering = 0;
    bool unsubscribed = false;  // a subscription ended during a delivery: swept after it
    // The main thread's message, its texts written over line after line: a line logged in steady play
    // allocates nothing once the longest line so far has been seen.
    LogMessage scratch;

    LogState() {
        // Room for the lines a game logs (names, counts, a clip): a longer one grows it once.
        scratch.text.reserve(256);
        scratch.tag.reserve(32);
    }
};

LogState& State() {
    static LogState state;
    return state;
}

void ToConsole(const LogMessage& m) {
    const char* level = "";
    switch (m.type) {
        case LogType::Log: level = ""; break;
        case LogType::Warning: level = "warning: "; break;
        case LogType::Error: level = "error: "; break;
        case LogType::Assert: level = "assert: "; break;
        case LogType::Exception: level = "exception: "; break;
    }
    if (m.tag.empty())
        std::fprintf(stderr, "%s%s\n", level, m.text.c_str());
    else
        std::fprintf(stderr, "%s[%s] %s\n", level, m.tag.c_str(), m.text.c_str());
    if (!m.stack.empty()) std::fprintf(stderr, "%s\n", m.stack.c_str());
}

void Deliver(const LogMessage& m) {
    LogState& s = State();
    // A subscriber may subscribe or unsubscribe while we walk: those added wait for the next message,
    // those removed are skipped and swept once no delivery runs.
    const std::size_t count = s.subscribers.size();
    ++s.delivering;
    for (std::size_t i = 0; i < count; ++i) {
        if (s.subscribers[i].id == 0) continue;
        Log::Subscriber* call = s.subscribers[i].call.get();
        try {
            (*call)(m);
        } catch (...) {
            // A failing log subscriber must not take logging down with it.
        }
    }
    if (--s.delivering == 0 && s.unsubscribed) {
        s.unsubscribed = false;
        std::erase_if(s.subscribers, [](const Subscription& sub) { return sub.id == 0; });
    }
}

// A line of the main thread outside any delivery goes out in the reused message; others (another
// thread's, one logged by a subscriber) in a message of their own.
void WriteText(LogType type, std::string_view text, std::string_view stack, std::string_view tag) {
    LogState& s = State();
    if (std::this_thread::get_id() != s.mainThread || s.delivering > 0) {
        Log::Write({type, std::string(text), std::string(stack), std::string(tag)});
        return;
    }
    LogMessage& m = s.scratch;
    m.type = type;
    m.text.assign(text);
    m.stack.assign(stack);
    m.tag.assign(tag);
    {
        std::lock_guard lock(s.mutex);
        if (s.console) ToConsole(m);
    }
    Deliver(m);
}

}  // namespace

const char* LogTypeName(LogType type) {
    switch (type) {
        case LogType::Log: return "Log";
        case LogType::Warning: return "Warning";
        case LogType::Error: return "Error";
        case LogType::Assert: return "Assert";
        case LogType::Exception: return "Exception";
    }
    return "Log";
}

void Log::Write(LogMessage message) {
    LogState& s = State();
    const bool main = std::this_thread::get_id() == s.mainThread;
    {
        std::lock_guard lock(s.mutex);
        if (s.console) ToConsole(message);
        if (!main) {
            s.pending.push_back(std::move(message));
            return;
        }
    }
    Deliver(message);
}

void Log::Info(std::string_view text, std::string_view tag) {
    WriteText(LogType::Log, text, {}, tag);
}
void Log::Warning(std::string_view text, std::string_view tag) {
    WriteText(LogType::Warning, text, {}, tag);
}
void Log::Error(std::string_view text, std::string_view tag) {
    WriteText(LogType::Error, text, {}, tag);
}
void Log::Exception(std::string_view text, std::string_view stack, std::string_view tag) {
    WriteText(LogType::Exception, text, stack, tag);
}

Log::SubscriptionId Log::Subscribe(Subscriber subscriber) {
    LogState& s = State();
    const SubscriptionId id = s.nextId++;
    s.subscribers.push_back({id, std::make_unique<Subscriber>(std::move(subscriber))});
    return id;
}

void Log::Unsubscribe(SubscriptionId id) {
    LogState& s = State();
    for (Subscription& sub : s.subscribers) {
        if (sub.id != id) continue;
        if (s.delivering > 0) {
            // Its call may be the one running: it stays until the delivery is over.
            sub.id = 0;
            s.unsubscribed = true;
        } else {
            std::erase_if(s.subscribers, [id](const Subscription& other) { return other.id == id; });
        }
        return;
    }
}

void Log::SetConsoleEnabled(bool enabled) {
    std::lock_guard lock(State().mutex);
    State().console = enabled;
}

bool Log::ConsoleEnabled() {
    std::lock_guard lock(State().mutex);
    return State().console;
}

void Log::SetMainThread() { State().mainThread = std::this_thread::get_id(); }

bool Log::IsMainThread() { return std::this_thread::get_id() == State().mainThread; }

void Log::DeliverPending() {
    LogState& s = State();
    std::vector<LogMessage> batch;
    {
        std::lock_guard lock(s.mutex);
        if (s.pending.empty()) return;
        batch.swap(s.pending);
    }
    for (const LogMessage& m : batch) Deliver(m);
}

LogCapture::LogCapture() {
    id_ = Log::Subscribe([this](const LogMessage& m) { messages_.push_back(m); });
}

LogCapture::~LogCapture() { Log::Unsubscribe(id_); }

bool LogCapture::Contains(std::string_view text) const { return Count(text) > 0; }

bool LogCapture::ContainsExact(std::string_view text) const {
    for (const auto& m : messages_)
        if (m.text == text) return true;
    return false;
}

std::size_t LogCapture::Count(std::string_view text) const {
    std::size_t n = 0;
    for (const auto& m : messages_)
        if (m.text.find(text) != std::string::npos) ++n;
    return n;
}

std::size_t LogCapture::CountOfType(LogType type) const {
    std::size_t n = 0;
    for (const auto& m : messages_)
        if (m.type == type) ++n;
    return n;
}

std::vector<LogMessage> LogCapture::UnexpectedErrors() const {
    std::vector<LogMessage> out;
    for (const auto& m : messages_) {
        if (m.type == LogType::Log || m.type == LogType::Warning) continue;
        bool expected = false;
        for (const auto& e : expected_)
            if (m.text.find(e) != std::string::npos) expected = true;
        if (!expected) out.push_back(m);
    }
    return out;
}

std::string LogCapture::Dump() const {
    std::string out;
    for (const auto& m : messages_) {
        out += LogTypeName(m.type);
        out += ": ";
        out += m.text;
        out += '\n';
    }
    return out;
}

}  // namespace eng

#pragma once
// The log stream. Messages go to the console at once and to subscribers on the main thread;
// a message logged on another thread reaches subscribers at the next frame's start.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

enum class LogType { Log, Warning, Error, Assert, Exception };

const char* LogTypeName(LogType type);

struct LogMessage {
    LogType type = LogType::Log;
    std::string text;   // the condition text, with the area's own prefix if it has one
    std::string stack;  // stack text; may be empty
    std::string tag;    // optional area tag
};

class Log {
public:
    using Subscriber = std::function<void(const LogMessage&)>;
    using SubscriptionId = std::uint64_t;

    static void Write(LogMessage message);
    static void Info(std::string_view text, std::string_view tag = {});
    static void Warning(std::string_view text, std::string_view tag = {});
    static void Error(std::string_view text, std::string_view tag = {});
    static void Exception(std::string_view text, std::string_view stack = {}, std::string_view tag = {});

    static SubscriptionId Subscribe(Subscriber subscriber);
    static void Unsubscribe(SubscriptionId id);

    // Console output (stderr). On by default; tests switch it off and capture instead.
    static void SetConsoleEnabled(bool enabled);
    static bool ConsoleEnabled();
    // Marks the calling thread as the main thread (the engine does this when it is made).
    static void SetMainThread();
    static bool IsMainThread();
    // Hands messages logged on other threads to subscribers. Called by the frame loop.
    static void DeliverPending();
};

// Collects every message while it lives. For tests: assert on lines, and fail on errors nobody expected.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogMessage>& Messages() const { return messages_; }
    bool Contains(std::string_view text) const;           // some message contains the text
    bool ContainsExact(std::string_view text) const;      // some message is exactly the text
    std::size_t Count(std::string_view text) const;       // messages containing the text
    std::size_t CountOfType(LogType type) const;
    // Errors, assertions and exceptions, except those containing one of the expected texts.
    std::vector<LogMessage> UnexpectedErrors() const;
    void Expect(std::string text) { expected_.push_back(std::move(text)); }
    void Clear() { messages_.clear(); }
    std::string Dump() const;

private:
    Log::SubscriptionId id_;
    std::vector<LogMessage> messages_;
    std::vector<std::string> expected_;
};

}  // namespace eng

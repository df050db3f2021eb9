#pragma once
// A real HTTP server on 127.0.0.1 with an ephemeral port, run on its own threads for the length of
// one test. Handlers are cpp-httplib handlers; slow handlers should wait on Released() so that the
// fixture ends quickly.
#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include <httplib.h>

namespace eng::testing {

class LoopbackServer {
public:
    LoopbackServer() {
        // One request per connection, so that stopping never waits for an idle keep-alive connection.
        server.set_keep_alive_max_count(1);
        server.set_read_timeout(1, 0);
        port_ = server.bind_to_any_port("127.0.0.1");
        // Bound and listening: connections wait in the backlog until the accept loop runs.
        thread_ = std::thread([this] { server.listen_after_bind(); });
        // stop() only reaches an accept loop that runs, so the fixture waits for it.
        while (port_ > 0 && !server.is_running()) std::this_thread::yield();
    }
    ~LoopbackServer() {
        released_ = true;
        server.stop();
        if (thread_.joinable()) thread_.join();
    }
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    int Port() const { return port_; }
    std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }

    // For slow handlers: waits up to `seconds` or until the test ends.
    void Hold(double seconds) const {
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!released_ && std::chrono::steady_clock::now() < end)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }

    httplib::Server server;

private:
    int port_ = -1;
    std::atomic<bool> released_{false};
    std::thread thread_;
};

}  // namespace eng::testing

/*
 * Drives the web client end to end against a real HTTP server on this machine. A request is
 * started on the main thread, a worker does the transfer, and the result and the callback are
 * delivered on the main thread in a later frame, so the tests alternate between waiting for the
 * worker and stepping the engine. Addresses, headers and redirects are checked by rules that
 * refuse a request with a network error. The settings of the shared client must be changed before
 * the request they are meant for.
 */
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <thread>

#include "engine/platform/PlatformServices.h"
#include "engine/platform/WebAddress.h"
#include "engine/scene/GameObject.h"
#include "support/EngineTest.h"
#include "LoopbackServer.h"

namespace {

using eng::WebRequest;
using eng::WebResult;

const char* kAgent = "Mozilla/5.0 (Windows; U; WindowsNT 5.1; en-US; rv1.8.1.6) Gecko/20070725 Firefox/2.0.0.6";

class WebClientTest : public EngineTest {
protected:
    WebClientTest() { eng::Web().settings.allowLoopbackHttp = true; }

    // Steps frames until the request is done, waiting for the worker between frames (real network).
    void Finish(const std::shared_ptr<WebRequest>& r) {
        // WaitForWorker alone never completes a request; the step after it delivers the result.
        // The limit of 200 frames turns a hang into a failure. The assertion below leaves only
        // this helper, so the calling test goes on after it.
        for (int i = 0; i < 200 && !r->IsDone(); ++i) {
            eng::Web().WaitForWorker(5.0);
            h.Step();
        }
        ASSERT_TRUE(r->IsDone()) << r->Url();
    }

    // The definition is taken by value, so the caller's copy keeps its own address and can be used
    // again.
    std::shared_ptr<WebRequest> Get(const std::string& path, eng::WebRequestDef def = {}) {
        def.url = server.Url(path);
        return eng::Web().Get(std::move(def));
    }

    // Destroyed before the engine in the base class: handlers still held are released first, and
    // the server's thread is joined.
    eng::testing::LoopbackServer server;
};

TEST(WebAddressRules, OnlyHttpsOrLoopbackHttpUnderTheTestSwitch) {
    eng::testing::Harness h;
    eng::WebClient& web = eng::Web();
    struct Case {
        const char* url;
        bool allowedNormally, allowedWithSwitch;
    };
    const Case cases[] = {
        {"https://play.example.com/store/apps/details?id=a.b", true, true},
        {"HTTPS://EXAMPLE.COM/", true, true},
        {"https://127.0.0.1:8443/", true, true},
        {"http://example.com/", false, false},
        {"http://127.0.0.1:8080/x", false, true},
        {"http://localhost/", false, true},
        {"http://[::1]:9/", false, true},
        {"http://127.0.0.1.example.com/", false, false},
        {"http://127.0.0.1@example.com/", false, false},  // user info, the host is example.com
        {"ftp://example.com/file", false, false},
        {"file:///etc/passwd", false, false},
        {"javascript:alert(1)", false, false},
        {"https://exa mple.com/", false, false},
        {"https://example.com/\r\nHost: x", false, false},
        {"", false, false},
        {"/relative/path", false, false},
        {"https://xn--80ak6aa92e.com/", true, true},
        {"https://\xD0\xB0pple.com/", false, false},  // a Cyrillic letter that looks Latin
        // Where address readers differ, refused, so that the host checked is the host fetched.
        {"https://user@example.com:443/", true, true},
        {"http://a@b@127.0.0.1/", false, false},
        {"http://example.com\\@127.0.0.1/", false, false},
        {"http://127.0.0.1%2eexample.com/", false, false},
        {"http://[::1%25eth0]/", false, false},
        {"https://example.com:65536/", false, false},
        {"https://example.com:4a/", false, false},
        {"https:example.com", false, false},
        {"https://", false, false},
        {"https://:443/", false, false},
    };
    for (const Case& c : cases) {
        web.settings.allowLoopbackHttp = false;
        // CheckUrl returns the reason for a refusal, so an empty text means the address is
        // allowed.
        EXPECT_EQ(web.CheckUrl(c.url).empty(), c.allowedNormally) << c.url;
        web.settings.allowLoopbackHttp = true;
        EXPECT_EQ(web.CheckUrl(c.url).empty(), c.allowedWithSwitch) << c.url;
    }
}

// libcurl and its few dozen libraries are mapped by the first request that passes the address rules,
// not at the start; without the library every request fails cleanly and the reason is logged once.
TEST_F(WebClientTest, TheLibraryLoadsWithTheFirstRequestThatMayBeMade) {
    // RTLD_NOLOAD gives a handle only if the library is already mapped, so asking does not load
    // it. A handle that is returned adds a reference and has to be closed again.
    const auto curlMapped = [] {
        void* handle = ::dlopen(eng::WebSettings{}.library.c_str(), RTLD_NOW | RTLD_NOLOAD);
        if (handle) ::dlclose(handle);
        return handle != nullptr;
    };
    h.Step();
    auto refused = eng::Web().Get("ftp://example.com/");
    h.Step();
    EXPECT_TRUE(refused->IsNetworkError());
    // This needs a process in which nothing has loaded the library before, because the check looks
    // at the whole process and not at this client.
    EXPECT_FALSE(curlMapped());

    server.server.Get("/n", [](const httplib::Request&, httplib::Response& res) { res.set_content("ok", "text/plain"); });
    auto r = Get("/n");
    Finish(r);
    EXPECT_EQ(r->Result(), WebResult::Success) << r->Error();
    EXPECT_TRUE(curlMapped());
}

TEST_F(WebClientTest, WithoutTheLibraryRequestsFailCleanlyAndTheReasonIsLoggedOnce) {
    // Set before the first request, since that is when the library is opened.
    eng::Web().settings.library = "libquillo-no-such-curl.so.4";
    h.ExpectError("WebClient: web requests are unavailable: cannot load libquillo-no-such-curl.so.4");
    auto first = Get("/a");
    auto second = Get("/b");
    // Even a library that cannot be loaded is not reported inside the call; both requests fail in
    // the next frame.
    EXPECT_FALSE(first->IsDone());
    h.Step();
    for (const auto& r : {first, second}) {
        ASSERT_TRUE(r->IsDone());
        EXPECT_TRUE(r->IsNetworkError());
        EXPECT_NE(r->Error().find("cannot load libquillo-no-such-curl.so.4"), std::string::npos) << r->Error();
    }
    EXPECT_EQ(h.log().Count("web requests are unavailable"), 1u);
    EXPECT_EQ(eng::Web().InFlight(), 0u);
}

TEST(WebAddressRules, ValuesArePercentEncodedForAnAddress) {
    EXPECT_EQ(eng::EscapeUrlComponent("com.quillo.kids_game-1~"), "com.quillo.kids_game-1~");
    // Letters, digits and the marks - _ . ~ stay as they are; every other byte becomes % and two
    // upper-case hex digits. The work is done on bytes, so the two-byte Cyrillic letter below
    // becomes %D0%9C, and a % sign itself becomes %25.
    EXPECT_EQ(eng::EscapeUrlComponent("a b&c=d/e?f#g"), "a%20b%26c%3Dd%2Fe%3Ff%23g");
    EXPECT_EQ(eng::EscapeUrlComponent("\xD0\x9C%"), "%D0%9C%25");
    EXPECT_EQ(eng::EscapeUrlComponent(""), "");
}

TEST_F(WebClientTest, RefusedRequestsFailAtTheNextFrameNotInsideTheCall) {
    // Takes back what the fixture's constructor allowed, so that the server's own address is
    // refused.
    eng::Web().settings.allowLoopbackHttp = false;
    int calls = 0;
    auto plain = Get("/never");
    // The callback can be attached after Get because a refusal waits for the next frame. If it
    // were reported inside the call, this callback would come too late.
    plain->completed = [&](WebRequest& r) {
        ++calls;
        EXPECT_TRUE(r.IsNetworkError());
    };
    // The address passes the rules, so the header is what gets this request refused, and the error
    // names it.
    auto smuggled = eng::Web().Get("https://example.com/", {{"User-Agent", "x\r\nHost: elsewhere"}});
    EXPECT_FALSE(plain->IsDone());
    EXPECT_EQ(calls, 0);
    h.Step();
    ASSERT_TRUE(plain->IsDone());
    EXPECT_EQ(calls, 1);
    EXPECT_NE(plain->Error().find("only https"), std::string::npos) << plain->Error();
    ASSERT_TRUE(smuggled->IsDone());
    EXPECT_TRUE(smuggled->IsNetworkError());
    EXPECT_NE(smuggled->Error().find("User-Agent"), std::string::npos);

    // Another thread may not make requests: refused at once, nothing in flight.
    std::shared_ptr<WebRequest> offThread;
    // Unlike a refusal on the main thread, this one is complete as soon as Get returns and waits
    // for no frame.
    std::thread([&] { offThread = eng::Web().Get("https://example.com/"); }).join();
    ASSERT_TRUE(offThread->IsDone());
    EXPECT_TRUE(offThread->IsNetworkError());
    EXPECT_EQ(eng::Web().InFlight(), 0u);
    h.ExpectError("off the main thread");
    h.Step();
}

TEST_F(WebClientTest, SuccessDeliversBodyHeadersAndSendsTheUserAgent) {
    std::string agentSeen;
    // Runs on a thread of the server. The variable is read only after the reply has arrived, when
    // the handler is done with it.
    server.server.Get("/page", [&](const httplib::Request& req, httplib::Response& res) {
        agentSeen = req.get_header_value("User-Agent");
        res.set_header("X-Store", "one");
        res.set_content("caf\xC3\xA9 \xFF", "text/html");
    });
    eng::WebRequestDef def;
    def.headers = {{"User-Agent", kAgent}};
    auto r = Get("/page", def);

    std::thread::id callbackThread;
    std::uint64_t callbackFrame = 0;
    r->completed = [&](WebRequest& done) {
        callbackThread = std::this_thread::get_id();
        callbackFrame = h.engine().Time().FrameCount();
        EXPECT_TRUE(done.IsDone());
    };
    // Compared with the frame of the callback, to show that delivery came in a later frame than
    // the request.
    const std::uint64_t sentIn = h.engine().Time().FrameCount();
    // The reply is complete on the worker before the next frame, yet nothing is delivered before it.
    ASSERT_TRUE(eng::Web().WaitForWorker(5.0));
    EXPECT_FALSE(r->IsDone());
    h.Step();
    ASSERT_TRUE(r->IsDone());
    // The callback ran on the test's own thread and not on the worker that made the transfer.
    EXPECT_EQ(callbackThread, std::this_thread::get_id());
    EXPECT_GT(callbackFrame, sentIn);

    EXPECT_EQ(agentSeen, kAgent);
    EXPECT_EQ(r->Result(), WebResult::Success);
    EXPECT_EQ(r->ResponseCode(), 200);
    EXPECT_TRUE(r->Error().empty());
    // Bytes are kept raw: c, a, f, two for the accented letter, a space and FF make 7. Text
    // decodes them leniently, so FF turns into the three bytes of U+FFFD.
    EXPECT_EQ(r->Bytes().size(), 7u);
    EXPECT_EQ(r->Text(), "caf\xC3\xA9 \xEF\xBF\xBD");
    // Sent as "X-Store": header names are matched without regard to case.
    EXPECT_EQ(r->ResponseHeader("x-store").value_or(""), "one");
    EXPECT_EQ(eng::Web().InFlight(), 0u);
}

TEST_F(WebClientTest, HttpErrorKeepsCodeAndBodyApartFromNetworkErrors) {
    server.server.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
        res.status = 404;
        res.set_content("no such page", "text/plain");
    });
    auto r = Get("/missing");
    Finish(r);
    EXPECT_TRUE(r->IsHttpError());
    EXPECT_FALSE(r->IsNetworkError());
    EXPECT_EQ(r->ResponseCode(), 404);
    EXPECT_EQ(r->Error(), "HTTP 404 Not Found");
    EXPECT_EQ(r->Text(), "no such page");

    // Nobody listens on a port of a server that is gone.
    int port = 0;
    {
        // A server that is started and ended gives a port number that was free a moment ago.
        // Port() must be read inside the scope.
        eng::testing::LoopbackServer closed;
        port = closed.Port();
    }
    auto refused = eng::Web().Get("http://127.0.0.1:" + std::to_string(port) + "/");
    Finish(refused);
    EXPECT_TRUE(refused->IsNetworkError());
    // No reply came at all, so the code stays 0, while an HTTP error carries the server's code.
    EXPECT_EQ(refused->ResponseCode(), 0);
    EXPECT_FALSE(refused->Error().empty());
}

TEST_F(WebClientTest, SlowServerTimesOut) {
    server.server.Get("/slow", [&](const httplib::Request&, httplib::Response& res) {
        // Far longer than the timeout of 0.3 seconds, yet the test does not last 5 seconds,
        // because the server's destructor releases the wait.
        server.Hold(5.0);
        res.set_content("late", "text/plain");
    });
    eng::WebRequestDef def;
    def.timeout = 0.3f;
    auto r = Get("/slow", def);
    Finish(r);
    EXPECT_TRUE(r->IsNetworkError());
    // Without its first letter, the text matches both "Timed out" and "timed out".
    EXPECT_NE(r->Error().find("imed out"), std::string::npos) << r->Error();
    EXPECT_TRUE(r->Bytes().empty());
}

TEST_F(WebClientTest, OversizeBodyIsRefusedWithOrWithoutALength) {
    const std::string big(5000, 'x');
    server.server.Get("/sized", [&](const httplib::Request&, httplib::Response& res) {
        res.set_content(big, "text/plain");
    });
    server.server.Get("/chunked", [&](const httplib::Request&, httplib::Response& res) {
        // A chunked reply announces no length, so the client can only find out by counting. The
        // offset is what has been sent so far: pieces of 500 bytes go out until it reaches 5000,
        // and the third piece already passes the cap of 1000.
        res.set_chunked_content_provider("text/plain", [&](std::size_t offset, httplib::DataSink& sink) {
            if (offset < big.size()) {
                sink.write(big.data() + offset, 500);
            } else {
                sink.done();
            }
            return true;
        });
    });
    for (const char* path : {"/sized", "/chunked"}) {
        eng::WebRequestDef def;
        def.maxBodyBytes = 1000;
        auto r = Get(path, def);
        Finish(r);
        EXPECT_TRUE(r->IsNetworkError()) << path;
        EXPECT_NE(r->Error().find("larger than 1000 bytes"), std::string::npos) << path << ": " << r->Error();
        EXPECT_LE(r->Bytes().size(), 1000u);
    }
    // The same 5000 bytes arrive whole here, so it was the cap that stopped them and not the
    // server.
    auto fits = Get("/sized");  // the default cap is far above
    Finish(fits);
    EXPECT_EQ(fits->Bytes().size(), big.size());
}

TEST_F(WebClientTest, RedirectsAreCountedAndEveryHopPassesTheAddressRules) {
    // The number in the path is how many redirects are left: /hop/3 leads to 2, 1 and 0, which
    // makes three redirects before the page.
    server.server.Get(R"(/hop/(\d+))", [&](const httplib::Request& req, httplib::Response& res) {
        const int left = std::stoi(req.matches[1]);
        if (left == 0) {
            res.set_content("arrived", "text/plain");
        } else {
            res.set_redirect("/hop/" + std::to_string(left - 1));
        }
    });
    server.server.Get("/to-plain", [](const httplib::Request&, httplib::Response& res) {
        res.set_redirect("http://example.com/landing");
    });

    auto three = Get("/hop/3");
    Finish(three);
    EXPECT_EQ(three->Result(), WebResult::Success) << three->Error();
    EXPECT_EQ(three->Text(), "arrived");
    EXPECT_EQ(three->FinalUrl(), server.Url("/hop/0"));

    // One redirect more than the chain that just succeeded, so the limit lies at three.
    auto four = Get("/hop/4");
    Finish(four);
    EXPECT_TRUE(four->IsNetworkError());
    EXPECT_NE(four->Error().find("too many redirects"), std::string::npos) << four->Error();

    // The first address is allowed as loopback, but its target is plain http to another host. The
    // rules are applied again to the new address, and the error quotes it.
    auto plain = Get("/to-plain");
    Finish(plain);
    EXPECT_TRUE(plain->IsNetworkError());
    EXPECT_NE(plain->Error().find("Refused redirect to http://example.com/landing"), std::string::npos)
        << plain->Error();
}

TEST_F(WebClientTest, CancelEndsTheRequestAtOnceAndDropsTheCallback) {
    server.server.Get("/slow", [&](const httplib::Request&, httplib::Response& res) {
        server.Hold(0.2);
        res.set_content("late", "text/plain");
    });
    bool called = false;
    auto r = Get("/slow");
    r->completed = [&](WebRequest&) { called = true; };
    h.Step();
    // Cancel settles the request inside the call, without waiting for a frame or for the worker.
    r->Cancel();
    EXPECT_TRUE(r->IsDone());
    EXPECT_EQ(r->Result(), WebResult::Cancelled);
    // The transfer may still be counted as in flight after the cancel. The loop drains it, to show
    // that its late end neither calls the callback nor changes the result.
    for (int i = 0; i < 50 && eng::Web().InFlight() > 0; ++i) {
        eng::Web().WaitForWorker(5.0);
        h.Step();
    }
    EXPECT_EQ(eng::Web().InFlight(), 0u);
    EXPECT_FALSE(called);
    EXPECT_EQ(r->Result(), WebResult::Cancelled);
}

// An empty component, needed because a routine is started on a component.
class Host : public eng::Component {};

// The address is taken by value, because the routine goes on over later frames when the caller's
// text is gone. The log is only pointed to, so it must outlive the routine.
eng::Co FetchTwice(std::string url, std::vector<std::string>* log) {
    auto first = eng::Web().Get(url);
    // A request is itself an awaitable operation; the cast gives Wait the shared pointer type it
    // takes. The routine continues once the request is done, so its text can be read right away.
    co_yield eng::Wait::For(std::shared_ptr<const eng::IAsyncOperation>(first));
    log->push_back("first " + first->Text());
    auto second = eng::Web().Get(url);
    co_yield eng::Wait::For(std::shared_ptr<const eng::IAsyncOperation>(second));
    log->push_back("second " + std::to_string(second->ResponseCode()));
}

TEST_F(WebClientTest, RoutinesWaitForRequestsAndCallbacksThatThrowAreContained) {
    server.server.Get("/n", [](const httplib::Request&, httplib::Response& res) { res.set_content("ok", "text/plain"); });
    h.DefineScene("Empty", {{"objects", nlohmann::json::array()}});
    h.Start("Empty");
    h.Step();
    Host* host = eng::GameObject::Create("host")->AddComponent<Host>();
    std::vector<std::string> log;
    host->StartRoutine(FetchTwice(server.Url("/n"), &log));
    // The second request is not started until the first is delivered, so this takes several
    // frames.
    for (int i = 0; i < 100 && log.size() < 2; ++i) {
        eng::Web().WaitForWorker(5.0);
        h.Step();
    }
    EXPECT_EQ(log, (std::vector<std::string>{"first ok", "second 200"}));

    h.ExpectError("callback failed");
    auto r = Get("/n");
    bool second = false;
    // The exception must stop at the client: it is logged, and the callback of the other request
    // still has to run.
    r->completed = [](WebRequest&) { throw std::runtime_error("callback failed"); };
    auto other = Get("/n");
    other->completed = [&](WebRequest&) { second = true; };
    Finish(r);
    Finish(other);
    EXPECT_TRUE(second);
    EXPECT_TRUE(h.log().Contains("callback failed"));
}

}  // namespace

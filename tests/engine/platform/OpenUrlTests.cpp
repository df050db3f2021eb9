// Links in a development run go to xdg-open, a child process the game must not leave behind.
#include <gmock/gmock.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <thread>

#include "engine/platform/Application.h"

namespace {

namespace fs = std::filesystem;

// A stand-in xdg-open first on PATH that writes the link it was given.
class OpenUrlTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("open-url-" + std::to_string(getpid()));
        fs::create_directories(dir_);
        {
            // Each run writes its own temporary file (several may run at once), then counts itself.
            const std::string opened = (dir_ / "opened").string();
            std::ofstream script(dir_ / "xdg-open");
            script << "#!/bin/sh\nprintf '%s' \"$1\" > \"" << opened << ".$$.tmp\"\nmv \"" << opened << ".$$.tmp\" \""
                   << opened << "\"\necho run >> \"" << (dir_ / "runs").string() << "\"\n";
        }
        fs::permissions(dir_ / "xdg-open", fs::perms::owner_all);
        const char* path = std::getenv("PATH");
        oldPath_ = path ? path : "";
        setenv("PATH", (dir_.string() + ":" + oldPath_).c_str(), 1);
    }
    void TearDown() override {
        setenv("PATH", oldPath_.c_str(), 1);
        std::error_code ignored;  // a stand-in still running may be writing into the folder
        fs::remove_all(dir_, ignored);
    }
    // How many stand-ins have finished, waiting (a few seconds at most) for `expected` of them.
    int Runs(int expected) const {
        int runs = 0;
        for (int i = 0; i < 500; ++i) {
            std::ifstream in(dir_ / "runs");
            runs = 0;
            for (std::string line; std::getline(in, line);) ++runs;
            if (runs >= expected) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return runs;
    }
    // What the stand-in was given; it runs on its own, so this waits for it (a few seconds at most).
    std::string Opened() const {
        for (int i = 0; i < 500 && !fs::exists(dir_ / "opened"); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        std::ifstream in(dir_ / "opened");
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    fs::path dir_;
    std::string oldPath_;
};

TEST_F(OpenUrlTest, ADevelopmentRunOpensTheLinkAndLeavesNoChildBehind) {
    eng::Application app;
    app.facts.isDevelopment = true;
    for (int i = 0; i < 3; ++i) app.OpenUrl("https://example.org/policy");
    // Every child is already reaped: none running, none a zombie.
    EXPECT_EQ(waitpid(-1, nullptr, WNOHANG), -1);
    EXPECT_EQ(errno, ECHILD);
    EXPECT_EQ(Opened(), "https://example.org/policy");
    EXPECT_EQ(Runs(3), 3);
    EXPECT_EQ(app.openedUrls.size(), 3u);
}

TEST_F(OpenUrlTest, OnlyHttpLinksOfADevelopmentRunLeaveTheGame) {
    eng::Application shipped;
    shipped.OpenUrl("https://example.org/");
    eng::Application dev;
    dev.facts.isDevelopment = true;
    dev.OpenUrl("file:///etc/passwd");
    EXPECT_EQ(waitpid(-1, nullptr, WNOHANG), -1);
    EXPECT_FALSE(fs::exists(dir_ / "opened"));
    EXPECT_THAT(dev.openedUrls, ::testing::ElementsAre("file:///etc/passwd"));
    EXPECT_EQ(shipped.openedUrls.size(), 1u);
}

}  // namespace

// The desktop's sound output without a usable device: a null backend with SDL's reason, and nothing of
// the sound library's own on the console.
#include <gmock/gmock.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "engine/audio/SdlAudioBackend.h"

namespace {

// Whatever the calls write to file descriptor 2 while it lives, read by Text() afterwards.
class StderrCapture {
public:
    StderrCapture() : file_(std::tmpfile()), saved_(dup(2)) {
        std::fflush(stderr);
        dup2(fileno(file_), 2);
    }
    ~StderrCapture() { std::fclose(file_); }
    std::string Text() {
        std::fflush(stderr);
        dup2(saved_, 2);
        close(saved_);
        std::rewind(file_);
        std::string out;
        for (int c; (c = std::fgetc(file_)) != EOF;) out.push_back(static_cast<char>(c));
        return out;
    }

private:
    std::FILE* file_;
    int saved_;
};

TEST(SdlAudioBackend, AMissingAlsaDeviceFailsWithOneReasonAndNoConsoleOutput) {
    setenv("SDL_AUDIODRIVER", "alsa", 1);
    setenv("AUDIODEV", "quillo-no-such-pcm", 1);
    std::string error;
    std::unique_ptr<eng::SdlAudioBackend> backend;
    StderrCapture capture;
    backend = eng::SdlAudioBackend::Open({}, error);
    const std::string console = capture.Text();
    unsetenv("SDL_AUDIODRIVER");
    unsetenv("AUDIODEV");
    if (error.find("not available") != std::string::npos) GTEST_SKIP() << "SDL has no ALSA driver: " << error;
    EXPECT_EQ(backend, nullptr);
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(console, "");
}

}  // namespace

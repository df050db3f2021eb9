#include "Speech.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <sstream>

extern char** environ;

namespace sounds {
namespace {

std::uint32_t Le(const std::string& b, std::size_t at, int bytes) {
    std::uint32_t v = 0;
    for (int i = 0; i < bytes; ++i)
        v |= static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + i])) << (8 * i);
    return v;
}

}  // namespace

std::optional<Pcm> ReadWav(const std::string& b) {
    if (b.size() < 12 || b.compare(0, 4, "RIFF") != 0 || b.compare(8, 4, "WAVE") != 0) return std::nullopt;
    int channels = 0, bits = 0, format = 0, rate = 0;
    for (std::size_t at = 12; at + 8 <= b.size();) {
        const std::string id = b.substr(at, 4);
        // A writer that streams may leave the size of the last chunk unset: take what is there.
        std::size_t size = Le(b, at + 4, 4);
        at += 8;
        if (size > b.size() - at) size = b.size() - at;
        if (id == "fmt " && size >= 16) {
            format = static_cast<int>(Le(b, at, 2));
            channels = static_cast<int>(Le(b, at + 2, 2));
            rate = static_cast<int>(Le(b, at + 4, 4));
            bits = static_cast<int>(Le(b, at + 14, 2));
        } else if (id == "data") {
            if (format != 1 || bits != 16 || channels < 1 || rate <= 0) return std::nullopt;
            Pcm pcm;
            pcm.rate = rate;
            const std::size_t frames = size / (2 * static_cast<std::size_t>(channels));
            pcm.samples.resize(frames);
            for (std::size_t f = 0; f < frames; ++f) {
                double sum = 0;
                for (int c = 0; c < channels; ++c)
                    sum += static_cast<std::int16_t>(Le(b, at + 2 * (f * channels + c), 2)) / 32768.0;
                pcm.samples[f] = static_cast<float>(sum / channels);
            }
            return pcm;
        }
        at += size + (size & 1);
    }
    return std::nullopt;
}

std::vector<float> TrimSilence(const std::vector<float>& samples, int rate) {
    constexpr float kQuiet = 0.01f;
    std::size_t first = 0, last = samples.size();
    while (first < last && std::abs(samples[first]) < kQuiet) ++first;
    while (last > first && std::abs(samples[last - 1]) < kQuiet) --last;
    if (first == last) return {};
    const auto lead = static_cast<std::size_t>(rate / 50), tail = static_cast<std::size_t>(rate / 10);
    first = first > lead ? first - lead : 0;
    last = std::min(samples.size(), last + tail);
    return {samples.begin() + static_cast<std::ptrdiff_t>(first),
            samples.begin() + static_cast<std::ptrdiff_t>(last)};
}

SpeakResult Speak(const std::string& espeak, const std::vector<std::string>& voiceArgs,
                  const std::string& text, const std::filesystem::path& scratch) {
    SpeakResult result;
    if (espeak.empty()) {
        result.status = SpeakResult::Status::NoTool;
        return result;
    }
    std::vector<std::string> args{espeak};
    args.insert(args.end(), voiceArgs.begin(), voiceArgs.end());
    args.insert(args.end(), {"-w", scratch.string(), "--", text});
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, espeak.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        result.status = spawned == ENOENT ? SpeakResult::Status::NoTool : SpeakResult::Status::Failed;
        result.error = std::strerror(spawned);
        return result;
    }
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    std::ifstream in(scratch, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    in.close();
    std::filesystem::remove(scratch);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        result.error = "espeak-ng failed";
        return result;
    }
    auto pcm = ReadWav(bytes.str());
    if (!pcm) {
        result.error = "espeak-ng wrote no readable WAV file";
        return result;
    }
    pcm->samples = TrimSilence(pcm->samples, pcm->rate);
    if (pcm->samples.empty()) {
        result.error = "espeak-ng said nothing";
        return result;
    }
    result.pcm = std::move(*pcm);
    result.status = SpeakResult::Status::Spoken;
    return result;
}

}  // namespace sounds

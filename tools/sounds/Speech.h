#pragma once
// Voice lines spoken by espeak-ng: one run per line, its WAV read back, the silence around it trimmed.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace sounds {

struct Pcm {
    int rate = 0;
    std::vector<float> samples;  // mono, -1..1
};

// A 16-bit PCM WAV file (mono, or channels averaged). None when it is anything else.
std::optional<Pcm> ReadWav(const std::string& bytes);

// The samples without the quiet lead-in and tail, keeping a short margin so that no sound is cut.
std::vector<float> TrimSilence(const std::vector<float>& samples, int rate);

struct SpeakResult {
    enum class Status { Spoken, NoTool, Failed } status = Status::Failed;
    Pcm pcm;
    std::string error;
};

// Runs `espeak` (a path or a name on PATH) with `voiceArgs` to say `text`, through the file `scratch`.
SpeakResult Speak(const std::string& espeak, const std::vector<std::string>& voiceArgs,
                  const std::string& text, const std::filesystem::path& scratch);

}  // namespace sounds

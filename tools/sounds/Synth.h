#pragma once
// The placeholder sound synthesizer: effects and songs made from recipes of the sound tables, and the
// 16-bit mono WAV files the game loads. Everything is a pure function of the recipe (noise comes from a
// generator seeded by the clip's name), so the same table always gives byte-identical files.
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace sounds {

constexpr int kRate = 22050;

// A recipe that makes no sense; the message names the clip and the field.
struct RecipeError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// An effect: {"length": s, "loop": bool, "peak": 0..1, "layers": [layer, ...]}. A layer is one sound:
// "wave" (sine, triangle, square, saw, noise, pink, brown), "freq" (Hz, or [from, to] for a sweep),
// "start", "length", "gain", "attack", "release", "decay" (seconds), "tremolo" / "vibrato"
// ([rate Hz, depth 0..1 / cents]), "lowpass" / "highpass" (Hz), and "repeat" {"count", "every", "step"
// (semitones per repeat), "jitter" (seconds)}. A looping effect ends where it starts, without a click.
std::vector<float> RenderEffect(std::string_view name, const nlohmann::json& recipe, int rate = kRate);

// A song: {"tempo": beats per minute, "beats": n (default: the longest part), "parts": [part, ...]}. A part
// is {"instrument", "gain", "notes": "C5 E5/0.5 G5+C6/2 - ..."} (note or chord, "/" beats, "-" a rest, "|"
// ignored) or {"drums": "k.h.s.h.", "step": beats per letter, "gain"} (k kick, s snare, h hat, c clap,
// w wood block, t shaker, "." nothing). Parts repeat to fill the song, and the song loops seamlessly:
// what rings past its end sounds again at its start.
std::vector<float> RenderSong(std::string_view name, const nlohmann::json& song, int rate = kRate);

// "A4" = 440 Hz, "C#5", "Eb3"; a RecipeError otherwise.
double NoteFrequency(std::string_view note);

// The samples (-1..1) as a 16-bit PCM mono WAV file; rounding, no dither.
std::string WavBytes(const std::vector<float>& samples, int rate);

// Scales the samples so that the loudest one is at `peak`; silence stays silence.
void Normalize(std::vector<float>& samples, float peak);

// A seed from a clip name (FNV-1a), stable across builds and platforms.
std::uint64_t SeedOf(std::string_view name);

}  // namespace sounds

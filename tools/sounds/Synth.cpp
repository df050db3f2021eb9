#include "Synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace sounds {
namespace {

using nlohmann::json;
constexpr double kTwoPi = 2 * std::numbers::pi;

// splitmix64: small, fast and the same everywhere.
class Noise {
public:
    explicit Noise(std::uint64_t seed) : state_(seed) {}
    std::uint64_t Next() {
        std::uint64_t z = (state_ += 0x9e3779b97f4a7c15ull);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
        return z ^ (z >> 31);
    }
    // -1..1
    double White() { return static_cast<double>(Next() >> 11) * (2.0 / 9007199254740992.0) - 1.0; }

private:
    std::uint64_t state_;
};

enum class Wave { Sine, Triangle, Square, Saw, Noise, Pink, Brown };

Wave WaveOf(std::string_view clip, const std::string& name) {
    static const std::pair<const char*, Wave> kWaves[] = {
        {"sine", Wave::Sine},   {"triangle", Wave::Triangle}, {"square", Wave::Square}, {"saw", Wave::Saw},
        {"noise", Wave::Noise}, {"pink", Wave::Pink},         {"brown", Wave::Brown}};
    for (const auto& [n, w] : kWaves)
        if (name == n) return w;
    throw RecipeError(std::string(clip) + ": unknown wave '" + name + "'");
}

double Periodic(Wave w, double phase) {  // phase in cycles
    const double p = phase - std::floor(phase);
    switch (w) {
        case Wave::Sine:
            return std::sin(kTwoPi * p);
        case Wave::Triangle:
            return p < 0.5 ? 4 * p - 1 : 3 - 4 * p;
        case Wave::Square:
            return p < 0.5 ? 1 : -1;
        case Wave::Saw:
            return 2 * p - 1;
        default:
            return 0;
    }
}

// Coloured noise from white noise: pink by Paul Kellet's economy filter, brown by a leaky integrator.
class NoiseSource {
public:
    NoiseSource(Wave w, std::uint64_t seed) : wave_(w), noise_(seed) {}
    double Next() {
        const double white = noise_.White();
        if (wave_ == Wave::Pink) {
            b0_ = 0.99765 * b0_ + white * 0.0990460;
            b1_ = 0.96300 * b1_ + white * 0.2965164;
            b2_ = 0.57000 * b2_ + white * 1.0526913;
            return (b0_ + b1_ + b2_ + white * 0.1848) * 0.2;
        }
        if (wave_ == Wave::Brown) {
            b0_ = 0.995 * b0_ + white * 0.1;
            return b0_ * 3.0;
        }
        return white;
    }

private:
    Wave wave_;
    Noise noise_;
    double b0_ = 0, b1_ = 0, b2_ = 0;
};

// One-pole filters, enough to darken or thin a sound.
struct OnePole {
    double a = 1, state = 0;
    OnePole(double cutoff, int rate) {
        if (cutoff > 0) a = 1 - std::exp(-kTwoPi * cutoff / rate);
    }
    double Low(double x) { return state += a * (x - state); }
    double High(double x) { return x - Low(x); }
};

double Number(std::string_view clip, const json& j, const char* key, double fallback) {
    const auto it = j.find(key);
    if (it == j.end()) return fallback;
    if (!it->is_number()) throw RecipeError(std::string(clip) + ": '" + key + "' must be a number");
    return it->get<double>();
}

std::pair<double, double> Pair(std::string_view clip, const json& j, const char* key) {
    const auto it = j.find(key);
    if (it == j.end()) return {0, 0};
    if (it->is_array() && it->size() == 2 && (*it)[0].is_number() && (*it)[1].is_number())
        return {(*it)[0].get<double>(), (*it)[1].get<double>()};
    throw RecipeError(std::string(clip) + ": '" + key + "' must be [rate, depth]");
}

struct Layer {
    Wave wave = Wave::Sine;
    double f0 = 440, f1 = 440;
    double start = 0, length = 0, gain = 0.5;
    double attack = 0.002, release = 0.01, decay = 0;
    std::pair<double, double> tremolo, vibrato;
    double lowpass = 0, highpass = 0;
    int count = 1;
    double every = 0, step = 0, jitter = 0;
};

Layer ParseLayer(std::string_view clip, const json& j, double clipLength) {
    if (!j.is_object()) throw RecipeError(std::string(clip) + ": a layer must be an object");
    Layer l;
    l.wave = WaveOf(clip, j.value("wave", std::string("sine")));
    if (const auto f = j.find("freq"); f != j.end()) {
        if (f->is_number()) {
            l.f0 = l.f1 = f->get<double>();
        } else if (f->is_array() && f->size() == 2 && (*f)[0].is_number() && (*f)[1].is_number()) {
            l.f0 = (*f)[0].get<double>();
            l.f1 = (*f)[1].get<double>();
        } else {
            throw RecipeError(std::string(clip) + ": 'freq' must be Hz or [from, to]");
        }
    }
    l.start = Number(clip, j, "start", 0);
    l.length = Number(clip, j, "length", clipLength - l.start);
    l.gain = Number(clip, j, "gain", 0.5);
    l.attack = Number(clip, j, "attack", 0.002);
    l.release = Number(clip, j, "release", 0.01);
    l.decay = Number(clip, j, "decay", 0);
    l.tremolo = Pair(clip, j, "tremolo");
    l.vibrato = Pair(clip, j, "vibrato");
    l.lowpass = Number(clip, j, "lowpass", 0);
    l.highpass = Number(clip, j, "highpass", 0);
    if (const auto r = j.find("repeat"); r != j.end()) {
        l.count = static_cast<int>(Number(clip, *r, "count", 1));
        l.every = Number(clip, *r, "every", l.length);
        l.step = Number(clip, *r, "step", 0);
        l.jitter = Number(clip, *r, "jitter", 0);
    }
    if (!(l.f0 > 0 && l.f1 > 0) || !(l.length > 0) || l.start < 0 || l.count < 1 || l.count > 1000 ||
        l.attack < 0 || l.release < 0 || l.decay < 0)
        throw RecipeError(std::string(clip) + ": a layer needs positive frequencies and length");
    return l;
}

// Adds one sounding of a layer at `offset` seconds, `semitones` above its pitch.
void AddLayer(std::vector<float>& out, const Layer& l, double offset, double semitones, std::uint64_t seed,
              int rate) {
    const auto first = static_cast<std::int64_t>(std::llround(offset * rate));
    const auto n = static_cast<std::int64_t>(std::llround(l.length * rate));
    const double shift = std::pow(2.0, semitones / 12.0);
    const bool periodic = l.wave != Wave::Noise && l.wave != Wave::Pink && l.wave != Wave::Brown;
    NoiseSource noise(l.wave, seed);
    OnePole low(l.lowpass, rate), high(l.highpass, rate);
    double phase = 0;
    for (std::int64_t i = 0; i < n && first + i < static_cast<std::int64_t>(out.size()); ++i) {
        const double t = static_cast<double>(i) / rate;
        double x;
        if (periodic) {
            double f = l.f0 * std::pow(l.f1 / l.f0, t / l.length) * shift;
            if (l.vibrato.first > 0)
                f *= std::pow(2.0, l.vibrato.second / 1200 * std::sin(kTwoPi * l.vibrato.first * t));
            x = Periodic(l.wave, phase);
            phase += f / rate;
        } else {
            x = noise.Next();
        }
        if (l.lowpass > 0) x = low.Low(x);
        if (l.highpass > 0) x = high.High(x);
        double env = l.gain;
        if (l.attack > 0 && t < l.attack) env *= t / l.attack;
        const double left = l.length - t;
        if (l.release > 0 && left < l.release) env *= left / l.release;
        if (l.decay > 0) env *= std::exp(-t / l.decay);
        if (l.tremolo.first > 0)
            env *= 1 - l.tremolo.second * (0.5 + 0.5 * std::sin(kTwoPi * l.tremolo.first * t));
        if (first + i >= 0) out[static_cast<std::size_t>(first + i)] += static_cast<float>(x * env);
    }
}

// Instruments of the songs: partials (multiple of the pitch, level), envelope and vibrato.
struct Instrument {
    const char* name;
    std::vector<std::pair<double, double>> partials;
    double attack, decay, release;  // decay 0: the note holds until its end
    double vibratoRate, vibratoCents;
    Wave wave = Wave::Sine;
};

const Instrument& InstrumentOf(std::string_view clip, const std::string& name) {
    static const Instrument kInstruments[] = {
        {"marimba", {{1, 1}, {4, 0.25}, {10, 0.05}}, 0.002, 0.22, 0.03, 0, 0},
        {"bell", {{1, 1}, {2.76, 0.45}, {5.4, 0.2}}, 0.002, 0.7, 0.05, 0, 0},
        {"piano", {{1, 1}, {2, 0.45}, {3, 0.2}, {4, 0.1}}, 0.003, 0.55, 0.04, 0, 0},
        {"music box", {{1, 1}, {3, 0.3}, {6.1, 0.08}}, 0.001, 0.4, 0.03, 0, 0},
        {"flute", {{1, 1}, {2, 0.12}, {3, 0.04}}, 0.04, 0, 0.06, 5, 12},
        {"organ", {{1, 1}, {2, 0.5}, {3, 0.3}, {4, 0.12}}, 0.01, 0, 0.05, 0, 0},
        {"accordion", {{1, 0.8}, {1.004, 0.6}}, 0.02, 0, 0.04, 6, 6, Wave::Square},
        {"chip", {{1, 1}}, 0.002, 0.3, 0.02, 0, 0, Wave::Square},
        {"guitar", {{1, 1}, {2, 0.5}, {3, 0.35}, {5, 0.1}}, 0.002, 0.35, 0.03, 0, 0, Wave::Triangle},
        {"bass", {{1, 1}, {2, 0.2}}, 0.005, 0.45, 0.03, 0, 0, Wave::Triangle},
        {"pad", {{1, 0.7}, {1.005, 0.5}, {2, 0.2}}, 0.12, 0, 0.2, 0, 0, Wave::Triangle},
    };
    for (const Instrument& i : kInstruments)
        if (name == i.name) return i;
    throw RecipeError(std::string(clip) + ": unknown instrument '" + name + "'");
}

struct Note {
    double beat = 0, beats = 1;
    std::vector<double> freqs;  // empty: a rest
};

std::vector<Note> ParseNotes(std::string_view clip, const std::string& text, double& length) {
    std::vector<Note> notes;
    double beat = 0;
    std::size_t pos = 0;
    while (pos < text.size()) {
        const auto end = std::min(text.find(' ', pos), text.size());
        const std::string token = text.substr(pos, end - pos);
        pos = end + 1;
        if (token.empty() || token == "|") continue;
        Note n;
        n.beat = beat;
        std::string pitches = token;
        if (const auto slash = token.find('/'); slash != std::string::npos) {
            pitches = token.substr(0, slash);
            try {
                std::size_t used = 0;
                n.beats = std::stod(token.substr(slash + 1), &used);
                if (used != token.size() - slash - 1) throw std::invalid_argument("trailing");
            } catch (const std::exception&) {
                throw RecipeError(std::string(clip) + ": bad length in '" + token + "'");
            }
            if (!(n.beats > 0)) throw RecipeError(std::string(clip) + ": bad length in '" + token + "'");
        }
        if (pitches != "-") {
            std::size_t p = 0;
            while (p <= pitches.size()) {
                const auto plus = std::min(pitches.find('+', p), pitches.size());
                try {
                    n.freqs.push_back(NoteFrequency(std::string_view(pitches).substr(p, plus - p)));
                } catch (const RecipeError&) {
                    throw RecipeError(std::string(clip) + ": bad note '" + token + "'");
                }
                p = plus + 1;
            }
        }
        beat += n.beats;
        notes.push_back(std::move(n));
    }
    length = beat;
    return notes;
}

// Adds a sound into a looping buffer: what passes the end comes back at the start.
void AddWrapped(std::vector<float>& out, std::int64_t at, std::int64_t i, double v) {
    const auto size = static_cast<std::int64_t>(out.size());
    out[static_cast<std::size_t>(((at + i) % size + size) % size)] += static_cast<float>(v);
}

void AddNote(std::vector<float>& out, const Instrument& ins, double freq, double seconds, double start,
             double gain, int rate) {
    const double ring = ins.decay > 0 ? std::max(seconds, ins.decay * 3) : seconds;
    const auto at = static_cast<std::int64_t>(std::llround(start * rate));
    const auto n = static_cast<std::int64_t>(std::llround((ring + ins.release) * rate));
    double phase = 0;
    for (std::int64_t i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / rate;
        double env = gain;
        if (t < ins.attack) env *= t / ins.attack;
        if (ins.decay > 0) env *= std::exp(-t / ins.decay);
        // Held notes end at their length; ringing ones may sound into the next note.
        const double stop = ins.decay > 0 ? ring : seconds;
        if (t > stop) env *= std::max(0.0, 1 - (t - stop) / ins.release);
        double f = freq;
        if (ins.vibratoRate > 0)
            f *= std::pow(2.0, ins.vibratoCents / 1200 * std::sin(kTwoPi * ins.vibratoRate * t));
        double x = 0;
        for (const auto& [mult, level] : ins.partials) x += level * Periodic(ins.wave, phase * mult);
        phase += f / rate;
        AddWrapped(out, at, i, x * env * 0.5);
    }
}

void AddDrum(std::vector<float>& out, char kind, double start, double gain, Noise& noise, int rate) {
    const auto at = static_cast<std::int64_t>(std::llround(start * rate));
    double length = 0.1, phase = 0;
    OnePole low(3000, rate), high(6000, rate);
    switch (kind) {
        case 'k':
            length = 0.25;
            break;
        case 's':
            length = 0.18;
            break;
        case 'h':
            length = 0.05;
            break;
        case 'c':
            length = 0.12;
            break;
        case 'w':
            length = 0.06;
            break;
        case 't':
            length = 0.09;
            break;
        default:
            return;
    }
    const auto n = static_cast<std::int64_t>(length * rate);
    for (std::int64_t i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / rate;
        double x = 0;
        switch (kind) {
            case 'k':  // a falling thump
                x = std::sin(kTwoPi * phase) * std::exp(-t / 0.07);
                phase += (50 + 110 * std::exp(-t / 0.03)) / rate;
                break;
            case 's':
                x = 0.6 * low.Low(noise.White()) * std::exp(-t / 0.05) +
                    0.4 * std::sin(kTwoPi * 190 * t) * std::exp(-t / 0.03);
                break;
            case 'h':
                x = 0.5 * high.High(noise.White()) * std::exp(-t / 0.012);
                break;
            case 'c':
                x = low.Low(noise.White()) * std::exp(-std::fmod(t, 0.012) / 0.004) * std::exp(-t / 0.04);
                break;
            case 'w':
                x = std::sin(kTwoPi * 1100 * t) * std::exp(-t / 0.015);
                break;
            case 't':
                x = 0.4 * high.High(noise.White()) * std::min(1.0, t / 0.02) * std::exp(-t / 0.03);
                break;
        }
        AddWrapped(out, at, i, x * gain);
    }
}

}  // namespace

std::uint64_t SeedOf(std::string_view name) {
    std::uint64_t h = 0xcbf29ce484222325ull;
    for (unsigned char c : name) h = (h ^ c) * 0x100000001b3ull;
    return h;
}

double NoteFrequency(std::string_view note) {
    static constexpr int kSemitone[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G from C
    if (note.size() < 2 || note[0] < 'A' || note[0] > 'G') throw RecipeError("bad note");
    int semitone = kSemitone[note[0] - 'A'];
    std::size_t i = 1;
    if (note[i] == '#')
        ++semitone, ++i;
    else if (note[i] == 'b')
        --semitone, ++i;
    if (i + 1 != note.size() || note[i] < '0' || note[i] > '8') throw RecipeError("bad note");
    const int octave = note[i] - '0';
    const int fromA4 = semitone - 9 + 12 * (octave - 4);
    return 440.0 * std::pow(2.0, fromA4 / 12.0);
}

void Normalize(std::vector<float>& samples, float peak) {
    float loudest = 0;
    for (float s : samples) loudest = std::max(loudest, std::abs(s));
    if (loudest <= 0) return;
    const float scale = peak / loudest;
    for (float& s : samples) s *= scale;
}

std::vector<float> RenderEffect(std::string_view name, const json& recipe, int rate) {
    if (!recipe.is_object()) throw RecipeError(std::string(name) + ": a recipe must be an object");
    const double length = Number(name, recipe, "length", 0);
    if (!(length > 0) || length > 60)
        throw RecipeError(std::string(name) + ": 'length' must be 0..60 seconds");
    const bool loop = recipe.value("loop", false);
    const auto layers = recipe.find("layers");
    if (layers == recipe.end() || !layers->is_array() || layers->empty())
        throw RecipeError(std::string(name) + ": 'layers' must list at least one layer");
    const auto samples = static_cast<std::size_t>(std::llround(length * rate));
    // A loop is made a little longer, and its tail is faded into its start.
    const auto fade = loop ? std::min(samples / 4, static_cast<std::size_t>(rate / 4)) : 0;
    std::vector<float> out(samples + fade, 0.0f);
    Noise jitter(SeedOf(name) ^ 0x6a09e667f3bcc908ull);
    std::uint64_t index = 0;
    for (const json& j : *layers) {
        const Layer l = ParseLayer(name, j, loop ? length + static_cast<double>(fade) / rate : length);
        for (int r = 0; r < l.count; ++r, ++index) {
            const double offset = l.start + r * l.every + (l.jitter > 0 ? jitter.White() * l.jitter : 0);
            AddLayer(out, l, std::max(0.0, offset), r * l.step, SeedOf(name) + index, rate);
        }
    }
    for (std::size_t i = 0; i < fade; ++i) {
        const float w = static_cast<float>(i) / static_cast<float>(fade);
        out[i] = out[i] * w + out[samples + i] * (1 - w);
    }
    out.resize(samples);
    Normalize(out, static_cast<float>(Number(name, recipe, "peak", 0.8)));
    return out;
}

std::vector<float> RenderSong(std::string_view name, const json& song, int rate) {
    if (!song.is_object()) throw RecipeError(std::string(name) + ": a song must be an object");
    const double tempo = Number(name, song, "tempo", 0);
    if (!(tempo >= 30 && tempo <= 300)) throw RecipeError(std::string(name) + ": 'tempo' must be 30..300");
    const auto parts = song.find("parts");
    if (parts == song.end() || !parts->is_array() || parts->empty())
        throw RecipeError(std::string(name) + ": 'parts' must list at least one part");
    const double beat = 60.0 / tempo;
    struct Parsed {
        const json* part;
        std::vector<Note> notes;
        double beats;
    };
    std::vector<Parsed> parsed;
    double beats = Number(name, song, "beats", 0);
    const bool fixed = beats > 0;
    for (const json& p : *parts) {
        if (!p.is_object()) throw RecipeError(std::string(name) + ": a part must be an object");
        Parsed x{&p, {}, 0};
        if (p.contains("drums")) {
            const double step = Number(name, p, "step", 0.5);
            if (!p["drums"].is_string() || !(step > 0))
                throw RecipeError(std::string(name) + ": bad drum part");
            x.beats = step * static_cast<double>(p["drums"].get<std::string>().size());
        } else {
            if (!p.contains("notes") || !p["notes"].is_string())
                throw RecipeError(std::string(name) + ": a part needs 'notes' or 'drums'");
            InstrumentOf(name, p.value("instrument", std::string("piano")));
            x.notes = ParseNotes(name, p["notes"].get<std::string>(), x.beats);
        }
        if (!(x.beats > 0)) throw RecipeError(std::string(name) + ": an empty part");
        if (!fixed) beats = std::max(beats, x.beats);
        parsed.push_back(std::move(x));
    }
    std::vector<float> out(static_cast<std::size_t>(std::llround(beats * beat * rate)), 0.0f);
    Noise noise(SeedOf(name));
    for (const Parsed& p : parsed) {
        const double gain = Number(name, *p.part, "gain", 0.4);
        for (double from = 0; from < beats - 1e-9; from += p.beats) {
            if (p.part->contains("drums")) {
                const std::string pattern = (*p.part)["drums"].get<std::string>();
                const double step = Number(name, *p.part, "step", 0.5);
                for (std::size_t i = 0; i < pattern.size() && from + i * step < beats - 1e-9; ++i)
                    AddDrum(out, pattern[i], (from + i * step) * beat, gain, noise, rate);
                continue;
            }
            const Instrument& ins = InstrumentOf(name, p.part->value("instrument", std::string("piano")));
            for (const Note& n : p.notes) {
                if (from + n.beat >= beats - 1e-9) break;
                for (double f : n.freqs)
                    AddNote(out, ins, f, n.beats * beat, (from + n.beat) * beat, gain, rate);
            }
        }
    }
    Normalize(out, static_cast<float>(Number(name, song, "peak", 0.7)));
    return out;
}

std::string WavBytes(const std::vector<float>& samples, int rate) {
    std::string out;
    out.reserve(44 + samples.size() * 2);
    const auto put = [&out](std::uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
    };
    const auto data = static_cast<std::uint32_t>(samples.size() * 2);
    out += "RIFF";
    put(36 + data, 4);
    out += "WAVEfmt ";
    put(16, 4);
    put(1, 2);  // PCM
    put(1, 2);  // mono
    put(static_cast<std::uint32_t>(rate), 4);
    put(static_cast<std::uint32_t>(rate * 2), 4);
    put(2, 2);
    put(16, 2);
    out += "data";
    put(data, 4);
    for (float s : samples) {
        const double v = std::clamp(std::round(static_cast<double>(s) * 32767.0), -32768.0, 32767.0);
        put(static_cast<std::uint16_t>(static_cast<std::int16_t>(v)), 2);
    }
    return out;
}

}  // namespace sounds

/*
 * Turns resource paths into audio clips and keeps them. A lookup tries the path cache, then a WAV
 * file, then the folder's clip list, whose entries become silent placeholders or synthesized tones
 * through the same creation step that run-time clips use. One list owns the clips for the
 * library's lifetime, while the cache holds plain pointers into it, so a clip must be in that list
 * before its pointer is handed out. The free functions at the end go through the current audio
 * system and give null or an empty list when there is none.
 */
#include "engine/audio/AudioClipLibrary.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

#include "engine/audio/AudioSystem.h"
#include "engine/audio/detail/WavFile.h"
#include "engine/core/Log.h"
#include "engine/resources/Resources.h"

namespace eng {
namespace {

// Both ends are allowed. WAV files and created clips are held to the same limits.
constexpr int kMinFrequency = 1000;
constexpr int kMaxFrequency = 192000;
constexpr int kMaxChannels = 8;
// A placeholder longer than this is a typo, not a song.
constexpr double kMaxPlaceholderSeconds = 3600;

// "Sounds/UI/knopka" gives "Sounds/UI". A path without a slash gives an empty folder, which Joined
// turns back into the bare name without a leading slash.
std::string FolderOf(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

std::string NameOf(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string Joined(const std::string& folder, std::string_view name) {
    return folder.empty() ? std::string(name) : folder + "/" + std::string(name);
}

// Synthesized tones are short effects (clicks, pings); longer sounds are WAV files.
constexpr double kMaxToneSeconds = 10;

// A sine at `hz` that fades out exponentially (time constant `decay` seconds) after a 2 ms rise, so it
// starts and ends without a crack.
std::vector<float> Tone(float hz, float decay, float level, float seconds, int rate, int channels) {
    // Rounded to the nearest frame: 0.08 s at 44100 Hz is 3528 frames.
    const auto frames = static_cast<std::size_t>(std::llround(static_cast<double>(seconds) * rate));
    std::vector<float> samples(frames * static_cast<std::size_t>(channels));
    // The rise counted in frames, 88.2 at 44100 Hz, so it can be compared with the frame index
    // directly.
    const double rise = 0.002 * rate;
    for (std::size_t i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / rate;
        // The linear rise multiplies the decay rather than preceding it: frame 0 is exactly 0,
        // frame 44 at 44100 Hz has about half the decayed level, and from frame 89 on only the
        // decay is left.
        const double envelope = std::min(1.0, static_cast<double>(i) / rise) * std::exp(-t / decay);
        const auto v = static_cast<float>(level * envelope * std::sin(2.0 * std::numbers::pi * hz * t));
        // Samples are interleaved, and all channels of a frame get the same value.
        for (int c = 0; c < channels; ++c)
            samples[i * static_cast<std::size_t>(channels) + static_cast<std::size_t>(c)] = v;
    }
    return samples;
}

std::int16_t ToPcm(float v) {
    // The clamp below would let NaN through, and converting NaN to an integer is undefined.
    if (!(v == v)) return 0;  // NaN
    // 0.5 becomes 16384 and -1 becomes -32768, but 1 becomes 32768, one more than fits, so the
    // clamp must come before the cast.
    const float scaled = std::round(v * 32768.0f);
    return static_cast<std::int16_t>(std::clamp(scaled, -32768.0f, 32767.0f));
}

}  // namespace

AudioClipLibrary::AudioClipLibrary(Resources& resources) : resources_(resources) {}
AudioClipLibrary::~AudioClipLibrary() = default;

AudioClip* AudioClipLibrary::Load(std::string_view path) {
    std::string key(path);
    if (auto it = byPath_.find(key); it != byPath_.end()) return it->second;
    AudioClip* clip = LoadUncached(key);
    // A failed load is stored as null too, so a missing path is searched for, and a broken file
    // logged, only once. For a clip list entry Create has already stored this same pointer, and
    // emplace leaves it as it is.
    byPath_.emplace(std::move(key), clip);
    return clip;
}

AudioClip* AudioClipLibrary::LoadUncached(const std::string& path) {
    // A path ending in a slash names a folder and has no clip name to look up.
    if (path.empty() || path.back() == '/') return nullptr;
    if (const auto file = resources_.Locate(path, {".wav", ".WAV"})) return LoadWav(path, file->string());
    return FromList(path);
}

AudioClip* AudioClipLibrary::LoadWav(const std::string& path, const std::string& file) {
    auto clip = std::unique_ptr<AudioClip>(new AudioClip());
    clip->name_ = NameOf(path);
    clip->path_ = path;
    clip->file_ = file;
    // A plain file gives its length from the header and is read when first needed; anything else is
    // decoded now, as SDL reads it.
    if (const auto header = detail::ReadWavHeader(file);
        header && header->channels <= kMaxChannels && header->frequency >= kMinFrequency &&
        header->frequency <= kMaxFrequency) {
        using Kind = detail::WavHeader::Kind;
        clip->channels_ = header->channels;
        clip->frequency_ = header->frequency;
        // Counted per channel, so a stereo frame counts once.
        clip->samples_ = header->Frames();
        // The sample bytes are not loaded here; the offset, reader and file format set below tell
        // the later read what to do.
        clip->pending_ = true;
        clip->dataOffset_ = header->dataOffset;
        // 8 and 16 bit PCM and float are marked for reading as stored. Others, such as 24 bit PCM,
        // are marked for conversion and get S16 as their format below.
        const bool raw = (header->kind == Kind::Pcm && (header->bits == 8 || header->bits == 16)) ||
                         header->kind == Kind::Float;
        clip->reader_ = raw ? AudioClip::Reader::Raw : AudioClip::Reader::Converted;
        clip->fileFormat_ = header->kind == Kind::Float ? AudioClip::Format::F32
                            : header->bits == 8         ? AudioClip::Format::U8
                                                        : AudioClip::Format::S16;
        owned_.push_back(std::move(clip));
        return owned_.back().get();
    }
    int channels = 0, frequency = 0;
    std::string error;
    if (!detail::DecodeWavS16(file, channels, frequency, clip->data_, error)) {
        Log::Error("Audio: " + file + " is not a readable WAV file (" + error + ")");
        return nullptr;
    }
    // A file whose header was outside the limits also comes this way, so the decoded numbers need
    // the same check.
    if (channels < 1 || channels > kMaxChannels || frequency < kMinFrequency || frequency > kMaxFrequency) {
        Log::Error("Audio: " + file + " has an audio format the game cannot play");
        return nullptr;
    }
    clip->channels_ = channels;
    clip->frequency_ = frequency;
    // The decoded data has two bytes per sample: 176400 bytes of stereo are 44100 samples per
    // channel.
    clip->samples_ = static_cast<std::int64_t>(clip->data_.size() / (2 * static_cast<std::size_t>(channels)));
    clip->format_ = clip->data_.empty() ? AudioClip::Format::None : AudioClip::Format::S16;
    owned_.push_back(std::move(clip));
    return owned_.back().get();
}

AudioClip* AudioClipLibrary::FromList(const std::string& path) {
    const std::string folder = FolderOf(path);
    const std::string listPath = Joined(folder, kClipListName);
    const nlohmann::json* list = resources_.LoadJson(listPath);
    if (!list) return nullptr;
    // On JSON that is not an object, find gives end() instead of throwing, so it may run before
    // the type check.
    const auto clips = list->find("clips");
    if (!list->is_object() || clips == list->end() || !clips->is_object()) {
        Log::Error("Audio: " + listPath + ".json needs an object \"clips\" of clip names");
        return nullptr;
    }
    const std::string name = NameOf(path);
    const auto entry = clips->find(name);
    if (entry == clips->end()) return nullptr;
    AudioClipDef def;
    def.name = name;
    def.path = path;
    // The type of the fallback decides the type read. A value that is not a number counts as
    // missing: a length of "20" in quotes becomes -1 and is refused below.
    const auto number = [](const nlohmann::json& j, const char* key, auto fallback) {
        const auto it = j.find(key);
        return it != j.end() && it->is_number() ? it->get<decltype(fallback)>() : fallback;
    };
    const nlohmann::json* tone = nullptr;
    if (entry->is_number()) {
        def.length = entry->get<float>();
    } else if (entry->is_object()) {
        def.length = number(*entry, "length", -1.0f);
        def.channels = number(*entry, "channels", def.channels);
        def.frequency = number(*entry, "frequency", def.frequency);
        if (const auto t = entry->find("tone"); t != entry->end()) tone = &*t;
    } else {
        // Any other kind of entry, such as a string, gets a negative length so that the check
        // below reports it.
        def.length = -1;
    }
    // Written as a negated comparison so that NaN is refused as well.
    if (!(def.length >= 0) || def.length > kMaxPlaceholderSeconds) {
        Log::Error("Audio: clip '" + name + "' in " + listPath + ".json needs a length in seconds");
        return nullptr;
    }
    if (tone) {
        // A tone that is not an object leaves all three values at 0, which the check below
        // refuses.
        const float hz = tone->is_object() ? number(*tone, "frequency", 0.0f) : 0.0f;
        // Without a decay the tone fades with a quarter of its length: 0.02 s for a clip of 0.08
        // s.
        const float decay = tone->is_object() ? number(*tone, "decay", def.length / 4) : 0.0f;
        const float level = tone->is_object() ? number(*tone, "level", 0.5f) : 0.0f;
        // A sine at or above half the sample rate cannot be represented and would be heard as a
        // different pitch. The channel count is checked here already because Tone sizes its buffer
        // by it before Create sees it.
        if (!(hz > 0 && hz < def.frequency / 2.0f) || !(decay > 0) || !(level > 0 && level <= 1) ||
            def.length > kMaxToneSeconds || def.channels < 1 || def.channels > kMaxChannels) {
            Log::Error(
                "Audio: the tone of clip '" + name + "' in " + listPath +
                ".json needs a frequency below half the sample rate, a positive decay and a level up to 1 "
                "(and at most " +
                std::to_string(static_cast<int>(kMaxToneSeconds)) + " s)");
            return nullptr;
        }
        def.samples = Tone(hz, decay, level, def.length, def.frequency, def.channels);
    }
    return Create(std::move(def));
}

// Samples take precedence: when there are any, the length in the definition is neither checked nor
// used.
AudioClip* AudioClipLibrary::Create(AudioClipDef def) {
    if (def.channels < 1 || def.channels > kMaxChannels || def.frequency < kMinFrequency ||
        def.frequency > kMaxFrequency ||
        (def.samples.empty() && !(def.length >= 0 && def.length <= kMaxPlaceholderSeconds))) {
        Log::Error("Audio: clip '" + def.name + "' has no usable length, channel count or frequency");
        return nullptr;
    }
    auto clip = std::unique_ptr<AudioClip>(new AudioClip());
    clip->name_ = std::move(def.name);
    clip->path_ = std::move(def.path);
    clip->channels_ = def.channels;
    clip->frequency_ = def.frequency;
    if (def.samples.empty()) {
        // A placeholder has a duration but no data: 0.4 s at 44100 Hz gives 17640 samples, while
        // the data stays empty.
        clip->samples_ = std::llround(static_cast<double>(def.length) * def.frequency);
    } else {
        // The division drops an incomplete last frame: 5 values in stereo give 2 samples per
        // channel, and only 4 values are copied.
        clip->samples_ =
            static_cast<std::int64_t>(def.samples.size() / static_cast<std::size_t>(def.channels));
        const std::size_t count = static_cast<std::size_t>(clip->samples_) * static_cast<std::size_t>(def.channels);
        clip->data_.resize(count * 2);
        for (std::size_t i = 0; i < count; ++i) {
            const std::int16_t v = ToPcm(def.samples[i]);
            // The buffer holds bytes, so each 16 bit value is copied in rather than written
            // through a cast pointer.
            std::memcpy(clip->data_.data() + 2 * i, &v, 2);
        }
        if (count > 0) clip->format_ = AudioClip::Format::S16;
    }
    // A clip made with a path stands for that resource from now on.
    if (!clip->path_.empty()) byPath_.insert_or_assign(clip->path_, clip.get());
    // Moving the unique_ptr does not move the clip, so the pointer just stored by path stays good.
    // A clip that was replaced under that path also stays in this list, so pointers handed out
    // earlier still work.
    owned_.push_back(std::move(clip));
    return owned_.back().get();
}

// A malformed list gives no names and no log line here; FromList is what reports it.
std::vector<std::string> AudioClipLibrary::ListedNames(const std::string& folder) {
    std::vector<std::string> names;
    const nlohmann::json* list = resources_.LoadJson(Joined(folder, kClipListName));
    if (!list || !list->is_object()) return names;
    const auto clips = list->find("clips");
    if (clips == list->end() || !clips->is_object()) return names;
    for (const auto& [name, value] : clips->items()) names.push_back(name);
    return names;
}

// Candidates come from the folder's files and its clip list, not from the cache, so a clip made at
// run time appears only if its path is also among those.
std::vector<AudioClip*> AudioClipLibrary::LoadFolder(std::string_view folderPath) {
    // Trailing slashes go first so that the joined paths match the cache keys: "Sounds/" must give
    // "Sounds/knopka", not "Sounds//knopka".
    std::string folder(folderPath);
    while (!folder.empty() && folder.back() == '/') folder.pop_back();
    // Each path with the WAV file found for it (empty for a clip list's placeholder), so that a file is
    // looked up once.
    std::vector<std::pair<std::string, std::string>> paths;
    for (std::string& p : resources_.ListFolder(folder))
        if (auto file = resources_.Locate(p, {".wav", ".WAV"})) paths.emplace_back(std::move(p), file->string());
    for (const std::string& name : ListedNames(folder)) paths.emplace_back(Joined(folder, name), std::string());
    // A file wins over a list entry of the same path.
    std::sort(paths.begin(), paths.end(), [](const auto& a, const auto& b) {
        // Within one path the larger second string comes first, so a file name precedes the empty
        // string of a list entry, and unique keeps the first.
        return a.first != b.first ? a.first < b.first : a.second > b.second;
    });
    paths.erase(std::unique(paths.begin(), paths.end(), [](const auto& a, const auto& b) { return a.first == b.first; }),
                paths.end());
    std::vector<AudioClip*> out;
    out.reserve(paths.size());
    for (const auto& [p, file] : paths) {
        AudioClip* clip = nullptr;
        // The cache decides before the file does, so a clip created under this path is returned in
        // its place, and a path cached as null is left out.
        if (auto it = byPath_.find(p); it != byPath_.end())
            clip = it->second;
        else if (!file.empty())
            clip = byPath_.emplace(p, LoadWav(p, file)).first->second;
        else
            clip = Load(p);
        if (clip) out.push_back(clip);
    }
    return out;
}

// Null can mean either that there is no audio system or that the clip was not found.
AudioClip* LoadClip(std::string_view path) {
    AudioSystem* audio = AudioSystem::Find();
    return audio ? audio->Clips().Load(path) : nullptr;
}

std::vector<AudioClip*> LoadClips(std::string_view folder) {
    AudioSystem* audio = AudioSystem::Find();
    return audio ? audio->Clips().LoadFolder(folder) : std::vector<AudioClip*>{};
}

}  // namespace eng

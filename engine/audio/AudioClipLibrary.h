#pragma once
// Loads clips by resource path, one instance per path, from WAV files or from clip lists.
//
// A clip list is a file "ClipList.json" in a resource folder that names placeholder clips of that folder:
//   {"clips": {"knopka": 0.4, "Loop 1 song": {"length": 20, "channels": 2, "frequency": 44100}}}
// A WAV file of the same name in the folder wins over the list entry, so real sounds replace the
// placeholders one by one without touching the list. An entry may synthesize a short effect instead of
// staying silent: {"length": 0.08, "tone": {"frequency": 1800, "decay": 0.015, "level": 0.6}} (Hz,
// seconds, 0..1): a sine that fades out.
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace eng {

class Resources;

class AudioClipLibrary {
public:
    static constexpr std::string_view kClipListName = "ClipList";

    explicit AudioClipLibrary(Resources& resources);
    ~AudioClipLibrary();
    AudioClipLibrary(const AudioClipLibrary&) = delete;
    AudioClipLibrary& operator=(const AudioClipLibrary&) = delete;

    // The clip at a resource path ("Sounds/NonLanguage/knopka"), loaded once. Null when neither a WAV file
    // nor a clip list entry has that path (no log: callers report their own misses); a broken WAV file
    // is logged and gives null. The clip is owned by the library and lives as long as the engine.
    AudioClip* Load(std::string_view path);
    // Every clip directly in a folder ("Sounds/NonLanguage/"), sorted by resource path.
    std::vector<AudioClip*> LoadFolder(std::string_view folder);
    // A clip made at run time (tests, generated sounds). Owned by the library. Null, with a log line,
    // when the definition makes no sense.
    AudioClip* Create(AudioClipDef def);

private:
    AudioClip* LoadUncached(const std::string& path);
    AudioClip* LoadWav(const std::string& path, const std::string& file);
    AudioClip* FromList(const std::string& path);
    // Placeholder names listed in a folder's clip list (empty when there is none).
    std::vector<std::string> ListedNames(const std::string& folder);

    Resources& resources_;
    std::vector<std::unique_ptr<AudioClip>> owned_;
    std::unordered_map<std::string, AudioClip*> byPath_;  // null for paths known to be missing
};

// Short forms through the current engine's audio system.
AudioClip* LoadClip(std::string_view path);
std::vector<AudioClip*> LoadClips(std::string_view folder);

}  // namespace eng

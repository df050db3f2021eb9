#pragma once
// The skeletal-animation stand-in (the hint finger): named animations with lengths, one track that
// plays an animation by name, looping or not, with a queue of animations that follow it.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Event.h"
#include "engine/reflect/Registry.h"
#include "engine/scene/Component.h"

namespace eng {

// "animations/<name>.json": {"animations": [{"name": "Tap", "length": 1.0}, ...]}.
struct SkeletonData {
    struct Animation {
        std::string name;
        float length = 0;  // seconds
    };
    std::vector<Animation> animations;

    // Problems are logged with `file`; faulty entries are skipped.
    static std::shared_ptr<const SkeletonData> Parse(const nlohmann::json& doc, std::string_view file);
    // Byte-for-byte name match; null when missing.
    const Animation* Find(std::string_view name) const;
};

class SkeletonAnimation : public Component {
public:
    // Fields (scene data): "skeletonData", "animationName", "loop", "timeScale", "unscaledTime".
    AssetPath skeletonData;
    std::string animationName;  // started when the component wakes, when set
    bool loop = false;          // for animationName
    float timeScale = 1;        // 0 freezes the track, 1 runs it
    bool unscaledTime = false;  // scaled time by default

    void Awake() override;
    void PrepareAssets() override;

    // The skeleton data (read without the component being awake, e.g. on a template). Null when missing.
    std::shared_ptr<const SkeletonData> Data() const;
    // Seconds; 0 when the animation is missing (logged once per name).
    float AnimationLength(std::string_view name) const;

    // Track 0. Replaces what plays and empties the queue; false (logged once per name) when unknown.
    bool SetAnimation(std::string_view name, bool loop);
    // Follows the last queued animation (or the current one) when it ends, plus `delay` seconds. A
    // looping animation ends at the end of the loop that plays when the follower is due. Plays at once
    // when the track is empty.
    bool AddAnimation(std::string_view name, bool loop, float delay = 0);
    // Sets the animation and starts it at a random time from 0 to its length (engine random source).
    bool SetAnimationAtRandomTime(std::string_view name, bool loop);
    void ClearTrack();

    // Empty when nothing plays.
    std::string_view CurrentAnimation() const;
    bool CurrentLoops() const { return current_.index >= 0 && current_.loop; }
    // Seconds since the current animation began (times the time scale); not wrapped for loops.
    float TrackTime() const { return static_cast<float>(current_.time); }
    void SetTrackTime(float seconds);
    std::size_t QueuedCount() const { return queue_.size(); }

    // Raised with the animation's name each time it reaches its end (every loop of a looping one).
    Event<const std::string&> complete;

    // Called by the animation module once per frame: seconds of scaled or unscaled time.
    void Advance(float deltaSeconds);

private:
    struct Entry {
        int index = -1;  // into the data's animations
        bool loop = false;
        float delay = 0;
        double time = 0;
    };
    int Resolve(std::string_view name) const;
    float LengthOf(const Entry& e) const;
    void Begin(Entry e);
    void ScheduleNext();
    void RaiseComplete(int index);

    mutable std::shared_ptr<const SkeletonData> data_;
    mutable bool loaded_ = false;
    mutable std::string loadedPath_;
    mutable std::vector<std::string> missingLogged_;
    Entry current_;
    std::vector<Entry> queue_;
    double switchAt_ = 0;  // track time at which the first queued entry takes over
    std::uint64_t epoch_ = 0;
};

}  // namespace eng

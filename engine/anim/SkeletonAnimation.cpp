/*
 * Plays one track of named animations against a clock and raises an event when ends are reached.
 * Names resolve to indices into the loaded skeleton data, so loading other data empties the track.
 * Starting an entry fixes the track time at which the first queued one takes over; Advance moves
 * time forward, raises ends and hands over. The epoch counter goes up whenever the track is
 * started, cleared or reloaded, which tells Advance that a handler changed it midway.
 */
#include "engine/anim/SkeletonAnimation.h"

#include <algorithm>
#include <cmath>

#include "engine/Engine.h"
#include "engine/anim/AnimationModule.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"

namespace eng {
namespace {
// Applied twice: to the hand-overs of one update and to the ends raised per entry, so a tiny loop
// in a long frame cannot stall it. Ends beyond the cap are dropped.
constexpr int kMaxStepsPerUpdate = 64;  // loop ends and hand-overs handled in one update
}

std::shared_ptr<const SkeletonData> SkeletonData::Parse(const nlohmann::json& doc, std::string_view file) {
    auto data = std::make_shared<SkeletonData>();
    const auto list = doc.is_object() ? doc.find("animations") : doc.end();
    if (!doc.is_object() || list == doc.end() || !list->is_array()) {
        Log::Error("Skeleton data " + std::string(file) + ": expected {\"animations\": [...]}");
        return data;
    }
    for (const auto& j : *list) {
        const auto name = j.is_object() ? j.find("name") : j.end();
        const auto length = j.is_object() ? j.find("length") : j.end();
        if (!j.is_object() || name == j.end() || !name->is_string() || length == j.end() || !length->is_number()) {
            Log::Error("Skeleton data " + std::string(file) + ": an animation needs a \"name\" and a \"length\"");
            continue;
        }
        data->animations.push_back({name->get<std::string>(), std::max(0.0f, length->get<float>())});
    }
    return data;
}

const SkeletonData::Animation* SkeletonData::Find(std::string_view name) const {
    for (const auto& a : animations)
        if (a.name == name) return &a;
    return nullptr;
}

void SkeletonAnimation::Awake() {
    if (AnimationModule* m = AnimationModule::Current()) m->AddSkeleton(GetHandle());
    if (!animationName.empty() && current_.index < 0) SetAnimation(animationName, loop);
}

void SkeletonAnimation::PrepareAssets() {
    if (AnimationModule* m = AnimationModule::Current(); m && !skeletonData.Empty()) m->LoadSkeleton(skeletonData.path);
}

std::shared_ptr<const SkeletonData> SkeletonAnimation::Data() const {
    if (!loaded_ || loadedPath_ != skeletonData.path) {
        // Marked before loading, so a failed load is not retried until the path changes.
        loaded_ = true;
        loadedPath_ = skeletonData.path;
        data_.reset();
        // Entries index the old data: the track starts empty with the new one.
        auto* self = const_cast<SkeletonAnimation*>(this);
        self->queue_.clear();
        self->current_ = {};
        // Stops an Advance whose handler caused this reload from going on with an old index.
        ++self->epoch_;
        if (AnimationModule* m = AnimationModule::Current(); m && !skeletonData.Empty())
            data_ = m->LoadSkeleton(skeletonData.path);
    }
    return data_;
}

int SkeletonAnimation::Resolve(std::string_view name) const {
    const auto data = Data();
    if (data)
        for (std::size_t i = 0; i < data->animations.size(); ++i)
            if (data->animations[i].name == name) return static_cast<int>(i);
    if (std::find(missingLogged_.begin(), missingLogged_.end(), name) == missingLogged_.end()) {
        missingLogged_.emplace_back(name);
        Log::Error("SkeletonAnimation '" + gameObject().Name() + "': animation '" + std::string(name) +
                   "' is not in the skeleton data" + (data ? "" : " (no skeleton data)"));
    }
    return -1;
}

// Resolve may reload the data first, so asking for a length can empty the track when the path has
// changed.
float SkeletonAnimation::AnimationLength(std::string_view name) const {
    const int i = Resolve(name);
    return i < 0 ? 0.0f : data_->animations[static_cast<std::size_t>(i)].length;
}

// An index of 0 or more implies that data_ is set, since a reload resets both together.
float SkeletonAnimation::LengthOf(const Entry& e) const {
    return e.index < 0 ? 0.0f : data_->animations[static_cast<std::size_t>(e.index)].length;
}

std::string_view SkeletonAnimation::CurrentAnimation() const {
    return current_.index < 0 ? std::string_view() : data_->animations[static_cast<std::size_t>(current_.index)].name;
}

void SkeletonAnimation::Begin(Entry e) {
    current_ = e;
    ++epoch_;
    ScheduleNext();
}

void SkeletonAnimation::ScheduleNext() {
    if (queue_.empty() || current_.index < 0) return;
    const double length = LengthOf(current_);
    double end = length;
    // With length 2 at time 5 the loop ends at (2 + 1) * 2 = 6. At exactly 4 it is also 6: a
    // boundary just reached does not count. A non-looping animation past its length ends now.
    if (current_.loop && length > 0) end = (std::floor(current_.time / length) + 1) * length;
    else end = std::max(length, current_.time);
    switchAt_ = end + queue_.front().delay;
}

bool SkeletonAnimation::SetAnimation(std::string_view name, bool loopIt) {
    const int i = Resolve(name);
    if (i < 0) return false;
    queue_.clear();
    Begin({.index = i, .loop = loopIt});
    return true;
}

bool SkeletonAnimation::AddAnimation(std::string_view name, bool loopIt, float delay) {
    const int i = Resolve(name);
    if (i < 0) return false;
    const Entry e{.index = i, .loop = loopIt, .delay = std::max(0.0f, delay)};
    if (current_.index < 0) {
        Begin(e);
        return true;
    }
    queue_.push_back(e);
    // Only the front entry has a switch time; later ones get theirs when the entry before them
    // begins.
    if (queue_.size() == 1) ScheduleNext();
    return true;
}

bool SkeletonAnimation::SetAnimationAtRandomTime(std::string_view name, bool loopIt) {
    if (!SetAnimation(name, loopIt)) return false;
    SetTrackTime(Engine::Current().Rng().RangeFloat(0, LengthOf(current_)));
    return true;
}

// Jumps without raising the ends passed over, then recomputes the switch time for the new
// position.
void SkeletonAnimation::SetTrackTime(float seconds) {
    if (current_.index < 0) return;
    current_.time = std::max(0.0f, seconds);
    ScheduleNext();
}

void SkeletonAnimation::ClearTrack() {
    queue_.clear();
    current_ = {};
    ++epoch_;
}

void SkeletonAnimation::RaiseComplete(int index) {
    // The caller holds the data while handlers run, so the name stays valid.
    const std::string& name = data_->animations[static_cast<std::size_t>(index)].name;
    complete.RaiseIsolated("SkeletonAnimation complete", name);
}

void SkeletonAnimation::Advance(float deltaSeconds) {
    if (current_.index < 0) return;
    double step = static_cast<double>(deltaSeconds) * timeScale;
    if (!(step > 0)) return;
    // Keeps the data alive while handlers run.
    const std::shared_ptr<const SkeletonData> data = data_;
    double from = current_.time;
    current_.time += step;
    for (int guard = 0; guard < kMaxStepsPerUpdate && current_.index >= 0; ++guard) {
        const std::uint64_t epoch = epoch_;
        const double length = LengthOf(current_);
        const double to = current_.time;
        const bool handOver = !queue_.empty() && to >= switchAt_;
        // Time after the switch belongs to the follower, so the outgoing animation's ends are
        // counted only up to it.
        const double until = handOver ? switchAt_ : to;
        // Ends reached in (from, until]: every loop end of a looping animation, the one end otherwise.
        int ends = 0;
        if (length <= 0) ends = from <= 0 ? 1 : 0;  // once, however it loops
        else if (current_.loop) ends = static_cast<int>(std::floor(until / length) - std::floor(from / length));
        else ends = from < length && until >= length ? 1 : 0;
        ends = std::clamp(ends, 0, kMaxStepsPerUpdate);
        for (int i = 0; i < ends; ++i) {
            RaiseComplete(current_.index);
            // A handler may have replaced the track or destroyed this component; the rest of the
            // step was meant for the old state and is dropped.
            if (epoch != epoch_ || !IsAlive()) return;
        }
        // Decided before the handlers ran, so an animation they add to an empty queue waits for a
        // later update.
        if (!handOver) return;
        // Length 1 with delay 0.5 switches at 1.5; reaching 1.7 starts the follower at 0.2.
        const double carry = to - switchAt_;
        Entry next = queue_.front();
        queue_.erase(queue_.begin());
        next.time = carry;
        Begin(next);
        // Counting from 0 instead of the carried time lets the next pass raise ends that lie
        // inside the carry.
        from = 0;
        // Zero-length followers complete at once; an empty remainder ends the update.
        if (carry <= 0 && LengthOf(current_) > 0) return;
    }
}

}  // namespace eng

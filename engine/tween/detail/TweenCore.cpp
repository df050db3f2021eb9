/*
 * Advances a tween along its own timeline and lets a sequence drive its children the same way.
 * GotoForward renders values and fires callbacks, loop by loop, while GotoBackward sets values
 * silently; a SequenceCore turns its own time into a position and passes each child its local
 * time. User callbacks may kill, restart or move the very tween that is running, so Walk,
 * GotoBackward and Restart bump gotoSerial, and code that has just run a callback asks Aborted
 * before going on. Memory for cores comes from size-classed free lists that outlive the tweens.
 */
#include "engine/tween/detail/TweenCore.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <utility>

#include "engine/Engine.h"
#include "engine/core/Guard.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/TweenManager.h"

namespace eng::detail {
namespace {

const char* CallbackName(CallbackKind kind) {
    switch (kind) {
        case CallbackKind::Start:
            return "Tween OnStart";
        case CallbackKind::Play:
            return "Tween OnPlay";
        case CallbackKind::Update:
            return "Tween OnUpdate";
        case CallbackKind::StepComplete:
            return "Tween OnStepComplete";
        case CallbackKind::Complete:
            return "Tween OnComplete";
        case CallbackKind::Kill:
            return "Tween OnKill";
        case CallbackKind::Pause:
            return "Tween OnPause";
    }
    return "Tween callback";
}

}  // namespace

// The persistent scene is checked apart from the loaded list and counts as loaded. With no engine
// running the answer is false.
bool SceneLoaded(std::uint32_t id) {
    if (!Engine::HasCurrent()) return false;
    SceneManager& scenes = Engine::Current().Scenes();
    for (int i = 0; i < scenes.LoadedSceneCount(); ++i)
        if (Scene* s = scenes.LoadedScene(i); s && s->Id() == id) return true;
    return scenes.PersistentScene().Id() == id;
}

// Gives error reports the name of the game object behind the target, whether that is the object, a
// component or a transform. The result is empty when the handle no longer resolves or the target
// is of another kind.
std::string TargetName(const TweenCore& core) {
    Object* o = ObjectTable::Instance().ResolveRaw(core.target);
    if (!o) return {};
    if (auto* go = dynamic_cast<GameObject*>(o)) return go->Name();
    if (auto* c = dynamic_cast<Component*>(o)) return c->gameObject().Name();
    if (auto* t = dynamic_cast<Transform*>(o)) return t->gameObject().Name();
    return {};
}

// A child counts as dead as soon as a sequence around it is killed, although its own flag stays
// false.
bool TweenCore::Dead() const {
    for (const TweenCore* c = this; c; c = c->parent)
        if (c->killed) return true;
    return false;
}

namespace {
// The address sanitizer build keeps every core on the heap, so that it still sees a freed one used.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kKeepCores = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kKeepCores = false;
#else
constexpr bool kKeepCores = true;
#endif
#else
constexpr bool kKeepCores = true;
#endif
}  // namespace

bool KeepTweenMemory() {
    return kKeepCores;
}

namespace {
constexpr std::size_t kBlockClass = 64;  // bytes
// Block sizes are whole multiples of 64 bytes and the multiple is the class: 100 bytes gives (100
// + 63) / 64 = 2, a 128-byte block. The highest class kept is 23.
constexpr std::size_t kBlockClasses = 24;  // blocks up to 1.5 KB are kept; larger ones are rare
struct FreeBlock {
    FreeBlock* next;
};
std::array<FreeBlock*, kBlockClasses> g_freeBlocks{};
// Reserved and not yet handed out, per class: [next, end).
struct Reserved {
    char* next = nullptr;
    char* end = nullptr;
};
std::array<Reserved, kBlockClasses> g_reserved{};
std::size_t ClassOf(std::size_t bytes) {
    return (bytes + kBlockClass - 1) / kBlockClass;
}
}  // namespace

// Tries the free list first, then the class's reservation, then the heap. A heap block is rounded
// up to the full class size, because once freed it may serve a larger request of the same class.
void* AllocateTweenBlock(std::size_t bytes) {
    const std::size_t k = ClassOf(bytes);
    if (!kKeepCores || k >= kBlockClasses) return ::operator new(bytes);
    if (FreeBlock* f = g_freeBlocks[k]) {
        g_freeBlocks[k] = f->next;
        return f;
    }
    if (Reserved& r = g_reserved[k]; r.next != r.end) {
        void* block = r.next;
        r.next += k * kBlockClass;
        return block;
    }
    return ::operator new(k * kBlockClass);
}

// bytes must be the size given at allocation, since it alone selects the list. The link to the
// next free block is written into the freed block itself, so the lists need no memory of their
// own.
void FreeTweenBlock(void* block, std::size_t bytes) noexcept {
    const std::size_t k = ClassOf(bytes);
    if (!kKeepCores || k >= kBlockClasses) {
        ::operator delete(block);
        return;
    }
    auto* f = static_cast<FreeBlock*>(block);
    f->next = g_freeBlocks[k];
    g_freeBlocks[k] = f;
}

// Makes sure one contiguous run holds at least count unused blocks of this class. Blocks on the
// free list are not counted, and a big enough remainder is left as it is.
void ReserveTweenBlocks(std::size_t bytes, std::size_t count) {
    const std::size_t k = ClassOf(bytes);
    if (!kKeepCores || k >= kBlockClasses || count == 0) return;
    Reserved& r = g_reserved[k];
    const std::size_t block = k * kBlockClass;
    if (static_cast<std::size_t>(r.end - r.next) / block >= count) return;
    // What is left of the last reservation joins the free list.
    for (; r.next != r.end; r.next += block) FreeTweenBlock(r.next, bytes);
    // Never given back: blocks live as long as the program (a tween may be freed during its exit).
    r.next = static_cast<char*>(::operator new(count * block));
    r.end = r.next + count * block;
}

void* TweenCore::operator new(std::size_t size) {
    return AllocateTweenBlock(size);
}

// The sized form is needed to find the block's class again. Deleting through a base pointer yields
// the right size when the destructor is virtual.
void TweenCore::operator delete(void* block, std::size_t size) {
    FreeTweenBlock(block, size);
}

// The first kInlineCallbacks callbacks are stored inside the core and later ones in a vector,
// while callbackCount_ counts both. The mask gets one bit per kind that has a callback.
void TweenCore::AddCallback(CallbackKind kind, Delegate<> callback) {
    if (!callback) return;
    if (callbackCount_ < kInlineCallbacks) inlineCallbacks_[callbackCount_] = Callback{kind, std::move(callback)};
    else moreCallbacks_.push_back(Callback{kind, std::move(callback)});
    ++callbackCount_;
    callbackMask_ |= 1u << static_cast<int>(kind);
}

void TweenCore::AddWaypointCallback(Delegate<int> callback) {
    if (!callback) return;
    waypointCallbacks_.push_back(std::move(callback));
}

// Runs the callbacks of one kind in the order they were added and returns false when the caller
// must stop, because one of them killed or moved the tween. Kill callbacks all run regardless, as
// the tween is dead by then. An exception is reported and the next callback still runs.
bool TweenCore::FireCallbacks(CallbackKind kind) {
    const bool always = kind == CallbackKind::Kill;
    const std::uint32_t serial = gotoSerial;
    // Callbacks added by a callback wait for the next time this kind fires.
    const std::size_t n = callbackCount_;
    for (std::size_t i = 0; i < n; ++i) {
        Callback* c = &CallbackAt(i);
        if (c->kind != kind) continue;
        if (!always && Aborted(serial)) return false;
        try {
            c->fn.Invoke();
        } catch (...) {
            ReportCurrentException(CallbackName(kind), TargetName(*this));
        }
    }
    return always || !Aborted(serial);
}

bool TweenCore::FireWaypoint(int index) {
    if (silent_) return true;
    const std::uint32_t serial = gotoSerial;
    const std::size_t n = waypointCallbacks_.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (Aborted(serial)) return false;
        try {
            waypointCallbacks_[i].Invoke(index);
        } catch (...) {
            ReportCurrentException("Tween OnWaypointChange", TargetName(*this));
        }
    }
    return !Aborted(serial);
}

// killed is set before the callbacks run, so an OnKill that kills the tween again returns at once.
// A quiet death skips OnKill.
void TweenCore::Die(bool quiet) {
    if (killed) return;
    killed = true;
    if (!quiet) Fire(CallbackKind::Kill);
}

// A tween inside a sequence stays alive after completing, so that a loop or a rewind can play it
// again; a top-level one dies here.
void TweenCore::Finish() {
    completed = true;
    // KillWithCompletion may have set the flag already, so the former value is put back instead of
    // false.
    const bool outer = finishing;
    finishing = true;
    Fire(CallbackKind::Complete);
    finishing = outer;
    // A completion callback may have restarted it; then it lives on.
    if (!parent && !killed && completed) Die(false);
}

// Until this runs, duration holds a speed: a distance of 10 at speed 5 becomes 2 seconds. A speed
// of zero or less gives a zero duration. Clearing the flag first makes the conversion happen once.
void TweenCore::ResolveSpeedBased() {
    if (!speedBased) return;
    speedBased = false;
    const float speed = duration;
    duration = speed > 0 ? SpeedDistance() / speed : 0;
}

// StepWithinLoop is the short way; when it declines, Walk handles starting, loop ends and
// completion.
void TweenCore::GotoForward(double t) {
    if (StepWithinLoop(t, [this](int loop, float rawT) { Render(loop, rawT); })) return;
    Walk(t);
}

// t counts from the tween's creation or restart and includes the delay. With delay 1, duration 2
// and 3 loops, t = 6 gives local = 5, loop = 2 and raw = 0.5: loops 0 and 1 are closed first, then
// loop 2 is drawn halfway.
void TweenCore::Walk(double t) {
    const std::uint32_t serial = ++gotoSerial;
    elapsed = t;
    if (t < delay) return;
    if (!started) {
        started = true;
        easeFunction_ = EaseFunctionOf(ease);
        locked = true;
        if (speedBased) ResolveSpeedBased();
        if (!Startup()) {
            TweenManager::DebugLine("Tween: target gone at start, killed (safe mode)");
            Die(true);
            return;
        }
        if (loops < 0 && !(duration > 0)) {
            Log::Error("Tween: an endless loop of zero length is stopped");
            Die(true);
            return;
        }
        if (duration > 0) {
            // Stored after Startup and not before, because a sequence's Startup lays its steps out
            // again and can change duration.
            stepDelay_ = delay;
            stepDuration_ = duration;
            stepSpan_ = loops >= 0 ? double(duration) * loops : std::numeric_limits<double>::infinity();
        }
        if (!Fire(CallbackKind::Start) || Aborted(serial)) return;
    }
    const double local = t - delay;
    // A zero duration with finite loops ends at once, since local is at least 0 here.
    const bool ends = loops >= 0 && local >= double(duration) * loops;
    int loop = loops;
    if (!ends) {
        // local is never negative here, so truncating is the floor (and much cheaper than std::floor
        // without SSE4.1).
        const double l = duration > 0 ? local / duration : 0;
        loop = l > 1e9 ? 1000000000 : static_cast<int>(l);
    }
    // A long frame may cross several loop ends. Each is drawn at its end and reported before the
    // next begins, so no StepComplete is lost.
    while (completedLoops < loop) {
        const int k = completedLoops;
        Render(k, 1.0f);
        if (Aborted(serial)) return;
        // The last loop leaves before BeginLoop, which would rewind a restarting sequence just as
        // it should rest at its end. Its StepComplete follows below, after Update.
        if (ends && k == loops - 1) break;
        completedLoops = k + 1;
        if (!Fire(CallbackKind::StepComplete)) return;
        BeginLoop(k + 1);
        if (Aborted(serial)) return;
    }
    if (ends) {
        if (loops == 0) Render(0, 1.0f);
        completedLoops = loops;
        if (!Fire(CallbackKind::Update)) return;
        if (!Fire(CallbackKind::StepComplete)) return;
        Finish();
        return;
    }
    // duration is above zero here: a finite tween of zero length has ended above, and an endless
    // one was killed at its start.
    const float raw = static_cast<float>((local - double(loop) * duration) / duration);
    Render(loop, std::clamp(raw, 0.0f, 1.0f));
    if (Aborted(serial)) return;
    Fire(CallbackKind::Update);
}

// Sets values without firing callbacks. completed is cleared so that a later forward move can
// finish the tween again. A tween that never started has no start value to return to, so only its
// clock changes.
void TweenCore::GotoBackward(double t) {
    ++gotoSerial;
    elapsed = t;
    completed = false;
    if (!started) return;
    silent_ = true;
    const double local = t - delay;
    if (local <= 0 || !(duration > 0)) {
        completedLoops = 0;
        RenderRest();
    } else {
        // At the very end, time belongs to the last loop and not to one past it: with duration 2,
        // 3 loops and local = 6, l is 3 but loop becomes 2 and raw becomes 1.
        const int last = loops < 0 ? 1000000000 : std::max(0, loops - 1);
        const double l = std::floor(local / duration);
        const int loop = l >= last ? last : static_cast<int>(l);
        completedLoops = loop;
        const float raw = static_cast<float>((local - double(loop) * duration) / duration);
        Render(loop, std::clamp(raw, 0.0f, 1.0f));
    }
    silent_ = false;
}

// finishing guards against re-entry: a callback that asks for the same kill during the jump to the
// end returns at once. An endless tween has no end to jump to, so it goes back to its rest value,
// if RestsOnKill says so, and dies.
void TweenCore::KillWithCompletion() {
    if (Dead() || finishing) return;
    finishing = true;
    if (loops < 0) {
        if (RestsOnKill() && started) RenderRest();
        Die(false);
        return;
    }
    GotoForward(Span());
    finishing = false;
    // Finish has normally killed a top-level tween already. One that a callback restarted or moved
    // is still alive and is killed here.
    if (!killed && !parent) Die(false);
}

// Puts the value back and runs the delay again, but started stays true: start values are not read
// anew and OnStart does not fire a second time. The new serial stops a Walk that is still under
// way, and clearing completed keeps Finish from killing a tween restarted by its own OnComplete.
void TweenCore::Restart() {
    if (Dead()) return;
    ++gotoSerial;
    if (started) {
        silent_ = true;
        RenderRest();
        silent_ = false;
    }
    elapsed = 0;
    completedLoops = 0;
    completed = false;
    paused = false;
}

// ---------------------------------------------------------------- sequences

bool SequenceCore::Add(Op op, float at, std::unique_ptr<TweenCore> child, Delegate<> callback) {
    // A refused child is destroyed with the parameter that owns it.
    if (locked || played) {
        Log::Error("Sequence: cannot change a sequence that has started");
        return false;
    }
    if (child) {
        if (child->loops < 0) {
            Log::Error("Sequence: an endless tween cannot play inside a sequence; it runs once");
            // An endless child would have no finite span, and the steps after it could not be
            // placed.
            child->loops = 1;
        }
        child->parent = this;
    }
    Item item;
    item.op = op;
    item.at = op == Op::Callback ? at : std::max(0.0f, at);  // a callback at -1 goes at the end
    item.child = std::move(child);
    item.callback = std::move(callback);
    items_.push_back(std::move(item));
    Layout();
    return true;
}

// Recomputes all start times in the order added. Append 2 s, Join 3 s, Interval 1 s, Append 1 s
// gives starts 0, 0, 3 and 4 and a duration of 5. Neither an interval nor a callback moves
// lastStart, so a later Join still lines up with the last appended or inserted step.
void SequenceCore::Layout() {
    float end = 0, lastStart = 0;
    for (Item& it : items_) {
        const float span = it.child ? static_cast<float>(it.child->Span()) : 0.0f;
        switch (it.op) {
            case Op::Append:
                it.start = end;
                lastStart = end;
                break;
            case Op::Join:
                it.start = lastStart;
                break;
            case Op::Insert:
                it.start = it.at;
                lastStart = it.at;
                break;
            case Op::Interval:
                it.start = end;
                end += it.at;
                break;
            case Op::Callback:
                it.start = it.at < 0 ? end : it.at;
                break;
        }
        if (it.op == Op::Interval) {
            it.end = end;
            continue;
        }
        it.end = it.start + span;
        end = std::max(end, it.end);
    }
    duration = end;
    order_.clear();
    for (std::uint32_t i = 0; i < items_.size(); ++i)
        if (items_[i].op != Op::Interval) order_.push_back(i);
    // Stable by start time (ties in the order added) without std::stable_sort's heap buffer: every
    // step added to a sequence lays it out again. A start that is not a number sorts last, so that
    // the order stays a strict one.
    const auto key = [this](std::uint32_t i) {
        const float s = items_[i].start;
        return std::pair(std::isnan(s) ? std::numeric_limits<float>::infinity() : s, i);
    };
    std::sort(order_.begin(), order_.end(), [&](std::uint32_t a, std::uint32_t b) { return key(a) < key(b); });
}

bool SequenceCore::Startup() {
    // Locked from here on; speed-based children get their durations from where their targets are now.
    for (Item& it : items_) {
        if (!it.child) continue;
        it.child->locked = true;
        if (it.child->speedBased) it.child->ResolveSpeedBased();
    }
    // Needed again because the resolved durations shift every appended step behind them.
    Layout();
    return true;
}

// Easing and yoyo can make the position fall while time rises, so MoveTo picks the direction by
// comparing positions.
void SequenceCore::Render(int loop, float rawT) {
    MoveTo(EasedTime(loop, rawT) * duration);
}

// A yoyo loop carries on from where the last one ended. Other loop types go back to 0 silently,
// which clears completed on the children it moves, and callbacks are armed again; otherwise the
// next pass would skip them.
void SequenceCore::BeginLoop(int) {
    if (loopType == LoopType::Yoyo) return;
    silent_ = true;
    MoveTo(0);
    silent_ = false;
    for (Item& it : items_) it.fired = false;
}

// Moving forward runs the steps by start time and fires callbacks; a silent move, or one to a
// smaller position, takes the backward path below.
void SequenceCore::MoveTo(float s) {
    const bool safe = TweenManager::SafeModeOn();
    if (!silent_ && (!rendered_ || s >= position_)) {
        rendered_ = true;
        position_ = s;
        const std::uint32_t serial = gotoSerial;
        for (std::uint32_t idx : order_) {
            Item& it = items_[idx];
            // order_ is sorted by start, so no later step can be due either.
            if (it.start > s) break;
            if (!it.child) {
                if (it.fired) continue;
                // Marked before the call, so that a callback which moves the sequence does not run
                // itself again.
                it.fired = true;
                try {
                    it.callback.Invoke();
                } catch (...) {
                    ReportCurrentException("Sequence callback", TargetName(*this));
                }
                if (Aborted(serial)) return;
                continue;
            }
            TweenCore& c = *it.child;
            if (c.completed || c.killed) continue;
            if (safe && TargetGone(c)) {
                TweenManager::DebugLine("Tween: target of a sequence step gone, step skipped (safe mode)");
                c.Die(true);
                continue;
            }
            // A step that is over gets its exact span, because s - it.start in rounded floats
            // could fall just short and leave it unfinished. For a step from 4 to 5, s = 4.5
            // passes 0.5 and s = 7 passes 1.
            c.GotoForward(s >= it.end ? c.Span() : double(s) - it.start);
            if (Aborted(serial)) return;
        }
        return;
    }
    // Backwards (rewind, yoyo): values only, latest first so that the earliest step's start wins.
    rendered_ = true;
    position_ = s;
    for (auto i = order_.rbegin(); i != order_.rend(); ++i) {
        Item& it = items_[*i];
        if (!it.child) {
            // Callbacks later than s are armed again. The second test covers one at start 0, which
            // is never later than s = 0.
            if (it.start > s || s <= 0) it.fired = false;
            continue;
        }
        TweenCore& c = *it.child;
        if (c.killed || !c.started) continue;
        // A step that is already where s puts it keeps still, so it does not overwrite a later step
        // on the same target.
        const double t = std::clamp(double(s) - it.start, 0.0, c.Span());
        if (t == c.elapsed) continue;
        c.GotoBackward(t);
    }
}

}  // namespace eng::detail

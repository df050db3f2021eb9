#pragma once
// The tween machinery shared by every kind: delay, loops, callbacks and the walk through time.
// Internal to the tween module; game code holds handles (Tween.h).
#include <algorithm>
#include <array>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Delegate.h"
#include "engine/core/Object.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"

namespace eng::detail {

class SequenceCore;

// Whether finished tweens' memory is kept for the next ones (not in the address sanitizer build, so
// that it still sees a freed tween used).
bool KeepTweenMemory();

// Memory of the tween machinery (cores, callback lists) by size class of 64 bytes: a freed block is kept
// for the next one of its class, and a reservation made at load is handed out before the heap is asked,
// so that a game whose tweens come and go stops allocating at once. Not in the address sanitizer build,
// which keeps every block on the heap to see a freed one used. Main thread only, as tweens are.
void* AllocateTweenBlock(std::size_t bytes);
void FreeTweenBlock(void* block, std::size_t bytes) noexcept;
// Room for `count` more blocks of `bytes` before the heap is asked again (address space only: a
// reserved block's memory is touched when it is first handed out).
void ReserveTweenBlocks(std::size_t bytes, std::size_t count);
// The reservation the tween kinds make when a tween manager is configured (Tweeners.cpp).
void ReserveTweenMemory(std::size_t tweens, std::size_t sequences);

// A list whose items never move (a callback running may add callbacks), in chunks of tween blocks.
template <class T, std::size_t PerChunk>
class ChunkedList {
public:
    ChunkedList() = default;
    ChunkedList(const ChunkedList&) = delete;
    ChunkedList& operator=(const ChunkedList&) = delete;
    ~ChunkedList() {
        for (Chunk* c = head_; c;) {
            Chunk* next = c->next;
            c->~Chunk();
            FreeTweenBlock(c, sizeof(Chunk));
            c = next;
        }
    }
    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    T& operator[](std::size_t i) {
        Chunk* c = head_;
        for (; i >= PerChunk; i -= PerChunk) c = c->next;
        return c->items[i];
    }
    void push_back(T value) {
        const std::size_t slot = size_ % PerChunk;
        if (slot == 0) {
            Chunk* c = ::new (AllocateTweenBlock(sizeof(Chunk))) Chunk();
            (tail_ ? tail_->next : head_) = c;
            tail_ = c;
        }
        tail_->items[slot] = std::move(value);
        ++size_;
    }
    static constexpr std::size_t kChunkBytes() { return sizeof(Chunk); }

private:
    struct Chunk {
        std::array<T, PerChunk> items{};
        Chunk* next = nullptr;
    };
    Chunk* head_ = nullptr;
    Chunk* tail_ = nullptr;
    std::size_t size_ = 0;
};

// The buffers of finished tweens' vectors, kept for the next tween that needs one (a sequence's steps,
// a path's samples, a punch's points), so that a game making such tweens all the time stops
// allocating once it has run for a while. `Role` keeps apart buffers of one type that hold different
// things (a path's samples, its distances), so that each comes back at the size its role needs. Main
// thread only, as tweens are.
template <class T, int Role = 0>
class SpareBuffers {
public:
    // The largest one kept (few are kept: the walk is short), so that a tween needing a large buffer
    // finds it again and the kept buffers grow towards what the game needs.
    static std::vector<T> Take() {
        std::vector<std::vector<T>>& spares = Spares();
        if (spares.empty()) return {};
        std::size_t best = 0;
        for (std::size_t i = 1; i < spares.size(); ++i)
            if (spares[i].capacity() > spares[best].capacity()) best = i;
        std::vector<T> v = std::move(spares[best]);
        spares[best] = std::move(spares.back());
        spares.pop_back();
        return v;
    }
    static void Give(std::vector<T>& v) {
        std::vector<std::vector<T>>& spares = Spares();
        // Kept while there is room (giving back never grows the list).
        if (v.capacity() == 0 || !KeepTweenMemory() || spares.size() == spares.capacity()) return;
        v.clear();
        spares.push_back(std::move(v));
    }
    // Keeps `count` buffers of room for `capacity` items ready (at load), so that the first tweens
    // needing one find it.
    static void Reserve(std::size_t count, std::size_t capacity) {
        if (!KeepTweenMemory()) return;
        std::vector<std::vector<T>>& spares = Spares();
        for (std::size_t ready = spares.size(); ready < count && spares.size() < spares.capacity(); ++ready) {
            std::vector<T> v;
            v.reserve(capacity);
            spares.push_back(std::move(v));
        }
    }

private:
    static std::vector<std::vector<T>>& Spares() {
        // Never destroyed: a tween may be freed during the program's exit. Made with room for many,
        // so that giving a buffer back (when a tween ends, in any frame) does not grow it.
        static auto* spares = [] {
            auto* v = new std::vector<std::vector<T>>();
            v->reserve(64);
            return v;
        }();
        return *spares;
    }
};

class TweenCore {
public:
    virtual ~TweenCore() = default;
    // Tweens come and go all the time (a delayed call per sound, a punch per tap): their memory is
    // kept for the next one of the same size class instead of going back to the heap, so a game that
    // keeps making them allocates nothing once it has run for a while. Main thread only, as tweens are.
    static void* operator new(std::size_t size);
    static void operator delete(void* block, std::size_t size);

    // --- settings (read at start)
    float duration = 0;  // seconds per loop; units per second while speedBased is unresolved
    float delay = 0;
    int loops = 1;  // -1 endless
    LoopType loopType = LoopType::Restart;
    Ease ease = kDefaultEase;
    EaseParams easeParams{};
    TimeMode timeMode = TimeMode::Scaled;
    bool speedBased = false;
    bool relative = false;
    bool from = false;
    bool fromRelative = false;
    Handle target;  // animated object, not owned
    Handle link;    // owner object, not owned
    std::uint32_t linkScene = 0;
    bool hasIntId = false;
    int intId = 0;
    std::string textId;

    // --- state
    TweenId id;
    // The target as the manager resolved it for the update running now (while frameTargetSet), so
    // that a frame resolves each tween's target once. Objects are freed only between phases.
    Object* frameTarget = nullptr;
    bool frameTargetSet = false;
    SequenceCore* parent = nullptr;  // the sequence playing it (which owns it)
    double elapsed = 0;              // seconds since the start of its delay
    int completedLoops = 0;
    bool played = false;   // had its first update
    bool started = false;  // delay over, start values read
    bool paused = false;
    bool killed = false;
    bool completed = false;
    // Jumping to its end or running OnComplete: a kill with completion from one of its own callbacks
    // would walk it to the end again, and again.
    bool finishing = false;
    bool locked = false;  // a started sequence, or a child of one
    bool transformKind = false;  // a TransformCore (the manager advances those without a virtual call)
    std::uint32_t gotoSerial = 0;

    virtual bool IsSequence() const { return false; }
    // Punches and shakes return to rest when an endless one is killed with completion.
    virtual bool RestsOnKill() const { return false; }

    // Seconds from the start of the delay to the end of the last loop; infinite when endless.
    double Span() const {
        return loops < 0 ? std::numeric_limits<double>::infinity() : delay + double(duration) * loops;
    }
    bool Dead() const;  // killed, or inside a killed sequence
    bool CallbacksWanted(CallbackKind kind) const { return (callbackMask_ >> static_cast<int>(kind)) & 1u; }

    // Top level: advance by a frame's delta. A kind may do its common frame itself (StepWithinLoop)
    // and leave the rest to this.
    virtual void Advance(float dt) {
        if (!played) {
            played = true;
            if (!Fire(CallbackKind::Play)) return;
        }
        GotoForward(elapsed + dt);
    }
    // Moves forward to `t` seconds since the start of the delay, running callbacks on the way.
    void GotoForward(double t);
    // Moves back to `t` (sequences rewinding, yoyo): values only, no callbacks.
    void GotoBackward(double t);
    // Jumps to the end and completes (finite), or comes to rest and dies (endless).
    void KillWithCompletion();
    void Restart();

    // Runs the callbacks of one kind, each guarded; false when the walk must stop (killed, or a
    // callback moved this tween elsewhere in time).
    bool Fire(CallbackKind kind) {
        // Most tweens have no callbacks of most kinds: answered here, without the call.
        if (!CallbacksWanted(kind)) return kind == CallbackKind::Kill || !Dead();
        return FireCallbacks(kind);
    }
    bool FireWaypoint(int index);

    void AddCallback(CallbackKind kind, Delegate<> callback);
    void AddWaypointCallback(Delegate<int> callback);
    bool HasWaypointCallbacks() const { return !waypointCallbacks_.empty(); }

    // --- per kind
    // Reads the start values; false when the target is gone (the tween then dies quietly).
    virtual bool Startup() = 0;
    // Applies the value of loop `loop` at normalised time rawT (0..1), before easing.
    virtual void Render(int loop, float rawT) = 0;
    // Before each loop after the first.
    virtual void BeginLoop(int /*loop*/) {}
    // Back to the start values (values only).
    virtual void RenderRest() { Render(0, 0); }
    // Speed-based: the distance from the current value to the end (units), used to turn a speed into
    // a duration.
    virtual float SpeedDistance() { return 0; }
    void ResolveSpeedBased();

    // Forward eased time of a loop: yoyo loops run backwards.
    float EasedTime(int loop, float rawT) const {
        const bool back = loopType == LoopType::Yoyo && (loop & 1);
        const float t = back ? 1 - rawT : rawT;
        return easeFunction_ ? easeFunction_(t, easeParams) : Evaluate(ease, t, easeParams);
    }

    // Marks it dead; OnKill runs unless quiet (safe mode).
    void Die(bool quiet);

protected:
    // Most frames of a tween are a step inside the loop it was already in: that step, exactly as
    // GotoForward takes it (`render(loop, rawT)`, then OnUpdate), without the walk. False, having done
    // nothing, for every other frame (not started, in its delay, a loop or the end passed).
    template <class RenderFn>
    bool StepWithinLoop(double t, RenderFn&& render) {
        // Not started (or of zero length): stepDelay_ is infinite.
        if (!(t >= stepDelay_)) return false;
        const double local = t - stepDelay_;
        const double l = local / stepDuration_;
        if (local >= stepSpan_ || !(l <= 1e9) || static_cast<int>(l) != completedLoops) return false;
        const std::uint32_t serial = ++gotoSerial;
        elapsed = t;
        const int loop = completedLoops;
        const float raw = static_cast<float>((local - double(loop) * stepDuration_) / stepDuration_);
        render(loop, std::clamp(raw, 0.0f, 1.0f));
        if (CallbacksWanted(CallbackKind::Update) && !Aborted(serial)) FireCallbacks(CallbackKind::Update);
        return true;
    }
    // GotoForward's whole walk: the start, loops passed, the end.
    [[gnu::noinline]] void Walk(double t);
    void Finish();  // completed: OnComplete, then dies (top level) or waits for its sequence
    bool Aborted(std::uint32_t serial) const { return Dead() || serial != gotoSerial; }
    // StepWithinLoop's settings as doubles, set when the tween starts (its settings cannot change then):
    // the delay (infinite until then, and for a zero duration), the duration, and the loops' span
    // (infinite when endless).
    double stepDelay_ = std::numeric_limits<double>::infinity();
    double stepDuration_ = 0;
    double stepSpan_ = std::numeric_limits<double>::infinity();
    bool silent_ = false;  // rendering backwards: values only, no callbacks
    EaseFunction easeFunction_ = nullptr;  // `ease`'s, from the start on (it cannot change then)

private:
    bool FireCallbacks(CallbackKind kind);
    struct Callback {
        CallbackKind kind = CallbackKind::Start;
        Delegate<> fn;
    };
    Callback& CallbackAt(std::size_t i) { return i < kInlineCallbacks ? inlineCallbacks_[i] : moreCallbacks_[i - kInlineCallbacks]; }
    // The first callbacks live in the tween itself, more in chunks of tween blocks: setting them
    // allocates nothing, and none moves when a callback adds callbacks, so the one running stays put.
    static constexpr std::size_t kInlineCallbacks = 2;
    std::array<Callback, kInlineCallbacks> inlineCallbacks_{};
    ChunkedList<Callback, 4> moreCallbacks_;
    std::size_t callbackCount_ = 0;
    ChunkedList<Delegate<int>, 4> waypointCallbacks_;
    std::uint32_t callbackMask_ = 0;

public:
    // Bytes of a chunk of callbacks and of way-point callbacks (reserved at load).
    static constexpr std::size_t kCallbackChunkBytes = decltype(moreCallbacks_)::kChunkBytes();
    static constexpr std::size_t kWaypointChunkBytes = decltype(waypointCallbacks_)::kChunkBytes();
};

// A tween with no value of its own: delayed calls, timers, intervals.
class TimerCore final : public TweenCore {
public:
    bool Startup() override { return true; }
    void Render(int, float) override {}
};

class SequenceCore final : public TweenCore {
public:
    SequenceCore() : items_(SpareBuffers<Item>::Take()), order_(SpareBuffers<std::uint32_t>::Take()) {
        ease = Ease::Linear;
    }
    ~SequenceCore() override {
        items_.clear();  // the steps first: a step that is a sequence gives its own buffers back
        SpareBuffers<Item>::Give(items_);
        SpareBuffers<std::uint32_t>::Give(order_);
    }
    bool IsSequence() const override { return true; }
    // Keeps `count` buffers of steps ready for sequences of up to `steps` steps (at load).
    static void ReserveSpares(std::size_t count, std::size_t steps) {
        SpareBuffers<Item>::Reserve(count, steps);
        SpareBuffers<std::uint32_t>::Reserve(count, steps);
    }
    bool Startup() override;
    void Render(int loop, float rawT) override;
    void BeginLoop(int loop) override;
    void RenderRest() override { MoveTo(0); }

    enum class Op : std::uint8_t { Append, Join, Insert, Interval, Callback };
    // False (and an error) when refused.
    bool Add(Op op, float at, std::unique_ptr<TweenCore> child, Delegate<> callback);
    // Lays the children out on the sequence's time line; sets the sequence's duration.
    void Layout();
    template <class F>
    void ForEachChild(F&& f) const {
        for (const auto& item : items_)
            if (item.child) f(*item.child);
    }

private:
    struct Item {
        Op op;
        float at = 0;  // Insert: given time
        std::unique_ptr<TweenCore> child;
        Delegate<> callback;
        float start = 0, end = 0;  // on the sequence's time line
        bool fired = false;
    };
    // Moves the children to sequence time s: forward runs callbacks, backward only values.
    void MoveTo(float s);
    std::vector<Item> items_;
    std::vector<std::uint32_t> order_;  // items by start time (stable)
    float position_ = 0;                // sequence time last rendered
    bool rendered_ = false;
};

bool SceneLoaded(std::uint32_t sceneId);
// Safe mode: the target or the owner link is gone. `target` receives the live target (or null).
// Inline: the tween walk asks it of every tween every frame.
inline bool TargetGone(const TweenCore& core, Object** target = nullptr) {
    const ObjectTable& table = ObjectTable::Instance();
    Object* live = core.target.IsNone() ? nullptr : table.Resolve(core.target);
    if (target) *target = live;
    if (!core.target.IsNone() && !live) return true;
    if (!core.link.IsNone() && !table.Resolve(core.link)) return true;
    return core.linkScene != 0 && !SceneLoaded(core.linkScene);
}
// The object name for log lines about a tween ("" when it has no live target).
std::string TargetName(const TweenCore& core);

}  // namespace eng::detail

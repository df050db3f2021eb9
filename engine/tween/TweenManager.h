#pragma once
// The one tween manager of the run: holds every tween in creation order and advances them in the
// frame's Tweens phase, scaled ones by the scaled delta and unscaled ones by the unscaled delta.
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/Engine.h"
#include "engine/tween/Tween.h"

namespace eng {

class Clock;

struct TweenSettings {
    bool safeMode = true;         // a tween whose target or owner link died is killed quietly
    bool verbose = false;         // safe-mode kills and refused calls logged (info level, tag "Tween")
    bool recycle = false;         // tweens are never reused: stale handles stay readable (always off)
    int tweenCapacity = 200;      // initial reservation only; the manager grows past it
    int sequenceCapacity = 10;
};

class TweenManager : public FrameModule {
public:
    explicit TweenManager(const Clock& clock);
    ~TweenManager() override;

    // The manager of the current engine; null when there is none.
    static TweenManager* Current();

    void Configure(const TweenSettings& settings);
    const TweenSettings& Settings() const { return settings_; }

    // --- filtered control; each returns how many tweens it affected (top-level tweens only:
    // tweens inside sequences follow their sequence)
    int KillAll(bool complete = false);
    // Tweens whose target is exactly this object (a transform, an image, an audio source...).
    int KillByTarget(const Object* target, bool complete = false);
    // Tweens whose target is the object itself or one of its components (its transform included).
    int KillByObject(const GameObject* object, bool complete = false);
    int KillById(int id, bool complete = false);
    int KillById(std::string_view id, bool complete = false);
    // Tweens linked to this owner, or (KillInScene) targeting or linked to anything in the scene.
    int KillByLink(const GameObject* owner, bool complete = false);
    int KillInScene(const Scene& scene, bool complete = false);

    // Pauses every playing tween whatever its clock; returns exactly the tweens this call paused.
    std::vector<Tween> PauseAll();
    // Every paused tween, including those paused before.
    std::vector<Tween> PausedTweens() const;
    int PlayAll();
    void Play(const std::vector<Tween>& tweens);
    int PauseById(int id);
    int PlayById(int id);
    int PauseById(std::string_view id);
    int PlayById(std::string_view id);
    int PauseByTarget(const Object* target);
    int PlayByTarget(const Object* target);

    // Live top-level tweens (sequences count once).
    int ActiveCount() const;
    bool IsTweening(const Object* target) const;

    // --- used by the tween module
    TweenId Add(std::unique_ptr<detail::TweenCore> core);
    // Live or killed (not yet swept); null for a handle whose slot was freed or reused.
    detail::TweenCore* Resolve(TweenId id) const;
    bool WasCompleted(TweenId id) const;
    // Moves a tween from the top-level list into a sequence; false (and an error) when refused.
    bool Adopt(TweenId sequence, TweenId child, int op, float at);
    void KillCore(detail::TweenCore& core, bool complete);
    void PauseCore(detail::TweenCore& core);
    void PlayCore(detail::TweenCore& core);
    static void DebugLine(std::string_view text);
    static bool SafeModeOn();

    void TweenPhase() override;
    void Shutdown() override;

private:
    struct Slot {
        detail::TweenCore* core = nullptr;
        std::uint32_t generation = 1;
        bool lastCompleted = false;  // the previous occupant ran to its end
    };
    template <class Match>
    int KillMatching(Match&& match, bool complete);
    template <class Match>
    int PauseMatching(Match&& match, bool pause);
public:
    // Frees killed tweens unless callbacks are running.
    void Sweep();
    struct Busy {
        explicit Busy(TweenManager& m) : m_(m) { ++m_.busy_; }
        ~Busy() { --m_.busy_; }
        TweenManager& m_;
    };

private:
    void ReleaseSlots(detail::TweenCore& core);
    std::uint32_t NewSlot();

    const Clock& clock_;
    TweenSettings settings_;
    TweenManager* previous_ = nullptr;
    std::vector<std::unique_ptr<detail::TweenCore>> list_;  // top level, creation order
    std::vector<Slot> slots_;
    std::vector<std::uint32_t> free_;  // freed slots, oldest first
    std::size_t freeHead_ = 0;
    int busy_ = 0;  // depth of calls that may run callbacks; cores are freed only at 0
    bool sweepDue_ = false;
    bool grewNoted_ = false;
};

// The current engine's tween manager.
TweenManager& Tweens();

}  // namespace eng

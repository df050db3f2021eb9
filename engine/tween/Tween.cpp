/*
 * Turns calls on a tween handle into work on the core behind it. Each query or control looks the
 * id up in the current manager again, so with no manager, or with the tween gone, it finds null
 * and does nothing. Controls that can run game callbacks hold a Busy guard, which keeps the
 * manager from freeing cores meanwhile. Sequence calls pass ids to the manager's Adopt, which
 * moves the child into the sequence. The detail setters accept a null core, so a refused call
 * still lets the fluent chain go on.
 */
#include "engine/tween/Tween.h"

#include <algorithm>

#include "engine/core/Guard.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/detail/TweenCore.h"

namespace eng {

using detail::TweenCore;

detail::TweenCore* TweenHandle::Core() const {
    TweenManager* m = TweenManager::Current();
    TweenCore* c = m ? m->Resolve(id_) : nullptr;
    return c && !c->Dead() ? c : nullptr;
}

// Only the options that shape playback go through here. Ids, targets, links and callbacks use
// Core() instead, so they can still be changed on a locked tween.
detail::TweenCore* TweenHandle::Settable() const {
    TweenCore* c = Core();
    if (c && c->locked) {
        TweenManager::DebugLine("Tween: settings of a started tween are not changed");
        return nullptr;
    }
    return c;
}

namespace {
// Climbs to the outermost sequence. A child cannot be paused by itself, so the paused flag of the
// root decides for everything nested in it; a tween outside a sequence is its own root.
const TweenCore* Root(const TweenCore* c) {
    while (c && c->parent) c = c->parent;
    return c;
}
}  // namespace

bool TweenHandle::IsActive() const {
    const TweenCore* c = Core();
    return c && !c->completed;
}

bool TweenHandle::IsPlaying() const {
    const TweenCore* c = Core();
    if (!c || c->completed) return false;
    const TweenCore* r = Root(c);
    return !r->paused && !r->completed;
}

bool TweenHandle::IsPaused() const {
    const TweenCore* c = Core();
    return c && Root(c)->paused;
}

bool TweenHandle::IsComplete() const {
    TweenManager* m = TweenManager::Current();
    // Asks the manager rather than Core(): once a completed tween is swept its core is gone, but
    // its slot still remembers how it ended.
    return m && m->WasCompleted(id_);
}

bool TweenHandle::IsStarted() const {
    TweenManager* m = TweenManager::Current();
    const TweenCore* c = m ? m->Resolve(id_) : nullptr;
    return c && c->started;
}

bool TweenHandle::IsInSequence() const {
    const TweenCore* c = Core();
    return c && c->parent;
}

float TweenHandle::Duration(bool includeLoops) const {
    TweenCore* c = Core();
    if (!c) return 0;
    // The children of an unstarted sequence can still change, so it is laid out before its
    // duration is read.
    if (c->IsSequence() && !c->started) static_cast<detail::SequenceCore*>(c)->Layout();
    if (!includeLoops) return c->duration;
    return c->loops < 0 ? -1.0f : c->duration * static_cast<float>(c->loops);
}

float TweenHandle::Elapsed(bool includeLoops) const {
    const TweenCore* c = Core();
    if (!c || !c->started) return 0;
    // With delay 0.5, duration 1 and elapsed 2.0, local is 1.5; after one completed loop the last
    // line gives 0.5 into the current loop.
    const double local = std::max(0.0, c->elapsed - c->delay);
    if (includeLoops) return static_cast<float>(local);
    // After the last loop the subtraction below would give 0, so a finished tween reports its full
    // duration instead.
    if (c->loops >= 0 && c->completedLoops >= c->loops) return c->duration;
    return static_cast<float>(local - double(c->completedLoops) * c->duration);
}

int TweenHandle::Loops() const {
    const TweenCore* c = Core();
    return c ? c->loops : 0;
}

int TweenHandle::CompletedLoops() const {
    const TweenCore* c = Core();
    return c ? c->completedLoops : 0;
}

void TweenHandle::Kill(bool complete) const {
    TweenManager* m = TweenManager::Current();
    TweenCore* c = Core();
    if (!m || !c) return;
    {
        // The guard keeps the core alive while its callbacks run. It must be closed before Sweep,
        // which does nothing while a guard is open; inside an outer walk the sweep is left to that
        // walk.
        TweenManager::Busy busy(*m);
        m->KillCore(*c, complete);
    }
    m->Sweep();
}

void TweenHandle::Pause() const {
    TweenManager* m = TweenManager::Current();
    if (TweenCore* c = Core(); m && c) {
        TweenManager::Busy busy(*m);
        m->PauseCore(*c);
    }
}

void TweenHandle::Play() const {
    TweenManager* m = TweenManager::Current();
    if (TweenCore* c = Core(); m && c) {
        TweenManager::Busy busy(*m);
        m->PlayCore(*c);
    }
}

void TweenHandle::Restart() const {
    TweenCore* c = Core();
    if (!c) return;
    if (c->parent) {
        TweenManager::DebugLine("Tween: a tween inside a sequence follows its sequence; restart ignored");
        return;
    }
    // A callback or setter may kill this very tween; the guard puts off its release until Restart
    // has returned.
    TweenManager::Busy busy(*TweenManager::Current());
    try {
        c->Restart();  // puts the start values back through game setters
    } catch (...) {
        ReportCurrentException("Tween restart", detail::TargetName(*c));
    }
}

// The result of Adopt is dropped: a refused tween is logged there, the sequence stays as it was
// and the chain continues. Join and Insert work the same way.
Sequence& Sequence::Append(const TweenHandle& tween) {
    if (TweenManager* m = TweenManager::Current())
        m->Adopt(id_, tween.Id(), static_cast<int>(detail::SequenceCore::Op::Append), 0);
    return *this;
}

Sequence& Sequence::Join(const TweenHandle& tween) {
    if (TweenManager* m = TweenManager::Current())
        m->Adopt(id_, tween.Id(), static_cast<int>(detail::SequenceCore::Op::Join), 0);
    return *this;
}

Sequence& Sequence::Insert(float atSeconds, const TweenHandle& tween) {
    if (TweenManager* m = TweenManager::Current())
        m->Adopt(id_, tween.Id(), static_cast<int>(detail::SequenceCore::Op::Insert), atSeconds);
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    if (TweenManager* m = TweenManager::Current())
        m->Adopt(id_, {}, static_cast<int>(detail::SequenceCore::Op::Interval), std::max(0.0f, seconds));
    return *this;
}

namespace {
void AddSequenceCallback(TweenId id, float at, Delegate<> callback) {
    TweenManager* m = TweenManager::Current();
    TweenCore* c = m ? m->Resolve(id) : nullptr;
    if (!c || c->Dead() || !c->IsSequence()) return;
    static_cast<detail::SequenceCore*>(c)->Add(detail::SequenceCore::Op::Callback, at, nullptr, std::move(callback));
}
}  // namespace

Sequence& Sequence::AppendCallback(Delegate<> callback) {
    // Only this call passes a negative time. InsertCallback clamps its own to 0 or more, so an
    // insert at -0.5 lands at 0 and is not mistaken for an append.
    AddSequenceCallback(id_, -1, std::move(callback));
    return *this;
}

Sequence& Sequence::InsertCallback(float atSeconds, Delegate<> callback) {
    AddSequenceCallback(id_, std::max(0.0f, atSeconds), std::move(callback));
    return *this;
}

namespace detail {

void SetEase(TweenCore* core, Ease ease, const EaseParams& params) {
    if (!core) return;
    core->ease = ease;
    core->easeParams = params;
}
void SetDelay(TweenCore* core, float seconds) {
    if (core) core->delay = std::max(0.0f, seconds);
}
void SetLoops(TweenCore* core, int count, LoopType type) {
    if (!core) return;
    // SetLoops(0) plays once and SetLoops(-5) is endless. The parent check comes after this, so -5
    // on a child of a sequence ends up as 1.
    if (count == 0 || count < -1) count = count < -1 ? -1 : 1;
    if (core->parent && count < 0) {
        Log::Error("Sequence: an endless tween cannot play inside a sequence; it runs once");
        count = 1;
    }
    core->loops = count;
    core->loopType = type;
}
void SetUpdate(TweenCore* core, TimeMode mode) {
    if (core) core->timeMode = mode;
}
void SetSpeedBased(TweenCore* core, bool on) {
    if (core && !core->IsSequence()) core->speedBased = on;
}
void SetRelative(TweenCore* core, bool on) {
    if (core) core->relative = on;
}
void SetFrom(TweenCore* core, bool relative) {
    if (!core) return;
    core->from = true;
    core->fromRelative = relative;
}
void SetId(TweenCore* core, int id) {
    if (!core) return;
    // The separate flag lets every int, 0 included, serve as an id.
    core->hasIntId = true;
    core->intId = id;
}
void SetId(TweenCore* core, std::string_view id) {
    if (core) core->textId = std::string(id);
}
void SetTarget(TweenCore* core, const Object* target) {
    if (core) core->target = target ? target->GetHandle() : Handle{};
}
void SetLink(TweenCore* core, const GameObject* owner) {
    if (core) core->link = owner ? owner->GetHandle() : Handle{};
}
void SetLink(TweenCore* core, const Scene& owner) {
    if (core) core->linkScene = owner.Id();
}
void AddCallback(TweenCore* core, CallbackKind kind, Delegate<> callback) {
    if (core) core->AddCallback(kind, std::move(callback));
}
void AddWaypointCallback(TweenCore* core, Delegate<int> callback) {
    if (core) core->AddWaypointCallback(std::move(callback));
}

}  // namespace detail
}  // namespace eng

/*
 * Owns the top-level tweens and advances them once per TweenPhase call. list_ holds the cores,
 * while slots_ maps an id to its core with a generation that changes on release, so old handles
 * stop resolving. Kills and adoptions do not shrink list_: they flag or empty an entry and set
 * sweepDue_, and Sweep compacts the list once no Busy guard is open. Callbacks may add tweens in
 * the middle of a walk, so the walks that run them go by index up to a count taken at the start. A
 * tween moved into a sequence leaves list_ but keeps its slot.
 */
#include "engine/tween/TweenManager.h"

#include <algorithm>
#include <string>

#include "engine/core/Guard.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/time/Clock.h"
#include "engine/tween/detail/TweenCore.h"
#include "engine/tween/detail/Tweeners.h"

namespace eng {
namespace {
TweenManager* g_tweens = nullptr;

// Maps a tween's target to the game object it belongs to, so that kills by object or scene also
// catch tweens of its components and transform. Other kinds of object have no owner and give null.
const GameObject* OwnerObject(const Object* o) {
    if (!o) return nullptr;
    if (auto* go = dynamic_cast<const GameObject*>(o)) return go;
    if (auto* c = dynamic_cast<const Component*>(o)) return &c->gameObject();
    if (auto* t = dynamic_cast<const Transform*>(o)) return &t->gameObject();
    return nullptr;
}
}  // namespace

// Managers nest: the newest one becomes current and remembers the one before it, which the
// destructor puts back.
TweenManager::TweenManager(const Clock& clock) : clock_(clock), previous_(g_tweens) {
    g_tweens = this;
    Configure(settings_);
}

TweenManager::~TweenManager() {
    // Runs while g_tweens can still point here, so code reached from a dying core finds this
    // manager.
    Shutdown();
    if (g_tweens == this) g_tweens = previous_;
}

TweenManager* TweenManager::Current() {
    return g_tweens;
}

// Needs a live manager; code that may run without one should test Current() for null.
TweenManager& Tweens() {
    return *TweenManager::Current();
}

void TweenManager::Configure(const TweenSettings& settings) {
    // The argument may be settings_ itself, as it is in the constructor; the assignment then
    // changes nothing.
    settings_ = settings;
    settings_.recycle = false;  // handles must stay readable: a tween object is never reused
    // At least room for a busy scene's tweens (entries are small), so that none grows in play.
    const auto total = std::max<std::size_t>(512, static_cast<std::size_t>(std::max(0, settings.tweenCapacity) +
                                                                           std::max(0, settings.sequenceCapacity)));
    // Capacities of 1000 and 200 give total 1200, so list_ gets room for 1200 and slots_ for 2400:
    // slots outnumber live tweens because freed ones wait before reuse. Capacities of 200 and 50
    // fall to the floor of 512, and negative ones count as 0.
    list_.reserve(std::max(list_.capacity(), total));
    slots_.reserve(std::max(slots_.capacity(), total * 2));
    // Freed slots wait in free_ until more than 64 are free and are dropped from its front in batches
    // of about a thousand (NewSlot), so it holds up to some 1,100 in steady play: reserved at once,
    // a game making tweens all the time does not grow it minutes into play.
    free_.reserve(std::max(free_.capacity(), std::size_t{2048}));
    // The tweens' own memory, so that the first ones of a game come from it.
    detail::ReserveTweenMemory(static_cast<std::size_t>(std::max(64, settings.tweenCapacity)),
                               static_cast<std::size_t>(std::max(64, settings.sequenceCapacity)));
}

void TweenManager::DebugLine(std::string_view text) {
    if (g_tweens && g_tweens->settings_.verbose) Log::Info(text, "Tween");
}

bool TweenManager::SafeModeOn() {
    return g_tweens && g_tweens->settings_.safeMode;
}

std::uint32_t TweenManager::NewSlot() {
    // Oldest freed slot first, so a stale handle keeps reading "completed" as long as possible.
    if (freeHead_ < free_.size() && free_.size() - freeHead_ > 64) {
        const std::uint32_t s = free_[freeHead_++];
        // Erasing from the front shifts the rest, so it waits until the used part is large and
        // more than half of the vector. With 1089 entries and freeHead_ just moved to 1025, the
        // 1025 used ones are dropped and 64 remain.
        if (freeHead_ > 1024 && freeHead_ * 2 > free_.size()) {
            free_.erase(free_.begin(), free_.begin() + static_cast<std::ptrdiff_t>(freeHead_));
            freeHead_ = 0;
        }
        return s;
    }
    slots_.push_back({});
    return static_cast<std::uint32_t>(slots_.size() - 1);
}

TweenId TweenManager::Add(std::unique_ptr<detail::TweenCore> core) {
    const std::uint32_t s = NewSlot();
    Slot& slot = slots_[s];
    // The slot keeps a plain pointer; list_ owns the core. The pointer stays good when list_
    // grows, is compacted or gives the core to a sequence, because only the unique_ptr moves and
    // not the core.
    slot.core = core.get();
    core->id = {s, slot.generation};
    const TweenId id = core->id;
    if (!grewNoted_ && list_.size() >= list_.capacity() && list_.capacity() > 0) {
        grewNoted_ = true;
        DebugLine("Tween: more tweens than the reserved capacity; growing");
    }
    list_.push_back(std::move(core));
    return id;
}

detail::TweenCore* TweenManager::Resolve(TweenId id) const {
    if (id.IsNone() || id.slot >= slots_.size()) return nullptr;
    const Slot& s = slots_[id.slot];
    // A slot released since the id was handed out has a newer generation, so a stale id gives null
    // and not the slot's next tween.
    return s.generation == id.generation ? s.core : nullptr;
}

bool TweenManager::WasCompleted(TweenId id) const {
    if (id.IsNone() || id.slot >= slots_.size()) return false;
    const Slot& s = slots_[id.slot];
    if (s.generation == id.generation) return s.core && s.core->completed;
    // Exactly one release later the slot still holds this tween's result, even if a new tween
    // already lives there. For an id of generation 5 that holds while the slot is at 6; at 7
    // lastCompleted speaks of the next tween and the answer is false.
    return s.generation == id.generation + 1 && s.lastCompleted;
}

// Moves a tween from list_ into a sequence. The checks come before the move, so a refusal by one
// of them leaves the child playing on its own. An interval has no child and returns before the
// child is looked up.
bool TweenManager::Adopt(TweenId sequence, TweenId child, int op, float at) {
    auto* seqCore = Resolve(sequence);
    if (!seqCore || seqCore->Dead() || !seqCore->IsSequence()) {
        DebugLine("Sequence: not a live sequence; call ignored");
        return false;
    }
    auto& seq = static_cast<detail::SequenceCore&>(*seqCore);
    const auto kind = static_cast<detail::SequenceCore::Op>(op);
    if (kind == detail::SequenceCore::Op::Interval) return seq.Add(kind, at, nullptr, {});
    detail::TweenCore* c = Resolve(child);
    if (!c || c->Dead()) {
        Log::Error("Sequence: the tween to add is not alive");
        return false;
    }
    if (c == seqCore || c->parent) {
        Log::Error("Sequence: the tween to add is already inside a sequence");
        return false;
    }
    if (c->played) {
        Log::Error("Sequence: the tween to add has already started playing");
        return false;
    }
    if (seq.locked || seq.played) {
        Log::Error("Sequence: cannot change a sequence that has started");
        return false;
    }
    auto it = std::find_if(list_.begin(), list_.end(), [c](const auto& p) { return p.get() == c; });
    if (it == list_.end()) return false;
    // Leaves a null entry behind instead of erasing it, so the indices of a walk in progress do
    // not shift. This is why the loops over list_ test for null.
    std::unique_ptr<detail::TweenCore> owned = std::move(*it);
    sweepDue_ = true;  // the emptied entry is swept after the walk
    return seq.Add(kind, at, std::move(owned), {});
}

// Marks a core as dead but does not free it; Sweep does that later, so callers may still touch the
// core under their Busy guard. A core whose target is gone skips completion even when it was asked
// for, since its setters would have nothing to write to.
void TweenManager::KillCore(detail::TweenCore& core, bool complete) {
    // A tween on its way to its end ends there; a kill from one of its own callbacks adds nothing.
    if (core.Dead() || core.finishing) return;
    if (core.parent) {
        DebugLine("Tween: a tween inside a sequence follows its sequence; kill ignored");
        return;
    }
    sweepDue_ = true;
    if (settings_.safeMode && detail::TargetGone(core)) {
        DebugLine("Tween: target gone, killed (safe mode)");
        core.Die(true);
        return;
    }
    if (complete) {
        try {
            core.KillWithCompletion();
        } catch (...) {
            // A throwing completion callback is reported and the tween still dies below.
            ReportCurrentException("Tween", detail::TargetName(core));
        }
    }
    core.Die(false);
}

void TweenManager::PauseCore(detail::TweenCore& core) {
    if (core.Dead() || core.paused) return;
    if (core.parent) {
        DebugLine("Tween: a tween inside a sequence follows its sequence; pause ignored");
        return;
    }
    // Set before the callback fires, so a Pause call from inside that callback returns at once and
    // does not recurse.
    core.paused = true;
    core.Fire(detail::CallbackKind::Pause);
}

void TweenManager::PlayCore(detail::TweenCore& core) {
    if (core.Dead() || !core.paused || core.parent) return;
    core.paused = false;
    // A tween paused before it first played is only released here; it gets no Play callback from
    // this call.
    if (core.played) core.Fire(detail::CallbackKind::Play);
}

template <class Match>
int TweenManager::KillMatching(Match&& match, bool complete) {
    // Killing may run callbacks that create tweens: walk the tweens that exist now.
    int n = 0;
    {
        Busy busy(*this);
        const std::size_t count = list_.size();
        // Entries are fetched by index each time because a callback that creates a tween can make
        // list_ reallocate. The Busy guard stops nested kills from compacting the list under the
        // loop.
        for (std::size_t i = 0; i < count && i < list_.size(); ++i) {
            detail::TweenCore* c = list_[i].get();
            if (!c || c->Dead() || !match(*c)) continue;
            KillCore(*c, complete);
            ++n;
        }
    }
    Sweep();
    return n;
}

int TweenManager::KillAll(bool complete) {
    return KillMatching([](const detail::TweenCore&) { return true; }, complete);
}

int TweenManager::KillByTarget(const Object* target, bool complete) {
    if (!target) return 0;
    const Handle h = target->GetHandle();
    // Compares the exact handle: a tween on a component is not found through its game object.
    // KillByObject does that wider search.
    return KillMatching([h](const detail::TweenCore& c) { return c.target == h; }, complete);
}

int TweenManager::KillByObject(const GameObject* object, bool complete) {
    if (!object) return 0;
    return KillMatching(
        [object](const detail::TweenCore& c) {
            return !c.target.IsNone() && OwnerObject(ObjectTable::Instance().ResolveRaw(c.target)) == object;
        },
        complete);
}

int TweenManager::KillById(int id, bool complete) {
    return KillMatching([id](const detail::TweenCore& c) { return c.hasIntId && c.intId == id; }, complete);
}

int TweenManager::KillById(std::string_view id, bool complete) {
    // Tweens without a text id hold an empty string, so the test keeps an empty argument from
    // matching all of them.
    return KillMatching([id](const detail::TweenCore& c) { return !c.textId.empty() && c.textId == id; },
                        complete);
}

int TweenManager::KillByLink(const GameObject* owner, bool complete) {
    if (!owner) return 0;
    const Handle h = owner->GetHandle();
    return KillMatching([h](const detail::TweenCore& c) { return c.link == h; }, complete);
}

int TweenManager::KillInScene(const Scene& scene, bool complete) {
    const std::uint32_t id = scene.Id();
    auto inScene = [&scene](Handle h) {
        const GameObject* o = OwnerObject(ObjectTable::Instance().ResolveRaw(h));
        return o && o->GetScene() == &scene;
    };
    return KillMatching(
        [&](const detail::TweenCore& c) {
            // A tween belongs to the scene if it is linked to the scene itself, or if its target
            // or its linked object lives there; one of the three is enough.
            return c.linkScene == id || (!c.target.IsNone() && inScene(c.target)) ||
                   (!c.link.IsNone() && inScene(c.link));
        },
        complete);
}

// Returns only the tweens it paused itself. Handing that list to Play later leaves alone those
// that were already paused for another reason, whereas PlayAll resumes every paused one.
std::vector<Tween> TweenManager::PauseAll() {
    std::vector<Tween> paused;
    const std::size_t count = list_.size();
    for (std::size_t i = 0; i < count && i < list_.size(); ++i) {
        detail::TweenCore* c = list_[i].get();
        if (!c || c->Dead() || c->paused) continue;
        paused.emplace_back(c->id);
        PauseCore(*c);
    }
    return paused;
}

std::vector<Tween> TweenManager::PausedTweens() const {
    std::vector<Tween> out;
    for (const auto& p : list_)
        if (p && !p->Dead() && p->paused) out.emplace_back(p->id);
    return out;
}

int TweenManager::PlayAll() {
    std::vector<Tween> all = PausedTweens();
    Play(all);
    return static_cast<int>(all.size());
}

// Resolves each handle again, so a tween killed since the list was made, perhaps by the callback
// of an earlier entry, is skipped.
void TweenManager::Play(const std::vector<Tween>& tweens) {
    for (const Tween& t : tweens)
        if (detail::TweenCore* c = Resolve(t.Id())) PlayCore(*c);
}

template <class Match>
int TweenManager::PauseMatching(Match&& match, bool pause) {
    int n = 0;
    Busy busy(*this);
    const std::size_t count = list_.size();
    for (std::size_t i = 0; i < count && i < list_.size(); ++i) {
        detail::TweenCore* c = list_[i].get();
        // Tweens already in the wanted state are passed over, so the result counts real changes:
        // with three matches, one of them paused, PauseById returns 2.
        if (!c || c->Dead() || c->paused == pause || !match(*c)) continue;
        pause ? PauseCore(*c) : PlayCore(*c);
        ++n;
    }
    return n;
}

int TweenManager::PauseById(int id) {
    return PauseMatching([id](const detail::TweenCore& c) { return c.hasIntId && c.intId == id; }, true);
}
int TweenManager::PlayById(int id) {
    return PauseMatching([id](const detail::TweenCore& c) { return c.hasIntId && c.intId == id; }, false);
}
int TweenManager::PauseById(std::string_view id) {
    return PauseMatching([id](const detail::TweenCore& c) { return !c.textId.empty() && c.textId == id; },
                         true);
}
int TweenManager::PlayById(std::string_view id) {
    return PauseMatching([id](const detail::TweenCore& c) { return !c.textId.empty() && c.textId == id; },
                         false);
}
int TweenManager::PauseByTarget(const Object* target) {
    if (!target) return 0;
    const Handle h = target->GetHandle();
    return PauseMatching([h](const detail::TweenCore& c) { return c.target == h; }, true);
}
int TweenManager::PlayByTarget(const Object* target) {
    if (!target) return 0;
    const Handle h = target->GetHandle();
    return PauseMatching([h](const detail::TweenCore& c) { return c.target == h; }, false);
}

// Counts paused tweens too, and a sequence as one, since its children are not in list_.
int TweenManager::ActiveCount() const {
    int n = 0;
    for (const auto& p : list_)
        if (p && !p->Dead() && !p->completed) ++n;
    return n;
}

bool TweenManager::IsTweening(const Object* target) const {
    if (!target) return false;
    for (const auto& p : list_)
        if (p && !p->Dead() && p->target == target->GetHandle()) return true;
    return false;
}

// One frame for all tweens: reads both deltas once, advances each live, unpaused tween by the one
// its time mode names, then sweeps. A paused tween is skipped before the target check, so it is
// not killed for a lost target until it plays again.
void TweenManager::TweenPhase() {
    const float scaled = clock_.DeltaTime();
    const float unscaled = clock_.UnscaledDeltaTime();
    const bool safe = settings_.safeMode;
    {
        Busy busy(*this);
        // Tweens made during the walk (in callbacks) have their first update next frame.
        const std::size_t count = list_.size();
        for (std::size_t i = 0; i < count; ++i) {
            detail::TweenCore* c = list_[i].get();
            if (!c || c->killed || c->paused) continue;
            Object* target = nullptr;
            if (safe && detail::TargetGone(*c, &target)) {
                DebugLine("Tween: target gone, killed (safe mode)");
                c->Die(true);
                sweepDue_ = true;
                continue;
            }
            if (!safe && !c->target.IsNone()) target = ObjectTable::Instance().Resolve(c->target);
            // The target is looked up once here and lent to the core for this step only.
            // frameTargetSet is cleared after the catch, so a throwing setter cannot leave a
            // pointer marked valid into the next frame.
            c->frameTarget = target;
            c->frameTargetSet = true;
            try {
                const float dt = c->timeMode == TimeMode::Unscaled ? unscaled : scaled;
                if (c->transformKind)
                    static_cast<detail::TransformCore*>(c)->AdvanceInLine(dt);
                else
                    c->Advance(dt);
            } catch (...) {
                // Caught per tween, so one failing setter or callback does not stop the rest of
                // the walk.
                ReportCurrentException("Tween update", detail::TargetName(*c));
            }
            c->frameTargetSet = false;
            if (c->killed) sweepDue_ = true;
        }
    }
    Sweep();
}

void TweenManager::ReleaseSlots(detail::TweenCore& core) {
    // Children have slots of their own, and their handles must go stale together with the sequence
    // that owns them.
    if (core.IsSequence())
        static_cast<detail::SequenceCore&>(core).ForEachChild(
            [this](detail::TweenCore& c) { ReleaseSlots(c); });
    if (core.id.slot < slots_.size()) {
        Slot& s = slots_[core.id.slot];
        // True only while the slot still belongs to this core, so a second release changes nothing
        // and cannot put the slot into free_ twice.
        if (s.core == &core) {
            s.lastCompleted = core.completed;
            s.core = nullptr;
            ++s.generation;
            // Generation 0 means no tween, so the counter goes from its largest value to 1.
            if (s.generation == 0) s.generation = 1;
            free_.push_back(core.id.slot);
        }
    }
}

void TweenManager::Sweep() {
    // Called from a callback inside a walk, this leaves sweepDue_ set and the outermost caller
    // does the work.
    if (busy_ > 0 || !sweepDue_) return;
    sweepDue_ = false;
    // Cores are released after compaction, so that an OnKill-free destructor never sees the list moving.
    std::size_t out = 0;
    for (std::size_t i = 0; i < list_.size(); ++i) {
        auto& p = list_[i];
        // Keeps the order of the survivors. For A, an emptied entry, a killed B and C, A stays, C
        // moves to index 1 and the list is cut to 2. The emptied entry releases no slot, because
        // its tween lives on in a sequence.
        if (p && !p->killed) {
            if (out != i) list_[out] = std::move(p);
            ++out;
            continue;
        }
        if (p) ReleaseSlots(*p);
        p.reset();
    }
    list_.resize(out);
}

void TweenManager::Shutdown() {
    for (auto& p : list_)
        if (p) {
            // Sets the flag directly instead of going through KillCore, so no completion is run at
            // shutdown. Slots are released before the cores are destroyed, so handles kept by game
            // code resolve to null.
            p->killed = true;
            ReleaseSlots(*p);
        }
    list_.clear();
}

}  // namespace eng

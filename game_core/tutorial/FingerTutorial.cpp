#include "game_core/tutorial/FingerTutorial.h"

#include <cstddef>
#include <new>

#include "engine/core/BlockPool.h"
#include "engine/core/Log.h"
#include "engine/tween/Tweens.h"
#include "game_core/tutorial/FingerManager.h"
#include "game_core/tutorial/FingerUtils.h"

namespace Quillo_Tutorials {

namespace {

// The blocks the scene bases' hints come from: a scene shows one hint at a time per controller, so a
// few places cover every scene, and a hint made mid-game takes one instead of asking the heap. Under
// AddressSanitizer (where the engine's pool keeps nothing either) every hint comes from the heap, so
// that a use after free is still reported.
constexpr bool kKeepHintBlocks = eng::kBlockPoolKeepsBlocks;
constexpr std::size_t kHintBlockBytes = 512;
constexpr std::size_t kHintBlocks = 8;
struct HintBlocks {
    alignas(std::max_align_t) std::byte bytes[kHintBlocks][kHintBlockBytes];
    bool taken[kHintBlocks];
};
HintBlocks hintBlocks;  // static storage: zero-filled, built by nothing

template <class T>
struct HintAllocator {
    using value_type = T;
    HintAllocator() noexcept = default;
    template <class U>
    HintAllocator(const HintAllocator<U>&) noexcept {}
    T* allocate(std::size_t n) {
        if (kKeepHintBlocks && n == 1 && sizeof(T) <= kHintBlockBytes && alignof(T) <= alignof(std::max_align_t))
            for (std::size_t i = 0; i < kHintBlocks; ++i)
                if (!hintBlocks.taken[i]) {
                    hintBlocks.taken[i] = true;
                    return reinterpret_cast<T*>(hintBlocks.bytes[i]);
                }
        return static_cast<T*>(::operator new(n * sizeof(T)));
    }
    void deallocate(T* p, std::size_t n) noexcept {
        const auto* b = reinterpret_cast<const std::byte*>(p);
        const auto* first = &hintBlocks.bytes[0][0];
        if (b >= first && b < first + sizeof(hintBlocks.bytes)) {
            hintBlocks.taken[static_cast<std::size_t>(b - first) / kHintBlockBytes] = false;
            return;
        }
        ::operator delete(p, n * sizeof(T));
    }
    template <class U>
    bool operator==(const HintAllocator<U>&) const noexcept {
        return true;
    }
};

}  // namespace

// A step of this tutorial on one of its gestures' lists: the chain's gesture at an index, the end of
// a pass, or the stop of a single gesture. Two words, copied as they are, so the gesture's callback
// holds it in place; the tutorial clears `tutorial` as it goes.
struct FingerTutorial::GuardedStep {
    FingerTutorial* tutorial;
    int step;
    void operator()() const {
        if (tutorial) tutorial->RunStep(step);
    }
};

void FingerTutorial::Wire(std::vector<Callback>& list, GuardedStep step) {
    for (Callback& c : list)
        if (const GuardedStep* old = c.target<GuardedStep>(); old && !old->tutorial) {
            c = step;
            return;
        }
    list.push_back(step);
}

std::shared_ptr<FingerTutorial> FingerTutorial::MakeShared(Primitive primitive) {
    return std::allocate_shared<FingerTutorial>(HintAllocator<FingerTutorial>{}, std::move(primitive));
}

FingerTutorial::FingerTutorial() = default;

FingerTutorial::FingerTutorial(Primitive primitive) {
    Init(std::span<const Primitive>(&primitive, 1));
}

FingerTutorial::FingerTutorial(std::vector<Primitive> primitives) {
    std::erase(primitives, nullptr);
    if (primitives.size() >= 2) {
        primitiveList = std::move(primitives);
        Init(primitiveList);
    } else {
        Init(primitives);
    }
}

void FingerTutorial::Init(std::span<const Primitive> primitives) {
    if (primitives.empty() || !primitives.front()) {
        eng::Log::Error("FingerTutorial: a tutorial needs at least one gesture");
        return;
    }
    firstPrimitive = primitives.front();
    finger = FingerManager::GetAvaliableFinger();
    holdsFinger_ = finger.IsAlive();
    for (const Primitive& p : primitives) p->SetFinger(finger.Get());
    if (primitives.size() >= 2) {
        for (std::size_t i = 0; i + 1 < primitives.size(); ++i)
            Wire(primitives[i]->onCompleteCallbacks, {this, static_cast<int>(i + 1)});
        lastPrimitive = primitives.back();
        Wire(lastPrimitive->onCompleteCallbacks, {this, kLoopStep});
    } else {
        Wire(firstPrimitive->onCompleteCallbacks, {this, kStopStep});
    }
}

std::span<const FingerTutorial::Primitive> FingerTutorial::Primitives() const {
    if (!primitiveList.empty()) return primitiveList;
    return firstPrimitive ? std::span<const Primitive>(&firstPrimitive, 1) : std::span<const Primitive>{};
}

void FingerTutorial::RunStep(int step) {
    if (step == kLoopStep)
        AddLoop();
    else if (step == kStopStep)
        Stop();
    else if (step >= 0 && static_cast<std::size_t>(step) < primitiveList.size())
        Guarded(primitiveList[static_cast<std::size_t>(step)]);
}

FingerTutorial::~FingerTutorial() {
    // Nothing of this tutorial may run once it is gone: its steps on the gestures go quiet first (in
    // place: one of them may be the callback running now).
    for (const Primitive& p : Primitives())
        for (Callback& c : p->onCompleteCallbacks)
            if (GuardedStep* step = c.target<GuardedStep>(); step && step->tutorial == this) step->tutorial = nullptr;
    KillTicker();
    for (const Primitive& p : Primitives()) p->Discard();
    if (Finger* f = finger.Get(); f && holdsFinger_) f->Release();
}

void FingerTutorial::Guarded(const Primitive& next) {
    activePrimitive = next;
    PlayPrimitive(next);
}

void FingerTutorial::PlayPrimitive(const Primitive& primitive) {
    ReserveFinger();
    primitive->Play();
}

void FingerTutorial::ReserveFinger() {
    if (holdsFinger_ && finger.IsAlive()) return;
    // The finger was given back (or died with its scene): a free one is taken, so two hints never
    // drive one finger.
    finger = FingerManager::GetAvaliableFinger();
    holdsFinger_ = finger.IsAlive();
    for (const Primitive& p : Primitives()) p->SetFinger(finger.Get());
}

void FingerTutorial::KillTicker() {
    FingerUtils::KillAndClear(hideFingerTween);
}

void FingerTutorial::AddLoop() {
    loops -= 1;
    if (loops <= 0) {
        if (activePrimitive) activePrimitive->Kill();
        KillTicker();
        if (Finger* f = finger.Get()) f->Release();
        holdsFinger_ = false;
        isPlaying = false;
        ++stops_;
        // Last: a completion callback may destroy this tutorial.
        std::vector<Callback> callbacks = OnCompleteCallbacks;
        for (const Callback& c : callbacks)
            if (c) c();
        return;
    }
    activePrimitive = firstPrimitive;
    PlayPrimitive(firstPrimitive);
}

void FingerTutorial::Play() {
    if (!firstPrimitive) return;
    KillTicker();
    if (activePrimitive) activePrimitive->Kill();
    activePrimitive = firstPrimitive;
    isPlaying = true;
    PlayPrimitive(firstPrimitive);
    if (Finger* f = finger.Get()) f->Resume();
}

void FingerTutorial::Hide() {
    if (Finger* f = finger.Get()) f->Hide();
    const unsigned stopsBefore = stops_;
    // In a chain, quietly: a finite drag-and-drop completes when killed, which would start the next
    // gesture behind the hidden finger, and Show would then replay that one instead of the hidden one.
    if (activePrimitive) {
        if (Primitives().size() >= 2)
            activePrimitive->Discard();
        else
            activePrimitive->Kill();
    }
    isPlaying = false;
    // A finite drag-and-drop completes when killed and may have ended the tutorial: no ticker then.
    if (stops_ != stopsBefore) return;
    KillTicker();
    hideFingerTween =
        eng::tween::Timer(FingerUtils::INFINITY_SECONDS).SetEase(eng::Ease::Linear).SetLoops(-1);
    // The ticker dies with this tutorial (its destructor kills it), so it never runs without it.
    hideFingerTween.OnUpdate([this] {
        if (onUpdateCallback) onUpdateCallback();
    });
}

void FingerTutorial::Show() {
    KillTicker();
    if (!activePrimitive) return;
    if (Finger* f = finger.Get()) f->Show();
    isPlaying = true;
    PlayPrimitive(activePrimitive);
}

void FingerTutorial::Pause() {
    KillTicker();
    if (activePrimitive) activePrimitive->Pause();
    if (Finger* f = finger.Get()) f->Pause();
    isPlaying = false;
}

void FingerTutorial::NextStep() {
    KillTicker();
    if (activePrimitive) activePrimitive->Complete();
}

void FingerTutorial::Stop() {
    KillTicker();
    ++stops_;
    isPlaying = false;
    // Quietly: a finite drag-and-drop completed by its kill would start the next gesture of a chain
    // on a stopped tutorial.
    for (const Primitive& p : Primitives()) p->Discard();
    if (Finger* f = finger.Get(); f && holdsFinger_) f->Release();
    holdsFinger_ = false;
}

FingerTutorial& FingerTutorial::OnComplete(Callback callback) {
    OnCompleteCallbacks.push_back(std::move(callback));
    return *this;
}

FingerTutorial& FingerTutorial::OnUpdate(Callback callback) {
    for (const Primitive& p : Primitives()) p->onUpdateCallbacks.push_back(callback);
    onUpdateCallback = std::move(callback);
    return *this;
}

FingerTutorial& FingerTutorial::OnStepComplete(Callback) {
    return *this;
}

FingerTutorial& FingerTutorial::SetLoops(int count) {
    loops = count;
    return *this;
}

FingerTutorial* FingerHints::get() const {
    return current_ >= 0 && slots_[static_cast<std::size_t>(current_)]
               ? &*slots_[static_cast<std::size_t>(current_)]
               : nullptr;
}

FingerTutorial& FingerHints::Show(FingerTutorial::Primitive gesture) {
    FingerTutorial* shown = get();
    if (shown) shown->Stop();
    if (!shown || shown->FirstPrimitive() != gesture) {
        // Made in the other place; the old one goes last: it may be the one whose callback shows this.
        const int old = current_;
        const std::size_t next = current_ == 0 ? 1 : 0;
        slots_[next].reset();
        slots_[next].emplace(std::move(gesture));
        current_ = static_cast<int>(next);
        if (old >= 0) slots_[static_cast<std::size_t>(old)].reset();
    }
    FingerTutorial& hint = *get();
    hint.Play();
    return hint;
}

void FingerHints::reset() {
    if (FingerTutorial* shown = get()) shown->Stop();
    for (auto& slot : slots_) slot.reset();
    current_ = -1;
}

}  // namespace Quillo_Tutorials

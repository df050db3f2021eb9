/*
 * Presents an engine operation as a loadable that is its own step sequence, and delivers
 * completion callbacks. Both OnComplete forms call back at once when there is nothing to wait for,
 * and otherwise pass the callback to Subscribe. Dispose only sets a flag: it ends the waiting,
 * while the operation itself is not told.
 */
#include "framework/scenes/LoadableAsyncOperation.h"

#include "engine/scene/SceneManager.h"
#include "framework/core/CoroutineHandler.h"
#include "framework/core/DelayedCallHandler.h"
#include "framework/scenes/LoadableQueue.h"

namespace Quillo {

namespace {

// Scene operations have completion callbacks of their own; any other operation is watched by a routine on
// the persistent host, which calls back in the frame it finishes.
void Subscribe(const std::shared_ptr<eng::IAsyncOperation>& operation,
               LoadableAsyncOperation::Callback callback) {
    if (auto scene = std::dynamic_pointer_cast<eng::SceneOperation>(operation)) {
        std::weak_ptr<eng::IAsyncOperation> weak = operation;  // the operation keeps its callbacks: no cycle
        scene->OnComplete([weak, callback = std::move(callback)](eng::SceneOperation&) {
            if (auto op = weak.lock()) callback(op);
        });
        return;
    }
    // The callback holds the operation too, so the operation is still there when the routine ends.
    CoroutineHandler::Start(
        eng::Wait::For(std::shared_ptr<const eng::IAsyncOperation>(operation)),
        eng::Delegate<>([operation, callback = std::move(callback)] { callback(operation); }), false, false);
}

}  // namespace

LoadableAsyncOperation::LoadableAsyncOperation(std::shared_ptr<eng::IAsyncOperation> operation_)
    : operation(std::move(operation_)) {
    if (!operation) {
        disposed = true;
        return;
    }
    // The key comes from the operation's address, so two loadables over one operation have the
    // same identifier.
    hashCode = std::to_string(std::hash<const void*>{}(operation.get()));
}

std::shared_ptr<eng::IRoutine> LoadableAsyncOperation::GetEnumerator() {
    std::shared_ptr<ILoadable> self = weak_from_this().lock();
    if (!self) return nullptr;
    // Shares ownership with the loadable but points at its routine side: whoever holds the steps
    // keeps the loadable alive, and no second object is made.
    return std::shared_ptr<eng::IRoutine>(self, static_cast<eng::IRoutine*>(this));
}

eng::Wait LoadableAsyncOperation::Step() {
    return !disposed && operation && !operation->IsDone() ? eng::Wait::NextFrame() : eng::Wait::Finished();
}

LoadableAsyncOperation& LoadableAsyncOperation::OnComplete(Callback onComplete) {
    if (!onComplete) throw ArgumentNullException("onComplete");
    if (disposed || !operation)
        onComplete(operation);
    else
        Subscribe(operation, std::move(onComplete));
    return *this;
}

LoadableAsyncOperation& LoadableAsyncOperation::LoadForNextScene() {
    LoadableQueue::AddLoadable(weak_from_this().lock());
    return *this;
}

std::shared_ptr<LoadableAsyncOperation> LoadableExtensions::OnComplete(
    std::shared_ptr<eng::IAsyncOperation> operation, LoadableAsyncOperation::Callback callback) {
    if (!callback) throw ArgumentNullException("callback");
    if (!operation || operation->IsDone()) {
        // The callback receives a null pointer when there was no operation, so it has to check
        // before using it.
        callback(operation);
        return std::make_shared<LoadableAsyncOperation>(nullptr);
    }
    auto loadable = std::make_shared<LoadableAsyncOperation>(operation);
    // The callback hangs on the operation, not on the returned loadable; disposing that loadable
    // does not cancel it.
    Subscribe(operation, std::move(callback));
    return loadable;
}

}  // namespace Quillo

#pragma once
// An engine asynchronous operation (a scene load, a web request...) seen as a loadable, so that a scene
// change can wait for it; and the completion callback on any operation.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/AsyncOperation.h"
#include "framework/scenes/ILoadable.h"

namespace Quillo {

class LoadableAsyncOperation : public ILoadable, public eng::IRoutine {
public:
    using Callback = std::function<void(const std::shared_ptr<eng::IAsyncOperation>& operation)>;

    // Without an operation the loadable is disposed from the start (and counts as done).
    explicit LoadableAsyncOperation(std::shared_ptr<eng::IAsyncOperation> operation_);

    std::string identifier() const override { return hashCode; }
    bool isDone() const override { return disposed || !operation || operation->IsDone(); }
    float progress() const override { return operation ? operation->Progress() : 1.0f; }
    std::optional<std::string> GetProgressBytesString() const override { return std::nullopt; }
    // Its own step sequence; none when this object is not held by a shared_ptr.
    std::shared_ptr<eng::IRoutine> GetEnumerator() override;
    void Dispose() override { disposed = true; }

    // One frame per step while not disposed and the operation has not finished.
    eng::Wait Step() override;
    void Reset() override { disposed = false; }

    // Called with the operation when it completes; at once when this loadable is disposed. A missing
    // action throws ArgumentNullException("onComplete").
    LoadableAsyncOperation& OnComplete(Callback onComplete);
    LoadableAsyncOperation& LoadForNextScene();

    std::shared_ptr<eng::IAsyncOperation> operation;
    bool disposed = false;
    std::string hashCode;  // decimal text of the operation's hash; empty without one
};

struct LoadableExtensions {
    // An operation that has finished (or none) calls back at once and gives a disposed loadable without
    // an operation; otherwise the loadable over the operation, with the callback subscribed. A missing
    // callback throws ArgumentNullException("callback").
    static std::shared_ptr<LoadableAsyncOperation> OnComplete(std::shared_ptr<eng::IAsyncOperation> operation,
                                                              LoadableAsyncOperation::Callback callback);
};

}  // namespace Quillo

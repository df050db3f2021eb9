#pragma once
// Content that must be ready before a scene is shown. A loadable is a sequence of load steps: each
// step returns the wait before the next one (a frame, the end of the frame, real-time seconds, a web
// request...) or a nested step sequence, which runs to its end before the outer one goes on.
//
// Loadables are held by shared_ptr: the scene-change queue keeps them while they wait.
#include <memory>
#include <optional>
#include <string>

#include "engine/routine/Routine.h"

namespace Quillo {

class ILoadable : public std::enable_shared_from_this<ILoadable> {
public:
    virtual ~ILoadable() = default;

    // The loadable's key (for a language text: its path or address).
    virtual std::string identifier() const = 0;
    virtual bool isDone() const = 0;
    // 0..1
    virtual float progress() const = 0;
    // "1.5/2 Kb" for the download message; empty or none when there is nothing to show.
    virtual std::optional<std::string> GetProgressBytesString() const = 0;
    // The load steps; none when there are none to run.
    virtual std::shared_ptr<eng::IRoutine> GetEnumerator() = 0;
    virtual void Dispose() = 0;
};

}  // namespace Quillo

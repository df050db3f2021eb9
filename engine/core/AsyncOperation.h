#pragma once
// Anything that finishes later (a scene load, a web request) and that routines can wait for.
namespace eng {

class IAsyncOperation {
public:
    virtual ~IAsyncOperation() = default;
    virtual bool IsDone() const = 0;
    // 0..1
    virtual float Progress() const { return IsDone() ? 1.0f : 0.0f; }
};

}  // namespace eng

#pragma once
// What a pooled client implements: it shows or hides its own scene object. The pools never call it.
namespace Pastelle::Common {

class IPoolElement {
public:
    virtual ~IPoolElement() = default;
    virtual void SetActiveObject(bool activeState) = 0;
};

}  // namespace Pastelle::Common

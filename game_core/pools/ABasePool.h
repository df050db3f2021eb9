#pragma once
// A scene component whose pooled elements are the clients placed as its direct children: they are
// handed out and taken back instead of being created and destroyed during play.
#include <string_view>
#include <vector>

#include "game_core/pools/IPoolElement.h"
#include "game_core/scenes/AMonoScript.h"

namespace Pastelle::Common {

// A cafe-family component: the main camera is cached and InitAwake fills the pool when it is created;
// InitStart (the subclass's) runs before its first frame.
class ABasePool : public AMonoScript {
public:
    void InitAwake() override;
    void InitStart() override = 0;

    // A random waiting element, never the last one while another waits; none when nothing waits.
    IPoolElement* GetObjectFromPool();
    // The waiting element at `num`; none (logged when `num` is out of range) otherwise.
    IPoolElement* GetCharFromPool(int num);
    // Removes for good the last waiting element whose object bears `name` exactly.
    void FindAndDeleteItem(std::string_view name);
    // Back at the end of the waiting list.
    void BackObjectToPool(IPoolElement* element);
    // Forgets a handed-out element without returning it.
    void RemoveClientFromPoll(IPoolElement* client);

protected:
    IPoolElement* HandOut(std::size_t index);

    // Elements are components of this pool's children: they live as long as the scene, like the pool.
    std::vector<IPoolElement*> _objectsPool;
    std::vector<IPoolElement*> _objectsActive;
};

}  // namespace Pastelle::Common

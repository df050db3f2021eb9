#include "game_core/pools/TransformPool.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"

namespace Pastelle::Common {

TransformPool::TransformPool(eng::Transform* example, int count, bool spawnLacking_)
    : _exampleObject(example ? &example->gameObject() : nullptr), spawnLacking(spawnLacking_) {
    if (!example) {
        eng::Log::Error("TransformPool: no example object");
        return;
    }
    exampleSpriteRenderer = example->gameObject().GetComponent<eng::SpriteRenderer>();
    // Room for every clone in either list, so handing out and taking back never grows them in play.
    _inPool.reserve(static_cast<std::size_t>(std::max(count, 0)));
    _onScene.reserve(static_cast<std::size_t>(std::max(count, 0)));
    for (int i = 0; i < count; ++i) Return(MakeClone());
    example->gameObject().SetActive(false);
}

eng::Transform* TransformPool::exampleObject() const {
    eng::GameObject* example = _exampleObject.Get();
    return example ? &example->transform() : nullptr;
}

// Every clone, on-demand ones too, bears the example's name and starts under its parent, so code that
// tells objects apart by name treats them all alike.
eng::Transform* TransformPool::MakeClone() const {
    eng::GameObject* example = _exampleObject.Get();
    if (!example) return nullptr;
    eng::GameObject* clone = eng::Instantiate(example, example->Parent());
    if (!clone) return nullptr;
    clone->SetName(example->Name());
    return &clone->transform();
}

eng::Transform* TransformPool::Get() {
    eng::GameObject* taken = nullptr;
    while (!taken && !_inPool.empty()) {
        taken = _inPool.back().Get();  // a clone destroyed meanwhile is skipped
        _inPool.pop_back();
    }
    if (!taken && spawnLacking)
        if (eng::Transform* made = MakeClone()) taken = &made->gameObject();
    if (!taken) return nullptr;
    eng::SpriteRenderer* exampleRenderer = exampleSpriteRenderer.Get();
    if (auto* renderer = taken->GetComponent<eng::SpriteRenderer>(); renderer && exampleRenderer)
        renderer->SetSortingOrder(exampleRenderer->SortingOrder());
    taken->SetActive(true);
    _onScene.emplace_back(taken);
    return &taken->transform();
}

void TransformPool::Return(eng::Transform* transform) {
    if (!transform) return;
    eng::GameObject* object = &transform->gameObject();
    object->SetActive(false);
    const eng::Ref<eng::GameObject> ref(object);
    std::erase(_onScene, ref);
    // Listed twice it would later be handed out twice.
    if (std::find(_inPool.begin(), _inPool.end(), ref) == _inPool.end()) _inPool.push_back(ref);
    if (eng::GameObject* example = _exampleObject.Get()) {
        object->SetParent(example->Parent(), false);
        const eng::Transform& t = example->transform();
        transform->SetLocalPosition(t.LocalPosition());
        transform->SetLocalRotation(t.LocalRotation());
        transform->SetLocalScale(t.LocalScale());
    }
}

}  // namespace Pastelle::Common

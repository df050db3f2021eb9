#pragma once
// A flower slot of a forest part: a place where a flower can show. A stem slot stands on its stem
// (the sprite that is its parent); a bush slot hangs in a bush and reaches the ground only when the
// bush is shaken. Filling gives the slot a type (its name, picture, size and tap radius come from the
// controller); clearing returns it, wherever it is, to its empty state at its starting place.
#include <string>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/reflect/Registry.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"
#include "games/finding/core/ItemsToFind.h"

namespace eng {
class Transform;
}  // namespace eng

class NewForestFindController;

class ForestFindItem : public eng::Component {
public:
    enum class FlowerType : int { BUSH_FLOWER = 0, STEAM_FLOWER = 1 };

    // Scene data.
    eng::Ref<NewForestFindController> _mainController;  // held as a handle
    FlowerType _flowerType = FlowerType::BUSH_FLOWER;

    // Records the starting state; the controller calls it for every slot while the scene is made.
    void InitItemObject();
    // Gives the slot a flower of `type`, its collider on or off.
    void InitTypeItem(ItemsToFind type, bool isColliderEnabled);
    // Empties the slot: named "empty", no picture, collider off, back at its starting place, shown.
    void ResetTypeItem();
    // Keeps a dropped flower's fall, so that clearing the part stops it.
    void KeepFall(eng::TweenHandle move, eng::TweenHandle turn);

    void OnTriggerEnter2D(eng::Collider2D& other) override;

    eng::SpriteRenderer* spriteRenderer() const { return sprite_.Get(); }
    eng::CircleCollider2D* collider() const { return _collider.Get(); }
    ItemsToFind TypeOfItem() const { return typeOfItem_; }
    FlowerType TypeOfFlower() const { return _flowerType; }
    eng::SpriteRenderer* SteamSprite() const { return _steamSprite.Get(); }
    eng::Transform* startParent() const { return _startParent.Get(); }

private:
    eng::Ref<eng::Transform> _startParent;
    eng::Vector3 _startLocalPosition{};
    int _startSortingOrder = 0;
    std::string _startSortintLayer;
    eng::Ref<eng::SpriteRenderer> sprite_;
    eng::Ref<eng::CircleCollider2D> _collider;
    eng::Ref<eng::SpriteRenderer> _steamSprite;
    ItemsToFind typeOfItem_ = ItemsToFind::FOREST_BLUECAMPANULA;
    eng::TweenHandle fallMove_;
    eng::TweenHandle fallTurn_;
};

template <>
struct eng::EnumNames<ForestFindItem::FlowerType> {
    static const std::vector<std::pair<ForestFindItem::FlowerType, std::string_view>>& Get();
};

/*
 * Handles one flower slot that is filled and emptied again and again. InitItemObject records the
 * slot's parent, place and sorting and finds its sprite and collider; it must run first, because
 * InitTypeItem and ResetTypeItem work from what it saved. InitTypeItem dresses the slot as a given
 * type, and ResetTypeItem strips it and brings it home, ending a fall handed over through
 * KeepFall. A trigger contact plays the landing sound for bush flowers.
 */
#include "games/finding/forest/ForestFindItem.h"

#include "audio/player/AudioPlayer.h"
#include "engine/Engine.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"
#include "games/finding/forest/NewForestFindController.h"

namespace {

constexpr int kTiltFrom = -30;
constexpr int kTiltTo = 29;
constexpr float kFallingVolume = 0.5f;

// Relies on the enum's order: every value from FOREST_BLUECAMPANULA to FOREST_REDROSE, both
// included, counts as a bush flower, so a type inserted between them does too.
bool IsBushType(ItemsToFind type) {
    const int v = static_cast<int>(type);
    return v >= static_cast<int>(ItemsToFind::FOREST_BLUECAMPANULA) &&
           v <= static_cast<int>(ItemsToFind::FOREST_REDROSE);
}

}  // namespace

const std::vector<std::pair<ForestFindItem::FlowerType, std::string_view>>&
eng::EnumNames<ForestFindItem::FlowerType>::Get() {
    using F = ForestFindItem::FlowerType;
    static const std::vector<std::pair<F, std::string_view>> names{{F::BUSH_FLOWER, "BUSH_FLOWER"},
                                                                   {F::STEAM_FLOWER, "STEAM_FLOWER"}};
    return names;
}

void ForestFindItem::InitItemObject() {
    eng::Transform& t = transform();
    _startParent = t.Parent();
    _startLocalPosition = t.LocalPosition();
    sprite_ = gameObject().GetComponent<eng::SpriteRenderer>();
    if (eng::SpriteRenderer* sprite = sprite_.Get()) {
        _startSortingOrder = sprite->SortingOrder();
        _startSortintLayer = sprite->SortingLayerName();
    }
    _collider = gameObject().GetComponent<eng::CircleCollider2D>();
    // A bush flower has no stem to look for; for a stem flower, the stem is the sprite on the
    // parent object.
    if (_flowerType != FlowerType::STEAM_FLOWER || !t.Parent()) return;
    // The stem is drawn just behind its flower.
    if (auto* stem = t.Parent()->gameObject().GetComponent<eng::SpriteRenderer>()) {
        _steamSprite = stem;
        // A flower at order 5 puts its stem at 4. The layer is copied as well, since orders only
        // compare within one layer.
        stem->SetSortingOrder(_startSortingOrder - 1);
        stem->SetSortingLayerName(_startSortintLayer);
    }
}

void ForestFindItem::InitTypeItem(ItemsToFind type, bool isColliderEnabled) {
    NewForestFindController* controller = _mainController.Get();
    eng::Transform& t = transform();
    // Without a parent the local scale is the world scale: the table's size holds under any parent.
    t.SetParent(nullptr, true);
    typeOfItem_ = type;
    gameObject().SetName(std::string(ItemsToFindName(type)));
    if (controller) {
        if (eng::SpriteRenderer* sprite = sprite_.Get()) sprite->SetSprite(controller->GetItemSprite(type));
        t.SetLocalScale(controller->GetItemScale(type));
        if (eng::CircleCollider2D* collider = _collider.Get())
            collider->radius = controller->GetItemColliderRadius(type);
    }
    // Attaching again keeps the world size set above: under a parent scaled by 2, a table scale of
    // 1 becomes a local 0.5. The place is set afterwards because it is relative to this parent.
    t.SetParent(_startParent.Get(), true);
    t.SetLocalPosition(_startLocalPosition);
    t.SetLocalEulerAngles({0, 0, static_cast<float>(eng::Rng().RangeInclusive(kTiltFrom, kTiltTo))});
    if (eng::CircleCollider2D* collider = _collider.Get()) collider->SetEnabled(isColliderEnabled);
    if (_flowerType == FlowerType::STEAM_FLOWER && controller)
        if (eng::SpriteRenderer* stem = _steamSprite.Get()) stem->SetSprite(controller->GetSteamSprite(type));
}

// Only stores the handles, so that ResetTypeItem can end the fall before it moves the slot.
void ForestFindItem::KeepFall(eng::TweenHandle move, eng::TweenHandle turn) {
    fallMove_ = move;
    fallTurn_ = turn;
}

void ForestFindItem::ResetTypeItem() {
    // A fall still running would carry the emptied slot away from its place.
    fallMove_.Kill();
    fallTurn_.Kill();
    gameObject().SetName("empty");
    eng::SpriteRenderer* sprite = sprite_.Get();
    if (sprite) sprite->SetSprite(nullptr);
    eng::Transform& t = transform();
    // A flower dropped by its bush has no parent by now, while one still hidden is already in
    // place and skips this.
    if (t.Parent() != _startParent.Get()) t.SetParent(_startParent.Get(), true);
    t.SetLocalPosition(_startLocalPosition);
    if (sprite) {
        sprite->SetSortingOrder(_startSortingOrder);
        sprite->SetSortingLayerName(_startSortintLayer);
    }
    if (eng::CircleCollider2D* collider = _collider.Get()) collider->SetEnabled(false);
    if (_flowerType == FlowerType::STEAM_FLOWER)
        if (eng::SpriteRenderer* stem = _steamSprite.Get()) stem->SetSprite(nullptr);
    // Whatever switched the object off since the last filling, the slot goes back active and ready
    // for reuse.
    gameObject().SetActive(true);
}

void ForestFindItem::OnTriggerEnter2D(eng::Collider2D& other) {
    if (!IsBushType(typeOfItem_)) return;
    // Matches part of the name, so "fallinTrigger (1)" counts too; the spelling has to agree with
    // the scene object's name.
    if (other.gameObject().Name().find("fallinTrigger") == std::string::npos) return;
    AudioPlayer::Instance()->Play("berry_falling", 0, kFallingVolume, false);
}

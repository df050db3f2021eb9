/*
 * Shows the songs as an endless vertical column of pictures and keeps the target song in the
 * middle. Awake makes the elements; only a window of them is active at a time, held in
 * _activeElements and placed by ShowCentralElements. Keys, drags and playlist notices change
 * _targetElementIndex, and SUpdate either follows the finger or moves the column a little towards
 * the target. Both movements go through Drag, which rebuilds the window around the element that
 * has reached the centre.
 */
#include "games/jukebox/JukeboxScroll.h"

#include <algorithm>
#include <cmath>

#include "audio/player/AudioManager.h"
#include "audio/player/AudioPlayer.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Delegate.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/render/RenderModule.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace {
constexpr const char* kTag = "Jukebox";
}

int JukeboxScroll::ScrollElement::Index() const {
    if (!scrollElements) return -1;
    for (std::size_t i = 0; i < scrollElements->size(); ++i)
        if ((*scrollElements)[i].get() == this) return static_cast<int>(i);
    return -1;
}

void JukeboxScroll::ScrollElement::Colour(eng::Color color) const {
    if (spriteRenderer) spriteRenderer->SetColor(color);
    if (auto* root = transform ? transform->GetComponent<eng::SpriteRenderer>() : nullptr)
        root->SetColor(color);
}

const JukeboxScroll::ScrollElement* JukeboxScroll::Element(int index) const {
    if (index < 0 || index >= ElementCount()) return nullptr;
    return _scrollElements[static_cast<std::size_t>(index)].get();
}

void JukeboxScroll::Awake() {
    _elementsContainer = gameObject().FindChild("ChildContainer");
    if (!_elementsContainer) {
        eng::Log::Error("the scroll has no child \"ChildContainer\"; it shows no songs", kTag);
        // An empty sprite list makes the loop below create nothing, so later code needs no check
        // for a missing container or template.
        _sprites.clear();
    }
    ownCollider_ = gameObject().GetComponent<eng::Collider2D>();
    eng::GameObject* prefab = _elementPrefab.Get();
    if (!prefab && !_sprites.empty()) {
        eng::Log::Error("the scroll has no element template; it shows no songs", kTag);
        _sprites.clear();
    }

    AudioManager* playlist = AudioManager::Instance();
    const std::vector<eng::AudioClip*> songs = playlist->GetMusicList();
    _scrollElements.reserve(_sprites.size());
    // Pictures and songs are paired by position up to the shorter list: 5 pictures and 7 songs
    // make 5 elements and a warning, 8 pictures and 7 songs make 7 and no warning.
    for (std::size_t i = 0; i < _sprites.size() && i < songs.size(); ++i) {
        eng::GameObject* copy = eng::Instantiate(prefab, &gameObject());
        auto element = std::make_unique<ScrollElement>();
        element->scrollParent = this;
        element->scrollElements = &_scrollElements;
        element->transform = copy;
        element->audioClip = songs[i];
        eng::GameObject* picture = copy->ChildCount() > 0 ? copy->Child(0) : nullptr;
        element->spriteRenderer = picture ? picture->GetComponent<eng::SpriteRenderer>() : nullptr;
        element->spriteDisplayed = eng::Sprites().Find(_sprites[i]);
        if (!element->spriteDisplayed)
            eng::Log::Error("no sprite \"" + _sprites[i] + "\" for song " + std::to_string(i + 1), kTag);
        if (element->spriteRenderer && element->spriteDisplayed)
            element->spriteRenderer->SetSprite(element->spriteDisplayed);
        element->Activate();
        copy->SetName("Element index [" + std::to_string(i) + "]");
        // Elements are held by unique_ptr, so their addresses stay the same when the vector's
        // storage moves; _activeElements keeps raw pointers to them.
        _scrollElements.push_back(std::move(element));
    }
    if (ElementCount() < static_cast<int>(songs.size()))
        eng::Log::Warning(std::to_string(ElementCount()) + " song pictures for " +
                              std::to_string(songs.size()) +
                              " songs; the songs without a picture are not in the scroll",
                          kTag);
    _sprites.clear();
    _activeElements.reserve(static_cast<std::size_t>(2 * _elementsShownOnSides + 1));
    for (auto& element : _scrollElements) HideElement(*element);
    if (prefab) eng::Destroy(prefab);

    playlist->OnMusicChangedEvent += eng::Bind(this, &JukeboxScroll::OnMusicChangedEventHandler);
    subscribed_ = true;
    // A playing song without an element leaves the scroll empty, with no target, until one is chosen.
    const int current = playlist->currentPlayingIndex();
    _targetElementIndex = -1;
    if (HasElement(current)) {
        _targetElementIndex = current;
        ShowCentralElements(current, transform().Position());
    }
}

void JukeboxScroll::Start() {
    // If the playlist's song is already sounding, this changes nothing; otherwise it asks the
    // playlist to start that song.
    SetTargetElementIndex(AudioManager::Instance()->currentPlayingIndex());
}

void JukeboxScroll::OnDestroy() {
    if (subscribed_) {
        if (AudioManager* playlist = AudioManager::Instance())
            playlist->OnMusicChangedEvent -= eng::Bind(this, &JukeboxScroll::OnMusicChangedEventHandler);
        subscribed_ = false;
    }
    BaseSceneController::OnDestroy();
}

bool JukeboxScroll::HasElement(int index) {
    if (index >= 0 && index < ElementCount()) return true;
    if (!loggedMissingElement_) {
        loggedMissingElement_ = true;
        eng::Log::Warning(
            "song " + std::to_string(index + 1) + " has no picture in the scroll; the scroll stays as it is",
            kTag);
    }
    return false;
}

void JukeboxScroll::OnMusicChangedEventHandler(const std::string& name) {
    const int current = AudioManager::Instance()->currentPlayingIndex();
    if (!HasElement(current)) return;
    if (current != _targetElementIndex) eng::Log::Info("\"" + name + "\" is centred", kTag);
    // Only the target changes here; the column itself moves there over the next frames through
    // CentrateElement.
    _targetElementIndex = current;
}

void JukeboxScroll::SetTargetElementIndex(int v) {
    if (!HasElement(v)) return;
    AudioManager* playlist = AudioManager::Instance();
    // A mouse drag calls this on every frame it lasts, so without this test the same song would be
    // requested again and again.
    if (AudioPlayer::Instance()->IsMusicPlaying() && v == playlist->currentPlayingIndex()) return;
    playlist->PlayChosenSong(v);
    _targetElementIndex = v;
}

void JukeboxScroll::Scroll(bool up) {
    if (ElementCount() == 0) return;
    SetTargetElementIndex(Cyclic(_targetElementIndex, up ? -1 : 1));
}

int JukeboxScroll::Cyclic(int index, int delta) const {
    const int n = ElementCount();
    if (n == 0) return 0;
    // The remainder of a negative number is negative or zero in C++, hence the added n and the
    // second %. With n = 5, index 0 and delta -1 give -1, then 4, and the last % leaves 4.
    return ((index + delta) % n + n) % n;
}

// The active list must be empty on entry, or elements would be entered twice; the callers see to
// that. Higher indices go below the centre: with distance 2, the next song stands 2 under it and
// the previous one 2 above.
void JukeboxScroll::ShowCentralElements(int indexCentral, eng::Vector3 position) {
    ShowElement(*_scrollElements[static_cast<std::size_t>(indexCentral)], position);
    // With fewer songs than places each song shows once: only as many neighbours as fit on both sides.
    const int sides = std::min(_elementsShownOnSides, (ElementCount() - 1) / 2);
    // With 4 songs and 2 places per side, sides is (4 - 1) / 2 = 1, so 3 songs are shown and none
    // repeats.
    for (int k = 1; k <= sides; ++k) {
        const eng::Vector3 step{0, _elementsDistance * static_cast<float>(k), 0};
        ShowElement(*_scrollElements[static_cast<std::size_t>(Cyclic(indexCentral, k))], position - step);
        ShowElement(*_scrollElements[static_cast<std::size_t>(Cyclic(indexCentral, -k))], position + step);
    }
}

void JukeboxScroll::ShowElement(ScrollElement& element, eng::Vector3 position) {
    element.transform->SetActive(true);
    element.transform->transform().SetParent(&_elementsContainer->transform());
    element.transform->transform().SetPosition(position);
    _activeElements.push_back(&element);
}

void JukeboxScroll::HideElement(ScrollElement& element) {
    element.transform->SetActive(false);
    // A hidden element leaves the container, so later moves of the column do not carry it.
    element.transform->transform().SetParent(&transform());
    element.transform->transform().SetPosition({-2 * _elementsDistance, -2 * _elementsDistance, 0});
    std::erase(_activeElements, &element);
}

// HideElement removes the element from the list, which is what ends this loop.
void JukeboxScroll::HideActive() {
    while (!_activeElements.empty()) HideElement(*_activeElements.back());
}

// Measures by height alone; on a tie the element earlier in the active list wins, and -1 means
// that nothing is shown.
int JukeboxScroll::ActiveClosestCenterIndex() const {
    const ScrollElement* best = nullptr;
    float bestOffset = 0;
    for (const ScrollElement* element : _activeElements) {
        const float offset = std::fabs(GetDeltaRelativeToCenter(*element).y);
        if (!best || offset < bestOffset) {
            best = element;
            bestOffset = offset;
        }
    }
    return best ? best->Index() : -1;
}

eng::Vector3 JukeboxScroll::GetDeltaRelativeToCenter(const ScrollElement& element) const {
    return element.transform->transform().Position() - transform().Position();
}

void JukeboxScroll::Drag(eng::Vector3 deltaDrag, bool withMouse) {
    if (withMouse && !interactible) return;
    const int i = ActiveClosestCenterIndex();
    if (i < 0) return;
    eng::Transform& column = _elementsContainer->transform();
    column.SetPosition(column.Position() + eng::Vector3{0, deltaDrag.y, deltaDrag.z});
    const ScrollElement& nearest = *_scrollElements[static_cast<std::size_t>(i)];
    const float d = GetDeltaRelativeToCenter(nearest).y;
    // s counts whole steps from the centre. With distance 2 and the nearest element moved to 3
    // above the centre, trunc(1.5) gives 1, so the next index takes over; its place becomes 3 - 2
    // = 1, just where that element already stood, and the picture does not jump.
    const int s = static_cast<int>(std::trunc(d / _elementsDistance));
    const int c = Cyclic(i, s);
    if (withMouse) SetTargetElementIndex(c);
    // Worked out before HideActive, which moves the nearest element to its parking place and would
    // spoil its position.
    const eng::Vector3 centre = nearest.transform->transform().Position() -
                                eng::Vector3{0, _elementsDistance * static_cast<float>(s), 0};
    HideActive();
    ShowCentralElements(c, centre);
}

void JukeboxScroll::CentrateElement(const ScrollElement& element) {
    const eng::Vector3 offset = GetDeltaRelativeToCenter(element);
    // A share of 1 - _centeringSpeed of the offset is covered per call: at 0.9 an offset of 2
    // shrinks by 0.2 to 1.8. A value nearer 1 therefore centres more slowly.
    Drag(eng::Vector3{0, -offset.y, -offset.z} * (1 - _centeringSpeed), false);
}

void JukeboxScroll::TapOnElement(const ScrollElement& element) {
    AudioManager* playlist = AudioManager::Instance();
    if (playlist->IsActiveClip(element.audioClip))
        playlist->DeactivateClip(element.audioClip);
    else
        playlist->ActivateClip(element.audioClip);
}

// Asks the playlist anew on each update, so the shown elements match it whoever changed the clips.
void JukeboxScroll::UpdateActive() {
    AudioManager* playlist = AudioManager::Instance();
    for (const ScrollElement* element : _activeElements) {
        if (playlist->IsActiveClip(element->audioClip))
            element->Activate();
        else
            element->Deactivate();
    }
}

void JukeboxScroll::SUpdate() {
    if (ElementCount() == 0) return;
    if (eng::Input::GetKeyDown(eng::KeyCode::UpArrow))
        Scroll(true);
    else if (eng::Input::GetKeyDown(eng::KeyCode::DownArrow))
        Scroll(false);

    // A scroll entered on a song without an element shows its column once a song with one is chosen.
    if (_activeElements.empty() && _targetElementIndex >= 0 && _targetElementIndex < ElementCount())
        ShowCentralElements(_targetElementIndex, transform().Position());

    // Centring rests while the mouse drags; otherwise it would pull the column against the finger.
    if (mouseDrag()) {
        const eng::Vector2 delta = GetMouseDeltaWorld();
        Drag({delta.x, delta.y, 0}, true);
    } else if (HasElement(_targetElementIndex)) {
        CentrateElement(*_scrollElements[static_cast<std::size_t>(_targetElementIndex)]);
    }

    // The tap applies to the target element, whichever picture lies under the finger. HasElement
    // comes last because it can log a warning, which a release that is no tap should not cause.
    if (mouseUp() && interactible && dragDeltaWorld() <= kTapDistance && ownCollider_ &&
        IsTouchingColliderWorld(ownCollider_) && HasElement(_targetElementIndex))
        TapOnElement(*_scrollElements[static_cast<std::size_t>(_targetElementIndex)]);
    UpdateActive();
}

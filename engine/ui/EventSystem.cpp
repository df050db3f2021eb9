#include "engine/ui/EventSystem.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

#include "engine/render/Camera.h"
#include "engine/render/RenderModule.h"
#include "engine/render/SortingLayers.h"
#include "engine/scene/SceneRuntime.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"

namespace eng {
namespace {

struct CanvasEntry {
    Canvas* canvas;
    int order;  // position in the walk, later = drawn later
};

bool InsideMasks(GameObject& o, Vector3 world) {
    for (GameObject* p = o.Parent(); p; p = p->Parent())
        if (const Mask* m = p->GetComponent<Mask>(); m && m->IsActiveAndEnabled())
            if (const RectTransform* rt = p->GetComponent<RectTransform>();
                rt && !rt->ContainsWorldPoint(world))
                return false;
    return true;
}

// Later siblings and children are drawn over earlier ones: walk in reverse draw order.
void HitsTopFirst(GameObject& o, Vector3 world, std::vector<Graphic*>& out) {
    if (!o.ActiveInHierarchy() || !o.IsAlive()) return;
    for (int i = o.ChildCount() - 1; i >= 0; --i) HitsTopFirst(*o.Child(i), world, out);
    for (const auto& c : o.Components()) {
        auto* g = ComponentCast<Graphic>(c.get());
        if (!g || !g->IsActiveAndEnabled() || !g->raycastTarget) continue;
        const RectTransform* rt = o.GetComponent<RectTransform>();
        if (!rt || !rt->ContainsWorldPoint(world)) continue;
        if (!GroupBlocksRaycasts(o) || !InsideMasks(o, world)) continue;
        out.push_back(g);
        break;
    }
}

// Overlay canvases draw in sorting order, then in scene order; inside a canvas, parents before children.
// What a canvas's elements share while they are collected.
struct CanvasWalk {
    DrawList& list;
    std::uint64_t& sequence;  // overlays: the draw order across canvases; unused in a camera's list
    int sortingOrder = 0;
    int layerRank = OverlayRank::Canvas;
    int layerId = 0;
    const Canvas* inCamera = nullptr;  // a canvas drawn in a camera's list (world units)
};

// The axis-aligned screen rectangle of four corners.
Rect BoundsOf(const std::array<Vector2, 4>& c) {
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    for (const Vector2& p : c)
        x0 = std::min(x0, p.x), x1 = std::max(x1, p.x), y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
    return {x0, y0, x1 - x0, y1 - y0};
}

Rect Intersect(const Rect& a, const Rect& b) {
    const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const float x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
    // An empty intersection stays a (tiny) clip, so that nothing under it shows.
    return {x0, y0, std::max(x1 - x0, 1e-3f), std::max(y1 - y0, 0.0f)};
}

// A filled image shows the part of its rectangle its fill amount covers (from the left or the
// bottom); a radial fill is handed to the backend, which draws it as a pie.
void ApplyFill(const Image& image, DrawItem& item) {
    if (image.type != Image::Type::Filled) return;
    const float f = math::Clamp01(image.fillAmount);
    auto& c = item.corners;  // bottom left, bottom right, top right, top left
    if (image.fillMethod == Image::FillMethod::Horizontal) {
        c[1] = c[0] + (c[1] - c[0]) * f;
        c[2] = c[3] + (c[2] - c[3]) * f;
    } else if (image.fillMethod == Image::FillMethod::Vertical) {
        c[3] = c[0] + (c[3] - c[0]) * f;
        c[2] = c[1] + (c[2] - c[1]) * f;
    } else {
        item.radialFill = image.fillMethod == Image::FillMethod::Radial90    ? 90
                          : image.fillMethod == Image::FillMethod::Radial180 ? 180
                                                                             : 360;
        item.fillAmount = f;
    }
}

// The canvas-group alpha of an object from its parent's (`parentAlpha`): what GroupAlpha gives,
// without walking up the parents again for every object of the tree.
float ChildGroupAlpha(const GameObject& o, float parentAlpha) {
    const CanvasGroup* g = o.GetComponent<CanvasGroup>();
    if (!g || !g->Enabled()) return parentAlpha;
    return g->ignoreParentGroups ? g->alpha : g->alpha * parentAlpha;
}

// `parentAlpha`: the canvas-group alpha of o's parent.
void CollectCanvas(GameObject& o, const CanvasWalk& walk, Rect clip, float parentAlpha) {
    if (!o.ActiveInHierarchy() || !o.IsAlive()) return;
    const float alpha = ChildGroupAlpha(o, parentAlpha);
    const RectTransform* rt = o.GetComponent<RectTransform>();
    const Mask* mask = rt ? o.GetComponent<Mask>() : nullptr;
    const bool masking = mask && mask->IsActiveAndEnabled();
    // Most objects of a UI tree only hold others: their corners are worked out only when drawn or
    // masking.
    bool drawn = false;
    if (rt && !(masking && !mask->showMaskGraphic))
        for (const auto& c : o.Components())
            if (auto* g = ComponentCast<Graphic>(c.get()); g && g->IsActiveAndEnabled()) {
                drawn = true;
                break;
            }
    std::array<Vector2, 4> corners{};
    if (drawn || masking) {
        Vector3 w[4];
        rt->GetWorldCorners(w);  // bottom left, top left, top right, bottom right
        corners = {Vector2(w[0].x, w[0].y), Vector2(w[3].x, w[3].y), Vector2(w[2].x, w[2].y),
                   Vector2(w[1].x, w[1].y)};
    }
    for (const auto& c : o.Components()) {
        if (!drawn) break;
        auto* g = ComponentCast<Graphic>(c.get());
        if (!g || !g->IsActiveAndEnabled() || !rt) continue;
        if (masking && !mask->showMaskGraphic) continue;
        DrawItem& item = walk.list.items.emplace_back();
        item.kind = DrawKind::Custom;
        item.object = o.GetHandle();
        item.renderer = g->GetHandle();
        item.corners = corners;
        item.color = g->color;
        item.color.a *= alpha;
        item.sortingLayerId = walk.layerId;
        item.sortingLayerRank = walk.layerRank;
        item.sortingOrder = walk.sortingOrder;
        if (walk.inCamera) {
            // One canvas sorts as one renderer at its plane; its elements keep the hierarchy order.
            item.z = walk.inCamera->transform().Position().z;
            item.creationOrder = walk.inCamera->CreationOrder();
        } else {
            item.creationOrder = walk.sequence++;
        }
        item.clip = clip;
        if (auto* image = ComponentCast<Image>(g)) {
            item.kind = DrawKind::Sprite;
            item.sprite = image->ResolvedSprite();
            item.tint = item.color;  // a picture is drawn in the graphic's colour, as its fill is
            // A placeholder without its picture shows its own colour, tinted, as a sprite renderer's does.
            if (item.sprite && item.sprite->IsPlaceholder()) {
                const Color base = item.sprite->PlaceholderColor();
                item.color = {base.r * item.color.r, base.g * item.color.g, base.b * item.color.b,
                              base.a * item.color.a};
            }
            ApplyFill(*image, item);
        } else if (auto* text = ComponentCast<Text>(g)) {
            item.text = text->text;
            item.fontSize = text->bestFit ? text->maxSize : text->fontSize;
            item.minFontSize = text->minSize;
            item.bestFit = text->bestFit;
            item.richText = text->richText;
            item.textAnchor = static_cast<std::uint8_t>(text->alignment);
            // The canvas's scale and any scaling of the element's own objects (a pop-up growing in):
            // screen pixels per font unit, or world units in a camera's list.
            item.textScale = std::fabs(o.transform().LossyScale().y);
        }
    }
    // Children of a mask are drawn only inside its rectangle.
    if (masking) {
        const Rect own = BoundsOf(corners);
        clip = clip.width > 0 ? Intersect(clip, own)
                              : Rect{own.x, own.y, std::max(own.width, 1e-3f), own.height};
    }
    for (int i = 0; i < o.ChildCount(); ++i) CollectCanvas(*o.Child(i), walk, clip, alpha);
}

// A canvas's tree from its root object.
void CollectCanvas(GameObject& root, const CanvasWalk& walk) {
    const GameObject* parent = root.Parent();
    CollectCanvas(root, walk, {}, parent ? GroupAlpha(*parent) : 1.0f);
}

// Room in `list` for the canvas items about to be added (see uiItemsHighWater_).
void MakeRoomForCanvases(DrawList& list, std::size_t highWater) {
    constexpr std::size_t kMinRoom = 32;
    const std::size_t want = list.items.size() + 2 * highWater + kMinRoom;
    // Doubling at least, as the list's own growth would: room made a little at a time would move the
    // list every frame it grows.
    if (list.items.capacity() < want) list.items.reserve(std::max(want, 2 * list.items.capacity()));
}

CanvasCameraInfo ReadCamera(const GameObject& object) {
    const Camera* camera = object.GetComponent<Camera>();
    if (!camera || !camera->IsActiveAndEnabled()) return {};
    return {true, camera->orthographicSize, camera->transform().Position()};
}

}  // namespace

UiModule::UiModule() {
    CanvasCameraInfo::reader = &ReadCamera;
    RenderModule* render = Engine::Current().FindModule<RenderModule>();
    if (render)
        render->AddOverlaySource([this, render](DrawList& list) {
            // The immediate-mode pass runs here, after the cameras drew, so that its widgets are
            // drawn in the same frame; a redraw between frames shows what the last pass declared.
            if (!render->Redrawing()) RunGui();
            std::uint64_t sequence = 0;
            std::vector<Canvas*>& roots = scratch_;
            roots.clear();
            RootCanvases(roots);
            MakeRoomForCanvases(list, uiItemsHighWater_);
            const std::size_t before = list.items.size();
            for (Canvas* c : roots)
                if (c->IsOverlay()) CollectCanvas(c->gameObject(), {list, sequence, c->sortingOrder});
            uiItemsHighWater_ = std::max(uiItemsHighWater_, list.items.size() - before);
            gui_.CollectDrawItems(list, static_cast<float>(Engine::Current().App().facts.screenHeight));
        });
    // Camera-space canvases are drawn by their camera, world-space ones by every camera, each with
    // its sorting layer and order among the sprites.
    if (render)
        render->AddCameraSource([this](const Camera& camera, DrawList& list) {
            std::vector<Canvas*>& roots = cameraScratch_;
            roots.clear();
            RootCanvases(roots);
            std::uint64_t unused = 0;
            bool roomMade = false;
            const std::size_t before = list.items.size();
            for (Canvas* c : roots) {
                if (c->IsOverlay()) continue;
                if (c->renderMode == CanvasRenderMode::ScreenSpaceCamera &&
                    c->worldCamera.Get() != &camera.gameObject())
                    continue;
                if (!std::exchange(roomMade, true)) MakeRoomForCanvases(list, uiItemsHighWater_);
                const int layer = SortingLayer::NameToId(c->sortingLayerName);
                CollectCanvas(
                    c->gameObject(),
                    {list, unused, c->sortingOrder, SortingLayer::GetLayerValueFromId(layer), layer, c});
            }
            uiItemsHighWater_ = std::max(uiItemsHighWater_, list.items.size() - before);
        });
    guiDrawn_ = render != nullptr;
}

void UiModule::Track(Canvas& canvas, bool enabled) {
    const Handle h = canvas.GetHandle();
    std::erase(canvases_, h);
    if (enabled) canvases_.push_back(h);
}

void UiModule::Track(EventSystem& system, bool exists) {
    const Handle h = system.GetHandle();
    std::erase(eventSystems_, h);
    if (exists) eventSystems_.push_back(h);
}

void UiModule::RootCanvases(std::vector<Canvas*>& out) const {
    for (Handle h : canvases_) {
        auto* c = static_cast<Canvas*>(ObjectTable::Instance().Resolve(h));
        if (c && c->IsActiveAndEnabled() && c->IsRootCanvas()) out.push_back(c);
    }
}

void EventSystem::Awake() {
    if (UiModule* ui = Engine::Current().FindModule<UiModule>()) ui->Track(*this, true);
}

void EventSystem::OnDestroy() {
    if (UiModule* ui = Engine::Current().FindModule<UiModule>()) ui->Track(*this, false);
}

EventSystem* EventSystem::Current() {
    UiModule* ui = Engine::HasCurrent() ? Engine::Current().FindModule<UiModule>() : nullptr;
    return ui ? ui->FirstEnabledEventSystem() : nullptr;
}

EventSystem* UiModule::FirstEnabledEventSystem() const {
    for (Handle h : eventSystems_)
        if (auto* e = static_cast<EventSystem*>(ObjectTable::Instance().Resolve(h));
            e && e->IsActiveAndEnabled())
            return e;
    return nullptr;
}

bool UiModule::EventsEnabled() const {
    bool any = false;
    for (Handle h : eventSystems_) {
        auto* e = static_cast<EventSystem*>(ObjectTable::Instance().Resolve(h));
        if (!e) continue;
        any = true;
        if (e->IsActiveAndEnabled()) return true;
    }
    return !any;
}

void UiModule::RaycastAll(Vector2 screen, std::vector<Graphic*>& out) const {
    std::vector<Canvas*> roots;
    RootCanvases(roots);
    std::vector<CanvasEntry> canvases;
    int order = 0;
    for (Canvas* c : roots) canvases.push_back({c, order++});
    // Topmost first: overlays above camera canvases, then higher sorting order, then enabled later.
    std::sort(canvases.begin(), canvases.end(), [](const CanvasEntry& a, const CanvasEntry& b) {
        const bool ao = a.canvas->IsOverlay(), bo = b.canvas->IsOverlay();
        if (ao != bo) return ao;
        if (a.canvas->sortingOrder != b.canvas->sortingOrder)
            return a.canvas->sortingOrder > b.canvas->sortingOrder;
        return a.order > b.order;
    });
    for (const CanvasEntry& e : canvases)
        HitsTopFirst(e.canvas->gameObject(), e.canvas->ScreenToWorld(screen), out);
}

GameObject* UiModule::RaycastTop(Vector2 screen) const {
    std::vector<Graphic*> hits;
    RaycastAll(screen, hits);
    return hits.empty() ? nullptr : &hits.front()->gameObject();
}

void UiModule::EndPress() {
    pressing_ = false;
    data_.dragging = false;
    data_.pointerPress.Reset();
    data_.pointerDrag.Reset();
    downHandler_.Reset();
    pressHit_.Reset();
}

// Every click handler on the object hears the tap (a button and a tap target side by side both react),
// in component order; the list is walked by index since a handler may add components.
void UiModule::SendClick(GameObject& press) {
    Ref<GameObject> alive(&press);
    for (std::size_t i = 0; alive && i < press.Components().size(); ++i) {
        Component* c = press.Components()[i].get();
        if (!c->IsActiveAndEnabled()) continue;
        if (auto* h = ComponentCast<IPointerClickHandler>(c))
            GuardedCall("OnPointerClick", press.Name(), {}, [&] { h->OnPointerClick(data_); });
    }
}

bool UiModule::ProcessPointer(const PointerSample& p) {
    pointer_ = p;
    if (!EventsEnabled()) {
        EndPress();
        return false;
    }
    bool claimed = false;
    data_.delta = p.position - lastPosition_;
    data_.position = p.position;
    lastPosition_ = p.position;

    if (p.down) {
        EndPress();
        GameObject* hit = RaycastTop(p.position);
        if (hit) {
            claimed = true;
            pressing_ = true;
            pressHit_ = hit;
            data_.pressPosition = p.position;
            data_.delta = {};
            GameObject* owner = nullptr;
            if (auto* h = FindHandler<IPointerDownHandler>(hit, &owner)) {
                downHandler_ = owner;
                GuardedCall("OnPointerDown", owner->Name(), {}, [&] { h->OnPointerDown(data_); });
            }
            owner = nullptr;
            if (FindHandler<IPointerClickHandler>(hit, &owner)) data_.pointerPress = owner;
            owner = nullptr;
            if (FindHandler<IDragHandler>(hit, &owner)) data_.pointerDrag = owner;
        }
    }

    if (pressing_ && (p.held || p.up)) {
        GameObject* dragOwner = data_.pointerDrag.Get();
        if (dragOwner && !data_.dragging &&
            Vector2::Distance(p.position, data_.pressPosition) >= dragThreshold) {
            data_.dragging = true;
            if (auto* h = FindHandler<IBeginDragHandler>(dragOwner))
                GuardedCall("OnBeginDrag", dragOwner->Name(), {}, [&] { h->OnBeginDrag(data_); });
            // A drag taken by a scroll view is a scroll, not a tap.
            if (FindHandler<ICancelsClickOnDrag>(dragOwner)) data_.pointerPress.Reset();
        }
        if (data_.dragging && (dragOwner = data_.pointerDrag.Get()))
            if (auto* h = FindHandler<IDragHandler>(dragOwner))
                GuardedCall("OnDrag", dragOwner->Name(), {}, [&] { h->OnDrag(data_); });
    }

    if (pressing_ && p.up) {
        if (GameObject* down = downHandler_.Get())
            if (auto* h = FindHandler<IPointerUpHandler>(down))
                GuardedCall("OnPointerUp", down->Name(), {}, [&] { h->OnPointerUp(data_); });
        if (GameObject* press = data_.pointerPress.Get()) {
            // A click needs the release over the element that took the press.
            GameObject* now = RaycastTop(p.position);
            GameObject* owner = nullptr;
            if (now && FindHandler<IPointerClickHandler>(now, &owner) && owner == press) SendClick(*press);
        }
        if (data_.dragging)
            if (GameObject* d = data_.pointerDrag.Get())
                if (auto* h = FindHandler<IEndDragHandler>(d))
                    GuardedCall("OnEndDrag", d->Name(), {}, [&] { h->OnEndDrag(data_); });
        EndPress();
    }
    return claimed;
}

namespace {
void LayoutSubtree(GameObject& o) {
    if (!o.ActiveInHierarchy() || !o.IsAlive()) return;
    if (RectTransform* rt = o.GetComponent<RectTransform>()) rt->Apply();
    if (LayoutGroup* g = o.GetComponent<LayoutGroup>(); g && g->IsActiveAndEnabled()) g->Rebuild();
    for (int i = 0; i < o.ChildCount(); ++i) LayoutSubtree(*o.Child(i));
}

}  // namespace

void UiModule::AfterLateUpdate() {
    std::vector<Canvas*>& roots = scratch_;
    roots.clear();
    RootCanvases(roots);
    for (Canvas* c : roots) {
        c->UpdateLayout();
        LayoutSubtree(c->gameObject());
    }
}

void UiModule::RunGui() {
    gui_.BeginFrame(pointer_, static_cast<float>(Engine::Current().App().facts.screenHeight));
    Engine::Current().Runtime().GuiPhase();
}

void UiModule::RenderPhase() {
    // With a renderer the pass ran inside its overlay collection already.
    if (!guiDrawn_) RunGui();
}

}  // namespace eng

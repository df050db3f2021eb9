#include "engine/render/RenderModule.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Guard.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"

namespace eng {

void DrawList::Sort() {
    std::sort(items.begin(), items.end(),
              [](const DrawItem& a, const DrawItem& b) { return a.DrawnBefore(b); });
}

const DrawItem* DrawList::FindByObjectName(const std::string& name) const {
    for (const DrawItem& item : items)
        if (auto* o = static_cast<GameObject*>(ObjectTable::Instance().Resolve(item.object));
            o && o->Name() == name)
            return &item;
    return nullptr;
}

int DrawList::IndexOfObject(Handle object) const {
    for (std::size_t i = 0; i < items.size(); ++i)
        if (items[i].object == object) return static_cast<int>(i);
    return -1;
}

RenderModule::RenderModule() : backend_(std::make_unique<NullRenderBackend>()) {
    // A camera switched on in play (a mask camera, a kitchen's) finds room.
    cameras_.reserve(8);
    redrawCameras_.reserve(8);
    lists_.reserve(8);
    hookTargets_.reserve(16);
}
RenderModule::~RenderModule() = default;

void RenderModule::SetBackend(std::unique_ptr<RenderBackend> backend) {
    backend_ = backend ? std::move(backend) : std::make_unique<NullRenderBackend>();
}

const DrawList& RenderModule::DrawListOf(const Camera& camera) const {
    for (int i = 0; i < listCount_; ++i)
        if (lists_[static_cast<std::size_t>(i)].camera == camera.GetHandle())
            return lists_[static_cast<std::size_t>(i)];
    return empty_;
}

const DrawList& RenderModule::MainDrawList() const {
    const Camera* main = Camera::Main();
    return main ? DrawListOf(*main) : empty_;
}

void RenderModule::BuildDrawList(const Camera& camera, DrawList& out) const {
    // Last frame's draw order, while it names only live renderers: when no sorting key changed, the
    // items come out sorted already, and each lands on the item it filled last frame.
    const std::vector<Renderer*>& all = Renderer::AllInstances();
    DrawList::Order& order = out.order;
    const bool remembered = order.version == Renderer::InstancesVersion();
    if (remembered) {
        out.BeginRefill(camera.GetHandle());
    } else {
        out.Clear();
        out.camera = camera.GetHandle();
    }
    // The 2D view looks along +z: a larger z is farther away. A renderer's items get their distance
    // and collection order as they are added (AddItem), a source's afterwards.
    const float camZ = camera.gameObject().transform().Position().z;
    out.viewZ = camZ;
    auto settle = [&](std::size_t first) {
        for (std::size_t i = first, end = out.Filled(); i < end; ++i) {
            out.items[i].distance = out.items[i].z - camZ;
            // Collection order only breaks ties between items of one renderer or one source call,
            // which keep their own order in any walk.
            out.items[i].sequence = static_cast<std::uint32_t>(i);
            out.items[i].owner = nullptr;
        }
    };
    // A camera that draws no layer draws nothing at all; one that draws only some looks at each
    // renderer's layer before asking it for items.
    if (camera.cullingMask == 0) {
        out.EndRefill();
        out.items.clear();
        order.version = ~std::uint64_t{0};
        return;
    }
    const bool everyLayer = camera.cullingMask == -1;
    auto collect = [&](const Renderer* r) __attribute__((always_inline)) {
        if (!r->IsDrawn() || (!everyLayer && !camera.DrawsLayer(r->gameObject().Layer()))) return;
        if (r->spriteKind_)
            static_cast<const SpriteRenderer*>(r)->CollectInLine(out);
        else
            r->Collect(out);
    };
    if (remembered)
        for (const Renderer* r : order.renderers) collect(r);
    else
        for (const Renderer* r : all) collect(r);
    out.EndRefill();
    // Refilled in last frame's sorted order with every item kept and no key changed, the renderers'
    // items are still sorted: only what the sources add needs checking.
    const std::size_t kept = remembered && !out.keysChanged ? out.items.size() : 0;
    for (const auto& source : cameraSources_) {
        const std::size_t first = out.items.size();
        source(camera, out);
        if (!everyLayer) {
            // Sources (canvases in the camera's view) add items of many objects: each goes by its own.
            auto culled = [&](const DrawItem& item) {
                auto* o = static_cast<GameObject*>(ObjectTable::Instance().Resolve(item.object));
                return o && !camera.DrawsLayer(o->Layer());
            };
            out.items.erase(std::remove_if(out.items.begin() + static_cast<std::ptrdiff_t>(first),
                                           out.items.end(), culled),
                            out.items.end());
        }
        settle(first);
    }
    if (!remembered) {
        // Renderers came or went: room for half as many items again, so that a game making objects
        // as it plays (a customer, a coin) does not grow the lists in the middle of its play.
        out.Reserve(out.items.size() + out.items.size() / 2 + 64);
        order.renderers.reserve(all.size() + all.size() / 2 + 64);  // those that drew nothing as well
    }
    bool sorted = true;
    for (std::size_t i = std::max<std::size_t>(kept, 1); i < out.items.size() && sorted; ++i)
        sorted = out.items[i - 1].DrawnBefore(out.items[i]);
    if (sorted && remembered) return;
    if (!sorted) {
        // By index, then moved once into place (a sort moving whole items costs several times more).
        ++order.sorts;
        order.permutation.resize(out.items.size());
        for (std::size_t i = 0; i < order.permutation.size(); ++i)
            order.permutation[i] = static_cast<std::uint32_t>(i);
        std::sort(order.permutation.begin(), order.permutation.end(),
                  [&](std::uint32_t a, std::uint32_t b) { return out.items[a].DrawnBefore(out.items[b]); });
        order.sorted.clear();
        for (const std::uint32_t i : order.permutation) order.sorted.push_back(std::move(out.items[i]));
        out.items.swap(order.sorted);
        order.sorted.clear();
    }
    // Remember the renderers in draw order, then the ones that drew nothing (they may draw later).
    static std::uint64_t mark = 0;
    ++mark;
    order.renderers.clear();
    for (const DrawItem& item : out.items)
        if (const Renderer* r = item.owner; r && r->orderMark_ != mark) {
            r->orderMark_ = mark;
            order.renderers.push_back(r);
        }
    for (const Renderer* r : all)
        if (r->orderMark_ != mark) {
            r->orderMark_ = mark;
            order.renderers.push_back(r);
        }
    order.version = Renderer::InstancesVersion();
}

void RenderModule::RenderPhase() {
    ++frames_;
    DrawCameras(cameras_, true);
}

void RenderModule::Redraw() {
    if (redrawing_) return;
    redrawing_ = true;
    DrawCameras(redrawCameras_, false);
    redrawing_ = false;
}

void RenderModule::DrawCameras(std::vector<Camera*>& cameras, bool frame) {
    Camera::AllCameras(cameras);
    // By depth, keeping creation order among equals. An insertion sort: std::stable_sort takes a heap
    // buffer every call, and a steady frame allocates nothing (there are only a few cameras).
    for (std::size_t i = 1; i < cameras.size(); ++i)
        for (std::size_t j = i; j > 0 && cameras[j]->depth < cameras[j - 1]->depth; --j)
            std::swap(cameras[j], cameras[j - 1]);
    if (lists_.size() < cameras.size()) lists_.resize(cameras.size());
    listCount_ = static_cast<int>(cameras.size());
    backend_->BeginFrame();
    for (std::size_t i = 0; i < cameras.size(); ++i) {
        Camera& cam = *cameras[i];
        DrawList& list = lists_[i];
        BuildDrawList(cam, list);
        if (cam.targetTexture) {
            if (!frame) continue;
            // The same on the CPU in every run: a game reading its target back sees what the window
            // shows. Nothing cleared and nothing drawn leaves the target as it was, not even re-uploaded.
            if (cam.clearFlags == CameraClearFlags::SolidColor) {
                cam.targetTexture->Fill(Color32::From(cam.backgroundColor));
                cam.targetTexture->MarkDrawn();
            }
            if (!list.items.empty()) {
                Rasterize(list, cam, *cam.targetTexture);
                cam.targetTexture->MarkDrawn();
            }
        } else {
            backend_->Draw(list, cam);
        }
        if (!frame) continue;
        // Post-render hooks of the camera's object, after that camera drew.
        hookTargets_.clear();
        for (const auto& c : cam.gameObject().Components()) hookTargets_.push_back(c->GetHandle());
        for (Handle h : hookTargets_) {
            auto* c = static_cast<Component*>(ObjectTable::Instance().Resolve(h));
            if (!c || !c->IsActiveAndEnabled()) continue;
            GuardedCall("OnPostRender", c->gameObject().Name(), c->TypeName(), [c] { c->OnPostRender(); });
        }
    }
    overlay_.Clear();
    for (const auto& source : overlaySources_) source(overlay_);
    if (!overlay_.items.empty()) {
        overlay_.Sort();
        backend_->DrawOverlay(overlay_);
    }
    backend_->EndFrame();
}

namespace {

Color32 Blend(Color32 dst, Color src) {
    const float sa = math::Clamp01(src.a);
    if (sa <= 0) return dst;
    const Color d = dst.ToColor();
    const float outA = sa + d.a * (1 - sa);
    if (outA <= 0) return {0, 0, 0, 0};
    auto mix = [&](float s, float dc) { return (s * sa + dc * d.a * (1 - sa)) / outA; };
    return Color32::From({mix(src.r, d.r), mix(src.g, d.g), mix(src.b, d.b), outA});
}

}  // namespace

void RenderModule::Rasterize(const DrawList& list, const Camera& camera, Texture2D& target) {
    const int w = target.Width(), h = target.Height();
    if (w <= 0 || h <= 0) return;
    const Vector3 cam = camera.gameObject().transform().Position();
    const float halfH = camera.orthographicSize;
    const float halfW = halfH * static_cast<float>(w) / static_cast<float>(h);
    if (halfH <= 0) return;
    auto toPixel = [&](Vector2 p) {
        return Vector2{((p.x - cam.x) / (2 * halfW) + 0.5f) * static_cast<float>(w),
                       ((p.y - cam.y) / (2 * halfH) + 0.5f) * static_cast<float>(h)};
    };
    Color32* pixels = target.Data();
    for (const DrawItem& item : list.items) {
        if (!item.text.empty()) continue;  // texts need a font: the window draws them
        const Vector2 p0 = toPixel(item.corners[0]);
        const Vector2 e1 = toPixel(item.corners[1]) - p0;
        const Vector2 e2 = toPixel(item.corners[3]) - p0;
        const float det = e1.x * e2.y - e1.y * e2.x;
        if (std::fabs(det) < 1e-9f) continue;
        float lox = p0.x, hix = p0.x, loy = p0.y, hiy = p0.y;
        for (const Vector2& c : item.corners) {
            const Vector2 p = toPixel(c);
            lox = std::min(lox, p.x), hix = std::max(hix, p.x), loy = std::min(loy, p.y),
            hiy = std::max(hiy, p.y);
        }
        const int x0 = std::max(0, static_cast<int>(std::floor(lox))),
                  x1 = std::min(w - 1, static_cast<int>(std::ceil(hix)));
        const int y0 = std::max(0, static_cast<int>(std::floor(loy))),
                  y1 = std::min(h - 1, static_cast<int>(std::ceil(hiy)));
        const Texture2D* tex = item.sprite ? item.sprite->Texture().get() : nullptr;
        const Rect tr = item.sprite ? item.sprite->TextureRect() : Rect{};
        for (int y = y0; y <= y1; ++y) {
            for (int x = x0; x <= x1; ++x) {
                const Vector2 d{static_cast<float>(x) + 0.5f - p0.x, static_cast<float>(y) + 0.5f - p0.y};
                const float u = (d.x * e2.y - d.y * e2.x) / det;
                const float v = (e1.x * d.y - e1.y * d.x) / det;
                if (u < 0 || u >= 1 || v < 0 || v >= 1) continue;
                Color c = item.color;
                if (tex && tex->Width() > 0 && tex->Height() > 0) {
                    const float su = item.flipX ? 1 - u : u, sv = item.flipY ? 1 - v : v;
                    const int tx = std::clamp(static_cast<int>(tr.x + su * tr.width), 0, tex->Width() - 1);
                    const int ty = std::clamp(static_cast<int>(tr.y + sv * tr.height), 0, tex->Height() - 1);
                    const Color t =
                        tex->Pixels32()[static_cast<std::size_t>(ty) * tex->Width() + tx].ToColor();
                    c = {t.r * c.r, t.g * c.g, t.b * c.b, t.a * c.a};
                }
                c.a *= item.materialAlpha;
                if (item.mask) c.a *= MaskFactor(*item.mask, item.maskMode, u, v);
                Color32& px = pixels[static_cast<std::size_t>(y) * w + x];
                px = Blend(px, c);
            }
        }
    }
}

std::shared_ptr<Texture2D> RenderModule::ReadBack(const Camera& camera, int width, int height) const {
    const int w = width > 0 ? width : camera.PixelWidth();
    const int h = height > 0 ? height : camera.PixelHeight();
    auto tex = Texture2D::Create({.width = w,
                                  .height = h,
                                  .name = "ReadBack",
                                  .readable = true,
                                  .fill = camera.clearFlags == CameraClearFlags::SolidColor
                                              ? Color32::From(camera.backgroundColor)
                                              : Color32{0, 0, 0, 0}});
    DrawList list;
    BuildDrawList(camera, list);
    Rasterize(list, camera, *tex);
    return tex;
}

RenderModule& Rendering() {
    RenderModule* m = Engine::Current().FindModule<RenderModule>();
    if (!m) {
        // Only an engine built without its modules gets here; keep such a caller working.
        static RenderModule standalone;
        return standalone;
    }
    return *m;
}

SpriteLibrary& Sprites() {
    return Rendering().Sprites();
}

}  // namespace eng

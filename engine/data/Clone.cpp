#include <algorithm>
#include <utility>
#include <vector>

#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/data/SceneData.h"
#include "engine/scene/SceneRuntime.h"

namespace eng {
namespace {

using Pairs = std::vector<std::pair<Component*, const Component*>>;

// The books of one copy: each original object with its copy (sorted by original once the tree is
// made, for the references) and each copied component with its original.
class CloneContext : public FieldContext {
public:
    std::vector<std::pair<const GameObject*, GameObject*>> map;
    Pairs pairs;
    GameObject* ResolveObject(const nlohmann::json&, std::string&) override { return nullptr; }
    // References into the copied tree point at the copy; references outside it stay.
    GameObject* Remap(GameObject* original) override {
        auto it = std::lower_bound(map.begin(), map.end(), original,
                                   [](const auto& entry, const GameObject* o) { return entry.first < o; });
        return it != map.end() && it->first == original ? it->second : original;
    }
    void Clear() {
        map.clear();
        pairs.clear();
    }
};

// Kept between copies for their room, so that a steady game's Instantiate allocates nothing here. A
// copy made while another is being made (a field copy that instantiates: none does) gets its own.
CloneContext g_spareContext;
bool g_spareInUse = false;

GameObject* CloneNode(const GameObject& src, GameObject* parent, CloneContext& ctx) {
    GameObject* copy = GameObject::Create(src.Name(), parent);
    copy->SetTag(src.Tag());
    copy->SetLayer(src.Layer());
    copy->SetActive(src.ActiveSelf());
    const Transform& st = src.transform();
    copy->transform().SetLocalPosition(st.LocalPosition());
    copy->transform().SetLocalRotation(st.LocalRotation());
    copy->transform().SetLocalScale(st.LocalScale());
    ctx.map.emplace_back(&src, copy);

    const std::size_t firstPair = ctx.pairs.size();
    auto paired = [&](const Component* c) {
        for (std::size_t i = firstPair; i < ctx.pairs.size(); ++i)
            if (ctx.pairs[i].first == c) return true;
        return false;
    };
    for (const auto& sc : src.Components()) {
        if (!sc->IsAlive()) continue;
        const ComponentType* type = sc->Type();
        if (!type || !type->factory) {
            Log::Warning("Instantiate: '" + src.Name() + "': component " + sc->TypeName() +
                         " is not registered and was not copied");
            continue;
        }
        // A required type may have been added already by an earlier component of the copy.
        Component* target = nullptr;
        for (const auto& existing : copy->Components())
            if (existing->Type() == type && !paired(existing.get())) target = existing.get();
        if (!target) target = copy->AttachComponent(type->factory(), type->cppType, type->hooks);
        if (!target) continue;
        target->SetEnabled(sc->Enabled());
        ctx.pairs.emplace_back(target, sc.get());
    }
    for (int i = 0; i < src.ChildCount(); ++i)
        if (const GameObject* child = src.Child(i); child->IsAlive()) CloneNode(*child, copy, ctx);
    return copy;
}

GameObject* Clone(const GameObject& original, GameObject* parent, CloneContext& ctx) {
    GameObject* root = CloneNode(original, parent, ctx);
    std::sort(ctx.map.begin(), ctx.map.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    for (auto& [dst, src] : ctx.pairs)
        for (const FieldInfo& f : dst->Type()->fields) f.copy(*dst, *src, ctx);
    return root;
}

}  // namespace

GameObject* CloneWithoutHooks(const GameObject& original, GameObject* parent) {
    if (g_spareInUse) {
        CloneContext own;
        return Clone(original, parent, own);
    }
    g_spareInUse = true;
    struct Release {
        ~Release() {
            g_spareContext.Clear();
            g_spareInUse = false;
        }
    } release;
    return Clone(original, parent, g_spareContext);
}

GameObject* Instantiate(const GameObject* original, GameObject* parent) {
    if (!original || !original->IsAlive()) {
        Log::Error("Instantiate: the original is missing or destroyed");
        return nullptr;
    }
    Engine& engine = Engine::Current();
    SceneRuntime& runtime = engine.Runtime();
    GameObject* root = nullptr;
    {
        SceneRuntime::BuildScope scope(runtime, parent ? parent->GetScene() : engine.Scenes().CreationScene());
        root = CloneWithoutHooks(*original, parent);
        if (!parent && original->Parent()) {
            // A copy of a live child keeps the original's world pose.
            root->transform().SetLocalPosition(original->transform().Position());
            root->transform().SetLocalRotation(original->transform().Rotation());
            root->transform().SetLocalScale(original->transform().LossyScale());
        }
    }
    runtime.RunCreationHooks(*root);
    return root;
}

TemplateLibrary::TemplateLibrary() : hidden_(std::make_unique<Scene>(0xFFFFFFFFu, "<templates>", -1)) {}

TemplateLibrary::~TemplateLibrary() = default;

void TemplateLibrary::Define(std::string path, nlohmann::json doc) {
    if (auto it = prototypes_.find(path); it != prototypes_.end()) prototypes_.erase(it);
    defined_[std::move(path)] = std::move(doc);
}

void TemplateLibrary::Clear() {
    prototypes_.clear();
    hidden_ = std::make_unique<Scene>(0xFFFFFFFFu, "<templates>", -1);
}

GameObject* TemplateLibrary::Get(std::string_view path) {
    if (auto it = prototypes_.find(path); it != prototypes_.end()) return it->second;
    const std::string key(path);
    Engine& engine = Engine::Current();
    const nlohmann::json* doc = nullptr;
    if (auto it = defined_.find(key); it != defined_.end()) doc = &it->second;
    else doc = engine.Assets().LoadJson("templates/" + key);
    GameObject* prototype = nullptr;
    if (doc) {
        lastReport_ = {};
        std::vector<GameObject*> roots;
        {
            SceneRuntime::BuildScope scope(engine.Runtime(), hidden_.get());
            roots = SceneData::Build(*doc, "templates/" + key + ".json", nullptr, &lastReport_);
        }
        if (roots.size() != 1) Log::Error("templates/" + key + ".json: a template has exactly one root object");
        if (!roots.empty()) prototype = roots.front();
    }
    // A template that is missing or spoilt is remembered as such: reported once, where it was first
    // asked for (a scene's load), and never read again mid-game.
    prototypes_.insert_or_assign(key, prototype);
    if (prototype) WarmUp(*prototype);
    return prototype;
}

void TemplateLibrary::WarmUp(const GameObject& prototype) {
    // One copy made and freed at once, before any hook could see it: the blocks a copy takes wait on
    // the free lists, and the lists of the copying and the frame's books have grown to fit, so that the
    // game's first copy mid-play reuses them.
    SceneRuntime& runtime = Engine::Current().Runtime();
    GameObject* copy = nullptr;
    {
        SceneRuntime::BuildScope scope(runtime, hidden_.get());
        copy = CloneWithoutHooks(prototype, nullptr);
    }
    auto& roots = hidden_->roots_;
    for (auto it = roots.begin(); it != roots.end(); ++it)
        if (it->get() == copy) {
            roots.erase(it);
            break;
        }
}

GameObject* InstantiateTemplate(std::string_view path, GameObject* parent) {
    GameObject* prototype = Engine::Current().Templates().Get(path);
    return prototype ? Instantiate(prototype, parent) : nullptr;
}

}  // namespace eng

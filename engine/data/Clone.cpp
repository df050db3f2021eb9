#include <unordered_map>
#include <unordered_set>

#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/data/SceneData.h"
#include "engine/scene/SceneRuntime.h"

namespace eng {
namespace {

class CloneContext : public FieldContext {
public:
    std::unordered_map<const GameObject*, GameObject*> map;
    GameObject* ResolveObject(const nlohmann::json&, std::string&) override { return nullptr; }
    // References into the copied tree point at the copy; references outside it stay.
    GameObject* Remap(GameObject* original) override {
        auto it = map.find(original);
        return it == map.end() ? original : it->second;
    }
};

using Pairs = std::vector<std::pair<Component*, const Component*>>;

GameObject* CloneNode(const GameObject& src, GameObject* parent, CloneContext& ctx, Pairs& pairs) {
    GameObject* copy = GameObject::Create(src.Name(), parent);
    copy->SetTag(src.Tag());
    copy->SetLayer(src.Layer());
    copy->SetActive(src.ActiveSelf());
    const Transform& st = src.transform();
    copy->transform().SetLocalPosition(st.LocalPosition());
    copy->transform().SetLocalRotation(st.LocalRotation());
    copy->transform().SetLocalScale(st.LocalScale());
    ctx.map[&src] = copy;

    std::unordered_set<const Component*> paired;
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
            if (existing->Type() == type && !paired.count(existing.get())) target = existing.get();
        if (!target) target = copy->AttachComponent(type->factory(), type->cppType, type->hooks);
        if (!target) continue;
        paired.insert(target);
        target->SetEnabled(sc->Enabled());
        pairs.emplace_back(target, sc.get());
    }
    for (int i = 0; i < src.ChildCount(); ++i)
        if (const GameObject* child = src.Child(i); child->IsAlive()) CloneNode(*child, copy, ctx, pairs);
    return copy;
}

}  // namespace

GameObject* CloneWithoutHooks(const GameObject& original, GameObject* parent) {
    CloneContext ctx;
    Pairs pairs;
    GameObject* root = CloneNode(original, parent, ctx, pairs);
    for (auto& [dst, src] : pairs)
        for (const FieldInfo& f : dst->Type()->fields) f.copy(*dst, *src, ctx);
    return root;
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
    runtime.RunCreationHooks({root});
    return root;
}

TemplateLibrary::TemplateLibrary() : hidden_(std::make_unique<Scene>(0xFFFFFFFFu, "<templates>", -1)) {}

TemplateLibrary::~TemplateLibrary() = default;

void TemplateLibrary::Define(std::string path, nlohmann::json doc) {
    prototypes_.erase(path);
    defined_[std::move(path)] = std::move(doc);
}

void TemplateLibrary::Clear() {
    prototypes_.clear();
    hidden_ = std::make_unique<Scene>(0xFFFFFFFFu, "<templates>", -1);
}

GameObject* TemplateLibrary::Get(std::string_view path) {
    const std::string key(path);
    if (auto it = prototypes_.find(key); it != prototypes_.end()) return it->second;
    Engine& engine = Engine::Current();
    const nlohmann::json* doc = nullptr;
    if (auto it = defined_.find(key); it != defined_.end()) doc = &it->second;
    else doc = engine.Assets().LoadJson("templates/" + key);
    if (!doc) return nullptr;
    lastReport_ = {};
    std::vector<GameObject*> roots;
    {
        SceneRuntime::BuildScope scope(engine.Runtime(), hidden_.get());
        roots = SceneData::Build(*doc, "templates/" + key + ".json", nullptr, &lastReport_);
    }
    if (roots.size() != 1) {
        Log::Error("templates/" + key + ".json: a template has exactly one root object");
        if (roots.empty()) return nullptr;
    }
    prototypes_[key] = roots.front();
    return roots.front();
}

GameObject* InstantiateTemplate(std::string_view path, GameObject* parent) {
    GameObject* prototype = Engine::Current().Templates().Get(path);
    return prototype ? Instantiate(prototype, parent) : nullptr;
}

}  // namespace eng

/*
 * Builds live objects from a scene or template document in two passes. Builder::Node walks the
 * JSON tree, creating objects, transforms and components, and queues the field values it meets;
 * ReadFields then applies that queue once the whole tree stands, so a reference may name an object
 * written later in the file. Nested templates come from the template library, which may run
 * another Build inside this one. Problems are counted in the BuildReport and logged, and the rest
 * of the file still loads. Build ends by fetching preloaded templates and letting the components
 * prepare their assets.
 */
#include "engine/data/SceneData.h"

#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/scene/SceneRuntime.h"

namespace eng {
namespace {

// Field values waiting for the second pass. The pointer refers into the parsed document, which
// must therefore stay alive and unchanged until ReadFields has run.
struct PendingFields {
    Component* component;
    const nlohmann::json* fields;
    std::string objectPath;
};

// Reads object references of one file: {"path": "root/child"} from the file's roots, {"id": "x"}.
class FileContext : public FieldContext {
public:
    // Filled by Builder::Node as objects are made; when an id occurs twice, the later object
    // replaces the earlier one.
    std::unordered_map<std::string, GameObject*> ids;
    std::vector<GameObject*> roots;
    // A JSON null is a valid empty reference and leaves the error text alone; a null result for
    // other input comes with an error. When both keys hold texts, "id" is used and "path" is not
    // tried, even if the id is unknown.
    GameObject* ResolveObject(const nlohmann::json& value, std::string& error) override {
        if (value.is_null()) return nullptr;
        if (value.is_object()) {
            if (auto id = value.find("id"); id != value.end() && id->is_string()) {
                auto it = ids.find(id->get<std::string>());
                if (it != ids.end()) return it->second;
                error = "unresolved reference to id '" + id->get<std::string>() + "'";
                return nullptr;
            }
            if (auto path = value.find("path"); path != value.end() && path->is_string()) {
                const std::string p = path->get<std::string>();
                const auto slash = p.find('/');
                // For "root/child/leaf" this is "root", and "child/leaf" is what FindChild gets
                // below; without a slash it is the whole text.
                const std::string first = p.substr(0, slash);
                // Several roots may share a name, so one that lacks the child does not end the
                // search.
                for (GameObject* r : roots) {
                    if (r->Name() != first) continue;
                    if (slash == std::string::npos) return r;
                    if (GameObject* found = r->FindChild(std::string_view(p).substr(slash + 1))) return found;
                }
                error = "unresolved reference to path '" + p + "'";
                return nullptr;
            }
        }
        error = "a reference is written {\"path\": \"a/b\"} or {\"id\": \"x\"}";
        return nullptr;
    }
};

// Holds the state of one file's build. Node must have run for all top-level entries before
// ReadFields is called.
class Builder {
public:
    Builder(std::string_view file, BuildReport& report)
        : file_(file), report_(report), registry_(Engine::Current().Types()) {}

    // Makes one object and, by recursion, its children. Returns null when the entry is not a JSON
    // object or its template is unknown; then that entry's whole subtree is skipped while its
    // siblings still load.
    GameObject* Node(const nlohmann::json& node, GameObject* parent, const std::string& parentPath) {
        if (!node.is_object()) {
            Problem(report_.badValues, parentPath, "an object entry is not a JSON object");
            return nullptr;
        }
        std::string name = "GameObject";
        const auto nameField = node.find("name");
        const bool named = nameField != node.end() && nameField->is_string();
        if (named) name = nameField->get<std::string>();
        // Used for messages only, for example "Room/Door". An unnamed template copy appears here
        // as "GameObject" although the object keeps the name from its template.
        const std::string path = parentPath.empty() ? name : parentPath + "/" + name;
        if (nameField != node.end() && !named)
            Problem(report_.badValues, path, "'name' must be a text; the default name is kept");
        // Counted across the templates built on the way, so that a template holding itself stops too.
        struct Level {
            // Raised for the time this call is open and lowered by the destructor, so the early
            // returns below keep the count balanced too.
            explicit Level(int& d) : depth(++d) {}
            ~Level() { --depth; }
            int& depth;
        } level(depth_);
        GameObject* object = nullptr;
        if (auto t = node.find("template"); t != node.end() && t->is_string()) {
            object = FromTemplate(t->get<std::string>(), parent, path);
            if (!object) return nullptr;
            // Only an explicit name replaces the one the copy brought from its prototype.
            if (named) object->SetName(name);
        } else {
            object = GameObject::Create(name, parent);
        }
        if (auto tag = node.find("tag"); tag != node.end() && tag->is_string())
            object->SetTag(tag->get<std::string>());
        if (auto layer = node.find("layer"); layer != node.end() && layer->is_number_integer())
            object->SetLayer(layer->get<int>());
        // Stored now but looked up only in ReadFields, so the order of objects in the file does
        // not matter to references.
        if (auto id = node.find("id"); id != node.end() && id->is_string())
            context_.ids[id->get<std::string>()] = object;
        ReadTransform(node, *object, path);
        if (auto active = node.find("active"); active != node.end()) {
            if (active->is_boolean())
                object->SetActive(active->get<bool>());
            else
                Problem(report_.badValues, path, "'active' must be true or false");
        }
        // Done before the overrides, so these can also reach components added here. Both go into
        // the same queue in this order, so for a field set in both places the override is applied
        // last and wins.
        if (auto comps = node.find("components"); comps != node.end()) {
            if (!comps->is_array())
                Problem(report_.badValues, path, "'components' must be a list");
            else
                for (const auto& c : *comps) AddComponent(c, *object, path);
        }
        if (auto overrides = node.find("overrides"); overrides != node.end() && overrides->is_object()) {
            // Top-level field values of a nested template's components, by type name.
            for (const auto& [typeName, fields] : overrides->items()) {
                Component* target = nullptr;
                // The loop does not stop at a match: with two components of the same type name,
                // the later one receives the override.
                for (const auto& c : object->Components())
                    if (c->TypeName() == typeName) target = c.get();
                if (!target) {
                    Problem(report_.unknownTypes, path, "no component '" + typeName + "' to override");
                    continue;
                }
                pending_.push_back({target, &fields, path});
            }
        }
        if (auto children = node.find("children"); children != node.end()) {
            // The limit is tested before descending: an object at depth kMaxObjectDepth is still
            // built, and only its children are left out. An empty list there is no problem and is
            // not reported.
            if (!children->is_array())
                Problem(report_.badValues, path, "'children' must be a list");
            else if (level.depth >= kMaxObjectDepth && !children->empty())
                Problem(report_.badValues, path,
                        "objects are nested more than " + std::to_string(kMaxObjectDepth) +
                            " levels deep; the children of this one are not loaded");
            else
                for (const auto& child : *children) Node(child, object, path);
        }
        return object;
    }

    // Second pass: applies the queued values in the order they were queued. The roots are handed
    // over first because path references start from them, and ids are complete by now.
    void ReadFields(std::vector<GameObject*> roots) {
        context_.roots = std::move(roots);
        for (const PendingFields& p : pending_) {
            if (!p.fields->is_object()) {
                Problem(report_.badValues, p.objectPath,
                        "'fields' of " + p.component->TypeName() + " must be an object");
                continue;
            }
            const ComponentType* type = p.component->Type();
            for (const auto& [fieldName, value] : p.fields->items()) {
                // A component without a type record has no known fields, so its values are all
                // counted as unknown.
                const FieldInfo* field = type ? type->Field(fieldName) : nullptr;
                if (!field) {
                    // An unknown field has its own counter and is logged as a warning, not an
                    // error; the remaining fields are still read.
                    ++report_.unknownFields;
                    Log::Warning(file_ + ": object '" + p.objectPath + "': " + p.component->TypeName() +
                                 " has no field '" + fieldName + "'");
                    continue;
                }
                // An empty text means success. A failed field does not stop those after it.
                const std::string error = field->read(*p.component, value, context_);
                if (!error.empty())
                    Problem(report_.badValues, p.objectPath,
                            p.component->TypeName() + "." + fieldName + ": " + error);
            }
        }
    }

private:
    // The caller passes the counter of the report that fits the problem, so the tally and the log
    // line stay together.
    void Problem(int& counter, const std::string& objectPath, const std::string& text) {
        ++counter;
        Log::Error(file_ + ": object '" + objectPath + "': " + text);
    }

    // Accepts two or three numbers and leaves the output untouched on failure. A missing z becomes
    // 0, so [3, 4] reads as (3, 4, 0).
    static bool ReadVec(const nlohmann::json& j, Vector3& out) {
        if (!j.is_array() || j.size() < 2 || j.size() > 3) return false;
        for (const auto& v : j)
            if (!v.is_number()) return false;
        out = {j[0].get<float>(), j[1].get<float>(), j.size() > 2 ? j[2].get<float>() : 0.0f};
        return true;
    }

    // A key that is absent leaves that part of the transform as it is, which lets a template copy
    // keep its prototype's pose unless the node states another.
    void ReadTransform(const nlohmann::json& node, GameObject& object, const std::string& path) {
        Transform& t = object.transform();
        Vector3 v;
        if (auto p = node.find("position"); p != node.end()) {
            if (ReadVec(*p, v))
                t.SetLocalPosition(v);
            else
                Problem(report_.badValues, path, "'position' must be [x, y] or [x, y, z]");
        }
        if (auto r = node.find("rotation"); r != node.end()) {
            // A plain number turns about z only: 90 gives the angles (0, 0, 90).
            if (r->is_number())
                t.SetLocalEulerAngles({0, 0, r->get<float>()});
            else if (ReadVec(*r, v))
                t.SetLocalEulerAngles(v);
            else
                Problem(report_.badValues, path, "'rotation' must be degrees about z or [x, y, z] degrees");
        }
        if (auto s = node.find("scale"); s != node.end()) {
            if (s->is_number()) {
                const float f = s->get<float>();
                t.SetLocalScale({f, f, f});
            } else if (ReadVec(*s, v)) {
                // ReadVec fills a missing z with 0, which would flatten the object, so [2, 3] is
                // turned into (2, 3, 1).
                if (s->size() == 2) v.z = 1;
                t.SetLocalScale(v);
            } else {
                Problem(report_.badValues, path, "'scale' must be a number or [x, y] or [x, y, z]");
            }
        }
    }

    void AddComponent(const nlohmann::json& c, GameObject& object, const std::string& path) {
        if (!c.is_object() || !c.contains("type") || !c["type"].is_string()) {
            Problem(report_.badValues, path, "a component entry needs a \"type\"");
            return;
        }
        const std::string typeName = c["type"].get<std::string>();
        const ComponentType* type = registry_.Find(typeName);
        // A registered type without a factory cannot be made, so it is reported just like an
        // unregistered one.
        if (!type || !type->factory) {
            Problem(report_.unknownTypes, path, "unknown component type '" + typeName + "'");
            return;
        }
        // A type that its required types already added is not added twice.
        Component* component = nullptr;
        // For such a type, a component that came with the template copy is reused as well; the
        // entry then only changes its enabled state and fields. Other types get a further
        // component per entry.
        if (type->onePerObject)
            for (const auto& existing : object.Components())
                if (existing->Type() == type) component = existing.get();
        if (!component) component = object.AttachComponent(type->factory(), type->cppType, type->hooks);
        if (!component) return;
        if (auto enabled = c.find("enabled"); enabled != c.end() && enabled->is_boolean())
            component->SetEnabled(enabled->get<bool>());
        // Queued without checking its shape; ReadFields reports it if it is not an object.
        if (auto fields = c.find("fields"); fields != c.end())
            pending_.push_back({component, &*fields, path});
    }

    GameObject* FromTemplate(const std::string& templatePath, GameObject* parent, const std::string& path) {
        // The library builds the prototype on first use, with its fields already read, so the copy
        // starts from the template's values and this node's own values are laid over them.
        GameObject* prototype = Engine::Current().Templates().Get(templatePath);
        if (!prototype) {
            Problem(report_.badValues, path, "unknown template '" + templatePath + "'");
            return nullptr;
        }
        // No creation hooks run for the copy here, since its node is still being filled in.
        return CloneWithoutHooks(*prototype, parent);
    }

    static inline thread_local int depth_ = 0;  // of the object being built, in every open build
    std::string file_;
    BuildReport& report_;
    const Registry& registry_;
    // Belongs to this file alone: a nested template is built by its own Builder, so ids written
    // inside it cannot be referred to from here.
    FileContext context_;
    std::vector<PendingFields> pending_;
};

// What the components of a built tree name is read now, before the game runs (see Component).
void PrepareAssets(GameObject& object) {
    for (const auto& c : object.Components()) c->PrepareAssets();
    for (int i = 0; i < object.ChildCount(); ++i) PrepareAssets(*object.Child(i));
}

}  // namespace

// Returns the top-level objects that could be made, in file order; the list is empty when the
// document has the wrong shape. Counts are added to the given report without resetting it, and a
// null report only drops the counts, not the log lines.
std::vector<GameObject*> SceneData::Build(const nlohmann::json& doc, std::string_view file,
                                          GameObject* parent, BuildReport* report) {
    BuildReport local;
    BuildReport& r = report ? *report : local;
    std::vector<GameObject*> roots;
    Builder builder(file, r);
    const auto objects = doc.is_object() ? doc.find("objects") : doc.end();
    if (!doc.is_object() || objects == doc.end() || !objects->is_array()) {
        ++r.badValues;
        Log::Error(std::string(file) + ": a scene file is {\"objects\": [...]}");
        return roots;
    }
    for (const auto& node : *objects)
        if (GameObject* o = builder.Node(node, parent, "")) roots.push_back(o);
    builder.ReadFields(roots);
    // Templates the file's game code makes by a name only its code knows, read now rather than when
    // the game first asks mid-play: {"preload": {"templates": ["Game/Prefabs/Coin", ...]}}.
    if (const auto preload = doc.find("preload"); preload != doc.end()) {
        const auto templates = preload->is_object() ? preload->find("templates") : preload->end();
        if (templates == preload->end() || !templates->is_array()) {
            ++r.badValues;
            Log::Error(std::string(file) + ": \"preload\" is {\"templates\": [\"Path/of/template\", ...]}");
        } else {
            for (const auto& t : *templates) {
                // Get builds and keeps the prototype, so asking for it is the whole preload. A bad
                // entry is counted and logged, but the objects already built are still returned.
                if (t.is_string() && Engine::Current().Templates().Get(t.get<std::string>())) continue;
                ++r.badValues;
                Log::Error(std::string(file) + ": preload: unknown template " + t.dump());
            }
        }
    }
    // Comes after ReadFields, so that components prepare with the field values from the file and
    // not their defaults.
    for (GameObject* root : roots) PrepareAssets(*root);
    return roots;
}

}  // namespace eng

#pragma once
// Scene and template files: a tree of objects with transforms, active flags and components by
// registered type name with named field values. Built in stages: every object and component is made,
// then fields are read (references resolve against the whole file), then the caller runs the creation
// hooks. Problems are logged with the file and the object; the rest still loads.
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/StringMap.h"

namespace eng {

class GameObject;
class Scene;
class Resources;
class Registry;

// How deep objects may nest in one hierarchy (a scene's objects, the templates copied into them). The
// deepest shipped hierarchy is a handful of levels; a deeper tree is cut there with an error instead
// of running the stack out while it is built, copied or walked.
inline constexpr int kMaxObjectDepth = 100;

struct BuildReport {
    int unknownTypes = 0;
    int unknownFields = 0;
    int badValues = 0;  // wrong kind, unresolved reference, unknown enum member
    int Problems() const { return unknownTypes + unknownFields + badValues; }
};

class SceneData {
public:
    // Builds the objects of `doc` ({"objects": [...]}) as roots of the current build target (or under
    // `parent`). Returns the roots made.
    static std::vector<GameObject*> Build(const nlohmann::json& doc, std::string_view file,
                                          GameObject* parent = nullptr, BuildReport* report = nullptr);
};

// Templates loaded once per path and kept as hidden prototypes that are copied, never changed.
class TemplateLibrary {
public:
    TemplateLibrary();
    ~TemplateLibrary();
    // The prototype for "templates/<path>.json", or null (no log) when there is none. Built (and the
    // skeletons, controllers and sprites its components name prepared) on the first call; a later call
    // allocates nothing.
    GameObject* Get(std::string_view path);
    // A template given as JSON (tests).
    void Define(std::string path, nlohmann::json doc);
    void Clear();
    const BuildReport& LastReport() const { return lastReport_; }

private:
    void WarmUp(const GameObject& prototype);
    std::unique_ptr<Scene> hidden_;
    StringMap<GameObject*> prototypes_;
    StringMap<nlohmann::json> defined_;
    BuildReport lastReport_;
};

// Copies the template at `path` (under `parent`, or as a root of the active scene). Null when missing.
GameObject* InstantiateTemplate(std::string_view path, GameObject* parent = nullptr);

}  // namespace eng

namespace eng {
// Engine-internal: copies a tree with its components and fields while a build scope is open; the
// caller runs the creation hooks.
GameObject* CloneWithoutHooks(const GameObject& original, GameObject* parent);
}  // namespace eng

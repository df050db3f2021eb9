#pragma once
// A loaded scene: a name, a build index and its root objects.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/GameObject.h"

namespace eng {

enum class LoadSceneMode { Single, Additive };

// A value that names a scene; stays comparable after the scene was unloaded.
struct SceneInfo {
    std::uint32_t id = 0;  // 0 = no scene
    std::string name;
    int buildIndex = -1;
    bool IsValid() const { return id != 0; }
    bool operator==(const SceneInfo& o) const { return id == o.id; }
};

class Scene {
public:
    Scene(std::uint32_t id, std::string name, int buildIndex) : id_(id), name_(std::move(name)), buildIndex_(buildIndex) {}
    std::uint32_t Id() const { return id_; }
    const std::string& Name() const { return name_; }
    int BuildIndex() const { return buildIndex_; }
    bool IsLoaded() const { return loaded_; }
    SceneInfo Info() const { return {id_, name_, buildIndex_}; }

    int RootCount() const { return static_cast<int>(roots_.size()); }
    // Root objects in order, skipping destroyed ones.
    void GetRootObjects(std::vector<GameObject*>& out) const;
    const ObjectList& Roots() const { return roots_; }

private:
    friend class GameObject;
    friend class SceneManager;
    friend class SceneRuntime;
    friend class TemplateLibrary;
    friend class Engine;
    std::uint32_t id_;
    std::string name_;
    int buildIndex_;
    bool loaded_ = true;
    bool persistent_ = false;
    ObjectList roots_;
};

}  // namespace eng

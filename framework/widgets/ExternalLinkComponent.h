#pragma once
// Older show-and-hide hooks for link views. The registry they report to keeps nothing, so a link
// component changes nothing unless a scene event calls its Show.
#include "engine/reflect/SceneEvent.h"
#include "engine/scene/Component.h"

namespace Quillo {

class IExternalLinkView {
public:
    virtual ~IExternalLinkView() = default;
    virtual bool IsStatic() const = 0;
    virtual void Show(bool visible) = 0;
};

class IExternalLink : public IExternalLinkView {};

// Obsolete: accepts link views and does nothing with them.
class ExternalLinksManager {
public:
    static void AddLink(IExternalLink* /*view*/) {}
    static void DeleteLink(IExternalLink* /*view*/) {}
};

// Obsolete.
class ExternalLinkComponent : public eng::Component, public IExternalLink {
public:
    bool is_static = false;
    eng::SceneEvent<> OnExternalLinkHide;
    eng::SceneEvent<> OnExternalLinkShow;

    bool IsStatic() const override { return is_static; }
    // Raises the show or the hide event, when the scene bound something to it.
    void Show(bool visible) override;

    void CreateLink() { ExternalLinksManager::AddLink(this); }
    void DestroyLink() { ExternalLinksManager::DeleteLink(this); }
    void OnEnable() override { CreateLink(); }
    void OnDisable() override { DestroyLink(); }
};

}  // namespace Quillo

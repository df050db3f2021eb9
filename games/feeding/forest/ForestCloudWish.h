#pragma once
// The wish cloud's animator object: the end of its hide clip takes the whole cloud away (the
// customer shows it again when it next sits down to wait).
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

class ForestCloudWish : public eng::Component {
public:
    // Animation event: deactivates "helper_cloud", two levels up ("helper_cloud/switcher/cloud_wish_char").
    void HideCloud() {
        eng::GameObject* switcher = gameObject().Parent();
        if (eng::GameObject* cloud = switcher ? switcher->Parent() : nullptr) cloud->SetActive(false);
    }
};

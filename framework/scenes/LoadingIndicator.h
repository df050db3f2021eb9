#pragma once
// The displays of a running transition's load progress. Each shows its start value and follows
// SceneLoaderBase::OnLoadProgressChange while it is enabled; placed in the fade overlay's loading display,
// they start again from 0 in every transition.
#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace Quillo::SceneManagement {

// Subscribes OnProgress while enabled.
class LoadProgressDisplay : public eng::Component {
public:
    void OnEnable() override;
    void OnDisable() override;

protected:
    virtual void ShowStart() = 0;
    // p: 0..1
    virtual void OnProgress(float p) = 0;

private:
    void Report(float p) { OnProgress(p); }
};

// An image filled to the progress. `indicator` defaults to the image on its own object.
class LoadingIndicator : public LoadProgressDisplay {
public:
    void Awake() override;
    void UpdateIndicator(float p);

    eng::Ref<eng::Image> indicator;

protected:
    void ShowStart() override { UpdateIndicator(0); }
    void OnProgress(float p) override { UpdateIndicator(p); }
};

// A text showing the progress as a percentage with one decimal ("50.0 %"); empty until the first report.
class LoadingPercent : public LoadProgressDisplay {
public:
    void Awake() override;
    void UpdatePercent(float p);

    eng::Ref<eng::Text> percent_field;

protected:
    void ShowStart() override;
    void OnProgress(float p) override { UpdatePercent(p); }
};

// A bar: its rectangle's upper anchor becomes (p, 1), so its right edge sits at the fraction p of the
// parent's width. `transform_` (field "transform") defaults to its own rectangle.
class LoadingProgressRect : public LoadProgressDisplay {
public:
    void Awake() override;
    void OnLoadProgressChange(float p);

    eng::Ref<eng::RectTransform> transform_;

protected:
    void ShowStart() override { OnLoadProgressChange(0); }
    void OnProgress(float p) override { OnLoadProgressChange(p); }
};

}  // namespace Quillo::SceneManagement

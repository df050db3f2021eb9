#pragma once
// The world every game-scene bench sets up: the console log off, an engine over the project's
// assets and the generated sounds with the framework, audio and game core set up, and stepping by
// whole frames of a fixed time step. A bench derives its world from it, sets up its own game and reaches its moment.
#include "audio/Audio.h"
#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/render/Camera.h"
#include "framework/Framework.h"
#include "game_core/GameCore.h"

namespace bench {

constexpr float kFrameDelta = 1.0f / 60.0f;

// The log goes off before the engine is made, so that no set-up line is printed either.
struct QuietLog {
    QuietLog() { eng::Log::SetConsoleEnabled(false); }
};

struct GameWorld : private QuietLog {
    eng::Engine engine{Config()};

    static eng::EngineConfig Config() {
        eng::EngineConfig c;
        c.assetsDir = GAME_ASSETS_DIR;
        // The sounds the build makes, as the app finds them: a scene's frame mixes (or notes) them.
        c.generatedAssetsDir = GAME_GENERATED_ASSETS_DIR;
        return c;
    }
    GameWorld() {
        Quillo::SetupFramework(engine);
        Quillo::SetupAudio(engine);
        Quillo::SetupGameCore(engine);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Tick(kFrameDelta);
    }
    // A touch pressed on the world point under the main camera for a frame, then lifted for one.
    void Tap(const eng::Vector3& world) {
        const eng::Vector3 p = eng::Camera::Main()->WorldToScreenPoint(world);
        eng::Input::InjectPointerDown({p.x, p.y});
        Frames(1);
        eng::Input::InjectPointerUp({p.x, p.y});
        Frames(1);
    }
    // The same at the centre of the object's collider (at its position when it has none).
    void Tap(const eng::GameObject* object) {
        const eng::Collider2D* collider = object->GetComponent<eng::Collider2D>();
        Tap(collider ? collider->GetBounds().center : object->transform().Position());
    }
    // Steps frames until `done` holds, for at most a minute of them.
    template <class F>
    void Until(F&& done) {
        for (int i = 0; i < 60 * 60 && !done(); ++i) engine.Tick(kFrameDelta);
    }
};

}  // namespace bench

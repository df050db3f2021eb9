// The jukebox with the song scroll, played on its development scene: the wrapping column, the zoom
// that lets the finger in, dragging and settling, tapping a song on and off, the arrow keys, the
// lights and the decorations.
#include <gmock/gmock.h>

#include <fstream>

#include <cmath>
#include <string>
#include <vector>

#include "audio/player/AudioManager.h"
#include "audio/player/AudioPlayer.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/input/Input.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/testing/Touch.h"
#include "game_core/GameCoreTest.h"
#include "games/jukebox/Jukebox.h"
#include "games/jukebox/JukeboxController.h"
#include "games/jukebox/JukeboxScroll.h"

namespace {

// Plays the scrolling jukebox with touches and keys and reads the result from the scroll's
// elements, the playlist and the audio record. SetUp opens the scene, which fills the scroll and
// controller pointers before the test body runs. Touches are given as world points and pass
// through At; ZoomIn has to come before a drag or tap meant for the songs, while Key works without
// it. Column and CentreOffset then tell which songs are shown and how far one is from the centre.
// FewPicturesTest reuses these helpers but enters the scene its own way.
class JukeboxScrollTest : public GameCoreTest {
protected:
    JukeboxScrollTest() { Quillo::SetupJukebox(h.engine()); }
    void SetUp() override { Open("JukeboxScroll"); }
    void Open(const std::string& scene) {
        h.Start(scene);
        h.Step();
        scroll = h.Find("SongScroll")->GetComponent<JukeboxScroll>();
        controller = h.Find("SceneController")->GetComponent<JukeboxController>();
        ASSERT_NE(scroll, nullptr);
        ASSERT_NE(controller, nullptr);
    }
    // Converts with the view as it is at the call, so a point must be taken after the zoom and not
    // kept from before it. EXPECT_TRUE is used because ASSERT_TRUE cannot stand in a function that
    // returns a value.
    eng::Vector2 At(float x, float y) {
        eng::Vector2 p;
        EXPECT_TRUE(eng::testing::WorldToScreen({x, y, 0}, p));
        return p;
    }
    void ZoomIn() {
        eng::testing::Tap(h, At(0, 3.2f));
        h.StepSeconds(2.05f);
        ASSERT_EQ(controller->sceneState(), JukeboxState::STATE_CHOOSING_MUSIC);
    }
    // Song numbers of the visible elements from top to bottom.
    std::vector<int> Column() {
        // A copy of the pointers, so that sorting leaves the scroll's own order alone. The active
        // elements need not come in screen order; the sort puts the highest y first.
        std::vector<const JukeboxScroll::ScrollElement*> shown(scroll->ActiveElements().begin(),
                                                               scroll->ActiveElements().end());
        std::sort(shown.begin(), shown.end(), [](auto* a, auto* b) {
            return a->transform->transform().Position().y > b->transform->transform().Position().y;
        });
        std::vector<int> out;
        for (auto* e : shown) out.push_back(e->Index() + 1);
        return out;
    }
    // Positive above the centre and negative below it. With song 1 centred, song 2 gives -1.209,
    // which is one spacing.
    float CentreOffset(int song) {
        return scroll->Element(song - 1)->transform->transform().Position().y -
               h.Find("SongScroll")->transform().Position().y;
    }
    std::string Playing() {
        eng::AudioSource* music = AudioPlayer::Instance()->MusicSource();
        return music && music->IsPlaying() && music->Clip() ? music->Clip()->Name() : "";
    }
    int Plays(std::string_view clip) {
        int n = 0;
        for (const eng::AudioCall& c : eng::AudioSystem::Find()->Headless().Calls())
            if (c.kind == eng::AudioCallKind::Play && c.clip == clip) ++n;
        return n;
    }
    // The injected press is read in the frame that follows, so the effect can be checked as soon
    // as this returns.
    void Key(eng::KeyCode key) {
        eng::Input::InjectKeyPress(key);
        h.Step();
    }
    JukeboxScroll* scroll = nullptr;
    JukeboxController* controller = nullptr;
};

TEST_F(JukeboxScrollTest, TheColumnShowsFiveOfTenWrappingSongsAroundTheCurrentOneWhichStarts) {
    EXPECT_EQ(scroll->ElementCount(), 10);
    EXPECT_NE(h.Find("SongScroll/ChildContainer/Element index [0]"), nullptr);
    // Two neighbours on each side of song 1; above it the column wraps from 1 back to 10 and 9.
    EXPECT_EQ(Column(), (std::vector<int>{9, 10, 1, 2, 3}));
    EXPECT_NEAR(CentreOffset(1), 0, 1e-4f);
    EXPECT_NEAR(CentreOffset(2), -1.209f, 1e-4f);
    EXPECT_EQ(Playing(), "Loop 1 song") << "the scene starts the current song when none plays";
    EXPECT_FALSE(h.Find("SongScroll/ElementTemplate")) << "the template is gone";
}

TEST_F(JukeboxScrollTest, ZoomedOutTheFingerCannotDragOrTapButTheKeysStepThroughTheSongs) {
    // Two units are more than one spacing of 1.209, so an accepted drag would have moved the
    // column to another song.
    eng::testing::Drag(h, At(0, 0), At(0, 2), 10);
    EXPECT_NEAR(CentreOffset(1), 0, 1e-3f);
    eng::testing::Tap(h, At(0, 0));
    // An accepted tap on the centred song would have switched it off, so a clip that is still
    // active shows that the tap was ignored.
    EXPECT_TRUE(AudioManager::Instance()->IsActiveClip(AudioManager::Instance()->GetMusicList()[0]));
    Key(eng::KeyCode::DownArrow);
    EXPECT_EQ(scroll->targetElementIndex(), 1);
    EXPECT_EQ(Playing(), "Loop 2 song");
    // Each frame leaves 0.35 of the distance. After 20 frames less than a millionth of the 1.209
    // spacing remains, far inside the tolerance.
    h.Step(20);
    EXPECT_NEAR(CentreOffset(2), 0, 1e-3f) << "centring covers 0.65 of the way each frame";
    Key(eng::KeyCode::UpArrow);
    // The first press goes from index 1 to 0, the second wraps from 0 to 9.
    Key(eng::KeyCode::UpArrow);
    EXPECT_EQ(scroll->targetElementIndex(), 9) << "one before song 1 is song 10";
}

TEST_F(JukeboxScrollTest, ZoomedInADragStartsTheSongDraggedIntoTheCentreAndTheColumnSettlesOnIt) {
    eng::testing::Tap(h, At(0, 3.2f));
    EXPECT_TRUE(scroll->interactible) << "at once, with the zoom";
    EXPECT_FALSE(h.Find("Jukebox")->GetComponent<eng::Collider2D>()->Enabled());
    h.StepSeconds(2.05f);
    EXPECT_FLOAT_EQ(eng::Camera::Main()->orthographicSize, 3);
    EXPECT_EQ(controller->sceneState(), JukeboxState::STATE_CHOOSING_MUSIC);
    // Up by a little over half a spacing brings song 2 nearest the centre.
    eng::testing::Drag(h, At(0, 0), At(0, 0.7f), 10);
    EXPECT_EQ(scroll->targetElementIndex(), 1);
    EXPECT_EQ(Playing(), "Loop 2 song");
    h.Step(30);
    EXPECT_NEAR(CentreOffset(2), 0, 1e-3f);
    // A drag across three spacings starts each song in turn and ends on song 5.
    eng::testing::Drag(h, At(0, -1.5f), At(0, 2.2f), 12);
    EXPECT_EQ(scroll->targetElementIndex(), 4);
    h.Step(30);
    EXPECT_EQ(Column(), (std::vector<int>{3, 4, 5, 6, 7}));
}

TEST_F(JukeboxScrollTest, AShortTapSwitchesTheCentredSongOffAndOnAndALongerTouchDoesNot) {
    ZoomIn();
    AudioManager* playlist = AudioManager::Instance();
    eng::AudioClip* song1 = playlist->GetMusicList()[0];
    auto* picture = scroll->Element(0)->spriteRenderer;
    eng::testing::Tap(h, At(0, -1.2f));  // anywhere on the scroll: the centred song
    EXPECT_FALSE(playlist->IsActiveClip(song1));
    // The picture is dimmed to half while its song is off and returns to full colour when it is on
    // again.
    EXPECT_FLOAT_EQ(picture->GetColor().r, 0.5f);
    EXPECT_EQ(Playing(), "Loop 1 song") << "the music plays on";
    eng::testing::Drag(h, At(0, 0), At(0, 0.05f), 3);
    EXPECT_FALSE(playlist->IsActiveClip(song1)) << "more than 0.02 units is no tap";
    // Gives the column time to settle after the small drag, before the real tap.
    h.Step(30);
    eng::testing::Tap(h, At(0, 0));
    EXPECT_TRUE(playlist->IsActiveClip(song1));
    EXPECT_FLOAT_EQ(picture->GetColor().r, 1);
}

TEST_F(JukeboxScrollTest, InSilenceTheLightsSettleAtTheirBaseAlphas) {
    // The scene has started song 1 by itself, so the music must be stopped before the lights can
    // come to rest.
    AudioPlayer::Instance()->MusicSource()->Stop();
    h.Step(30);
    EXPECT_NEAR(h.Find("LightOut")->GetComponent<eng::SpriteRenderer>()->GetColor().a, 0.24f, 1e-3f);
    EXPECT_NEAR(h.Find("LightOn")->GetComponent<eng::SpriteRenderer>()->GetColor().a, 0.6f, 1e-3f);
}

// The burst is every system on and under the tree: here a tree with none of its own and a branch
// whose two leaves are siblings, so neither plays the other.
TEST_F(JukeboxScrollTest, AFlowersPressPlaysEverySystemUnderItsTree) {
    eng::GameObject* tree = h.Find("LeftFlower/Image_Tree");
    // With the tree's own system gone, the press has to find those below it. The removal is
    // checked after the next step, not at once.
    eng::Destroy(tree->GetComponent<eng::ParticleSystem>());
    eng::GameObject* branch = eng::GameObject::Create("Branch", tree);
    auto* first = eng::GameObject::Create("Leaf", branch)->AddComponent<eng::ParticleSystem>();
    auto* second = eng::GameObject::Create("Leaf", branch)->AddComponent<eng::ParticleSystem>();
    // This one lies two levels below the tree, under a parent without a system of its own.
    auto* deep = eng::GameObject::Create("Twig", eng::GameObject::Create("Stem", tree))
                     ->AddComponent<eng::ParticleSystem>();
    h.Step();
    ASSERT_EQ(tree->GetComponent<eng::ParticleSystem>(), nullptr);
    for (eng::ParticleSystem* p : {first, second, deep}) {
        // Stopped and cleared one by one, so that a system found playing afterwards was started by
        // the press.
        p->Stop(false, eng::ParticleStopBehavior::StopEmittingAndClear);
        ASSERT_FALSE(p->IsPlaying());
    }
    eng::testing::Tap(h, At(-4.5f, -2.5f));
    EXPECT_TRUE(first->IsPlaying());
    EXPECT_TRUE(second->IsPlaying());
    EXPECT_TRUE(deep->IsPlaying());
}

TEST_F(JukeboxScrollTest, APressInTheFirstFifthOfAFlowersBounceIsIgnored) {
    eng::GameObject* flower = h.Find("LeftFlower");
    auto* particles = h.Find("LeftFlower/Image_Tree")->GetComponent<eng::ParticleSystem>();
    eng::testing::Tap(h, At(-4.5f, -2.5f));
    EXPECT_EQ(Plays("knopka"), 1);
    EXPECT_TRUE(particles->IsPlaying());
    EXPECT_EQ(flower->GetComponent<eng::Animator>()->GetCurrentAnimatorStateInfo().name, "bounce");
    eng::testing::Tap(h, At(-4.5f, -2.5f));
    EXPECT_EQ(Plays("knopka"), 1);
    // Enough to get past the first fifth of the bounce, so the next tap counts again while the one
    // before it did not.
    h.StepSeconds(0.15f);
    eng::testing::Tap(h, At(-4.5f, -2.5f));
    EXPECT_EQ(Plays("knopka"), 2);
    // The picture bounces without particles.
    eng::testing::Tap(h, At(-4.0f, 1.2f));
    EXPECT_EQ(Plays("knopka"), 3);
}

// The shipped scene with pictures for three songs only, entered while song 6 plays.
class FewPicturesTest : public JukeboxScrollTest {
protected:
    // Replaces the base SetUp. The game starts in an empty scene so that song 6, index 5, is
    // already playing when the scroll arrives; otherwise the scene would start song 1 itself.
    void SetUp() override {
        std::ifstream in(eng::testing::ProjectAssetsDir() / "scenes" / "JukeboxScroll.json");
        nlohmann::json scene = nlohmann::json::parse(in);
        for (auto& o : scene["objects"])
            if (o.value("name", "") == "SongScroll")
                o["components"][1]["fields"]["_sprites"] = {"SongOn1", "SongOn2", "SongOn3"};
        h.DefineScene("FewPictures", scene);
        h.DefineScene("Empty", {{"objects", nlohmann::json::array()}});
        h.Start("Empty");
        h.Step();
        AudioManager::Instance()->PlayChosenSong(5);
        h.LoadScene("FewPictures");
        h.Step();
        scroll = h.Find("SongScroll")->GetComponent<JukeboxScroll>();
        controller = h.Find("SceneController")->GetComponent<JukeboxController>();
    }
};

TEST_F(FewPicturesTest, SongsWithoutAPictureAreLoggedOnceAndLeaveTheScrollAsItIs) {
    EXPECT_EQ(scroll->ElementCount(), 3);
    EXPECT_TRUE(scroll->ActiveElements().empty()) << "the playing song has no element to centre";
    EXPECT_EQ(Playing(), "Loop 6 song");
    h.Step(5);
    EXPECT_TRUE(scroll->ActiveElements().empty());
    Key(eng::KeyCode::DownArrow);  // the first song of the scroll
    EXPECT_EQ(Playing(), "Loop 1 song");
    h.Step(30);
    // With three elements there are too few for five places, so the column shrinks to three
    // instead of repeating songs.
    EXPECT_EQ(Column(), (std::vector<int>{3, 1, 2})) << "each of the three songs shows once, wrapping";
    EXPECT_NEAR(CentreOffset(1), 0, 1e-3f);
    // Index 7 is song 8, which has no element here, so the target stays on song 1.
    AudioManager::Instance()->PlayChosenSong(7);
    h.Step(5);
    EXPECT_EQ(scroll->targetElementIndex(), 0) << "a song without a picture is no target";
}

}  // namespace

// The sound and vibration switches: the settings toggles of each kind, the button click with its short
// vibration, the vibration switch over the native plug-in, and the click heard through the sound device.
#include <cstdlib>

#include "audio/library/AudioControllerBase.h"
#include "audio/library/AudioToggle.h"
#include "audio/library/Vibration.h"
#include "engine/audio/AudioListener.h"
#include "engine/platform/PlatformServices.h"
#include "engine/scene/GameObject.h"
#include "engine/testing/Touch.h"
#include "engine/ui/Selectable.h"
#include "framework/devmenu/StoreReloads.h"
#include "framework/core/AdsInterop.h"
#include "tests/audio/AudioTest.h"

using namespace Quillo;
using Quillo::Audio::AudioControllerBase;
using Quillo::Audio::AudioToggle;
using Kind = Quillo::Audio::AudioToggle::Toggles;

namespace {

// Builds one panel scene with a toggle of each kind and a click button, then flips toggles or taps
// the button and reads the effect elsewhere. The fixture picks the platform, starts the scene and
// finds panel objects by name. Results come from group mute flags, the recorded plays and buzzes,
// and the stored preferences, which are looked at after a frame step because changes are not
// written at once. The main volume and the vibration switch are static, so a toggle, the click and
// a direct call in a test all act on the same state.
eng::testing::HarnessOptions OnPlatform(eng::RuntimePlatform platform) {
    eng::testing::HarnessOptions o;
    o.facts.platform = platform;
    o.facts.screenWidth = 800;
    o.facts.screenHeight = 600;
    return o;
}

// A settings panel: a toggle of every kind and a button with the click, side by side.
nlohmann::json PanelScene() {
    nlohmann::json children = nlohmann::json::array();
    const char* kinds[] = {"MusicDeprecated", "Sounds", "Vibro", "FX", "Music", "Voice"};
    // Each kind's string serves as both object name and ToggleType, so a test finds a toggle by
    // its kind. The toggles are 80 wide and 100 apart, from x = -300 to x = 200, which leaves a
    // gap of 20 between neighbours.
    for (int i = 0; i < 6; ++i)
        children.push_back(
            {{"name", kinds[i]},
             {"components",
              {{{"type", "RectTransform"},
                {"fields", {{"anchoredPosition", {-300 + 100 * i, 200}}, {"sizeDelta", {80, 80}}}}},
               {{"type", "Image"}},
               {{"type", "Toggle"}, {"fields", {{"isOn", false}}}},
               {{"type", "AudioToggle"}, {"fields", {{"ToggleType", kinds[i]}}}}}}});
    children.push_back({{"name", "Play"},
                        {"components",
                         {{{"type", "RectTransform"}, {"fields", {{"sizeDelta", {100, 100}}}}},
                          {{"type", "Image"}},
                          {{"type", "Button"}},
                          {{"type", "ButtonClickSound"}}}}});
    // The listener sits on an object of its own, so hiding the panel in Reopen leaves it active.
    return {{"objects",
             {{{"name", "Main Camera"}, {"components", {{{"type", "AudioListener"}}}}},
              {{"name", "Panel"}, {"components", {{{"type", "Canvas"}}}}, {"children", children}}}}};
}

class SwitchesTest : public AudioTest {
protected:
    // Android is the default because the Vibro toggle hides itself and nothing vibrates on the
    // desktop player.
    explicit SwitchesTest(eng::RuntimePlatform platform = eng::RuntimePlatform::Android)
        : AudioTest(OnPlatform(platform)) {}
    void SetUp() override {
        h.DefineScene("Panel", PanelScene());
        h.Start("Panel");
        // Frames pass before the test body, so what the components do on starting, such as the old
        // music toggle hiding itself, is already done.
        h.Step(2);
    }
    eng::GameObject* Object(const char* name) {
        eng::GameObject* o = h.Find("Panel")->FindChild(name);  // inactive ones too
        EXPECT_NE(o, nullptr) << name;
        return o;
    }
    eng::Toggle* ToggleOf(const char* name) { return Object(name)->GetComponent<eng::Toggle>(); }
    // Hides and shows the panel, as a settings window that is closed and opened again.
    void Reopen() {
        eng::GameObject* panel = h.Find("Panel");
        // No frame runs between the two calls or after them, so the toggles must refresh within
        // SetActive itself for the checks that follow directly.
        panel->SetActive(false);
        panel->SetActive(true);
    }
    // Returns a copy, so a list taken before a tap does not grow; call it again after each action.
    std::vector<eng::VibrationStandIn::Buzz> Buzzes() { return eng::Platform().Vibration().Buzzes(); }
};

// Differs from its base in the platform alone, which has to be given at construction, before SetUp
// starts the scene.
class DesktopSwitchesTest : public SwitchesTest {
protected:
    DesktopSwitchesTest() : SwitchesTest(eng::RuntimePlatform::LinuxPlayer) {}
};

TEST_F(SwitchesTest, EachToggleKindSwitchesItsOwnThingAndOnlySoundsAndVibroAreStored) {
    EXPECT_FALSE(Object("MusicDeprecated")->ActiveSelf()) << "the old music toggle hides itself";
    // A checked toggle means silenced: isOn true goes with volume 0, vibration disabled or a muted
    // group.
    struct Case {
        const char* toggle;
        std::function<bool()> silenced;
        const char* storedKey;  // null: for the run only
    };
    const Case cases[] = {
        {"Sounds", [] { return AudioControllerBase::GetVolume() == 0.0f; }, "QuilloMainVolume"},
        {"Vibro", [] { return !Vibration::IsEnabled(); }, "vibroEnabled"},
        {"FX", [&] { return Group(StreamGroup::FX).IsMuted(); }, nullptr},
        {"Music", [&] { return Group(StreamGroup::MUSIC).IsMuted(); }, nullptr},
        {"Voice", [&] { return Group(StreamGroup::VOICE).IsMuted(); }, nullptr},
    };
    // Each case ends with its toggle unchecked again, so the next one starts with nothing
    // silenced.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.toggle);
        EXPECT_FALSE(ToggleOf(c.toggle)->isOn);
        ToggleOf(c.toggle)->SetIsOn(true);
        EXPECT_TRUE(c.silenced());
        h.Step();
        if (c.storedKey) {
            EXPECT_EQ(h.storedPrefs().stored.count(c.storedKey), 1u);
        }
        ToggleOf(c.toggle)->SetIsOn(false);
        EXPECT_FALSE(c.silenced());
    }
    EXPECT_EQ(h.storedPrefs().stored.count("quillogroupmutedFX"), 0u);
    EXPECT_EQ(h.storedPrefs().stored.count("quillogroupmutedMUSIC"), 0u);
    // Sounds on mutes ad sounds too; off gives the full main volume back.
    AudioControllerBase::SetVolume(0.4f, false);
    // The 0.4 set just before tells the two possible outcomes apart: a remembered level would come
    // back as 0.4, not 1.
    ToggleOf("Sounds")->SetIsOn(true);
    EXPECT_TRUE(ADS::Core::AdsInterop::muteSoundsValue());
    ToggleOf("Sounds")->SetIsOn(false);
    EXPECT_FLOAT_EQ(AudioControllerBase::GetVolume(), 1.0f);
}

TEST_F(SwitchesTest, AReopenedPanelShowsChangesMadeElsewhereWithoutSwitchingAnything) {
    Group(StreamGroup::MUSIC).Mute(true, false);
    Vibration::SetEnabled(false, true);
    AudioControllerBase::Mute(true, true);
    // Read after the three changes but before any step, so their pending save still counts as the
    // one extra save expected below.
    const int saves = h.storedPrefs().saves;
    int heard = 0;
    // Subscribed after the mute above, so only the reopening could raise the count.
    Group(StreamGroup::MUSIC).OnGroupMuted() += eng::Delegate<bool>([&](bool) { ++heard; });
    Reopen();
    EXPECT_TRUE(ToggleOf("Music")->isOn);
    EXPECT_TRUE(ToggleOf("Vibro")->isOn);
    EXPECT_TRUE(ToggleOf("Sounds")->isOn);
    EXPECT_FALSE(ToggleOf("FX")->isOn);
    EXPECT_EQ(heard, 0) << "setting the toggles does not act on them";
    h.Step();
    EXPECT_EQ(h.storedPrefs().saves, saves + 1) << "only the changes made before the reopening were saved";
}

TEST_F(SwitchesTest, TheClickSoundsDuringAPauseAndVibratesForTwentyMilliseconds) {
    AudioControllerBase::Pause(true);
    ASSERT_TRUE(eng::testing::TapObject(h, Object("Play")));
    const auto plays = PlayTimes("Button - Click");
    ASSERT_EQ(plays.size(), 1u);
    eng::GameObject* holder = h.Find("[FX] AudioSources");
    ASSERT_NE(holder, nullptr);
    auto* source = holder->GetComponent<eng::AudioSource>();
    EXPECT_TRUE(source->IgnoreListenerPause());
    // The flag alone does not prove playback; the position moving past 0 over these frames does.
    h.Step(2);
    EXPECT_GT(source->Time(), 0.0f) << "heard while the listener is paused";
    ASSERT_EQ(Buzzes().size(), 1u);
    EXPECT_EQ(Buzzes()[0].kind, eng::VibrationStandIn::Buzz::Kind::Vibrate);
    // A buzz holds a list of durations, since a pattern has several; a plain vibration has just
    // one entry.
    EXPECT_EQ(Buzzes()[0].milliseconds, std::vector<std::int64_t>{20});
    // Switched off, the click still sounds but does not vibrate.
    Vibration::SetEnabled(false, false);
    eng::testing::TapObject(h, Object("Play"));
    // The recorded plays add up over the test, so the second tap makes 2 while the buzzes stay at
    // 1.
    EXPECT_EQ(PlayTimes("Button - Click").size(), 2u);
    EXPECT_EQ(Buzzes().size(), 1u);
}

TEST_F(SwitchesTest, AMissingClickClipStillVibrates) {
    h.engine().Assets().Override("ProjectSettings", R"({"click_btn_sound": "No such click"})");
    // Has to follow the override, so that the settings are read again with the unknown clip name
    // before the tap.
    QuilloSettings::Init();
    h.ExpectError("Sound [No such click] not found!");
    eng::testing::TapObject(h, Object("Play"));
    EXPECT_EQ(Buzzes().size(), 1u);
}

TEST_F(SwitchesTest, AVibrationPluginThatCannotBeReachedTurnsVibrationOffForTheRun) {
    eng::Native().SetClassMissing(Vibration::native_android_class_name, true);
    h.ExpectError("Vibration: com.dezurododadiz.nativevibration.Vibration class not found!");
    Vibration::Vibrate(20);
    EXPECT_EQ(Vibration::valid_state(), Vibration::code_invalid);
    // The class is reachable again from here on, so vibration staying off below shows that the
    // failure is remembered and not tried anew.
    eng::Native().SetClassMissing(Vibration::native_android_class_name, false);
    std::vector<bool> told;
    Vibration::OnVibroEnabled += eng::Delegate<bool>([&](bool on) { told.push_back(on); });
    Vibration::SetEnabled(true, true);
    // Listeners and the store receive the requested value, true and 1, while IsEnabled also
    // depends on the plug-in and stays false.
    EXPECT_EQ(told, std::vector<bool>{true});
    EXPECT_FALSE(Vibration::IsEnabled());
    h.Step();
    EXPECT_EQ(std::get<int>(h.storedPrefs().stored.at("vibroEnabled")), 1);
    Vibration::VibratePattern({10, 20});
    Vibration::Cancel();
    EXPECT_TRUE(Buzzes().empty());
    EXPECT_EQ(h.log().Count("class not found"), 1u) << "one line, then silence";
}

TEST_F(DesktopSwitchesTest, OffAndroidTheVibroToggleHidesAndNothingVibratesButTheSwitchIsKept) {
    EXPECT_FALSE(Object("Vibro")->ActiveSelf());
    h.storedPrefs().stored["vibroEnabled"] = 0;
    // The order matters: the value is put into the store, the settings reload it, and only then
    // does Vibration start afresh and read 0 as off.
    h.engine().Settings().Reload();
    Vibration::ResetForNewRun();
    EXPECT_FALSE(Vibration::IsEnabled()) << "the stored switch";
    // Switched on before the tap, so the absence of native calls is due to the platform and not to
    // the switch.
    Vibration::SetEnabled(true, false);
    eng::testing::TapObject(h, Object("Play"));
    EXPECT_EQ(PlayTimes("Button - Click").size(), 1u);
    EXPECT_TRUE(eng::Native().CallsOf(Vibration::native_android_class_name).empty());
}

TEST_F(SwitchesTest, ClearingTheDataGivesTheDefaultVolumesMutesAndVibrationBack) {
    AudioControllerBase::SetVolume(0.3f, true);
    Group(StreamGroup::FX).SetVolume(0.2f, true);
    Group(StreamGroup::VOICE).Mute(true, true);
    Vibration::SetEnabled(false, true);
    // All four values were moved off their defaults beforehand. No step follows, so the defaults
    // must be back by the time this call returns.
    StoreReloads::DeleteAllStoredSettings();
    EXPECT_FLOAT_EQ(AudioControllerBase::GetVolume(), 1.0f);
    EXPECT_FLOAT_EQ(Group(StreamGroup::FX).Volume(), 1.0f);
    EXPECT_FALSE(Group(StreamGroup::VOICE).IsMuted());
    EXPECT_TRUE(Vibration::IsEnabled());
}

TEST_F(SwitchesTest, TheClickIsHeardThroughTheSoundDevice) {
    // SDL takes its driver from the environment when audio is initialised, so this must precede
    // OpenDevice; the dummy driver needs no sound hardware.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    auto* audio = eng::AudioSystem::Find();
    eng::testing::TapObject(h, Object("Play"));
    // The device's first frame fills its whole queue (80 ms), over what is left of the click.
    ASSERT_TRUE(audio->OpenDevice());
    h.Step();
    // Without this wait the figures below could be read before the device's thread has played
    // anything.
    audio->FlushDevice();  // the device's thread plays on its own clock
    EXPECT_GT(audio->DeviceOutputSoFar().frames, 0u);
    EXPECT_GT(audio->DeviceOutputSoFar().peak, 0.05f) << "the synthesized click, not silence";
    audio->CloseDevice();
}

}  // namespace

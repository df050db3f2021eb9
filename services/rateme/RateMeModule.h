#pragma once
// The rating prompt's state: the three stored counters that stop it for good, the prompt's text and
// voice per language, the handling of the dialog's stars and buttons, and the opening of the store page.
#include <map>
#include <string>
#include <string_view>

#include "audio/library/PlayingSound.h"
#include "engine/routine/Routine.h"
#include "framework/core/SafeEvent.h"
#include "framework/localization/Languages.h"

namespace eng {
class AudioClip;
}

namespace RateMePlugin {

class RateMeModule {
public:
    enum class DialogState { Hided = 0, ShowOnScene = 1, ShowPrefab = 2 };
    struct LocalisedData {
        eng::AudioClip* audio = nullptr;
        std::string txt;
    };
    using Language = Quillo::Languages::Language;

    static constexpr std::string_view kClosedKey = "RateMeModule:closed";
    static constexpr std::string_view kNegativeKey = "RateMeModule:negative";
    static constexpr std::string_view kPositiveKey = "RateMeModule:positive";
    static constexpr std::string_view clip_prefix = "rateme";
    static constexpr std::string_view kTextResource = "RateMeModuleRes/RateMeText";
    static constexpr std::string_view kClipFolder = "RateMeModuleRes/";
    static constexpr int negative_limit = 2;
    static constexpr int closed_limit = 3;
    static constexpr float kConfirmDelay = 1.0f;  // seconds of scaled time after a positive star

    // Loads the texts and clips, reads the counters and subscribes to the dialog's events, once a run.
    static void EnsureInitialized();

    // Shows (only with `forse`) or hides the dialog; false off the device platforms.
    static bool ShowDialogue(bool show, bool forse, bool load_scene);
    static bool IsValidEvaluation();
    static void OnStarClicked(bool star_positive, float x);
    static void OnRateClicked();
    static void OnClosed();
    static void RateApplication();
    static void PlaySound(bool play);
    static std::string GetLocalisedText();
    static eng::AudioClip* GetLocalisedAudio();
    static Language GetLang();

    // "Language:text" lines (CR LF, CR or LF); bad lines are skipped, a later line replaces the text.
    static void ReadTextLines(std::string_view text);
    // A clip named "rateme_<Language>[_...]" becomes that language's voice; others are ignored.
    static void AddClip(eng::AudioClip* clip, std::string_view name);

    static inline Quillo::SafeEvent<bool> OnCloseDialogue;

    static inline int closed_val = 0;
    static inline int negative_val = 0;
    static inline int positive_val = 0;
    static inline DialogState is_shown = DialogState::Hided;
    static inline bool positive = false;
    static inline Quillo::Audio::PlayingSound::Ptr playing_sound;
    static inline std::map<Language, LocalisedData> localised_data;

    static void ResetForNewRun();

private:
    static void Increment(std::string_view key, int& value);
    static void LoadResources();

    static inline bool initialized_ = false;
    static inline eng::RoutineHandle confirm_;
};

}  // namespace RateMePlugin

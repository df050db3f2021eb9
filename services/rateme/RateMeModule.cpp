/*
 * Runs the rating prompt from static state shared by the dialog's components. EnsureInitialized
 * loads the texts and voices, reads the counters and subscribes to the star, rate and close
 * events. Stars set `positive`; OnRateClicked or OnClosed then raises one counter, hides the
 * dialog and tells OnCloseDialogue. The counters are stored at each change, and IsValidEvaluation
 * uses them to decide whether to ask again.
 */
#include "services/rateme/RateMeModule.h"

#include <cctype>

#include "audio/library/AudioController.h"
#include "engine/Engine.h"
#include "engine/audio/AudioClipLibrary.h"
#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "framework/core/CoroutineHandler.h"
#include "framework/core/NextFrameCall.h"
#include "framework/widgets/OpenURL.h"
#include "services/ServicesPlatform.h"
#include "services/rateme/CloseButton.h"
#include "services/rateme/RateButtonScript.h"
#include "services/rateme/StarScript.h"
#include "services/store/ConstSettings.h"

namespace RateMePlugin {

namespace {

// The name must match exactly, case included; "english" does not find a language named "English".
std::optional<RateMeModule::Language> LanguageNamed(std::string_view name) {
    for (const auto& [value, text] : eng::EnumNames<RateMeModule::Language>::Get())
        if (text == name) return value;
    return std::nullopt;
}

std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

}  // namespace

// Clearing the events also drops the module's own handlers, so initialized_ must go back to false
// for the next EnsureInitialized to add them again. The stored counters are left alone and are
// read back then.
void RateMeModule::ResetForNewRun() {
    initialized_ = false;
    closed_val = negative_val = positive_val = 0;
    is_shown = DialogState::Hided;
    positive = false;
    playing_sound.reset();
    localised_data.clear();
    confirm_ = {};
    OnCloseDialogue.Clear();
    StarScript::OnStarClicked.Clear();
    RateButtonScript::OnRateClicked.Clear();
    CloseButton::OnClose.Clear();
}

void RateMeModule::EnsureInitialized() {
    if (initialized_) return;
    // The flag keeps the handlers from being subscribed by every public call that passes through
    // here.
    initialized_ = true;
    LoadResources();
    const auto& prefs = eng::Engine::Current().Settings();
    closed_val = prefs.GetInt(kClosedKey, 0);
    negative_val = prefs.GetInt(kNegativeKey, 0);
    positive_val = prefs.GetInt(kPositiveKey, 0);
    RateButtonScript::OnRateClicked += eng::Delegate<>(&RateMeModule::OnRateClicked);
    CloseButton::OnClose += eng::Delegate<>(&RateMeModule::OnClosed);
    StarScript::OnStarClicked += eng::Delegate<bool, float>(&RateMeModule::OnStarClicked);
}

// The order sets who wins: lines of the text resource replace the game's own texts, and clips of
// the module's folder replace those of the voice folders.
void RateMeModule::LoadResources() {
    eng::Resources& resources = eng::Engine::Current().Assets();
    // The game's own texts: the "rateme_text" entry of each language's text table.
    for (const auto& [language, name] : eng::EnumNames<Language>::Get()) {
        // The table's name takes the language in lower case, so "English" asks for
        // "LanguageText/Textenglish", while the voice folder below keeps the case.
        const nlohmann::json* table = resources.LoadJson("LanguageText/Text" + Lower(name));
        if (!table || !table->is_object() || !table->contains("data") || !(*table)["data"].is_array())
            continue;
        for (const auto& row : (*table)["data"])
            if (row.is_object() && row.value("key", "") == "rateme_text" && row.contains("text") &&
                row["text"].is_string())
                localised_data[language].txt = row["text"].get<std::string>();
    }
    if (auto text = resources.LoadText(kTextResource)) ReadTextLines(*text);
    // The voice clips: the "rateme" line of each language's voice folder, and any clip of the module's
    // own folder.
    for (const auto& [language, name] : eng::EnumNames<Language>::Get()) {
        // The clip gets a name built as "rateme_English", because AddClip finds the language only
        // by that pattern and not by the path.
        if (eng::AudioClip* clip = eng::LoadClip("Sounds/MultiLanguage/" + std::string(name) + "/rateme"))
            AddClip(clip, std::string(clip_prefix) + "_" + std::string(name));
    }
    for (eng::AudioClip* clip : eng::LoadClips(kClipFolder))
        if (clip) AddClip(clip, clip->Name());
}

void RateMeModule::ReadTextLines(std::string_view text) {
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find_first_of("\r\n", start);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view line = text.substr(start, end - start);
        // Only the first colon splits the line, so "English:Rate us: now" keeps "Rate us: now" as
        // its text. A line that starts with a colon names no language.
        const std::size_t colon = line.find(':');
        if (colon != std::string_view::npos && colon > 0)
            if (auto language = LanguageNamed(line.substr(0, colon)))
                localised_data[*language].txt = std::string(line.substr(colon + 1));
        if (end >= text.size()) break;
        start = end + ((text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n') ? 2 : 1);
    }
}

// In "rateme_English_v2" the first underscore ends the prefix and the second ends the language,
// which leaves "English". A later clip for the same language replaces the earlier one.
void RateMeModule::AddClip(eng::AudioClip* clip, std::string_view name) {
    const std::size_t first = name.find('_');
    if (first == std::string_view::npos || name.substr(0, first) != clip_prefix) return;
    std::string_view rest = name.substr(first + 1);
    const std::size_t second = rest.find('_');
    if (second != std::string_view::npos) rest = rest.substr(0, second);
    if (auto language = LanguageNamed(rest)) localised_data[*language].audio = clip;
}

// Ukrainian and Belarusian without an entry of their own try Russian, and whatever is still
// missing becomes English. An entry counts even when it holds only a text or only a clip, and
// English is returned even without an entry, so callers must still check what they find.
RateMeModule::Language RateMeModule::GetLang() {
    Language language = Quillo::Languages::GetLanguage();
    if (!localised_data.count(language) &&
        (language == Language::Ukrainian || language == Language::Belarusian))
        language = Language::Russian;
    return localised_data.count(language) ? language : Language::English;
}

std::string RateMeModule::GetLocalisedText() {
    EnsureInitialized();
    auto it = localised_data.find(GetLang());
    return it == localised_data.end() ? std::string() : it->second.txt;
}

eng::AudioClip* RateMeModule::GetLocalisedAudio() {
    EnsureInitialized();
    auto it = localised_data.find(GetLang());
    // A language with a text but no voice is spoken in English, whereas GetLocalisedText has no
    // such second step and returns an empty string for an entry with only a clip.
    if (it != localised_data.end() && it->second.audio) return it->second.audio;
    auto english = localised_data.find(Language::English);
    return english == localised_data.end() ? nullptr : english->second.audio;
}

bool RateMeModule::IsValidEvaluation() {
    EnsureInitialized();
    // One positive answer, two negative ones or three closings each end the prompt for good. With
    // one negative and two closings it may still be shown.
    return positive_val <= 0 && negative_val < negative_limit && closed_val < closed_limit;
}

// This only changes the state and, on hiding, stops the voice; the voice is started by the panel
// when it is enabled. Off the device platforms even hiding changes nothing.
bool RateMeModule::ShowDialogue(bool show, bool forse, bool /*load_scene*/) {
    EnsureInitialized();
    if (!Quillo::ServicesPlatform::IsDeviceRun()) return false;
    if (show) {
        if (!forse) return false;
        // Each showing starts without an answer, so closing it untouched counts as closed and not
        // as an earlier positive star.
        positive = false;
        is_shown = DialogState::ShowOnScene;
        return true;
    }
    is_shown = DialogState::Hided;
    PlaySound(false);
    return true;
}

void RateMeModule::OnStarClicked(bool star_positive, float /*x*/) {
    positive = star_positive;
    if (!star_positive) return;
    // A second positive star restarts the wait; a negative one lets it run, and the last star decides.
    Quillo::CoroutineHandler::Stop(confirm_);
    // A positive star thus confirms itself after a second, without the rate button; a negative one
    // waits for a click.
    confirm_ = Quillo::CoroutineHandler::Start(eng::Wait::Seconds(kConfirmDelay),
                                               eng::Delegate<>(&RateMeModule::OnRateClicked), false, false);
}

void RateMeModule::OnRateClicked() {
    // A click on the rate button can come while the star's wait is still running; without this
    // stop the same answer would be counted again when the wait ends.
    Quillo::CoroutineHandler::Stop(confirm_);
    confirm_ = {};
    // The answer is copied because `positive` is shared state that a new showing resets.
    const bool was_positive = positive;
    if (was_positive) {
        Increment(kPositiveKey, positive_val);
        RateApplication();
    } else {
        Increment(kNegativeKey, negative_val);
    }
    // The dialog is hidden before the listeners run, so they already find it closed and its voice
    // stopped.
    ShowDialogue(false, false, true);
    OnCloseDialogue.Invoke(was_positive);
}

void RateMeModule::OnClosed() {
    // Closing during the wait after a positive star still counts as a rating and opens the store
    // page, and the closed counter stays as it was.
    if (positive) {
        OnRateClicked();
        return;
    }
    Increment(kClosedKey, closed_val);
    ShowDialogue(false, false, true);
    OnCloseDialogue.Invoke(false);
}

void RateMeModule::RateApplication() {
    const std::string url = Quillo::ConstSettings::GetApplicationMarketURL();
    if (url.size() < 2) {
        eng::Log::Error("RateMeDialogue: package_name is empty");
        return;
    }
    eng::Log::Info("RateMeDialogue: open URL=" + url);
    Quillo::OpenAddress(url);
}

void RateMeModule::PlaySound(bool play) {
    if (!play) {
        if (playing_sound) playing_sound->Stop();
        playing_sound.reset();
        return;
    }
    eng::AudioClip* clip = GetLocalisedAudio();
    if (!clip) return;  // neither the language nor English has a voice: the prompt is silent
    // The handle is kept so that hiding the dialog can cut the voice short.
    playing_sound = Quillo::AudioController::PlaySound(clip, Quillo::StreamGroup::VOICE, -1.0f, false);
}

// The reference is to the static counter itself, so IsValidEvaluation sees the new value at once,
// in the same run, and the preferences hold it for the next.
void RateMeModule::Increment(std::string_view key, int& value) {
    ++value;
    eng::Engine::Current().Settings().SetInt(key, value);
    Quillo::NextFrameCall::SavePrefs();
}

}  // namespace RateMePlugin

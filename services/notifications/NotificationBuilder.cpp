/*
 * Turns a record and its localized texts into one scheduled notification. PlaceReminder puts the
 * template into the menu scene, Awake copies what it needs into a Request, and the static Build
 * works on that copy after the delay: it picks the text, turns the minutes into a moment and hands
 * the record over. A repeating record is also marked in the preferences under its id, so later
 * starts stop early. The readers at the end fill the record and its texts from JSON and stop at
 * the first bad value.
 */
#include "services/notifications/NotificationBuilder.h"

#include <cstdint>
#include <utility>

#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/WallClock.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "framework/core/DelayedCallHandler.h"
#include "framework/core/NextFrameCall.h"

namespace Quillo {

void NotificationBuilder::Awake() {
    if (!awakeBuild || !NativeNotifications::IsAndroidRun()) return;
    // The delayed call drops Build's result, so a failure here is only seen again when the next
    // component of this kind wakes.
    DelayedCallHandler::Invoke(this, eng::Delegate<>([request = MakeRequest()] { Build(request); }),
                               kBuildDelay, false, true);
}

void NotificationBuilder::PlaceReminder(const eng::SceneInfo& scene, eng::LoadSceneMode mode) {
    // Scenes loaded on top of another one are passed over, so the reminder is placed only by a
    // full load of the menu.
    if (mode != eng::LoadSceneMode::Single || scene.name != kReminderScene) return;
    const eng::GameObject* reminder = eng::Engine::Current().Templates().Get(kReminderTemplate);
    if (!reminder) {
        eng::Log::Error(std::string("NotificationBuilder: the reminder template \"") + kReminderTemplate +
                        "\" is missing");
        return;
    }
    eng::Instantiate(reminder);
}

bool NotificationBuilder::Build() {
    return Build(MakeRequest());
}

NotificationBuilder::Request NotificationBuilder::MakeRequest() const {
    // Without a scene the name is empty; StableId still gives an id then, drawn from the first
    // title alone.
    const eng::Scene* scene = gameObject().GetScene();
    return {info, localizedText, scene ? scene->Name() : std::string()};
}

std::optional<NotificationBuilder::LocalizedNotify> NotificationBuilder::SelectText(
    Languages::Language language) const {
    return SelectText(localizedText, language);
}

std::optional<NotificationBuilder::LocalizedNotify> NotificationBuilder::SelectText(
    const std::vector<LocalizedNotify>& texts, Languages::Language language) {
    // The language is the outer loop, so the order of the texts can't override it: with texts in
    // English and then German, a German device gets the second. Of two texts in one language the
    // first wins.
    for (Languages::Language wanted : {language, Languages::Language::English})
        for (const LocalizedNotify& t : texts)
            if (t.lang == wanted) return t;
    if (!texts.empty()) return texts.front();
    return std::nullopt;
}

// The first title is hashed whatever the device's language, so switching language keeps the id.
// Renaming the scene, editing that title or changing the mixing gives a new id, hence a new
// preference key, and the notification is scheduled once more under it.
int NotificationBuilder::StableId(const std::string& sceneName, const std::vector<LocalizedNotify>& texts) {
    // FNV-1a: fixed across builds and machines, unlike std::hash.
    std::uint32_t hash = 2166136261u;
    auto mix = [&hash](const std::string& s) {
        // The bytes are taken unsigned, because a signed char above 127 would be sign-extended and
        // hash differently from one platform to another. The product wraps at 32 bits, which
        // unsigned arithmetic allows.
        for (unsigned char c : s) hash = (hash ^ c) * 16777619u;
        hash = (hash ^ 0xffu) * 16777619u;  // a separator, so "ab"+"c" differs from "a"+"bc"
    };
    mix(sceneName);
    mix(texts.empty() ? std::string() : texts.front().title);
    constexpr int span = NativeNotifications::kRandomIdMax - NativeNotifications::kRandomIdMin + 1;
    // The span is 1499 - 50 + 1 = 1450, so a remainder of 0 gives 50 and one of 1449 gives 1499.
    // Two records can still meet on one id.
    return NativeNotifications::kRandomIdMin + static_cast<int>(hash % span);
}

bool NotificationBuilder::Build(Request request) {
    NativeNotifications::Builder& record = request.info;
    eng::Prefs& prefs = eng::Engine::Current().Settings();
    const bool repeating = record.repeatRate != 0;
    std::string builtKey;
    if (repeating) {
        // The id has to be settled before the key is built from it; a key made from -1 would be
        // shared by every repeating record without an id.
        if (record.id == -1) record.id = StableId(request.sceneName, request.localizedText);
        builtKey = kBuiltPrefPrefix + std::to_string(record.id);
        // An existing key ends the work before the text or time is looked at, so edits to a
        // repeating record have no effect while its id stays the same.
        if (prefs.HasKey(builtKey)) return true;
    }
    const auto text = SelectText(request.localizedText, Languages::GetSystemLanguage());
    if (!text) {
        eng::Log::Error("NotificationBuilder: localized text for not found.");
        return false;
    }
    const std::int64_t minutes = record.targetTime;
    // The field changes meaning here, from minutes to a moment in milliseconds. With 1140 minutes,
    // a build on Monday afternoon is due on Tuesday at 19:00. Running this twice on one record
    // would read the moment as minutes, which is why Build takes its request by value.
    record.TargetTime(eng::WallClock::NextLocalMidnight(eng::WallClock::Now(), minutes));
    record.title = text->title;
    record.message = text->message;
    if (!record.Build()) return false;
    // Marked only once scheduled: a failed call leaves it to be tried at the next start.
    if (repeating) {
        prefs.SetString(builtKey, "1");
        NextFrameCall::SavePrefs();
    }
    return true;
}

}  // namespace Quillo

namespace eng::detail {

namespace {
// A missing key is no error and leaves the field at its default. An error comes back with the key
// in front, so nested readers build up a path to the bad value.
template <class V>
std::string ReadKey(V& out, const nlohmann::json& j, const char* key, FieldContext& ctx) {
    if (auto it = j.find(key); it != j.end())
        if (auto e = ReadValue(out, *it, ctx); !e.empty()) return std::string(key) + ": " + e;
    return {};
}
}  // namespace

// Fields read before an error keep their new values, so a record whose read failed is only partly
// filled. Unknown keys are ignored.
std::string RecordFields<Quillo::NativeNotifications::Builder>::Read(Quillo::NativeNotifications::Builder& b,
                                                                     const nlohmann::json& j,
                                                                     FieldContext& ctx) {
    if (!j.is_object()) return KindError("notification record", j);
    std::string e;
    if (e = ReadKey(b.id, j, "id", ctx); !e.empty()) return e;
    if (e = ReadKey(b.title, j, "title", ctx); !e.empty()) return e;
    if (e = ReadKey(b.message, j, "message", ctx); !e.empty()) return e;
    if (e = ReadKey(b.targetTime, j, "targetTime", ctx); !e.empty()) return e;
    if (e = ReadKey(b.repeatRate, j, "repeatRate", ctx); !e.empty()) return e;
    if (e = ReadKey(b.intentInfo, j, "intentInfo", ctx); !e.empty()) return e;
    if (e = ReadKey(b.sound, j, "sound", ctx); !e.empty()) return e;
    if (e = ReadKey(b.visibleIcon, j, "visibleIcon", ctx); !e.empty()) return e;
    if (e = ReadKey(b.url, j, "url", ctx); !e.empty()) return e;
    if (e = ReadKey(b.backgroundName, j, "backgroundName", ctx); !e.empty()) return e;
    if (e = ReadKey(b.smallIconName, j, "smallIconName", ctx); !e.empty()) return e;
    return ReadKey(b.styleName, j, "styleName", ctx);
}

// An entry without "lang" counts as English, the field's default, and so can serve as the fallback
// text.
std::string RecordFields<Quillo::NotificationBuilder::LocalizedNotify>::Read(
    Quillo::NotificationBuilder::LocalizedNotify& t, const nlohmann::json& j, FieldContext& ctx) {
    if (!j.is_object()) return KindError("{lang, title, message}", j);
    std::string e;
    if (e = ReadKey(t.lang, j, "lang", ctx); !e.empty()) return e;
    if (e = ReadKey(t.title, j, "title", ctx); !e.empty()) return e;
    return ReadKey(t.message, j, "message", ctx);
}

}  // namespace eng::detail

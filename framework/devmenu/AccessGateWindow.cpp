/*
 * Shows a code-entry window and decides whether the entered text opens it. "Enter" and the end of
 * an edit both lead to the same check, which looks at the lock first, then matches the text
 * against the hash, and then either reports success or counts a wrong code. The count and the end
 * of the lock live in the stored settings, so they are shared by all gates and outlast each
 * window. Reaching the limit replaces the count with a lock time and closes the gate.
 */
#include "framework/devmenu/AccessGateWindow.h"

#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/ui/LayoutGroup.h"
#include "framework/core/NextFrameCall.h"
#include "framework/core/Utils.h"
#include "framework/devmenu/AccessCodeHash.h"

namespace Quillo {

namespace {

constexpr float kSpacing = 10;

eng::Prefs& Stored() {
    return eng::Engine::Current().Settings();
}

// Only changes the settings in memory; callers request the save themselves.
void ForgetWrongCodes() {
    Stored().DeleteKey(AccessGateWindow::kWrongCodesKey);
    Stored().DeleteKey(AccessGateWindow::kLockedUntilKey);
}

// The stored count of wrong codes; none when it is no count the gate could have stored (a
// hand-edited file), which the gate reads as shut.
std::optional<int> StoredWrongCodes() {
    // The raw value is looked up so that a missing key, which counts as 0, can be told from a
    // value of the wrong type, which gives none.
    const eng::PrefMap& values = Stored().Values();
    const auto it = values.find(AccessGateWindow::kWrongCodesKey);
    if (it == values.end()) return 0;
    const int* count = std::get_if<int>(&it->second);
    // The limit itself is not a valid stored value, because the code that reaches it sets the lock
    // instead. With a limit of 5, the values 0 to 4 pass and 5 is refused.
    if (!count || *count < 0 || *count >= AccessGateWindow::kMaxWrongCodes) return std::nullopt;
    return *count;
}

// Dropping the count here lets counting start again from 0 once the lock has run out.
void LockUntil(std::chrono::system_clock::time_point until) {
    Stored().DeleteKey(AccessGateWindow::kWrongCodesKey);
    Stored().SetString(AccessGateWindow::kLockedUntilKey, Utils::TimeStampText(until));
    NextFrameCall::SavePrefs();
}

}  // namespace

AccessGateWindow::AccessGateWindow(std::string password, SuccessHandler onSuccess, std::string sceneOnCancel,
                                   bool destroyOnSuccess)
    : CanvasConstructor("AccessGate", CreateSimpleCanvas()),
      OnSuccess(std::move(onSuccess)),
      targetValue(std::move(password)),
      destroyWindowOnSuccses(destroyOnSuccess),
      returnToSceneOnCancel(std::move(sceneOnCancel)) {
    eng::RectTransform* gate = baseTran.Get();
    gate->SetAnchors({0.2f, 0.25f}, {0.8f, 0.65f});
    auto* layout = baseObject->AddComponent<eng::VerticalLayoutGroup>();
    layout->spacing = kSpacing;

    eng::InputField* field = AddInputField(gate);
    field->contentType = eng::InputField::ContentType::Pin;
    passwordInput = field;
    // The callbacks capture this, so the gate must live as long as its window object. Open
    // arranges that; whoever constructs a gate directly has to keep it alive.
    eng::Button* enter = AddButton(gate, "Enter",
                                   eng::Delegate<>::Keyed(
                                       this, [this] { CheckValidPassword(); }, baseObject.Get()));
    eng::Button* cancel = AddButton(gate, "Cancel",
                                    eng::Delegate<>::Keyed(
                                        this, [this] { CancelGate(); }, baseObject.Get(), 1));
    field->onEndEdit.AddListener(eng::Delegate<std::string>::Keyed(
        this, [this](std::string text) { CheckValidPassword(text); }, baseObject.Get()));
    // The three lines share the gate's height.
    const float width = gate->Width();
    // Three lines have two gaps between them. On a canvas 700 units high the gate takes 0.4 of it,
    // 280 units, which leaves (280 - 20) / 3, about 86.7, for each line. A gate too low for its
    // gaps falls back to the usual control height.
    const float height = (gate->Height() - 2 * kSpacing) / 3;
    for (eng::RectTransform* line :
         {field->GetComponent<eng::RectTransform>(), enter->GetComponent<eng::RectTransform>(),
          cancel->GetComponent<eng::RectTransform>()})
        line->SetSizeDelta({width, height > 0 ? height : kControlSize.y});
    field->Focus();
}

std::shared_ptr<AccessGateWindow> AccessGateWindow::Open(std::string password, SuccessHandler onSuccess,
                                                         std::string sceneOnCancel, bool destroyOnSuccess) {
    auto gate = std::make_shared<AccessGateWindow>(std::move(password), std::move(onSuccess),
                                                   std::move(sceneOnCancel), destroyOnSuccess);
    KeepWithObject(gate);
    return gate;
}

bool AccessGateWindow::CheckValidPassword() {
    // A field that is gone reads as empty text, which neither matches nor counts as an attempt.
    const eng::InputField* field = passwordInput.Get();
    return CheckValidPassword(field ? field->text : std::string());
}

bool AccessGateWindow::CheckValidPassword(const std::string& text) {
    if (!OnSuccess) return false;
    // The lock is tested before the code, so even the right code is refused while the gate is
    // shut.
    if (LockTimeLeft()) {
        CancelGate();
        return false;
    }
    // An empty field is never the code (and costs no key derivation).
    if (!text.empty() && AccessCodeHash::Matches(text, targetValue)) {
        ForgetWrongCodes();
        NextFrameCall::SavePrefs();
        if (destroyWindowOnSuccses) DestroyWindow();
        OnSuccess(returnToSceneOnCancel);
        return true;
    }
    if (targetValue.empty())
        eng::Log::Error("AccessGate: no access code is set; the gate stays shut");
    else if (!AccessCodeHash::IsHash(targetValue))
        eng::Log::Error(
            "AccessGate: the access code is not a hash made by tools/access_code_hash; the gate stays shut");
    // Leaving an empty field, or checking the text just refused once more, is no new attempt.
    if (!text.empty() && text != lastRejected_) {
        // Only the latest refused text is remembered, and only by this window: 12, 12 counts once,
        // while 12, 34, 12 counts three times.
        lastRejected_ = text;
        CountWrongCode();
    }
    if (eng::InputField* field = passwordInput.Get()) field->Focus();
    return false;
}

void AccessGateWindow::CountWrongCode() {
    // An unreadable count is taken as one below the limit, so this wrong code sets the lock: 4 + 1
    // = 5. A stored 2 becomes 3 and is merely saved.
    const int wrong = StoredWrongCodes().value_or(kMaxWrongCodes - 1) + 1;
    if (wrong < kMaxWrongCodes) {
        Stored().SetInt(kWrongCodesKey, wrong);
        NextFrameCall::SavePrefs();
        return;
    }
    LockUntil(Utils::now() + kLockout);
    eng::Log::Warning("AccessGate: " + std::to_string(wrong) + " wrong codes; the gate is shut for " +
                      std::to_string(kLockout.count()) + " minutes");
    CancelGate();
}

// More than a query: it also removes a lock that has run out and replaces stored values it cannot
// accept with a new lock, saving the settings in each case.
std::optional<std::chrono::seconds> AccessGateWindow::LockTimeLeft() {
    using namespace std::chrono;
    eng::Prefs& prefs = Stored();
    const auto now = Utils::now();
    if (!prefs.HasKey(kLockedUntilKey)) {
        if (StoredWrongCodes()) return std::nullopt;
        eng::Log::Warning(std::string("AccessGate: the stored count '") + kWrongCodesKey +
                          "' is out of range; the gate is shut for another lock period");
        LockUntil(now + kLockout);
        return duration_cast<seconds>(kLockout);
    }
    const auto until = Utils::ParseTimeStamp(prefs.GetString(kLockedUntilKey));
    if (!until) {
        // A lock that cannot be read keeps the gate shut rather than open.
        eng::Log::Warning(std::string("AccessGate: the stored lock '") + kLockedUntilKey +
                          "' cannot be read; the gate is shut for another lock period");
        LockUntil(now + kLockout);
        return duration_cast<seconds>(kLockout);
    }
    if (*until <= now) {
        ForgetWrongCodes();
        NextFrameCall::SavePrefs();
        return std::nullopt;
    }
    // A lock further away than one period (the clock was set back) lasts one period from now.
    if (*until - now > kLockout) {
        LockUntil(now + kLockout);
        return duration_cast<seconds>(kLockout);
    }
    // The cast drops fractions, so 0.4 seconds would become 0 while the gate is still shut; at
    // least 1 is reported.
    return std::max(seconds(1), duration_cast<seconds>(*until - now));
}

void AccessGateWindow::CancelGate() {
    if (returnToSceneOnCancel.empty()) {
        DestroyWindow();
        return;
    }
    // Straight to the scene, without the scene loader: the gate's canvas and the menu scene go with it.
    eng::Engine::Current().Scenes().LoadScene(returnToSceneOnCancel);
}

// The canvas is the parent of the window object, so destroying the parent takes both. A window
// without a parent is destroyed alone, and once the handle gives no rectangle the call does
// nothing.
void AccessGateWindow::DestroyWindow() {
    eng::RectTransform* rt = baseTran.Get();
    if (!rt) return;
    eng::GameObject* canvas = rt->gameObject().Parent();
    eng::Destroy(canvas ? canvas : &rt->gameObject());
}

}  // namespace Quillo

// Link buttons: which address a tap opens on each platform, policy links without an address, and the
// older link hooks.
#include <gmock/gmock.h>

#include <fstream>

#include "engine/testing/Touch.h"
#include "framework/widgets/ExternalLinkComponent.h"
#include "framework/widgets/OpenURL.h"
#include "tests/framework/FrameworkTest.h"

using namespace Quillo;
using ::testing::ElementsAre;

namespace {

// An assets folder whose settings record names policy addresses for both platforms but terms only for iOS.
std::filesystem::path LinkAssets() {
    auto dir = std::filesystem::temp_directory_path() / "quillo-link-button-assets";
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "ProjectSettings.json") << R"({
      "android_policy_url": "https://quillo.example/privacy",
      "ios_policy_url": "https://quillo.example/ios/privacy",
      "android_terms_url": "",
      "ios_terms_url": "https://quillo.example/ios/terms"})";
    return dir;
}

// Four link buttons side by side on an 800x600 overlay canvas, 100 pixels apart from x = 100.
nlohmann::json LinkScene() {
    auto link = [](const char* name, float x, nlohmann::json component) {
        return nlohmann::json{{"name", name},
                              {"components",
                               {{{"type", "RectTransform"},
                                 {"fields", {{"anchoredPosition", {x - 400, 0}}, {"sizeDelta", {80, 80}}}}},
                                {{"type", "Image"}},
                                component}}};
    };
    return {
        {"objects",
         {{{"name", "Canvas"},
           {"components", {{{"type", "Canvas"}}}},
           {"children",
            {link("Site", 100, {{"type", "OpenURL"}}),
             link("Both", 200,
                  {{"type", "OpenURL"},
                   {"fields",
                    {{"URL", "https://quillo.example/a"}, {"overrideForIOS", "https://quillo.example/i"}}}}),
             link("Policy", 300, {{"type", "OpenPolicyURL"}}),
             link("Terms", 400, {{"type", "OpenPolicyURL"}, {"fields", {{"openTermsOfUse", true}}}})}}}}}};
}

std::vector<std::string> TapAll(eng::RuntimePlatform platform) {
    eng::testing::Harness h(
        FrameworkOptions({.assetsDir = LinkAssets(),
                          .facts = {.platform = platform, .screenWidth = 800, .screenHeight = 600}}));
    h.DefineScene("Links", LinkScene());
    h.Start("Links");
    h.Step();
    for (float x : {100.0f, 200.0f, 300.0f, 400.0f}) eng::testing::Tap(h, {x, 300});
    EXPECT_TRUE(h.UnexpectedErrorsText().empty()) << h.UnexpectedErrorsText();
    return h.engine().App().openedUrls;
}

}  // namespace

TEST(LinkButtons, EachPlatformOpensItsOwnAddressesAndALinkWithoutOneIsHidden) {
    // Android: the plain address, the policy; the terms button has no address and hid itself.
    EXPECT_THAT(
        TapAll(eng::RuntimePlatform::Android),
        ElementsAre(OpenURL::developerSite, "https://quillo.example/a", "https://quillo.example/privacy"));
    // iOS: the override where there is one, and the iOS pair of the record.
    EXPECT_THAT(TapAll(eng::RuntimePlatform::IPhonePlayer),
                ElementsAre(OpenURL::developerSite, "https://quillo.example/i",
                            "https://quillo.example/ios/privacy", "https://quillo.example/ios/terms"));
    // Desktop counts as "every other platform".
    EXPECT_THAT(
        TapAll(eng::RuntimePlatform::LinuxPlayer),
        ElementsAre(OpenURL::developerSite, "https://quillo.example/a", "https://quillo.example/privacy"));
}

namespace {

class Hooks : public eng::Component {
public:
    std::vector<std::string> heard;
    void Shown() { heard.push_back("show"); }
    void Hidden() { heard.push_back("hide"); }
};

}  // namespace

TEST(ExternalLinks, ShowRaisesOnlyTheBoundSceneEvent) {
    eng::testing::Harness h(eng::testing::HarnessOptions{.setup = [](eng::Engine& e) {
        SetupFramework(e);
        e.Types().Add<Hooks>("Hooks").Method("Shown", &Hooks::Shown).Method("Hidden", &Hooks::Hidden);
    }});
    h.DefineScene(
        "L",
        {{"objects",
          {{{"name", "Link"},
            {"components",
             {{{"type", "Hooks"}},
              {{"type", "ExternalLinkComponent"},
               {"fields",
                {{"is_static", true},
                 {"OnExternalLinkShow",
                  {{{"target", {{"path", "Link"}}}, {"component", "Hooks"}, {"method", "Shown"}}}}}}}}}}}}});
    h.Start("L");
    h.Step();
    auto* link = h.Find("Link")->GetComponent<ExternalLinkComponent>();
    const Hooks* hooks = h.Find("Link")->GetComponent<Hooks>();
    ASSERT_NE(hooks, nullptr);
    IExternalLinkView* view = link;
    EXPECT_TRUE(view->IsStatic());
    view->Show(true);
    view->Show(false);  // nothing bound to the hide event
    // The registry keeps nothing: registering and leaving change nothing visible.
    link->CreateLink();
    link->DestroyLink();
    h.Find("Link")->SetActive(false);
    EXPECT_THAT(hooks->heard, ElementsAre("show"));
}

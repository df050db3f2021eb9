// The framework's store-link hook as the services fill it: the update prompt's accept button opens this
// app's tagged store page, recorded in the data folder the way a scenario reads it.
#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "framework/dialogs/WarningPanel.h"
#include "services/store/ConstSettings.h"
#include "tests/services/ServicesTest.h"

namespace {

// Presses accept on the update prompt and checks that the tagged store link ends up in the file of
// opened addresses under the data folder. The folder is emptied first and named after the process
// id, so test processes running side by side do not share one. The fixture passes it to the
// services as their data directory and deletes it afterwards.
std::filesystem::path FreshFolder() {
    const auto dir =
        std::filesystem::temp_directory_path() / ("store-link-hook-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

class StoreLinkHookTest : public ServicesTest {
protected:
    StoreLinkHookTest() : StoreLinkHookTest(FreshFolder()) {}
    // The base class is initialised before dir, so folder is copied into the facts first and moved
    // from only afterwards.
    explicit StoreLinkHookTest(std::filesystem::path folder)
        : ServicesTest({.facts = {.platform = eng::RuntimePlatform::Android, .dataDirectory = folder}}),
          dir(std::move(folder)) {}
    ~StoreLinkHookTest() override { std::filesystem::remove_all(dir); }
    std::vector<std::string> RecordedLines() {
        std::ifstream file(dir / eng::Application::kOpenedUrlsFile);
        std::vector<std::string> lines;
        for (std::string line; std::getline(file, line);) lines.push_back(line);
        return lines;
    }
    std::filesystem::path dir;
};

}  // namespace

TEST_F(StoreLinkHookTest, TheUpdatePromptsAcceptButtonOpensTheRecordedStoreLink) {
    h.Start("ForestFeeding");
    Quillo::WarningPanel* box = Quillo::WarningPanel::ShowUpdateApplication();
    ASSERT_NE(box, nullptr);
    box->accept_button.Get()->Press();
    h.Step();
    const std::string link = Quillo::ConstSettings::GetApplicationMarketURL();
    EXPECT_EQ(link,
              "market://"
              "details?id=com.quillo.kidsgame&referrer=utm_source%3DOpenSelf%26utm_medium%3Dquillo_referral");
    // ElementsAre also demands that the press recorded exactly one line.
    EXPECT_THAT(RecordedLines(), ::testing::ElementsAre(link));
}

// What the desktop's system reports: the language of its locale and the processor's frequency.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "engine/platform/DesktopSystem.h"

namespace {

// Stands in for getenv: null for a name that is not in the map, otherwise a pointer into the map's
// own string. The map is a local copy that outlives the call, so those pointers stay valid while
// the locale is read.
std::string FromEnvironment(std::map<std::string, std::string> env) {
    return eng::LanguageFromLocale([&env](const char* name) -> const char* {
        auto it = env.find(name);
        return it == env.end() ? nullptr : it->second.c_str();
    });
}

}  // namespace

TEST(DesktopSystemTest, TheLanguageComesFromTheFirstSetLocaleVariable) {
    struct Case {
        std::map<std::string, std::string> env;
        const char* language;
    };
    // LC_ALL wins over LC_MESSAGES, which wins over LANG. The search ends at the first variable
    // with text, even when that is POSIX: the last row gives English although LANG is Russian.
    const Case cases[] = {
        {{}, "English"},
        {{{"LANG", "ru_RU.UTF-8"}}, "Russian"},
        {{{"LANG", "de_DE.UTF-8"}, {"LC_MESSAGES", "fr_FR"}}, "French"},
        {{{"LANG", "de_DE"}, {"LC_MESSAGES", "fr_FR"}, {"LC_ALL", "pt_BR.UTF-8"}}, "Portuguese"},
        {{{"LC_ALL", ""}, {"LANG", "uk_UA.UTF-8"}}, "Ukrainian"},  // an empty variable is not set
        {{{"LANG", "nb_NO.UTF-8"}}, "Norwegian"},
        {{{"LANG", "sr@latin"}}, "Unknown"},
        {{{"LANG", "C.UTF-8"}}, "English"},
        {{{"LC_ALL", "POSIX"}, {"LANG", "ru_RU"}}, "English"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FromEnvironment(c.env), c.language) << ::testing::PrintToString(c.env);
}

TEST(DesktopSystemTest, TheFrequencyIsTheHighestOneOrTheListedOneOrZero) {
    namespace fs = std::filesystem;
    const fs::path root = fs::temp_directory_path() / ("quillo-cpu-" + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::create_directories(root / "proc");
    EXPECT_EQ(eng::ProcessorFrequencyMhz(root), 0);  // nothing reported
    // The unnamed stream closes at the end of the statement, so the text is on disk before the
    // next read. 2394.6 is rounded to 2395, not cut to 2394.
    std::ofstream(root / "proc/cpuinfo") << "processor\t: 0\nmodel name\t: X\ncpu MHz\t\t: 2394.6\n";
    EXPECT_EQ(eng::ProcessorFrequencyMhz(root), 2395);
    fs::create_directories(root / "sys/devices/system/cpu/cpu0/cpufreq");
    // This file counts in kHz: 3600000 / 1000 = 3600. The cpuinfo entry is still there and loses
    // to it.
    std::ofstream(root / "sys/devices/system/cpu/cpu0/cpufreq/cpuinfo_max_freq") << "3600000\n";
    EXPECT_EQ(eng::ProcessorFrequencyMhz(root), 3600);
    fs::remove_all(root);
}

/*
 * Works out the device language from the locale variables and the processor speed from Linux
 * system files. Both sources are passed in, as a lookup function and a root folder, so a test can
 * supply its own. Nothing here reports an error: each function falls back to a fixed answer,
 * "Unknown", "English" or 0.
 */
#include "engine/platform/DesktopSystem.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <utility>

namespace eng {

// Letter case is ignored, but the whole code must match: "PT" gives "Portuguese", while "pt_BR"
// gives "Unknown" unless the caller cuts the territory off first.
std::string LanguageNameOfCode(std::string_view code) {
    static const std::pair<std::string_view, std::string_view> kNames[] = {
        {"af", "Afrikaans"},  {"ar", "Arabic"},     {"be", "Belarusian"}, {"bg", "Bulgarian"},
        {"bn", "Bengali"},    {"ca", "Catalan"},    {"cs", "Czech"},      {"da", "Danish"},
        {"de", "German"},     {"el", "Greek"},      {"en", "English"},    {"es", "Spanish"},
        {"et", "Estonian"},   {"eu", "Basque"},     {"fi", "Finnish"},    {"fil", "Filipino"},
        {"fo", "Faroese"},    {"fr", "French"},     {"he", "Hebrew"},     {"hi", "Hindi"},
        {"hu", "Hungarian"},  {"id", "Indonesian"}, {"is", "Icelandic"},  {"it", "Italian"},
        {"ja", "Japanese"},   {"kk", "Kazakh"},     {"ko", "Korean"},     {"ky", "Kyrgyz"},
        {"lt", "Lithuanian"}, {"lv", "Latvian"},    {"nb", "Norwegian"},  {"nl", "Dutch"},
        {"nn", "Norwegian"},  {"no", "Norwegian"},  {"pl", "Polish"},     {"pt", "Portuguese"},
        {"ro", "Romanian"},   {"ru", "Russian"},    {"si", "Sinhala"},    {"sk", "Slovak"},
        {"sl", "Slovenian"},  {"sq", "Albanian"},   {"sv", "Swedish"},    {"th", "Thai"},
        {"tl", "Filipino"},   {"tr", "Turkish"},    {"uk", "Ukrainian"},  {"vi", "Vietnamese"},
        {"zh", "Chinese"},
    };
    std::string lower(code);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    for (const auto& [c, name] : kNames)
        if (c == lower) return std::string(name);
    return "Unknown";
}

std::string LanguageFromLocale(const std::function<const char*(const char*)>& getenv) {
    // The order in which the C library picks the locale of messages.
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = getenv ? getenv(variable) : nullptr;
        // A variable that is set but empty counts as unset, and the next one is asked.
        if (!value || !*value) continue;
        const std::string_view locale(value);
        // Tested before the code is cut out, because "C" is not in the table and would end as
        // "Unknown".
        if (locale == "C" || locale == "POSIX" || locale.rfind("C.", 0) == 0) return "English";
        // language[_territory][.codeset][@modifier]
        const std::string_view code = locale.substr(0, locale.find_first_of("_.@"));
        // The first non-empty variable decides, even when its language is unknown. "de_DE.UTF-8"
        // is cut at the underscore to "de", which gives "German".
        return LanguageNameOfCode(code);
    }
    return "English";
}

int ProcessorFrequencyMhz(const std::filesystem::path& root) {
    // cpufreq gives kHz; not every machine (or virtual machine) has it.
    {
        // The path has no leading slash, since joining an absolute path would discard root.
        std::ifstream in(root / "sys/devices/system/cpu/cpu0/cpufreq/cpuinfo_max_freq");
        long long khz = 0;
        // 3600000 kHz becomes 3600 MHz. A missing file or a value that is not positive falls
        // through to the second source.
        if (in >> khz && khz > 0) return static_cast<int>(khz / 1000);
    }
    std::ifstream in(root / "proc/cpuinfo");
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("cpu MHz", 0) != 0) continue;
        const std::size_t colon = line.find(':');
        if (colon == std::string::npos) continue;
        std::istringstream value(line.substr(colon + 1));
        double mhz = 0;
        // The first usable line wins, so one core stands for all. Adding 0.5 rounds to the nearest
        // number: 2399.6 becomes 2400.
        if (value >> mhz && mhz > 0) return static_cast<int>(mhz + 0.5);
    }
    return 0;
}

}  // namespace eng

#pragma once
// Facts that the desktop's own system reports, for the application facts of a desktop run.
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace eng {

// The English name of the language of the system's messages, from the first set of LC_ALL,
// LC_MESSAGES and LANG ("ru_RU.UTF-8" gives "Russian"). "English" when none is set or the locale is
// "C"/"POSIX"; "Unknown" for a language without a name here. `getenv` is the environment reader.
std::string LanguageFromLocale(const std::function<const char*(const char*)>& getenv = std::getenv);
// The English name of an ISO 639 language code ("pt" gives "Portuguese"); "Unknown" for others.
std::string LanguageNameOfCode(std::string_view code);

// The processor's frequency in MHz where the system reports it (the first processor's highest
// frequency, else the frequency /proc/cpuinfo lists), else 0. `root` is the file system's root.
int ProcessorFrequencyMhz(const std::filesystem::path& root = "/");

}  // namespace eng

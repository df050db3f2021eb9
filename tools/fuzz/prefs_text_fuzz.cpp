// Fuzz target: the stored-settings file reader, the one place the game reads a file it did not just
// write. Besides not crashing, whatever it accepts must survive a write and a second read unchanged.
// fuzz-sources: engine/prefs/Prefs.cpp engine/core/Files.cpp engine/core/Log.cpp
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/prefs/Prefs.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = (eng::Log::SetConsoleEnabled(false), true);
    (void)quiet;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto values = eng::ParsePrefsText(text);
    if (!values) return 0;
    const auto again = eng::ParsePrefsText(eng::SerializePrefs(*values));
    if (!again || *again != *values) std::abort();
    return 0;
}

// The layers as the folders say: engine <- framework <- audio <- game_core <- games; services plugs
// into the framework (and plays through audio). An include that runs up a layer ties a lower layer to
// code it must not know.
#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

TEST(Layers, NoIncludeRunsUpALayer) {
    const std::map<std::string, std::set<std::string>> allowed = {
        {"engine", {"engine"}},
        {"framework", {"engine", "framework"}},
        {"audio", {"engine", "framework", "audio"}},
        {"game_core", {"engine", "framework", "audio", "game_core"}},
        {"games", {"engine", "framework", "audio", "game_core", "games"}},
        {"services", {"engine", "framework", "audio", "services"}},
    };
    const std::regex include(R"re(^\s*#\s*include\s+"([a-z_]+)/)re");
    std::vector<std::string> upward;
    std::size_t files = 0;
    for (const auto& [layer, may] : allowed) {
        for (const auto& entry : fs::recursive_directory_iterator(fs::path(QUILLO_SOURCE_DIR) / layer)) {
            const std::string ext = entry.path().extension().string();
            if (ext != ".h" && ext != ".cpp") continue;
            ++files;
            std::ifstream in(entry.path());
            int number = 0;
            for (std::string line; std::getline(in, line);) {
                ++number;
                std::smatch m;
                if (std::regex_search(line, m, include) && allowed.contains(m[1]) && !may.contains(m[1]))
                    upward.push_back(fs::relative(entry.path(), QUILLO_SOURCE_DIR).string() + ":" +
                                     std::to_string(number) + ": " + line);
            }
        }
    }
    EXPECT_GT(files, 100u) << "the tree was not found at " << QUILLO_SOURCE_DIR;
    EXPECT_THAT(upward, ::testing::IsEmpty());
}

}  // namespace

/*
 * Gives tests a private folder that lives as long as its TempDir object, with helpers that read or
 * replace a whole file as raw bytes.
 */
#include "TempDir.h"

#include <stdlib.h>

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace eng::testing {

TempDir::TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "prefs-test-XXXXXX").string();
    // mkdtemp overwrites the trailing Xs in place, so path_ can take the real name only
    // afterwards.
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed for " + pattern);
    path_ = pattern;
}

TempDir::~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

std::string ReadFileBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void WriteFileBytes(const std::filesystem::path& file, const std::string& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << bytes;
}

}  // namespace eng::testing

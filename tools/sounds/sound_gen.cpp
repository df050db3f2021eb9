// Makes the placeholder sounds from the sound tables: effects and songs synthesized, voice lines spoken by
// espeak-ng. The build runs it; it writes a WAV file per clip and leaves files whose bytes did not change.
//   sound_gen synth effects.json OUT        every effect and song of the table
//   sound_gen voices voices.json English OUT --espeak espeak-ng
#include <CLI/CLI.hpp>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <mutex>
#include <sstream>
#include <thread>

#include <nlohmann/json.hpp>

#include "Speech.h"
#include "Synth.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// The non-throwing form of `parse` returns a discarded value on bad syntax, so malformed JSON and
// a top-level array or number end in the same error, which names the path.
json ReadTable(const fs::path& path) {
    std::ifstream in(path);
    if (!in) throw std::runtime_error(path.string() + ": cannot be read");
    json table = json::parse(in, nullptr, false);
    if (table.is_discarded() || !table.is_object())
        throw std::runtime_error(path.string() + ": not a JSON object");
    return table;
}

// Compares the whole old file in memory with the new bytes. On a match it returns before touching
// the disk, so the modification time stays and later build steps see nothing new; a missing file
// counts as different.
void WriteIfChanged(const fs::path& path, const std::string& bytes) {
    {
        std::ifstream in(path, std::ios::binary);
        if (in) {
            std::stringstream old;
            old << in.rdbuf();
            if (old.str() == bytes) return;
        }
    }
    // The bytes go to a sibling file first, so a failed write leaves the old clip intact. The
    // inner scope closes the stream before the rename.
    const fs::path tmp = path.string() + ".tmp";
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        out << bytes;
        // Flushing here brings out errors still held in the buffer; the destructor would swallow
        // them and the rename would install a truncated file.
        if (!out.flush()) throw std::runtime_error(tmp.string() + ": cannot be written");
    }
    fs::rename(tmp, path);
}

// Runs the jobs on a few threads; returns the error messages, in job order.
std::vector<std::string> RunAll(std::size_t count, unsigned threads,
                                const std::function<void(std::size_t)>& job) {
    // One slot per job, sized up front: each worker writes only the slot of the index it took, so
    // no lock is needed and the order does not depend on timing.
    std::vector<std::string> errors(count);
    std::atomic<std::size_t> next{0};
    const auto work = [&] {
        // The atomic increment hands each index to exactly one worker; a slow job holds up only
        // its own thread.
        for (std::size_t i; (i = next++) < count;) {
            try {
                job(i);
            } catch (const std::exception& e) {
                errors[i] = e.what();
            }
        }
    };
    std::vector<std::thread> pool;
    // Starts at 1 because the calling thread works too: 4 threads means 3 in the pool plus the
    // caller, and 0 or 1 means no pool at all.
    for (unsigned t = 1; t < std::max(1u, threads); ++t) pool.emplace_back(work);
    work();
    for (auto& t : pool) t.join();
    // An empty slot means the job succeeded, so only the failures remain.
    errors.erase(std::remove(errors.begin(), errors.end(), std::string()), errors.end());
    return errors;
}

struct Clip {
    std::string name;
    // Borrowed from the parsed table, which must outlive the jobs.
    const json* recipe;
    bool song;
};

int Synth(const fs::path& tablePath, const fs::path& out, const std::string& only, unsigned threads) {
    const json table = ReadTable(tablePath);
    std::vector<Clip> clips;
    for (const char* section : {"effects", "songs"})
        if (const auto s = table.find(section); s != table.end() && s->is_object())
            for (const auto& [name, recipe] : s->items())
                if (only.empty() || name == only) clips.push_back({name, &recipe, section[0] == 's'});
    fs::create_directories(out);
    // A clip that throws costs only its own file; the others are still made, and the exit code
    // turns to 1 at the end.
    const auto errors = RunAll(clips.size(), threads, [&](std::size_t i) {
        const Clip& c = clips[i];
        const auto samples =
            c.song ? sounds::RenderSong(c.name, *c.recipe) : sounds::RenderEffect(c.name, *c.recipe);
        WriteIfChanged(out / (c.name + ".wav"), sounds::WavBytes(samples, sounds::kRate));
    });
    for (const auto& e : errors)
        std::cerr << "sound_gen: " << tablePath.filename().string() << ": " << e << "\n";
    return errors.empty() ? 0 : 1;
}

int Voices(const fs::path& tablePath, const std::string& language, const fs::path& out,
           const std::string& espeak, const std::string& only, unsigned threads) {
    const json table = ReadTable(tablePath);
    const json& voices = table.value("voices", json::object());
    const json& lines = table.value("lines", json::object());
    struct Line {
        std::string name, text;
        std::vector<std::string> args;
    };
    std::vector<Line> todo;
    for (const auto& [name, line] : lines.items()) {
        if (!only.empty() && name != only) continue;
        const std::string voice = line.value("voice", std::string("narrator"));
        const auto text = line.find(language);
        const json* args = nullptr;
        if (const auto v = voices.find(voice); v != voices.end() && v->contains(language))
            args = &(*v)[language];
        // One incomplete line ends the run before any speech is made, so this check stays ahead of
        // the jobs.
        if (text == line.end() || !text->is_string() || !args || !args->is_array()) {
            std::cerr << "sound_gen: " << name << " has no " << language << " text or voice '" << voice
                      << "'\n";
            return 1;
        }
        todo.push_back({name, text->get<std::string>(), args->get<std::vector<std::string>>()});
    }
    fs::create_directories(out);
    std::atomic<bool> noTool{false};
    const auto errors = RunAll(todo.size(), threads, [&](std::size_t i) {
        // Once one job finds the tool absent, jobs not yet started do nothing; the flag is atomic
        // because all workers share it.
        if (noTool) return;
        const Line& l = todo[i];
        // The line's name is part of this path, so parallel jobs do not share a file.
        auto said = sounds::Speak(espeak, l.args, l.text, out / (".speaking-" + l.name + ".wav"));
        if (said.status == sounds::SpeakResult::Status::NoTool) {
            noTool = true;
            return;
        }
        if (said.status != sounds::SpeakResult::Status::Spoken)
            throw std::runtime_error(l.name + ": " + said.error);
        // Brings lines to a common peak: a loudest sample of 0.3 is scaled by 3. The file keeps
        // the rate the speech came with, not `kRate`.
        sounds::Normalize(said.pcm.samples, 0.9f);
        WriteIfChanged(out / (l.name + ".wav"), sounds::WavBytes(said.pcm.samples, said.pcm.rate));
    });
    if (noTool) {
        std::cerr << "sound_gen: espeak-ng was not found (scripts/install-deps installs it): the " << language
                  << " voice lines stay silent placeholders\n";
        // A missing tool counts as success, so a build without it goes on.
        return 0;
    }
    for (const auto& e : errors) std::cerr << "sound_gen: " << language << ": " << e << "\n";
    return errors.empty() ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App cli{"Makes the placeholder sounds from the sound tables"};
    // Lets `--only` and `--jobs` follow the subcommand too. Subcommands inherit this setting when
    // they are added, so it has to come first.
    cli.fallthrough();
    cli.require_subcommand(1);
    std::string table, out, language, espeak, only;
    // `hardware_concurrency` may return 0 when unknown, which becomes 1; 16 cores become 4.
    // `--jobs` can go beyond that, up to 64.
    unsigned threads = std::clamp(std::thread::hardware_concurrency(), 1u, 4u);
    cli.add_option("--only", only, "make only the clip of this name");
    cli.add_option("--jobs", threads, "threads")->check(CLI::Range(1u, 64u));
    auto* synth = cli.add_subcommand("synth", "effects and songs of a table");
    synth->add_option("table", table)->required()->check(CLI::ExistingFile);
    synth->add_option("out", out, "folder of the WAV files")->required();
    auto* voices = cli.add_subcommand("voices", "the voice lines of a table in one language");
    voices->add_option("table", table)->required()->check(CLI::ExistingFile);
    voices->add_option("language", language, "the language folder name, as in the table")->required();
    voices->add_option("out", out, "folder of the WAV files")->required();
    voices->add_option("--espeak", espeak, "espeak-ng to run; empty: none is there");
    CLI11_PARSE(cli, argc, argv);
    try {
        // Exactly one subcommand is required, so if it is not `synth` it is `voices`.
        if (*synth) return Synth(table, out, only, threads);
        return Voices(table, language, out, espeak, only, threads);
    } catch (const std::exception& e) {
        std::cerr << "sound_gen: " << e.what() << "\n";
        return 1;
    }
}

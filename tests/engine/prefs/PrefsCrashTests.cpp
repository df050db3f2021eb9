// A writer killed at any moment must leave the old file or the new one, never a torn or empty one.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>

#include "TempDir.h"
#include "engine/core/Log.h"
#include "engine/prefs/Prefs.h"

namespace {

namespace fs = std::filesystem;
using Steady = std::chrono::steady_clock;

// Version n of the store: a counter, a float and a payload of a few KB whose length and bytes follow
// from n, so that any mix of two versions or a cut-off is seen.
eng::PrefMap Version(int n) {
    std::string payload(2048 + (n * 397) % 4096, ' ');
    std::uint32_t x = static_cast<std::uint32_t>(n) * 2654435761u + 1;
    for (char& c : payload) {
        x = x * 1664525u + 1013904223u;
        c = static_cast<char>('a' + (x >> 24) % 26);
    }
    return {{"counter", n}, {"half", static_cast<float>(n) * 0.5f}, {"payload:Данные", payload}};
}

// Sets every value of `values` (not yet saved).
void Put(eng::Prefs& prefs, const eng::PrefMap& values) {
    for (const auto& [key, value] : values) {
        if (const int* i = std::get_if<int>(&value))
            prefs.SetInt(key, *i);
        else if (const float* f = std::get_if<float>(&value))
            prefs.SetFloat(key, *f);
        else
            prefs.SetString(key, std::get<std::string>(value));
    }
}

// The temporary files left beside "prefs.json".
std::vector<fs::path> TempFiles(const fs::path& dir) {
    std::vector<fs::path> found;
    for (const auto& e : fs::directory_iterator(dir))
        if (e.path().filename().string().rfind("prefs.json.tmp", 0) == 0) found.push_back(e.path());
    return found;
}

// The child: carries on from what is on disk and saves new versions until it is killed, telling the
// parent the number of each version once its save has returned.
[[noreturn]] void WriteVersionsForever(const fs::path& file, int ackFd) {
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    eng::Log::SetConsoleEnabled(false);
    eng::Prefs prefs(std::make_unique<eng::FilePrefsBackend>(file));
    int n = prefs.GetInt("counter", 0);
    for (;;) {
        ++n;
        Put(prefs, Version(n));
        if (!prefs.Save()) ::_exit(3);
        if (::write(ackFd, &n, sizeof n) != sizeof n) ::_exit(4);
    }
}

TEST(PrefsCrash, AWriterKilledAtAnyMomentLeavesOneWholeVersion) {
    eng::testing::TempDir dir;
    const fs::path file = dir / "prefs.json";

    // Kill moments are spread over a few saves, so they land in every step of one. The probe writes in
    // a folder of its own: it would hold this one's lock.
    Steady::duration saveTime{};
    {
        eng::FilePrefsBackend probe(dir / "probe" / "probe.json");
        const auto probeStart = Steady::now();
        for (int i = 1; i <= 5; ++i) ASSERT_TRUE(probe.Store(Version(i)));
        saveTime = (Steady::now() - probeStart) / 5;
    }
    std::mt19937 random(12345);
    std::uniform_int_distribution<long long> delayNs(0, std::chrono::nanoseconds(saveTime).count() * 3);

    eng::LogCapture log;
    int lastSeen = 0;
    int killedMidSave = 0;
    // Enough kills to hit every step of a save many times; on a machine so busy that they come slowly,
    // the run stops after a couple of seconds but never below the floor.
    const int minKills = 60;
    const int maxKills = 200;
    const auto budgetEnd = Steady::now() + std::chrono::seconds(2);
    int kill = 0;
    for (; kill < maxKills && (kill < minKills || Steady::now() < budgetEnd); ++kill) {
        SCOPED_TRACE("kill " + std::to_string(kill));
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(fds[0]);
            WriteVersionsForever(file, fds[1]);
        }
        ::close(fds[1]);
        int acked = 0;
        ASSERT_EQ(::read(fds[0], &acked, sizeof acked), static_cast<ssize_t>(sizeof acked))
            << "the writer died before its first save";
        // Busy wait: a sleep is far coarser than one save.
        const auto until = Steady::now() + std::chrono::nanoseconds(delayNs(random));
        while (Steady::now() < until) {
        }
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself, status " << status;
        for (int n = 0; ::read(fds[0], &n, sizeof n) == static_cast<ssize_t>(sizeof n);) acked = n;
        ::close(fds[0]);

        if (!TempFiles(dir.Path()).empty()) ++killedMidSave;
        const std::string bytes = eng::testing::ReadFileBytes(file);
        ASSERT_FALSE(bytes.empty());
        const std::optional<eng::PrefMap> onDisk = eng::ParsePrefsText(bytes);
        ASSERT_TRUE(onDisk.has_value()) << "torn file:\n" << bytes.substr(0, 200);
        const auto counter = onDisk->find("counter");
        ASSERT_NE(counter, onDisk->end());
        const int n = std::get<int>(counter->second);
        // Every acknowledged save is on disk; the one after it may have finished before the kill.
        ASSERT_TRUE(n == acked || n == acked + 1) << "on disk " << n << ", last acknowledged " << acked;
        ASSERT_GT(n, lastSeen) << "the next writer must carry on from the last version";
        ASSERT_EQ(*onDisk, Version(n));
        lastSeen = n;
    }
    RecordProperty("kills", kill);
    RecordProperty("killed_mid_save", killedMidSave);
    RecordProperty("last_version", lastSeen);

    // A reader after the last kill gets the last version and clears any leftover.
    eng::Prefs prefs(std::make_unique<eng::FilePrefsBackend>(file));
    EXPECT_EQ(prefs.GetInt("counter"), lastSeen);
    EXPECT_TRUE(prefs.Save());
    EXPECT_TRUE(TempFiles(dir.Path()).empty());
    EXPECT_FALSE(fs::exists(dir / "prefs.json.corrupt"));
    EXPECT_EQ(log.CountOfType(eng::LogType::Error), 0u) << log.Dump();
}

// Writer `id` of two running at once on one data folder: opens the settings, says so on `readyFd`,
// waits for the word on `goFd`, then saves its own versions. Exits 0 when every save went through, 1
// when none did (another instance held the folder), 2 otherwise.
[[noreturn]] void WriteAsInstance(const fs::path& file, int id, int readyFd, int goFd) {
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    eng::Log::SetConsoleEnabled(false);
    eng::Prefs prefs(std::make_unique<eng::FilePrefsBackend>(file));
    char go = 0;
    if (::write(readyFd, &go, 1) != 1 || ::read(goFd, &go, 1) != 1) ::_exit(3);
    int saved = 0;
    const int saves = 100;
    for (int n = 1; n <= saves; ++n) {
        Put(prefs, Version(id * 100000 + n));
        prefs.SetInt("writer", id);
        if (prefs.Save()) ++saved;
    }
    ::_exit(saved == saves ? 0 : saved == 0 ? 1 : 2);
}

TEST(PrefsCrash, TwoInstancesOnOneDataFolderNeverTearTheFile) {
    const int runs = 3;
    for (int run = 0; run < runs; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        eng::testing::TempDir dir;
        const fs::path file = dir / "prefs.json";
        int ready[2], go[2];
        ASSERT_EQ(::pipe(ready), 0);
        ASSERT_EQ(::pipe(go), 0);
        pid_t writers[2];
        for (int id = 1; id <= 2; ++id) {
            writers[id - 1] = ::fork();
            ASSERT_GE(writers[id - 1], 0);
            if (writers[id - 1] == 0) WriteAsInstance(file, id, ready[1], go[0]);
        }
        // Both have their settings open before either saves.
        char byte = 0;
        for (int i = 0; i < 2; ++i) ASSERT_EQ(::read(ready[0], &byte, 1), 1);
        ASSERT_EQ(::write(go[1], "gg", 2), 2);
        for (int fd : {ready[0], ready[1], go[0], go[1]}) ::close(fd);

        // Whatever is on disk while they run is one whole version of one writer.
        int reads = 0;
        std::string torn;
        int status[2] = {};
        bool done[2] = {};
        while (!done[0] || !done[1]) {
            if (fs::exists(file)) {
                const std::string bytes = eng::testing::ReadFileBytes(file);
                const auto onDisk = eng::ParsePrefsText(bytes);
                const auto counter = onDisk ? onDisk->find("counter") : eng::PrefMap::const_iterator();
                if (!onDisk || counter == onDisk->end())
                    torn = bytes.substr(0, 200);
                else {
                    eng::PrefMap expected = Version(std::get<int>(counter->second));
                    expected.emplace("writer", std::get<int>(counter->second) / 100000);
                    if (*onDisk != expected) torn = bytes.substr(0, 200);
                }
                ++reads;
                if (!torn.empty()) break;
            }
            for (int i = 0; i < 2; ++i)
                if (!done[i]) done[i] = ::waitpid(writers[i], &status[i], WNOHANG) == writers[i];
        }
        for (int i = 0; i < 2; ++i)
            if (!done[i]) {
                ::kill(writers[i], SIGKILL);
                ::waitpid(writers[i], &status[i], 0);
            }
        ASSERT_TRUE(torn.empty()) << "torn file after " << reads << " reads:\n" << torn;
        const auto onDisk = eng::ParsePrefsText(eng::testing::ReadFileBytes(file));
        ASSERT_TRUE(onDisk.has_value());
        // One instance saved everything, the other nothing.
        ASSERT_TRUE(WIFEXITED(status[0]) && WIFEXITED(status[1]));
        const int codes[2] = {WEXITSTATUS(status[0]), WEXITSTATUS(status[1])};
        EXPECT_TRUE((codes[0] == 0 && codes[1] == 1) || (codes[0] == 1 && codes[1] == 0))
            << "exit codes " << codes[0] << " and " << codes[1];
        const int winner = codes[0] == 0 ? 1 : 2;
        EXPECT_EQ(std::get<int>(onDisk->at("writer")), winner);
        EXPECT_EQ(std::get<int>(onDisk->at("counter")), winner * 100000 + 100);
    }
}

}  // namespace

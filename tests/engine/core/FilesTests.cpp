// Lines appended to the data folder's record files (analytics, notifications, opened links): the
// folder is the user's, so what sits under a record's name may be anything.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <vector>

#include "../prefs/TempDir.h"
#include "engine/core/Files.h"
#include "engine/platform/AnalyticsStandIns.h"
#include "engine/platform/Application.h"

namespace {

namespace fs = std::filesystem;
using eng::testing::ReadFileBytes;
using eng::testing::TempDir;
using eng::testing::WriteFileBytes;

TEST(AppendLine, LinesGoToTheEndOfARegularFileMadeWhenMissing) {
    TempDir dir;
    const fs::path file = dir / "sub/analytics.jsonl";
    EXPECT_EQ(eng::AppendLineDurably(file, "one"), "");
    EXPECT_EQ(eng::AppendLineDurably(file, "two"), "");
    EXPECT_EQ(ReadFileBytes(file), "one\ntwo\n");
    EXPECT_EQ(fs::status(file).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
}

// A pipe under the name once held the game for good (the open waited for a reader); a link carried
// the lines into whatever file it named.
TEST(AppendLine, OnlyARegularFileIsWrittenNeverAPipeALinkOrAFolder) {
    for (const char* name : {"analytics.jsonl", "notifications.jsonl", "opened-urls.txt"}) {
        SCOPED_TRACE(name);
        TempDir dir;
        const fs::path file = dir / name;

        // A pipe, with a reader so that an open that waits would not hang this test: nothing goes in.
        ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
        const int reader = ::open(file.c_str(), O_RDONLY | O_NONBLOCK);
        ASSERT_GE(reader, 0);
        EXPECT_NE(eng::AppendLineDurably(file, "line").find("not a regular file"), std::string::npos);
        char byte;
        EXPECT_LE(::read(reader, &byte, 1), 0) << "a line went into the pipe";
        ::close(reader);
        fs::remove(file);

        const fs::path victim = dir / "victim.txt";
        WriteFileBytes(victim, "keep me");
        fs::create_symlink(victim, file);
        EXPECT_NE(eng::AppendLineDurably(file, "line").find("a link, which is not followed"), std::string::npos);
        EXPECT_EQ(ReadFileBytes(victim), "keep me");
        fs::remove(file);

        fs::create_directory(file);
        EXPECT_NE(eng::AppendLineDurably(file, "line"), "");
    }
}

// The game's own writers go through the same door.
TEST(AppendLine, TheAnalyticsAndOpenedLinkRecordsRefuseAPipeWithoutWaiting) {
    TempDir dir;
    eng::Application app;
    app.facts.dataDirectory = dir.Path();
    std::vector<int> readers;  // so that an open that waits would not hang this test
    for (const char* name : {"analytics.jsonl", eng::Application::kOpenedUrlsFile}) {
        ASSERT_EQ(::mkfifo((dir / name).c_str(), 0600), 0);
        readers.push_back(::open((dir / name).c_str(), O_RDONLY | O_NONBLOCK));
        ASSERT_GE(readers.back(), 0);
    }
    app.OpenUrl("https://example.org/");
    eng::AnalyticsRecorder recorder(app.facts);
    recorder.Record({.service = "engine", .kind = "event", .name = "level_start"});
    recorder.Flush();
    EXPECT_EQ(app.openedUrls.size(), 1u);
    EXPECT_EQ(recorder.Records().size(), 1u);
    for (const int reader : readers) {
        char byte;
        EXPECT_LE(::read(reader, &byte, 1), 0) << "a line went into the pipe";
        ::close(reader);
    }
}

// A full disk cuts a line short; the next line would be glued to the cut one and both be lost to a
// reader. The cut part is taken back.
TEST(AppendLine, AShortWriteLeavesTheFileAsItWasBeforeTheLine) {
    TempDir dir;
    const fs::path file = dir / "analytics.jsonl";
    ASSERT_EQ(eng::AppendLineDurably(file, "first"), "");
    // The file-size limit stands in for the full disk: a write across it is cut at the limit.
    rlimit old{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
    const auto oldSignal = ::signal(SIGXFSZ, SIG_IGN);
    rlimit small = old;
    small.rlim_cur = 16;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    const std::string problem = eng::AppendLineDurably(file, "a line far longer than what is left");
    ::setrlimit(RLIMIT_FSIZE, &old);
    ::signal(SIGXFSZ, oldSignal);
    EXPECT_NE(problem.find("cannot append to " + file.string()), std::string::npos) << problem;
    EXPECT_EQ(ReadFileBytes(file), "first\n");
    EXPECT_EQ(eng::AppendLineDurably(file, "second"), "");
    EXPECT_EQ(ReadFileBytes(file), "first\nsecond\n");
}

}  // namespace

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <string>

#include "platform/Files.h"
#include "scenario/Lookup.h"
#include "scenario/ScenarioFiles.h"
#include "support/Fixtures.h"

namespace velmora {
namespace {

using testing::TempDir;

// Sets the file's modification time to a fixed moment long past, as for a game folder copied
// from elsewhere; seconds and nanoseconds as given.
void SetModified(const std::string& path, long seconds, long nanoseconds) {
    const timespec times[2] = {{seconds, nanoseconds}, {seconds, nanoseconds}};
    ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0) << path;
}

constexpr long LongAgo = 1'600'000'000;  // September 2020

// Waits (bounded) until the clock that stamps changes has moved past the file's last change, as
// it has by the time a player clicks after a teacher's edit; a change made after that shows in
// the file's stamp. A change time in whole seconds is taken for a coarse file system's and
// trusted two seconds later only.
void WaitForClockPastChangeOf(const std::string& path) {
    struct stat info {};
    ASSERT_EQ(stat(path.c_str(), &info), 0);
    const long long changed = info.st_ctim.tv_sec * 1'000'000'000LL + info.st_ctim.tv_nsec;
    const long long trusted = changed + (info.st_ctim.tv_nsec == 0 ? 2'000'000'000LL : 0);
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (fileClockNowNs() <= trusted && std::chrono::steady_clock::now() < giveUp) {
    }
    ASSERT_GT(fileClockNowNs(), trusted);
}

class ScenarioFilesTest : public ::testing::Test {
  protected:
    TempDir dir;
    std::string path = dir.file("alltexts.txt");

    // Writes the records and dates them long ago, so the bytes may be kept.
    void WriteSettled(std::initializer_list<std::string> lines, long nanoseconds = 0) {
        dir.writeLines("alltexts.txt", lines);
        SetModified(path, LongAgo, nanoseconds);
        WaitForClockPastChangeOf(path);
    }
};

TEST_F(ScenarioFilesTest, AnUnchangedFileIsReadOnceForManyLookups) {
    WriteSettled({"*text1*a#", "*text2*b#", "*text3*c#"});
    const std::size_t before = ScenarioFileReadsSoFar();
    for (int round = 0; round < 100; ++round) {
        EXPECT_EQ(ReadRecordValue(path, "*text2*"), "b");
        EXPECT_EQ(CountLinesNoCase(path, "*TEXT"), 3);
    }
    EXPECT_EQ(ScenarioFileReadsSoFar() - before, 1u);
}

// Editors save quickly and teachers edit while the game runs: whatever the edit, the next
// lookup sees it.
TEST_F(ScenarioFilesTest, EveryKindOfEditIsSeenAtTheNextLookup) {
    WriteSettled({"*speed*1#"});
    ASSERT_EQ(ReadRecordValue(path, "*speed*"), "1");

    WriteSettled({"*speed*2#"});  // same size, same time to the nanosecond: only ctime differs
    EXPECT_EQ(ReadRecordValue(path, "*speed*"), "2") << "same size, same modification time";

    WriteSettled({"*speed*3#"}, 1);
    EXPECT_EQ(ReadRecordValue(path, "*speed*"), "3") << "one nanosecond later";

    dir.writeLines("replacement.txt", {"*speed*4#"});
    SetModified(dir.file("replacement.txt"), LongAgo, 1);
    ASSERT_EQ(rename(dir.file("replacement.txt").c_str(), path.c_str()), 0);
    EXPECT_EQ(ReadRecordValue(path, "*speed*"), "4") << "saved as a new file over the old";

    dir.writeLines("alltexts.txt", {"*speed*5#"});
    EXPECT_EQ(ReadRecordValue(path, "*speed*"), "5") << "written just now";
    dir.writeLines("alltexts.txt", {"*speed*6#"});
    EXPECT_EQ(ReadRecordValue(path, "*speed*"), "6") << "written again within the same tick";

    ASSERT_EQ(remove(path.c_str()), 0);
    EXPECT_EQ(ReadRecordValue(path, "*speed*"), "") << "removed";
    EXPECT_EQ(ScenarioFileLines(path), nullptr);
}

TEST_F(ScenarioFilesTest, KeptTextOutlivesAChangeOfTheFile) {
    WriteSettled({"*a*1#"});
    const auto first = ScenarioFileLines(path);
    WriteSettled({"*a*22#"});
    const auto second = ScenarioFileLines(path);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(first->lines, "*a*1#\n");
    EXPECT_EQ(second->lines, "*a*22#\n");
}

// A screen is built from one version of each file: while a snapshot lives, an edit, a removal
// or a new file shows only after its end, and a file is read once however often it changes.
TEST_F(ScenarioFilesTest, ASnapshotKeepsWhatItsFirstLookupFound) {
    const std::string added = dir.file("added.txt");
    WriteSettled({"*speed*1#"});
    const std::size_t before = ScenarioFileReadsSoFar();
    {
        const ScenarioSnapshot snapshot;
        ASSERT_EQ(ReadRecordValue(path, "*speed*"), "1");
        EXPECT_EQ(ScenarioFileLines(added), nullptr);
        dir.writeLines("alltexts.txt", {"*speed*22#"});
        dir.writeLines("added.txt", {"*speed*3#"});
        EXPECT_EQ(ReadRecordValue(path, "*speed*"), "1") << "edited meanwhile";
        EXPECT_EQ(ScenarioFileLines(added), nullptr) << "made meanwhile";
        {
            const ScenarioSnapshot nested;
            EXPECT_EQ(ReadRecordValue(path, "*speed*"), "1") << "in a nested snapshot";
        }
        EXPECT_EQ(ReadRecordValue(path, "*speed*"), "1") << "after the nested one";
        ASSERT_EQ(remove(path.c_str()), 0);
        EXPECT_EQ(ReadRecordValue(path, "*speed*"), "1") << "removed meanwhile";
    }
    EXPECT_EQ(ScenarioFileReadsSoFar() - before, 1u);
    EXPECT_EQ(ScenarioFileLines(path), nullptr) << "the removal, after the snapshot";
    EXPECT_EQ(ReadRecordValue(added, "*speed*"), "3") << "the new file, after the snapshot";

    dir.writeLines("alltexts.txt", {"*speed*4#"});
    const ScenarioSnapshot next;
    EXPECT_EQ(ReadRecordValue(path, "*speed*"), "4") << "a later snapshot looks again";
}

// A click script's pause lets other handlers run and the author save: after it, the script
// sees the files as they are then, and keeps to that version until its next pause.
TEST_F(ScenarioFilesTest, AGapInASnapshotSeesTheFilesAsTheyAreAfterIt) {
    WriteSettled({"*speed*1#"});
    const ScenarioSnapshot snapshot;
    ASSERT_EQ(ReadRecordValue(path, "*speed*"), "1");
    {
        const ScenarioSnapshotGap pause;
        dir.writeLines("alltexts.txt", {"*speed*22#"});
        EXPECT_EQ(ReadRecordValue(path, "*speed*"), "22") << "during the gap";
        dir.writeLines("alltexts.txt", {"*speed*333#"});
        {
            const ScenarioSnapshot anotherClick;
            EXPECT_EQ(ReadRecordValue(path, "*speed*"), "333") << "a handler that runs meanwhile";
        }
    }
    const std::size_t before = ScenarioFileReadsSoFar();
    EXPECT_EQ(ReadRecordValue(path, "*speed*"), "333") << "after the gap";
    dir.writeLines("alltexts.txt", {"*speed*4444#"});
    EXPECT_EQ(ReadRecordValue(path, "*speed*"), "333") << "kept until the next gap";
    EXPECT_EQ(ScenarioFileReadsSoFar() - before, 1u);
}

// Keys are searched for in the whole file at once; what they match must stay what a line by
// line search matches.
TEST_F(ScenarioFilesTest, AKeyMatchesWithinOneLineAndCountsOncePerLine) {
    dir.write("alltexts.txt", "*a*1# *a*2#\r\n*b\r\n*c\rd*\n\n*A*3#\x1A*a*4#\n");
    struct Row {
        std::string key;
        int count;
        std::string why;
    };
    const Row rows[] = {
        {"*a*", 2, "twice on the first line, once on the last"},
        {"*b\n*c", 0, "never across a line end"},
        {"*b*c", 0, "nor across a carriage return and line feed"},
        {"*cd*", 1, "a lone carriage return is no part of the line"},
        {"4#", 0, "nothing after Ctrl-Z"},
        {"", 0, "the empty key"},
    };
    for (const Row& row : rows) EXPECT_EQ(CountLinesNoCase(path, row.key), row.count) << row.why;
    EXPECT_EQ(FindNthLineNoCase(path, "*A*", 2), "*A*3#");
    EXPECT_EQ(FindNthLineNoCase(path, "*A*", 3), "");
    EXPECT_EQ(FindLine(path, "*A*"), "*A*3#") << "exact letter case";
}

// Click scripts read their commands one after the other; reading them in any other order, or
// after an edit, finds the same lines.
TEST_F(ScenarioFilesTest, TheNthRecordIsTheSameInWhateverOrderItIsRead) {
    WriteSettled(
        {"*b*click*1#", "*a*x#", "*B*CLICK*2#", "*b*click*3# *b*click*3b#", "*b*click*4#"});
    const std::string key = "*b*click*";
    EXPECT_EQ(FindNthLineNoCase(path, key, 1), "*b*click*1#");
    EXPECT_EQ(FindNthLineNoCase(path, key, 2), "*B*CLICK*2#");
    EXPECT_EQ(FindNthLineNoCase(path, key, 3), "*b*click*3# *b*click*3b#");
    EXPECT_EQ(FindNthLineNoCase(path, key, 4), "*b*click*4#");
    EXPECT_EQ(FindNthLineNoCase(path, key, 5), "");
    EXPECT_EQ(FindNthLineNoCase(path, key, 2), "*B*CLICK*2#") << "back to an earlier one";
    EXPECT_EQ(FindNthLineNoCase(path, "*a*", 1), "*a*x#");
    EXPECT_EQ(FindNthLineNoCase(path, key, 3), "*b*click*3# *b*click*3b#")
        << "after another key in between";
    WriteSettled({"*b*click*1#", "*b*click*new#", "*b*click*3#", "*b*click*4#"});
    EXPECT_EQ(FindNthLineNoCase(path, key, 2), "*b*click*new#") << "after an edit";
    dir.writeLines("other.txt", {"*b*click*o1#", "*b*click*o2#", "*b*click*o3#"});
    EXPECT_EQ(FindNthLineNoCase(dir.file("other.txt"), key, 3), "*b*click*o3#")
        << "the next one in another file";
}

}  // namespace
}  // namespace velmora

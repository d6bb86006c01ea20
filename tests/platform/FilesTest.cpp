// File names as a game made on Windows writes them: any letter case, Latin or Cyrillic, "\"
// between folders. Engine paths are code page 1251; the names on disk are UTF-8.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <filesystem>

#include "platform/Files.h"
#include "support/Fixtures.h"

namespace velmora {
namespace {
using testing::TempDir;

// A game folder as copied from a Windows machine, plus two names that only Linux can hold side
// by side.
void writeWindowsFolder(const TempDir& dir) {
    dir.write("Pics/Dog.BMP", "dog");
    dir.write("Knopka.bmp", "button");
    dir.write("\xd0\x9a\xd0\xbe\xd1\x88\xd0\xba\xd0\xb0.bmp", "cat");  // Кошка.bmp
    dir.write(
        "\xd0\x81\xd0\x9b\xd0\x9a\xd0\x90/\xd0\x97\xd0\xb2\xd1\x83\xd0\xba.WAV",  // ЁЛКА/Звук.WAV
        "sound");
    dir.write("both/cat.bmp", "small");
    dir.write("both/Cat.bmp", "title");
    dir.write("both/CAT.BMP", "capitals");
}

struct ResolveCase {
    const char* written;   // engine text, as the scenario names it
    const char* expected;  // UTF-8, relative to the game folder
    const char* why;
};

class LetterCase : public ::testing::TestWithParam<ResolveCase> {};

TEST_P(LetterCase, ResolvesNamesAsWindowsWould) {
    TempDir dir;
    writeWindowsFolder(dir);
    const ResolveCase& c = GetParam();
    EXPECT_EQ(nativePath(dir.path() + c.written), dir.path() + c.expected) << c.why;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LetterCase,
    ::testing::Values(
        ResolveCase{"Pics\\Dog.BMP", "Pics/Dog.BMP", "exact, with a Windows separator"},
        ResolveCase{"PICS\\dog.bmp", "Pics/Dog.BMP", "folder and file in other case"},
        ResolveCase{"pics/DOG.bmp", "Pics/Dog.BMP", "the other spelling of the same folder"},
        ResolveCase{"knopka.BMP", "Knopka.bmp", "Latin letters"},
        ResolveCase{"\xca\xce\xd8\xca\xc0.BMP",  // КОШКА.BMP in code page 1251
                    "\xd0\x9a\xd0\xbe\xd1\x88\xd0\xba\xd0\xb0.bmp", "Cyrillic capitals"},
        ResolveCase{"\xb8\xeb\xea\xe0\\\xe7\xe2\xf3\xea.wav",  // ёлка\звук.wav
                    "\xd0\x81\xd0\x9b\xd0\x9a\xd0\x90/\xd0\x97\xd0\xb2\xd1\x83\xd0\xba.WAV",
                    "Cyrillic folder, and yo with its capital"},
        ResolveCase{"both\\Cat.bmp", "both/Cat.bmp", "the exact name wins"},
        ResolveCase{"both\\cat.bmp", "both/cat.bmp", "the exact name wins"},
        ResolveCase{"both\\cAT.bmp", "both/CAT.BMP", "no exact name: the first in byte order"},
        ResolveCase{"pics\\missing.bmp", "Pics/missing.bmp",
                    "a missing file keeps its name, its folder is still found"},
        ResolveCase{"nowhere\\Dog.BMP", "nowhere/Dog.BMP", "after a missing folder, as written"},
        ResolveCase{"dog.bmp", "dog.bmp", "a name is looked for in its own folder only"},
        ResolveCase{"Pics\\..\\KNOPKA.BMP", "Pics/../Knopka.bmp", "a parent step stays"}));

TEST(LetterCase, WhatExistsAlsoOpens) {
    TempDir dir;
    writeWindowsFolder(dir);
    EXPECT_TRUE(fileExists(dir.path() + "PICS\\DOG.bmp"));
    EXPECT_EQ(readWholeFile(dir.path() + "PICS\\DOG.bmp"), "dog");
    EXPECT_TRUE(directoryExists(dir.path() + "pIcS"));
    EXPECT_FALSE(fileExists(dir.path() + "pics"));
    EXPECT_FALSE(fileExists(dir.path() + "PICS\\CAT.BMP"));
    EXPECT_EQ(readWholeFile(dir.path() + "PICS\\CAT.BMP"), std::nullopt);
}

TEST(LetterCase, AResultFileTakesTheNameOfTheOneAlreadyThere) {
    TempDir dir;
    dir.write("Mark for castle.txt", "2\r\n");
    writeFileReplacing(dir.path() + "mark for castle.txt", "5\r\n");
    EXPECT_EQ(readWholeFile(dir.path() + "Mark for castle.txt"), "5\r\n");
    EXPECT_FALSE(std::filesystem::exists(dir.path() + "mark for castle.txt"));
}

// The listing of a folder is kept while the folder stays unchanged; a file added later is
// found all the same.
TEST(LetterCase, SeesFilesAddedAfterAFolderWasListed) {
    TempDir dir;
    dir.makeDir("data");
    // A folder last changed long ago: its listing is trusted until it changes.
    const std::string folder = dir.path() + "data";
    const timespec longAgo[2] = {{1'000'000'000, 0}, {1'000'000'000, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, folder.c_str(), longAgo, 0), 0);
    EXPECT_FALSE(fileExists(dir.path() + "data\\new.bmp"));

    dir.write("data/NEW.BMP", "late");
    EXPECT_TRUE(fileExists(dir.path() + "data\\new.bmp"));
    EXPECT_EQ(readWholeFile(dir.path() + "DATA\\New.Bmp"), "late");
}

TEST(LetterCase, FoldsLatinAndCyrillicCapitalsOnly) {
    const struct {
        const char* name;
        const char* folded;
    } rows[] = {
        {"Dog.BMP", "dog.bmp"},
        {"\xd0\x90\xd0\xaf\xd0\x81\xd0\x86", "\xd0\xb0\xd1\x8f\xd1\x91\xd1\x96"},  // АЯЁІ -> аяёі
        {"\xd2\x90", "\xd2\x91"},                                                  // Ґ -> ґ
        {"\xc3\x80", "\xc3\x80"},  // À is no letter of the game's code page
        {"\xd0", "\xd0"},          // a cut-off sequence stays as it is
    };
    for (const auto& row : rows) EXPECT_EQ(foldLetterCase(row.name), row.folded) << row.name;
}

}  // namespace
}  // namespace velmora

// How fast names written in another letter case than on disk are found: a game folder of many
// pictures whose scenario writes every name in capitals, looked up as a large scene does.
// Usage: LetterCaseBench [files] [lookups]   (default 2000 files, 200000 look-ups)
#include <sys/stat.h>
#include <sys/time.h>

#include <QTemporaryDir>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "platform/Files.h"

namespace {

std::string pictureName(long number) {
    return "Picture" + std::to_string(number) + ".bmp";
}

std::string upper(std::string text) {
    for (char& c : text)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return text;
}

// Microseconds a look-up of each name in turn, written by the given spelling.
template <class Spelling>
double timeLookups(const std::string& folder, long files, long lookups, Spelling spelling) {
    long found = 0;
    const auto start = std::chrono::steady_clock::now();
    for (long i = 0; i < lookups; ++i)
        found += velmora::fileExists(folder + spelling(pictureName(i % files))) ? 1 : 0;
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    if (found != lookups) std::printf("only %ld of %ld names found\n", found, lookups);
    return elapsed.count() * 1e6 / static_cast<double>(lookups);
}

}  // namespace

int main(int argc, char** argv) {
    const long files = argc > 1 ? std::atol(argv[1]) : 2000;
    const long lookups = argc > 2 ? std::atol(argv[2]) : 200'000;
    QTemporaryDir dir;
    const std::string folder = dir.path().toStdString() + "/Pics";
    ::mkdir(folder.c_str(), 0755);
    for (long i = 0; i < files; ++i) std::ofstream(folder + "/" + pictureName(i)) << "x";
    // A folder unchanged for a while, as a game's folder is while it is played.
    const timeval longAgo[2] = {{1'000'000'000, 0}, {1'000'000'000, 0}};
    ::utimes(folder.c_str(), longAgo);

    const std::string written = dir.path().toStdString() + "/PICS\\";
    const double exact = timeLookups(dir.path().toStdString() + "/Pics/", files, lookups,
                                     [](const std::string& name) { return name; });
    const double otherCase = timeLookups(written, files, lookups, upper);
    std::printf("%ld files, %ld look-ups each\n", files, lookups);
    std::printf("name as on disk:        %.2f us a look-up\n", exact);
    std::printf(
        "name in other case:     %.2f us a look-up   (goal: under 20 us, and within\n"
        "                                             ten times the exact name's)\n",
        otherCase);
    return 0;
}

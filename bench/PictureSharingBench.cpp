// How much loading one picture for a great many controls costs: a 1 x 1 background tiled over
// a large client area gives about two million tiles, each loading the same file.
// Usage: PictureSharingBench [loads]   (default 2000000)
#include <QGuiApplication>
#include <QImage>
#include <QTemporaryDir>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/Picture.h"

namespace {

// Resident memory in kilobytes, from /proc; 0 where that is not available.
long residentKilobytes() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6);
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const long loads = argc > 1 ? std::atol(argv[1]) : 2'000'000;

    QTemporaryDir dir;
    const std::string path = dir.filePath("dot.bmp").toStdString();
    QImage dot(1, 1, QImage::Format_RGB32);
    dot.fill(Qt::white);
    dot.save(QString::fromStdString(path));

    std::vector<std::shared_ptr<const velmora::Picture>> holders;
    holders.reserve(static_cast<std::size_t>(loads));
    const long memoryBefore = residentKilobytes();
    const auto start = std::chrono::steady_clock::now();
    for (long i = 0; i < loads; ++i) holders.push_back(velmora::pictureLoader().load(path));
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    const long memoryAfter = residentKilobytes();

    std::printf("%ld loads of one picture: %.3f s, %.2f us a load\n", loads, elapsed.count(),
                elapsed.count() * 1e6 / static_cast<double>(loads));
    std::printf("memory grew by %ld kB (%.1f bytes a holder, the holders' own 16 included)\n",
                memoryAfter - memoryBefore,
                (memoryAfter - memoryBefore) * 1024.0 / static_cast<double>(loads));
    std::printf("all share one picture: %s\n", holders.front() == holders.back() ? "yes" : "no");
    return 0;
}

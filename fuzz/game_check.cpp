// The scenario check on a game made from the input: the input is cut at form feeds into the
// scenario files, in the order the scene is built (allbackpictures.txt, allbacktexts.txt, ...);
// files beyond the last part are absent. The demo game's pictures, sounds and video lie beside
// them, so records can name files that exist. Every finding must print as a compiler's line
// and the whole list as JSON.
#include <QJsonDocument>
#include <filesystem>

#include "FuzzSupport.h"
#include "authoring/GameCheck.h"
#include "scenario/Keys.h"
#include "scenario/ScenarioText.h"

namespace velmora::fuzz {
namespace {

constexpr char FileSeparator = '\f';

const std::string& GameFolder() {
    static const std::string folder = [] {
        const std::string made = ScratchFolder("game");
        std::vector<std::string> scenarioFiles;
        for (const ScenarioFileName& file : ScenarioFileNames())
            scenarioFiles.emplace_back(file.name);
        CopyDemoGame(made, scenarioFiles);
        return made;
    }();
    return folder;
}

void WriteScenarioFiles(const std::string& folder, std::string_view input) {
    const std::vector<ScenarioFileName>& names = ScenarioFileNames();
    const std::vector<std::string_view> parts = SplitInput(input, FileSeparator, names.size());
    for (std::size_t i = 0; i < names.size(); ++i) {
        const std::string path = folder + std::string(names[i].name);
        if (i < parts.size()) {
            Scratch().write("game/" + std::string(names[i].name), std::string(parts[i]));
        } else {
            std::filesystem::remove(path);
        }
    }
}

void CheckFindings(const DiagnosticList& findings) {
    for (const Diagnostic& finding : findings.All()) {
        Require(ScenarioFileOf(finding.file).has_value(), "a finding names a scenario file");
        Require(finding.line >= 0 && finding.column >= 0, "a finding's place");
        for (const CaretView caret : {CaretView::Off, CaretView::On})
            Require(IsValidUtf8(FormatDiagnostic(finding, "data_game", caret)),
                    "a finding prints as UTF-8");
    }
    Require(IsValidUtf8(SummaryLine(findings, "data_game")), "the summary prints as UTF-8");
    QJsonParseError error;
    QJsonDocument::fromJson(QByteArray::fromStdString(DiagnosticsJson(findings, "data_game")),
                            &error);
    Require(error.error == QJsonParseError::NoError, "the findings print as JSON");
}

}  // namespace
}  // namespace velmora::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace velmora;
    using namespace velmora::fuzz;
    const std::string& folder = GameFolder();
    WriteScenarioFiles(folder, AsText(data, size));
    CheckFindings(CheckGame(folder));
    return 0;
}

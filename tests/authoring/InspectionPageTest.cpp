// docs/inspection.md stays true to the program: its tables of walkthrough steps and
// expectations are the runner's own, every option of --help has a row, and the error its
// example shows is the one the program gives.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include "authoring/Reference.h"
#include "session/Options.h"
#include "support/Fixtures.h"
#include "support/ProgramRun.h"

namespace velmora {
namespace {
using testing::TempDir;

std::string InspectionPage() {
    std::ifstream page(std::string(VELMORA_SOURCE_DIR) + "/docs/inspection.md", std::ios::binary);
    std::stringstream written;
    written << page.rdbuf();
    return written.str();
}

// The options "--client" ... at the start of the cells of the page's option table.
std::set<std::string> DocumentedOptions(const std::string& page) {
    std::set<std::string> options;
    std::istringstream lines(page.substr(page.find("| option |")));
    const std::regex option("`(--[a-z][a-z-]*)");
    for (std::string line; std::getline(lines, line) && line.starts_with("|");) {
        const std::string firstCell = line.substr(0, line.find(" | "));
        for (std::sregex_iterator it(firstCell.begin(), firstCell.end(), option), end; it != end;
             ++it)
            options.insert((*it)[1]);
    }
    return options;
}

// The options "--client" ... that begin the lines of --help.
std::set<std::string> HelpOptions() {
    std::set<std::string> options;
    std::istringstream lines(usageText("velmora"));
    const std::regex option("^  (--[a-z][a-z-]*)");
    std::smatch match;
    for (std::string line; std::getline(lines, line);)
        if (std::regex_search(line, match, option)) options.insert(match[1]);
    return options;
}

TEST(InspectionPage, GeneratedTablesAreUpToDate) {
    const std::string page = InspectionPage();
    const std::optional<std::string> renewed = RenewWalkthroughTables(page);
    ASSERT_TRUE(renewed) << "docs/inspection.md lost the markers of its generated tables";
    EXPECT_TRUE(page == *renewed) << "docs/inspection.md is out of date; renew it with "
                                     "build/velmora-reference --inspection docs/inspection.md";
}

TEST(InspectionPage, DocumentsEveryOptionOfHelp) {
    const std::set<std::string> documented = DocumentedOptions(InspectionPage());
    const std::set<std::string> help = HelpOptions();
    ASSERT_GT(help.size(), 10u) << usageText("velmora");
    for (const std::string& option : help)
        EXPECT_TRUE(documented.count(option)) << option << " has no row in docs/inspection.md";
}

TEST(InspectionPage, ItsScriptErrorIsTheProgramsOwn) {
    const std::string page = InspectionPage();
    std::smatch shown;
    std::regex_search(page, shown, std::regex("script line 3: unknown expectation [^\n]*"));
    ASSERT_FALSE(shown.empty()) << "the page shows no unknown expectation";
    TempDir dir;
    dir.makeDir("data_quiz");
    dir.write("bad.walk", "# line 1\nwait 0\nexpect shown picture1\n");
    const auto run = testing::runProgramAs(
        dir, "quiz", dir.path(),
        {"--headless", "--script", QString::fromStdString(dir.file("bad.walk"))});
    EXPECT_EQ(run.exitCode, 3);
    EXPECT_NE(run.errors.find(shown.str() + "\n"), std::string::npos)
        << "the page shows: " << shown.str() << "\nthe program said: " << run.errors;
}

}  // namespace
}  // namespace velmora

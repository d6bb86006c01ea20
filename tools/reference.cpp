// Writes the scenario reference page to standard output, or renews the generated tables of the
// inspection page in place:
//   build/velmora-reference > docs/scenario-reference.md
//   build/velmora-reference --inspection docs/inspection.md
#include "authoring/Reference.h"

#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

namespace {

int RenewInspectionPage(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream page;
    page << in.rdbuf();
    if (!in) {
        std::cerr << "cannot read " << path << "\n";
        return 1;
    }
    const std::optional<std::string> renewed = velmora::RenewWalkthroughTables(page.str());
    if (!renewed) {
        std::cerr << path << " has no markers of generated tables\n";
        return 1;
    }
    // The file is truncated only after reading and renewing succeed, so an unreadable page or one
    // without markers is left unchanged.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << *renewed;
    // Flushing before the check makes a failed write show up here rather than silently when the
    // stream is destroyed.
    if (!out.flush()) {
        std::cerr << "cannot write " << path << "\n";
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string option = argc > 1 ? argv[1] : "";
    if (argc == 1) {
        std::cout << velmora::ScenarioReference();
        return 0;
    }
    // Only exactly one path after the option is accepted, and any other arguments fall through to
    // the usage text.
    if (option == "--inspection" && argc == 3) return RenewInspectionPage(argv[2]);
    std::cerr << "usage: velmora-reference > docs/scenario-reference.md\n"
                 "       velmora-reference --inspection docs/inspection.md\n";
    // Exit code 2 marks a usage error, apart from 1 for read, marker or write failures.
    return 2;
}

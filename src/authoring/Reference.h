#pragma once
// The scenario reference page (docs/scenario-reference.md), generated from the key table, the
// command table and the table of check findings, and the generated tables of walkthrough steps
// and expectations in docs/inspection.md, so neither page can drift from the engine.
#include <optional>
#include <string>
#include <string_view>

namespace velmora {

// The whole page, Markdown in UTF-8.
std::string ScenarioReference();

// The tables of walkthrough steps and expectations of docs/inspection.md, Markdown in UTF-8.
std::string WalkthroughTables();
// The page with the part between its generated-tables markers made anew; nothing when the page
// has no such markers.
std::optional<std::string> RenewWalkthroughTables(std::string_view page);

}  // namespace velmora

#pragma once
// The scenario reference page (docs/scenario-reference.md), generated from the key table, the
// command table and the table of check findings, so the page cannot drift from the engine.
#include <string>

namespace velmora {

// The whole page, Markdown in UTF-8.
std::string ScenarioReference();

}  // namespace velmora

// Writes the scenario reference page to standard output:
//   build/velmora-reference > docs/scenario-reference.md
#include "authoring/Reference.h"

#include <iostream>

int main() {
    std::cout << velmora::ScenarioReference();
    return 0;
}

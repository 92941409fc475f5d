// What the five object lists must hold between two frames, whatever the stage: the count is the
// number of linked nodes (at most 127), the cursor rests on the head, no node removed during the
// frame is left unswept, and every enemy is of a known kind. Shared by the soak and the stage
// fuzzer.
#pragma once

#include <string>

// "" when every list holds; else the first fault found, naming the list.
std::string broken_list_invariant();

// The sound effects and the creatures' voices, synthesised; each under a second.
#pragma once

#include <string>
#include <vector>

#include "tools/make_material/synth.h"

namespace mm {

struct SoundSpec {
    const char* path;  // under Material/
    Clip (*make)();
};

// Every effect and voice the game loads, in its order of loading.
const std::vector<SoundSpec>& sound_catalogue();

}  // namespace mm

// Arrow floors: slides, push-backs and the special item's arrow walk (the player only).
#pragma once

void apply_floor_effects();

// The save file "./Material/Data/Save.txt": the stage number as "%d" prints it, nothing else.
#pragma once

#include <cstdint>

// Writes the stage number; a file that cannot be written is logged and the game goes on.
void write_save_file(int8_t stage);
// Reads the saved stage into *stage. False (and a log line; *stage untouched) when the file is
// missing, unreadable, or holds no number from 1 to 9.
bool read_save_file(int8_t* stage);

#include "game/save_file.h"

void write_save_file(int8_t) {}
bool read_save_file(int8_t*) { return false; }

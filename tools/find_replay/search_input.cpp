/*
 * Hands one input word from its setter to its reader; the word starts at 0.
 */
#include "tools/find_replay/search_input.h"

namespace {
int word_now = 0;
}

void set_search_word(int word) { word_now = word; }
int search_word() { return word_now; }

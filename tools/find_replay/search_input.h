// The one input word that the searched game reads on the null platform.
#pragma once

void set_search_word(int word);
int search_word();

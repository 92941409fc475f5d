// A UTF-8 character type for the message box. SDL's X11 box takes the locale from the
// environment (it calls setlocale(LC_ALL, "") around the box) and draws no UTF-8 text, the
// Japanese question included, without a UTF-8 character type: in a C locale it shows only its
// buttons.
#pragma once

#include <string>

namespace sdl {

// What use_utf8_box_locale changed, for give_back_locale.
struct BoxLocale {
    bool changed = false;
    bool had_lc_all = false;
    std::string lc_all;
    std::string ctype;
};

// Where the box would not get a UTF-8 character type, gives it C.UTF-8 through LC_ALL and the
// process's LC_CTYPE. The environment is changed only while the box shows; the game asks its
// question before the layer runs any thread.
BoxLocale use_utf8_box_locale();
void give_back_locale(const BoxLocale& saved);

}  // namespace sdl

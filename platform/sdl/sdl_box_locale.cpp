/*
 * Compares the character type the environment would give with UTF-8 and, if it differs, switches
 * LC_ALL and LC_CTYPE until the saved values are put back. The result of use_utf8_box_locale
 * belongs in give_back_locale once the box has closed.
 */
#include "platform/sdl/sdl_box_locale.h"

#include <langinfo.h>
#include <strings.h>

#include <clocale>
#include <cstdlib>

namespace {

constexpr const char* Utf8Locale = "C.UTF-8";

bool utf8(const char* codeset) {
    return codeset != nullptr && (strcasecmp(codeset, "UTF-8") == 0 || strcasecmp(codeset, "utf8") == 0);
}

// The character type the box gets: the environment's, or where the environment names a locale
// this machine lacks (then setlocale fails as a whole), the process's own.
bool box_gets_utf8() {
    locale_t wanted = newlocale(LC_ALL_MASK, "", static_cast<locale_t>(0));
    if (wanted == static_cast<locale_t>(0)) return utf8(nl_langinfo(CODESET));
    bool result = utf8(nl_langinfo_l(CODESET, wanted));
    freelocale(wanted);
    return result;
}

bool available(const char* name) {
    // Building a locale object tests the name without touching the process's current locale.
    locale_t probe = newlocale(LC_ALL_MASK, name, static_cast<locale_t>(0));
    if (probe == static_cast<locale_t>(0)) return false;
    freelocale(probe);
    return true;
}

}  // namespace

namespace sdl {

BoxLocale use_utf8_box_locale() {
    BoxLocale saved;
    // Returned with changed still false, which makes give_back_locale do nothing.
    if (box_gets_utf8() || !available(Utf8Locale)) return saved;
    const char* lc_all = std::getenv("LC_ALL");
    saved.had_lc_all = lc_all != nullptr;
    // Copied before setenv and setlocale run, since either may invalidate the strings returned
    // here.
    if (lc_all) saved.lc_all = lc_all;
    const char* ctype = std::setlocale(LC_CTYPE, nullptr);
    saved.ctype = ctype ? ctype : "C";
    setenv("LC_ALL", Utf8Locale, 1);
    std::setlocale(LC_CTYPE, Utf8Locale);
    saved.changed = true;
    return saved;
}

void give_back_locale(const BoxLocale& saved) {
    if (!saved.changed) return;
    if (saved.had_lc_all) {
        setenv("LC_ALL", saved.lc_all.c_str(), 1);
    } else {
        // Unset and empty are kept apart, so a variable that did not exist does not come back as
        // an empty one.
        unsetenv("LC_ALL");
    }
    std::setlocale(LC_CTYPE, saved.ctype.c_str());
}

}  // namespace sdl

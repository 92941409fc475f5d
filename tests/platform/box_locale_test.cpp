// The message box's locale: a UTF-8 character type while the box shows, whatever the player
// starts with, and the environment and the process's locale given back as they were.
#include <gtest/gtest.h>
#include <langinfo.h>

#include <clocale>
#include <cstdlib>
#include <optional>
#include <string>

#include "platform/sdl/sdl_box_locale.h"

namespace {

const char* const names[] = {"LC_ALL", "LC_CTYPE", "LANG"};

using Environment = std::optional<std::string>[3];

void read_environment(Environment& out) {
    for (int i = 0; i < 3; ++i) {
        const char* value = std::getenv(names[i]);
        out[i] = value ? std::optional<std::string>(value) : std::nullopt;
    }
}

void write_environment(const Environment& in) {
    for (int i = 0; i < 3; ++i) {
        if (in[i]) {
            setenv(names[i], in[i]->c_str(), 1);
        } else {
            unsetenv(names[i]);
        }
    }
}

// What SDL's X11 box does around itself: the environment's locale, as a whole or not at all.
std::string codeset_the_box_sees() {
    std::string before = std::setlocale(LC_ALL, nullptr);
    std::setlocale(LC_ALL, "");
    std::string codeset = nl_langinfo(CODESET);
    std::setlocale(LC_ALL, before.c_str());
    return codeset;
}

TEST(BoxLocale, TheBoxGetsAUtf8CharacterTypeAndEverythingIsGivenBack) {
    struct Case {
        const char* what;
        Environment environment;
        bool switched;
    };
    const Case cases[] = {
        {"LC_ALL=C", {"C", std::nullopt, std::nullopt}, true},
        {"LANG=C", {std::nullopt, std::nullopt, "C"}, true},
        {"nothing set", {std::nullopt, std::nullopt, std::nullopt}, true},
        {"LANG names a locale this machine lacks", {std::nullopt, std::nullopt, "xx_NO.UTF-8"}, true},
        {"LC_ALL=POSIX over LANG=C.UTF-8", {"POSIX", std::nullopt, "C.UTF-8"}, true},
        {"LC_ALL=C.UTF-8", {"C.UTF-8", std::nullopt, std::nullopt}, false},
        {"LC_CTYPE=C.UTF-8 under LANG=C", {std::nullopt, "C.UTF-8", "C"}, false},
    };
    Environment saved;
    read_environment(saved);
    const std::string process_before = std::setlocale(LC_ALL, nullptr);
    // A process locale of its own, to see it come back whole.
    std::setlocale(LC_NUMERIC, "C.UTF-8");
    const std::string process = std::setlocale(LC_ALL, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        write_environment(c.environment);
        sdl::BoxLocale box = sdl::use_utf8_box_locale();
        EXPECT_EQ(box.changed, c.switched);
        EXPECT_EQ(codeset_the_box_sees(), "UTF-8");
        EXPECT_STREQ(nl_langinfo(CODESET), c.switched ? "UTF-8" : "ANSI_X3.4-1968") << "the process's own";
        sdl::give_back_locale(box);
        Environment after;
        read_environment(after);
        for (int i = 0; i < 3; ++i) EXPECT_EQ(after[i], c.environment[i]) << names[i];
        EXPECT_EQ(std::setlocale(LC_ALL, nullptr), process);
    }
    write_environment(saved);
    std::setlocale(LC_ALL, process_before.c_str());
}

}  // namespace

// The window and its loop: start and end of the library, the message pump with the quit signal
// and the pause while minimised, the back buffer and its presentation, the message box, and the
// lock that keeps a second copy from starting.
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

#include "platform/platform.h"
#include "platform/sdl/sdl_box_locale.h"
#include "platform/sdl/sdl_internal.h"
#include "platform/sdl/sdl_testing.h"

namespace sdl {
Video video;
}  // namespace sdl

namespace {

struct Settings {
    std::string caption;
    bool windowed = false;
};
Settings settings;

struct Loop {
    bool quit_seen = false;
    bool had_focus = false;
    bool has_focus = false;
    bool minimized = false;
};
Loop loop;

int lock_fd = -1;

bool env_set(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && value[0] != '\0';
}

// Takes the per-user lock of this caption; false only when another process holds it. The lock
// goes with the process, however it ends.
bool take_instance_lock() {
    std::string path = sdl::testing::instance_lock_path();
    int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        // Better a second copy now and then than no game at all on a machine without the folder.
        sdl::log_format("cannot open the lock %s (%s); a second copy is not kept out", path.c_str(),
                        std::strerror(errno));
        return true;
    }
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        int error = errno;
        close(fd);
        if (error == EWOULDBLOCK) return false;
        sdl::log_format("cannot take the lock %s (%s); a second copy is not kept out", path.c_str(),
                        std::strerror(error));
        return true;
    }
    lock_fd = fd;
    return true;
}

void release_instance_lock() {
    if (lock_fd >= 0) close(lock_fd);
    lock_fd = -1;
}

void close_video() {
    sdl::end_presentation();
    if (sdl::video.window) SDL_DestroyWindow(sdl::video.window);
    sdl::video = sdl::Video{};
}

bool open_video() {
    sdl::Presentation how = sdl::choose_presentation();
    Uint32 flags = SDL_WINDOW_SHOWN | (settings.windowed ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    for (Uint32 extra : {how.window_flags, 0u}) {
        sdl::video.window = SDL_CreateWindow(settings.caption.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                             sdl::ScreenWidth, sdl::ScreenHeight, flags | extra);
        if (sdl::video.window || extra == 0) break;
    }
    if (sdl::video.window == nullptr) {
        sdl::log_format("cannot open the window: %s", SDL_GetError());
        return false;
    }
    if (!sdl::start_presentation(how)) return false;
    ClearScreen();

    int w = 0;
    int h = 0;
    SDL_GetWindowSize(sdl::video.window, &w, &h);
    sdl::log_format("video: %s driver, %s, since %s; %s %dx%d, %s", SDL_GetCurrentVideoDriver(),
                    sdl::presentation_path().c_str(), how.why.c_str(), settings.windowed ? "window" : "full screen", w,
                    h, sdl::picture_scaling().c_str());
    return true;
}

void handle_event(const SDL_Event& event) {
    if (event.type == SDL_QUIT) loop.quit_seen = true;
    if (event.type == SDL_WINDOWEVENT) {
        switch (event.window.event) {
            case SDL_WINDOWEVENT_CLOSE: loop.quit_seen = true; break;
            case SDL_WINDOWEVENT_FOCUS_GAINED: loop.had_focus = loop.has_focus = true; break;
            case SDL_WINDOWEVENT_FOCUS_LOST: loop.has_focus = false; break;
            case SDL_WINDOWEVENT_MINIMIZED: loop.minimized = true; break;
            case SDL_WINDOWEVENT_RESTORED:
            case SDL_WINDOWEVENT_MAXIMIZED: loop.minimized = false; break;
            default: break;
        }
    }
    sdl::handle_input_event(event);
}

// Drains the whole queue. SDL_PollEvent would stop at the marker SDL leaves after each pump and
// leave the events behind it for the next call.
void handle_pending_events() {
    SDL_PumpEvents();
    SDL_Event event;
    while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) handle_event(event);
}

// A window that never had the focus (a headless run) is not held up.
bool paused() { return loop.minimized || (loop.had_focus && !loop.has_focus); }

}  // namespace

int SetWindowCaption(const char* caption) {
    settings.caption = caption ? caption : "";
    if (sdl::video.window) SDL_SetWindowTitle(sdl::video.window, settings.caption.c_str());
    return 0;
}

int ChangeWindowMode(int windowed) {
    settings.windowed = windowed != 0;
    if (sdl::video.window) {
        SDL_SetWindowFullscreen(sdl::video.window, settings.windowed ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    }
    return 0;
}

int SetScreenMode(int width, int height, int, int) {
    // The picture is always 640x480; depth and refresh are whatever the display gives.
    if (width == sdl::ScreenWidth && height == sdl::ScreenHeight) return 0;
    sdl::log_format("screen mode %dx%d not offered; the screen stays 640x480", width, height);
    return -1;
}

int StartLibrary() {
    if (sdl::video.window) return 0;
    // First of all: the log goes beside the Material folder.
    const std::string material = sdl::enter_material_folder(settings.caption);
    if (material.empty()) return -1;
    {
        std::time_t now = std::time(nullptr);
        char stamp[64] = "";
        std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S", std::localtime(&now));
        sdl::log_format("start %s", stamp);
        sdl::log_format("Material folder: %s", material.c_str());
    }
    if (!take_instance_lock()) {
        sdl::log_format("another copy of \"%s\" is running", settings.caption.c_str());
        return -1;
    }
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        sdl::log_format("cannot start the video: %s", SDL_GetError());
        release_instance_lock();
        return -1;
    }
    // Without a display SDL quietly falls back to a window nobody can see; only a driver the
    // user chose himself (as the tests do) may be one of those.
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!env_set("SDL_VIDEODRIVER") && driver != nullptr &&
        (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0)) {
        const char* display = std::getenv("DISPLAY");
        sdl::log_format("no display (DISPLAY is %s%s%s)", display ? "\"" : "", display ? display : "not set",
                        display ? "\"" : "");
        SDL_Quit();
        release_instance_lock();
        return -1;
    }
    if (!open_video()) {
        close_video();
        SDL_Quit();
        release_instance_lock();
        return -1;
    }
    // SDL starts text input, and an input method that is on (kana, pinyin) then swallows Z, X
    // and C. The game reads no text.
    SDL_StopTextInput();
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        sdl::log_format("no joypads: %s", SDL_GetError());
    }
    loop = Loop{};
    sdl::start_sound();
    sdl::start_input();
    return 0;
}

int EndLibrary() {
    if (sdl::video.window == nullptr) return -1;
    sdl::end_input();
    sdl::end_sound();
    sdl::release_pictures();
    close_video();
    SDL_Quit();
    release_instance_lock();
    return 0;
}

int SetDrawTarget(int target) { return target == ScreenBack ? 0 : -1; }

int ProcessMessage() {
    if (sdl::video.window == nullptr) return -1;
    handle_pending_events();
    while (!loop.quit_seen && paused()) {
        SDL_Event event;
        if (SDL_WaitEventTimeout(&event, 100)) handle_event(event);
        handle_pending_events();
    }
    return loop.quit_seen ? -1 : 0;
}

int PresentBackScreen() { return sdl::present_frame(); }

int MessageBoxA(void*, const char* text, const char* caption, unsigned flags) {
    constexpr unsigned ButtonsYesNo = 0x4;
    constexpr unsigned IconMask = 0xF0;
    constexpr unsigned IconError = 0x10;
    constexpr unsigned IconWarning = 0x30;
    constexpr int AnswerOk = 1;

    // Return picks the first button, Escape (or closing the box) the last.
    const SDL_MessageBoxButtonData yes_no[] = {
        {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, MessageBoxAnswerYes, "Yes"},
        {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, MessageBoxAnswerNo, "No"},
    };
    const SDL_MessageBoxButtonData ok[] = {
        {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT | SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, AnswerOk, "OK"},
    };
    bool question = (flags & 0xF) == ButtonsYesNo;
    if (!question && (flags & 0xF) != 0) {
        sdl::log_format("message box buttons 0x%x not offered", flags & 0xF);
        return -1;
    }
    const SDL_MessageBoxButtonData* buttons = question ? yes_no : ok;
    int count = question ? 2 : 1;

    Uint32 icon = SDL_MESSAGEBOX_INFORMATION;
    if ((flags & IconMask) == IconError) icon = SDL_MESSAGEBOX_ERROR;
    if ((flags & IconMask) == IconWarning) icon = SDL_MESSAGEBOX_WARNING;

    SDL_MessageBoxData box{};
    box.flags = icon | SDL_MESSAGEBOX_BUTTONS_LEFT_TO_RIGHT;
    box.window = sdl::video.window;
    box.title = caption ? caption : "";
    box.message = text ? text : "";
    box.numbuttons = count;
    box.buttons = buttons;
    // The dummy driver shows nothing, and SDL would still put up an X11 box where DISPLAY is set.
    const char* driver =
        SDL_WasInit(SDL_INIT_VIDEO) ? SDL_GetCurrentVideoDriver() : SDL_GetHint(SDL_HINT_VIDEODRIVER);
    if (driver != nullptr && SDL_strncasecmp(driver, "dummy", 5) == 0 && (driver[5] == '\0' || driver[5] == ',')) {
        sdl::log_format("message box \"%s\" not shown under the dummy video driver; answered %s", box.title,
                        buttons[0].text);
        return buttons[0].buttonid;
    }
    int answer = -1;
    sdl::BoxLocale locale = sdl::use_utf8_box_locale();
    int shown = SDL_ShowMessageBox(&box, &answer);
    sdl::give_back_locale(locale);
    if (shown != 0) {
        sdl::log_format("message box \"%s\" cannot be shown (%s); answered %s", box.title, SDL_GetError(),
                        buttons[0].text);
        return buttons[0].buttonid;
    }
    if (answer < 0) return buttons[count - 1].buttonid;
    return answer;
}

namespace sdl::testing {

std::string instance_lock_path() {
    std::string name;
    for (unsigned char c : settings.caption) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.') {
            name += static_cast<char>(c);
        } else {
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02X", c);
            name += hex;
        }
    }
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime != nullptr && runtime[0] != '\0') return std::string(runtime) + "/window-" + name + ".lock";
    return "/tmp/window-" + name + "-" + std::to_string(getuid()) + ".lock";
}

}  // namespace sdl::testing

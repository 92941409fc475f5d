// The message pump, input, the message box, start-up failures and the log on the real layer.
#include <sys/file.h>

#include <atomic>
#include <chrono>
#include <fcntl.h>
#include <thread>

#include "tests/platform/platform_fixture.h"

namespace {

using namespace platform_test;
using Loop = Library;

// SDL_PushEvent copies the event into the queue, so a local is enough, and it may be called from
// another thread, as Later does.
void push_window_event(SDL_WindowEventID what) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = static_cast<Uint8>(what);
    SDL_PushEvent(&event);
}

// Puts a key event in the queue without touching SDL's own keyboard state, so SDL_GetKeyboardState
// would not show the key. The tests therefore need a layer that follows the events. Scancode and
// symbol are passed separately so that they can disagree, as on other keyboard layouts.
void push_key(SDL_Scancode key, SDL_Keycode symbol, bool down) {
    SDL_Event event{};
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.scancode = key;
    event.key.keysym.sym = symbol;
    SDL_PushEvent(&event);
}

// Pushes an event from another thread after a while; set() tells whether it has happened yet.
class Later {
public:
    Later(int milliseconds, std::function<void()> what)
        : thread_([this, milliseconds, what] {
              // The delay and the function are copied into the thread. What the function itself
              // captured by reference must outlive this object, which the join in the destructor
              // makes enough.
              std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
              // Set before the event is pushed. The other way round, the pump could wake and the
              // test could ask done() before the flag was up.
              done_ = true;
              what();
          }) {}
    // Waits out the rest of the delay, so the event is pushed in any case, even when the test had
    // no need of it, and cannot arrive after the scope has ended.
    ~Later() { thread_.join(); }
    bool done() const { return done_; }

private:
    // Must stay declared before thread_: members are built in this order, and the thread starts to
    // use the flag as soon as it is built.
    std::atomic<bool> done_{false};
    std::thread thread_;
};

TEST_F(Loop, QuitAndWindowCloseAreReportedForGood) {
    for (bool close_box : {false, true}) {
        // A quit lasts as long as the library runs, so each way of closing gets a fresh start. The
        // 0 from the first ProcessMessage shows that the quit of the round before was not carried
        // over.
        EndLibrary();
        ASSERT_EQ(StartLibrary(), 0);
        EXPECT_EQ(ProcessMessage(), 0);
        if (close_box) {
            push_window_event(SDL_WINDOWEVENT_CLOSE);
        } else {
            SDL_Event quit{};
            quit.type = SDL_QUIT;
            SDL_PushEvent(&quit);
        }
        EXPECT_EQ(ProcessMessage(), -1) << "close box " << close_box;
        // One event was pushed, so the second and third -1 have to come from what the layer
        // remembers, not from the queue.
        EXPECT_EQ(ProcessMessage(), -1) << "close box " << close_box;
        EXPECT_EQ(ProcessMessage(), -1) << "close box " << close_box;
    }
}

TEST_F(Loop, MinimisedOrInactiveWindowWaitsUntilItIsBack) {
    struct Case {
        const char* what;
        // Events that take the window away, in order. Losing the focus pauses a window that has
        // had it, so that case gains it first.
        std::vector<SDL_WindowEventID> away;
        SDL_WindowEventID back;
    };
    const Case cases[] = {
        {"minimised", {SDL_WINDOWEVENT_MINIMIZED}, SDL_WINDOWEVENT_RESTORED},
        {"focus lost", {SDL_WINDOWEVENT_FOCUS_GAINED, SDL_WINDOWEVENT_FOCUS_LOST}, SDL_WINDOWEVENT_FOCUS_GAINED},
    };
    for (const Case& c : cases) {
        for (SDL_WindowEventID e : c.away) push_window_event(e);
        // ProcessMessage is expected to block here, and the event that ends the wait has to come
        // from another thread. If done() is still false after the call, it did not wait.
        Later back(300, [&] { push_window_event(c.back); });
        EXPECT_EQ(ProcessMessage(), 0) << c.what;
        EXPECT_TRUE(back.done()) << c.what << ": returned before the window was back";
    }
    // Closed while away: the quit ends the wait.
    push_window_event(SDL_WINDOWEVENT_MINIMIZED);
    Later close(200, [] { push_window_event(SDL_WINDOWEVENT_CLOSE); });
    EXPECT_EQ(ProcessMessage(), -1);
}

TEST_F(Loop, AWindowThatNeverHadTheFocusIsNotPaused) {
    push_window_event(SDL_WINDOWEVENT_FOCUS_LOST);
    // Should the call wait after all, this frees it, and the test sees it.
    Later rescue(1500, [] { push_window_event(SDL_WINDOWEVENT_FOCUS_GAINED); });
    EXPECT_EQ(ProcessMessage(), 0);
    // False means that the call came back before the 1500 ms were up. The destructor still waits
    // for the rest of them, so this test takes that long even when it passes.
    EXPECT_FALSE(rescue.done());
}

TEST_F(Loop, KeysGiveTheirBitsByPlaceNotByLetter) {
    struct Case {
        SDL_Scancode key;
        SDL_Keycode symbol;  // what a French or German layout would call it
        int bit;
    };
    // The Z key sends the symbol w, as on a French keyboard, and must still be button 1. The Y key
    // sends z, as on a German one, and must give nothing. A layer that went by the symbol would
    // get both wrong.
    const Case cases[] = {
        {SDL_SCANCODE_DOWN, SDLK_DOWN, PadDown},    {SDL_SCANCODE_KP_2, SDLK_KP_2, PadDown},
        {SDL_SCANCODE_LEFT, SDLK_LEFT, PadLeft},    {SDL_SCANCODE_KP_4, SDLK_KP_4, PadLeft},
        {SDL_SCANCODE_RIGHT, SDLK_RIGHT, PadRight}, {SDL_SCANCODE_KP_6, SDLK_KP_6, PadRight},
        {SDL_SCANCODE_UP, SDLK_UP, PadUp},          {SDL_SCANCODE_KP_8, SDLK_KP_8, PadUp},
        {SDL_SCANCODE_Z, SDLK_w, PadButton1},       {SDL_SCANCODE_X, SDLK_x, PadButton2},
        {SDL_SCANCODE_C, SDLK_c, PadButton3},       {SDL_SCANCODE_Y, SDLK_z, 0},
        {SDL_SCANCODE_RETURN, SDLK_RETURN, 0},      {SDL_SCANCODE_ESCAPE, SDLK_ESCAPE, 0},
    };
    for (const Case& c : cases) {
        push_key(c.key, c.symbol, true);
        // No ProcessMessage comes between the push and the read, so GetPadInputBits has to take in
        // waiting key events by itself.
        EXPECT_EQ(GetPadInputBits(InputKeyAndPad1), c.bit) << SDL_GetScancodeName(c.key);
        EXPECT_EQ(GetPadInputBits(0x0001), 0) << "joypad only: " << SDL_GetScancodeName(c.key);
        push_key(c.key, c.symbol, false);
        EXPECT_EQ(GetPadInputBits(InputKeyAndPad1), 0) << SDL_GetScancodeName(c.key) << " released";
    }
    // Levels, combined: opposite directions can both be held.
    push_key(SDL_SCANCODE_LEFT, SDLK_LEFT, true);
    push_key(SDL_SCANCODE_RIGHT, SDLK_RIGHT, true);
    push_key(SDL_SCANCODE_Z, SDLK_z, true);
    EXPECT_EQ(GetPadInputBits(InputKeyAndPad1), PadLeft | PadRight | PadButton1);
    EXPECT_EQ(ProcessMessage(), 0);
    EXPECT_EQ(GetPadInputBits(InputKeyAndPad1), PadLeft | PadRight | PadButton1) << "the pump keeps the levels";
}

// An input method that is on would take Z, X and C for text; the game reads none.
TEST_F(Loop, TextInputStaysOffSoAnInputMethodCannotSwallowKeys) {
    // The second round follows an EndLibrary and a StartLibrary, so text input has to be off after
    // every start and not just the first. Gaining the focus must not turn it on again either.
    for (int start = 1; start <= 2; ++start) {
        EXPECT_FALSE(SDL_IsTextInputActive()) << "start " << start;
        push_window_event(SDL_WINDOWEVENT_FOCUS_GAINED);
        EXPECT_EQ(ProcessMessage(), 0);
        EXPECT_FALSE(SDL_IsTextInputActive()) << "start " << start << ", with the focus";
        EndLibrary();
        ASSERT_EQ(StartLibrary(), 0);
    }
}

using Joypad = JoypadLibrary;

TEST_F(Joypad, AJoypadPluggedInWhileRunningIsTakenUp) {
    int device = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                           SDL_CONTROLLER_BUTTON_MAX, 0);
    ASSERT_GE(device, 0) << SDL_GetError();
    ASSERT_TRUE(SDL_IsGameController(device));
    // A device index can shift when joysticks come and go; the instance id stays with the device,
    // so the joystick is looked up by it.
    SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(device);
    ASSERT_EQ(ProcessMessage(), 0);
    // SDL finds a joystick by its instance id only while it is open, so a non-null result proves
    // that the layer opened it. The pointer is the layer's; the test does not close it.
    SDL_Joystick* stick = SDL_JoystickFromInstanceID(id);
    ASSERT_NE(stick, nullptr) << "the layer opened the new joypad";

    struct Button {
        SDL_GameControllerButton button;
        int bit;
    };
    const Button buttons[] = {
        {SDL_CONTROLLER_BUTTON_A, PadButton1},       {SDL_CONTROLLER_BUTTON_B, PadButton2},
        {SDL_CONTROLLER_BUTTON_X, PadButton3},       {SDL_CONTROLLER_BUTTON_Y, 0},
        {SDL_CONTROLLER_BUTTON_DPAD_UP, PadUp},      {SDL_CONTROLLER_BUTTON_DPAD_DOWN, PadDown},
        {SDL_CONTROLLER_BUTTON_DPAD_LEFT, PadLeft},  {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, PadRight},
        {SDL_CONTROLLER_BUTTON_START, 0},
    };
    // The virtual device's buttons and axes are numbered as the controller's.
    for (const Button& b : buttons) {
        SDL_JoystickSetVirtualButton(stick, b.button, 1);
        EXPECT_EQ(GetPadInputBits(InputKeyAndPad1), b.bit) << SDL_GameControllerGetStringForButton(b.button);
        EXPECT_EQ(GetPadInputBits(0x1000), 0) << "keyboard only";
        SDL_JoystickSetVirtualButton(stick, b.button, 0);
        EXPECT_EQ(GetPadInputBits(InputKeyAndPad1), 0);
    }
    struct Axis {
        SDL_GameControllerAxis axis;
        Sint16 value;
        int bit;
    };
    // Full deflection gives a direction, 3000 of 32767 (about 9 %) counts as a stick at rest, and
    // the right stick is not read at all.
    const Axis axes[] = {
        {SDL_CONTROLLER_AXIS_LEFTX, -32768, PadLeft}, {SDL_CONTROLLER_AXIS_LEFTX, 32767, PadRight},
        {SDL_CONTROLLER_AXIS_LEFTY, -32768, PadUp},   {SDL_CONTROLLER_AXIS_LEFTY, 32767, PadDown},
        {SDL_CONTROLLER_AXIS_LEFTX, 3000, 0},         {SDL_CONTROLLER_AXIS_LEFTY, -3000, 0},
        {SDL_CONTROLLER_AXIS_RIGHTX, 32767, 0},
    };
    for (const Axis& a : axes) {
        SDL_JoystickSetVirtualAxis(stick, a.axis, a.value);
        EXPECT_EQ(GetPadInputBits(InputKeyAndPad1), a.bit) << SDL_GameControllerGetStringForAxis(a.axis) << " "
                                                           << a.value;
        // Back to the centre, or the bit of this axis would be added to that of the next case.
        SDL_JoystickSetVirtualAxis(stick, a.axis, 0);
    }
    // Unplugged: no bits, and nothing dangling.
    SDL_JoystickSetVirtualButton(stick, SDL_CONTROLLER_BUTTON_A, 1);
    // Detached while button A is held, so the 0 below shows that the layer dropped the held state.
    // `stick` must not be used from here on.
    SDL_JoystickDetachVirtual(device);
    EXPECT_EQ(ProcessMessage(), 0);
    EXPECT_EQ(GetPadInputBits(InputKeyAndPad1), 0);
}

// Starting is tested by hand here, each case on its own.
class Start : public Library {
protected:
    Start() { start_ = false; }
};

TEST_F(Start, WithoutADisplayStartFailsWithALogLine) {
    const char* names[] = {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"};
    std::vector<std::string> saved;
    for (const char* name : names) {
        const char* v = std::getenv(name);
        // Copied into a string, since the pointer from getenv may not survive the unsetenv that
        // follows. A variable that was not set is kept as an empty string and is not put back at
        // the end.
        saved.push_back(v ? v : "");
        unsetenv(name);
    }
    // No display named at all, and one named that is not there.
    for (const char* display : {"", ":4711"}) {
        if (display[0]) setenv("DISPLAY", display, 1);
        // Removed for each round, so each failed start has to write its own line.
        std::filesystem::remove("Log.txt");
        EXPECT_EQ(StartLibrary(), -1) << "DISPLAY " << display;
        EXPECT_NE(log_text().find("no display"), std::string::npos) << log_text();
        EXPECT_EQ(ProcessMessage(), -1) << "nothing started";
    }
    // The bad display of the last round has to go even when there was no DISPLAY to restore.
    unsetenv("DISPLAY");
    for (size_t i = 0; i < saved.size(); ++i) {
        if (!saved[i].empty()) setenv(names[i], saved[i].c_str(), 1);
    }
    // The final 0 keeps a driver that was just restored and falls back to the dummy one otherwise.
    // The start after it shows that the two failed ones left nothing in the way.
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    EXPECT_EQ(StartLibrary(), 0);
}

TEST_F(Start, TheClockRunsOnAcrossTheLibrarysStartAndEnd) {
    uint32_t before = GetMillisecondCount();
    ASSERT_EQ(StartLibrary(), 0);
    Sleep(20);
    EndLibrary();
    uint32_t after = GetMillisecondCount();
    EXPECT_GE(after - before, 20u);
    // The difference is unsigned, so it stays right when the counter wraps. A clock that went back
    // by 5 would give 4294967291, which passes the check for at least 20 and is caught by this
    // one.
    EXPECT_LT(after - before, 1u << 31) << "the clock went back";
}

TEST_F(Start, ASecondCopyWithTheSameCaptionIsRefused) {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    std::string saved = runtime ? runtime : "";
    // Moves the lock file into the test's own directory, so that a game really running on this
    // machine neither disturbs the test nor is disturbed by it. The rfind below is a test for that
    // prefix.
    setenv("XDG_RUNTIME_DIR", dir_.c_str(), 1);
    std::string lock = sdl::testing::instance_lock_path();
    EXPECT_EQ(lock.rfind(dir_.string(), 0), 0u) << lock;
    int other = open(lock.c_str(), O_RDWR | O_CREAT, 0600);
    ASSERT_GE(other, 0);
    // Plays the other copy within this process. A flock belongs to the open file and not to the
    // process, so the library's own open of the same path still runs into it. LOCK_NB makes a lock
    // that is already taken fail the test instead of hanging it.
    ASSERT_EQ(flock(other, LOCK_EX | LOCK_NB), 0);
    EXPECT_EQ(StartLibrary(), -1);
    EXPECT_NE(log_text().find("another copy"), std::string::npos) << log_text();

    // Another caption is another game.
    SetWindowCaption("some other game");
    // Succeeds while the first lock is still held, so the lock has to depend on the caption.
    EXPECT_EQ(StartLibrary(), 0);
    EndLibrary();

    SetWindowCaption(caption_.c_str());
    // Closing the one descriptor of that open file releases the lock. The file stays on disk, and
    // its mere presence must not stop the start.
    close(other);
    EXPECT_EQ(StartLibrary(), 0) << "the lock went with its holder";
    if (saved.empty()) {
        unsetenv("XDG_RUNTIME_DIR");
    } else {
        setenv("XDG_RUNTIME_DIR", saved.c_str(), 1);
    }
}

TEST_F(Start, MessageBoxWithoutADisplayAnswersItsDefaultAndSaysSo) {
    // Under the dummy driver no box can be shown; with no X display either, SDL's own X11 box
    // cannot pop up behind the test's back.
    const char* display = std::getenv("DISPLAY");
    std::string saved = display ? display : "";
    unsetenv("DISPLAY");
    EXPECT_EQ(MessageBoxA(nullptr, "フルスクリーンモードで起動しますか？", "スクリーン設定",
                          MessageBoxYesNoQuestion),
              MessageBoxAnswerYes);
    EXPECT_NE(log_text().find("スクリーン設定"), std::string::npos) << log_text();
    EXPECT_EQ(MessageBoxA(nullptr, "text", "caption", 0), 1) << "an OK box";
    if (!saved.empty()) setenv("DISPLAY", saved.c_str(), 1);
}

TEST_F(Start, LogLinesAreAppendedOneLineACall) {
    write_text("Log.txt", "earlier run\n");
    EXPECT_EQ(WriteLogLine("first"), 0);
    // The line feed and the carriage return each become a space, so one call cannot add two lines:
    // the text ends up as "second forged line " with the layer's own line end after it. The null
    // call below adds nothing, not even an empty line.
    EXPECT_EQ(WriteLogLine("second\nforged line\r"), 0);
    EXPECT_EQ(WriteLogLine(nullptr), -1);
    EXPECT_EQ(log_text(), "earlier run\nfirst\nsecond forged line \n");
}

}  // namespace

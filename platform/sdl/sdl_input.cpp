// The input word: keyboard by scancode (so the keys keep their place on any layout) and joypad 1,
// through the game-controller API where SDL knows the pad and as a raw joystick where it does not,
// as levels at the moment of the call.
#include <algorithm>
#include <vector>

#include "platform/platform.h"
#include "platform/sdl/sdl_internal.h"

namespace {

constexpr int InputKeyboard = 0x1000;
constexpr int InputPad1 = 0x0001;
// Half a deflection of the stick: a worn stick resting a little off centre does not walk.
constexpr Sint16 StickThreshold = 16384;

struct KeyBit {
    SDL_Scancode key;
    int bit;
};
constexpr KeyBit key_bits[] = {
    {SDL_SCANCODE_DOWN, PadDown},   {SDL_SCANCODE_KP_2, PadDown},
    {SDL_SCANCODE_LEFT, PadLeft},   {SDL_SCANCODE_KP_4, PadLeft},
    {SDL_SCANCODE_RIGHT, PadRight}, {SDL_SCANCODE_KP_6, PadRight},
    {SDL_SCANCODE_UP, PadUp},       {SDL_SCANCODE_KP_8, PadUp},
    {SDL_SCANCODE_Z, PadButton1},   {SDL_SCANCODE_X, PadButton2},
    {SDL_SCANCODE_C, PadButton3},
};

struct PadBit {
    SDL_GameControllerButton button;
    int bit;
};
constexpr PadBit pad_bits[] = {
    {SDL_CONTROLLER_BUTTON_DPAD_DOWN, PadDown},   {SDL_CONTROLLER_BUTTON_DPAD_LEFT, PadLeft},
    {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, PadRight}, {SDL_CONTROLLER_BUTTON_DPAD_UP, PadUp},
    {SDL_CONTROLLER_BUTTON_A, PadButton1},        {SDL_CONTROLLER_BUTTON_B, PadButton2},
    {SDL_CONTROLLER_BUTTON_X, PadButton3},
};

// A joystick SDL has no mapping for (an arcade stick, an older pad) is read by its numbers:
// axes 0 and 1 as the stick, hat 0 as the d-pad, and its first three buttons.
struct RawButton {
    int button;
    int bit;
};
constexpr RawButton raw_buttons[] = {{0, PadButton1}, {1, PadButton2}, {2, PadButton3}};
struct HatBit {
    Uint8 hat;
    int bit;
};
constexpr HatBit hat_bits[] = {
    {SDL_HAT_DOWN, PadDown}, {SDL_HAT_LEFT, PadLeft}, {SDL_HAT_RIGHT, PadRight}, {SDL_HAT_UP, PadUp}};

// An open pad: a mapped controller, or a raw joystick (controller null).
struct Pad {
    SDL_GameController* controller;
    SDL_Joystick* joystick;
};

// Keys held, kept from the events as SDL queues them, so a read sees every key event pumped so
// far and nothing depends on who drains the queue.
bool held[SDL_NUM_SCANCODES];
// Open pads in the order they came; the first is joypad 1.
std::vector<Pad> pads;

int SDLCALL watch_keys(void*, SDL_Event* event) {
    if (event->type == SDL_KEYDOWN || event->type == SDL_KEYUP) {
        SDL_Scancode key = event->key.keysym.scancode;
        if (key >= 0 && key < SDL_NUM_SCANCODES) held[key] = event->type == SDL_KEYDOWN;
    }
    return 1;
}

bool is_open(SDL_JoystickID id) {
    return std::any_of(pads.begin(), pads.end(),
                       [id](const Pad& pad) { return SDL_JoystickInstanceID(pad.joystick) == id; });
}

void open_pad(int device_index) {
    if (is_open(SDL_JoystickGetDeviceInstanceID(device_index))) return;
    Pad pad{nullptr, nullptr};
    if (SDL_IsGameController(device_index)) {
        pad.controller = SDL_GameControllerOpen(device_index);
        if (pad.controller) pad.joystick = SDL_GameControllerGetJoystick(pad.controller);
    } else {
        pad.joystick = SDL_JoystickOpen(device_index);
    }
    if (pad.joystick == nullptr) {
        sdl::log_format("cannot open joypad %d: %s", device_index, SDL_GetError());
        return;
    }
    pads.push_back(pad);
    int number = static_cast<int>(pads.size());
    if (pad.controller) {
        const char* name = SDL_GameControllerName(pad.controller);
        sdl::log_format("joypad %d: %s, read as a mapped controller", number, name ? name : "(unnamed)");
    } else {
        const char* name = SDL_JoystickName(pad.joystick);
        sdl::log_format("joypad %d: %s, read as a raw joystick (axes %d, hats %d, buttons %d)", number,
                        name ? name : "(unnamed)", SDL_JoystickNumAxes(pad.joystick),
                        SDL_JoystickNumHats(pad.joystick), SDL_JoystickNumButtons(pad.joystick));
    }
}

void close_pad(SDL_JoystickID id) {
    for (auto it = pads.begin(); it != pads.end(); ++it) {
        if (SDL_JoystickInstanceID(it->joystick) == id) {
            if (it->controller) {
                SDL_GameControllerClose(it->controller);
            } else {
                SDL_JoystickClose(it->joystick);
            }
            pads.erase(it);
            return;
        }
    }
}

// Half a deflection either way sets the direction.
int stick_bits(Sint16 x, Sint16 y) {
    int bits = 0;
    if (x <= -StickThreshold) bits |= PadLeft;
    if (x >= StickThreshold) bits |= PadRight;
    if (y <= -StickThreshold) bits |= PadUp;
    if (y >= StickThreshold) bits |= PadDown;
    return bits;
}

int controller_word(SDL_GameController* pad) {
    int bits = 0;
    for (const PadBit& p : pad_bits) {
        if (SDL_GameControllerGetButton(pad, p.button)) bits |= p.bit;
    }
    return bits | stick_bits(SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_LEFTX),
                             SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_LEFTY));
}

// Only what the joystick has is asked for: SDL notes an error for anything else.
int joystick_word(SDL_Joystick* stick) {
    int bits = 0;
    for (const RawButton& b : raw_buttons) {
        if (b.button < SDL_JoystickNumButtons(stick) && SDL_JoystickGetButton(stick, b.button)) bits |= b.bit;
    }
    if (SDL_JoystickNumHats(stick) > 0) {
        Uint8 hat = SDL_JoystickGetHat(stick, 0);
        for (const HatBit& h : hat_bits) {
            if (hat & h.hat) bits |= h.bit;
        }
    }
    int axes = SDL_JoystickNumAxes(stick);
    return bits | stick_bits(axes > 0 ? SDL_JoystickGetAxis(stick, 0) : 0, axes > 1 ? SDL_JoystickGetAxis(stick, 1) : 0);
}

int pad_word(const Pad& pad) { return pad.controller ? controller_word(pad.controller) : joystick_word(pad.joystick); }

}  // namespace

namespace sdl {

void start_input() {
    std::fill(std::begin(held), std::end(held), false);
    SDL_AddEventWatch(watch_keys, nullptr);
    for (int i = 0; i < SDL_NumJoysticks(); ++i) open_pad(i);
}

void end_input() {
    SDL_DelEventWatch(watch_keys, nullptr);
    while (!pads.empty()) close_pad(SDL_JoystickInstanceID(pads.back().joystick));
}

void handle_input_event(const SDL_Event& event) {
    // Every joystick, mapped or not, comes and goes as a joystick.
    if (event.type == SDL_JOYDEVICEADDED) open_pad(event.jdevice.which);
    if (event.type == SDL_JOYDEVICEREMOVED) close_pad(event.jdevice.which);
}

}  // namespace sdl

int GetPadInputBits(int input_type) {
    if (sdl::video.window == nullptr) return 0;
    SDL_PumpEvents();
    int bits = 0;
    if (input_type & InputKeyboard) {
        for (const KeyBit& k : key_bits) {
            if (held[k.key]) bits |= k.bit;
        }
    }
    if ((input_type & InputPad1) && !pads.empty()) bits |= pad_word(pads.front());
    return bits;
}

// The input word: keyboard by scancode (so the keys keep their place on any layout) and joypad 1
// through the game-controller API, as levels at the moment of the call.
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

// Keys held, kept from the events as SDL queues them, so a read sees every key event pumped so
// far and nothing depends on who drains the queue.
bool held[SDL_NUM_SCANCODES];
// Open controllers in the order they came; the first is joypad 1.
std::vector<SDL_GameController*> pads;

int SDLCALL watch_keys(void*, SDL_Event* event) {
    if (event->type == SDL_KEYDOWN || event->type == SDL_KEYUP) {
        SDL_Scancode key = event->key.keysym.scancode;
        if (key >= 0 && key < SDL_NUM_SCANCODES) held[key] = event->type == SDL_KEYDOWN;
    }
    return 1;
}

bool is_open(SDL_JoystickID id) {
    return std::any_of(pads.begin(), pads.end(), [id](SDL_GameController* pad) {
        return SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad)) == id;
    });
}

void open_pad(int device_index) {
    if (!SDL_IsGameController(device_index)) return;
    if (is_open(SDL_JoystickGetDeviceInstanceID(device_index))) return;
    SDL_GameController* pad = SDL_GameControllerOpen(device_index);
    if (pad == nullptr) {
        sdl::log_format("cannot open joypad %d: %s", device_index, SDL_GetError());
        return;
    }
    pads.push_back(pad);
    const char* name = SDL_GameControllerName(pad);
    sdl::log_format("joypad %d: %s", static_cast<int>(pads.size()), name ? name : "(unnamed)");
}

void close_pad(SDL_JoystickID id) {
    for (auto it = pads.begin(); it != pads.end(); ++it) {
        if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(*it)) == id) {
            SDL_GameControllerClose(*it);
            pads.erase(it);
            return;
        }
    }
}

int pad_word(SDL_GameController* pad) {
    int bits = 0;
    for (const PadBit& p : pad_bits) {
        if (SDL_GameControllerGetButton(pad, p.button)) bits |= p.bit;
    }
    Sint16 x = SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_LEFTX);
    Sint16 y = SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_LEFTY);
    if (x <= -StickThreshold) bits |= PadLeft;
    if (x >= StickThreshold) bits |= PadRight;
    if (y <= -StickThreshold) bits |= PadUp;
    if (y >= StickThreshold) bits |= PadDown;
    return bits;
}

}  // namespace

namespace sdl {

void start_input() {
    std::fill(std::begin(held), std::end(held), false);
    SDL_AddEventWatch(watch_keys, nullptr);
    for (int i = 0; i < SDL_NumJoysticks(); ++i) open_pad(i);
}

void end_input() {
    SDL_DelEventWatch(watch_keys, nullptr);
    for (SDL_GameController* pad : pads) SDL_GameControllerClose(pad);
    pads.clear();
}

void handle_input_event(const SDL_Event& event) {
    if (event.type == SDL_CONTROLLERDEVICEADDED) open_pad(event.cdevice.which);
    if (event.type == SDL_CONTROLLERDEVICEREMOVED) close_pad(event.cdevice.which);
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

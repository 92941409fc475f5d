// Joypad 1 on the real layer, with SDL's virtual joysticks of one shape (two axes, a hat, four
// buttons): one that SDL has a game-controller mapping for and one it knows nothing about, as
// with an arcade stick or an older pad.
#include "tests/platform/platform_fixture.h"

namespace {

using namespace platform_test;

class Joypad : public JoypadLibrary {
protected:
    // Plugs in a stick of that name and, when `mapping` is given, tells SDL how it maps to a
    // controller; the layer takes it up at the next ProcessMessage. Returns its instance id.
    SDL_JoystickID plug_in(const char* name, const char* mapping) {
        SDL_VirtualJoystickDesc desc{};
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_UNKNOWN;
        desc.naxes = 2;
        desc.nbuttons = 4;
        desc.nhats = 1;
        desc.name = name;
        int device = SDL_JoystickAttachVirtualEx(&desc);
        EXPECT_GE(device, 0) << SDL_GetError();
        if (mapping != nullptr) {
            // As in SDL's mapping database: the GUID without the checksum of the name (bytes 2, 3).
            SDL_JoystickGUID id = SDL_JoystickGetDeviceGUID(device);
            id.data[2] = id.data[3] = 0;
            char guid[64];
            SDL_JoystickGetGUIDString(id, guid, sizeof guid);
            EXPECT_EQ(SDL_GameControllerAddMapping((std::string(guid) + "," + name + "," + mapping).c_str()), 1)
                << SDL_GetError();
        }
        EXPECT_EQ(SDL_IsGameController(device), mapping != nullptr) << name;
        SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(device);
        devices_.push_back(id);
        return id;
    }

    void unplug(SDL_JoystickID id) {
        for (int i = 0; i < SDL_NumJoysticks(); ++i) {
            if (SDL_JoystickGetDeviceInstanceID(i) == id) SDL_JoystickDetachVirtual(i);
        }
        std::erase(devices_, id);
    }

    void TearDown() override {
        while (!devices_.empty()) unplug(devices_.back());
        JoypadLibrary::TearDown();
    }

    std::vector<SDL_JoystickID> devices_;
};

// Buttons crossed, so a bit that follows the mapping cannot be the raw button's by chance.
constexpr const char* Crossed = "a:b3,b:b2,x:b1,y:b0,leftx:a0,lefty:a1,dpup:h0.1,dpright:h0.2,dpdown:h0.4,dpleft:h0.8";

enum class Control { Axis, Hat, Button };

void set(SDL_Joystick* stick, Control control, int index, int value) {
    switch (control) {
        case Control::Axis: SDL_JoystickSetVirtualAxis(stick, index, static_cast<Sint16>(value)); break;
        case Control::Hat: SDL_JoystickSetVirtualHat(stick, index, static_cast<Uint8>(value)); break;
        case Control::Button: SDL_JoystickSetVirtualButton(stick, index, static_cast<Uint8>(value)); break;
    }
}

TEST_F(Joypad, AMappedPadIsReadByItsMappingAnUnknownOneByItsNumbers) {
    struct Case {
        const char* what;
        Control control;
        int index;
        int value;
        int raw;     // the bits of the stick SDL does not know
        int mapped;  // the bits of the same stick through the crossed mapping
    };
    const Case cases[] = {
        {"button 0", Control::Button, 0, 1, PadButton1, 0},
        {"button 1", Control::Button, 1, 1, PadButton2, PadButton3},
        {"button 2", Control::Button, 2, 1, PadButton3, PadButton2},
        {"button 3", Control::Button, 3, 1, 0, PadButton1},
        {"axis 0 full left", Control::Axis, 0, -32768, PadLeft, PadLeft},
        {"axis 0 full right", Control::Axis, 0, 32767, PadRight, PadRight},
        {"axis 1 full up", Control::Axis, 1, -32768, PadUp, PadUp},
        {"axis 1 full down", Control::Axis, 1, 32767, PadDown, PadDown},
        {"axis 0 half left", Control::Axis, 0, -16384, PadLeft, PadLeft},
        {"axis 0 just short of half left", Control::Axis, 0, -16383, 0, 0},
        {"axis 1 a worn stick at rest", Control::Axis, 1, 3000, 0, 0},
        {"hat up", Control::Hat, 0, SDL_HAT_UP, PadUp, PadUp},
        {"hat right", Control::Hat, 0, SDL_HAT_RIGHT, PadRight, PadRight},
        {"hat down", Control::Hat, 0, SDL_HAT_DOWN, PadDown, PadDown},
        {"hat left", Control::Hat, 0, SDL_HAT_LEFT, PadLeft, PadLeft},
        {"hat up and left", Control::Hat, 0, SDL_HAT_LEFTUP, PadLeft | PadUp, PadLeft | PadUp},
        {"hat down and right", Control::Hat, 0, SDL_HAT_RIGHTDOWN, PadRight | PadDown, PadRight | PadDown},
    };
    struct Pad {
        const char* name;
        const char* mapping;
        const char* log;
    };
    const Pad pads[] = {
        {"Arcade stick", nullptr, "joypad 1: Arcade stick, read as a raw joystick (axes 2, hats 1, buttons 4)"},
        {"Mapped stick", Crossed, "joypad 1: Mapped stick, read as a mapped controller"},
    };
    for (const Pad& pad : pads) {
        SDL_JoystickID id = plug_in(pad.name, pad.mapping);
        ASSERT_EQ(ProcessMessage(), 0);
        EXPECT_NE(log_text().find(pad.log), std::string::npos) << log_text();
        SDL_Joystick* stick = SDL_JoystickFromInstanceID(id);
        ASSERT_NE(stick, nullptr) << pad.name << ": the layer did not open it";
        EXPECT_EQ(GetPadInputBits(InputKeyAndPad1), 0) << pad.name << " at rest";
        for (const Case& c : cases) {
            set(stick, c.control, c.index, c.value);
            EXPECT_EQ(GetPadInputBits(InputKeyAndPad1), pad.mapping ? c.mapped : c.raw) << pad.name << ", " << c.what;
            EXPECT_EQ(GetPadInputBits(0x1000), 0) << pad.name << ", " << c.what << ": keyboard only";
            set(stick, c.control, c.index, 0);
        }
        set(stick, Control::Button, 0, 1);
        unplug(id);
        EXPECT_EQ(ProcessMessage(), 0);
        EXPECT_EQ(GetPadInputBits(InputKeyAndPad1), 0) << pad.name << " unplugged";
    }
}

TEST_F(Joypad, TheFirstPadPluggedInIsJoypad1MappedOrNot) {
    SDL_JoystickID raw = plug_in("Arcade stick", nullptr);
    SDL_JoystickID mapped = plug_in("Mapped stick", Crossed);
    ASSERT_EQ(ProcessMessage(), 0);
    EXPECT_NE(log_text().find("joypad 2: Mapped stick"), std::string::npos) << log_text();
    SDL_Joystick* first = SDL_JoystickFromInstanceID(raw);
    SDL_Joystick* second = SDL_JoystickFromInstanceID(mapped);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    SDL_JoystickSetVirtualButton(second, 3, 1);
    SDL_JoystickSetVirtualHat(first, 0, SDL_HAT_UP);
    EXPECT_EQ(GetPadInputBits(InputKeyAndPad1), PadUp) << "only joypad 1 counts";
    unplug(raw);
    ASSERT_EQ(ProcessMessage(), 0);
    EXPECT_EQ(GetPadInputBits(InputKeyAndPad1), PadButton1) << "the other pad is joypad 1 now";
}

}  // namespace

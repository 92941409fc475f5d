// The one boundary between the game and the machine: window and loop, pictures, sound, input,
// the clock and the diagnostic log. The game sees nothing else; the implementation is chosen at
// link time (platform/sdl for the real game, a recording fake for the tests).
#pragma once

#include <cstdint>

// Input word bits (keyboard combined with joypad 1).
enum : int {
    PadDown = 0x1,
    PadLeft = 0x2,
    PadRight = 0x4,
    PadUp = 0x8,
    PadButton1 = 0x10,
    PadButton2 = 0x20,
    PadButton3 = 0x40,
};

enum : int {
    InputKeyAndPad1 = 0x1001,  // GetPadInputBits: keyboard plus joypad 1
    ScreenBack = -2,           // SetDrawTarget: the back buffer
    PlayTypeBack = 1,          // PlaySoundHandle: start and return at once
    PlayTypeLoop = 3,          // PlayMusicFile: loop from the start
    BlendNone = 0,
    BlendAlpha = 1,
    MessageBoxYesNoQuestion = 0x24,
    MessageBoxAnswerYes = 6,
    MessageBoxAnswerNo = 7,
};

// Window and loop.
int SetWindowCaption(const char* caption);
int ChangeWindowMode(int windowed);
int SetScreenMode(int width, int height, int bits, int refresh_hz);
int StartLibrary();   // 0 on success, -1 on failure
int EndLibrary();
int SetDrawTarget(int target);
int ProcessMessage();  // 0 to go on; -1 once the window has been closed, and ever after
int ClearScreen();
int PresentBackScreen();
uint32_t GetMillisecondCount();
int MessageBoxA(void* owner, const char* text, const char* caption, unsigned flags);
void Sleep(uint32_t milliseconds);

// Pictures. Handles are positive; -1 is a failed load, and an invalid or released handle draws
// nothing.
int DeleteAllGraphs(int keep_setting);
int LoadGraphFile(const char* path, int flags);
// Cuts the picture into `total` cells of width x height, row by row from the top-left, into
// out[0 .. total-1]. On failure returns -1 and leaves `out` as it was.
int LoadDividedGraphFile(const char* path, int total, int columns, int rows, int width,
                         int height, int* out, int flags);
int DrawGraphAt(int x, int y, int handle, int transparent);
int DrawGraphStretched(int x1, int y1, int x2, int y2, int handle, int transparent);
int SetBlendMode(int mode, int value);

// Sound and music.
int LoadSoundFile(const char* path, int copies, int flags);
int PlaySoundHandle(int handle, int play_type, int from_start);
int PlayMusicFile(const char* path, int play_type);
int StopBackgroundMusic();
int IsMusicPlaying();

// Input: the bits held at the moment of the call (levels, no edges).
int GetPadInputBits(int input_type);

// Appends one line to the diagnostic log, "Log.txt" in the working directory.
int WriteLogLine(const char* text);

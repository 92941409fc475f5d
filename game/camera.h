// The camera rule: the player always stands at screen (300, 220) and the world moves under it.
#pragma once

// Screen position of a world coordinate: the difference from the player first, then + 300 (x) or
// + 220 (y), then truncated toward zero. A point so far off that it has no int position (or NaN)
// comes out far off screen, so drawing it shows nothing.
int screen_x(double world_x);
int screen_y(double world_y);
// Truncation toward zero of any double into an int, clamped so it is always defined.
int truncate_to_int(double value);

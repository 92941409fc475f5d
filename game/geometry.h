// Distances and angles on world coordinates.
#pragma once

constexpr double GamePi = 3.14159265358979;     // a little below the true value, on purpose
constexpr double GameTwoPi = 6.28318530717958;  // exactly twice GamePi

double distance_2d(double x1, double y1, double x2, double y2);
// Direction from the first point toward the second, counter-clockwise as seen on the screen
// (0 right, pi/2 up), in 0 .. GameTwoPi. Points are given y first.
double angle_between(double from_y, double from_x, double to_y, double to_x);
double distance_3d(double x1, double y1, double z1, double x2, double y2, double z2);
double dot_3d(double a1, double a2, double a3, double b1, double b2, double b3);

/*
 * Stateless floating-point helpers for distances, directions and dot products, used for example in
 * reach tests.
 */
#include "game/geometry.h"

#include <cmath>

double distance_2d(double x1, double y1, double x2, double y2) {
    double dx = x2 - x1;
    double dy = y2 - y1;
    return std::sqrt(dx * dx + dy * dy);
}

double angle_between(double from_y, double from_x, double to_y, double to_x) {
    // Screen y grows downward, so the target being higher makes dy positive.
    double dy = from_y - to_y;
    double dx = to_x - from_x;
    double r = std::atan2(dy, dx);
    // atan2 answers within -pi .. pi, so a negative angle gains a full turn: a target straight
    // below gives -pi/2, returned as about 4.71.
    return r < 0 ? r + GameTwoPi : r;
}

double distance_3d(double x1, double y1, double z1, double x2, double y2, double z2) {
    double dx = x2 - x1;
    double dy = y2 - y1;
    double dz = z2 - z1;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

double dot_3d(double a1, double a2, double a3, double b1, double b2, double b3) {
    return a1 * b1 + a2 * b2 + a3 * b3;
}

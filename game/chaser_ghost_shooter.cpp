#include "game/chaser_ghost_shooter.h"

#include "game/collision.h"
#include "game/enemies.h"
#include "game/fireballs.h"
#include "game/geometry.h"

namespace {

constexpr double ActorCentre = 20.0;
constexpr double PlayerAimPoint = 19.0;  // the aim is taken a pixel short of the player's centre
constexpr double FiringRange = 360.0;

// One sector of the turn: `dir` when from <= a < to, and at a == to as well when `to_included`.
// Sectors are read in order; an angle in none of them faces Down.
struct FacingSector {
    int8_t dir;
    double from, to;
    bool to_included;
};

using FacingTable = FacingSector[4];

constexpr double EighthTurn = GamePi / 4;

constexpr FacingTable chaser_sectors = {
    {Direction::Right, 7 * EighthTurn, GameTwoPi, true},
    {Direction::Right, 0, EighthTurn, false},
    {Direction::Up, EighthTurn, 3 * EighthTurn, false},
    {Direction::Left, 3 * EighthTurn, 5 * EighthTurn, false},
};

constexpr FacingTable shooter_sectors = {
    {Direction::Right, 7 * EighthTurn, GameTwoPi, false},
    {Direction::Right, 0, EighthTurn, false},
    {Direction::Up, EighthTurn, 3 * EighthTurn, false},
    {Direction::Left, 3 * EighthTurn, 5 * EighthTurn, false},
};

int8_t facing_in(const FacingTable& sectors, double angle) {
    for (const FacingSector& s : sectors) {
        if (angle >= s.from && (angle < s.to || (s.to_included && angle == s.to))) return s.dir;
    }
    return Direction::Down;
}

// `speed` pixels along the line to the player; on the player itself there is no line, so no step.
void step_toward_player(Actor* enemy) {
    if (!(enemy_distance > 0)) return;
    double k = enemy->speed / enemy_distance;
    enemy->x += (player.x - enemy->x) * k;
    enemy->y += (player.y - enemy->y) * k;
}

void walk_toward_player(Actor* enemy) {
    enemy->prev_x = enemy->x;
    enemy->prev_y = enemy->y;
    step_toward_player(enemy);
    resolve_actor_collision(enemy);
}

void turn_toward_player(Actor* enemy, const FacingTable& sectors) {
    enemy->prev_dir = enemy->dir;
    double a = angle_between(enemy->y + ActorCentre, enemy->x + ActorCentre,
                             player.y + PlayerAimPoint, player.x + PlayerAimPoint);
    enemy->dir = facing_in(sectors, a);
}

}  // namespace

int8_t chaser_facing(double angle) { return facing_in(chaser_sectors, angle); }
int8_t shooter_facing(double angle) { return facing_in(shooter_sectors, angle); }

void update_chaser(Actor* enemy) {
    if (!player_is_touchable()) return;
    if (enemy_distance > enemy->range) return;
    check_enemy_contact(enemy);
    walk_toward_player(enemy);
    turn_toward_player(enemy, chaser_sectors);
}

void update_ghost(Actor* enemy) {
    if (!player_is_touchable()) return;
    if (enemy_distance > enemy->range) return;
    check_enemy_contact(enemy);
    step_toward_player(enemy);  // straight through walls
}

void update_shooter(Actor* enemy) {
    if (!player_is_touchable()) return;
    if (enemy->state == ActorState::AwaitingShot) return;
    turn_toward_player(enemy, shooter_sectors);
    if (enemy_distance <= FiringRange) {
        if (enemy->state == ActorState::Active) spawn_fireball(enemy, enemy_distance);
        return;
    }
    if (enemy_distance <= enemy->range) walk_toward_player(enemy);
}

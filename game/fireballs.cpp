#include "game/fireballs.h"

#include <cstdint>

#include "game/assets.h"
#include "game/camera.h"
#include "game/enemies.h"
#include "game/geometry.h"
#include "game/lists.h"
#include "game/tile_map.h"
#include "platform/platform.h"

namespace {

constexpr double ShotSpeed = 9.0;
constexpr double ShotMuzzle = 8.0;  // puts the 25-pixel shot's centre on the shooter's
constexpr double ShotCentre = 12.0;
constexpr double ActorCentre = 20.0;
constexpr double PlayerReach = 15.0;
constexpr double StrikeReach = 25.0;
constexpr double FlightLimit = 360.0;
constexpr int8_t ShotFrameTicks = 5;
constexpr int8_t ShotLastFrame = 3;

constexpr double BlastMargin = 15.0;
constexpr double BlastFar = 54.0;  // right and bottom edges are exclusive: 69 pixels across
constexpr int8_t BlastFrameTicks = 5;
constexpr int8_t BlastLastFrame = 7;

struct Velocity {
    double vx, vy;
};

// Flight by a facing, for a reflected shot and for one fired with no line to the player. Any
// other value counts as Down, the facing everyone starts a stage with.
Velocity velocity_of_facing(int8_t dir) {
    static constexpr Velocity by_facing[] = {
        {0, -ShotSpeed}, {0, ShotSpeed}, {-ShotSpeed, 0}, {ShotSpeed, 0}};
    if (dir < Direction::Up || dir > Direction::Right) return by_facing[1];
    return by_facing[dir - Direction::Up];
}

double shot_distance(const Fireball* shot, const Actor* actor) {
    return distance_2d(actor->x + ActorCentre, actor->y + ActorCentre, shot->x + ShotCentre,
                       shot->y + ShotCentre);
}

// Whichever shot ends first frees a reflecting player, not only the one it reflected.
void release_player() {
    if (player.state == PlayerState::Reflecting) player.state = PlayerState::Normal;
}

// Lets the shooter fire again. A shot whose shooter has been freed has no owner to tell.
void release_owner(const Fireball* shot) {
    if (shot->owner != nullptr) shot->owner->state = ActorState::Active;
}

void end_shot(Fireball* shot) { shot->state = FireballState::Removed; }

void reflect_shot(Fireball* shot) {
    PlaySoundHandle(reflect_sound, PlayTypeBack, 1);
    player.item = ItemKind::None;
    player.state = PlayerState::Reflecting;
    shot->state = FireballState::Reflected;
    Velocity v = velocity_of_facing(player.dir);
    shot->vx = v.vx;
    shot->vy = v.vy;
}

void hit_player(Fireball* shot) {
    spawn_explosion(&player);
    PlaySoundHandle(hit_voice, PlayTypeBack, 1);
    player.state = PlayerState::Hit;
    release_owner(shot);
    end_shot(shot);
}

void defeat_owner(Fireball* shot, Actor* owner) {
    spawn_explosion(owner);
    release_player();
    if (owner->item != 0) {
        PlaySoundHandle(key_sound, PlayTypeBack, 1);
        player.item = ItemKind::DoorKey;
    }
    PlaySoundHandle(voice_by_type[owner->type], PlayTypeBack, 1);
    owner->state = ActorState::Dying;
    end_shot(shot);
}

void break_block(Fireball* shot, Actor* block) {
    spawn_explosion(block);
    release_player();
    release_owner(shot);
    PlaySoundHandle(voice_by_type[block->type], PlayTypeBack, 1);
    block->state = ActorState::Dying;
    clear_block_cell(cell_of(block->y), cell_of(block->x));
    end_shot(shot);
}

// The three tests against one listed actor; true when one of them ended the shot.
bool strike_actor(Fireball* shot, Actor* actor) {
    if (shot->state == FireballState::Reflected) {
        if (actor == shot->owner) {
            if (shot_distance(shot, actor) < StrikeReach) {
                defeat_owner(shot, actor);
                return true;
            }
        } else if (shot_distance(shot, &player) > FlightLimit) {
            release_player();
            release_owner(shot);
            end_shot(shot);
            return true;
        }
    }
    if (actor->type == ActorType::BreakableBlock && shot_distance(shot, actor) < StrikeReach) {
        break_block(shot, actor);
        return true;
    }
    return false;
}

void strike_listed_actors(Fireball* shot) {
    for (int8_t step = 0; step < enemy_count; ++step) {
        Actor* actor = enemy_cursor;
        enemy_cursor = actor->next;
        if (strike_actor(shot, actor)) break;
    }
    enemy_cursor = enemy_head;
}

void animate_shot(Fireball* shot) {
    ++shot->anim_tick;
    if (shot->anim_tick > ShotFrameTicks) {
        ++shot->anim_frame;
        shot->anim_tick = 0;
    }
    if (shot->anim_frame > ShotLastFrame) shot->anim_frame = 0;
}

void update_draw_fireball(Fireball* shot) {
    shot->x += shot->vx;
    shot->y += shot->vy;
    DrawGraphAt(screen_x(shot->x), screen_y(shot->y), fireball_images[shot->anim_frame], 1);
    animate_shot(shot);

    if (shot->state == FireballState::Hostile) {
        if (player_is_touchable() && shot_distance(shot, &player) <= PlayerReach) {
            if (player.item == ItemKind::Reflector) {
                reflect_shot(shot);  // meets no actor until the next frame
            } else {
                hit_player(shot);
            }
            return;
        }
        if (shot->owner != nullptr && shot_distance(shot, shot->owner) > FlightLimit) {
            release_owner(shot);
            end_shot(shot);
            return;
        }
    }
    strike_listed_actors(shot);
}

void draw_explosion(Explosion* blast) {
    if (blast->state != ExplosionState::Playing) return;
    DrawGraphStretched(screen_x(blast->left), screen_y(blast->top), screen_x(blast->right),
                       screen_y(blast->bottom), explosion_images[blast->anim_frame], 1);
    ++blast->anim_tick;
    if (blast->anim_tick > BlastFrameTicks) {
        ++blast->anim_frame;
        blast->anim_tick = 0;
    }
    if (blast->anim_frame > BlastLastFrame) blast->state = ExplosionState::Removed;
}

}  // namespace

void spawn_fireball(Actor* shooter, double distance) {
    // A full list makes no shot; the shooter stays Active and tries again next frame.
    Fireball* shot = push_fireball();
    if (shot == nullptr) return;
    PlaySoundHandle(fire_sound, PlayTypeBack, 1);
    shot->owner = shooter;
    shot->x = shooter->x + ShotMuzzle;
    shot->y = shooter->y + ShotMuzzle;
    if (distance > 0) {
        double k = ShotSpeed / distance;
        shot->vx = (player.x - shooter->x) * k;
        shot->vy = (player.y - shooter->y) * k;
    } else {
        // The player stands right on the shooter: no line to fly along, so it shoots ahead.
        Velocity v = velocity_of_facing(shooter->dir);
        shot->vx = v.vx;
        shot->vy = v.vy;
    }
    shot->state = FireballState::Hostile;
    shooter->state = ActorState::AwaitingShot;
}

void update_draw_fireballs() {
    walk_list(fireball_head, fireball_cursor, fireball_count, update_draw_fireball);
}

void spawn_explosion(const Actor* actor) {
    Explosion* blast = push_explosion();
    if (blast == nullptr) return;  // a full list shows no more explosions, nor sounds them
    PlaySoundHandle(explosion_sound, PlayTypeBack, 1);
    blast->left = actor->x - BlastMargin;
    blast->top = actor->y - BlastMargin;
    blast->right = actor->x + BlastFar;
    blast->bottom = actor->y + BlastFar;
    blast->state = ExplosionState::Playing;
}

void draw_explosions() {
    walk_list(explosion_head, explosion_cursor, explosion_count, draw_explosion);
}

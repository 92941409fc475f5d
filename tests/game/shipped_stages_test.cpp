// The nine stage files that ship with the game: each loads through the game's own loader, every
// object stands inside the walls, and the stage can be finished the way its rules play.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <queue>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "game/lists.h"
#include "game/main_loop.h"
#include "game/records.h"
#include "game/stage_loader.h"
#include "game/tile_map.h"
#include "tests/fake/fake_platform.h"
#include "tests/support/world.h"

namespace {

constexpr int StageCount = 9;
// Written over the map before a load: a cell still holding it was not filled by the file.
constexpr int8_t UnfilledFloor = 8;
constexpr int8_t UnfilledBlock = 3;

struct Cell {
    int row, col;
    bool operator==(const Cell&) const = default;
};

struct Enemy {
    Cell cell;
    int type, key;
    double speed, range;
    int dir;
};

struct WarpLine {
    Cell cell, dest;
    bool hidden;
};

struct ItemLine {
    Cell cell;
    int kind;
};

// One stage as the loader left it in the game's state.
struct Stage {
    Cell start{}, goal{};
    std::vector<Enemy> enemies;
    std::vector<WarpLine> warps;
    std::vector<ItemLine> items;
    TileMap map{};
    std::string file_text;
};

std::string stage_file_name(int number) {
    char name[32];
    std::snprintf(name, sizeof name, "Stage%02d.txt", number);
    return name;
}

std::filesystem::path shipped_data_dir() {
    return std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() /
           "Material" / "Data";
}

Cell cell_at(double x, double y) { return {cell_of(y), cell_of(x)}; }

// Loads the shipped file through load_stage in a scratch folder and reads back what it built.
Stage load_shipped(int number) {
    Stage stage;
    stage.file_text = read_file((shipped_data_dir() / stage_file_name(number)).string());
    EXPECT_FALSE(stage.file_text.empty()) << stage_file_name(number) << " is missing";

    reset_world();
    ScratchDir dir;
    write_file("Material/Data/" + stage_file_name(number), stage.file_text);
    std::memset(tile_map.floor, UnfilledFloor, sizeof tile_map.floor);
    std::memset(tile_map.block, UnfilledBlock, sizeof tile_map.block);
    stage_number = static_cast<int8_t>(number);
    game_running = 1;
    in_game = 1;
    load_stage();

    EXPECT_EQ(in_game, 1) << "the loader rejected the file";
    EXPECT_EQ(scene, Scene::Intro);
    EXPECT_TRUE(fake::log_lines().empty()) << fake::log_lines().front();

    stage.start = cell_at(player.x, player.y);
    stage.goal = cell_at(goal_x, goal_y);
    int listed = 0;
    for (Actor* a = enemy_head; a != nullptr; a = a->next, ++listed) {
        stage.enemies.push_back(
            {cell_at(a->x, a->y), a->type, a->item, a->speed, a->range, a->dir});
    }
    EXPECT_EQ(listed, enemy_count);
    listed = 0;
    for (Warp* w = warp_head; w != nullptr; w = w->next, ++listed) {
        stage.warps.push_back(
            {cell_at(w->x, w->y), cell_at(w->dest_x, w->dest_y), w->state == WarpState::Hidden});
    }
    EXPECT_EQ(listed, warp_count);
    listed = 0;
    for (Item* i = item_head; i != nullptr; i = i->next, ++listed) {
        stage.items.push_back({cell_at(i->x, i->y), static_cast<int8_t>(i->kind)});
    }
    EXPECT_EQ(listed, item_count);
    stage.map = tile_map;
    reset_world();
    return stage;
}

bool in_map(Cell c) { return cell_in_map(c.row, c.col); }

bool is_fixed_actor(int type) { return type >= ActorType::LockedDoor; }
bool is_arrow(int8_t floor) {
    return floor >= FloorCell::ArrowUp && floor <= FloorCell::ArrowRight;
}

// Directions in the arrow floors' order: up, down, left, right.
constexpr std::array<Cell, 4> steps = {{{-1, 0}, {1, 0}, {0, -1}, {0, 1}}};
Cell step(Cell c, int d) { return {c.row + steps[d].row, c.col + steps[d].col}; }
int opposite(int d) { return d ^ 1; }
int arrow_direction(int8_t floor) { return floor - FloorCell::ArrowUp; }

class ShippedStage : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override { stage = load_shipped(GetParam()); }

    int8_t floor(Cell c) const { return in_map(c) ? stage.map.floor[c.row][c.col] : -1; }
    int8_t block(Cell c) const { return in_map(c) ? stage.map.block[c.row][c.col] : 1; }
    bool free(Cell c) const { return block(c) == BlockCell::Free; }
    bool arrow(Cell c) const { return free(c) && is_arrow(floor(c)); }

    const Enemy* fixed_actor_at(Cell c) const {
        for (const Enemy& e : stage.enemies) {
            if (is_fixed_actor(e.type) && e.cell == c) return &e;
        }
        return nullptr;
    }
    // Free, or closed only by a door, the gate or a breakable block, which all open in play.
    bool passable(Cell c) const { return free(c) || fixed_actor_at(c) != nullptr; }
    const WarpLine* open_warp_at(Cell c) const {
        for (const WarpLine& w : stage.warps) {
            if (!w.hidden && w.cell == c) return &w;
        }
        return nullptr;
    }
    int count_enemies(int type) const {
        int n = 0;
        for (const Enemy& e : stage.enemies) n += e.type == type;
        return n;
    }
    int count_items(int kind) const {
        int n = 0;
        for (const ItemLine& i : stage.items) n += i.kind == kind;
        return n;
    }

    // Cells the player can walk to on the block layer, arrows ignored, through the cells that
    // `shut` leaves open; an open warp sends the player on to its destination.
    using Grid = std::vector<std::vector<bool>>;
    Grid walkable_from_start(const std::function<bool(Cell)>& shut) const {
        Grid seen(MapSize, std::vector<bool>(MapSize, false));
        std::queue<Cell> todo;
        auto visit = [&](Cell c) {
            if (in_map(c) && !seen[c.row][c.col]) {
                seen[c.row][c.col] = true;
                todo.push(c);
            }
        };
        visit(stage.start);
        while (!todo.empty()) {
            Cell here = todo.front();
            todo.pop();
            if (const WarpLine* w = open_warp_at(here); w != nullptr && !(here == stage.start)) {
                visit(w->dest);
                continue;
            }
            for (int d = 0; d < 4; ++d) {
                Cell next = step(here, d);
                if (passable(next) && !shut(next)) visit(next);
            }
        }
        return seen;
    }
    Grid walkable_from_start() const {
        return walkable_from_start([](Cell) { return false; });
    }

    // The arrow floors as they push: a slide carries the player to the first cell clear of
    // arrows, an arrow stepped on against its direction turns the player back, and the special
    // item lets the player walk one arrow field freely; an open warp sends the player on.
    // Places are a cell and whether the special item is held.
    static int place(Cell c, bool special) { return (c.row * MapSize + c.col) * 2 + special; }
    static constexpr int Places = MapSize * MapSize * 2;
    bool special_item_at(Cell c) const {
        for (const ItemLine& i : stage.items) {
            if (i.kind == ItemKind::Special && i.cell == c) return true;
        }
        return false;
    }
    // Where one step from a place ends, through the cells that `shut` leaves open.
    bool land(Cell from, int d, bool special, const std::function<bool(Cell)>& shut, Cell* to,
              bool* to_special) const {
        Cell next = step(from, d);
        if (!passable(next) || shut(next)) return false;
        if (const WarpLine* w = open_warp_at(next); w != nullptr) {
            *to = w->dest;
            *to_special = special || special_item_at(w->dest);
            return true;
        }
        if (special) {
            *to = next;
            // Leaving the arrows uses the item up.
            *to_special = arrow(next) || !arrow(from) || special_item_at(next);
            return true;
        }
        if (arrow(next)) {
            if (arrow_direction(floor(next)) == opposite(d)) return false;
            int guard = 0;
            while (arrow(next) && guard++ < MapSize * MapSize) {
                next = step(next, arrow_direction(floor(next)));
            }
            if (!passable(next) || shut(next)) return false;
        }
        *to = next;
        *to_special = special_item_at(next);
        return true;
    }
    // Every place the player can get to from the start, following the arrows.
    std::vector<bool> places_from_start(const std::function<bool(Cell)>& shut) const {
        std::vector<bool> seen(Places, false);
        std::queue<std::pair<Cell, bool>> todo;
        seen[place(stage.start, false)] = true;
        todo.push({stage.start, false});
        while (!todo.empty()) {
            auto [here, special] = todo.front();
            todo.pop();
            for (int d = 0; d < 4; ++d) {
                Cell to{};
                bool to_special = false;
                if (!land(here, d, special, shut, &to, &to_special)) continue;
                if (!seen[place(to, to_special)]) {
                    seen[place(to, to_special)] = true;
                    todo.push({to, to_special});
                }
            }
        }
        return seen;
    }
    // The cells of those places, with or without the item.
    Grid reachable_following_arrows(const std::function<bool(Cell)>& shut) const {
        std::vector<bool> places = places_from_start(shut);
        Grid cells(MapSize, std::vector<bool>(MapSize, false));
        for (int r = 0; r < MapSize; ++r) {
            for (int c = 0; c < MapSize; ++c) {
                cells[r][c] = places[place({r, c}, false)] || places[place({r, c}, true)];
            }
        }
        return cells;
    }

    Stage stage;
};

// Where each file ends up and what it holds, checked as the loader sees it.
TEST_P(ShippedStage, LoadsWholeWithEveryValueInItsRange) {
    // The map part is the usual layout: the file's last 80 lines, 40 cell characters each.
    std::vector<std::string> lines;
    std::istringstream text(stage.file_text);
    for (std::string line; std::getline(text, line);) lines.push_back(line);
    ASSERT_GE(lines.size(), 80u);
    EXPECT_EQ(lines.size(), 2u + 3u + stage.enemies.size() + stage.warps.size() +
                                stage.items.size() + 80u);
    for (size_t i = lines.size() - 80; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i].size(), 40u) << "line " << i + 1;
        EXPECT_EQ(lines[i].find_first_not_of("0123456789:"), std::string::npos)
            << "line " << i + 1;
    }
    for (int r = 0; r < MapSize; ++r) {
        for (int c = 0; c < MapSize; ++c) {
            int8_t f = stage.map.floor[r][c];
            int8_t b = stage.map.block[r][c];
            // 8 and 10 have no floor picture; the block layer uses 0, 1 and 2 only.
            EXPECT_TRUE(f >= 0 && f <= 9 && f != 8)
                << "floor " << int(f) << " at " << r << "," << c;
            EXPECT_TRUE(b >= 0 && b <= 2) << "block " << int(b) << " at " << r << "," << c;
        }
    }

    EXPECT_GE(stage.enemies.size(), 2u) << "a lone actor would be the last one at once";
    for (const Enemy& e : stage.enemies) {
        SCOPED_TRACE(testing::Message() << "enemy of type " << e.type << " at " << e.cell.row
                                        << "," << e.cell.col);
        ASSERT_TRUE(e.type >= 0 && e.type < ActorType::Count);
        if (e.key != 0) {
            EXPECT_LE(e.type, ActorType::Shooter) << "only enemies carry keys";
        }
        if (is_fixed_actor(e.type)) continue;
        EXPECT_GE(e.speed, 1.0);
        EXPECT_LE(e.speed, 4.0);
        switch (e.type) {
            case ActorType::PatrolHorizontal:
                EXPECT_TRUE(e.dir == Direction::Left || e.dir == Direction::Right);
                break;
            case ActorType::PatrolVertical:
                EXPECT_TRUE(e.dir == Direction::Up || e.dir == Direction::Down);
                break;
            case ActorType::Wanderer:
            case ActorType::Bouncer:
                EXPECT_TRUE(e.dir >= Direction::Random && e.dir <= Direction::Right);
                break;
            default:
                break;
        }
        if (e.type == ActorType::Wanderer || e.type == ActorType::Chaser ||
            e.type == ActorType::Ghost) {
            EXPECT_GE(e.range, 40.0) << "it would never stir";
        }
    }
    for (const ItemLine& i : stage.items) {
        EXPECT_TRUE(i.kind >= 0 && i.kind < ItemKind::Count);
        // A key from the floor goes to the special slot, where no door looks for it.
        EXPECT_NE(i.kind, ItemKind::DoorKey) << "at " << i.cell.row << "," << i.cell.col;
    }
    for (const WarpLine& w : stage.warps) {
        // Hidden warps open when exactly nine actors are left; with nine or fewer at the start
        // they open at once or never.
        if (w.hidden) {
            EXPECT_GT(stage.enemies.size(), 9u);
        }
    }
}

TEST_P(ShippedStage, IsWalledInWithEveryObjectInside) {
    for (int i = 0; i < MapSize; ++i) {
        for (Cell edge : {Cell{0, i}, Cell{MapSize - 1, i}, Cell{i, 0}, Cell{i, MapSize - 1}}) {
            EXPECT_FALSE(free(edge)) << "open map edge at " << edge.row << "," << edge.col;
        }
    }
    for (int r = 0; r < MapSize; ++r) {
        for (int c = 0; c < MapSize; ++c) {
            Cell here{r, c};
            // A drawn block that no actor stands for would look breakable and never break.
            if (block(here) == BlockCell::DrawnBlock) {
                const Enemy* actor = fixed_actor_at(here);
                EXPECT_TRUE(actor != nullptr && actor->type == ActorType::BreakableBlock)
                    << "at " << r << "," << c;
            }
            if (free(here)) {
                EXPECT_NE(floor(here), FloorCell::Transparent) << "void floor at " << r << "," << c;
            }
        }
    }

    auto inside = walkable_from_start();
    auto expect_inside = [&](Cell c, const char* what) {
        EXPECT_TRUE(in_map(c) && inside[c.row][c.col])
            << what << " at " << c.row << "," << c.col << " is outside the walls";
    };
    EXPECT_TRUE(free(stage.start) && !is_arrow(floor(stage.start)));
    expect_inside(stage.goal, "goal");
    for (const Enemy& e : stage.enemies) {
        expect_inside(e.cell, "enemy");
        if (is_fixed_actor(e.type)) {
            // Only the blocking cell under a door, gate or block stops the player.
            EXPECT_FALSE(free(e.cell)) << "type " << e.type << " at " << e.cell.row << ","
                                       << e.cell.col << " stands on a free cell";
            if (e.type == ActorType::BreakableBlock) {
                EXPECT_EQ(block(e.cell), BlockCell::DrawnBlock);
            }
        } else {
            EXPECT_TRUE(free(e.cell)) << "enemy starts inside a wall";
        }
    }
    for (const ItemLine& i : stage.items) {
        expect_inside(i.cell, "item");
        EXPECT_TRUE(free(i.cell) && !is_arrow(floor(i.cell)));
    }
    for (const WarpLine& w : stage.warps) {
        expect_inside(w.cell, "warp");
        expect_inside(w.dest, "warp destination");
        // A slide carried through a warp goes on at the far side; keep warps off the arrows.
        EXPECT_TRUE(free(w.cell) && !is_arrow(floor(w.cell)));
        EXPECT_TRUE(free(w.dest) && !is_arrow(floor(w.dest)));
        for (const WarpLine& other : stage.warps) {
            EXPECT_FALSE(w.dest == other.cell) << "a destination on a warp sends the player on";
        }
    }
}

// Walking into the wall beyond the goal stops the player exactly on the goal's corner.
TEST_P(ShippedStage, GoalIsADeadEndBehindTheGate) {
    ASSERT_TRUE(free(stage.goal));
    EXPECT_FALSE(is_arrow(floor(stage.goal)));
    int ways_in = 0;
    for (int d = 0; d < 4; ++d) ways_in += passable(step(stage.goal, d));
    EXPECT_EQ(ways_in, 1);

    EXPECT_EQ(count_enemies(ActorType::SealGate), 1);
    auto with_gate = walkable_from_start();
    EXPECT_TRUE(with_gate[stage.goal.row][stage.goal.col]);
    auto gate_shut = walkable_from_start([&](Cell c) {
        const Enemy* actor = fixed_actor_at(c);
        return actor != nullptr && actor->type == ActorType::SealGate;
    });
    EXPECT_FALSE(gate_shut[stage.goal.row][stage.goal.col]) << "the goal is not behind the gate";
}

// The gate opens only once every other actor is gone, so each must be beatable.
TEST_P(ShippedStage, EveryActorCanBeBeatenWithWhatTheStageHolds) {
    for (int type = ActorType::PatrolHorizontal; type <= ActorType::Ghost; ++type) {
        EXPECT_GE(count_items(type), count_enemies(type)) << "weapons for type " << type;
    }
    EXPECT_GE(count_items(ItemKind::Reflector), count_enemies(ActorType::Shooter));
    if (count_enemies(ActorType::BreakableBlock) > 0) {
        EXPECT_GT(count_enemies(ActorType::Shooter), 0) << "only fireballs break blocks";
    }

    auto reach = reachable_following_arrows([](Cell) { return false; });
    for (const Enemy& e : stage.enemies) {
        EXPECT_TRUE(reach[e.cell.row][e.cell.col])
            << "type " << e.type << " at " << e.cell.row << "," << e.cell.col;
    }
    for (const ItemLine& i : stage.items) EXPECT_TRUE(reach[i.cell.row][i.cell.col]);

    // Any key opens any door, and the held slot carries one key at a time: whichever door the
    // player spends each key on, the keys left must still reach the doors left.
    std::vector<const Enemy*> doors, carriers;
    for (const Enemy& e : stage.enemies) {
        if (e.type == ActorType::LockedDoor) doors.push_back(&e);
        if (e.key != 0) carriers.push_back(&e);
    }
    ASSERT_LE(doors.size(), 16u);
    ASSERT_LE(carriers.size(), 16u);
    struct Keys {
        uint32_t open, taken;
        bool in_hand;
        bool operator<(const Keys& o) const {
            return std::tie(open, taken, in_hand) < std::tie(o.open, o.taken, o.in_hand);
        }
    };
    const uint32_t all_open = (1u << doors.size()) - 1;
    std::set<Keys> seen_states{{0, 0, false}};
    std::vector<Keys> todo{{0, 0, false}};
    while (!todo.empty()) {
        Keys now = todo.back();
        todo.pop_back();
        auto reach_now = reachable_following_arrows([&](Cell c) {
            for (size_t i = 0; i < doors.size(); ++i) {
                if (!(now.open >> i & 1) && doors[i]->cell == c) return true;
            }
            return false;
        });
        std::vector<Keys> next;
        for (size_t i = 0; i < carriers.size() && !now.in_hand; ++i) {
            Cell at = carriers[i]->cell;
            if (!(now.taken >> i & 1) && reach_now[at.row][at.col]) {
                next.push_back({now.open, now.taken | 1u << i, true});
            }
        }
        for (size_t i = 0; i < doors.size() && now.in_hand; ++i) {
            if (now.open >> i & 1) continue;
            for (int d = 0; d < 4; ++d) {
                Cell n = step(doors[i]->cell, d);
                if (in_map(n) && reach_now[n.row][n.col]) {
                    next.push_back({now.open | 1u << i, now.taken, false});
                    break;
                }
            }
        }
        if (next.empty() && now.open != all_open) {
            std::ostringstream shut;
            for (size_t i = 0; i < doors.size(); ++i) {
                if (now.open >> i & 1) continue;
                shut << " " << doors[i]->cell.row << "," << doors[i]->cell.col;
            }
            ADD_FAILURE() << "keys spent in some order leave doors shut for good:" << shut.str();
            return;
        }
        for (const Keys& k : next) {
            if (seen_states.insert(k).second) todo.push_back(k);
        }
    }
}

// A slide only ends on a cell clear of arrows; one pushed against a wall would never end, and
// the keys do nothing while it lasts.
TEST_P(ShippedStage, NoArrowSlideRunsIntoAWall) {
    for (int r = 0; r < MapSize; ++r) {
        for (int c = 0; c < MapSize; ++c) {
            Cell here{r, c};
            if (!is_arrow(floor(here))) continue;
            SCOPED_TRACE(testing::Message() << "arrow at " << r << "," << c);
            ASSERT_TRUE(free(here));
            int d = arrow_direction(floor(here));
            Cell ahead = step(here, d);
            EXPECT_TRUE(free(ahead));
            if (is_arrow(floor(ahead))) {
                EXPECT_EQ(arrow_direction(floor(ahead)), d);
            }
            // The slide watches one corner of the box: the top-left one going up or left, the
            // bottom-left one going down, the top-right one going right. While it is on this
            // arrow the box may also overlap the cell below it (left, right) or to its right
            // (up, down), and that cell's way ahead must be open too.
            Cell beside = d <= 1 ? step(here, 3) : step(here, 1);
            if (free(beside)) {
                EXPECT_TRUE(free(step(beside, d))) << "beside it";
            }
        }
    }
}

// Every place the arrows can carry the player to must still lead to the goal, or the player would
// be stuck there.
TEST_P(ShippedStage, ArrowsNeverLeadWhereTheGoalCannotBeReached) {
    auto open = [](Cell) { return false; };
    std::vector<std::vector<int>> back(Places);
    for (int r = 0; r < MapSize; ++r) {
        for (int c = 0; c < MapSize; ++c) {
            Cell here{r, c};
            if (!passable(here)) continue;
            for (bool special : {false, true}) {
                for (int d = 0; d < 4; ++d) {
                    Cell to{};
                    bool to_special = false;
                    if (land(here, d, special, open, &to, &to_special)) {
                        back[place(to, to_special)].push_back(place(here, special));
                    }
                }
            }
        }
    }
    std::vector<bool> finishes(Places, false);
    std::queue<int> todo;
    for (bool special : {false, true}) {
        finishes[place(stage.goal, special)] = true;
        todo.push(place(stage.goal, special));
    }
    while (!todo.empty()) {
        int p = todo.front();
        todo.pop();
        for (int before : back[p]) {
            if (!finishes[before]) {
                finishes[before] = true;
                todo.push(before);
            }
        }
    }

    ASSERT_TRUE(finishes[place(stage.start, false)]) << "the goal cannot be reached from the start";
    std::vector<bool> reached = places_from_start(open);
    std::vector<std::string> stuck;
    for (int p = 0; p < Places; ++p) {
        if (reached[p] && !finishes[p]) {
            int cell = p / 2;
            stuck.push_back(std::to_string(cell / MapSize) + "," + std::to_string(cell % MapSize) +
                            (p % 2 ? " with" : " without") + " the special item");
        }
    }
    EXPECT_TRUE(stuck.empty()) << stuck.size() << " places lead nowhere, the first at "
                               << (stuck.empty() ? "" : stuck.front());
}

// Patrols and bouncers run only along lines the walls fix: a patrol along its own row or column
// between the cells that turn it, a bouncer straight from wall to wall, turning only where it
// was stopped. Setting the player down on such a line, at the start or out of a warp, could
// kill it before it can move.
TEST_P(ShippedStage, ThePlayerIsNeverSetDownInTheWayOfARunner) {
    std::vector<std::vector<bool>> run(MapSize, std::vector<bool>(MapSize, false));
    auto mark = [&](Cell c) { run[c.row][c.col] = true; };
    // The stretch from a cell to where the runner is stopped going one way.
    auto run_until_stopped = [&](Cell from, int d, int8_t turning_arrow) {
        Cell at = from;
        for (Cell next = step(at, d); passable(next) && floor(next) != turning_arrow;
             next = step(at, d)) {
            at = next;
            mark(at);
        }
        return at;
    };
    // The arrow that turns a patrol going each way: it points back against the motion.
    constexpr std::array<int8_t, 4> turning = {FloorCell::ArrowDown, FloorCell::ArrowUp,
                                               FloorCell::ArrowRight, FloorCell::ArrowLeft};
    for (const Enemy& e : stage.enemies) {
        if (e.type == ActorType::PatrolHorizontal || e.type == ActorType::PatrolVertical) {
            mark(e.cell);
            int first = e.type == ActorType::PatrolHorizontal ? 2 : 0;
            for (int d = first; d < first + 2; ++d) run_until_stopped(e.cell, d, turning[d]);
        } else if (e.type == ActorType::Bouncer) {
            std::vector<std::vector<bool>> stop(MapSize, std::vector<bool>(MapSize, false));
            std::queue<Cell> todo;
            stop[e.cell.row][e.cell.col] = true;
            todo.push(e.cell);
            mark(e.cell);
            while (!todo.empty()) {
                Cell here = todo.front();
                todo.pop();
                for (int d = 0; d < 4; ++d) {
                    Cell end = run_until_stopped(here, d, -1);
                    if (!stop[end.row][end.col]) {
                        stop[end.row][end.col] = true;
                        todo.push(end);
                    }
                }
            }
        }
    }
    EXPECT_FALSE(run[stage.start.row][stage.start.col]) << "the start";
    for (const WarpLine& w : stage.warps) {
        EXPECT_FALSE(run[w.dest.row][w.dest.col])
            << "the destination " << w.dest.row << "," << w.dest.col;
    }
}

// Across the nine stages every rule of the map comes up somewhere: each arrow direction, each
// enemy kind, each item kind that a stage may hold, and both kinds of warp.
TEST(ShippedStages, TogetherHoldEveryArrowEnemyItemAndWarpKind) {
    std::set<int> arrows, enemies, items, warps;
    for (int number = 1; number <= StageCount; ++number) {
        Stage stage = load_shipped(number);
        for (int r = 0; r < MapSize; ++r) {
            for (int c = 0; c < MapSize; ++c) {
                int8_t f = stage.map.floor[r][c];
                if (is_arrow(f) && stage.map.block[r][c] == BlockCell::Free) arrows.insert(f);
            }
        }
        for (const Enemy& e : stage.enemies) enemies.insert(e.type);
        for (const ItemLine& i : stage.items) items.insert(i.kind);
        for (const WarpLine& w : stage.warps) warps.insert(w.hidden);
    }
    EXPECT_EQ(arrows, (std::set<int>{FloorCell::ArrowUp, FloorCell::ArrowDown, FloorCell::ArrowLeft,
                                     FloorCell::ArrowRight}));
    EXPECT_EQ(enemies, (std::set<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
    // The key is never on the floor: it comes from an enemy that carries it.
    EXPECT_EQ(items, (std::set<int>{0, 1, 2, 3, 4, 5, 6, ItemKind::Special}));
    EXPECT_EQ(warps, (std::set<int>{false, true})) << "shown and hidden";
}

INSTANTIATE_TEST_SUITE_P(EachStage, ShippedStage, ::testing::Range(1, StageCount + 1),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return stage_file_name(info.param).substr(0, 7);
                         });

}  // namespace

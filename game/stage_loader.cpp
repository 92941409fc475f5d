/*
 * Loads the current stage in two phases. The text file is first parsed and checked into a static
 * staging record, number lines first, by tables that fix their order, then two map layers as
 * single characters. Once the file has been read without an error, the build phase frees the old
 * lists and fills the player, goal, enemies, warps, items and map from that record. A file that
 * cannot be opened, read or accepted leaves all of those as they were, logs one message and ends
 * the attempt through the scene flags.
 */
#include "game/stage_loader.h"

#include <cstdio>

#include "game/assets.h"
#include "game/lists.h"
#include "game/main_loop.h"
#include "game/map_view.h"
#include "game/records.h"
#include "game/scenes.h"
#include "game/text_scan.h"
#include "game/tile_map.h"
#include "platform/platform.h"

double goal_x;
double goal_y;

namespace {

constexpr char StageFolder[] = "./Material/Data/";
// Two layers of 40 by 40 cells make 3200, the floor layer first and the block layer after it.
constexpr int MapCells = 2 * MapSize * MapSize;
// The enemy line is the longest. A layout with more fields than this would make read_line write
// past the arrays of StagedLine.
constexpr int MostFields = 7;

// What a value of the file must be for the game to use it.
namespace Check {
constexpr int8_t Any = 0;
constexpr int8_t Cell = 1;       // a column or row of the map, after the 8-bit reduction
constexpr int8_t EnemyType = 2;  // indexes the tables by type, after the 8-bit reduction
constexpr int8_t ItemKind = 3;   // its users read the low 8 bits
constexpr int8_t Count = 4;      // a list holds at most 127 nodes
}  // namespace Check

// One number of a line. The name goes into messages alone; `real` picks both the scanner and the
// array of StagedLine that takes the value.
struct Field {
    const char* name;
    bool real;  // "%lf" rather than "%d"
    int8_t check;
};

// The count must equal the length of the table behind `fields`, because read_line walks the table
// by it.
struct LineLayout {
    const char* noun;
    int field_count;
    const Field* fields;
};

const Field position_fields[] = {{"column", false, Check::Cell}, {"row", false, Check::Cell}};
const Field count_fields[] = {{"count", false, Check::Count}};
// A field's place here is the index build_enemies reads it by: type is whole[0], speed real[4],
// direction whole[6]. Reordering the table means changing those indices too.
const Field enemy_fields[] = {
    {"type", false, Check::EnemyType}, {"column", false, Check::Cell},
    {"row", false, Check::Cell},       {"key flag", false, Check::Any},
    {"speed", true, Check::Any},       {"range", true, Check::Any},
    {"direction", false, Check::Any},
};
const Field warp_fields[] = {
    {"kind", false, Check::Any},
    {"column", false, Check::Cell},
    {"row", false, Check::Cell},
    {"destination column", false, Check::Cell},
    {"destination row", false, Check::Cell},
};
const Field item_fields[] = {
    {"kind", false, Check::ItemKind}, {"column", false, Check::Cell}, {"row", false, Check::Cell}};

const LineLayout start_line = {"player start", 2, position_fields};
const LineLayout goal_line = {"goal", 2, position_fields};
const LineLayout enemy_count_line = {"enemy", 1, count_fields};
const LineLayout warp_count_line = {"warp", 1, count_fields};
const LineLayout item_count_line = {"item", 1, count_fields};
const LineLayout enemy_line = {"enemy", 7, enemy_fields};
const LineLayout warp_line = {"warp", 5, warp_fields};
const LineLayout item_line = {"item", 3, item_fields};

// Both arrays share the field's index, so each field fills one slot and leaves its twin unwritten:
// an enemy's speed is in real[4], and whole[4] holds nothing of use.
struct StagedLine {
    int32_t whole[MostFields];
    double real[MostFields];
};

// The whole file as read, before any of it reaches the game: a rejected file leaves nothing.
struct StagedStage {
    StagedLine start, goal;
    StagedLine enemy_count, warp_count, item_count;
    StagedLine enemies[ListCapacity];
    StagedLine warps[ListCapacity];
    StagedLine items[ListCapacity];
    int8_t cells[MapCells];
    int cell_count;
};

// Static and reused by each load, so old values stay behind in it. The three list counts and
// cell_count mark how much belongs to the current file.
StagedStage staged;

struct StageReading {
    TextReader reader;
    const char* file_name;
    char message[192];
};

// Keeps the low 8 bits as a signed value: 259 becomes 3, and 200 becomes -56.
int8_t low_byte(int32_t value) { return static_cast<int8_t>(value); }
double cell_pixels(int32_t value) { return low_byte(value) * static_cast<double>(CellPixels); }

// Returns false so that a check can report and reject in a single return statement.
bool fail(StageReading* reading, int line, const char* text) {
    std::snprintf(reading->message, sizeof reading->message, "%s line %d: %s",
                  reading->file_name, line, text);
    return false;
}

// "the speed of enemy 3 of 5", or "the goal row" outside the repeated lines.
void name_value(char* out, size_t room, const LineLayout& layout, const Field& field, int number,
                int count) {
    // Zero marks a line outside the repeated ones. A repeated line cannot have it, as read_lines
    // runs no pass for a count of 0.
    if (count == 0) {
        std::snprintf(out, room, "the %s %s", layout.noun, field.name);
    } else {
        std::snprintf(out, room, "the %s of %s %d of %d", field.name, layout.noun, number, count);
    }
}

// Judges a cell, type or item kind by its low byte, the form the game will use: column 258 passes
// as 2, while 200 fails as -56. The message quotes the reader's token, which still holds this
// value because nothing has been scanned since.
bool check_value(StageReading* reading, const LineLayout& layout, const Field& field,
                 int32_t value, int line) {
    const char* bounds = nullptr;
    switch (field.check) {
        case Check::Cell:
            if (low_byte(value) < 0 || low_byte(value) >= MapSize) bounds = "a cell 0 to 39";
            break;
        case Check::EnemyType:
            if (low_byte(value) < 0 || low_byte(value) >= ActorType::Count) bounds = "0 to 9";
            break;
        case Check::ItemKind:
            if (low_byte(value) < 0 || low_byte(value) >= ItemKind::Count) bounds = "0 to 8";
            break;
        case Check::Count:
            // Compared whole, unlike the cases above, because the loops run by the whole number.
            // Reduced to a byte, 256 would pass as 0 and then drive 256 passes over arrays of 127
            // lines.
            if (value < 0 || value > ListCapacity) bounds = "0 to 127";
            break;
        default:
            break;
    }
    if (bounds == nullptr) return true;
    char text[128];
    std::snprintf(text, sizeof text, "%s %s %s is not %s", layout.noun, field.name,
                  reading->reader.token, bounds);
    return fail(reading, line, text);
}

// One line of the file's layout; `number` counts the repeated lines from 1 (0 for the others).
bool read_line(StageReading* reading, const LineLayout& layout, int number, int count,
               StagedLine* out) {
    for (int f = 0; f < layout.field_count; ++f) {
        const Field& field = layout.fields[f];
        // Space is skipped before the line number is taken, so that a message names the line the
        // value stands on and not the one where the previous value ended.
        skip_space(&reading->reader);
        int line = reading->reader.line;
        int8_t result = field.real ? scan_double(&reading->reader, &out->real[f])
                                   : scan_int(&reading->reader, &out->whole[f]);
        if (result != ScanResult::Ok) {
            char what[96];
            name_value(what, sizeof what, layout, field, number, count);
            char text[160];
            if (result == ScanResult::End) {
                std::snprintf(text, sizeof text, "the file ends before %s", what);
            } else if (result == ScanResult::OutOfRange) {
                std::snprintf(text, sizeof text, "%s is out of range: \"%s\"", what,
                              reading->reader.token);
            } else {
                std::snprintf(text, sizeof text, "%s is not a number: \"%s\"", what,
                              reading->reader.token);
            }
            return fail(reading, line, text);
        }
        // Reached only after a good scan, so whole[f] is fresh here. Real values have no range
        // check.
        if (!field.real && !check_value(reading, layout, field, out->whole[f], line)) return false;
    }
    return true;
}

// Reads a count and then that many lines. The count's own check keeps it within ListCapacity, the
// size of the staging arrays, so lines[i] stays inside; a count of 0 reads nothing more.
bool read_lines(StageReading* reading, const LineLayout& count_layout, const LineLayout& layout,
                StagedLine* count_line, StagedLine* lines) {
    if (!read_line(reading, count_layout, 0, 0, count_line)) return false;
    int count = count_line->whole[0];
    for (int i = 0; i < count; ++i) {
        if (!read_line(reading, layout, i + 1, count, &lines[i])) return false;
    }
    return true;
}

// Cell characters are "0" to ":"; everything else between them counts for nothing.
void read_map_part(TextReader* reader) {
    // Without this reset a second load would find the count left by the first and, after a full
    // map, read no cells.
    staged.cell_count = 0;
    int c;
    // Characters past the 3200th cell would land outside the map: the file ends there for us.
    while (staged.cell_count < MapCells && (c = next_char(reader)) != EOF) {
        // '0' gives 0, '9' gives 9, and ':', the character after '9', gives 10.
        if (c >= '0' && c <= ':') staged.cells[staged.cell_count++] = static_cast<int8_t>(c - '0');
    }
}

// The && chain fixes the order of the sections and stops at the first bad line, so its message is
// the one kept.
bool read_stage_file(StageReading* reading) {
    return read_line(reading, start_line, 0, 0, &staged.start) &&
           read_line(reading, goal_line, 0, 0, &staged.goal) &&
           read_lines(reading, enemy_count_line, enemy_line, &staged.enemy_count,
                      staged.enemies) &&
           read_lines(reading, warp_count_line, warp_line, &staged.warp_count, staged.warps) &&
           read_lines(reading, item_count_line, item_line, &staged.item_count, staged.items);
}

// As after the quit button: the title menu opens and nothing of the attempt starts.
void abandon_attempt(const char* message) {
    WriteLogLine(message);
    retry_pending = 0;
    game_running = 1;
    in_game = 0;
    scene = Scene::Ended;
}

void reset_player() {
    player.x = cell_pixels(staged.start.whole[0]);
    player.y = cell_pixels(staged.start.whole[1]);
    player.item = ItemKind::None;
    player.special_item = ItemKind::None;
    player.vx = 0.0;
    player.vy = 0.0;
    player.state = PlayerState::Normal;
    player.slide = SlideState::None;
    player.dir = Direction::Down;
    // Must differ from dir: the first drawing then sees a turn, restarts the animation and sets
    // the picture base from the facing.
    player.prev_dir = Direction::Up;
    player.anim_base = 2;  // the first Down picture
    player.anim_tick = 0;
    player.anim_frame = 0;
    player.fade_count = 0;
}

void build_enemies() {
    enemy_count = 0;
    for (int i = 0; i < staged.enemy_count.whole[0]; ++i) {
        Actor* actor = push_enemy();
        if (actor == nullptr) break;  // out of memory: the count still matches the nodes
        const StagedLine& line = staged.enemies[i];
        actor->type = low_byte(line.whole[0]);
        actor->x = cell_pixels(line.whole[1]);
        actor->y = cell_pixels(line.whole[2]);
        actor->item = low_byte(line.whole[3]);
        actor->speed = line.real[4];
        actor->range = line.real[5];
        actor->dir = low_byte(line.whole[6]);
        actor->state = ActorState::Active;
        actor->slide = 0;
        actor->anim_base = 0;
        actor->anim_tick = 0;
        actor->anim_frame = 0;
        actor->fade_count = 0;
        // Matches no direction, so the first four-way drawing takes its facing from dir.
        actor->prev_dir = 0;
    }
}

void build_warps() {
    warp_count = 0;
    for (int i = 0; i < staged.warp_count.whole[0]; ++i) {
        Warp* warp = push_warp();
        if (warp == nullptr) break;
        const StagedLine& line = staged.warps[i];
        warp->kind = line.whole[0];
        warp->x = cell_pixels(line.whole[1]);
        warp->y = cell_pixels(line.whole[2]);
        warp->dest_x = cell_pixels(line.whole[3]);
        warp->dest_y = cell_pixels(line.whole[4]);
        // A kind of 256 counts as 0 too. The other kinds start hidden and leave their animation
        // fields unset here.
        if (low_byte(warp->kind) == 0) {
            warp->state = WarpState::Active;
            warp->anim_frame = 0;
            warp->anim_tick = 0;
        } else {
            warp->state = WarpState::Hidden;
        }
    }
}

void build_items() {
    item_count = 0;
    for (int i = 0; i < staged.item_count.whole[0]; ++i) {
        Item* item = push_item();
        if (item == nullptr) break;
        const StagedLine& line = staged.items[i];
        item->kind = line.whole[0];
        item->x = cell_pixels(line.whole[1]);
        item->y = cell_pixels(line.whole[2]);
        item->state = ItemState::Lying;
    }
}

// Cells the file does not reach keep what the stage before left there.
void fill_map() {
    constexpr int LayerCells = MapSize * MapSize;
    for (int k = 0; k < staged.cell_count; ++k) {
        // Cell 1725 is in the block layer: 1725 % 1600 = 125, and 125 / 40 = row 3. The column is
        // 1725 % 40 = 5; it needs no layer step because 1600 is a multiple of 40.
        int row = k % LayerCells / MapSize;
        int column = k % MapSize;
        int8_t(&layer)[MapSize][MapSize] = k < LayerCells ? tile_map.floor : tile_map.block;
        layer[row][column] = staged.cells[k];
    }
}

void build_stage() {
    // Has to come before the build steps: they push new nodes and restart the counts, and a later
    // call would free the new stage's nodes.
    free_all_lists();
    reset_player();
    goal_x = cell_pixels(staged.goal.whole[0]);
    goal_y = cell_pixels(staged.goal.whole[1]);
    build_enemies();
    fireball_count = 0;
    explosion_count = 0;
    build_warps();
    build_items();
    fill_map();

    // An area's first stage reloads, except on a retry; a continued stage always does.
    int place_in_area = (stage_number - 1) % 3;
    if ((place_in_area == 0 && retry_pending == 0) || force_image_reload != 0) {
        // Cleared so that one request causes one reload; otherwise each later stage and retry
        // would load the images again.
        force_image_reload = 0;
        load_stage_images();
    }

    bg_offset_x = 0.0;
    bg_offset_y = 0.0;
    bg_frame = 0;
    bg_tick = 0;
    scene = Scene::Intro;
    intro_timer = 0;
    // The picture slides in by 8 a frame: 80 frames bring it from -640 to 0, and from the next
    // frame on a button press is taken.
    clear_picture_x = -640;
}

void stage_file_path(int stage, char* out, size_t room) {
    // Stage 3 gives "./Material/Data/Stage03.txt"; from 10 on no zero is put in front.
    std::snprintf(out, room, "%sStage%s%d.txt", StageFolder, stage < 10 ? "0" : "", stage);
}

}  // namespace

void load_stage() {
    char path[64];
    stage_file_path(stage_number, path, sizeof path);
    StageReading reading;
    // sizeof counts the closing zero of StageFolder, hence the - 1. The name points into `path`,
    // which must therefore live as long as `reading`.
    reading.file_name = path + sizeof StageFolder - 1;  // the log names the file alone
    reading.message[0] = '\0';

    FILE* file = std::fopen(path, "rb");
    if (file == nullptr) {
        std::snprintf(reading.message, sizeof reading.message, "%s cannot be opened",
                      reading.file_name);
        abandon_attempt(reading.message);
        return;
    }
    start_reader(&reading.reader, file, true);
    bool complete = read_stage_file(&reading);
    // Goes on with the same reader, right behind the last item line. A map with too few cells is
    // not rejected; fill_map copies as many as were read.
    if (complete) read_map_part(&reading.reader);
    // To the reader a failed read can look like the end of the file. Asking here, before fclose,
    // keeps a map cut short by an error from being built, and lets the message below replace a
    // misleading one about a missing value.
    bool read_error = std::ferror(file) != 0;
    std::fclose(file);
    if (read_error) {
        std::snprintf(reading.message, sizeof reading.message, "%s cannot be read",
                      reading.file_name);
    }
    if (read_error || !complete) {
        abandon_attempt(reading.message);
        return;
    }
    // From here on nothing can reject the file, so the old stage may be given up.
    build_stage();
}

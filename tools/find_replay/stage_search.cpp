/*
 * Looks for a run of input words that clears the loaded stage by playing the game itself and
 * restoring snapshots. For each frame run() takes a snapshot, asks choose() for a word and plays
 * it; a -1 sends it back to an earlier frame with one more word banned. choose() brings the
 * movement graph up to date, has plan() set the target and its distances, then tries words in
 * order of cost. The look-ahead steers by the same target and distances, so plan() must come
 * first. The game state is shared by all of this, so a trial has to put it back.
 */
#include "tools/find_replay/stage_search.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <set>

#include "game/lists.h"
#include "game/main_loop.h"
#include "game/records.h"
#include "game/scenes.h"
#include "game/stage_loader.h"
#include "platform/platform.h"
#include "tools/find_replay/game_snapshot.h"
#include "tools/find_replay/move_graph.h"
#include "tools/find_replay/search_input.h"

namespace {

constexpr int LookAheadFrames = 14;
// Places without the carry state: 320 * 320 = 102400. A graph node divided by CarryStates gives
// such a place.
constexpr int LatticeCells = LatticeSize * LatticeSize;
constexpr double PickUpReach = 20.0;
constexpr double TouchReach = 20.0;  // inside the 25 of a touch, wherever the enemy steps next
constexpr double ShotLine = 320.0;   // inside the 360 within which a shooter fires
constexpr int StuckFrames = 1500;    // frames without progress before the search turns back
// Frames taken back at the first failures; run() doubles it as the failures add up.
constexpr int FirstBacktrack = 8;

// A hit counts as lost at once, without waiting for the Dead state, so a trial stops at the first
// frame that shows it.
bool lost() {
    return player.state == PlayerState::Hit || player.state == PlayerState::Dead ||
           scene == Scene::GameOver || retry_pending != 0;
}

void play_frame(int word) {
    set_search_word(word);
    run_frame();
}

// Rounds to the nearest lattice place and gives -1 off the map. For example (212, 40) gives ix 42
// and iy 8, so 8 * 320 + 42 = 2602.
int lattice_of(double x, double y) {
    int ix = static_cast<int>(std::lround(x / LatticeStep));
    int iy = static_cast<int>(std::lround(y / LatticeStep));
    if (ix < 0 || iy < 0 || ix >= LatticeSize || iy >= LatticeSize) return -1;
    return iy * LatticeSize + ix;
}

// Goes by the longer axis, and by the horizontal one on a tie. y grows downwards, so a positive dy
// means PadDown.
int word_toward(double dx, double dy) {
    if (std::fabs(dx) >= std::fabs(dy)) return dx > 0 ? PadRight : PadLeft;
    return dy > 0 ? PadDown : PadUp;
}

// What to walk to next: lattice places that count as there, the input to press on arriving
// (0 for none), and places to keep off on the way (items that would take the held slot).
struct Target {
    std::string what;
    std::vector<uint8_t> here = std::vector<uint8_t>(LatticeCells, 0);
    std::vector<int8_t> press = std::vector<int8_t>(LatticeCells, 0);
    std::vector<uint8_t> avoid = std::vector<uint8_t>(LatticeCells, 0);
    bool any = false;

    // Walks the square around the point in lattice steps and keeps the places inside the circle.
    // With reach 0 both loops run once and mark the one place nearest to the point.
    void mark(double x, double y, double reach, int word) {
        for (double dy = -reach; dy <= reach; dy += LatticeStep) {
            for (double dx = -reach; dx <= reach; dx += LatticeStep) {
                // With a reach of 20 the limit is 400: an offset of (10, 15) gives 325 and is in,
                // (15, 15) gives 450 and is out.
                if (dx * dx + dy * dy > reach * reach) continue;
                int at = lattice_of(x + dx, y + dy);
                if (at < 0) continue;
                here[at] = 1;
                // The word is kept in a signed byte, so it must lie within -128 to 127. Where two
                // marks overlap the later word stands.
                press[at] = static_cast<int8_t>(word);
                any = true;
            }
        }
    }
    // Sets avoid only and leaves any alone, so places to keep off do not make an otherwise empty
    // target count as filled.
    void keep_off(double x, double y) {
        for (double dy = -PickUpReach; dy <= PickUpReach; dy += LatticeStep) {
            for (double dx = -PickUpReach; dx <= PickUpReach; dx += LatticeStep) {
                if (dx * dx + dy * dy > PickUpReach * PickUpReach) continue;
                int at = lattice_of(x + dx, y + dy);
                if (at >= 0) avoid[at] = 1;
            }
        }
    }
    // Folds each place into one hash, so that aim_at() can tell whether its distances still belong
    // to the same target without keeping a second copy of the maps.
    uint64_t signature() const {
        uint64_t h = 1469598103934665603ull;
        for (int i = 0; i < LatticeCells; ++i) {
            // here takes bit 0, avoid bit 1 and press the bits above them, so a bare goal place
            // adds 1 and a place to keep off adds 2.
            h ^= static_cast<uint64_t>(here[i] | avoid[i] << 1) + static_cast<uint64_t>(press[i] << 2);
            h *= 1099511628211ull;
        }
        return h;
    }
};

bool standing(const Actor* a) {
    return a->state == ActorState::Active || a->state == ActorState::AwaitingShot;
}

// Flush beside a door or the gate on each side, facing it.
void mark_flush(Target* t, const Actor* a) {
    // One cell is 40 pixels, so these are the four places whose cell touches the actor's. Below it
    // (larger y) the player has to press up, and so on round.
    t->mark(a->x, a->y + 40, 0, PadUp);
    t->mark(a->x, a->y - 40, 0, PadDown);
    t->mark(a->x + 40, a->y, 0, PadLeft);
    t->mark(a->x - 40, a->y, 0, PadRight);
}

// In line with a shooter, inside its firing range, facing it; where breakable blocks stand in
// that line, beyond them, so the shots on the way break them first.
void mark_shot_line(Target* t, const Actor* s) {
    for (int axis = 0; axis < 2; ++axis) {
        for (int sign = -1; sign <= 1; sign += 2) {
            // Grows to one cell past the farthest breakable block on this side. A block 120 pixels
            // out makes it 160, so the places from 160 to 320 are marked; a block at 300 makes it
            // 340 and this side gets none.
            double beyond = 40;  // the player must stand at least this far along
            for (const Actor* b = enemy_head; b != nullptr; b = b->next) {
                if (b->type != ActorType::BreakableBlock || b->state != ActorState::Active) continue;
                double along = axis == 0 ? b->x - s->x : b->y - s->y;
                double across = axis == 0 ? b->y - s->y : b->x - s->x;
                // The block must lie exactly on the shooter's row or column, and the sign test
                // drops blocks on the opposite side.
                if (across == 0 && along * sign > 0 && std::fabs(along) < ShotLine) {
                    beyond = std::max(beyond, std::fabs(along) + 40);
                }
            }
            for (double d = beyond; d <= ShotLine; d += LatticeStep) {
                double x = axis == 0 ? s->x + sign * d : s->x;
                double y = axis == 0 ? s->y : s->y + sign * d;
                t->mark(x, y, 0, word_toward(s->x - x, s->y - y));
            }
        }
    }
}

class Search {
public:
    explicit Search(const StageSearchOptions& options) : options_(options) {}

    // Drives the search until the stage ends, the frame limit is used up or there is nothing left
    // to go back to. tried counts turns of this loop, going back included, but not the frames
    // played inside choose().
    StageSearchResult run() {
        StageSearchResult result;
        int8_t stage = stage_number;
        long tried = 0;
        int fails = 0;
        int last_progress_frame = 0;
        std::string last_progress;
        while (tried < options_.frame_limit) {
            int frame = static_cast<int>(words_.size());
            // history_[k] is the state before word k is played, so it runs one entry ahead of
            // words_. After going back the entry for this frame is still there and must not be
            // added twice.
            if (history_.size() <= static_cast<size_t>(frame)) history_.push_back(take_snapshot());
            std::string progress = progress_signature();
            if (progress != last_progress) {
                last_progress = progress;
                last_progress_frame = frame;
            }
            int word = -1;
            // After 1500 frames without progress choose() is not asked at all, and the -1 is
            // handled like a dead end.
            if (frame - last_progress_frame < StuckFrames) word = choose(frame);
            ++tried;
            if (word < 0) {
                // Nothing safe here: go back, further each time, and try otherwise there.
                ++fails;
                // Failures 1 and 2 go back 8 frames, 3 to 5 go back 16, and from failure 21 on it
                // is 8 << 7 = 1024, cut to the frames there are.
                int back = std::min(frame, FirstBacktrack << std::min(fails / 3, 7));
                int to = frame - back;
                if (options_.verbose) {
                    std::fprintf(stderr, "  frame %d: %s at cell (%d, %d) toward %s; back to %d\n",
                                 frame,
                                 frame - last_progress_frame >= StuckFrames ? "stuck" : "no safe input",
                                 static_cast<int>(player.y) / 40, static_cast<int>(player.x) / 40,
                                 target_.what.empty() ? "no aim it can get to" : target_.what.c_str(), to);
                }
                // At frame 0 no word has been played yet, so words_[0] does not exist and there is
                // nothing left to ban.
                if (to == 0 && frame == 0) break;
                // Bans of later frames were learned on the way now given up and say nothing about
                // a new one. Those of frame `to` itself stay, so that its choices run out in the
                // end.
                banned_.erase(banned_.upper_bound(to), banned_.end());
                // Has to read the word before words_ is cut, since the resize drops it.
                banned_[to].insert(words_[to]);
                words_.resize(to);
                history_.resize(to + 1);
                restore_snapshot(history_[to]);
                // A progress text holds commas and so is never empty. The cleared one therefore
                // differs on the next turn, and the stuck count starts again from the frame gone
                // back to.
                last_progress.clear();
                continue;
            }
            play_frame(word);
            words_.push_back(word);
            if (scene == Scene::Ended) {
                // Reaching Ended is not enough: the stage number must also have moved on by one
                // since the search began.
                result.found = stage_number == stage + 1;
                if (!result.found) result.failure = "the attempt ended without the clear picture";
                break;
            }
        }
        result.words = words_;
        result.frames_tried = tried;
        if (!result.found && result.failure.empty()) {
            result.failure = "no way found in " + std::to_string(tried) + " frames tried";
        }
        return result;
    }

private:
    // Changes whenever the stage moves on: what is held, what is left.
    std::string progress_signature() const {
        std::string s = std::to_string(player.item) + "," + std::to_string(player.special_item) +
                        "," + std::to_string(enemy_count) + "," + std::to_string(item_count) +
                        "," + std::to_string(scene == Scene::ClearPicture);
        return s;
    }

    // The input for this frame, or -1 when none is safe.
    int choose(int frame) {
        const std::set<int>& banned = banned_[frame];
        // The given word is taken without a trial. Once it is banned frame 0 has no other choice,
        // and the -1 ends the search.
        if (frame == 0 && options_.first_word >= 0) {
            return banned.count(options_.first_word) ? -1 : options_.first_word;
        }
        if (scene == Scene::ClearPicture) {
            // Waits with no input until clear_picture_x is no longer negative, then presses the
            // button.
            int word = clear_picture_x >= 0 ? PadButton1 : 0;
            return banned.count(word) ? -1 : word;
        }
        // Must come before plan(), which follows the graph's links from where the player stands.
        update_graph(&graph_);
        plan();
        std::vector<std::pair<long, int>> options;  // cost, word
        int here = player_node();
        if (here == NoNode || dist_.empty()) {
            // Off a node, as in a slide, or with no aim there is nothing to steer by, so only
            // waiting is tried.
            options.push_back({0, 0});
        } else {
            int at = here / CarryStates;
            // The cost of -1 puts the press ahead of every distance, which are 0 or more.
            if (target_.here[at] && target_.press[at] != 0) options.push_back({-1, target_.press[at]});
            // One more than the distance puts waiting behind a step on a shortest way but ahead of
            // longer detours. At distance 12, a 4-frame link to a node at 8 costs 12 and waiting
            // costs 13.
            long stay = dist_[here] == Unreached ? Unreached : static_cast<long>(dist_[here]) + 1;
            options.push_back({stay, 0});
            for (int d = 0; d < 4; ++d) {
                const MoveGraph::Link& link = graph_.links[here * 4 + d];
                long cost = Unreached;
                if (link.to != NoNode && dist_[link.to] != Unreached) cost = link.frames + dist_[link.to];
                options.push_back({cost, step_words[d]});
            }
            // Being stable, the sort leaves equal costs in the order they were added, so waiting
            // comes before a step of the same cost.
            std::stable_sort(options.begin(), options.end(),
                             [](const auto& a, const auto& b) { return a.first < b.first; });
        }
        GameSnapshot before = history_[frame];
        for (auto [cost, word] : options) {
            if (banned.count(word)) continue;
            // The trial plays the word for real and is undone afterwards whatever its outcome;
            // run() then plays the returned word once more from the same state.
            play_frame(word);
            bool safe = !lost() && (scene == Scene::Ended || survives());
            restore_snapshot(before);
            if (safe) return word;
        }
        return -1;
    }

    // Whether some simple way on keeps the player alive for the look-ahead: the planned way
    // first, then standing still, then each straight input held.
    bool survives() {
        // Taken after the candidate word has been played, so all six policies start from the frame
        // that it leads to.
        GameSnapshot start = take_snapshot();
        for (int policy = 0; policy < 6; ++policy) {
            bool alive = true;
            for (int f = 0; f < LookAheadFrames && alive; ++f) {
                int word = policy == 0 ? planned_word() : policy == 1 ? 0 : step_words[policy - 2];
                play_frame(word);
                alive = !lost();
                // Once the stage has ended or shows its clear picture the rest of the look-ahead
                // is not needed, and alive still holds what the last frame gave.
                if (scene == Scene::Ended || scene == Scene::ClearPicture) break;
            }
            restore_snapshot(start);
            if (alive) return true;
        }
        return false;
    }

    // Steers by the plan made for the real frame: neither the graph nor the distances are worked
    // out again during the look-ahead.
    int planned_word() const {
        int here = player_node();
        if (here == NoNode || dist_.empty() || graph_.links.empty()) return 0;
        int at = here / CarryStates;
        if (target_.here[at]) return target_.press[at];
        long best = dist_[here];
        int word = 0;
        for (int d = 0; d < 4; ++d) {
            const MoveGraph::Link& link = graph_.links[here * 4 + d];
            if (link.to == NoNode || dist_[link.to] == Unreached) continue;
            long cost = link.frames + dist_[link.to];
            // The first step may equal the distance from here; after that best is one less than
            // its cost, so only a strictly cheaper step replaces it. From 12, a cost of 12 is
            // taken and the next must be 11 or less.
            if (cost < best + 1) {
                best = cost - 1;
                word = step_words[d];
            }
        }
        return word;
    }

    // The cells the player can get to now, as lattice places.
    std::vector<uint8_t> reachable_now() const {
        // A flood over the links, with seen kept per node. The same place with another carry state
        // is a separate node, since its links can differ.
        std::vector<uint8_t> seen(NodeCount, 0);
        std::vector<uint8_t> places(LatticeCells, 0);
        int start = player_node();
        if (start == NoNode) return places;
        std::vector<int> todo{start};
        seen[start] = 1;
        while (!todo.empty()) {
            int n = todo.back();
            todo.pop_back();
            // Dropping the carry state merges the three nodes of a place into one entry.
            places[n / CarryStates] = 1;
            for (int d = 0; d < 4; ++d) {
                int m = graph_.links[n * 4 + d].to;
                if (m != NoNode && !seen[m]) {
                    seen[m] = 1;
                    todo.push_back(m);
                }
            }
        }
        return places;
    }

    // Tests the whole square, corners included, so it accepts a little more than the circle that
    // mark() fills.
    bool reaches(const std::vector<uint8_t>& places, double x, double y, double reach) const {
        for (double dy = -reach; dy <= reach; dy += LatticeStep) {
            for (double dx = -reach; dx <= reach; dx += LatticeStep) {
                int at = lattice_of(x + dx, y + dy);
                if (at >= 0 && places[at]) return true;
            }
        }
        return false;
    }

    // Picks the first aim that the player can get to and works out the frames to it.
    void plan() {
        int here = player_node();
        // Leaves the former target and distances in place, so the look-ahead can steer by them
        // again once the player comes to rest on a node.
        if (here == NoNode) return;
        std::vector<uint8_t> places = reachable_now();
        // The order in which aims are added is their priority: the first one with a way to it
        // wins, even if a later one is nearer.
        std::vector<Target> aims;
        const Actor* gate = nullptr;
        bool shooters = false;
        for (const Actor* a = enemy_head; a != nullptr; a = a->next) {
            if (a->type == ActorType::SealGate) gate = a;
            if (a->type == ActorType::Shooter && standing(a)) shooters = true;
        }
        int8_t held = player.item;
        if (held == ItemKind::Special && gate != nullptr) {
            Target t;
            t.what = "open the gate";
            mark_flush(&t, gate);
            aims.push_back(t);
        }
        if (enemy_count == 0) {
            Target t;
            t.what = "the goal";
            t.mark(goal_x, goal_y, 0, 0);
            aims.push_back(t);
        }
        if (held == ItemKind::DoorKey) {
            Target t;
            t.what = "a door";
            for (const Actor* a = enemy_head; a != nullptr; a = a->next) {
                if (a->type == ActorType::LockedDoor && a->state == ActorState::Active) mark_flush(&t, a);
            }
            if (t.any) aims.push_back(t);
        }
        if (held >= ItemKind::Weapon0 && held <= ItemKind::Weapon5) {
            Target t;
            t.what = "an enemy of kind " + std::to_string(held);
            for (const Actor* a = enemy_head; a != nullptr; a = a->next) {
                // Weapon items and the enemies they match share their numbers, so the held kind is
                // compared with the actor type directly.
                if (a->type == held && a->state == ActorState::Active) t.mark(a->x, a->y, TouchReach, 0);
            }
            if (t.any) aims.push_back(t);
        }
        if (held == ItemKind::Reflector) {
            Target t;
            t.what = "a shooter's line";
            for (const Actor* a = enemy_head; a != nullptr; a = a->next) {
                if (a->type == ActorType::Shooter && standing(a)) mark_shot_line(&t, a);
            }
            if (t.any) aims.push_back(t);
        }
        bool keeping = held == ItemKind::DoorKey;  // a key is never traded
        if (!keeping) {
            Target t;
            t.what = "a useful item";
            for (const Item* i = item_head; i != nullptr; i = i->next) {
                int8_t kind = static_cast<int8_t>(i->kind);
                bool useful = false;
                if (kind >= ItemKind::Weapon0 && kind <= ItemKind::Weapon5 && kind != held) {
                    for (const Actor* a = enemy_head; a != nullptr; a = a->next) {
                        // A weapon is worth fetching only if a matching active enemy is near a
                        // place the player can get to now. For a ghost, 80 pixels along either
                        // axis is near enough.
                        if (a->type == kind && a->state == ActorState::Active &&
                            reaches(places, a->x, a->y, a->type == ActorType::Ghost ? 80 : TouchReach)) {
                            useful = true;
                        }
                    }
                }
                if (kind == ItemKind::Reflector && held != kind && shooters) useful = true;
                if (useful) t.mark(i->x, i->y, PickUpReach, 0);
            }
            if (t.any) aims.push_back(t);
        }
        if (player.special_item != ItemKind::Special) {
            Target t;
            t.what = "the special item";
            for (const Item* i = item_head; i != nullptr; i = i->next) {
                if (static_cast<int8_t>(i->kind) == ItemKind::Special) t.mark(i->x, i->y, PickUpReach, 0);
            }
            if (t.any) aims.push_back(t);
        }
        for (Target& t : aims) {
            // Keep off every item that is not an aim and would take the held slot.
            for (const Item* i = item_head; i != nullptr; i = i->next) {
                int8_t kind = static_cast<int8_t>(i->kind);
                int at = lattice_of(i->x, i->y);
                // An item whose own place is part of the target is left open, as keeping off it
                // would block the aim itself.
                if (kind >= 0 && kind < ItemKind::DoorKey && !(at >= 0 && t.here[at])) t.keep_off(i->x, i->y);
            }
            // Tries the way around the unwanted items first and goes through them only if there is
            // no other, before turning to the next aim.
            if (aim_at(t, here, true) || aim_at(t, here, false)) return;
        }
        // With no aim in reach the distances are emptied, which makes choose() and planned_word()
        // wait.
        dist_.clear();
        target_ = Target{};
    }

    bool aim_at(const Target& t, int here, bool keeping_off) {
        // Target, graph and pass all go into the key. The constant sets the two passes apart,
        // which would otherwise share one set of distances.
        uint64_t key = t.signature() ^ graph_.key ^ (keeping_off ? 0x9e3779b97f4a7c15ull : 0);
        // The distances cover 102400 * 3 = 307200 nodes, so they are worked out only when the key
        // changes, not on each frame.
        if (key != dist_key_ || dist_.empty()) {
            const Target* tp = &t;
            dist_ = distances_to(
                graph_, [tp](int n) { return tp->here[n / CarryStates] != 0; },
                [tp, keeping_off](int n) { return !keeping_off || !tp->avoid[n / CarryStates]; });
            dist_key_ = key;
        }
        if (dist_[here] == Unreached) {
            // The table now belongs to an aim that was turned down, so its key is dropped and is
            // not taken for a match later.
            dist_key_ = 0;
            return false;
        }
        if (options_.verbose && t.what != target_.what) {
            std::fprintf(stderr, "  frame %zu: toward %s, %d frames away\n", words_.size(),
                         t.what.c_str(), dist_[here]);
        }
        target_ = t;
        return true;
    }

    // Held by reference, so the caller's options must outlive the search.
    const StageSearchOptions& options_;
    MoveGraph graph_;
    Target target_;
    // Frames from each node to target_, indexed by node; empty when there is no aim.
    std::vector<int> dist_;
    uint64_t dist_key_ = 0;
    std::vector<int> words_;
    std::vector<GameSnapshot> history_;
    // For each frame, the words already found to lead nowhere from the state in history_ at that
    // frame.
    std::map<int, std::set<int>> banned_;
};

}  // namespace

StageSearchResult search_stage(const StageSearchOptions& options) {
    Search search(options);
    return search.run();
}

/*
 * Finds where each direction press takes the player by running the game's own step from lattice
 * points, and keeps the results as a graph. update_graph explores from the player's present node
 * and indexes the links by where they lead; distances_to then searches that index backwards from
 * its targets, so it needs an updated graph. The exploration borrows the global player, scene and
 * hold counters and puts them back afterwards.
 */
#include "tools/find_replay/move_graph.h"

#include <cmath>
#include <cstring>
#include <queue>

#include "game/geometry.h"
#include "game/lists.h"
#include "game/main_loop.h"
#include "game/player.h"
#include "game/records.h"
#include "game/tile_map.h"
#include "platform/platform.h"
#include "tools/find_replay/search_input.h"

// A word's position here is also its link's slot, at node * 4 + position, so both loops over the
// directions depend on this order.
const int step_words[4] = {PadUp, PadDown, PadLeft, PadRight};

namespace {

// A move that takes this many frames counts as leading nowhere, which also ends a slide that never
// comes to rest.
constexpr int SlideFrameLimit = 400;
constexpr double WarpReach = 20.0;

// Positions are doubles, so a tiny rounding error is allowed; anything below 0 or from 1600 up is
// refused.
bool on_lattice(double v) {
    double scaled = v / LatticeStep;
    return std::fabs(scaled - std::round(scaled)) < 1e-9 && v >= 0 && v < 1600;
}

// ArrowWalk counts only together with the special item: without the item the answer is 0 whatever
// the slide.
int carry_of(const Actor& a) {
    if (a.special_item != ItemKind::Special) return 0;
    return a.slide == SlideState::ArrowWalk ? 2 : 1;
}

// One input from a resting place through the game's own step, and on until any slide it starts
// has come to rest; then through an open warp, as the next frame's warp pass would.
MoveGraph::Link follow(int node, int word) {
    player.x = node_x(node);
    player.y = node_y(node);
    player.prev_x = player.x;
    player.prev_y = player.y;
    player.state = PlayerState::Normal;
    int carry = node_carry(node);
    player.special_item = carry == 0 ? ItemKind::None : ItemKind::Special;
    player.slide = carry == 2 ? SlideState::ArrowWalk : SlideState::None;
    int frames = 0;
    // Only the first frame gets the word; the slide then runs on with no input. The frames counted
    // become the link's cost, at least 1. ArrowWalk counts as rest, or a move made in that state
    // would not end.
    int input = word;
    do {
        set_search_word(input);
        update_draw_player();
        input = 0;
        ++frames;
    } while (player.slide != SlideState::None && player.slide != SlideState::ArrowWalk &&
             frames < SlideFrameLimit);
    if (frames >= SlideFrameLimit) return {NoNode, 0};
    // The first active warp within reach wins, and the break keeps a second warp near the
    // destination from carrying the player further. The warp adds nothing to the cost.
    for (const Warp* w = warp_head; w != nullptr; w = w->next) {
        if (w->state == WarpState::Active &&
            distance_2d(w->x, w->y, player.x, player.y) <= WarpReach) {
            player.x = w->dest_x;
            player.y = w->dest_y;
            break;
        }
    }
    if (!on_lattice(player.x) || !on_lattice(player.y)) return {NoNode, 0};
    int to = node_of(static_cast<int>(std::lround(player.x / LatticeStep)),
                     static_cast<int>(std::lround(player.y / LatticeStep)), carry_of(player));
    // A press against something solid leaves the player in place, and a link from a node to itself
    // is of no use to the search.
    if (to == node) return {NoNode, 0};
    return {to, frames};
}

}  // namespace

// Carry is the lowest digit, then the column, then the row. Column 5, row 0, carry 2 gives 5 *
// CarryStates + 2, and node_x turns that into the position 5 * LatticeStep, not the column number.
int node_of(int ix, int iy, int carry) { return (iy * LatticeSize + ix) * CarryStates + carry; }
int node_x(int node) { return (node / CarryStates) % LatticeSize * LatticeStep; }
int node_y(int node) { return (node / CarryStates) / LatticeSize * LatticeStep; }
int node_carry(int node) { return node % CarryStates; }

// Gives NoNode in mid-slide, off the lattice or in a state other than Normal, so a caller must
// check before using the result as an index.
int player_node() {
    if (player.state != PlayerState::Normal) return NoNode;
    if (player.slide != SlideState::None && player.slide != SlideState::ArrowWalk) return NoNode;
    if (!on_lattice(player.x) || !on_lattice(player.y)) return NoNode;
    return node_of(static_cast<int>(std::lround(player.x / LatticeStep)),
                   static_cast<int>(std::lround(player.y / LatticeStep)), carry_of(player));
}

// An unchanged key is taken to mean that the links worked out so far still hold. Moving the player
// does not alter it.
uint64_t graph_key() {
    // FNV-1a over the block layer and the warps' states.
    uint64_t h = 1469598103934665603ull;
    auto mix = [&h](uint8_t byte) {
        h ^= byte;
        h *= 1099511628211ull;
    };
    const auto* bytes = reinterpret_cast<const uint8_t*>(tile_map.block);
    for (size_t i = 0; i < sizeof tile_map.block; ++i) mix(bytes[i]);
    for (const Warp* w = warp_head; w != nullptr; w = w->next) mix(static_cast<uint8_t>(w->state));
    return h;
}

void update_graph(MoveGraph* graph) {
    uint64_t key = graph_key();
    if (graph->links.empty() || graph->key != key) {
        graph->key = key;
        graph->links.assign(static_cast<size_t>(NodeCount) * 4, {NoNode, 0});
        graph->open.assign(NodeCount, 0);
    }
    // Only what the player can get to from where it stands is worked out, and more when it
    // stands somewhere new (out of a warp, or carrying the special item).
    int start = player_node();
    if (start == NoNode || graph->open[start]) return;
    Actor saved_player = player;
    int8_t saved_holds[2] = {confirm_hold, save_hold};
    int8_t saved_scene = scene;
    scene = Scene::Play;
    std::vector<int> todo{start};
    // Marked when queued, not when followed, so a node enters the list once however many links
    // lead to it. Nodes opened by an earlier call keep their links and are not followed again.
    graph->open[start] = 1;
    while (!todo.empty()) {
        int node = todo.back();
        todo.pop_back();
        for (int d = 0; d < 4; ++d) {
            MoveGraph::Link link = follow(node, step_words[d]);
            graph->links[node * 4 + d] = link;
            if (link.to != NoNode && !graph->open[link.to]) {
                graph->open[link.to] = 1;
                todo.push_back(link.to);
            }
        }
    }
    player = saved_player;
    confirm_hold = saved_holds[0];
    save_hold = saved_holds[1];
    scene = saved_scene;

    // Groups the links by destination with a counting sort. One link to node 0 and two to node 2
    // give running sums 0, 1, 1, 3, so node 2's sources lie at 1 and 2. The extra last entry lets
    // from_start[n + 1] be read for the last node as well.
    std::vector<int> count(NodeCount + 1, 0);
    for (const MoveGraph::Link& link : graph->links) {
        if (link.to != NoNode) ++count[link.to + 1];
    }
    for (int n = 0; n < NodeCount; ++n) count[n + 1] += count[n];
    graph->from_start = count;
    graph->from.assign(count[NodeCount], 0);
    graph->from_frames.assign(count[NodeCount], 0);
    // A second copy of the starts moves forward as the groups fill, while from_start keeps the
    // originals.
    std::vector<int> fill(count.begin(), count.end() - 1);
    for (int n = 0; n < NodeCount; ++n) {
        for (int d = 0; d < 4; ++d) {
            const MoveGraph::Link& link = graph->links[n * 4 + d];
            if (link.to == NoNode) continue;
            int at = fill[link.to]++;
            graph->from[at] = n;
            graph->from_frames[at] = link.frames;
        }
    }
}

// Dijkstra's algorithm run backwards, giving the frames from each open node to its nearest target,
// or Unreached. A target starts at 0 without being put to `allowed`, which only filters the nodes
// on the way to it.
std::vector<int> distances_to(const MoveGraph& graph, const std::function<bool(int)>& is_target,
                              const std::function<bool(int)>& allowed) {
    std::vector<int> dist(NodeCount, Unreached);
    using Entry = std::pair<int, int>;  // frames, node
    std::priority_queue<Entry, std::vector<Entry>, std::greater<Entry>> todo;
    for (int n = 0; n < NodeCount; ++n) {
        if (graph.open[n] && is_target(n)) {
            dist[n] = 0;
            todo.push({0, n});
        }
    }
    while (!todo.empty()) {
        auto [d, n] = todo.top();
        todo.pop();
        // A node may be queued more than once: queued at 9 frames and then at 5, it is handled at
        // 5, and the entry for 9 is dropped here.
        if (d != dist[n]) continue;
        for (int i = graph.from_start[n]; i < graph.from_start[n + 1]; ++i) {
            int m = graph.from[i];
            int nd = d + graph.from_frames[i];
            if (nd < dist[m] && allowed(m)) {
                dist[m] = nd;
                todo.push({nd, m});
            }
        }
    }
    return dist;
}

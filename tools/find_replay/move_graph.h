// Where the player can walk, as the game itself moves the player: every resting place on the
// 5-pixel lattice that straight steps keep the player on, with or without the special item,
// linked by one input each. A link is worked out by the game's own movement step, so a slide
// along arrows, a push-back and an arrow walk land where the game lands them; an open warp sends
// the link on to its destination. Enemies are not in it: the search steps around them.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

constexpr int LatticeStep = 5;
constexpr int LatticeSize = 1600 / LatticeStep;  // places per axis
// What the player carries across arrows: nothing, the special item, or the item in use.
constexpr int CarryStates = 3;
constexpr int NodeCount = LatticeSize * LatticeSize * CarryStates;
constexpr int NoNode = -1;
constexpr int Unreached = INT32_MAX;

// The four straight inputs, in the order of the links.
extern const int step_words[4];

struct MoveGraph {
    struct Link {
        int to;      // NoNode when this input leads nowhere new
        int frames;  // frames the input and any slide it starts take
    };
    std::vector<Link> links;  // NodeCount * 4
    std::vector<uint8_t> open;  // 1 for the nodes worked out: those the player can get to
    std::vector<int> from_start, from;  // reverse links: the sources of node n are
                                         // from[from_start[n] .. from_start[n + 1])
    std::vector<int> from_frames;
    uint64_t key = 0;
};

int node_of(int ix, int iy, int carry);
int node_x(int node);  // in pixels
int node_y(int node);
int node_carry(int node);
// The node the player rests on now, or NoNode when sliding, moving by a fraction or not in full
// control.
int player_node();
// What the graph depends on: the block layer and which warps are open.
uint64_t graph_key();
// Starts the graph anew when the map or the warps have changed since it was built, and works
// out what the player can get to from where it stands.
void update_graph(MoveGraph* graph);
// Frames from every node to the nearest node that `is_target` accepts, over nodes that
// `allowed` accepts (targets are always allowed).
std::vector<int> distances_to(const MoveGraph& graph, const std::function<bool(int)>& is_target,
                              const std::function<bool(int)>& allowed);

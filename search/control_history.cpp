// control_history.cpp -- the controls that brought each car of the beam where it is, shared as a tree
#include "search/control_history.h"

#include <algorithm>

// Node 0 is the root, its own parent; path() stops on reaching it, so its controls never appear in
// a path.
ControlHistory::ControlHistory() : nodes{{Root, Controls{}}} {}

uint32_t ControlHistory::add(uint32_t parent, Controls controls)
{
    // Nodes are only appended, so a child always gets a higher number than its parent.
    nodes.push_back({parent, controls});
    return static_cast<uint32_t>(nodes.size() - 1);
}

std::vector<Controls> ControlHistory::path(uint32_t node) const
{
    std::vector<Controls> controls;
    for (; node != Root; node = nodes[node].parent)
        controls.push_back(nodes[node].controls);
    // The walk gathered the controls from the last step back to the first.
    std::reverse(controls.begin(), controls.end());
    return controls;
}

void ControlHistory::compact(const std::vector<uint32_t*>& liveNodes)
{
    std::vector<uint32_t> renumbered(nodes.size(), 0);  // 0: dropped, else the new number + 1
    renumbered[Root] = 1;
    for (const uint32_t* live : liveNodes) {
        // Marks each live node and its ancestors, stopping at the first node already marked; the
        // root is marked first, so every walk ends there.
        for (uint32_t node = *live; renumbered[node] == 0; node = nodes[node].parent)
            renumbered[node] = 1;
    }
    uint32_t kept = 0;
    for (size_t node = 0; node < nodes.size(); ++node) {
        if (renumbered[node] == 0)
            continue;
        renumbered[node] = kept + 1;
        // A parent's lower number means its new number is already set here, and kept never exceeds
        // node, so copying in place overwrites no node still to be read.
        nodes[kept] = {renumbered[nodes[node].parent] - 1, nodes[node].controls};
        ++kept;
    }
    nodes.resize(kept);
    for (uint32_t* live : liveNodes)
        *live = renumbered[*live] - 1;
}

// control_history.h -- the controls that brought each car of the beam where it is, shared as a tree
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "search/car_controls.h"

// The cars of a beam descend from few ancestors, so their controls are kept
// as a tree: a node per step of a car, each pointing at its parent. The
// nodes of cars that were dropped are freed by compact().
class ControlHistory {
public:
    static constexpr uint32_t Root = 0;  // the start, before any step

    ControlHistory();
    // A node for a step under `controls` after the step of `parent`.
    uint32_t add(uint32_t parent, Controls controls);
    // The controls of every step from the start to `node`, the first step's first.
    std::vector<Controls> path(uint32_t node) const;
    // Keeps the nodes on the paths to `liveNodes` alone and renumbers them,
    // in their order, writing each live node's new number back.
    void compact(const std::vector<uint32_t*>& liveNodes);
    size_t size() const { return nodes.size(); }

private:
    struct Node {
        uint32_t parent;
        Controls controls;
    };
    // A parent is always added before its children, so has a lower number.
    std::vector<Node> nodes;
};

// control_history_test.cpp -- the beam's controls kept as a tree, and freed of the dropped cars' nodes
#include <gtest/gtest.h>

#include <vector>

#include "search/control_history.h"

namespace {

const Controls forwardRight = {Throttle::Forward, Steering::Right};
const Controls brakeLeft = {Throttle::Brake, Steering::Left};
const Controls released = {Throttle::Release, Steering::Straight};

TEST(ControlHistory, APathRunsFromTheFirstStepToTheNode)
{
    ControlHistory history;
    // add returns the new node's id; first and its two children form a branch, so paths share
    // their first step.
    const uint32_t first = history.add(ControlHistory::Root, forwardRight);
    const uint32_t second = history.add(first, brakeLeft);
    const uint32_t sibling = history.add(first, released);
    EXPECT_EQ(history.path(second), (std::vector<Controls>{forwardRight, brakeLeft}));
    EXPECT_EQ(history.path(sibling), (std::vector<Controls>{forwardRight, released}));
    EXPECT_TRUE(history.path(ControlHistory::Root).empty());
}

TEST(ControlHistory, CompactingKeepsEveryLiveCarsPathAndDropsTheRest)
{
    ControlHistory history;
    const uint32_t a = history.add(ControlHistory::Root, forwardRight);
    const uint32_t dropped = history.add(ControlHistory::Root, brakeLeft);
    const uint32_t b = history.add(a, released);
    // Nothing live leads through this node or dropped, so compacting removes both.
    history.add(dropped, forwardRight);
    uint32_t liveB = history.add(b, brakeLeft);
    uint32_t liveA = history.add(a, forwardRight);
    const std::vector<Controls> pathB = history.path(liveB);
    const std::vector<Controls> pathA = history.path(liveA);

    // compact takes pointers to the live ids so it can rewrite them to their new numbers. The
    // paths are compared with copies taken before compacting, because the old ids no longer hold.
    history.compact({&liveB, &liveA});
    EXPECT_EQ(history.size(), 5u) << "the root, a, b and the two live nodes";
    EXPECT_EQ(history.path(liveB), pathB);
    EXPECT_EQ(history.path(liveA), pathA);
    // New nodes go on from the renumbered ones.
    EXPECT_EQ(history.path(history.add(liveA, released)),
              (std::vector<Controls>{forwardRight, forwardRight, released}));
}

}  // namespace

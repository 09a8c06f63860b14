/*
 * Tests the node graph helpers. addNode takes ids from a counter that survives clears, and lookups
 * match an exact position or an id. connectNodes fills up to four neighbour slots per node.
 * removeNode drops a node together with every link pointing at it. Toggled flags are mirrored into
 * the selection. Each test builds a fresh RtsGraph, mostly through lineOfNodes, then inspects its
 * nodes and selection fields directly.
 */
#include "model/rts_graph.hpp"

#include <gtest/gtest.h>

namespace tessarim {
namespace {

// Nodes 1..n along a line; ids equal position in the list plus one.
RtsGraph lineOfNodes(int n) {
  // A spacing of 0.1 on x keeps every position distinct, so addNode never refuses one here; for n
  // = 3 the nodes sit at x 0, 0.1 and 0.2 with ids 1, 2 and 3.
  RtsGraph g;
  for (int k = 0; k < n; ++k) addNode(g, 0.1f * static_cast<float>(k), 0.5f, 0, 0);
  return g;
}

TEST(RtsGraph, AddTakesIdsFromTheCounterAndRefusesAnOccupiedPosition) {
  RtsGraph g;
  addNode(g, 0.25f, 0.5f, edgeNodeInbound, 7);
  addNode(g, 0.25f, 0.5f, 0, 0);      // same position: ignored
  addNode(g, 0.25f, 0.50001f, 0, 0);  // a different float is a different position
  ASSERT_EQ(g.nodes.size(), 2u);
  EXPECT_EQ(g.nodes[0].id, 1);
  EXPECT_EQ(g.nodes[0].flags, edgeNodeInbound);
  EXPECT_EQ(g.nodes[0].data, 7);
  EXPECT_EQ(g.nodes[0].neighbourCount, 0);
  EXPECT_EQ(g.nodes[1].id, 2);

  // Both lookups return an index into nodes, not an id, or -1 when nothing matches; a y that
  // equals neither stored float finds nothing.
  EXPECT_EQ(findNodeByPosition(g, 0.25f, 0.50001f), 1);
  EXPECT_EQ(findNodeByPosition(g, 0.25f, 0.5000001f), -1);
  // Id 2 is the second node added, so the index is 1.
  EXPECT_EQ(findNodeById(g, 2), 1);
  EXPECT_EQ(findNodeById(g, 3), -1);

  clearNodes(g);
  addNode(g, 0.25f, 0.5f, 0, 0);
  EXPECT_EQ(g.nodes.size(), 1u);
  EXPECT_EQ(g.nodes[0].id, 3) << "ids keep counting after a clear";
}

TEST(RtsGraph, ConnectFillsTheFirstFreeEntryAndRefusesAFifthNeighbour) {
  RtsGraph g = lineOfNodes(6);
  // Each weight equals the target id, so every slot shows which call filled it.
  for (int to = 2; to <= 5; ++to) {
    EXPECT_EQ(connectNodes(g, 1, to, static_cast<std::uint8_t>(to)), std::nullopt);
  }
  const RtsNode& n = g.nodes[0];
  EXPECT_EQ(n.neighbourCount, 4);
  for (int k = 0; k < 4; ++k) {
    EXPECT_EQ(n.links[k].neighbour, k + 2);
    EXPECT_EQ(n.links[k].weight, k + 2);
    EXPECT_EQ(n.links[k].streetId, 0);
  }
  // The refusal is returned as a message, and the count stays at 4.
  EXPECT_EQ(connectNodes(g, 1, 6, 3), "Trying to add more neighbours then the maximum per node");
  // A full node refuses before it looks for the link it already has.
  EXPECT_EQ(connectNodes(g, 1, 2, 3), "Trying to add more neighbours then the maximum per node");
  EXPECT_EQ(g.nodes[0].neighbourCount, 4);
}

TEST(RtsGraph, ConnectIgnoresAnExistingLinkAndRefusesAMissingChild) {
  RtsGraph g = lineOfNodes(2);
  EXPECT_EQ(connectNodes(g, 1, 2, 6), std::nullopt);
  // Linking to a child already present returns no error and does not overwrite the stored weight.
  EXPECT_EQ(connectNodes(g, 1, 2, 1), std::nullopt);
  EXPECT_EQ(g.nodes[0].neighbourCount, 1);
  EXPECT_EQ(g.nodes[0].links[0].weight, 6) << "the first link stays as it was";
  EXPECT_EQ(g.nodes[0].links[1].neighbour, -1);

  // An unknown id and -1 are both refused, so the -1 that marks a free slot can never be linked
  // to.
  EXPECT_EQ(connectNodes(g, 1, 99, 1), "Could not find the child node");
  EXPECT_EQ(connectNodes(g, 1, -1, 1), "Could not find the child node");
  EXPECT_EQ(g.nodes[0].neighbourCount, 1);
}

TEST(RtsGraph, RemoveClearsEveryLinkToTheNodeAndKeepsTheOrder) {
  RtsGraph g = lineOfNodes(4);
  // An empty optional means success, so ASSERT_FALSE checks that each link was made.
  ASSERT_FALSE(connectNodes(g, 1, 2, 5));
  ASSERT_FALSE(connectNodes(g, 1, 3, 5));
  ASSERT_FALSE(connectNodes(g, 4, 3, 5));
  ASSERT_FALSE(connectNodes(g, 3, 1, 5));
  // The selection points at id 3, the node about to go, so its clearing can be checked.
  g.selectedNode = 3;
  g.selectedFlags = edgeNodeOutbound;

  // removeNode takes an index while connectNodes takes ids. Node 1 loses its link to 3, and that
  // slot is reset to neighbour -1 with weight 255. Node 4 is left with no links, and the selection
  // is cleared.
  removeNode(g, 2);  // id 3

  ASSERT_EQ(g.nodes.size(), 3u);
  EXPECT_EQ(g.nodes[0].id, 1);
  EXPECT_EQ(g.nodes[1].id, 2);
  EXPECT_EQ(g.nodes[2].id, 4);
  EXPECT_EQ(g.nodes[0].neighbourCount, 1);
  EXPECT_EQ(g.nodes[0].links[0].neighbour, 2);
  EXPECT_EQ(g.nodes[0].links[1].neighbour, -1);
  EXPECT_EQ(g.nodes[0].links[1].weight, 255);
  EXPECT_EQ(g.nodes[2].neighbourCount, 0);
  EXPECT_EQ(g.selectedNode, -1);
  EXPECT_EQ(g.selectedFlags, 0u);

  // The freed entry is the first free one again.
  ASSERT_FALSE(connectNodes(g, 1, 4, 2));
  // Slot 1 was freed by the removal, so the new link lands there rather than after it.
  EXPECT_EQ(g.nodes[0].links[1].neighbour, 4);

  // Index 3 is past the three remaining nodes.
  removeNode(g, 3);  // out of range: nothing
  removeNode(g, -1);
  EXPECT_EQ(g.nodes.size(), 3u);
}

TEST(RtsGraph, ToggleFlipsOneFlagAndTheShownFlagsFollowTheSelectedNode) {
  RtsGraph g = lineOfNodes(2);
  // Unlike removeNode, toggleNodeFlags takes an id, so id 2 here is nodes[1], the selected node.
  g.selectedNode = 2;
  toggleNodeFlags(g, 2, edgeNodeOutbound);
  toggleNodeFlags(g, 2, edgeNodeInbound);
  toggleNodeFlags(g, 2, edgeNodeOutbound);
  // Outbound toggled twice cancels out, leaving only inbound.
  EXPECT_EQ(g.nodes[1].flags, edgeNodeInbound);
  EXPECT_EQ(g.selectedFlags, edgeNodeInbound);

  toggleNodeFlags(g, 1, edgeNodeOutbound);
  EXPECT_EQ(g.nodes[0].flags, edgeNodeOutbound);
  // A node that is not selected does not change the shown flags.
  EXPECT_EQ(g.selectedFlags, edgeNodeInbound);
}

}  // namespace
}  // namespace tessarim

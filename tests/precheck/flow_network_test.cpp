// The closing checks' flow network against a brute-force minimum cut on small random
// graphs: the maximum flow equals the smallest cut, and the source side is a cut of that
// value.
#include <gtest/gtest.h>

#include <random>

#include "core/precheck/flow_network.h"

namespace orv::precheck {
namespace {

// Checks FlowNetwork against an independent answer found by trying every cut of a small graph.
// Random arcs go both into the network and into a plain list of arcs; the maximum flow must equal
// the smallest cut of the list, and the side reported by source_side must be a cut of that value.
// The tests call max_flow before source_side, since the side describes the flow found so far. Node
// 0 is the source and node 1 the sink, in the list and in the network alike.
struct Arc {
  int from, to;
  std::int64_t capacity;
};

// Only arcs that leave the source side count; arcs back into it and loops on one node add nothing.
std::int64_t cut_value(const std::vector<Arc>& arcs, const std::vector<bool>& side) {
  std::int64_t v = 0;
  for (const Arc& a : arcs)
    if (side[a.from] && !side[a.to]) v += a.capacity;
  return v;
}

std::int64_t smallest_cut(const std::vector<Arc>& arcs, int nodes) {
  // -1 means no cut seen yet, which is unambiguous because capacities are not negative.
  std::int64_t best = -1;
  // Each bit puts one node on the source side. With at most 8 nodes there are 256 masks to try.
  for (unsigned mask = 0; mask < (1u << nodes); ++mask) {
    if (!(mask & 1u) || (mask & 2u)) continue;  // source inside, sink outside
    std::vector<bool> side(nodes);
    for (int i = 0; i < nodes; ++i) side[i] = (mask >> i) & 1u;
    const std::int64_t v = cut_value(arcs, side);
    best = best < 0 ? v : std::min(best, v);
  }
  return best;
}

// Up to 15 arcs with capacities 0 to 5. Loops, parallel arcs, arcs into the source and arcs out of
// the sink can all occur, and the network has to cope with them.
std::vector<Arc> random_arcs(std::mt19937& rng, int nodes) {
  std::vector<Arc> arcs;
  const int edges = static_cast<int>(rng() % 16);
  for (int e = 0; e < edges; ++e)
    arcs.push_back({static_cast<int>(rng() % nodes), static_cast<int>(rng() % nodes), static_cast<std::int64_t>(rng() % 6)});
  return arcs;
}

TEST(PrecheckFlowNetwork, AgreesWithBruteForceCuts) {
  // A fixed seed makes the graphs the same on each run, so the round number in a failure is enough
  // to find the graph again.
  std::mt19937 rng(20261216);
  for (int round = 0; round < 300; ++round) {
    // From 2 nodes, just source and sink, up to 8.
    const int nodes = 2 + static_cast<int>(rng() % 7);
    const std::vector<Arc> arcs = random_arcs(rng, nodes);
    FlowNetwork net;
    while (net.node_count() < nodes) net.add_node();
    for (const Arc& a : arcs) net.add_edge(a.from, a.to, a.capacity);
    const std::int64_t flow = net.max_flow();
    ASSERT_EQ(flow, smallest_cut(arcs, nodes)) << "round " << round;
    const std::vector<bool> side = net.source_side();
    EXPECT_TRUE(side[FlowNetwork::kSource]);
    EXPECT_FALSE(side[FlowNetwork::kSink]);
    EXPECT_EQ(cut_value(arcs, side), flow) << "round " << round;
  }
}

// A network grown after a flow keeps what already flows: the second flow adds only what
// the new edges and nodes allow.
TEST(PrecheckFlowNetwork, GrowsAfterAFlow) {
  std::mt19937 rng(7);
  for (int round = 0; round < 200; ++round) {
    const int nodes = 3 + static_cast<int>(rng() % 6);
    // The first arcs are drawn for one node fewer, so none of them names the node that is added
    // only after the first flow.
    const std::vector<Arc> first = random_arcs(rng, nodes - 1), later = random_arcs(rng, nodes);
    FlowNetwork net;
    while (net.node_count() < nodes - 1) net.add_node();
    for (const Arc& a : first) net.add_edge(a.from, a.to, a.capacity);
    const std::int64_t before = net.max_flow();
    ASSERT_EQ(before, smallest_cut(first, nodes - 1)) << "round " << round;
    net.add_node();
    for (const Arc& a : later) net.add_edge(a.from, a.to, a.capacity);
    std::vector<Arc> all = first;
    all.insert(all.end(), later.begin(), later.end());
    // The second call returns only the additional flow, so the sum is compared with the cut of
    // both arc lists together. It must run before source_side is read below.
    ASSERT_EQ(before + net.max_flow(), smallest_cut(all, nodes)) << "round " << round;
    EXPECT_EQ(cut_value(all, net.source_side()), smallest_cut(all, nodes)) << "round " << round;
  }
}

// Two unlimited edges lead towards b, yet its edge to the sink carries 2, and that is the whole
// flow.
TEST(PrecheckFlowNetwork, UnlimitedEdgesCarryWhatTheirNeighboursAllow) {
  FlowNetwork net;
  const int a = net.add_node(), b = net.add_node();
  net.add_edge(FlowNetwork::kSource, a, 3);
  net.add_edge(a, b, FlowNetwork::kUnlimited);
  net.add_edge(b, FlowNetwork::kSink, 2);
  net.add_edge(FlowNetwork::kSource, b, FlowNetwork::kUnlimited);
  EXPECT_EQ(net.max_flow(), 2);
}

}  // namespace
}  // namespace orv::precheck

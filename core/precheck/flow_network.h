#pragma once
// A flow network for the closing checks: source 0, sink 1, nodes numbered as created;
// maximum flow by Dinic's method, which leaves the network in its residual state, and the
// nodes still reachable from the source afterwards (the side of a minimum cut).
//
// Layout: all edges live in one flat list, an edge and its reverse at consecutive places
// (the partner of edge e is e ^ 1), each with its target, its residual capacity and the
// next edge of the same node; a node holds its first and last edge, so its edges are
// walked in the order they were added. Building a network of many small nodes costs no
// allocation per node.
#include <cstdint>
#include <limits>
#include <vector>

namespace orv::precheck {

class FlowNetwork {
 public:
  static constexpr int kSource = 0, kSink = 1;
  // An edge without a limit; far above any sum of hours, so flows never reach it.
  static constexpr std::int64_t kUnlimited = 2305843009213693951;  // 2^61 - 1
  // Every push from the source starts from this limit.
  static constexpr std::int64_t kPushLimit = std::numeric_limits<std::int64_t>::max();

  FlowNetwork();
  int add_node();
  int node_count() const { return static_cast<int>(first_.size()); }
  void add_edge(int from, int to, std::int64_t capacity);
  // Room for this many more edges, when the builder knows it.
  void reserve_edges(std::size_t edges) { edges_.reserve(edges_.size() + 2 * edges); }
  std::int64_t max_flow();
  // After max_flow: per node, whether an edge path of residual capacity >= 1 reaches it.
  std::vector<bool> source_side() const;

 private:
  static constexpr int kNone = -1;
  struct Edge {
    int to;
    int next;  // the next edge of the same node, or kNone
    std::int64_t capacity;
  };
  void append(int from, int to, std::int64_t capacity);
  std::int64_t push(int u, std::int64_t limit);

  std::vector<Edge> edges_;
  std::vector<int> first_, last_;  // per node
  std::vector<int> level_, current_;
};

}  // namespace orv::precheck

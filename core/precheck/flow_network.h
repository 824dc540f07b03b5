#pragma once
// A flow network for the closing checks: source 0, sink 1, nodes numbered as created;
// maximum flow by Dinic's method, which leaves the network in its residual state, and the
// nodes still reachable from the source afterwards (the side of a minimum cut).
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
  int node_count() const { return static_cast<int>(edges_of_.size()); }
  void add_edge(int from, int to, std::int64_t capacity);
  std::int64_t max_flow();
  // After max_flow: per node, whether an edge path of residual capacity >= 1 reaches it.
  std::vector<bool> source_side() const;

 private:
  struct Edge {
    int to;
    std::int64_t capacity;
    int partner;  // index of the reverse edge in edges_of_[to]
  };
  std::int64_t push(int u, std::int64_t limit);

  std::vector<std::vector<Edge>> edges_of_;
  std::vector<int> level_;
  std::vector<std::size_t> next_edge_;
};

}  // namespace orv::precheck

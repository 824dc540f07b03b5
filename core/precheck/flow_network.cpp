#include "core/precheck/flow_network.h"

#include <algorithm>
#include <queue>

namespace orv::precheck {

FlowNetwork::FlowNetwork() : edges_of_(2) {}

int FlowNetwork::add_node() {
  edges_of_.emplace_back();
  return node_count() - 1;
}

void FlowNetwork::add_edge(int from, int to, std::int64_t capacity) {
  const int back = static_cast<int>(edges_of_[to].size()) + (from == to ? 1 : 0);
  edges_of_[from].push_back({to, capacity, back});
  edges_of_[to].push_back({from, 0, static_cast<int>(edges_of_[from].size()) - 1});
}

std::int64_t FlowNetwork::push(int u, std::int64_t limit) {
  if (u == kSink) return limit;
  for (std::size_t& i = next_edge_[u]; i < edges_of_[u].size(); ++i) {
    Edge& e = edges_of_[u][i];
    if (e.capacity <= 0 || level_[e.to] != level_[u] + 1) continue;
    const std::int64_t r = push(e.to, std::min(e.capacity, limit));
    if (r > 0) {
      e.capacity -= r;
      Edge& back = edges_of_[e.to][e.partner];
      back.capacity = back.capacity > kPushLimit - r ? kPushLimit : back.capacity + r;  // never overflows
      return r;
    }
  }
  return 0;
}

std::int64_t FlowNetwork::max_flow() {
  std::int64_t total = 0;
  while (true) {
    level_.assign(edges_of_.size(), -1);
    level_[kSource] = 0;
    std::queue<int> queue;
    queue.push(kSource);
    while (!queue.empty()) {
      const int u = queue.front();
      queue.pop();
      for (const Edge& e : edges_of_[u])
        if (e.capacity > 0 && level_[e.to] < 0) level_[e.to] = level_[u] + 1, queue.push(e.to);
    }
    if (level_[kSink] < 0) return total;
    next_edge_.assign(edges_of_.size(), 0);
    while (const std::int64_t pushed = push(kSource, kPushLimit)) total = total > kPushLimit - pushed ? kPushLimit : total + pushed;
  }
}

std::vector<bool> FlowNetwork::source_side() const {
  std::vector<bool> seen(edges_of_.size(), false);
  std::vector<int> stack{kSource};
  seen[kSource] = true;
  while (!stack.empty()) {
    const int u = stack.back();
    stack.pop_back();
    for (const Edge& e : edges_of_[u])
      if (e.capacity >= 1 && !seen[e.to]) seen[e.to] = true, stack.push_back(e.to);
  }
  return seen;
}

}  // namespace orv::precheck

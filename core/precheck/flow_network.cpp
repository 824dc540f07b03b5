/*
 * Finds the maximum flow by repeated phases: a breadth-first pass numbers the nodes by distance
 * from the source, then push sends flow along edges that climb exactly one level until none gets
 * through. Edges must all be added before max_flow, which uses up their capacities in place.
 * source_side then reads what is left, so it describes a minimum cut only after that call.
 */
#include "core/precheck/flow_network.h"

#include <algorithm>

namespace orv::precheck {

FlowNetwork::FlowNetwork() : first_(2, kNone), last_(2, kNone) {}

int FlowNetwork::add_node() {
  first_.push_back(kNone);
  last_.push_back(kNone);
  return node_count() - 1;
}

void FlowNetwork::append(int from, int to, std::int64_t capacity) {
  const int e = static_cast<int>(edges_.size());
  edges_.push_back({to, kNone, capacity});
  int& last = last_[static_cast<std::size_t>(from)];
  (last == kNone ? first_[static_cast<std::size_t>(from)] : edges_[static_cast<std::size_t>(last)].next) = e;
  last = e;
}

// The two appends must stay together: with an even edge count before them, edge 4 gets reverse 5,
// and 4 ^ 1 = 5 finds it. The reverse starts at 0 and gains only what is pushed.
void FlowNetwork::add_edge(int from, int to, std::int64_t capacity) {
  append(from, to, capacity);
  append(to, from, 0);
}

std::int64_t FlowNetwork::push(int u, std::int64_t limit) {
  if (u == kSink) return limit;
  const int next_level = level_[static_cast<std::size_t>(u)] + 1;
  // The reference moves the node's cursor itself, so edges found useless are not tried again in
  // this phase. A successful push returns without advancing, since the edge may have capacity
  // left.
  for (int& e = current_[static_cast<std::size_t>(u)]; e != kNone; e = edges_[static_cast<std::size_t>(e)].next) {
    Edge& edge = edges_[static_cast<std::size_t>(e)];
    if (edge.capacity <= 0 || level_[static_cast<std::size_t>(edge.to)] != next_level) continue;
    const std::int64_t r = push(edge.to, std::min(edge.capacity, limit));
    if (r > 0) {
      edge.capacity -= r;
      std::int64_t& back = edges_[static_cast<std::size_t>(e ^ 1)].capacity;
      back = back > kPushLimit - r ? kPushLimit : back + r;  // never overflows
      return r;
    }
  }
  return 0;
}

std::int64_t FlowNetwork::max_flow() {
  const std::size_t n = first_.size();
  std::int64_t total = 0;
  std::vector<int> queue;
  queue.reserve(n);
  while (true) {
    level_.assign(n, -1);
    level_[kSource] = 0;
    queue.assign(1, kSource);
    for (std::size_t q = 0; q < queue.size(); ++q) {
      const auto u = static_cast<std::size_t>(queue[q]);
      for (int e = first_[u]; e != kNone; e = edges_[static_cast<std::size_t>(e)].next) {
        const Edge& edge = edges_[static_cast<std::size_t>(e)];
        if (edge.capacity > 0 && level_[static_cast<std::size_t>(edge.to)] < 0)
          level_[static_cast<std::size_t>(edge.to)] = level_[u] + 1, queue.push_back(edge.to);
      }
    }
    if (level_[kSink] < 0) return total;
    // Cursors are valid for one level numbering only, so each phase starts them afresh.
    current_ = first_;
    while (const std::int64_t pushed = push(kSource, kPushLimit)) total = total > kPushLimit - pushed ? kPushLimit : total + pushed;
  }
}

std::vector<bool> FlowNetwork::source_side() const {
  std::vector<bool> seen(first_.size(), false);
  std::vector<int> stack{kSource};
  seen[kSource] = true;
  while (!stack.empty()) {
    const auto u = static_cast<std::size_t>(stack.back());
    stack.pop_back();
    for (int e = first_[u]; e != kNone; e = edges_[static_cast<std::size_t>(e)].next) {
      const Edge& edge = edges_[static_cast<std::size_t>(e)];
      if (edge.capacity >= 1 && !seen[static_cast<std::size_t>(edge.to)]) seen[static_cast<std::size_t>(edge.to)] = true, stack.push_back(edge.to);
    }
  }
  return seen;
}

}  // namespace orv::precheck

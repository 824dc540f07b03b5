/*
 * Turns counting rules over literals into clauses handed straight to the solver. Everything leaves
 * through the two add overloads, which keep the clause total, and helper variables come from the
 * shared fresh() counter, so numbers drawn elsewhere for the same solver would collide. count
 * handles the empty cases, then count_range halves the list and merges the halves' outputs.
 */
#include "engine/sat_cardinality.h"

#include <algorithm>

#include <cadical.hpp>

namespace engine::sat {

constexpr size_t kPairwiseUpTo = 6;

void Clauses::add(std::initializer_list<int> lits) {
  for (int l : lits) solver_.add(l);
  solver_.add(0);
  ++clauses_;
}

// An empty list writes the empty clause, which makes the whole formula unsatisfiable.
void Clauses::add(const std::vector<int>& lits) {
  for (int l : lits) solver_.add(l);
  solver_.add(0);
  ++clauses_;
}

void Clauses::at_most_one(const std::vector<int>& lits) {
  const size_t n = lits.size();
  if (n < 2) return;
  if (n <= kPairwiseUpTo) {
    for (size_t i = 0; i < n; ++i)
      for (size_t j = i + 1; j < n; ++j) add({-lits[i], -lits[j]});
    return;
  }
  // s holds once one of the literals up to i holds.
  int prev = fresh();
  add({-lits[0], prev});
  for (size_t i = 1; i + 1 < n; ++i) {
    int s = fresh();
    add({-lits[i], s});
    add({-prev, s});
    // Must use prev before it moves on to s: it bars lits[i] when an earlier literal holds.
    add({-lits[i], -prev});
    prev = s;
  }
  add({-lits[n - 1], -prev});
}

// With no literals, the closing clause is just -v, so v is forced false.
int Clauses::any_of(const std::vector<int>& lits) {
  int v = fresh();
  std::vector<int> back{-v};
  for (int l : lits) {
    add({-l, v});
    back.push_back(l);
  }
  add(back);
  return v;
}

// Returns min(lits.size(), cap) outputs, so callers must check the size before indexing.
std::vector<int> Clauses::count(const std::vector<int>& lits, int cap) {
  if (lits.empty() || cap <= 0) return {};
  return count_range(lits, 0, lits.size(), cap);
}

std::vector<int> Clauses::count_range(const std::vector<int>& lits, size_t from, size_t to, int cap) {
  if (to - from == 1) return {lits[from]};
  size_t mid = from + (to - from) / 2;
  std::vector<int> a = count_range(lits, from, mid, cap), b = count_range(lits, mid, to, cap);
  const int p = int(a.size()), q = int(b.size());
  const int n = std::min(p + q, cap);
  std::vector<int> r(static_cast<size_t>(n));
  for (int& v : r) v = fresh();
  // At least i of a and j of b: at least i + j.
  for (int i = 0; i <= p; ++i)
    for (int j = 0; j <= q; ++j) {
      if (i + j == 0 || i + j > n) continue;
      std::vector<int> c;
      if (i) c.push_back(-a[size_t(i - 1)]);
      if (j) c.push_back(-b[size_t(j - 1)]);
      c.push_back(r[size_t(i + j - 1)]);
      add(c);
    }
  // Fewer than i + 1 of a and fewer than j + 1 of b: fewer than i + j + 1.
  for (int i = 0; i <= p; ++i)
    for (int j = 0; j <= q; ++j) {
      // A half cut off at cap never reaches i == p here, so leaving out its literal below is
      // sound: that half really has no more inputs.
      if (i + j + 1 > n) continue;
      std::vector<int> c;
      if (i < p) c.push_back(a[size_t(i)]);
      if (j < q) c.push_back(b[size_t(j)]);
      c.push_back(-r[size_t(i + j)]);
      add(c);
    }
  return r;
}

}  // namespace engine::sat

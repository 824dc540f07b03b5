#pragma once
// Clauses for counting constraints over literals, written into any sink with the
// CaDiCaL shape (add(lit) ... add(0)), and a way to draw fresh variables.
//
// At-most-one: pairwise for a few literals, the sequential counter beyond. Larger counts:
// a totalizer whose outputs o[k-1] hold exactly when at least k inputs hold (both
// directions are written, so an output can also force its inputs), cut off at `cap`
// outputs since no rule here looks further.
#include <cstddef>
#include <initializer_list>
#include <vector>

namespace CaDiCaL { class Solver; }

namespace engine::sat {

class Clauses {
 public:
  explicit Clauses(CaDiCaL::Solver& solver) : solver_(solver) {}
  int fresh() { return ++vars_; }
  int vars() const { return vars_; }
  long clauses() const { return clauses_; }
  void add(std::initializer_list<int> lits);
  void add(const std::vector<int>& lits);

  void at_most_one(const std::vector<int>& lits);
  // A variable that holds exactly when one of `lits` does.
  int any_of(const std::vector<int>& lits);
  // Totalizer outputs over `lits`, at most `cap` of them.
  std::vector<int> count(const std::vector<int>& lits, int cap);

 private:
  std::vector<int> count_range(const std::vector<int>& lits, std::size_t from, std::size_t to, int cap);

  CaDiCaL::Solver& solver_;
  int vars_ = 0;
  long clauses_ = 0;
};

}  // namespace engine::sat

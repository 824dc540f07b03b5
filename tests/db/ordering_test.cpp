// List order of the master data and saving a new order.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/commands/master_data/ordering.h"
#include "support.h"

namespace orv {
namespace {

using test::TempDir;

// Each test gets its own folder and migrated database, so ids start at 1 and follow the order of
// insertion.
class OrderingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    pool_ = test::migrated_pool(dir_.path());
    ASSERT_TRUE(pool_);
  }

  // The position comes from a subquery inside the INSERT. While no teacher has a position, MAX is
  // NULL and NULL + 1 stays NULL, so the row is stored without one; once the highest is 3, the
  // next row gets 4.
  void add_teacher(const std::string& name, const std::string& code) {
    auto st = pool_->exec("INSERT INTO teachers (name, code, sort_order) VALUES (?, ?, " +
                              ordering::format_next_sort_order("teachers") + ")",
                          name, code);
    ASSERT_TRUE(st.ok()) << to_diagnostic(st.error());
  }

  std::vector<std::string> teacher_names() {
    auto names = pool_->query_all<std::string>("SELECT t.name FROM teachers t ORDER BY " + ordering::entity_order("t"));
    EXPECT_TRUE(names.ok());
    return names.ok() ? *names : std::vector<std::string>{};
  }

  // Sorted by id, not by position, so the last element is the newest teacher.
  std::vector<std::tuple<std::int64_t, std::optional<std::int64_t>>> sort_orders() {
    return *pool_->query_all<std::tuple<std::int64_t, std::optional<std::int64_t>>>(
        "SELECT id, sort_order FROM teachers ORDER BY id");
  }

  TempDir dir_;
  // Declared after dir_ so that it is destroyed first and lets go of the database before the
  // folder object goes.
  std::shared_ptr<db::DbPool> pool_;
};

TEST(EntityOrder, ClausesForATableOrAlias) {
  // SQLite sorts NULL before numbers. The leading IS NULL term is 0 for a placed row and 1 for an
  // unplaced one, which puts the unplaced rows last.
  EXPECT_EQ(ordering::entity_order("t"), "t.sort_order IS NULL, t.sort_order, t.name COLLATE TR, t.id");
  EXPECT_EQ(ordering::format_next_sort_order("classes"), "(SELECT MAX(sort_order) + 1 FROM classes)");
}

TEST_F(OrderingTest, WithoutASavedOrderNamesSortTheTurkishWay) {
  for (auto [name, code] : std::vector<std::pair<std::string, std::string>>{
           {"Zeynep", "Z"}, {"Çelik", "C2"}, {"İnci", "I2"}, {"Irmak", "I1"}, {"Cem", "C1"}, {"Öykü", "O"}})
    add_teacher(name, code);
  EXPECT_EQ(teacher_names(), (std::vector<std::string>{"Cem", "Çelik", "Irmak", "İnci", "Öykü", "Zeynep"}));
  for (auto& [id, order] : sort_orders()) EXPECT_EQ(order, std::nullopt) << id;
}

// These rows have no position, so the name decides; plain text order would put 10-A before 9-A.
TEST_F(OrderingTest, ClassesWithNumbersSortByValue) {
  for (const char* name : {"10-A", "9-B", "9-A", "11-A"})
    ASSERT_TRUE(pool_->exec("INSERT INTO classes (name) VALUES (?)", name).ok());
  auto names = pool_->query_all<std::string>("SELECT name FROM classes ORDER BY " + ordering::entity_order("classes"));
  EXPECT_EQ(*names, (std::vector<std::string>{"9-A", "9-B", "10-A", "11-A"}));
}

TEST_F(OrderingTest, SavedOrderRewritesOneToNAndNewRowsGoToTheEnd) {
  add_teacher("Ali", "A");
  add_teacher("Berk", "B");
  add_teacher("Cem", "C");
  // The list holds ids in the wanted order: id 3 gets position 1, id 1 gets 2 and id 2 gets 3.
  ASSERT_TRUE(ordering::set_order(*pool_, "teachers", {3, 1, 2}).ok());
  EXPECT_EQ(teacher_names(), (std::vector<std::string>{"Cem", "Ali", "Berk"}));
  using Row = std::tuple<std::int64_t, std::optional<std::int64_t>>;
  EXPECT_EQ(sort_orders(), (std::vector<Row>{{1, 2}, {2, 3}, {3, 1}}));
  add_teacher("Aaa", "AA");  // would come first by name
  EXPECT_EQ(sort_orders().back(), Row(4, 4));
  EXPECT_EQ(teacher_names().back(), "Aaa");
}

TEST_F(OrderingTest, EqualPositionsFallBackToNameThenId) {
  ASSERT_TRUE(pool_->exec("INSERT INTO teachers (name, code, sort_order) VALUES ('Veli', 'V', 1), ('Ali', 'A2', 1), "
                          "('Ali', 'A1', 1), ('Berk', 'B', NULL)")
                  .ok());
  auto codes = pool_->query_all<std::string>("SELECT code FROM teachers ORDER BY " + ordering::entity_order("teachers"));
  // Three rows share position 1. Ali precedes Veli by name, and the two Alis are told apart by id,
  // so A2, inserted first, precedes A1. Berk has no position and comes last.
  EXPECT_EQ(*codes, (std::vector<std::string>{"A2", "A1", "V", "B"}));
}

TEST_F(OrderingTest, IdListMustHoldEveryIdExactlyOnce) {
  add_teacher("Ali", "A");
  add_teacher("Berk", "B");
  add_teacher("Cem", "C");
  struct Case {
    const char* name;
    std::vector<std::int64_t> ids;
  };
  // Comparing lengths would not be enough: {1, 1, 3} has the right length but lacks id 2, while
  // {1, 2, 2, 3} names each teacher but is too long.
  const Case cases[] = {
      {"one left out", {1, 2}},
      {"unknown id added", {1, 2, 3, 99}},
      {"one repeated", {1, 2, 2, 3}},
      {"repeat in place of one", {1, 1, 3}},
      {"empty", {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(test::coded(ordering::set_order(*pool_, "teachers", c.ids)), "VALIDATION_FAILED/ids") << c.name;
    // A refused list must write nothing. The cases share one database, so a partial write would
    // also show up in the later ones.
    for (auto& [id, order] : sort_orders()) EXPECT_EQ(order, std::nullopt) << c.name;
  }
}

// The code comes without the /ids suffix, which tells a refused table name from a refused list.
TEST_F(OrderingTest, UnknownTableIsRefusedBeforeTheDatabase) {
  for (const char* table : {"schedules", "teachers; DROP TABLE teachers", ""})
    EXPECT_EQ(test::coded(ordering::set_order(*pool_, table, {})), "VALIDATION_FAILED") << table;
}

TEST_F(OrderingTest, EmptyTableTakesTheEmptyList) {
  // The empty list is right here because these tables have no rows; with three teachers present
  // the same list is refused.
  for (const char* table : {"classes", "teachers", "subjects", "classrooms", "duty_locations"})
    EXPECT_TRUE(ordering::set_order(*pool_, table, {}).ok()) << table;
}

}  // namespace
}  // namespace orv

#pragma once
// A table of cases run one after the other, each failure traced to the case it belongs to.
// An assertion that ends a case (ASSERT_*) ends the table there, as it would end a loop over
// the cases written in the test itself; a test with code after the table looks at
// HasFatalFailure() before it goes on.
#include <gtest/gtest.h>

#include <functional>

namespace ks::test {

// `name` picks the case's name (a member such as &Case::what, or a callable); `check` runs
// the case.
template <typename Table, typename Name, typename Check>
void forEachCase(const Table& table, Name name, Check check) {
  for (const auto& c : table) {
    SCOPED_TRACE(std::invoke(name, c));
    check(c);
    if (::testing::Test::HasFatalFailure()) return;
  }
}

}  // namespace ks::test

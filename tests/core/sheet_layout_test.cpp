#include "core/sheet_layout.h"

#include <gtest/gtest.h>

#include <vector>

namespace ks {
namespace {

constexpr double kGap = 5 * 72 / 25.4;  // 14.173 points

struct Case {
  const char* name;
  std::vector<SheetBox> boxes;
  SheetOrder order;
  std::vector<SheetSpot> want;
};

TEST(SheetLayout, RowsThenPagesWithFiveMillimetresBetween) {
  // A page of 600 x 400 points, 20 points of margin all round: 560 x 360 of room.
  const SheetMargins margins{20, 20, 20, 20};
  const Case cases[] = {
      {"strips stacked, each centred across",
       {{500, 100}, {300, 100}},
       SheetOrder::Stacked,
       {{0, 50, 20}, {0, 150, 20 + 100 + kGap}}},
      {"stacked strips never share a row, however narrow",
       {{100, 50}, {100, 50}},
       SheetOrder::Stacked,
       {{0, 250, 20}, {0, 250, 20 + 50 + kGap}}},
      {"the fourth strip goes to the next page",
       {{500, 110}, {500, 110}, {500, 110}, {500, 110}},
       SheetOrder::Stacked,
       {{0, 50, 20}, {0, 50, 20 + 110 + kGap}, {0, 50, 20 + 2 * (110 + kGap)}, {1, 50, 20}}},
      {"drawings side by side, then a new row under the tallest",
       {{250, 100}, {250, 150}, {250, 80}},
       SheetOrder::SideBySide,
       {{0, 20, 20}, {0, 20 + 250 + kGap, 20}, {0, 20, 20 + 150 + kGap}}},
      {"a row that does not fit down starts the next page",
       {{250, 300}, {250, 300}, {250, 300}},
       SheetOrder::SideBySide,
       {{0, 20, 20}, {0, 20 + 250 + kGap, 20}, {1, 20, 20}}},
      {"a box exactly as large as the room", {{560, 360}}, SheetOrder::SideBySide, {{0, 20, 20}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto spots = layOutSheet(c.boxes, 600, 400, margins, c.order);
    ASSERT_TRUE(spots);
    ASSERT_EQ(spots->size(), c.want.size());
    for (std::size_t i = 0; i < c.want.size(); ++i) {
      SCOPED_TRACE(i);
      EXPECT_EQ((*spots)[i].page, c.want[i].page);
      EXPECT_NEAR((*spots)[i].left, c.want[i].left, 1e-9);
      EXPECT_NEAR((*spots)[i].top, c.want[i].top, 1e-9);
    }
    EXPECT_EQ(pagesOf(*spots), c.want.back().page + 1);
  }
  // A box larger than the room has no place.
  EXPECT_FALSE(layOutSheet({{561, 10}}, 600, 400, margins, SheetOrder::Stacked));
  EXPECT_FALSE(layOutSheet({{10, 361}}, 600, 400, margins, SheetOrder::SideBySide));
  EXPECT_EQ(pagesOf({}), 0);
}

}  // namespace
}  // namespace ks

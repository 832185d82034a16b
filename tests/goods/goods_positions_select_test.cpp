// The position picker over the demo shelves (warehouse 1: shelves 1 and 2 with
// positions 1-5, and more; warehouse 2: shelf 3, position 6): all positions, by shelf, by name, and the id
// landing in the caller's map only on a pick.
#include <gtest/gtest.h>

#include "picker_fixture.h"

namespace in = htmlayout::input;
using htmlayout::dom::element;

namespace qvtest {
namespace {

class PositionPicker : public PickerOnServer {
 protected:
  static json::value Map(int warehouse) {
    json::value m = json::value::make_map();
    m.set_item("WarehouseID", json::value(warehouse));
    m.set_item("PositionsID", json::value(0));
    return m;
  }
  static element List(htmlayout::CCoolWindow* w) { return Find(w, L"#positions_list"); }
};

TEST_F(PositionPicker, ShelvesNamesAndThePick) {
  json::value map = Map(1);
  std::vector<int> all, shelf2, search, cancelled, again;
  const int result = Run("GoodsPositionsSelectWindow", &map, [&](htmlayout::CCoolWindow* w) {
    all = Ids(List(w));
    EXPECT_TRUE(in::ChooseOption(Find(w, L"#sel_shelf"), json::value(2)));
    shelf2 = Ids(List(w));
    Type(w, L"#search_item", L"01-0");  // the whole warehouse, whatever the shelf
    in::Click(Find(w, L"#btn_search"));
    search = Ids(List(w));
    in::Click(Find(w, L"#btn_search_cancel"));  // back to the shelf, with its volume column
    cancelled = Ids(List(w));
    EXPECT_NE(List(w).text().find(L"容积"), std::wstring::npos);
    EXPECT_TRUE(in::ChooseOption(Find(w, L"#sel_shelf"), json::value(0)));
    again = Ids(List(w));
    DoubleClick(Row(List(w), 3));
  });
  const std::string ofWarehouse1 =
      "SELECT p.PositionsID FROM g_cfg_positionslist p JOIN g_cfg_shelflist s ON s.ShelfID=p.ShelfID "
      "WHERE s.WarehouseID=1";
  EXPECT_EQ(all, IntColumn(ofWarehouse1 + " ORDER BY p.PositionsID"));
  EXPECT_EQ(shelf2, (std::vector<int>{4, 5}));
  EXPECT_EQ(search, IntColumn(ofWarehouse1 + " AND p.PositionsName LIKE '%01-0%' ORDER BY p.PositionsID"));
  EXPECT_EQ(cancelled, (std::vector<int>{4, 5}));
  EXPECT_EQ(again, all);
  EXPECT_EQ(result, 1);
  EXPECT_EQ(map.get_item("PositionsID").get(-1), 3);
  // The shelf condition was written from integers.
  bool fromIds = false;
  for (const auto& c : peer_->Connections())
    for (const auto& q : c.decoded) fromIds = fromIds || q.sql.find("ShelfID IN (1,2") != std::string::npos;
  EXPECT_TRUE(fromIds);
}

TEST_F(PositionPicker, ClosingKeepsTheMapAndAWarehouseWithoutShelvesListsNothing) {
  json::value map = Map(7);  // no shelves
  std::vector<int> shown = {-1}, searched = {-1};
  EXPECT_EQ(Run("GoodsPositionsSelectWindow", &map, [&](htmlayout::CCoolWindow* w) {
              shown = Ids(List(w));
              Type(w, L"#search_item", L"A");
              in::Click(Find(w, L"#btn_search"));
              searched = Ids(List(w));
              CloseThroughFrame(w);
            }),
            2);
  EXPECT_TRUE(shown.empty());
  EXPECT_TRUE(searched.empty());
  EXPECT_EQ(map.get_item("PositionsID").get(-1), 0);
}

}  // namespace
}  // namespace qvtest

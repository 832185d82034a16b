// The barcode-hit picker over the demo goods: one row per readable candidate, the
// picked candidate handed back whole as the only one, closing leaves the hits, and the
// goods service's scan resolution through it.
#include <gtest/gtest.h>

#include "picker_fixture.h"
#include "services/goods_utils/goods_queries.h"

namespace in = htmlayout::input;
using htmlayout::dom::element;

namespace qvtest {
namespace {

class BarcodePicker : public PickerOnServer {
 protected:
  static json::value Hit(int specId, int fit, const char* extra = nullptr) {
    json::value m = json::value::make_map();
    m.set_item("SpecID", json::value(specId));
    m.set_item("bFit", json::value(fit));
    m.set_item("GoodsCount", json::value(2));
    m.set_item("bSNCode", json::value(0));
    if (extra) m.set_item(extra, json::value(1));
    return m;
  }
  static element List(htmlayout::CCoolWindow* w) { return Find(w, L"#goods_barcode_list"); }
  static std::vector<std::wstring> Cells(const element& row) {
    std::vector<std::wstring> out;
    for (unsigned i = 0; i < row.children_count(); ++i) out.push_back(row.child(i).text());
    return out;
  }
};

TEST_F(BarcodePicker, TheSecondOfThreeHitsPickedIsHandedBackAlone) {
  // SKU 20101, the pack 31 and SKU 72; a hit without a SKU gets no row.
  std::vector<json::value> hits = {Hit(20101, 0), Hit(31, 1, "bNeedSNcode"), Hit(0, 0), Hit(72, 0)};
  std::vector<std::vector<std::wstring>> rows;
  std::vector<std::wstring> attrs;
  const int result = Run("BarCodeSelectWindow", &hits, [&](htmlayout::CCoolWindow* w) {
    const element list = List(w);
    for (unsigned i = 1; i < list.children_count(); ++i) {
      rows.push_back(Cells(list.child(i)));
      attrs.push_back(std::wstring(list.child(i).get_attribute(L"SpecID", L"")) + L"/" +
                      list.child(i).get_attribute(L"bFit", L"") + L"/" + list.child(i).get_attribute(L"GoodsID", L"") +
                      L"/" + list.child(i).get_attribute(L"GoodsCount", L""));
    }
    in::Click(list.child(2));
    DoubleClick(list.child(2));
  });
  EXPECT_EQ(result, 1);
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0].at(0), L"QA20101-1");
  EXPECT_EQ(rows[0].at(7), L"否");
  EXPECT_EQ(rows[1].at(7), L"是");
  EXPECT_EQ(attrs, (std::vector<std::wstring>{L"20101/0/20101/2", L"31/1/31/2", L"72/0/32/2"}));
  ASSERT_EQ(hits.size(), 1u);
  EXPECT_EQ(hits[0].get_item("SpecID").get(0), 31);
  EXPECT_EQ(hits[0].get_item("bNeedSNcode").get(0), 1);  // every member it came with
}

TEST_F(BarcodePicker, ClosingLeavesTheHitsAndTheScanFindsNothing) {
  std::vector<json::value> hits = {Hit(20101, 0), Hit(72, 0)};
  EXPECT_EQ(Run("BarCodeSelectWindow", &hits, [](htmlayout::CCoolWindow* w) { CloseThroughFrame(w); }), 2);
  EXPECT_EQ(hits.size(), 2u);
  // 6900009000002 is the barcode of SKUs 2 and 3.
  InModalLoop([](htmlayout::CCoolWindow* w) { CloseThroughFrame(w); });
  const json::value none = GoodsUtils::ResolveBarcode(nullptr, L"6900009000002", false);
  EXPECT_TRUE(none.is_int());
  EXPECT_EQ(none.get(-1), 0);
  InModalLoop([](htmlayout::CCoolWindow* w) {
    const element list = List(w);
    ASSERT_EQ(list.children_count(), 3u);
    in::Click(list.child(2));
    in::Key(*list.document(), htmlayout::VK_RETURN);  // Enter counts as a double-click
    qvview::Pump();
  });
  const json::value picked = GoodsUtils::ResolveBarcode(nullptr, L"6900009000002", false);
  ASSERT_TRUE(picked.is_map());
  EXPECT_EQ(picked.get_item("SpecID").get(0), 3);
}

}  // namespace
}  // namespace qvtest

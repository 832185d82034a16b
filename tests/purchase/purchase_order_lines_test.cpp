// Lines of the purchase order editor on the demo data: SKUs from the priced picker,
// repricing by source and by provider, and the bulk actions on the lines.
#include <gtest/gtest.h>

#include "purchase/purchase_order_fixture.h"
#include "services/goods_utils/picker_params.h"
#include "support/stand_in_windows.h"

namespace in = htmlayout::input;
using htmlayout::dom::element;

namespace qvtest {
namespace {

class PurchaseOrderLines : public PurchaseOrderOnServer {
 protected:
  static json::value Pick(int spec, const wchar_t* number, const wchar_t* price, const wchar_t* dis,
                          const wchar_t* remark) {
    json::value m = json::value::make_map();
    m.set_item("SpecID", json::value(spec));
    m.set_item("Number", json::value(number));
    m.set_item("Price", json::value(price));
    m.set_item("SellDis", json::value(dis));
    m.set_item("Remark", json::value(remark));
    return m;
  }
  // The priced SKU picker answers with `picks` next time it runs.
  void PickerAnswers(std::vector<json::value> picks) {
    standIns_.Register("GoodsSpecInfoSelectWindow", 1, [picks](const StandInRun&, void* param) {
      auto* p = static_cast<SpecInfoPickParams*>(param);
      if (p && p->SpecInfo) *p->SpecInfo = picks;
    });
  }
  static std::wstring LineFigures(htmlayout::CCoolWindow* w, int spec) {
    const element l = Line(w, spec);
    return CellOf(l, L"num") + L"|" + CellOf(l, L"Price") + L"|" + CellOf(l, L"PriceDis") + L"|" +
           CellOf(l, L"Amount");
  }
  StandInWindows standIns_;
};

TEST_F(PurchaseOrderLines, PickedSkusBecomeLinesAndAPickOfALinedSkuOverwritesIt) {
  std::wstring first, second;
  std::vector<int> ids;
  OpenEditor(nullptr, [&](htmlayout::CCoolWindow* w) {
    ChooseProvider(w, kProvider);
    ChooseWarehouses(w, {1});
    PickerAnswers({Pick(25101, L"5", L"7.5", L"1", L"先到"), Pick(25103, L"2", L"14", L"0.5", L"")});
    in::Click(Find(w, L"#btn_new_items"));
    qvview::Pump();
    first = LineFigures(w, 25101) + L"/" + LineFigures(w, 25103) + L"/" + CellOf(Line(w, 25101), L"Remark") + L"/" +
            CellOf(Line(w, 25101), L"Stock");
    PickerAnswers({Pick(25101, L"2", L"8", L"1", L"")});
    in::Click(Find(w, L"#btn_new_items"));
    qvview::Pump();
    second = LineFigures(w, 25101) + L"/" + Text(w, "#goodstotalcount") + L"/" + Text(w, "#goods_count");
    ids = LineIds(w);
  });
  EXPECT_EQ(first, L"5|7.5000|1.0000|37.5000/2|14.0000|0.5000|14.0000/先到/12");
  // Picked again: the line takes the new values, counts are not added.
  EXPECT_EQ(second, L"2|8.0000|1.0000|16.0000/4/30.0000");
  EXPECT_EQ(ids, (std::vector<int>{25101, 25103}));
}

TEST_F(PurchaseOrderLines, PricesFollowTheSourceAndTheProvider) {
  std::wstring retail, bySource, byProvider;
  OpenEditor(nullptr, [&](htmlayout::CCoolWindow* w) {
    ChooseProvider(w, kProvider);
    ChooseWarehouses(w, {1});
    Scan(w, kTowelWhite);
    Scan(w, kTowelBlue);
    retail = LineFigures(w, 25101) + L"/" + LineFigures(w, 25102);
    // Source 1: the provider's price where it has one; the blue towel keeps its price.
    EXPECT_TRUE(in::ChooseOption(Find(w, L"#sel_price"), json::value(1)));
    qvview::Pump();
    bySource = LineFigures(w, 25101) + L"/" + LineFigures(w, 25102);
    // Another provider without prices: every line to 0.
    ChooseProvider(w, kOtherProvider);
    byProvider = LineFigures(w, 25101) + L"/" + LineFigures(w, 25102) + L"/" + Text(w, "#goods_count");
  });
  EXPECT_EQ(retail, L"1|25.0000|1.0000|25.0000/1|25.0000|1.0000|25.0000");
  EXPECT_EQ(bySource, L"1|7.5000|1.0000|7.5000/1|25.0000|1.0000|25.0000");
  EXPECT_EQ(byProvider, L"1|0.0000|1.0000|0.0000/1|0.0000|1.0000|0.0000/0.0000");
}

TEST_F(PurchaseOrderLines, BulkActionsScanningAgainAndDeleting) {
  boxes_.ExpectMessageBox(win::IDYES).Text(L"你确定删除所选择的货品?");
  std::wstring pending, applied, scanned, left;
  OpenEditor(nullptr, [&](htmlayout::CCoolWindow* w) {
    EXPECT_TRUE(in::ChooseOption(Find(w, L"#sel_price"), json::value(1)));
    ChooseProvider(w, kProvider);
    ChooseWarehouses(w, {1});
    Scan(w, kTowelWhite);
    Scan(w, kCup);
    // The pending counts of warehouse 1 (3 and 2) become the purchase counts.
    in::Click(Find(w, L"#btn_apply_sndcount"));
    qvview::Pump();
    pending = LineFigures(w, 25101) + L"/" + LineFigures(w, 25103);
    // The price typed last goes to every line.
    in::SetEditValue(Line(w, 25101).find_first(L"[field=Price]"), L"6");
    qvview::Pump();
    in::Click(Find(w, L"#btn_apply_to_all"));
    qvview::Pump();
    applied = LineFigures(w, 25101) + L"/" + LineFigures(w, 25103) + L"/" + Text(w, "#goods_count");
    // A second scan raises the line and adds none.
    Scan(w, kCup);
    scanned = LineFigures(w, 25103) + L"/" + std::to_wstring(LineIds(w).size());
    in::Click(Line(w, 25101));
    qvview::Pump();
    in::Click(Find(w, L"#btn_del_items"));
    qvview::Pump();
    left = std::to_wstring(LineIds(w).size()) + L"/" + Text(w, "#goodstotalcount") + L"/" + Text(w, "#goods_count");
  });
  EXPECT_EQ(pending, L"3|7.5000|1.0000|22.5000/2|14.0000|1.0000|28.0000");
  EXPECT_EQ(applied, L"3|6.0000|1.0000|18.0000/2|6.0000|1.0000|12.0000/30.0000");
  EXPECT_EQ(scanned, L"3|6.0000|1.0000|18.0000/2");
  EXPECT_EQ(left, L"1/3/18.0000");
}

TEST_F(PurchaseOrderLines, APacksStockIsTheCompletePacksEachWarehouseCanMake) {
  // Warehouse 41002 holds five white towels and no blue one: no complete pack there.
  Exec("INSERT INTO g_stock_spec (WarehouseID, SpecID, Stock) VALUES (41002, 25101, 5)");
  std::wstring one, both;
  OpenEditor(nullptr, [&](htmlayout::CCoolWindow* w) {
    ChooseProvider(w, kProvider);
    ChooseWarehouses(w, {2});
    Scan(w, kGiftBox);
    ChooseWarehouses(w, {1});  // 1 and 2: 2 packs in 1 (12 white, 4 blue), none in 2 (no blue)
    one = CellOf(Line(w, 25105), L"Stock") + L"|" + CellOf(Line(w, 25105), L"SellCount7");
    ChooseWarehouses(w, {2, 41002});  // 1 and 41002
    both = CellOf(Line(w, 25105), L"Stock");
  });
  Exec("DELETE FROM g_stock_spec WHERE WarehouseID=41002 AND SpecID=25101");
  EXPECT_EQ(one, L"2|0");
  EXPECT_EQ(both, L"2");
}

}  // namespace
}  // namespace qvtest

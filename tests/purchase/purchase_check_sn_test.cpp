// The SN arrival check on the private MariaDB with the demo rows 26500-26699: order
// 26509 expects five of SKU 26505 (merchant code QVB26504, barcode 6926500000051),
// whose code QVSN26501 is registered already. Scans with their sounds and refusals,
// clearing and deleting codes, and the save read back from the server.
#include <gtest/gtest.h>

#include "purchase/purchase_check_batch_fixture.h"
#include "purchase/purchase_check_sn/purchase_check_sn_window.h"
#include "services/purchase_utils/arrival_create.h"

namespace in = htmlayout::input;
using htmlayout::dom::element;

namespace qvtest {
namespace {

class SnCheckOnServer : public BatchCheckOnServer {
 protected:
  static constexpr const wchar_t* kEarphone = L"6926500000051";  // SKU 26505
  static constexpr const wchar_t* kCupWhite = L"6926500000011";  // SKU 26501, on another order

  int OpenSn(std::function<void(htmlayout::CCoolWindow*)> act) {
    return Run("PurchaseCheckSNWindow", nullptr, std::move(act));
  }
  // Takes in order 26509 through the real picker, then chooses the warehouse.
  static void TakeIn(htmlayout::CCoolWindow* w, int warehouse = 26501) {
    InActiveDialog("PurchaseOrderSelectWindow", [](htmlayout::CCoolWindow* d) {
      EXPECT_TRUE(in::ChooseOption(Find(d, L"#search_cause"), json::value(6)));
      qvview::Pump();
      in::TypeText(Find(d, L"#search_item"), L"CGB26509");
      EXPECT_TRUE(in::Click(Find(d, L"#btn_search")));
      qvview::Pump();
      const element row = Row(Find(d, L"#purchase_order_list"), 26509);
      ASSERT_TRUE(row) << "order 26509 not listed";
      EXPECT_TRUE(in::DoubleClick(row.child(0)));
      qvview::Pump();
    });
    Click(w, L"#btn_get_order");
    if (warehouse > 0) {
      EXPECT_TRUE(in::ChooseOption(Find(w, L"#sel_warehouselist"), json::value(warehouse)));
      qvview::Pump();
    }
  }
  // The SN list as "SpecID|code|merchant code".
  static std::vector<std::string> SnRows(htmlayout::CCoolWindow* w) {
    std::vector<std::string> out;
    const element list = Find(w, L"#tab_goodssncode_list");
    for (unsigned i = 1; list && i < list.children_count(); ++i) {
      const element r = list.child(i);
      out.push_back(qv::WideToUtf8(r.get_attribute(L"data-SpecID", L"") + std::wstring(L"|") + CellOf(r, L"SNcode") +
                                   L"|" + CellOf(r, L"SpecBarCode")));
    }
    return out;
  }
  static std::wstring Colour(htmlayout::CCoolWindow* w) {
    return Line(w, 26505).get_style_attribute(L"background-color");
  }
  static void ScanCodes(htmlayout::CCoolWindow* w, int from, int n) {
    for (int i = from; i < from + n; ++i) Scan(w, L"EP-" + std::to_wstring(i));
  }
  // The codes stored under an arrival number, with their log lines.
  std::vector<std::string> StoredCodes(const std::string& batch) {
    return Column("SELECT CONCAT(sc.SpecID, '|', sc.SNcode, '|', IFNULL(l.LogDetail, '-')) FROM g_goods_sncode sc LEFT "
                  "JOIN g_goods_snlog l ON l.SNID=sc.SNID WHERE sc.StockinBatchNO='" + batch + "' ORDER BY sc.SNcode");
  }
};

TEST_F(SnCheckOnServer, ScansChooseTheGoodsAndTakeEveryOtherTextAsItsSnCode) {
  OpenSn([&](htmlayout::CCoolWindow* w) {
    TakeIn(w);
    EXPECT_EQ(Ids(Find(w, L"#purchase_detail")), (std::vector<int>{26511}));
    // An empty scan is heard with prompts off; nothing else is.
    Scan(w, L"");
    EXPECT_EQ(Sounds(), "f");
    boxes_.ExpectMessageBox(win::IDOK).Text(L"扫描SN码前请先选择货品\n(双击货品或输入对应条码/商家编码)");
    Scan(w, L"EP-1");
    EXPECT_EQ(Sounds(), "");
    PromptsOn(w);
    // The barcode of a listed goods chooses it.
    Scan(w, kEarphone);
    EXPECT_EQ(GetCtrlText(w, "#specbarcode", L""), L"QVB26504");
    EXPECT_EQ(GetCtrlText(w, "#edit_barcode", L""), L"");
    // A barcode of goods the order does not hold is a code of the chosen goods.
    Scan(w, kCupWhite);
    Scan(w, L"EP-1");
    EXPECT_EQ(Sounds(), "sss");
    EXPECT_EQ(Count(w, 26505), L"2.00");
    EXPECT_EQ(Colour(w), L"#FFFF37");
    EXPECT_EQ(GetCtrlText(w, "#goodstotalcount", L""), L"2.00");
    // Registered on the server, or scanned before: refused, the text kept for the user.
    boxes_.ExpectMessageBox(win::IDOK).Text(L"该货品已存在该SN码");
    Scan(w, L"QVSN26501");
    EXPECT_EQ(GetCtrlText(w, "#edit_barcode", L""), L"QVSN26501");
    boxes_.ExpectMessageBox(win::IDOK).Text(L"当前所选货品的该SN码已经被扫描过");
    Scan(w, L"EP-1");
    // A quote in a code is compared as text, never part of a selector or statement.
    Scan(w, L"EP'2\"]");
    EXPECT_EQ(Sounds(), "ffs");
    EXPECT_EQ(SnRows(w), (std::vector<std::string>{"26505|6926500000011|QVB26504", "26505|EP-1|QVB26504",
                                                    "26505|EP'2\"]|QVB26504"}));
    // Merchant-code mode: the exact code chooses, another case is an SN code.
    EXPECT_TRUE(in::ChooseOption(Find(w, L"#sel_code"), json::value(1)));
    qvview::Pump();
    Scan(w, L"QVB26504");
    Scan(w, L"qvb26504");
    EXPECT_EQ(Count(w, 26505), L"4.00");
    Scan(w, L"EP-5");
    EXPECT_EQ(Colour(w), L"#53FF53");
    // One beyond the order: asked; No keeps the count, Yes adds it.
    boxes_.ExpectMessageBox(win::IDNO).Text(L"到货数量已大于采购数量，是否添加?");
    Scan(w, L"EP-6");
    EXPECT_EQ(Count(w, 26505), L"5.00");
    EXPECT_EQ(GetCtrlText(w, "#edit_barcode", L""), L"");
    boxes_.ExpectMessageBox(win::IDYES).Text(L"到货数量已大于采购数量，是否添加?");
    Scan(w, L"EP-6");
    EXPECT_EQ(Count(w, 26505), L"6.00");
    EXPECT_EQ(Colour(w), L"#FF9999");
    EXPECT_EQ(Sounds(), "sssffs");
  });
}

TEST_F(SnCheckOnServer, WithTheArrivalLimitThePieceBeyondTheOrderIsRefused) {
  Setting("trade_bAOrder_cantmorenum", "1");
  OpenSn([&](htmlayout::CCoolWindow* w) {
    TakeIn(w);
    Scan(w, kEarphone);
    ScanCodes(w, 1, 5);
    boxes_.ExpectMessageBox(win::IDOK).Text(L"由于开启到库验货不允许添加新货品以及超量验货选项，无法继续添加！");
    Scan(w, L"EP-6");
    EXPECT_EQ(Count(w, 26505), L"5.00");
    EXPECT_EQ(SnRows(w).size(), 5u);
    // The order shrank meanwhile: the reload shows it and the save refuses the excess.
    Exec("UPDATE g_purchase_orderdetail SET OnwayCount=4 WHERE RecID=26511");
    boxes_.ExpectMessageBox(win::IDOK).Text(PurchaseUtils::kOnwayChangedText);
    Click(w, L"#btn_save");
    boxes_.ExpectMessageBox(win::IDOK).Text(L"由于开启到库验货不允许添加新货品以及超量验货选项，无法保存！");
    Click(w, L"#btn_save");
  });
  EXPECT_EQ(NewestArrival(26509), 0);
}

TEST_F(SnCheckOnServer, ClearingAndDeletingCodesTakeTheirPiecesAway) {
  OpenSn([&](htmlayout::CCoolWindow* w) {
    TakeIn(w);
    Scan(w, kEarphone);
    ScanCodes(w, 1, 3);
    boxes_.ExpectMessageBox(win::IDOK).Text(L"请选择要删除的SN码！");
    Find(w, L"#tab_goodssncode_list").xcall("unselect_all", {});
    Click(w, L"#mnu_delselect");
    // Two checked codes, answered No, then Yes.
    const element list = Find(w, L"#tab_goodssncode_list");
    list.child(1).set_state(htmlayout::STATE_CHECKED, 0);
    list.child(3).set_state(htmlayout::STATE_CHECKED, 0);
    boxes_.ExpectMessageBox(win::IDNO).Text(L"确定删除当前所选的SN码？");
    Click(w, L"#mnu_delselect");
    EXPECT_EQ(SnRows(w).size(), 3u);
    boxes_.ExpectMessageBox(win::IDYES).Text(L"确定删除当前所选的SN码？");
    Click(w, L"#mnu_delselect");
    EXPECT_EQ(SnRows(w), (std::vector<std::string>{"26505|EP-2|QVB26504"}));
    EXPECT_EQ(Count(w, 26505), L"1.00");
    EXPECT_EQ(GetCtrlText(w, "#goodstotalcount", L""), L"1.00");
    // A deleted code may be scanned again, one still listed may not.
    boxes_.ExpectMessageBox(win::IDOK).Text(L"当前所选货品的该SN码已经被扫描过");
    Scan(w, L"EP-2");
    Scan(w, L"EP-1");
    EXPECT_EQ(SnRows(w), (std::vector<std::string>{"26505|EP-2|QVB26504", "26505|EP-1|QVB26504"}));
    EXPECT_EQ(GetCtrlText(w, "#goodstotalcount", L""), L"2.00");
    boxes_.ExpectMessageBox(win::IDYES).Text(L"确定清空当前扫描的所有SN码？");
    Click(w, L"#mnu_sncodeclear");
    EXPECT_TRUE(SnRows(w).empty());
    EXPECT_EQ(Count(w, 26505), L"");
    EXPECT_EQ(Colour(w), L"#FFFFFF");
    EXPECT_EQ(GetCtrlText(w, "#goodstotalcount", L""), L"0.00");
    boxes_.ExpectMessageBox(win::IDOK).Text(L"请输入正确的产品数量，产品数量总数要大于0！");
    Click(w, L"#btn_save");
  });
  EXPECT_EQ(NewestArrival(26509), 0);
}

TEST_F(SnCheckOnServer, ASaveMakesOneSnArrivalWithTheCodesAndTheOrderCounts) {
  struct Case {
    int pieces;
    const char* line;     // arrival line "SpecID:Goods/Price/PriceDis/Amount|Remark"
    const char* order;    // order line "SpecID:Purchase/Onway/Goods"
    const char* state;
    const char* onOrder;  // the SKU's count on order afterwards (5 before)
  };
  for (const Case& c : {Case{3, "26505:3/40/1/120|", "26505:5/2/3", "3", "2"},
                        Case{7, "26505:7/40/1/280|", "26505:5/0/7", "4", "0"}}) {
    SCOPED_TRACE(c.pieces);
    RestoreBatchDemo();
    OpenSn([&](htmlayout::CCoolWindow* w) {
      TakeIn(w, 0);
      Scan(w, kEarphone);
      for (int i = 1; i <= c.pieces; ++i) {
        if (i > 5) boxes_.ExpectMessageBox(win::IDYES).Text(L"到货数量已大于采购数量，是否添加?");
        Scan(w, L"EP-" + std::to_wstring(i));
      }
      SetCtrlText(w, "#edt_orderremark", L"it's SN");
      Find(w, L"#sel_warehouselist").set_value(json::value(0));
      boxes_.ExpectMessageBox(win::IDOK).Text(L"请选择入库仓库!");
      Click(w, L"#btn_save");
      EXPECT_TRUE(in::ChooseOption(Find(w, L"#sel_warehouselist"), json::value(26501)));
      qvview::Pump();
      boxes_.ExpectMessageBox(win::IDOK).Text(L"操作成功");
      Click(w, L"#btn_save");
      EXPECT_EQ(Find(w, L"body").get_attribute(L"show_mode", L""), L"checked");
      EXPECT_EQ(Find(w, L"#btn_save").text(), L"继续验货");
      EXPECT_EQ(Ids(Find(w, L"#stockin_detail")), (std::vector<int>{26511}));
      // The next press only starts the next check.
      Click(w, L"#btn_save");
      EXPECT_EQ(Find(w, L"#btn_save").text(), L"保存");
      EXPECT_TRUE(Ids(Find(w, L"#purchase_detail")).empty());
      EXPECT_TRUE(SnRows(w).empty());
    });
    const int aorder = NewestArrival(26509);
    ASSERT_GT(aorder, 0);
    EXPECT_EQ(ArrivalLines(aorder), (std::vector<std::string>{c.line}));
    const std::string no = One("SELECT AOrderNO FROM g_purchase_arrivalorder WHERE AOrderID=" + std::to_string(aorder));
    EXPECT_EQ(One("SELECT CONCAT(CurStatus, '|', bUseSN, '|', WarehouseID, '|', CAST(GoodsTotal AS DOUBLE), '|', "
                  "CAST(TotalFee AS DOUBLE), '|', Remark) FROM g_purchase_arrivalorder WHERE AOrderID=" +
                  std::to_string(aorder)),
              std::string("0|1|26501|") + (c.pieces == 3 ? "120|120" : "280|280") + "|it's SN");
    EXPECT_EQ(OrderLines(26509), (std::vector<std::string>{c.order}));
    EXPECT_EQ(OrderState(26509), c.state);
    EXPECT_EQ(OnOrder(26505), c.onOrder);
    const std::vector<std::string> codes = StoredCodes(no);
    ASSERT_EQ(codes.size(), static_cast<std::size_t>(c.pieces));
    EXPECT_EQ(codes[0], "26505|EP-1|SN码采购录入 " + no);
  }
}

TEST_F(SnCheckOnServer, CountsChangedOnTheServerStopTheFirstSaveAndTheSecondGoesThrough) {
  OpenSn([&](htmlayout::CCoolWindow* w) {
    TakeIn(w);
    Scan(w, kEarphone);
    ScanCodes(w, 1, 2);
    // Another desk received two meanwhile.
    Exec("UPDATE g_purchase_orderdetail SET OnwayCount=3, GoodsCount=2 WHERE RecID=26511");
    boxes_.ExpectMessageBox(win::IDOK).Text(PurchaseUtils::kOnwayChangedText);
    Click(w, L"#btn_save");
    EXPECT_EQ(NewestArrival(26509), 0);
    EXPECT_EQ(CellOf(Line(w, 26505), L"PurchaseCount"), L"3");
    boxes_.ExpectMessageBox(win::IDOK).Text(L"操作成功");
    Click(w, L"#btn_save");
  });
  EXPECT_EQ(OrderLines(26509), (std::vector<std::string>{"26505:5/1/4"}));
  EXPECT_EQ(OrderState(26509), "3");
}

TEST_F(SnCheckOnServer, WithoutThePriceRightsTheListHasNoPricesAndTheSaveTakesTheOrders) {
  OpenSn([&](htmlayout::CCoolWindow* w) {
    Find(w, L"body").set_attribute(L"purchase_check_price", L"");
    TakeIn(w);
    EXPECT_EQ(CellOf(Line(w, 26505), L"Price"), L"");
    EXPECT_EQ(CellOf(Line(w, 26505), L"PurchaseCount"), L"5");
    Scan(w, kEarphone);
    ScanCodes(w, 1, 2);
    boxes_.ExpectMessageBox(win::IDOK).Text(L"操作成功");
    Click(w, L"#btn_save");
  });
  const std::vector<DtiRequest> lists = Sent("GROUP_CONCAT(cw.WarehouseName)");
  EXPECT_FALSE(lists.empty());
  for (const DtiRequest& q : lists) EXPECT_EQ(q.sql.find("pod.Price"), std::string::npos) << q.sql;
  EXPECT_EQ(ArrivalLines(NewestArrival(26509)), (std::vector<std::string>{"26505:2/40/1/80|"}));
}

TEST_F(SnCheckOnServer, NotesNeedAnOrderAndKeepToIt) {
  StandInWindows standIns;
  standIns.Register("FeedBackWindow", 1, [&](const StandInRun&, void* p) {
    static_cast<json::value*>(p)->set_item("feedback", json::value(L" 到货后入库 "));
  });
  OpenSn([&](htmlayout::CCoolWindow* w) {
    boxes_.ExpectMessageBox(win::IDOK).Text(L"请先引用采购单");
    Click(w, L"#btn_new_note");
    TakeIn(w);
    Click(w, L"#btn_new_note");
    EXPECT_EQ(Ids(Find(w, L"#purchase_notelist")).size(), 1u);
  });
  EXPECT_EQ(One("SELECT NoteInfo FROM g_note_list WHERE NoteType=1 AND TargetID=26509"), "到货后入库");
  EXPECT_EQ(One("SELECT COUNT(*) FROM g_purchase_log WHERE OrderID=26509 AND LogDetail='添加便签：到货后入库'"), "1");
}

}  // namespace
}  // namespace qvtest

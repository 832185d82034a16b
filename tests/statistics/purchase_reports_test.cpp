// The purchase reports over the demo purchase orders: the date kinds as bound values,
// totals equal to the SQL sums of every matching line, the detail dialog under the
// summary's filter value, the ledger's whole-number-free totals and export texts, and
// the order lines dialog reaching every line of a 45-line order.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "db/decimal.h"
#include "db/sql/sql_filter.h"
#include "goods/picker_fixture.h"
#include "platform/base/textfuncs.h"
#include "statistics/common/purchase_report.h"
#include "support/stand_in_windows.h"

namespace qvtest {
namespace {

namespace in = htmlayout::input;
using htmlayout::dom::element;

constexpr const char* kPurchaseLines =
    " FROM g_purchase_orderdetail pod JOIN g_purchase_order po ON po.OrderID=pod.OrderID"
    " LEFT JOIN g_goods_goodsspec gs ON gs.SpecID=pod.SpecID LEFT JOIN g_goods_goodslist g ON "
    "g.GoodsID=gs.GoodsID";
constexpr const char* kPurchaseDay =
    " BETWEEN CONCAT(CURDATE(),' 00:00:00') AND CONCAT(CURDATE(),' 23:59:59')";

class PurchaseReportsOnServer : public PickerOnServer {
 protected:
  std::string One(const std::string& sql) {
    const std::vector<std::string> c = Column(sql);
    return c.empty() ? std::string() : c[0];
  }
  static void Click(htmlayout::CCoolWindow* w, const wchar_t* sel) {
    EXPECT_TRUE(in::Click(Find(w, sel))) << qv::WideToUtf8(sel);
    qvview::Pump();
  }
  static std::wstring Cell(const element& list, int recId, const wchar_t* field) {
    const element tr = Row(list, recId);
    const element td = tr ? tr.find_first((std::wstring(L"td[field=") + field + L"]").c_str()) : element();
    return td ? td.text() : std::wstring(L"<none>");
  }
};

// Each date kind selects its lines (11 and 12 every line of an order with an arrival
// document created or checked today); the totals are the sums of all of them.
TEST_F(PurchaseReportsOnServer, DateKindsSelectTheirLinesAndTheTotalsSumThemAll) {
  struct Case {
    int kind;
    std::string where;
  } cases[] = {
      {1, " WHERE po.RcvDate BETWEEN CURDATE() AND CURDATE()"},
      {2, std::string(" WHERE po.RegDate") + kPurchaseDay},
      {11, std::string(" WHERE pod.OrderID IN (SELECT OrderID FROM g_purchase_arrivalorder WHERE RegDate") +
               kPurchaseDay + ")"},
      {12, std::string(" WHERE pod.OrderID IN (SELECT OrderID FROM g_purchase_arrivalorder WHERE ChkDate") +
               kPurchaseDay + ")"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    std::vector<int> specs;
    std::wstring count, onway, stockin, amount, stockinAmount;
    Run("goods_purchase_collect", nullptr, [&](htmlayout::CCoolWindow* w) {
      SetCtrlInt(w, "#peroidtime", c.kind);
      SetCtrlInt(w, "#sel_page_size", 3000);
      Click(w, L"#btn_filter");
      specs = Ids(Find(w, L"#goods_purchase_collect_list"));
      count = GetCtrlText(w, "#all_purchasecount");
      onway = GetCtrlText(w, "#all_onwaycount");
      stockin = GetCtrlText(w, "#all_stockincount");
      amount = GetCtrlText(w, "#all_purchase_amount");
      stockinAmount = GetCtrlText(w, "#all_stockin_amount");
    });
    const std::string w = kPurchaseLines + c.where;
    std::sort(specs.begin(), specs.end());
    EXPECT_EQ(specs, IntColumn("SELECT DISTINCT IFNULL(gs.SpecID,0)" + w + " ORDER BY 1"));
    EXPECT_FALSE(specs.empty());
    EXPECT_EQ(qv::WideToUtf8(count), One("SELECT CAST(FLOOR(SUM(pod.PurchaseCount)) AS CHAR)" + w));
    EXPECT_EQ(qv::WideToUtf8(onway), One("SELECT CAST(FLOOR(SUM(pod.OnwayCount)) AS CHAR)" + w));
    EXPECT_EQ(qv::WideToUtf8(stockin), One("SELECT CAST(FLOOR(SUM(pod.StockinCount)) AS CHAR)" + w));
    EXPECT_EQ(decimal(amount), decimal(One("SELECT SUM(pod.Price*pod.PriceDis*pod.PurchaseCount)" + w)));
    EXPECT_EQ(decimal(stockinAmount),
              decimal(One("SELECT SUM(pod.Price*pod.PriceDis*pod.StockinCount)" + w)));
  }
  // Nothing found: zero counts and amounts with four decimals.
  std::wstring count, amount;
  Run("goods_purchase_collect", nullptr, [&](htmlayout::CCoolWindow* w) {
    SetCtrlInt(w, "#peroidtime", 2);
    SetCtrlText(w, "#bussiness_date_begin", L"2001-01-01");
    SetCtrlText(w, "#bussiness_date_end", L"2001-01-01");
    Click(w, L"#btn_filter");
    count = GetCtrlText(w, "#all_purchasecount");
    amount = GetCtrlText(w, "#all_purchase_amount");
  });
  EXPECT_EQ(count, L"0");
  EXPECT_EQ(amount, L"0.0000");
}

// SKU 10 bought at two discount factors today: the dialog of its row lists exactly the
// lines the row summed, and a forged filter lists nothing.
TEST_F(PurchaseReportsOnServer, TheDetailDialogListsExactlyTheRowsLines) {
  std::wstring count10;
  json::value handed;
  {
    // The real dialog runs below, with what the row handed on.
    StandInWindows standIns;
    standIns.Register("purchase_collect_detail", 1, [&](const StandInRun&, void* param) {
      handed = *static_cast<const json::value*>(param);
    });
    Run("goods_purchase_collect", nullptr, [&](htmlayout::CCoolWindow* w) {
      SetCtrlInt(w, "#peroidtime", 2);
      SetCtrlInt(w, "#sel_page_size", 3000);
      Click(w, L"#btn_filter");
      const element list = Find(w, L"#goods_purchase_collect_list");
      count10 = Cell(list, 10, L"PurchaseCount");
      EXPECT_TRUE(in::DoubleClick(Row(list, 10)));
      qvview::Pump();
    });
  }
  ASSERT_TRUE(handed.is_map());
  EXPECT_EQ(handed.get_item("spec_id").get(0LL), 10);
  std::vector<int> orders;
  std::wstring sum;
  Run("purchase_collect_detail", &handed,
      [&](htmlayout::CCoolWindow* w) { orders = Ids(Find(w, L"#goods_purchase_detail_list")); });
  const std::string w = std::string(kPurchaseLines) + " WHERE pod.SpecID=10 AND po.RegDate" + kPurchaseDay;
  EXPECT_EQ(orders, IntColumn("SELECT pod.OrderID" + w + " ORDER BY pod.OrderID, pod.RecID"));
  EXPECT_NE(std::find(orders.begin(), orders.end(), 35300), orders.end());  // discount 1
  EXPECT_EQ(decimal(count10), decimal(One("SELECT SUM(pod.PurchaseCount)" + w)));

  json::value forged = json::value::make_map();
  forged.set_item("spec_id", json::value(10));
  forged.set_item("sql", json::value(L" AND 1=1"));
  Run("purchase_collect_detail", &forged,
      [&](htmlayout::CCoolWindow* w) { EXPECT_TRUE(Ids(Find(w, L"#goods_purchase_detail_list")).empty()); });
}

// The ledger starts without a date kind (every line), shows four decimals in its totals
// and narrows by its check boxes.
TEST_F(PurchaseReportsOnServer, TheLedgerTotalsKeepFourDecimalsAndFollowTheCheckBoxes) {
  std::wstring count, onway, amount, overCount;
  Run("goods_purchase_detail", nullptr, [&](htmlayout::CCoolWindow* w) {
    count = GetCtrlText(w, "#all_purchasecount");
    onway = GetCtrlText(w, "#all_onwaycount");
    amount = GetCtrlText(w, "#all_amont");
    EXPECT_TRUE(in::Check(Find(w, L"#chk_bovercount"), true));
    qvview::Pump();
    Click(w, L"#btn_filter");
    overCount = GetCtrlText(w, "#all_purchasecount");
  });
  const std::string all = kPurchaseLines;
  struct Shown {
    const std::wstring& text;
    std::string sum;
  } shown[] = {
      {count, "SELECT SUM(pod.PurchaseCount)" + all},
      {onway, "SELECT SUM(pod.OnwayCount)" + all},
      {amount, "SELECT SUM(pod.Price*pod.PriceDis*pod.PurchaseCount)" + all},
      {overCount, "SELECT SUM(pod.PurchaseCount)" + all + " WHERE pod.StockinCount=pod.PurchaseCount"},
  };
  for (const Shown& s : shown) {
    SCOPED_TRACE(s.sum);
    EXPECT_EQ(decimal(s.text), decimal(One(s.sum)));
    const std::size_t dot = s.text.find(L'.');
    ASSERT_NE(dot, std::wstring::npos) << qv::WideToUtf8(s.text);
    EXPECT_EQ(s.text.size() - dot, 5u) << qv::WideToUtf8(s.text);  // four decimals: 3 units as 3.0000
  }
}

TEST_F(PurchaseReportsOnServer, TheExportNamesEachWarehouseOfTheList) {
  EXPECT_EQ(sta_purchase::ExportWarehouses(L"1,2"), L"杭州主仓,广州分仓");
  EXPECT_EQ(sta_purchase::ExportWarehouses(L"2"), L"广州分仓");
  EXPECT_EQ(sta_purchase::ExportWarehouses(L"x,1"), L"杭州主仓");  // no number: id 0, no name
}

// The order lines dialog retitles itself and pages, so line 45 of the order is reached.
TEST_F(PurchaseReportsOnServer, TheOrderLinesDialogReachesEveryLine) {
  json::value map = json::value::make_map();
  map.set_item("method", json::value(L"GetPurchaseOrderDetail"));
  map.set_item("rec_id", json::value(35311));
  std::vector<int> first, second;
  std::wstring title;
  Run("goods_day_send_detail", &map, [&](htmlayout::CCoolWindow* w) {
    title = win::GetWindowTextW(w->hwnd());
    const element list = Find(w, L"#goods_day_send_detail_list");
    first = Ids(list);
    Click(w, L"#btn_next_page");
    second = Ids(list);
  });
  EXPECT_EQ(title, L"采购单明细");
  EXPECT_EQ(first.size(), 30u);
  ASSERT_EQ(second.size(), 15u);
  EXPECT_EQ(second.back(), 35394);
}

// A failed search says "操作失败！", empties the totals rather than keeping the last
// figures, and gives the button back. The failure is this session's own: a temporary
// table hides the order lines from the window's session only.
TEST_F(PurchaseReportsOnServer, AFailedSearchSaysSoEmptiesTheTotalsAndEnablesTheButton) {
  struct Case {
    const char* window;
    std::vector<const char*> spans;
  } cases[] = {
      {"goods_purchase_collect", {"#all_purchasecount", "#all_purchase_amount", "#all_stockin_amount"}},
      {"goods_purchase_detail", {"#all_purchasecount", "#all_onwaycount", "#all_amont"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.window);
    std::vector<std::wstring> before, after;
    bool disabled = true;
    Run(c.window, nullptr, [&](htmlayout::CCoolWindow* w) {
      for (const char* s : c.spans) before.push_back(GetCtrlText(w, s));
      ExecuteWithValues(s_, "CREATE TEMPORARY TABLE g_purchase_orderdetail (Nothing INT)");
      boxes_.ExpectMessageBox(win::IDOK).Text(L"操作失败！");
      Click(w, L"#btn_filter");
      ExecuteWithValues(s_, "DROP TEMPORARY TABLE g_purchase_orderdetail");
      for (const char* s : c.spans) after.push_back(GetCtrlText(w, s));
      disabled = FindCtrl(w, "#btn_filter").has_attribute(L"disabled");
    });
    EXPECT_NE(before, std::vector<std::wstring>(c.spans.size(), L""));
    EXPECT_EQ(after, std::vector<std::wstring>(c.spans.size(), L""));
    EXPECT_FALSE(disabled);
  }
}

}  // namespace
}  // namespace qvtest

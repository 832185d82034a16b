// The stock reports over the demo stock documents: the ledgers' bound filters, their
// totals over every matching line, the cause and merchant-code conditions, the class
// tree, the summary's drill-down scope, the in/out figures summed per source and the
// money columns kept from a user without the right.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "db/decimal.h"
#include "db/sql/sql_filter.h"
#include "goods/picker_fixture.h"
#include "platform/base/textfuncs.h"
#include "statistics/common/stock_report.h"
#include "statistics/stock_in_collect/stock_in_collect_window.h"
#include "statistics/stock_in_detail/stock_in_detail_window.h"
#include "statistics/stock_in_out/stock_in_out_window.h"
#include "statistics/stock_out_detail/stock_out_detail_window.h"
#include "services/list_import/sheet_reader.h"
#include "stock/common/stock_movement.h"
#include "support/stand_in_windows.h"
#include "support/test_paths.h"

namespace qvtest {
namespace {

namespace in = htmlayout::input;
using htmlayout::dom::element;

constexpr const char* kStockInLines =
    " FROM g_stock_stockindetail sid JOIN g_stock_stockin sin ON sin.StockinID=sid.StockinID"
    " LEFT JOIN g_goods_goodsspec gs ON gs.SpecID=sid.SpecID LEFT JOIN g_goods_goodslist g ON "
    "g.GoodsID=gs.GoodsID";
constexpr const char* kStockDay = " BETWEEN CONCAT(CURDATE(),' 00:00:00') AND CONCAT(CURDATE(),' 23:59:59')";

class StockReportsOnServer : public PickerOnServer {
 protected:
  std::string One(const std::string& sql) {
    const std::vector<std::string> c = Column(sql);
    return c.empty() ? std::string() : c[0];
  }
  static void Click(htmlayout::CCoolWindow* w, const wchar_t* sel) {
    EXPECT_TRUE(in::Click(Find(w, sel))) << qv::WideToUtf8(sel);
    qvview::Pump();
  }
  static void Search(htmlayout::CCoolWindow* w) {
    SetCtrlInt(w, "#sel_page_size", 3000);
    Click(w, L"#btn_filter");
  }
  // A column's cells in list order.
  static std::vector<std::wstring> Cells(const element& list, const wchar_t* field) {
    std::vector<std::wstring> out;
    for (const element& tr : list.select_all(L"tr[rec_id]"))
      if (const element td = tr.find_first((std::wstring(L"td[field=") + field + L"]").c_str()))
        out.push_back(td.text());
    return out;
  }
  static std::wstring Cell(const element& list, int recId, const wchar_t* field) {
    const element tr = Row(list, recId);
    const element td = tr ? tr.find_first((std::wstring(L"td[field=") + field + L"]").c_str()) : element();
    return td ? td.text() : std::wstring(L"<none>");
  }
  // Logs in as zhangmin (group 1, no money rights) for `act`, then as admin again.
  void AsClerk(const std::function<void()>& act) {
    soci::session clerk;
    soci::dti::OpenSession(clerk, peer_->Parameters("account=demo pass='demo-clerk'", "zhangmin"));
    clerk.uppercase_column_names(true);
    SetThreadDbSession(&clerk);
    CurrentUserRecord zhangmin;
    zhangmin.UID = 2;
    zhangmin.UserName = L"zhangmin";
    zhangmin.GroupIds = L"1";
    BasicTools::ResetLoginState();
    BasicTools::SetCurrentUser(zhangmin);
    act();
    SetThreadDbSession(&s_);
    clerk.close();
    CurrentUserRecord admin;
    admin.UID = 1;
    admin.UserName = L"admin";
    admin.GroupIds = L"0";
    BasicTools::ResetLoginState();
    BasicTools::SetCurrentUser(admin);
  }
};

// The first fill lists the lines of documents created and checked today; the totals are
// the sums of every matching line, not of the page; a search finding nothing shows 0.
TEST_F(StockReportsOnServer, TheStockInLedgerListsTodaysLinesWithTheirTotals) {
  const std::string where = std::string(kStockInLines) + " WHERE sin.Status<>-1 AND sin.CreateTime" +
                            kStockDay + " AND sin.ChkTime" + kStockDay;
  std::vector<int> firstPage, all;
  std::wstring firstCount, firstCost, count, cost, emptyCount, emptyCost;
  Run("stock_in_detail", nullptr, [&](htmlayout::CCoolWindow* w) {
    const element list = Find(w, L"#stock_in_detail_list");
    firstPage = Ids(list);
    firstCount = GetCtrlText(w, "#goods_spec_counts");
    firstCost = GetCtrlText(w, "#total_price_cost");
    Search(w);
    all = Ids(list);
    count = GetCtrlText(w, "#goods_spec_counts");
    cost = GetCtrlText(w, "#total_price_cost");
    SetCtrlText(w, "#business_date_begin", L"2001-01-01");
    SetCtrlText(w, "#business_date_end", L"2001-01-01");
    Click(w, L"#btn_filter");
    emptyCount = GetCtrlText(w, "#goods_spec_counts");
    emptyCost = GetCtrlText(w, "#total_price_cost");
  });
  EXPECT_EQ(all, IntColumn("SELECT sin.StockinID" + where + " ORDER BY sid.RecID"));
  for (int doc : {35300, 35307, 35308}) EXPECT_NE(std::find(all.begin(), all.end(), doc), all.end()) << doc;
  // Not checked, cancelled, created yesterday: none of them.
  for (int doc : {35311, 35312, 35313}) EXPECT_EQ(std::find(all.begin(), all.end(), doc), all.end()) << doc;
  EXPECT_EQ(firstPage.size(), std::min<std::size_t>(30, all.size()));
  EXPECT_EQ(decimal(count), decimal(One("SELECT SUM(sid.GoodsCount)" + where)));
  EXPECT_EQ(decimal(cost), decimal(One("SELECT SUM(sid.Price*sid.GoodsCount)" + where)));
  EXPECT_EQ(firstCount, count);  // the page of 30 sums what all pages hold
  EXPECT_EQ(firstCost, cost);
  EXPECT_EQ(emptyCount, L"0");
  EXPECT_EQ(emptyCost, L"0");
}

// A cause lists the type-0 documents whose cause holds it; the code 其它入库 all type-0
// ones; 全部 (show all) also the unchecked document.
TEST_F(StockReportsOnServer, CausesTypesAndShowAllSelectTheirDocuments) {
  const std::string today = std::string(kStockInLines) + " WHERE sin.Status<>-1 AND sin.CreateTime" +
                            kStockDay + " AND sin.ChkTime" + kStockDay;
  struct Case {
    const wchar_t* option;
    std::string condition;
  } cases[] = {
      {L"样品入库", " AND sin.OperationType=0 AND sin.TheCause LIKE '%样品入库%'"},
      {L"其它入库", " AND sin.OperationType=0"},
      {L"保修入库", " AND sin.OperationType=7"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(qv::WideToUtf8(c.option));
    std::vector<int> docs;
    Run("stock_in_detail", nullptr, [&](htmlayout::CCoolWindow* w) {
      EXPECT_TRUE(in::ChooseOption(Find(w, L"#sel_stockin_type"), json::value(c.option)));
      qvview::Pump();
      Search(w);
      docs = Ids(Find(w, L"#stock_in_detail_list"));
    });
    EXPECT_EQ(docs, IntColumn("SELECT sin.StockinID" + today + c.condition + " ORDER BY sid.RecID"));
    EXPECT_FALSE(docs.empty());
  }
  std::vector<int> all;
  Run("stock_in_detail", nullptr, [&](htmlayout::CCoolWindow* w) {
    SetCtrlInt(w, "#sel_page_size", 3000);
    Click(w, L"#btn_show_all");
    all = Ids(Find(w, L"#stock_in_detail_list"));
  });
  EXPECT_NE(std::find(all.begin(), all.end(), 35311), all.end());  // not checked yet
  EXPECT_EQ(std::find(all.begin(), all.end(), 35312), all.end());  // cancelled
}

// A merchant code with a quote and a backslash is a bound value that matches its SKU.
TEST_F(StockReportsOnServer, AMerchantCodeArrivesBoundAndMatches) {
  const std::string old = One("SELECT SpecBarcode FROM g_goods_goodsspec WHERE SpecID=5");
  ExecuteWithValues(s_, "UPDATE g_goods_goodsspec SET SpecBarcode=? WHERE SpecID=5", {db::SqlValue("A'B\\")});
  std::vector<int> docs;
  std::string text;
  Run("stock_out_detail", nullptr, [&](htmlayout::CCoolWindow* w) {
    in::SetEditValue(FindCtrl(w, "#edt_specbarcode"), L"A'B\\");
    qvview::Pump();
    Search(w);
    docs = Ids(Find(w, L"#stock_out_detail_list"));
    const auto f = static_cast<CStockReportWindow*>(w)->ReadFilter();
    if (f) text = f->text();
  });
  ExecuteWithValues(s_, "UPDATE g_goods_goodsspec SET SpecBarcode=? WHERE SpecID=5", {db::SqlValue(old)});
  EXPECT_EQ(
      docs,
      IntColumn("SELECT sod.StockoutID FROM g_stock_stockoutdetail sod JOIN g_stock_stockout sout ON "
                "sout.StockoutID=sod.StockoutID WHERE sod.SpecID=5 AND sout.Status<>-1 AND sout.CHKTime" +
                std::string(kStockDay) + " ORDER BY sod.RecID"));
  EXPECT_NE(std::find(docs.begin(), docs.end(), 35306), docs.end());
  EXPECT_EQ(text.find("A'B"), std::string::npos) << text;
}

// A node with sub-nodes takes them all, a leaf only itself, 全部 nothing; the condition
// holds only integers.
TEST_F(StockReportsOnServer, AClassTakesItsSubClasses) {
  struct Case {
    int value;
    std::vector<int> ids;
  } cases[] = {{1, {1, 5, 6, 7}}, {5, {5, 7}}, {7, {7}}, {-1, {}}};
  for (const Case& c : cases) {
    std::vector<int> got = sta_stock::TreeChoiceIds(c.value, "goods_mgr__all_goodsclass");
    std::sort(got.begin(), got.end());
    EXPECT_EQ(got, c.ids) << c.value;
  }
  std::vector<int> specs;
  std::string text;
  Run("stock_in_collect", nullptr, [&](htmlayout::CCoolWindow* w) {
    EXPECT_TRUE(in::ChooseOption(Find(w, L"#select_class"), json::value(1)));
    qvview::Pump();
    Search(w);
    specs = Ids(Find(w, L"#stock_in_collect_list"));
    text = static_cast<CStockReportWindow*>(w)->LastFilter().text();
  });
  // The condition is the ids themselves, integers joined by commas.
  const std::size_t at = text.find("g.ClassID in (");
  ASSERT_NE(at, std::string::npos) << text;
  const std::size_t open = at + 14, close = text.find(')', open);
  const std::string ids = text.substr(open, close - open);
  std::vector<int> inText;
  for (std::size_t from = 0; from < ids.size();) {
    const std::size_t comma = std::min(ids.find(',', from), ids.size());
    inText.push_back(std::stoi(ids.substr(from, comma - from)));
    from = comma + 1;
  }
  std::sort(inText.begin(), inText.end());
  EXPECT_EQ(inText, (std::vector<int>{1, 5, 6, 7})) << text;
  EXPECT_EQ(ids.find_first_not_of("0123456789,"), std::string::npos) << text;
  for (int spec : {1, 71, 75}) EXPECT_NE(std::find(specs.begin(), specs.end(), spec), specs.end()) << spec;
  EXPECT_EQ(std::find(specs.begin(), specs.end(), 40), specs.end());  // class 2
}

TEST(StockReportTexts, ExportTextsFollowTheirTables) {
  struct Case {
    const wchar_t* stored;
    bool stockout;
    const wchar_t* text;
  } cases[] = {
      {L"1", true, L"订单出库"},  {L"7", false, L"维修入库"}, {L"6", false, L"外部推送入库"},
      {L"7", true, L"维修出库"},  {L"3", true, L"3"},         {L"8", true, L"8"},
      {L"0", false, L"其它入库"}, {L"x", false, L"x"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(sta_stock::TypeExportText(c.stored, c.stockout), c.text) << qv::WideToUtf8(c.stored);
  EXPECT_EQ(sta_stock::PurchaseStateText(L"9"), L"已接单");
  EXPECT_EQ(sta_stock::PurchaseStateText(L"10"), L"递交中");
  EXPECT_EQ(sta_stock::PurchaseStateText(L"11"), L"11");
  EXPECT_EQ(sta_stock::CausePattern(L"a_b%\\c"), "%a_b%\\\\c%");
}

// A summary row drills into exactly the lines it summed: the last search's filter value
// plus the SKU, appended to the lines window's own conditions.
TEST_F(StockReportsOnServer, ASummaryRowOpensExactlyItsSummedLines) {
  std::wstring count40;
  std::optional<db::SqlFilter> scope;
  {
    // The real dialog runs below, with what the row handed on.
    StandInWindows standIns;
    standIns.Register("SpecStockinDetailWindow", 1, [&](const StandInRun&, void* param) {
      const auto* p = static_cast<const StockMovementParams*>(param);
      ASSERT_TRUE(p);
      EXPECT_EQ(p->SpecID, 40);
      scope = p->Scope;
    });
    Run("stock_in_collect", nullptr, [&](htmlayout::CCoolWindow* w) {
      const element list = Find(w, L"#stock_in_collect_list");
      count40 = Cell(list, 40, L"GoodsCount");
      EXPECT_TRUE(in::DoubleClick(Row(list, 40)));
      qvview::Pump();
    });
  }
  ASSERT_TRUE(scope);
  StockMovementParams p;
  p.SpecID = 40;
  p.Scope = scope;
  std::vector<int> docs;
  Run("SpecStockinDetailWindow", &p,
      [&](htmlayout::CCoolWindow* w) { docs = Ids(Find(w, L"#detail_list")); });
  const std::string lines =
      std::string(kStockInLines) + " WHERE sin.Status>0 AND sid.SpecID=40 AND sin.CHKTime" + kStockDay;
  std::vector<int> expected = IntColumn("SELECT sin.StockinID" + lines + " ORDER BY sin.StockinID");
  std::sort(docs.begin(), docs.end());
  EXPECT_EQ(docs, expected);
  EXPECT_EQ(decimal(count40), decimal(One("SELECT SUM(sid.GoodsCount)" + lines)));
}

// SKU 40 has two stock rows, three stock-in and two stock-out lines today: each figure
// is its own source's sum, never one multiplied by another's rows.
TEST_F(StockReportsOnServer, TheInOutReportSumsEachSourceOnItsOwn) {
  std::wstring stock, in, out, remain;
  std::wstring beginShown;
  Run("stock_in_out", nullptr, [&](htmlayout::CCoolWindow* w) {
    beginShown = GetCtrlText(w, "#business_date_begin");
    Search(w);
    const element list = Find(w, L"#stock_in_out_list");
    stock = Cell(list, 40, L"Stock");
    in = Cell(list, 40, L"StockinCount");
    out = Cell(list, 40, L"StockOutCount");
    remain = Cell(list, 40, L"RemainCount");
  });
  EXPECT_EQ(beginShown, GetDateText(0));
  EXPECT_EQ(decimal(stock), decimal(One("SELECT SUM(Stock) FROM g_stock_spec WHERE SpecID=40")));
  const decimal inSum(One("SELECT SUM(sid.GoodsCount)" + std::string(kStockInLines) +
                          " WHERE sin.Status>0 AND sid.SpecID=40 AND sin.CHKTime" + kStockDay));
  const decimal outSum(
      One("SELECT SUM(sod.GoodsCount) FROM g_stock_stockoutdetail sod JOIN g_stock_stockout sout "
          "ON sout.StockoutID=sod.StockoutID WHERE sout.Status>0 AND sod.SpecID=40 AND sout.CHKTime" +
          std::string(kStockDay)));
  EXPECT_EQ(decimal(in), inSum);
  EXPECT_EQ(decimal(out), outSum);
  EXPECT_EQ(decimal(remain), inSum - outSum);
}

// zhangmin holds no money right: the rows carry no price or amount and 总成本 stays
// empty, while the quantities show.
TEST_F(StockReportsOnServer, WithoutTheMoneyRightPricesAndCostStayEmpty) {
  std::vector<std::wstring> prices, money, counts;
  std::wstring cost, total;
  AsClerk([&] {
    Run("stock_in_detail", nullptr, [&](htmlayout::CCoolWindow* w) {
      const element list = Find(w, L"#stock_in_detail_list");
      prices = Cells(list, L"Price");
      money = Cells(list, L"TotalMoney");
      counts = Cells(list, L"GoodsCount");
      cost = GetCtrlText(w, "#total_price_cost");
      total = GetCtrlText(w, "#goods_spec_counts");
    });
  });
  ASSERT_FALSE(counts.empty());
  for (const std::wstring& p : prices) EXPECT_EQ(p, L"");
  for (const std::wstring& m : money) EXPECT_EQ(m, L"");
  EXPECT_EQ(cost, L"");
  EXPECT_NE(total, L"0");
}

// Nor does the export of that list: it reads the rows again, under the same right.
TEST_F(StockReportsOnServer, WithoutTheMoneyRightTheExportCarriesNoPriceOrAmount) {
  TempDir dir;
  const std::filesystem::path file = dir.path() / "stock_in_detail.xlsx";
  AsClerk([&] {
    Run("stock_in_detail", nullptr, [&](htmlayout::CCoolWindow* w) {
      InActiveDialog("ExportFieldWindow", [](htmlayout::CCoolWindow* d) { in::Click(Find(d, L"#btn_ok")); });
      boxes_.ExpectFileDialog(win::FileDialogKind::Save, qv::Utf8ToWide(file.string()));
      boxes_.ExpectMessageBox(win::IDNO).Text(L"导出成功,是否立即打开相应文件?");
      Click(w, L"#btn_export");
    });
  });
  ListImport::Sheet sheet;
  ASSERT_EQ(ListImport::LoadSheet(qv::Utf8ToWide(file.string()), 0, &sheet), ListImport::LoadError::None);
  int count = -1;
  std::vector<int> moneyColumns;
  for (int c = 0; c < 40; ++c) {
    const std::wstring head = BasicTools::GetExcelCellText(sheet, 0, c);
    if (head == L"数量") count = c;
    if (head == L"单价" || head == L"总额") moneyColumns.push_back(c);
  }
  ASSERT_GE(count, 0);
  int rows = 0;
  for (int r = 1; !BasicTools::GetExcelCellText(sheet, r, count).empty(); ++r) {
    ++rows;
    for (int c : moneyColumns) EXPECT_EQ(BasicTools::GetExcelCellText(sheet, r, c), L"") << "row " << r;
  }
  EXPECT_GT(rows, 0);
}

// A range whose begin lies after its end is refused with a message and binds nothing
// (before, each report searched and listed nothing without a word).
TEST_F(StockReportsOnServer, ARangeEndingBeforeItBeginsIsRefusedAndTheRowsStay) {
  struct Case {
    const char* window;
    const wchar_t* list;
    const char* prefix;  // the range's controls
  } cases[] = {
      {"stock_in_detail", L"#stock_in_detail_list", "#business"},
      {"stock_in_detail", L"#stock_in_detail_list", "#createtime"},
      {"stock_out_detail", L"#stock_out_detail_list", "#business"},
      {"stock_in_collect", L"#stock_in_collect_list", "#business"},
      {"stock_out_collect", L"#stock_out_collect_list", "#business"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.window) + " " + c.prefix);
    std::vector<int> before, after;
    Run(c.window, nullptr, [&](htmlayout::CCoolWindow* w) {
      const element list = Find(w, c.list);
      ASSERT_TRUE(list);
      Search(w);
      before = Ids(list);
      const std::string p(c.prefix);
      if (!FindCtrl(w, (p + "_date_begin").c_str())) {
        ADD_FAILURE() << "no " << p;
        return;
      }
      SetCtrlText(w, (p + "_date_begin").c_str(), GetDateText(0));
      SetCtrlText(w, (p + "_date_end").c_str(), GetDateText(-1));
      boxes_.ExpectMessageBox(win::IDOK).Text(L"开始时间不能大于结束时间!");
      Click(w, L"#btn_filter");
      after = Ids(list);
    });
    EXPECT_FALSE(before.empty());
    EXPECT_EQ(after, before);
  }
}

}  // namespace
}  // namespace qvtest

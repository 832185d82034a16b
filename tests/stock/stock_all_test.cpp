// 总库存 on the demo warehouses 47001-47003: the list and its totals line over the
// chosen warehouses, each filter of the trees and searches, and the row actions.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cwctype>
#include <filesystem>
#include <fstream>
#include <map>

#include "goods/picker_fixture.h"
#include "services/list_import/import_excel.h"
#include "services/list_import/import_run.h"
#include "platform/base/textconv.h"
#include "platform/base/textfuncs.h"
#include "platform/htmlayout/events.h"
#include "server/lost_commit_session.h"
#include "stock/common/stock_list_actions.h"
#include "stock/stock_all/stock_totals.h"
#include "support/stand_in_windows.h"
#include "widgets/checklists/check_lists.h"

namespace in = htmlayout::input;
using htmlayout::dom::element;

namespace qvtest {
namespace {

// Base fixture for the window tests. It keeps goods 47001 and 47002 unblocked only while a test
// runs and leaves 47003 blocked, so the ordinary filters and the blocked-goods filter each have
// something to find. The helpers read what the page shows and the SQL the server peer received, so
// a test can compare the two.
class StockAllOnServer : public PickerOnServer {
 protected:
  void SetUp() override {
    PickerOnServer::SetUp();
    // Goods 47003 is left out on purpose: the blocked-goods case needs a blocked item and expects
    // its SKU as 47004:7.
    Exec("UPDATE g_goods_goodslist SET bBlockUp=0 WHERE GoodsID IN (47001, 47002)");
  }
  // Puts back fixed demo values, not ones saved in SetUp. If the demo data for flags, SKU remarks
  // or blocking changes, these literals have to change with it. The restores run through s_ before
  // the base fixture is taken down.
  void TearDown() override {
    Exec("UPDATE g_goods_goodslist SET bBlockUp=1 WHERE GoodsID BETWEEN 47001 AND 47003");
    // Stock records 47004 and 47005 carry flag 47001 in the demo data and the other eight carry
    // none. The flag search case depends on this.
    Exec("UPDATE g_stock_spec SET FlagID=IF(RecID IN (47004, 47005), 47001, 0) WHERE RecID BETWEEN 47001 AND 47010");
    Exec("UPDATE g_goods_goodsspec SET SpecRemark=IF(SpecID=47002, '补货中', '') WHERE SpecID BETWEEN 47001 AND 47004");
    Exec("DELETE FROM g_goods_editlog WHERE GoodsID BETWEEN 47001 AND 47003");
    PickerOnServer::TearDown();
  }
  void Exec(const std::string& sql) { ExecuteWithValues(s_, sql); }

  static element List(htmlayout::CCoolWindow* w) { return Find(w, L"#all_goods_list"); }
  static void Click(htmlayout::CCoolWindow* w, const wchar_t* selector) {
    EXPECT_TRUE(in::Click(Find(w, selector))) << qv::WideToUtf8(selector);
    qvview::Pump();
  }
  // The SKU rows, below the captions and the filter row.
  static std::vector<element> DataRows(const element& list) {
    // A null list gives an empty result. Only direct child rows with a rec_id attribute count,
    // which keeps the caption and filter rows out. Rows hidden by the header filter are still
    // returned.
    std::vector<element> out;
    if (list)
      for (const element& r : list.select_all(L":root > tr[rec_id]")) out.push_back(r);
    return out;
  }
  // "SpecID:Stock" of the listed rows, and the sum of their stock.
  static std::vector<std::string> Rows(htmlayout::CCoolWindow* w, double* sum = nullptr) {
    std::vector<std::string> out;
    double total = 0;
    for (const element& r : DataRows(List(w))) {
      // The stock is kept as displayed for the text comparison and also parsed for the sum. Text
      // that holds no number adds 0.
      const std::wstring stock = GetElemText(r, "[field='Stock']");
      total += std::wcstod(stock.c_str(), nullptr);
      // In this list rec_id holds the SpecID. The id of the stock record is in the data-RecID
      // attribute, so the two must not be swapped when a row is looked up.
      out.push_back(std::to_string(r.get_attribute_int(L"rec_id", 0)) + ":" + qv::WideToUtf8(stock));
    }
    if (sum) *sum = total;
    return out;
  }
  // Returns the cell's text as displayed, so callers compare strings such as 61.0000 with all four
  // decimals, not numbers.
  static std::wstring Total(htmlayout::CCoolWindow* w, const wchar_t* column) {
    const std::wstring sel = L".lv_page_info [tinit=" + std::wstring(column) + L"]";
    return Find(w, sel.c_str()).text();
  }
  // Takes the ids as one comma-separated value. The list keeps its old content afterwards, so a
  // caller must refresh or search before reading rows or totals. The message box is expected
  // before the click because the click itself brings it up.
  void ChooseWarehouses(htmlayout::CCoolWindow* w, const wchar_t* ids) {
    EXPECT_TRUE(htmlayout::dd_checks_behavior::SetValue(Find(w, L"#sel_warehouse_ids"), json::value(ids)));
    boxes_.ExpectMessageBox(win::IDOK).Text(L"操作成功！");
    Click(w, L"#btn_sel_ids");
  }
  // Gives copies of the decoded requests whose SQL contains the given part, connection by
  // connection and in stored order within each. It covers the whole test so far, so a caller
  // interested in later statements has to remember the earlier count.
  std::vector<DtiRequest> Sent(const std::string& part) {
    std::vector<DtiRequest> out;
    for (const auto& c : peer_->Connections())
      for (const auto& q : c.decoded)
        if (q.sql.find(part) != std::string::npos) out.push_back(q);
    return out;
  }
};

// Chooses a tree node as a user does: its tab of the side first, its parents opened.
void Tree(htmlayout::CCoolWindow* w, const wchar_t* tree, int value) {
  const element t = Find(w, tree);
  // The tree's parent element carries the name of its panel, and the tab at the side refers to the
  // same name. This finds the right tab without a table of trees and tabs.
  const std::wstring panel = t.parent().get_attribute(L"name", L"");
  EXPECT_TRUE(in::Click(Find(w, (L"#side [panel=" + panel + L"]").c_str())));
  qvview::Pump();
  const std::wstring sel = L"option[value=\"" + std::to_wstring(value) + L"\"]";
  // Walks from the wanted option up to the tree and opens each option on the way, since a node
  // under a collapsed parent is not displayed. The wanted node itself is left as it is.
  for (element up = t.find_first(sel.c_str()).parent(); up && up != t; up = up.parent())
    if (up.tag() == L"option") up.set_state(htmlayout::STATE_EXPANDED, htmlayout::STATE_COLLAPSED);
  qvview::Pump();
  EXPECT_TRUE(in::ChooseOption(t, json::value(value))) << value;
  qvview::Pump();
}

// The type is the option value of the search drop-down. The cases below use 1 for goods number, 2
// goods name, 3 merchant code, 5 SKU name, 6 short name, 7 SKU remark, 8 goods remark and 10 for
// stock below a number. Type 9, the flag search, takes no keyword and does not go through here.
void Search(htmlayout::CCoolWindow* w, int type, const wchar_t* keyword) {
  SetCtrlInt(w, "#sel_search_type", type);
  SetCtrlText(w, "#edit_keyword", keyword);
  EXPECT_TRUE(in::Click(Find(w, L"#btn_search")));
  qvview::Pump();
}

// All cases run in one window, one after the other, so they also show that a new filter replaces
// the one before it. For example, the goods number search follows the no-provider filter, which
// left only 47003, and must list all three SKUs again.
TEST_F(StockAllOnServer, EachFilterListsItsSkusWithTotalsOfTheSameSkus) {
  // One filter step with what the page must show after it: the rows as SpecID:Stock and the stock
  // total as displayed text. The name labels failures, and the loop below also looks for the name
  // "a provider", so renaming that case means changing the loop too.
  struct Case {
    const char* name;
    std::function<void(htmlayout::CCoolWindow*)> act;
    std::vector<std::string> rows;
    std::wstring totalStock;
  } cases[] = {
      {"the chosen warehouses, after a refresh", [](htmlayout::CCoolWindow* w) { Click(w, L"#btn_search_cancel"); },
       {"47001:16", "47002:5", "47003:40"}, L"61.0000"},
      {"a class with its sub-class", [](htmlayout::CCoolWindow* w) { Tree(w, L"#goods_class", 47001); },
       {"47001:16", "47002:5", "47003:40"}, L"61.0000"},
      {"a class without sub-classes", [](htmlayout::CCoolWindow* w) { Tree(w, L"#goods_class", 47002); },
       {"47003:40"}, L"40.0000"},
      {"blocked goods", [](htmlayout::CCoolWindow* w) { Tree(w, L"#goods_class", -5); }, {"47004:7"}, L"7.0000"},
      {"no cost price", [](htmlayout::CCoolWindow* w) { Tree(w, L"#goods_class", -2); }, {"47003:40"},
       L"40.0000"},
      {"below the alarm stock", [](htmlayout::CCoolWindow* w) { Tree(w, L"#goods_class", -3); }, {"47002:5"},
       L"5.0000"},
      {"zero stock", [](htmlayout::CCoolWindow* w) { Tree(w, L"#goods_class", -4); }, {}, L"0.0000"},
      {"a brand", [](htmlayout::CCoolWindow* w) { Tree(w, L"#goods_brand", 47001); }, {"47001:16", "47002:5"},
       L"21.0000"},
      {"no brand", [](htmlayout::CCoolWindow* w) { Tree(w, L"#goods_brand", -1); }, {"47003:40"}, L"40.0000"},
      {"a provider", [](htmlayout::CCoolWindow* w) { Tree(w, L"#goods_provider", 47001); },
       {"47001:16", "47002:5"}, L"21.0000"},
      {"no provider", [](htmlayout::CCoolWindow* w) { Tree(w, L"#goods_provider", -1); }, {"47003:40"},
       L"40.0000"},
      {"goods number", [](htmlayout::CCoolWindow* w) { Search(w, 1, L"QV4700"); },
       {"47001:16", "47002:5", "47003:40"}, L"61.0000"},
      {"goods name, two words", [](htmlayout::CCoolWindow* w) { Search(w, 2, L"总库存　长裤"); }, {"47003:40"},
       L"40.0000"},
      {"merchant code", [](htmlayout::CCoolWindow* w) { Search(w, 3, L"QV47001-"); }, {"47001:16", "47002:5"},
       L"21.0000"},
      {"a typed wildcard stays one", [](htmlayout::CCoolWindow* w) { Search(w, 3, L"QV4700_-01"); },
       {"47001:16", "47003:40"}, L"56.0000"},
      {"SKU name", [](htmlayout::CCoolWindow* w) { Search(w, 5, L"黑色 L"); }, {"47001:16"}, L"16.0000"},
      {"short name", [](htmlayout::CCoolWindow* w) { Search(w, 6, L"外套"); }, {"47001:16", "47002:5"},
       L"21.0000"},
      {"SKU remark", [](htmlayout::CCoolWindow* w) { Search(w, 7, L"补货"); }, {"47002:5"}, L"5.0000"},
      {"goods remark", [](htmlayout::CCoolWindow* w) { Search(w, 8, L"冬季"); }, {"47001:16", "47002:5"},
       L"21.0000"},
      {"stock below a number", [](htmlayout::CCoolWindow* w) { Search(w, 10, L"6件"); }, {"47002:5"}, L"5.0000"},
      {"a quote is matched as typed", [](htmlayout::CCoolWindow* w) { Search(w, 1, L"QV' OR '1'='1"); }, {},
       L"0.0000"},
      {"the flag search", [](htmlayout::CCoolWindow* w) {
         SetCtrlInt(w, "#sel_flag_search", 47001);
         SetCtrlInt(w, "#sel_search_type", 9);
         // Choosing the type is enough to start this search and no button is pressed. The case
         // before it leaves the list empty, so the row 47002:5 can only come from a new read.
         EXPECT_TRUE(in::ChooseOption(Find(w, L"#sel_search_type"), json::value(9)));
         qvview::Pump();
       },
       {"47002:5"}, L"5.0000"},
  };
  // These three run parallel to cases: entry i belongs to case i. Each pass of the loop must
  // therefore push exactly one value to each.
  std::vector<std::vector<std::string>> rows;
  std::vector<std::wstring> totals;
  std::vector<double> sums;
  std::wstring providerMark, flagMode;
  Run("StockAllWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    ChooseWarehouses(w, L"47001,47002");
    for (const Case& c : cases) {
      c.act(w);
      double sum = 0;
      rows.push_back(Rows(w, &sum));
      sums.push_back(sum);
      totals.push_back(Total(w, L"TotalStock"));
      // The mark on the body is read while the provider filter is the active one, because the
      // cases that follow load the list in other ways.
      if (std::string(c.name) == "a provider")
        providerMark = Find(w, L"body").get_attribute(L"providersql", L"");
    }
    // Read once after the loop, so it reflects the last case. The flag search has to stay at the
    // end of the table for the value search9 to hold.
    flagMode = Find(w, L"body").get_attribute(L"show_mode", L"");
  });
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].name);
    EXPECT_EQ(rows[i], cases[i].rows);
    EXPECT_EQ(totals[i], cases[i].totalStock);
    // The totals sum the listed SKUs (the stock-state options test all warehouses, the
    // demo keeps them equal).
    EXPECT_DOUBLE_EQ(sums[i], std::wcstod(totals[i].c_str(), nullptr));
  }
  EXPECT_EQ(providerMark, L"true");
  EXPECT_EQ(flagMode, L"search9");
  // Looks at the statements that use the chosen-warehouse table and makes sure none has the typed
  // words in its SQL text. A keyword pasted into the statement would show up here even where the
  // listed rows happen to be right.
  for (const DtiRequest& q : Sent("temp_warehouseidlist")) {
    for (const char* typed : {"QV4700", "冬季", "补货", "QV'", "黑色", "外套"})
      EXPECT_EQ(q.sql.find(typed), std::string::npos) << q.sql;
  }
}

TEST_F(StockAllOnServer, TheTotalsLineMatchesTheServersSumsOverTwoWarehouses) {
  std::map<std::wstring, std::wstring> shown;
  // The stock total as it stands after the choice but before the refresh. It must differ from
  // 58.0000, which shows that the later figure came from the refresh.
  std::wstring unchosen;
  Run("StockAllWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    ChooseWarehouses(w, L"47001,47003");
    // Choosing alone does not read the list again.
    unchosen = Total(w, L"TotalStock");
    Click(w, L"#btn_search_cancel");
    for (const char* c : stock_all::kTotalColumns) shown[qv::Utf8ToWide(c)] = Total(w, qv::Utf8ToWide(c).c_str());
  });
  // The server's own sums over the same stock records, four decimals each.
  const auto sums = Column(
      "SELECT CONCAT_WS('|', CAST(SUM(ss.Stock) AS DECIMAL(19,4)), CAST(SUM(ss.PriceCost*ss.Stock) AS "
      "DECIMAL(19,4)), CAST(SUM(ss.OrderCount) AS DECIMAL(19,4)), CAST(SUM(ss.SndCount) AS DECIMAL(19,4)), "
      "CAST(SUM(ss.Stock-ss.OrderCount-ss.SndCount) AS DECIMAL(19,4))) FROM g_stock_spec ss JOIN g_goods_goodsspec gs "
      "ON gs.SpecID=ss.SpecID JOIN g_goods_goodslist g ON g.GoodsID=gs.GoodsID WHERE ss.WarehouseID IN (47001,47003) "
      "AND gs.bBlockUp=0 AND g.bBlockUp=0");
  ASSERT_EQ(sums.size(), 1u);
  // Pins the demo data itself, so a changed record is noticed here before the page is blamed. The
  // last figure follows from the others: 58 in stock less 1 ordered and 5 to be sent leaves 52
  // that can be sold.
  EXPECT_EQ(sums[0], "58.0000|1046.0000|1.0000|5.0000|52.0000");
  // The names must be among kTotalColumns, which filled the map. Looking up one that is not there
  // yields an empty text and the comparison fails.
  EXPECT_EQ(qv::WideToUtf8(shown[L"TotalStock"] + L"|" + shown[L"TotalPriceCost"] + L"|" + shown[L"TotalOrderCount"] +
                           L"|" + shown[L"TotalSndCount"] + L"|" + shown[L"TotalCanSell"]),
            sums[0]);
  EXPECT_NE(unchosen, L"58.0000");
}

// The filter row under the captions narrows the shown page by the typed text, a range,
// a class picked from the tree or "无"; its cells stay over their columns whatever the
// user's rights leave of the statement.
TEST_F(StockAllOnServer, TheHeaderFilterRowNarrowsTheShownRows) {
  // The header filter marks rows as hidden and leaves them in the table, so counting rows alone
  // would not show its effect.
  const auto shown = [](htmlayout::CCoolWindow* w) {
    std::vector<int> ids;
    for (const element& r : DataRows(List(w)))
      if (!r.has_attribute(L"hidden")) ids.push_back(r.get_attribute_int(L"rec_id", 0));
    return ids;
  };
  // Every visible data cell has its caption above it and its filter cell between.
  const auto misplaced = [](htmlayout::CCoolWindow* w) {
    const element list = List(w), header = list.child(0), filter = list.child(1);
    const std::vector<element> rows = DataRows(list);
    if (rows.empty() || !filter || rows[0].children_count() != filter.children_count()) return std::string("no rows");
    std::string out;
    for (unsigned i = 0; i < rows[0].children_count(); ++i) {
      const element cell = rows[0].child(i);
      // A column the rights take away stays in the row as a hidden cell. It is skipped, but it
      // still counts for the position i, which is what ties the three rows together.
      if (!cell.is_visible()) continue;
      const std::wstring field = cell.get_attribute(L"field", L"");
      if (header.child(i).get_attribute(L"hf", L"") != field || filter.child(i).get_attribute(L"ff", L"") != field ||
          !header.child(i).is_visible() || !filter.child(i).is_visible())
        out += qv::WideToUtf8(field) + " ";
    }
    return out;
  };
  // Fills a column's filter cell and applies it with Enter. A text column has one input and a
  // range column two, lower bound first. The count check leaves only this lambda when it fails,
  // and it comes before edits.back(), which needs at least one input.
  const auto type = [](htmlayout::CCoolWindow* w, const wchar_t* column, std::vector<const wchar_t*> texts) {
    const std::vector<element> edits =
        Find(w, L"#all_goods_list > tr.fixed").select_all((L"[ff=" + std::wstring(column) + L"] input").c_str());
    ASSERT_EQ(edits.size(), texts.size());
    for (std::size_t i = 0; i < texts.size(); ++i) EXPECT_TRUE(in::TypeText(edits[i], texts[i]));
    EXPECT_TRUE(in::Key(*edits.back().document(), htmlayout::VK_RETURN));
    qvview::Pump();
  };
  const auto choose = [](htmlayout::CCoolWindow* w, const wchar_t* dropDown, int value) {
    EXPECT_TRUE(in::ChooseOption(Find(w, dropDown), json::value(value))) << value;
    qvview::Pump();
  };
  const auto clear = [](htmlayout::CCoolWindow* w) {
    EXPECT_TRUE(in::Click(Find(w, L"#all_goods_list > tr.fixed > td:first-child .tf_clear")));
    qvview::Pump();
  };
  std::vector<std::vector<int>> seen;
  std::string before, withoutCost;
  std::wstring heading;
  Run("StockAllWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    ChooseWarehouses(w, L"47001,47002");
    Click(w, L"#btn_search_cancel");
    before = misplaced(w);
    heading = GetElemText(List(w).child(0), "[hf='GoodsName']");
    type(w, L"SpecBarCode", {L"QV47001"});
    seen.push_back(shown(w));
    clear(w);
    seen.push_back(shown(w));
    // A range of 10 to 100 keeps the stocks 16 and 40 and drops 5, which leaves SKUs 47001 and
    // 47003.
    type(w, L"Stock", {L"10", L"100"});
    seen.push_back(shown(w));
    clear(w);
    choose(w, L"#lf_class", 47002);  // the indented sub-class
    seen.push_back(shown(w));
    // In these drop-downs -1 lifts the filter and -2 means goods without the property. The brand
    // tree at the side is different: there -1 is the node for no brand.
    choose(w, L"#lf_class", -1);
    choose(w, L"#lf_brand", -2);  // goods without a brand
    seen.push_back(shown(w));
    choose(w, L"#lf_brand", -1);
    seen.push_back(shown(w));
    // An empty attribute stands for a right the user lacks. Both are cleared before the refresh
    // because the statement is put together when the list is read, and only then can the columns
    // shift.
    Find(w, L"body").set_attribute(L"stockall_pricecost", L"");
    Find(w, L"body").set_attribute(L"stockall_sndcount", L"");
    Click(w, L"#btn_search_cancel");
    withoutCost = misplaced(w);
  });
  EXPECT_EQ(before, "");
  EXPECT_EQ(withoutCost, "");
  EXPECT_EQ(heading, L"品名");
  const std::vector<int> all{47001, 47002, 47003};
  // In order of the steps: barcode text, cleared, stock range, sub-class, goods without a brand,
  // brand filter lifted.
  EXPECT_EQ(seen, (std::vector<std::vector<int>>{{47001, 47002}, all, {47001, 47003}, {47003}, {47003}, all}));
}

// Without the cost right the list's statement carries no cost, so an export cannot either.
TEST_F(StockAllOnServer, WithoutTheCostRightTheStatementHasNoCost) {
  std::vector<std::wstring> withRight, without;
  Run("StockAllWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    ChooseWarehouses(w, L"47001,47002");
    Search(w, 3, L"QV47001-01");
    for (const element& r : DataRows(List(w))) withRight.push_back(GetElemText(r, "[field='PriceCost']"));
    // What the rights step sets for a user who lacks the right.
    Find(w, L"body").set_attribute(L"stockall_pricecost", L"");
    // The same search is repeated so that a new statement is sent after the right is gone. The
    // keyword narrows the list to one SKU, which makes the expected values single entries.
    Search(w, 3, L"QV47001-01");
    for (const element& r : DataRows(List(w))) {
      // The template's cost cells stay in the row, hidden and empty.
      for (const wchar_t* cost : {L"[field='PriceCost']", L"[field='TotalPrice']"})
        if (const element c = r.find_first(cost)) {
          EXPECT_FALSE(c.is_visible()) << qv::WideToUtf8(cost);
          EXPECT_EQ(c.text(), L"") << qv::WideToUtf8(cost);
        }
      without.push_back(GetElemText(r, "[field='Stock']"));
    }
  });
  EXPECT_EQ(withRight, std::vector<std::wstring>{L"83.75"});
  EXPECT_EQ(without, std::vector<std::wstring>{L"16"});
  // The first search ran with the cost right and may name the column, so one statement without
  // PriceCost is what is asked for, not that all lack it.
  bool sawNoCost = false;
  for (const DtiRequest& q : Sent("gs.SpecBarcode LIKE"))
    if (q.sql.find("PriceCost") == std::string::npos) sawNoCost = true;
  EXPECT_TRUE(sawNoCost);
}

// The export of a user without the cost right: the file holds the rows, not the cost.
TEST_F(StockAllOnServer, WithoutTheCostRightTheExportFileHasNoCost) {
  const std::filesystem::path file = std::filesystem::path(::testing::TempDir()) / "qv_stock_all_noprice.csv";
  // A file left by an earlier run would otherwise be read as if this export had written it.
  std::filesystem::remove(file);
  Run("StockAllWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    ChooseWarehouses(w, L"47001,47002");
    Find(w, L"body").set_attribute(L"stockall_pricecost", L"");
    Search(w, 3, L"QV47001");
    // The column choice offers only what the statement has; all of it is taken.
    InActiveDialog("ExportFieldWindow", [](htmlayout::CCoolWindow* d) { EXPECT_TRUE(in::Click(Find(d, L"#btn_ok"))); });
    // The answers are set up before the click because the export asks for them while the click is
    // being handled. Answering No to the last box keeps the test from opening the file.
    boxes_.ExpectFileDialog(win::FileDialogKind::Save, qv::Utf8ToWide(file.string()));
    boxes_.ExpectMessageBox(win::IDNO).Text(L"导出成功,是否立即打开相应文件?");
    Click(w, L"#btn_export");
  });
  std::ifstream in(file, std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_NE(text.find("QV47001-01"), std::string::npos) << text;
  EXPECT_NE(text.find("QV47001-02"), std::string::npos);
  // Checks captions and values, so a cost under another heading is found too. The numbers are
  // searched as plain text in the whole file, so no other exported field of these SKUs may contain
  // 82 or 83.75.
  for (const char* cost : {"成本价", "合计金额", "83.75", "82"}) EXPECT_EQ(text.find(cost), std::string::npos) << cost;
}

// The price and count columns a user's rights hide are neither offered nor written;
// the same export with every right offers and writes them.
TEST_F(StockAllOnServer, TheExportLeavesOutWhatTheRightsHide) {
  const std::filesystem::path file = std::filesystem::path(::testing::TempDir()) / "qv_stock_all_rights.csv";
  // Each caption belongs to one of the six rights cleared below. The cost right is not among them,
  // so its caption is expected in both passes.
  const std::vector<std::wstring> hidden = {L"零售价", L"批发价", L"等待发货", L"采购在途", L"月销量", L"今日销量"};
  // The pass with all rights shows that the captions really appear in the file. Without it, a
  // misspelt caption would count as properly left out in the restricted pass.
  for (const bool restricted : {false, true}) {
    SCOPED_TRACE(restricted);
    std::filesystem::remove(file);
    Run("StockAllWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
      ChooseWarehouses(w, L"47001,47002");
      if (restricted)
        for (const wchar_t* right : {L"stockall_pricedetail", L"stockall_SpecPriceWholesale", L"stockall_sndcount",
                                     L"stockall_onwaycount", L"stockall_sellcount30", L"stockall_sellcount"})
          Find(w, L"body").set_attribute(right, L"");
      Search(w, 3, L"QV47001");
      // Everything offered is ticked.
      InActiveDialog("ExportFieldWindow", [&](htmlayout::CCoolWindow* d) {
        EXPECT_TRUE(in::Click(Find(d, L"#btn_all")));
        EXPECT_TRUE(in::Click(Find(d, L"#btn_ok")));
      });
      boxes_.ExpectFileDialog(win::FileDialogKind::Save, qv::Utf8ToWide(file.string()));
      boxes_.ExpectMessageBox(win::IDNO).Text(L"导出成功,是否立即打开相应文件?");
      Click(w, L"#btn_export");
    });
    std::ifstream in(file, std::ios::binary);
    std::string header;
    std::getline(in, header);
    EXPECT_NE(header.find("库存量"), std::string::npos) << header;
    EXPECT_NE(header.find("成本价"), std::string::npos) << "the cost right is still held";
    for (const std::wstring& caption : hidden) {
      // A comma on either side is enough, since the first column has none before it and the last
      // may have none after it. The caption is converted because the header is compared as UTF-8
      // bytes.
      const bool written = header.find(qv::WideToUtf8(caption) + ",") != std::string::npos ||
                           header.find("," + qv::WideToUtf8(caption)) != std::string::npos;
      EXPECT_EQ(written, !restricted) << qv::WideToUtf8(caption) << " in " << header;
    }
  }
}

// Fixture for the actions that are called directly, without the list window. It copies the demo
// stock records aside, answers the import's file and column questions from code, and collects the
// rows the error list window would have shown.
class StockAllActions : public StockAllOnServer {
 protected:
  void SetUp() override {
    StockAllOnServer::SetUp();
    ServeWorkerSessions();
    // A temporary table belongs to the connection that made it, so saving and restoring both have
    // to go through s_.
    Exec("CREATE TEMPORARY TABLE qv_stock_keep SELECT * FROM g_stock_spec WHERE RecID BETWEEN 47001 AND 47010");
    StandIns().Register("ErrorListWindow", 1, [this](const StandInRun&, void* param) {
      for (const std::wstring& r : static_cast<const CErrorList*>(param)->Rows) report_.push_back(r);
    });
    ListImport::ImportChoices choices;
    choices.selectFile = [](win::HWND, const std::wstring&, std::wstring* path, int* sheet) {
      *path = qv::Utf8ToWide(std::string(QV_SOURCE_DIR) + "/server/demo-imports/pricecost.csv");
      *sheet = 0;
      return true;
    };
    // Accepts the preset assignment of columns to headings. It reports failure when a column is
    // left without a heading, so a changed sample sheet stops the import here.
    choices.mapColumns = [](win::HWND, const std::vector<ListImport::ImportColumn>& columns,
                            const std::vector<std::wstring>& headings, std::vector<std::vector<std::wstring>>* chosen) {
      std::wstring missing;
      *chosen = ListImport::PresetMapping(columns, headings, &missing);
      return missing.empty();
    };
    ListImport::SetImportChoices(choices);
  }
  void TearDown() override {
    // The choices are set outside the fixture object and outlive it, so they are reset for the
    // tests that run after this one.
    ListImport::SetImportChoices({});
    // Records added by a test go first, since REPLACE only overwrites the saved ones and would
    // leave the added ones in place. The copy is dropped only after it has been written back.
    Exec("DELETE FROM g_stock_spec WHERE SpecID BETWEEN 47001 AND 47004 AND RecID NOT BETWEEN 47001 AND 47010");
    Exec("REPLACE INTO g_stock_spec SELECT * FROM qv_stock_keep");
    Exec("DROP TEMPORARY TABLE qv_stock_keep");
    Exec("DROP TEMPORARY TABLE IF EXISTS tmp_sell_tradeid");
    StockAllOnServer::TearDown();
  }
  StandInWindows& StandIns() { return standIns_; }
  std::vector<std::wstring> report_;

 private:
  StandInWindows standIns_;
};

// The sample sheet: good rows set only the values they give, and every refused row is
// listed with its warehouse, code and reason.
TEST_F(StockAllActions, TheSampleImportSetsCostPricesAndListsItsRefusedRows) {
  boxes_.ExpectMessageBox(win::IDOK).Text(L"处理完成！");
  // Refused rows do not make the import fail: the result is still kDone, and the refusals are told
  // only through the error list.
  EXPECT_EQ(stock_list_actions::ImportPriceCost(nullptr), ListImport::ImportEnd::kDone);
  EXPECT_EQ(Column("SELECT CONCAT_WS('/', SpecID, WarehouseID, PriceCost+0, AlarmCount+0, Capacitycount+0) FROM "
                   "g_stock_spec WHERE SpecID BETWEEN 47001 AND 47004 ORDER BY SpecID, WarehouseID"),
            (std::vector<std::string>{"47001/47001/81.5000/4.0000/30.0000", "47001/47002/90.0000/6.0000/40.0000",
                                      "47001/47003/85.0000/4.0000/30.0000", "47002/47001/82.0000/8.0000/20.0000",
                                      "47002/47002/82.0000/8.0000/20.0000", "47003/47001/0.0000/5.0000/12.0000",
                                      "47003/47003/42.0000/5.0000/10.0000", "47004/47001/18.0000/0.0000/0.0000"}));
  // An entry is warehouse, code and reason joined by three asterisks. A missing part leaves its
  // separators standing, so a row without a code has six asterisks between the warehouse and the
  // reason.
  EXPECT_EQ(report_, (std::vector<std::wstring>{
                         L"总库存演示一仓***QV47001-02***成本价和警戒库存,容量库存不能同时为空",
                         L"***QV47001-02***仓库不能为空",
                         L"总库存演示一仓******商家编码不能为空",
                         L"不存在的仓库***QV47001-01***仓库不存在：不存在的仓库",
                         L"总库存演示一仓***QV-NONE***商家编码不存在：QV-NONE",
                         L"总库存演示二仓***QV47001-02***成本价、警戒库存和容量库存须为不小于0的数字",
                     }));
  // Nothing stays behind in the shared table.
  EXPECT_EQ(Column("SELECT COUNT(*) FROM g_temp_update_pricecost"), std::vector<std::string>{"0"});
}

// An order holding the SKU on two lines is collected once, so the drill-down opens.
TEST_F(StockAllActions, SalesDetailCollectsAnOrderWithTwoLinesOnce) {
  stock_list_actions::CollectSalesTrades(s_, 47001, GetDateText(-1) + L" 00:00:00", GetDateText(0) + L" 23:59:59");
  // The ids are joined to make a repeat visible: an order collected once for each of its lines
  // would read 47001,47001.
  EXPECT_EQ(Column("SELECT GROUP_CONCAT(TradeID) FROM tmp_sell_tradeid"), std::vector<std::string>{"47001"});
  // A period without sales must leave the table empty, which shows that a second call does not
  // keep the orders of the first.
  stock_list_actions::CollectSalesTrades(s_, 47001, L"2020-01-01 00:00:00", L"2020-01-31 23:59:59");
  EXPECT_EQ(Column("SELECT COUNT(*) FROM tmp_sell_tradeid"), std::vector<std::string>{"0"});
}

// A first remark logs "添加备注为：", a change "修改备注为："; the same text writes nothing.
TEST_F(StockAllActions, TheRemarkWritesTheSkuAndItsLogLineOrNothing) {
  // The text with a quote and a backslash must come back from the table unchanged. The arguments
  // are SpecID, GoodsID, merchant code, old remark and new remark.
  EXPECT_TRUE(stock_list_actions::WriteSpecRemark(s_, 47001, 47001, L"QV47001-01", L"", L"左'右\\边"));
  EXPECT_TRUE(stock_list_actions::WriteSpecRemark(s_, 47002, 47001, L"QV47001-02", L"补货中", L"到货"));
  EXPECT_FALSE(stock_list_actions::WriteSpecRemark(s_, 47002, 47001, L"QV47001-02", L"到货", L"到货"));
  EXPECT_EQ(Column("SELECT SpecRemark FROM g_goods_goodsspec WHERE SpecID IN (47001, 47002) ORDER BY SpecID"),
            (std::vector<std::string>{"左'右\\边", "到货"}));
  // Two lines for three calls: the third had the same old and new text and wrote none. TearDown
  // deletes the log of these goods, so the count does not include other tests' lines.
  const auto logs = Column("SELECT COUNT(*) FROM g_goods_editlog WHERE GoodsID=47001");
  EXPECT_EQ(logs, std::vector<std::string>{"2"});
  // The ids are those of stock records, not SKUs. Records 47001 and 47002 take the flag, and 47003
  // must stay at 0.
  stock_list_actions::WriteFlags(s_, {47001, 47002}, 47001);
  EXPECT_EQ(Column("SELECT GROUP_CONCAT(FlagID ORDER BY RecID) FROM g_stock_spec WHERE RecID BETWEEN 47001 AND 47003"),
            std::vector<std::string>{"47001,47001,0"});
}

// A flag whose reply is lost is read back from the stock rows: told as stored, and the
// row shows it.
TEST_F(StockAllOnServer, AFlagWhoseReplyIsLostIsReadBack) {
  int recId = 0;
  std::wstring shown;
  {
    // Lives only in this block, so the final query on the table runs after it is gone.
    LostCommitSession lost(&s_);
    Run("StockAllWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
      ChooseWarehouses(w, L"47001,47002");
      Click(w, L"#btn_search_cancel");
      const element row = Row(List(w), 47001);
      ASSERT_TRUE(row);
      // The row has to be selected first, because the flag drop-down acts on the current
      // selection.
      EXPECT_TRUE(in::Click(row));
      qvview::Pump();
      recId = row.get_attribute_int(L"data-RecID", 0);
      boxes_.ExpectMessageBox(win::IDOK).Text(L"网络中断，已重新连接并核对：保存成功");
      // Armed only now, right before the flag is chosen, so that loading the list and selecting
      // the row run undisturbed.
      lost.ArmOn("INSERT INTO g_stock_spec (RecID,FlagID)");
      EXPECT_TRUE(in::ChooseOption(Find(w, L"#sel_flag"), json::value(47001)));
      qvview::Pump();
      EXPECT_TRUE(lost.Dropped());
      // The row is looked up again, so the flag is read from what the list shows after the
      // reconnect.
      shown = Row(List(w), 47001).get_attribute(L"data-FlagID", L"");
    });
  }
  // A failed check inside the window lambda ends only that lambda. In that case recId is still 0
  // and the test stops here, before a query for a record that does not exist.
  ASSERT_GT(recId, 0);
  EXPECT_EQ(shown, L"47001");
  EXPECT_EQ(Column("SELECT FlagID FROM g_stock_spec WHERE RecID=" + std::to_string(recId)),
            std::vector<std::string>{"47001"});
}

// The detail tabs and drill-downs read the SKU by its bound id.
TEST_F(StockAllActions, TheDetailStatementsReadTheSkuByItsId) {
  // Chooses two of the three demo warehouses. SKU 47001 has stock records in all three, and the
  // warehouse tab must come back with two rows.
  stock_all::FillWarehouseTable(s_, {47001, 47003});
  // Runs the named statement with SKU 47001 as its one bound value and counts the rows. The lambda
  // returns true so that reading goes on to the last row.
  const auto count = [&](const char* key) {
    int n = 0;
    ForEachRow(key, s_, [&](const soci::row&) { return ++n, true; }, {db::SqlValue(47001)});
    return n;
  };
  EXPECT_EQ(count("stock_goods__normalwarehouse"), 2);
  EXPECT_EQ(count("goods_mgr__get_goods_by_specid"), 1);
  EXPECT_EQ(count("stock_goods__provider"), 1);
  EXPECT_EQ(count("stock_goods__selling"), 0);
  EXPECT_EQ(count("stock_goods__purchaseing"), 0);
  EXPECT_EQ(count("stock_all__purchase_record"), 0);
  EXPECT_EQ(count("stock_all__stocklist_byspecid"), 1);
  // Running returns and transfers: a finished or cancelled one is not running.
  Exec("INSERT INTO g_sellback_list (SellbackID, SellBackNO, TradeStatus, WarehouseID, RegTime) VALUES "
       "(47901, 'RB47901', 1, 47001, NOW()), (47902, 'RB47902', 2, 47001, NOW())");
  Exec("INSERT INTO g_sellback_goodslist (RecID, SellbackID, GoodsID, SpecID, SellCount) VALUES "
       "(47901, 47901, 47001, 47001, 1), (47902, 47902, 47001, 47001, 1)");
  Exec("INSERT INTO g_stock_transfer (TransferID, TransferNO, Status, OutWarehouseID, InWarehouseID) VALUES "
       "(47901, 'DB47901', 1, 47001, 47002), (47902, 'DB47902', 3, 47001, 47002)");
  Exec("INSERT INTO g_stock_transferdetail (RecID, TransferID, GoodsID, SpecID, GoodsCount) VALUES "
       "(47901, 47901, 47001, 47001, 2), (47902, 47902, 47001, 47001, 2)");
  // Of each pair, 47901 is running and 47902 is finished or cancelled, so both counts must be 1.
  // They are taken before the rows are deleted and checked afterwards. TearDown does not know
  // these ids, so the test removes them itself.
  const int returns = count("sellback_common__stock_info_goodsid"), transfers = count("transferinfo_bygoodsid");
  Exec("DELETE FROM g_sellback_goodslist WHERE RecID IN (47901, 47902)");
  Exec("DELETE FROM g_sellback_list WHERE SellbackID IN (47901, 47902)");
  Exec("DELETE FROM g_stock_transferdetail WHERE RecID IN (47901, 47902)");
  Exec("DELETE FROM g_stock_transfer WHERE TransferID IN (47901, 47902)");
  EXPECT_EQ(returns, 1);
  EXPECT_EQ(transfers, 1);
}

// Rights taken in the tests below, and how each taken field would show in a statement's select list.
constexpr const wchar_t* kTakenRights[] = {L"pricedetail", L"pricepurchase", L"sndcount", L"ordercount",
                                           L"onwaycount", L"sellcount30", L"sellcount"};
// Same order as the rights above. The trailing comma makes each entry match a whole name: without
// it, AS SellCount would also be found in AS SellCount30. It also means these columns may not
// stand last in the select list.
constexpr const char* kTakenSelects[] = {"gs.SpecPriceDetail,", "gs.SpecPricePurchase,", "AS SndCount,",
                                         "AS OrderCount,", "AS OnwayCount,", "AS SellCount30,", "AS SellCount,"};

// Takes rows with a rec_id at any depth below the list, where the fixture's DataRows takes direct
// children only. A null list gives no rows.
std::vector<element> DataRowsOf(const element& list) {
  std::vector<element> out;
  if (list)
    for (const element& r : list.select_all(L"tr[rec_id]")) out.push_back(r);
  return out;
}

// A user lacking price and count rights gets list and totals statements without those
// columns; what the list and totals show of the rest is what a user with every right sees.
TEST_F(StockAllOnServer, WithoutPriceAndCountRightsTheStatementsCarryNoSuchColumn) {
  // What one user sees. The rows and the first two totals must be the same with and without the
  // rights. The fields sndTotal and hiddenCells must be filled with them and empty without.
  struct Seen {
    std::vector<std::string> rows;
    std::wstring stock, canSell, sndTotal, hiddenCells;
  };
  Seen full, restricted;
  std::size_t listsBefore = 0, totalsBefore = 0;
  Run("StockAllWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    const auto look = [&](Seen& s) {
      for (const element& r : DataRowsOf(List(w))) {
        s.rows.push_back(std::to_string(r.get_attribute_int(L"rec_id", 0)) + ":" +
                         qv::WideToUtf8(GetElemText(r, "[field='Stock']")) + ":" +
                         qv::WideToUtf8(GetElemText(r, "[field='CanSellCount']")) + ":" +
                         qv::WideToUtf8(GetElemText(r, "[field='SpecPriceWholesale']")));
        for (const char* f : {"[field='SndCount']", "[field='SpecPriceDetail']", "[field='SellCount30']"})
          for (const wchar_t c : GetElemText(r, f))
            if (!std::iswspace(c)) s.hiddenCells += c;
      }
      s.stock = Total(w, L"TotalStock");
      s.canSell = Total(w, L"TotalCanSell");
      s.sndTotal = Total(w, L"TotalSndCount");
    };
    ChooseWarehouses(w, L"47001,47002");
    Search(w, 3, L"QV47001");
    look(full);
    // Marks where the statements with full rights end. Both counts are taken before any right is
    // cleared, and the checks at the end use them as the dividing index.
    listsBefore = Sent("gs.SpecBarcode LIKE").size();
    totalsBefore = Sent("AS TotalStock").size();
    for (const wchar_t* right : kTakenRights) Find(w, L"body").set_attribute((std::wstring(L"stockall_") + right).c_str(), L"");
    Search(w, 3, L"QV47001");
    look(restricted);
  });
  // Two empty lists would be equal and prove nothing, so there must be rows before the comparison.
  ASSERT_FALSE(full.rows.empty());
  EXPECT_EQ(restricted.rows, full.rows);
  EXPECT_EQ(restricted.stock, full.stock);
  // The sellable count is stock less ordered less to be sent. It must stay the same even though
  // the last two are no longer given to this user.
  EXPECT_EQ(restricted.canSell, full.canSell);
  EXPECT_NE(full.hiddenCells, L"");
  EXPECT_EQ(restricted.hiddenCells, L"");
  EXPECT_NE(full.sndTotal, L"");
  EXPECT_EQ(restricted.sndTotal, L"");

  const std::vector<DtiRequest> lists = Sent("gs.SpecBarcode LIKE");
  const std::vector<DtiRequest> totals = Sent("AS TotalStock");
  // Without a newer statement of each kind, the loops below would have nothing from the restricted
  // user to check.
  ASSERT_GT(lists.size(), listsBefore);
  ASSERT_GT(totals.size(), totalsBefore);
  for (std::size_t i = 0; i < lists.size(); ++i) {
    // A row count has no column list, so the expectation that the earlier statements name these
    // columns does not apply to it.
    if (lists[i].sql.find("SELECT COUNT") != std::string::npos) continue;
    for (const char* column : kTakenSelects)
      EXPECT_EQ(lists[i].sql.find(column) != std::string::npos, i < listsBefore) << column << " in " << lists[i].sql;
  }
  for (std::size_t i = totalsBefore; i < totals.size(); ++i) {
    // The closing bracket matches a sum over OnwayCount but not the alias TotalOnwayCount, which
    // stays in the statement.
    for (const char* gone : {"SpecPriceDetail", "OnwayCount)"}) EXPECT_EQ(totals[i].sql.find(gone), std::string::npos) << totals[i].sql;
    // The totals keep their column names with a constant 0 in place of the sum, so the result has
    // the same columns for either user.
    for (const char* zero : {"0 AS TotalPriceDetail", "0 AS TotalOrderCount", "0 AS TotalSndCount", "0 AS TotalOnwayCount"})
      EXPECT_NE(totals[i].sql.find(zero), std::string::npos) << zero << " in " << totals[i].sql;
  }
  // The first totals statement was sent with all rights and holds the real sum, which shows that
  // the zeros above come from the missing rights.
  EXPECT_NE(totals[0].sql.find("IFNULL(SUM(ss.SndCount),0) AS TotalSndCount"), std::string::npos) << totals[0].sql;
}

}  // namespace
}  // namespace qvtest

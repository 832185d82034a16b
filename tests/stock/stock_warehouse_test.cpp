// 分仓库存 and 库存台账 on the demo warehouses 48001-48002: the list and its totals for
// each tree, search and panel filter, the edits, and the ledger over the demo period.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cwctype>
#include <filesystem>
#include <fstream>
#include <functional>

#include "goods/picker_fixture.h"
#include "platform/base/textconv.h"
#include "platform/base/textfuncs.h"
#include "platform/htmlayout/edit_filter.h"
#include "platform/htmlayout/events.h"
#include "server/lost_commit_session.h"
#include "db/sql/list_sql.h"
#include "stock/stock_history/ledger.h"
#include "stock/stock_warehouse/warehouse_edits.h"
#include "support/stand_in_windows.h"
#include "widgets/checklists/check_lists.h"

namespace in = htmlayout::input;
using htmlayout::dom::element;
using W = htmlayout::CCoolWindow;

namespace qvtest {
namespace {

// Shared fixture of the window tests. Tests may change or delete the demo rows of g_stock_spec and
// g_stock_positions freely, because SetUp copies them and TearDown puts the copies back. What a
// test writes to other tables it has to undo itself, apart from the goods log lines of goods
// 48001-48005.
class WarehouseStockOnServer : public PickerOnServer {
 protected:
  void SetUp() override {
    PickerOnServer::SetUp();
    // Goods left blocked would drop out of the unfiltered list. 48004 and 48005 are not touched
    // here, which leaves blocked goods for the cases that list them.
    Exec("UPDATE g_goods_goodslist SET bBlockUp=0 WHERE GoodsID IN (48001, 48002, 48003)");
    // A temporary table is visible to the connection that made it and to no other, so saving and
    // restoring both go through Exec.
    Exec("CREATE TEMPORARY TABLE qv_keep_spec SELECT * FROM g_stock_spec WHERE RecID BETWEEN 48001 AND 48010");
    Exec("CREATE TEMPORARY TABLE qv_keep_pos SELECT * FROM g_stock_positions WHERE RecID BETWEEN 48001 AND 48003");
  }
  void TearDown() override {
    // The trigger goes first. REPLACE deletes a row whose key already exists, so a trigger left by
    // a test that stopped halfway would refuse the row of SKU 48004 and break the restore.
    Exec("DROP TRIGGER IF EXISTS qv_fail_stock_delete");
    // REPLACE brings back deleted rows and overwrites edited ones in a single statement. It does
    // not remove rows a test has added under new keys.
    Exec("REPLACE INTO g_stock_spec SELECT * FROM qv_keep_spec");
    Exec("REPLACE INTO g_stock_positions SELECT * FROM qv_keep_pos");
    Exec("DROP TEMPORARY TABLE qv_keep_spec");
    Exec("DROP TEMPORARY TABLE qv_keep_pos");
    Exec("UPDATE g_goods_goodslist SET bBlockUp=1 WHERE GoodsID BETWEEN 48001 AND 48005");
    // Several tests count log lines from zero, so lines left over from one test would fail the
    // next.
    Exec("DELETE FROM g_goods_editlog WHERE GoodsID BETWEEN 48001 AND 48005");
    // The base class is torn down last, since the statements above still need what its SetUp
    // prepared.
    PickerOnServer::TearDown();
  }
  void Exec(const std::string& sql) { ExecuteWithValues(s_, sql); }

  static element List(W* w) { return Find(w, L"#all_goods_list"); }
  // The pump after the click lets the work the click has queued finish, so the next line reads the
  // settled window.
  static void Click(W* w, const wchar_t* selector) {
    EXPECT_TRUE(in::Click(Find(w, selector))) << qv::WideToUtf8(selector);
    qvview::Pump();
  }
  // "SpecID:Stock" of the listed rows, and the sum of their stock.
  static std::vector<std::string> Rows(W* w, double* sum = nullptr) {
    // Reads the rows present in the document, including those the filter row has hidden. A test
    // that cares about hidden rows has to check the attribute itself, as the filter row test does.
    // A missing list gives no rows and a sum of 0.
    std::vector<std::string> out;
    double total = 0;
    const element list = List(w);
    // The caption and filter rows sit at the top of the same list. The fixedrows attribute says
    // how many to skip, and 0 is assumed when it is absent.
    const unsigned fixed = list ? static_cast<unsigned>(list.get_attribute_int(L"fixedrows", 0)) : 0;
    for (unsigned i = fixed; list && i < list.children_count(); ++i) {
      const element r = list.child(i);
      if (r.tag() != L"tr") continue;
      const std::wstring stock = GetElemText(r, "[field='Stock']");
      // wcstod turns an empty cell into 0, so a blank stock adds nothing to the sum.
      total += std::wcstod(stock.c_str(), nullptr);
      out.push_back(std::to_string(r.get_attribute_int(L"rec_id", 0)) + ":" + qv::WideToUtf8(stock));
    }
    if (sum) *sum = total;
    return out;
  }
  // Totals are found by the tinit attribute of the cell in the page info line, for example
  // TotalStock, and returned as shown text such as "28.0000".
  static std::wstring Total(W* w, const wchar_t* column) {
    return Find(w, (L".lv_page_info [tinit=" + std::wstring(column) + L"]").c_str()).text();
  }
  static void ChooseWarehouse(W* w, int id) {
    EXPECT_TRUE(in::ChooseOption(Find(w, L"#warehouse_list"), json::value(id)));
    qvview::Pump();
  }
  // Brings the side panel holding the tree to the front, opens the branches above the wanted
  // option, then chooses it. The value is a class, brand or provider id, or one of the tree's
  // negative special entries.
  static void Tree(W* w, const wchar_t* tree, const wchar_t* panel, int value) {
    EXPECT_TRUE(in::Click(Find(w, (L"#side [panel=" + std::wstring(panel) + L"]").c_str())));
    qvview::Pump();
    const element t = Find(w, tree);
    const std::wstring sel = L"option[value=\"" + std::to_wstring(value) + L"\"]";
    // Climbs from the option's parent up to the tree, expanding each option passed on the way,
    // because a choice inside a collapsed branch is not on screen. A top-level entry has no option
    // above it, so nothing is expanded.
    for (element up = t.find_first(sel.c_str()).parent(); up && up != t; up = up.parent())
      if (up.tag() == L"option") up.set_state(htmlayout::STATE_EXPANDED, htmlayout::STATE_COLLAPSED);
    qvview::Pump();
    EXPECT_TRUE(in::ChooseOption(t, json::value(value))) << value;
    qvview::Pump();
  }
  // The type picks what the text is matched against: the cases below use 3 for the merchant code
  // and 2 for the name.
  static void Search(W* w, int type, const wchar_t* text) {
    EXPECT_TRUE(in::ChooseOption(Find(w, L"#search_cause"), json::value(type)));
    EXPECT_TRUE(in::SetEditValue(Find(w, L"#search_item"), text));
    Click(w, L"#btn_search");
  }
  // The panel as a user fills it: 重置 first, then the given edits and choices, then 筛选.
  static void Panel(W* w, const std::vector<std::pair<const wchar_t*, const wchar_t*>>& edits,
                    const wchar_t* providers = nullptr, bool blocked = false) {
    Click(w, L"#side [panel=p_sort]");
    // The reset wipes what an earlier call left in the fields, so a call states its whole filter
    // and does not add to the one before.
    Click(w, L"#btn_reset");
    for (const auto& [sel, text] : edits) {
      const element f = Find(w, sel);
      if (in::SetEditValue(f, text)) continue;
      // a text typing cannot bring in past the field's filter ("16.5" where digits are
      // typed) is still one a restored panel may hold
      EXPECT_FALSE(htmlayout::FilterPasses(htmlayout::EditFilter(f), text)) << qv::WideToUtf8(sel);
      // Sets the value directly, past the typing filter, so that the filter run itself has to cope
      // with the text.
      f.set_value(json::value(std::wstring(text)));
    }
    // The providers are ids joined by commas, where 0 stands for goods without a provider. With
    // nullptr the list stays as the reset left it.
    if (providers) {
      EXPECT_TRUE(htmlayout::dd_checks_behavior::SetValue(Find(w, L"#specstock_provider"), json::value(providers)));
    }
    if (blocked) {
      EXPECT_TRUE(in::Check(Find(w, L"#specstock_blockup"), true));
    }
    Click(w, L"#btn_sort");
  }
  // Collects the recorded statements containing the given text, connection by connection and in
  // recorded order within a connection. The record grows during a test, so callers compare counts
  // or indexes taken at different moments.
  std::vector<DtiRequest> Sent(const std::string& part) {
    std::vector<DtiRequest> out;
    for (const auto& c : peer_->Connections())
      for (const auto& q : c.decoded)
        if (q.sql.find(part) != std::string::npos) out.push_back(q);
    return out;
  }
};

// Every tree, search and panel choice lists its rows of warehouse 48001, and the totals
// line sums exactly those rows.
TEST_F(WarehouseStockOnServer, EachFilterListsItsRowsWithTotalsOfTheSameRows) {
  // The cases run in table order in one window, so each filter must replace the one before it. A
  // leftover condition from the previous case would show up as missing rows.
  struct Case {
    const char* name;
    std::function<void(W*)> act;
    std::vector<std::string> rows;
  } cases[] = {
      {"the whole warehouse", [](W* w) { Click(w, L"#btn_search_cancel"); },
       {"48001:20", "48002:0", "48003:8", "48004:0", "48007:0"}},
      {"a class with its sub-class", [](W* w) { Tree(w, L"#goods_class", L"p_class", 48001); },
       {"48001:20", "48002:0", "48003:8", "48004:0", "48007:0"}},
      {"a leaf class", [](W* w) { Tree(w, L"#goods_class", L"p_class", 48002); }, {"48004:0", "48007:0"}},
      {"blocked goods, packs left out", [](W* w) { Tree(w, L"#goods_class", L"p_class", -5); }, {"48005:3"}},
      {"below the alarm stock", [](W* w) { Tree(w, L"#goods_class", L"p_class", -3); }, {"48002:0", "48003:8"}},
      {"zero stock", [](W* w) { Tree(w, L"#goods_class", L"p_class", -4); }, {"48002:0", "48004:0", "48007:0"}},
      {"below the month's sales", [](W* w) { Tree(w, L"#goods_class", L"p_class", -7); }, {"48003:8"}},
      {"brand 0", [](W* w) { Tree(w, L"#goods_brand", L"p_brand", -1); }, {"48003:8"}},
      {"one provider", [](W* w) { Tree(w, L"#goods_provider", L"panel_provider", 48002); }, {"48001:20", "48003:8"}},
      {"no provider", [](W* w) { Tree(w, L"#goods_provider", L"panel_provider", -1); },
       {"48002:0", "48004:0", "48007:0"}},
      {"merchant code", [](W* w) { Search(w, 3, L"QV48001"); }, {"48001:20", "48002:0"}},
      {"a name with a typed %", [](W* w) { Search(w, 2, L"100%棉"); }, {"48003:8"}},
      {"a name with a quote", [](W* w) { Search(w, 2, L"O'Neil"); }, {"48004:0", "48007:0"}},
      {"two words", [](W* w) { Search(w, 2, L"分仓　帽"); }, {"48004:0", "48007:0"}},
      {"panel: stock from 5", [](W* w) { Panel(w, {{L"#stock_min", L"5"}}); }, {"48001:20", "48003:8"}},
      {"panel: stock up to 0", [](W* w) { Panel(w, {{L"#stock_max", L"0"}}); }, {"48002:0", "48004:0", "48007:0"}},
      {"panel: cost 13 to 30", [](W* w) { Panel(w, {{L"#cost_min", L"13"}, {L"#cost_max", L"30"}}); },
       {"48001:20", "48002:0"}},
      {"panel: can-sell from -1 to 17", [](W* w) {
         // Read this with the next case: SKU 48001 passes a limit of 17 and fails 16.5, so its
         // can-sell figure lies between them although its stock is 20. That shows the limit is
         // compared with can-sell, not stock, and its fraction is kept. The lower bound of -1
         // shows that a negative figure is accepted.
         Panel(w, {{L"#cansellcount_min", L"-1"}, {L"#cansellcount_max", L"17"}});
       }, {"48001:20", "48002:0", "48003:8", "48004:0", "48007:0"}},
      {"panel: can-sell up to 16.5", [](W* w) { Panel(w, {{L"#cansellcount_max", L"16.5"}}); },
       {"48002:0", "48003:8", "48004:0", "48007:0"}},
      {"panel: a name with %", [](W* w) { Panel(w, {{L"#edt_have_goodsname", L"100%"}}); }, {"48003:8"}},
      {"panel: a name with a quote", [](W* w) { Panel(w, {{L"#edt_have_goodsname", L"O'Neil"}}); },
       {"48004:0", "48007:0"}},
      {"panel: blocked", [](W* w) { Panel(w, {}, nullptr, true); }, {"48005:3"}},
      // QV48001-01 has both checked providers: one row, counted once.
      {"panel: two providers", [](W* w) { Panel(w, {}, L"48001,48002"); }, {"48001:20", "48003:8"}},
      {"panel: no provider or the first", [](W* w) { Panel(w, {}, L"0,48001"); },
       {"48001:20", "48002:0", "48004:0", "48007:0"}},
  };
  // Results are collected inside the window and compared after it has closed. An ASSERT in the
  // callback would leave the callback alone, not the test.
  std::vector<std::vector<std::string>> rows;
  std::vector<std::wstring> totals;
  std::vector<double> sums;
  std::wstring providerMark, allMark;
  Run("StockWarehouseWindow", nullptr, [&](W* w) {
    ChooseWarehouse(w, 48001);
    for (const Case& c : cases) {
      c.act(w);
      double sum = 0;
      rows.push_back(Rows(w, &sum));
      sums.push_back(sum);
      totals.push_back(Total(w, L"TotalStock"));
      // The two body attributes are read right after this case, because the cases that follow may
      // change them.
      if (std::string(c.name) == "one provider") {
        providerMark = Find(w, L"body").get_attribute(L"specprovidersql", L"");
        // The default "-" tells an absent attribute from an empty one. The check after the run
        // wants it absent while a provider filter is on.
        allMark = Find(w, L"body").get_attribute(L"allsql", L"-");
      }
    }
  });
  // Guards the indexing below: fewer results than cases would read past the end of the vectors.
  ASSERT_EQ(rows.size(), std::size(cases));
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].name);
    EXPECT_EQ(rows[i], cases[i].rows);
    // Compared as numbers, since the line shows four decimals: rows of 20 and 8 match a text of
    // "28.0000".
    EXPECT_DOUBLE_EQ(sums[i], std::wcstod(totals[i].c_str(), nullptr)) << qv::WideToUtf8(totals[i]);
  }
  EXPECT_EQ(providerMark, L"true");
  EXPECT_EQ(allMark, L"-");
  // No recorded statement may contain the typed text, whether raw or with its quote doubled. This
  // fails as soon as a filter splices its text into the SQL instead of binding it.
  for (const auto& c : peer_->Connections())
    for (const auto& q : c.decoded)
      for (const char* typed : {"100%", "O'Neil", "O''Neil", "Neil", "QV48001'"})
        EXPECT_EQ(q.sql.find(typed), std::string::npos) << q.sql;
}

// The panel runs only after a change; a figure that is not a number is refused with a
// message and nothing runs.
TEST_F(WarehouseStockOnServer, ThePanelRunsOnceAChangeAndRefusesAFigureThatIsNoNumber) {
  // This join marks the statements of the panel filter. One run may send several of them, such as
  // a count and a list, so the test compares totals before and after a step and does not expect an
  // exact number.
  const std::string sortMark = "FROM g_goods_goodslist g LEFT JOIN g_goods_goodsspec gs ON gs.GoodsID=g.GoodsID";
  std::size_t afterFirst = 0, afterSecond = 0, afterBad = 0, afterReset = 0;
  std::vector<std::string> shown, reset;
  Run("StockWarehouseWindow", nullptr, [&](W* w) {
    ChooseWarehouse(w, 48001);
    Panel(w, {{L"#stock_min", L"5"}});
    afterFirst = Sent(sortMark).size();
    // The same filter pressed again with nothing changed must leave the statement count where it
    // was.
    Click(w, L"#btn_sort");
    afterSecond = Sent(sortMark).size();
    // The box is announced before the click that raises it, because the click does not return
    // until the box has been answered.
    boxes_.ExpectMessageBox(win::IDOK).Text(L"库存范围的值无效：1-2");
    Panel(w, {{L"#stock_min", L"1-2"}});
    afterBad = Sent(sortMark).size();
    // After the refusal the list must still hold the rows of the earlier filter, stock from 5, and
    // must not be empty or partly refreshed.
    shown = Rows(w);
    // 重置 alone is a change: the next 筛选 lists the whole warehouse again.
    Click(w, L"#btn_reset");
    Click(w, L"#btn_sort");
    afterReset = Sent(sortMark).size();
    reset = Rows(w);
  });
  EXPECT_GT(afterFirst, 0u);
  EXPECT_EQ(afterSecond, afterFirst);
  EXPECT_EQ(afterBad, afterFirst);
  EXPECT_EQ(shown, (std::vector<std::string>{"48001:20", "48003:8"}));
  EXPECT_GT(afterReset, afterBad);
  // Five is the full unfiltered list of warehouse 48001, as in the first case of the filter test.
  EXPECT_EQ(reset.size(), 5u);
}

// Without the cost right the list's statements carry no cost at all.
TEST_F(WarehouseStockOnServer, WithoutTheCostRightTheStatementsHaveNoCost) {
  std::vector<std::wstring> costs;
  // The "?" is a starting value no window shows, so an empty totalCost afterwards proves the cell
  // was read and was blank.
  std::wstring totalCost = L"?", totalStock;
  std::size_t rows = 0;
  Run("StockWarehouseWindow", nullptr, [&](W* w) {
    // The window reads its rights from body attributes, and an empty value takes the right away.
    // It has to happen before the warehouse is chosen, so that the statements checked below are
    // built without it.
    Find(w, L"body").set_attribute(L"stockware_pricecost", L"");
    ChooseWarehouse(w, 48001);
    Panel(w, {{L"#stock_min", L"5"}});
    const element list = List(w);
    for (const element& r : list.select_all(L"tr[rec_id]")) {
      ++rows;
      // The cell may still exist in the row. What counts is that no visible cell carries a cost.
      if (const element c = r.find_first(L"[field='PriceCost']"); c && c.is_visible()) costs.push_back(c.text());
    }
    totalCost = Total(w, L"TotalPriceCost");
    totalStock = Total(w, L"TotalStock");
  });
  EXPECT_EQ(rows, 2u);
  EXPECT_TRUE(costs.empty());
  EXPECT_EQ(totalCost, L"");
  // 28 is 20 for SKU 48001 plus 8 for SKU 48003, the two rows with stock from 5. Taking the cost
  // away must not disturb the other totals.
  EXPECT_EQ(totalStock, L"28.0000");
  // Count statements are passed over, since they return a number of rows and no columns to check.
  for (const DtiRequest& q : Sent("FROM g_goods_goodslist g LEFT JOIN g_goods_goodsspec gs ON gs.GoodsID=g.GoodsID"))
    if (q.sql.find("SELECT COUNT") == std::string::npos) {
      EXPECT_EQ(q.sql.find("PriceCost"), std::string::npos) << q.sql;
    }
  // The window opened with the right; every totals run after it was taken reads no cost.
  const std::vector<DtiRequest> totals = Sent("AS TotalStock");
  // With a single totals statement the loop below would run zero times and pass without checking
  // anything.
  ASSERT_GE(totals.size(), 2u);
  for (std::size_t i = 1; i < totals.size(); ++i)
    EXPECT_EQ(totals[i].sql.find("ss.PriceCost"), std::string::npos) << totals[i].sql;
}

// The export of a user lacking price and count rights: those columns are neither offered
// nor written; the others are.
TEST_F(WarehouseStockOnServer, TheExportLeavesOutWhatTheRightsHide) {
  const std::filesystem::path file = std::filesystem::path(::testing::TempDir()) / "qv_stock_warehouse_rights.csv";
  // An export left by an earlier run would otherwise satisfy the checks even if this run wrote
  // nothing.
  std::filesystem::remove(file);
  Run("StockWarehouseWindow", nullptr, [&](W* w) {
    for (const wchar_t* right : {L"stockware_pricepurchase", L"stockware_speclastpurchaseprice",
                                 L"stockware_ordercount", L"stockware_unpaycount", L"stockware_sellcountall",
                                 L"stockware_sellcount14", L"stockware_sellcount7"})
      Find(w, L"body").set_attribute(right, L"");
    ChooseWarehouse(w, 48001);
    // The click on the export button runs three dialogs in a row, so their answers are set up
    // first: the field picker, the save dialog, and the question about opening the file, which is
    // declined.
    InActiveDialog("ExportFieldWindow", [&](W* d) {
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
  // A caption counts when a comma stands on at least one side of it. That finds the first column,
  // which has no comma before it, and the last, which has none after it.
  const auto has = [&](const char* caption) {
    const std::string c = caption;
    return header.find(c + ",") != std::string::npos || header.find("," + c) != std::string::npos;
  };
  for (const char* kept : {"商家编码", "库存量", "零售价", "成本价", "等待发货", "月销量"}) EXPECT_TRUE(has(kept)) << kept << " in " << header;
  for (const char* hidden : {"标准采购价", "最后采购价", "销售订购", "未付款", "总销量", "14天销量", "7天销量"})
    EXPECT_FALSE(has(hidden)) << hidden << " in " << header;
  // A second line after the captions proves that data was written as well as the header.
  std::string line;
  EXPECT_TRUE(std::getline(in, line)) << "the rows are written";
}

// The filter row under the captions narrows the shown page by the typed text, a range
// or a class picked from the tree; its cells stay over their columns whatever the
// statement's column order and the user's rights.
TEST_F(WarehouseStockOnServer, TheHeaderFilterRowNarrowsTheShownRows) {
  // The filter row hides rows and leaves them in the list, so this helper skips those with the
  // hidden attribute. Rows would still return them.
  const auto shown = [](W* w) {
    std::vector<int> ids;
    for (const element& r : List(w).select_all(L":root > tr[rec_id]"))
      if (!r.has_attribute(L"hidden")) ids.push_back(r.get_attribute_int(L"rec_id", 0));
    return ids;
  };
  // Every visible data cell has its caption above it and its filter cell between.
  const auto aligned = [](W* w) {
    // The list starts with the caption row, then the filter row. The three kinds of cell name
    // their column through different attributes: hf in the caption, ff in the filter and field in
    // the data row.
    const element list = List(w), header = list.child(0), filter = list.child(1);
    const element row = list.find_first(L":root > tr[rec_id]");
    // Returning a text here makes the comparison with "" fail, so a list without rows cannot pass
    // as aligned.
    if (!row || !header.has_attribute(L"class") || !filter || row.children_count() != filter.children_count())
      return std::string("no rows");
    std::string out;
    for (unsigned i = 0; i < row.children_count(); ++i) {
      const element cell = row.child(i);
      // Columns hidden by rights keep their cells, so positions still match by index. Such columns
      // are skipped.
      if (!cell.is_visible()) continue;
      const std::wstring field = cell.get_attribute(L"field", L"");
      if (header.child(i).get_attribute(L"hf", L"") != field || filter.child(i).get_attribute(L"ff", L"") != field ||
          !header.child(i).is_visible() || !filter.child(i).is_visible())
        out += qv::WideToUtf8(field) + " ";
    }
    return out;
  };
  // Fills the inputs of one filter cell, then applies them with Enter. A text column has one input
  // and a range has two, and the ASSERT stops the helper before a mismatch could index past the
  // end.
  const auto type = [](W* w, const wchar_t* cell, std::vector<const wchar_t*> texts) {
    const std::vector<element> edits = Find(w, L"#all_goods_list > tr.fixed").select_all(
        (L"[ff=" + std::wstring(cell) + L"] input").c_str());
    ASSERT_EQ(edits.size(), texts.size());
    for (std::size_t i = 0; i < texts.size(); ++i) EXPECT_TRUE(in::TypeText(edits[i], texts[i]));
    EXPECT_TRUE(in::Key(*edits.back().document(), htmlayout::VK_RETURN));
    qvview::Pump();
  };
  // The row's one clear button sits in its first cell and empties every cell.
  const auto clear = [](W* w, const wchar_t*) {
    EXPECT_TRUE(in::Click(Find(w, L"#all_goods_list > tr.fixed > td:first-child .tf_clear")));
    qvview::Pump();
  };
  std::vector<std::vector<int>> seen;
  std::string misplaced, misplacedWithoutCost;
  Run("StockWarehouseWindow", nullptr, [&](W* w) {
    ChooseWarehouse(w, 48001);
    misplaced = aligned(w);
    // Typed in lower case on purpose: both SKUs of QV48001 must match whatever the case.
    type(w, L"SpecBarCode", {L"qv48001"});
    seen.push_back(shown(w));
    clear(w, L"SpecBarCode");
    seen.push_back(shown(w));
    // The range from 1 to 100 keeps the stocks of 20 and 8 and hides the three rows with 0.
    type(w, L"Stock", {L"1", L"100"});
    seen.push_back(shown(w));
    clear(w, L"Stock");
    EXPECT_TRUE(in::ChooseOption(Find(w, L"#lf_class"), json::value(48002)));  // the indented sub-class
    qvview::Pump();
    seen.push_back(shown(w));
    // The entry -1 lifts the class restriction, so the full list is expected again.
    EXPECT_TRUE(in::ChooseOption(Find(w, L"#lf_class"), json::value(-1)));
    qvview::Pump();
    seen.push_back(shown(w));
    // With two columns hidden and the list loaded again, a filter row that kept its old layout
    // would now stand over the wrong columns.
    Find(w, L"body").set_attribute(L"stockware_pricecost", L"");
    Find(w, L"body").set_attribute(L"stockware_sndcount", L"");
    Click(w, L"#btn_search_cancel");
    misplacedWithoutCost = aligned(w);
  });
  EXPECT_EQ(misplaced, "");
  EXPECT_EQ(misplacedWithoutCost, "");
  const std::vector<int> all{48001, 48002, 48003, 48004, 48007};
  // In order: the text, its clearing, the stock range, the sub-class and the lifted class. The two
  // full lists show that clearing brings back the hidden rows.
  EXPECT_EQ(seen, (std::vector<std::vector<int>>{{48001, 48002}, all, {48001, 48003}, {48004, 48007}, all}));
}

// A row click fills the shown detail tab for that SKU in this warehouse.
TEST_F(WarehouseStockOnServer, ARowClickFillsTheShownDetailTab) {
  std::wstring goodsNo;
  // Starts at 99 so that a tab that was not read cannot be taken for the expected 1.
  std::size_t transfers = 99;
  // A mirrored pair: 48901 moves the SKU from 48002 into 48001 and 48902 moves it the other way. A
  // query that ignored the direction would list both.
  Exec("INSERT INTO g_stock_transfer (TransferID, TransferNO, Status, OutWarehouseID, InWarehouseID) VALUES "
       "(48901, 'DB48901', 1, 48002, 48001), (48902, 'DB48902', 1, 48001, 48002)");
  Exec("INSERT INTO g_stock_transferdetail (RecID, TransferID, GoodsID, SpecID, GoodsCount) VALUES "
       "(48901, 48901, 48001, 48001, 2), (48902, 48902, 48001, 48001, 1)");
  Run("StockWarehouseWindow", nullptr, [&](W* w) {
    ChooseWarehouse(w, 48001);
    Click(w, L"#all_goods_list > tr[rec_id='48001']");
    goodsNo = GetElemText(Find(w, L"#normal_list"), "[field='GoodsNO']");
    // The second tab is opened after the row was clicked, so it has to fill itself for the row
    // already chosen.
    Click(w, L"#detail [panel=transfering]");
    transfers = Find(w, L"#transfering_list").select_all(L"tr[rec_id]").size();
  });
  // Removed by hand, because TearDown does not cover the transfer tables. The checks come
  // afterwards, so a failed one still leaves the tables as they were.
  Exec("DELETE FROM g_stock_transferdetail WHERE RecID IN (48901, 48902)");
  Exec("DELETE FROM g_stock_transfer WHERE TransferID IN (48901, 48902)");
  EXPECT_EQ(goodsNo, L"QV48001");
  EXPECT_EQ(transfers, 1u);  // the transfer into this warehouse only
}

// Copying cost prices changes the target warehouse's existing rows only.
TEST_F(WarehouseStockOnServer, TheCostPriceCopyChangesTheTargetWarehouseOnly) {
  // Takes the costs of the other warehouses as one string, ordered by RecID, so that a change to
  // any of them shows in a plain comparison.
  const std::string before47 = Column("SELECT GROUP_CONCAT(PriceCost+0 ORDER BY RecID) FROM g_stock_spec WHERE WarehouseID<>48002")[0];
  Run("StockWarehouseWindow", nullptr, [&](W* w) {
    ChooseWarehouse(w, 48001);
    EXPECT_TRUE(htmlayout::dd_checks_behavior::SetValue(Find(w, L"#sel_warehouse_pricecost"), json::value(L"48002")));
    // The boxes are expected in the order they appear: two confirmations, then the result with its
    // count of three rows, matching the three rows of warehouse 48002 read below.
    boxes_.ExpectMessageBox(win::IDYES).Text(L"确认将该仓库的所有货品成本价应用到选择的其它仓库?\r\n该操作不可恢复,为防止误操作,请尽量做好数据备份工作!");
    boxes_.ExpectMessageBox(win::IDYES).Text(L"确定执行该操作?\r\n该操作不可恢复!");
    boxes_.ExpectMessageBox(win::IDOK).Text(L"操作成功,受影响记录数:3\r\n(受影响记录数为系统自动统计,仅供参考)!");
    Click(w, L"#btn_apply_pricecost");
    // The source among the targets refuses the whole copy.
    EXPECT_TRUE(htmlayout::dd_checks_behavior::SetValue(Find(w, L"#sel_warehouse_pricecost"), json::value(L"48002,48001")));
    boxes_.ExpectMessageBox(win::IDYES);
    boxes_.ExpectMessageBox(win::IDOK).Text(L"被引用的仓库和要应用到的仓库不能为同一个仓库!");
    Click(w, L"#btn_apply_pricecost");
  });
  EXPECT_EQ(Column("SELECT GROUP_CONCAT(CONCAT(SpecID,'/',PriceCost+0) ORDER BY RecID) FROM g_stock_spec WHERE WarehouseID=48002"),
            std::vector<std::string>{"48001/30.0000,48003/12.5000,48004/0.0000"});
  EXPECT_EQ(Column("SELECT GROUP_CONCAT(PriceCost+0 ORDER BY RecID) FROM g_stock_spec WHERE WarehouseID<>48002")[0], before47);
  // One line for each goods of the copied rows. Ids repeated in this list would mean the refused
  // second copy had also been logged.
  EXPECT_EQ(Column("SELECT GROUP_CONCAT(GoodsID ORDER BY GoodsID) FROM g_goods_editlog WHERE Summary='引用成本价到其他仓库'"),
            std::vector<std::string>{"48001,48002,48003"});
}

// Empty rows go with their positions and a log line; rows holding anything stay and
// are named; a failure midway leaves every row and position.
TEST_F(WarehouseStockOnServer, DeletingStockRowsTakesOnlyEmptyOnesAndAllOrNothing) {
  // These are SKU ids. 48002 and 48004 are empty and may go, 48001 holds 20 pieces, and 48007 has
  // no stock but is still not deletable.
  const std::vector<int> chosen{48001, 48002, 48004, 48007};
  // The trigger refuses SKU 48004 and lets 48002 through. A deletion working row by row without a
  // transaction could therefore lose 48002 before it fails.
  Exec("CREATE TRIGGER qv_fail_stock_delete BEFORE DELETE ON g_stock_spec FOR EACH ROW BEGIN IF OLD.SpecID=48004 "
       "THEN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT='refused'; END IF; END");
  EXPECT_ANY_THROW(stock_warehouse::DeleteEmptyStock(s_, 48001, chosen));
  // Ten rows, three positions and no log line are the starting state, so nothing of the failed
  // attempt was kept.
  EXPECT_EQ(Column("SELECT COUNT(*) FROM g_stock_spec WHERE RecID BETWEEN 48001 AND 48010"), std::vector<std::string>{"10"});
  EXPECT_EQ(Column("SELECT COUNT(*) FROM g_stock_positions WHERE RecID BETWEEN 48001 AND 48003"), std::vector<std::string>{"3"});
  EXPECT_EQ(Column("SELECT COUNT(*) FROM g_goods_editlog WHERE GoodsID BETWEEN 48001 AND 48005"), std::vector<std::string>{"0"});
  Exec("DROP TRIGGER qv_fail_stock_delete");

  // The same call as before, now without the trigger. Rows that do not qualify are no error: they
  // are returned by their merchant code while the others are deleted.
  const stock_warehouse::DeleteResult r = stock_warehouse::DeleteEmptyStock(s_, 48001, chosen);
  EXPECT_EQ(r.deleted, 2);
  EXPECT_EQ(r.refused, (std::vector<std::wstring>{L"QV48001-01", L"QV48003-02"}));
  // These are RecIDs, not SKU ids: of the ten demo rows just 48002 and 48004 are gone.
  EXPECT_EQ(Column("SELECT GROUP_CONCAT(RecID ORDER BY RecID) FROM g_stock_spec WHERE RecID BETWEEN 48001 AND 48010"),
            std::vector<std::string>{"48001,48003,48005,48006,48007,48008,48009,48010"});
  EXPECT_EQ(Column("SELECT GROUP_CONCAT(RecID) FROM g_stock_positions WHERE RecID BETWEEN 48001 AND 48003"),
            std::vector<std::string>{"48001"});
  // The log is kept by goods, not by SKU: deleting SKU 48002 is logged under goods 48001, and SKU
  // 48004 under goods 48003.
  EXPECT_EQ(Column("SELECT GROUP_CONCAT(GoodsID ORDER BY GoodsID) FROM g_goods_editlog WHERE GoodsID BETWEEN 48001 AND 48005"),
            std::vector<std::string>{"48001,48003"});
}

// Alarm and capacity figures: the whole part of a number, blanks as 0, anything else
// refused; the edit touches the chosen SKUs of this warehouse only.
TEST_F(WarehouseStockOnServer, StockLimitsTakeTheWholePartOnTheWarehousesRows) {
  // A missing value means refused, which is different from the 0 given by a blank text. 12.7
  // becomes 12, so the fraction is cut off and not rounded.
  struct {
    const wchar_t* text;
    std::optional<long long> value;
  } parse[] = {{L"12.7", 12}, {L"5", 5}, {L"  ", 0}, {L"-1", std::nullopt}, {L"3a", std::nullopt}, {L"1.2.3", std::nullopt}};
  for (const auto& p : parse) EXPECT_EQ(stock_warehouse::ParseStockLimit(p.text), p.value) << qv::WideToUtf8(p.text);
  // The return value is the number of rows changed: two SKUs here, one in the call below.
  EXPECT_EQ(stock_warehouse::WriteStockLimit(s_, 48001, {48001, 48003}, stock_warehouse::StockLimit::Alarm, 12), 2);
  EXPECT_EQ(stock_warehouse::WriteStockLimit(s_, 48001, {48001}, stock_warehouse::StockLimit::Capacity, 70), 1);
  // RecIDs 48007 and 48008 are the same two SKUs in other warehouses. Their zeros show that the
  // edit did not spread beyond 48001.
  EXPECT_EQ(Column("SELECT GROUP_CONCAT(CONCAT(RecID,'/',AlarmCount+0,'/',Capacitycount+0) ORDER BY RecID) FROM "
                   "g_stock_spec WHERE SpecID IN (48001, 48003)"),
            std::vector<std::string>{"48001/12.0000/70.0000,48003/12.0000/0.0000,48007/0.0000/0.0000,48008/0.0000/0.0000"});
  // Three lines: two from the alarm edit over two SKUs and one from the capacity edit.
  EXPECT_EQ(Column("SELECT COUNT(*) FROM g_goods_editlog WHERE GoodsID IN (48001, 48002)"), std::vector<std::string>{"3"});
}

// The menu edits as a user meets them: the alarm edit is silent and leaves the list,
// the capacity edit refuses a letter, then tells and refreshes; the delete asks, then
// names the rows it kept.
TEST_F(WarehouseStockOnServer, TheMenuEditsTellWhatTheyDid) {
  StandInWindows prompt;
  // Each prompt takes the next answer from the front, so the list must hold as many as the test
  // opens prompts, here three: for the alarm, the refused capacity and the accepted one.
  std::vector<std::wstring> answers = {L"12.7", L"4a", L"40"};
  prompt.Register("FeedBackWindow", 1, [&](const StandInRun&, void* p) {
    static_cast<json::value*>(p)->set_item("feedback", json::value(answers.front()));
    answers.erase(answers.begin());
  });
  std::wstring alarmShown, capacityShown;
  std::vector<std::string> after;
  Run("StockWarehouseWindow", nullptr, [&](W* w) {
    ChooseWarehouse(w, 48001);
    // Clicks the first id to choose its row, ticks the others, then opens the menu on the first.
    // With a single id there is nothing left to tick.
    const auto chooseAndMenu = [&](const std::vector<int>& ids, const wchar_t* item) {
      EXPECT_TRUE(in::Click(Row(List(w), ids.front())));
      qvview::Pump();
      Tick(List(w), std::vector<int>(ids.begin() + 1, ids.end()));
      Menu(w, Row(List(w), ids.front()), item);
    };
    // No message box is announced for the alarm edit, which is how the test states that it
    // succeeds silently.
    chooseAndMenu({48001, 48003}, L"#mun_add_alarmcount");
    alarmShown = GetElemText(Row(List(w), 48001), "[field='AlarmCount']");
    boxes_.ExpectMessageBox(win::IDOK).Text(L"无效的输入!");
    chooseAndMenu({48001}, L"#mun_add_capacitycount");
    boxes_.ExpectMessageBox(win::IDOK).Text(L"修改容量库存成功");
    chooseAndMenu({48001}, L"#mun_add_capacitycount");
    capacityShown = GetElemText(Row(List(w), 48001), "[field='Capacitycount']");
    boxes_.ExpectMessageBox(win::IDYES).Text(
        L"确认删除选中的 4 条库存信息？\n只有库存量、订购量、待发货量、在途量、未付款量全部为零\n且未同步到委外仓库才能删除");
    boxes_.ExpectMessageBox(win::IDOK).Text(
        L"成功删除 2 条库存信息\n以下库存信息不符合删除条件，未删除：\nQV48001-01\nQV48003-02");
    chooseAndMenu({48001, 48002, 48004, 48007}, L"#mnu_del_stockinfo");
    after = Rows(w);
  });
  // The list still shows the old 5, while the query below finds 12 stored.
  EXPECT_EQ(alarmShown, L"5");  // not read again
  EXPECT_EQ(capacityShown, L"40");
  // 12 is the whole part of the typed 12.7. The 40 comes from the third prompt, as "4a" was
  // refused, and SKU 48003 keeps its capacity of 0.
  EXPECT_EQ(Column("SELECT GROUP_CONCAT(CONCAT(SpecID,'/',CAST(AlarmCount AS SIGNED),'/',CAST(Capacitycount AS SIGNED)) "
                   "ORDER BY SpecID) FROM g_stock_spec WHERE WarehouseID=48001 AND SpecID IN (48001, 48003)"),
            std::vector<std::string>{"48001/12/40,48003/12/0"});
  EXPECT_EQ(after, (std::vector<std::string>{"48001:20", "48003:8", "48007:0"}));  // the synced row stays
}

// Each edit whose commit reply is lost is read back from the rows it changes: told as
// stored once, its goods log written once, and the list shows what is stored.
TEST_F(WarehouseStockOnServer, AnEditWhoseCommitReplyIsLostIsReadBack) {
  StandInWindows prompt;
  // The prompt gives 40 to each edit that asks, and the remark takes the same text, so one answer
  // serves the three prompting cases.
  prompt.Register("FeedBackWindow", 1, [&](const StandInRun&, void* p) {
    static_cast<json::value*>(p)->set_item("feedback", json::value(L"40"));
  });
  // For each edit: the SKUs, the menu item, the questions asked first, the closing message, a
  // query for the stored result with its expected value, and the number of goods log lines.
  struct Case {
    const char* name;
    std::vector<int> ids;
    const wchar_t* item;
    std::vector<const wchar_t*> asked;
    const wchar_t* told;
    std::string read, stored, logs;
  } cases[] = {
      {"alarm", {48001, 48003}, L"#mun_add_alarmcount", {}, L"网络中断，已重新连接并核对：保存成功",
       "SELECT GROUP_CONCAT(CAST(AlarmCount AS SIGNED) ORDER BY SpecID) FROM g_stock_spec WHERE WarehouseID=48001 AND "
       "SpecID IN (48001, 48003)",
       "40,40", "2"},
      {"capacity", {48001}, L"#mun_add_capacitycount", {}, L"网络中断，已重新连接并核对：修改容量库存成功",
       "SELECT CAST(Capacitycount AS SIGNED) FROM g_stock_spec WHERE WarehouseID=48001 AND SpecID=48001", "40", "1"},
      {"delete", {48002, 48004}, L"#mnu_del_stockinfo",
       {L"确认删除选中的 2 条库存信息？\n只有库存量、订购量、待发货量、在途量、未付款量全部为零\n且未同步到委外仓库才能删除"},
       L"网络中断，已重新连接并核对：库存信息已删除",
       "SELECT COUNT(*) FROM g_stock_spec WHERE WarehouseID=48001 AND SpecID IN (48002, 48004)", "0", "2"},
      {"remark", {48001}, L"#mun_add_specremark", {}, L"网络中断，已重新连接并核对：保存成功",
       "SELECT SpecRemark FROM g_goods_goodsspec WHERE SpecID=48001", "40", "1"},
  };
  // The remark belongs to a table TearDown does not restore, so its old text is read here and
  // written back after the loop.
  const std::string remark = Column("SELECT IFNULL(SpecRemark, '') FROM g_goods_goodsspec WHERE SpecID=48001")[0];
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts from the demo rows and an empty log. Otherwise the delete case could find
    // its rows altered, and the log counts would add up over the cases.
    Exec("REPLACE INTO g_stock_spec SELECT * FROM qv_keep_spec");
    Exec("REPLACE INTO g_stock_positions SELECT * FROM qv_keep_pos");
    Exec("DELETE FROM g_goods_editlog WHERE GoodsID BETWEEN 48001 AND 48005");
    std::vector<std::string> after;
    {
      // The inner scope ends the lost-reply session before the checks below read the tables again.
      LostCommitSession lost(&s_);
      Run("StockWarehouseWindow", nullptr, [&](W* w) {
        ChooseWarehouse(w, 48001);
        EXPECT_TRUE(in::Click(Row(List(w), c.ids.front())));
        qvview::Pump();
        Tick(List(w), std::vector<int>(c.ids.begin() + 1, c.ids.end()));
        for (const wchar_t* q : c.asked) boxes_.ExpectMessageBox(win::IDYES).Text(q);
        boxes_.ExpectMessageBox(win::IDOK).Text(c.told);
        // Armed right before the menu command, so the reply that gets lost belongs to the edit and
        // not to something sent while the window was opening.
        lost.Arm();
        Menu(w, Row(List(w), c.ids.front()), c.item);
        // Confirms that a reply really was dropped. Without this the case might exercise the
        // ordinary path.
        EXPECT_TRUE(lost.Dropped());
        after = Rows(w);
      });
    }
    EXPECT_EQ(Column(c.read), std::vector<std::string>{c.stored});
    // An edit sent a second time after the reconnect would leave twice the lines, for example 4
    // instead of 2 for the alarm.
    EXPECT_EQ(Column("SELECT COUNT(*) FROM g_goods_editlog WHERE GoodsID BETWEEN 48001 AND 48005"),
              std::vector<std::string>{c.logs});
    if (std::string(c.name) == "delete") {
      EXPECT_EQ(after, (std::vector<std::string>{"48001:20", "48003:8", "48007:0"}));
    }
  }
  // The old remark is passed as a bound value, so quotes in it cannot break the statement.
  ExecuteWithValues(s_, "UPDATE g_goods_goodsspec SET SpecRemark=:SpecRemark WHERE SpecID=48001", {remark});
  // The cost price copy, read back from the target rows.
  Exec("REPLACE INTO g_stock_spec SELECT * FROM qv_keep_spec");
  {
    LostCommitSession lost(&s_);
    Run("StockWarehouseWindow", nullptr, [&](W* w) {
      ChooseWarehouse(w, 48001);
      EXPECT_TRUE(htmlayout::dd_checks_behavior::SetValue(Find(w, L"#sel_warehouse_pricecost"), json::value(L"48002")));
      boxes_.ExpectMessageBox(win::IDYES);
      boxes_.ExpectMessageBox(win::IDYES);
      // This message carries no count of affected rows, unlike the ordinary success message: the
      // outcome was read back from the rows, and the count was in the reply that got lost.
      boxes_.ExpectMessageBox(win::IDOK).Text(L"网络中断，已重新连接并核对：操作成功!");
      lost.Arm();
      Click(w, L"#btn_apply_pricecost");
      EXPECT_TRUE(lost.Dropped());
    });
  }
  EXPECT_EQ(Column("SELECT GROUP_CONCAT(CONCAT(SpecID,'/',PriceCost+0) ORDER BY RecID) FROM g_stock_spec WHERE WarehouseID=48002"),
            std::vector<std::string>{"48001/30.0000,48003/12.5000,48004/0.0000"});
  // Three lines, the same as after an ordinary copy, so the lost reply did not make it run or log
  // twice.
  EXPECT_EQ(Column("SELECT COUNT(*) FROM g_goods_editlog WHERE Summary='引用成本价到其他仓库'"), std::vector<std::string>{"3"});
}

// A saved quick count reads its row again for this warehouse; the rest of the list and
// the totals line stay as they were.
TEST_F(WarehouseStockOnServer, AQuickCountReadsOnlyItsRowAgain) {
  StandInWindows counted;
  std::string asked;
  // Stands in for the count window: it notes the SKU and warehouse it was handed, then changes the
  // stock as a saved count would.
  counted.Register("StockFastPdWindow", 1, [&](const StandInRun&, void* p) {
    const json::value& m = *static_cast<json::value*>(p);
    asked = std::to_string(m.get_item("type").get(0)) + "/" + std::to_string(m.get_item("SpecID").get(0)) + "/" +
            std::to_string(m.get_item("WarehouseID").get(0));
    ExecuteWithValues(s_, "UPDATE g_stock_spec SET Stock=25 WHERE RecID=48001");
    // A second row is changed behind the window's back. If the whole list were read again, SKU
    // 48003 would show 9, but it must stay at 8.
    ExecuteWithValues(s_, "UPDATE g_stock_spec SET Stock=9 WHERE RecID=48003");
  });
  std::vector<std::string> rows;
  std::wstring total;
  Run("StockWarehouseWindow", nullptr, [&](W* w) {
    ChooseWarehouse(w, 48001);
    EXPECT_TRUE(in::Click(Row(List(w), 48001)));
    qvview::Pump();
    Menu(w, Row(List(w), 48001), L"#mnu_fast_pd");
    rows = Rows(w);
    total = Total(w, L"TotalStock");
  });
  EXPECT_EQ(asked, "1/48001/48001");
  EXPECT_EQ(rows, (std::vector<std::string>{"48001:25", "48002:0", "48003:8", "48004:0", "48007:0"}));
  // Still the old 20 plus 8. The stored stocks now add up to 34 for these two rows, so a
  // recalculated line would differ.
  EXPECT_EQ(total, L"28.0000");
}

// --- The ledger -----------------------------------------------------------------------

TEST(StockLedgerDates, OnlyRealDaysAndTimesPass) {
  // Covers leap days (2024 has a 29 February, 2023 does not), the hour 24, a one-digit month, a
  // time without seconds, an empty text, and a valid start followed by further characters.
  struct {
    const wchar_t* text;
    bool ok;
  } cases[] = {{L"2024-02-29", true},           {L"2024-02-30", false},         {L"2023-02-29", false},
               {L"2026-10-01 23:59:59", true},  {L"2026-10-01 24:00:00", false}, {L"2026-1-01", false},
               {L"2026-10-01 00:00", false},    {L"", false},                   {L"2026-10-01'--", false}};
  for (const auto& c : cases) EXPECT_EQ(stock_history::IsDateTimeText(c.text), c.ok) << qv::WideToUtf8(c.text);
}

// Typed filters travel as values; classes, brands and groups as integers; a group
// without brand, class or warehouse drills down with IS NULL.
TEST(StockLedgerFilter, TypedTextIsBoundAndGroupsAreIntegers) {
  // The goods number has outer spaces and a quote, so any trace of it in the SQL text would be
  // easy to spot.
  stock_history::LedgerInput in;
  in.goodsNo = L" QV'1 ";
  in.goodsName = L"棉 T恤";
  // The chosen class and the classes below it end up in one list, here IN (48001,48002).
  in.classValue = 48001;
  in.classBelow = {48002};
  in.brandValue = 0;
  in.warehouse = 48001;
  const db::SqlFilter f = stock_history::LedgerFilter(in);
  EXPECT_EQ(f.text().find("QV"), std::string::npos);
  EXPECT_NE(f.text().find(" AND gg.ClassID IN (48001,48002)"), std::string::npos);
  // Zero is a real brand value and must produce a condition. Treating it as "no brand chosen"
  // would drop this part.
  EXPECT_NE(f.text().find(" AND gg.BrandID=0"), std::string::npos);
  EXPECT_NE(f.text().find(" AND th.WarehouseID=48001"), std::string::npos);
  // The input says nothing about blocking, so blocked goods and blocked SKUs are left out by
  // default.
  EXPECT_NE(f.text().find(" AND gg.bBlockUp=0 AND gs.bBlockUp=0"), std::string::npos);
  // The type selects the grouping column: 1 SKU, 2 brand, 3 class, 4 warehouse. For brand and
  // class, -1 means a group without one and becomes IS NULL, since a comparison with = does not
  // match NULL. For a SKU, -1 stays a plain number.
  struct {
    int type, id;
    const char* part;
  } drills[] = {{1, -1, " AND th.SpecID=-1"}, {2, -1, " AND gg.BrandID IS NULL"}, {2, 7, " AND gg.BrandID=7"},
                {3, -1, " AND gg.ClassID IS NULL"}, {4, 48001, " AND th.WarehouseID=48001"}};
  for (const auto& d : drills) {
    const db::SqlFilter g = stock_history::DrillDown(d.type, d.id, L"2026-10-01 00:00:00", L"2026-11-30 23:59:59", f);
    EXPECT_NE(g.text().find(d.part), std::string::npos) << d.type << "/" << d.id << ": " << g.text();
    // The period must not appear in the text either, as it too travels as a value.
    EXPECT_EQ(g.text().find("2026"), std::string::npos);
  }
  // 5 lies just outside the known types and is rejected, so no drill-down runs without its group
  // condition.
  EXPECT_THROW(stock_history::DrillDown(5, 1, L"", L"", f), std::invalid_argument);
}

// The ledger tests need the same unblocked goods and restored rows, so they build on the stock
// fixture and add a shared period.
class StockLedgerOnServer : public WarehouseStockOnServer {
 protected:
  // The end carries 23:59:59 so that changes on the last day still count.
  static stock_history::LedgerInput Period() {
    stock_history::LedgerInput in;
    in.start = L"2026-10-01 00:00:00";
    in.end = L"2026-11-30 23:59:59";
    in.warehouse = 48001;
    return in;
  }
};

// A day that does not exist is refused before the server is asked anything.
TEST_F(StockLedgerOnServer, AnImpossibleDateIsRefusedBeforeAnyCall) {
  stock_history::LedgerInput in = Period();
  in.start = L"2024-02-30 00:00:00";
  // A try block instead of EXPECT_THROW, because the message is checked too: it has to name the
  // date that was refused.
  try {
    stock_history::Calculate(s_, in, L"");
    ADD_FAILURE() << "not refused";
  } catch (const std::invalid_argument& e) {
    EXPECT_NE(std::string(e.what()).find("2024-02-30"), std::string::npos);
  }
  EXPECT_TRUE(Sent("SP_STOCK_HISTORY").empty());
}

// On the demo period each row opens, moves and closes consistently with its log.
TEST_F(StockLedgerOnServer, OpeningPlusInMinusOutIsTheClosingStock) {
  // Fills tmp_stock_hislist, which the reads below depend on. The result holds a row for warehouse
  // 48002 although the input names 48001, so the restriction to one warehouse comes from
  // LedgerFilter when the table is read.
  stock_history::Calculate(s_, Period(), L"");
  // For SKU 48001 in 48001: 10 at the start, 19 in (15 bought and 4 from counting), 7 out (3 sold
  // and 4 transferred), which gives 10 + 19 - 7 = 22. SKU 48003 goes 0 + 10 - 2 = 8.
  EXPECT_EQ(Column("SELECT GROUP_CONCAT(CONCAT_WS('/', SpecID, WarehouseID, CAST(BeginStock AS SIGNED), CAST(StockinCount AS SIGNED), CAST(StockoutCount AS SIGNED), "
                   "CAST(EndStock AS SIGNED), CAST(PurchaseinCount AS SIGNED), CAST(PdInCount AS SIGNED), CAST(SellCount AS SIGNED), CAST(TransferOutCount AS SIGNED)) ORDER BY RecID) FROM "
                   "tmp_stock_hislist WHERE SpecID BETWEEN 48001 AND 48007"),
            std::vector<std::string>{"48001/48001/10/19/7/22/15/4/3/4,48001/48002/0/5/0/5/0/0/0/0,"
                                     "48003/48001/0/10/2/8/0/0/0/0"});
  EXPECT_EQ(Column("SELECT COUNT(*) FROM tmp_stock_hislist WHERE BeginStock+StockinCount-StockoutCount<>EndStock"),
            std::vector<std::string>{"0"});
  const auto totals = stock_history::ReadTotals(s_, stock_history::LedgerFilter(Period()));
  // Opening 10 + 0 and closing 22 + 8. The closing 5 of warehouse 48002 is left out, which shows
  // that the filter applies to the totals.
  EXPECT_EQ(totals.first, "10.0000");
  EXPECT_EQ(totals.second, "30.0000");
  // The drill-down of QV48001-01 reads the four changes of its period in 48001.
  const db::SqlFilter drill =
      stock_history::DrillDown(1, 48001, Period().start, Period().end, stock_history::LedgerFilter(Period()));
  const db::ListStatement ls =
      db::BuildStatementText("stock_history_filter_detail", {db::SqlValue(drill.ToValue())});
  ASSERT_TRUE(ls.error.empty()) << ls.error;
  EXPECT_EQ(ls.sql.find("2026-10-01"), std::string::npos);  // the period travels bound
  // The holders and the row are declared before the statement, so they outlive it. The statement
  // refers to them until it is destroyed.
  CAnyTypeHolderList holders;
  soci::row row;
  soci::statement st(s_);
  db::BindListValues(st, holders, ls);
  st.exchange(soci::into(row));
  st.alloc();
  st.prepare(ls.sql);
  st.define_and_bind();
  int changes = 0;
  // execute(true) already fetches the first row, so that row is counted before the next fetch. A
  // plain while loop would count one too few.
  if (st.execute(true))
    do ++changes;
    while (st.fetch());
  EXPECT_EQ(changes, 4);
}

// The window: a calculation by SKU lists the demo rows with their totals; the period
// detail of a row opens the change log of that SKU in its three tabs.
TEST_F(StockLedgerOnServer, TheLedgerWindowAndThePeriodDetailShowTheDemoPeriod) {
  // The window must arrive at the figures the calculation test read from the table: closing stocks
  // 22 and 8, totals 10 and 30.
  std::vector<std::string> rows;
  std::wstring begin, end;
  Run("StockHistoryWindow", nullptr, [&](W* w) {
    EXPECT_TRUE(in::SetDateValue(Find(w, L"#sta_date_begin"), L"2026-10-01"));
    EXPECT_TRUE(in::SetDateValue(Find(w, L"#sta_date_end"), L"2026-11-30"));
    // The end time is set explicitly so that the period runs to the end of 30 November.
    EXPECT_TRUE(in::SetDateValue(Find(w, L"#sta_time_end"), L"23:59:59"));
    EXPECT_TRUE(in::ChooseOption(Find(w, L"#sel_ware"), json::value(48001)));
    EXPECT_TRUE(in::SetEditValue(Find(w, L"#edt_goodsname"), L"分仓演示"));
    Click(w, L"#btn_filter");
    const element list = Find(w, L"#stock_history_list");
    for (const element& r : list.select_all(L"tr[rec_id]"))
      rows.push_back(std::to_string(r.get_attribute_int(L"rec_id", 0)) + ":" +
                     qv::WideToUtf8(GetElemText(r, "[field='EndStock']")));
    begin = Find(w, L"#total_beginstock").text();
    end = Find(w, L"#total_endstock").text();
  });
  EXPECT_EQ(rows, (std::vector<std::string>{"48001:22.0000", "48003:8.0000"}));
  EXPECT_EQ(begin, L"10.0000");
  EXPECT_EQ(end, L"30.0000");

  // The window receives a pointer to this query, so it has to stay alive until Run returns.
  stock_history::PeriodQuery q{48001, 48001, L"2026-10-01 00:00:00", L"2026-11-30 23:59:59"};
  std::vector<int> counts;
  Run("StockDuringdetailWindow", &q, [&](W* w) {
    for (const wchar_t* sel : {L"#tb_stock_out_detail", L"#tb_stock_in_detail", L"#tb_stock_in_and_out"})
      counts.push_back(static_cast<int>(Find(w, sel).select_all(L"tr[rec_id]").size()));
  });
  // In the order of the selectors above: the first table holds four rows, as many as the
  // drill-down of the same SKU and period, and the other two hold two each.
  EXPECT_EQ(counts, (std::vector<int>{4, 2, 2}));
  boxes_.ExpectMessageBox(win::IDOK).Text(L"无效的界面交互参数,请重新打开界面!");
  // Opened without a query, the window has nothing to show: it tells the user and returns 2.
  EXPECT_EQ(RunWindowModalByName("StockDuringdetailWindow", nullptr, nullptr, nullptr), 2);
}

// 期间明细 of a row asks for the period, starting on the first of this month, and hands
// the period detail that SKU, this warehouse and the chosen times; a closed picker
// opens nothing. 采购在途明细 lists the open purchase of the SKU for this warehouse.
TEST_F(WarehouseStockOnServer, TheRowDrillDownsOpenForTheClickedSku) {
  StandInWindows detail;
  std::vector<stock_history::PeriodQuery> handed;
  detail.Register("StockDuringdetailWindow", 2, [&](const StandInRun&, void* p) {
    // Stores a copy, because the pointer is the caller's and need not be valid once the window has
    // closed.
    handed.push_back(*static_cast<stock_history::PeriodQuery*>(p));
  });
  std::wstring title, start;
  std::vector<int> onWay;
  Run("StockWarehouseWindow", nullptr, [&](W* w) {
    ChooseWarehouse(w, 48001);
    EXPECT_TRUE(in::Click(Row(List(w), 48003)));
    qvview::Pump();
    // The answer to the period dialog is set up before the menu command that opens it. The title
    // and the proposed start are read before the dates are overwritten.
    InActiveDialog("DateTimeSelectorWindow", [&](W* d) {
      title = Find(d, L".sys_title").get_value().get(L"");
      start = Find(d, L"#date_begin").get_attribute(L"value", L"");
      EXPECT_TRUE(in::SetDateValue(Find(d, L"#date_begin"), L"2026-10-01"));
      EXPECT_TRUE(in::SetDateValue(Find(d, L"#date_end"), L"2026-11-30"));
      Find(d, L"#time_end").set_attribute(L"value", L"23:59:59");
      in::Click(Find(d, L"#btn_save"));
    });
    Menu(w, Row(List(w), 48003), L"#mun_spec_period_detail");
    // Runs what the menu command has queued, so both the period dialog and the detail are finished
    // before the next step.
    win::PumpUntilIdle();

    // The same command again, but the dialog is closed by its frame. The check for a single handed
    // query below shows that no detail followed.
    InActiveDialog("DateTimeSelectorWindow", [&](W* d) { CloseThroughFrame(d); });
    Menu(w, Row(List(w), 48003), L"#mun_spec_period_detail");
    win::PumpUntilIdle();

    EXPECT_TRUE(in::Click(Row(List(w), 48001)));
    qvview::Pump();
    InActiveDialog("MoneyCommonDetailWindow", [&](W* d) { onWay = Ids(Find(d, L"#tb_list")); });
    Menu(w, Row(List(w), 48001), L"#mun_purchase_onway_detail");
    win::PumpUntilIdle();
  });
  EXPECT_EQ(title, L"选择查看期间明细的时间段");
  // The first eight characters are the year and month with their dashes, so a date like 2026-11-30
  // becomes 2026-11-01.
  EXPECT_EQ(start, GetDateText(0).substr(0, 8) + L"01");
  // Guards handed[0] and also proves that the cancelled dialog opened nothing.
  ASSERT_EQ(handed.size(), 1u);
  EXPECT_EQ(handed[0].specId, 48003);
  EXPECT_EQ(handed[0].warehouseId, 48001);
  EXPECT_EQ(handed[0].begin, L"2026-10-01 00:00:00");
  EXPECT_EQ(handed[0].end, L"2026-11-30 23:59:59");
  EXPECT_EQ(onWay, std::vector<int>{48001});
}

// 期间明细 of a ledger row lists the change log of that SKU over the calculated period.
TEST_F(StockLedgerOnServer, TheLedgerRowOpensItsChangesOverThePeriod) {
  std::vector<int> changes;
  Run("StockHistoryWindow", nullptr, [&](W* w) {
    EXPECT_TRUE(in::SetDateValue(Find(w, L"#sta_date_begin"), L"2026-10-01"));
    EXPECT_TRUE(in::SetDateValue(Find(w, L"#sta_date_end"), L"2026-11-30"));
    EXPECT_TRUE(in::SetDateValue(Find(w, L"#sta_time_end"), L"23:59:59"));
    EXPECT_TRUE(in::ChooseOption(Find(w, L"#sel_ware"), json::value(48001)));
    Click(w, L"#btn_filter");
    const element list = Find(w, L"#stock_history_list");
    const element row = list.find_first(L":root > tr[rec_id='48001']");
    // On failure this leaves the callback alone. The list of changes then stays empty and the
    // check at the end fails as well.
    ASSERT_TRUE(row);
    EXPECT_TRUE(in::Click(row));
    qvview::Pump();
    InActiveDialog("MoneyCommonDetailWindow", [&](W* d) {
      changes = Ids(Find(d, L"#tb_list"));
    });
    Menu(w, list.find_first(L":root > tr[rec_id='48001']"), L"#cmd_spec_period_detail");
    win::PumpUntilIdle();
  });
  // Four entries, the same number the drill-down of this SKU counts in the calculation test.
  EXPECT_EQ(changes, (std::vector<int>{48002, 48003, 48004, 48005}));  // the log rows in the period
}

// Rights taken in the tests below, and how each taken field would show in a statement's select list.
constexpr const wchar_t* kTakenRights[] = {L"pricedetail", L"pricepurchase", L"sndcount", L"ordercount",
                                           L"onwaycount", L"sellcount30", L"sellcount"};
// The trailing comma ties the match to an item of the select list. It also keeps "AS SellCount,"
// from matching "AS SellCount30,".
constexpr const char* kTakenSelects[] = {"gs.SpecPriceDetail,", "gs.SpecPricePurchase,", "AS SndCount,",
                                         "AS OrderCount,", "AS OnwayCount,", "AS SellCount30,", "AS SellCount,"};

// Takes the rows that carry a rec_id, which leaves out the caption and filter rows. A missing list
// gives an empty result.
std::vector<element> DataRowsOf(const element& list) {
  std::vector<element> out;
  if (list)
    for (const element& r : list.select_all(L"tr[rec_id]")) out.push_back(r);
  return out;
}

// A user lacking price and count rights gets list and totals statements without those
// columns; what the list and totals show of the rest is what a user with every right sees.
TEST_F(WarehouseStockOnServer, WithoutPriceAndCountRightsTheStatementsCarryNoSuchColumn) {
  // What one pass over the window shows. The rows hold figures that must be the same with and
  // without the rights, and hiddenCells joins the text of three fields that must turn blank.
  struct Seen {
    std::vector<std::string> rows;
    std::wstring stock, canSell, sndTotal, hiddenCells;
  };
  Seen full, restricted;
  std::size_t listsBefore = 0, totalsBefore = 0;
  Run("StockWarehouseWindow", nullptr, [&](W* w) {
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
    ChooseWarehouse(w, 48001);
    Panel(w, {});
    look(full);
    // These counts mark the border between the two passes: statements with an index below them
    // were sent with the rights still in place.
    listsBefore = Sent("AS LastPdTime").size();
    totalsBefore = Sent("AS TotalStock").size();
    for (const wchar_t* right : kTakenRights) Find(w, L"body").set_attribute((std::wstring(L"stockware_") + right).c_str(), L"");
    // The same two steps as in the first pass, so a difference between the results can come from
    // the rights alone.
    ChooseWarehouse(w, 48001);
    Panel(w, {});
    look(restricted);
  });
  // Two empty lists would be equal, so the comparison below needs rows to mean anything.
  ASSERT_FALSE(full.rows.empty());
  EXPECT_EQ(restricted.rows, full.rows);
  EXPECT_EQ(restricted.stock, full.stock);
  EXPECT_EQ(restricted.canSell, full.canSell);
  // Shows that the three fields do hold text when the rights are there. Without this the blank
  // result after taking them would prove nothing.
  EXPECT_NE(full.hiddenCells, L"");
  EXPECT_EQ(restricted.hiddenCells, L"");
  EXPECT_NE(full.sndTotal, L"");
  EXPECT_EQ(restricted.sndTotal, L"");

  const std::vector<DtiRequest> lists = Sent("AS LastPdTime");
  const std::vector<DtiRequest> totals = Sent("AS TotalStock");
  ASSERT_GT(lists.size(), listsBefore);
  ASSERT_GT(totals.size(), totalsBefore);
  // The comparison works both ways: a list statement from before the border must select each
  // listed field, and one from after it must select none.
  for (std::size_t i = 0; i < lists.size(); ++i) {
    if (lists[i].sql.find("SELECT COUNT") != std::string::npos) continue;
    for (const char* column : kTakenSelects)
      EXPECT_EQ(lists[i].sql.find(column) != std::string::npos, i < listsBefore) << column << " in " << lists[i].sql;
  }
  for (std::size_t i = totalsBefore; i < totals.size(); ++i) {
    // The closing bracket in "OnwayCount)" matches the column inside a SUM and not the alias
    // TotalOnwayCount, which stays in the statement.
    for (const char* gone : {"SpecPriceDetail", "OnwayCount)"}) EXPECT_EQ(totals[i].sql.find(gone), std::string::npos) << totals[i].sql;
    // A taken total remains as a constant 0 under its old alias, so the result keeps its columns
    // although nothing is summed. The window shows it as blank, not as 0.
    for (const char* zero : {"0 AS TotalPriceDetail", "0 AS TotalOrderCount", "0 AS TotalSndCount", "0 AS TotalOnwayCount"})
      EXPECT_NE(totals[i].sql.find(zero), std::string::npos) << zero << " in " << totals[i].sql;
  }
  // The first totals statement was sent with the rights in place and must hold the real sum, so
  // the zeros above come from taking them away.
  EXPECT_NE(totals[0].sql.find("IFNULL(SUM(ss.SndCount),0) AS TotalSndCount"), std::string::npos) << totals[0].sql;
}

}  // namespace
}  // namespace qvtest

// The SKU picker with prices on the demo data: price sources, recalculation, applying
// one value to every row, the rows handed back, barcodes, server paging and the query
// that carries the keyword.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

#include "goods/goods_specinfo_select/goods_specinfo_select_window.h"
#include "picker_fixture.h"

namespace in = htmlayout::input;
using htmlayout::dom::element;

namespace qvtest {
namespace {

// Drives the priced picker through real searches, context menus and cell edits against the server.
// Each test owns the vector that its SpecInfoPickParams points to, acts on the window inside Run's
// callback and copies texts and ids into locals there, because the window's elements are not to be
// used once Run has returned. The checks follow afterwards, often against figures queried from the
// same database. A row has to be listed by a search or page before it can be added, and the vector
// is filled only when the picker ends by save or double click.
constexpr char kPicker[] = "GoodsSpecInfoSelectWindow";

// Found rows and chosen rows live in two separate lists, and the same rec_id can be in both. Row
// tells them apart only by the list it is given, so Add looks in List while Cell and Edit look in
// Chosen.
class PricedPicker : public PickerOnServer {
 protected:
  static element List(htmlayout::CCoolWindow* w) { return Find(w, L"#goods_list"); }
  static element Chosen(htmlayout::CCoolWindow* w) { return Find(w, L"#spec_select_list"); }
  // Nothing is searched until the button is clicked. Type empties the field first, so a second
  // search in the same window does not append to the earlier keyword.
  static void Search(htmlayout::CCoolWindow* w, int type, const std::wstring& keyword) {
    EXPECT_TRUE(in::ChooseOption(Find(w, L"#sel_search_type"), json::value(type)));
    Type(w, L"#edit_keyword", keyword);
    in::Click(Find(w, L"#btn_search"));
  }
  // Everything in every warehouse, then the keyword.
  static void SearchAll(htmlayout::CCoolWindow* w, int type, const std::wstring& keyword) {
    // The picker opens on one particular warehouse, so this choice has to come before the search
    // or SKUs stocked elsewhere could be absent from the list.
    EXPECT_TRUE(in::ChooseOption(Find(w, L"#warehouse"), json::value(0)));
    Search(w, type, keyword);
  }
  // Selects the one row and adds it through the context menu.
  static void Add(htmlayout::CCoolWindow* w, int id) {
    // Only rows on the page now showing are found. A failed ASSERT leaves just this helper, and
    // the calling step carries on.
    element row = Row(List(w), id);
    ASSERT_TRUE(row) << id;
    in::Click(row);
    Menu(w, row, L"#mnu_add");
  }
  // Reads the text as displayed, so comparisons cover the format too: "0.8" and "0.8000" count as
  // different.
  static std::wstring Cell(htmlayout::CCoolWindow* w, int id, const char* field) {
    return GetElemText(Row(Chosen(w), id), (std::string("[field=") + field + "]").c_str(), L"");
  }
  // Sets the text as an edit by the user, which makes the picker recalculate the row's other
  // cells.
  static void Edit(htmlayout::CCoolWindow* w, int id, const char* field, const std::wstring& text) {
    element e = FindElem(Row(Chosen(w), id), (std::string("[field=") + field + "]").c_str());
    ASSERT_TRUE(e) << field;
    EXPECT_TRUE(in::SetEditValue(e, text));
  }
};

TEST_F(PricedPicker, PriceSources) {
  // The two SKUs show where a source has a price and where it falls back. Source 3 gives 60.0000
  // for 71 but 1.0000 for 72, while sources 0, 9 and -1 give the same prices as source 2.
  struct Case {
    int source, provider;
    const wchar_t* price71;
    std::optional<std::wstring> price72;  // none: a null price
  } cases[] = {
      {1, 1, L"45.5000", L"1.0000"},  // 72 has no row of provider 1
      {1, 0, L"1.0000", L"1.0000"},
      {2, 0, L"79.0000", L"79.0000"},
      {3, 0, L"60.0000", L"1.0000"},
      {4, 0, L"70.0000", L"1.0000"},
      {5, 0, L"40.0000", L"1.0000"},
      {6, 0, L"11.0000", std::nullopt},
      {7, 0, L"12.0000", std::nullopt},
      {8, 0, L"13.0000", std::nullopt},
      {11, 0, L"0.00", L"0.00"},
      {0, 0, L"79.0000", L"79.0000"},
      {9, 0, L"79.0000", L"79.0000"},
      {-1, 0, L"79.0000", L"79.0000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.source) + "/" + std::to_string(c.provider));
    std::vector<json::value> info;
    SpecInfoPickParams p{true, &info, c.source, c.provider};
    std::wstring price71, price72;
    std::vector<int> chosen;
    Run(kPicker, &p, [&](htmlayout::CCoolWindow* w) {
      // SKU 72 has no row of provider 1, yet both SKUs must be listed for Add, so the provider
      // choice is set to -1 before searching. The price still follows the caller's provider: 71
      // costs 45.5000 with provider 1 and 1.0000 with 0.
      if (c.provider) {
        EXPECT_TRUE(in::ChooseOption(Find(w, L"#sel_provider"), json::value(-1)));
      }
      SearchAll(w, 1, L"速干");
      Add(w, 71);
      // Scripted between the two adds, so the box is expected from the second one and not from
      // adding 71.
      if (!c.price72) boxes_.ExpectMessageBox(win::IDOK).Text(L"Null value fetched and no indicator defined.");
      Add(w, 72);
      price71 = Cell(w, 71, "Price");
      price72 = Cell(w, 72, "Price");
      chosen = Ids(Chosen(w));
    });
    EXPECT_EQ(price71, c.price71);
    if (c.price72) {
      EXPECT_EQ(price72, *c.price72);
      EXPECT_EQ(chosen, (std::vector<int>{71, 72}));
    } else {
      EXPECT_EQ(chosen, (std::vector<int>{71}));  // the row added before stays
    }
    // No step saves, so the fixture closes the window and the added rows are not handed back.
    EXPECT_TRUE(info.empty());
  }
}

TEST_F(PricedPicker, RowsRecalculate) {
  std::vector<json::value> info;
  SpecInfoPickParams p{true, &info, 2, 0};
  struct Seen {
    std::wstring number, priceDis, sellDis, total;
  };
  std::vector<Seen> seen;
  // Takes the four dependent cells after a step, so that each entry in seen lines up with one row
  // of the expected table.
  auto look = [&](htmlayout::CCoolWindow* w, int id) {
    seen.push_back({Cell(w, id, "Number"), Cell(w, id, "PriceDis"), Cell(w, id, "SellDis"), Cell(w, id, "SellTotal")});
  };
  Run(kPicker, &p, [&](htmlayout::CCoolWindow* w) {
    SearchAll(w, 4, L"QV003");
    Add(w, 71);
    look(w, 71);  // a new row: count 1, no discount
    // A typed fraction is kept: 2.5 * 79 = 197.5000.
    Edit(w, 71, "Number", L"2.5");
    look(w, 71);
    // The fraction is dropped before one is added: 2.5 becomes 2, then 3, and the total is 3 * 79
    // = 237.0000.
    Add(w, 71);  // chosen already: its count goes up as an integer
    look(w, 71);
    // The discount drives the discounted price: 79 * 0.8 = 63.2000, and three of them make
    // 189.6000. The edited cell keeps its text as typed, while the calculated ones show four
    // decimals.
    Edit(w, 71, "SellDis", L"0.8");
    look(w, 71);
    // Now the other way round: 39.5 / 79 gives the discount 0.5000, and the total is 3 * 39.5 =
    // 118.5000.
    Edit(w, 71, "PriceDis", L"39.5");
    look(w, 71);
    Add(w, 75);  // price 0
    // A discount cannot be worked out from a price of zero, so it stays 1.00 and the total stays
    // 0.0000, although the typed 5 remains visible.
    Edit(w, 75, "PriceDis", L"5");
    look(w, 75);
    // Changing the count works the discounted price out again from price and discount, 0 * 1.00,
    // so the 5 typed before is replaced by 0.0000.
    Edit(w, 75, "Number", L"4");
    look(w, 75);
  });
  const std::vector<std::vector<std::wstring>> want = {
      {L"1", L"79.0000", L"1.00", L"79.0000"},
      {L"2.5", L"79.0000", L"1.00", L"197.5000"},
      {L"3", L"79.0000", L"1.00", L"237.0000"},
      {L"3", L"63.2000", L"0.8", L"189.6000"},
      {L"3", L"39.5", L"0.5000", L"118.5000"},
      {L"1", L"5", L"1.00", L"0.0000"},  // a zero price keeps discount and total
      {L"4", L"0.0000", L"1.00", L"0.0000"},
  };
  // The loop indexes seen by the expected table, so the sizes have to agree first.
  ASSERT_EQ(seen.size(), want.size());
  for (std::size_t i = 0; i < want.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(seen[i].number, want[i][0]);
    EXPECT_EQ(seen[i].priceDis, want[i][1]);
    EXPECT_EQ(seen[i].sellDis, want[i][2]);
    EXPECT_EQ(seen[i].total, want[i][3]);
  }
}

// The last changed editor's value goes to every row; before any change nothing moves.
// A row without a price takes the discounted price only, and the pass goes on.
TEST_F(PricedPicker, ApplyToAllRowsAndTheRowsHandedBack) {
  // Starts with an entry that is no picked row. It is gone from the expected result, which shows
  // that saving replaces the container's contents instead of appending to them.
  std::vector<json::value> info = {json::value(1)};
  SpecInfoPickParams p{true, &info, 2, 0};
  std::wstring untouched;
  std::vector<std::wstring> counts, discounts;
  const int result = Run(kPicker, &p, [&](htmlayout::CCoolWindow* w) {
    SearchAll(w, 4, L"QV003");
    Add(w, 71);
    // The row priced zero goes in the middle, so the pass has to get beyond it to reach 72.
    Add(w, 75);
    Add(w, 72);
    in::Click(Find(w, L"#aplay_all"));
    untouched = Cell(w, 72, "SellTotal");
    Edit(w, 72, "Number", L"2.5");
    in::Click(Find(w, L"#aplay_all"));  // integer counts: cut to 2
    for (int id : {71, 75, 72}) counts.push_back(Cell(w, id, "Number"));
    // Gives every row the discount 0.9, including 75. That is why 75 still shows 0.9000 after the
    // next pass.
    Edit(w, 71, "SellDis", L"0.9");
    in::Click(Find(w, L"#aplay_all"));
    // For 71 and 72 the discount becomes 39.5 / 79 = 0.5000 and the total 2 * 39.5 = 79.0000. Row
    // 75 has no price to divide by and keeps 0.9000 and 0.0000.
    Edit(w, 71, "PriceDis", L"39.5");
    in::Click(Find(w, L"#aplay_all"));
    for (int id : {71, 75, 72}) discounts.push_back(Cell(w, id, "SellDis") + L"/" + Cell(w, id, "SellTotal"));
    in::Click(Find(w, L"#btn_save"));
  });
  EXPECT_EQ(untouched, L"79.0000");
  EXPECT_EQ(counts, (std::vector<std::wstring>{L"2", L"2", L"2"}));
  EXPECT_EQ(discounts,
            (std::vector<std::wstring>{L"0.5000/79.0000", L"0.9000/0.0000", L"0.5000/79.0000"}));
  EXPECT_EQ(result, 1);
  std::vector<std::string> rows;
  for (const json::value& v : info) rows.push_back(v.to_utf8(json::CVT_JSON_LITERAL));
  // Compares whole JSON literals, so key order, row order and value types all count. Ids are
  // numbers, while amounts and counts are strings; the 39.5 typed into the cell comes back as
  // "39.5000".
  EXPECT_EQ(rows, (std::vector<std::string>{
                      R"({"SpecID":71,"GoodsID":32,"Price":"79.0000","PriceDis":"39.5000","Number":"2",)"
                      R"("SellDis":"0.5000","SellTotal":"79.0000","Remark":"","SpecBarcode":"QV32-S"})",
                      R"({"SpecID":75,"GoodsID":33,"Price":"0.0000","PriceDis":"39.5000","Number":"2",)"
                      R"("SellDis":"0.9000","SellTotal":"0.0000","Remark":"","SpecBarcode":"QV33-F"})",
                      R"({"SpecID":72,"GoodsID":32,"Price":"79.0000","PriceDis":"39.5000","Number":"2",)"
                      R"("SellDis":"0.5000","SellTotal":"79.0000","Remark":"","SpecBarcode":"QV32-M"})",
                  }));
}

// Ticked rows added at once, more than the chosen list shows: the rows out of view
// wait for their cells, and every row shows, counts and is handed back with its SKU's
// texts, price and totals, in the statement's order; ticked again, each counts one more.
TEST_F(PricedPicker, TickedRowsAddedAtOnce) {
  std::vector<json::value> info;
  SpecInfoPickParams p{true, &info, 2, 0};
  std::vector<int> ticked;
  int waiting = -1;
  std::vector<std::string> first, second;
  // Index 0 is the heading row, so reading starts at 1. Each row becomes one line joined by "|",
  // in the same field order as the CONCAT in want, which lets the two be compared as plain
  // strings.
  const auto rows = [](htmlayout::CCoolWindow* w) {
    std::vector<std::string> out;
    const element list = Chosen(w);
    for (unsigned i = 1; i < list.children_count(); ++i) {
      const element row = list.child(i);
      std::wstring line = row.get_attribute(L"rec_id", L"") + L"|" + row.get_attribute(L"check", L"");
      for (const char* f : {"GoodsNO", "GoodsName", "SpecCode", "SpecName", "Number", "Price", "SellDis", "PriceDis",
                            "SellTotal"})
        line += L"|" + GetElemText(row, (std::string("[field=") + f + "]").c_str(), L"");
      out.push_back(qv::WideToUtf8(line));
    }
    return out;
  };
  const int result = Run(kPicker, &p, [&](htmlayout::CCoolWindow* w) {
    const std::vector<int> page = Ids(List(w));
    // Takes at most the first twelve ids of the page; the size check after the run then insists on
    // exactly twelve.
    ticked.assign(page.begin(), page.begin() + static_cast<std::ptrdiff_t>(std::min<std::size_t>(12, page.size())));
    Tick(List(w), ticked);
    // The menu is opened on one ticked row but acts on the whole selection.
    Menu(w, Row(List(w), ticked.back()), L"#mnu_add");
    waiting = 0;
    const element list = Chosen(w);
    // Counted straight after the add and before rows reads any cell, so it sees the list as the
    // add left it. The first reading must then give full texts even for rows that were still
    // pending.
    for (unsigned i = 1; i < list.children_count(); ++i) waiting += list.child(i).kids_pending();
    first = rows(w);
    // The ticks are still in place, so the same twelve SKUs are added again: no new rows appear
    // and each count goes from 1 to 2.
    Menu(w, Row(List(w), ticked.back()), L"#mnu_add");
    second = rows(w);
    in::Click(Find(w, L"#btn_save"));
  });
  ASSERT_EQ(ticked.size(), 12u);
  EXPECT_GT(waiting, 0) << "every row was made at once";
  std::string in;
  for (int id : ticked) in += (in.empty() ? "" : ",") + std::to_string(id);
  // Lets the server work out the expected lines for a given count. A null price counts as 1, and
  // the discounted price equals the price because the discount is 1.00. The ORDER BY is needed
  // because an IN list sets no order and the vectors are compared in sequence.
  const auto want = [&](int count) {
    const std::string n = std::to_string(count);
    return Column("SELECT CONCAT(gs.SpecID, '|0|', g.GoodsNO, '|', g.GoodsName, '|', gs.SpecCode, '|', gs.SpecName, '|" +
                  n + "|', CAST(IFNULL(gs.SpecPriceDetail, 1) AS DECIMAL(18,4)), '|1.00|', "
                  "CAST(IFNULL(gs.SpecPriceDetail, 1) AS DECIMAL(18,4)), '|', CAST(" + n +
                  " * IFNULL(gs.SpecPriceDetail, 1) AS DECIMAL(18,4))) FROM g_goods_goodsspec gs "
                  "JOIN g_goods_goodslist g ON gs.GoodsID=g.GoodsID WHERE gs.SpecID IN (" + in +
                  ") ORDER BY g.GoodsID, gs.SpecBarcode");
  };
  EXPECT_EQ(first, want(1));
  EXPECT_EQ(second, want(2));
  EXPECT_EQ(result, 1);
  // JSON literals keep the quotes around strings, so the expected text has them around count,
  // total and barcode but not around the SKU id.
  std::vector<std::string> saved;
  for (const json::value& v : info)
    saved.push_back(qv::WideToUtf8(ValueToText(v.get_item("SpecID"), L"", false)) + "|" +
                    v.get_item("Number").to_utf8(json::CVT_JSON_LITERAL) + "|" +
                    v.get_item("SellTotal").to_utf8(json::CVT_JSON_LITERAL) + "|" +
                    v.get_item("SpecBarcode").to_utf8(json::CVT_JSON_LITERAL));
  EXPECT_EQ(saved, Column("SELECT CONCAT(gs.SpecID, '|\"2\"|\"', CAST(2 * IFNULL(gs.SpecPriceDetail, 1) AS "
                          "DECIMAL(18,4)), '\"|\"', gs.SpecBarcode, '\"') FROM g_goods_goodsspec gs JOIN "
                          "g_goods_goodslist g ON gs.GoodsID=g.GoodsID WHERE gs.SpecID IN (" + in +
                          ") ORDER BY g.GoodsID, gs.SpecBarcode"));
}

TEST_F(PricedPicker, SearchesThroughTheStandIn) {
  std::vector<json::value> info;
  // With false here, a double click on a row finishes the picker with result 1 and hands back one
  // entry holding only the SpecID, without prices or a count.
  SpecInfoPickParams p{false, &info, 2, 0};
  std::vector<int> byBarcode, page2, provider1, afterCancel;
  int total = -1, pages = -1, warehouse = -1;
  const int result = Run(kPicker, &p, [&](htmlayout::CCoolWindow* w) {
    // Opens on the first warehouse (广州分仓, 2): 70 SKUs, three pages of 30.
    warehouse = GetCtrlInt(w, "#warehouse", -1);
    // The totals and the second page are read before SearchAll, which changes the warehouse and so
    // the list they describe.
    total = List(w).get_attribute_int(L"total_count_value", -1);
    pages = List(w).get_attribute_int(L"total_page_value", -1);
    in::Click(Find(w, L"#btn_next_page"));
    page2 = Ids(List(w));
    SearchAll(w, 2, L"6932000000099");  // the SKU's second barcode
    byBarcode = Ids(List(w));
    EXPECT_TRUE(in::ChooseOption(Find(w, L"#sel_provider"), json::value(1)));
    provider1 = Ids(List(w));  // the keyword waits for the next search
    // Cancelling drops the keyword and fills the list again with a full page of 30, which is where
    // the double click below finds SKU 4.
    in::Click(Find(w, L"#btn_search_cancel"));
    afterCancel = Ids(List(w));
    DoubleClick(Row(List(w), 4));
  });
  EXPECT_EQ(warehouse, 2);
  // Worked out from the tables with the filters the picker should apply: stock in warehouse 2,
  // goods and SKU not blocked, no fit goods.
  EXPECT_EQ(total, std::stoi(Column("SELECT COUNT(DISTINCT gs.SpecID) FROM g_stock_spec ss JOIN g_goods_goodsspec gs "
                                    "ON gs.SpecID=ss.SpecID JOIN g_goods_goodslist g ON g.GoodsID=gs.GoodsID WHERE "
                                    "ss.WarehouseID=2 AND g.bBlockUp=0 AND g.bFit=0 AND gs.bBlockUp=0")
                                 .at(0)));
  EXPECT_EQ(pages, 3);
  // LIMIT 30, 30 skips the first page of thirty and takes the next, rows 31 to 60. The id order
  // has to match as well.
  EXPECT_EQ(page2, IntColumn("SELECT gs.SpecID FROM g_stock_spec ss JOIN g_goods_goodsspec gs ON gs.SpecID=ss.SpecID "
                               "JOIN g_goods_goodslist g ON g.GoodsID=gs.GoodsID WHERE ss.WarehouseID=2 AND g.bFit=0 "
                               "AND g.bBlockUp=0 AND gs.bBlockUp=0 ORDER BY g.GoodsID, gs.SpecID LIMIT 30, 30"));
  EXPECT_EQ(byBarcode, (std::vector<int>{71}));
  EXPECT_EQ(provider1, (std::vector<int>{71}));
  EXPECT_EQ(afterCancel.size(), 30u);
  EXPECT_EQ(result, 1);
  ASSERT_EQ(info.size(), 1u);
  EXPECT_EQ(info[0].to_utf8(json::CVT_JSON_LITERAL), R"({"SpecID":4})");
}

// A caller's warehouse (an order's) is where the picker opens and where a cancelled
// search goes back to.
TEST_F(PricedPicker, OpensOnTheCallersWarehouse) {
  std::vector<json::value> info;
  // The last value is the caller's warehouse; the other tests leave it out.
  SpecInfoPickParams p{true, &info, 2, 0, 1};
  int warehouse = -1, afterCancel = -1, total = -1;
  Run(kPicker, &p, [&](htmlayout::CCoolWindow* w) {
    warehouse = GetCtrlInt(w, "#warehouse", -1);
    total = List(w).get_attribute_int(L"total_count_value", -1);
    // This sets the warehouse to 0, so finding 1 after the cancel proves that it was put back and
    // not merely left alone.
    SearchAll(w, 2, L"6932000000099");
    in::Click(Find(w, L"#btn_search_cancel"));
    afterCancel = GetCtrlInt(w, "#warehouse", -1);
  });
  EXPECT_EQ(warehouse, 1);
  EXPECT_EQ(afterCancel, 1);
  // Checks the rows as well as the selection box: the opening list must really be limited to
  // warehouse 1.
  EXPECT_EQ(total, IntColumn("SELECT COUNT(*) FROM g_stock_spec ss JOIN g_goods_goodsspec gs ON gs.SpecID=ss.SpecID "
                             "JOIN g_goods_goodslist g ON g.GoodsID=gs.GoodsID WHERE ss.WarehouseID=1 AND g.bFit=0 "
                             "AND g.bBlockUp=0 AND gs.bBlockUp=0")
                       .at(0));
}

// The typed keyword travels inside the JSON parameter only, never in statement text.
TEST_F(PricedPicker, KeywordIsNeverStatementText) {
  std::vector<json::value> info;
  SpecInfoPickParams p{true, &info, 2, 0};
  std::vector<int> found = {-1};
  // Holds a quote, a condition, a comment mark and a final backslash, each of which would change a
  // statement it was pasted into.
  const std::wstring typed = L"加绒' OR 1=1 -- \\";
  Run(kPicker, &p, [&](htmlayout::CCoolWindow* w) {
    // The quote is part of the keyword here and SKU 75 is still found, so it is matched as data.
    // The second search is made only for the statements it sends.
    SearchAll(w, 1, L"加绒'");
    found = Ids(List(w));
    SearchAll(w, 1, typed);
  });
  EXPECT_EQ(found, (std::vector<int>{75}));
  bool sent = false;
  for (const auto& c : peer_->Connections()) {
    for (const auto& q : c.decoded) {
      // Looks only at the picker's own procedure calls among all statements the server recorded.
      if (q.sql.find("SP_GOODSSPEC_MULTIPLE_SELECT_FILTER") == std::string::npos) continue;
      sent = true;
      EXPECT_EQ(q.sql.find("加绒"), std::string::npos) << q.sql;
    }
  }
  // Without this the test would also pass if no such call had been recorded and the loop had
  // checked nothing.
  EXPECT_TRUE(sent);
}

}  // namespace
}  // namespace qvtest

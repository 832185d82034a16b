// 退货预入库查询: the parcels list, its searches and filter with every typed value bound,
// the delete that cancels or writes off the stock-in, flags, remarks, the goods summary
// and the pick mode of the new return, on the private MariaDB with the demo parcels.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "db/sql/sql_filter.h"
#include "services/list_export/export_field_window.h"
#include "services/list_import/sheet_reader.h"
#include "returned_parcels_fixture.h"
#include "server/lost_commit_session.h"

namespace qvtest {
namespace {

namespace in = htmlayout::input;
using WStrings = std::vector<std::wstring>;

// Drives the parcel dialog as a user would and compares what it shows with what the database
// holds. Each test passes Open a callback that clicks, types and collects values while the dialog
// runs, and most comparisons follow after it has closed. Message boxes, prompts and secondary
// windows are given their answers before the step that raises them. The helpers keep to the demo
// parcels, so other rows in the list do not disturb a result.
class BackGoodsDetail : public ParcelsOnServer {
 protected:
  // Returns the modal result once the dialog has closed: 1 after a pick and 2 after closing
  // through the frame, as the pick mode test checks.
  int Open(void* param, std::function<void(htmlayout::CCoolWindow*)> act) {
    return Run("BackGoodsDetailWindow", param, std::move(act));
  }
  static htmlayout::dom::element List(htmlayout::CCoolWindow* w) { return Find(w, L"#tb_list"); }
  // The demo parcels (28800-28999) the list shows, in list order.
  static std::vector<int> OwnIds(htmlayout::CCoolWindow* w) {
    std::vector<int> out;
    for (int id : Ids(List(w)))
      if (id >= 28800 && id <= 28999) out.push_back(id);
    return out;
  }
  static void Search(htmlayout::CCoolWindow* w, int kind, const std::wstring& text) {
    EXPECT_TRUE(in::ChooseOption(Find(w, L"#search_style"), json::value(kind)));
    TypeInto(w, L"#search_text", text);
    Click(w, L"#btn_search");
  }
  static void SetDate(htmlayout::CCoolWindow* w, const wchar_t* selector, const std::wstring& value) {
    const htmlayout::dom::element e = Find(w, selector);
    // A failed ASSERT leaves only this helper, not the test that called it; the selector is
    // printed to show which field was missing.
    ASSERT_TRUE(e) << qv::WideToUtf8(selector);
    // Sets the value directly instead of typing it, which lets a test put in text that is no date.
    e.set_value(json::value(value));
  }
  static void Select(htmlayout::CCoolWindow* w, int id) {
    EXPECT_TRUE(in::Click(Row(List(w), id)));
    // Pumps after the click so that the caller reads the window once its messages have been
    // handled.
    qvview::Pump();
  }
};

TEST_F(BackGoodsDetail, ListsTheParcelsAndTheGoodsOfTheClickedOne) {
  std::vector<int> ids;
  WStrings cells, goods;
  std::wstring secondGoods;
  Open(nullptr, [&](htmlayout::CCoolWindow* w) {
    ids = OwnIds(w);
    const htmlayout::dom::element row = Row(List(w), kUncheckedParcel);
    ASSERT_TRUE(row);
    for (unsigned i = 0; i < row.children_count(); ++i) cells.push_back(row.child(i).text());
    Select(w, kUncheckedParcel);
    const htmlayout::dom::element list = Find(w, L"#tb_goodslist");
    // Starts at 1 because the first child of the goods table is its heading row.
    for (unsigned i = 1; i < list.children_count(); ++i) {
      std::wstring line;
      for (unsigned j = 0; j < list.child(i).children_count(); ++j) line += list.child(i).child(j).text() + L"|";
      goods.push_back(line);
    }
    // The flag select follows the clicked parcel.
    EXPECT_EQ(GetCtrlInt(w, "#sel_flag", -1), 28801);
    // A Ctrl+click on a second parcel shows that one's goods, though the first stays ticked.
    Tick(List(w), {kCheckedParcel});
    // Two children mean the heading and exactly one goods line. Otherwise "?" is stored, so a
    // wrong count fails the comparison instead of reading a missing row.
    secondGoods = Find(w, L"#tb_goodslist").children_count() == 2
                      ? Find(w, L"#tb_goodslist").child(1).child(0).text()
                      : L"?";
    CloseThroughFrame(w);
  });
  EXPECT_EQ(ids, (std::vector<int>{kSpacedParcel, kCheckedParcel, kUncheckedParcel}));
  // Must stop the test here, since the next check forms an iterator ten cells in.
  ASSERT_GE(cells.size(), 10u);
  EXPECT_EQ(WStrings(cells.begin(), cells.begin() + 10),
            (WStrings{L"28801", L"2026-11-28 09:00:00", L"RK202611288801", L"杭州主仓", L"否", L"顺丰速运", L"SF2880100001",
                      L"12", L"先到的包裹", L"admin"}));
  // The cells run: merchant code, goods number, name, spec code, spec name, quantity, remark,
  // several specs, combination. The shirt therefore reads 2 pieces, 是 and 否.
  EXPECT_EQ(goods, (WStrings{L"YR28801-WS|YR28801|预入库演示衬衫|WS|白色S|2||是|否|",
                             L"YR28803|YR28803|预入库演示礼盒|||1|礼盒压扁|否|是|"}));
  EXPECT_EQ(secondGoods, L"YR28802");
}

TEST_F(BackGoodsDetail, SearchesBindTheirPatternAndAnEmptyTextIsRefused) {
  // Each kind is tried with text that only some parcels match. The last case puts a quote, a
  // wildcard and a trailing backslash into one keyword, and has to come back empty without an
  // error box.
  const struct {
    int kind;
    std::wstring text;
    std::vector<int> ids;
  } cases[] = {
      {1, L"ZT 2880300003", {kSpacedParcel}},       // blanks become "%"
      {1, L"28801", {kUncheckedParcel}},
      {2, L"礼盒", {kUncheckedParcel}},
      {3, L"YR28802", {kCheckedParcel}},
      {4, L"退回　客户", {kSpacedParcel}},          // an ideographic space too
      {4, L"O'Neil%\\", {}},
  };
  // Only the blank search at the end may raise a box; the other searches expect none.
  boxes_.ExpectMessageBox(win::IDOK).Text(L"请输入要查询的关键字!");
  std::vector<std::vector<int>> found;
  std::vector<int> afterBlank;
  Open(nullptr, [&](htmlayout::CCoolWindow* w) {
    for (const auto& c : cases) {
      Search(w, c.kind, c.text);
      found.push_back(OwnIds(w));
    }
    Search(w, 1, L"   ");
    afterBlank = OwnIds(w);
    CloseThroughFrame(w);
  });
  for (std::size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(found[i], cases[i].ids) << qv::WideToUtf8(cases[i].text);
  // The search before the blank one found nothing, so a dialog that reloaded the full list on
  // blank text would show parcels here and fail.
  EXPECT_EQ(afterBlank, found.back());
  // No statement text may contain the keyword, which shows that it travelled as a bound value.
  EXPECT_TRUE(Sent("O'Neil").empty());
}

TEST_F(BackGoodsDetail, TheFilterBindsItsTimesAndRefusesOnesThatAreNoDates) {
  // The cases cover a closed range, a state alone over a month, a start without an end, and no
  // limits at all. An all-zero date means that side is open, so "checked from a time on" also
  // finds the parcel outside the one-day range. The last two must be refused before any list is
  // taken.
  const struct {
    const char* name;
    std::wstring beginDate, beginTime, endDate, endTime;
    int state;
    std::vector<int> ids;
    const wchar_t* refusal;
  } cases[] = {
      {"one day, all states", L"2026-11-28", L"00:00:00", L"2026-11-28", L"23:59:59", -1,
       {kCheckedParcel, kUncheckedParcel}, nullptr},
      {"unchecked only", L"2026-11-01", L"00:00:00", L"2026-11-30", L"23:59:59", 0, {kUncheckedParcel}, nullptr},
      {"checked from a time on", L"2026-11-28", L"09:30:00", L"0000-00-00", L"00:00:00", 1,
       {kSpacedParcel, kCheckedParcel}, nullptr},
      {"nothing set", L"0000-00-00", L"00:00:00", L"0000-00-00", L"00:00:00", -1,
       {kSpacedParcel, kCheckedParcel, kUncheckedParcel}, nullptr},
      {"a month that does not exist", L"2024-13-01", L"00:00:00", L"2026-12-31", L"23:59:59", -1, {},
       L"收货时间不是有效的日期时间!"},
      {"a quote in the time", L"2026-12-01", L"00:00:00' OR '1'='1", L"2026-12-31", L"23:59:59", -1, {},
       L"收货时间不是有效的日期时间!"},
  };
  // Queued in the order of the cases, because the refusals appear in that order during the single
  // run below.
  for (const auto& c : cases)
    if (c.refusal) boxes_.ExpectMessageBox(win::IDOK).Text(c.refusal);
  std::vector<std::vector<int>> found;
  std::wstring afterReset;
  Open(nullptr, [&](htmlayout::CCoolWindow* w) {
    for (const auto& c : cases) {
      Click(w, L"#btn_all_trades");
      SetDate(w, L"#createtime_start_date", c.beginDate);
      SetDate(w, L"#createtime_start_time", c.beginTime);
      SetDate(w, L"#createtime_over_date", c.endDate);
      SetDate(w, L"#createtime_over_time", c.endTime);
      EXPECT_TRUE(in::ChooseOption(Find(w, L"#bstockinex"), json::value(c.state)));
      Click(w, L"#btn_sort");
      // A refused case stores an empty list to keep the results in step with the case indexes.
      found.push_back(c.refusal ? std::vector<int>{} : OwnIds(w));
    }
    Click(w, L"#btn_reset");
    // The fallback 9 is none of the states used here, so a missing select cannot pass for -1.
    afterReset = Text(w, "#createtime_start_time") + L"|" + Text(w, "#createtime_over_time") + L"|" +
                 std::to_wstring(GetCtrlInt(w, "#bstockinex", 9));
    CloseThroughFrame(w);
  });
  for (std::size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(found[i], cases[i].ids) << cases[i].name;
  EXPECT_EQ(afterReset, L"00:00:00|23:59:59|-1");
  // The dates typed from late 2026 all start with "2026-1", so finding that in a statement would
  // mean a date was written into its text.
  for (const std::string& sql : Sent("sp.CreateTime")) EXPECT_EQ(sql.find("2026-1"), std::string::npos) << sql;
}

TEST_F(BackGoodsDetail, DeletingCancelsOrWritesOffTheStockinOrKeepsAllWhenRefused) {
  // An unchecked parcel has its stock-in cancelled, a checked one has it written off, and a
  // write-off refused by a blocked warehouse must leave everything in place.
  const struct {
    int parcel, stockin;
    bool blockWarehouse;
    std::wstring message;
    const char* stockinAfter;  // Status|bWriteOff
    bool gone;
  } cases[] = {
      {kUncheckedParcel, 28801, false, L"删除成功!", "-1|0", true},
      {kCheckedParcel, 28802, false, L"删除成功!", "-1|1", true},
      {kSpacedParcel, 28803, true, L"删除失败:仓库已停用，不能冲销", "1|0", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.parcel);
    // Read afresh for each case, so the check below measures only the change made by this one
    // delete.
    const std::string stock = One("SELECT Stock FROM g_stock_spec WHERE RecID=28803");
    if (c.blockWarehouse) Exec("UPDATE g_cfg_warehouselist SET bBlockUp=1 WHERE WarehouseID=1");
    // The confirmation comes first and the outcome second; the boxes have to be queued in that
    // order.
    boxes_.ExpectMessageBox(win::IDYES).Text(L"删除该退货预入库单将取消或冲销对应的入库单,确定删除?");
    boxes_.ExpectMessageBox(win::IDOK).Text(c.message);
    std::vector<int> ids;
    Open(nullptr, [&](htmlayout::CCoolWindow* w) {
      Menu(w, Row(List(w), c.parcel), L"#mnu_del_prestockin");
      ids = OwnIds(w);
      CloseThroughFrame(w);
    });
    // Lifts the block for every case, so that it does not reach the next case or another test.
    Exec("UPDATE g_cfg_warehouselist SET bBlockUp=0 WHERE WarehouseID=1");
    const std::string id = std::to_string(c.parcel);
    EXPECT_EQ(std::find(ids.begin(), ids.end(), c.parcel) == ids.end(), c.gone);
    EXPECT_EQ(One("SELECT COUNT(*) FROM g_sellback_preback WHERE RegisteID=" + id), c.gone ? "0" : "1");
    // Comparing the count with 0 in SQL gives "0" or "1" however many goods lines the parcel has.
    EXPECT_EQ(One("SELECT COUNT(*) > 0 FROM g_sellback_prebackgoodslist WHERE RegisteID=" + id), c.gone ? "0" : "1");
    // Status and bWriteOff are read together: "-1|0" is cancelled, "-1|1" is written off and "1|0"
    // is left as it was.
    EXPECT_EQ(One("SELECT CONCAT_WS('|', Status, bWriteOff) FROM g_stock_stockin WHERE StockinID=" + std::to_string(c.stockin)),
              c.stockinAfter);
    // Only the written-off 短裤 left the stock.
    EXPECT_EQ(One("SELECT Stock - " + stock + " FROM g_stock_spec WHERE RecID=28803"),
              c.parcel == kCheckedParcel ? "-1" : "0");
  }
}

// The commit runs on the server and its answer never comes back: the parcel gone says
// deleted (its stock-in cancelled once), the remark held says appended.
TEST_F(BackGoodsDetail, ADeleteOrRemarkWhoseCommitReplyIsLostIsReadBackAndDoneOnce) {
  // The one prompt answer serves the remark; the delete asks through message boxes.
  Prompts({std::wstring(L"丢失之后")});
  std::vector<int> ids;
  {
    // The inner block ends this session wrapper before the checks below query the server.
    LostCommitSession lost(&s_);
    Open(nullptr, [&](htmlayout::CCoolWindow* w) {
      Select(w, kCheckedParcel);
      boxes_.ExpectMessageBox(win::IDOK).Text(L"网络中断，已重新连接并核对：备注已追加");
      // Armed right before the command whose commit reply is to be lost, and armed again for the
      // delete.
      lost.Arm();
      Menu(w, Row(List(w), kCheckedParcel), L"#menu_addremark");
      // Proves that a reply really was dropped; without this the test could pass on an ordinary
      // commit.
      EXPECT_TRUE(lost.Dropped());
      boxes_.ExpectMessageBox(win::IDYES).Text(L"删除该退货预入库单将取消或冲销对应的入库单,确定删除?");
      boxes_.ExpectMessageBox(win::IDOK).Text(L"网络中断，已重新连接并核对：删除成功!");
      lost.Arm();
      Menu(w, Row(List(w), kUncheckedParcel), L"#mnu_del_prestockin");
      EXPECT_TRUE(lost.Dropped());
      ids = OwnIds(w);
      CloseThroughFrame(w);
    });
  }
  // The added text must appear once. A blind retry after the lost reply would have appended it
  // twice.
  EXPECT_EQ(One("SELECT Remark FROM g_sellback_preback WHERE RegisteID=28802"), "外箱破损 追加备注:丢失之后;");
  EXPECT_EQ(One("SELECT COUNT(*) FROM g_sellback_preback WHERE RegisteID=" + std::to_string(kUncheckedParcel)), "0");
  EXPECT_EQ(std::find(ids.begin(), ids.end(), kUncheckedParcel), ids.end()) << "the list shows the server";
  // The stock-in is cancelled and not written off, the same end state as a delete whose reply
  // arrives.
  EXPECT_EQ(One("SELECT CONCAT_WS('|', Status, bWriteOff) FROM g_stock_stockin WHERE StockinID=28801"), "-1|0");
}

TEST_F(BackGoodsDetail, FlagsRemarksAndTheStockinOfTheSelectedParcels) {
  int stockinShown = 0;
  // Takes the place of the stock-in dialog and records the id behind the pointer it is given.
  StandIns().Register("StockinDetailWindow", 1, [&](const StandInRun&, void* p) { stockinShown = *static_cast<int*>(p); });
  // The three answers are used in order: a valid remark, one of 300 characters that breaks the
  // limit of 255, and a cancelled prompt. Only the second raises a box.
  Prompts({std::wstring(L"核对完毕"), std::wstring(300, L'长'), std::nullopt});
  boxes_.ExpectMessageBox(win::IDOK).Text(L"备注过长，追加后不能超过255个字符!");
  std::wstring colours;
  Open(nullptr, [&](htmlayout::CCoolWindow* w) {
    Select(w, kUncheckedParcel);
    // Adds a second parcel to the selection, so the flag choice has to reach both rows.
    Tick(List(w), {kSpacedParcel});
    EXPECT_TRUE(in::ChooseOption(Find(w, L"#sel_flag"), json::value(0)));
    qvview::Pump();
    // Reads the row colours while the dialog is still open, to show that the list was repainted
    // without reopening it.
    for (int id : {kUncheckedParcel, kSpacedParcel})
      colours += Row(List(w), id).get_style_attribute(L"background-color") + L"|";
    Select(w, kCheckedParcel);
    Menu(w, Row(List(w), kCheckedParcel), L"#menu_addremark");
    Select(w, kCheckedParcel);
    Menu(w, Row(List(w), kCheckedParcel), L"#menu_addremark");
    Menu(w, Row(List(w), kCheckedParcel), L"#menu_addremark");  // cancelled
    Select(w, kCheckedParcel);
    Menu(w, Row(List(w), kCheckedParcel), L"#mnu_stockin_detail");
    CloseThroughFrame(w);
  });
  // Parcel 28801 shows flag 28801 in the listing test, so "0" here comes from the choice above.
  EXPECT_EQ(Column("SELECT FlagID FROM g_sellback_preback WHERE RegisteID IN (28801, 28802, 28803) ORDER BY RegisteID"),
            (std::vector<std::string>{"0", "0", "0"}));
  EXPECT_EQ(colours, L"#ffffff|#ffffff|");
  // Only the first remark was stored; the overlong and the cancelled one left no trace.
  EXPECT_EQ(One("SELECT Remark FROM g_sellback_preback WHERE RegisteID=28802"), "外箱破损 追加备注:核对完毕;");
  EXPECT_EQ(stockinShown, 28802);
}

TEST_F(BackGoodsDetail, TheSummaryHandsItsTextAsABoundFilter) {
  json::value seen;
  // The filter is copied out inside the callback, while the parameter of the replaced dialog is
  // still there.
  StandIns().Register("MoneyCommonDetailWindow", 1, [&](const StandInRun&, void* p) {
    seen = static_cast<json::value*>(p)->get_item("sqlwhere");
  });
  Open(nullptr, [&](htmlayout::CCoolWindow* w) {
    EXPECT_TRUE(in::ChooseOption(Find(w, L"#query_type"), json::value(0)));
    EXPECT_TRUE(in::ChooseOption(Find(w, L"#search_order_stock"), json::value(1)));
    // The outer blanks test trimming, and the quote and comment marks test that the text stays a
    // value.
    TypeInto(w, L"#search_item_order_stock", L" 衬衫' OR 1=1 -- ");
    Click(w, L"#btn_query_order_stock");
    CloseThroughFrame(w);
  });
  // Stops here if no filter arrived, since the lines below read its members.
  ASSERT_TRUE(seen.is_map());
  const std::wstring where = seen.get_item(db::SqlFilter::kTextKey).to_string();
  // The text holds only the name :SummaryText. The typed words appear in the value list, trimmed
  // and wrapped in "%", with their inner blanks kept.
  EXPECT_EQ(where, L" AND ss.Status <>1  AND g.GoodsName LIKE :SummaryText");
  EXPECT_EQ(seen.get_item(db::SqlFilter::kValuesKey).get_item("SummaryText").to_string(), L"%衬衫' OR 1=1 --%");
}

TEST_F(BackGoodsDetail, PickModeAnswersTheParcelOrLeavesTheCallersNumber) {
  int picked = 0;
  // A non-null int pointer turns on pick mode: the double click stores the parcel's id there and
  // closes with 1.
  EXPECT_EQ(Open(&picked, [&](htmlayout::CCoolWindow* w) { DoubleClick(Row(List(w), kCheckedParcel)); }), 1);
  EXPECT_EQ(picked, kCheckedParcel);
  int untouched = 0;
  EXPECT_EQ(Open(&untouched, [&](htmlayout::CCoolWindow* w) { CloseThroughFrame(w); }), 2);
  EXPECT_EQ(untouched, 0);
  // Browsing, a double click picks nothing.
  EXPECT_EQ(Open(nullptr, [&](htmlayout::CCoolWindow* w) {
              DoubleClick(Row(List(w), kCheckedParcel));
              // -1 means the dialog is still running after the double click, so the close through
              // the frame is what ends it with 2.
              EXPECT_EQ(w->ModalResult, -1);
              CloseThroughFrame(w);
            }),
            2);
}

TEST_F(BackGoodsDetail, TheNewReturnTakesOverAParcelThroughThePicker) {
  std::wstring postId;
  std::vector<std::wstring> lines;
  Run("SellbackNewWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    // Set up before the click, because the button opens the picker modally and the click does not
    // return until it has closed.
    InActiveDialog("BackGoodsDetailWindow", [&](htmlayout::CCoolWindow* d) { DoubleClick(Row(List(d), kCheckedParcel)); });
    Click(w, L"#btn_import_history");
    postId = Text(w, "#edt_rcvpostid");
    const htmlayout::dom::element back = Find(w, L"#sellback_backgoods");
    // Skips the heading row, then joins each line's spec id and entered count, so "28803|1" is one
    // piece of spec 28803.
    for (unsigned i = 1; i < back.children_count(); ++i)
      lines.push_back(back.child(i).get_attribute(L"data-SpecID", L"") + L"|" +
                      ElementValueText(back.child(i).find_first(L"[field='SellCount']"), L""));
    CloseThroughFrame(w);
  });
  // The post number and the goods line both have to come from the parcel picked in the inner
  // dialog.
  EXPECT_EQ(postId, L"YT2880200002");
  EXPECT_EQ(lines, (std::vector<std::wstring>{L"28803|1"}));
}

TEST_F(BackGoodsDetail, TheExportedGoodsLinesSayYesOrNoWhereTheListShowsFlags) {
  // Answers the field selection dialog with CSV and leaves its other choices as they were.
  StandIns().Register("ExportFieldWindow", 1, [](const StandInRun&, void* p) {
    static_cast<ListExport::ExportFieldChoice*>(p)->kind = ListExport::FileKind::Csv;
  });
  TempDir dir;
  const std::filesystem::path file = dir / "goods.csv";
  Open(nullptr, [&](htmlayout::CCoolWindow* w) {
    Select(w, kUncheckedParcel);
    boxes_.ExpectFileDialog(win::FileDialogKind::Save, qv::Utf8ToWide(file.string()));
    // Answering no keeps the test from starting another program on the file.
    boxes_.ExpectMessageBox(win::IDNO).Text(L"导出成功,是否立即打开相应文件?");
    Click(w, L"#btn_export_detail");
    CloseThroughFrame(w);
  });
  ListImport::Sheet sheet;
  // Reads the file back through the import reader and stops here if it cannot be loaded, as the
  // rows below depend on it.
  ASSERT_EQ(ListImport::LoadSheet(qv::Utf8ToWide(file.string()), 0, &sheet), ListImport::LoadError::None);
  std::vector<std::wstring> rows;
  for (int r = 0; r < sheet.RowCount(); ++r) {
    std::wstring line;
    // Reads the nine exported columns; an empty cell still adds its "|", so a shifted column shows
    // up in the comparison.
    for (int c = 0; c < 9; ++c) line += BasicTools::GetExcelCellText(sheet, r, c) + L"|";
    rows.push_back(line);
  }
  // Row 0 is the headings. The quantity is written as 2.0000 where the list shows 2, while the
  // last two columns carry 是 and 否 as in the list.
  EXPECT_EQ(rows, (std::vector<std::wstring>{L"商家编码|货品编号|货品名称|规格码|规格名|数量|备注|多规格|组合装|",
                                             L"YR28801-WS|YR28801|预入库演示衬衫|WS|白色S|2.0000||是|否|",
                                             L"YR28803|YR28803|预入库演示礼盒|||1.0000|礼盒压扁|否|是|"}));
}

}  // namespace
}  // namespace qvtest

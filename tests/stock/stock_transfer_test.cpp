// 货品调拨开单 on the transfer editor demo, driven as a user would: the stock figures of the
// out warehouse, lines from the picker, scanner, sheet and counting sheets, the checks of
// the save in their order, new orders and edits read back from the database, and the
// smart transfer's proposals.
#include <gtest/gtest.h>

#include "app/common/error_list.h"
#include "services/goods_utils/picker_params.h"
#include "services/list_import/import_excel.h"
#include "stock/stock_transfer/stock_transfer_window.h"
#include "server/lost_commit_session.h"
#include "stock_in_fixture.h"
#include "support/transfer_editor_demo.h"

namespace in = htmlayout::input;
using htmlayout::dom::element;

namespace qvtest {
namespace {

// kOut and kIn are ordinary warehouses. Orders between kOuterA and kOuterB are accepted, while
// kOuterOther fits neither of the two groups.
constexpr int kOut = 24551, kIn = 24552, kOuterA = 24553, kOuterB = 24554, kOuterOther = 24555;
// The same numbers serve as ids of several kinds: 24551 is the out warehouse, the SKU 蓝色S, a demo
// order and a counting sheet. Use the constant that says which one is meant.
constexpr int kBlueS = 24551, kBlueM = 24552, kBlueL = 24553, kWhiteS = 24554, kSocks = 24555, kSetSku = 24556;
constexpr const wchar_t* kBlueSCode = L"6945500000001";
constexpr const wchar_t* kBlueMCode = L"6945500000002";
constexpr const wchar_t* kBlueLCode = L"6945500000003";
constexpr const wchar_t* kWhiteSCode = L"6945500000004";
constexpr const wchar_t* kSocksCode = L"6945500000005";
constexpr const wchar_t* kSetCode = L"6945500000006";  // pack 24553: one 蓝色S, two 蓝色M

// Fixture for the transfer editor. SetUp restores the demo and notes the highest order and log
// ids, the helpers drive the window and turn lines into comparable texts, and TearDown repairs
// every fault a test may have planted before it restores the demo again.
class StockTransferEditor : public StockInOnServer {
 public:
  using StockInOnServer::Exec;

 protected:
  void SetUp() override {
    StockInOnServer::SetUp();
    // Restored before the test as well as after it, so that leftovers of a run that was cut short
    // do not matter.
    RestoreTransferEditorDemo(s_);
    UnblockTransferEditorDemo(s_);
    lastTransfer_ = One("SELECT IFNULL(MAX(TransferID), 0) FROM g_stock_transfer");
    // The demo order may have log entries already. The mark separates them from those the test
    // causes.
    lastLog_ = One("SELECT IFNULL(MAX(RecID), 0) FROM g_stock_transferlog");
  }
  // Tests rename tables, plant a trigger and delete a numbering row. All of this is undone here
  // too, in case a test ended before its own clean-up. It comes first, so that the deletes and the
  // restore meet the normal tables.
  void TearDown() override {
    ListImport::SetImportChoices({});
    Exec("DROP TRIGGER IF EXISTS qv_test_transfer_fault");
    // Does nothing when the test has already renamed the table back.
    Exec("RENAME TABLE IF EXISTS g_stock_spec_away TO g_stock_spec");
    Exec("RENAME TABLE IF EXISTS g_stock_checkspec_detail_away TO g_stock_checkspec_detail");
    // Adds the numbering row only if it is missing, so running it after every test never makes a
    // second one.
    Exec("INSERT INTO g_sys_noplan (_FieldName, _TableName, PrefixStr) SELECT 'TransferNO', 'g_stock_transfer', 'DB' "
         "FROM DUAL WHERE NOT EXISTS (SELECT 1 FROM g_sys_noplan WHERE _FieldName='TransferNO')");
    Exec("DELETE FROM g_stock_transferlog WHERE RecID>" + lastLog_);
    Exec("DELETE FROM g_stock_transferdetail WHERE TransferID>" + lastTransfer_);
    Exec("DELETE FROM g_stock_transfer WHERE TransferID>" + lastTransfer_);
    // Covers the 250 SKUs, 9240001 to 9240250, of the test with many lines.
    Exec("DELETE FROM g_goods_goodsspec WHERE SpecID BETWEEN 9240001 AND 9240300");
    RestoreTransferEditorDemo(s_);
    StockInOnServer::TearDown();
  }

  // Opens the editor for a new order; act runs while it is open.
  int Open(std::function<void(htmlayout::CCoolWindow*)> act) { return Run("StockTransferWindow", nullptr, act); }
  // Opens the editor for a stored order. The window gets the address of the parameter, which stays
  // valid until Run returns. The result is 1 after a save and 2 when the window ends without one.
  int Edit(int id, std::function<void(htmlayout::CCoolWindow*)> act) { return Run("StockTransferWindow", &id, act); }

  // Chooses by the value of the entry, not by its position or text. Pumping afterwards lets the
  // editor react to the change before the next step looks at the lines.
  static void Choose(htmlayout::CCoolWindow* w, const wchar_t* selector, int value) {
    EXPECT_TRUE(in::ChooseOption(Find(w, selector), json::value(value))) << qv::WideToUtf8(selector) << " " << value;
    qvview::Pump();
  }
  // 0 leaves the drop-down without a choice.
  static void Warehouses(htmlayout::CCoolWindow* w, int out, int into) {
    if (out) Choose(w, L"#sel_warehouse_out", out);
    if (into) Choose(w, L"#sel_warehouse_in", into);
  }
  // Works like a hand scanner: the code is typed into the barcode box and ended with Enter. The
  // box is cleared first so that no earlier text runs into the new code.
  static void ScanCode(htmlayout::CCoolWindow* w, const std::wstring& code) {
    const element edit = Find(w, L"#edit_barcode");
    SetCtrlText(w, "#edit_barcode", L"");
    // The Enter key below is sent to the document and not to the box, so the box has to hold the
    // focus.
    edit.set_focus();
    in::TypeText(edit, code);
    EXPECT_TRUE(in::Key(*edit.document(), htmlayout::VK_RETURN, 0, L'\r'));
    qvview::Pump();
  }
  static void Press(htmlayout::CCoolWindow* w, const wchar_t* selector) {
    EXPECT_TRUE(in::Click(Find(w, selector))) << qv::WideToUtf8(selector);
    qvview::Pump();
  }
  // A line that was not found counts as not pink.
  static bool Pink(const element& line) {
    return line && std::wstring(line.get_style_attribute(L"background")) == L"pink";
  }
  // "SpecID|bFit|GoodsID|count|remark" per line, in list order.
  static std::vector<std::wstring> LineTexts(htmlayout::CCoolWindow* w) {
    std::vector<std::wstring> out;
    // An attribute that a line does not carry becomes an empty part. Imported lines have neither
    // bFit nor GoodsID and read "24551|||2|", while a scanned one reads "24551|0|0|1|".
    for (const element& l : Lines(w))
      out.push_back(l.get_attribute(L"rec_id", L"") + L"|" + l.get_attribute(L"data-bFit", L"") + L"|" +
                    l.get_attribute(L"data-GoodsID", L"") + L"|" + CellOf(l, L"[field=GoodsCount]") + L"|" +
                    CellOf(l, L"[field=Remark]"));
    return out;
  }
  // The five stock figures of a line: Stock|OrderCount|SndCount|CanSell|CanSend.
  static std::wstring Figures(const element& line) {
    std::wstring out;
    bool first = true;
    for (const wchar_t* f : {L"[field=Stock]", L"[field=OrderCount]", L"[field=SndCount]", L"[field=CanSellCount]",
                             L"[field=CanSendCount]"}) {
      out += (first ? L"" : L"|") + CellOf(line, f);
      first = false;
    }
    return out;
  }
  void PickStandIn(std::vector<json::value> rows) {
    StandIns().Register("GoodsSpecInfoSelectWindow", 1, [rows](const StandInRun&, void* param) {
      *static_cast<SpecInfoPickParams*>(param)->SpecInfo = rows;
    });
  }
  // One row as the picker returns it; id and count travel as texts, not as numbers.
  static json::value Pick(int spec, const std::wstring& number, const std::wstring& remark) {
    json::value row = json::value::make_map();
    row.set_item("SpecID", json::value(std::to_wstring(spec)));
    row.set_item("Number", json::value(number));
    row.set_item("Remark", json::value(remark));
    return row;
  }
  void SheetsStandIn(std::vector<int> sheets) {
    // Stands in for the choice of counting sheets and returns the given sheet ids.
    StandIns().Register("StockCheckSpecSelcetWindow", 1, [sheets](const StandInRun&, void* param) {
      *static_cast<std::vector<int>*>(param) = sheets;
    });
  }

  // Counts the orders above the mark from SetUp, so changes to the demo order do not show here.
  std::string NewOrders() { return One("SELECT COUNT(*) FROM g_stock_transfer WHERE TransferID>" + lastTransfer_); }
  std::string LastOrder() { return One("SELECT IFNULL(MAX(TransferID), 0) FROM g_stock_transfer"); }
  // "SpecID|bFit|GoodsID|count|remark" per stored line, in key order.
  std::vector<std::string> StoredLines(const std::string& id) {
    // The count loses its trailing zeros first and then a bare point: 1.5000 becomes 1.5 and
    // 10.0000 becomes 10. The zeros of 10 itself are kept because the point stands between them
    // and the trimmed ones.
    return Column("SELECT CONCAT(SpecID, '|', bFit, '|', GoodsID, '|', TRIM(TRAILING '.' FROM TRIM(TRAILING '0' FROM "
                  "GoodsCount)), '|', Remark) FROM g_stock_transferdetail WHERE TransferID=" + id + " ORDER BY RecID");
  }
  std::vector<std::string> LogOf(const std::string& id) {
    // Only entries made during the test, in the order they were written.
    return Column("SELECT Content FROM g_stock_transferlog WHERE TransferID=" + id + " AND RecID>" + lastLog_ +
                  " ORDER BY RecID");
  }

  std::string lastTransfer_, lastLog_;
};

// Figures belong to the out warehouse. Changing the in warehouse must leave them alone; changing
// the out warehouse must renew them together with the colour.
TEST_F(StockTransferEditor, LinesShowTheOutWarehouseFiguresAndFollowItsChange) {
  std::wstring blueS, socks, afterS, afterSocks, pack;
  bool pinkBefore = true, pinkAfter = false;
  std::vector<std::wstring> texts;
  Open([&](htmlayout::CCoolWindow* w) {
    Warehouses(w, kOut, kIn);
    ScanCode(w, kBlueSCode);
    ScanCode(w, kSocksCode);
    ScanCode(w, kSetCode);
    blueS = Figures(Line(w, kBlueS));
    socks = Figures(Line(w, kSocks));
    pack = Figures(Line(w, kSetSku));
    texts = LineTexts(w);
    pinkBefore = Pink(Line(w, kBlueS));
    // 3 pieces are covered by the 20 in the first warehouse but not by the 1 in the next, so the
    // colour has to change with the warehouse alone.
    Put(Line(w, kBlueS), L"[field=GoodsCount]", L"3");
    // The in warehouse changes no line.
    Choose(w, L"#sel_warehouse_in", kOuterA);
    Choose(w, L"#sel_warehouse_out", kIn);
    afterS = Figures(Line(w, kBlueS));
    afterSocks = Figures(Line(w, kSocks));
    pinkAfter = Pink(Line(w, kBlueS));
    CloseThroughFrame(w);
  });
  EXPECT_EQ(blueS, L"20|1|2|17|18");
  EXPECT_EQ(socks, L"1|0|0|1|1");
  // A pack's own stock is what its members allow: 20 蓝色S, 6 蓝色M at two a pack.
  EXPECT_EQ(pack.substr(0, 2), L"3|");
  EXPECT_EQ(texts, (std::vector<std::wstring>{L"24551|0|0|1|", L"24555|0|0|1|", L"24556|1|24553|1|"}));
  EXPECT_FALSE(pinkBefore);
  // 1 in stock, 2 ordered and 4 to send: 1-2-4 is -5 to sell and 1-4 is -3 to send. Negative
  // figures are shown as they are.
  EXPECT_EQ(afterS, L"1|2|4|-5|-3");
  EXPECT_EQ(afterSocks, L"0|0|0|0|0");  // no stock row in the new out warehouse
  EXPECT_TRUE(pinkAfter);
}

// When the new figures cannot be read, the old ones must go, because they would be taken for those
// of the newly chosen warehouse.
TEST_F(StockTransferEditor, AFailedRefreshShowsNoFiguresOfTheOtherWarehouse) {
  std::wstring figures;
  Open([&](htmlayout::CCoolWindow* w) {
    Warehouses(w, kOut, kIn);
    ScanCode(w, kBlueSCode);
    // Without its table the stock query fails. The line was scanned before, while the table was
    // still there.
    Exec("RENAME TABLE g_stock_spec TO g_stock_spec_away");
    boxes_.ExpectMessageBox(win::IDOK).Text(L"网络错误，请重试");
    Choose(w, L"#sel_warehouse_out", kIn);
    Exec("RENAME TABLE g_stock_spec_away TO g_stock_spec");
    figures = Figures(Line(w, kBlueS));
    CloseThroughFrame(w);
  });
  // Only the separators remain: all five cells are empty.
  EXPECT_EQ(figures, L"||||");
}

// The write of the order's lines fails inside the save, once for a new order and once for an edit.
// No order, changed line or log entry may remain, and the editor must keep what the user entered.
TEST_F(StockTransferEditor, AFailureInsideTheSaveLeavesNothingAndKeepsTheLines) {
  // 0 stands for a new order, the other value is the id of the demo order to edit.
  for (const int edit : {0, 24551}) {
    SCOPED_TRACE(edit);
    const std::vector<std::string> before = StoredLines("24551");
    const auto act = [&](htmlayout::CCoolWindow* w) {
      if (!edit) {
        Warehouses(w, kOut, kIn);
        // The demo order already has this remark. Typing it for the new order lets one check after
        // the failure serve both rounds.
        SetCtrlText(w, "#edit_remark", L"开单演示补货");
      }
      if (edit) {
        // 蓝色L has no stock row in the out warehouse, so the save would be refused for that reason
        // before it reached the trigger.
        Tick(Find(w, L"#spec_list"), {kBlueL});
        boxes_.ExpectMessageBox(win::IDYES).Text(L"确定从列表中删除?");
        Press(w, L"#btn_delete");
      }
      ScanCode(w, kBlueMCode);
      // The trigger rejects every line written to the stored details, and its text is what the
      // message box shows. It is created after the editor has loaded, so only the save meets it.
      Exec("CREATE TRIGGER qv_test_transfer_fault BEFORE INSERT ON g_stock_transferdetail FOR EACH ROW "
           "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT='调拨明细写入失败'");
      boxes_.ExpectMessageBox(win::IDOK).Text(L"调拨明细写入失败");
      Press(w, L"#btn_ok");
      // Dropped straight after the press, since the next round needs the table to work; TearDown
      // drops it again if the test never gets here.
      Exec("DROP TRIGGER IF EXISTS qv_test_transfer_fault");
      EXPECT_FALSE(Lines(w).empty());
      EXPECT_EQ(Text(w, L"#edit_remark"), L"开单演示补货");
      CloseThroughFrame(w);
    };
    EXPECT_EQ(edit ? Edit(edit, act) : Open(act), 2);
    EXPECT_EQ(NewOrders(), "0");
    // Both rounds compare the demo order, so the new order must not have touched it either.
    EXPECT_EQ(StoredLines("24551"), before);
    EXPECT_EQ(One("SELECT COUNT(*) FROM g_stock_transferlog WHERE RecID>" + lastLog_), "0");
  }
}

// Typing alone does not recolour a line; that happens when the count input gets the focus. 5 of 3
// turns pink at that moment, and 3 of 3 is enough but stays pink until the focus returns.
TEST_F(StockTransferEditor, ShortageColourFollowsTheCountWhenItsInputGetsFocus) {
  bool pinkAt5 = false, stillPinkWhileTyping = false, pinkAfterFocus = true;
  Open([&](htmlayout::CCoolWindow* w) {
    Warehouses(w, kOut, kIn);
    ScanCode(w, kWhiteSCode);  // 3 in stock
    const element line = Line(w, kWhiteS);
    TypeInto(line, L"[field=GoodsCount]", L"5");
    // The focus has to leave the count input before it can enter it again.
    LineCell(line, L"[field=Remark]").set_focus();
    LineCell(line, L"[field=GoodsCount]").set_focus();
    qvview::Pump();
    pinkAt5 = Pink(line);
    TypeInto(line, L"[field=GoodsCount]", L"3");
    stillPinkWhileTyping = Pink(line);
    LineCell(line, L"[field=Remark]").set_focus();
    LineCell(line, L"[field=GoodsCount]").set_focus();
    qvview::Pump();
    pinkAfterFocus = Pink(line);
    CloseThroughFrame(w);
  });
  EXPECT_TRUE(pinkAt5);
  EXPECT_TRUE(stillPinkWhileTyping);
  EXPECT_FALSE(pinkAfterFocus);
}

TEST_F(StockTransferEditor, LinesFromThePickerTheScannerAndCountingSheets) {
  // 蓝色M is picked twice with different counts and remarks; the later row, 4 with 后者, must win.
  PickStandIn({Pick(kBlueS, L"5", L"新备注"), Pick(kBlueM, L"2", L"B补"), Pick(kBlueM, L"4", L"后者")});
  SheetsStandIn({24551, 24552});
  std::vector<std::wstring> scanned, picked, referenced;
  std::wstring packStock;
  Open([&](htmlayout::CCoolWindow* w) {
    Warehouses(w, kOut, kIn);
    // Three scans of one code give one line with 3.
    for (int i = 0; i < 3; ++i) ScanCode(w, kBlueSCode);
    ScanCode(w, kWhiteSCode);
    // The scan on top of 2.5 leaves the whole number 3, not 3.5.
    Put(Line(w, kWhiteS), L"[field=GoodsCount]", L"2.5");
    ScanCode(w, kWhiteSCode);
    ScanCode(w, kSetCode);
    packStock = CellOf(Line(w, kSetSku), L"[field=Stock]");
    scanned = LineTexts(w);
    // A listed SKU takes the picked count and remark; a SKU picked twice, the later row.
    Press(w, L"#btn_add_spec");
    // 蓝色S goes from the scanned 3 to the picked 5.00, so the picker replaces a count where the
    // scanner and the counting sheets add to it.
    picked = LineTexts(w);
    boxes_.ExpectMessageBox(win::IDOK).Text(L"引用计数单完成");
    Press(w, L"#btn_get_stockcheckorder");
    referenced = LineTexts(w);
    CloseThroughFrame(w);
  });
  // A scanned SKU carries 0 as its goods id, and only the pack names its goods. The new line from
  // the picker below does carry 24551.
  EXPECT_EQ(scanned, (std::vector<std::wstring>{L"24551|0|0|3|", L"24554|0|0|3|", L"24556|1|24553|1|"}));
  EXPECT_EQ(packStock, L"3");
  EXPECT_EQ(picked, (std::vector<std::wstring>{L"24551|0|0|5.00|新备注", L"24554|0|0|3|", L"24556|1|24553|1|",
                                               L"24552|0|24551|4.00|后者"}));
  // Sheets 24551 and 24552 hold 3 and 4 of 蓝色S (remarks A and empty) and 2 of 蓝色M:
  // listed lines add the sums and keep their remarks.
  EXPECT_EQ(referenced, (std::vector<std::wstring>{L"24551|0|0|12|新备注", L"24554|0|0|3|", L"24556|1|24553|1|",
                                                   L"24552|0|24551|6|后者"}));
}

// With an empty list, the same sheets create the lines themselves.
TEST_F(StockTransferEditor, CountingSheetsMakeNewLinesWithTheirSumsAndRemarks) {
  SheetsStandIn({24551, 24552});
  std::vector<std::wstring> lines;
  std::wstring stock;
  Open([&](htmlayout::CCoolWindow* w) {
    Warehouses(w, kOut, kIn);
    boxes_.ExpectMessageBox(win::IDOK).Text(L"引用计数单完成");
    Press(w, L"#btn_get_stockcheckorder");
    lines = LineTexts(w);
    stock = Figures(Line(w, kBlueM));
    CloseThroughFrame(w);
  });
  // 蓝色S is on both sheets: 3 and 4 make 7.00, and its remarks, A and an empty one, become [A]. 蓝色M
  // is on one sheet only and keeps its remark B without brackets.
  EXPECT_EQ(lines, (std::vector<std::wstring>{L"24551|0|24551|7.00|[A]", L"24552|0|24551|2.00|B"}));
  EXPECT_EQ(stock, L"6|0|1|5|5");
}

// The import replaces the list: the pack scanned first is gone afterwards. Good rows become lines,
// refused rows go to the report with their reason.
TEST_F(StockTransferEditor, SampleSheetImportsIntoAnEmptiedList) {
  std::vector<std::wstring> report, lines;
  // Copies the header and the rows of the report instead of opening its window.
  StandIns().Register("ErrorListWindow", 1, [&report](const StandInRun&, void* param) {
    const auto* list = static_cast<const CErrorList*>(param);
    report.push_back(list->Header);
    for (const std::wstring& r : list->Rows) report.push_back(r);
  });
  ListImport::ImportChoices choices;
  // Names the demo sheet in place of the file dialog; TearDown resets these choices.
  choices.selectFile = [](win::HWND, const std::wstring&, std::wstring* path, int* sheet) {
    *path = qv::Utf8ToWide(std::string(QV_SOURCE_DIR) + "/server/demo-imports/transfer_lines.csv");
    *sheet = 0;
    return true;
  };
  choices.mapColumns = [](win::HWND, const std::vector<ListImport::ImportColumn>& columns,
                          const std::vector<std::wstring>& headings, std::vector<std::vector<std::wstring>>* chosen) {
    std::wstring missing;
    *chosen = ListImport::PresetMapping(columns, headings, &missing);
    return missing.empty();
  };
  ListImport::SetImportChoices(choices);
  std::wstring stock;
  Open([&](htmlayout::CCoolWindow* w) {
    Warehouses(w, kOut, kIn);
    ScanCode(w, kSetCode);
    boxes_.ExpectMessageBox(win::IDYES).Text(L"该操作将会清除列表中已有的数据,是否继续?");
    Press(w, L".import");
    lines = LineTexts(w);
    stock = CellOf(Line(w, kBlueM), L"[field=Stock]");
    CloseThroughFrame(w);
  });
  // Counts stay as written in the sheet, so the fraction 1.5 is kept.
  EXPECT_EQ(lines, (std::vector<std::wstring>{L"24551|||2|", L"24552|||1.5|", L"24554|||4|"}));
  EXPECT_EQ(stock, L"6.0000");
  // One refused row for each reason: 1,5 is not a number with a point, 蓝色S stands in the sheet
  // twice, and the last code belongs to no SKU.
  EXPECT_EQ(report, (std::vector<std::wstring>{L"商家编码***货品名称***规格***错误原因",
                                               L"QV24552***调拨开单演示袜子***均码***1,5--调拨数量不合法",
                                               L"QV24551-BS***调拨开单演示衬衫***蓝色S***导入重复",
                                               L"QV24599-XX*** *** ***未找到该商家编码对应的单品"}));
}

// Each case makes one of the queries behind a button fail. The user is told so, and the line
// listed before must remain, with nothing added to the list.
TEST_F(StockTransferEditor, LinesThatCannotBeMadeKeepWhatIsListed) {
  struct Case {
    const char* name;
    const char* table;  // renamed away while the button runs
    const wchar_t* button;
    const wchar_t* message;
  } cases[] = {
      {"picker", "g_stock_spec", L"#btn_add_spec", L"货品添加失败"},
      {"sheets, new lines", "g_stock_spec", L"#btn_get_stockcheckorder", L"货品添加失败"},
      {"sheets, their sums", "g_stock_checkspec_detail", L"#btn_get_stockcheckorder", L"引用计数单失败"},
  };
  PickStandIn({Pick(kBlueM, L"2", L"")});
  SheetsStandIn({24552});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::wstring> lines;
    Open([&](htmlayout::CCoolWindow* w) {
      Warehouses(w, kOut, kIn);
      ScanCode(w, kWhiteSCode);
      // Renamed only now, because the scan above still needs the stock table.
      Exec(std::string("RENAME TABLE ") + c.table + " TO " + c.table + "_away");
      boxes_.ExpectMessageBox(win::IDOK).Text(c.message);
      Press(w, c.button);
      // Renamed back at once, since the next case scans again.
      Exec(std::string("RENAME TABLE ") + c.table + "_away TO " + c.table);
      lines = LineTexts(w);
      CloseThroughFrame(w);
    });
    EXPECT_EQ(lines, (std::vector<std::wstring>{L"24554|0|0|1|"}));
  }
}

TEST_F(StockTransferEditor, AnImportGivenUpAtTheWorkbookLeavesTheListEmpty) {
  ListImport::ImportChoices choices;
  // Returning false means that the user chose no workbook.
  choices.selectFile = [](win::HWND, const std::wstring&, std::wstring*, int*) { return false; };
  ListImport::SetImportChoices(choices);
  // Starts at a number the list cannot reach here, so a test that never got to the end would fail.
  std::size_t lines = 9;
  Open([&](htmlayout::CCoolWindow* w) {
    Warehouses(w, kOut, kIn);
    ScanCode(w, kBlueSCode);
    // Answering no keeps the line. Answering yes empties the list before the workbook is asked
    // for, so giving up there does not bring the line back.
    boxes_.ExpectMessageBox(win::IDNO).Text(L"该操作将会清除列表中已有的数据,是否继续?");
    Press(w, L".import");
    EXPECT_EQ(Lines(w).size(), 1u);
    boxes_.ExpectMessageBox(win::IDYES).Text(L"该操作将会清除列表中已有的数据,是否继续?");
    Press(w, L".import");
    lines = Lines(w).size();
    CloseThroughFrame(w);
  });
  EXPECT_EQ(lines, 0u);
}

// Without a checked line, delete only asks for one. With one, delete and clear both ask first, and
// after a no the same press must still find everything in place.
TEST_F(StockTransferEditor, ClearAndDeleteAskFirst) {
  std::vector<std::wstring> afterDelete, afterClear;
  Open([&](htmlayout::CCoolWindow* w) {
    Press(w, L"#btn_clear");  // nothing listed: no question
    boxes_.ExpectMessageBox(win::IDOK).Text(L"请选择要删除的货品");
    Press(w, L"#btn_delete");
    Warehouses(w, kOut, kIn);
    ScanCode(w, kBlueSCode);
    ScanCode(w, kBlueMCode);
    // A plain click: the scan left the newest line checked.
    EXPECT_TRUE(in::Click(Line(w, kBlueS)));
    qvview::Pump();
    // Answered with no first: had the line gone, the second press would ask for a choice instead
    // of a confirmation.
    boxes_.ExpectMessageBox(win::IDNO).Text(L"确定从列表中删除?");
    Press(w, L"#btn_delete");
    boxes_.ExpectMessageBox(win::IDYES).Text(L"确定从列表中删除?");
    Press(w, L"#btn_delete");
    afterDelete = LineTexts(w);
    boxes_.ExpectMessageBox(win::IDNO).Text(L"是否要清空列表?");
    Press(w, L"#btn_clear");
    boxes_.ExpectMessageBox(win::IDYES).Text(L"是否要清空列表?");
    Press(w, L"#btn_clear");
    afterClear = LineTexts(w);
    CloseThroughFrame(w);
  });
  // Only the clicked 蓝色S is gone, although the scan had left 蓝色M checked before the click.
  EXPECT_EQ(afterDelete, (std::vector<std::wstring>{L"24552|0|0|1|"}));
  EXPECT_TRUE(afterClear.empty());
}

TEST_F(StockTransferEditor, WarehousesAndTheirKinds) {
  struct Case {
    // 0 leaves that side without a choice; the rest are warehouse ids.
    int out, into;
    const wchar_t* message;  // null: saved
    // The expected bOuterOrder of a saved order: 2 between the two outer warehouses, 0 between
    // ordinary ones.
    const char* outer;
  } cases[] = {
      {0, kIn, L"请选择调出货品的仓库", nullptr},
      {kOut, 0, L"请选择调入货品的仓库", nullptr},
      {kOut, kOut, L"调出与调入的仓库不能相同", nullptr},
      {kOut, kOuterOther, L"普通仓库和委外仓库之间不支持调拨", nullptr},
      {kOuterOther, kOuterA, L"普通仓库和委外仓库之间不支持调拨", nullptr},
      {kOuterA, kOuterB, nullptr, "2"},
      {kOut, kIn, nullptr, "0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.out) + " -> " + std::to_string(c.into));
    // Counted for each case, because the accepted ones before it have already added orders.
    const std::string before = NewOrders();
    Open([&](htmlayout::CCoolWindow* w) {
      Warehouses(w, c.out, c.into);
      ScanCode(w, kBlueSCode);
      boxes_.ExpectMessageBox(win::IDOK).Text(c.message ? c.message : L"创建调拨成功");
      Press(w, L"#btn_ok");
      CloseThroughFrame(w);
    });
    if (!c.message) {
      // Status 0: the order is stored but not approved yet.
      EXPECT_EQ(One("SELECT CONCAT(OutWarehouseID, '|', InWarehouseID, '|', bOuterOrder, '|', Status) FROM "
                    "g_stock_transfer WHERE TransferID=" + LastOrder()),
                std::to_string(c.out) + "|" + std::to_string(c.into) + "|" + c.outer + "|0");
    } else {
      EXPECT_EQ(NewOrders(), before);
    }
  }
}

// A minus sign, a comma, a second point and an empty text are all refused with the same message,
// and only the line concerned turns pink.
TEST_F(StockTransferEditor, CountTextsThatAreRefused) {
  for (const wchar_t* count : {L"-1", L"1,5", L"1.2.3", L""}) {
    SCOPED_TRACE(qv::WideToUtf8(count));
    bool pink = false, otherPink = true;
    Open([&](htmlayout::CCoolWindow* w) {
      Warehouses(w, kOut, kIn);
      // A good line in front of the bad one, to see that the colour marks the right row.
      ScanCode(w, kBlueMCode);
      ScanCode(w, kBlueSCode);
      Put(Line(w, kBlueS), L"[field=GoodsCount]", count);
      boxes_.ExpectMessageBox(win::IDOK).Text(L"输入数量不合法");
      Press(w, L"#btn_ok");
      pink = Pink(Line(w, kBlueS));
      otherPink = Pink(Line(w, kBlueM));
      CloseThroughFrame(w);
    });
    EXPECT_TRUE(pink);
    EXPECT_FALSE(otherPink);
    EXPECT_EQ(NewOrders(), "0");
  }
}

// Follows the checks of a save. A pack above its stock is refused. A SKU above its available count
// brings a question. After a yes, the server looks for the stock row and then for a shortage,
// which it forgives only where the goods may go negative.
TEST_F(StockTransferEditor, StockChecksOfTheSave) {
  struct Step {
    int answer;
    std::wstring text;
  };
  struct Case {
    const char* name;
    const wchar_t* code;
    int spec;
    const wchar_t* count;
    // The boxes in the order they must appear, each with the answer given to it.
    std::vector<Step> boxes;
    // pink is compared only where the save is refused, since a successful save empties the list.
    bool saved, pink;
  };
  // 5 is what can be sent: 6 in stock less 1 still to send.
  const std::wstring blueMShort = L"(包含占用库存)可调拨库存不足, 是否强制调拨 \n货品名称: 调拨开单演示衬衫\n规格: 蓝色M\n当前可调拨库存:5";
  // The edges are tested from both sides. Packs: 3 are in stock, so 3 passes and 4 does not. 蓝色M:
  // 5 passes and 6 asks. 蓝色L is refused even with 0, because it has no stock row at all. 白色S with
  // 4 of 3 fails after the yes, while 袜子 with 3 of 1 is saved because they may go negative.
  const Case cases[] = {
      {"zero", kBlueSCode, kBlueS, L"0", {{win::IDOK, L"创建调拨成功"}}, true, false},
      {"pack at its stock", kSetCode, kSetSku, L"3", {{win::IDOK, L"创建调拨成功"}}, true, false},
      {"pack above", kSetCode, kSetSku, L"4",
       {{win::IDOK, L"组合装库存不足 \n货品名称: 调拨开单演示套装 \n仓库: 调拨开单演示出仓 \n当前库存:3.00 "}}, false, true},
      {"sku at the available count", kBlueMCode, kBlueM, L"5", {{win::IDOK, L"创建调拨成功"}}, true, false},
      {"sku above, no", kBlueMCode, kBlueM, L"6", {{win::IDNO, blueMShort}}, false, true},
      {"sku above, yes", kBlueMCode, kBlueM, L"6", {{win::IDYES, blueMShort}, {win::IDOK, L"创建调拨成功"}}, true, true},
      {"no stock row", kBlueLCode, kBlueL, L"0",
       {{win::IDOK, L"指定仓库不存在该货品 \n 货品名称: 调拨开单演示衬衫 \n 规格: 蓝色L \n 仓库: 调拨开单演示出仓"}}, false,
       true},
      {"short, may not go negative", kWhiteSCode, kWhiteS, L"4",
       {{win::IDYES, L"(包含占用库存)可调拨库存不足, 是否强制调拨 \n货品名称: 调拨开单演示衬衫\n规格: 白色S\n当前可调拨库存:3"},
        {win::IDOK, L"实际库存不足 \n 货品名称: 调拨开单演示衬衫 \n 规格: 白色S \n 仓库: 调拨开单演示出仓"}},
       false, true},
      {"short, may go negative", kSocksCode, kSocks, L"3",
       {{win::IDYES, L"(包含占用库存)可调拨库存不足, 是否强制调拨 \n货品名称: 调拨开单演示袜子\n规格: 均码\n当前可调拨库存:1"},
        {win::IDOK, L"创建调拨成功"}},
       true, true},
  };
  // Pieces of the two server checks by which their statements are found among those sent. They
  // have to match the SQL text exactly.
  const char* const rowCheck = "WHERE ss.SpecID IS NULL AND tmp.bFit=0 limit 1";
  const char* const stockCheck = "g.bNegativeStock<=0 AND ss.Stock<tmp.GoodsCount LIMIT 1";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string before = NewOrders();
    // Sent covers earlier cases as well, so only the difference counts.
    const std::size_t rowChecks = Sent(rowCheck).size(), stockChecks = Sent(stockCheck).size();
    bool pink = false;
    std::vector<std::wstring> left;
    Open([&](htmlayout::CCoolWindow* w) {
      Warehouses(w, kOut, kIn);
      ScanCode(w, c.code);
      Put(Line(w, c.spec), L"[field=GoodsCount]", c.count);
      // All boxes are announced before the press, because the save shows them one after another
      // without returning.
      for (const Step& s : c.boxes) boxes_.ExpectMessageBox(s.answer).Text(s.text);
      Press(w, L"#btn_ok");
      pink = Pink(Line(w, c.spec));
      left = LineTexts(w);
      CloseThroughFrame(w);
    });
    // The server checks run only for SKU lines that reached the staging table, the
    // second only when the first found nothing, both for the out warehouse.
    const auto rows = Sent(rowCheck), stocks = Sent(stockCheck);
    // A no at the first question ends the save before staging, and the pack is no SKU line.
    // Everything else reaches the server checks.
    const bool staged = c.boxes.front().answer != win::IDNO && c.spec != kSetSku;
    EXPECT_EQ(rows.size() - rowChecks, staged ? 1u : 0u);
    // For 蓝色L the first check already finds the missing row, so the second must not run.
    EXPECT_EQ(stocks.size() - stockChecks, staged && c.spec != kBlueL ? 1u : 0u);
    if (rows.size() > rowChecks) {
      EXPECT_EQ(rows.back().UseTexts().size(), 1u);
    }
    if (stocks.size() > stockChecks) {
      // The bound value names the out warehouse, whose stock is the one that matters.
      EXPECT_NE(stocks.back().UseTexts()[0].find("24551"), std::string::npos);
    }
    if (c.saved) {
      EXPECT_EQ(std::stoi(NewOrders()), std::stoi(before) + 1);
      // A pack is stored with bFit 1 and the id of its goods, a scanned SKU with two zeros.
      const std::string fit = c.spec == kSetSku ? "1|24553|" : "0|0|";
      EXPECT_EQ(StoredLines(LastOrder()), (std::vector<std::string>{std::to_string(c.spec) + "|" + fit +
                                                                    qv::WideToUtf8(c.count) + "|"}));
      EXPECT_TRUE(left.empty());  // the editor is ready for the next order
    } else {
      EXPECT_EQ(NewOrders(), before);
      EXPECT_EQ(pink, c.pink);
      EXPECT_EQ(left.size(), 1u);
    }
  }
}

// Quotes and backslashes must arrive in the tables unchanged. Only the spaces around a line's
// remark are cut off.
TEST_F(StockTransferEditor, ANewOrderWithItsLinesLogAndRemarksAsTyped) {
  std::wstring reason;
  Open([&](htmlayout::CCoolWindow* w) {
    Warehouses(w, kOut, kIn);
    ScanCode(w, kBlueSCode);
    ScanCode(w, kSetCode);
    Put(Line(w, kBlueS), L"[field=Remark]", L"  O'Neil \\ 补货  ");
    SetCtrlText(w, "#edit_remark", L"门店 O'Neil");
    boxes_.ExpectMessageBox(win::IDOK).Text(L"创建调拨成功");
    Press(w, L"#btn_ok");
    reason = GetCtrlText(w, "#edit_remark", L"");
    CloseThroughFrame(w);
  });
  const std::string id = LastOrder();
  EXPECT_EQ(reason, L"");
  EXPECT_EQ(StoredLines(id), (std::vector<std::string>{"24551|0|0|1|O'Neil \\ 补货", "24556|1|24553|1|"}));
  EXPECT_EQ(LogOf(id), (std::vector<std::string>{"调拨开单"}));
  // DB is the prefix that the numbering row for TransferNO holds.
  EXPECT_EQ(One("SELECT CONCAT(TheCause, '|', Status, '|', TransferNO LIKE 'DB%', '|', CreateTime IS NOT NULL) FROM "
                "g_stock_transfer WHERE TransferID=" + id),
            "门店 O'Neil|0|1|1");
  // Typed texts travel as bound values, in the columns' order; the statements hold none.
  const auto values = [](const DtiRequest& q) {
    std::vector<std::string> out;
    // Each text has a name before "=", then a part up to ":", then the value. Searching the colon
    // only after the "=" keeps any colon inside the value.
    for (const std::string& u : q.UseTexts()) out.push_back(u.substr(u.find(':', u.find('=')) + 1));
    return out;
  };
  const auto staged = Sent("INSERT INTO tmp_stock_transferdetail(SpecID,bFit,GoodsID,GoodsCount,Remark) VALUES");
  ASSERT_EQ(staged.size(), 1u);
  std::vector<std::string> v = values(staged[0]);
  // Two lines with five columns each.
  ASSERT_EQ(v.size(), 10u);
  // Positions 3 and 8, the two counts, are left out of the comparison.
  EXPECT_EQ((std::vector<std::string>{v[0], v[1], v[2], v[4], v[5], v[6], v[7], v[9]}),
            (std::vector<std::string>{"24551", "0", "0", "O'Neil \\ 补货", "24556", "1", "24553", ""}));
  const auto order = Sent("insert into g_stock_transfer(TransferNO");
  ASSERT_EQ(order.size(), 1u);
  // The remark is among the bound values and must not be in the SQL text itself.
  EXPECT_EQ(order[0].sql.find("O'Neil"), std::string::npos);
  v = values(order[0]);
  ASSERT_EQ(v.size(), 6u);
  // The in warehouse comes before the out warehouse. The generated number at position 0 and the
  // value at 3 are not compared.
  EXPECT_EQ((std::vector<std::string>{v[1], v[2], v[4], v[5]}),
            (std::vector<std::string>{"24552", "24551", "门店 O'Neil", "0"}));
}

TEST_F(StockTransferEditor, ManyLinesAreStagedAHundredAStatement) {
  // 250 SKUs without a stock row: staged in full, then refused by the server check.
  std::string values;
  std::vector<json::value> rows;
  for (int i = 1; i <= 250; ++i) {
    // Consecutive ids that fall into the range TearDown deletes, each with a name of its own to
    // recognise it by.
    values += (i > 1 ? "," : "") + std::string("(") + std::to_string(9240000 + i) + ", 24551, 'T" +
              std::to_string(i) + "', '批量" + std::to_string(i) + "', 'QVT" + std::to_string(i) + "')";
    // A count of 0 keeps the shortage question away, which would otherwise stop the save before
    // anything is staged.
    rows.push_back(Pick(9240000 + i, L"0", L""));
  }
  Exec("INSERT INTO g_goods_goodsspec (SpecID, GoodsID, SpecCode, SpecName, SpecBarcode) VALUES " + values);
  PickStandIn(rows);
  Open([&](htmlayout::CCoolWindow* w) {
    Warehouses(w, kOut, kIn);
    Press(w, L"#btn_add_spec");
    EXPECT_EQ(Lines(w).size(), 250u);
    // All 250 lack a stock row, but one message is enough; it names the first.
    boxes_.ExpectMessageBox(win::IDOK).Text(L"指定仓库不存在该货品 \n 货品名称: 调拨开单演示衬衫 \n 规格: 批量1 \n 仓库: 调拨开单演示出仓");
    Press(w, L"#btn_ok");
    CloseThroughFrame(w);
  });
  std::vector<std::size_t> tuples;
  for (const DtiRequest& q : Sent("INSERT INTO tmp_stock_transferdetail(SpecID,bFit,GoodsID,GoodsCount,Remark) VALUES")) {
    // Every line binds five values, so a fifth of them is the number of lines in the statement:
    // 250 lines make 100, 100 and 50.
    tuples.push_back(q.uses.size() / 5);
    EXPECT_EQ(q.sql.find("批量"), std::string::npos);
  }
  EXPECT_EQ(tuples, (std::vector<std::size_t>{100, 100, 50}));
  EXPECT_EQ(NewOrders(), "0");
}

// Without its numbering row no order number can be made. The save ends with a message, stores
// neither order nor log, and keeps the line for another try.
TEST_F(StockTransferEditor, WithoutANumberNothingIsWritten) {
  Exec("DELETE FROM g_sys_noplan WHERE _FieldName='TransferNO'");
  Open([&](htmlayout::CCoolWindow* w) {
    Warehouses(w, kOut, kIn);
    ScanCode(w, kBlueSCode);
    boxes_.ExpectMessageBox(win::IDOK).Text(L"生成编号失败!");
    Press(w, L"#btn_ok");
    EXPECT_EQ(Lines(w).size(), 1u);
    CloseThroughFrame(w);
  });
  EXPECT_EQ(NewOrders(), "0");
  EXPECT_EQ(One("SELECT COUNT(*) FROM g_stock_transferlog WHERE RecID>" + lastLog_), "0");
}

// Opens the demo order, checks that everything is loaded as stored, then replaces one line and the
// reason. The pack line must come through the save unchanged.
TEST_F(StockTransferEditor, AnEditKeepsPackLinesAndLinesWithoutAStockRow) {
  std::vector<std::wstring> loaded;
  std::wstring title, button, reason, blueL;
  const int result = Edit(24551, [&](htmlayout::CCoolWindow* w) {
    loaded = LineTexts(w);
    blueL = Figures(Line(w, kBlueL));
    button = Find(w, L"#btn_ok").text();
    reason = Text(w, L"#edit_remark");
    EXPECT_EQ(GetCtrlInt(w, "#sel_warehouse_out", 0), kOut);
    EXPECT_EQ(GetCtrlInt(w, "#sel_warehouse_in", 0), kIn);
    // 蓝色L has no stock row in the out warehouse: the save would refuse it.
    Tick(Find(w, L"#spec_list"), {kBlueL});
    boxes_.ExpectMessageBox(win::IDYES).Text(L"确定从列表中删除?");
    Press(w, L"#btn_delete");
    ScanCode(w, kBlueMCode);
    SetCtrlText(w, "#edit_remark", L"改过的原因");
    // A saved edit closes the window itself, so the act ends without closing it; a new order
    // leaves the editor open instead.
    boxes_.ExpectMessageBox(win::IDOK).Text(L"保存成功!");
    Press(w, L"#btn_ok");
  });
  EXPECT_EQ(result, 1);
  EXPECT_EQ(loaded, (std::vector<std::wstring>{L"24551|0|0|2|旧单", L"24556|1|24553|1|", L"24553|0|0|1|"}));
  EXPECT_EQ(blueL, L"0|0|0|0|0");
  EXPECT_EQ(button, L"保存");
  EXPECT_EQ(reason, L"开单演示补货");
  // The removed 蓝色L is gone and the scanned 蓝色M comes last, in the order of the list.
  EXPECT_EQ(StoredLines("24551"), (std::vector<std::string>{"24551|0|0|2|旧单", "24556|1|24553|1|", "24552|0|0|1|"}));
  EXPECT_EQ(LogOf("24551"), (std::vector<std::string>{"修改调拨单"}));
  EXPECT_EQ(One("SELECT TheCause FROM g_stock_transfer WHERE TransferID=24551"), "改过的原因");
  EXPECT_EQ(NewOrders(), "0");
}

// The order is approved after it was loaded. The save must notice this, change nothing and log
// nothing; closing the editor then ends it with 2.
TEST_F(StockTransferEditor, AnOrderApprovedMeanwhileIsNotChanged) {
  const std::vector<std::string> before = StoredLines("24551");
  const int result = Edit(24551, [&](htmlayout::CCoolWindow* w) {
    Tick(Find(w, L"#spec_list"), {kBlueL});
    boxes_.ExpectMessageBox(win::IDYES).Text(L"确定从列表中删除?");
    Press(w, L"#btn_delete");
    // Another workstation approves the order.
    Exec("UPDATE g_stock_transfer SET Status=1 WHERE TransferID=24551");
    boxes_.ExpectMessageBox(win::IDOK).Text(L"调拨单状态不正确");
    Press(w, L"#btn_ok");
    CloseThroughFrame(w);
  });
  EXPECT_EQ(result, 2);
  EXPECT_EQ(StoredLines("24551"), before);
  EXPECT_TRUE(LogOf("24551").empty());
}

// The commit runs on the server and its answer never comes back: the save reads what
// it left and says so; the order is stored once.
TEST_F(StockTransferEditor, ASaveWhoseCommitReplyIsLostIsReadBackAndStoredOnce) {
  struct Case {
    int edit;
    const wchar_t* told;
  } cases[] = {{0, L"网络中断，已重新连接并核对：创建调拨成功"}, {24551, L"网络中断，已重新连接并核对：保存成功!"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.edit);
    // Taken anew in each round, so that the entry of the first round is not counted in the second.
    const std::string logBefore = One("SELECT IFNULL(MAX(RecID), 0) FROM g_stock_transferlog");
    int result = 0;
    std::size_t left = 99;
    {
      LostCommitSession lost(&s_);
      const auto act = [&](htmlayout::CCoolWindow* w) {
        if (c.edit) {
          Tick(Find(w, L"#spec_list"), {kBlueL});
          boxes_.ExpectMessageBox(win::IDYES).Text(L"确定从列表中删除?");
          Press(w, L"#btn_delete");
        } else {
          Warehouses(w, kOut, kIn);
        }
        ScanCode(w, kBlueMCode);
        boxes_.ExpectMessageBox(win::IDOK).Text(c.told);
        // Armed only now, so that the save's commit loses its reply and not an earlier one.
        lost.Arm();
        Press(w, L"#btn_ok");
        EXPECT_TRUE(lost.Dropped());
        left = Lines(w).size();
        // The edit has closed itself after its save, while the editor for new orders stays open.
        if (!c.edit) CloseThroughFrame(w);
      };
      result = c.edit ? Edit(c.edit, act) : Open(act);
    }
    const std::string id = c.edit ? std::to_string(c.edit) : LastOrder();
    // The new order comes first in the table of cases, so the count is 1 after the edit as well.
    EXPECT_EQ(NewOrders(), "1") << "the new order once, the edit none";
    if (c.edit) {
      EXPECT_EQ(result, 1);
    }
    if (!c.edit) {
      EXPECT_EQ(left, 0u);
    }
    EXPECT_EQ(One("SELECT COUNT(*) FROM g_stock_transferlog WHERE TransferID=" + id + " AND RecID>" + logBefore), "1");
    // A save repeated after the lost reply would leave this SKU in the order twice.
    EXPECT_EQ(One("SELECT COUNT(*) FROM g_stock_transferdetail WHERE TransferID=" + id + " AND SpecID=" +
                  std::to_string(kBlueM)),
              "1");
  }
}

// Two editors of one order: the second one opened saves first, on its own session; the
// first is refused, writes nothing and ends so that it is opened again.
TEST_F(StockTransferEditor, AnOrderSavedElsewhereMeanwhileIsNotOverwritten) {
  int first = 0, second = 0;
  first = Edit(24551, [&](htmlayout::CCoolWindow* w) {
    {
      LostCommitSession other(&s_);
      int id = 24551;
      // Nested in the act of the first editor, so that one has already loaded the order when this
      // one saves it.
      second = RunOver("StockTransferWindow", &id, [&](htmlayout::CCoolWindow* w2) {
        Tick(Find(w2, L"#spec_list"), {kBlueL});
        // The boxes are announced just before each press, in the order in which the two editors
        // show them.
        boxes_.ExpectMessageBox(win::IDYES).Text(L"确定从列表中删除?");
        Press(w2, L"#btn_delete");
        ScanCode(w2, kBlueMCode);
        boxes_.ExpectMessageBox(win::IDOK).Text(L"保存成功!");
        Press(w2, L"#btn_ok");
      });
    }
    Tick(Find(w, L"#spec_list"), {kBlueL});
    boxes_.ExpectMessageBox(win::IDYES).Text(L"确定从列表中删除?");
    Press(w, L"#btn_delete");
    boxes_.ExpectMessageBox(win::IDOK).Text(L"调拨单已经被系统或者其它人员修改，请重新打开后再修改！");
    Press(w, L"#btn_ok");
  });
  EXPECT_EQ(second, 1);
  EXPECT_EQ(first, 2);
  // These are the lines of the editor that saved. The first one only removed 蓝色L, so its version
  // would lack 蓝色M.
  EXPECT_EQ(StoredLines("24551"), (std::vector<std::string>{"24551|0|0|2|旧单", "24556|1|24553|1|", "24552|0|0|1|"}));
  EXPECT_EQ(LogOf("24551"), (std::vector<std::string>{"修改调拨单"}));
}

// The id is refused before any statement on the transfer tables is sent, and the window ends with
// 2 without an act.
TEST_F(StockTransferEditor, AnInvalidIdEndsTheEditAtOnce) {
  const std::size_t sent = Sent("g_stock_transfer").size();
  boxes_.ExpectMessageBox(win::IDOK).Text(L"无效的调拨单ID!");
  EXPECT_EQ(Edit(0, {}), 2);
  EXPECT_EQ(Sent("g_stock_transfer").size(), sent);
}

// Runs the proposals through the window with different settings, then without warehouses. Whatever
// was listed before is replaced by the proposals after a question.
TEST_F(StockTransferEditor, SmartTransferProposals) {
  struct Case {
    const char* name;
    std::vector<const wchar_t*> clicks;
    std::vector<std::pair<const char*, const wchar_t*>> typed;
    std::vector<std::wstring> lines;
  };
  // Second case: 蓝色S has 4 to send and 2 ordered in the in warehouse, so 6 is proposed. Last case:
  // the out warehouse keeps 3 and the in warehouse wants 4. 蓝色S can give 17-3, so it gets the full
  // 4; 蓝色M can give 5-3 and gets 2.
  const Case cases[] = {
      {"defaults", {}, {}, {L"24551|0|24551|0|", L"24552|0|24551|0|"}},
      {"to send and ordered, no stocking up", {L"#sndcount", L"#ordercount", L"#chk_noprepare"}, {},
       {L"24551|0|24551|6|", L"24552|0|24551|3|"}},
      // 蓝色S asks for 2.5 (half its alarm count 5): a whole 2 is proposed.
      {"half the alarm stock", {}, {{"#in_ratio", L"50"}}, {L"24551|0|24551|2|", L"24552|0|24551|0|"}},
      {"keep a fixed count", {L"#stockoutfixed", L"#chk_prepare_num"}, {{"#out_count", L"3"}, {"#in_count", L"4"}},
       {L"24551|0|24551|4|", L"24552|0|24551|2|"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::wstring> lines;
    Open([&](htmlayout::CCoolWindow* w) {
      Warehouses(w, kOut, kIn);
      // Pressed before the settings that the cases click and fill in.
      Press(w, L"#psw_right");
      for (const wchar_t* sel : c.clicks) Press(w, sel);
      for (const auto& [sel, text] : c.typed) SetCtrlText(w, sel, text);
      // Gives the list something to clear; 白色S must not be among the proposals.
      ScanCode(w, kWhiteSCode);
      boxes_.ExpectMessageBox(win::IDYES).Text(L"该操作将会清除列表中已有的数据,是否继续?");
      Press(w, L"#btn_auto_transfer");
      lines = LineTexts(w);
      // Sorted, so the comparison does not depend on the order of the proposals.
      std::sort(lines.begin(), lines.end());
      CloseThroughFrame(w);
    });
    EXPECT_EQ(lines, c.lines);
  }
  Open([&](htmlayout::CCoolWindow* w) {
    // With neither warehouse chosen, the two sides count as the same.
    boxes_.ExpectMessageBox(win::IDOK).Text(L"调出仓库和调入仓库相同，请重新选择");
    Press(w, L"#btn_auto_transfer");
    Choose(w, L"#sel_warehouse_in", kIn);
    Press(w, L"#btn_auto_transfer");  // no out warehouse: nothing offered
    EXPECT_TRUE(Lines(w).empty());
    CloseThroughFrame(w);
  });
}

// Tests the calculation alone, without window or database: the proposal is the smaller of what the
// in side needs and what the out side can spare, cut to whole pieces and never below 0.
TEST(SmartProposal, NeedAgainstOffer) {
  using stock_transfer::SmartCandidate;
  using stock_transfer::SmartSettings;
  // In the cases below, outMode 1 offers all that can be sold, 2 keeps a share of the alarm stock
  // and 3 keeps a fixed count. inMode 1 asks for a share of the alarm stock, 2 for a fixed count
  // and 3 for nothing beyond what is to send and ordered.
  const auto settings = [](int outMode, int outRatio, int outCount, bool snd, bool ord, int inMode, int inRatio,
                           int inCount) {
    SmartSettings s;
    s.outMode = outMode, s.outRatio = outRatio, s.outCount = outCount, s.inSndCount = snd, s.inOrderCount = ord;
    s.inMode = inMode, s.inRatio = inRatio, s.inCount = inCount;
    return s;
  };
  // canSell and alarm belong to the out warehouse, the other three to the in warehouse.
  const auto candidate = [](int canSell, int alarm, int snd, int ord, int inAlarm) {
    SmartCandidate c;
    c.canSell = decimal(canSell), c.alarm = decimal(alarm), c.inSndCount = decimal(snd),
    c.inOrderCount = decimal(ord), c.inAlarm = decimal(inAlarm);
    return c;
  };
  // Alarm stock on the out side: 8 does not exceed 10, so nothing is offered. 12 does, so half of
  // 10 is kept and 7 offered, less than the 9 wanted. On the in side, half of 5 is 2.5 and becomes
  // 2. An offer of -3 gives 0, not a negative proposal.
  struct Case {
    const char* name;
    SmartSettings s;
    SmartCandidate c;
    int quantity;
  } cases[] = {
      {"defaults ask nothing", settings(1, 0, 0, false, false, 1, 0, 0), candidate(10, 0, 4, 2, 5), 0},
      {"to send and ordered", settings(1, 0, 0, true, true, 3, 0, 0), candidate(10, 0, 4, 2, 0), 6},
      {"offer below the need", settings(1, 0, 0, true, true, 3, 0, 0), candidate(5, 0, 4, 2, 0), 5},
      {"fixed count leaves nothing", settings(3, 0, 3, false, false, 2, 0, 9), candidate(3, 0, 0, 0, 0), 0},
      {"alarm stock not exceeded", settings(2, 50, 0, false, false, 2, 0, 9), candidate(8, 10, 0, 0, 0), 0},
      {"alarm stock exceeded keeps its share", settings(2, 50, 0, false, false, 2, 0, 9), candidate(12, 10, 0, 0, 0), 7},
      {"half an alarm of 5", settings(1, 0, 0, false, false, 1, 50, 0), candidate(10, 0, 0, 0, 5), 2},
      {"negative offer", settings(1, 0, 0, false, false, 2, 0, 4), candidate(-3, 0, 0, 0, 0), 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(stock_transfer::SmartProposal(c.s, c.c), decimal(c.quantity));
  }
}

}  // namespace
}  // namespace qvtest

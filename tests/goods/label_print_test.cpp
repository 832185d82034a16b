// The SN label window, its search dialog, the barcode label window and its documents
// dialog on the private MariaDB with the demo rows 21401-21406 (goods QV21401), printed
// on the recording label engine: what is marked and logged after whole and broken
// runs, the sequence of one barcode run, the engine missing or refusing the printer,
// bound keywords, and the print list's sheet and document imports.
#include <gtest/gtest.h>
#include <soci/soci.h>

#include <fstream>

#include "app/common/error_list.h"
#include "db/decimal.h"
#include "goods/common/label_print_run.h"
#include "platform/win/printer.h"
#include "spec_list_fixture.h"
#include "support/recording_label_engine.h"

namespace in = htmlayout::input;
using htmlayout::dom::element;

namespace qvtest {
namespace {

// Added first in SetUp, so it is the printer a window uses when a test picks none. Cases that must
// prove a choice was honoured pick the other printer.
constexpr wchar_t kPrinter[] = L"标签打印机";
// The demo codes Restore leaves unprinted. 21406 is kept out because Restore sets it as printed,
// which makes it the code that blocks a run.
const std::vector<int> kFreeCodes = {21401, 21402, 21403, 21404, 21405};

class LabelPrint : public SpecListOnServer {
 protected:
  // The base SetUp comes first because Restore needs its session. Printers and label formats are
  // in place before a test opens a window.
  void SetUp() override {
    SpecListOnServer::SetUp();
    printers_.AddPrinter({kPrinter});
    printers_.AddPrinter({L"办公打印机"});
    // The service is installed process-wide and points at a member of this fixture, so the earlier
    // one is kept and must be put back before the fixture is destroyed.
    previousPrinters_ = win::SetPrinterService(&printers_);
    // Two formats, so that choosing value 2 in the barcode test shows up as "format 2" in the
    // engine's calls and differs from the first one.
    labels_.titles = {L"SN标签", L"条码标签"};
    Restore();
  }
  // Restore runs while the session is still usable, hence before the base TearDown.
  void TearDown() override {
    Restore();
    win::SetPrinterService(previousPrinters_);
    SpecListOnServer::TearDown();
  }
  // Runs before and after each test, and between the cases of a table, so a run that stopped
  // halfway leaves nothing for the next. The update covers six codes: 21406 becomes 1 and 21401 to
  // 21405 become 0.
  void Restore() {
    ExecuteWithValues(s_, "DROP TRIGGER IF EXISTS qv_test_snlog_refuse");
    ExecuteWithValues(s_, "DELETE FROM g_goods_snlog WHERE SNID BETWEEN 21401 AND 21405");
    ExecuteWithValues(s_, "UPDATE g_goods_sncode SET bPrint = IF(SNID = 21406, 1, 0) WHERE SNID BETWEEN 21401 AND 21406");
  }
  // Pumps after the click so that work the handler posted is done before the caller looks at the
  // window.
  static void Press(htmlayout::CCoolWindow* w, const wchar_t* selector) {
    EXPECT_TRUE(in::Click(Find(w, selector))) << qv::WideToUtf8(selector);
    qvview::Pump();
  }
  // Rows are returned by position because the barcode list can hold several lines with the same
  // rec_id, one per barcode of a SKU.
  static std::vector<element> Lines(htmlayout::CCoolWindow* w) {
    return Find(w, L"#goods_list").select_all(L":root > tr:not(.header)");
  }
  // The indicator starts as null, so a missing key and a NULL value both read as an empty string,
  // which the tests take as "no printer stored".
  std::string SavedPrinter(const char* key) {
    std::string k = key, v;
    soci::indicator ind = soci::i_null;
    LocalConfigSession() << "select value from config where key=?", soci::use(k), soci::into(v, ind);
    return ind == soci::i_ok ? v : "";
  }
  // Leaves out 21406, whose mark comes from Restore and says nothing about the run under test.
  std::vector<int> Marked() {
    return IntColumn("SELECT SNID FROM g_goods_sncode WHERE bPrint=1 AND SNID BETWEEN 21401 AND 21405 ORDER BY SNID");
  }
  // There is no DISTINCT here: a code logged twice appears twice, and the comparison with the
  // marked codes then fails.
  std::vector<int> Logged() {
    return IntColumn("SELECT SNID FROM g_goods_snlog WHERE LogDetail='打印SN码' AND OperatorID=1 "
                     "AND SNID BETWEEN 21401 AND 21405 ORDER BY SNID");
  }
  // The SN search dialog answers these ids.
  void SearchAnswers(const std::vector<int>& ids) {
    StandIns().Register("SNcodePrintFindWindow", 1, [ids](const StandInRun&, void* param) {
      auto* out = static_cast<std::vector<int>*>(param);
      out->insert(out->end(), ids.begin(), ids.end());
    });
  }
  // The SKU picker answers these SKUs.
  void SkuPickerAnswers(const std::vector<int>& ids) {
    StandIns().Register("GoodsSpecMultipleSelectWindow", 1, [ids](const StandInRun&, void* param) {
      auto* p = static_cast<SpecPickParams*>(param);
      p->SpecVector->assign(ids.begin(), ids.end());
    });
  }
  static std::wstring Cell(const element& row, const wchar_t* field) {
    const element cell = row.find_first(std::wstring(L"[field='") + field + L"']");
    return cell ? cell.text() : L"<none>";
  }
  // Reads the edit's value rather than its text, since the count is an input inside the row.
  static std::wstring Count(const element& row) {
    const element edit = row.find_first(L"[field='PrintCount']");
    return edit ? ValueToText(edit.get_value(), L"", false) : L"<none>";
  }
  static void SetCount(const element& row, const std::wstring& text) {
    row.find_first(L"[field='PrintCount']").set_value(json::value(text));
  }

  win::FakePrinterService printers_;
  // Borrowed from SetPrinterService and handed back in TearDown; not owned here.
  win::PrinterService* previousPrinters_ = nullptr;
  RecordingLabelEngine labels_;
};

// Marks and log rows must describe the same codes, whatever stopped the run. Each case resets the
// rows, prints through the window, then checks labels, marks, log and stored printer together.
TEST_F(LabelPrint, SnCodesThatPrintedAreMarkedAndLoggedOnce) {
  struct Case {
    const char* name;
    std::vector<int> codes;
    int failPrintAt;  // 1-based label of the run
    bool refuseLog;
    std::vector<const wchar_t*> boxes;  // after the question, when asked
    std::vector<int> marked;
    std::size_t labels;
    bool printerSaved;
  };
  // In the second case two labels came out before the failure, so those two are marked and the
  // printer is not stored. In the last, all five came out but the refused log row takes the marks
  // back with it, leaving none. One printed code among three stops the whole run before any label.
  const std::vector<Case> cases = {
      {"all five", kFreeCodes, 0, false, {L"处理完成！"}, kFreeCodes, 5, true},
      {"the third fails", kFreeCodes, 3, false, {L"第3行调用标签打印软件出错"}, {21401, 21402}, 2, false},
      {"one code printed before", {21401, 21406, 21402}, 0, false, {}, {}, 0, false},
      {"the log refused", kFreeCodes, 0, true, {L"保存SN码打印状态出错！"}, {}, 5, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Restore();
    // Without this the printer stored by the first case would still be there when a later case
    // expects none.
    LocalConfigSession() << "delete from config where key='goods_SNcodePrinter'";
    // The trigger refuses just the print entries of the demo codes, so the failure falls on the
    // log insert, after the labels have been printed.
    if (c.refuseLog)
      ExecuteWithValues(s_, "CREATE TRIGGER qv_test_snlog_refuse BEFORE INSERT ON g_goods_snlog FOR EACH ROW "
                            "BEGIN IF NEW.LogDetail = '打印SN码' AND NEW.SNID BETWEEN 21401 AND 21405 THEN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'refused'; "
                            "END IF; END");
    labels_.printed.clear();
    // The engine's call record is not cleared between cases, so the failing position is counted
    // from the prints already made. After five earlier prints, a failure at label 3 is set at 8; 0
    // turns the failure off.
    labels_.failPrintAtSet = c.failPrintAt ? static_cast<int>(labels_.Count(L"print")) + c.failPrintAt : 0;
    SearchAnswers(c.codes);
    window_ = "SNcodePrintWindow";
    Open([&](htmlayout::CCoolWindow* w) {
      Press(w, L"#btn_add_spec");
      // An ASSERT in this lambda leaves the lambda alone, so the checks after Open still run.
      ASSERT_EQ(Ids(Find(w, L"#goods_list")), c.codes);
      EXPECT_TRUE(in::ChooseOption(Find(w, L"#printer_list"), json::value(L"办公打印机")));
      // Both conditions are needed: the refused log also ends with no marks, yet it printed five
      // labels and so was asked the question first.
      if (c.marked.empty() && c.labels == 0) {
        boxes_.ExpectMessageBox(win::IDOK).Text(L"存在状态为已打印的SN码！").Caption(L"雀洛管理系统");
        EXPECT_EQ(Row(Find(w, L"#goods_list"), 21406).get_attribute(L"bPrint", L""), std::wstring(L"1"));
      } else {
        boxes_.ExpectMessageBox(win::IDYES).Text(L"确定打印SN码？");
      }
      for (const wchar_t* text : c.boxes) boxes_.ExpectMessageBox(win::IDOK).Text(text);
      Press(w, L"#btn_print");
    });
    // A box that was expected but did not appear stays pending, so this catches a run that ended
    // silently.
    EXPECT_EQ(boxes_.PendingSteps(), 0u);
    ExecuteWithValues(s_, "DROP TRIGGER IF EXISTS qv_test_snlog_refuse");
    EXPECT_EQ(Marked(), c.marked);
    EXPECT_EQ(Logged(), c.marked) << "one log row per marked code";
    ASSERT_EQ(labels_.printed.size(), c.labels);
    if (c.labels) {
      const auto& first = labels_.printed.front();
      EXPECT_EQ(first.printer, L"办公打印机");
      // Each code is its own label with one copy, unlike the barcode run, where the line's count
      // becomes the number of copies.
      EXPECT_EQ(first.copies, 1);
      ASSERT_GE(first.values.size(), 2u);
      EXPECT_EQ(first.values[0], (std::pair<std::wstring, std::wstring>(L"SN码", L"QVLB-21401-A")));
      EXPECT_EQ(first.values[1], (std::pair<std::wstring, std::wstring>(L"商家编码", L"QV21401-RD")));
    }
    EXPECT_EQ(SavedPrinter("goods_SNcodePrinter"), c.printerSaved ? "办公打印机" : "");
  }
}

TEST_F(LabelPrint, ACodeMarkedElsewhereMeanwhileIsToldAndLoggedOnce) {
  // Another workstation marks 21402 once the run has passed its check: the mark here
  // changes only the two others, and says so; every printed code gets its log row.
  SearchAnswers({21401, 21402, 21403});
  labels_.printed.clear();
  window_ = "SNcodePrintWindow";
  Open([&](htmlayout::CCoolWindow* w) {
    Press(w, L"#btn_add_spec");
    boxes_.ExpectMessageBox(win::IDYES).Text(L"确定打印SN码？").Before([this] {
      ExecuteWithValues(s_, "UPDATE g_goods_sncode SET bPrint=1 WHERE SNID=21402");
    });
    // The short mark is a notice and not a failure: the run goes on to its normal closing box, and
    // the marks and log rows are kept.
    boxes_.ExpectMessageBox(win::IDOK).Text(L"部分SN码已被其他用户打印");
    boxes_.ExpectMessageBox(win::IDOK).Text(L"处理完成！");
    Press(w, L"#btn_print");
  });
  EXPECT_EQ(labels_.printed.size(), 3u);
  EXPECT_EQ(Marked(), (std::vector<int>{21401, 21402, 21403}));
  EXPECT_EQ(Logged(), (std::vector<int>{21401, 21402, 21403}));
}

// One SKU with two barcodes gives two lines. The line with count 3 becomes a single print with
// three copies, and the line with count 0 reaches the engine not at all.
TEST_F(LabelPrint, OneBarcodeRunFollowsTheSequenceAndSkipsEmptyCounts) {
  SkuPickerAnswers({21401});
  window_ = "BarcodePrintWindow";
  std::size_t mark = 0;
  Open([&](htmlayout::CCoolWindow* w) {
    Press(w, L"#btn_add_spec");
    const std::vector<element> lines = Lines(w);
    ASSERT_EQ(lines.size(), 2u) << "one line per barcode row";
    EXPECT_EQ(Cell(lines[0], L"Barcode"), L"6921401000001");
    EXPECT_EQ(Cell(lines[1], L"Barcode"), L"6921401000011");
    SetCount(lines[0], L"3");
    SetCount(lines[1], L"0");
    EXPECT_TRUE(in::ChooseOption(Find(w, L"#print_template"), json::value(2)));
    // Taken after the format is chosen, so the engine calls made while the window opened and
    // filled its formats are cut from the compared sequence.
    mark = labels_.calls.size();
    boxes_.ExpectMessageBox(win::IDYES).Text(L"确定打印条码？").Caption(L"雀洛管理系统");
    Press(w, L"#btn_print");
  });
  std::vector<std::wstring> calls(labels_.calls.begin() + static_cast<long>(mark), labels_.calls.end());
  std::vector<std::wstring> shape;
  for (const std::wstring& call : calls)
    if (!call.starts_with(L"value ")) shape.push_back(call);
  // The order matters to the engine: the format is opened before its printer and copies are set,
  // and print comes last. The value calls are filtered out above and checked on their own below.
  EXPECT_EQ(shape, (std::vector<std::wstring>{L"attach", L"format 2", std::wstring(L"printer ") + kPrinter,
                                              L"no database", L"copies 3", L"print"}));
  ASSERT_EQ(labels_.printed.size(), 1u);
  const auto& set = labels_.printed[0];
  const std::vector<std::wstring> captions = {L"货品名", L"简称", L"图片", L"规格名", L"货品编号", L"规格码",
                                              L"商家编码", L"品牌", L"分类", L"箱规", L"重量", L"零售价",
                                              L"默认货位", L"库存", L"条码", L"打印个数", L"货品备注"};
  // An ASSERT, because the loop indexes the values by the captions' positions.
  ASSERT_EQ(set.values.size(), captions.size());
  std::map<std::wstring, std::wstring> named;
  for (std::size_t i = 0; i < captions.size(); ++i) {
    // Checks the captions' order too. It also makes the lookups below sound: reading a missing
    // name from the map would give an empty string, which the picture check would accept.
    EXPECT_EQ(set.values[i].first, captions[i]);
    named[set.values[i].first] = set.values[i].second;
  }
  EXPECT_EQ(named[L"货品名"], L"标签演示保温杯");
  EXPECT_EQ(named[L"商家编码"], L"QV21401-RD");
  EXPECT_EQ(named[L"条码"], L"6921401000001");
  EXPECT_EQ(named[L"打印个数"], L"3");
  EXPECT_EQ(named[L"图片"], L"");
  EXPECT_EQ(SavedPrinter("goods_BarcodePrinter"), qv::WideToUtf8(kPrinter)) << "the first printer, stored after the run";
}

TEST_F(LabelPrint, AMissingEngineOrARefusedPrinterPrintsNothing) {
  SkuPickerAnswers({21402});
  window_ = "BarcodePrintWindow";
  // Set before the window opens, because opening already asks the engine for its formats and must
  // cope with getting none.
  labels_.running = false;
  Open([&](htmlayout::CCoolWindow* w) {
    EXPECT_EQ(Find(w, L"#print_template").select_all(L"option").size(), 0u);
    Press(w, L"#btn_add_spec");
    SetCount(Lines(w).at(0), L"2");
    boxes_.ExpectMessageBox(win::IDOK).Text(L"请打开标签打印软件");
    Press(w, L"#btn_refresh_template");
    boxes_.ExpectMessageBox(win::IDOK).Text(L"请打开标签打印软件");
    Press(w, L"#btn_print");
    // Started now: printing first fills the formats and asks for one.
    labels_.running = true;
    boxes_.ExpectMessageBox(win::IDOK).Text(L"请设置打印模板");
    Press(w, L"#btn_print");
    // The refused print filled the list and left the first format selected, so the next click gets
    // past the format check and on to the printer.
    EXPECT_EQ(GetCtrlInt(w, "#print_template", 0), 1);
    // The engine now knows a different printer from the one the window has chosen, so it refuses
    // the setting.
    labels_.printers = {L"别的打印机"};
    boxes_.ExpectMessageBox(win::IDOK).Text(L"设置打印机出错");
    Press(w, L"#btn_print");
  });
  EXPECT_TRUE(labels_.printed.empty());
  EXPECT_EQ(labels_.Count(L"print"), 0);
  EXPECT_EQ(SavedPrinter("goods_BarcodePrinter"), "");

  // The engine is running but still has the wrong printer. The refusal is the one box expected
  // here, so the printer is tried before the user is asked to confirm.
  window_ = "SNcodePrintWindow";
  SearchAnswers({21401});
  Open([&](htmlayout::CCoolWindow* w) {
    Press(w, L"#btn_add_spec");
    boxes_.ExpectMessageBox(win::IDOK).Text(L"设置打印机出错");
    Press(w, L"#btn_print");
  });
  EXPECT_TRUE(Marked().empty());
  EXPECT_EQ(SavedPrinter("goods_SNcodePrinter"), "");
}

// Every search is checked twice: by the codes it finds and by the SQL sent, which must not contain
// the typed text.
TEST_F(LabelPrint, SnSearchBindsTheKeywordAndAnswersOnlyOnConfirm) {
  struct Case {
    int kind;
    std::wstring keyword;
    std::vector<int> found;  // of the demo codes 21401-21499
  };
  // Found codes are listed with the highest id first. The keyword with a quote would match
  // everything if it were pasted into the SQL; bound, it matches nothing.
  const std::vector<Case> cases = {
      {0, L"QV21401-BL", {21406, 21404, 21403}},
      {0, L"QV21401-RD' OR '1'='1", {}},
      {1, L"QVLB-21401", {21405, 21402, 21401}},
      {1, L"LB-21401", {}},                       // from the start only
      {1, L"QVLB-2140_-A", {21403, 21401}},       // a typed "_" stays a wildcard
      {1, L"QVLB\\", {}},                         // a backslash is itself
      {3, L"演示保温%", {21406, 21405, 21404, 21403, 21402, 21401}},
      {4, L"红'", {}},
  };
  // The 7 stands for a code the caller already had; it must survive both a confirmed and an empty
  // answer.
  std::vector<int> answer = {7};
  const int result = Run("SNcodePrintFindWindow", &answer, [&](htmlayout::CCoolWindow* w) {
    for (const Case& c : cases) {
      SCOPED_TRACE(qv::WideToUtf8(c.keyword));
      EXPECT_TRUE(in::ChooseOption(Find(w, L"#sel_type"), json::value(c.kind)));
      Type(w, L"#edt_keyword", c.keyword);
      const std::size_t before = SentCount("gsn.SNID");
      Press(w, L"#btn_search");
      const std::vector<DtiRequest> sent = Sent("gsn.SNID");
      // Proves that this search sent a statement of its own; otherwise back() would return the one
      // from the previous case.
      ASSERT_GT(sent.size(), before);
      EXPECT_EQ(sent.back().sql.find(qv::WideToUtf8(c.keyword)), std::string::npos) << sent.back().sql;
      std::vector<int> found;
      // Other demo data can match the same keyword, so the comparison is limited to this test's
      // range.
      for (int id : Ids(Find(w, L"#order_list")))
        if (id >= 21401 && id <= 21499) found.push_back(id);
      EXPECT_EQ(found, c.found);
    }
    // Nothing picked: the answer stays as it was.
    Type(w, L"#edt_keyword", L"QVLB-2140");
    EXPECT_TRUE(in::ChooseOption(Find(w, L"#sel_type"), json::value(1)));
    Press(w, L"#btn_search");
    // The menu takes over both ticked codes, and the double click then offers 21402 a second time.
    Tick(Find(w, L"#order_list"), {21405, 21402});
    Menu(w, Row(Find(w, L"#order_list"), 21402), L"#mnu_selsn");
    DoubleClick(Row(Find(w, L"#order_list"), 21402));
    EXPECT_EQ(Ids(Find(w, L"#spec_list")), (std::vector<int>{21405, 21402})) << "a code is picked once";
    Press(w, L"#btn_save");
  });
  EXPECT_EQ(result, 1);
  EXPECT_EQ(answer, (std::vector<int>{7, 21405, 21402}));

  std::vector<int> untouched = {7};
  // Saving with nothing picked ends with 2 instead of 1, so the caller can tell it from a
  // confirmed answer.
  EXPECT_EQ(Run("SNcodePrintFindWindow", &untouched, [&](htmlayout::CCoolWindow* w) { Press(w, L"#btn_save"); }), 2);
  EXPECT_EQ(untouched, std::vector<int>{7});
}

TEST_F(LabelPrint, DocumentsHandTheirLinesBackWithTheKindsQuantity) {
  struct Case {
    int kind;
    std::wstring number;
    std::vector<std::pair<int, int>> pairs;
  };
  // Each pair is a SKU and the quantity its document kind hands back.
  const std::vector<Case> cases = {
      {1, L"QVCG21401", {{21401, 12}, {21402, 3}}},
      {2, L"QVRK21401", {{21401, 4}, {21402, 2}}},
      {3, L"QVCK21401", {{21401, 1}, {21402, 6}}},
      {4, L"QVDH21401", {{21401, 5}, {21402, 1}}},  // arrived and not stocked in plus stocked in
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    // The entry for SKU 1 must be gone afterwards: this dialog replaces the caller's list, while
    // the SN search adds to it.
    std::vector<std::pair<int, decimal>> answer = {{1, decimal(1)}};
    OrderGoodsPickParams params{false, c.kind, &answer};
    const int result = Run("BarcodePrintFromOrderWindow", &params, [&](htmlayout::CCoolWindow* w) {
      // The number matches as typed, whole: a quote, "%" or "_" is that character.
      const std::wstring stem = c.number.substr(0, c.number.size() - 1);
      // The stem drops the last digit so that a wildcard would hit: QVCG2140_ used as a pattern
      // would match QVCG21401, and the empty result shows that it is not one.
      for (const std::wstring& typed : {c.number + L"' OR '1'='1", stem + L"%", stem + L"_"}) {
        SCOPED_TRACE(qv::WideToUtf8(typed));
        Type(w, L"#edt_keyword", typed);
        const std::size_t before = SentCount("");
        Press(w, L"#btn_search");
        EXPECT_TRUE(Ids(Find(w, L"#order_list")).empty());
        const std::vector<DtiRequest> all = Sent("");
        ASSERT_GT(all.size(), before);
        // Looks at each statement this search sent, not just the last, since a search may send
        // more than one.
        for (std::size_t i = before; i < all.size(); ++i)
          EXPECT_EQ(all[i].sql.find(qv::WideToUtf8(typed)), std::string::npos) << all[i].sql;
      }
      // Saving with no lines shows the box and keeps the dialog open, so the same window goes on
      // to the real number.
      boxes_.ExpectMessageBox(win::IDOK).Text(L"已选择的货品列表为空!");
      Press(w, L".btn_save");
      Type(w, L"#edt_keyword", c.number);
      Press(w, L"#btn_search");
      ASSERT_EQ(Ids(Find(w, L"#order_list")), std::vector<int>{21401});
      EXPECT_TRUE(in::Click(Row(Find(w, L"#order_list"), 21401)));
      qvview::Pump();
      EXPECT_EQ(Ids(Find(w, L"#spec_list")).size(), 2u);
      Press(w, L".btn_save");
    });
    EXPECT_EQ(result, 1);
    std::vector<std::pair<int, int>> got;
    for (const auto& [spec, count] : answer) got.emplace_back(spec, count.ToInt());
    EXPECT_EQ(got, c.pairs);
  }
}

TEST_F(LabelPrint, TheListTakesSheetsAndDocuments) {
  TempDir dir;
  const std::string sheet = (dir.path() / "codes.csv").string();
  // Covers five kinds of row: a plain count, a count that is no number, a SKU with two barcodes,
  // an unknown code and a count of 0. The "x" is read as 0 and is not reported; the unknown code
  // alone becomes an error row.
  std::ofstream(sheet) << "商家编码,打印个数\nQV21401-RD,2\nQV21401-BL,x\nQV21201-BK,1\nQV21401-NONE,4\nQV21201-WH,0\n";
  ImportFile(sheet);
  std::vector<std::wstring> errorRows;
  StandIns().Register("ErrorListWindow", 1, [&](const StandInRun&, void* param) {
    for (const std::wstring& r : static_cast<const CErrorList*>(param)->Rows) errorRows.push_back(r);
  });
  StandIns().Register("BarcodePrintFromOrderWindow", 1, [](const StandInRun&, void* param) {
    auto* p = static_cast<OrderGoodsPickParams*>(param);
    EXPECT_TRUE(p->bMulti);
    EXPECT_EQ(p->nnum, 4);
    // The negative quantity checks the lower bound: SKU 21402 must be listed with 0 and not with
    // -2.
    p->SpecVector->assign({{21401, decimal(5)}, {21402, decimal(-2)}});
  });
  window_ = "BarcodePrintWindow";
  Open([&](htmlayout::CCoolWindow* w) {
    Press(w, L"#btn_import");
    // The sheet's SKUs were read under the progress window, to the end of its bar;
    // it closes once messages flow and the list is usable again.
    if (htmlayout::CCoolWindow* p = FindOpenWindow("progress_window", false)) {
      EXPECT_EQ(Find(p, L"#title").text(), L"正在读取货品信息...");
      EXPECT_EQ(Find(p, L"#progress").get_value().get(-1), 100);
    } else {
      ADD_FAILURE() << "no progress window";
    }
    win::PumpUntilIdle();
    EXPECT_EQ(FindOpenWindow("progress_window", false), nullptr);
    EXPECT_TRUE(win::IsWindowEnabled(w->hwnd()));
    std::vector<std::pair<int, std::wstring>> lines;
    for (const element& row : Lines(w)) lines.emplace_back(row.get_attribute_int(L"rec_id", 0), Count(row));
    // Lines follow the SKU id and not the sheet's order, and a SKU's count goes to each of its
    // barcode lines, so 21401 shows 2 twice.
    EXPECT_EQ(lines, (std::vector<std::pair<int, std::wstring>>{
                         {21201, L"1"}, {21201, L"1"}, {21202, L"0"}, {21401, L"2"}, {21401, L"2"}, {21402, L"0"}}));
    // A document names a listed SKU and a new one.
    for (const element& row : Lines(w))
      if (row.get_attribute_int(L"rec_id", 0) != 21401) row.destroy();
    PickMenu(w, L"#btn_from_order", L"#btn_from_order li[fromorder=\"4\"]");
    lines.clear();
    for (const element& row : Lines(w)) lines.emplace_back(row.get_attribute_int(L"rec_id", 0), Count(row));
    // The document's 5 replaces the count on the first line of 21401 instead of adding to it,
    // which would give 7. The second barcode line keeps its 2.
    EXPECT_EQ(lines, (std::vector<std::pair<int, std::wstring>>{{21401, L"5"}, {21401, L"2"}, {21402, L"0"}}));
    // Warehouse 1 fills the positions and stock of every SKU line.
    EXPECT_TRUE(in::ChooseOption(Find(w, L"#warehouse_list"), json::value(1)));
    qvview::Pump();
    // Index 1 is the second barcode line of 21401, which shows that the warehouse fills repeated
    // SKUs and not just their first line.
    EXPECT_EQ(Cell(Lines(w)[1], L"PositionsName"), L"标签-A01");
    EXPECT_EQ(Cell(Lines(w)[1], L"Stock"), L"12.00");
    EXPECT_EQ(Cell(Lines(w)[2], L"Stock"), L"5.00");
  });
  ASSERT_EQ(errorRows.size(), 1u);
  EXPECT_NE(errorRows[0].find(L"QV21401-NONE"), std::wstring::npos);
  EXPECT_NE(errorRows[0].find(L"未找到该商家编码对应的单品"), std::wstring::npos);
}

// The bar after each SKU of a sheet: the last reaches 100, a lone one shows 0.
TEST(LabelSheetProgress, TheLastEntryReachesTheEnd) {
  // The values fit 100 * index / (entries - 1), rounded down: the third of four gives 200 / 3 =
  // 66. A lone entry would make that divisor 0, hence its own case.
  struct Case {
    std::size_t entries;
    std::vector<int> bar;
  } cases[] = {{1, {0}}, {2, {0, 100}}, {3, {0, 50, 100}}, {4, {0, 33, 66, 100}}};
  for (const Case& c : cases) {
    std::vector<int> bar;
    for (std::size_t i = 0; i < c.entries; ++i) bar.push_back(goods_labels::SheetReadPercent(static_cast<int>(i), c.entries));
    EXPECT_EQ(bar, c.bar) << c.entries << " entries";
  }
}

// A typed or imported count: the integer it starts with; one beyond the int range is
// held at the range's end, never wrapped to some other number of labels.
TEST(LabelCount, LeadingIntegerHeldToTheIntRange) {
  // 4294967297 is 2^32 + 1, which would wrap to 1 and print a single label without complaint. The
  // smallest int is written as a subtraction because 2147483648 does not fit an int literal.
  const struct {
    const wchar_t* text;
    int count;
  } cases[] = {{L"3", 3},
               {L"  12份", 12},
               {L"", 0},
               {L"abc", 0},
               {L"-4", -4},
               {L"+7", 7},
               {L"2147483647", 2147483647},
               {L"2147483648", 2147483647},
               {L"4294967297", 2147483647},
               {L"99999999999999999999999", 2147483647},
               {L"-2147483649", -2147483647 - 1}};
  for (const auto& c : cases) EXPECT_EQ(goods_labels::LabelCountOf(c.text), c.count) << qv::WideToUtf8(c.text);
}

TEST_F(LabelPrint, AnSnSheetReplacesTheListWithItsKnownCodesOnce) {
  TempDir dir;
  const std::string codes = (dir.path() / "codes.csv").string();
  // Row one lists 21401, row two names the same code under the wrong SKU and is refused, row three
  // repeats row one, and row four lists 21406, which is already printed.
  std::ofstream(codes) << "商家编码,SN码\nQV21401-RD,QVLB-21401-A\nQV21401-BL,QVLB-21401-A\nQV21401-RD,QVLB-21401-A\n"
                          "QV21401-BL,QVLB-21402-C\n";
  const std::string unknown = (dir.path() / "unknown.csv").string();
  std::ofstream(unknown) << "商家编码,SN码\nQV21401-RD,QVLB-NONE\n";
  std::vector<std::wstring> errorRows;
  StandIns().Register("ErrorListWindow", 1, [&](const StandInRun&, void* param) {
    for (const std::wstring& r : static_cast<const CErrorList*>(param)->Rows) errorRows.push_back(r);
  });
  window_ = "SNcodePrintWindow";
  Open([&](htmlayout::CCoolWindow* w) {
    ImportFile(codes);
    Press(w, L"#btn_import");
    // The code under another SKU's merchant code is refused; a code named twice is one
    // row; a printed code is listed pale red and refuses the next print.
    EXPECT_EQ(Ids(Find(w, L"#goods_list")), (std::vector<int>{21401, 21406}));
    const element printed = Row(Find(w, L"#goods_list"), 21406);
    EXPECT_EQ(printed.get_attribute(L"bPrint", L""), std::wstring(L"1"));
    EXPECT_EQ(printed.get_style_attribute(L"background-color").empty(), false);
    ASSERT_EQ(errorRows.size(), 1u);
    EXPECT_EQ(errorRows[0], L"QV21401-BL***QVLB-21401-A***未找到该编码对应的SN码信息");
    // No question is expected: a printed code stops the run before the user is asked.
    boxes_.ExpectMessageBox(win::IDOK).Text(L"存在状态为已打印的SN码！");
    Press(w, L"#btn_print");
    // A sheet whose every row is refused still empties the list.
    ImportFile(unknown);
    Press(w, L"#btn_import");
    EXPECT_TRUE(Ids(Find(w, L"#goods_list")).empty());
    // A cancelled import leaves the list alone.
    ImportFile(codes);
    Press(w, L"#btn_import");
    CancelImport();
    Press(w, L"#btn_import");
    EXPECT_EQ(Ids(Find(w, L"#goods_list")).size(), 2u);
  });
  // The rows add up over the whole test: one from each of the two reads of the first sheet and one
  // from the unknown sheet. The cancelled import adds none.
  EXPECT_EQ(errorRows.size(), 3u) << "one refused row per import that read its sheet";
  EXPECT_TRUE(labels_.printed.empty());
}

}  // namespace
}  // namespace qvtest

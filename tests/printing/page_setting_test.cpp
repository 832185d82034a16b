// The paper dialogs: the designers' paper size with every printer's offsets, and the
// summary-bill / sales-receipt paper kept in the workstation's configuration.
#include <string>
#include <vector>

#include "app/core/gui_task.h"
#include "app/elements/element_helpers.h"
#include "app/registry/window_registry.h"
#include "platform/htmlayout/input.h"
#include "printing/waybill_page_setting/bill_page_setting_window.h"
#include "services/bill_printer/bill_printer.h"
#include "support/win_responder.h"
#include "tests/printing/printer_config_fixture.h"

namespace in = htmlayout::input;
using htmlayout::dom::element;

namespace qvtest {
namespace {

// Drives the two paper dialogs as real modal windows over the local config table, and checks what
// they show, return and write. A test queues a GUI task and then enters the modal run; the task
// finds the open window, edits its fields and clicks, and the run's result arrives once the window
// is closed. LogWrites and FailWrites put triggers on the config table, so a test can read back
// the exact inserts or make each of them fail. Message boxes are scripted before the dialog opens,
// because the click that raises them happens inside the modal run.
class PageSettingTest : public PrinterConfigTest {
 protected:
  // Runs BillPageSetting for the company; `act` drives the open dialog.
  int RunBillPageSetting(int logisticId, decimal& width, decimal& height,
                         std::function<void(htmlayout::CCoolWindow*)> act) {
    int kind = 7;
    PaperSettingRequest request{logisticId, width, height, kind};
    // Queued before the modal call, which does not return until the dialog closes. The task may
    // capture locals by reference for the same reason: they outlive the run. A size saved in the
    // dialog comes back through width and height.
    PostGuiTask([&] { act(FirstOpenWindow()); });
    return RunWindowModalByName("BillPageSetting", nullptr, &request, nullptr);
  }
  // Gives one row per printer, with the default printer at index 0 and the named printers after
  // it. The result is empty when the printer service has none.
  static std::vector<element> Rows(htmlayout::CCoolWindow* w) {
    return Find(w, L"#offset_list table").select_all(L"tr");
  }
  // Only inserts made after this call are recorded, so tests seed their settings first. Calling it
  // twice on one database fails at the create table unless the log table has been dropped.
  static void LogWrites() {
    LocalConfigSession() << "create table log(k text, v text)";
    LocalConfigSession() << "create trigger log_insert after insert on config "
                            "begin insert into log values(new.key, new.value); end";
  }
  // Rowids grow with each insert, so the pairs come back in the order the dialog wrote them and a
  // test can compare the whole sequence.
  static std::vector<std::pair<std::string, std::string>> Writes() {
    std::vector<std::pair<std::string, std::string>> out;
    soci::rowset<soci::row> rows = (LocalConfigSession().prepare << "select k, v from log order by rowid");
    for (const soci::row& r : rows) out.emplace_back(r.get<std::string>(0), r.get<std::string>(1));
    return out;
  }
  // The abort undoes the insert and reaches the caller as a database error carrying this text,
  // which lets a test look for it in the dialog's message.
  static void FailWrites() {
    LocalConfigSession() << "create trigger fail_insert before insert on config "
                            "begin select raise(abort, 'disk I/O error'); end";
  }
};

TEST_F(PageSettingTest, ShowsSizeAndEachPrintersOffsetsAndSavesWaybillOffsetsAsTyped) {
  // The first argument picks the side: true is the left offset, false the top one.
  Put(WaybillMarginKey(true, 12, L"Zebra"), "2.25");
  Put(WaybillMarginKey(false, 12, L"Zebra"), "-1");
  Put(SendBillMarginKey(true, L"HP 激光"), "9");  // another bill kind's: not shown here
  Put(WaybillMarginKey(true, 12, L"Gone"), "4");   // a removed printer keeps its offsets
  LogWrites();
  decimal width("100.5"), height(80);
  std::vector<std::wstring> shown;
  const int result = RunBillPageSetting(12, width, height, [&](htmlayout::CCoolWindow* w) {
    shown.push_back(GetCtrlText(w, "#page_width") + L"x" + GetCtrlText(w, "#page_height"));
    for (const element& row : Rows(w))
      shown.push_back(row.child(0).text() + L" " + GetCtrlText(row, ".page_margin_left") + L" " +
                      GetCtrlText(row, ".page_margin_top"));
    // Row 1 is the first named printer; row 0 belongs to the default one.
    element hp = Rows(w).at(1);
    SetCtrlText(hp, ".page_margin_left", L"1.5");
    SetCtrlText(hp, ".page_margin_top", L"-0.5");
    SetCtrlText(w, "#page_width", L"76.2");
    in::Click(Find(w, L"#btn_save"));
  });
  ASSERT_EQ(result, 1);
  // The size comes first, then the printers in table order. A printer without stored offsets shows
  // 0 on both sides.
  EXPECT_EQ(shown, (std::vector<std::wstring>{L"100.5x80", L"默认打印机 0 0", L"HP 激光 0 0", L"Zebra 2.25 -1"}));
  EXPECT_EQ(width, decimal("76.2"));
  EXPECT_EQ(height, decimal(80));
  // These two keys are spelled out instead of built with WaybillMarginKey, so a change to the
  // stored key format would be noticed.
  const std::string hp = PrinterDigest(L"HP 激光");
  EXPECT_EQ(Get("print-margin-left-12-" + hp), "1.5");
  EXPECT_EQ(Get("print-margin-top-12-" + hp), "-0.5");
  EXPECT_EQ(Get(WaybillMarginKey(false, 12, L"Zebra")), "-1");
  EXPECT_EQ(Get(WaybillMarginKey(true, 12, L"Gone")), "4");
  // Three listed printers with two offsets each make six inserts: the untouched rows are written
  // too, the removed printer is not.
  EXPECT_EQ(Writes().size(), 6u);
  PrintOffsets o;
  ASSERT_TRUE(GetWaybillPrintMargins(12, L"HP 激光", &o));
  // The print side gets hundredths of the typed numbers: 1.5 becomes 150 and -0.5 becomes -50.
  EXPECT_EQ(std::pair(o.left, o.top), std::pair(150, -50));
}

TEST_F(PageSettingTest, BillsOtherThanWaybillsWriteTheSendBillKeysOfEveryPrinter) {
  LogWrites();
  decimal width(210), height(297);
  // Logistic id 0 selects the send-bill keys, where the test above used company 12.
  ASSERT_EQ(RunBillPageSetting(0, width, height, [&](htmlayout::CCoolWindow* w) {
              SetCtrlText(Rows(w).at(0), ".page_margin_left", L"3");
              in::Click(Find(w, L"#btn_save"));
            }),
            1);
  std::vector<std::pair<std::string, std::string>> expected;
  // Expected order is printer by printer, left before top. The std::wstring in the comparison
  // makes it compare text; two bare pointers would compare addresses.
  for (const wchar_t* p : {L"默认打印机", L"HP 激光", L"Zebra"}) {
    expected.emplace_back(SendBillMarginKey(true, p), p == std::wstring(L"默认打印机") ? "3" : "0");
    expected.emplace_back(SendBillMarginKey(false, p), "0");
  }
  EXPECT_EQ(Writes(), expected);
}

TEST_F(PageSettingTest, WithoutPrintersTheTableIsEmptyAndTheSizeStillReturns) {
  win::FakePrinterService none;
  win::PrinterService* mine = win::SetPrinterService(&none);
  decimal width(50), height(30);
  // Starts at a value the table cannot give, so the check for 0 also proves that the task ran.
  size_t rows = 99;
  const int result = RunBillPageSetting(3, width, height, [&](htmlayout::CCoolWindow* w) {
    rows = Rows(w).size();
    SetCtrlText(w, "#page_height", L"40");
    in::Click(Find(w, L"#btn_save"));
  });
  // The fake is a local of this test, so the former service has to be back before it goes out of
  // scope.
  win::SetPrinterService(mine);
  EXPECT_EQ(result, 1);
  EXPECT_EQ(rows, 0u);
  EXPECT_EQ(height, decimal(40));
}

TEST_F(PageSettingTest, InvalidInputsAreRefusedWithTheirTipAndFocus) {
  // Each case spoils one field and leaves the others valid. A null focused stands for the left
  // offset of the first row, which is found by its class within the row.
  struct Case {
    const wchar_t* width;
    const wchar_t* height;
    const wchar_t* left;
    const wchar_t* tip;
    const wchar_t* focused;
  } cases[] = {
      {L"0", L"10", L"1", L"宽度无效", L"#page_width"},
      {L"", L"10", L"1", L"宽度无效", L"#page_width"},
      {L"10", L"abc", L"1", L"高度无效", L"#page_height"},
      {L"10", L"10", L"1-", L"左偏移无效", nullptr},
  };
  LogWrites();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::wstring(c.tip) + L" " + c.width + L" " + c.height + L" " + c.left);
    ScriptedResponder boxes;
    boxes.ExpectMessageBox(win::IDOK).Text(c.tip).Caption(L"雀洛管理系统");
    decimal width(100), height(100);
    bool open = false, focused = false;
    const int result = RunBillPageSetting(12, width, height, [&](htmlayout::CCoolWindow* w) {
      SetCtrlText(w, "#page_width", c.width);
      SetCtrlText(w, "#page_height", c.height);
      element first = Rows(w).at(0);
      SetCtrlText(first, ".page_margin_left", c.left);
      in::Click(Find(w, L"#btn_save"));
      // Read straight after the click: the message box has been answered by then, and the refused
      // save must have left the window up.
      open = FirstOpenWindow() == w;
      element target = c.focused ? Find(w, c.focused) : first.find_first(L".page_margin_left");
      focused = target.get_state(htmlayout::STATE_FOCUS);
      // A refused save does not end the modal run, so the task has to close the window itself or
      // the call would never return.
      win::PostMessageW(w->hwnd(), win::WM_CLOSE, 0, 0);
    });
    EXPECT_NE(result, 1);
    EXPECT_TRUE(open);
    EXPECT_TRUE(focused);
    EXPECT_EQ(width, decimal(100));
    EXPECT_EQ(boxes.PendingSteps(), 0u);
  }
  EXPECT_TRUE(Writes().empty());
}

TEST_F(PageSettingTest, AFailedWriteSaysSoAndKeepsTheDialogOpen) {
  FailWrites();
  ScriptedResponder boxes;
  // No text is given here because the message joins a fixed start with the database's own error;
  // both parts are checked after the run.
  boxes.ExpectMessageBox(win::IDOK);
  decimal width(100), height(100);
  bool open = false;
  const int result = RunBillPageSetting(0, width, height, [&](htmlayout::CCoolWindow* w) {
    SetCtrlText(w, "#page_width", L"60");
    in::Click(Find(w, L"#btn_save"));
    open = FirstOpenWindow() == w;
    win::PostMessageW(w->hwnd(), win::WM_CLOSE, 0, 0);
  });
  EXPECT_NE(result, 1);
  EXPECT_TRUE(open);
  ASSERT_EQ(boxes.Boxes().size(), 1u);
  // rfind with position 0 tests only the beginning of the text, so this is a starts-with check.
  EXPECT_EQ(boxes.Boxes()[0].text.rfind(L"保存失败", 0), 0u) << boxes.Boxes()[0].text;
  EXPECT_NE(boxes.Boxes()[0].text.find(L"disk I/O error"), std::wstring::npos);
  EXPECT_EQ(width, decimal(100));  // the caller's size is not half-saved
}

// ---- page_setting ----

TEST_F(PageSettingTest, PageSettingReadsAndWritesTheKeysOfItsKind) {
  struct Case {
    int kind;
    const wchar_t* caption;
    const char* prefix;  // null: no keys
  } cases[] = {
      {2, L"汇总单纸张设置", "collectbill_"},
      {3, L"小票纸张设置", "salesbill_"},
      {5, L"小票纸张设置", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    // The kinds share one database, so each pass starts afresh. The trigger belongs to config and
    // survives the drop of log; left in place, it would make the next Put insert into a missing
    // table.
    LocalConfigSession() << "delete from config";
    LocalConfigSession() << "drop table if exists log";
    LocalConfigSession() << "drop trigger if exists log_insert";
    // Only the width is stored, which shows the defaults of the rest: an empty height and offsets
    // of 0.
    if (c.prefix) Put(std::string(c.prefix) + "width", "80");
    LogWrites();
    std::wstring caption, shown;
    PostGuiTask([&] {
      htmlayout::CCoolWindow* w = FirstOpenWindow();
      caption = Find(w, L".sys_title").text();
      for (const char* f : {"#page_width", "#page_height", "#page_margin_left", "#page_margin_top"})
        shown += GetCtrlText(w, f) + L"|";
      SetCtrlText(w, "#page_width", L"58");
      SetCtrlText(w, "#page_height", L"100.5");
      SetCtrlText(w, "#page_margin_top", L"-1.5");
      in::Click(Find(w, L"#btn_ok"));
    });
    int kind = c.kind;
    EXPECT_EQ(RunWindowModalByName("page_setting", nullptr, &kind, nullptr), 1);
    EXPECT_EQ(caption, c.caption);
    EXPECT_EQ(shown, c.prefix ? L"80||0|0|" : L"||0|0|");
    // Kind 5 has a caption and still closes with 1, but it neither reads nor writes a setting.
    if (!c.prefix) {
      EXPECT_TRUE(Writes().empty());
      continue;
    }
    const std::string p = c.prefix;
    // All four values are written in this order, including the left offset nobody touched, as "0".
    EXPECT_EQ(Writes(), (std::vector<std::pair<std::string, std::string>>{
                            {p + "width", "58"}, {p + "height", "100.5"}, {p + "offset_left", "0"},
                            {p + "offset_top", "-1.5"}}));
  }
}

TEST_F(PageSettingTest, PageSettingRefusesBadInputAndKeepsOpenOnAFailedWrite) {
  FailWrites();
  ScriptedResponder boxes;
  // The boxes are answered in this order: the refused offset first, then the failed write after
  // the offset is corrected in the same open dialog.
  boxes.ExpectMessageBox(win::IDOK).Text(L"上偏移无效");
  boxes.ExpectMessageBox(win::IDOK);
  bool openAfterTip = false, openAfterFailure = false;
  PostGuiTask([&] {
    htmlayout::CCoolWindow* w = FirstOpenWindow();
    SetCtrlText(w, "#page_width", L"58");
    SetCtrlText(w, "#page_height", L"0");  // 0 is a valid size here
    SetCtrlText(w, "#page_margin_top", L"x");
    in::Click(Find(w, L"#btn_ok"));
    openAfterTip = FirstOpenWindow() == w;
    SetCtrlText(w, "#page_margin_top", L"1");
    in::Click(Find(w, L"#btn_ok"));
    openAfterFailure = FirstOpenWindow() == w;
    win::PostMessageW(w->hwnd(), win::WM_CLOSE, 0, 0);
  });
  int kind = 2;
  EXPECT_NE(RunWindowModalByName("page_setting", nullptr, &kind, nullptr), 1);
  EXPECT_TRUE(openAfterTip);
  EXPECT_TRUE(openAfterFailure);
  ASSERT_EQ(boxes.Boxes().size(), 2u);
  EXPECT_EQ(boxes.Boxes()[1].text.rfind(L"保存失败", 0), 0u);
}

}  // namespace
}  // namespace qvtest

// The futures code label desk on the private MariaDB with the demo codes, printing
// through the recording label engine: codes picked in the real picker fill twenty
// cells each, a row set to 0 labels is neither printed nor marked, and the printed
// codes move to 待验货 with their log line. Rows changed here are put back.
#include <gtest/gtest.h>
#include <soci/soci.h>

#include <string>
#include <vector>

#include "goods/picker_fixture.h"
#include "platform/win/printer.h"
#include "support/recording_label_engine.h"

namespace in = htmlayout::input;
using htmlayout::dom::element;

namespace qvtest {
namespace {

// Runs the label desk window against a real database while the printer service and the label
// engine are fakes, so the test can read back what would have gone to paper. The fixture installs
// the printers after the base set-up; the test then drives the window by clicks and pumps the
// message queue before it reads a result. Cells are checked while the window runs, the recorded
// labels, database rows and remembered printer after it.
constexpr wchar_t kUcodeLabelPrinter[] = L"唯一码标签机";

class TradeQhUcodePrintOnServer : public PickerOnServer {
 protected:
  void SetUp() override {
    PickerOnServer::SetUp();
    // A fatal failure in the base set-up only returns from that function, so without this test the
    // rest would run on a half-built fixture.
    if (HasFatalFailure()) return;
    printers_.AddPrinter({kUcodeLabelPrinter});
    // The replaced service is remembered and set again in TearDown, because printers_ dies with
    // the fixture and must not stay installed.
    previous_ = win::SetPrinterService(&printers_);
    labels_.titles = {L"唯一码标签"};
  }
  void TearDown() override {
    win::SetPrinterService(previous_);
    // Both statements go through the base fixture's s_, so they run before its TearDown. The
    // prefix resets every demo code, whichever ones were picked.
    s_ << "UPDATE g_goods_ucode SET Status=1 WHERE Ucode LIKE 'UC78002-%'";
    s_ << "DELETE FROM g_goods_ucode_log WHERE Ucode LIKE 'UC78002-%'";
    PickerOnServer::TearDown();
  }
  static std::vector<element> Rows(htmlayout::CCoolWindow* w) {
    return Find(w, L"#ucode_list").select_all(L":root > tr[data-Ucode]");
  }

  win::FakePrinterService printers_;
  win::PrinterService* previous_ = nullptr;
  RecordingLabelEngine labels_;
};

TEST_F(TradeQhUcodePrintOnServer, PickedCodesPrintWithEveryCellAndOnlyCountedRowsAreMarked) {
  Run("TradeQhUcodePrintWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    EXPECT_EQ(GetCtrlText(w, "#printer_list"), kUcodeLabelPrinter);
    EXPECT_EQ(GetCtrlInt(w, "#print_template", 0), 1);
    // The picker's steps are handed over before the click on #add_ucode that brings it up; later
    // there would be nothing to drive it.
    InActiveDialog("TradeQhAddUcode", [&](htmlayout::CCoolWindow* d) {
      EXPECT_TRUE(in::ChooseOption(Find(d, L"#sel_search_type"), json::value(2)));
      Type(d, L"#edit_keyword", L"QH78002");
      in::Click(Find(d, L"#btn_search"));
      qvview::Pump();
      const std::vector<element> found = Find(d, L"#ucode_list").select_all(L":root > tr[data-UCode]");
      ASSERT_EQ(found.size(), 10u);
      in::Click(found[0]);
      // The plain click selects the first row and the Ctrl clicks add rows 1 and 2, which gives
      // the three codes expected in #select_list.
      for (std::size_t i = 1; i < 3; ++i) in::Click(found[i], htmlayout::CONTROL_KEY_PRESSED);
      qvview::Pump();
      Menu(d, found[2], L"#mnu_add");
      EXPECT_EQ(Find(d, L"#select_list").select_all(L":root > tr[Ucode]").size(), 3u);
      in::Click(Find(d, L"#btn_save"));
      qvview::Pump();
    });
    in::Click(Find(w, L"#add_ucode"));
    qvview::Pump();
    std::vector<element> rows = Rows(w);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].children_count(), 20u);
    EXPECT_EQ(rows[0].find_first(L"[field=SellSkuCount]").text(), L"10");
    EXPECT_EQ(rows[0].find_first(L"[field=Brand]").text(), L"期货潮牌童装");
    EXPECT_EQ(rows[0].find_first(L"[field=TradeTime]").text(), L"2026-12-18 10:02:00");
    // The second code gets no label.
    ASSERT_TRUE(in::SetEditValue(rows[1].find_first(L"[field=PrintCount] input"), L"0"));
    // Both answers are queued before the click, since the boxes appear while it is being handled.
    boxes_.ExpectMessageBox(win::IDYES).Text(L"确定打印唯一码？");
    boxes_.ExpectMessageBox(win::IDOK).Text(L"打印完成");
    in::Click(Find(w, L"#btn_print"));
    qvview::Pump();
  });
  // Three codes less the one set to 0 leave two labels. The assertion also guards the indexing of
  // printed[0].
  ASSERT_EQ(labels_.printed.size(), 2u);
  EXPECT_EQ(labels_.printed[0].printer, kUcodeLabelPrinter);
  const auto& values = labels_.printed[0].values;
  ASSERT_EQ(values.size(), 20u);
  EXPECT_EQ(values[0].first, L"唯一码");
  EXPECT_EQ(values[1], std::make_pair(std::wstring(L"订单编号"), std::wstring(L"QH78002")));
  EXPECT_EQ(values[4], std::make_pair(std::wstring(L"交易时间"), std::wstring(L"2026-12-18 10:02:00")));
  EXPECT_EQ(values[19], std::make_pair(std::wstring(L"打印个数"), std::wstring(L"1")));
  // A code is listed when it is marked or logged, so a stray log line on an unmarked code shows up
  // too. COUNT(l.Ucode) skips the NULL of the left join: marked without a log would end in :2:0.
  const std::vector<std::string> marked = Column(
      "SELECT CONCAT(u.Ucode, ':', u.Status, ':', COUNT(l.Ucode)) FROM g_goods_ucode u LEFT JOIN g_goods_ucode_log l "
      "ON l.Ucode=u.Ucode WHERE u.Ucode LIKE 'UC78002-%' AND (u.Status=2 OR l.Ucode IS NOT NULL) GROUP BY u.Ucode, "
      "u.Status ORDER BY u.Ucode");
  EXPECT_EQ(marked.size(), 2u);
  // The last four characters are status and log count: status 2 with exactly one line.
  for (const std::string& m : marked) EXPECT_EQ(m.substr(m.size() - 4), ":2:1") << m;
  std::string printer;
  // Without an indicator soci throws when the fetched value is NULL.
  soci::indicator ind = soci::i_null;
  LocalConfigSession() << "select value from config where key='goods_UcodePrinter'", soci::into(printer, ind);
  EXPECT_EQ(qv::Utf8ToWide(printer), kUcodeLabelPrinter);
}

}  // namespace
}  // namespace qvtest

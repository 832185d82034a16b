// SN labels end to end on the private MariaDB with the demo codes 21401-21406, logged
// in as admin: codes found and picked in the search dialog, printed on the recording
// label engine, and read back as printed with one log row each.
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

// Takes two SN codes from the search dialog into the print window, prints them on a fake printer
// and checks both the recorded labels and the tables. The script for the search dialog is handed
// over before the button that opens it is pressed, and the message box answers are likewise queued
// before each print. Reset runs before and after the test, so the print flags and log rows always
// start from the same state.
class SnLabelsOnServer : public PickerOnServer {
 protected:
  void SetUp() override {
    PickerOnServer::SetUp();
    // A fatal failure in the base SetUp only leaves that function, so it is checked here before
    // the session is used.
    if (HasFatalFailure()) return;
    Reset();
    printers_.AddPrinter({L"标签打印机"});
    // The printer service is global and the fake one dies with the fixture, so the previous one is
    // kept for TearDown to put back.
    previous_ = win::SetPrinterService(&printers_);
    labels_.titles = {L"SN标签"};
  }
  void TearDown() override {
    win::SetPrinterService(previous_);
    Reset();
    PickerOnServer::TearDown();
  }
  void Reset() {
    ExecuteWithValues(s_, "DELETE FROM g_goods_snlog WHERE SNID BETWEEN 21401 AND 21405");
    // 21406 alone stays marked as printed, which gives the search filter a code to leave out.
    ExecuteWithValues(s_, "UPDATE g_goods_sncode SET bPrint = IF(SNID = 21406, 1, 0) WHERE SNID BETWEEN 21401 AND 21406");
  }
  static void Press(htmlayout::CCoolWindow* w, const wchar_t* selector) {
    EXPECT_TRUE(in::Click(Find(w, selector))) << qv::WideToUtf8(selector);
    qvview::Pump();
  }

  win::FakePrinterService printers_;
  win::PrinterService* previous_ = nullptr;
  RecordingLabelEngine labels_;
};

TEST_F(SnLabelsOnServer, PickedCodesPrintAndAreMarkedWithTheirLog) {
  Run("SNcodePrintWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    InActiveDialog("SNcodePrintFindWindow", [&](htmlayout::CCoolWindow* d) {
      EXPECT_TRUE(in::ChooseOption(Find(d, L"#sel_bprint"), json::value(0)));
      qvview::Pump();
      EXPECT_TRUE(in::ChooseOption(Find(d, L"#sel_type"), json::value(1)));
      Type(d, L"#edt_keyword", L"QVLB-2140");
      Press(d, L"#btn_search");
      EXPECT_FALSE(Row(Find(d, L"#order_list"), 21406)) << "printed codes are filtered out";
      Tick(Find(d, L"#order_list"), {21403, 21401});
      // The menu is opened on one row but takes over both ticked rows.
      Menu(d, Row(Find(d, L"#order_list"), 21401), L"#mnu_selsn");
      Press(d, L"#btn_save");
    });
    Press(w, L"#btn_add_spec");
    // The order of the list is kept, 21403 before 21401, and not sorted by id.
    EXPECT_EQ(Ids(Find(w, L"#goods_list")), (std::vector<int>{21403, 21401}));
    boxes_.ExpectMessageBox(win::IDYES).Text(L"确定打印SN码？");
    boxes_.ExpectMessageBox(win::IDOK).Text(L"处理完成！");
    Press(w, L"#btn_print");
    // Printed once: the same list is refused now.
    boxes_.ExpectMessageBox(win::IDOK).Text(L"存在状态为已打印的SN码！");
    // This press must add no label, which the count of two below confirms.
    Press(w, L"#btn_print");
  });
  EXPECT_EQ(IntColumn("SELECT SNID FROM g_goods_sncode WHERE bPrint=1 AND SNID BETWEEN 21401 AND 21405 ORDER BY SNID"),
            (std::vector<int>{21401, 21403}));
  EXPECT_EQ(IntColumn("SELECT SNID FROM g_goods_snlog WHERE LogDetail='打印SN码' AND SNID BETWEEN 21401 AND 21405 "
                      "ORDER BY SNID"),
            (std::vector<int>{21401, 21403}));
  ASSERT_EQ(labels_.printed.size(), 2u);
  // The label carries the code's text, not its id: 21403 and 21401 were picked, yet the first
  // label reads QVLB-21402-A.
  EXPECT_EQ(labels_.printed[0].values.at(0), std::make_pair(std::wstring(L"SN码"), std::wstring(L"QVLB-21402-A")));
}

}  // namespace
}  // namespace qvtest

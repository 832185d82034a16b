// The order goods-label desk on the private MariaDB with the demo data (orders
// 13400-13404 awaiting shipment), logged in as admin, printing through the recording
// label engine: the lines of one sorting bill, their label sets, and "已打印" on
// exactly the printed lines, shown after filtering again.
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

constexpr wchar_t kServerLabelPrinter[] = L"标签打印机";

class TradeGoodsPrintOnServer : public PickerOnServer {
 protected:
  void SetUp() override {
    PickerOnServer::SetUp();
    // A fatal assertion in the base leaves only the base's own SetUp, so without this check the
    // lines below would run on a fixture that is not ready.
    if (HasFatalFailure()) return;
    Reset();
    printers_.AddPrinter({kServerLabelPrinter});
    previous_ = win::SetPrinterService(&printers_);
    labels_.titles = {L"货品标签"};
    std::string v = qv::WideToUtf8(kServerLabelPrinter);
    // soci::use keeps a reference to v, so the converted name must be a variable that lives until
    // the statement has run.
    LocalConfigSession() << "insert or replace into config(key, value) values('goods_BarcodePrinter', ?)",
        soci::use(v);
  }
  void TearDown() override {
    // The old service goes back before printers_ is destroyed; otherwise the global pointer would
    // refer to a dead member.
    win::SetPrinterService(previous_);
    Reset();
    PickerOnServer::TearDown();
  }
  // The list shows a NULL CheckMsg as 未打印. Clearing before and after a case keeps the marks of an
  // aborted run out of the next one.
  void Reset() { ExecuteWithValues(s_, "UPDATE g_trade_goodslist SET CheckMsg=NULL WHERE RecID BETWEEN 13400 AND 13449"); }
  static void Filter(htmlayout::CCoolWindow* w, int type, const std::wstring& scan, const std::wstring& collect) {
    EXPECT_TRUE(in::ChooseOption(Find(w, L"#sel_scan_type"), json::value(type)));
    in::SetEditValue(Find(w, L"#edt_scan_no"), scan);
    in::SetEditValue(Find(w, L"#edt_trade_collectno"), collect);
    EXPECT_TRUE(in::Click(Find(w, L"#btn_scan")));
    qvview::Pump();
  }
  // RecID and 打印状态 of each listed line.
  static std::vector<std::string> Lines(htmlayout::CCoolWindow* w) {
    std::vector<std::string> out;
    // List order is kept, so the comparisons also check the sequence, such as 13407 standing
    // between 13401 and 13402.
    for (const element& row : Find(w, L"#goods_list").select_all(L":root > tr:not(.header)"))
      out.push_back(qv::WideToUtf8(row.find_first(L"[field=RecID]").text() + L" " +
                                   row.find_first(L"[field=CheckMsg]").text()));
    return out;
  }

  win::FakePrinterService printers_;
  win::PrinterService* previous_ = nullptr;
  RecordingLabelEngine labels_;
};

TEST_F(TradeGoodsPrintOnServer, PrintsTheLinesOfASortingBillAndMarksThem) {
  Run("TradeGoodsPrintWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    // The blanks around the number must be trimmed: the tip shows it without them.
    Filter(w, 0, L"", L" FJ13400 ");
    EXPECT_EQ(Lines(w), (std::vector<std::string>{"13400 未打印", "13401 未打印", "13407 未打印", "13402 未打印",
                                                  "13403 未打印"}));
    EXPECT_EQ(Find(w, L"#sp_tip").text(), L" 分拣单号:FJ13400");
    // The box opens during the click, so its answer has to be queued first.
    boxes_.ExpectMessageBox(win::IDYES).Text(L"确定打印条码？");
    EXPECT_TRUE(in::Click(Find(w, L"#btn_print")));
    qvview::Pump();
    // The list shows the new state only once it is read again.
    EXPECT_EQ(Lines(w).front(), "13400 未打印");
    Filter(w, 0, L"", L"FJ13400");
    EXPECT_EQ(Lines(w), (std::vector<std::string>{"13400 已打印", "13401 已打印", "13407 未打印", "13402 已打印",
                                                  "13403 未打印"}));
  });
  // The database must agree with the list: 13407 and 13403 belong to the bill but stay unmarked.
  EXPECT_EQ(IntColumn("SELECT RecID FROM g_trade_goodslist WHERE CheckMsg='已打印' ORDER BY RecID"),
            (std::vector<int>{13400, 13401, 13402}));
  ASSERT_EQ(labels_.printed.size(), 3u);
  EXPECT_EQ(labels_.printed[0].copies, 2);
  EXPECT_EQ(labels_.printed[0].printer, kServerLabelPrinter);
  const auto& values = labels_.printed[0].values;
  ASSERT_EQ(values.size(), 21u);
  EXPECT_EQ(values[4], std::make_pair(std::wstring(L"货品名称"), std::wstring(L"纯棉T恤")));
  EXPECT_EQ(values[10], std::make_pair(std::wstring(L"分拣单号"), std::wstring(L"FJ13400")));
}

TEST_F(TradeGoodsPrintOnServer, ScansOnTheServersGoods) {
  Run("TradeGoodsPrintWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    Filter(w, 0, L"QVTS-RM", L"");
    EXPECT_EQ(Lines(w), (std::vector<std::string>{"13405 未打印", "13400 未打印", "13408 未打印"}));
    boxes_.ExpectMessageBox(win::IDOK).Text(L"不支持扫描组合装条码!");
    Filter(w, 1, L"6900001000069", L"");
    // The refused scan leaves the three lines of the scan before it.
    EXPECT_EQ(Lines(w).size(), 3u);
    // Scan text and bill number narrow the list together, here to one line.
    Filter(w, 0, L"QVCUP-W5", L"FJ13401");
    EXPECT_EQ(Lines(w), (std::vector<std::string>{"13404 未打印"}));
  });
}

}  // namespace
}  // namespace qvtest

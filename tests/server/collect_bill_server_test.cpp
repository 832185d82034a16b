// Collect and sorting bills from the print centre on the private MariaDB with the demo
// orders 9201-9205: the sorting preview printed in groups of two, and a collect bill
// of three orders, both on the PDF printer. The orders are put back afterwards.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "goods/picker_fixture.h"
#include "platform/win/printer.h"
#include "support/stand_in_windows.h"

namespace in = htmlayout::input;
using htmlayout::dom::element;

namespace qvtest {
namespace {

// Goes straight into an SQL IN list, so it has to stay a plain comma-separated list of ids.
constexpr const char* kOrders = "9201,9202,9203,9204,9205";

// Fixture that prints into a temporary folder through its own printer service. The orders' print
// fields and the log are shared data in the database, so TearDown resets the first and cuts the
// second back to where it stood.
class CollectBillOnServer : public PickerOnServer {
 protected:
  void SetUp() override {
    PickerOnServer::SetUp();
    // Kept as text because it is joined into later SQL. Log rows with a higher RecID are taken to
    // be the test's own.
    lastLog_ = Column("SELECT IFNULL(MAX(RecID), 0) FROM g_trade_log").at(0);
    std::filesystem::create_directories(pdfDir_.path() / "pdf");
    printers_ = std::make_unique<win::PdfFolderPrinterService>((pdfDir_.path() / "pdf").string());
    win::FakePrinterService::Printer p;
    p.name = L"PDF";
    printers_->AddPrinter(p);
    printers_->SetDefault(L"PDF");
    // The service is handed over as a bare pointer while printers_ keeps ownership, so TearDown
    // has to put the previous one back before the fixture is destroyed.
    previous_ = win::SetPrinterService(printers_.get());
    Local("show_printer_dlg", "0");
  }
  void TearDown() override {
    // Resets to fixed values, not to saved ones: the demo orders are expected to start with place
    // 0 and no collect number.
    ExecuteWithValues(s_, std::string("UPDATE g_trade_tradelist SET PrintOrder=0, PrintCollectNO='' WHERE TradeID IN (") +
                              kOrders + ")");
    ExecuteWithValues(s_, "DELETE FROM g_trade_log WHERE RecID > " + lastLog_);
    win::SetPrinterService(previous_);
    PickerOnServer::TearDown();
  }
  static void Local(const std::string& key, const std::string& value) {
    // soci::use binds by reference to a variable that is not const, hence the local copies, which
    // live until the statement has run.
    std::string k = key, v = value;
    LocalConfigSession() << "insert or replace into config(key, value) values(?, ?)", soci::use(k), soci::use(v);
  }
  static element List(htmlayout::CCoolWindow* w) { return Find(w, L"#trade_list"); }
  // Runs `act` in the preview the next step opens (the active window).
  static void InPreview(const std::string& name, std::function<void(htmlayout::CCoolWindow*)> act) {
    // Has to be called before the click that opens the preview. The preview lies over the print
    // window, so it is found as the active window, and its registered name is checked before `act`
    // touches it.
    PostGuiTask([name, act] {
      auto* w = reinterpret_cast<htmlayout::CCoolWindow*>(
          win::GetWindowLongPtrW(win::GetActiveWindow(), win::GWLP_USERDATA));
      if (!w || GetWindowRegistryName(w) != name) {
        ADD_FAILURE() << name << " is not the active window";
        return;
      }
      act(w);
      // A ModalResult of -1 means the preview is still running. It is closed only then, so a
      // preview that printing has already ended gets no second close.
      if (w->ModalResult == -1) win::PostMessageW(w->hwnd(), win::WM_CLOSE, 0, 0);
    });
  }
  // The demo orders of the bills, listed by a search for their goods number, all checked.
  static std::vector<int> ListBillOrders(htmlayout::CCoolWindow* w, std::initializer_list<int> only = {}) {
    EXPECT_TRUE(in::ChooseOption(Find(w, L"#sel_search_type"), json::value(9)));
    in::TypeText(Find(w, L"#t_search_keyword"), L"QV9201");
    in::Click(Find(w, L"#btn_search"));
    qvview::Pump();
    std::vector<int> ids;
    for (int id : Ids(List(w))) {
      const bool take = only.size() == 0 || std::find(only.begin(), only.end(), id) != only.end();
      // Unticks the rows that are not wanted as well, so the selection does not depend on what was
      // checked before.
      Row(List(w), id).set_state(take ? htmlayout::STATE_CHECKED : 0, take ? 0 : htmlayout::STATE_CHECKED);
      if (take) ids.push_back(id);
    }
    return ids;
  }
  std::string Cell(htmlayout::CCoolWindow* w, int id, const wchar_t* field) {
    const element cell = Row(List(w), id).find_first(std::wstring(L"td[field=") + field + L"]");
    // A missing column gives "<no cell>", so it cannot pass for a cell that is merely empty.
    return cell ? qv::WideToUtf8(cell.text()) : "<no cell>";
  }
  std::string Stored(const char* column, int id) {
    // IFNULL makes a NULL column read as an empty text. The column name is joined into the SQL, so
    // only fixed names may be passed.
    return Column(std::string("SELECT IFNULL(") + column + ", '') FROM g_trade_tradelist WHERE TradeID=" +
                  std::to_string(id))
        .at(0);
  }

  std::string lastLog_;
  // Declared before printers_, so it is destroyed after the service that prints into this folder.
  TempDir pdfDir_;
  std::unique_ptr<win::PdfFolderPrinterService> printers_;
  win::PrinterService* previous_ = nullptr;
};

TEST_F(CollectBillOnServer, SortingPreviewPrintsThreeGroupsOfTheFiveOrders) {
  // Two orders per group, so five orders make groups of 2, 2 and 1.
  Local("trade_SortbillIncludeSendCount", "2");
  std::vector<int> ids;
  std::vector<std::string> cells;
  Run("TradePrintWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    ids = ListBillOrders(w);
    ASSERT_EQ(ids.size(), 5u);
    // 9205 is in the other warehouse
    boxes_.ExpectMessageBox(win::IDYES).Text(L"所选订单不全为同一仓库，是否继续？");
    InPreview("SendBillSingleCollectWindow", [](htmlayout::CCoolWindow* preview) {
      EXPECT_EQ(Find(preview, L"#trade_list").children_count(), 3u);
      in::Click(Find(preview, L"#btn_print"));
    });
    in::Click(Find(w, L"#btn_trade_gather"));
    qvview::Pump();
    // The cells are read while the window is open and compared with the database later, which
    // shows that the list was updated along with the stored orders.
    for (int id : ids) cells.push_back(Cell(w, id, L"PrintCollectNO") + ":" + Cell(w, id, L"PrintOrder"));
  });
  ASSERT_EQ(printers_->Jobs().size(), 1u);
  EXPECT_EQ(printers_->Jobs()[0].docName, L"分拣单");

  // The place restarts in each group: the third order listed is place 1 of the second group.
  const int places[] = {1, 2, 1, 2, 1};
  std::set<std::string> numbers;
  for (std::size_t i = 0; i < ids.size(); ++i) {
    SCOPED_TRACE(ids[i]);
    const std::string number = Stored("PrintCollectNO", ids[i]);
    EXPECT_EQ(number.rfind("JH", 0), 0u) << number;
    numbers.insert(number);
    EXPECT_EQ(Stored("PrintOrder", ids[i]), std::to_string(places[i]));
    EXPECT_EQ(cells[i], number + ":" + std::to_string(places[i]));
    // Comparing with a list of one also rules out a second log row for the same order.
    EXPECT_EQ(Column("SELECT LogDetail FROM g_trade_log WHERE RecID > " + lastLog_ +
                     " AND TradeID=" + std::to_string(ids[i])),
              std::vector<std::string>{"打印分拣单，分拣单号：" + number});
  }
  // Three different numbers for five orders, one per group; the next line checks that the first
  // two orders share theirs.
  EXPECT_EQ(numbers.size(), 3u);
  EXPECT_EQ(Stored("PrintCollectNO", ids[0]), Stored("PrintCollectNO", ids[1]));
}

TEST_F(CollectBillOnServer, CollectBillOfThreeOrdersNumbersThem) {
  std::vector<int> ids;
  Run("TradePrintWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    // Orders 9202 and 9205 are listed but left unticked. As 9205 is the one from the other
    // warehouse, no question about mixed warehouses is expected here.
    ids = ListBillOrders(w, {9201, 9203, 9204});
    ASSERT_EQ(ids.size(), 3u);
    InPreview("SendBillCollectWindow", [](htmlayout::CCoolWindow* preview) {
      // SKU 9201: 12.5 and 0.25 from two orders
      EXPECT_NE(Find(preview, L"#trade_list").text().find(L"分拣演示杯"), std::wstring::npos);
      in::Click(Find(preview, L"#btn_print"));
    });
    in::Click(Find(w, L"#btn_goods_gather"));
    qvview::Pump();
    // Unlike the sorting groups above, the places run on through the whole bill: 1, 2, 3.
    for (std::size_t i = 0; i < ids.size(); ++i)
      EXPECT_EQ(Cell(w, ids[i], L"PrintOrder"), std::to_string(i + 1));
  });
  ASSERT_EQ(printers_->Jobs().size(), 1u);
  const std::string number = Stored("PrintCollectNO", ids[0]);
  // The document name carries the bill's number, so it is built from what was stored for the first
  // order.
  EXPECT_EQ(printers_->Jobs()[0].docName, qv::Utf8ToWide("汇总单-" + number));
  for (std::size_t i = 0; i < ids.size(); ++i) {
    EXPECT_EQ(Stored("PrintOrder", ids[i]), std::to_string(i + 1));
    EXPECT_EQ(Stored("PrintCollectNO", ids[i]), number);
  }
  // This order was in the list but not checked, so it must not get the bill's number.
  EXPECT_EQ(Stored("PrintCollectNO", 9202), "");
}

}  // namespace
}  // namespace qvtest

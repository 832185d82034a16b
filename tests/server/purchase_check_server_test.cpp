// The arrival check end to end on the developer's server: a demo order picked in the
// real picker, scanned and saved, everything it writes read back; two sessions
// checking one order, where the second is told the counts changed and nothing is
// counted twice; and a save whose connection breaks on the way.
#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <thread>

#include "db/sql/transaction_guard.h"
#include "purchase/purchase_check_fixture.h"
#include "server/lost_commit_session.h"
#include "services/purchase_utils/arrival_create.h"

namespace qvtest {
namespace {

class PurchaseCheckServer : public PurchaseCheckOnServer {
 protected:
  void SetUp() override {
    PurchaseCheckOnServer::SetUp();
    // A save waits for another session's lock as long as the program's sessions wait for
    // any reply; the tests' few seconds were less than that wait on a loaded machine.
    soci::dti::Settings settings = DtiTestSettings();
    settings.session_timeout_ms = soci::dti::Settings().session_timeout_ms;
    soci::dti::SetSettings(settings);
    LogInAs("admin", "demo-admin", 1);
  }
  std::unique_ptr<soci::session> OpenOwnSession() {
    auto s = std::make_unique<soci::session>();
    soci::dti::OpenSession(*s, peer_->Parameters("account=demo pass='demo-admin'", "admin"));
    return s;
  }
};

TEST_F(PurchaseCheckServer, APickedOrderScannedAndSavedBecomesAnArrivalAwaitingReview) {
  Setting("stock_bStockinShowBarcodeInfo", "1");
  OpenDesk([&](htmlayout::CCoolWindow* w) {
    PickOrder(w, 25502);
    EXPECT_EQ(GetCtrlText(w, "#edt_orderno", L""), L"CG25502");
    EXPECT_EQ(GetCtrlInt(w, "#sel_warehouselist", 0), 25501);
    for (const wchar_t* code : {kRed, kRedOther, kCoat}) Scan(w, code);
    boxes_.ExpectMessageBox(win::IDOK).Text(L"操作成功");
    Click(w, L"#btn_save");
    EXPECT_EQ(Ids(Find(w, L"#stockin_detail")).size(), 3u);
  });
  const int aorder = NewestArrival(25502);
  ASSERT_GT(aorder, 0);
  EXPECT_EQ(ArrivalLines(aorder), (std::vector<std::string>{"25501:2/15/1/30|", "25503:1/25/1/25|"}));
  EXPECT_EQ(One("SELECT CONCAT(CurStatus, '|', CAST(GoodsTotal AS DOUBLE), '|', OrderID) FROM g_purchase_arrivalorder "
                "WHERE AOrderID=" + std::to_string(aorder)),
            "0|55|25502");
  EXPECT_EQ(OrderLines(25502), (std::vector<std::string>{"25501:10/4/6", "25502:2/0/2", "25503:4/2/2"}));
  EXPECT_EQ(OnOrder(25501), "9");
  EXPECT_EQ(OnOrder(25503), "4");
  EXPECT_EQ(OrderState(25502), "3");
  EXPECT_EQ(Column("SELECT LogDetail FROM g_purchase_arrivallog WHERE AOrderID=" + std::to_string(aorder)),
            (std::vector<std::string>{"到库验货生成采购到货单"}));
  EXPECT_EQ(Column("SELECT LogDetail FROM g_purchase_log WHERE OrderID=25502").size(), 2u);
  EXPECT_EQ(Tallies(aorder), (std::vector<std::string>{"25501|6925500000011|1", "25501|6925500000012|1",
                                                        "25503|6925500000031|1"}));
}

TEST_F(PurchaseCheckServer, TwoSessionsCheckingOneOrderNeverCountItTwice) {
  std::promise<void> bHolds, releaseB;
  std::future<void> release = releaseB.get_future();
  std::thread b;
  std::thread releaser;
  OpenDesk([&](htmlayout::CCoolWindow* w) {
    PickOrder(w, 25501);
    Scan(w, kRed);
    // B counts two red pieces of the same order and holds its transaction open.
    b = std::thread([&] {
      try {
        auto s = OpenOwnSession();
        SetThreadDbSession(s.get());
        {
          CTransactionGuard guard(s.get());
          PurchaseUtils::ArrivalFromCounts counts;
          counts.orderId = 25501;
          counts.warehouseId = 25501;
          for (int spec : {25501, 25502, 25503}) {
            PurchaseUtils::CheckedCountRow r;
            r.SpecID = spec;
            r.count = decimal(spec == 25501 ? 2 : 0);
            r.expected = decimal(spec == 25501 ? 5 : spec == 25502 ? 3 : 2);
            r.price = decimal(15);
            r.priceDis = decimal(1);
            counts.rows.push_back(r);
          }
          PurchaseUtils::CreateArrivalFromCounts(*s, counts);
          bHolds.set_value();
          release.wait();
          guard.Commit();
        }
        SetThreadDbSession(nullptr);
      } catch (const std::exception& e) {
        ADD_FAILURE() << "B: " << e.what();
        SetThreadDbSession(nullptr);
      }
    });
    bHolds.get_future().wait();
    // B commits once this desk's save waits for the order B holds.
    releaser = std::thread([&] {
      auto s = OpenOwnSession();
      for (int i = 0; i < 200; ++i) {
        std::string waiting;
        soci::indicator ind = soci::i_null;
        *s << "SELECT CAST(COUNT(*) AS CHAR) FROM information_schema.INNODB_TRX WHERE trx_state='LOCK WAIT'",
            soci::into(waiting, ind);
        // Other cases may share the server: any waiting lock will do, B's order is held either way.
        if (!waiting.empty() && waiting != "0") break;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
      }
      releaseB.set_value();
    });
    boxes_.ExpectMessageBox(win::IDOK).Text(PurchaseUtils::kOnwayChangedText);
    Click(w, L"#btn_save");
    EXPECT_EQ(CellOf(Line(w, 25501), L"PurchaseCount"), L"3");
    EXPECT_EQ(Find(w, L"#btn_save").text(), L"保存");
    // Saving again counts this desk's piece on what B left.
    boxes_.ExpectMessageBox(win::IDOK).Text(L"操作成功");
    Click(w, L"#btn_save");
  });
  releaser.join();
  b.join();
  EXPECT_EQ(One("SELECT COUNT(*) FROM g_purchase_arrivalorder WHERE OrderID=25501"), "2");
  EXPECT_EQ(OrderLines(25501).front(), "25501:5/2/3");
  EXPECT_EQ(OnOrder(25501), "8");
}

// The connection breaks in the middle of the save, on the desk's own session: the desk
// says the outcome is unknown, reads what the server kept, and a piece is counted once
// whether the server kept the arrival or rolled it back.
TEST_F(PurchaseCheckServer, ASaveWhoseConnectionBreaksCountsThePieceOnce) {
  struct Case {
    const char* what;
    void (*arm)(LostCommitSession&);
    bool kept;  // the server kept the arrival; otherwise the desk saves once more
  } cases[] = {
      {"the commit ran, its reply lost", [](LostCommitSession& l) { l.Arm(); }, true},
      {"the commit never arrived", [](LostCommitSession& l) { l.ArmBeforeCommit(); }, false},
      {"lost after the arrival's lines", [](LostCommitSession& l) { l.ArmOn("INTO g_purchase_arrivalorderdetail("); },
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RestoreDemo();
    {
      LostCommitSession lost(&s_, true);
      OpenDesk([&](htmlayout::CCoolWindow* w) {
        PickOrder(w, 25501);
        Scan(w, kRed);
        c.arm(lost);
        boxes_.ExpectMessageBox(win::IDOK).Text(L"操作结果未知，已重新读取，请核对");
        Click(w, L"#btn_save");
        EXPECT_TRUE(lost.Dropped());
        EXPECT_EQ(boxes_.PendingSteps(), 0u);
        if (c.kept) return;
        EXPECT_EQ(Count(w, 25501), L"1.0000") << "the count stays for another try";
        boxes_.ExpectMessageBox(win::IDOK).Text(L"操作成功");
        Click(w, L"#btn_save");
      });
    }
    EXPECT_EQ(One("SELECT COUNT(*) FROM g_purchase_arrivalorder WHERE OrderID=25501"), "1");
    const int aorder = NewestArrival(25501);
    EXPECT_EQ(ArrivalLines(aorder),
              (std::vector<std::string>{"25501:1/15/1/15|", "25502:0/15/1/0|", "25503:0/25/1/0|易皱"}));
    EXPECT_EQ(OrderLines(25501).front(), "25501:5/4/1");
    EXPECT_EQ(OnOrder(25501), "10");
  }
}

}  // namespace
}  // namespace qvtest

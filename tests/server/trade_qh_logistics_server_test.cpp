// The futures order desk's logistics on the private MariaDB with the demo data, logged
// in as admin: a changed waybill number and the pre-synchronisation marks reach the
// database (the upsert of g_trade_extend as the server runs it), and the arrival
// summary lists the demo codes by the single-piece switch. Rows changed here are put
// back (the area shares one database).
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/common/error_list.h"
#include "tests/server/trade_qh_desk_fixture.h"

namespace in = htmlayout::input;
using htmlayout::dom::element;

namespace qvtest {
namespace {

class TradeQhLogisticsOnServer : public TradeQhDeskOnServer {
 protected:
  void SetUp() override {
    PickerOnServer::SetUp();
    if (HasFatalFailure()) return;
    KeepOrders({"g_trade_tradelist", "g_trade_log", "g_trade_extend", "g_api_tradelist"}, 77500, 77506);
    standIns_.Register("ErrorListWindow", 1, [this](const StandInRun&, void* param) {
      reports_.push_back(*static_cast<CErrorList*>(param));
    });
  }

  std::vector<CErrorList> reports_;
};

TEST_F(TradeQhLogisticsOnServer, AChangedWaybillNumberIsStoredWithItsLogLine) {
  standIns_.Register("TradeInputWindow", 1, [](const StandInRun&, void* p) {
    auto* m = static_cast<json::value*>(p);
    m->set_item("PostID", json::value(L"YT7750009999"));
    m->set_item("bForce", json::value(0));
  });
  Open([&](htmlayout::CCoolWindow* w) {
    CheckOnly(w, {77500});
    boxes_.ExpectMessageBox(win::IDOK).Text(L"修改成功");
    ClickMenu(w, L"#mnu_modify_postid");
    EXPECT_EQ(GetElemText(Row(List(w), 77500), "[field=PostID]"), L"YT7750009999");
    // Another demo order's number is refused while numbers may not be shared.
    CheckOnly(w, {77504});
    boxes_.ExpectMessageBox(win::IDOK).Text(L"物流单号YT7750009999重复！");
    ClickMenu(w, L"#mnu_modify_postid");
  });
  EXPECT_EQ(One("SELECT PostID FROM g_trade_tradelist WHERE TradeID=77500"), "YT7750009999");
  EXPECT_EQ(One("SELECT PostID FROM g_trade_tradelist WHERE TradeID=77504"), "YT7750000004");
  EXPECT_EQ(One("SELECT LogDetail FROM g_trade_log WHERE TradeID=77500 ORDER BY RecID DESC LIMIT 1"),
            "物流单号从：YT7750000000改为：YT7750009999");
}

TEST_F(TradeQhLogisticsOnServer, PreSyncMarksThePassingDemoOrdersAndReportsTheOthers) {
  s_ << "INSERT INTO g_trade_extend(TradeID, bPreLogisticSyn) VALUES(77501, 0) ON DUPLICATE KEY UPDATE "
        "bPreLogisticSyn=0";
  Open([&](htmlayout::CCoolWindow* w) {
    Find(w, L"#mnu_pre_logisticsyn").set_attribute(L"style", L"display:block");
    // 77503 is held by zhangmin, 77504 is a manual order, 77505 has a refund.
    CheckOnly(w, {77500, 77501, 77503, 77504, 77505});
    ClickMenu(w, L"#mnu_pre_logisticsyn");
  });
  ASSERT_EQ(reports_.size(), 1u);
  std::vector<std::wstring> rows = reports_[0].Rows;
  std::sort(rows.begin(), rows.end());
  EXPECT_EQ(rows, (std::vector<std::wstring>{L"QH77503***订单被其他人签出", L"QH77504***订单非平台订单",
                                             L"QH77505***订单有退款"}));
  EXPECT_EQ(One("SELECT GROUP_CONCAT(TradeID, ':', CurStatus ORDER BY TradeID) FROM g_api_tradelist WHERE TradeID "
                "BETWEEN 77500 AND 77506"),
            "77500:5,77501:5,77502:0,77503:0,77505:0,77506:0");
  EXPECT_EQ(One("SELECT GROUP_CONCAT(TradeID, ':', bPreLogisticSyn ORDER BY TradeID) FROM g_trade_extend WHERE "
                "TradeID BETWEEN 77500 AND 77506"),
            "77500:1,77501:1");
  EXPECT_EQ(One("SELECT GROUP_CONCAT(TradeID, ':', OperatorID ORDER BY TradeID) FROM g_trade_log WHERE TradeID "
                "BETWEEN 77500 AND 77506 AND LogDetail='执行预同步物流'"),
            "77500:1,77501:1");
}

TEST_F(TradeQhLogisticsOnServer, ArrivalSummaryListsSinglePieceOrdersOnlyWithTheSwitch) {
  const auto codes = [](htmlayout::CCoolWindow* d) {
    std::vector<std::wstring> out;
    for (const element& r : Find(d, L"#tb_list").select_all(L":root > tr:not(.header)"))
      if (const element c = r.find_first(L"[field=Ucode]"))
        if (c.text().rfind(L"UC775", 0) == 0) out.push_back(c.text());
    return out;
  };
  std::vector<std::wstring> off, on;
  Open([&](htmlayout::CCoolWindow* w) {
    SetCtrlBool(w, "#include_one_one", false);
    InActiveDialog("MoneyCommonDetailWindow", [&](htmlayout::CCoolWindow* d) { off = codes(d); });
    ASSERT_TRUE(in::Click(Find(w, L"#ucode_arrive_sort")));
    qvview::Pump();
    SetCtrlBool(w, "#include_one_one", true);
    InActiveDialog("MoneyCommonDetailWindow", [&](htmlayout::CCoolWindow* d) { on = codes(d); });
    ASSERT_TRUE(in::Click(Find(w, L"#ucode_arrive_sort")));
    qvview::Pump();
  });
  EXPECT_EQ(off, (std::vector<std::wstring>{L"UC77500-01", L"UC77500-02"}));
  EXPECT_EQ(on, (std::vector<std::wstring>{L"UC77500-01", L"UC77500-02", L"UC77506-01"}));
}

}  // namespace
}  // namespace qvtest

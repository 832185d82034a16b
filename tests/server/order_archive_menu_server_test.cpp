// The order menu's archive, push and add-info items on the private MariaDB: each opens
// its window in a tab of the main window on the demo data's rows.
#include <gtest/gtest.h>

#include <string>

#include "app/base/cool_panel.h"
#include "app/framework/view.h"
#include "db/localconfig/local_config.h"
#include "platform/htmlayout/input.h"
#include "shell/main/main_window.h"
#include "support/test_paths.h"
#include "tests/server/import_samples_fixture.h"

namespace in = htmlayout::input;

namespace qvtest {
namespace {

class OrderMenuOnServer : public ImportSamplesOnServer {
 protected:
  void SetUp() override {
    ImportSamplesOnServer::SetUp();
    ASSERT_TRUE(RegisterCoolPanelClass());
    OpenLocalConfigDb("sqlite3://db=" + (config_.path() / "config.qvx").string());
  }
  void TearDown() override {
    while (htmlayout::CCoolWindow* w = FirstOpenWindow()) {
      win::DestroyWindow(w->hwnd());
      win::PumpUntilIdle();
    }
    CloseLocalConfigDb();
    ImportSamplesOnServer::TearDown();
  }

 private:
  TempDir config_;
};

TEST_F(OrderMenuOnServer, TheArchivePushAndAddInfoItemsOpenTabsOnTheDemoRows) {
  OpenWindowByName(nullptr, nullptr, "main", nullptr, true, nullptr);
  CMainWindow* main = CMainWindow::Instance();
  ASSERT_NE(main, nullptr);
  // The earlier history items moved under 订单归档 with their ids and targets.
  EXPECT_EQ(Find(main, L"#li_trade_history #li_m_trade_history").get_attribute(L"target", L""), L"TradeHistoryWindow");
  EXPECT_EQ(Find(main, L"#li_trade_history #li_m_stockout_history").get_attribute(L"target", L""),
            L"StockoutHistoryWindow");
  struct Case {
    const wchar_t* submenu;  // null: an item of 订单 itself
    const wchar_t* item;
    const char* window;
    const wchar_t* list;
    const wchar_t* refresh;  // clicked first when the list waits to be asked
    const wchar_t* shows;
  } cases[] = {
      {L"#li_trade_history", L"#li_m_apitrade_history", "ApiTradeHistoryWindow", L"#trade_list", nullptr,
       L"PDD20260612010"},
      {L"#li_trade_history", L"#li_m_history_config", "HistoryConfigWindow", L"#tb_list", nullptr,
       L"归档完成:订单12个"},
      {L"#li_trade_push", L"#li_m_interface_logistics_push", "InterfaceLogisticsPushWindow", L"#trade_list", nullptr,
       L"WX-IF-8401"},
      {nullptr, L"#li_m_trade_addinfo", "StaTradeAddInfoWindow", L"#addinfo_list", L"#btn_refresh", L"赠品:袜子一双"},
      {nullptr, L"#li_m_original_trade", "OriginalTradeWindow", L"#trade_list", nullptr, L"TB7101000001"},
      {nullptr, L"#li_m_trade_goodsonway", "TradeInTransitWindow", L"#trade_list", nullptr, L"QVT202608315"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.window);
    ASSERT_TRUE(in::Click(Find(main, L"#li_trade")));
    if (c.submenu) {
      ASSERT_TRUE(in::Click(Find(main, c.submenu)));
    }
    ASSERT_TRUE(in::Click(Find(main, c.item)));
    qvview::Pump();
    CBaseWindow* tab = main->ActiveTabWindow();
    ASSERT_NE(tab, nullptr);
    EXPECT_EQ(GetWindowRegistryName(tab), c.window);
    if (c.refresh) {
      in::Click(Find(tab, c.refresh));
      qvview::Pump();
    }
    EXPECT_NE(Find(tab, c.list).text().find(c.shows), std::wstring::npos) << qv::WideToUtf8(Find(tab, c.list).text());
  }
}

}  // namespace
}  // namespace qvtest

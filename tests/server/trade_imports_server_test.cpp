// The compensation sample through the chooser on the private MariaDB: known orders
// get their compensations, the procedure's text names the rest. The rows it adds
// are removed again, as the area shares one database.
#include <gtest/gtest.h>

#include "app/core/gui_task.h"
#include "platform/htmlayout/input.h"
#include "services/trade_utils/trade_imports.h"
#include "tests/server/import_samples_fixture.h"

namespace {

class TradeImportsOnServer : public qvtest::ImportSamplesOnServer {};

TEST_F(TradeImportsOnServer, CompensationSampleThroughTheChooser) {
  sample = "drawbacks.csv";
  boxes.ExpectMessageBox(win::IDOK).Text(L"处理完成！");
  std::vector<std::wstring> rows;
  PostGuiTask([&] {
    htmlayout::CCoolWindow* chooser = FirstOpenWindow();
    ASSERT_NE(chooser, nullptr);
    EXPECT_TRUE(htmlayout::input::ChooseOption(qvtest::Find(chooser, L"#search_style"), json::value(7)));
    htmlayout::input::Click(qvtest::Find(chooser, L"#btn_import"));
    rows = TakeErrorRows();
  });
  RunWindowModalByName("ImportInfoWindow", nullptr, nullptr, nullptr);

  EXPECT_TRUE(Has(rows, L"订单不存在:QT2099999999；金额或时间无效:QT2026120003"));
  EXPECT_EQ(Column("SELECT GROUP_CONCAT(CONCAT(d.TradeID, ':', d.OperatorID, ':', d.DrawBackValue, ':', "
                   "IF(d.CreateTime = '2026-12-01 10:00:00', d.DrawBackMonth, 'now'), ':', d.Remark) ORDER BY "
                   "d.TradeID) FROM g_trade_drawback d WHERE d.Reason IN ('少发赠品', '包装破损', '迟发')"),
            (std::vector<std::string>{"1:2:15.5000:202612:补偿运费,2:1:8.0000:now:"}));
  EXPECT_EQ(Column("SELECT COUNT(*) FROM g_temp_import_tradedrawback"), (std::vector<std::string>{"0"}))
      << "the shared table never held a row";
  ExecuteWithValues(s_, "DELETE FROM g_trade_drawback WHERE Reason IN ('少发赠品', '包装破损', '迟发')");
}

}  // namespace

// The customs filing and consumer samples on the private MariaDB: accepted rows become
// filings and consumers, refusals of the client and of the procedure share one list.
// The rows they add are removed again, as the area shares one database.
#include <gtest/gtest.h>

#include "services/trade_hg_utils/hg_imports.h"
#include "tests/server/import_samples_fixture.h"

namespace {

class HgImportsOnServer : public qvtest::ImportSamplesOnServer {};

TEST_F(HgImportsOnServer, FilingSampleAddsFilingsOfKnownSkus) {
  sample = "hgspecmatch.csv";
  boxes.ExpectMessageBox(win::IDOK).Text(L"处理完成！");
  TradeHgUtils::ImportHgSpecMatches(nullptr);
  const std::vector<std::wstring> rows = TakeErrorRows();

  EXPECT_EQ(rows, (std::vector<std::wstring>{
                      L"海关企业代码***货号***错误信息", L"3301960001***HG-0004***无效的税率",
                      L"***HG-0005***海关企业代码不能为空", L"3301960001***HG-0006***货品海关审批状态不正确",
                      L"3301960001***HG-0003***商家编码不存在"}));
  // Empty numbers and flags arrived as -1 and were stored as 0.
  EXPECT_EQ(
      Column("SELECT GROUP_CONCAT(CONCAT_WS('|', ProductID, SpecID, HgGoodsEnName, Property, Tax, NetWeight, "
             "ValueAddedTax, ConsumptionTax, HgStatus, bGjLock) ORDER BY ProductID) FROM g_hg_specmatch "
             "WHERE ProductID LIKE 'HG-000%'"),
      (std::vector<std::string>{"HG-0001|1|Sample T-shirt|小码|0.1700|0.2500|0.1300|0.0000|2|0,"
                                "HG-0002|2|Sample T-shirt|中码|0.1700|0.2600|0.1300|0.0000|1|0"}));
  EXPECT_EQ(Column("SELECT COUNT(*) FROM g_temp_hg_specmatch"), (std::vector<std::string>{"0"}));
  ExecuteWithValues(s_, "DELETE FROM g_hg_specmatch WHERE ProductID LIKE 'HG-000%'");
}

TEST_F(HgImportsOnServer, ConsumerSampleAddsConsumersOfKnownSites) {
  sample = "hgcustomers.csv";
  boxes.ExpectMessageBox(win::IDOK).Text(L"处理完成！");
  TradeHgUtils::ImportHgCustomers(nullptr);
  const std::vector<std::wstring> rows = TakeErrorRows();

  EXPECT_EQ(rows, (std::vector<std::wstring>{
                      L"购物网站***账号***错误信息", L"京东***jd_buyer03***不支持的购物网站",
                      L"淘宝******消费者网站账号不能为空", L"淘宝***tb_buyer04***身份证号无效"}));
  EXPECT_EQ(Column("SELECT GROUP_CONCAT(CONCAT_WS('|', OrderFrom, Account, IDNum, Name, Phone, Email) "
                   "ORDER BY OrderFrom) FROM g_hg_customer WHERE Account IN ('tm_buyer01', 'jd_buyer02')"),
            (std::vector<std::string>{"2|tm_buyer01|33010619900101123X|张敏|13800000001|zm@example.com,"
                                      "18|jd_buyer02|330106199002021234|李华||"}));
  EXPECT_EQ(Column("SELECT COUNT(*) FROM g_temp_hg_customer"), (std::vector<std::string>{"0"}));
  ExecuteWithValues(s_, "DELETE FROM g_hg_customer WHERE Account IN ('tm_buyer01', 'jd_buyer02')");
}

}  // namespace

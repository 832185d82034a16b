// Return settlement and return bills on the private MariaDB with the demo data: the
// settlement procedure's answers and what it stores, and two demo returns printed at
// once from the default template with their log rows.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/loaders/res_loader.h"
#include "db/localconfig/local_config.h"
#include "platform/win/printer.h"
#include "printing/sellback_print/sellback_print.h"
#include "services/field_transform/transforms.h"
#include "support/print_fixture.h"
#include "tests/server/admin_session_fixture.h"

namespace qvtest {
namespace {

class SellbackSettlementOnServer : public AdminOnServer {
 protected:
  void SetUp() override {
    AdminOnServer::SetUp();
    lastLog_ = One("SELECT IFNULL(MAX(RecID), 0) FROM g_sellback_log");
    lastInOut_ = One("SELECT IFNULL(MAX(InOutID), 0) FROM g_money_inout");
    lastDue_ = One("SELECT IFNULL(MAX(DueID), 0) FROM g_money_due");
  }
  void TearDown() override {
    ExecuteWithValues(s_, "DELETE FROM g_sellback_log WHERE RecID>" + lastLog_);
    ExecuteWithValues(s_, "DELETE FROM g_money_inout WHERE InOutID>" + lastInOut_);
    ExecuteWithValues(s_, "DELETE FROM g_money_due WHERE DueID>" + lastDue_);
    ExecuteWithValues(s_, "UPDATE g_sellback_list SET TradeStatus=1, PayTotal=0, AccountID=0, ChargeTime=NULL, "
                          "ChargeOperator=0 WHERE SellbackID IN (29301, 29302)");
    ExecuteWithValues(s_, "UPDATE g_cfg_inoutaccountlist SET bBlockUp=0 WHERE AccountID=5502");
    AdminOnServer::TearDown();
  }
  std::string One(const std::string& sql) {
    const auto c = Column(sql);
    return c.empty() ? std::string() : c[0];
  }
  // "code|message" of one call.
  std::string Charge(int id, const char* pay, const char* current, int account) {
    ExecuteWithValues(s_,
                      "CALL I_SELLBACK_CHARGE(@SELLBACK_CHARGE_ResultCode,@SELLBACK_CHARGE_ErrorMsg,?,0,?,?,?,1)",
                      {id, pay, current, account});
    return One("SELECT CONCAT(@SELLBACK_CHARGE_ResultCode, '|', @SELLBACK_CHARGE_ErrorMsg)");
  }

  std::string lastLog_, lastInOut_, lastDue_;
};

TEST_F(SellbackSettlementOnServer, TheProcedureSettlesOnlyAWaitingReturnOnAnActiveAccount) {
  ExecuteWithValues(s_, "UPDATE g_cfg_inoutaccountlist SET bBlockUp=1 WHERE AccountID=5502");
  struct Case {
    int id;
    int account;
    const char* answer;
  } refusals[] = {
      {29399, 5501, "1|退换单不存在"},
      {29304, 5501, "2|退换单不是待结算状态"},
      {29301, 29399, "3|收款账户不存在或已停用"},
      {29301, 5502, "3|收款账户不存在或已停用"},
  };
  for (const Case& c : refusals) EXPECT_EQ(Charge(c.id, "60", "50", c.account), c.answer) << c.id;
  EXPECT_EQ(One("SELECT TradeStatus FROM g_sellback_list WHERE SellbackID=29301"), "1");
  EXPECT_EQ(One("SELECT COUNT(*) FROM g_money_inout WHERE InOutID>" + lastInOut_), "0");

  EXPECT_EQ(Charge(29301, "60", "50", 5501), "0|结算完成");
  EXPECT_EQ(One("SELECT CONCAT(TradeStatus, '|', CAST(PayTotal AS CHAR), '|', AccountID, '|', ChargeOperator) "
                "FROM g_sellback_list WHERE SellbackID=29301"),
            "3|60.0000|5501|1");
  EXPECT_EQ(One("SELECT CONCAT(CAST(AmountOut AS CHAR), '|', CAST(AmountIn AS CHAR), '|', InOutType, '|', CurStatus) "
                "FROM g_money_inout WHERE InOutID>" + lastInOut_),
            "50.0000|0.0000|6|0");
  EXPECT_EQ(One("SELECT CAST(MoneyTotal AS CHAR) FROM g_money_due WHERE DueID>" + lastDue_), "10.0000");
  // a second settlement of the same return is refused
  EXPECT_EQ(Charge(29301, "60", "50", 5501), "2|退换单不是待结算状态");

  // money collected from the buyer comes in, and nothing is left due
  EXPECT_EQ(Charge(29302, "-45", "-45", 5501), "0|结算完成");
  EXPECT_EQ(One("SELECT CONCAT(CAST(AmountOut AS CHAR), '|', CAST(AmountIn AS CHAR), '|', InOutType) FROM "
                "g_money_inout WHERE OperationID=29302 AND InOutID>" + lastInOut_),
            "0.0000|45.0000|3");
  EXPECT_EQ(One("SELECT COUNT(*) FROM g_money_due WHERE OperationID=29302 AND DueID>" + lastDue_), "0");
}

TEST_F(SellbackSettlementOnServer, TwoDemoReturnsPrintFromTheDefaultTemplateWithTheirLogRows) {
  FieldTransform::RegisterTransforms();
  TempDir dir;
  AddResourceLoader(new htmlayout::CZipResLoader(L"SKIN"));
  OpenLocalConfigDb("sqlite3://db=" + (dir.path() / "config.qvx").string());
  for (const char* key : {kSellbackPreviewKey, "show_printer_dlg"}) {
    std::string k = key, v = "0";
    LocalConfigSession() << "insert or replace into config(key, value) values(?, ?)", soci::use(k), soci::use(v);
  }
  std::filesystem::create_directories(dir.path() / "pdf");
  win::PdfFolderPrinterService service((dir.path() / "pdf").string());
  win::FakePrinterService::Printer p;
  p.name = L"PDF";
  p.dpi = 300;
  service.AddPrinter(p);
  service.SetDefault(L"PDF");
  win::PrinterService* previous = win::SetPrinterService(&service);

  std::vector<int> ids{29306, 29304};
  EXPECT_TRUE(PrintSellbacks(nullptr, ids, htmlayout::dom::element()));
  ASSERT_EQ(service.Jobs().size(), 1u);
  const std::string pdf = service.PathOf(service.Jobs()[0].id);
  ASSERT_EQ(printtest::PdfPages(pdf), 2);
  const std::string first = printtest::PdfText(pdf, 1), second = printtest::PdfText(pdf, 2);
  EXPECT_NE(first.find("TH29306"), std::string::npos) << first;
  EXPECT_NE(first.find("待结算"), std::string::npos) << first;
  EXPECT_NE(second.find("TH29304"), std::string::npos) << second;
  EXPECT_NE(second.find("被取消"), std::string::npos) << second;
  EXPECT_EQ(Column("SELECT CONCAT(SellbackID, ':', LogDetail) FROM g_sellback_log WHERE RecID>" + lastLog_ +
                   " ORDER BY RecID"),
            (std::vector<std::string>{"29306:打印售后退换单", "29304:打印售后退换单"}));

  win::SetPrinterService(previous);
  CloseLocalConfigDb();
  FreeResourceLoaders();
}

}  // namespace
}  // namespace qvtest

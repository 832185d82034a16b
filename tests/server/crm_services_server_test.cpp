// The SMS queue and the area imports on the private MariaDB with the server's
// stand-ins: a batch sent by "sms"/"send_msg", a mixed batch cancelled, the balance,
// the sample sheets through their entries and the chooser, the sellback merge, and
// two sessions importing customers at once. What a case changes is put back.
#include <gtest/gtest.h>

#include "app/core/gui_task.h"
#include "platform/htmlayout/input.h"
#include "services/crm_utils/crm_imports.h"
#include "services/crm_utils/crm_mail.h"
#include "services/crm_utils/crm_openers.h"
#include "services/crm_utils/crm_sms.h"
#include "services/list_import/import_run.h"
#include "services/list_import/staging.h"
#include "services/purchase_utils/purchase_imports.h"
#include "services/sales_service_utils/sellback_imports.h"
#include "tests/server/import_samples_fixture.h"

namespace {

class CrmServicesOnServer : public qvtest::ImportSamplesOnServer {
 protected:
  std::string One(const std::string& sql, const db::SqlValues& values = {}) {
    const auto c = Column(sql, values);
    return c.empty() ? std::string() : c[0];
  }
};

TEST_F(CrmServicesOnServer, BatchIsQueuedAndSentByTheServer) {
  const std::wstring batch = CrmUtils::NewSmsBatchNo();
  ASSERT_EQ(batch.rfind(L"DX", 0), 0u) << qv::WideToUtf8(batch);
  EXPECT_NE(CrmUtils::NewSmsBatchNo(), batch);
  ASSERT_TRUE(CrmUtils::InsertSmsSend(0, 1, L"13991009201", L"甲您好，退订回T", batch, CrmUtils::kSmsTypeContact));
  ASSERT_TRUE(CrmUtils::InsertSmsSend(0, 2, L"13991009202,13991009203", L"乙您好，退订回T", batch, 7));
  ASSERT_TRUE(CrmUtils::InsertSmsSend(0, 1, L"13991009204", L"丙您好，回T退订", batch, 7));
  const std::string b = qv::WideToUtf8(batch);
  EXPECT_EQ(One("SELECT GROUP_CONCAT(CONCAT(OperatorID, ':', CurStatus, ':', SmsCount) ORDER BY RecID) FROM "
                "g_sms_send WHERE BatchNO = ?",
                {b}),
            "1:1:1,1:1:2,1:1:1");

  int status = -1, sent = 0;
  std::wstring msg = L"preset";
  ASSERT_TRUE(CrmUtils::SendSmsBatch(batch, status, sent, msg));
  EXPECT_EQ(status, 0);
  EXPECT_EQ(sent, 4);
  EXPECT_EQ(msg, L"");
  EXPECT_EQ(One("SELECT GROUP_CONCAT(CurStatus ORDER BY RecID) FROM g_sms_send WHERE BatchNO = ?", {b}), "3,3,3");
  EXPECT_EQ(One("SELECT Args FROM dev_ext_cmd_log WHERE Module = 'sms' ORDER BY RecID DESC LIMIT 1"),
            "[\"" + b + "\",1]");

  // A row whose number is no mobile number fails; resending one row goes by its id.
  ASSERT_TRUE(CrmUtils::InsertSmsSend(0, 1, L"0571-8888", L"退订回T", batch, 7));
  const std::string bad = One("SELECT MAX(RecID) FROM g_sms_send WHERE BatchNO = ?", {b});
  ASSERT_TRUE(CrmUtils::SendSmsRecords(std::stoi(bad), status, sent, msg));
  EXPECT_EQ(sent, 0);
  EXPECT_EQ(msg, L"1条短信发送失败：号码不是11位");
  EXPECT_EQ(One("SELECT CurStatus FROM g_sms_send WHERE RecID = ?", {std::stoi(bad)}), "4");
  ExecuteWithValues(s_, "DELETE FROM g_sms_send WHERE BatchNO = ?", {b});
}

TEST_F(CrmServicesOnServer, MixedBatchCancelsOnlyItsWaitingRows) {
  EXPECT_FALSE(CrmUtils::CancelSmsRecord(9102)) << "already sent";
  EXPECT_TRUE(CrmUtils::CancelSmsBatch(L"DX9100A"));
  EXPECT_EQ(One("SELECT GROUP_CONCAT(CONCAT(RecID, ':', CurStatus) ORDER BY RecID) FROM g_sms_send WHERE "
                "BatchNO = 'DX9100A'"),
            "9100:5,9101:5,9102:3,9103:4,9104:5");
  EXPECT_FALSE(CrmUtils::CancelSmsBatch(L"DX9100A"));
  ExecuteWithValues(s_, "UPDATE g_sms_send SET CurStatus = RecID - 9099 WHERE RecID IN (9100, 9101)");
}

TEST_F(CrmServicesOnServer, BalanceOfTheAccount) {
  decimal balance, price;
  EXPECT_EQ(CrmUtils::QuerySmsBalance(balance, price), 2000);
  EXPECT_EQ(balance, decimal(100));
  ExecuteWithValues(s_, "UPDATE dev_sms_account SET Price = 0");
  EXPECT_EQ(CrmUtils::QuerySmsBalance(balance, price), 0);
  EXPECT_EQ(balance, decimal(100));
  ExecuteWithValues(s_, "UPDATE dev_sms_account SET Price = 0.05, ErrorMsg = '短信账户查询失败'");
  EXPECT_EQ(CrmUtils::QuerySmsBalance(balance, price), 0);
  EXPECT_TRUE(balance.IsZero());
  EXPECT_TRUE(price.IsZero());
  ExecuteWithValues(s_, "UPDATE dev_sms_account SET ErrorMsg = NULL");
}

TEST_F(CrmServicesOnServer, ArrivalSampleThroughTheChooserLeavesArrivalOrders) {
  sample = "arrivals.csv";
  boxes.ExpectMessageBox(win::IDOK).Text(L"处理完成！");
  std::vector<std::wstring> rows;
  PostGuiTask([&] {
    htmlayout::CCoolWindow* chooser = FirstOpenWindow();
    ASSERT_NE(chooser, nullptr);
    EXPECT_TRUE(htmlayout::input::ChooseOption(qvtest::Find(chooser, L"#search_style"), json::value(8)));
    htmlayout::input::Click(qvtest::Find(chooser, L"#btn_import"));
    rows = TakeErrorRows();
  });
  RunWindowModalByName("ImportInfoWindow", nullptr, nullptr, nullptr);

  EXPECT_EQ(rows, (std::vector<std::wstring>{L"采购到货单编号***商家编码***错误信息",
                                             L"DH9102***6900001000003***仓库名称为空",
                                             L"DH9103***NOSUCH-9103***商家编码不存在"}));
  EXPECT_EQ(Column("SELECT CONCAT(a.AOrderNO, ':', a.WarehouseID, ':', a.ProviderID, ':', d.SpecID, 'x', "
                   "FLOOR(d.GoodsCount), '@', d.Price) FROM g_purchase_arrivalorder a JOIN "
                   "g_purchase_arrivalorderdetail d ON d.AOrderID = a.AOrderID WHERE a.AOrderNO LIKE 'DH91%' "
                   "ORDER BY a.AOrderNO, d.SpecID"),
            (std::vector<std::string>{"DH9100:1:1:1x10@70.9500", "DH9100:1:1:2x5@70.9500",
                                      "DH9101:2:2:3x3@71.0000"}));
  EXPECT_EQ(One("SELECT COUNT(*) FROM g_temp_import_arrivalorder"), "0") << "the shared table never held a row";
  ExecuteWithValues(s_, "DELETE d FROM g_purchase_arrivalorderdetail d JOIN g_purchase_arrivalorder a ON "
                        "a.AOrderID = d.AOrderID WHERE a.AOrderNO LIKE 'DH91%'");
  ExecuteWithValues(s_, "DELETE FROM g_purchase_arrivalorder WHERE AOrderNO LIKE 'DH91%'");
}

TEST_F(CrmServicesOnServer, SamplesOfTheOtherMembersRunThroughTheirProcedures) {
  struct Sample {
    const char* file;
    void (*entry)(win::HWND);
    std::vector<std::wstring> rows;  // the error list, caption row first; empty: none shown
    std::string check, expected;
  };
  const std::vector<Sample> samples = {
      {"returnorders.csv",
       &PurchaseUtils::ImportReturnOrders,
       {L"采购退货单编号***商家编码***错误信息", L"***6900001000002***退货单号为空",
        L"CT9101***6900001000002***供应商不存在"},
       "SELECT GROUP_CONCAT(CONCAT(r.OrderNO, ':', d.SpecID, 'x', FLOOR(d.GoodsCount), ':', r.Remark)) FROM "
       "g_purchase_return r JOIN g_purchase_returndetail d ON d.OrderID = r.OrderID WHERE r.OrderNO LIKE 'CT91%'",
       "CT9100:1x3:质量问题"},
      {"sellbacks.csv",
       &SalesServiceUtils::ImportSellbacks,
       {},
       "SELECT GROUP_CONCAT(CONCAT(l.SellBackNO, ':', l.CustomerID, ':', g.SpecID, 'x', FLOOR(g.SellCount))) FROM "
       "g_sellback_list l JOIN g_sellback_goodslist g ON g.SellbackID = l.SellbackID WHERE l.SellBackNO LIKE "
       "'TH911%'",
       "TH9110:9100:1x3"},
      {"customers.csv",
       &CrmUtils::ImportCustomers,
       {L"客户网名***客户名称***错误信息", L"***郑三***客户网名不能为空", L"客户网名已存在，未导入：zhaomin91"},
       "SELECT GROUP_CONCAT(CONCAT(NickName, ':', CustomerName, ':', bBlack, ':', Tel) ORDER BY NickName) FROM "
       "g_customer_customerlist WHERE NickName LIKE 'demo_cust_91%'",
       "demo_cust_9110:周一:0:13991009110,demo_cust_9111:吴二:2:13991009111"},
      {"members.csv",
       &CrmUtils::ImportMembers,
       {L"会员编号***客户网名***错误信息", L"***钱坤的店***会员编号不能为空", L"HY9102******客户网名不能为空",
        L"HY9101***无此客户***客户不存在"},
       "SELECT GROUP_CONCAT(CONCAT(CustomerID, ':', Poits, ':', PointsCanUsed)) FROM g_customer_memberlist WHERE "
       "CustomerID = 9100",
       "9100:500:300"},
  };
  for (const Sample& c : samples) {
    SCOPED_TRACE(c.file);
    sample = c.file;
    boxes.ExpectMessageBox(win::IDOK).Text(L"处理完成！");
    c.entry(nullptr);
    EXPECT_EQ(TakeErrorRows(), c.rows);
    EXPECT_EQ(One(c.check), c.expected);
  }
  for (const char* undo : {
           "DELETE d FROM g_purchase_returndetail d JOIN g_purchase_return r ON r.OrderID = d.OrderID WHERE "
           "r.OrderNO LIKE 'CT91%'",
           "DELETE FROM g_purchase_return WHERE OrderNO LIKE 'CT91%'",
           "DELETE g FROM g_sellback_goodslist g JOIN g_sellback_list l ON l.SellbackID = g.SellbackID WHERE "
           "l.SellBackNO LIKE 'TH911%'",
           "DELETE FROM g_sellback_list WHERE SellBackNO LIKE 'TH911%'",
           "DELETE FROM g_customer_customerlist WHERE NickName LIKE 'demo_cust_91%'",
           "DELETE FROM g_customer_memberlist WHERE CustomerID = 9100",
       })
    ExecuteWithValues(s_, undo);
}

TEST_F(CrmServicesOnServer, SellbackLinesOfOneKeyMergeWithinAndAcrossBatches) {
  const ListImport::ImportMember m = SalesServiceUtils::SellbackImport();
  ListImport::SessionImportTable copy(s_, m.table);
  for (std::size_t batch : {std::size_t{100}, std::size_t{1}}) {
    SCOPED_TRACE(batch);
    ExecuteWithValues(s_, "DELETE FROM g_temp_import_sellback");
    ListImport::ImportRunContext c(s_, m.table, m.columns, m.form, batch);
    m.appendRow(c, {{L"SellbackNO", L"TH1"}, {L"SpecBarCode", L"A'1\\x"}, {L"SellCount", L"1"}});
    m.appendRow(c, {{L"SellbackNO", L"TH1"}, {L"SpecBarCode", L"B"}, {L"SellCount", L"5"}});
    m.appendRow(c, {{L"SellbackNO", L"TH1"}, {L"SpecBarCode", L"A'1\\x"}, {L"SellCount", L"2"}});
    c.Flush();
    EXPECT_FALSE(c.Failed());
    EXPECT_EQ(Column("SELECT CONCAT(SpecBarCode, '=', 0 + SellCount) FROM g_temp_import_sellback ORDER BY "
                     "SpecBarCode"),
              (std::vector<std::string>{"A'1\\x=3", "B=5"}));
  }
}

TEST_F(CrmServicesOnServer, TwoSessionsImportingCustomersEachImportOnlyTheirRows) {
  qvtest::DevLoginSettings settings;
  settings.target = qvtest::TestDb();
  qvtest::DtiPeer peer(qvtest::DevServerOptions(settings));
  soci::session other;
  soci::dti::OpenSession(other, peer.Parameters("account=demo pass='demo-clerk'", "zhangmin"));
  const ListImport::ImportMember m = CrmUtils::CustomerImport();
  {
    ListImport::SessionImportTable mine(s_, m.table), theirs(other, m.table);
    ListImport::ImportRunContext a(s_, m.table, m.columns), b(other, m.table, m.columns);
    CrmUtils::AppendCustomerImportRow(a, {{L"NickName", L"dual_a_9120"}, {L"CustomerName", L"甲"}});
    CrmUtils::AppendCustomerImportRow(b, {{L"NickName", L"dual_b_9121"}, {L"CustomerName", L"乙"}});
    CrmUtils::AppendCustomerImportRow(b, {{L"NickName", L"zhaomin91"}, {L"CustomerName", L"赵敏"}});
    a.Flush();
    b.Flush();
    ExecuteWithValues(s_, "call SP_IMPORT_CUSTOMER (@ErrorMsg);");
    EXPECT_EQ(One("select @ErrorMsg ;"), "");
    ExecuteWithValues(other, "call SP_IMPORT_CUSTOMER (@ErrorMsg);");
    std::string reported;
    ForEachRow("select @ErrorMsg ;", other, [&](const soci::row& r) { return reported = db::CellText(r, 0), false; });
    EXPECT_EQ(reported, "客户网名已存在，未导入：zhaomin91");
  }
  EXPECT_EQ(Column("SELECT CONCAT(NickName, ':', CustomerName) FROM g_customer_customerlist WHERE NickName LIKE "
                   "'dual\\_%' ORDER BY NickName"),
            (std::vector<std::string>{"dual_a_9120:甲", "dual_b_9121:乙"}));
  EXPECT_EQ(One("SELECT COUNT(*) FROM g_temp_import_customer"), "0");
  ExecuteWithValues(s_, "DELETE FROM g_customer_customerlist WHERE NickName LIKE 'dual\\_%'");
  other.close();
}

TEST_F(CrmServicesOnServer, MailLogKeepsALongBodyWholeAndActionsConcernTheWholeTask) {
  CrmUtils::MailSendRecord r;
  r.Operator = 1;
  r.CreateTime = L"2026-12-18 10:00:00";
  r.Sender = L"shop@example.com";
  r.SndTo = L"mail-log-9100@example.com";
  r.CurStatus = CrmUtils::kMailFailed;
  r.TemplateID = 3;
  r.MailTitle = L"发货通知" + std::wstring(300, L'题');
  r.MailBody = std::wstring(10000, L'长');
  r.bHtml = true;
  r.SndTime = L"2026-12-18 10:00:01";
  ASSERT_TRUE(CrmUtils::InsertMailSendRecord(r));
  EXPECT_EQ(One("SELECT CONCAT_WS('|', Operator, TradeID, CurStatus, TemplateID, CHAR_LENGTH(MailTitle), "
                "CHAR_LENGTH(MailBody), bHtml, TryTimes, CreateTime) FROM g_sys_mailsend WHERE SndTo = "
                "'mail-log-9100@example.com'"),
            "1|0|2|3|304|10000|1|0|2026-12-18 10:00:00");
  ExecuteWithValues(s_, "DELETE FROM g_sys_mailsend WHERE SndTo = 'mail-log-9100@example.com'");

  CrmUtils::InsertMarketingAction(9100, 1, L"发送邮件3封");
  EXPECT_EQ(One("SELECT CONCAT_WS('|', CustomerID, ActionType, ActionOperator, ActionTime IS NOT NULL) FROM "
                "g_customer_marketingaction WHERE MarketingID = 9100 AND Remark = '发送邮件3封'"),
            "0|1|1|1");
  ExecuteWithValues(s_, "DELETE FROM g_customer_marketingaction WHERE MarketingID = 9100");
}

}  // namespace

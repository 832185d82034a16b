#pragma once
// The SMS windows over the dti test peer: the tables they read and write, the batch
// numbering and the server's send command standing in with a scripted count.
#include <string>

#include "tests/settings/settings_fixture.h"

namespace qvtest {

class SmsWindowTest : public SettingsTest {
 protected:
  void SetUp() override {
    SettingsTest::SetUp();
    db_.Exec(R"(
      drop table if exists g_customer_customerlist;
      create table g_sms_template(TemplateID INTEGER PRIMARY KEY, TemplateName VARCHAR(255) DEFAULT '',
        Msg VARCHAR(255) DEFAULT '', bGroupByTradeNO2 TINYINT DEFAULT 0, bAfterSales TINYINT DEFAULT 0);
      create table g_sms_rule(RuleID INTEGER PRIMARY KEY, ShopID INT DEFAULT 0, TemplateID INT DEFAULT 0,
        ActiveStep INT DEFAULT 0, bBlockUp TINYINT DEFAULT 0, MaxSndDelay INT DEFAULT 0, MinSndDelay INT DEFAULT 0,
        SndDelay INT DEFAULT 0);
      create table g_sms_send(RecID INTEGER PRIMARY KEY, OperatorID INT, CreateTime DATETIME, Phones TEXT, Msg TEXT,
        SmsType INT, TargetID INT, CurStatus INT, SmsCount INT, BatchNO VARCHAR(255));
      create table g_sys_seetellog(RecID INTEGER PRIMARY KEY, CreateTime DATETIME, modual VARCHAR(255),
        Tel VARCHAR(255), Uid INT);
      create table g_customer_customerlist(CustomerID INTEGER PRIMARY KEY, NickName VARCHAR(255) DEFAULT '',
        CustomerName VARCHAR(255) DEFAULT '', Tel VARCHAR(255) DEFAULT '');
      create table g_customer_marketing(MarketingID INTEGER PRIMARY KEY, CreateTime DATETIME,
        MarketingName VARCHAR(255));
      create table g_customer_marketingdetail(MarketingID INT, CustomerID INT);
      create table sms_answer(sent INT);
      insert into sms_answer values (0);
      insert into g_cfg_shoplist(ShopID, ShopName) values (1, '旗舰店'), (2, '分销店');
      insert into g_sms_template values
        (1, '普通', '新品上市，回T退订', 0, 0), (2, '售后', '保修单已审核，退订回T', 0, 1),
        (3, '合并', '已发货:{.货运方式.}{.物流单号.}，回T退订', 1, 0),
        (4, '分开', '已发货:{.货运方式.} {.物流单号.}，回T退订', 0, 0),
        (5, '分开合并', '已发货:{.货运方式.} {.物流单号.}，回T退订', 1, 0);
    )");
    // A new batch number per send: one more than the rows queued so far.
    RewriteWhen("FN_GENERATE_SYS_NO", "SELECT 'DX' || (SELECT COUNT(*) + 1 FROM g_sms_send)");
    RewriteWhen("sys_ext_cmd",
                "SELECT 0, sent, '号码无效' FROM sms_answer WHERE ? IS NOT NULL AND ? IS NOT NULL AND ? IS NOT NULL "
                "AND ? IS NOT NULL");
    LogIn(3);
  }
  void ServerSends(int sent) { db_.Exec("update sms_answer set sent = " + std::to_string(sent)); }
  // "batch:count" of each queued row, in order.
  std::string Queued() {
    return Query("select ifnull(group_concat(BatchNO || ':' || SmsCount, ' '), '') from (select * from g_sms_send "
                 "order by RecID)");
  }
};

}  // namespace qvtest

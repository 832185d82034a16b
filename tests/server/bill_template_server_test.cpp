// A bill template of tens of kilobytes stored with the designers' insert-or-update and
// read back whole from the private MariaDB.
#include <gtest/gtest.h>

#include <string>

#include "db/dti/dti_backend.h"
#include "db/dti/dti_settings.h"
#include "db/soci/soci_adapter.h"
#include "db/sql/row_cells.h"
#include "db/sql/statement_helpers.h"
#include "support/test_db.h"
#include "services/bill_template/bill_template.h"
#include "support/dti_dev_login.h"
#include "support/dti_peer.h"
#include "support/dti_test_keys.h"

namespace {

// A template with enough fields to pass 40 KB, in Chinese and with characters JSON escapes.
std::string LargeTemplate(const char* tag) {
  json::value tpl = ParseBillTemplate(std::string_view(R"({"width": "210", "height": "140"})"));
  SetBillTemplateOption(tpl, kBillMaxRows, 12);
  json::value rows = json::value::make_array();
  for (int i = 0; i < 400; ++i) {
    json::value field = json::value::make_map();
    field.set_item("field", "StaticText");
    field.set_item("name", std::string(tag) + " 第" + std::to_string(i) + "行 \"引号\" \\ 备注\t<b>&");
    field.set_item("width", "33.333333%");
    field.set_item("bold", true);
    field.set_item("margin", 1);
    json::value fields = json::value::make_array();
    fields.append(field);
    json::value row = json::value::make_map();
    row.set_item("fields", fields);
    rows.append(row);
  }
  json::value title = json::value::make_map();
  title.set_item("rows", rows);
  tpl.set_item("title", title);
  return BillTemplateToText(tpl);
}

TEST(BillTemplateOnServer, ALargeTemplateReadsBackByteForByte) {
  soci::dti::SetSettings(qvtest::DtiTestSettings());
  qvtest::DevLoginSettings settings;
  settings.target = qvtest::TestDb();
  settings.account = "demo";
  qvtest::DtiPeer peer(qvtest::DevServerOptions(settings));
  soci::session s;
  soci::dti::OpenSession(s, peer.Parameters("account=demo pass='demo-admin'", "admin"));

  // a key of its own: the demo templates stay as they are for the other cases
  const std::string key = "test_large_bill_template";
  auto read = [&] {
    std::string text;
    int rows = 0;
    ForEachRow(kLoadBillTemplateSql, s, [&](const soci::row& r) { return text = db::CellText(r, 0), ++rows, true; },
               {key});
    EXPECT_EQ(rows, 1);
    return text;
  };
  // inserted, then replaced under the same key
  for (const char* tag : {"首次", "更新"}) {
    const std::string text = LargeTemplate(tag);
    ASSERT_GT(text.size(), 40u * 1024);
    ExecuteWithValues(s, kSaveBillTemplateSql, {key, text});
    const std::string back = read();
    EXPECT_EQ(back.size(), text.size());
    EXPECT_TRUE(back == text) << tag;
    EXPECT_EQ(ParseBillTemplate(std::string_view(back)).get_item("title").get_item("rows").length(), 400);
  }
  ExecuteWithValues(s, "DELETE FROM g_cfg_sys WHERE CfgKey=?", {key});

  // the demo account's delivery note parses
  std::string demo;
  ForEachRow("select CfgValue from g_cfg_sys where CfgKey='trade_SendBillTemplate'", s,
             [&](const soci::row& r) { return demo = db::CellText(r, 0), true; });
  const json::value tpl = ParseBillTemplate(std::string_view(demo));
  EXPECT_EQ(BillTemplateText(tpl, kBillWidth), L"210");
  EXPECT_TRUE(BillTemplateHasArray(tpl.get_item("header"), "rows"));
  soci::dti::SetSettings(soci::dti::Settings());
}

}  // namespace

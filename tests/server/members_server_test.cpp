// Members, levels and the buyer blacklist on the private MariaDB with the demo data:
// a member made on an archive customer gets a generated number and its log line, the
// level tree filters the demo members, and the sample blacklist sheet merges by net name.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/registry/window_registry.h"
#include "crm/blacklist_config/blacklist_config_window.h"
#include "goods/picker_fixture.h"
#include "services/basic_tools/pickers.h"
#include "services/list_import/import_excel.h"
#include "support/stand_in_windows.h"
#include "tests/server/server_keep.h"

namespace in = htmlayout::input;
using htmlayout::dom::element;

namespace qvtest {
namespace {

// Puts a customer picker and an import without dialogs in place of the interactive ones, and keeps
// the rows that the tests change so that they can be put back.
class MembersOnServer : public PickerOnServer {
 protected:
  void SetUp() override {
    PickerOnServer::SetUp();
    ServeWorkerSessions();
    // A fatal assertion in a called function leaves just that function, so SetUp has to stop by
    // itself before it works with a session that may not be there.
    if (HasFatalFailure()) return;
    keep_ = std::make_unique<KeptRows>(s_);
    keep_->Keep("g_customer_memberlist", "1=1");
    keep_->Keep("g_customer_memberlog", "1=1");
    keep_->Keep("g_customer_blacklist", "1=1");
    keep_->Keep("g_customer_customerlist", "CustomerID=33150");
    keep_->Keep("g_sys_noplan", "_FieldName='MemberNO'");
    // When the member window opens the customer list, this runs in its place and writes the chosen
    // id into the caller's parameters. The cast holds as long as the caller passes
    // CustomerPickParams.
    standIns_.Register("CrmCustomerListWindow", 1, [](const StandInRun&, void* param) {
      static_cast<BasicTools::CustomerPickParams*>(param)->CustomerID = 33150;
    });
    ListImport::ImportChoices c;
    c.selectFile = [](win::HWND, const std::wstring&, std::wstring* path, int* sheet) {
      *path = qv::Utf8ToWide(std::string(QV_SOURCE_DIR) + "/server/demo-imports/blacklist.csv");
      *sheet = 0;
      return true;
    };
    c.mapColumns = [](win::HWND, const std::vector<ListImport::ImportColumn>& columns,
                      const std::vector<std::wstring>& headings, std::vector<std::vector<std::wstring>>* chosen) {
      std::wstring missing;
      *chosen = ListImport::PresetMapping(columns, headings, &missing);
      // The import goes on when the preset mapping has found a heading for the columns it needs; a
      // missing one makes the answer false.
      return missing.empty();
    };
    ListImport::SetImportChoices(c);
  }
  void TearDown() override {
    // The choices are set through a free function and outlive the fixture, so they are cleared for
    // later tests. The kept rows are released before the base class takes its session down.
    ListImport::SetImportChoices({});
    keep_.reset();
    PickerOnServer::TearDown();
  }
  // Joins the record ids in the order shown, so one comparison checks both which members are
  // listed and how they are sorted.
  static std::wstring Ids(htmlayout::CCoolWindow* w) {
    std::wstring out;
    for (const element& row : Find(w, L"#customer_list").select_all(L"tr[rec_id]"))
      out += (out.empty() ? L"" : L",") + row.get_attribute(L"rec_id", L"");
    return out;
  }

  std::unique_ptr<KeptRows> keep_;
  StandInWindows standIns_;
};

TEST_F(MembersOnServer, AMemberOnAnArchiveCustomerGetsItsNumberAndLogLine) {
  const int result = Run("CrmCustomerMemberDetailWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    ASSERT_TRUE(w);
    in::Click(Find(w, L"#btn_select_me_customer"));
    EXPECT_EQ(GetCtrlText(w, "[field='NickName']"), L"archive_buyer_050");
    SetCtrlText(w, "[field='Poits']", L"5");
    SetCtrlText(w, "[field='PointsCanUsed']", L"3");
    EXPECT_TRUE(in::ChooseOption(Find(w, L"#sel_member_level"), json::value(33501)));
    // The expectation comes before the click, because the message box opens while the click is
    // being handled.
    boxes_.ExpectMessageBox(win::IDOK).Text(L"保存成功!");
    in::Click(Find(w, L"#btn_save"));
  });
  EXPECT_EQ(result, 1);
  // MemberID is placed last so that the text after the final bar is the id, which the log and list
  // checks below need.
  const std::vector<std::string> member =
      Column("SELECT CONCAT(MemberNO, '|', Poits, '|', PointsCanUsed, '|', LevelID, '|', MemberID) FROM "
             "g_customer_memberlist WHERE CustomerID=33150");
  ASSERT_EQ(member.size(), 1u);
  EXPECT_EQ(member[0].substr(0, 2), "HY");
  EXPECT_NE(member[0].find("|5|3|33501|"), std::string::npos) << member[0];
  const std::string id = member[0].substr(member[0].rfind('|') + 1);
  EXPECT_EQ(Column("SELECT LogDetail FROM g_customer_memberlog WHERE MemberID=" + id),
            (std::vector<std::string>{"手工新建会员，总积分 5 可用积分 3"}));

  // The list opened by name shows it under its level.
  Run("CrmCustomerMemberWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    ASSERT_TRUE(w);
    in::Click(Find(w, L"#left_panel .strip > div[panel='level']"));
    EXPECT_FALSE(Find(w, L"#wgt_level option[value='33502']"));  // blocked
    in::PickOption(Find(w, L"#wgt_level option[value='33501']"));
    // The new member comes first, followed by the ten demo members of this level with falling ids,
    // four apart from 33540 to 33504.
    EXPECT_EQ(Ids(w), qv::Utf8ToWide(id) + L",33540,33536,33532,33528,33524,33520,33516,33512,33508,33504");
  });
}

TEST_F(MembersOnServer, TheSampleBlacklistSheetMergesByNetName) {
  boxes_.ExpectMessageBox(win::IDOK).Text(L"处理完成！");
  EXPECT_TRUE(ListImport::RunImport(nullptr, blacklist_config::ImportMember()));
  qvview::Pump();
  EXPECT_EQ(Column("SELECT CONCAT(SendToName, '|', Adr, '|', Tel) FROM g_customer_blacklist WHERE "
                   "NickName='blacklist_import_001'"),
            (std::vector<std::string>{"换了收件人|江苏省南京市黑名单路1号|13800000001"}));
  // The doubled quote is SQL's way to write one quote inside a string. The row is found only if
  // the import carried the quote in the net name through intact.
  EXPECT_EQ(Column("SELECT SendToName FROM g_customer_blacklist WHERE NickName='O''Brien_shop'"),
            (std::vector<std::string>{"周四"}));
  // Counts the whole table, so a net name that was added a second time instead of merged would
  // raise the number.
  EXPECT_EQ(Column("SELECT COUNT(*) FROM g_customer_blacklist").at(0), "53");
}

}  // namespace
}  // namespace qvtest

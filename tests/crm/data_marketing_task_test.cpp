// The marketing task window over the dti test peer: a task loads its customers,
// summary and actions; the searches within it (a net name's "%" literal, a name's a
// wildcard) empty the summary and actions until the task is loaded again; removing,
// starting by mail or SMS, closing and the SMS to imported phones.
#include <map>
#include <string>
#include <vector>

#include "app/elements/element_helpers.h"
#include "platform/base/textconv.h"
#include "platform/base/textfuncs.h"
#include "platform/htmlayout/input.h"
#include "services/crm_utils/send_params.h"
#include "services/field_transform/transforms.h"
#include "services/list_import/import_excel.h"
#include "support/test_paths.h"
#include "tests/crm/mining_tables.h"
#include "tests/settings/settings_fixture.h"

using htmlayout::dom::element;
namespace in = htmlayout::input;

namespace qvtest {
namespace {

class DataMarketingTaskTest : public SettingsTest {
 protected:
  void SetUp() override {
    SettingsTest::SetUp();
    db_.Exec(kMiningCustomerTable);
    db_.Exec(R"(
            create table g_cfg_customerclass(ClassID INTEGER PRIMARY KEY, ClassName VARCHAR(255), data TEXT,
        statement TEXT, TreeFlag INT DEFAULT 0);
      create table g_customer_marketing(MarketingID INTEGER PRIMARY KEY, CreateTime DATETIME, MarketingName VARCHAR(255),
        Summary VARCHAR(255), CurStatus INT, DeadLine VARCHAR(255), HistoryDate DATETIME);
      create table g_customer_marketingdetail(MarketingID INT, CustomerID INT);
      create table g_customer_marketingaction(RecID INTEGER PRIMARY KEY, MarketingID INT, CustomerID INT,
        ActionType INT, ActionOperator VARCHAR(255), Remark VARCHAR(255), ActionTime DATETIME);
      create table g_sys_userlist(Uid INTEGER PRIMARY KEY, UserName VARCHAR(255));
      create table g_cfg_mailtemplate(TemplateID INTEGER PRIMARY KEY, TemplateName VARCHAR(255));
      create table g_sms_template(TemplateID INTEGER PRIMARY KEY, TemplateName VARCHAR(255));
      insert into g_sys_userlist values (3, '小王');
      insert into g_cfg_mailtemplate values (5, '邮件回馈');
      insert into g_sms_template values (6, '短信回馈'), (7, '短信预告');
      insert into g_cfg_customerclass values (9, 'VIP', '', '', 1);
      insert into g_customer_customerlist(CustomerID, NickName, CustomerName, QQ, Tel, ClassID) values
        (1, 'tea lover', '王 小明', '10001', '13900000001', 9), (2, 'tea%cup', '小明王', '', '13900000002', 0),
        (3, 'teacup 100%', '李四', '10003', '13800000003', 0), (4, 'O''Neil', '张三', '', '13900000004', 0),
        (5, 'other', '赵五', '', '13900000005', 0);
      insert into g_customer_marketing values
        (1, '2026-12-01 09:00:00', '老客回访', '三单以上', 0, '2027-01-01', NULL),
        (2, '2026-12-02 09:00:00', '新品预告', '', 0, '', NULL),
        (3, '2026-11-01 09:00:00', '已关闭', '', 1, '2026-12-01', NULL);
      insert into g_customer_marketingdetail values (1, 1), (1, 2), (1, 3), (1, 4), (2, 5), (3, 1);
      insert into g_customer_marketingaction(MarketingID, CustomerID, ActionType, ActionOperator, Remark, ActionTime)
        values (1, 0, 2, '3', '首发', '2026-12-03 10:00:00');
    )");
    LogIn(3);
    FieldTransform::RegisterTransforms();
  }
  static std::wstring Ids(htmlayout::CCoolWindow* w, const char* list = "#customer_list") {
    std::wstring out;
    for (const element& row : FindCtrl(w, list).select_all(L"tr[rec_id]")) {
      if (!out.empty()) out += L',';
      out += row.get_attribute(L"rec_id", L"");
    }
    return out;
  }
  static int ActionRows(htmlayout::CCoolWindow* w) {
    return static_cast<int>(FindCtrl(w, "#tb_action").select_all(L"tr[rec_id]").size());
  }
  static void PickTask(htmlayout::CCoolWindow* w, int task) {
    ASSERT_TRUE(
        in::PickOption(Find(w, (L"#sel_task option[value='" + std::to_wstring(task) + L"']").c_str())));
    qvview::Pump();
  }
  static void Press(htmlayout::CCoolWindow* w, const char* id) { in::Click(FindCtrl(w, id)); }
  static void Item(htmlayout::CCoolWindow* w, const wchar_t* item) {
    const element e = Find(w, item);
    ASSERT_TRUE(e);
    e.send_event(htmlayout::MENU_ITEM_CLICK, 0, e);
    qvview::Pump();
  }
  static void Search(htmlayout::CCoolWindow* w, int cause, const wchar_t* text) {
    ASSERT_TRUE(in::ChooseOption(FindCtrl(w, "#search_cause"), json::value(cause)));
    SetCtrlText(w, "#search_item", text);
    Press(w, "#btn_search");
  }
  static std::wstring Options(htmlayout::CCoolWindow* w, const wchar_t* sel) {
    std::wstring out;
    for (const element& o : w->root().select_all(sel)) out += Trim(o.text()) + L";";
    return out;
  }
  std::string Actions() {
    return Query(
        "select ifnull(group_concat(MarketingID || ':' || CustomerID || ':' || ActionType || ':' || "
        "ActionOperator || ':' || Remark, '|'), '') from g_customer_marketingaction where RecID > 1");
  }
};

TEST_F(DataMarketingTaskTest, ATaskLoadsAndSearchesEmptyItsSummaryAndActions) {
  int analysedTask = -1;
  standIns.Register("MarketingAnalysisWindow", 2,
                    [&](const StandInRun&, void* p) { analysedTask = p ? *static_cast<int*>(p) : 0; });
  Run("DataMarketingTaskWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    ASSERT_TRUE(w);
    EXPECT_EQ(Options(w, L"#sel_task option option"), L"老客回访;新品预告;") << "open tasks only";
    EXPECT_EQ(Options(w, L"#sel_template option"), L"短信回馈;短信预告;") << "the preset style's templates";
    ASSERT_TRUE(in::ChooseOption(FindCtrl(w, "#sel_style"), json::value(1)));
    EXPECT_EQ(Options(w, L"#sel_template option"), L"邮件回馈;");

    // Nothing chosen: the root node is no task.
    boxes_.ExpectMessageBox(win::IDOK).Text(L"请选择要筛选的营销任务!");
    Search(w, 1, L"tea");
    boxes_.ExpectMessageBox(win::IDOK).Text(L"请选择要开始营销的营销任务!");
    Press(w, "#btn_save");
    Press(w, "#btn_cancel");
    Press(w, "#btn_analysis_marketing");
    EXPECT_EQ(analysedTask, 0) << "no task handed over";

    PickTask(w, 1);
    EXPECT_EQ(Ids(w), L"1,2,3,4");
    EXPECT_EQ(
        GetCtrlText(w, "#sp_summary", L""),
        L"任务名称:老客回访\r\r创建时间:2026-12-01 09:00:00\r\r失效时间:2027-01-01\r\r摘要:\r三单以上\r\r");
    ASSERT_EQ(ActionRows(w), 1);
    const std::wstring action = FindCtrl(w, "#tb_action").find_first(L"tr[rec_id]").text();
    EXPECT_NE(action.find(L"短信营销"), std::wstring::npos) << qv::WideToUtf8(action);
    EXPECT_NE(action.find(L"小王"), std::wstring::npos) << qv::WideToUtf8(action);
    Press(w, "#btn_analysis_marketing");
    EXPECT_EQ(analysedTask, 1);

    boxes_.ExpectMessageBox(win::IDOK).Text(L"请输入要搜索的关键字!");
    Search(w, 1, L"  ");
    struct Case {
      int cause;
      const wchar_t* text;
      const wchar_t* ids;
    } cases[] = {
        {1, L"tea %", L"2,3"},    // a net name's "%" is literal, words in order from the start
        {1, L"tea lover", L"1"},  //
        {1, L"lover", L""},       // a prefix match
        {2, L"小明 王", L"2"},    // a name contains the words in order
        {2, L"%四", L"3"},        // a name's "%" is a wildcard
        {3, L"1390", L"1,2,4"},   // the phone of the task's customers only
    };
    for (const Case& c : cases) {
      Search(w, c.cause, c.text);
      EXPECT_EQ(Ids(w), c.ids) << c.cause << " " << qv::WideToUtf8(c.text);
      EXPECT_EQ(GetCtrlText(w, "#sp_summary", L""), L"");
      EXPECT_EQ(ActionRows(w), 0);
    }
    Press(w, "#btn_search_cancel");
    EXPECT_EQ(Ids(w), L"1,2,3,4");
    EXPECT_NE(GetCtrlText(w, "#sp_summary", L""), L"");
    EXPECT_EQ(ActionRows(w), 1);

    FailWhen("FROM g_customer_marketing WHERE MarketingID");
    boxes_.ExpectMessageBox(win::IDOK).Text(L"网络错误，请重试");
    PickTask(w, 2);
    FailWhen("");
  });
}

TEST_F(DataMarketingTaskTest, RemovingStartingAndClosingChangeTheTask) {
  std::vector<int> mailed;
  int mailTemplate = 0, smsTask = 0;
  standIns.Register("CrmMailSendWindow", 2, [&](const StandInRun&, void* p) {
    auto* m = static_cast<CrmUtils::MailSendParams*>(p);
    mailed = m->customerIds;
    mailTemplate = m->bodyTemplateId;
  });
  standIns.Register("SmsSendMarketingWindow", 1,
                    [&](const StandInRun&, void* p) { smsTask = *static_cast<int*>(p); });
  db_.Exec("insert into g_cfg_sys(CfgKey, CfgValue) values('sms_bSendByManual', '1')");
  // SQLite has no UPDATE ... JOIN: the same customers stamped its way.
  RewriteWhen(
      "cc.MarketingDate=NOW()",
      "UPDATE g_customer_customerlist SET MarketingDate='2026-12-31 12:00:00' WHERE CustomerID IN (SELECT "
      "CustomerID FROM g_customer_marketingdetail WHERE MarketingID=:p1)");
  Run("DataMarketingTaskWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    ASSERT_TRUE(w);
    PickTask(w, 1);
    Item(w, L"#li_delete");  // nothing checked: nothing asked
    for (const wchar_t* id : {L"2", L"4"})
      Find(w, (std::wstring(L"#customer_list tr[rec_id='") + id + L"']").c_str())
          .set_attribute(L"check", L"1");
    boxes_.ExpectMessageBox(win::IDNO).Text(L"确定从该营销任务中删除选中的 2 个客户？");
    Item(w, L"#li_delete");
    boxes_.ExpectMessageBox(win::IDYES).Text(L"确定从该营销任务中删除选中的 2 个客户？");
    Item(w, L"#li_delete");
    EXPECT_EQ(Query("select group_concat(MarketingID || '-' || CustomerID) from g_customer_marketingdetail"),
              "1-1,1-3,2-5,3-1");
    FailWhen("DELETE FROM g_customer_marketingdetail");
    boxes_.ExpectMessageBox(win::IDYES);
    boxes_.ExpectMessageBox(win::IDOK).Text(L"网络错误，请重试");
    Item(w, L"#li_delete");
    FailWhen("");

    // Mail to every customer of the task; a cancelled mail records nothing.
    ASSERT_TRUE(in::ChooseOption(FindCtrl(w, "#sel_style"), json::value(1)));
    ASSERT_TRUE(in::ChooseOption(FindCtrl(w, "#sel_template"), json::value(5)));
    SetCtrlText(w, "#edt_remark", L" 邮件 ");
    Press(w, "#btn_save");
    EXPECT_EQ(mailed, (std::vector<int>{1, 3}));
    EXPECT_EQ(mailTemplate, 5);
    EXPECT_EQ(Actions(), "");
    EXPECT_EQ(Query("select count(*) from g_customer_customerlist where MarketingDate is not null"), "0");
    standIns.SetResult("CrmMailSendWindow", 1);
    Press(w, "#btn_save");
    EXPECT_EQ(Actions(), "1:0:1:3: 邮件 ") << "the remark as typed";
    EXPECT_EQ(
        Query("select group_concat(CustomerID) from g_customer_customerlist where MarketingDate is not null"),
        "1,3");
    EXPECT_EQ(ActionRows(w), 2) << "the history read again";

    // SMS: the sending window takes the task; the template list plays no part.
    ASSERT_TRUE(in::ChooseOption(FindCtrl(w, "#sel_style"), json::value(2)));
    SetCtrlText(w, "#edt_remark", L"");
    Press(w, "#btn_save");
    EXPECT_EQ(smsTask, 1);
    EXPECT_EQ(Actions(), "1:0:1:3: 邮件 |1:0:2:3:");

    // A failed record after the sending window leaves no half start behind.
    FailWhen("INSERT INTO g_customer_marketingaction");
    db_.Exec("update g_customer_customerlist set MarketingDate=NULL");
    boxes_.ExpectMessageBox(win::IDOK).Text(L"网络错误，请重试");
    Press(w, "#btn_save");
    FailWhen("");
    EXPECT_EQ(Query("select count(*) from g_customer_customerlist where MarketingDate is not null"), "0");
    EXPECT_EQ(ActionRows(w), 3) << "two recorded starts and the first";

    // A customer opened from the list; a saved change reads the list again.
    int opened = 0;
    standIns.Register("CrmCustomerDetailWindow", 1,
                      [&](const StandInRun&, void* p) { opened = *static_cast<int*>(p); });
    db_.Exec("update g_customer_customerlist set CustomerName='王大明' where CustomerID=3");
    in::DoubleClick(Find(w, L"#customer_list tr[rec_id='3']"));
    qvview::Pump();
    EXPECT_EQ(opened, 3);
    EXPECT_NE(Find(w, L"#customer_list tr[rec_id='3']").text().find(L"王大明"), std::wstring::npos);

    boxes_.ExpectMessageBox(win::IDNO).Text(L"确定要关闭该营销任务吗?");
    Press(w, "#btn_cancel");
    boxes_.ExpectMessageBox(win::IDYES).Text(L"确定要关闭该营销任务吗?");
    Press(w, "#btn_cancel");
    EXPECT_EQ(Query("select group_concat(MarketingID) from g_customer_marketing where CurStatus=1"), "1,3");
    EXPECT_EQ(Options(w, L"#sel_task option option"), L"新品预告;");

    // Rows still listed under the root node belong to no task.
    ASSERT_TRUE(in::PickOption(Find(w, L"#tr_root")));
    Find(w, L"#customer_list tr[rec_id='1']").set_attribute(L"check", L"1");
    boxes_.ExpectMessageBox(win::IDOK).Text(L"请先选中客户所在的营销任务!");
    Item(w, L"#li_delete");
    EXPECT_EQ(Query("select count(*) from g_customer_marketingdetail where MarketingID=1"), "2");
  });
}

TEST_F(DataMarketingTaskTest, ImportedPhonesGoToTheBulkSmsWindow) {
  TempDir dir;
  ListImport::ImportChoices c;
  c.selectFile = [&](win::HWND, const std::wstring&, std::wstring* path, int* sheet) {
    *path = qv::Utf8ToWide((dir / "tels.csv").string());
    *sheet = 0;
    return true;
  };
  c.mapColumns = [](win::HWND, const std::vector<ListImport::ImportColumn>& columns,
                    const std::vector<std::wstring>& headings,
                    std::vector<std::vector<std::wstring>>* chosen) {
    std::wstring missing;
    *chosen = ListImport::PresetMapping(columns, headings, &missing);
    return true;
  };
  ListImport::SetImportChoices(c);
  CrmUtils::SmsSendParams sent;
  standIns.Register("SmsSendWindow", 2,
                    [&](const StandInRun&, void* p) { sent = *static_cast<CrmUtils::SmsSendParams*>(p); });
  db_.Exec("insert into g_cfg_sys(CfgKey, CfgValue) values('sms_bSendByManual', '1')");
  Run("DataMarketingTaskWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    ASSERT_TRUE(w);
    WriteFileBytes(dir / "tels.csv", "手机号\n13900000001\n 1390000x \n");
    Press(w, "#btn_import_tel_for_sms");
    EXPECT_EQ(sent.type, L"tels");
    EXPECT_EQ(sent.smsType, 10);
    EXPECT_EQ(sent.phones, (std::vector<std::wstring>{L"13900000001", L"1390000x"})) << "unchecked";
    sent = {};
    WriteFileBytes(dir / "tels.csv", "手机号\n");
    boxes_.ExpectMessageBox(win::IDOK).Text(L"文件无数据!");
    Press(w, "#btn_import_tel_for_sms");
    EXPECT_TRUE(sent.type.empty());
  });
  ListImport::SetImportChoices({});
}

}  // namespace
}  // namespace qvtest

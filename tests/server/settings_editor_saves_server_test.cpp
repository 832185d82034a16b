// The settings editors that rewrite one record, on the private MariaDB with the demo
// data: a record another user changed since the editor loaded it is refused and the
// other change stays; a save whose COMMIT reply is lost is read back and stored once,
// one whose COMMIT never arrived is told not stored and the next press stores it once.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "app/elements/element_helpers.h"
#include "app/framework/view.h"
#include "goods/picker_fixture.h"
#include "platform/htmlayout/input.h"
#include "tests/server/lost_commit_session.h"
#include "tests/server/server_keep.h"

namespace in = htmlayout::input;
using htmlayout::CCoolWindow;

namespace qvtest {
namespace {

// Drives the settings editors through their own windows and checks the stored rows with SQL. The
// first case changes the record behind an open editor and expects the save to be refused; the
// second breaks the connection around the save and expects exactly one stored change. Both are
// loops over tables, where an entry names the window, its parameter, the edit, the text to be told
// and a counting query. The kept rows are put back before each round, so no round sees what an
// earlier one stored. This constant is the prefix put before the normal success text when a save
// was confirmed by reading it back.
constexpr wchar_t kStored[] = L"网络中断，已重新连接并核对：";

// Owns the kept rows for the whole case. They are written back through the base fixture's session,
// so their lifetime has to lie inside the base's SetUp and TearDown.
class SettingsEditorSavesOnServer : public PickerOnServer {
 protected:
  void SetUp() override {
    PickerOnServer::SetUp();
    // A fatal failure in the base SetUp returns from that function alone, so it has to be looked
    // for here before the session is used. TearDown copes with the early return, because resetting
    // an empty keep_ does nothing.
    if (HasFatalFailure()) return;
    KeepRows();
  }
  // The rows go back first, while the session that KeptRows holds by reference has not yet been
  // through the base TearDown.
  void TearDown() override {
    keep_.reset();
    PickerOnServer::TearDown();
  }
  // The rows the cases change, put back when the kept set ends (and kept again).
  void KeepRows() {
    // The old set must be written back before the first Keep below. Copies are named by position,
    // so a new qv_keep_0 would drop the old copy of that name, and the snapshot would take in the
    // last round's changes.
    keep_.reset();
    keep_ = std::make_unique<KeptRows>(s_);
    // With 1=1 the whole table is copied, and Restore empties and refills it, so rows that a save
    // inserts disappear too, whatever id they were given.
    keep_->Keep("g_cfg_inoutitemlist", "1=1");
    keep_->Keep("g_cfg_simplegoodsclass", "1=1");
    keep_->Keep("g_cfg_warehouseadr", "1=1");
    keep_->Keep("g_cfg_mailaccount", "1=1");
    keep_->Keep("g_login_ip_whitelist", "1=1");
    keep_->Keep("g_login_user_whitelist", "1=1");
    keep_->Keep("g_login_admin_log", "1=1");
    keep_->Keep("g_sys_userlist", "Uid=38300");
    // The condition also covers lines added later: log rows a save writes under this module are
    // deleted on restore. A case that logs under another module needs its own Keep, or its lines
    // stay in the shared database.
    keep_->Keep("g_sys_systemlog", "Modual='用户管理'");
    keep_->Keep("g_cfg_mailtemplate", "1=1");
    keep_->Keep("g_cfg_interfacelist", "1=1");
    keep_->Keep("g_cfg_interfacewarehouse", "1=1");
    // Two cases share this table: ListType 5 holds the automatic pre-order rules and 13 the
    // position groups. Rows of other list types are left untouched.
    keep_->Keep("g_cfg_otherlist", "ListType IN (5, 13)");
    keep_->Keep("g_logistic_address", "1=1");
    keep_->Keep("g_cfg_logisticlist", "LogisticID=38705");
    keep_->Keep("g_cfg_user_defined_field", "1=1");
  }
  // Meant for queries that give one number in one row, as COUNT does. An empty result throws from
  // at(0), and text that does not start with a number throws from stoi.
  int Count(const std::string& sql) { return std::stoi(Column(sql).at(0)); }
  // A missing element is recorded as a failure with its selector, but the case goes on, so later
  // checks may fail as a consequence.
  static void Click(CCoolWindow* w, const wchar_t* selector) {
    EXPECT_TRUE(in::Click(Find(w, selector))) << "no " << qv::WideToUtf8(selector);
    qvview::Pump();
  }
  // The field is emptied first, so the typed text replaces the loaded value instead of being added
  // to it. The text then goes in as typed input, not as a value set from outside.
  static void Retype(CCoolWindow* w, const wchar_t* selector, const std::wstring& text) {
    SetCtrlText(w, selector, L"");
    in::TypeText(Find(w, selector), text);
  }

  // Besides typing the remark, this sets the changed mark on the enclosing element itself; it does
  // not rely on the typing to do so.
  static void EditOperatorRemark(CCoolWindow* w, const std::wstring& text) {
    Retype(w, L"[field=UserRemark]", text);
    Find(w, L"#uc_userinfo").set_attribute(L"changed", L"true");
  }

  // This window opens without a parameter, so the template is chosen inside it. The choice has to
  // come before the typing, because the title box belongs to the template then selected.
  static void EditMailTemplateTitle(CCoolWindow* w, const std::wstring& text) {
    EXPECT_TRUE(in::Click(Find(w, L"#tr_director option[value='38801']")));
    qvview::Pump();
    Retype(w, L"#edt_mailtitle", text);
  }

  // Both keys name the same authorisation: the queries below find its own row by Recid 38702 and
  // its warehouses by InterfaceID quorv-pda-01. They have to be changed together.
  static json::value PdaAuthorisation() {
    json::value m = json::value::make_map();
    m.set_item("recid", json::value(38702));
    m.set_item("InterfaceID", json::value(std::wstring(L"quorv-pda-01")));
    return m;
  }
  // Slot 101 is selected first, and it is the UdfID the queries look at; typing before the
  // selection would not be tied to that slot.
  static void EditUdfSlot(CCoolWindow* w, const std::wstring& text) {
    EXPECT_TRUE(in::Click(Find(w, L"#tree_user_defined_field option[value='101']")));
    qvview::Pump();
    Retype(w, L"#edt_udf_name", text);
  }
  // The group id is stored as ListNO in g_cfg_otherlist under ListType 13, so PositionGroup(9)
  // stands for the row with ListType=13 AND ListNO=9.
  static json::value PositionGroup(int id) {
    json::value m = json::value::make_map();
    m.set_item("GroupID", json::value(id));
    m.set_item("WarehouseID", json::value(1));
    return m;
  }
  // As with the operator's remark, the changed mark is set by hand on the element around the
  // field.
  static void EditPdaName(CCoolWindow* w, const std::wstring& text) {
    Retype(w, L"[field=InterfaceName]", text);
    Find(w, L"#interface_info").set_attribute(L"changed", L"true");
  }

  // Empty until KeepRows has run. It is a pointer because KeptRows cannot be copied or assigned,
  // so a fresh set means a new object.
  std::unique_ptr<KeptRows> keep_;
};

// Another editor (or the system) stores a change of the record while this one is open:
// this editor's save is refused with the record's text, nothing of it is stored, and the
// other change stays.
TEST_F(SettingsEditorSavesOnServer, ASaveOverAChangeMadeSinceLoadingIsRefused) {
  // The windows take their record through an untyped pointer, so these objects must outlive each
  // Run and have the type that window expects. An id here must match the one in the entry's SQL,
  // or the other editor's change would hit a different record from the open one.
  static int item = 38802, group = 1, rule = 38600, mail = 38801, ip = 38300, user = 2, op = 38300;
  static json::value pda = PdaAuthorisation();
  static int preorderRule = 38200;
  static json::value shipping = PositionGroup(9);
  static int pdd = 38710, yto = 38705;
  struct Case {
    const char* what;
    const char* window;
    // Null for the mail template and user defined field windows, where the edit picks the record
    // itself.
    void* param;
    // It has to alter the row really, whatever the demo data holds. That is why flags are flipped:
    // 1-bBlockUp turns 0 into 1 and 1 into 0, where a fixed value might equal the stored one.
    const char* meanwhile;  // the other editor's stored change
    std::function<void(CCoolWindow*)> edit;
    std::wstring refused;
    // Most queries test both halves at once. For the expense item, bCost=0 shows the other change
    // stayed and the old ItemName shows this one was not stored. Where both editors write the same
    // column, the other editor's value proves both.
    const char* kept;  // holds 1 when the other change stayed and this one was not stored
  } cases[] = {
      {"income or expense item", "InOutItemWindow", &item,
       "UPDATE g_cfg_inoutitemlist SET bCost=0 WHERE ItemID=38802",
       [](CCoolWindow* w) { Retype(w, L"#edt_itemname", L"演示-房租改"); },
       L"收支项目已经被系统或者其它人员修改，请重新打开后再修改！",
       "SELECT COUNT(*) FROM g_cfg_inoutitemlist WHERE ItemID=38802 AND bCost=0 AND ItemName='演示-房租'"},
      {"goods summary group", "SimpleGoodsClassWindow", &group,
       "UPDATE g_cfg_simplegoodsclass SET ClassCondition=1-ClassCondition WHERE ClassID=1",
       [](CCoolWindow* w) { Retype(w, L"#edt_classname", L"两个编辑的分组"); },
       L"分组已经被系统或者其它人员修改，请重新打开后再修改！",
       "SELECT COUNT(*) FROM g_cfg_simplegoodsclass WHERE ClassID=1 AND ClassName<>'两个编辑的分组'"},
      {"warehouse address rule", "WarehouseAdrDetailWindow", &rule,
       "UPDATE g_cfg_warehouseadr SET bBlockUp=1-bBlockUp WHERE RecID=38600",
       [](CCoolWindow* w) { Retype(w, L"#edt_keyword", L"两个编辑路"); },
       L"规则已经被系统或者其它人员修改，请重新打开后再修改！",
       "SELECT COUNT(*) FROM g_cfg_warehouseadr WHERE RecID=38600 AND Adr<>'两个编辑路'"},
      {"mail account", "MailAccountDetailWindow", &mail,
       "UPDATE g_cfg_mailaccount SET SmtpPort='465' WHERE AccountID=38801",
       [](CCoolWindow* w) { Retype(w, L"[field='AccountName']", L"两个编辑的邮箱"); },
       L"邮箱账号已经被系统或者其它人员修改，请重新打开后再修改！",
       "SELECT COUNT(*) FROM g_cfg_mailaccount WHERE AccountID=38801 AND SmtpPort='465' AND "
       "AccountName='雀洛小店客服'"},
      {"allowed login address", "LoginIpDetailWindow", &ip,
       "UPDATE g_login_ip_whitelist SET bBlockUp=1 WHERE RecID=38300",
       [](CCoolWindow* w) { Retype(w, L"#ipt_maxvalue", L"192.168.1.200"); },
       L"IP白名单已经被系统或者其它人员修改，请重新打开后再修改！",
       "SELECT COUNT(*) FROM g_login_ip_whitelist WHERE RecID=38300 AND bBlockUp=1 AND "
       "IpMaxValue=INET_ATON('192.168.1.255')"},
      {"allowed operator", "LoginUserDetailWindow", &user,
       "UPDATE g_login_user_whitelist SET PhoneList='13800000009' WHERE UserID=2",
       [](CCoolWindow* w) { Retype(w, L"#phone_list", L"13800000002"); },
       L"白名单用户已经被系统或者其它人员修改，请重新打开后再修改！",
       "SELECT COUNT(*) FROM g_login_user_whitelist WHERE UserID=2 AND PhoneList='13800000009'"},
      {"operator", "UserDetailWindow", &op, "UPDATE g_sys_userlist SET Phone='13900038399' WHERE Uid=38300",
       [](CCoolWindow* w) { EditOperatorRemark(w, L"两个编辑"); },
       L"用户已经被系统或者其它人员修改，请重新打开后再修改！",
       "SELECT COUNT(*) FROM g_sys_userlist WHERE Uid=38300 AND Phone='13900038399' AND UserRemark='业务员 "
       "陈晓'"},
      {"mail template", "EmailTemplateWindow", nullptr,
       "UPDATE g_cfg_mailtemplate SET MailBody='别人改的正文' WHERE TemplateID=38801",
       [](CCoolWindow* w) { EditMailTemplateTitle(w, L"两个编辑的标题"); },
       L"邮件模板已经被系统或者其它人员修改，请重新打开后再修改！",
       "SELECT COUNT(*) FROM g_cfg_mailtemplate WHERE TemplateID=38801 AND MailBody='别人改的正文' AND "
       "MailTitle='您的订单已发货'"},
      {"interface authorisation", "InterfaceWarehouse", &pda,
       "UPDATE g_cfg_interfacelist SET InterfaceName='别人改的' WHERE Recid=38702",
       [](CCoolWindow* w) { EditPdaName(w, L"两个编辑的PDA"); },
       L"授权信息已经被系统或者其它人员修改，请重新打开后再修改！",
       "SELECT COUNT(*) FROM g_cfg_interfacelist WHERE Recid=38702 AND InterfaceName='别人改的'"},
      {"interface authorisation's warehouses", "InterfaceWarehouse", &pda,
       "DELETE FROM g_cfg_interfacewarehouse WHERE InterfaceID='quorv-pda-01' AND WarehouseID=38703",
       [](CCoolWindow* w) { EditPdaName(w, L"两个编辑的PDA"); },
       L"授权信息已经被系统或者其它人员修改，请重新打开后再修改！",
       "SELECT COUNT(*) FROM g_cfg_interfacelist WHERE Recid=38702 AND InterfaceName='仓库PDA' AND (SELECT "
       "COUNT(*) FROM g_cfg_interfacewarehouse WHERE InterfaceID='quorv-pda-01')=1"},
      {"automatic pre-order rule", "AutoPreTradeDetailWindow", &preorderRule,
       "UPDATE g_cfg_otherlist SET ListValue='别人改的关键字' WHERE RecID=38200",
       [](CCoolWindow* w) { Retype(w, L"#edt_keyword", L"两个编辑的关键字"); },
       L"规则已经被系统或者其它人员修改，请重新打开后再修改！",
       "SELECT COUNT(*) FROM g_cfg_otherlist WHERE RecID=38200 AND ListValue='别人改的关键字'"},
      {"position group", "GroupSettingWindow", &shipping,
       "UPDATE g_cfg_otherlist SET ListValue='别人改的分组' WHERE ListType=13 AND ListNO=9",
       [](CCoolWindow* w) { Retype(w, L"#group_name", L"两个编辑的分组区"); },
       L"分组已经被系统或者其它人员修改，请重新打开后再修改！",
       "SELECT COUNT(*) FROM g_cfg_otherlist WHERE ListType=13 AND ListNO=9 AND ListValue='别人改的分组'"},
      {"courier's sender address", "LogisticAddressWindow", &pdd,
       "UPDATE g_logistic_address SET LAdr='别人改的地址' WHERE LogisticID=38710",
       [](CCoolWindow* w) { in::SetEditValue(Find(w, L"[field=LPhone]"), L"0571-22222222"); },
       L"地址已经被系统或者其它人员修改，请重新打开后再修改！",
       "SELECT COUNT(*) FROM g_logistic_address WHERE LogisticID=38710 AND LAdr='别人改的地址' AND "
       "LPhone='0571-88887710'"},
      {"courier authorisation", "LogisticAuthorizeWindow", &yto,
       "UPDATE g_cfg_logisticlist SET MonthCard='9999038705' WHERE LogisticID=38705",
       [](CCoolWindow* w) {
         // The kept query asks for CustomerCode<>'4.5', so this value must differ from the one in
         // the demo data.
         in::SetEditValue(Find(w, L"#table_authorize_type4 [field=CustomerCode]"), L"4.5");
       },
       L"物流公司授权已经被系统或者其它人员修改，请重新打开后再修改！",
       "SELECT COUNT(*) FROM g_cfg_logisticlist WHERE LogisticID=38705 AND MonthCard='9999038705' AND "
       "CustomerCode<>'4.5'"},
      {"user defined field", "UserDefineFieldWindow", nullptr,
       "UPDATE g_cfg_user_defined_field SET UdfName='别人改的来源' WHERE UdfID=101",
       [](CCoolWindow* w) { EditUdfSlot(w, L"两个编辑的来源"); },
       L"自定义属性已经被系统或者其它人员修改，请重新打开后再修改！",
       "SELECT COUNT(*) FROM g_cfg_user_defined_field WHERE UdfID=101 AND UdfName='别人改的来源'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Entries can share a record. The first authorisation entry renames 38702 to 别人改的, while the
    // next one expects the name 仓库PDA again, which holds only because the rows are put back in
    // between.
    KeepRows();
    // Counted after KeepRows, since putting rows back also removes log lines. The two logs are
    // added together because the editors do not all write to the same one.
    const int logsBefore =
        Count("SELECT COUNT(*) FROM g_login_admin_log") + Count("SELECT COUNT(*) FROM g_sys_systemlog");
    const int result = Run(c.window, c.param, [&](CCoolWindow* w) {
      // Inside the lambda a failed assertion leaves the lambda, not the whole case, so the checks
      // after Run are still made.
      ASSERT_TRUE(w);
      c.edit(w);
      // The other change must fall between loading and saving. Made before the window opened, it
      // would be loaded as the current state and there would be nothing to refuse.
      ExecuteWithValues(s_, c.meanwhile);
      // The expected box is queued before the press, because it comes up while the click is being
      // handled.
      boxes_.ExpectMessageBox(win::IDOK).Text(c.refused);
      Click(w, L"#btn_save");
      // No step left over means the refusal was really shown; without this, a save that failed
      // silently would pass here.
      EXPECT_EQ(boxes_.PendingSteps(), 0u);
      EXPECT_EQ(w->ModalResult, -1) << "the editor stays open";
    });
    EXPECT_NE(result, 1);
    // For the warehouses entry the change touches no column of the authorisation itself: one of
    // its two warehouse rows is deleted. The query gives 1 when one row is left and the name is
    // still 仓库PDA, so the refusal has to take the child rows into account.
    EXPECT_EQ(Count(c.kept), 1);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM g_login_admin_log") + Count("SELECT COUNT(*) FROM g_sys_systemlog"),
              logsBefore)
        << "no log line for a refused save";
  }
}

// One save of one editor: how it is opened, what the user types, how many copies of the
// change the database holds afterwards (1 once stored), and the texts told.
TEST_F(SettingsEditorSavesOnServer, ALostReplyIsReadBackAndTheChangeStoredOnce) {
  // A new summary group is opened with a pointer to 0, while the other new records pass a null
  // pointer.
  static int none = 0, item = 38802, rule = 38600, mail = 38801, ip = 38300, op = 38300;
  static json::value pda = PdaAuthorisation();
  static int preorderRule = 38201;
  static json::value returns = PositionGroup(10);
  static int yto = 38705;
  struct Save {
    const char* what;
    const char* window;
    void* param;
    std::function<void(CCoolWindow*)> fill;
    // Gives 0 before the change is stored and 1 after. The two queries that include a log give -1
    // when records and log lines differ in number: one changed record with two lines makes IF(1=2,
    // 1, -1), so a doubled log line fails as well.
    const char* copies;
    // Also used in the round where the reply is lost, there with kStored in front.
    std::wstring done;                // after a plain save
    std::wstring notStored;           // after a commit that never arrived
    // Matched to the start of the editor's own INSERT. Null means the save ends in a COMMIT, and
    // the connection is broken there instead. An editor that moves from one way to the other needs
    // its entry changed too.
    const char* statement = nullptr;  // an autocommitted change: its own reply is lost
    // When false, the checks on ModalResult and on the result of Run are left out, since neither
    // tells whether such a window has saved.
    bool closes = true;               // false: the window stays open after a save
    // This concerns the undisturbed save alone. After a break the user is told the outcome in
    // either round, so these entries still need both texts.
    bool quiet = false;               // a plain success is told nothing
  } saves[] = {
      {"new income or expense item", "InOutItemWindow", nullptr,
       [](CCoolWindow* w) { Retype(w, L"#edt_itemname", L"丢失回复项目"); },
       "SELECT COUNT(*) FROM g_cfg_inoutitemlist WHERE ItemName='丢失回复项目'", L"保存成功!",
       L"网络中断，收支项目未保存，已重新连接，请重新保存", "INSERT INTO g_cfg_inoutitemlist"},
      {"income or expense item edit", "InOutItemWindow", &item,
       [](CCoolWindow* w) { Retype(w, L"#edt_itemname", L"演示-房租丢失"); },
       "SELECT COUNT(*) FROM g_cfg_inoutitemlist WHERE ItemID=38802 AND ItemName='演示-房租丢失'",
       L"保存成功!", L"网络中断，收支项目未保存，已重新连接，请重新保存"},
      {"new goods summary group", "SimpleGoodsClassWindow", &none,
       [](CCoolWindow* w) { Retype(w, L"#edt_classname", L"丢失回复分组"); },
       "SELECT COUNT(*) FROM g_cfg_simplegoodsclass WHERE ClassName='丢失回复分组'", L"保存成功!",
       L"网络中断，分组未保存，已重新连接，请重新保存", "INSERT INTO g_cfg_simplegoodsclass"},
      {"warehouse address rule edit", "WarehouseAdrDetailWindow", &rule,
       [](CCoolWindow* w) { Retype(w, L"#edt_keyword", L"丢失回复路"); },
       "SELECT COUNT(*) FROM g_cfg_warehouseadr WHERE RecID=38600 AND Adr='丢失回复路'", L"保存成功!",
       L"网络中断，规则未保存，已重新连接，请重新保存"},
      {"new mail account", "MailAccountDetailWindow", nullptr,
       [](CCoolWindow* w) {
         // A new account has no loaded values, so all five fields are filled here; the edit entry
         // that follows retypes the name alone.
         Retype(w, L"[field='AccountName']", L"丢失回复邮箱");
         Retype(w, L"[field='LoginName']", L"lost@example.com");
         Retype(w, L"[field='LoginPwd']", L"pw");
         Retype(w, L"[field='Smtp']", L"smtp.example.com");
         Retype(w, L"[field='SmtpPort']", L"25");
       },
       "SELECT COUNT(*) FROM g_cfg_mailaccount WHERE AccountName='丢失回复邮箱'", L"保存成功!",
       L"网络中断，邮箱账号未保存，已重新连接，请重新保存"},
      {"mail account edit", "MailAccountDetailWindow", &mail,
       [](CCoolWindow* w) { Retype(w, L"[field='AccountName']", L"丢失回复客服"); },
       "SELECT COUNT(*) FROM g_cfg_mailaccount WHERE AccountID=38801 AND AccountName='丢失回复客服'",
       L"保存成功!", L"网络中断，邮箱账号未保存，已重新连接，请重新保存"},
      // Its log line goes with it: one entry, one line.
      {"allowed login address edit", "LoginIpDetailWindow", &ip,
       [](CCoolWindow* w) { Retype(w, L"#ipt_maxvalue", L"192.168.1.201"); },
       "SELECT IF(COUNT(*)=(SELECT COUNT(*) FROM g_login_admin_log WHERE Content LIKE '%192.168.1.201%'), "
       "COUNT(*), "
       "-1) FROM g_login_ip_whitelist WHERE RecID=38300 AND IpMaxValue=INET_ATON('192.168.1.201')",
       L"操作成功!", L"网络中断，IP白名单未保存，已重新连接，请重新保存"},
      {"operator edit", "UserDetailWindow", &op,
       [](CCoolWindow* w) { EditOperatorRemark(w, L"丢失回复备注"); },
       "SELECT IF(COUNT(*)=(SELECT COUNT(*) FROM g_sys_systemlog WHERE Modual='用户管理' AND "
       "Events='修改用户:chenxiao'), "
       "COUNT(*), -1) FROM g_sys_userlist WHERE Uid=38300 AND UserRemark='丢失回复备注'",
       L"修改用户信息成功!", L"网络中断，用户未保存，已重新连接，请重新保存"},
      {"mail template edit", "EmailTemplateWindow", nullptr,
       [](CCoolWindow* w) { EditMailTemplateTitle(w, L"丢失回复标题"); },
       "SELECT COUNT(*) FROM g_cfg_mailtemplate WHERE TemplateID=38801 AND MailTitle='丢失回复标题'",
       L"保存成功!", L"网络中断，邮件模板未保存，已重新连接，请重新保存", nullptr, false},
      {"interface authorisation edit", "InterfaceWarehouse", &pda,
       [](CCoolWindow* w) { EditPdaName(w, L"丢失回复PDA"); },
       "SELECT COUNT(*) FROM g_cfg_interfacelist WHERE Recid=38702 AND InterfaceName='丢失回复PDA' AND "
       "(SELECT "
       "COUNT(*) FROM g_cfg_interfacewarehouse WHERE InterfaceID='quorv-pda-01')=2",
       L"保存成功!", L"网络中断，授权信息未保存，已重新连接，请重新保存", nullptr, true, true},
      {"new automatic pre-order rule", "AutoPreTradeDetailWindow", nullptr,
       [](CCoolWindow* w) { Retype(w, L"#edt_keyword", L"丢失回复关键字"); },
       "SELECT COUNT(*) FROM g_cfg_otherlist WHERE ListType=5 AND ListValue='丢失回复关键字'", L"添加成功!",
       L"网络中断，规则未保存，已重新连接，请重新保存", "INSERT INTO g_cfg_otherlist"},
      {"automatic pre-order rule edit", "AutoPreTradeDetailWindow", &preorderRule,
       [](CCoolWindow* w) { Retype(w, L"#edt_keyword", L"定制丢失回复"); },
       "SELECT COUNT(*) FROM g_cfg_otherlist WHERE RecID=38201 AND ListValue='定制丢失回复'", L"保存成功!",
       L"网络中断，规则未保存，已重新连接，请重新保存"},
      {"position group rename", "GroupSettingWindow", &returns,
       [](CCoolWindow* w) { Retype(w, L"#group_name", L"丢失回复分组区"); },
       "SELECT COUNT(*) FROM g_cfg_otherlist WHERE ListType=13 AND ListNO=10 AND ListValue='丢失回复分组区'",
       L"保存成功", L"网络中断，分组未保存，已重新连接，请重新保存", nullptr, true, true},
      {"courier authorisation edit", "LogisticAuthorizeWindow", &yto,
       [](CCoolWindow* w) {
         in::SetEditValue(Find(w, L"#table_authorize_type4 [field=CustomerCode]"), L"5.5");
       },
       "SELECT COUNT(*) FROM g_cfg_logisticlist WHERE LogisticID=38705 AND CustomerCode='5.5'", L"保存成功",
       L"网络中断，物流公司授权未保存，已重新连接，请重新保存", nullptr, true, true},
      {"user defined field", "UserDefineFieldWindow", nullptr,
       [](CCoolWindow* w) { EditUdfSlot(w, L"丢失回复来源"); },
       "SELECT COUNT(*) FROM g_cfg_user_defined_field WHERE UdfID=101 AND UdfName='丢失回复来源'",
       L"保存成功!", L"网络中断，自定义属性未保存，已重新连接，请重新保存", nullptr, false},
  };
  for (const Save& save : saves) {
    // The user sees the same broken connection in both rounds, but the right answer differs: if
    // the change ran, storing it again would double it, and if it never arrived, reporting success
    // would lose it.
    for (const bool arrived : {true, false}) {
      SCOPED_TRACE(std::string(save.what) +
                   (arrived ? ": the change ran, its reply lost" : ": the change never arrived"));
      // Needed for each round, not just each entry. A new expense item left from the first round
      // would make the second find 1 where it expects 0, and 2 at the end.
      KeepRows();
      // Declared outside the block so that it outlives the session wrapper, which is gone before
      // the final checks run.
      int result = 0;
      {
        LostCommitSession lost(&s_, true);
        result = Run(save.window, save.param, [&](CCoolWindow* w) {
          ASSERT_TRUE(w);
          save.fill(w);
          // The break is armed after the window has loaded and been filled in, so it is the save
          // that meets it and not the queries made on opening.
          if (arrived) {
            if (save.statement)
              lost.ArmOn(save.statement);
            else
              lost.Arm();
            // For most entries the full text is 网络中断，已重新连接并核对：保存成功!, the prefix followed by the
            // usual success text.
            boxes_.ExpectMessageBox(win::IDOK).Text(kStored + save.done);
          } else {
            if (save.statement)
              lost.ArmBeforeOn(save.statement);
            else
              lost.ArmBeforeCommit();
            boxes_.ExpectMessageBox(win::IDOK).Text(save.notStored);
          }
          Click(w, L"#btn_save");
          // Shows that the break took place. If the statement text no longer matched, the save
          // would run undisturbed and the round would prove nothing about a lost reply.
          EXPECT_TRUE(lost.Dropped());
          EXPECT_EQ(boxes_.PendingSteps(), 0u);
          // One press must be enough when the change ran. The second press below belongs to the
          // other round.
          if (arrived) return;
          // Read before the second press, because afterwards a change stored by the first one
          // could no longer be told apart.
          EXPECT_EQ(Count(save.copies), 0) << "not stored yet";
          if (save.closes) {
            EXPECT_EQ(w->ModalResult, -1) << "the editor stays for another press";
          }
          // A quiet editor gets no expected box here, as its undisturbed save shows none.
          if (!save.quiet) boxes_.ExpectMessageBox(win::IDOK).Text(save.done);
          // Nothing is typed again, so this press stores what the window still holds. An editor
          // that dropped the input after the break would fail the final count.
          Click(w, L"#btn_save");
        });
      }
      if (save.closes) {
        EXPECT_EQ(result, 1);
      }
      // Exactly 1 rules out both errors: 0 would be a change reported but lost, and 2 a new record
      // inserted twice.
      EXPECT_EQ(Count(save.copies), 1);
    }
  }
}

}  // namespace
}  // namespace qvtest

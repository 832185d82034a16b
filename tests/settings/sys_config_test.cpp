// The system settings editor and the order auto-check conditions: loading rows into
// their controls, what a save writes and logs, the refusals, the match-type side
// effect, failures inside the save's transaction and the password settings.
#include <soci/session.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/elements/element_helpers.h"
#include "platform/base/textconv.h"
#include "platform/win/shell.h"
#include "services/basic_tools/password_hash.h"
#include "services/trade_utils/trade_state.h"
#include "settings_fixture.h"
#include "support/test_paths.h"

using htmlayout::dom::element;
namespace in = htmlayout::input;

namespace qvtest {
namespace {

// Common ground for both windows: a schema with known shops, carriers, a warehouse and provinces,
// and helpers that act on controls by their key, read stored values and count the recorded
// requests.
class SysConfigTest : public SettingsTest {
 protected:
  void SetUp() override {
    // The base set-up runs first, since the script below drops, alters and fills tables it doesn't
    // create itself.
    SettingsTest::SetUp();
    // The carrier list is rebuilt so that it has names, codes and an automatic id, which the test
    // of the no-logistics company needs. The single match rule and the single fee row are there to
    // be deleted by a change of the match type.
    db_.Exec(R"(
      drop table g_cfg_logisticlist;
      create table g_cfg_logisticlist(LogisticID INTEGER PRIMARY KEY AUTOINCREMENT, bBlockUp TINYINT DEFAULT 0,
        LogisticCode VARCHAR(255) DEFAULT '', ErpLogisticCode VARCHAR(255) DEFAULT '', BillData TEXT DEFAULT '',
        LogisticName VARCHAR(255) DEFAULT '');
      alter table g_cfg_sys add column Description VARCHAR(255) DEFAULT '';
      alter table g_trade_tradelist add column TradeStatus INT DEFAULT 0;
      create table province(ProvinceID INT, ProvinceName VARCHAR(255));
      create table g_sys_userlist(Uid INT, UserName VARCHAR(255), bBlockUp TINYINT DEFAULT 0,
        bSalesman TINYINT DEFAULT 0);
      create table g_cfg_inoutaccountlist(AccountID INT, AccountName VARCHAR(255), bBlockUp TINYINT DEFAULT 0,
        OrderPos INT DEFAULT 0);
      create table g_sys_rightgroup(GroupID INT, GroupName VARCHAR(255));
      create table g_cfg_logisticmatch(RecID INTEGER PRIMARY KEY, ShopID INT);
      create table g_cfg_logistics_fee(RecID INTEGER PRIMARY KEY, LogisticID INT);
      insert into g_cfg_shoplist(ShopID, ShopName, ShopType, OrderPos) values (3, '甲店', 1, 2), (5, '乙店', 2, 1);
      insert into g_cfg_logisticlist(LogisticID, LogisticName) values (1, '顺丰'), (2, '圆通');
      insert into g_cfg_warehouselist(WarehouseID, WarehouseName) values (1, '主仓');
      insert into province values (11, '北京'), (31, '上海');
      insert into g_sys_userlist(Uid, UserName) values (1, 'admin');
      insert into g_cfg_logisticmatch(ShopID) values (3);
      insert into g_cfg_logistics_fee(LogisticID) values (1);
    )");
    // The server trims with MySQL's TRIM(BOTH ... FROM ...); the peer's SQLite spells it so.
    RewriteWhen("TRIM(BOTH 'X' FROM CfgValue)",
                "UPDATE g_cfg_sys SET CfgValue=TRIM(CfgValue,'X'),Description=:Description "
                "WHERE CfgKey='pic_upload_bind_top_categoryid'");
    LogIn(7);
  }

  // Takes ready SQL tuples of key and value, quotes included. Seeding goes past the page, so it
  // can store values that the page itself would refuse, such as letters in a number field.
  void Seed(const std::string& rows) {
    db_.Exec("insert into g_cfg_sys(CfgKey, CfgValue) values " + rows + ";");
  }

  int Open(const char* name, std::function<void(htmlayout::CCoolWindow*)> act) {
    return Run(name, nullptr, std::move(act));
  }

  // Counts the requests recorded so far whose SQL contains the part. The record grows over a whole
  // test, so loops take the count beforehand and compare the difference. A statement that was
  // later rolled back still counts, which is why tests also look at the stored value.
  int Count(const std::string& part) const {
    int n = 0;
    for (const DtiRequest& q : Requests()) n += q.sql.find(part) != std::string::npos;
    return n;
  }
  // A key without a row reads as an empty text, the same as a row with an empty value. Where that
  // difference matters, a test needs the log or the request count as well.
  std::string Value(const std::string& key) {
    return QueryText("select CfgValue from g_cfg_sys where CfgKey='" + key + "'");
  }
  // Joins the log rows with a bar, so an unexpected second row shows up in the comparison. With no
  // rows the result reads as an empty text.
  std::string Log() { return QueryText("select group_concat(Events, '|') from g_sys_systemlog"); }
  std::string LogRows() { return QueryText("select count(*) from g_sys_systemlog"); }

  // Replaces the whole text of a field. It clears the field first, then types, and falls back to
  // setting the value directly when the typing is refused, which is how letters get into a number
  // field.
  static void Type(htmlayout::CCoolWindow* w, const std::string& key, const std::wstring& text) {
    const element e = Find(w, qv::Utf8ToWide("[key=" + key + "]").c_str());
    SetCtrlText(e, "", L"");
    // a text the field's filter keeps out of typing reaches it as a stored value would
    if (!in::SetEditValue(e, text)) e.set_value(json::value(text));
  }
  // The argument is the wanted state and not a toggle, unlike TickItems, which flips whatever is
  // there.
  static void Tick(htmlayout::CCoolWindow* w, const std::string& key, bool on) {
    in::Check(Find(w, qv::Utf8ToWide("[key=" + key + "]").c_str()), on);
  }
  static void Save(htmlayout::CCoolWindow* w) { in::Click(Find(w, L"#btn_save")); }
  // Opens the check list, flips the items as a user clicks them, closes it.
  static void TickItems(htmlayout::CCoolWindow* w, const wchar_t* dropdown, std::vector<int> ids) {
    const element box = Find(w, dropdown);
    EXPECT_TRUE(in::Click(box));
    // Pending messages are handled after the opening click and again after the closing key, so the
    // items are looked up in an open list and the caller reads a settled caption.
    qvview::Pump();
    // Each click flips its item: with 3 already chosen, passing 3 removes it, and that is how a
    // test empties a list.
    for (int id : ids)
      EXPECT_TRUE(in::Click(box.find_first((L"option[value=\"" + std::to_wstring(id) + L"\"]").c_str())));
    in::Key(*box.document(), htmlayout::VK_ESCAPE, 0, 0);
    qvview::Pump();
  }
  static void ShowTab(htmlayout::CCoolWindow* w, const wchar_t* panel) {
    EXPECT_TRUE(in::Click(Find(w, (std::wstring(L"[panel=") + panel + L"]").c_str())));
  }
};

// Two of the rows are odd on purpose: x is no number for a radio group, and 99 is the id of a shop
// that doesn't exist. Loading has to cope with both without writing anything back.
constexpr char kFormRows[] =
    "('trade_bCheckStock','0'),('trade_bAutoPreTradeToChk','x'),('trade_nUnmergePeriod','15'),"
    "('trade_TradeFromShopID','3,99'),('trade_LogisticMatchType','1')";

// One change per kind of control, and none: the loaded state, the bound writes and
// the change log, in page order.
TEST_F(SysConfigTest, EachKindOfControlWritesItsKeyOnceAndLogsItsChange) {
  // A case names its change, the one key that must be written, the stored text and the exact log
  // text. An entry in the log is the caption, the old and the new value as the user sees them, and
  // a semicolon with two spaces.
  struct Case {
    const char* name;
    std::function<void(htmlayout::CCoolWindow*)> change;
    const char* key;  // nullptr: nothing written
    const char* stored;
    const char* log;
  } cases[] = {
      {"nothing", [](htmlayout::CCoolWindow*) {}, nullptr, nullptr, ""},
      {"check box", [](htmlayout::CCoolWindow* w) { Tick(w, "trade_bCheckStock", true); },
       "trade_bCheckStock", "1", "审核时检查库存从\"否\"修改为\"是\";  "},
      {"radio",
       [](htmlayout::CCoolWindow* w) {
         ShowTab(w, L"sellback_set");
         in::Click(Find(w, L"[key=trade_bAutoPreTradeToChk][value=\"2\"]"));
       },
       "trade_bAutoPreTradeToChk", "2",
       "换货预订单转审核-换货生成的预订单在退换审核后自动转为待审核订单从\"未选中\"修改为\"选中\";  "},
      {"edit", [](htmlayout::CCoolWindow* w) { Type(w, "trade_nUnmergePeriod", L"45"); },
       "trade_nUnmergePeriod", "45", "可合并订单时间(分钟)从\"15\"修改为\"45\";  "},
      {"multi-choice list", [](htmlayout::CCoolWindow* w) { TickItems(w, L"#sel_shoplist", {5}); },
       "trade_TradeFromShopID", "3,5", "订单财务审核条件-订单来源店铺名从\"甲店\"修改为\"甲店,乙店\";  "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts from the same rows and an empty log, otherwise the value saved by one case
    // would be the old value of the next.
    db_.Exec("delete from g_cfg_sys; delete from g_sys_systemlog;");
    Seed(kFormRows);
    const int before = Count("replace into g_cfg_sys"), updatesBefore = Count("SET CfgValue=TRIM(BOTH");
    std::wstring radio0, list, caption;
    // Starts as true because the stored 0 must load as an unticked box; a value that was never
    // read would fail.
    bool ticked = true;
    const int result = Open("SysConfigWindow", [&](htmlayout::CCoolWindow* w) {
      ticked = Find(w, L"[key=trade_bCheckStock]").get_state(htmlayout::STATE_CHECKED);
      // A stored value that is no number checks the radio of value 0.
      radio0 = Find(w, L"[key=trade_bAutoPreTradeToChk]:checked").get_attribute(L"value", L"");
      // The field keeps the raw stored ids while the caption shows names, so the unknown shop 99
      // is still in one and absent from the other.
      list = GetCtrlText(w, "[key=trade_TradeFromShopID]");
      caption = Find(w, L"#sel_shoplist>caption").text();
      c.change(w);
      Save(w);
    });
    EXPECT_EQ(result, 1);
    EXPECT_FALSE(ticked);
    EXPECT_EQ(radio0, L"0");
    EXPECT_EQ(list, L"3,99");
    EXPECT_EQ(caption, L"甲店");  // the deleted shop 99 is not shown
    EXPECT_EQ(Count("replace into g_cfg_sys") - before, c.key ? 1 : 0);
    EXPECT_EQ(Count("SET CfgValue=TRIM(BOTH") - updatesBefore, 1) << "the category update runs on every save";
    if (c.key) {
      EXPECT_EQ(Value(c.key), c.stored);
      // The write carries key and value as bound values, never in its text.
      std::optional<DtiRequest> write;
      // Requests of earlier cases are still in the record, so the loop runs on and keeps the last
      // match, which belongs to the current case.
      for (const DtiRequest& q : Requests())
        if (q.sql.find("replace into g_cfg_sys") != std::string::npos) write = q;
      ASSERT_TRUE(write.has_value());
      EXPECT_EQ(write->sql, "replace into g_cfg_sys(CfgKey,CfgValue) values(:CfgKey,:CfgValue)");
      std::string uses;
      // The semicolon after each bound value closes it for the search below: looking for ":1;"
      // can't be satisfied by a value such as 15.
      for (const std::string& u : write->UseTexts()) uses += u + ";";
      EXPECT_NE(uses.find(c.key), std::string::npos) << uses;
      EXPECT_NE(uses.find(std::string(":") + c.stored + ";"), std::string::npos) << uses;
    }
    // An untouched list keeps 3,99, so merely opening and saving doesn't drop the unknown shop.
    // Once the list is changed it is written anew from the ticked items, and 99 goes: 3,99 with
    // shop 5 added becomes 3,5.
    EXPECT_EQ(Value("trade_TradeFromShopID"),
              std::string(c.key && std::string(c.key) == "trade_TradeFromShopID" ? "3,5" : "3,99"));
    EXPECT_EQ(LogRows(), c.key ? "1" : "0");
    EXPECT_EQ(Log(), c.log);
    // The save is one transaction: begin, each key read locked and then written, the
    // category update, the log row, commit.
    std::string shape;
    const std::vector<DtiRequest> all = Requests();
    // Walks back from the end to the last START TRANSACTION and stops just behind it, so the shape
    // covers the latest save alone.
    std::size_t from = all.size();
    while (from > 0 && all[from - 1].sql != "START TRANSACTION") --from;
    for (std::size_t i = from; i < all.size(); ++i) {
      // Known statements are reduced to a word and anything else is added with its full SQL.
      // COMMIT arrives that way, and so would an additional statement, which would then break the
      // comparison.
      const std::string& sql = all[i].sql;
      shape += sql.rfind("replace into g_cfg_sys", 0) == 0                    ? "write "
               : sql.find("FOR UPDATE") != std::string::npos                  ? "check "
               : sql.find("TRIM(BOTH") != std::string::npos                   ? "category "
               : sql.find("INSERT INTO g_sys_systemlog") != std::string::npos ? "log "
                                                                              : sql + " ";
    }
    // Even without a change the save runs a transaction, because the category update belongs to
    // it. No check, write or log row appears in that case.
    EXPECT_EQ(shape, c.key ? "check write category log COMMIT " : "category COMMIT ");
  }
}

// Refusals stop the save before anything is written and keep the window open.
TEST_F(SysConfigTest, RuleRefusalsWriteNothing) {
  // The sales day rows show the limits: 7, 14 and 30 pass, 14 against 14 is refused because equal
  // counts as too large, 31 is over the maximum of 30, and 0 is refused.
  struct Case {
    const char* rows;
    const wchar_t* message;  // nullptr: accepted
  } cases[] = {
      {"('stock_bTransferAutoOutIn','1'),('stock_bTransferInAutoCheck','1')",
       L"“自动调拨出入库”开启,“自动审核调拨入库单”配置将失效,请选择两者其中一个"},
      {"('trade_bUseBarcode','1')", L"出库验货，万能条码货品码与订单码不能相同，请检查输入内容"},
      {"('trade_bUseBarcode','1'),('trade_Stockout_Barcode','A1'),('trade_Stockout_Barcode_Goods','B1'),"
       "('trade_bconfirmgoods_clear_tradeinfo','1'),('trade_confirmgoods_clear_tradeinfo_code','B1')",
       L"出库验货，万能条码与清空码不能相同，请检查输入内容"},
      {"('stock_bSellCountDayType','1'),('stock_SellCount7Day','7'),('stock_SellCount14Day','14'),"
       "('stock_SellCount30Day','30')",
       nullptr},
      {"('stock_bSellCountDayType','1'),('stock_SellCount7Day','14'),('stock_SellCount14Day','14'),"
       "('stock_SellCount30Day','30')",
       L"7天销量对应天数不能超过或等于14天销量对应天数!"},
      {"('stock_bSellCountDayType','1'),('stock_SellCount7Day','7'),('stock_SellCount14Day','30'),"
       "('stock_SellCount30Day','31')",
       L"自定义销售天数不能超过30天!"},
      {"('stock_bSellCountDayType','1'),('stock_SellCount7Day','0'),('stock_SellCount14Day','14'),"
       "('stock_SellCount30Day','30')",
       L"自定义销售天数不能是0!"},
      {"('trade_CheckProvince','1')", L"请选择校验省份！"},
      // number fields refuse what is not a number, and say which field
      {"('trade_nUnmergePeriod','abc')", L"“可合并订单时间(分钟)”只能输入数字"},
      {"('trade_nUnmergePeriod','1.5')", L"“可合并订单时间(分钟)”只能输入数字"},
      {"('trade_AlarmWeight','2.5kg')", L"“提示重量(kg)”只能输入数字和小数点"},
      {"('trade_nUnmergePeriod','30'),('trade_AlarmWeight','2.5')", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rows);
    db_.Exec("delete from g_cfg_sys; delete from g_sys_systemlog;");
    Seed(c.rows);
    const int before = Count("replace into g_cfg_sys"), updates = Count("SET CfgValue=TRIM(BOTH");
    const int result = Open("SysConfigWindow", [&](htmlayout::CCoolWindow* w) {
      // Gives the save something to write in each case. A refusal is thus shown to hold back a
      // pending change, and an accepted case must write exactly this one key.
      Tick(w, "trade_bCheckStock", true);
      // Announced before the save, because the box appears while the click is still being handled.
      if (c.message) boxes_.ExpectMessageBox(win::IDOK).Text(c.message);
      Save(w);
    });
    // The window returns 1 only for the accepted cases, so the comparison covers both outcomes.
    EXPECT_EQ(result == 1, c.message == nullptr);
    EXPECT_EQ(Count("replace into g_cfg_sys") - before, c.message ? 0 : 1);
    EXPECT_EQ(Count("SET CfgValue=TRIM(BOTH") - updates, c.message ? 0 : 1);
    EXPECT_EQ(LogRows(), c.message ? "0" : "1");
  }
}

// An amount its switch disabled is neither written nor checked: letters stored there
// earlier must not block switching it off.
TEST_F(SysConfigTest, ADisabledNumberFieldDoesNotBlockTheSave) {
  // The stored amount contains the letter O between two digits, so it looks like 100 but is no
  // number.
  Seed("('trade_bTradeTotalLimitFinace','1'),('trade_TotalLimitBottomFinace','1O0')");
  const int result = Open("SysConfigWindow", [&](htmlayout::CCoolWindow* w) {
    ShowTab(w, L"tradechk_set");
    // The bad text is typed while the switch is still on, since unticking it afterwards disables
    // the field. The save must then ignore the text.
    Type(w, "trade_TotalLimitBottomFinace", L"2x");
    Tick(w, "trade_bTradeTotalLimitFinace", false);
    Save(w);
  });
  EXPECT_EQ(result, 1);
  EXPECT_EQ(Value("trade_bTradeTotalLimitFinace"), "0");
  // The old text is still there, neither replaced by 2x nor cleaned up.
  EXPECT_EQ(Value("trade_TotalLimitBottomFinace"), "1O0");
  // Enabled again, the same letters are named.
  bool open = false;
  Open("SysConfigWindow", [&](htmlayout::CCoolWindow* w) {
    ShowTab(w, L"tradechk_set");
    // Ticking the switch makes the field count again, so the text loaded from the table is checked
    // although nobody typed in it during this run.
    Tick(w, "trade_bTradeTotalLimitFinace", true);
    boxes_.ExpectMessageBox(win::IDOK).Text(L"“订单金额下限”只能输入数字和小数点");
    Save(w);
    open = FirstOpenWindow() == w;
  });
  EXPECT_TRUE(open);
  EXPECT_EQ(Value("trade_bTradeTotalLimitFinace"), "0");
}

TEST_F(SysConfigTest, MatchTypeDeletesRulesOnlyWhenASavedValueDiffers) {
  // The two logi_ rows stand for two families of keys that depend on the match type and have to go
  // when it changes.
  Seed("('trade_LogisticMatchType','1'),('logi_bIndependentPost_3','1'),('logi_CodLogisticsId_3','2')");
  // Changed and changed back: nothing deleted.
  Open("SysConfigWindow", [&](htmlayout::CCoolWindow* w) {
    // The question is asked on each click that moves the choice, not at the save, so going to 2
    // and back to 1 needs two prepared answers.
    boxes_.ExpectMessageBox(win::IDYES)
        .Text(L"注意!更改此设置后需要重新设置物流匹配策略和物流资费策略，是否继续？");
    ShowTab(w, L"apitrade_set");
    in::Click(Find(w, L"[key=trade_LogisticMatchType][value=\"2\"]"));
    boxes_.ExpectMessageBox(win::IDYES);
    in::Click(Find(w, L"[key=trade_LogisticMatchType][value=\"1\"]"));
    Save(w);
  });
  // The deletion depends on the saved value differing from the stored one. The choice ended at 1,
  // the value it was loaded with, so agreeing to both questions had no effect on the rules.
  EXPECT_EQ(Count("DELETE FROM g_cfg_logisticmatch"), 0);
  EXPECT_EQ(QueryText("select count(*) from g_cfg_logisticmatch"), "1");
  // Declined: the loaded radio is checked again.
  std::wstring kept;
  Open("SysConfigWindow", [&](htmlayout::CCoolWindow* w) {
    boxes_.ExpectMessageBox(win::IDNO);
    ShowTab(w, L"apitrade_set");
    in::Click(Find(w, L"[key=trade_LogisticMatchType][value=\"2\"]"));
    kept = Find(w, L"[key=trade_LogisticMatchType]:checked").get_attribute(L"value", L"");
  });
  EXPECT_EQ(kept, L"1");
  // Saved: the rules and both key families go in the key's transaction.
  Open("SysConfigWindow", [&](htmlayout::CCoolWindow* w) {
    boxes_.ExpectMessageBox(win::IDYES);
    ShowTab(w, L"apitrade_set");
    in::Click(Find(w, L"[key=trade_LogisticMatchType][value=\"2\"]"));
    Save(w);
  });
  EXPECT_EQ(Value("trade_LogisticMatchType"), "2");
  EXPECT_EQ(QueryText("select count(*) from g_cfg_logisticmatch"), "0");
  EXPECT_EQ(QueryText("select count(*) from g_cfg_logistics_fee"), "0");
  // Both seeded keys are gone, while the match type itself, which doesn't begin with logi_, keeps
  // its new value.
  EXPECT_EQ(QueryText("select count(*) from g_cfg_sys where CfgKey like 'logi_%'"), "0");
  // The deletions are undone with the rest when a later statement fails.
  db_.Exec("insert into g_cfg_logisticmatch(ShopID) values (5);");
  // The log row is written after the deletions and the key, so failing there shows that work
  // already done in the transaction is undone.
  FailWhen("INSERT INTO g_sys_systemlog");
  bool open = false;
  const int shut = Open("SysConfigWindow", [&](htmlayout::CCoolWindow* w) {
    boxes_.ExpectMessageBox(win::IDYES);
    ShowTab(w, L"apitrade_set");
    in::Click(Find(w, L"[key=trade_LogisticMatchType][value=\"1\"]"));
    boxes_.ExpectMessageBox(win::IDOK).Text(L"数据库错误");
    Save(w);
    // Read inside the callback, right after the save: the window must still be the open one so
    // that the user can try again.
    open = FirstOpenWindow() == w;
  });
  // The failure is lifted before the checks, which query the same tables.
  FailWhen("");
  EXPECT_TRUE(open);
  EXPECT_NE(shut, 1);
  EXPECT_EQ(Value("trade_LogisticMatchType"), "2");
  // This is the rule for shop 5 inserted just above; it was deleted inside the failed transaction
  // and came back with the rollback.
  EXPECT_EQ(QueryText("select count(*) from g_cfg_logisticmatch"), "1");
}

TEST_F(SysConfigTest, AFailureOnTheThirdKeyLeavesNothingWritten) {
  Seed("('trade_bCheckStock','0')");
  int writes = 0;
  // The counter is on the right of the "and", so it rises only for statements that write a
  // setting. The first two pass and the third one fails.
  FailWhere([&writes](const DtiRequest& q) {
    return q.sql.find("replace into g_cfg_sys") != std::string::npos && ++writes == 3;
  });
  bool open = false;
  std::wstring typed;
  const int shut = Open("SysConfigWindow", [&](htmlayout::CCoolWindow* w) {
    Tick(w, "trade_bCheckBottomPrice", true);
    Tick(w, "trade_bCheckPriceCost", true);
    Tick(w, "trade_bCheckStock", true);
    boxes_.ExpectMessageBox(win::IDOK).Text(L"数据库错误");
    Save(w);
    open = FirstOpenWindow() == w;
    // The page must keep what the user ticked after a failed save, so that nothing has to be
    // entered again.
    typed = Find(w, L"[key=trade_bCheckStock]").get_state(htmlayout::STATE_CHECKED) ? L"on" : L"off";
  });
  FailWhere(nullptr);
  // Exactly three attempts: the save neither goes on to further keys after the failure nor repeats
  // the failed one.
  EXPECT_EQ(writes, 3);
  EXPECT_TRUE(open);
  EXPECT_NE(shut, 1);
  EXPECT_EQ(typed, L"on");
  // The first write had succeeded on its own, yet no row remains. The log has no row either, as it
  // belongs to the same transaction.
  EXPECT_EQ(Value("trade_bCheckBottomPrice"), "");
  EXPECT_EQ(Value("trade_bCheckStock"), "0");
  EXPECT_EQ(LogRows(), "0");
}

TEST_F(SysConfigTest, ALostReplyReadsThePageAgain) {
  Seed("('trade_bCheckStock','0')");
  DropWhen("INSERT INTO g_sys_systemlog", true);
  // ticked and marked start as true and both must end as false, so they prove that the page was
  // read again.
  bool open = false, ticked = true, marked = true;
  std::wstring typed;
  const int shut = Open("SysConfigWindow", [&](htmlayout::CCoolWindow* w) {
    // The three edits cover the ways a control is restored: from a stored row, from a key without
    // a row, and from a default of the page, which is 2 for the number field.
    Tick(w, "trade_bCheckStock", true);
    Tick(w, "trade_bCheckPriceCost", true);  // keys without a row
    ShowTab(w, L"crm_set");
    Type(w, "member_autonew_needcount", L"9");
    boxes_.ExpectMessageBox(win::IDOK).Text(L"操作结果未知，已重新读取，请核对");
    Save(w);
    open = FirstOpenWindow() == w;
    ticked = Find(w, L"[key=trade_bCheckStock]").get_state(htmlayout::STATE_CHECKED) ||
             Find(w, L"[key=trade_bCheckPriceCost]").get_state(htmlayout::STATE_CHECKED);
    typed = GetCtrlText(w, "[key=member_autonew_needcount]");
    // An edited control carries the changed attribute. After the page was read again none may be
    // left, or the next save would treat old edits as new ones.
    marked = static_cast<bool>(Find(w, L"[key][changed]"));
  });
  EXPECT_TRUE(open);
  EXPECT_NE(shut, 1);
  // The connection dropped before its commit: the server rolled back, and the page
  // shows what is stored, or the page's own default where nothing is.
  EXPECT_EQ(Value("trade_bCheckStock"), "0");
  EXPECT_FALSE(ticked);
  EXPECT_EQ(typed, L"2");
  EXPECT_FALSE(marked);
}

TEST_F(SysConfigTest, PasswordSettingsAreNeverShownAndStoredHashed) {
  // The seeded passwords are plain text, so the test can tell a field that is left blank from one
  // that shows its stored value.
  Seed("('trade_ForceCheckPassWord','old-secret'),('trade_ForceSendPassWord','keep-me')");
  std::wstring shown;
  Open("SysConfigWindow", [&](htmlayout::CCoolWindow* w) {
    shown = GetCtrlText(w, "[key=trade_ForceCheckPassWord]") + L"|" +
            GetCtrlText(w, "[key=trade_ForceSendPassWord]");
    Type(w, "trade_ForceCheckPassWord", L"新密码-1");
    // Typed and erased again: nothing to write.
    Type(w, "trade_ForceSendPassWord", L"x");
    // The field was touched but ends up empty, and an empty password field means "leave as it is".
    // Writing it would wipe the stored keep-me.
    Type(w, "trade_ForceSendPassWord", L"");
    Save(w);
  });
  EXPECT_EQ(shown, L"|");
  const std::string stored = Value("trade_ForceCheckPassWord");
  // Searching backwards from position 0 can only match at the start, so this tests for the prefix
  // of the hash format.
  EXPECT_EQ(stored.rfind("pbkdf2_sha256$", 0), 0u) << stored;
  EXPECT_EQ(stored.find("新密码"), std::string::npos);
  EXPECT_EQ(Value("trade_ForceSendPassWord"), "keep-me");
  // The check goes through the function that compares a typed password with a setting, so the
  // stored format and its reader are tested together. The old password must stop working.
  EXPECT_TRUE(TradeUtils::MatchesPasswordSetting(L"新密码-1", "trade_ForceCheckPassWord"));
  EXPECT_FALSE(TradeUtils::MatchesPasswordSetting(L"old-secret", "trade_ForceCheckPassWord"));
  // For passwords the log names the setting alone, without the old or the new value.
  EXPECT_EQ(Log(), "强制审核密码;  ");
  // Looks through the bound values of all recorded requests, so the plain password must not have
  // left the client in any of them, not just in the write.
  for (const DtiRequest& q : Requests())
    for (const std::string& u : q.UseTexts()) EXPECT_EQ(u.find("新密码"), std::string::npos) << q.sql;
  // Two hashes of one password differ by their salt.
  EXPECT_NE(BasicTools::MakePasswordHash("a"), BasicTools::MakePasswordHash("a"));
  // The second argument isn't passed to the check, so a hash has to carry what is needed to verify
  // it. Hashes made with different settings stay valid side by side.
  EXPECT_TRUE(BasicTools::CheckPasswordHash("a", BasicTools::MakePasswordHash("a", 3)));
}

TEST_F(SysConfigTest, ConfirmedSwitchesAndTheFinanceCountUndoAClick) {
  // One order in status 4, the status that the finance count looks for, is enough to block the
  // change of that setting.
  db_.Exec("insert into g_trade_tradelist(TradeID, TradeNO, TradeStatus) values (1, 'T1', 4);");
  bool barcode = true, cloud = false, snd = true;
  Open("SysConfigWindow", [&](htmlayout::CCoolWindow* w) {
    // Three clicks with three outcomes: No takes the tick back, Yes keeps it, and the finance
    // setting shows a plain notice and takes the tick back. Each box is prepared before its click,
    // in the order of the clicks.
    boxes_.ExpectMessageBox(win::IDNO).Text(
        L"启用出库验货统计订单条码信息将导致无法扫描万能条码、SN码以及组合装码，是否继续？");
    ShowTab(w, L"send_set");
    Tick(w, "trade_bShowBarcodeInfo", true);
    ShowTab(w, L"tradechk_set");
    boxes_.ExpectMessageBox(win::IDYES).Text(L"启用此配置会共享您的黑名单设置信息，是否继续？");
    Tick(w, "trade_bcheck_cloud_blacklist", true);
    boxes_.ExpectMessageBox(win::IDOK).Text(L"修改此项时，财务审核不允许有未处理订单！");
    Tick(w, "trade_FinanceCheck_SndCount", true);
    // The states are read after all three clicks and before the save, since the save closes the
    // window.
    barcode = Find(w, L"[key=trade_bShowBarcodeInfo]").get_state(htmlayout::STATE_CHECKED);
    cloud = Find(w, L"[key=trade_bcheck_cloud_blacklist]").get_state(htmlayout::STATE_CHECKED);
    snd = Find(w, L"[key=trade_FinanceCheck_SndCount]").get_state(htmlayout::STATE_CHECKED);
    Save(w);
  });
  EXPECT_FALSE(barcode);
  EXPECT_TRUE(cloud);
  EXPECT_FALSE(snd);
  EXPECT_EQ(Value("trade_bcheck_cloud_blacklist"), "1");
  // Undone clicks are written as shown and logged as no change.
  EXPECT_EQ(Value("trade_bShowBarcodeInfo"), "0");
  EXPECT_EQ(Log(), "启用云黑名单从\"否\"修改为\"是\";  ");
  // Without orders awaiting the finance check the change stays; a count that fails
  // keeps the old state.
  db_.Exec("update g_trade_tradelist set TradeStatus=5;");
  // Neither round saves, so the second one starts unticked again. With no order in status 4 the
  // tick stays; when the count itself fails, the page can't know and takes the tick back.
  for (const bool fails : {false, true}) {
    if (fails) FailWhen("TradeStatus=4");
    Open("SysConfigWindow", [&](htmlayout::CCoolWindow* w) {
      if (fails) boxes_.ExpectMessageBox(win::IDOK).Text(L"数据库错误");
      Tick(w, "trade_FinanceCheck_SndCount", true);
      snd = Find(w, L"[key=trade_FinanceCheck_SndCount]").get_state(htmlayout::STATE_CHECKED);
    });
    FailWhen("");
    EXPECT_EQ(snd, !fails);
  }
}

// The button is disabled right after the insert, and again in a newly opened window, where the
// state can only come from the table. Together this keeps the carrier from being added twice.
TEST_F(SysConfigTest, TheNoLogisticsCompanyIsAddedOnce) {
  Open("SysConfigWindow", [&](htmlayout::CCoolWindow* w) {
    boxes_.ExpectMessageBox(win::IDOK).Text(L"无需物流添加成功!");
    ShowTab(w, L"other_set");
    in::Click(Find(w, L"#btn_unneed_logistic"));
    EXPECT_TRUE(Find(w, L"#btn_unneed_logistic").get_state(htmlayout::STATE_DISABLED));
  });
  bool disabled = false;
  Open("SysConfigWindow", [&](htmlayout::CCoolWindow* w) {
    disabled = Find(w, L"#btn_unneed_logistic").get_state(htmlayout::STATE_DISABLED);
  });
  EXPECT_TRUE(disabled);
  EXPECT_EQ(QueryText("select count(*) from g_cfg_logisticlist where LogisticCode='NOLOGIS'"), "1");
}

// Takes the place of the system's opener: it notes the target and reports success, so no file
// manager starts during the test.
struct RecordingOpener : win::UrlOpener {
  bool Open(const std::wstring& target) override {
    opened.push_back(target);
    return true;
  }
  std::vector<std::wstring> opened;
};

TEST_F(SysConfigTest, ButtonsRunTheirWindowsAndOpenTheThumbnailFolder) {
  std::vector<std::string> runs;
  // Writes down the window's name, the number its parameter points to and whether it ran modally.
  // A null parameter is noted as 99, which keeps it apart from the 0 and -1 that the page passes.
  const auto note = [&runs](const StandInRun& run, void* p) {
    runs.push_back(run.name + ":" + std::to_string(p ? *static_cast<int*>(p) : 99) +
                   (run.modal ? ":modal" : ""));
  };
  standIns.Register("BlacklistConfigWindow", 1, note);
  standIns.Register("AnnouncementEditWindow", 1, note);
  standIns.Register("SysConfigAutoCheckWindow", 1, note);
  standIns.Register("FlagWindow", 1, note);
  TempDir data;
  std::filesystem::create_directories(data.path() / "Quorvane");
  // Points the data folder to a temporary directory, so that the thumbnail button creates its
  // folder there and not in the user's home. It has to be set before the button is clicked.
  setenv("XDG_DATA_HOME", data.path().c_str(), 1);
  RecordingOpener opener;
  // The opener is a local object, so the previous one is kept and put back below; otherwise the
  // global pointer would outlive what it points to.
  win::UrlOpener* previous = win::SetUrlOpener(&opener);
  bool amountOff = false, amountOn = true;
  Open("SysConfigWindow", [&](htmlayout::CCoolWindow* w) {
    in::Click(Find(w, L"#btn_blacklist_import"));
    in::Click(Find(w, L"#btn_auto_check"));
    // The amount follows its switch.
    Tick(w, "trade_bTradeTotalLimitFinace", true);
    // Despite the names, both flags hold the disabled state: amountOn after switching on, where it
    // must be false, and amountOff after switching off, where it must be true.
    amountOn = Find(w, L"[key=trade_TotalLimitBottomFinace]").get_state(htmlayout::STATE_DISABLED);
    Tick(w, "trade_bTradeTotalLimitFinace", false);
    amountOff = Find(w, L"[key=trade_TotalLimitBottomFinace]").get_state(htmlayout::STATE_DISABLED);
    ShowTab(w, L"other_set");
    in::Click(Find(w, L"#btn_color"));
    in::Click(Find(w, L"#btn_empty_thumbnail"));
    // The announcement's button is hidden by the page; its handler still runs the editor.
    Find(w, L"#btn_set_announcement")
        .send_event(htmlayout::BUTTON_CLICK, 0, Find(w, L"#btn_set_announcement"));
  });
  win::SetUrlOpener(previous);
  unsetenv("XDG_DATA_HOME");
  EXPECT_EQ(runs,
            (std::vector<std::string>{"BlacklistConfigWindow:0:modal", "SysConfigAutoCheckWindow:-1:modal",
                                      "FlagWindow:-1:modal", "AnnouncementEditWindow:0:modal"}));
  EXPECT_FALSE(amountOn);
  EXPECT_TRUE(amountOff);
  // The page has to create the folder before opening it, so the test looks for the directory
  // itself and for a single opening of that same path.
  const std::filesystem::path folder = data.path() / "Quorvane" / "images" / "taobao" / "qvxthumbnail";
  EXPECT_TRUE(std::filesystem::is_directory(folder));
  EXPECT_EQ(opener.opened, (std::vector<std::wstring>{folder.wstring()}));
}

// ---- the order auto-check conditions ----

constexpr char kAutoRows[] =
    "('trade_auto_check_shoplist','3'),('trade_auto_check_logisticlist','1'),"
    "('trade_auto_check_warehouselist','1'),('trade_auto_check_tradefrom','1,2'),"
    "('trade_auto_check_LastCheckTime','2026-12-01 08:00:00')";

TEST_F(SysConfigTest, AutoCheckConditionsAreCheckedBeforeAnythingIsWritten) {
  // A refused case names the message and no key. An accepted one names a key with its stored text
  // and how many keys the save writes.
  struct Case {
    const char* name;
    std::function<void(htmlayout::CCoolWindow*, ScriptedResponder&)> act;
    const wchar_t* refusal;  // nullptr: saved
    const char* key;
    const char* stored;
    // Most accepted cases change one control. The two that change a second one, a choice with its
    // keyword or a minimum with its maximum, say 2.
    int writes = 1;
  } cases[] = {
      {"9 minutes", [](auto* w, auto&) { Type(w, "trade_auto_check_lastmodifymin", L"9"); },
       L"订单无操作等待时间不得小于10分钟！\n时间过短可能产生驳回审核后无法及时处理就被自动审核的情况",
       nullptr, nullptr},
      {"10 minutes", [](auto* w, auto&) { Type(w, "trade_auto_check_lastmodifymin", L"10"); }, nullptr,
       "trade_auto_check_lastmodifymin", "10"},
      {"keywords trimmed",
       [](auto* w, auto&) {
         // A keyword is needed with this choice. Commas at both ends are trimmed, so ",a,b," is
         // stored as "a,b", and the choice itself is the second write.
         in::ChooseOption(Find(w, L"[key=trade_auto_check_remark]"), json::value(3));
         Type(w, "trade_auto_check_remark_key", L",a,b,");
       },
       nullptr, "trade_auto_check_remark_key", "a,b", 2},
      {"keyword only a comma",
       [](auto* w, auto&) {
         // Trimming leaves nothing of a single comma, so it counts as a missing keyword and not as
         // a keyword.
         in::ChooseOption(Find(w, L"[key=trade_auto_check_remark]"), json::value(4));
         Type(w, "trade_auto_check_remark_key", L",");
       },
       L"已选择订单客服备注关键字条件，需要输入关键字!", nullptr, nullptr},
      {"10.5 over 10",
       [](auto* w, auto&) {
         // The amounts must be compared with their fractions: cut to whole numbers, both would be
         // 10 and the minimum would wrongly pass.
         Type(w, "trade_auto_check_goodstotal_min", L"10.5");
         Type(w, "trade_auto_check_goodstotal_max", L"10");
       },
       L"货款合计最小值不能大于最大值!", nullptr, nullptr},
      {"max 0 is no limit",
       [](auto* w, auto&) {
         // A minimum of 5 against a maximum of 0 is accepted, because 0 means no upper limit; a
         // plain comparison would refuse it.
         Type(w, "trade_auto_check_rcvtotal_min", L"5");
         Type(w, "trade_auto_check_rcvtotal_max", L"0");
       },
       nullptr, "trade_auto_check_rcvtotal_max", "0", 2},
      {"no pieces", [](auto* w, auto&) { Type(w, "trade_auto_check_goodssum_max", L"0.5"); },
       L"货品数不能小于1!", nullptr, nullptr},
      // Letters are named before the checks that would read them as 0.
      {"letters in the minutes", [](auto* w, auto&) { Type(w, "trade_auto_check_lastmodifymin", L"1a0"); },
       L"“自动审核条件-订单超过N分钟没有操作”只能输入数字", nullptr, nullptr},
      {"letters in an amount", [](auto* w, auto&) { Type(w, "trade_auto_check_goodstotal_min", L"abc"); },
       L"“自动审核条件-货款合计-小”只能输入数字和小数点", nullptr, nullptr},
      {"letters in an unchecked weight",
       [](auto* w, auto&) { Type(w, "trade_auto_check_estimateweight_max", L"2kg"); },
       L"“自动审核条件-预估重量-大”只能输入数字和小数点", nullptr, nullptr},
      {"a weight with a point",
       [](auto* w, auto&) { Type(w, "trade_auto_check_estimateweight_max", L"2.5"); }, nullptr,
       "trade_auto_check_estimateweight_max", "2.5"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    db_.Exec("delete from g_cfg_sys; delete from g_sys_systemlog;");
    // The four lists are filled so that the question about an empty list doesn't come up and each
    // case meets only its own check.
    Seed(kAutoRows);
    const int before = Count("replace into g_cfg_sys");
    const int result = Open("SysConfigAutoCheckWindow", [&](htmlayout::CCoolWindow* w) {
      c.act(w, boxes_);
      if (c.refusal) boxes_.ExpectMessageBox(win::IDOK).Text(c.refusal);
      in::Click(Find(w, L".btn_save"));
    });
    EXPECT_EQ(result == 1, c.refusal == nullptr);
    EXPECT_EQ(Count("replace into g_cfg_sys") - before, c.refusal ? 0 : c.writes);
    if (c.key) {
      EXPECT_EQ(Value(c.key), c.stored);
    }
    // The read-only progress of the server's review is never written.
    EXPECT_EQ(Value("trade_auto_check_LastCheckTime"), "2026-12-01 08:00:00");
  }
}

TEST_F(SysConfigTest, AnEmptyAutoCheckListAsksFirst) {
  // The shop list holds a single shop, so flipping shop 3 empties it while the other lists stay
  // filled and ask nothing.
  Seed(
      "('trade_auto_check_shoplist','3'),('trade_auto_check_logisticlist','1'),"
      "('trade_auto_check_warehouselist','1'),('trade_auto_check_tradefrom','1')");
  // No: nothing written, the window stays.
  bool open = false;
  const int shut = Open("SysConfigAutoCheckWindow", [&](htmlayout::CCoolWindow* w) {
    TickItems(w, L"#sel_shoplist", {3});
    boxes_.ExpectMessageBox(win::IDNO).Text(L"确定要不选择店铺？\n不选择店铺的情况下自动审核将不会生效");
    in::Click(Find(w, L".btn_save"));
    // Declining must leave the window open with the user's choice, so it is checked before the
    // callback ends.
    open = FirstOpenWindow() == w;
  });
  EXPECT_TRUE(open);
  EXPECT_NE(shut, 1);
  EXPECT_EQ(Count("replace into g_cfg_sys"), 0);
  EXPECT_EQ(Value("trade_auto_check_shoplist"), "3");
  // Yes: the empty list is stored and logged.
  const int result = Open("SysConfigAutoCheckWindow", [&](htmlayout::CCoolWindow* w) {
    TickItems(w, L"#sel_shoplist", {3});
    boxes_.ExpectMessageBox(win::IDYES);
    in::Click(Find(w, L".btn_save"));
  });
  EXPECT_EQ(result, 1);
  // An empty text could also mean a missing row, so the log line below is what proves that the
  // change was really saved.
  EXPECT_EQ(Value("trade_auto_check_shoplist"), "");
  EXPECT_EQ(Log(), "自动审核条件-店铺从\"甲店\"修改为\"\";  ");
  // Opened and saved without a change: nothing written or logged, closed with 1.
  const int writes = Count("replace into g_cfg_sys");
  const int again = Open("SysConfigAutoCheckWindow", [&](htmlayout::CCoolWindow* w) {
    // The stored list is still empty, so the question comes again although nothing was edited: it
    // depends on the list and not on a change.
    boxes_.ExpectMessageBox(win::IDYES);
    in::Click(Find(w, L".btn_save"));
  });
  EXPECT_EQ(again, 1);
  EXPECT_EQ(Count("replace into g_cfg_sys"), writes);
  // The one row is from the save before; closing without a change adds none.
  EXPECT_EQ(LogRows(), "1");
}

TEST_F(SysConfigTest, AnAutoCheckDatabaseErrorRollsBackAndKeepsTheWindow) {
  Seed(kAutoRows);
  // The log row comes after the setting has been written, so the error hits a transaction that
  // already contains a change.
  FailWhen("INSERT INTO g_sys_systemlog");
  bool open = false;
  const int shut = Open("SysConfigAutoCheckWindow", [&](htmlayout::CCoolWindow* w) {
    // 60 is above the minimum of 10 minutes, so the value passes the checks and the save gets as
    // far as the database.
    Type(w, "trade_auto_check_lastmodifymin", L"60");
    boxes_.ExpectMessageBox(win::IDOK).Text(L"数据库错误");
    in::Click(Find(w, L".btn_save"));
    open = FirstOpenWindow() == w;
  });
  FailWhen("");
  EXPECT_TRUE(open);
  EXPECT_NE(shut, 1);
  // The key had no row before, and after the rollback it has none again.
  EXPECT_EQ(Value("trade_auto_check_lastmodifymin"), "");
}

}  // namespace
}  // namespace qvtest

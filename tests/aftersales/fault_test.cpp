// Faults on the private MariaDB with the demo data (29400-29407 on the sources 29400
// of each kind): saving a new fault or an edit as typed, the refusals in their order,
// the query's filter with every typed value bound, cancelling, the export texts and
// the way from the order query's opener to a cancelled fault.
#include <gtest/gtest.h>

#include <algorithm>

#include "aftersales/fault/fault_record.h"
#include "aftersales/service_case_fixture.h"
#include "services/sales_service_utils/aftersales_openers.h"
#include "tests/server/lost_commit_session.h"

namespace in = htmlayout::input;
using htmlayout::dom::element;

namespace qvtest {
namespace {

// Runs the fault windows against demo rows that other tests use too. SetUp notes the highest fault
// id; TearDown deletes everything above it and puts back the demo rows the tests change, so a test
// that alters another demo row or column must extend TearDown.
class FaultOnServer : public ServiceCaseOnServer {
 protected:
  static constexpr int kSource = 29400;

  void SetUp() override {
    ServiceCaseOnServer::SetUp();
    // IFNULL gives 0 for an empty table. A NULL here would leave the DELETE in TearDown without a
    // number to compare with.
    lastFault_ = One("SELECT IFNULL(MAX(FaultID), 0) FROM g_services_faultlist");
  }
  void TearDown() override {
    Exec("DELETE FROM g_services_faultlist WHERE FaultID>" + lastFault_);
    // 29406 is the row the edit tests overwrite, so all its editable columns are written back. The
    // statement after it resets just the cancelled flag of the whole demo range, where 29402 and
    // 29405 start out cancelled.
    Exec("UPDATE g_services_faultlist SET bCanceled=IF(FaultID IN (29402, 29405), 1, 0), OperatorID=1, "
         "FaultInfo='退货入库时未核对颜色', FaultMoney=8.8, FaultType=29400, FaultManType=4, FaultManID=1, "
         "FaultManName='admin' WHERE FaultID=29406");
    Exec("UPDATE g_services_faultlist SET bCanceled=IF(FaultID IN (29402, 29405), 1, 0) WHERE FaultID BETWEEN 29400 "
         "AND 29407");
    // The base fixture is torn down last because the clean-up above still needs its connection.
    ServiceCaseOnServer::TearDown();
  }
  // Builds the parameters of a new fault: the kind of source document and its id. Editing tests
  // add bModify and FaultID to the same map or leave SourceType out.
  static json::value Source(int type, int id) {
    json::value m = json::value::make_map();
    m.set_item("SourceType", json::value(type));
    m.set_item("SourceID", json::value(id));
    return m;
  }
  // Pumps messages after choosing, so that what the choice sets off in the window can run before
  // the next step looks at it.
  static void Choose(htmlayout::CCoolWindow* w, const wchar_t* selector, int value) {
    EXPECT_TRUE(in::ChooseOption(Find(w, selector), json::value(value))) << qv::WideToUtf8(selector);
    qvview::Pump();
  }
  // Writes the name straight into the caption without the picker. No id comes with it, which lets
  // a test enter a name that belongs to no user and shows that saving finds the id from the name.
  static void Party(htmlayout::CCoolWindow* w, const std::wstring& name) {
    Find(w, L"#flt_person > caption").set_text(name);
  }
  // Joins twelve columns into one string to compare a whole row at once. Of the number only the
  // first two letters are taken, as the rest differs from run to run. CONCAT gives NULL if one
  // column is NULL, so a missing value cannot look like a match.
  std::string Stored(const std::string& id) {
    return One("SELECT CONCAT(LEFT(FaultNO, 2), '|', FaultType, '|', FaultManType, '|', FaultManID, '|', FaultManName, "
               "'|', FaultInfo, '|', CAST(FaultMoney AS CHAR), '|', SourceType, '|', SourceID, '|', SourceNO, '|', "
               "OperatorID, '|', bCanceled) FROM g_services_faultlist WHERE FaultID=" + id);
  }
  // The highest id, or 0 for an empty table. Tests compare it before and after an action to tell
  // whether a row was added.
  std::string LastFault() { return One("SELECT IFNULL(MAX(FaultID), 0) FROM g_services_faultlist"); }

  std::string lastFault_;
};

TEST_F(FaultOnServer, NewFaultIsRefusedInOrderOrStoredExactlyAsTyped) {
  struct Case {
    const char* name;
    int faultType;  // 0: none chosen
    std::wstring party, info, money, message;
    std::string stored;  // empty: nothing saved
  };
  // The first row lacks both party and fault type and must be told about the party, which fixes
  // the order of those two checks. In the stored texts the outer blanks and the last line break
  // are gone while the inner break stays, and amounts come back with four decimals: 12.5 as
  // 12.5000, an empty one as 0.0000.
  const Case cases[] = {
      {"no party name comes first", 0, L"", L"内容", L"", L"对象名称为空!", ""},
      {"a name that is no user", 29400, L"nobody", L"内容", L"", L"不存在该对象名称!", ""},
      {"no fault type", 0, L"zhangmin", L"内容", L"", L"追责信息填写有误，请核对后重试！", ""},
      {"only blanks and line breaks", 29400, L"zhangmin", L" \r\n\t \n", L"", L"请输入追责内容！", ""},
      {"an amount that is no number", 29400, L"zhangmin", L"内容", L"1.2.3", L"涉及金额格式不正确", ""},
      {"quote, backslash and line break kept", 29401, L"zhangmin", L"  O'Brien \\ 少发\n第二行 \n", L"12.5",
       L"保存成功!", "ZR|29401|4|2|zhangmin|O'Brien \\ 少发\n第二行|12.5000|0|29400|QVZ202629400|1|0"},
      {"no amount is 0", 29400, L"admin", L"发错货", L"", L"保存成功!",
       "ZR|29400|4|1|admin|发错货|0.0000|0|29400|QVZ202629400|1|0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string before = LastFault();
    // Counts the statements that fetch a fault number, so that a refusal can be shown to come
    // before a number is taken.
    const std::size_t numbered = SentCount("FN_GENERATE_SYS_NO") + SentCount("g_sys_noplan");
    boxes_.ExpectMessageBox(win::IDOK).Text(c.message);
    json::value params = Source(kFaultFromTrade, kSource);
    const int result = Run("FaultNewWindow", &params, [&](htmlayout::CCoolWindow* w) {
      EXPECT_EQ(Text(w, "#flt_sourceno"), L"QVZ202629400");
      if (c.faultType) Choose(w, L"#flt_faulttype", c.faultType);
      Party(w, c.party);
      // Tabs and carriage returns come in by pasting.
      if (c.info.find_first_of(L"\t\r") == std::wstring::npos) Type(w, L"#flt_info", c.info);
      else Find(w, L"#flt_info").set_value(json::value(c.info));
      // Set as a value, not typed, so that 1.2.3 reaches the check on saving whatever the field
      // does with single keys.
      Find(w, L"#flt_faultmoney").set_value(json::value(c.money));
      Click(w, L"#btn_save");
    });
    if (c.stored.empty()) {
      EXPECT_EQ(LastFault(), before);
      EXPECT_NE(result, 1);
      // Picks the row with a valid party but no fault type. There the count of numbering
      // statements must not have moved, so a refused fault uses up no number.
      if (c.faultType == 0 && !c.party.empty()) {
        EXPECT_EQ(SentCount("FN_GENERATE_SYS_NO") + SentCount("g_sys_noplan"), numbered) << "numbered first";
      }
      continue;
    }
    EXPECT_EQ(result, 1);
    // Must stop the test here: without a new row, Stored(LastFault()) would compare some older
    // fault with the expected text.
    ASSERT_NE(LastFault(), before);
    EXPECT_EQ(Stored(LastFault()), c.stored);
  }
}

// The statement ran and its reply was lost: the new fault is found by its number, the
// edit by the row holding what was sent; either is told stored and kept once, and the
// text shown never carries the statement's values.
TEST_F(FaultOnServer, ASaveWhoseReplyIsLostIsReadBackAndStoredOnce) {
  struct Case {
    const char* what;
    bool edit;
    // Start of the statement whose reply is dropped. It differs for insert and update, so each
    // round hits the write itself and not one of the reads around it.
    const char* statement;
    const wchar_t* info;
  } cases[] = {{"new fault", false, "INSERT INTO g_services_faultlist", L"丢失回复的新追责"},
               {"edit", true, "UPDATE g_services_faultlist SET FaultType", L"丢失回复的修改"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string before = LastFault();
    json::value params = Source(kFaultFromTrade, kSource);
    // The edit needs the flag and the id besides the source. TearDown writes the old text of 29406
    // back afterwards.
    if (c.edit) {
      params.set_item("bModify", json::value(1));
      params.set_item("FaultID", json::value(29406));
    }
    int result = 0;
    {
      LostCommitSession lost(&s_, true);
      result = Run("FaultNewWindow", &params, [&](htmlayout::CCoolWindow* w) {
        // An edit opens with type and party filled from its row, so only the new fault has to
        // supply them.
        if (!c.edit) {
          Choose(w, L"#flt_faulttype", 29400);
          Party(w, L"admin");
        }
        Type(w, L"#flt_info", c.info);
        lost.ArmOn(c.statement);
        boxes_.ExpectMessageBox(win::IDOK).Text(L"网络中断，已重新连接并核对：保存成功!");
        Click(w, L"#btn_save");
        EXPECT_TRUE(lost.Dropped());
      });
    }
    EXPECT_EQ(result, 1);
    EXPECT_EQ(
        One("SELECT COUNT(*) FROM g_services_faultlist WHERE FaultInfo='" + qv::WideToUtf8(c.info) + "'"),
        "1");
    // One comparison covers both rounds: the highest id must stay the same for the edit and must
    // change for the new fault.
    EXPECT_EQ(LastFault() == before, c.edit) << "a new fault is added once, an edit adds none";
  }
}

TEST_F(FaultOnServer, PartyKindSwitchesThePickerAndTheListShowsOpenFaultsOfTheSourceOnly) {
  json::value params = Source(kFaultFromPurchase, kSource);
  Run("FaultNewWindow", &params, [&](htmlayout::CCoolWindow* w) {
    EXPECT_EQ(Text(w, "#flt_sourceno"), L"CG29400");
    // Kind 4, a user, is preset, and its select button starts out disabled. The loop below relies
    // on that starting state.
    EXPECT_EQ(GetCtrlInt(w, "#flt_persontype", 0), 4);
    EXPECT_TRUE(Find(w, L"#btn_select").get_state(htmlayout::STATE_DISABLED));
    // Cancelled 29402 of the same order stays out.
    EXPECT_EQ(Ids(Find(w, L"#tb_list")), (std::vector<int>{29401}));
    // The kinds are ordered so that the button has to flip at every step: from disabled at the
    // start to enabled for 2, disabled for 3, enabled for 5 and disabled for 1. A switch that did
    // nothing would fail at once.
    for (const auto& [kind, disabled] : std::vector<std::pair<int, bool>>{{2, false}, {3, true}, {5, false}, {1, true}}) {
      SCOPED_TRACE(kind);
      Choose(w, L"#flt_persontype", kind);
      EXPECT_EQ(Find(w, L"#btn_select").get_state(htmlayout::STATE_DISABLED), disabled);
    }
  });
  // A kind without a source document: no number, nothing listed.
  json::value other = Source(7, kSource);
  Run("FaultNewWindow", &other, [&](htmlayout::CCoolWindow* w) {
    EXPECT_EQ(Text(w, "#flt_sourceno"), L"");
    EXPECT_TRUE(Ids(Find(w, L"#tb_list")).empty());
  });
}

TEST_F(FaultOnServer, EditKeepsNumberSourceAndCreationTime) {
  // The columns an edit must leave alone, joined into one string. The same query runs before and
  // after the save, so a change in any of them shows.
  const std::string kept = "SELECT CONCAT(FaultNO, '|', SourceType, '|', SourceID, '|', SourceNO, '|', CreateTime) FROM "
                           "g_services_faultlist WHERE FaultID=29406";
  const std::string before = One(kept);
  json::value params = json::value::make_map();
  params.set_item("bModify", json::value(1));
  params.set_item("FaultID", json::value(29406));
  // No SourceType is passed, yet the window must show TH29400. The kind of source therefore comes
  // from the stored fault, not from the parameters.
  params.set_item("SourceID", json::value(kSource));
  boxes_.ExpectMessageBox(win::IDOK).Text(L"保存成功!");
  const int result = Run("FaultNewWindow", &params, [&](htmlayout::CCoolWindow* w) {
    EXPECT_EQ(Text(w, "#flt_sourceno"), L"TH29400");
    EXPECT_EQ(Text(w, "#flt_faultmoney"), L"8.8000");
    EXPECT_EQ(GetCtrlText(w, "#flt_person > caption"), L"admin");
    Type(w, L"#flt_info", L"改为：质检漏检");
    Click(w, L"#btn_save");
  });
  EXPECT_EQ(result, 1);
  EXPECT_EQ(One(kept), before);
  EXPECT_EQ(One("SELECT FaultInfo FROM g_services_faultlist WHERE FaultID=29406"), "改为：质检漏检");
  // Without a fault id the window says so and saves nothing.
  json::value bad = json::value::make_map();
  bad.set_item("bModify", json::value(1));
  // Run gets no callback here: the message must come from opening the window, without a click.
  boxes_.ExpectMessageBox(win::IDOK).Text(L"获取追责信息失败！");
  Run("FaultNewWindow", &bad);
}

// Adds the date fields of the query window to the fault fixture and inherits its clean-up, so
// tests here may cancel demo faults.
class FaultQueryOnServer : public FaultOnServer {
 protected:
  // Sets both ends together; an empty string clears a field. Cases without dates depend on that,
  // since the window opens with a begin date filled in.
  static void Dates(htmlayout::CCoolWindow* w, const std::wstring& begin, const std::wstring& end) {
    in::SetDateValue(Find(w, L"#reg_date_begin"), begin);
    in::SetDateValue(Find(w, L"#reg_date_end"), end);
    qvview::Pump();
  }
};

TEST_F(FaultQueryOnServer, FilterBindsEveryValueAndCountsTheWholeEndDay) {
  struct Case {
    const char* name;
    std::wstring begin, end;
    // -1 sets no limit. For canceled, 1 lists cancelled faults and 2 those not cancelled.
    int source = -1, manType = -1, canceled = -1;
    std::wstring man, sourceNo, from, to;
    std::vector<int> listed;
    std::wstring refusal{};
  };
  // Each row sets all fields, so nothing carries over from the row before except the list itself.
  // The one-day row begins and ends on 2026-12-13 and still lists two faults, so the end date
  // reaches to the end of that day. The name with a trailing blank must find the same faults as
  // without it.
  const Case cases[] = {
      {"two days", L"2026-12-11", L"2026-12-12", -1, -1, -1, L"", L"", L"", L"", {29404, 29403, 29402, 29401, 29400}},
      {"one day as a whole day", L"2026-12-13", L"2026-12-13", -1, -1, -1, L"", L"", L"", L"", {29406, 29405}},
      {"only the begin", L"2026-12-13", L"", -1, -1, -1, L"", L"", L"", L"", {}, L"请正确输入查询时间!"},
      {"no dates", L"", L"", -1, -1, -1, L"", L"PD", L"", L"", {29407}},
      {"cancelled only", L"", L"", -1, -1, 1, L"", L"", L"", L"", {29405, 29402}},
      {"not cancelled", L"2026-12-13", L"2026-12-13", -1, -1, 2, L"", L"", L"", L"", {29406}},
      {"a trailing blank", L"", L"", -1, -1, -1, L"杭州织造 ", L"", L"", L"", {29402, 29401}},
      {"an apostrophe", L"", L"", -1, -1, -1, L"x' OR '1'='1", L"", L"", L"", {}},
      {"one source kind", L"", L"", 3, -1, -1, L"", L"", L"", L"", {29406, 29405}},
      {"amounts", L"2026-12-01", L"2026-12-31", -1, -1, -1, L"", L"", L"10", L"20", {29405, 29403, 29400}},
      {"a pasted amount", L"", L"", -1, -1, -1, L"", L"", L"1.2.3", L"", {}, L"涉及金额格式不正确"},
  };
  Run("FaultQueryWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    const element list = Find(w, L"#tb_faultlist");
    // All faults, though the begin date shows the first of the month.
    EXPECT_EQ(IntColumn("SELECT COUNT(*) FROM g_services_faultlist")[0], static_cast<int>(Ids(list).size()));
    // Characters 8 and 9 of yyyy-mm-dd are the day.
    EXPECT_EQ(GetCtrlText(w, "#reg_date_begin").substr(8, 2), L"01");
    for (const Case& c : cases) {
      SCOPED_TRACE(c.name);
      Dates(w, c.begin, c.end);
      Choose(w, L"#sel_sourcetype", c.source);
      Choose(w, L"#sel_faultmantype", c.manType);
      Choose(w, L"#sel_bcancel", c.canceled);
      Type(w, L"#edt_faultman", c.man);
      Type(w, L"#edt_sourceno", c.sourceNo);
      Find(w, L"#edt_money_from").set_value(json::value(c.from));
      Find(w, L"#edt_money_to").set_value(json::value(c.to));
      // Taken just before the click, because a refused filter must leave the list as it was.
      const std::vector<int> before = Ids(list);
      if (!c.refusal.empty()) boxes_.ExpectMessageBox(win::IDOK).Text(c.refusal);
      Click(w, L"#btn_filter");
      // Keeps the demo ids alone, so faults from elsewhere in the database do not disturb the
      // comparison.
      std::vector<int> demo;
      for (int id : Ids(list))
        if (id >= 29400 && id <= 29499) demo.push_back(id);
      // An accepted filter compares the demo ids with the expected ones; a refused one compares
      // the full list with its state before the click. The row with 1.2.3 must thus still show
      // what the amounts row 10 to 20 left behind.
      EXPECT_EQ(c.refusal.empty() ? demo : Ids(list), c.refusal.empty() ? c.listed : before);
    }
    // The apostrophe row did send this text, so finding it in no statement shows that it travelled
    // as a bound value. As part of the SQL it would also have made the condition true and listed
    // faults where none are expected.
    EXPECT_EQ(SentCount("OR '1'='1"), 0u) << "typed text reached a statement's text";
    // Logistics adds the waybill of the order the fault came from.
    Dates(w, L"", L"");
    // The last row left 1.2.3 in this field, which would have the next click refused again.
    Find(w, L"#edt_money_from").set_value(json::value(L""));
    Choose(w, L"#sel_faultmantype", 3);
    Click(w, L"#btn_filter");
    EXPECT_EQ(Ids(list), (std::vector<int>{29403}));
    const element waybill = Row(list, 29403).find_first(L"td[field=PostID]");
    ASSERT_TRUE(waybill);
    EXPECT_EQ(waybill.text(), L"SF29400");
    // Going back to users must take the waybill column out of the table again, not just leave its
    // cells empty.
    Choose(w, L"#sel_faultmantype", 4);
    Click(w, L"#btn_filter");
    EXPECT_FALSE(Find(w, L"#tb_faultlist td[field=PostID]"));
    // The reset leaves the list; its end date and time still count the whole day.
    const std::vector<int> shown = Ids(list);
    Click(w, L"#btn_reset");
    EXPECT_EQ(Ids(list), shown);
    EXPECT_EQ(GetCtrlInt(w, "#sel_faultmantype", 0), -1);
    // Filters with what the reset put in: begin on the first of the month and no party kind. The +
    // 0u below makes the count unsigned, so that comparing it with size() does not mix signs.
    Click(w, L"#btn_filter");
    EXPECT_EQ(Ids(list).size(), IntColumn("SELECT COUNT(*) FROM g_services_faultlist WHERE CreateTime>=DATE_FORMAT("
                                          "NOW(), '%Y-%m-01')")[0] + 0u);
  });
}

TEST_F(FaultQueryOnServer, CancelAsksFirstAndTheExportWritesTexts) {
  Run("FaultQueryWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    const element list = Find(w, L"#tb_faultlist");
    boxes_.ExpectMessageBox(win::IDOK).Text(L"请选择要撤销的追责信息！");
    Click(w, L"#btn_cancelfault");
    // One tick serves both following clicks: after No the row must still be ticked and its flag
    // still 0, and only Yes sets it to 1.
    Tick(list, {29400});
    boxes_.ExpectMessageBox(win::IDNO).Text(L"确定要撤销该追责信息？");
    Click(w, L"#btn_cancelfault");
    EXPECT_EQ(One("SELECT bCanceled FROM g_services_faultlist WHERE FaultID=29400"), "0");
    boxes_.ExpectMessageBox(win::IDYES).Text(L"确定要撤销该追责信息？");
    Click(w, L"#btn_cancelfault");
    EXPECT_EQ(One("SELECT bCanceled FROM g_services_faultlist WHERE FaultID=29400"), "1");
  });
  struct Cell {
    const wchar_t* field;
    const wchar_t* value;
    const wchar_t* text;
  };
  // Known codes become words, while a code outside the list, such as 6 for the party or 5 for the
  // source, is written as the number it is. Fields without codes pass through unchanged, so the 1
  // in FaultNO does not turn into 是.
  const Cell cells[] = {
      {L"bCanceled", L"0", L"否"},        {L"bCanceled", L"1", L"是"},         {L"FaultManType", L"0", L"无"},
      {L"FaultManType", L"3", L"物流"},   {L"FaultManType", L"5", L"其它单位"}, {L"FaultManType", L"6", L"6"},
      {L"SourceType", L"4", L"盘点单"},   {L"SourceType", L"5", L"5"},         {L"FaultNO", L"1", L"1"},
      {L"FaultInfo", L"是", L"是"},
  };
  for (const Cell& c : cells) EXPECT_EQ(fault::TransformFaultField(c.field, c.value), c.text) << qv::WideToUtf8(c.field);
}

TEST_F(FaultQueryOnServer, TheOrderOpenerSavesAFaultThatTheQueryFindsAndCancels) {
  boxes_.ExpectMessageBox(win::IDOK).Text(L"保存成功!");
  // Has to be set up before OpenNewFault, which returns only once its window has closed. The
  // callback fills in and saves the fault while that call is still waiting.
  InModalLoop([&](htmlayout::CCoolWindow* w) {
    Choose(w, L"#flt_faulttype", 29402);
    Choose(w, L"#flt_persontype", 3);
    Party(w, L"顺丰速运");
    Type(w, L"#flt_info", L"快递员野蛮装卸");
    Find(w, L"#flt_faultmoney").set_value(json::value(L"30"));
    Click(w, L"#btn_save");
  });
  EXPECT_TRUE(SalesServiceUtils::OpenNewFault(kFaultFromTrade, kSource, nullptr));
  const std::string id = LastFault();
  // lastFault_ is the highest id from SetUp. Without a new fault the rest of the test would search
  // for and cancel the wrong row.
  ASSERT_NE(id, lastFault_);
  const std::string no = One("SELECT FaultNO FROM g_services_faultlist WHERE FaultID=" + id);
  EXPECT_EQ(no.substr(0, 2), "ZR");
  Run("FaultQueryWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    const element list = Find(w, L"#tb_faultlist");
    Find(w, L"#edt_sourceno").set_value(json::value(L"QVZ202629400"));
    Dates(w, L"", L"");
    Choose(w, L"#sel_bcancel", 2);
    Click(w, L"#btn_filter");
    // All three faults belong to the same order and come newest first. 29400 and 29403 are demo
    // rows that are not cancelled.
    EXPECT_EQ(Ids(list), (std::vector<int>{std::stoi(id), 29403, 29400}));
    Tick(list, {std::stoi(id)});
    boxes_.ExpectMessageBox(win::IDYES).Text(L"确定要撤销该追责信息？");
    Click(w, L"#btn_cancelfault");
    // The filter still asks for faults that are not cancelled, so the row must vanish by the
    // cancelling itself, with no further click on the filter button.
    EXPECT_EQ(Ids(list), (std::vector<int>{29403, 29400}));
  });
  EXPECT_EQ(One("SELECT bCanceled FROM g_services_faultlist WHERE FaultID=" + id), "1");
}

TEST_F(FaultOnServer, TemplatesAreFilledFromTheDocumentOfTheirType) {
  struct Case {
    int rule, source;
    std::string text;
  };
  // Source 29400 exists as an order, a purchase, a case, a return and a stock count. The same id
  // gives five different texts, so the template's type decides which document is read. The
  // warehouse name is queried because the test does not fix it.
  const Case cases[] = {
      {29401, kSource, "订单TB-29400发错货，顺丰速运运单SF29400"},
      {29402, kSource, "采购单CG29400来货不足，请杭州织造有限公司补发，备注：追责演示"},
      // A case fills its own names and those of its order; an unknown name stays.
      {29403, kSource, "事务SW29400（外箱破损，责任人zhangmin）：客户buyer_003，运单SF29400，{.未知.}"},
      {29404, kSource, "退换单TH29400关联订单QVZ202629400，客户buyer_003"},
      {29405, kSource, "盘点单PD29400（" + One("SELECT WarehouseName FROM g_cfg_warehouselist WHERE WarehouseID=1") +
                           "）有差异"},
      // No such document: the text as written.
      {29402, 999999, "采购单{.采购单号.}来货不足，请{.供货商.}补发，备注：{.备注.}"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(One("SELECT FN_RULE_READ(" + std::to_string(c.source) + ", " + std::to_string(c.rule) + ")"), c.text)
        << c.rule;
}

// Does for templates what its base does for faults: it notes the highest RuleID, deletes newer
// ones afterwards and restores 29403, the template the tests edit. Its own clean-up runs before
// the base closes down.
class ServicesRuleOnServer : public FaultOnServer {
 protected:
  void SetUp() override {
    FaultOnServer::SetUp();
    lastRule_ = One("SELECT IFNULL(MAX(RuleID), 0) FROM g_services_rule");
  }
  void TearDown() override {
    Exec("DELETE FROM g_services_rule WHERE RuleID>" + lastRule_);
    Exec("UPDATE g_services_rule SET RuleName='事务追责', RuleInfo='事务{.事务单号.}（{.事务主题.}，责任人{.责任人.}）：客户"
         "{.客户网名.}，运单{.物流单号.}，{.未知.}' WHERE RuleID=29403");
    FaultOnServer::TearDown();
  }
  // Parameters of the template editor: the type decides which placeholders it offers, and a RuleID
  // of 0 opens it for a new template.
  static json::value Rule(int type, int id) {
    json::value m = json::value::make_map();
    m.set_item("Type", json::value(type));
    m.set_item("RuleID", json::value(id));
    return m;
  }
  // Count and highest id together change when a template is added or deleted. An edit leaves both
  // as they are, so edits are checked through the window's result or the stored text.
  std::string Rules() { return One("SELECT CONCAT(COUNT(*), '|', MAX(RuleID)) FROM g_services_rule"); }
  std::string lastRule_;
};

// A new template whose commit reply is lost is read back by its name and text: told
// stored, kept once, never refused afterwards as a name already taken by itself.
TEST_F(ServicesRuleOnServer, ANewTemplateWhoseReplyIsLostIsReadBackAndStoredOnce) {
  json::value params = Rule(3, 0);
  int result = 0;
  {
    LostCommitSession lost(&s_, true);
    result = Run("ServicesRuleDetailWindow", &params, [&](htmlayout::CCoolWindow* w) {
      Find(w, L"#edt_rulename").set_value(json::value(std::wstring(L"丢失回复模板")));
      Type(w, L"#edt_ruleinfo", L"内容");
      lost.Arm();
      boxes_.ExpectMessageBox(win::IDOK).Text(L"网络中断，已重新连接并核对：保存成功!");
      Click(w, L"#btn_save");
      EXPECT_TRUE(lost.Dropped());
    });
  }
  EXPECT_EQ(result, 1);
  EXPECT_EQ(One("SELECT COUNT(*) FROM g_services_rule WHERE RuleName='丢失回复模板'"), "1");
}

// Another user changes the template while this editor is open: the save is refused and
// the other change stays.
TEST_F(ServicesRuleOnServer, AnEditOverAChangeMadeSinceOpeningIsRefused) {
  json::value params = Rule(3, 29403);
  const int result = Run("ServicesRuleDetailWindow", &params, [&](htmlayout::CCoolWindow* w) {
    // Runs after the editor has loaded the template, so the window now holds an outdated text.
    // Before opening, the change would simply be loaded and nothing would conflict.
    Exec("UPDATE g_services_rule SET RuleInfo='别人改的' WHERE RuleID=29403");
    Type(w, L"#edt_ruleinfo", L"我改的");
    boxes_.ExpectMessageBox(win::IDOK).Text(L"模板已经被系统或者其它人员修改，请重新打开后再修改！");
    Click(w, L"#btn_save");
    // -1 means the window has not ended: after the refusal it stays open and the user's text is
    // not lost.
    EXPECT_EQ(w->ModalResult, -1);
  });
  EXPECT_NE(result, 1);
  EXPECT_EQ(One("SELECT RuleInfo FROM g_services_rule WHERE RuleID=29403"), "别人改的");
}

TEST_F(ServicesRuleOnServer, EditorRefusesBlankAndTakenNamesAndWritesOnlyChanges) {
  struct Case {
    const char* name;
    int type, id;
    std::wstring ruleName, info;
    // The questions of one save in order, each with the answer to give. An empty list means that
    // the save must ask and tell nothing.
    std::vector<std::pair<int, std::wstring>> boxes;
    // 1 is saved, 2 is closed with nothing to write, and -1 marks a save that was refused or
    // declined, for which the final result is not compared.
    int result;
    bool written;
  };
  const Case cases[] = {
      {"a name of blanks", 3, 0, L"   ", L"x", {{win::IDOK, L"模板名为空!"}}, -1, false},
      {"a name of another type", 3, 0, L"盘点追责", L"x", {{win::IDOK, L"该模板名已存在!"}}, -1, false},
      {"no text, no", 3, 0, L"新模板", L"", {{win::IDNO, L"模板内容为空,确定继续保存该模板?"}}, -1, false},
      {"no text, yes", 3, 0, L" 空模板 ", L"", {{win::IDYES, L"模板内容为空,确定继续保存该模板?"}}, 1, true},
      {"an unchanged edit", 3, 29403, L"", L"", {}, 2, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string before = Rules();
    for (const auto& [answer, text] : c.boxes) boxes_.ExpectMessageBox(answer).Text(text);
    json::value params = Rule(c.type, c.id);
    const int result = Run("ServicesRuleDetailWindow", &params, [&](htmlayout::CCoolWindow* w) {
      EXPECT_TRUE(Find(w, L"#tb_servicecase_info").is_visible());
      EXPECT_FALSE(Find(w, L"#tb_pd_info").is_visible());
      // The edit row touches neither field, so the save sees exactly what was loaded and must end
      // with 2.
      if (c.id == 0) {
        Find(w, L"#edt_rulename").set_value(json::value(c.ruleName));
        Type(w, L"#edt_ruleinfo", c.info);
      }
      Click(w, L"#btn_save");
    });
    if (c.result != -1) {
      EXPECT_EQ(result, c.result);
    }
    EXPECT_EQ(Rules() != before, c.written);
  }
  // Stored as entered, blanks and all, with the window's type.
  EXPECT_EQ(One("SELECT CONCAT('[', RuleName, ']', RuleType, '[', RuleInfo, ']') FROM g_services_rule ORDER BY RuleID "
                "DESC LIMIT 1"),
            "[ 空模板 ]3[]");
  // A placeholder button puts its name at the caret or in place of the selection, and
  // typing goes on after it; the edit writes name and text.
  struct Insert {
    const char* name;
    long long start, end;  // the selection before the click; -1: none (caret at the end)
    const char* stored;
  };
  // Positions count characters of 事务XX结束: 2 lies before the first X, 4 behind the second and 6 at
  // the end. Selecting 2 to 4 therefore replaces XX and gives 事务{.事务单号.}。结束, while 2 to 2 selects
  // nothing and pushes XX behind the insertion.
  const Insert inserts[] = {
      {"at the end", -1, -1, "事务XX结束{.事务单号.}。"},
      {"at a caret inside", 2, 2, "事务{.事务单号.}。XX结束"},
      {"in place of a selection", 2, 4, "事务{.事务单号.}。结束"},
      {"in place of the whole text", 0, 6, "{.事务单号.}。"},
  };
  for (const Insert& c : inserts) {
    SCOPED_TRACE(c.name);
    json::value edit = Rule(3, 29403);
    const int result = Run("ServicesRuleDetailWindow", &edit, [&](htmlayout::CCoolWindow* w) {
      const element info = Find(w, L"#edt_ruleinfo");
      // Replaces the text that the previous round saved in the same template, so each round starts
      // from the same six characters.
      Type(w, L"#edt_ruleinfo", L"事务XX结束");
      if (c.start >= 0) {
        ASSERT_TRUE(info.xcall("setSelection", {json::value(c.start), json::value(c.end)}));
      }
      Click(w, L"#tb_servicecase_info .tp[title=\"事务单号\"]");
      // Typed at the caret as the button left it. The full stop directly behind the placeholder
      // shows that the caret moved past the inserted name and that the field still takes keys.
      htmlayout::input::TypeText(info, L"。");
      Click(w, L"#btn_save");
    });
    EXPECT_EQ(result, 1);
    EXPECT_EQ(One("SELECT RuleInfo FROM g_services_rule WHERE RuleID=29403"), c.stored);
  }
}

TEST_F(ServicesRuleOnServer, TheListOfATypeShowsOnlyItsTemplatesAndDeletesAfterAsking) {
  int type = 3;
  Run("ServicesRuleWindow", &type, [&](htmlayout::CCoolWindow* w) {
    const element list = Find(w, L"#tb_list");
    // Compares the ids in order, not just as a set, so both the limit to type 3 and the sorting
    // from newest to oldest are checked against the server.
    EXPECT_EQ(Ids(list), IntColumn("SELECT RuleID FROM g_services_rule WHERE RuleType=3 ORDER BY RuleID DESC"));
    // Newest first: the demo's own template comes before older ones of the type.
    const std::vector<int> ids = Ids(list);
    EXPECT_NE(std::find(ids.begin(), ids.end(), 29403), ids.end());
    boxes_.ExpectMessageBox(win::IDOK).Text(L"选择要删除的模板!");
    Click(w, L"#btn_delete");
    Tick(list, {29403});
    // Answering No must leave the template in the table, which the count after the click confirms.
    boxes_.ExpectMessageBox(win::IDNO).Text(L"确定要删除该模板?");
    Click(w, L"#btn_delete");
    EXPECT_EQ(One("SELECT COUNT(*) FROM g_services_rule WHERE RuleID=29403"), "1");
  });
}

}  // namespace
}  // namespace qvtest

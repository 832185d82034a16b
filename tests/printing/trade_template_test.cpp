// The template list and the two template record dialogs over the peer's tables: the
// kinds of the tree, search, copy and its name rules, delete, the designers, and the
// record dialogs' name checks and new layouts.
#include <string>
#include <vector>

#include "app/elements/element_helpers.h"
#include "app/framework/view.h"
#include "platform/base/textconv.h"
#include "platform/htmlayout/input.h"
#include "tests/printing/template_fixture.h"

namespace in = htmlayout::input;
using htmlayout::dom::element;

namespace qvtest {
namespace {

class TradeTemplateTest : public PrintCentreTest {
 protected:
  // Type picks the kind of the list: with 1 the rows come from g_cfg_logistictemplate, with 2 from
  // g_cfg_sendbilltemplate. The callback runs while the window is open, so whatever a test wants
  // to check later must be copied out of the elements there.
  int RunList(int type, std::function<void(htmlayout::CCoolWindow*, element)> act) {
    json::value m = json::value::make_map();
    m.set_item("Type", json::value(type));
    return Run("TradeTemplateWindow", &m, [&](htmlayout::CCoolWindow* w) { act(w, Find(w, L"#displaylist")); });
  }
  // Queue one call per box, before the window runs and in the order the clicks will raise them.
  // The answer matters for the yes/no questions; plain messages keep IDOK.
  void ExpectBox(const std::wstring& text, int answer = win::IDOK) {
    boxes_.ExpectMessageBox(answer).Caption(L"雀洛管理系统").Text(text);
  }
  // Designer runs as "name {map}".
  std::vector<std::wstring> designs_;
  void WatchDesigners(int result = 2) {
    for (const char* n : {"listdesign", "SendBillDesignWindow"})
      standIns.Register(n, result, [this](const StandInRun& run, void* param) {
        designs_.push_back(qv::Utf8ToWide(run.name) + L" " +
                           static_cast<json::value*>(param)->to_string(json::CVT_JSON_LITERAL));
      });
  }
};

// The root of the tree stands for no kind: choosing it sets current to 0 and empties the search
// box but leaves the rows of the last kind on show.
TEST_F(TradeTemplateTest, TheTreeChoosesTheKindAndTheRootKeepsTheRows) {
  std::wstring first, waybills, afterRoot, current, search, chosen;
  Run("TradeTemplateWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    // Row 2 comes last here because it is the one waybill row with bBlockUp set; the other three
    // keep the order of their ids.
    first = Names(Find(w, L"#displaylist"));  // no parameter: waybill templates
    chosen = Find(w, L"#director option:current").text();
    in::Click(Find(w, L"#director option[value=\"2\"]"));
    // These are the rows of kind 2, those the other tests find in g_cfg_sendbilltemplate.
    waybills = Names(Find(w, L"#displaylist"));
    // Of the rows shown, "x" would match B50x alone. So if the click on the root ran a search,
    // afterRoot would differ from the rows before it.
    SetCtrlText(w, "#search_item", L"x");
    in::Click(Find(w, L"#director > option"));
    afterRoot = Names(Find(w, L"#displaylist"));
    current = Find(w, L"body").get_attribute(L"current", L"");
    search = GetCtrlText(w, "#search_item");
    // With no kind the record buttons do nothing and ask nothing.
    for (const wchar_t* b : {L"#btn_new", L"#btn_modify", L"#btn_del", L"#btn_copy"}) in::Click(Find(w, b));
  });
  EXPECT_EQ(first, L"1:A50大|3:标准-副本|4:Z5x0|2:标准");  // in use first
  EXPECT_EQ(chosen, L"物流单模板");
  EXPECT_EQ(waybills, L"1:默认|2:B50x|3:默认-副本");
  EXPECT_EQ(afterRoot, waybills);
  EXPECT_EQ(current, L"0");
  EXPECT_EQ(search, L"");
}

// A blank search is answered with the message. " 50% " is trimmed to "50%" and put between two
// wildcards, giving "%50%%", which A50大 matches. Cancelling the search brings back the full list
// in its first order.
TEST_F(TradeTemplateTest, SearchBindsTheTextBetweenWildcardsAndRefusesNothing) {
  ExpectBox(L"搜索内容无效");
  std::wstring found, cancelled;
  RunList(1, [&](htmlayout::CCoolWindow* w, element list) {
    SetCtrlText(w, "#search_item", L"   ");
    in::Click(Find(w, L"#btn_search"));
    SetCtrlText(w, "#search_item", L" 50% ");
    in::Click(Find(w, L"#btn_search"));
    found = Names(list);
    in::Click(Find(w, L"#btn_search_cancel"));
    cancelled = Names(list);
  });
  // "%" typed by the user stays a wildcard: "Z5x0" holds no "50".
  EXPECT_EQ(found, L"1:A50大");
  EXPECT_EQ(cancelled, L"1:A50大|3:标准-副本|4:Z5x0|2:标准");
  const auto sql = SqlHolding("TemplateName like");
  // One statement for two presses of the search button: the blank text was refused before anything
  // was sent.
  ASSERT_EQ(sql.size(), 1u);
  EXPECT_NE(sql[0].find("[=1:%50%%]"), std::string::npos) << sql[0];
}

// A name must be unique within one company for waybill templates and within the whole table for
// delivery notes. The prompt proposes the source's name plus "-副本" without checking that it is
// free: for row 1 of kind 2 it proposes 默认-副本, which row 3 already has, and accepting it is
// refused.
TEST_F(TradeTemplateTest, CopyChecksTheNameWithinItsScopeAndOpensTheDesignerOnTheCopy) {
  struct Case {
    int kind;
    int row;
    const wchar_t* name;     // typed
    const wchar_t* refused;  // message, or null when copied
    const wchar_t* proposed;
  } cases[] = {
      {1, 2, L"标准-副本", nullptr, L"标准-副本"},       // taken only under another company
      {1, 1, L"标准", L"该物流公司下的模板名重复！", L"A50大-副本"},
      {1, 1, L" A50大 ", nullptr, L"A50大-副本"},        // taken as typed
      {2, 1, L"默认-副本", L"改发货单模板名重复！", L"默认-副本"},
      {2, 2, L"标准", nullptr, L"B50x-副本"},            // waybill names do not count
  };
  WatchDesigners();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_wstring(c.kind) + L" " + c.name);
    // The fixture's record of designer runs outlives a case, so it is emptied here; otherwise the
    // size check and the check for no run would also count earlier copies.
    designs_.clear();
    AnswerPrompts({c.name});
    if (c.refused) ExpectBox(c.refused);
    const char* table = c.kind == 1 ? "g_cfg_logistictemplate" : "g_cfg_sendbilltemplate";
    // Copies made by earlier cases stay in the table, so each case compares with its own starting
    // count and not with a fixed number.
    const std::string before = QueryText(std::string("select count(*) from ") + table);
    std::wstring shown;
    RunList(c.kind, [&](htmlayout::CCoolWindow* w, element list) {
      in::Click(Row(list, c.row));
      in::Click(Find(w, L"#btn_copy"));
      shown = Names(list);
    });
    // A refused name is not asked for again: the one prompt is followed by the message and the
    // copy ends.
    ASSERT_EQ(prompts_.size(), 1u);
    EXPECT_EQ(prompts_[0], std::wstring(L"模板复制|模板名称：|") + c.proposed);
    const std::string after = QueryText(std::string("select count(*) from ") + table);
    if (c.refused) {
      EXPECT_EQ(after, before);
      EXPECT_TRUE(designs_.empty());
      continue;
    }
    EXPECT_EQ(std::stoi(after), std::stoi(before) + 1);
    // The copy is found as the row with the highest id, which relies on new rows getting rising
    // ids.
    const std::string id = QueryText(std::string("select max(TemplateID) from ") + table);
    // The same number selects the row in the list and the source record in SQL, because Row takes
    // the TemplateID.
    const std::string src = std::to_string(c.row);
    // The name is stored exactly as typed, so " A50大 " keeps its spaces and for that reason does
    // not clash with A50大. The record dialogs differ: they trim the name first.
    EXPECT_EQ(QueryText(std::string("select TemplateName from ") + table + " where TemplateID=" + id),
              qv::WideToUtf8(c.name));
    if (c.kind == 1) {
      // Everything but the name is taken over from the source, including the company and the
      // bBlockUp flag.
      EXPECT_EQ(QueryText("select LogisticID||BillStyle||bBlockUp||BillData from g_cfg_logistictemplate where "
                          "TemplateID=" + id),
                QueryText("select LogisticID||BillStyle||bBlockUp||BillData from g_cfg_logistictemplate where "
                          "TemplateID=" + src));
      ASSERT_EQ(designs_.size(), 1u);
      // The designer gets the id of the new row, not of the source, so that editing the copy
      // leaves the original alone.
      EXPECT_EQ(designs_[0], L"listdesign {\"logistic_id\":" +
                                 qv::Utf8ToWide(QueryText("select LogisticID from g_cfg_logistictemplate where "
                                                          "TemplateID=" + id)) +
                                 L",\"bill_style\":\"" +
                                 qv::Utf8ToWide(QueryText("select BillStyle from g_cfg_logistictemplate where "
                                                          "TemplateID=" + id)) +
                                 L"\",\"is_default\":0,\"template_id\":" + qv::Utf8ToWide(id) + L"}");
    } else {
      EXPECT_EQ(QueryText("select bBlockUp||BillData from g_cfg_sendbilltemplate where TemplateID=" + id),
                QueryText("select bBlockUp||BillData from g_cfg_sendbilltemplate where TemplateID=" + src));
      EXPECT_EQ(designs_, (std::vector<std::wstring>{L"SendBillDesignWindow {\"is_default\":0,\"template_id\":" +
                                                      qv::Utf8ToWide(id) + L"}"}));
    }
    // The list was read right after the click, so the copy must already be among the rows without
    // any further action.
    EXPECT_NE(shown.find(qv::Utf8ToWide(id) + L":"), std::wstring::npos) << shown;
  }
}

TEST_F(TradeTemplateTest, ACancelledCopyWritesNothing) {
  // The second argument ends the prompt as cancelled although a usable name was typed, so the
  // unchanged count of 3 is due to the cancel and not to a refused name.
  AnswerPrompts({L"新"}, true);
  RunList(2, [&](htmlayout::CCoolWindow* w, element list) {
    in::Click(Row(list, 1));
    in::Click(Find(w, L"#btn_copy"));
  });
  EXPECT_EQ(QueryText("select count(*) from g_cfg_sendbilltemplate"), "3");
}

TEST_F(TradeTemplateTest, AFailedCopySaysSoAndOpensNoDesigner) {
  WatchDesigners();
  FailWhen("INSERT INTO g_cfg_sendbilltemplate");
  AnswerPrompts({L"新名"});
  ExpectBox(L"网络错误，请重试");
  RunList(2, [&](htmlayout::CCoolWindow* w, element list) {
    in::Click(Row(list, 2));
    in::Click(Find(w, L"#btn_copy"));
  });
  EXPECT_TRUE(designs_.empty());
  EXPECT_EQ(QueryText("select count(*) from g_cfg_sendbilltemplate"), "3");
}

// The first four boxes answer the four buttons pressed with no row checked, in the order of the
// loop; the design button shares its text with modify. The last two are the delete questions,
// first declined and then accepted.
TEST_F(TradeTemplateTest, RecordActionsNeedACheckedRowAndActOnTheFirstOnly) {
  ExpectBox(L"请选择要修改的模板");
  ExpectBox(L"请选择要删除的模板");
  ExpectBox(L"请选择要复制的模板");
  ExpectBox(L"请选择要修改的模板");
  ExpectBox(L"确定要删除选中的模板?", win::IDNO);
  ExpectBox(L"确定要删除选中的模板?", win::IDYES);
  std::wstring rows;
  RunList(2, [&](htmlayout::CCoolWindow* w, element list) {
    for (const wchar_t* b : {L"#btn_modify", L"#btn_del", L"#btn_copy", L"#btn_chg_temp"}) in::Click(Find(w, b));
    // Row 1 is checked second but stands first in the list, and it is the one deleted: the order
    // of the rows decides, not the order of checking. Rows 2 and 3 survive although they are
    // checked too.
    for (int id : {2, 1, 3}) Row(list, id).set_state(htmlayout::STATE_CHECKED);
    in::Click(Find(w, L"#btn_del"));  // No
    in::Click(Find(w, L"#btn_del"));
    rows = Names(list);
  });
  EXPECT_EQ(rows, L"2:B50x|3:默认-副本");
  EXPECT_EQ(QueryText("select group_concat(TemplateID) from g_cfg_sendbilltemplate"), "2,3");
}

TEST_F(TradeTemplateTest, AFailedDeleteSaysSoByKindAndKeepsTheRows) {
  // The text matches the delete statements of both tables, so one rule covers both kinds.
  FailWhen("DELETE FROM g_cfg_");
  for (int kind : {1, 2}) {
    ExpectBox(L"确定要删除选中的模板?", win::IDYES);
    // The two kinds report the same failure with different texts.
    ExpectBox(kind == 1 ? L"网络错误，请重试" : L"删除模板错误!");
    std::wstring before, after;
    RunList(kind, [&](htmlayout::CCoolWindow* w, element list) {
      before = Names(list);
      in::Click(Row(list, 1));
      in::Click(Find(w, L"#btn_del"));
      after = Names(list);
    });
    EXPECT_EQ(after, before);
  }
}

TEST_F(TradeTemplateTest, DesignAndModifyHandTheRowToTheirWindows) {
  // Result 1 stands for a finished design here; the modify window below ends with 1 as well, which
  // tells the list that a record was saved.
  WatchDesigners(1);
  std::vector<int> edited;
  // Unlike the designers, the record dialog receives a pointer to an int holding the TemplateID.
  standIns.Register("ExpressTemplateDetailWindow", 1,
                    [&](const StandInRun&, void* p) { edited.push_back(*static_cast<int*>(p)); });
  std::wstring afterModify;
  RunList(1, [&](htmlayout::CCoolWindow* w, element list) {
    in::Click(Row(list, 2));
    in::Click(Find(w, L"#btn_chg_temp"));
    // A search stays a search when a record was changed.
    SetCtrlText(w, "#search_item", L"标准");
    in::Click(Find(w, L"#btn_search"));
    // The row is renamed behind the list's back, so the new name can appear only if the list reads
    // the table again after the dialog. 标准改 still matches the search for 标准.
    db_.Exec("update g_cfg_logistictemplate set TemplateName='标准改' where TemplateID=3");
    in::DoubleClick(Row(list, 3));
    qvview::Pump();
    afterModify = Names(list);
  });
  EXPECT_EQ(designs_, (std::vector<std::wstring>{
                          L"listdesign {\"logistic_id\":3,\"bill_style\":\"sf2.jpg\",\"is_default\":0,\"template_id\":2}"}));
  EXPECT_EQ(edited, (std::vector<int>{3}));
  // Row 2 now comes before row 3, so the search result does not follow the in-use-first order of
  // the full list.
  EXPECT_EQ(afterModify, L"2:标准|3:标准改");
}

TEST_F(TradeTemplateTest, TheListIsReadAgainOnlyAfterARecordWasSaved) {
  // A search for "默认" is shown while a record dialog writes a row behind it.
  struct Case {
    const wchar_t* button;
    int result;
    int given;              // the TemplateID the dialog got
    const wchar_t* rows;    // afterwards
  } cases[] = {
      {L"#btn_new", 2, 0, L"1:默认|3:默认-副本"},
      {L"#btn_new", 1, 0, L"1:默认|2:B50x|3:默认-副本|4:默认新"},  // the whole list, not the search
      {L"#btn_modify", 2, 3, L"1:默认|3:默认-副本"},
      {L"#btn_modify", 1, 3, L"1:默认|3:默认-副本|4:默认新"},      // the search again
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::wstring(c.button) + std::to_wstring(c.result));
    // Each case inserts a row, so the tables are put back first; this also gives the inserted row
    // id 4 every time.
    db_.Exec(kPrintCentreRows);
    std::vector<int> given;
    // The row is written whatever the result is. With result 2 its absence from the list therefore
    // proves that the list was not read again.
    standIns.Register("SendBillTemplateDetailWindow", c.result, [&](const StandInRun&, void* p) {
      given.push_back(*static_cast<int*>(p));
      db_.Exec("insert into g_cfg_sendbilltemplate(TemplateName) values('默认新')");
    });
    std::wstring rows;
    RunList(2, [&](htmlayout::CCoolWindow* w, element list) {
      SetCtrlText(w, "#search_item", L"默认");
      in::Click(Find(w, L"#btn_search"));
      // A row is selected for the new button too, to show that it still passes 0 and not the
      // selected id.
      in::Click(Row(list, 3));
      in::Click(Find(w, c.button));
      rows = Names(list);
    });
    EXPECT_EQ(given, (std::vector<int>{c.given}));
    EXPECT_EQ(rows, c.rows);
  }
}

// ---- the record dialogs ----

class TemplateDetailTest : public TradeTemplateTest {
 protected:
  // The dialog gets the address of the id, 0 meaning a new record. The id is kept in the fixture
  // so that the pointer stays valid for the whole run.
  int RunDetail(const char* name, int id, std::function<void(htmlayout::CCoolWindow*)> act) {
    templateId = id;
    return Run(name, &templateId, act);
  }
  int templateId = 0;
};

// Both dialogs trim the name before checking it: " 标准-副本" clashes with 标准-副本, and " 通用 " is stored
// as 通用. A record does not clash with its own name, and A50大 may be used again under company 4
// because the existing one belongs to another company.
TEST_F(TemplateDetailTest, SavingChecksTheNameInItsScope) {
  struct Case {
    const char* window;
    int id;
    const wchar_t* name;     // typed into the name; null leaves it
    int company;             // chosen for a new waybill record, 0 none
    const wchar_t* refused;  // null: saved with 1
    const char* check;       // SQL whose first cell shows the result
    const char* expected;
  } cases[] = {
      {"ExpressTemplateDetailWindow", 2, L"标准", 0, nullptr,
       "select TemplateName||bBlockUp from g_cfg_logistictemplate where TemplateID=2", "标准0"},
      {"ExpressTemplateDetailWindow", 2, L"A50大", 0, L"该物流公司下的模板名重复！",
       "select TemplateName from g_cfg_logistictemplate where TemplateID=2", "标准"},
      {"ExpressTemplateDetailWindow", 4, L" 标准-副本", 0, L"该物流公司下的模板名重复！",
       "select TemplateName from g_cfg_logistictemplate where TemplateID=4", "Z5x0"},
      {"ExpressTemplateDetailWindow", 0, L"A50大", 4, nullptr,
       "select TemplateName||LogisticID from g_cfg_logistictemplate where TemplateID=5", "A50大4"},
      {"ExpressTemplateDetailWindow", 0, L"   ", 4, L"模板名称不能为空！",
       "select count(*) from g_cfg_logistictemplate", "4"},
      {"SendBillTemplateDetailWindow", 1, L"默认-副本", 0, L"模板名重复！",
       "select TemplateName from g_cfg_sendbilltemplate where TemplateID=1", "默认"},
      {"SendBillTemplateDetailWindow", 1, L" 通用 ", 0, nullptr,
       "select TemplateName||bBlockUp from g_cfg_sendbilltemplate where TemplateID=1", "通用0"},
      {"SendBillTemplateDetailWindow", 0, L"B50x", 0, L"模板名重复！",
       "select count(*) from g_cfg_sendbilltemplate", "3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.window) + " " + std::to_string(c.id));
    // The fresh rows make the fixed ids and counts in the table of cases hold, such as 5 for the
    // next waybill record.
    db_.Exec(kPrintCentreRows);
    if (c.refused) ExpectBox(c.refused);
    bool open = false, locked = false;
    const int result = RunDetail(c.window, c.id, [&](htmlayout::CCoolWindow* w) {
      element company = Find(w, L"[field=LogisticID]");
      // The delivery-note dialog has no company field, so the element may be empty and is tested
      // before its state is read.
      locked = company && company.get_state(htmlayout::STATE_DISABLED);
      if (c.company) {
        EXPECT_TRUE(in::ChooseOption(company, json::value(c.company)));
      }
      in::SetEditValue(Find(w, L"#edt_templatename"), c.name);
      // For the case that keeps the name 标准 this is the sole change; without it the dialog would
      // end with 2, as for any unchanged record.
      if (c.id == 2) in::Check(Find(w, L"[field=bBlockUp]"), false);
      in::Click(Find(w, L"#btn_save"));
      open = FirstOpenWindow() == w;
    });
    EXPECT_EQ(result == 1, !c.refused);
    if (c.refused) {
      EXPECT_TRUE(open);
    }
    // The company can be chosen for a new waybill record but is locked once the record exists.
    EXPECT_EQ(locked, c.id > 0 && std::string(c.window) == "ExpressTemplateDetailWindow");
    EXPECT_EQ(QueryText(c.check), c.expected);
  }
}

TEST_F(TemplateDetailTest, ARecordThatCannotBeReadSaysWhyAndStaysEmpty) {
  FailWhen("FROM g_cfg_sendbilltemplate WHERE TemplateID=");
  // The text depends on the error, so the box is expected by caption alone and its text is checked
  // afterwards.
  boxes_.ExpectMessageBox(win::IDOK).Caption(L"雀洛管理系统");
  // Starts as a value the dialog would not show, so that an empty name at the end proves the field
  // was really read.
  std::wstring name = L"?";
  bool open = false;
  RunDetail("SendBillTemplateDetailWindow", 1, [&](htmlayout::CCoolWindow* w) {
    name = GetCtrlText(w, "#edt_templatename");
    open = FirstOpenWindow() == w;
  });
  EXPECT_TRUE(open);
  EXPECT_EQ(name, L"");
  ASSERT_EQ(boxes_.Boxes().size(), 1u);
  EXPECT_FALSE(boxes_.Boxes()[0].text.empty());
  // The statement's bound values stay out of what the user is shown.
  EXPECT_EQ(boxes_.Boxes()[0].text.find(L"TemplateID"), std::wstring::npos) << boxes_.Boxes()[0].text;
}

TEST_F(TemplateDetailTest, CancelClosesWithoutWriting) {
  for (const char* window : {"ExpressTemplateDetailWindow", "SendBillTemplateDetailWindow"}) {
    SCOPED_TRACE(window);
    EXPECT_EQ(RunDetail(window, 1,
                        [&](htmlayout::CCoolWindow* w) {
                          in::SetEditValue(Find(w, L"#edt_templatename"), L"改了");
                          in::Click(Find(w, L".btn_cancel"));
                        }),
              2);
  }
  // The cross join counts pairs of rows. As both tables hold rows, the name in either of them is
  // enough to make the count non-zero.
  EXPECT_EQ(QueryText("select count(*) from g_cfg_logistictemplate t, g_cfg_sendbilltemplate s "
                      "where t.TemplateName='改了' or s.TemplateName='改了'"),
            "0");
}

TEST_F(TemplateDetailTest, AnUnchangedRecordSavesNothingAndEndsWithTwo) {
  for (const char* window : {"ExpressTemplateDetailWindow", "SendBillTemplateDetailWindow"}) {
    SCOPED_TRACE(window);
    std::wstring name;
    // Requests up to here are skipped below, so the search for UPDATE covers just this dialog's
    // own traffic.
    const size_t before = RequestCount();
    const int result = RunDetail(window, 1, [&](htmlayout::CCoolWindow* w) {
      name = GetCtrlText(w, "#edt_templatename");
      in::Click(Find(w, L"#btn_save"));
    });
    EXPECT_EQ(result, 2);
    // Shows that the record was loaded; an empty dialog would say nothing about saving an
    // unchanged one.
    EXPECT_FALSE(name.empty());
    for (size_t i = before; i < RequestCount(); ++i)
      EXPECT_EQ(Requests()[i].sql.find("UPDATE"), std::string::npos) << Requests()[i].sql;
  }
}

TEST_F(TemplateDetailTest, NewRecordsTakeTheirLayoutFromTheCompanyOrTheSharedTemplate) {
  // Without the shared delivery-note template the layout is empty.
  for (const char* shared : {"", "{\"shared\":1}"}) {
    SCOPED_TRACE(shared);
    db_.Exec("delete from g_cfg_sys");
    if (*shared) db_.Exec(std::string("insert into g_cfg_sys(CfgKey, CfgValue) values('trade_SendBillTemplate', '") +
                          shared + "')");
    ASSERT_EQ(RunDetail("SendBillTemplateDetailWindow", 0,
                        [&](htmlayout::CCoolWindow* w) {
                          // The record of the first pass stays in the table, so the names differ,
                          // 新0 and then 新1; a repeated name would be refused.
                          in::SetEditValue(Find(w, L"#edt_templatename"), std::wstring(L"新") +
                                                                              (*shared ? L"1" : L"0"));
                          in::Click(Find(w, L"[field=bBlockUp]"));
                          in::Click(Find(w, L"#btn_save"));
                        }),
              1);
    // ifnull tells a missing layout from an empty one: without the shared template the result is
    // "1|", not "1|null".
    EXPECT_EQ(QueryText("select bBlockUp||'|'||ifnull(BillData,'null') from g_cfg_sendbilltemplate "
                        "where TemplateID=(select max(TemplateID) from g_cfg_sendbilltemplate)"),
              std::string("1|") + shared);
  }
  ASSERT_EQ(RunDetail("ExpressTemplateDetailWindow", 0,
                      [&](htmlayout::CCoolWindow* w) {
                        in::ChooseOption(Find(w, L"[field=LogisticID]"), json::value(3));
                        in::SetEditValue(Find(w, L"#edt_templatename"), L"新顺丰");
                        in::Click(Find(w, L"#btn_save"));
                      }),
            1);
  // The company's layout is changed after the save. The template still shows the old one, so it
  // holds its own copy and does not look the layout up.
  db_.Exec("update g_cfg_logisticlist set BillData='{}' where LogisticID=3");
  EXPECT_EQ(QueryText("select LogisticID||'|'||BillStyle||'|'||BillData from g_cfg_logistictemplate "
                      "where TemplateName='新顺丰'"),
            "3|sf.jpg|{\"width\":100,\"sprites\":[]}");
}

}  // namespace
}  // namespace qvtest

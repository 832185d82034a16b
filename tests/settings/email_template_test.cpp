// Mail templates: the name prompt and its uniqueness, loading and clearing the editors,
// macros at the subject's caret or over the body's selection, and the save that creates
// a template first when none is chosen.
#include <algorithm>
#include <deque>

#include "app/elements/element_helpers.h"
#include "platform/base/textconv.h"
#include "settings_fixture.h"

using htmlayout::dom::element;
namespace in = htmlayout::input;

namespace qvtest {
namespace {

class EmailTemplateTest : public SettingsTest {
 protected:
  void SetUp() override {
    SettingsTest::SetUp();
    // The UNIQUE on TemplateName matters: the last test relies on the database itself refusing a
    // second template of the same name.
    db_.Exec(R"(
      create table g_cfg_mailtemplate(TemplateID INTEGER PRIMARY KEY AUTOINCREMENT, bHtml TINYINT DEFAULT 0,
        MailBody TEXT, MailTitle VARCHAR(255) DEFAULT '', TemplateName VARCHAR(255) DEFAULT '' UNIQUE);
      insert into g_cfg_mailtemplate values (1, 0, '您的宝贝已发出', '发货通知{.客户姓名.}', '发货通知');
      insert into g_cfg_mailtemplate values (2, 1, '<p>{.客户城市.}</p>', '关怀', '会员关怀');
      insert into g_cfg_mailtemplate values (3, 1, NULL, '空', '空白模板');
    )");
    // The name prompt answers from `answers`, in order; an empty queue cancels.
    standIns.Register("FeedBackWindow", 1, [this](const StandInRun&, void* param) {
      auto* p = static_cast<json::value*>(param);
      // Title, hint and default text are joined by bars, so a prompt can be compared as one
      // string.
      prompts.push_back(p->get_item("title").to_string() + L"|" + p->get_item("hint").to_string() + L"|" +
                        p->get_item("default").to_string());
      if (answers.empty()) {
        standIns.SetResult("FeedBackWindow", 2);
        return;
      }
      // Set on each answered prompt, because an earlier cancel would otherwise leave its result 2
      // in force.
      standIns.SetResult("FeedBackWindow", 1);
      // The answer goes back through the map that the window passed in, under feedback.
      p->set_item("feedback", json::value(answers.front()));
      answers.pop_front();
    });
  }
  int Open(std::function<void(htmlayout::CCoolWindow*)> act) {
    return Run("EmailTemplateWindow", nullptr, act);
  }
  // Clicks the tree node whose value is the template id. The root has the value 0, so Choose(w, 0)
  // means that no template is chosen.
  static void Choose(htmlayout::CCoolWindow* w, int value) {
    in::Click(Find(w, (L"#tr_director option[value='" + std::to_wstring(value) + L"']").c_str()));
  }
  static std::wstring Nodes(htmlayout::CCoolWindow* w) {
    std::wstring out;
    // The selector asks for options inside an option, which leaves out the root and keeps the
    // templates below it.
    for (const element& o : Find(w, L"#tr_director").select_all(L"option option")) {
      if (!out.empty()) out += L'|';
      out += o.get_attribute(L"value", L"") + L":" + o.text();
    }
    return out;
  }
  // Splits at the bars and sorts, so two lists can be compared regardless of order. The bar added
  // at the end flushes the last part: b|a gives a and b. Empty parts are dropped.
  static std::vector<std::wstring> Sorted(const std::wstring& joined) {
    std::vector<std::wstring> parts;
    std::wstring cur;
    for (wchar_t ch : joined + L"|") {
      if (ch != L'|') {
        cur += ch;
        continue;
      }
      if (!cur.empty()) parts.push_back(cur);
      cur.clear();
    }
    std::sort(parts.begin(), parts.end());
    return parts;
  }
  // Joins subject, HTML flag and body as one string. Template 3, with its NULL body, reads 空|1|
  // and cleared editors read |0|.
  static std::wstring Editors(htmlayout::CCoolWindow* w) {
    return GetCtrlText(w, "#edt_mailtitle") + L"|" + (GetCtrlBool(w, "#chk_bhtml") ? L"1" : L"0") + L"|" +
           GetCtrlText(w, "#rt_content");
  }
  // The NULL body is spelled out, because joining NULL with || makes the whole row NULL and
  // group_concat would then skip it.
  std::string Templates() {
    return Query(
        "select group_concat(r, ' ') from (select TemplateID||':'||TemplateName||':'||MailTitle||':'||"
        "bHtml||':'||ifnull(MailBody,'NULL') r from g_cfg_mailtemplate order by TemplateID)");
  }

  // Names for the prompts still to come; each prompt takes one from the front.
  std::deque<std::wstring> answers;
  // What each prompt displayed, in the order in which they came up.
  std::vector<std::wstring> prompts;
};

TEST_F(EmailTemplateTest, NamesArePromptedTrimmedAndKeptUnique) {
  // The cases share one database and build on each other: "new" creates template 4, and the later
  // rename and delete cases use it. They cannot be reordered or run singly.
  struct Case {
    const char* name;
    const char* button;
    int chosen;
    const wchar_t* answer;  // null: no prompt
    bool yes;
    const wchar_t* message;
    const char* templates;  // afterwards, "id:name" joined by ","
  } cases[] = {
      {"rename to its own name", "#btn_modify", 1, L" 发货通知 ", false, L"修改模板成功!",
       "1:发货通知,2:会员关怀,3:空白模板"},
      {"rename to another's", "#btn_modify", 1, L"会员关怀", false, L"该模板名称已存在!",
       "1:发货通知,2:会员关怀,3:空白模板"},
      {"rename to blanks", "#btn_modify", 2, L"   ", false, L"模板名称不能为空!",
       "1:发货通知,2:会员关怀,3:空白模板"},
      {"rename, nothing chosen", "#btn_modify", 0, nullptr, false, L"请选择要修改的模板!",
       "1:发货通知,2:会员关怀,3:空白模板"},
      {"new, taken", "#btn_new", 0, L"空白模板", false, L"该模板名称已存在!",
       "1:发货通知,2:会员关怀,3:空白模板"},
      {"new, blanks", "#btn_new", 1, L" ", false, L"模板名称不能为空!", "1:发货通知,2:会员关怀,3:空白模板"},
      {"new", "#btn_new", 1, L"  促销'; DROP TABLE g_cfg_mailtemplate; -- ", false, L"新建模板成功!",
       "1:发货通知,2:会员关怀,3:空白模板,4:促销'; DROP TABLE g_cfg_mailtemplate; --"},
      {"rename", "#btn_modify", 4, L"促销", false, L"修改模板成功!",
       "1:发货通知,2:会员关怀,3:空白模板,4:促销"},
      {"delete, nothing chosen", "#btn_delete", 0, nullptr, false, L"请选择要删除的模板!",
       "1:发货通知,2:会员关怀,3:空白模板,4:促销"},
      {"delete answered No", "#btn_delete", 4, nullptr, false, L"确定要删除该模板?",
       "1:发货通知,2:会员关怀,3:空白模板,4:促销"},
      {"delete", "#btn_delete", 4, nullptr, true, L"确定要删除该模板?", "1:发货通知,2:会员关怀,3:空白模板"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Assigned, not appended, so an answer that an earlier case did not use cannot reach this one.
    if (c.answer) answers = {c.answer};
    prompts.clear();
    boxes_
        .ExpectMessageBox(c.yes                                                ? win::IDYES
                          : c.button == std::string("#btn_delete") && c.chosen ? win::IDNO
                                                                               : win::IDOK)
        .Text(c.message)
        .Caption(L"雀洛管理系统");
    // Read before the window opens, because a successful rename changes it. It is the default that
    // the rename prompt must offer.
    const std::wstring currentName = qv::Utf8ToWide(
        Query("select TemplateName from g_cfg_mailtemplate where TemplateID=" + std::to_string(c.chosen)));
    std::wstring editorsBefore, editorsAfter, nodes;
    Open([&](htmlayout::CCoolWindow* w) {
      if (c.chosen) Choose(w, c.chosen);
      editorsBefore = Editors(w);
      in::Click(Find(w, qv::Utf8ToWide(c.button).c_str()));
      editorsAfter = Editors(w);
      nodes = Nodes(w);
    });
    EXPECT_EQ(Query("select group_concat(r) from (select TemplateID||':'||TemplateName r from "
                    "g_cfg_mailtemplate order by TemplateID)"),
              c.templates);
    // The tree is read again after a change (in the server's order); the editors keep
    // what they showed.
    std::wstring expected = qv::Utf8ToWide(c.templates);
    // The expected list is joined by commas and the tree's by bars. Turning each comma into a bar
    // works because no template name here contains a comma.
    for (auto& ch : expected)
      if (ch == L',') ch = L'|';
    EXPECT_EQ(Sorted(nodes), Sorted(expected));
    // Holds for the delete as well: the editors go on showing the text of a template that is gone.
    EXPECT_EQ(editorsAfter, editorsBefore);
    if (c.answer && std::string(c.button) == "#btn_modify") {
      EXPECT_EQ(prompts, (std::vector<std::wstring>{L"邮件模板名称|请输入邮件模板名称|" + currentName}));
    }
  }
}

TEST_F(EmailTemplateTest, ChoosingLoadsTheTemplateAndTheRootClearsTheEditorsWithoutAStatement) {
  std::vector<std::wstring> shown;
  // Starts at 1 because 0 is expected, so the callback has to have run for the check to pass.
  size_t sentForRoot = 1;
  Open([&](htmlayout::CCoolWindow* w) {
    // The order matters: template 3 with its NULL body follows one with a body, so text left over
    // from template 2 would show up.
    for (int id : {2, 3, 1}) {
      Choose(w, id);
      shown.push_back(Editors(w));
    }
    const size_t before = RequestCount();
    // Choosing the root empties the editors without asking the server, which the request count
    // around this line proves.
    Choose(w, 0);
    shown.push_back(Editors(w));
    sentForRoot = RequestCount() - before;
  });
  EXPECT_EQ(shown, (std::vector<std::wstring>{L"关怀|1|<p>{.客户城市.}</p>", L"空|1|",
                                              L"发货通知{.客户姓名.}|0|您的宝贝已发出", L"|0|"}));
  EXPECT_EQ(sentForRoot, 0u);
}

TEST_F(EmailTemplateTest, MacrosGoToTheSubjectsCaretOrOverTheBodysSelection) {
  std::wstring title, body;
  Open([&](htmlayout::CCoolWindow* w) {
    Choose(w, 1);
    element subject = Find(w, L"#edt_mailtitle");
    in::Click(subject);
    // Start and end are equal, which makes a caret and not a selection. Position 4 is just behind
    // 发货通知, so the macro lands between it and the one already there, and the subject ends up with
    // two.
    subject.xcall("setSelection", {json::value(4), json::value(4)});
    in::Click(Find(w, L".tp:nth-child(2)"));  // 客户姓名
    title = GetCtrlText(w, "#edt_mailtitle");
    element content = Find(w, L"#rt_content");
    in::Click(content);
    // Characters 2 up to 4 of 您的宝贝已发出 are 宝贝. The macro replaces them and leaves 您的 and 已发出 around
    // it.
    content.xcall("setSelection", {json::value(2), json::value(4)});
    in::Click(w->root().find_first(L"button.tp[field='cc.City']"));
    body = GetCtrlText(w, "#rt_content");
    // The macro leaves the focus where it went in: the next one follows it.
    in::Click(w->root().find_first(L"button.tp[field='cc.NickName']"));
    body = GetCtrlText(w, "#rt_content");
  });
  EXPECT_EQ(title, L"发货通知{.客户姓名.}{.客户姓名.}");
  EXPECT_EQ(body, L"您的{.客户城市.}{.客户网名.}已发出");
}

// Three windows in turn: a save with nothing chosen that creates a template, a save that is
// declined and then one to a chosen template, and a save that the server fails.
TEST_F(EmailTemplateTest, SaveWritesTheChosenTemplateOrCreatesOneFirst) {
  // Root chosen, Yes, a name; the subject is empty: the new template keeps its name only.
  answers = {L"新品上市"};
  boxes_.ExpectMessageBox(win::IDYES).Text(L"当前未选中要保存的模板,是否创建新模板?");
  // The subject is checked after the template has been created, so this refusal leaves a template
  // that has its name and nothing else.
  boxes_.ExpectMessageBox(win::IDOK).Text(L"邮件标题不能为空!");
  int chosen = 0;
  std::wstring afterwards;
  Open([&](htmlayout::CCoolWindow* w) {
    in::Click(Find(w, L"#btn_save"));
    // The new template gets id 4, the next after the three seeded ones, and the tree must have it
    // selected. The fallback -1 would fail the check.
    chosen = GetCtrlInt(w, "#tr_director", -1);
    // The refreshed tree still loads what is chosen next.
    Choose(w, 3);
    afterwards = Editors(w);
  });
  EXPECT_EQ(chosen, 4);
  EXPECT_EQ(afterwards, L"空|1|");
  EXPECT_EQ(Query("select TemplateName||':'||MailTitle||':'||bHtml||':'||ifnull(MailBody,'NULL') from "
                  "g_cfg_mailtemplate where TemplateID=4"),
            "新品上市::0:NULL");

  // No creates nothing; a chosen template takes the trimmed subject, the flag and the
  // whole body.
  boxes_.ExpectMessageBox(win::IDNO).Text(L"当前未选中要保存的模板,是否创建新模板?");
  boxes_.ExpectMessageBox(win::IDOK).Text(L"保存成功!");
  std::wstring longBody;
  // Builds a body of at least 3000 characters with numbered paragraphs, so a body cut short or
  // with parts missing would not compare equal.
  for (int i = 0; longBody.size() < 3000; ++i)
    longBody += L"<p>第" + std::to_wstring(i) + L"段{.客户姓名.}</p>";
  Open([&](htmlayout::CCoolWindow* w) {
    in::Click(Find(w, L"#btn_save"));
    Choose(w, 4);
    in::TypeText(Find(w, L"#edt_mailtitle"), L"  新品{.客户网名.} ");
    // Template 4 was created with the flag 0, so one click turns it to 1.
    in::Click(Find(w, L"#chk_bhtml"));
    SetCtrlText(w, "#rt_content", longBody);
    in::Click(Find(w, L"#btn_save"));
  });
  // Still the three seeded templates and the one created above: answering No must not add a fifth.
  EXPECT_EQ(Query("select count(*) from g_cfg_mailtemplate"), "4");
  // SQLite counts characters and size() counts wchar_t units. The two agree because this text has
  // no character that needs more than one unit.
  EXPECT_EQ(
      Query("select MailTitle||':'||bHtml||':'||length(MailBody) from g_cfg_mailtemplate where TemplateID=4"),
      "新品{.客户网名.}:1:" + std::to_string(longBody.size()));
  EXPECT_EQ(Query("select MailBody from g_cfg_mailtemplate where TemplateID=4"), qv::WideToUtf8(longBody));

  // A refused save says so and changes nothing.
  FailWhen("UPDATE g_cfg_mailtemplate SET MailTitle");
  boxes_.ExpectMessageBox(win::IDOK).Text(L"网络错误，请重试");
  Open([&](htmlayout::CCoolWindow* w) {
    Choose(w, 1);
    in::TypeText(Find(w, L"#edt_mailtitle"), L"改");
    in::Click(Find(w, L"#btn_save"));
  });
  FailWhen("");
  EXPECT_EQ(Query("select MailTitle from g_cfg_mailtemplate where TemplateID=1"), "发货通知{.客户姓名.}");
}

// Two clients counting at once both find a name free: the server's unique key decides,
// and the loser is told the name is taken.
TEST_F(EmailTemplateTest, TheServersUniqueNameIsToldAsTaken) {
  // The window's own count comes back empty, so it takes the name to be free and sends its insert
  // or update. The refusal then has to come from the UNIQUE column.
  EmptyWhen("SELECT COUNT(*) FROM g_cfg_mailtemplate");
  // Both ways of giving a name are tried, since one ends in an insert and the other in an update
  // of template 1 to the name that template 2 holds.
  for (const char* button : {"#btn_new", "#btn_modify"}) {
    SCOPED_TRACE(button);
    answers = {L"会员关怀"};
    boxes_.ExpectMessageBox(win::IDOK).Text(L"该模板名称已存在!");
    Open([&](htmlayout::CCoolWindow* w) {
      Choose(w, 1);
      in::Click(Find(w, qv::Utf8ToWide(button).c_str()));
    });
  }
  EmptyWhen("");
  // All columns are compared, so neither a new row nor a partly changed one would go unnoticed.
  EXPECT_EQ(Templates(),
            "1:发货通知:发货通知{.客户姓名.}:0:您的宝贝已发出 2:会员关怀:关怀:1:<p>{.客户城市.}</p> "
            "3:空白模板:空:1:NULL");
}

}  // namespace
}  // namespace qvtest

// The goods summary group dialog: new and edited groups, the name rules (20 characters,
// kept as entered, unique also on a rename) and the database read back.
#include <gtest/gtest.h>

#include "app/elements/element_helpers.h"
#include "platform/base/textconv.h"
#include "settings_fixture.h"

namespace in = htmlayout::input;

namespace qvtest {
namespace {

class SimpleGoodsClassTest : public SettingsTest {
 protected:
  void SetUp() override {
    SettingsTest::SetUp();
    db_.Exec(
        "create table g_cfg_simplegoodsclass(ClassID INTEGER PRIMARY KEY AUTOINCREMENT, bBlockUp TINYINT DEFAULT 0,"
        " ClassCondition VARCHAR(255) DEFAULT '', ClassName VARCHAR(255) DEFAULT '');"
        "insert into g_cfg_simplegoodsclass(ClassID, ClassName, ClassCondition) values (1, '服装类', 1), (2, '家居类', 2);");
  }
  int Save(int* id, const std::wstring& name, int condition) {
    return Run("SimpleGoodsClassWindow", id, [&](htmlayout::CCoolWindow* w) {
      SetCtrlText(w, "#edt_classname", L"");
      in::TypeText(Find(w, L"#edt_classname"), name);
      if (condition) in::ChooseOption(Find(w, L"#sel_condition_type"), json::value(condition));
      in::Click(Find(w, L"#btn_save"));
    });
  }
  // Requests holding `part` the peer received, on every connection.
  int Sent(const std::string& part) const {
    int n = 0;
    for (const auto& c : peer_->Connections())
      for (const auto& q : c.decoded) n += q.sql.find(part) != std::string::npos;
    return n;
  }
  std::string Groups() {
    return db_.FirstText("select group_concat(g, ';') from (select ClassID || '|' || ClassName || '|' || "
                         "ClassCondition as g from g_cfg_simplegoodsclass order by ClassID)");
  }
};

TEST_F(SimpleGoodsClassTest, NamesAreCheckedAndStoredAsEntered) {
  struct Case {
    int id;  // 0: a new group
    std::wstring name;
    const wchar_t* message;  // null: saved
  } cases[] = {
      {0, L"", L"分组名不能为空!"},
      {0, std::wstring(21, L'长'), L"分组名过长!"},
      {0, L"服装类", L"该组名已存在!"},
      {2, L"服装类", L"该组名已存在!"},  // renamed onto another group's name
      {0, std::wstring(20, L'长'), L"保存成功!"},
      {0, L" 数码 ", L"保存成功!"},      // blanks kept
      {1, L"服装类", L"保存成功!"},      // its own name again
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(qv::WideToUtf8(c.name));
    boxes_.ExpectMessageBox(win::IDOK).Text(c.message);
    int id = c.id;
    const int result = Save(c.id ? &id : nullptr, c.name, c.id == 1 ? 2 : 0);
    EXPECT_EQ(result, std::wstring(c.message) == L"保存成功!" ? 1 : 0);
  }
  EXPECT_EQ(Groups(), "1|服装类|2;2|家居类|2;3|" + qv::WideToUtf8(std::wstring(20, L'长')) + "|1;4| 数码 |1");
}

// The form never sends a change again whose reply was lost: the group holding the name
// is read back on the reopened session and the user told which it was.
TEST_F(SimpleGoodsClassTest, ALostReplyIsReadBackFromTheGroupHoldingTheName) {
  struct Case {
    int id;
    bool ran;
    const wchar_t* message;
    int result;
    const char* groups;
  } cases[] = {
      {0, true, L"网络中断，已重新连接并核对：保存成功!", 1, "1|服装类|1;2|家居类|2;3|数码|1"},
      {0, false, L"网络中断，分组未保存，已重新连接，请重新保存", 0, "1|服装类|1;2|家居类|2"},
      // An edit runs in a transaction with its check: the update's reply lost before the
      // COMMIT leaves nothing stored.
      {2, true, L"网络中断，分组未保存，已重新连接，请重新保存", 0, "1|服装类|1;2|家居类|2"},
      {2, false, L"网络中断，分组未保存，已重新连接，请重新保存", 0, "1|服装类|1;2|家居类|2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.id) + (c.ran ? " ran" : " lost"));
    db_.Exec("delete from g_cfg_simplegoodsclass where ClassID > 2; update g_cfg_simplegoodsclass set "
             "ClassName='家居类' where ClassID=2");
    DropWhen(c.id ? "UPDATE g_cfg_simplegoodsclass" : "INSERT INTO g_cfg_simplegoodsclass", c.ran);
    boxes_.ExpectMessageBox(win::IDOK).Text(c.message);
    int id = c.id;
    EXPECT_EQ(Save(c.id ? &id : nullptr, L"数码", 0), c.result);
    EXPECT_EQ(Groups(), c.groups);
  }
}

TEST_F(SimpleGoodsClassTest, AnEditedGroupOpensWithItsValues) {
  int id = 2;
  std::wstring name, title;
  int condition = -1;
  Run("SimpleGoodsClassWindow", &id, [&](htmlayout::CCoolWindow* w) {
    name = GetCtrlText(w, "#edt_classname", L"");
    condition = GetCtrlInt(w, "#sel_condition_type", -1);
    title = Find(w, L".sys_title").text();
  });
  EXPECT_EQ(name, L"家居类");
  EXPECT_EQ(condition, 2);
  EXPECT_EQ(title, L"修改分组");
}

// A lost read is read once more; a change whose reply is lost is never sent again, and
// what the server kept is read back on the reopened session.
TEST_F(SimpleGoodsClassTest, ALostConnectionNeverSavesTwice) {
  struct Case {
    const char* what;
    const char* drop;  // the statement whose connection is lost
    bool ranFirst;     // the server ran it before the loss
    int id;
    const wchar_t* message;
    int result;
    std::string groups;
  } cases[] = {
      {"new group, reply lost", "INSERT INTO g_cfg_simplegoodsclass", true, 0,
       L"网络中断，已重新连接并核对：保存成功!", 1, "1|服装类|1;2|家居类|2;3|数码|2"},
      {"new group, lost on the way", "INSERT INTO g_cfg_simplegoodsclass", false, 0,
       L"网络中断，分组未保存，已重新连接，请重新保存", 0, "1|服装类|1;2|家居类|2"},
      {"edited group, reply lost before its commit", "UPDATE g_cfg_simplegoodsclass", true, 2,
       L"网络中断，分组未保存，已重新连接，请重新保存", 0, "1|服装类|1;2|家居类|2"},
      {"edited group, its commit's reply lost", "COMMIT", true, 2, L"网络中断，已重新连接并核对：保存成功!",
       1, "1|服装类|1;2|数码|2"},
      {"the name check lost", "AND ClassID<>", false, 0, L"保存成功!", 1, "1|服装类|1;2|家居类|2;3|数码|2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    db_.Exec("delete from g_cfg_simplegoodsclass; insert into g_cfg_simplegoodsclass(ClassID, ClassName, "
             "ClassCondition) values (1, '服装类', 1), (2, '家居类', 2);"
             "delete from sqlite_sequence where name='g_cfg_simplegoodsclass';");
    const int changesBefore = Sent("INSERT INTO g_cfg_simplegoodsclass") + Sent("UPDATE g_cfg_simplegoodsclass");
    DropWhen(c.drop, c.ranFirst);
    boxes_.ExpectMessageBox(win::IDOK).Text(c.message);
    int id = c.id;
    EXPECT_EQ(Save(c.id ? &id : nullptr, L"数码", 2), c.result);
    EXPECT_EQ(Groups(), c.groups);
    const int changes = Sent("INSERT INTO g_cfg_simplegoodsclass") + Sent("UPDATE g_cfg_simplegoodsclass");
    EXPECT_EQ(changes - changesBefore, 1) << "never sent twice";
  }
}

TEST_F(SimpleGoodsClassTest, ALostOpeningReadIsReadOnceMore) {
  DropWhen("select ClassName,ClassCondition", false);
  int id = 2;
  std::wstring name;
  Run("SimpleGoodsClassWindow", &id, [&](htmlayout::CCoolWindow* w) { name = GetCtrlText(w, "#edt_classname", L""); });
  EXPECT_EQ(name, L"家居类");
  EXPECT_EQ(peer_->ConnectionCount(), 2u);
}

}  // namespace
}  // namespace qvtest

// Clearing test data: only an administrator, only after the typed confirmation, and
// then exactly the two statements and the system-log row.
#include "shell/main/ass_implement_window.h"
#include "tests/shell/main_fixture.h"

namespace {

class AssImplementTest : public qvtest::MainWindowFixture {
 protected:
  void SetUp() override {
    MainWindowFixture::SetUp();
    // The two tables start with different row counts, 2 and 1, so the checks after a refusal show
    // that each kept its own rows.
    server->db.Exec(R"(
      create table g_goods_ucode(RecID INTEGER PRIMARY KEY, UCode VARCHAR(64));
      create table g_goods_ucode_log(RecID INTEGER PRIMARY KEY, UCode VARCHAR(64));
      insert into g_goods_ucode(UCode) values('U1'), ('U2');
      insert into g_goods_ucode_log(UCode) values('U1');
    )");
  }

  // Types the confirmation, presses the button; the statements it sent.
  std::vector<std::string> Clear(const std::wstring& user, const std::wstring& typed) {
    // Every call logs in afresh, so one test can go through several users. The statements are
    // counted after the login; its own queries therefore do not appear in the result.
    BasicTools::ResetLoginState();
    CloseDbConnection();
    EXPECT_EQ(server->Login(user), 0);
    const std::size_t before = server->Statements().size();
    CBaseWindow* w = OpenWindowByName(nullptr, nullptr, "AssImplementWindow", nullptr, true, nullptr);
    EXPECT_NE(w, nullptr);
    // A function that returns a value cannot use ASSERT, so the null case is reported above and
    // left here.
    if (!w) return {};
    if (!typed.empty()) htmlayout::input::TypeText(qvtest::Find(w, L"#txt_confirm"), typed);
    EXPECT_TRUE(htmlayout::input::Click(qvtest::Find(w, L"#btn_clear_test_data")));
    win::DestroyWindow(w->hwnd());
    auto all = server->Statements();
    return std::vector<std::string>(all.begin() + before, all.end());
  }

  int Rows(const char* table) { return std::stoi(Query(std::string("select count(*) from ") + table)); }
};

// The first case types the right text, so the user alone can cause the refusal. The third types
// just the beginning of the required text, which must not count.
TEST_F(AssImplementTest, RefusedWithoutAdministratorOrConfirmation) {
  struct Case {
    const wchar_t* user;
    const wchar_t* typed;
    const wchar_t* message;
  } cases[] = {
      {L"zhang", kClearTestDataConfirmation, L"只有系统管理员才能清空测试数据!"},
      {L"admin", L"", L"请在输入框中输入\"清空测试数据\"以确认清空测试数据!"},
      {L"admin", L"清空测试", L"请在输入框中输入\"清空测试数据\"以确认清空测试数据!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(qv::WideToUtf8(c.user) + " " + qv::WideToUtf8(c.typed));
    server->Start({});
    boxes.ExpectMessageBox(win::IDOK).Text(c.message).Icon(win::MB_ICONWARNING);
    // Refusing must happen before anything is sent: not even a log row is written.
    EXPECT_TRUE(Clear(c.user, c.typed).empty());
    EXPECT_EQ(boxes.PendingSteps(), 0u);
  }
  EXPECT_EQ(Rows("g_goods_ucode"), 2);
  EXPECT_EQ(Rows("g_goods_ucode_log"), 1);
}

TEST_F(AssImplementTest, AdministratorClearsTheUniqueCodesAndLogsIt) {
  boxes.ExpectMessageBox(win::IDOK).Text(L"测试数据已清空!");
  auto sql = Clear(L"admin", kClearTestDataConfirmation);
  ASSERT_EQ(sql.size(), 3u);
  EXPECT_EQ(sql[0], "TRUNCATE TABLE g_goods_ucode;");
  EXPECT_EQ(sql[1], "TRUNCATE TABLE g_goods_ucode_log;");
  EXPECT_NE(sql[2].find("INSERT INTO g_sys_systemlog"), std::string::npos);
  EXPECT_EQ(Rows("g_goods_ucode"), 0);
  EXPECT_EQ(Rows("g_goods_ucode_log"), 0);
  // The row names the module, the event and the user id of the administrator who pressed the
  // button.
  EXPECT_EQ(Query("select Modual || '/' || Events || '/' || Uid from g_sys_systemlog order by RecID desc"),
            "实施助手/清空测试数据/1");
}

}  // namespace

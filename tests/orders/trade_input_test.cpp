// The order input box over every type: its label and input, the value preloaded by
// the bound record id, the key the answer comes back under (trimmed or as typed),
// the refusal of an empty answer, and the caller's map left alone unless accepted.
#include <string>

#include "platform/base/textconv.h"
#include "platform/htmlayout/input.h"
#include "tests/services/export_fixture.h"

namespace qvtest {
namespace {

// Record 7 exists in both tables, but its note belongs to TradeID 1, so a note looked up by
// TradeID 7 would come back empty. Record 9 holds empty strings, for a row that is found but has
// nothing to preload. The drops have no IF EXISTS, so both tables must already be there when this
// runs, which is why SetUp calls the base first.
const char* kInputTables = R"(
drop table g_trade_tradelist;
create table g_trade_tradelist(TradeID INTEGER PRIMARY KEY, InvoiceTitle VARCHAR(255), InvoiceContent TEXT,
  PostID VARCHAR(64));
create table g_trade_log(RecID INTEGER PRIMARY KEY, TradeID INT, LogDetail VARCHAR(255));
insert into g_trade_tradelist values(7, '雀洛商贸', '办公用品', 'YT7001');
insert into g_trade_tradelist values(9, '', '', '');
insert into g_trade_log values(7, 1, '旧的便签');
)";

class TradeInputTest : public ServicesWindowTest {
 protected:
  void SetUp() override {
    ServicesWindowTest::SetUp();
    db_.Exec(kInputTables);
  }
  static json::value Params(int recId, int type) {
    json::value map = json::value::make_map();
    map.set_item("rec_id", json::value(recId));
    map.set_item("type", json::value(type));
    return map;
  }
  // Joins the keys in the map's own order, for example "rec_id,type", so a comparison catches an
  // extra key, a lost key and a changed order alike.
  static std::wstring Keys(const json::value& map) {
    std::wstring out;
    for (int i = 0; i < map.length(); ++i) out += (i ? L"," : L"") + map.key(i).get(L"");
    return out;
  }
};

// Each row opens the window once: label and preload are checked, an empty answer is refused, then
// a real one is accepted in the same window. Types 10 and 11 share label and key and differ in the
// preload: record 7 has a note, yet type 10 must start empty.
TEST_F(TradeInputTest, EveryTypeAsksItsQuestionAndAnswersUnderItsKey) {
  struct Case {
    int type;
    const wchar_t* label;
    const char* input;       // where the answer is typed
    const wchar_t* preload;  // for rec_id 7
    const char* key;
    const wchar_t* empty;
    const wchar_t* answer;  // from typing " 答 案 "
  } cases[] = {
      {0, L"打印备注：", "#edt_input", L"", "AppendRemark", L"备注不能为空！", L"答 案"},
      {1, L"取消原因：", "#edt_input", L"", "CancelReason", L"取消原因不能为空！", L"答 案"},
      {2, L"驳回原因：", "#edt_input", L"", "TurnReason", L"驳回原因不能为空！", L"答 案"},
      {3, L"发票抬头：", "#edt_input", L"雀洛商贸", "InvoiceTitle", L"发票抬头不能为空！", L"答 案"},
      {4, L"发票内容：", "#edt_input", L"办公用品", "InvoiceContent", L"发票内容不能为空！", L"答 案"},
      {5, L"物流单号：", "#edt_input", L"YT7001", "PostID", L"物流单号不能为空！", L"答 案"},
      {6, L"强制审核密码：", "#edt_input", L"", "password", L"密码不能为空！", L" 答 案 "},
      {7, L"强制发货密码：", "#edt_input", L"", "password", L"密码不能为空！", L" 答 案 "},
      {8, L"冻结原因:", "#edt_input", L"", "FreezeReason", L"冻结原因不能为空！", L" 答 案 "},
      {9, L"强制签出密码:", "#edt_input", L"", "password", L"密码不能为空！", L" 答 案 "},
      {10, L"内部便签：", "#txt_input", L"", "Note", L"便签不能为空！", L"答 案"},
      {11, L"内部便签：", "#txt_input", L"旧的便签", "Note", L"便签不能为空！", L"答 案"},
      {12, L"保修单强制处理取消登记密码:", "#edt_input", L"", "password", L"密码不能为空！", L" 答 案 "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    json::value map = Params(7, c.type);
    const bool password = std::string(c.key) == "password";
    // Read from the expected answer and not from the password flag, because type 8 keeps its outer
    // blanks although its key is FreezeReason.
    const bool trimmed = std::wstring(c.answer) == L"答 案";
    // The steps are handed over before the modal call below, which returns once the window has
    // closed. They capture the loop's locals by reference, so they have to run within this
    // iteration.
    InWindow("TradeInputWindow", [&](htmlayout::CCoolWindow* w) {
      EXPECT_EQ(Find(w, L"#info").text(), c.label);
      htmlayout::dom::element input = Find(w, qv::Utf8ToWide(c.input).c_str());
      EXPECT_EQ(input.get_value().get(L""), c.preload);
      // Looked up on #edt_input for every type, so that box must exist, and not be a password box,
      // even when types 10 and 11 take their answer in #txt_input.
      EXPECT_EQ(Find(w, L"#edt_input").get_attribute(L"type", L"") == L"password", password);
      EXPECT_FALSE(Find(w, L"#edt_input").has_attribute(L"lp_key"));
      EXPECT_EQ(Find(w, L"body").has_attribute(L"force"), c.type == 5);
      // Blanks and line breaks only: refused where the answer is trimmed, kept where not.
      input.set_value(json::value(L""));
      htmlayout::input::TypeText(input, trimmed ? L" \t " : L"");
      boxes_.ExpectMessageBox(win::IDOK).Caption(L"雀洛管理系统").Text(c.empty);
      htmlayout::input::Click(Find(w, L"#btn_save"));
      EXPECT_EQ(Keys(map), L"rec_id,type") << "nothing written before acceptance";
      // Clears the refused blanks so that the box holds exactly the next text. Trimming takes off
      // the outer blanks and leaves the inner one: " 答 案 " becomes "答 案".
      input.set_value(json::value(L""));
      htmlayout::input::TypeText(input, L" 答 案 ");
      htmlayout::input::Click(Find(w, L"#btn_save"));
    });
    EXPECT_EQ(RunWindowModalByName("TradeInputWindow", nullptr, &map, nullptr), 1);
    EXPECT_EQ(map.get_item(c.key).get(L""), c.answer);
    // For type 5 the expected keys are rec_id,type,bForce,PostID: the flag is written ahead of the
    // number, even though these steps leave the force box alone.
    EXPECT_EQ(Keys(map), std::wstring(L"rec_id,type,") + (c.type == 5 ? L"bForce," : L"") + qv::Utf8ToWide(c.key));
  }
  // A typed password travels nowhere: no statement carries it.
  for (const DtiRequest& r : Requests()) EXPECT_EQ(r.sql.find("答 案"), std::string::npos) << r.sql;
  for (const DtiRequest& r : Requests()) EXPECT_EQ(r.sql.find("7001"), std::string::npos) << "bound, not spliced";
}

TEST_F(TradeInputTest, WaybillForceFlagCancelUnknownTypeAndFailedPreload) {
  for (bool force : {true, false}) {
    // Record 9 has an empty PostID, so the box holds just the typed SF100. Unchecked must give
    // bForce 0, not a missing key.
    json::value map = Params(9, 5);
    InWindow("TradeInputWindow", [&](htmlayout::CCoolWindow* w) {
      EXPECT_EQ(Find(w, L"#edt_input").get_value().get(L""), L"");
      htmlayout::input::Check(Find(w, L"#force_save"), force);
      htmlayout::input::TypeText(Find(w, L"#edt_input"), L"SF100");
      htmlayout::input::Click(Find(w, L"#btn_save"));
    });
    EXPECT_EQ(RunWindowModalByName("TradeInputWindow", nullptr, &map, nullptr), 1);
    EXPECT_EQ(map.get_item("bForce"), json::value(force ? 1 : 0));
    EXPECT_EQ(map.get_item("PostID").get(L""), L"SF100");
  }

  // Cancelling, a type outside 0-12 and a map that is none give no answer and never 1.
  for (int type : {0, 13, -1}) {
    // Type 0 is the contrast: typing and saving closes its window. For 13 and -1, just outside the
    // range, saving must leave the window open, so that the cancel click ends it with 2.
    json::value map = Params(7, type);
    InWindow("TradeInputWindow", [&](htmlayout::CCoolWindow* w) {
      if (type != 0) {
        EXPECT_EQ(Find(w, L"#info").text(), L"");
      }
      htmlayout::input::TypeText(Find(w, L"#edt_input"), L"x");
      htmlayout::input::Click(Find(w, L"#btn_save"));
      if (type == 0) return;  // accepted already: nothing left to cancel
      htmlayout::input::Click(Find(w, L".btn_cancel"));
    });
    const int result = RunWindowModalByName("TradeInputWindow", nullptr, &map, nullptr);
    if (type == 0) continue;
    EXPECT_EQ(result, 2) << type;
    EXPECT_EQ(Keys(map), L"rec_id,type") << type;
  }
  json::value map = Params(7, 1);
  InWindow("TradeInputWindow", [](htmlayout::CCoolWindow* w) { htmlayout::input::Click(Find(w, L".btn_cancel")); });
  EXPECT_EQ(RunWindowModalByName("TradeInputWindow", nullptr, &map, nullptr), 2);
  EXPECT_EQ(Keys(map), L"rec_id,type");
  json::value notAMap(3);
  InWindow("TradeInputWindow", [](htmlayout::CCoolWindow* w) { htmlayout::input::Click(Find(w, L"#btn_save")); });
  EXPECT_NE(RunWindowModalByName("TradeInputWindow", nullptr, &notAMap, nullptr), 1);
  EXPECT_EQ(notAMap, json::value(3));

  // Type 11 takes its preload from g_trade_log, so failing the statements on that table breaks the
  // load.
  FailWhen("g_trade_log");
  boxes_.ExpectMessageBox(win::IDOK).Text(L"网络错误，请重试");
  map = Params(7, 11);
  InWindow("TradeInputWindow", [](htmlayout::CCoolWindow* w) {
    EXPECT_EQ(Find(w, L"#info").text(), L"");
    EXPECT_EQ(Find(w, L"#txt_input").get_value().get(L""), L"");
  });
  EXPECT_NE(RunWindowModalByName("TradeInputWindow", nullptr, &map, nullptr), 1);
}

}  // namespace
}  // namespace qvtest

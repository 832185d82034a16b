#pragma once
// The receipt and payment lists over the dti test peer: bills in a SQLite table the
// list view reads as is, the approval and write-off procedures played by a call table
// whose trigger changes the bill (a summary holding "拒" is refused), and stand-ins
// for the reason prompt, the error list and the bill detail.
#include <sqlite3.h>

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/common/error_list.h"
#include "services/field_transform/transforms.h"
#include "tests/money/money_entry_fixture.h"

namespace qvtest {

class MoneyInOutListTest : public MoneyEntryTest {
 protected:
  void SetUp() override {
    MoneyEntryTest::SetUp();
    FieldTransform::RegisterTransforms();
    // The base rules do not fit here: their results come from t_inout rather than t_calls, and
    // their log insert leaves out CreateTime.
    ClearRewrites();
    // The trigger moves status 0 to 1 on 'chk', and on 'off' moves 0 to 2 or 1 to 3; other
    // combinations leave the bill alone. So approving 101 gives 1, writing off 201 gives 3, and
    // 203, already at 2, stays. Bill 102 holds "拒" and never changes. Bills 104 and 204 are dated
    // November, the others December.
    db_.Exec(R"(
      drop table g_money_log;
      create table g_money_log(RecID INTEGER PRIMARY KEY, CreateTime DATETIME, Operator INT, BillType INT, BillID INT,
        LogType INT, LogDetail VARCHAR(255), OptResult INT);
      drop table g_cfg_inoutaccountlist;
      create table g_cfg_inoutaccountlist(AccountID INTEGER PRIMARY KEY, AccountName VARCHAR(255),
        bBlockUp TINYINT DEFAULT 0, OrderPos INT DEFAULT 0, Balance DECIMAL DEFAULT 0);
      insert into g_cfg_inoutaccountlist(AccountID, AccountName, OrderPos, Balance) values (1, '现金', 2, 1500),
        (2, '银行', 1, 800);
      drop table g_money_inout;
      create table g_money_inout(InOutID INTEGER PRIMARY KEY, CreateTime DATETIME, InOrOut TEXT, AmountIn DECIMAL,
        AmountOut DECIMAL, ItemID INT DEFAULT 0, ItemName TEXT DEFAULT '', Summary TEXT DEFAULT '',
        ShopName TEXT DEFAULT '', AccountID INT, AccountName TEXT DEFAULT '', RegOperatorID INT DEFAULT 7,
        RegOperator TEXT DEFAULT '王会计', InOutType INT, OperationType INT DEFAULT 8, OperationID INT DEFAULT 0,
        DueIDEx TEXT DEFAULT '', CustomerType INT DEFAULT 0, CustomerID INT DEFAULT 0,
        CustomerName TEXT DEFAULT '', CurStatus INT DEFAULT 0, ChkOperator TEXT DEFAULT '', ChkTime DATETIME,
        Balance DECIMAL DEFAULT 0);
      create view V_MoneyInOutList as select * from g_money_inout;
      create table t_calls(Kind TEXT, InOutID INT, Operator INT, Summary TEXT);
      create trigger t_calls_run after insert on t_calls begin
        update g_money_inout set CurStatus = case when NEW.Kind = 'chk' then 1 when CurStatus = 0 then 2 else 3 end,
          ChkOperator = NEW.Operator
          where InOutID = NEW.InOutID and Summary not like '%拒%' and
            (NEW.Kind = 'chk' and CurStatus = 0 or NEW.Kind = 'off' and CurStatus in (0, 1));
      end;
      insert into g_money_inout(InOutID, CreateTime, InOrOut, AmountIn, AmountOut, ItemID, ItemName, Summary,
        AccountID, AccountName, InOutType, CustomerType, CustomerID, CustomerName, CurStatus, Balance) values
        (101, '2026-12-31 09:00:00', '收', 120, 0, 11, '房租收入', '十二月房租', 1, '现金', 3, 5, 51, '物业公司', 0, 0),
        (102, '2026-12-30 09:00:00', '支', 0, 80, 21, '水电费', '拒收的水电', 2, '银行', 6, 1, 31, '华南纸业', 0, 0),
        (103, '2026-12-02 09:00:00', '收', 12, 0, 12, '利息收入', '利息', 1, '现金', 3, 2, 41, '老客户', 0, 0),
        (104, '2026-11-20 09:00:00', '支', 0, 30.5, 21, '水电费', '十一月水电', 2, '银行', 6, 4, 8, '李出纳', 0, 0),
        (201, '2026-12-10 09:00:00', '收', 300, 0, 11, '房租收入', '已审核房租', 1, '现金', 3, 5, 51, '物业公司', 1, 1300),
        (202, '2026-12-11 09:00:00', '支', 0, 100, 21, '水电费', '已审核水电', 2, '银行', 6, 5, 51, '物业公司', 1, 900),
        (203, '2026-12-12 09:00:00', '收', 45, 0, 11, '房租收入', '取消的', 1, '现金', 3, 5, 51, '物业公司', 2, 0),
        (204, '2026-11-12 09:00:00', '收', 66, 0, 11, '房租收入', '核销的', 1, '现金', 3, 5, 51, '物业公司', 3, 1200);
    )");
    // DATE(NOW())-DAYOFMONTH(NOW())+1 of the month node only has to run here.
    sqlite3_create_function(
        db_.handle(), "DAYOFMONTH", 1, SQLITE_UTF8, nullptr,
        [](sqlite3_context* ctx, int, sqlite3_value**) { sqlite3_result_int(ctx, 31); }, nullptr, nullptr);
    // Statements holding this text or the next one answer a constant, whatever the stock tables
    // hold.
    RewriteWhen("stock_calc_goodscost_all", "SELECT 1234.5");
    RewriteWhen("g_stock_spec ss", "SELECT 1234.5");
    // The trigger fires within this insert, so the status has already changed when the client asks
    // for the result.
    RewriteWhen("SP_MONEY_INOUT_CHK", "INSERT INTO t_calls VALUES ('chk', :InOutID, :Operator, '')");
    // The operator arrives here as :OperatorID, while the approval call binds :Operator.
    RewriteWhen("SP_MONEY_INOUT_WRITEOFF",
                "INSERT INTO t_calls VALUES ('off', :InOutID, :OperatorID, :Summary)");
    // The bill's own summary decides, not the reason sent with a write-off, and the status plays
    // no part. After a call on 102 the answer is 2 with the message; after one on 101 it is 0 and
    // an empty text.
    RewriteWhen("SELECT @ResultCode, @ErrorMsg",
                "SELECT CASE WHEN s LIKE '%拒%' THEN 2 ELSE 0 END, CASE WHEN s LIKE '%拒%' THEN "
                "'收支单不是待审核状态' ELSE '' END FROM (SELECT m.Summary AS s FROM t_calls c JOIN g_money_inout m "
                "ON m.InOutID = c.InOutID ORDER BY c.rowid DESC LIMIT 1)");
    // INSERT ... SET is MySQL syntax that SQLite cannot parse, hence the VALUES form. NOW() is not
    // built into SQLite either and has to be registered on the connection.
    RewriteWhen("INSERT INTO g_money_log SET",
                "INSERT INTO g_money_log(CreateTime, Operator, BillType, BillID, LogType, LogDetail, OptResult) "
                "VALUES (NOW(), :Operator, :BillType, :BillID, :LogType, :LogDetail, :OptResult)");
    standIns.Register("FeedBackWindow", 1, [this](const StandInRun&, void* p) {
      auto* map = static_cast<json::value*>(p);
      // Recorded before the queue is checked, so an unexpected prompt also shows up in prompted_.
      prompted_.push_back(map->get_item("title").to_string() + L"|" + map->get_item("hint").to_string());
      // With no answer queued the test fails, but the prompt still returns as cancelled so the
      // window can carry on.
      if (answers_.empty()) {
        ADD_FAILURE() << "an unexpected prompt";
        standIns.SetResult("FeedBackWindow", 2);
        return;
      }
      // Copied out because pop_front destroys the element.
      const std::optional<std::wstring> next = answers_.front();
      answers_.pop_front();
      // A queued text returns 1 and is handed back under "feedback"; nullopt returns 2 and leaves
      // the map untouched.
      standIns.SetResult("FeedBackWindow", next ? 1 : 2);
      if (next) map->set_item("feedback", json::value(*next));
    });
    standIns.Register("ErrorListWindow", 1, [this](const StandInRun&, void* p) {
      // Stored as a copy, so the report can still be read after the window that built it has gone.
      if (p) reports_.push_back(*static_cast<CErrorList*>(p));
    });
  }
  // The bill detail opened by the lists is recorded instead of shown.
  void WatchDetail() {
    standIns.Register("MoneyInOutDetailWindow", 2, [this](const StandInRun&, void* p) {
      // A detail opened without a bill number is kept as -1.
      detailOpened_.push_back(p ? *static_cast<int*>(p) : -1);
    });
  }

  // Runs the window modally; `act` runs inside it once it is open, and the window is
  // closed after it even when an error list opened in front of it.
  int Run(const char* name, void* param, std::function<void(htmlayout::CCoolWindow*)> act) {
    // Posted before the modal call because that call blocks; the task then runs from the window's
    // own message loop.
    PostGuiTask([act] {
      htmlayout::CCoolWindow* w = FirstOpenWindow();
      // The handle is taken before `act`, which may close the window itself; afterwards only the
      // handle is used, and only if it still names a window.
      const win::HWND h = w ? w->hwnd() : nullptr;
      act(w);
      if (h && win::IsWindow(h)) win::PostMessageW(h, win::WM_CLOSE, 0, 0);
    });
    return RunWindowModalByName(name, owner, param, nullptr);
  }

  static htmlayout::dom::element List(htmlayout::CCoolWindow* w) { return Find(w, L"#inout_list"); }
  // The bill numbers listed, in list order.
  static std::vector<int> Ids(htmlayout::CCoolWindow* w) {
    std::vector<int> ids;
    // Rows without a rec_id attribute are left out.
    for (const htmlayout::dom::element& r : List(w).select_all(L"tr[rec_id]"))
      ids.push_back(r.get_attribute_int(L"rec_id", 0));
    return ids;
  }
  static void Tick(htmlayout::CCoolWindow* w, std::initializer_list<int> ids) {
    for (int id : ids) {
      htmlayout::dom::element row = List(w).find_first((L"tr[rec_id='" + std::to_wstring(id) + L"']").c_str());
      // A missing row ends Tick alone, not the calling test, and the ids after it stay unticked.
      ASSERT_TRUE(row) << id;
      // Sets the state directly instead of clicking, and earlier ticks on other rows remain.
      row.set_state(htmlayout::STATE_CHECKED, 0);
    }
  }
  static void ChooseNode(htmlayout::CCoolWindow* w, int value) {
    EXPECT_TRUE(htmlayout::input::ChooseOption(Find(w, L"#tr_account"), json::value(value))) << value;
  }
  static void ClickMenu(htmlayout::CCoolWindow* w, const wchar_t* id) {
    htmlayout::input::Click(Find(w, id));
  }
  // The three ways a remark stops before it writes: nothing ticked (told), No to the
  // question, the prompt cancelled. `tick` ticks the `count` rows the question names.
  void StopRemarkThreeWays(htmlayout::CCoolWindow* w, const wchar_t* menu, const std::wstring& bills,
                           const std::function<void()>& tick, int count) {
    // `count` must equal the number of rows `tick` checks, since the question is compared as full
    // text.
    const std::wstring question = L"确定给选中的 " + std::to_wstring(count) + L" 条" + bills + L"追加备注？";
    // Nothing may be ticked on entry, or the first click would ask the question instead. Each box
    // is expected before its click because it opens during the click.
    boxes_.ExpectMessageBox(win::IDOK).Text(L"请选择要追加备注的" + bills + L"!");
    ClickMenu(w, menu);
    tick();
    boxes_.ExpectMessageBox(win::IDNO).Text(question);
    ClickMenu(w, menu);
    // The ticks from the second round are still in place, so Yes now leads to the prompt, which
    // this entry cancels.
    answers_.push_back(std::nullopt);
    boxes_.ExpectMessageBox(win::IDYES).Text(question);
    ClickMenu(w, menu);
    // One entry in all shows that the first two rounds never reached the prompt; prompted_ must
    // therefore be empty before the call.
    EXPECT_EQ(prompted_, std::vector<std::wstring>{L"追加备注|请输入备注内容:"});
  }
  // SQL texts of the requests the client sent, in order.
  std::vector<std::string> SentSql() const {
    std::vector<std::string> out;
    // Requests are grouped by connection, so the sequence holds within one connection and not
    // across several.
    for (const auto& c : peer_->Connections())
      for (const auto& q : c.decoded) out.push_back(q.sql);
    return out;
  }
  // The last request holding `part`.
  std::string LastSent(const std::string& part) const {
    std::string last;
    for (const std::string& s : SentSql())
      if (s.find(part) != std::string::npos) last = s;
    // Empty when no request matched.
    return last;
  }

  // Used from the front, one per prompt; nullopt stands for a cancelled prompt.
  std::deque<std::optional<std::wstring>> answers_;
  // Each entry is the prompt's title and hint joined by "|".
  std::vector<std::wstring> prompted_;
  std::vector<CErrorList> reports_;
  // Filled only after WatchDetail has been called.
  std::vector<int> detailOpened_;
};

}  // namespace qvtest

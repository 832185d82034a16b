// Cash-on-delivery settlement on the private MariaDB: the listed bills settled into one
// receivable in one transaction over bills read again under a lock, and the window's
// list built from a period, single waybills and the sample waybill sheet. Demo rows
// changed here are put back, as the area shares one database.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/core/gui_task.h"
#include "app/elements/element_helpers.h"
#include "app/framework/view.h"
#include "app/registry/window_registry.h"
#include "db/catalog/sql_catalog.h"
#include "money/money_codlist_charge/cod_settlement.h"
#include "money/money_codlist_charge/money_codlist_charge_window.h"
#include "platform/base/textconv.h"
#include "platform/htmlayout/input.h"
#include "tests/server/import_samples_fixture.h"
#include "tests/server/lost_commit_session.h"

namespace qvtest {
namespace {

namespace in = htmlayout::input;
using htmlayout::dom::element;
using Rows = std::vector<std::string>;

// Fixture for tests that change the demo bills 32550 to 32554. A receivable counts as the test's
// own when its DueID is above the highest one found in SetUp, which holds only while nothing else
// adds receivables to the database.
class CodSettlementOnServer : public ImportSamplesOnServer {
 protected:
  void SetUp() override {
    ImportSamplesOnServer::SetUp();
    LoadSqlCatalog();
    // MAX over an empty table is NULL, which IFNULL turns into 0 so that stoi has a number to
    // read.
    lastDue_ = std::stoi(Column("SELECT IFNULL(MAX(DueID), 0) FROM g_money_due")[0]);
  }
  void TearDown() override {
    ExecuteWithValues(s_, "DELETE FROM g_money_due WHERE DueID>:D", {lastDue_});
    // Puts back the differing start states: 32553 is settled (1), 32554 is cancelled (2), and the
    // other three are open (0). A test that touches bills outside this range has to restore them
    // itself.
    ExecuteWithValues(s_,
                      "UPDATE g_money_codlist SET CurStatus=CASE ChargeID WHEN 32553 THEN 1 WHEN 32554 THEN 2 "
                      "ELSE 0 END, ChargeTime=NULL, Summary='货到付款' WHERE ChargeID BETWEEN 32550 AND 32554");
    // The base teardown comes last because the statements above still use its session s_.
    ImportSamplesOnServer::TearDown();
  }
  int NewDues() { return std::stoi(Column("SELECT COUNT(*) FROM g_money_due WHERE DueID>:D", {lastDue_})[0]); }
  // A request that fits bills 32550 and 32551, which belong to company 2. The summary contains a
  // quote character, so the rows expected by the tests also show that it is stored unchanged.
  static CodCharge::SettleRequest Request(std::vector<int> ids, const char* amount) {
    CodCharge::SettleRequest q;
    q.chargeIds = std::move(ids);
    q.logisticId = 2;
    q.logisticName = L"中通快递";
    q.amount = decimal(amount);
    q.summary = L"十二月'代收";
    q.operatorId = 1;
    return q;
  }
  // Runs the window modally; `act` runs in it once it is open.
  int Run(const char* name, std::function<void(htmlayout::CCoolWindow*)> act) {
    // The task is queued before the modal call, because that call returns only when the window
    // closes; the window's own message loop then runs the task.
    PostGuiTask([act] {
      htmlayout::CCoolWindow* w = FirstOpenWindow();
      act(w);
      // `act` may already have closed the window. The close message goes out only if it is still
      // the first open one; otherwise the modal run would not end.
      if (w && FirstOpenWindow() == w) win::PostMessageW(w->hwnd(), win::WM_CLOSE, 0, 0);
    });
    return RunWindowModalByName(name, nullptr, nullptr, nullptr);
  }
  // The list's rows as "id or waybill:row_type:提示".
  static std::vector<std::wstring> Listed(htmlayout::CCoolWindow* w) {
    std::vector<std::wstring> out;
    for (const element& r : Find(w, L"#tb_codlist_list").select_all(L"tr:not(.header)")) {
      const wchar_t* id = r.get_attribute(L"rec_id");
      // Bills known to the server are named by their id. A row whose id is absent or empty is
      // named by its waybill, as in "NOPE1:4:...".
      out.push_back((id && *id ? std::wstring(id) : GetElemText(r, "[field='PostID']")) + L":" +
                    r.get_attribute(L"row_type", L"") + L":" + GetElemText(r, "[field='ErrorTip']"));
    }
    return out;
  }
  // A waybill typed, then Enter, which presses the hidden add button.
  static void Enter(htmlayout::CCoolWindow* w, const std::wstring& waybill) {
    const element edit = Find(w, L"#edt_add");
    SetCtrlText(w, "#edt_add", waybill);
    // The key is sent to the document, not to the field, so the field needs the focus first.
    edit.set_focus();
    in::Key(*edit.document(), htmlayout::VK_RETURN, 0, L'\r');
    // Handles the messages still waiting, so that the caller reads the list after the add is done.
    qvview::Pump();
  }
  // Selects by bill id or by waybill, and unticks the other rows, so a menu command that follows
  // acts on this key alone.
  static void Tick(htmlayout::CCoolWindow* w, const std::wstring& key) {
    for (const element& r : Find(w, L"#tb_codlist_list").select_all(L"tr:not(.header)")) {
      const wchar_t* id = r.get_attribute(L"rec_id");
      const bool match = (id && key == id) || GetElemText(r, "[field='PostID']") == key;
      r.set_state(match ? htmlayout::STATE_CHECKED : 0, match ? 0 : htmlayout::STATE_CHECKED);
    }
  }

  // Highest DueID before the test; NewDues and the cleanup both measure from it.
  int lastDue_ = 0;
};

TEST_F(CodSettlementOnServer, OneReceivableOfTheAmountReceivedAndEveryBillSettled) {
  const CodCharge::SettleResult r = CodCharge::Settle(Request({32550, 32551}, "100"));
  ASSERT_TRUE(r.done) << qv::WideToUtf8(r.message);
  EXPECT_EQ(r.message, L"货到付款结算,建应收单成功!");
  EXPECT_EQ(NewDues(), 1);
  // The 100 received is stored as -100.0000, and the customer is the logistics company 2 from the
  // request, not a buyer.
  EXPECT_EQ(Column("SELECT CONCAT(CustomerType, ':', CustomerID, ':', OperationType, ':', MoneyTotal, ':', Summary) "
                   "FROM g_money_due WHERE DueID=:D",
                   {r.dueId}),
            Rows{"3:2:11:-100.0000:十二月'代收"});
  // The request's summary is added after the old one with a ';', and the charge time is set. Bill
  // 32552 was not in the request and must keep its state, summary and empty time.
  EXPECT_EQ(Column("SELECT CONCAT(ChargeID, ':', CurStatus, ':', Summary, ':', ChargeTime IS NOT NULL) FROM "
                   "g_money_codlist WHERE ChargeID BETWEEN 32550 AND 32552 ORDER BY ChargeID"),
            (Rows{"32550:1:货到付款;十二月'代收:1", "32551:1:货到付款;十二月'代收:1", "32552:0:货到付款:0"}));
  // The inner query takes the three newest log rows and the outer one puts them back in writing
  // order: one row per bill first, then the row of the receivable.
  EXPECT_EQ(Column("SELECT GROUP_CONCAT(CONCAT(BillType, ':', BillID, ':', LogDetail) ORDER BY RecID SEPARATOR '|') "
                   "FROM (SELECT * FROM g_money_log ORDER BY RecID DESC LIMIT 3) l"),
            Rows{"2:32550:货到付款结算,单号:32550|2:32551:货到付款结算,单号:32551|3:" + std::to_string(r.dueId) +
                 ":货到付款结算建单:中通快递"});
}

// The settlement's commit reply lost: read back by the receivable it made, the settlement
// is told as stored or not, and settling the same bills again never makes a second one.
TEST_F(CodSettlementOnServer, ASettlementWhoseReplyIsLostIsReadBackAndMadeOnce) {
  // In both cases the caller sees a broken connection; they differ in whether the server had
  // stored the settlement by then. A second attempt is the reverse of the first: refused if it was
  // stored, done if it was not.
  const struct {
    const char* what;
    bool commitRan;
    const wchar_t* message;
    bool againDone;
  } cases[] = {
      {"the commit ran", true, L"操作结果未知，已重新读取，请核对", false},
      {"the commit never arrived", false, L"网络中断，未保存，已重新连接，请重新保存", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    {
      // The inner block ends the life of `lost` before NewDues and the teardown use the session
      // again.
      LostCommitSession lost(&s_, true);
      if (c.commitRan)
        lost.Arm();
      else
        lost.ArmBeforeCommit();
      const CodCharge::SettleResult first = CodCharge::Settle(Request({32550, 32551}, "100"));
      EXPECT_TRUE(lost.Dropped());
      EXPECT_EQ(first.done, c.commitRan);
      EXPECT_EQ(first.message, c.message);
      const CodCharge::SettleResult again = CodCharge::Settle(Request({32550, 32551}, "100"));
      EXPECT_EQ(again.done, c.againDone);
      if (!c.againDone) {
        // The first attempt did settle the bills, so the second finds neither of them open and
        // names both.
        EXPECT_EQ(again.notOpen, (std::vector<int>{32550, 32551}));
      }
    }
    // One receivable in both cases: from the first attempt if its commit ran, else from the
    // second.
    EXPECT_EQ(NewDues(), 1);
    // The fixture is restarted by hand so that the next case finds open bills and a fresh
    // lastDue_. The last SetUp is matched by the TearDown that the test framework runs.
    TearDown();
    SetUp();
  }
}

TEST_F(CodSettlementOnServer, ABillNoLongerOpenStopsTheWholeSettlement) {
  // A null `change` means the listed ids cause the refusal by themselves: 32552 belongs to another
  // company, and 32649 is not in the table.
  struct Case {
    const char* what;
    const char* change;
    std::vector<int> ids;
    std::vector<int> notOpen;
  } cases[] = {
      {"settled meanwhile", "UPDATE g_money_codlist SET CurStatus=1 WHERE ChargeID=32551", {32550, 32551}, {32551}},
      {"cancelled meanwhile", "UPDATE g_money_codlist SET CurStatus=2 WHERE ChargeID=32550", {32550, 32551}, {32550}},
      {"of another company", nullptr, {32550, 32552}, {32552}},
      {"gone", nullptr, {32550, 32649}, {32649}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.change) ExecuteWithValues(s_, c.change);
    // 158.5 is what 32550 and 32551 add up to, as the window test below shows.
    const CodCharge::SettleResult r = CodCharge::Settle(Request(c.ids, "158.5"));
    EXPECT_FALSE(r.done);
    EXPECT_EQ(r.message, L"该单状态不是待结算单,无法进行结算!");
    // Only the offending bill is named, although the whole request is refused.
    EXPECT_EQ(r.notOpen, c.notOpen);
    EXPECT_EQ(NewDues(), 0);
    // A settled bill gets text added to its summary, so a count of 0 shows that the good bill of
    // the pair was not half settled either.
    EXPECT_EQ(Column("SELECT COUNT(*) FROM g_money_codlist WHERE Summary<>'货到付款'"), Rows{"0"});
    // Reopens the bills, so that one case's change does not decide the next.
    ExecuteWithValues(s_, "UPDATE g_money_codlist SET CurStatus=0 WHERE ChargeID BETWEEN 32550 AND 32552");
  }
  // An empty request is turned away with its own message, not with the one about bills that are
  // not open.
  EXPECT_EQ(CodCharge::Settle(Request({}, "0")).message, L"要结算的物流单列表为空!");
}

TEST_F(CodSettlementOnServer, TheWindowGathersChecksAndSettlesItsRows) {
  const std::wstring sample =
      qv::Utf8ToWide(std::string(QV_SOURCE_DIR) + "/server/demo-imports/cod_waybills.csv");
  std::vector<std::wstring> filtered, imported, twoCompanies, sheet, afterDrop;
  std::wstring count, total;
  Run("MoneyCodlistChargeWindow", [&](htmlayout::CCoolWindow* w) {
    auto* win = dynamic_cast<CMoneyCodlistChargeWindow*>(w);
    // A failed ASSERT leaves only this lambda. The test goes on to the comparisons below, which
    // then fail on empty lists.
    ASSERT_NE(win, nullptr);
    // The company's open bills of the month.
    EXPECT_TRUE(in::ChooseOption(Find(w, L"#sel_logistic"), json::value(2)));
    in::Click(Find(w, L"#btn_search"));
    filtered = Listed(w);
    // Clears the filtered rows, so the import that follows starts from an empty list.
    in::Click(Find(w, L"#btn_reset"));

    // The sample sheet through the chooser: its two waybills, blue.
    PostGuiTask([] {
      // The chooser opens over the settlement: the active window, not the first one.
      auto* chooser = reinterpret_cast<htmlayout::CCoolWindow*>(
          win::GetWindowLongPtrW(win::GetActiveWindow(), win::GWLP_USERDATA));
      // This task is queued before the import button is clicked, so that it can run while the
      // chooser is open. The name check keeps the clicks from landing in some other window.
      if (!chooser || GetWindowRegistryName(chooser) != "CodChooseExcelWindow") {
        ADD_FAILURE() << "the chooser is not open";
        if (chooser) win::PostMessageW(chooser->hwnd(), win::WM_CLOSE, 0, 0);
        return;
      }
      in::Click(Find(chooser, L"#btn_choose"));
      in::Click(Find(chooser, L"#btn_save"));
      if (win::IsWindow(chooser->hwnd())) win::PostMessageW(chooser->hwnd(), win::WM_CLOSE, 0, 0);
    });
    // The answer to the file dialog has to be in place before the click that opens it; the message
    // boxes below follow the same rule.
    boxes.ExpectFileDialog(win::FileDialogKind::Open, sample);
    in::Click(Find(w, L"#btn_import"));
    imported = Listed(w);

    // A waybill of 圆通 added by hand: the check marks it and nothing is settled.
    Enter(w, L"YT32550001");
    boxes.ExpectMessageBox(win::IDOK).Text(L"该物流单已在列表中!");
    Enter(w, L"YT32550001");
    boxes.ExpectMessageBox(win::IDOK).Text(L"无效的物流单号!");
    Enter(w, L"YT99999999");
    boxes.ExpectMessageBox(win::IDOK).Text(L"数据校验未通过,失败原因查看行尾描述!");
    in::Click(Find(w, L"#btn_save"));
    // The unknown waybill added no row, so three remain, and the failed check has written its
    // reason into the row of 32552 alone.
    twoCompanies = Listed(w);
    Tick(w, L"32552");
    boxes.ExpectMessageBox(win::IDYES).Text(L"确定暂时不结算选中的 1 条物流单!");
    in::Click(Find(w, L"#menu_codlist_latter"));

    // A sheet naming a listed waybill twice, a settled bill and an unknown waybill.
    EXPECT_TRUE(win->AppendSheetWaybills({L"ZT32550001", L"ZT32550010", L"ZT32550010", L"NOPE1", L"NOPE1"}));
    // Five waybills add only two rows: ZT32550001 is in the list already as 32550, ZT32550010 is
    // bill 32553 and counts once, and so does NOPE1. NOPE1 has no bill id, so its row is known by
    // the waybill.
    sheet = Listed(w);
    // Tick leaves one row checked, so the two rows are dropped one after the other, with a
    // question for each.
    for (const wchar_t* key : {L"32553", L"NOPE1"}) {
      Tick(w, key);
      boxes.ExpectMessageBox(win::IDYES);
      in::Click(Find(w, L"#menu_codlist_latter"));
    }
    afterDrop = Listed(w);
    // Read after the drops, so the count and total must have followed the removed rows: 2 bills
    // and 158.5000.
    count = GetCtrlText(w, "#edt_totalcount");
    total = GetCtrlText(w, "#edt_moneytotal");

    // 100 received against 158.50 due: asked, then booked.
    in::TypeText(Find(w, L"#edt_moneypay"), L"100");
    in::TypeText(Find(w, L"#edt_summary"), L"十二月");
    // Two boxes are expected in this order from the one click on save: the question about the
    // differing amounts, then the success message.
    boxes.ExpectMessageBox(win::IDYES).Text(L"实际结算金额和应结金额不同,是否继续?");
    boxes.ExpectMessageBox(win::IDOK).Text(L"货到付款结算,建应收单成功!");
    in::Click(Find(w, L"#btn_save"));
    EXPECT_EQ(Find(w, L"#btn_save").text(), L"新建");
  });
  EXPECT_EQ(filtered, (std::vector<std::wstring>{L"32551::", L"32550::"}));
  EXPECT_EQ(imported, (std::vector<std::wstring>{L"32550:3:", L"32551:3:"}));
  EXPECT_EQ(twoCompanies, (std::vector<std::wstring>{L"32550:3:", L"32551:3:",
                                                     L"32552::该单货运公司与第一条记录不同,无法进行结算!"}));
  EXPECT_EQ(sheet, (std::vector<std::wstring>{L"32550:3:", L"32551:3:", L"32553:4:", L"NOPE1:4:无效的货到付款结算单!"}));
  EXPECT_EQ(afterDrop, (std::vector<std::wstring>{L"32550:3:", L"32551:3:"}));
  EXPECT_EQ(count, L"2");
  EXPECT_EQ(total, L"158.5000");
  EXPECT_EQ(NewDues(), 1);
  EXPECT_EQ(Column("SELECT CONCAT(MoneyTotal) FROM g_money_due WHERE DueID>:D AND OperationType=11", {lastDue_}),
            Rows{"-100.0000"});
  // Counts over the whole table, so a third bill settled by mistake with this summary would show
  // up too.
  EXPECT_EQ(Column("SELECT COUNT(*) FROM g_money_codlist WHERE CurStatus=1 AND Summary='货到付款;十二月'"),
            Rows{"2"});
}

}  // namespace
}  // namespace qvtest

// The purchase-return query window over the private MariaDB with the demo returns
// 27401-27409: filters, searches, notes, flags, and the undo of sending and settlement.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "db/sql/sql_value.h"
#include "purchase/common/purchase_return_actions.h"
#include "purchase/common/purchase_return_search.h"
#include "purchase/purchase_order_fixture.h"
#include "purchase/purchase_return_stock/purchase_return_stock_window.h"
#include "server/lost_commit_session.h"
#include "support/stand_in_windows.h"

namespace in = htmlayout::input;
using htmlayout::dom::element;

namespace qvtest {
namespace {

std::wstring FilterValue(const db::SqlFilter& f, const char* name) {
  for (const auto& [n, v] : f.values())
    if (n == name) return qv::Utf8ToWide(v.AsText());
  return L"<none>";
}

TEST(PurchaseReturnSearch, TypedTextTravelsOnlyAsABoundValueAndKeepsItsWildcards) {
  const std::wstring typed = L"O'Neil\\ %_";
  struct Case {
    int kind;
    const char* code;
    std::wstring value;
  };
  // Kinds 4, 6 and 7 put a percent sign on either side of the typed text and escape nothing in it;
  // kind 8 compares the text as it is. In each row the SQL contains the name :kw and none of the
  // typed characters.
  const Case cases[] = {
      {4, " AND pr.Remark LIKE :kw", L"%" + typed + L"%"},
      {6, " AND pr.OrderNO LIKE :kw", L"%" + typed + L"%"},
      {7, " AND pr.PostID LIKE :kw", L"%" + typed + L"%"},
      {8, " and pa.AOrderNO = :kw", typed},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    // The first argument may be null here, because these kinds are built from the typed text
    // alone.
    const auto f = purchase_return_search::SearchFilter(nullptr, c.kind, typed);
    // ASSERT, because the optional is dereferenced on the next line.
    ASSERT_TRUE(f.has_value());
    EXPECT_EQ(f->text(), c.code);
    EXPECT_EQ(FilterValue(*f, "kw"), c.value);
  }
  // The provider kind and unknown kinds bind nothing.
  EXPECT_FALSE(purchase_return_search::SearchFilter(nullptr, 5, typed).has_value());
  EXPECT_FALSE(purchase_return_search::SearchFilter(nullptr, 9, typed).has_value());
}

// The tree's values are fixed numbers: -1 to -3 select CurStatus 0 to 2, -4 to -6 select today,
// yesterday and the current month. 0 and an unknown value such as 7 add no condition, whatever
// dates are passed.
TEST(PurchaseReturnSearch, TheTreeFiltersByStatusOrCreationDay) {
  using purchase_return_search::ClassFilter;
  EXPECT_EQ(ClassFilter(0, "2026-12-19", "2026-12-18", "2026-12-01").text(), "");
  EXPECT_EQ(ClassFilter(-1, "", "", "").text(), " AND pr.CurStatus=0");
  EXPECT_EQ(ClassFilter(-2, "", "", "").text(), " AND pr.CurStatus=1");
  EXPECT_EQ(ClassFilter(-3, "", "", "").text(), " AND pr.CurStatus=2");
  EXPECT_EQ(FilterValue(ClassFilter(-4, "2026-12-19", "2026-12-18", "2026-12-01"), "day"), L"2026-12-19");
  EXPECT_EQ(FilterValue(ClassFilter(-5, "2026-12-19", "2026-12-18", "2026-12-01"), "day"), L"2026-12-18");
  const auto month = ClassFilter(-6, "2026-12-19", "2026-12-18", "2026-12-01");
  // The month has two bounds. They are joined with a bar so that one comparison covers both: from
  // 2026-12-01 to 2026-12-19.
  EXPECT_EQ(FilterValue(month, "first") + L"|" + FilterValue(month, "today"), L"2026-12-01|2026-12-19");
  EXPECT_EQ(ClassFilter(7, "x", "y", "z").text(), "");
  // The month's first day comes from the client's clock.
  EXPECT_EQ(qv::WideToUtf8(FilterValue(purchase_return_search::ClassFilterNow(-6), "first")).substr(8), "01");
}

// Opens the query window on the demo returns and puts the data back after each test. New rows are
// recognised by ids above the marks taken in SetUp; changed demo rows are reset to values written
// out in TearDown. A test that changes another column or row needs a matching reset there, or the
// tests after it start from different data.
class PurchaseReturnQuery : public PurchaseOrderOnServer {
 protected:
  void SetUp() override {
    // The base class comes first, because the queries below already need its connection.
    PurchaseOrderOnServer::SetUp();
    // The highest id before the test. For an empty table it is 0, so TearDown then removes
    // whatever the test added.
    lastLog_ = One("SELECT IFNULL(MAX(RecID), 0) FROM g_purchasereturn_log");
    lastNote_ = One("SELECT IFNULL(MAX(RecID), 0) FROM g_note_list");
    lastOutLog_ = One("SELECT IFNULL(MAX(RecID), 0) FROM g_stockout_log");
    // Undoing a sending returns goods to the stock, so the count of this SKU in this warehouse is
    // remembered and written back.
    stock_ = One("SELECT Stock FROM g_stock_spec WHERE WarehouseID=1 AND SpecID=27101");
  }
  void TearDown() override {
    // The demo rows as they were loaded.
    Exec("DELETE FROM g_purchasereturn_log WHERE RecID>" + lastLog_);
    Exec("DELETE FROM g_note_list WHERE RecID>" + lastNote_);
    Exec("DELETE FROM g_stockout_log WHERE RecID>" + lastOutLog_);
    Exec("UPDATE g_stock_spec SET Stock=" + stock_ + " WHERE WarehouseID=1 AND SpecID=27101");
    // These four start as sent and pending. The sending date is reset too, because the undo
    // overwrites it with its own time.
    Exec("UPDATE g_purchase_return SET bSnd=1, SndDate='2026-12-17 10:00:00', CurStatus=0 WHERE OrderID IN "
         "(27402,27403,27404,27405)");
    Exec("UPDATE g_purchase_return SET bCharge=1, ChargeDate='2026-12-18 10:00:00', CurStatus=0 WHERE OrderID IN "
         "(27406,27407)");
    Exec("UPDATE g_purchase_return SET CurStatus=2, bSnd=1, bCharge=1 WHERE OrderID=27409");
    // The flags the demo returns start with: 27101 on 27401, 27102 on 27408 and 0 on the rest.
    Exec("UPDATE g_purchase_return SET FlagID=IF(OrderID=27401,27101,IF(OrderID=27408,27102,0)) WHERE OrderID "
         "BETWEEN 27401 AND 27409");
    Exec("UPDATE g_stock_stockout SET Status=1, bWriteOff=0, WriteOffType=0 WHERE StockoutID IN (27401,27404,27405)");
    // Charge 27402 is the one that starts as settled (1). The summary is reset as well, since
    // cancelling a charge appends its reason to that text.
    Exec("UPDATE g_money_postagecharge SET CurStatus=IF(ChargeID=27402,1,0), Summary='采购退货运费' WHERE ChargeID "
         "BETWEEN 27401 AND 27403");
    // Due 27402 starts as written off (3), the other two as open (0).
    Exec("UPDATE g_money_due SET CurStatus=IF(DueID=27402,3,0), Summary='采购退货结算' WHERE DueID BETWEEN 27401 AND "
         "27403");
    Exec("UPDATE g_note_list SET NoteInfo=IF(RecID=27401,'电话确认过退货数量','供货商同意退货') WHERE RecID IN "
         "(27401,27402)");
    // The base class goes last, as the statements above still need the connection.
    PurchaseOrderOnServer::TearDown();
  }

  int OpenQuery(std::function<void(htmlayout::CCoolWindow*)> act) {
    return Run("PurchaseReturnStockWindow", nullptr, std::move(act));
  }
  static element Returns(htmlayout::CCoolWindow* w) { return Find(w, L"#purchase_order_list"); }
  // The demo returns the list shows, in its order.
  static std::vector<int> DemoIds(htmlayout::CCoolWindow* w) {
    std::vector<int> out;
    // The database also holds other returns, such as 27701-27710, which the window may list. They
    // are left out here and the order of the rest is kept, so the order can be compared.
    for (int id : Ids(Returns(w)))
      if (id >= 27401 && id <= 27409) out.push_back(id);
    return out;
  }
  // Searches as a user does: choose the kind, type, press the button. The pumps let each step take
  // effect, so the caller can read the new list right after the call.
  static void Search(htmlayout::CCoolWindow* w, int kind, const std::wstring& text) {
    EXPECT_TRUE(in::ChooseOption(Find(w, L"#search_cause"), json::value(kind)));
    qvview::Pump();
    Type(w, L"#search_item", text);
    EXPECT_TRUE(in::Click(Find(w, L"#btn_search")));
    qvview::Pump();
  }
  static void Choose(htmlayout::CCoolWindow* w, int id) {
    const element row = Row(Returns(w), id);
    // An ASSERT in a helper leaves the helper alone; the calling test goes on and its own checks
    // fail afterwards.
    ASSERT_TRUE(row) << id;
    EXPECT_TRUE(in::Click(row));
    qvview::Pump();
  }
  // Reads CurStatus|bSnd|bCharge. Unlike State in the tests of the send list, bChk is left out.
  std::string ReturnState(int id) {
    return One("SELECT CONCAT(CurStatus,'|',bSnd,'|',bCharge) FROM g_purchase_return WHERE OrderID=" +
               std::to_string(id));
  }
  std::string LastLog(int id) {
    // The part before the colon is the result of the comparison with the mark, which is 1 for a
    // line of this test. A new flag line therefore reads 1:修改标记…, and a return without a new line
    // gives an empty text.
    return One("SELECT IFNULL(MAX(CONCAT(RecID>" + lastLog_ + ",':',LogDetail)),'') FROM g_purchasereturn_log WHERE "
               "RecID>" + lastLog_ + " AND OrderID=" + std::to_string(id));
  }

  // The note box answers these texts in turn.
  void Answer(std::vector<std::wstring> answers) {
    answers_ = std::move(answers);
    standIns_.Register("FeedBackWindow", 1, [this](const StandInRun&, void* p) {
      auto* map = static_cast<json::value*>(p);
      // Each opening of the box uses up one answer; when none is left it answers with an empty
      // text.
      map->set_item("feedback", json::value(answers_.empty() ? std::wstring() : answers_.front()));
      if (!answers_.empty()) answers_.erase(answers_.begin());
    });
  }

  // The state before the test, kept as text because it is pasted straight into the SQL of TearDown
  // and of the checks.
  std::string lastLog_, lastNote_, lastOutLog_, stock_;
  std::vector<std::wstring> answers_;
  StandInWindows standIns_;
};

TEST_F(PurchaseReturnQuery, ListsEveryStatusNewestFirstAndFiltersByTheTree) {
  std::vector<int> all, pending, cancelled, done, today, yesterday, month;
  OpenQuery([&](htmlayout::CCoolWindow* w) {
    all = DemoIds(w);
    const auto tree = [&](int value) {
      // Some text is left in the search box on purpose. Choosing a class must clear it, and the
      // ids returned must come from the class alone.
      Type(w, L"#search_item", L"残留");
      EXPECT_TRUE(in::ChooseOption(Find(w, L"#purchase_class"), json::value(value)));
      qvview::Pump();
      EXPECT_EQ(GetCtrlText(w, "#search_item", L""), L"");
      return DemoIds(w);
    };
    pending = tree(-1);
    cancelled = tree(-2);
    done = tree(-3);
    today = tree(-4);
    yesterday = tree(-5);
    month = tree(-6);
  });
  // 27401 today, 27402 yesterday, then by RegDate descending.
  EXPECT_EQ(all, (std::vector<int>{27401, 27402, 27409, 27408, 27407, 27406, 27405, 27404, 27403}));
  // Pending follows CurStatus and nothing else: 27402-27405 are already sent and 27406 and 27407
  // settled, yet all of them are still 0 there.
  EXPECT_EQ(pending, (std::vector<int>{27401, 27402, 27407, 27406, 27405, 27404, 27403}));
  EXPECT_EQ(cancelled, std::vector<int>{27408});
  EXPECT_EQ(done, std::vector<int>{27409});
  EXPECT_EQ(today, std::vector<int>{27401});
  EXPECT_EQ(yesterday, std::vector<int>{27402});
  EXPECT_FALSE(month.empty());
  // Just the newest return is certain to lie in the current month. On the first day of a month,
  // for example, yesterday's 27402 belongs to the month before.
  EXPECT_EQ(month.front(), 27401);
}

TEST_F(PurchaseReturnQuery, SearchesFindReturnsOfEveryStatusAndCancelListsAllAgain) {
  struct Case {
    int kind;
    std::wstring text;
    std::vector<int> found;
  };
  // Kinds 1, 2 and 3 look for goods by name, barcode and code, the others in fields of the return
  // itself. In CT2740_ the underscore matches one character and so finds CT27401 to CT27409.
  const Case cases[] = {
      {1, L"退货演示毛巾", {27401, 27402, 27409, 27408, 27407, 27406, 27405, 27404, 27403}},
      {3, L"QR2710", {27401, 27402, 27409, 27408, 27407, 27406, 27405, 27404, 27403}},
      {2, L"6927100000011", {27401, 27402, 27409, 27408, 27407, 27406, 27405, 27404, 27403}},
      // Typed wildcards keep their meaning: "50%_" matches "50%_折扣" and more.
      {4, L"50%_", {27401}},
      {6, L"CT2740_", {27401, 27402, 27409, 27408, 27407, 27406, 27405, 27404, 27403}},
      {7, L"ZT", {27405, 27404}},
      {8, L"不存在的到货单", {}},
      // Quotes and backslashes reach the server as a value: nothing matches, nothing breaks.
      {4, L"O'Neil\\ %_", {}},
      {1, L"O'Neil\\ %_", {}},
      // No line of that barcode: the list is emptied, nothing is bound.
      {2, L"0000000000000", {}},
  };
  std::vector<std::vector<int>> got;
  std::vector<int> afterCancel;
  // Starts at a value that cannot pass, so the check for 0 fails if the reading below is never
  // reached.
  std::size_t afterEmpty = 99;
  OpenQuery([&](htmlayout::CCoolWindow* w) {
    for (const Case& c : cases) {
      Search(w, c.kind, c.text);
      got.push_back(DemoIds(w));
    }
    // Counts the whole list and not just the demo returns, which proves that the unknown barcode
    // left no row at all.
    afterEmpty = Ids(Returns(w)).size();
    // First the completed class, then a goods search: after the cancel button neither may still
    // narrow the list, so all nine demo returns have to be back.
    EXPECT_TRUE(in::ChooseOption(Find(w, L"#purchase_class"), json::value(-3)));
    qvview::Pump();
    Search(w, 1, L"退货演示毛巾");
    EXPECT_TRUE(in::Click(Find(w, L"#btn_search_cancel")));
    qvview::Pump();
    afterCancel = DemoIds(w);
    boxes_.ExpectMessageBox(win::IDOK).Text(L"请输入要搜索的内容");
    // Spaces and a tab count as no input; the message comes and no search is run.
    Search(w, 4, L"  \t ");
  });
  for (std::size_t i = 0; i < got.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(got[i], cases[i].found);
  }
  EXPECT_EQ(afterEmpty, 0u);
  EXPECT_EQ(afterCancel.size(), 9u);
}

TEST_F(PurchaseReturnQuery, AClickShowsLinesLogAndNotesAndNotesAreWrittenWithTheirLog) {
  std::vector<int> lines, notes, log;
  OpenQuery([&](htmlayout::CCoolWindow* w) {
    Choose(w, 27401);
    lines = Ids(Find(w, L"#purchase_detail"));
    notes = Ids(Find(w, L"#purchase_notelist"));
    log = Ids(Find(w, L"#log_detail"));
    // Another user's note cannot be changed.
    EXPECT_TRUE(in::Click(Find(w, L"#purchase_tab div[panel=tab_note]")));
    qvview::Pump();
    // Note 27402 was written by another user, while 27401, used in the next test, is the user's
    // own.
    const element other = Row(Find(w, L"#purchase_notelist"), 27402);
    ASSERT_TRUE(other);
    EXPECT_TRUE(in::Click(other));
    boxes_.ExpectMessageBox(win::IDOK).Text(L"你不是此条便签的创建者，不能修改此便签!");
    EXPECT_TRUE(in::Click(Find(w, L"#btn_mdy_note")));
    qvview::Pump();
  });
  // Lines, notes and log lines are numbered in their own tables; that their ids look like the
  // return's id is chance of the demo data.
  EXPECT_EQ(lines, std::vector<int>{27401});
  EXPECT_EQ(notes, (std::vector<int>{27401, 27402}));
  EXPECT_EQ(log, (std::vector<int>{27401, 27402}));
  EXPECT_EQ(One("SELECT NoteInfo FROM g_note_list WHERE RecID=27402"), "供货商同意退货");
}

TEST_F(PurchaseReturnQuery, NotesAreWrittenTrimmedWithTheirLogAndAnUnchangedOneWritesNothing) {
  // Four answers for four openings: a text with blanks around it, blanks alone, the text the note
  // already has, and a new one. The first and the last may write.
  Answer({L"  到货后再联系 ", L"   ", L"电话确认过退货数量", L"退货数量已确认"});
  OpenQuery([&](htmlayout::CCoolWindow* w) {
    Choose(w, 27401);
    EXPECT_TRUE(in::Click(Find(w, L"#purchase_tab div[panel=tab_note]")));
    qvview::Pump();
    EXPECT_TRUE(in::Click(Find(w, L"#btn_new_note")));
    qvview::Pump();
    boxes_.ExpectMessageBox(win::IDOK).Text(L"便签不能为空！");
    EXPECT_TRUE(in::Click(Find(w, L"#btn_new_note")));
    qvview::Pump();
    // Chooses the note anew on each call, because the list may have been rebuilt after the change
    // before.
    const auto changeOwn = [&] {
      const element own = Row(Find(w, L"#purchase_notelist"), 27401);
      ASSERT_TRUE(own);
      EXPECT_TRUE(in::Click(own));
      EXPECT_TRUE(in::Click(Find(w, L"#btn_mdy_note")));
      qvview::Pump();
    };
    changeOwn();  // the same text: nothing
    changeOwn();
  });
  // The comparison NoteID=RecID gives 1 when the new note carries its own record id. The missing
  // blanks around the text show the trimming.
  EXPECT_EQ(One("SELECT CONCAT(NoteType,'|',TargetID,'|',RegOperator,'|',NoteInfo,'|',NoteID=RecID) FROM g_note_list "
                "WHERE RecID>" + lastNote_),
            "11|27401|1|到货后再联系|1");
  EXPECT_EQ(One("SELECT NoteInfo FROM g_note_list WHERE RecID=27401"), "退货数量已确认");
  // Two lines for four answers: the blank and the unchanged text left no trace in the log. The
  // change line names the old and the new text.
  EXPECT_EQ(Column("SELECT LogDetail FROM g_purchasereturn_log WHERE RecID>" + lastLog_ + " ORDER BY RecID"),
            (std::vector<std::string>{"添加便签：到货后再联系", "修改便签:由电话确认过退货数量改为退货数量已确认"}));
}

TEST_F(PurchaseReturnQuery, OpeningAReturnAsksAboutCheckedAndSentOnesAndPicksTheMode) {
  std::vector<std::wstring> opened;
  standIns_.Register("PurchaseReturnWindow", 0, [&](const StandInRun&, void* p) {
    const auto* map = static_cast<json::value*>(p);
    // Records the mode and the return as one text, for example view:27402, so the final list shows
    // what was opened and in which order.
    opened.push_back(map->get_item("type").to_string() + L":" + map->get_item("order_id").to_string());
  });
  OpenQuery([&](htmlayout::CCoolWindow* w) {
    const auto open = [&](int id) {
      const element row = Row(Returns(w), id);
      ASSERT_TRUE(row) << id;
      EXPECT_TRUE(in::Click(row));
      EXPECT_TRUE(in::DoubleClick(row));
      qvview::Pump();
    };
    // No to the first question ends the opening: the second question is not asked and nothing is
    // recorded for this attempt. In the second attempt both questions are answered with Yes and
    // the return opens for viewing.
    boxes_.ExpectMessageBox(win::IDNO).Text(L"该退货单已经验货,不能再修改,是否继续？");
    open(27402);
    boxes_.ExpectMessageBox(win::IDYES).Text(L"该退货单已经验货,不能再修改,是否继续？");
    boxes_.ExpectMessageBox(win::IDYES).Text(L"该退货单已经发货,不能再修改,是否继续？");
    open(27402);
    // The cancelled 27408 opens for viewing without a question.
    open(27408);
    open(27406);
    boxes_.ExpectMessageBox(win::IDOK).Text(L"请先设置采购退货单的配送物流");
    Tick(Returns(w), {27408});
    EXPECT_TRUE(in::Click(Find(w, L"#btn_print")));
    qvview::Pump();
  });
  // A settled return that was neither checked nor sent opens for editing.
  EXPECT_EQ(opened, (std::vector<std::wstring>{L"view:27402", L"view:27408", L"mod:27406"}));
}

TEST_F(PurchaseReturnQuery, AFlagChangeOnTwoReturnsLogsEachOwnOldFlag) {
  OpenQuery([&](htmlayout::CCoolWindow* w) {
    // The two returns start with different flags, so a log that used the old flag of one for both
    // would be noticed.
    Tick(Returns(w), {27401, 27408});
    EXPECT_TRUE(in::ChooseOption(Find(w, L"#set_flag"), json::value(0)));
    qvview::Pump();
  });
  EXPECT_EQ(One("SELECT CONCAT(FlagID) FROM g_purchase_return WHERE OrderID=27401"), "0");
  EXPECT_EQ(One("SELECT CONCAT(FlagID) FROM g_purchase_return WHERE OrderID=27408"), "0");
  EXPECT_EQ(LastLog(27401), "1:修改标记：“急退”修改为“无”");
  EXPECT_EQ(LastLog(27408), "1:修改标记：“待协商”修改为“无”");
}

// The commit runs on the server and its answer never comes back: the flag's log line
// read back says stored, and the flag and its line are written once.
TEST_F(PurchaseReturnQuery, AFlagOrUndoWhoseCommitReplyIsLostIsReadBackAndLoggedOnce) {
  {
    LostCommitSession lost(&s_);
    OpenQuery([&](htmlayout::CCoolWindow* w) {
      Tick(Returns(w), {27401});
      boxes_.ExpectMessageBox(win::IDOK).Text(L"网络中断，已重新连接并核对：标记已修改");
      // Armed after the message is queued and right before the flag is chosen, so that the lost
      // answer is the one to the flag's commit.
      lost.Arm();
      EXPECT_TRUE(in::ChooseOption(Find(w, L"#set_flag"), json::value(0)));
      qvview::Pump();
      EXPECT_TRUE(lost.Dropped());
      const element sent = Row(Returns(w), 27402);
      ASSERT_TRUE(sent);
      EXPECT_TRUE(in::Click(sent));
      boxes_.ExpectMessageBox(win::IDOK).Text(L"网络中断，已重新连接并核对：已撤销发货");
      lost.Arm();
      Menu(w, sent, L"#mnu_cancel_send");
      EXPECT_TRUE(lost.Dropped());
    });
  }
  EXPECT_EQ(One("SELECT CONCAT(FlagID) FROM g_purchase_return WHERE OrderID=27401"), "0");
  EXPECT_EQ(LastLog(27401), "1:修改标记：“急退”修改为“无”");
  // This count has no lower id bound: it covers all log lines of 27401, and a repeated write would
  // make it 2.
  EXPECT_EQ(One("SELECT COUNT(*) FROM g_purchasereturn_log WHERE OrderID=27401 AND LogDetail LIKE '修改标记：%'"), "1");
  // Stock-out 27401 belongs to return 27402, whose sending was just undone.
  EXPECT_EQ(One("SELECT CONCAT(Status,'|',bWriteOff) FROM g_stock_stockout WHERE StockoutID=27401"), "-1|1");
  EXPECT_EQ(One("SELECT COUNT(*) FROM g_purchasereturn_log WHERE OrderID=27402 AND LogDetail='撤销发货'"), "1");

  // Taking the settlement back: the due is written off once.
  purchase_return_actions::ActionResult r;
  {
    LostCommitSession lost(&s_);
    lost.Arm();
    // Called directly and not through the menu, because outcome and readBack can be seen only in
    // the returned result.
    r = purchase_return_actions::UndoSettle(27406);
    EXPECT_TRUE(lost.Dropped());
  }
  EXPECT_TRUE(r.guarded.readBack);
  EXPECT_EQ(r.guarded.outcome, db::GuardedOutcome::kDone);
  EXPECT_EQ(LastLog(27406), "1:撤销结算");
  EXPECT_EQ(One("SELECT COUNT(*) FROM g_purchasereturn_log WHERE OrderID=27406 AND LogDetail='撤销结算'"), "1");
  EXPECT_EQ(One("SELECT CONCAT(CurStatus) FROM g_money_due WHERE DueID=27401"), "3");
}

TEST_F(PurchaseReturnQuery, UndoingSendingAndSettlementGoesAllTheWayOrNotAtAll) {
  // One menu item on one return. For a refused undo, state is what the return had before.
  struct Case {
    int id;
    const wchar_t* item;
    const wchar_t* told;  // nullptr: no message, the undo went through
    const char* state;    // CurStatus|bSnd|bCharge afterwards
  };
  // Each refusal fails at a different point: the return was not sent or not settled, its stock-out
  // or due cannot be found, the stock-out is not in the checked status, or the freight bill is
  // already settled. 27401 appears twice, once for each menu item, and stays unchanged both times.
  const Case cases[] = {
      {27401, L"#mnu_cancel_send", L"退货单已经是未发货状态!", "0|0|0"},
      {27403, L"#mnu_cancel_send", L"未找到退货出库单", "0|1|0"},
      {27404, L"#mnu_cancel_send", L"出库单不是已审核状态，不能冲销", "0|1|0"},
      {27405, L"#mnu_cancel_send", L"该邮资结算单已结算,无法进行取消!", "0|1|0"},
      {27402, L"#mnu_cancel_send", nullptr, "0|0|0"},
      {27401, L"#mnu_cancel_balance", L"退货单已经是未结算状态!", "0|0|0"},
      {27407, L"#mnu_cancel_balance", L"未找到关联的应收应付单号!", "0|0|1"},
      {27406, L"#mnu_cancel_balance", nullptr, "0|0|0"},
      // A completed return: undoing the settlement leaves it sent and pending again.
      {27409, L"#mnu_cancel_balance", nullptr, "0|1|0"},
  };
  std::vector<std::wstring> shownSent;
  OpenQuery([&](htmlayout::CCoolWindow* w) {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.id);
      // A message is queued for the refused cases alone; a successful undo is shown by the changed
      // row.
      if (c.told) boxes_.ExpectMessageBox(win::IDOK).Text(c.told);
      const element row = Row(Returns(w), c.id);
      ASSERT_TRUE(row);
      EXPECT_TRUE(in::Click(row));
      Menu(w, row, c.item);
    }
    // The row is read without reloading the list, so the window itself must have changed the shown
    // value to 否. If the row were gone, the vector would stay empty and fail the comparison below.
    const element sent = Row(Returns(w), 27402);
    if (sent) shownSent.push_back(sent.find_first(L"td[field='bSnd']").text());
  });
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    EXPECT_EQ(ReturnState(c.id), c.state);
  }
  EXPECT_EQ(shownSent, std::vector<std::wstring>{L"否"});
  // The refused ones changed nothing beside them.
  EXPECT_EQ(One("SELECT CONCAT(Status,'|',bWriteOff) FROM g_stock_stockout WHERE StockoutID=27404"), "1|0");
  // Stock-out 27403 was never checked, so its status has to remain 0 and must not turn to -1.
  EXPECT_EQ(One("SELECT CONCAT(Status,'|',bWriteOff) FROM g_stock_stockout WHERE StockoutID=27403"), "0|0");
  EXPECT_EQ(LastLog(27405), "");
  EXPECT_EQ(LastLog(27407), "");
  // The sent one: stock-out written off, freight bill cancelled, time of the undo, log.
  EXPECT_EQ(One("SELECT CONCAT(Status,'|',bWriteOff) FROM g_stock_stockout WHERE StockoutID=27401"), "-1|1");
  // The freight bill is kept and set to status 2, cancelled, instead of being deleted.
  EXPECT_EQ(One("SELECT CONCAT(CurStatus) FROM g_money_postagecharge WHERE ChargeID=27401"), "2");
  // Both the write-off and the cancelled freight bill say why, under the session's user.
  EXPECT_EQ(One("SELECT CONCAT(Content, '|', OperatorID) FROM g_stockout_log WHERE StockID=27401 ORDER BY RecID DESC "
                "LIMIT 1"),
            "冲销出库单采购退货撤销发货|1");
  // With -1 SUBSTRING_INDEX returns what follows the last semicolon, here the appended reason; the
  // summary from before stays in front of it.
  EXPECT_EQ(One("SELECT SUBSTRING_INDEX(Summary, ';', -1) FROM g_money_postagecharge WHERE ChargeID=27401"),
            "采购退货撤销发货[已取消]");
  // The undo writes its own time into SndDate. The comparison gives 1 when that time is less than
  // five minutes old, which leaves room for a slow run.
  EXPECT_EQ(One("SELECT TIMESTAMPDIFF(MINUTE, SndDate, NOW()) < 5 FROM g_purchase_return WHERE OrderID=27402"), "1");
  EXPECT_EQ(LastLog(27402), "1:撤销发货");
  // Just the 2 pieces of 27402 came back into the stock. Had a refused undo, such as that of
  // 27405, already returned goods, the difference would be another.
  EXPECT_EQ(One("SELECT Stock-" + stock_ + " FROM g_stock_spec WHERE WarehouseID=1 AND SpecID=27101"), "2");
  // The settled ones: dues written off, logs.
  EXPECT_EQ(One("SELECT CONCAT(CurStatus) FROM g_money_due WHERE DueID=27401"), "3");
  EXPECT_EQ(LastLog(27406), "1:撤销结算");
  EXPECT_EQ(LastLog(27409), "1:撤销结算");
}

TEST_F(PurchaseReturnQuery, ADatabaseErrorInsideAnUndoIsToldAndChangesNothing) {
  // The server refuses the flag's write after the due was written off: all of it rolls back.
  Exec("CREATE TRIGGER qv_no_undo BEFORE UPDATE ON g_purchase_return FOR EACH ROW BEGIN IF NEW.OrderID=27406 AND "
       "NEW.bCharge=0 THEN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT='拒绝撤销'; END IF; END");
  std::size_t boxes = 0;
  OpenQuery([&](htmlayout::CCoolWindow* w) {
    boxes_.ExpectMessageBox(win::IDOK).Text(L"拒绝撤销");
    const element row = Row(Returns(w), 27406);
    ASSERT_TRUE(row);
    EXPECT_TRUE(in::Click(row));
    Menu(w, row, L"#mnu_cancel_balance");
    // Counted while the window is open: the server's message is the single box, with no second one
    // claiming success.
    boxes = boxes_.Boxes().size();
  });
  // Removed before the checks, because the trigger would also refuse the undo of 27406 in other
  // tests.
  Exec("DROP TRIGGER qv_no_undo");
  EXPECT_EQ(boxes, 1u);
  EXPECT_EQ(ReturnState(27406), "0|0|1");
  // The due is open again (0) although it had already been written off inside the transaction,
  // which shows that flag and due share one rollback.
  EXPECT_EQ(One("SELECT CONCAT(CurStatus) FROM g_money_due WHERE DueID=27401"), "0");
  EXPECT_EQ(LastLog(27406), "");
}

}  // namespace
}  // namespace qvtest

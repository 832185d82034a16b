// 到货单审核 on the demo arrivals: the list family's filters and searches, the
// review into a stock-in, the editor opened on the first checked order, flags and notes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "db/soci/soci_adapter.h"
#include "purchase/arrival_lists_fixture.h"
#include "server/lost_commit_session.h"
#include "purchase/common/arrival_list.h"
#include "purchase/purchase_areview/purchase_areview_window.h"
#include "services/stock_utils/document_notes.h"

namespace in = htmlayout::input;
using htmlayout::dom::element;

namespace qvtest {
namespace {

using IdList = std::vector<int>;

class ArrivalReview : public ArrivalListsOnServer {
 protected:
  // Adds CurStatus=0 to each condition because this desk lists only arrivals awaiting review. Give
  // an OR its own brackets here too.
  IdList Expected(const std::string& where) {
    IdList out;
    for (const std::string& v : Column("SELECT AOrderID FROM g_purchase_arrivalorder pa WHERE AOrderID BETWEEN 26301 "
                                       "AND 26340 AND CurStatus=0 AND " + where + " ORDER BY AOrderID"))
      out.push_back(std::stoi(v));
    return out;
  }
  static void ChooseClass(htmlayout::CCoolWindow* w, int value) {
    const element tree = Find(w, L"#purchase_class");
    const element option = tree.find_first((L"option[value=\"" + std::to_wstring(value) + L"\"]").c_str());
    ASSERT_TRUE(option) << value;
    EXPECT_TRUE(in::Click(option));
    qvview::Pump();
  }
  int OpenDesk(std::function<void(htmlayout::CCoolWindow*)> act) {
    return Run("PurchaseAReviewWindow", nullptr, std::move(act));
  }
};

TEST_F(ArrivalReview, FiltersAndSearchesKeepTheAwaitingOrdersAndBindWhatWasTyped) {
  // One table drives three ways of narrowing the list. A positive cause is the search kind passed
  // to Search, 0 chooses a class option, and -1 goes through the provider box.
  struct Case {
    const char* what;
    int cause;  // 0: class option `text` as a number; -1: provider `text`
    std::wstring text;
    IdList found;
  };
  const IdList awaiting = Expected("TRUE");
  // A barcode must match in full: 692630000000, one digit short, finds nothing. An arrival number
  // may be a part: SH2631 finds the ten from SH26310 to SH26319. In a remark, % and _ keep their
  // LIKE meaning, so a_b finds a'b.
  const Case cases[] = {
      {"goods name", 1, L"审核演示毛巾", {26318, 26320}},
      {"name, no hit empties", 1, L"没有这种货品", {}},
      {"barcode", 2, L"6926300000002", {26318, 26320}},
      {"barcode is whole", 2, L"692630000000", {}},
      {"goods no.", 3, L"QV26302", {26318, 26320}},
      {"name with a quote, as typed", 1, L"审核'演示", {}},
      {"remark, % as typed", 4, L"a'b%", {26301, 26302}},
      {"remark, _ any one character as typed", 4, L"a_b", {26301, 26302}},
      {"remark with a backslash", 4, L"a\\b", {}},
      {"arrival no.", 6, L"SH2631", IdList{26310, 26311, 26312, 26313, 26314, 26315, 26316, 26317, 26318, 26319}},
      {"no provider chosen yet", -1, L"", {}},
      {"provider", -1, L"审核演示二厂", {26318, 26319}},
      {"today", 0, L"-6", Expected("DATE(RegDate)=CURDATE()")},
      {"yesterday", 0, L"-7", Expected("DATE(RegDate)=CURDATE() - INTERVAL 1 DAY")},
      {"this month", 0, L"-8", Expected("DATE(RegDate) BETWEEN DATE_FORMAT(CURDATE(), '%Y-%m-01') AND CURDATE()")},
      {"all", 0, L"0", awaiting},
  };
  std::vector<IdList> found;
  IdList first, cancelled;
  OpenDesk([&](htmlayout::CCoolWindow* w) {
    // Read before anything is filtered, to show that the desk opens on the awaiting arrivals by
    // itself.
    first = DemoIds(List(w));
    for (const Case& c : cases) {
      if (c.cause > 0) {
        Search(w, c.cause, c.text);
      } else if (c.cause == 0) {
        ChooseClass(w, std::stoi(c.text));
      } else {
        // Choosing cause 5 without picking a provider must already empty the list, which is what
        // the case with the empty text checks.
        ChooseCause(w, 5);
        if (!c.text.empty()) {
          EXPECT_TRUE(in::ChooseOption(Find(w, L"#sel_provider"), json::value(c.text)));
          qvview::Pump();
        }
        // Goes back to the name search so that the next case starts from the text box. The list is
        // read after this switch, so the provider's hits have to survive it.
        ChooseCause(w, 1);
      }
      found.push_back(Sorted(DemoIds(List(w))));
    }
    boxes_.ExpectMessageBox(win::IDOK).Text(L"请输入要搜索的内容");
    // Spaces and a tab count as nothing typed.
    Search(w, 1, L"  \t ");
    // Narrows the list again, so that the cancel after it has something to undo.
    Search(w, 1, L"审核演示毛巾");
    Click(w, L"#btn_search_cancel");
    cancelled = Sorted(DemoIds(List(w)));
  });
  EXPECT_EQ(Sorted(first), awaiting);
  // Fixes the size of the demo set. If the demo rows were missing, both sides of the comparison
  // above would be empty and still agree.
  EXPECT_EQ(awaiting.size(), 20u);
  for (std::size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(found[i], cases[i].found) << cases[i].what;
  EXPECT_EQ(cancelled, awaiting);
  // Whatever was typed went to the server as a value, never as statement text.
  for (const DtiRequest& q : Sent("g_purchase_arrivalorderdetail pad")) {
    EXPECT_EQ(q.sql.find("a'b"), std::string::npos) << q.sql;
    EXPECT_EQ(q.sql.find("SH2631"), std::string::npos) << q.sql;
    EXPECT_EQ(q.sql.find("毛巾"), std::string::npos) << q.sql;
  }
}

TEST_F(ArrivalReview, ReviewsTheFirstCheckedOrderIntoAStockIn) {
  IdList after;
  OpenDesk([&](htmlayout::CCoolWindow* w) {
    // With nothing checked the button only asks for a choice and reviews nothing.
    boxes_.ExpectMessageBox(win::IDOK).Text(L"请选择需要审核的采购到货单");
    Click(w, L"#btn_purchase_check");
    // 26302 comes before 26301 in the list (newer); both are checked.
    Tick(List(w), {26301, 26302});
    // One click reviews one arrival: the first checked in list order, not the first in the order
    // they were ticked.
    Click(w, L"#btn_purchase_check");
    after = DemoIds(List(w));
  });
  EXPECT_EQ(One("SELECT CurStatus FROM g_purchase_arrivalorder WHERE AOrderID=26302"), "1");
  EXPECT_EQ(One("SELECT CurStatus FROM g_purchase_arrivalorder WHERE AOrderID=26301"), "0");
  // The reviewed arrival leaves the list and the other one stays in it.
  EXPECT_EQ(std::count(after.begin(), after.end(), 26302), 0);
  EXPECT_EQ(std::count(after.begin(), after.end(), 26301), 1);
  EXPECT_EQ(One("SELECT COUNT(*) FROM g_stock_stockin WHERE TargetID=26302 AND OperationType=1 AND Status=1"), "1");
  // The cast turns the decimal into a whole number, so the answer compares as the plain text 32.
  EXPECT_EQ(One("SELECT CAST(Stock AS SIGNED) FROM g_stock_spec WHERE WarehouseID=26301 AND SpecID=26301"), "32");
  EXPECT_EQ(One("SELECT CONCAT(CAST(GoodsCount AS SIGNED), '/', CAST(StockinCount AS SIGNED)) FROM "
                "g_purchase_orderdetail WHERE RecID=26301"),
            "34/32");
}

TEST_F(ArrivalReview, AsksAboutOverArrivalsAndShowsTheProceduresRefusal) {
  IdList kept;
  OpenDesk([&](htmlayout::CCoolWindow* w) {
    // Beyond its purchase order: No changes nothing.
    ClickRow(w, 26319);
    // Answering No must end the review before any write, which the state read inside the window
    // confirms before the same click is tried again with Yes.
    boxes_.ExpectMessageBox(win::IDNO).Text(L"存在到货量大于采购量的商品，是否让通过审核？");
    Click(w, L"#btn_purchase_check");
    EXPECT_EQ(One("SELECT CurStatus FROM g_purchase_arrivalorder WHERE AOrderID=26319"), "0");
    boxes_.ExpectMessageBox(win::IDYES).Text(L"存在到货量大于采购量的商品，是否让通过审核？");
    Click(w, L"#btn_purchase_check");
    EXPECT_EQ(One("SELECT CurStatus FROM g_purchase_arrivalorder WHERE AOrderID=26319"), "1");
    // No line on a purchase order: no count, no question.
    ClickRow(w, 26318);
    // No message box is expected for this click, so an unwanted question about the count would
    // come up without an answer.
    Click(w, L"#btn_purchase_check");
    EXPECT_EQ(One("SELECT CurStatus FROM g_purchase_arrivalorder WHERE AOrderID=26318"), "1");
    // Reviewed elsewhere meanwhile: the procedure's own text, the list kept.
    ClickRow(w, 26305);
    // Changed behind the window's back after the row was chosen, so the page still takes it for
    // awaiting and lets the review go ahead to the server.
    Exec("UPDATE g_purchase_arrivalorder SET CurStatus=1 WHERE AOrderID=26305");
    boxes_.ExpectMessageBox(win::IDOK).Text(L"到货单不是待审核状态");
    Click(w, L"#btn_purchase_check");
    kept = DemoIds(List(w));
  });
  // A refused review does not reload the list: 26305 is still there although the server no longer
  // counts it as awaiting. No stock-in was written for it either.
  EXPECT_EQ(std::count(kept.begin(), kept.end(), 26305), 1);
  EXPECT_EQ(One("SELECT COUNT(*) FROM g_stock_stockin WHERE TargetID=26305"), "0");
}

TEST_F(ArrivalReview, OpensTheEditorModOrViewByTheServersStateAndTheSetting) {
  std::vector<std::wstring> opened;
  standIns_.Register("PurchaseAOrderWindow", 0, [&](const StandInRun&, void* p) {
    const auto* m = static_cast<const json::value*>(p);
    opened.push_back(m->get_item("type").to_string() + L":" + m->get_item("order_id").to_string());
  });
  std::wstring caption;
  OpenDesk([&](htmlayout::CCoolWindow* w) {
    boxes_.ExpectMessageBox(win::IDOK).Text(L"请选择要修改的到货单");
    Click(w, L"#btn_chg_purchase");
    // 26303 is awaiting on the server and the setting is absent, so it opens to be changed.
    DoubleClick(Row(List(w), 26303));
    ClickRow(w, 26304);
    // The row was loaded as awaiting, so only a state read from the server at the click can give
    // view here.
    Exec("UPDATE g_purchase_arrivalorder SET CurStatus=2 WHERE AOrderID=26304");
    Click(w, L"#btn_chg_purchase");
  });
  Exec("INSERT INTO g_cfg_sys (CfgKey, CfgValue) VALUES ('stock_bStockinShowBarcodeInfo', '1')");
  // The reset comes after the new setting is stored and before the second window opens, so that
  // the window works with it. The row is removed again by the restore in TearDown.
  BasicTools::ResetLoginState();
  OpenDesk([&](htmlayout::CCoolWindow* w) {
    caption = Find(w, L"#btn_chg_purchase").text() + L"|" + Find(w, L"#mnu_chg_purchase").text();
    // The same arrival that opened as mod before now opens as view; the setting is the only thing
    // that changed for it.
    DoubleClick(Row(List(w), 26303));
  });
  EXPECT_EQ(opened, (std::vector<std::wstring>{L"mod:26303", L"view:26304", L"view:26303"}));
  EXPECT_EQ(caption, L"查看|查看");
}

TEST_F(ArrivalReview, FlagsAllCheckedOrdersOrNone) {
  OpenDesk([&](htmlayout::CCoolWindow* w) {
    Tick(List(w), {26303, 26302});
    // Choosing an entry in the box applies the flag to every checked arrival at once.
    EXPECT_TRUE(in::ChooseOption(Find(w, L"#set_flag"), json::value(26302)));
    qvview::Pump();
    EXPECT_EQ(Row(List(w), 26303).get_attribute(L"data-FlagID", L""), std::wstring(L"26302"));
    // A log line that the server refuses for one of them: no flag changes.
    Exec("CREATE TRIGGER qv_test_arrivallog_refuses BEFORE INSERT ON g_purchase_arrivallog FOR EACH ROW "
         "BEGIN IF NEW.AOrderID=26302 THEN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT='refused'; END IF; END");
    // The trigger refuses only the line for 26302, so the write for 26303 could have gone through
    // on its own.
    boxes_.ExpectMessageBox(win::IDOK).Text(L"网络错误，请重试");
    EXPECT_TRUE(in::ChooseOption(Find(w, L"#set_flag"), json::value(26301)));
    qvview::Pump();
  });
  // Both still carry 26302 from the first choice. A 26301 on either row would mean that half of
  // the refused change was kept.
  EXPECT_EQ(Column("SELECT FlagID FROM g_purchase_arrivalorder WHERE AOrderID IN (26302, 26303) ORDER BY AOrderID"),
            (std::vector<std::string>{"26302", "26302"}));
  // Two lines from the successful flagging and none from the refused one, whose log lines were
  // rolled back with the flags.
  EXPECT_EQ(Column("SELECT LogDetail FROM g_purchase_arrivallog WHERE AOrderID IN (26302, 26303) ORDER BY RecID"),
            (std::vector<std::string>{"添加标记：审核核对", "添加标记：审核核对"}));
}

// The commit runs on the server and its answer never comes back: the last row's log
// line read back says every flag is stored; the rows are painted and logged once.
TEST_F(ArrivalReview, FlagsWhoseCommitReplyIsLostAreReadBackAndLoggedOnce) {
  // Marks the end of the log before the case writes to it, with IFNULL giving 0 for an empty
  // table. The number is pasted into the last query so that older lines are not counted.
  const std::string before = One("SELECT IFNULL(MAX(RecID), 0) FROM g_purchase_arrivallog");
  std::wstring painted;
  {
    LostCommitSession lost(&s_);
    OpenDesk([&](htmlayout::CCoolWindow* w) {
      Tick(List(w), {26303, 26302});
      boxes_.ExpectMessageBox(win::IDOK).Text(L"网络中断，已重新连接并核对：标记已设置");
      // Armed after the rows are ticked, so that opening and ticking are not disturbed and the
      // flag's own commit loses its reply.
      lost.Arm();
      EXPECT_TRUE(in::ChooseOption(Find(w, L"#set_flag"), json::value(26302)));
      qvview::Pump();
      EXPECT_TRUE(lost.Dropped());
      painted = Row(List(w), 26302).get_attribute(L"data-FlagID", L"");
    });
  }
  EXPECT_EQ(painted, L"26302");
  EXPECT_EQ(Column("SELECT FlagID FROM g_purchase_arrivalorder WHERE AOrderID IN (26302, 26303) ORDER BY AOrderID"),
            (std::vector<std::string>{"26302", "26302"}));
  // One line for each of the two arrivals. Writing again after the lost reply would make it four.
  EXPECT_EQ(One("SELECT COUNT(*) FROM g_purchase_arrivallog WHERE AOrderID IN (26302, 26303) AND RecID>" + before), "2");
}

// A note whose commit reply is lost: the arrival's log line read back says stored, the
// note list shows it and it is written once.
TEST_F(ArrivalReview, ANoteWhoseCommitReplyIsLostIsReadBackAndWrittenOnce) {
  std::size_t notes = 0;
  const std::string before = One("SELECT IFNULL(MAX(RecID), 0) FROM g_note_list");
  {
    LostCommitSession lost(&s_);
    OpenDesk([&](htmlayout::CCoolWindow* w) {
      ClickRow(w, 26301);
      Click(w, L"#purchase_tab span[panel=tab_note]");
      // Queued before the click, because the input box opens and takes its text while the click is
      // being handled.
      Answer({L"丢失之后"});
      boxes_.ExpectMessageBox(win::IDOK).Text(L"网络中断，已重新连接并核对：便签已添加");
      lost.Arm();
      Click(w, L"#btn_new_note");
      EXPECT_TRUE(lost.Dropped());
      notes = Ids(Find(w, L"#purchase_notelist")).size();
    });
  }
  // Two notes come with the demo rows, and the new one makes three. A fourth would mean it was
  // stored twice.
  EXPECT_EQ(notes, 3u);
  EXPECT_EQ(One("SELECT COUNT(*) FROM g_note_list WHERE NoteInfo='丢失之后' AND RecID>" + before), "1");
  EXPECT_EQ(One("SELECT COUNT(*) FROM g_purchase_arrivallog WHERE AOrderID=26301 AND LogDetail='添加便签：丢失之后'"), "1");
}

TEST_F(ArrivalReview, NotesLiveOnThePurchaseOrderAndOnlyTheirWriterChangesThem) {
  // The statement itself keeps another user's note, whatever the page says.
  EXPECT_FALSE(StockUtils::ChangeDocumentNote(1, 26302, L"改掉"));
  EXPECT_EQ(One("SELECT NoteInfo FROM g_note_list WHERE NoteID=26302"), "张敏：包装破损两件");

  std::size_t notes = 0;
  OpenDesk([&](htmlayout::CCoolWindow* w) {
    ClickRow(w, 26301);
    Click(w, L"#purchase_tab span[panel=tab_note]");
    // The blanks around the text are there to be trimmed: the checks below look for it without
    // them.
    Answer({L"  到货核对完毕  "});
    Click(w, L"#btn_new_note");
    notes = Ids(Find(w, L"#purchase_notelist")).size();
    // Another user's note: told, nothing asked.
    const element list = Find(w, L"#purchase_notelist");
    const element theirs = Row(list, 26302);
    ASSERT_TRUE(theirs);
    EXPECT_TRUE(in::Click(theirs));
    // The refusal must come before the input box, and no text is queued for it at this point.
    boxes_.ExpectMessageBox(win::IDOK).Text(L"你不是此条便签的创建者，不能修改此便签!");
    Click(w, L"#btn_mdy_note");
    // Own note changed: the text and a log line on both sides.
    EXPECT_TRUE(in::Click(Row(list, 26301)));
    // Note 26301 belongs to the signed-in user, so this time the box opens and takes the new text.
    Answer({L"供货商周六补发"});
    Click(w, L"#btn_mdy_note");
  });
  EXPECT_EQ(notes, 3u);
  // RegOperator 1 ties the new note to the signed-in user, which is what later allows that user to
  // change it.
  EXPECT_EQ(One("SELECT COUNT(*) FROM g_note_list WHERE NoteType=1 AND TargetID=26301 AND NoteInfo='到货核对完毕' AND "
                "RegOperator='1'"),
            "1");
  EXPECT_EQ(One("SELECT NoteInfo FROM g_note_list WHERE NoteID=26301"), "供货商周六补发");
  // The purchase log keeps no order of its own.
  EXPECT_EQ(Column("SELECT LogDetail FROM g_purchase_log WHERE OrderID=26301 ORDER BY LogDetail"),
            (std::vector<std::string>{"修改便签:由供货商周五补发改为供货商周六补发", "添加便签：到货核对完毕"}));
  // RecID>26303 leaves out the log lines that came with the demo rows. Ordering by RecID gives the
  // order of writing, the added note first and the changed one after it.
  EXPECT_EQ(Column("SELECT LogDetail FROM g_purchase_arrivallog WHERE AOrderID=26301 AND RecID>26303 ORDER BY RecID"),
            (std::vector<std::string>{"添加便签：到货核对完毕", "修改便签:由供货商周五补发改为供货商周六补发"}));
}

TEST_F(ArrivalReview, TheSummarySumsTheCheckedOrdersOnlyWhenSwitchedOn) {
  int flagType = 0;
  standIns_.Register("FlagWindow", 1, [&](const StandInRun&, void* p) { flagType = *static_cast<int*>(p); });
  // Starts at 99 so that the 0 expected below can only come from reading the table.
  std::size_t off = 99;
  std::vector<std::wstring> on;
  OpenDesk([&](htmlayout::CCoolWindow* w) {
    Click(w, L"#purchase_tab span[panel=alldetail]");
    ClickRow(w, 26320);
    Tick(List(w), {26318});
    // Two arrivals are checked by now, yet the summary stays empty until its switch is on.
    off = Ids(Find(w, L"#purchase_alldetail")).size();
    // Switched on: the two checked orders summed per SKU.
    EXPECT_TRUE(in::Check(Find(w, L"#open_alldetail"), true));
    qvview::Pump();
    // Rows without a GoodsCount cell are passed over. The others are kept as barcode=count, for
    // example QV26301=2.
    for (const element& row : Find(w, L"#purchase_alldetail").select_all(L"tr"))
      if (const element c = row.find_first(L"td[field=GoodsCount]"))
        on.push_back(row.find_first(L"td[field=SpecBarCode]").text() + L"=" + c.text());
    Click(w, L"#add_flag");
  });
  EXPECT_EQ(off, 0u);
  // Guards the two iterators taken from the front in the next check. Rows after the first two are
  // not compared.
  ASSERT_GE(on.size(), 2u);
  EXPECT_EQ(std::vector<std::wstring>(on.begin(), on.begin() + 2), (std::vector<std::wstring>{L"QV26301=2", L"QV26302=4"}));
  EXPECT_EQ(flagType, 3);
}

// A plain TEST without the fixture, since the function needs neither a window nor the database.
TEST(ArrivalListExport, StatusTextsByColumn) {
  struct Case {
    const wchar_t* field;
    const wchar_t* value;
    const wchar_t* text;
  } cases[] = {
      {L"CurStatus", L"0", L"待审核"},    {L"CurStatus", L"3", L"已取消"},   {L"CurStatus", L"9", L"9"},
      {L"StockinStatus", L"1", L"部分入库"}, {L"StockinStatus", L"2", L"已入库"}, {L"Remark", L"0", L"0"},
  };
  // An unknown state such as 9 comes back as it is, and so does a 0 in Remark, because the column
  // decides whether a value is translated at all.
  for (const Case& c : cases) EXPECT_EQ(arrival_list::StatusCellText(c.field, c.value), c.text) << c.field << c.value;
}

}  // namespace
}  // namespace qvtest

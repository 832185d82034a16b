// 退换单审核 on the private MariaDB with the demo returns awaiting review (ids
// 28200-28399): the shared list pieces, the searches and filter, a row's details, the
// review loop and the cancels.
#include <gtest/gtest.h>

#include <sstream>

#include "aftersales/common/sellback_list.h"
#include "app/common/error_list.h"
#include "sellback_new_fixture.h"

namespace in = htmlayout::input;
using htmlayout::dom::element;

namespace qvtest {
namespace {

class SellbackCheck : public SellbackNewOnServer {
 protected:
  static constexpr int kExchange = 28201, kTwoLines = 28202, kSfWait = 28203, kKejie = 28204, kSms = 28205,
                       kGsm = 28206;

  void SetUp() override {
    SellbackNewOnServer::SetUp();
    RestoreReviewDemo();
    standIns_.Register("ErrorListWindow", 1, [this](const StandInRun&, void* param) {
      if (param) reports_.push_back(*static_cast<CErrorList*>(param));
    });
  }
  void TearDown() override {
    RestoreReviewDemo();
    SellbackNewOnServer::TearDown();
  }
  void RestoreReviewDemo() {
    for (const char* d : {"DELETE FROM g_sellback_goodslist WHERE RecID BETWEEN 28200 AND 28399",
                          "DELETE FROM g_sellback_goodslist_out WHERE RecID BETWEEN 28200 AND 28399",
                          "DELETE FROM g_sellback_log WHERE RecID BETWEEN 28200 AND 28399 OR SellbackID BETWEEN 28200 AND 28399",
                          "DELETE FROM g_sellback_list WHERE SellbackID BETWEEN 28200 AND 28399",
                          "DELETE FROM g_note_list WHERE RecID BETWEEN 28200 AND 28399 OR (NoteType=3 AND TargetID BETWEEN 28200 AND 28399)",
                          "DELETE FROM g_sms_send WHERE RecID BETWEEN 28200 AND 28399",
                          "DELETE FROM g_cfg_sys WHERE RecID BETWEEN 28200 AND 28399"})
      Exec(d);
    std::istringstream in(ReadFileBytes(DataDir().parent_path().parent_path() / "server" / "demo" /
                                        "702-aftersales-return-review.sql"));
    std::string line, statement;
    while (std::getline(in, line)) {
      if (line.rfind("--", 0) == 0 || line.rfind("SET NAMES", 0) == 0 || line.rfind("USE ", 0) == 0) continue;
      statement += line + "\n";
      if (!line.empty() && line.back() == ';') {
        statement.resize(statement.size() - 2);
        Exec(statement);
        statement.clear();
      }
    }
  }

  static element List(htmlayout::CCoolWindow* w) { return Find(w, L"#sellback_check_list"); }
  // The demo returns of this list, in list order.
  static std::vector<int> Demo(const element& list) {
    std::vector<int> out;
    for (int id : Ids(list))
      if (id >= 28200 && id <= 28399) out.push_back(id);
    return out;
  }
  static void Search(htmlayout::CCoolWindow* w, int kind, const std::wstring& text) {
    EXPECT_TRUE(in::ChooseOption(Find(w, L"#search_style"), json::value(kind)));
    Type(w, L"#search_text", text);
    EXPECT_TRUE(in::Click(Find(w, L"#btn_search")));
    qvview::Pump();
  }
  static void Press(htmlayout::CCoolWindow* w, const wchar_t* selector) {
    EXPECT_TRUE(in::Click(Find(w, selector))) << qv::WideToUtf8(selector);
    qvview::Pump();
  }
  std::string Status(int id) { return One("SELECT TradeStatus FROM g_sellback_list WHERE SellbackID=" + std::to_string(id)); }
  std::vector<std::wstring> Texts() {
    std::vector<std::wstring> out;
    for (const auto& b : boxes_.Boxes()) out.push_back(b.text);
    return out;
  }

  // Answers the note prompts in turn and notes what they asked.
  void Answer(std::vector<std::wstring> answers) {
    answers_ = std::move(answers);
    standIns_.Register("FeedBackWindow", 1, [this](const StandInRun&, void* p) {
      auto* map = static_cast<json::value*>(p);
      prompts_.push_back(map->get_item("title").to_string() + L"|" + map->get_item("default").to_string());
      map->set_item("feedback", json::value(answers_.empty() ? std::wstring() : answers_.front()));
      if (!answers_.empty()) answers_.erase(answers_.begin());
    });
  }

  std::vector<CErrorList> reports_;
  std::vector<std::wstring> answers_, prompts_;
};

TEST(SellbackListPieces, PatternsKeepTypedWildcardsAndMatchABackslashItself) {
  namespace sl = sellback_list;
  EXPECT_EQ(sl::BeginsPattern(L"RB1"), L"RB1%");
  EXPECT_EQ(sl::ContainsPattern(L"杭"), L"%杭%");
  EXPECT_EQ(sl::BeginsPattern(L"R%B_1"), L"R%B_1%");
  EXPECT_EQ(sl::ContainsPattern(L"a\\b"), L"%a\\\\b%");
}

TEST(SellbackListPieces, TheFilterTakesOnlyRealDatesAndBindsThem) {
  namespace sl = sellback_list;
  struct Case {
    std::wstring begin, end;
    std::wstring refusal;
    bool dates;
  } cases[] = {
      {L"2026-12-01", L"2026-12-20", L"", true},
      {L"2026-12-01 00:00:00", L"2026-12-20 18:30:00", L"", true},
      {L"", L"2026-12-20", L"创建时间输入不完整!", false},
      {L"2026-12-01", L"", L"创建时间输入不完整!", false},
      {L"", L"", L"", false},
      {L"2026-02-30", L"2026-12-20", L"创建时间输入不完整!", false},  // not a date counts as empty
      {L"1' or '1'='1", L"2026-12-20", L"创建时间输入不完整!", false},
      {L"x", L"y", L"", false},
  };
  for (const Case& c : cases) {
    sl::FilterFields f{c.begin, c.end, -1, -1};
    EXPECT_EQ(sl::FilterRefusal(f), c.refusal) << qv::WideToUtf8(c.begin);
    const db::SqlFilter filter = sl::MakeFilter(f);
    EXPECT_EQ(filter.text().find("RegTime") != std::string::npos, c.dates) << qv::WideToUtf8(c.begin);
    EXPECT_EQ(filter.text().find('\''), std::string::npos);
  }
  const db::SqlFilter all = sl::MakeFilter({L"2026-12-01", L"2026-12-20", 3, 7});
  EXPECT_EQ(all.text(), " and RegTime between :RegBegin and :RegEnd and ShopID = :ShopID and WarehouseID = :WarehouseID");
  ASSERT_EQ(all.values().size(), 4u);
  EXPECT_EQ(all.values()[1].second.AsText(), "2026-12-20 23:59:59");
}

TEST_F(SellbackCheck, TheListShowsTheWaitingReturnsAndARowItsGoodsNotesAndLog) {
  std::vector<int> listed;
  std::size_t back = 0, send = 0, notes = 0, logs = 0, backOfTwo = 0;
  std::wstring number;
  bool batchOffered = false;
  Run("SellbackCheckWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    listed = Demo(List(w));
    in::Click(Row(List(w), kExchange));
    qvview::Pump();
    back = Ids(Find(w, L"#sellback_backgoods")).size();
    send = Ids(Find(w, L"#sellback_sendbackgoods")).size();
    notes = Ids(Find(w, L"#sellback_notelist")).size();
    logs = Ids(Find(w, L"#sellback_log")).size();
    number = GetCtrlText(w, "#sellback_simple_info [field='SellBackNO']", L"");
    in::Click(Row(List(w), kTwoLines));
    qvview::Pump();
    backOfTwo = Ids(Find(w, L"#sellback_backgoods")).size();
    batchOffered = Find(w, L"#menu_cancel_batch").get_attribute(L"style", L"").find(L"none") == std::wstring::npos;
  });
  EXPECT_EQ(listed, (std::vector<int>{kGsm, kSms, kKejie, kSfWait, kTwoLines, kExchange}));  // newest first
  EXPECT_EQ(back, 1u);
  EXPECT_EQ(send, 1u);
  EXPECT_EQ(notes, 2u);
  EXPECT_EQ(logs, 1u);
  EXPECT_EQ(number, L"RB2026121528201");
  EXPECT_EQ(backOfTwo, 2u);
  EXPECT_TRUE(batchOffered);
}

TEST_F(SellbackCheck, SearchesFindReturnsByTheirKindAndTheFilterByDateAndShop) {
  struct Case {
    int kind;
    std::wstring text;
    std::vector<int> found;
  } cases[] = {
      {0, L"RB202612152820", {kGsm, kSms, kKejie, kSfWait, kTwoLines, kExchange}},  // begins with
      {0, L"RB2026121528201", {kExchange}},
      {0, L"2026121528201", {}},                                       // not in the middle
      {0, L"RB%28205", {kSms}},                                        // a typed "%" is a wildcard
      {0, L"RB2026121528_06", {kGsm}},
      {2, L"YT", {kSms}},
      {8, L"尺码", {kExchange}},
      {9, L"蓝色", {kExchange}},
      {7, L"T恤", {kExchange}},  // once per return with such exchange lines
      {12, L"TH28101-BL", {kExchange}},
      {0, L"a'b\\", {}},
  };
  std::vector<std::vector<int>> found;
  std::vector<int> afterBlank, cancelled, filtered, byShop, otherShop;
  Run("SellbackCheckWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    for (const Case& c : cases) {
      Search(w, c.kind, c.text);
      found.push_back(Demo(List(w)));
    }
    boxes_.ExpectMessageBox(win::IDOK).Text(L"请输入查询内容");
    Search(w, 0, L"   ");
    afterBlank = Demo(List(w));
    Press(w, L"#btn_search_cancel");
    cancelled = Demo(List(w));
    boxes_.ExpectMessageBox(win::IDOK).Text(L"创建时间输入不完整!");
    SetCtrlText(w, "#date_reg_begin", L"");
    SetCtrlText(w, "#date_reg_end", L"2026-12-15");
    Press(w, L"#btn_filter");
    SetCtrlText(w, "#date_reg_begin", L"2026-12-16");
    SetCtrlText(w, "#date_reg_end", L"2026-12-16");
    Press(w, L"#btn_filter");
    filtered = Demo(List(w));
    SetCtrlText(w, "#date_reg_begin", L"");
    SetCtrlText(w, "#date_reg_end", L"");
    SetCtrlInt(w, "#sel_shop", 1);
    Press(w, L"#btn_filter");
    byShop = Demo(List(w));
    SetCtrlInt(w, "#sel_shop", 2);
    Press(w, L"#btn_filter");
    otherShop = Demo(List(w));
  });
  for (std::size_t i = 0; i < std::size(cases); ++i)
    EXPECT_EQ(found[i], cases[i].found) << cases[i].kind << " " << qv::WideToUtf8(cases[i].text);
  EXPECT_EQ(afterBlank, cases[std::size(cases) - 1].found);  // the last search stays
  EXPECT_EQ(cancelled.size(), 6u);
  EXPECT_EQ(filtered, (std::vector<int>{kGsm, kSms}));
  EXPECT_EQ(byShop.size(), 6u);
  EXPECT_TRUE(otherShop.empty());
}

TEST_F(SellbackCheck, AReviewLoopStopsAtTheFirstRefusalAndKeepsWhatItReviewed) {
  Exec("UPDATE g_goods_goodslist SET bBlockUp=0 WHERE GoodsID BETWEEN 28101 AND 28104");
  std::vector<int> after;
  Run("SellbackCheckWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    Tick(List(w), {kSms, kSfWait, kExchange});
    boxes_.ExpectMessageBox(win::IDYES).Text(L"选中多个退换单，确定要继续吗？");
    boxes_.ExpectMessageBox(win::IDOK).Text(L"退换单处于退货人工确认中,不能审核");
    Press(w, L"#btn_check");
    after = Demo(List(w));
  });
  EXPECT_EQ(Status(kSms), "0");
  EXPECT_EQ(Status(kSfWait), "4");
  EXPECT_EQ(Status(kExchange), "4");
  EXPECT_EQ(after.size(), 6u);  // not refreshed after a stop
}

TEST_F(SellbackCheck, ReviewingAnExchangeMakesItsOrderAndLeavesTheList) {
  Exec("UPDATE g_goods_goodslist SET bBlockUp=0 WHERE GoodsID BETWEEN 28101 AND 28104");
  std::vector<int> after;
  Run("SellbackCheckWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    Tick(List(w), {kExchange});
    boxes_.ExpectMessageBox(win::IDOK).Text(L"退换单审核成功！");
    Press(w, L"#btn_check");
    after = Demo(List(w));
  });
  EXPECT_EQ(Status(kExchange), "0");
  EXPECT_EQ(One("SELECT COUNT(*) FROM g_trade_tradelist t JOIN g_sellback_list s ON s.NewTradeID=t.TradeID "
                "WHERE s.SellbackID=28201"),
            "1");
  EXPECT_EQ(std::find(after.begin(), after.end(), kExchange), after.end());
}

TEST_F(SellbackCheck, CancellingOneWithdrawsItsSmsAndRefusesAReturnThatMovedOn) {
  std::vector<int> after;
  Run("SellbackCheckWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    Tick(List(w), {kSms});
    boxes_.ExpectMessageBox(win::IDYES).Text(L"确定取消该退换单[RB2026121528205]");
    boxes_.ExpectMessageBox(win::IDOK).Text(L"取消该退换单成功!");
    Menu(w, Row(List(w), kSms), L"#menu_cancel");
    after = Demo(List(w));
    // Another session reviews 28202 after the list was read.
    Tick(List(w), {kTwoLines});
    Exec("UPDATE g_sellback_list SET TradeStatus=0 WHERE SellbackID=28202");
    boxes_.ExpectMessageBox(win::IDYES);
    boxes_.ExpectMessageBox(win::IDOK).Text(L"退换单状态已改变!");
    Menu(w, Row(List(w), kTwoLines), L"#menu_cancel");
  });
  EXPECT_EQ(Status(kSms), "2");
  EXPECT_EQ(One("SELECT CurStatus FROM g_sms_send WHERE RecID=28201"), "5");
  EXPECT_EQ(One("SELECT LogDetail FROM g_sellback_log WHERE SellbackID=28205 ORDER BY RecID DESC LIMIT 1"),
            "取消待审核的退换单:RB2026121528205");
  EXPECT_EQ(std::find(after.begin(), after.end(), kSms), after.end());
  EXPECT_EQ(Status(kTwoLines), "0");  // not cancelled
  EXPECT_EQ(One("SELECT COUNT(*) FROM g_sellback_log WHERE SellbackID=28202"), "1");
}

TEST_F(SellbackCheck, ABatchCancelIsWholeOrNothing) {
  Run("SellbackCheckWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    Tick(List(w), {kGsm, kSms, kKejie, kSfWait, kTwoLines});
    Menu(w, Row(List(w), kGsm), L"#menu_cancel_batch");
    CloseThroughFrame(w);
  });
  ASSERT_EQ(reports_.size(), 1u);
  EXPECT_EQ(reports_[0].Title, L"批量取消退换单错误列表");
  EXPECT_EQ(reports_[0].Rows, (std::vector<std::wstring>{L"RB2026121528203***退换单退货处于人工确认中,当前不能取消!"}));
  EXPECT_EQ(One("SELECT COUNT(*) FROM g_sellback_list WHERE SellbackID BETWEEN 28200 AND 28399 AND TradeStatus=4"), "6");

  reports_.clear();
  Run("SellbackCheckWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    Tick(List(w), {kGsm, kSms, kKejie});
    boxes_.ExpectMessageBox(win::IDOK).Text(L"批量取消该退换单成功!");
    Menu(w, Row(List(w), kGsm), L"#menu_cancel_batch");
  });
  EXPECT_TRUE(reports_.empty());
  EXPECT_EQ(One("SELECT GROUP_CONCAT(SellbackID ORDER BY SellbackID) FROM g_sellback_list WHERE TradeStatus=2 AND "
                "SellbackID BETWEEN 28200 AND 28399"),
            "28204,28205,28206");
  EXPECT_EQ(One("SELECT COUNT(*) FROM g_sellback_log WHERE LogDetail='批量取消退换单' AND SellbackID BETWEEN 28204 AND 28206"),
            "3");
  EXPECT_EQ(One("SELECT CurStatus FROM g_sms_send WHERE RecID=28201"), "5");
}

TEST_F(SellbackCheck, NotesAreWrittenWithTheirLogRowAndAnotherUsersNoteStaysEvenWhenThePageIsForged) {
  Answer({L"  已联系客户  ", L"改掉别人的便签", L"先发换货"});
  Run("SellbackCheckWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    Tick(List(w), {kExchange});
    in::Click(Row(List(w), kExchange));
    qvview::Pump();
    Press(w, L"#detail_tab [panel='note']");
    Press(w, L"#btn_new_note");
    const element notes = Find(w, L"#sellback_notelist");
    const element theirs = Row(notes, 28202);
    ASSERT_TRUE(theirs);
    in::Click(theirs);
    qvview::Pump();
    boxes_.ExpectMessageBox(win::IDOK).Text(L"你不是此条便签的创建者，不能修改此便签!");
    Press(w, L"#btn_mdy_note");
    // The page claims the note is ours: the statement still refuses it.
    Row(notes, 28202).set_attribute(L"data-RegOperator", L"1");
    boxes_.ExpectMessageBox(win::IDOK).Text(L"你不是此条便签的创建者，不能修改此便签!");
    in::Click(Row(notes, 28202));
    Press(w, L"#btn_mdy_note");
    in::Click(Row(notes, 28201));
    qvview::Pump();
    Press(w, L"#btn_mdy_note");
  });
  EXPECT_EQ(prompts_, (std::vector<std::wstring>{L"内部便签|", L"修改内部便签|已电话确认地址", L"修改内部便签|客户要求先发换货"}));
  EXPECT_EQ(One("SELECT CONCAT(NoteID=RecID, '|', RegOperator, '|', NoteInfo) FROM g_note_list WHERE NoteType=3 AND "
                "TargetID=28201 ORDER BY RecID DESC LIMIT 1"),
            "1|1|已联系客户");
  EXPECT_EQ(One("SELECT NoteInfo FROM g_note_list WHERE RecID=28202"), "已电话确认地址");
  EXPECT_EQ(One("SELECT NoteInfo FROM g_note_list WHERE RecID=28201"), "先发换货");
  EXPECT_EQ(One("SELECT GROUP_CONCAT(LogDetail ORDER BY RecID SEPARATOR '/') FROM g_sellback_log WHERE SellbackID=28201 "
                "AND RecID>28206"),
            "添加便签：已联系客户/修改便签:由客户要求先发换货改为先发换货");
}

TEST_F(SellbackCheck, TheExportWritesOperatorNamesReadingEachMapOnce) {
  const ListExport::CellConverter convert = sellback_list::ConvertSellbackExportCell();
  const std::pair<const wchar_t*, const wchar_t*> cells[] = {
      {L"RegOperator", L"2"}, {L"RegOperator", L"1"}, {L"ShopName", L"雀洛旗舰店"}, {L"Remark", L"2"},
      {L"RegOperator", L"999999"}};
  std::vector<std::wstring> out;
  for (const auto& [field, value] : cells) out.push_back(convert(field, value));
  EXPECT_EQ(out, (std::vector<std::wstring>{L"zhangmin", L"admin", L"雀洛旗舰店", L"2", L""}));
  EXPECT_EQ(Sent("FROM g_sys_userlist").size(), 1u);
}

TEST_F(SellbackCheck, AReturnInManualScreeningIsNotEditedUntilItsWaitEnds) {
  std::wstring flagAfter;
  Run("SellbackCheckWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    Tick(List(w), {kSfWait});
    boxes_.ExpectMessageBox(win::IDOK).Text(L"退换单退货处于人工确认中,不能进行该修改操作");
    DoubleClick(Row(List(w), kSfWait));
    boxes_.ExpectMessageBox(win::IDYES).Text(L"确认取消顺丰人工确认等待?");
    boxes_.ExpectMessageBox(win::IDOK).Text(L"取消成功!");
    Menu(w, Row(List(w), kSfWait), L"#menu_unsf_manual");
    flagAfter = Row(List(w), kSfWait).get_attribute(L"data-bSFManual", L"?");
  });
  EXPECT_EQ(flagAfter, L"0");
  EXPECT_EQ(One("SELECT CONCAT(TradeStatus, '|', bSFManual) FROM g_sellback_list WHERE SellbackID=28203"), "4|0");
}

}  // namespace
}  // namespace qvtest

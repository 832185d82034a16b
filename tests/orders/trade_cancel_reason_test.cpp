// The reason picker over the dti test peer: the list of the asked type only, the
// print-mark options of a take-back, the answer written on acceptance alone, and a
// reason added through the list editor chosen at once.
#include <string>

#include "platform/htmlayout/input.h"
#include "support/stand_in_windows.h"
#include "tests/services/export_fixture.h"

using htmlayout::dom::element;
namespace in = htmlayout::input;

namespace qvtest {
namespace {

// Runs the reason window modally on a small table of reasons and plays the user inside it. A test
// queues its steps with InWindow, then calls RunWindowModalByName, which returns 1 after saving
// and 2 after cancelling. One JSON map carries the whole exchange: title, tip, list type and kind
// go in, and the chosen text with the two marks comes back in the same map. The list editor is
// replaced by a registered handler that writes its answer into the map it is given.
class TradeCancelReasonTest : public ServicesWindowTest {
 protected:
  // Three list types share the table, so a list that ignored ListType would show reasons of
  // another type and fail the comparison of Options.
  void SetUp() override {
    ServicesWindowTest::SetUp();
    db_.Exec(R"(
      create table g_cfg_otherlist(RecID INTEGER PRIMARY KEY, ListType INT, ListValue VARCHAR(255));
      insert into g_cfg_otherlist values(1, 3, '客户不想要了'), (2, 3, '缺货'), (3, 6, '地址有误'), (4, 7, '别的单子');
    )");
  }
  // A null title or tip leaves its key out of the map altogether, which is how the case without
  // title and tip is built.
  static json::value Params(const wchar_t* title, const wchar_t* tip, int listType, int octype) {
    json::value m = json::value::make_map();
    if (title) m.set_item("title", json::value(title));
    if (tip) m.set_item("tip", json::value(tip));
    m.set_item("listtype", json::value(listType));
    m.set_item("octype", json::value(octype));
    return m;
  }
  // Writes the entries as "value:text;" in page order, so one comparison covers ids, texts, order
  // and the absence of further entries.
  static std::wstring Options(htmlayout::CCoolWindow* w) {
    std::wstring out;
    for (const element& o : Find(w, L"#sel_item").select_all(L"option"))
      out += o.get_attribute(L"value", L"") + L":" + o.text() + L";";
    return out;
  }
  static std::wstring Caption(htmlayout::CCoolWindow* w) {
    return Find(w, L"#sel_item > caption").text();
  }
};

TEST_F(TradeCancelReasonTest, CancelAndTakeBackAnswerTheChosenTextAndTheTwoMarks) {
  struct Case {
    const char* what;
    int listType, octype;
    const wchar_t* options;
    bool optionsShown;
    int choose;
    bool express, sendbill;
    const wchar_t* answer;  // the map as JSON after acceptance
  } cases[] = {
      {"cancel", 3, 7, L"1:客户不想要了;2:缺货;", false, 2, false, false,
       L"{\"title\":\"选择取消订单原因\",\"tip\":\"请选择:\",\"listtype\":3,\"octype\":7,"
       L"\"reason\":\"缺货\",\"bclearexpress\":0,\"bclearsendbill\":0}"},
      {"take back, waybill mark only", 6, 8, L"3:地址有误;", true, 3, true, false,
       L"{\"title\":\"选择取消订单原因\",\"tip\":\"请选择:\",\"listtype\":6,\"octype\":8,"
       L"\"reason\":\"地址有误\",\"bclearexpress\":1,\"bclearsendbill\":0}"},
      // The hidden row still answers what its boxes hold.
      {"cancel with remembered ticks", 3, 7, L"1:客户不想要了;2:缺货;", false, 1, false, true,
       L"{\"title\":\"选择取消订单原因\",\"tip\":\"请选择:\",\"listtype\":3,\"octype\":7,"
       L"\"reason\":\"客户不想要了\",\"bclearexpress\":0,\"bclearsendbill\":1}"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    json::value map = Params(L"选择取消订单原因", L"请选择:", c.listType, c.octype);
    // The steps are handed over before the modal call, because that call does not return until a
    // click inside the steps closes the window.
    InWindow("TradeCancelReasonWindow", [&](htmlayout::CCoolWindow* w) {
      EXPECT_EQ(Options(w), c.options);
      EXPECT_EQ(Find(w, L"#chk_options").has_attribute(L"nodisplay"), !c.optionsShown);
      EXPECT_EQ(Find(w, L"#td_tip").text(), L"请选择:");
      // Picks by the option's value, not by its place: 2 chooses "缺货".
      EXPECT_TRUE(in::ChooseOption(Find(w, L"#sel_item"), json::value(c.choose)));
      Find(w, L"#chk_bclear_express_printstatus").set_value(json::value(c.express));
      Find(w, L"#chk_bclear_sendbill_printstatus").set_value(json::value(c.sendbill));
      in::Click(Find(w, L"#btn_save"));
    });
    EXPECT_EQ(RunWindowModalByName("TradeCancelReasonWindow", nullptr, &map, nullptr), 1);
    // The answer is added after the keys that were passed in, so the literal also checks that
    // those survive. The reason comes back as text without its id, and the ticks come back as 0 or
    // 1.
    EXPECT_EQ(map.to_string(json::CVT_JSON_LITERAL), c.answer);
  }
  // The list type must travel as a bound value, so no request may carry it written into its text.
  for (const DtiRequest& r : Requests()) EXPECT_EQ(r.sql.find("ListType=3"), std::string::npos) << "bound";
}

TEST_F(TradeCancelReasonTest, TitleTipEmptyChoiceCancelAndNoParameter) {
  // A type without entries leaves nothing to choose.
  json::value map = Params(L"订单驳回审核原因", L"请选择驳回审核的原因:", 5, 8);
  const std::wstring before = map.to_string(json::CVT_JSON_LITERAL);
  InWindow("TradeCancelReasonWindow", [&](htmlayout::CCoolWindow* w) {
    EXPECT_EQ(Find(w, L".sys_title").get_value().get(L""), L"订单驳回审核原因");
    EXPECT_EQ(Find(w, L"#td_tip").text(), L"请选择驳回审核的原因:");
    EXPECT_EQ(Options(w), L"");
    // The box is announced before the click that opens it. Saving without a choice leaves the
    // window open, which is why a cancel click has to follow.
    boxes_.ExpectMessageBox(win::IDOK).Caption(L"雀洛管理系统").Text(L"未选择项或输入为空!");
    in::Click(Find(w, L"#btn_save"));
    in::Click(Find(w, L".btn_cancel"));
  });
  EXPECT_EQ(RunWindowModalByName("TradeCancelReasonWindow", nullptr, &map, nullptr), 2);
  EXPECT_EQ(map.to_string(json::CVT_JSON_LITERAL), before);

  // Without a title or tip both are emptied; a list type below 1 runs no statement.
  map = Params(nullptr, nullptr, 0, 7);
  // Counted before the window opens, so a statement sent while it loads would show in the
  // comparison afterwards.
  const std::size_t requests = RequestCount();
  InWindow("TradeCancelReasonWindow", [&](htmlayout::CCoolWindow* w) {
    EXPECT_EQ(Find(w, L".sys_title").get_value().get(L""), L"");
    EXPECT_EQ(Find(w, L"#td_tip").text(), L"");
    EXPECT_EQ(Options(w), L"");
    in::Click(Find(w, L".btn_cancel"));
  });
  EXPECT_EQ(RunWindowModalByName("TradeCancelReasonWindow", nullptr, &map, nullptr), 2);
  EXPECT_EQ(RequestCount(), requests);

  boxes_.ExpectMessageBox(win::IDOK).Text(L"无效的传入参数,请重新打开该界面!");
  EXPECT_EQ(RunWindowModalByName("TradeCancelReasonWindow", nullptr, nullptr, nullptr), 2);
}

TEST_F(TradeCancelReasonTest, AReasonAddedInTheEditorIsListedAndChosen) {
  StandInWindows editor;
  json::value asked;
  // The editor adds a reason and answers its id, as the user would there.
  editor.Register("OtherConfigWindow", 1, [&](const StandInRun&, void* param) {
    // The handler gets the picker's own map, so select_value set here is what the picker reads to
    // choose entry 9 once it has reloaded its list.
    auto* m = static_cast<json::value*>(param);
    asked = *m;
    db_.Exec("insert into g_cfg_otherlist values(9, 3, '新的原因')");
    m->set_item("select_value", json::value(9));
  });
  json::value map = Params(L"选择取消订单原因", L"请选择取消订单的原因:", 3, 7);
  InWindow("TradeCancelReasonWindow", [&](htmlayout::CCoolWindow* w) {
    in::Click(Find(w, L"#btn_add"));
    EXPECT_EQ(Options(w), L"1:客户不想要了;2:缺货;9:新的原因;");
    EXPECT_EQ(Caption(w), L"新的原因");
    in::Click(Find(w, L"#btn_save"));
  });
  EXPECT_EQ(RunWindowModalByName("TradeCancelReasonWindow", nullptr, &map, nullptr), 1);
  EXPECT_EQ(map.get_item("reason").get(L""), L"新的原因");
  // The 7 is the octype given to Params, not the list type 3; the picker passes it on under the
  // key value.
  EXPECT_EQ(asked.get_item("value").get(0), 7) << "the editor opens on the list kind";

  // An editor closed without a choice leaves the refreshed list with nothing chosen.
  editor.Register("OtherConfigWindow", 2);
  map = Params(L"选择取消订单原因", L"请选择取消订单的原因:", 3, 7);
  InWindow("TradeCancelReasonWindow", [&](htmlayout::CCoolWindow* w) {
    // Entry 1 is chosen first, so the empty caption further down shows that the reload dropped an
    // existing choice.
    EXPECT_TRUE(in::ChooseOption(Find(w, L"#sel_item"), json::value(1)));
    // Added while the window is open: its appearance in the list shows that the picker reloads
    // even when the editor ends with 2.
    db_.Exec("insert into g_cfg_otherlist values(10, 3, '又一个')");
    in::Click(Find(w, L"#btn_add"));
    EXPECT_EQ(Options(w), L"1:客户不想要了;2:缺货;9:新的原因;10:又一个;");
    EXPECT_EQ(Caption(w), L"");
    in::Click(Find(w, L".btn_cancel"));
  });
  EXPECT_EQ(RunWindowModalByName("TradeCancelReasonWindow", nullptr, &map, nullptr), 2);
  EXPECT_TRUE(map.get_item("reason").is_undefined());
}

}  // namespace
}  // namespace qvtest

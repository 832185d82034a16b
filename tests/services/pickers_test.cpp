// The shared pickers and openers: which window each opens with which parameter,
// what comes back; the tree selector over the test peer; the list-row helpers on
// a list page.
#include "services/basic_tools/pickers.h"

#include <sqlite3.h>

#include <filesystem>

#include "app/common/image_preview.h"
#include "app/framework/view.h"
#include "platform/base/fileutil.h"
#include "platform/base/textconv.h"
#include "platform/htmlayout/input.h"
#include "platform/win/clipboard.h"
#include "services/pictures/goods_pictures.h"
#include "support/stand_in_windows.h"
#include "support/test_paths.h"
#include "tests/app/app_fixture.h"
#include "tests/services/export_fixture.h"

using htmlayout::dom::element;

namespace {

class PickersTest : public qvtest::ServicesWindowTest {
 protected:

  // What a stand-in saw: its window text and its parameter as text.
  struct Seen {
    std::string name;
    std::wstring caption, param;
    win::HWND parent = nullptr;
  };
  std::vector<Seen> seen;

  // The stand-in reads its parameter as `form`: 'i' the address of an int, 'm' a map.
  void StandIn(const std::string& name, char form, int result = 1,
               std::function<void(json::value&)> edit = {}) {
    // The parameter arrives as a bare void pointer, so form must match what the opener really
    // passes: reading a map as an int would be undefined behaviour. The callback outlives this
    // call, which is why name, form and edit are captured by value.
    standIns.Register(name, result, [this, name, form, edit](const qvtest::StandInRun& run, void* param) {
      Seen s{name, win::GetWindowTextW(run.hwnd), L"", run.parent};
      if (param && form == 'i') s.param = std::to_wstring(*static_cast<int*>(param));
      if (param && form == 'm') {
        auto* map = static_cast<json::value*>(param);
        // The text is taken before edit runs, so seen holds what the caller sent and not the
        // answer written back into the same map.
        s.param = map->to_string();
        if (edit) edit(*map);
      }
      seen.push_back(s);
    });
  }

  win::HWND owner = nullptr;
  // Declared after seen, so it is destroyed first and the callbacks that write to seen go before
  // the vector does.
  qvtest::StandInWindows standIns;
};

TEST_F(PickersTest, OpenDocumentByTypeOpensEachTypesWindowWithItsParameter) {
  // Arrival order 77 uses serial numbers; type 14 reads this flag and passes it on as use_sn.
  db_.Exec(R"(create table g_purchase_arrivalorder(AOrderID INTEGER PRIMARY KEY, bUseSN TINYINT);
              insert into g_purchase_arrivalorder values(77, 1);)");
  struct Case {
    int type;
    const char* window;
    char form;
    const wchar_t* param;
    const wchar_t* caption;
  } cases[] = {
      {1, "TradeDetailWindow", 'i', L"77", L""},
      {2, "PurchaseOrderWindow", 'm', LR"({"type":"view","order_id":77})", L""},
      {3, "SellbackStockInDetailWindow", 'i', L"77", L""},
      {4, "StockinDetailWindow", 'i', L"77", L""},
      {5, "StockoutDetailWindow", 'i', L"77", L""},
      {6, "MoneyInOutDetailWindow", 'i', L"77", L""},
      {7, "MoneyCommonDetailWindow", 'm',
       LR"({"sqlname":"money_due_detail_dueid","sqlwhere":"77","title":"应收应付单详细信息","cb":0})", L""},
      {8, "MoneyCommonDetailWindow", 'm',
       LR"({"sqlname":"money_agent_detail_agentid","sqlwhere":"77","title":"担保交易单明细","cb":0})", L""},
      {9, "MoneyPostageDetailWindow", 'm',
       LR"({"sqlname":"money_postage_detail","sqlwhere":"77","title":"物流单详细信息","legend_title":""})", L""},
      {10, "MoneyPostageDetailWindow", 'm',
       LR"({"sqlname":"money_codlist_detail","sqlwhere":"77","title":"货到付款详细信息","legend_title":""})", L""},
      {11, "MoneyPostageDetailWindow", 'm',
       LR"({"sqlname":"money_due_charge_detail_chargeid","sqlwhere":"77","title":"冲账记录信息","legend_title":""})",
       L""},
      {12, "StockPdDetailWindow", 'i', L"77", L"盘点单详情"},
      {13, "PurchaseReturnWindow", 'm', LR"({"type":"view","order_id":77})", L""},
      {14, "PurchaseAOrderWindow", 'm', LR"({"type":"view","order_id":77,"use_sn":1})", L""},
      {15, "OriTradeDetailWindow", 'i', L"77", L""},
      {16, "UserDetailWindow", 'i', L"77", L""},
      {17, "TransferDetailWindow", 'i', L"77", L""},
      {18, "FaultDetailWindow", 'i', L"77", L""},
      {19, "ServicesCaseDetailWindow", 'm', LR"({"CaseID":77,"bView":1})", L""},
      {20, "RepairNewWindow", 'm', LR"({"open_mode":3,"repair_id":77,"caption":"保修单明细"})", L""},
  };
  // Result 5 differs from the 0 that means nothing was opened, so getting it back shows that the
  // window's own result is passed through. Types 7 and 8 share a window, as do 9 to 11; each
  // shared name is registered again with the same form.
  for (const Case& c : cases) StandIn(c.window, c.form, 5);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    seen.clear();
    EXPECT_EQ(BasicTools::OpenDocumentByType(c.type, owner, 77), 5);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].name, c.window);
    // Maps are compared as JSON text, so the order in which an opener sets its items counts as
    // well as their values.
    EXPECT_EQ(seen[0].param, c.param);
    EXPECT_EQ(seen[0].caption, c.caption);
  }
  // Unknown types do nothing.
  seen.clear();
  // The known types run from 1 to 20, so 0 and 21 are the nearest values outside the range.
  for (int type : {0, 21, -1}) EXPECT_EQ(BasicTools::OpenDocumentByType(type, owner, 77), 0);
  EXPECT_TRUE(seen.empty());

  // An arrival order without a row is shown without serial numbers; a failed read
  // shows the message and nothing else.
  EXPECT_EQ(BasicTools::OpenDocumentByType(14, owner, 78), 5);
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].param, LR"({"type":"view","order_id":78,"use_sn":0})");
  // From here the read of the flag fails. The size stays 1, left from order 78, because no window
  // is opened on a guessed flag.
  FailWhen("g_purchase_arrivalorder");
  boxes_.ExpectMessageBox(win::IDOK).Text(L"网络错误，请重试");
  EXPECT_EQ(BasicTools::OpenDocumentByType(14, owner, 77), 0);
  EXPECT_EQ(seen.size(), 1u);
}

TEST_F(PickersTest, PickersReturnWhatTheirWindowsLeaveInTheMap) {
  // The current value 11 goes in as value, and the choice comes back under a separate key,
  // select_value.
  StandIn("OtherConfigWindow", 'm', 1, [](json::value& m) { m.set_item("select_value", json::value(42)); });
  EXPECT_EQ(BasicTools::SelectOtherConfigValue(11, owner), 42);
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].param, LR"({"value":11,"dbl_type":1})");
  // Nothing picked (the window closed) and text from an edit.
  StandIn("OtherConfigWindow", 'm', 2);
  EXPECT_EQ(BasicTools::SelectOtherConfigValue(4, owner), 0);
  // A choice left as text is converted, so "7" is returned as the number 7.
  StandIn("OtherConfigWindow", 'm', 1, [](json::value& m) { m.set_item("select_value", json::value(L"7")); });
  EXPECT_EQ(BasicTools::SelectOtherConfigValue(5, owner), 7);

  auto range = [](json::value& m) {
    m.set_item("datetime_begin", json::value(L"2026-01-01 00:00:00"));
    m.set_item("datetime_end", json::value(L"2026-01-31 23:59:59"));
  };
  StandIn("DateTimeSelectorWindow", 'm', 1, range);
  std::wstring begin = L"2025-12-01", end = L"x";
  EXPECT_TRUE(BasicTools::SelectDateTime(L"选择时间", owner, begin, end));
  // Only the incoming begin is handed to the window as startdate; the old end, "x", does not
  // appear in the map.
  EXPECT_EQ(seen.back().param, LR"({"title":"选择时间","startdate":"2025-12-01"})");
  EXPECT_EQ(begin, L"2026-01-01 00:00:00");
  EXPECT_EQ(end, L"2026-01-31 23:59:59");
  // The window still fills in both dates here but closes with 2. The result alone decides, so the
  // caller's begin and end must stay as they were.
  StandIn("DateTimeSelectorWindow", 'm', 2, range);
  begin = L"2025-12-01";
  end = L"x";
  EXPECT_FALSE(BasicTools::SelectDateTime(L"选择时间", owner, begin, end));
  EXPECT_EQ(begin, L"2025-12-01");
  EXPECT_EQ(end, L"x");

  StandIn("LogisticTraceOuterWindow", 'm', 2);
  // The trace window closes with 2 and the call still returns true, so its return value says
  // nothing about how the window ended.
  EXPECT_TRUE(BasicTools::OpenLogisticTrace(L"SF123", owner, 3));
  EXPECT_EQ(seen.back().param, LR"({"logisticid":3,"postid":"SF123"})");
}

TEST_F(PickersTest, TargetsThatDoNotExistYetOpenNothing) {
  std::wstring begin = L"b", end = L"e";
  int value = 9;
  // The logistics trace and the date window are taken away: the user is told each time.
  for (int i = 0; i < 2; ++i) boxes_.ExpectMessageBox(win::IDOK).Text(L"此功能暂不可用");
  standIns.Unregister("DateTimeSelectorWindow");
  standIns.Unregister("LogisticTraceOuterWindow");
  // The catalogue and order detail windows exist now; they stand in as an unknown
  // name would answer.
  standIns.Register("OtherConfigWindow", kUnknownWindowResult);
  standIns.Register("TradeDetailWindow", kUnknownWindowResult);
  // The value picker turns the unknown-window result into 0, while OpenDocumentByType below hands
  // it to its caller unchanged.
  EXPECT_EQ(BasicTools::SelectOtherConfigValue(11, owner), 0);
  EXPECT_FALSE(BasicTools::SelectDateTime(L"t", owner, begin, end));
  EXPECT_EQ(begin, L"b");
  EXPECT_EQ(BasicTools::OpenDocumentByType(1, owner, 1), kUnknownWindowResult);
  EXPECT_TRUE(BasicTools::OpenLogisticTrace(L"SF1", owner, 1));
  // A result that is not a confirmed choice gives false, and value is set to 0: the 9 it held
  // before is lost.
  standIns.Register("CommonTreeSelectorWindow", 32000);
  EXPECT_FALSE(BasicTools::SelectTreeValue("rightcontrol_all_display_tree", owner, value));
  EXPECT_EQ(value, 0);
}

// Runs the real tree selector over a small rights table. RightClass holds the RightID of the
// parent and 0 marks a top node, so 11 and 12 hang under 10, while 10 and 20 are roots.
class TreeSelectorTest : public PickersTest {
 protected:
  void SetUp() override {
    PickersTest::SetUp();
    db_.Exec(R"(
      create table g_sys_rightdetail(RightID INT, ElementName VARCHAR(255), OrderPos INT, RightClass INT,
                                     RightName VARCHAR(255), RightType INT, Summary VARCHAR(255),
                                     WindowName VARCHAR(255));
      insert into g_sys_rightdetail(RightID, RightClass, RightName, Summary, OrderPos) values
        (10, 0, '订单', '订单模块', 1), (11, 10, '审核', '订单审核', 1), (12, 10, '打印', '打印单据', 2),
        (20, 0, '库存', '库存模块', 2);
    )");
  }
  // Runs the selector; `act` runs inside it with its window.
  bool Select(std::function<void(htmlayout::CCoolWindow*)> act, int& value) {
    // SelectTreeValue blocks until its window closes, so the action has to be posted beforehand;
    // it then runs from the window's message loop, when the window is already open.
    PostGuiTask([act] { act(FirstOpenWindow()); });
    return BasicTools::SelectTreeValue("rightcontrol_all_display_tree", owner, value);
  }
};

TEST_F(TreeSelectorTest, ChosenNodeAndCancel) {
  int value = 5;
  std::wstring tree;
  EXPECT_TRUE(Select(
      [&](htmlayout::CCoolWindow* w) {
        element root = qvtest::Find(w, L"#common_tree");
        tree = root.html(false);
        element node = root.find_first(L"option[value=\"12\"]");
        ASSERT_TRUE(node);
        // Nesting in the page follows RightClass: node 12 has RightClass 10, so its parent element
        // carries the value 10.
        EXPECT_EQ(node.parent().get_attribute(L"value", L""), L"10");
        // The label joins RightName and Summary, with the summary in brackets.
        EXPECT_EQ(node.text(), L"打印(打印单据)");
        EXPECT_TRUE(htmlayout::input::DoubleClick(node));
      },
      value));
  EXPECT_EQ(value, 12);

  value = 5;
  EXPECT_FALSE(Select([](htmlayout::CCoolWindow* w) { win::PostMessageW(w->hwnd(), win::WM_CLOSE, 0, 0); }, value));
  // Cancelling does not keep the caller's value: the 5 becomes 0.
  EXPECT_EQ(value, 0);
}

TEST_F(TreeSelectorTest, MissingOrForeignStatementLeavesTheTreeEmpty) {
  struct Case {
    const char* key;
    const wchar_t* message;
  } cases[] = {
      {"", L"无效的数据绑定!"},
      // Text that is no catalog key is never run.
      {"SELECT RightID, RightClass, RightName FROM g_sys_rightdetail", L"无效的数据绑定!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    // Counted before the call so that the comparison at the end proves no statement was sent,
    // neither for the empty key nor for the SQL text.
    const size_t before = RequestCount();
    boxes_.ExpectMessageBox(win::IDOK).Text(c.message);
    PostGuiTask([] {
      htmlayout::CCoolWindow* w = FirstOpenWindow();
      EXPECT_EQ(qvtest::Find(w, L"#common_tree").children_count(), 0u);
      win::PostMessageW(w->hwnd(), win::WM_CLOSE, 2, 0);
    });
    int value = 3;
    EXPECT_FALSE(BasicTools::SelectTreeValue(c.key, owner, value));
    EXPECT_EQ(value, 0);
    EXPECT_EQ(RequestCount(), before);
  }
}

// A double click that reaches a node while the tree has no current node (the engine made
// none current) asks for one and keeps the window; the next real choice is taken.
TEST_F(TreeSelectorTest, ADoubleClickWithoutACurrentNodeAsksForOne) {
  int value = 5;
  EXPECT_TRUE(Select(
      [&](htmlayout::CCoolWindow* w) {
        const element tree = qvtest::Find(w, L"#common_tree");
        // The second argument of set_state names the bits to clear, so this takes the current mark
        // off each option and leaves their other states alone.
        for (const element& o : tree.select_all(L"option")) o.set_state(0, htmlayout::STATE_CURRENT);
        const element node = tree.find_first(L"option[value=\"11\"]");
        ASSERT_TRUE(node);
        boxes_.ExpectMessageBox(win::IDOK).Text(L"请选中要选择的节点!").Icon(win::MB_ICONWARNING);
        // The event is built by hand and given straight to the window's handler, so the node is
        // not made current on the way. The DoubleClick helper further down ends in a choice on the
        // same node.
        htmlayout::MOUSE_PARAMS dclick;
        dclick.cmd = htmlayout::MOUSE_DCLICK | htmlayout::SINKING;
        dclick.target = node;
        w->HandleEvent(w->root(), htmlayout::HANDLE_MOUSE, &dclick);
        // The refused double click must leave this same window open, otherwise the second one
        // would have nothing to act on.
        EXPECT_EQ(FirstOpenWindow(), w);
        EXPECT_TRUE(htmlayout::input::DoubleClick(node));
      },
      value));
  EXPECT_EQ(value, 11);
}

TEST_F(TreeSelectorTest, ANodeValueThatIsNoWholeNumberReturnsZero) {
  struct Case {
    const wchar_t* value;
    int want;
  } cases[] = {{L"-3", -3}, {L"12abc", 0}, {L"abc", 0}, {L"", 0}, {L"99999999999", 0}};
  // The whole text must be a number that fits an int: "-3" gives -3, "12abc" is not cut down to
  // 12, and 99999999999 is above 2147483647 and gives 0. The call still returns true in each case,
  // so callers cannot tell such a node from a real 0 by the return value.
  for (const Case& c : cases) {
    SCOPED_TRACE(qv::WideToUtf8(c.value));
    int value = 5;
    EXPECT_TRUE(Select(
        [&](htmlayout::CCoolWindow* w) {
          element node = qvtest::Find(w, L"#common_tree").find_first(L"option[value=\"12\"]");
          ASSERT_TRUE(node);
          // The value is changed on the loaded page only, so the table keeps its row 12 for the
          // next case.
          node.set_attribute(L"value", c.value);
          EXPECT_TRUE(htmlayout::input::DoubleClick(node));
        },
        value));
    EXPECT_EQ(value, c.want);
  }
}

TEST_F(TreeSelectorTest, TheCloseBoxLeavesNoValueAndNoParameterIsRefused) {
  json::value map = json::value::make_map();
  map.set_item("SQL_Name", json::value("rightcontrol_all_display_tree"));
  // The close box of the frame.
  PostGuiTask([] { win::PostMessageW(FirstOpenWindow()->hwnd(), win::WM_SYSCOMMAND, win::SC_CLOSE, 0); });
  EXPECT_EQ(RunWindowModalByName("CommonTreeSelectorWindow", owner, &map, nullptr), 2);
  EXPECT_TRUE(map.get_item("Value").is_undefined());

  boxes_.ExpectMessageBox(win::IDOK).Text(L"无效的传入参数！");
  // Without a map there is nowhere to read a key from or write a value to, so the window reports
  // it and ends with 2, like a cancel.
  EXPECT_EQ(RunWindowModalByName("CommonTreeSelectorWindow", owner, nullptr, nullptr), 2);
}

TEST_F(PickersTest, ImagePreviewShowsThePictureAndReportsTheButton) {
  struct Case {
    const char* button;
    bool confirmed;
  } cases[] = {{"#btn_save", true}, {"#btn_cancel", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    std::wstring src, title;
    // Capturing by reference works because ShowImagePreview does not return before the window
    // closes, so src and title are still alive when the task fills them.
    PostGuiTask([&] {
      htmlayout::CCoolWindow* w = FirstOpenWindow();
      src = qvtest::Find(w, L"#pic_show").get_attribute(L"src", L"");
      title = win::GetWindowTextW(w->hwnd());
      // Reset must neither close the window nor change the picture's source.
      EXPECT_TRUE(htmlayout::input::Click(qvtest::Find(w, L"#btn_reset")));
      EXPECT_EQ(qvtest::Find(w, L"#pic_show").get_attribute(L"src", L""), src);
      // Widening char by char is enough here, as the selectors are plain ASCII.
      std::wstring sel(c.button, c.button + strlen(c.button));
      EXPECT_TRUE(htmlayout::input::Click(qvtest::Find(w, sel.c_str())));
    });
    EXPECT_EQ(ShowImagePreview(L"货品图片", L"file:///tmp/g1.jpg", owner), c.confirmed);
    EXPECT_EQ(src, L"file:///tmp/g1.jpg");
    EXPECT_EQ(title, L"货品图片");
  }
}

// A web address never becomes the page's source: the preview shows the picture
// service's cached copy, so the view (which loads only local pictures) can draw it.
TEST_F(PickersTest, ImagePreviewShowsAWebPictureFromThePictureCache) {
  qvtest::TempDir data;
  const char* old = ::getenv("XDG_DATA_HOME");
  // A later setenv may invalidate the pointer from getenv, so the text is copied now and old is
  // used afterwards only to tell a set variable from an unset one.
  const std::string oldXdg = old ? old : "";
  ::setenv("XDG_DATA_HOME", data.path().c_str(), 1);
  // The reset and the new folder setup come after the variable changes, so that the cache path is
  // worked out under the temporary folder.
  ResetPictureSupportForTest();
  InitGoodsPictureFolder();
  const std::string url = "https://pictures.example.com/case/29500-box.png";
  const std::string cached = PictureCachePath(url);
  ASSERT_FALSE(cached.empty());
  std::filesystem::create_directories(std::filesystem::path(cached).parent_path());
  // The cached copy is written before the window opens, so the preview finds it under the path
  // that belongs to this address.
  qvtest::WriteFileBytes(cached, qvtest::ReadFileBytes(std::string(QV_SOURCE_DIR) + "/resources/common/check_off.png"));
  std::wstring src, afterReset;
  PostGuiTask([&] {
    htmlayout::CCoolWindow* w = FirstOpenWindow();
    src = qvtest::Find(w, L"#pic_show").get_attribute(L"src", L"");
    EXPECT_TRUE(htmlayout::input::Click(qvtest::Find(w, L"#btn_reset")));
    afterReset = qvtest::Find(w, L"#pic_show").get_attribute(L"src", L"");
    EXPECT_TRUE(htmlayout::input::Click(qvtest::Find(w, L"#btn_cancel")));
  });
  EXPECT_FALSE(ShowImagePreview(L"外箱照片", qv::Utf8ToWide(url), owner));
  EXPECT_EQ(src, L"file://" + qv::Utf8ToWide(cached));
  EXPECT_EQ(afterReset, src);
  // Reset once more, so that later tests do not go on using a folder that disappears together with
  // data.
  ResetPictureSupportForTest();
  if (old) ::setenv("XDG_DATA_HOME", oldXdg.c_str(), 1);
  else ::unsetenv("XDG_DATA_HOME");
}

// A list page with a header and three rows, where r2 is checked through its attribute from the
// start. The clipboard is shared by the whole process, so it is reset both before and after each
// test.
class ListRowsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    win::ResetClipboard();
    doc.LoadHtml(R"(<html><body>
      <table id="list" class="listview" fixedrows="1">
        <tr class="header"><th>编号</th><th>名称</th></tr>
        <tr id="r1"><td>G1</td><td id="c12">货品一</td></tr>
        <tr id="r2" check="1"><td>G2</td><td>货品二</td></tr>
        <tr id="r3"><td data_type="float">3.50</td><td>货品"三"</td></tr>
      </table>
      <div id="outside">x</div>
    </body></html>)");
    doc.AppendStyleSheet(qvtest::ReadFileBytes(std::string(QV_SOURCE_DIR) + "/resources/common/listview.css"));
    doc.UpdateBehaviors();
  }
  void TearDown() override { win::ResetClipboard(); }
  element E(const wchar_t* sel) { return doc.root().find_first(sel); }
  unsigned State(const wchar_t* sel) {
    // Other state bits, such as those of the list behavior, are masked out so that the comparisons
    // can be exact.
    return E(sel).get_state() & (htmlayout::STATE_CHECKED | htmlayout::STATE_CURRENT);
  }

  htmlayout::Document doc;
};

TEST_F(ListRowsTest, UnselectAllRowsLeavesOnlyTheGivenRow) {
  constexpr unsigned both = htmlayout::STATE_CHECKED | htmlayout::STATE_CURRENT;
  E(L"#r1").set_state(both);
  E(L"#r3").set_state(htmlayout::STATE_CHECKED);
  // r3 starts checked but not current and ends up as both, so the given row is selected and not
  // merely spared.
  BasicTools::UnselectAllRows(E(L"#r3"));
  EXPECT_EQ(State(L"#r1"), 0u);
  EXPECT_EQ(State(L"#r2"), 0u);
  EXPECT_EQ(State(L"#r3"), both);

  // Nothing happens for no element or one outside a table.
  BasicTools::UnselectAllRows(element());
  BasicTools::UnselectAllRows(E(L"#outside"));
  EXPECT_EQ(State(L"#r3"), both);
  EXPECT_EQ(E(L"#outside").get_state() & both, 0u);
}

TEST_F(ListRowsTest, CopyCheckedRowsToClipboard) {
  // Nothing checked: nothing copied, the clipboard keeps what it held.
  E(L"#r2").remove_attribute(L"check");
  ASSERT_TRUE(win::OpenClipboard(nullptr));
  win::EmptyClipboard();
  win::SetClipboardUnicodeText(L"before");
  win::CloseClipboard();
  EXPECT_FALSE(BasicTools::CopyCheckedRowsToClipboard(E(L"#list")));
  std::wstring text;
  ASSERT_TRUE(win::GetClipboardUnicodeText(&text));
  EXPECT_EQ(text, L"before");

  // Rows checked by state or by the check attribute; a cell's tab would split it.
  E(L"#c12").set_text(L"货品\t一");
  E(L"#r1").set_state(htmlayout::STATE_CHECKED);
  E(L"#r2").set_attribute(L"check", L"1");
  E(L"#r3").set_state(htmlayout::STATE_CHECKED);
  EXPECT_TRUE(BasicTools::CopyCheckedRowsToClipboard(E(L"#list")));
  ASSERT_TRUE(win::GetClipboardUnicodeText(&text));
  // Rows are joined by a line feed with none after the last, and the header is left out. Quotes
  // are doubled, and 3.50 keeps its last zero because the cell's text is copied as shown.
  EXPECT_EQ(text, L"G1\t货品 一\nG2\t货品二\n3.50\t货品\"\"三\"\"");

  // The same rows were copied a moment ago, so the false here comes from the clipboard being held.
  // It is released again before the next call, whose false is then due to the empty element.
  win::SetClipboardHeldElsewhere(true);
  EXPECT_FALSE(BasicTools::CopyCheckedRowsToClipboard(E(L"#list")));
  win::SetClipboardHeldElsewhere(false);
  EXPECT_FALSE(BasicTools::CopyCheckedRowsToClipboard(element()));
}

}  // namespace

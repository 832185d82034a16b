// The column chooser against the dti test peer: opening with and without a saved
// layout, reordering by drag, saving, resetting and failures.
#include <soci/soci.h>

#include "app/app_fixture.h"
#include "app/base/layout_text.h"
#include "app/core/named_objects.h"
#include "db/catalog/sql_catalog.h"
#include "platform/base/textconv.h"
#include "platform/htmlayout/input.h"
#include "support/peer_db.h"
#include "support/win_responder.h"
#include "widgets/layouts/column_chooser.h"
#include "widgets/layouts/column_layout.h"

using htmlayout::dom::element;
namespace in = htmlayout::input;

namespace {

constexpr char kKey[] = "goods_mgr__all_goodslist";
constexpr char kRefKey[] = "goods_mgr__all_goodslist_byclass";  // its captions name kKey

// The list the chooser works on: answers "sql" with its statement and counts "refresh".
struct ListStandIn : htmlayout::event_handler {
  // Subscribes to method calls only, so other events on the table never reach this handler.
  ListStandIn() : event_handler(htmlayout::HANDLE_METHOD_CALL) {}
  bool handle_method_call(element, htmlayout::METHOD_PARAMS& p) override {
    // Returning false reports the call as not handled; the same goes for a method name other than
    // "sql" or "refresh".
    if (p.methodID != htmlayout::XCALL) return false;
    auto& x = static_cast<htmlayout::XCALL_PARAMS&>(p);
    if (x.method_name == "sql")
      x.retval = json::value(key);
    else if (x.method_name == "refresh")
      ++refreshes;
    else
      return false;
    return true;
  }
  // Changed by tests before the window opens, to make the same list answer with kRefKey.
  std::string key = kKey;
  int refreshes = 0;
};

// Each test builds a list with MakeList, optionally stores a layout row with Store, then calls
// Run, whose callback plays the user inside the open chooser. Results are read back from three
// places: the options in the window, the peer's table and the timed-object cache.
class ColumnChooser : public qvtest::AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    LoadSqlCatalog();
    // The unique pair of UserID and LayoutName is what lets the chooser's "replace into" overwrite
    // a saved row. RecID is not among the columns it sends, so without the pair each save would
    // add another row.
    peer.db().Exec(
        "create table g_cfg_ui_layout(RecID integer primary key, UserID int default 0, LayoutData text,"
        " LayoutName varchar(255) default '', Type int default 0, unique(UserID, LayoutName));");
    // The statement that saves a layout takes the user from @cur_user_id. Store and StoredData
    // write 5 literally, so the three must agree.
    peer.db().SetSessionVariable("cur_user_id", 5);
    captions = ParseLayoutText(GetCatalogCaptions(kKey));
    // Tests index captions[0] to captions[2]; a fatal failure here keeps the test body from
    // running with fewer.
    ASSERT_GE(captions.size(), 3u);
    name = ColumnOrderLayoutName(kKey);
  }
  void TearDown() override {
    // The handler is a member that is destroyed before list and doc, so it is detached while it
    // still exists. The list is empty when SetUp stopped before MakeList was reached.
    if (list) list.detach_event_handler(&stand);
    // The cache belongs to the process, not to the fixture; a layout left in it would be served to
    // the next test.
    ClearTimedObjects();
    AppTest::TearDown();
  }
  void MakeList(const wchar_t* cls) {
    // The class text is pasted into the attribute, so several classes can be given at once, as in
    // "listview nodraggable".
    doc.LoadHtmlW(std::wstring(L"<body><table id=list class=\"") + cls + L"\"></table></body>");
    list = doc.root().find_first(L"#list");
    list.attach_event_handler(&stand);
  }
  // Runs the chooser on the list while `act` drives it.
  int Run(std::function<void()> act) {
    // The modal call returns only when the window closes, so the driving code is queued first and
    // runs from the window's own message loop. It has to end by closing the window, or Run does
    // not return.
    PostGuiTask(std::move(act));
    // The result tells how the window was closed: 1 after a successful save, 2 after cancel.
    return RunWindowModalByName("TabHeaderConfig", nullptr, &list, nullptr);
  }
  static htmlayout::CCoolWindow* W() { return FirstOpenWindow(); }
  static element El(const wchar_t* sel) { return qvtest::Find(W(), sel); }
  // Options as "field" with "*" when checked.
  static std::vector<std::wstring> Options() {
    std::vector<std::wstring> out;
    // The callback returns false to go on to the next option, so the result holds them all in
    // display order, such as "GoodsNO*" for a checked one.
    El(L"#fields").select(L"option", [&](const element& o) {
      out.push_back(o.get_attribute(L"value", L"") + (o.get_state(htmlayout::STATE_CHECKED) ? L"*" : L""));
      return false;
    });
    return out;
  }
  // One group in layout syntax: field a with value 1 gives "(a,1)". Joining groups sets the order,
  // and a "," between two of them starts the hidden part.
  std::wstring G(std::size_t i) const { return L"(" + captions[i].field + L"," + captions[i].value + L")"; }
  // Both texts go into the statement as they are, so neither may hold a single quote. A second row
  // under the same name would break the table's unique pair.
  void Store(const std::wstring& text, const std::string& n) {
    peer.db().Exec("insert into g_cfg_ui_layout(UserID, LayoutName, LayoutData) values(5, '" + n + "', '" +
                   qv::WideToUtf8(text) + "')");
  }
  std::string StoredData(const std::string& n) {
    std::string data;
    soci::indicator ind = soci::i_null;
    peer.session() << "select LayoutData from g_cfg_ui_layout where UserID=5 and LayoutName=:n", soci::use(n),
        soci::into(data, ind);
    return ind == soci::i_ok ? data : "<none>";
  }

  qvtest::PeerDb peer;
  htmlayout::Document doc;
  element list;
  ListStandIn stand;
  // The default columns in catalog order; hidden marks those that start unchecked.
  std::vector<LayoutGroup> captions;
  std::string name;
};

TEST_F(ColumnChooser, OpensWithTheCatalogDefaultOrTheSavedLayout) {
  MakeList(L"listview");
  std::vector<std::wstring> defaults, saved, viaRef;
  std::wstring tip;
  // With no row stored, the expected options are the captions themselves, checked unless hidden.
  for (const LayoutGroup& g : captions) defaults.push_back(g.field + (g.hidden ? L"" : L"*"));
  EXPECT_EQ(Run([&] {
              // Options are collected inside the callback because the elements exist only while
              // the window is open.
              saved = Options();
              tip = El(L".tip").text();
              in::Click(El(L".btn_cancel"));
            }),
            2);
  EXPECT_EQ(saved, defaults);
  EXPECT_EQ(tip, L"(拖拽鼠标可以调整字段顺序)");

  // a saved layout: its order and checks; a statement naming kKey shares it
  Store(G(2) + G(0) + L"," + G(1), name);
  // With fields a, b and c the stored text is "(c,3)(a,1),(b,2)", which must show as c*, a*, b.
  // The row was inserted directly after an opening that found none, so the chooser must not reuse
  // an empty layout remembered from that first time.
  for (const char* key : {kKey, kRefKey}) {
    SCOPED_TRACE(key);
    stand.key = key;
    Run([&] {
      viaRef = Options();
      in::Click(El(L".btn_cancel"));
    });
    EXPECT_EQ(viaRef, (std::vector<std::wstring>{captions[2].field + L"*", captions[0].field + L"*",
                                                 captions[1].field}));
  }
  // Three openings ended in cancel, and none of them may reload the list.
  EXPECT_EQ(stand.refreshes, 0);
}

TEST_F(ColumnChooser, DragThenSaveStoresTheNewOrderAndTheListReloads) {
  MakeList(L"listview");
  Store(G(0) + G(1) + L"," + G(2), name);
  // Puts the old text in the cache, so the later load can return the new order only if saving
  // dropped the cached copy.
  EXPECT_EQ(LoadColumnLayout(name), G(0) + G(1) + L"," + G(2));  // the list's cached layout
  const std::size_t loadsBefore = peer.CountStatements("select LayoutData");
  int r = Run([&] {
    // Both elements are fetched before the drag, since positions change with it. The distance is
    // one row: tops of 10 and 30 would give a move of 20.
    element first = El(L"#fields option");
    element second = El(L"#fields option:nth-child(2)");
    in::Drag(first, 0, second.get_location().top - first.get_location().top, 4);
    // The third option follows the comma in the stored layout and so starts unchecked; the drag
    // swaps only the first two and leaves it in place.
    in::Check(El(L"#fields option:nth-child(3)"), true);  // every column shown
    in::Click(El(L"#btn_save"));
  });
  EXPECT_EQ(r, 1);
  EXPECT_EQ(StoredData(name), qv::WideToUtf8(G(1) + G(0) + G(2)));  // all checked: no ","
  EXPECT_EQ(stand.refreshes, 1);
  EXPECT_EQ(LoadColumnLayout(name), G(1) + G(0) + G(2));
  EXPECT_GT(peer.CountStatements("select LayoutData"), loadsBefore);
  // the name is bound, never spliced
  EXPECT_EQ(
      peer.CountStatements(
          "replace into g_cfg_ui_layout(UserID, LayoutName, LayoutData) values(@cur_user_id, :LayoutName, "
          ":LayoutData)"),
      1u);
}

TEST_F(ColumnChooser, NothingCheckedIsRefusedAndAFailedSaveKeepsTheWindow) {
  MakeList(L"listview");
  qvtest::ScriptedResponder boxes;
  // The boxes are expected in this order: first the refusal with nothing checked, then the failed
  // save.
  boxes.ExpectMessageBox(win::IDOK)
      .Text(L"至少要选择一个字段")
      .Caption(L"雀洛管理系统")
      .Icon(win::MB_ICONWARNING);
  boxes.ExpectMessageBox(win::IDOK).Text(L"保存失败").Caption(L"雀洛管理系统").Icon(win::MB_ICONWARNING);
  bool stayed = false;
  int r = Run([&] {
    // Unchecks whatever the defaults checked, so the first save has no column to store.
    El(L"#fields").select(L"option:checked", [](const element& o) {
      in::Check(o, false);
      return false;
    });
    in::Click(El(L"#btn_save"));
    // One checked field gets the second click past the first refusal and on to the server.
    in::Check(El(L"#fields option"), true);
    // With the table renamed the save statement fails on the peer, while the connection itself
    // stays usable.
    peer.db().Exec("alter table g_cfg_ui_layout rename to moved");
    in::Click(El(L"#btn_save"));
    stayed = W() != nullptr;
    // Restored so that StoredData can query the table after the window has closed.
    peer.db().Exec("alter table moved rename to g_cfg_ui_layout");
    in::Click(El(L".btn_cancel"));
  });
  // Neither click on save closed the window, so the result is the one from cancel.
  EXPECT_EQ(r, 2);
  EXPECT_TRUE(stayed);
  EXPECT_EQ(boxes.PendingSteps(), 0u);
  EXPECT_EQ(StoredData(name), "<none>");
  EXPECT_EQ(stand.refreshes, 0);
}

TEST_F(ColumnChooser, NotDraggableListKeepsTheCatalogOrder) {
  MakeList(L"listview nodraggable");
  // The stored order is c, a, b with b hidden. This list must show a*, b, c*: the checks come from
  // the saved layout, the order from the catalog.
  Store(G(2) + G(0) + L"," + G(1), name);
  std::vector<std::wstring> before, after;
  // A value the window would not show, so the empty text expected later proves that the tip was
  // really read.
  std::wstring tip = L"?";
  Run([&] {
    before = Options();
    tip = El(L".tip").text();
    element first = El(L"#fields option");
    // Moves by two row heights, far enough to reorder a draggable list.
    in::Drag(first, 0, 2 * (El(L"#fields option:nth-child(2)").get_location().top - first.get_location().top),
             4);
    after = Options();
    in::Click(El(L".btn_cancel"));
  });
  // Guards the three indexed comparisons below against a shorter list.
  ASSERT_GE(before.size(), 3u);
  EXPECT_EQ(before[0], captions[0].field + L"*");
  EXPECT_EQ(before[1], captions[1].field);
  EXPECT_EQ(before[2], captions[2].field + L"*");
  EXPECT_EQ(before.size(), 3u);  // only the fields the layout names
  EXPECT_EQ(after, before);
  EXPECT_EQ(tip, L"");
}

TEST_F(ColumnChooser, ResetDeletesBothLayoutsOnlyAfterYes) {
  MakeList(L"listview");
  stand.key = kRefKey;  // deletes under the name of the key its captions name
  const std::string widths = ColumnWidthLayoutName(kKey);
  // Two fields in swapped order with the second hidden, so the saved layout differs clearly from
  // the defaults.
  Store(G(1) + L"," + G(0), name);
  // A width layout uses the same group syntax, with a width in place of the caption.
  Store(L"(" + captions[0].field + L",80)", widths);
  // Both layouts are cached up front; otherwise the null checks at the end would hold without the
  // reset doing anything.
  LoadColumnLayout(name);
  LoadColumnLayout(widths);
  qvtest::ScriptedResponder boxes;
  // Answers are used in order: No for the first click on reset, Yes for the second.
  boxes.ExpectMessageBox(win::IDNO).Text(L"您确定重置所有字段？").Caption(L"雀洛管理系统");
  boxes.ExpectMessageBox(win::IDYES).Text(L"您确定重置所有字段？");
  std::vector<std::wstring> afterNo, afterYes;
  std::string dataAfterNo;
  bool cachedAfterNo = false;
  Run([&] {
    // Everything about the No answer is recorded before the second click, which changes the
    // options, the rows and the cache.
    in::Click(El(L".btn_reset"));
    afterNo = Options();
    dataAfterNo = StoredData(name);
    cachedAfterNo = GetTimedObject(name) != nullptr;
    in::Click(El(L".btn_reset"));
    // The window stays open after Yes and already shows the defaults; cancel then closes it.
    afterYes = Options();
    in::Click(El(L".btn_cancel"));
  });
  EXPECT_EQ(boxes.PendingSteps(), 0u);
  EXPECT_EQ(afterNo, (std::vector<std::wstring>{captions[1].field + L"*", captions[0].field}));
  EXPECT_EQ(dataAfterNo, qv::WideToUtf8(G(1) + L"," + G(0)));
  EXPECT_TRUE(cachedAfterNo);
  std::vector<std::wstring> defaults;
  for (const LayoutGroup& g : captions) defaults.push_back(g.field + (g.hidden ? L"" : L"*"));
  EXPECT_EQ(afterYes, defaults);
  EXPECT_EQ(StoredData(name), "<none>");
  EXPECT_EQ(StoredData(widths), "<none>");
  EXPECT_EQ(GetTimedObject(name), nullptr);
  EXPECT_EQ(GetTimedObject(widths), nullptr);
  // The reset followed by cancel does not reload the list.
  EXPECT_EQ(stand.refreshes, 0);
}

}  // namespace

// The futures order desk over the dti test peer with a SQLite file: what a row click
// and the detail tabs read (the tab switch marks its list loaded, a click does not),
// what failed notes and flags say, and the exports written to files and read back.
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "app/elements/element_helpers.h"
#include "orders/trade_qh_order/trade_qh_order_window.h"
#include "services/basic_tools/current_user.h"
#include "platform/base/textconv.h"
#include "platform/htmlayout/input.h"
#include "support/stand_in_windows.h"
#include "support/test_paths.h"
#include "support/when_window_opens.h"
#include "tests/orders/request_trail_fixture.h"
#include "tests/services/window_steps.h"

namespace in = htmlayout::input;
using htmlayout::dom::element;

namespace qvtest {
namespace {

// Orders 300 and 301 keep the column defaults, status 10 and warehouse 1, whose type is 10. Order
// 302 differs only by warehouse 2, of type 1, and 303 only by status 8, so each tests one filter
// condition alone. The warehouse table is inserted into without being created here, so it must
// exist before this script runs.
const char* kQhoTables = R"(
drop table if exists g_trade_tradelist;
create table g_trade_tradelist(TradeID INTEGER PRIMARY KEY, TradeNO TEXT, TradeStatus INT DEFAULT 10,
  OuterTradeStatus INT DEFAULT 0, ShopID INT DEFAULT 1, WarehouseID INT DEFAULT 1, CustomerID INT DEFAULT 1,
  TradeNO2 TEXT DEFAULT '', RegTime TEXT, TradeTime TEXT, ChkTime TEXT, PayTime TEXT, SndTo TEXT DEFAULT '',
  Tel TEXT DEFAULT '', Province TEXT DEFAULT '', City TEXT DEFAULT '', Adr TEXT DEFAULT '', GoodsTotal DECIMAL DEFAULT 0,
  PostageTotal DECIMAL DEFAULT 0, FavourableTotal DECIMAL DEFAULT 0, RcvTotal DECIMAL DEFAULT 0, TradeFrom INT DEFAULT 1,
  TradeFlagID INT DEFAULT 0, LogisticID INT DEFAULT 0, PostID TEXT DEFAULT '', CustomerRemark TEXT DEFAULT '',
  Remark TEXT DEFAULT '', AppendRemark TEXT DEFAULT '', bFreezed INT DEFAULT 0, SellSkuCount DECIMAL DEFAULT 1,
  GoodsTypeCount INT DEFAULT 1, CheckoutOperatorID INT DEFAULT 0, bPrintExpress INT DEFAULT 0, ChargeType INT DEFAULT 1,
  RefundStatus INT DEFAULT 0);
drop table if exists g_cfg_shoplist;
create table g_cfg_shoplist(ShopID INT, ShopName TEXT);
insert into g_cfg_shoplist values(1, '期货店');
drop table if exists g_customer_customerlist;
create table g_customer_customerlist(CustomerID INT, NickName TEXT, QQ TEXT DEFAULT '', EMail TEXT DEFAULT '');
insert into g_customer_customerlist(CustomerID, NickName) values(1, 'buyer_qh');
insert into g_cfg_warehouselist(WarehouseID, WarehouseName, WarehouseType) values(1, '期货仓', 10), (2, '主仓', 1);
drop table if exists g_trade_goodslist;
create table g_trade_goodslist(RecID INTEGER PRIMARY KEY, TradeID INT, GoodsID INT, SpecID INT, TradeGoodsNO TEXT,
  TradeGoodsName TEXT, TradeSpecCode TEXT DEFAULT '', TradeSpecName TEXT, SellCount DECIMAL, SellPrice DECIMAL,
  DiscountMoney DECIMAL DEFAULT 0, Remark TEXT DEFAULT '');
drop table if exists g_goods_goodsspec;
create table g_goods_goodsspec(SpecID INT, GoodsID INT, SpecBarcode TEXT);
drop table if exists g_goods_goodslist;
create table g_goods_goodslist(GoodsID INT, GoodsName2 TEXT);
drop table if exists g_cfg_recordflag;
create table g_cfg_recordflag(FlagID INT, FlagName TEXT, BgColor TEXT, FlagType INT);
insert into g_cfg_recordflag values(4, '新品', '#99FF99', 2);
drop table if exists g_sys_userlist;
create table g_sys_userlist(Uid INT, UserName TEXT);
insert into g_sys_userlist values(9, 'clerk');
drop table if exists g_trade_log;
create table g_trade_log(RecID INTEGER PRIMARY KEY, TradeID INT, OperatorID INT, LogDetail TEXT, Type INT DEFAULT 0,
  LogTime TEXT DEFAULT '2026-12-20 09:00:00');
insert into g_trade_tradelist(TradeID, TradeNO, ChkTime, CustomerRemark, TradeFlagID) values
  (300, 'Q300', '2026-12-20 08:00:00', '要快', 4), (301, 'Q301', '2026-12-20 09:00:00', '', 0);
insert into g_trade_tradelist(TradeID, TradeNO, WarehouseID) values(302, 'Q302', 2);
insert into g_trade_tradelist(TradeID, TradeNO, TradeStatus) values(303, 'Q303', 8);
insert into g_trade_goodslist(TradeID, GoodsID, SpecID, TradeGoodsNO, TradeGoodsName, TradeSpecName, SellCount, SellPrice,
  DiscountMoney) values(300, 1, 101, 'G1', '羽绒服', 'L', 2, 50, 10);
insert into g_trade_log(TradeID, OperatorID, LogDetail, Type) values(300, 9, '加急', 1), (300, 9, '审核', 0);
)";

// Each test passes its steps to Open as a callback and runs its checks while the modal window is
// up. Checks on files and on the database follow once Open has returned.
class TradeQhOrderWindowTest : public RequestTrailTest {
 protected:
  // The base set-up goes first because db_ is used right after it. Login 9 matches the clerk in
  // g_sys_userlist and the OperatorID of the seeded log rows.
  void SetUp() override {
    RequestTrailTest::SetUp();
    db_.Exec(kQhoTables);
    LogIn(9);
  }
  // The steps are handed over before the modal call, since that call returns only when the window
  // has closed. Windows still open after it are destroyed one by one until none is found, so a
  // step that stopped halfway leaves nothing for the next test.
  void Open(WindowStep act) {
    InWindowClosedByHandle("TradeQhOrderWindow", std::move(act));
    RunWindowModalByName("TradeQhOrderWindow", nullptr, nullptr, nullptr);
    while (htmlayout::CCoolWindow* left = FirstOpenWindow()) win::DestroyWindow(left->hwnd());
  }
  // The :root > part limits the match to direct rows of the list, so a nested table with the same
  // rec_id is not taken. An order that is not listed gives an empty element, which the caller has
  // to test.
  static element Row(htmlayout::CCoolWindow* w, int id) {
    return Find(w, L"#trade_list").find_first((L":root > tr[rec_id=\"" + std::to_wstring(id) + L"\"]").c_str());
  }
  // The click goes to the address cell inside the row. A failed ASSERT returns from this helper
  // only, and the calling test goes on with its next step.
  static void ClickRow(htmlayout::CCoolWindow* w, int id) {
    const element row = Row(w, id);
    ASSERT_TRUE(row) << id;
    ASSERT_TRUE(in::Click(row.find_first(L"[field=Adr]")));
    qvview::Pump();
  }
  // The panel name is put into an attribute selector, so L"tab_note" clicks the strip entry whose
  // panel attribute is tab_note.
  static void Tab(htmlayout::CCoolWindow* w, const wchar_t* panel) {
    ASSERT_TRUE(in::Click(Find(w, (std::wstring(L"#bottom_tabinfo .strip > [panel=") + panel + L"]").c_str())));
    qvview::Pump();
  }
  // set_state takes the bits to set first and the bits to clear second. Each row is cleared before
  // the one is checked, because ClickMenu works on the first checked row it finds and an older
  // check higher up would win.
  static void CheckOnly(htmlayout::CCoolWindow* w, int id) {
    for (const element& r : Find(w, L"#trade_list").select_all(L":root > tr[rec_id]"))
      r.set_state(0, htmlayout::STATE_CHECKED);
    Row(w, id).set_state(htmlayout::STATE_CHECKED);
  }
  // The context menu on the checked row, the submenus above the item opened, then the item.
  static void ClickMenu(htmlayout::CCoolWindow* w, const wchar_t* selector) {
    // With several rows checked this is the topmost one. With none the ASSERT stops the helper
    // before any menu opens.
    const element row = Find(w, L"#trade_list").find_first(L":root > tr:checked");
    ASSERT_TRUE(row);
    ASSERT_TRUE(in::RightClick(row.find_first(L"[field=Adr]")));
    qvview::Pump();
    const element item = Find(w, selector);
    ASSERT_TRUE(item) << qv::WideToUtf8(selector);
    // Walking up from the item collects the innermost menu first. The loop ends when parent()
    // gives an empty element at the top of the document.
    std::vector<element> menus;
    for (element p = item.parent(); p; p = p.parent())
      if (p.tag() == L"menu") menus.push_back(p);
    // Going backwards opens the outermost menu first, so a submenu's parent item is already
    // showing when the submenu is placed beside it. A menu that the right click has opened is left
    // alone.
    for (auto m = menus.rbegin(); m != menus.rend(); ++m)
      if (!m->is_visible()) m->show_popup(m->parent());
    ASSERT_TRUE(in::Click(item)) << qv::WideToUtf8(selector);
    qvview::Pump();
  }
  // Presses `button` and takes every offered column into `file`, declining to open it.
  void ExportTo(htmlayout::CCoolWindow* w, const wchar_t* button, const std::filesystem::path& file) {
    // The three answers are registered before the click, because the field window, the save dialog
    // and the closing question all come up while the click is being handled. IDNO to the last one
    // keeps the written file from being opened.
    WhenWindowOpens("ExportFieldWindow", [](htmlayout::CCoolWindow* d) { in::Click(Find(d, L"#btn_ok")); });
    boxes_.ExpectFileDialog(win::FileDialogKind::Save, qv::Utf8ToWide(file.string()));
    boxes_.ExpectMessageBox(win::IDNO).Text(L"导出成功,是否立即打开相应文件?");
    ASSERT_TRUE(in::Click(Find(w, button)));
    qvview::Pump();
  }

  // Holds replacement windows for dialogs the desk opens, such as the note input, so a test can
  // supply their result without a user.
  StandInWindows standIns_;
  // Each test gets its own directory for exported files, so a check that a file is absent cannot
  // meet one from another test.
  TempDir dir_;
};

// A written CSV file as rows of cells (the test data holds no commas or quotes).
std::vector<std::vector<std::string>> CsvRows(const std::filesystem::path& file) {
  std::string text = ReadFileBytes(file);
  // The UTF-8 byte order mark is cut off, since it would otherwise stick to the first caption and
  // CsvColumn would not find that column.
  if (text.rfind("\xEF\xBB\xBF", 0) == 0) text.erase(0, 3);
  std::vector<std::vector<std::string>> rows;
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t end = text.find("\r\n", at);
    // A last line without a line end runs to the end of the text and still counts as a row.
    if (end == std::string::npos) end = text.size();
    std::vector<std::string> cells;
    const std::string line = text.substr(at, end - at);
    // A line with n commas gives n + 1 cells, so "Q301," becomes "Q301" and an empty cell, and an
    // empty line becomes one empty cell.
    for (std::size_t from = 0;;) {
      const std::size_t comma = line.find(',', from);
      cells.push_back(line.substr(from, comma == std::string::npos ? std::string::npos : comma - from));
      if (comma == std::string::npos) break;
      from = comma + 1;
    }
    rows.push_back(std::move(cells));
    // Skips the two bytes of the line end. For "a,b\r\n" end is 3 and at becomes 5, the size of
    // the text, so the final line end adds no empty row.
    at = end + 2;
  }
  return rows;
}

// The cells of one column by its caption, after the caption row.
std::vector<std::string> CsvColumn(const std::vector<std::vector<std::string>>& rows, const std::string& caption) {
  std::vector<std::string> out;
  if (rows.empty()) return out;
  std::size_t col = 0;
  while (col < rows[0].size() && rows[0][col] != caption) ++col;
  // A missing caption comes back as a marker cell, so a comparison fails with the caption's name
  // in its message and not with a bare empty list.
  if (col == rows[0].size()) return {"<no column " + caption + ">"};
  // A row with too few cells gives "<short>" in its place, which keeps the result as long as the
  // number of data rows.
  for (std::size_t r = 1; r < rows.size(); ++r) out.push_back(col < rows[r].size() ? rows[r][col] : "<short>");
  return out;
}

TEST_F(TradeQhOrderWindowTest, OnlyFuturesOrdersAreListedNewestReviewFirst) {
  Open([&](htmlayout::CCoolWindow* w) {
    std::vector<std::wstring> ids;
    for (const element& r : Find(w, L"#trade_list").select_all(L":root > tr[rec_id]"))
      ids.push_back(r.get_attribute(L"rec_id", L""));
    // 301 was reviewed at 09:00 and 300 at 08:00, so the expected order is the reverse of the
    // order of insertion.
    EXPECT_EQ(ids, (std::vector<std::wstring>{L"301", L"300"}));  // 302 another warehouse, 303 shipped
  });
}

TEST_F(TradeQhOrderWindowTest, AClickReadsTheCurrentTabAndATabSwitchReadsOncePerOrder) {
  Open([&](htmlayout::CCoolWindow* w) {
    // The mark is taken after the window has opened, so requests made while opening do not count.
    // Both lambdas count from this same mark, which makes the numbers below running totals and not
    // counts per step.
    const std::size_t mark = Requests().size();
    const auto goodsReads = [&] { return SentSince(mark, "FROM g_trade_goodslist tg"); };
    const auto noteReads = [&] { return SentSince(mark, "tl.Type=1 ORDER BY"); };
    Tab(w, L"tab_note");  // no order chosen yet: nothing is read
    EXPECT_EQ(noteReads(), 0u);
    ClickRow(w, 300);
    EXPECT_EQ(noteReads(), 1u);
    // The click reads only for the tab in front, here the notes, so the goods have not been asked
    // for yet.
    EXPECT_EQ(goodsReads(), 0u);
    // Order 300 has two rows in g_trade_log, but only the one with Type 1 is a note. The review
    // entry has Type 0.
    EXPECT_EQ(Find(w, L"#trade_notelist").select_all(L":root > tr:not(.header)").size(), 1u);
    EXPECT_EQ(GetCtrlText(w, "#note_count"), L"1");
    EXPECT_EQ(Find(w, L"#note_count").get_style_attribute(L"color"), L"red");
    EXPECT_EQ(GetCtrlText(w, "#customer_remark"), L"要快");
    // The flag drop-down shows the order's flag without changing any order.
    EXPECT_EQ(GetCtrlInt(w, "#sel_flag", -1), 4);
    EXPECT_EQ(SentSince(mark, "SP_TRADES_MODIFY_BATCH"), 0u);
    Tab(w, L"tab_goods");
    EXPECT_EQ(goodsReads(), 1u);
    Tab(w, L"tab_note");  // the click did not mark the notes loaded
    EXPECT_EQ(noteReads(), 2u);
    Tab(w, L"tab_goods");
    // Still 1, because the earlier switch to this tab had marked the goods of order 300 as loaded.
    EXPECT_EQ(goodsReads(), 1u);
    const element line = Find(w, L"#tradegoods_list").find_first(L":root > tr[rec_id], :root > tr:not(.header)");
    ASSERT_TRUE(line);
    // Comparing two characters leaves the number of decimals in the cell open.
    EXPECT_EQ(GetElemText(line, "[field=SellTotal]").substr(0, 2), L"90");  // 2 x 50 - 10
    // An order without notes shows 0 in the plain style.
    ClickRow(w, 301);
    EXPECT_EQ(GetCtrlText(w, "#note_count"), L"0");
    EXPECT_EQ(Find(w, L"#note_count").get_style_attribute(L"color"), L"");
  });
}

TEST_F(TradeQhOrderWindowTest, ResetEmptiesTheFilterFieldsByKindAndLeavesTheList) {
  Open([&](htmlayout::CCoolWindow* w) {
    // The filter fields are on this panel, so it is brought to the front before they are filled
    // in.
    ASSERT_TRUE(in::Click(Find(w, L"#left_tabs .strip > [panel=trade_sort]")));
    qvview::Pump();
    ASSERT_TRUE(in::SetEditValue(Find(w, L"#edt_customer_remark"), L"红色"));
    EXPECT_TRUE(in::ChooseOption(Find(w, L"#sel_customer_remark"), json::value(1)));
    EXPECT_TRUE(in::ChooseOption(Find(w, L"#flag_state"), json::value(1)));
    qvview::Pump();
    // Choosing a flag state enables the flag content field. This is checked before the reset, so
    // the disabled state seen afterwards must come from the reset.
    EXPECT_FALSE(Find(w, L"#flag_content").get_state(htmlayout::STATE_DISABLED));
    // Taken right before the reset, so the list read at opening is not counted against it.
    const std::size_t mark = Requests().size();
    ASSERT_TRUE(in::Click(Find(w, L"#btn_reset")));
    qvview::Pump();
    EXPECT_EQ(GetCtrlText(w, "#edt_customer_remark"), L"");
    // The third argument is 0 and the expected value is -1, so getting the argument back would not
    // pass for a reset field.
    EXPECT_EQ(GetCtrlInt(w, "#sel_customer_remark", 0), -1);
    EXPECT_EQ(GetCtrlInt(w, "#flag_state", 0), -1);
    EXPECT_EQ(GetCtrlText(w, "#regtime_start_time"), L"");
    EXPECT_TRUE(Find(w, L"#flag_content").get_state(htmlayout::STATE_DISABLED));
    EXPECT_EQ(SentSince(mark, "FROM g_trade_tradelist tl"), 0u);  // read again only by 筛选
  });
}

// The pre-sync item's setting is kept for the login, not for the process.
TEST_F(TradeQhOrderWindowTest, PreLogisticSyncSettingIsReadOncePerLogin) {
  // The setting is written straight to the table and not through the program, so nothing tells the
  // kept value that it has changed.
  const auto set = [&](const char* v) {
    db_.Exec(std::string("insert or replace into g_cfg_sys(CfgKey, CfgValue) values('trade_PreLogisticSyn', '") + v +
             "')");
  };
  // Drops a value that an earlier test in the same process may have left behind, so the next call
  // has to read the "0" just stored.
  BasicTools::ResetLoginState();
  set("0");
  EXPECT_FALSE(trade_qh_order::PreLogisticSynOn());
  set("1");
  // The table now says 1, yet the answer is still the one read first in this login.
  EXPECT_FALSE(trade_qh_order::PreLogisticSynOn());
  BasicTools::ResetLoginState();
  EXPECT_TRUE(trade_qh_order::PreLogisticSynOn());
  set("0");
  // Ends the login state again, so the value kept as on does not reach later tests.
  BasicTools::ResetLoginState();
}

// A failed save of a note shows the server's own text (not a generic retry), and
// nothing is counted; the flag from the menu does the same under the product caption,
// the drop-down keeps "网络错误，请重试"; in both the row keeps its flag.
TEST_F(TradeQhOrderWindowTest, FailedNotesAndMenuFlagsShowTheErrorsOwnText) {
  // Stands in for the note dialog with result 1 and writes the text into the caller's json value.
  // Both the new and the changed note get their text this way, so each attempt reaches the server
  // with a real note.
  standIns_.Register("TradeInputWindow", 1, [](const StandInRun&, void* param) {
    static_cast<json::value*>(param)->set_item("Note", json::value(L"补货中"));
  });
  Open([&](htmlayout::CCoolWindow* w) {
    ClickRow(w, 300);
    Tab(w, L"tab_note");
    {
      SCOPED_TRACE("a new note");
      FailWhen("INSERT INTO g_trade_log");
      boxes_.ExpectMessageBox(win::IDOK).Text(L"Table doesn't exist");
      ASSERT_TRUE(in::Click(Find(w, L"#btn_new_note")));
      qvview::Pump();
      // The count is still that of the one seeded note.
      EXPECT_EQ(GetCtrlText(w, "#note_count"), L"1");
    }
    {
      SCOPED_TRACE("a changed note");
      // Only rows with a rec_id are taken, and the note is checked before the change button is
      // pressed.
      const element note = Find(w, L"#trade_notelist").find_first(L":root > tr[rec_id]");
      ASSERT_TRUE(note);
      note.set_state(htmlayout::STATE_CHECKED);
      FailWhen("UPDATE g_trade_log");
      boxes_.ExpectMessageBox(win::IDOK).Text(L"Table doesn't exist");
      ASSERT_TRUE(in::Click(Find(w, L"#btn_mdy_note")));
      qvview::Pump();
    }
    // Set once for both flag blocks below, so it has to stay in force after the first failure.
    FailWhen("SP_TRADES_MODIFY_BATCH");
    {
      SCOPED_TRACE("the flag from the menu");
      CheckOnly(w, 300);
      boxes_.ExpectMessageBox(win::IDOK).Caption(L"雀洛管理系统").Text(L"Table doesn't exist");
      // The test fills the submenu itself, so that value 0 is there to choose. The order has flag
      // 4, which makes a wrongly applied choice visible in the row.
      Find(w, L"#mnu_sel_flag").set_html(L"<li value=\"0\">无</li><li value=\"4\">新品</li>");
      ClickMenu(w, L"#mnu_sel_flag > li[value=\"0\"]");
      EXPECT_EQ(Row(w, 300).get_attribute(L"data-TradeFlagID", L""), L"4");
      EXPECT_EQ(GetCtrlInt(w, "#sel_flag", -1), 4);
    }
    {
      SCOPED_TRACE("the flag from the drop-down");
      CheckOnly(w, 300);
      boxes_.ExpectMessageBox(win::IDOK).Text(L"网络错误，请重试");
      EXPECT_TRUE(in::ChooseOption(Find(w, L"#sel_flag"), json::value(0)));
      qvview::Pump();
      EXPECT_EQ(Row(w, 300).get_attribute(L"data-TradeFlagID", L""), L"4");
    }
    // Lets requests through again before the window is closed.
    FailWhen("");
  });
  // group_concat would join a second note with a bar, so the single word shows that neither the
  // insert nor the update reached the table.
  EXPECT_EQ(QueryText("select group_concat(LogDetail, '|') from g_trade_log where TradeID = 300 and Type = 1"), "加急");
  EXPECT_EQ(QueryText("select TradeFlagID from g_trade_tradelist where TradeID = 300"), "4");
}

// The order list goes out with company names, source names and futures states in
// list order; the detail export writes the list of the tab shown, as last loaded.
TEST_F(TradeQhOrderWindowTest, ExportsWriteNamedValuesAndTheShownDetailTab) {
  // Order 300 gets values that all have names, while 301 gets values that have none. Its single
  // log entry makes it distinguishable from 300 in the log export.
  db_.Exec(R"(
    insert into g_cfg_logisticlist(LogisticID, LogisticName, ErpLogisticCode, bBlockUp) values (3, '圆通速递', 'YTO', 0);
    update g_trade_tradelist set LogisticID = 3, TradeFrom = 2, OuterTradeStatus = 2 where TradeID = 300;
    update g_trade_tradelist set LogisticID = 77, TradeFrom = 9, OuterTradeStatus = 5 where TradeID = 301;
    insert into g_trade_log(TradeID, OperatorID, LogDetail, Type) values(301, 9, '签出', 0);
  )");
  const std::filesystem::path orders = dir_.path() / "orders.csv", goods = dir_.path() / "goods.csv",
                              log300 = dir_.path() / "log300.csv", log301 = dir_.path() / "log301.csv";
  Open([&](htmlayout::CCoolWindow* w) {
    // No row has been clicked yet, so the list export does not depend on a chosen order.
    ExportTo(w, L"#btn_export", orders);
    ClickRow(w, 300);
    ExportTo(w, L"#btn_export_detail", goods);
    Tab(w, L"tab_log");
    ExportTo(w, L"#btn_export_detail", log300);
    // The log tab stays in front while the order changes, so the next export must hold the log of
    // 301 and nothing of 300.
    ClickRow(w, 301);
    ExportTo(w, L"#btn_export_detail", log301);
  });
  const auto rows = CsvRows(orders);
  EXPECT_EQ(CsvColumn(rows, "订单编号"), (std::vector<std::string>{"Q301", "Q300"}));
  // 77 has no company; 9 is no known source; 5 is no futures state.
  EXPECT_EQ(CsvColumn(rows, "物流公司"), (std::vector<std::string>{"", "圆通速递"}));
  EXPECT_EQ(CsvColumn(rows, "订单来源"), (std::vector<std::string>{"9", "手工新建"}));
  EXPECT_EQ(CsvColumn(rows, "期货订单状态"), (std::vector<std::string>{"", "待发货"}));
  const auto lines = CsvRows(goods);
  EXPECT_EQ(CsvColumn(lines, "货品名称"), (std::vector<std::string>{"羽绒服"}));
  ASSERT_EQ(CsvColumn(lines, "合计").size(), 1u);
  EXPECT_EQ(CsvColumn(lines, "合计")[0].substr(0, 2), "90");
  std::vector<std::string> first = CsvColumn(CsvRows(log300), "事件");
  // Both entries of 300 have the same default LogTime, so their order is not fixed and is made so
  // here. The entry of Type 1 carries the prefix NOTE:, the one of Type 0 does not.
  std::sort(first.begin(), first.end());
  EXPECT_EQ(first, (std::vector<std::string>{"NOTE:加急", "审核"}));
  EXPECT_EQ(CsvColumn(CsvRows(log301), "事件"), (std::vector<std::string>{"签出"}));
}

// A server error while the order list is read for the export shows its text and
// leaves no file.
TEST_F(TradeQhOrderWindowTest, AFailedOrderExportShowsTheErrorAndWritesNoFile) {
  const std::filesystem::path file = dir_.path() / "failed.csv";
  Open([&](htmlayout::CCoolWindow* w) {
    WhenWindowOpens("ExportFieldWindow", [](htmlayout::CCoolWindow* d) { in::Click(Find(d, L"#btn_ok")); });
    boxes_.ExpectFileDialog(win::FileDialogKind::Save, qv::Utf8ToWide(file.string()));
    boxes_.ExpectMessageBox(win::IDOK).Caption(L"雀洛管理系统").Text(L"Table doesn't exist");
    // Set only once the window is open, because the text matches the reading of the order list and
    // would otherwise also hit the first load.
    FailWhen("FROM g_trade_tradelist tl");
    ASSERT_TRUE(in::Click(Find(w, L"#btn_export")));
    qvview::Pump();
    FailWhen("");
  });
  // A file name was chosen in the save dialog, so the missing file shows that the failed read came
  // before any writing.
  EXPECT_FALSE(std::filesystem::exists(file));
}

}  // namespace
}  // namespace qvtest

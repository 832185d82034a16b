// The platform standard template windows over the dti test peer (SQLite): the
// settings a row click shows, matching, block, unblock and delete with its question,
// downloads through the server's platform service, and the sample preview through a
// loopback stand-in of the print component.
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "app/elements/element_helpers.h"
#include "platform/base/textconv.h"
#include "platform/htmlayout/input.h"
#include "printing/print_component/sample_preview.h"
#include "services/print_component/printer_manager.h"
#include "widgets/layouts/column_layout.h"
#include "widgets/page_init/page_rights.h"
#include "tests/orders/request_trail_fixture.h"
#include <soci/soci.h>

#include "db/localconfig/local_config.h"
#include "support/master_sheets.h"
#include "support/test_paths.h"
#include "tests/support/push_test_server.h"
#include "tests/support/ws_test_peer.h"

namespace in = htmlayout::input;
using htmlayout::dom::element;

namespace qvtest {
namespace {

// Runs the platform template windows against an SQLite test server seeded with these tables, and
// checks the rows shown, the values stored and the requests sent. A test opens a window modally
// through Open and works inside it with the row, button and dropdown helpers, scripting each
// message box before the click that raises it. Previews travel over a WebSocket to a local peer
// that plays the print component and answers from a script. The request builder, the sample data
// and the picture path are also tested without a window.
const char* kTemplateTables = R"(
create table g_logistic_printinfo_template(RecID INTEGER PRIMARY KEY, TemplateID INT, bBlockUp INT DEFAULT 0,
  CustomFields VARCHAR(255) DEFAULT '', FieldInterval VARCHAR(255) DEFAULT '', GoodsInterval VARCHAR(255) DEFAULT '',
  LogisticsIDs VARCHAR(255) DEFAULT '', ModifyTime DATETIME, SimpleGoodsDetail VARCHAR(255) DEFAULT '',
  TemplateName VARCHAR(255), Type INT, UserStdTemplateCustomUrl VARCHAR(255) DEFAULT '',
  UserStdTemplateUrl VARCHAR(255) DEFAULT '');
insert into g_logistic_printinfo_template(RecID, TemplateID, TemplateName, Type, LogisticsIDs, SimpleGoodsDetail,
  FieldInterval, GoodsInterval, ModifyTime, UserStdTemplateUrl, UserStdTemplateCustomUrl, CustomFields) values
  (1, 11, '顺丰模板', 1, '2,99,x,1', '["num","bogus","seq"]', ' ', ';', '2026-12-10 09:00:00',
   'https://t.example.com/std.xml', 'https://t.example.com/c".xml', '[{"key_name":"_data.buyer\"x"}]'),
  (2, 12, '中通模板', 1, '', 'not json', '', '', '2026-12-10 09:00:00', '', '', ''),
  (3, 21, '拼多多模板', 2, '', '[]', '', '', '2026-12-10 09:00:00', '', '', ''),
  (4, 22, '拼多多二', 3, '', '[]', '', '', '2026-12-10 09:00:00', '', '', '');
create table g_cfg_shoplist(ShopID INT, ShopName VARCHAR(255), ShopType INT DEFAULT 1, bBlockUp INT DEFAULT 0,
  OrderPos INT DEFAULT 0);
insert into g_cfg_shoplist(ShopID, ShopName) values(1, '一店'), (2, '二店');
insert into g_cfg_logisticlist(LogisticID, LogisticName, bBlockUp) values(1, '顺丰', 0), (2, '中通', 0), (3, '圆通', 1);
)";

// Shared setup for the window tests. The page rights source and the printer ports are process-wide
// settings that point at members of this fixture, so TearDown has to undo both before the members
// go away.
class PlatformTemplateTest : public RequestTrailTest {
 protected:
  // The base comes first because it provides the database the tables go into. The printer manager
  // is reset before the ports are overridden, so that no connection from an earlier test is used,
  // and both component addresses lead to the same peer.
  void SetUp() override {
    RequestTrailTest::SetUp();
    db_.Exec(kTemplateTables);
    LogIn(9);
    sheets_ = std::make_unique<ProgramMasterSheets>();
    SetPageRightsSource(&admin_);
    PrinterManager::ResetForTest();
    PrinterManager::SetPortOverride(PrintComponent::kCainiaoUrl, peer_.port());
    PrinterManager::SetPortOverride(PrintComponent::kPddUrl, peer_.port());
  }
  // Undoes the setup with the base last. Resetting the printer manager drops its connections while
  // the peer still exists.
  void TearDown() override {
    PrinterManager::ResetForTest();
    sheets_.reset();
    SetPageRightsSource(nullptr);
    RequestTrailTest::TearDown();
  }

  // InWindow registers the steps for the named window before the modal run starts; the call
  // returns once that run is over.
  void Open(const char* name, std::function<void(htmlayout::CCoolWindow*)> act) {
    InWindow(name, act);
    RunWindowModalByName(name, nullptr, nullptr, nullptr);
  }
  // Lists the ids in display order. They are TemplateID values such as 11, not the RecID of the
  // table, despite the attribute's name. The selector takes direct child rows only, so a table
  // nested in a cell adds nothing.
  static std::vector<int> Ids(htmlayout::CCoolWindow* w) {
    std::vector<int> out;
    for (const element& row : Find(w, L"#template_list").select_all(L":root > tr[rec_id]"))
      out.push_back(row.get_attribute_int(L"rec_id", 0));
    return out;
  }
  static element Row(htmlayout::CCoolWindow* w, int id) {
    return Find(w, (L"#template_list > tr[rec_id=\"" + std::to_wstring(id) + L"\"]").c_str());
  }
  // Clicks the name cell rather than the row, then pumps so that the handlers have run before the
  // test reads the fields. A failed ASSERT here leaves only this helper; the test goes on.
  static void ClickRow(htmlayout::CCoolWindow* w, int id) {
    ASSERT_TRUE(Row(w, id)) << id;
    in::Click(Row(w, id).find_first(L"[field=TemplateName]"));
    qvview::Pump();
  }
  static void Press(htmlayout::CCoolWindow* w, const wchar_t* selector) {
    EXPECT_TRUE(in::Click(Find(w, selector))) << qv::WideToUtf8(selector);
    qvview::Pump();
  }
  // Reads the text of the closed dropdown, which can differ in order from the ticked options.
  static std::wstring Caption(htmlayout::CCoolWindow* w, const wchar_t* dd) {
    return Find(w, (std::wstring(dd) + L" > caption").c_str()).text();
  }
  // Follows the order of the options in the list, whatever order they were ticked or stored in.
  static std::vector<std::wstring> Ticked(htmlayout::CCoolWindow* w, const wchar_t* dd) {
    std::vector<std::wstring> out;
    for (const element& o : Find(w, dd).select_all(L"option:checked")) out.push_back(o.text());
    return out;
  }
  // Chooses by option value, not by text. The dropdown is clicked only while its popup is closed,
  // so several ticks in a row can use the one that is already open. Earlier ticks stay.
  static void Tick(htmlayout::CCoolWindow* w, const wchar_t* dd, const std::wstring& value) {
    if (!Find(w, (std::wstring(dd) + L" popup").c_str()).get_state(htmlayout::STATE_POPUP)) {
      ASSERT_TRUE(in::Click(Find(w, dd)));
    }
    ASSERT_TRUE(in::Click(Find(w, (std::wstring(dd) + L" option[value=\"" + value + L"\"]").c_str()))) << value;
    qvview::Pump();
  }
  // Joins the four settings with '|' so one comparison covers them all. A NULL in any column would
  // make the whole result NULL; the seeded rows hold empty strings instead.
  std::string Stored(int templateId) {
    return QueryText("select LogisticsIDs || '|' || SimpleGoodsDetail || '|' || FieldInterval || '|' || GoodsInterval "
                     "from g_logistic_printinfo_template where TemplateID=" + std::to_string(templateId));
  }

  WsTestPeer peer_;
  std::unique_ptr<ProgramMasterSheets> sheets_;
  // The administrator: no page element is hidden or disabled.
  struct AdminRights : PageRightsSource {
    std::wstring GetUserGroupIds() override { return L"0"; }
    std::vector<PageRight> GetRestrictedRights(const std::string&) override { return {}; }
    std::vector<PageRight> GetGrantedRights(const std::string&, const std::wstring&) override { return {}; }
  } admin_;
};

TEST_F(PlatformTemplateTest, ARowClickShowsItsSettingsAndSkipsWhatTheListsDoNotHave) {
  Open("CaiNiaoTemplateDownWindow", [&](htmlayout::CCoolWindow* w) {
    // The seed has four templates, two of them with Type 1.
    EXPECT_EQ(Ids(w), (std::vector<int>{11, 12})) << "Type 1 only";
    EXPECT_EQ(Find(w, L"#simple_goods_detail widget").select_all(L"option").size(), 16u);
    ClickRow(w, 11);
    // 99 is no company of the list, "x" reads as 0: neither is ticked or named.
    EXPECT_EQ(Ticked(w, L"#logistics"), (std::vector<std::wstring>{L"顺丰", L"中通"}));
    // The row stores "2,99,x,1", so company 2 is named before company 1, while the tick list above
    // follows the options and starts with company 1.
    EXPECT_EQ(Caption(w, L"#logistics"), L"中通,顺丰") << "in the stored order";
    // The stored list is num, bogus, seq; the unknown name in the middle is dropped and the other
    // two get their display names.
    EXPECT_EQ(Caption(w, L"#simple_goods_detail"), L"数量,序号");
    // A single blank is a real separator and must reach the field untrimmed.
    EXPECT_EQ(GetCtrlText(w, "#filed_interval"), L" ");
    EXPECT_EQ(GetCtrlText(w, "#goods_interval"), L";");

    // Row 11 filled all these fields just before, so this also shows that a click clears what the
    // previous row left.
    ClickRow(w, 12);  // empty companies, goods list that is no JSON
    EXPECT_TRUE(Ticked(w, L"#logistics").empty());
    EXPECT_TRUE(Ticked(w, L"#simple_goods_detail").empty());
    EXPECT_EQ(Caption(w, L"#logistics"), L"");
    EXPECT_EQ(GetCtrlText(w, "#filed_interval"), L"");
  });
}

TEST_F(PlatformTemplateTest, MatchingStoresIntegersAndKeysOnlyWithACompanyTicked) {
  Open("CaiNiaoTemplateDownWindow", [&](htmlayout::CCoolWindow* w) {
    // No row has been clicked yet, and that is refused before the companies are looked at.
    boxes_.ExpectMessageBox(win::IDOK).Text(L"请选择模板!");
    Press(w, L"#btn_matchlogistic");

    ClickRow(w, 12);
    boxes_.ExpectMessageBox(win::IDOK).Text(L"请选择物流！");
    Press(w, L"#btn_matchlogistic");
    // The refused match left the row as seeded, down to its unreadable goods list.
    EXPECT_EQ(Stored(12), "|not json||");

    Tick(w, L"#logistics", L"2");
    in::SetEditValue(Find(w, L"#filed_interval"), L" - ");
    boxes_.ExpectMessageBox(win::IDOK).Text(L"操作成功！");
    Press(w, L"#btn_matchlogistic");
    // The blanks around the dash are kept, and the old text "not json" gives way to an empty list.
    EXPECT_EQ(Stored(12), "2|[]| - |") << "no goods field writes []";

    // Company 2 is still ticked from the step before. Ticking 1 after it stores "1,2", so the ids
    // follow the list and not the clicks.
    Tick(w, L"#logistics", L"1");
    Tick(w, L"#simple_goods_detail", L"15");
    Tick(w, L"#simple_goods_detail", L"3");
    boxes_.ExpectMessageBox(win::IDOK).Text(L"操作成功！");
    Press(w, L"#btn_matchlogistic");
    // The goods fields are stored by name, although they were ticked by the numbers 15 and 3.
    EXPECT_EQ(Stored(12), "1,2|[\"goods_name\",\"brand_id\"]| - |");

    FailWhen("update g_logistic_printinfo_template set logisticsids");
    boxes_.ExpectMessageBox(win::IDOK).Text(L"物流匹配失败！");
    Press(w, L"#btn_matchlogistic");
  });
}

TEST_F(PlatformTemplateTest, BlockUnblockAndDeleteActOnTheFirstCheckedRow) {
  Open("CaiNiaoTemplateDownWindow", [&](htmlayout::CCoolWindow* w) {
    // With no row selected, each of the three buttons asks for one and goes no further.
    for (const wchar_t* b : {L"#btn_blockup", L"#btn_cancel_blockup", L"#btn_delete"}) {
      boxes_.ExpectMessageBox(win::IDOK).Text(L"请选择模板!");
      Press(w, b);
    }
    ClickRow(w, 11);
    Press(w, L"#btn_blockup");
    EXPECT_EQ(QueryText("select bBlockUp from g_logistic_printinfo_template where TemplateID=11"), "1");
    EXPECT_EQ(Row(w, 11).find_first(L"[field=bBlockUp]").text(), L"是") << "the list is read again";
    // The list was rebuilt after the block, so the row has to be selected again before the next
    // action.
    ClickRow(w, 11);
    Press(w, L"#btn_cancel_blockup");
    EXPECT_EQ(QueryText("select bBlockUp from g_logistic_printinfo_template where TemplateID=11"), "0");

    ClickRow(w, 11);
    // Answering No must leave the row in the table; the same question answered Yes further down
    // removes it.
    boxes_.ExpectMessageBox(win::IDNO).Text(L"确定删除该模板？");
    Press(w, L"#btn_delete");
    EXPECT_EQ(QueryText("select count(*) from g_logistic_printinfo_template where TemplateID=11"), "1");
    ClickRow(w, 11);
    boxes_.ExpectMessageBox(win::IDYES).Text(L"确定删除该模板？");
    Press(w, L"#btn_delete");
    EXPECT_EQ(QueryText("select count(*) from g_logistic_printinfo_template where TemplateID=11"), "0");
    EXPECT_EQ(Ids(w), (std::vector<int>{12}));

    ClickRow(w, 12);
    // Makes the block statement fail, which has to end in a message of its own rather than the
    // silent success seen above.
    FailWhen("set bblockup=1");
    boxes_.ExpectMessageBox(win::IDOK).Text(L"模板停用失败！");
    Press(w, L"#btn_blockup");
  });
}

TEST_F(PlatformTemplateTest, DownloadsNeedAShopAndInThePddWindowARow) {
  // SQLite has no stored procedures, so the call is swapped for a select that returns the Flag and
  // Msg columns. Its four placeholders take the four bound values, which keeps the parameter count
  // right, and Flag 0 means success.
  RewriteWhen("sys_ext_cmd", "SELECT 0 AS Flag, '' AS Msg WHERE ? IS NOT NULL AND ? IS NOT NULL AND ? IS NOT NULL "
                             "AND ? IS NOT NULL");
  // Without any shop to choose.
  db_.Exec("create table shops_kept as select * from g_cfg_shoplist; delete from g_cfg_shoplist;");
  for (const char* name : {"CaiNiaoTemplateDownWindow", "PddTemplateWindow"})
    Open(name, [&](htmlayout::CCoolWindow* w) {
      // A row is selected in both windows, so the missing shop is the only thing left to refuse.
      ClickRow(w, Ids(w).at(0));
      std::size_t at = RequestCount();
      boxes_.ExpectMessageBox(win::IDOK).Text(L"请选择店铺！");
      Press(w, L"#btn_download");
      EXPECT_EQ(SentSince(at, "sys_ext_cmd"), 0u);
    });
  // Brings the shops back from the copy for the remaining steps.
  db_.Exec("insert into g_cfg_shoplist select * from shops_kept;");
  ClearUserCaches();  // the shop list's cached rows
  Open("CaiNiaoTemplateDownWindow", [&](htmlayout::CCoolWindow* w) {
    ASSERT_TRUE(in::ChooseOption(Find(w, L"#shoplist"), json::value(2)));
    std::size_t at = RequestCount();
    boxes_.ExpectMessageBox(win::IDOK).Text(L"下载成功！");
    Press(w, L"#btn_download");
    // The third value is the chosen shop. No row was clicked in this window, and the download went
    // out all the same.
    EXPECT_EQ(Values(LastSince(at, "sys_ext_cmd")),
              (std::vector<std::string>{"=logistics", "=download_top_logistics_template", "=2", "=1"}));
    EXPECT_GE(SentSince(at, "FROM g_logistic_printinfo_template WHERE Type=1"), 1u) << "the list is read again";

    // A Flag other than 0 is a failure, and the server's Msg is shown as it stands.
    RewriteWhen("sys_ext_cmd", "SELECT 1 AS Flag, '店铺未授权' AS Msg WHERE ? IS NOT NULL AND ? IS NOT NULL "
                               "AND ? IS NOT NULL AND ? IS NOT NULL");
    boxes_.ExpectMessageBox(win::IDOK).Text(L"店铺未授权");
    Press(w, L"#btn_download");
  });
  // Puts the successful answer back; otherwise the next window would get the refusal as well.
  RewriteWhen("sys_ext_cmd", "SELECT 0 AS Flag, '' AS Msg WHERE ? IS NOT NULL AND ? IS NOT NULL AND ? IS NOT NULL "
                             "AND ? IS NOT NULL");
  Open("PddTemplateWindow", [&](htmlayout::CCoolWindow* w) {
    EXPECT_EQ(Ids(w), (std::vector<int>{21, 22}));
    ASSERT_TRUE(in::ChooseOption(Find(w, L"#shoplist"), json::value(1)));
    std::size_t at = RequestCount();
    // The shop is chosen this time, so the refusal comes from the missing row, and again no
    // request leaves.
    boxes_.ExpectMessageBox(win::IDOK).Text(L"请选择要下载的物流对应的模板!");
    Press(w, L"#btn_download");
    EXPECT_EQ(SentSince(at, "sys_ext_cmd"), 0u);
    ClickRow(w, 22);
    boxes_.ExpectMessageBox(win::IDOK).Text(L"下载成功！");
    Press(w, L"#btn_download");
    EXPECT_EQ(Values(LastSince(at, "sys_ext_cmd")),
              (std::vector<std::string>{"=logistics", "=download_pdd_logistics_template", "=1", "=4"}));
  });
}

// ---- Sample preview ----

std::string CustomDataText(PlatformTemplatePreview::Platform p, const std::wstring& fields) {
  return PlatformTemplatePreview::CustomData(p, fields).to_utf8(json::CVT_JSON_LITERAL);
}

TEST(PlatformTemplatePreviewTest, CustomDataNamesEveryFieldOnce) {
  using P = PlatformTemplatePreview::Platform;
  // A null pdd means both platforms give the same text; they differ only when no field is found,
  // where the second one still carries an empty userdata. The "_data." prefix is cut off. Names
  // under goods.detail[i] are gathered into one sample item and come after the plain fields, even
  // when listed first, as in "both". Repeated names, an empty rest and keys that are not strings
  // are dropped.
  const struct {
    const char* name;
    const wchar_t* fields;
    const char* cainiao;
    const char* pdd;
  } cases[] = {
      {"none", L"", "{}", "{\"userdata\":\"\"}"},
      {"not json", L"[{", "{}", "{\"userdata\":\"\"}"},
      {"order only", LR"([{"key_name":"_data.buyer_remark"},{"key_name":"_data.seller_memo"}])",
       "{\"buyer_remark\":\"XXXXXX\",\"seller_memo\":\"XXXXXX\"}", nullptr},
      {"goods only", LR"([{"key_name":"_data.goods.detail[i].goods_name"},{"key_name":"_data.goods.detail[i].num"}])",
       "{\"goods\":{\"detail\":[{\"goods_name\":\"xxxx\",\"num\":\"xxxx\"}]}}", nullptr},
      {"both", LR"([{"key_name":"_data.goods.detail[i].num"},{"key_name":"_data.memo"}])",
       "{\"memo\":\"XXXXXX\",\"goods\":{\"detail\":[{\"num\":\"xxxx\"}]}}", nullptr},
      {"duplicates and short names",
       LR"([{"key_name":"_data.a"},{"key_name":"_data.a"},{"key_name":"_data."},{"key_name":3},{"x":1}])",
       "{\"a\":\"XXXXXX\"}", nullptr},
      {"quotes stay values", LR"([{"key_name":"_data.a\"},\"b\":{\""}])", "{\"a\\\"},\\\"b\\\":{\\\"\":\"XXXXXX\"}",
       nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(CustomDataText(P::kCainiao, c.fields), c.cainiao);
    EXPECT_EQ(CustomDataText(P::kPdd, c.fields), c.pdd ? c.pdd : c.cainiao);
  }
}

TEST(PlatformTemplatePreviewTest, TheTaskCarriesAddressesAsValues) {
  using P = PlatformTemplatePreview::Platform;
  // The quote in this address would end the string and add a second printer key if the request
  // were pasted together as text.
  const std::wstring hostile = L"https://t.example.com/a\",\"printer\":\"x";
  // The window handle is just a number here; no window is needed to build the request.
  const json::value task = PlatformTemplatePreview::BuildSamplePreviewRequest(
      P::kPdd, reinterpret_cast<win::HWND>(std::uintptr_t{131072}), "TK2026121909050701", hostile, L"c", L"");
  bool ok = false;
  // Writes the request out and parses it again, so the checks see what a receiver would see. The
  // printer must still be empty and the address must come back whole.
  const json::value back = json::value::parse_json(task.to_utf8(json::CVT_JSON_LITERAL), &ok);
  ASSERT_TRUE(ok);
  const json::value inner = back.get_item("task");
  EXPECT_EQ(inner.get_item("printer").get_chars(), L"");
  EXPECT_TRUE(inner.get_item("preview").get(false));
  EXPECT_EQ(inner.get_item("previewType").get_chars(), L"image");
  EXPECT_TRUE(inner.get_item("notifyType").is_undefined());
  // The standard template is the first content and the custom one the second. In this platform's
  // request the first address sits under data, the second directly in its content.
  const json::value contents = inner.get_item("documents").get_item(0).get_item("contents");
  EXPECT_EQ(contents.get_item(0).get_item("data").get_item("templateURL").get_chars(), hostile);
  EXPECT_EQ(contents.get_item(1).get_item("templateURL").get_chars(), L"c");
}

TEST(PlatformTemplatePreviewTest, ThePddPictureStaysInsideItsFolder) {
  TempDir dir;
  // The trailing slash matters: the expected paths are made by appending the file name to this
  // string.
  const std::string folder = (dir.path() / "HttpRoot").string() + "/";
  std::filesystem::create_directories(folder);
  std::filesystem::create_directories(dir.path() / "outside");
  // A link inside the folder that leads out of it; asking for it by name must be refused.
  std::filesystem::create_symlink(dir.path() / "outside", dir.path() / "HttpRoot" / "link");
  const std::wstring f = qv::Utf8ToWide(folder);
  // Only the part after the last slash or backslash counts, so "..\\..\\x" gives x inside the
  // folder. Nothing is returned when that part is empty, a dot or two dots, or when it names the
  // link.
  const struct {
    const wchar_t* url;
    const char* file;  // inside the folder, or null for refused
  } cases[] = {
      {L"http://127.0.0.1:5000/preview/c.png", "c.png"},
      {L"c.png", "c.png"},
      {L"..\\..\\x", "x"},
      {L"a\\b.png", "b.png"},
      {L"a/..", nullptr},
      {L"http://h/.", nullptr},
      {L"http://h/", nullptr},
      {L"", nullptr},
      {L"http://h/link", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(qv::WideToUtf8(c.url));
    const std::wstring got = PlatformTemplatePreview::PddPreviewLocalFile(f, c.url);
    EXPECT_EQ(qv::WideToUtf8(got), c.file ? folder + c.file : "");
  }
  // Without a configured folder there is no local file, even for a good name.
  EXPECT_TRUE(PlatformTemplatePreview::PddPreviewLocalFile(L"", L"c.png").empty());
}

TEST_F(PlatformTemplateTest, ADoubleClickSendsTheSamplePreviewAndShowsTheReplysPictures) {
  // Each frame gets two replies that repeat its requestID: a success with three pictures, then a
  // failure with a message.
  peer_.SetScript([](const std::string& frame) {
    const json::value task = json::value::parse_json(frame);
    json::value reply = json::value::make_map();
    reply.set_item("requestID", task.get_item("requestID"));
    reply.set_item("status", json::value("success"));
    json::value images = json::value::make_array();
    images.append(json::value("https://cdn.example.com/p1.png"));
    // A picture address that is not a web address; it must not reach the page.
    images.append(json::value("file:///etc/passwd"));
    images.append(json::value("http://cdn.example.com/p2.png"));
    reply.set_item("previewImage", images);
    json::value failed = json::value::make_map();
    failed.set_item("requestID", task.get_item("requestID"));
    failed.set_item("status", json::value("failed"));
    failed.set_item("msg", json::value("模板不存在"));
    return std::vector<std::string>{reply.to_utf8(json::CVT_JSON_LITERAL), failed.to_utf8(json::CVT_JSON_LITERAL)};
  });
  Open("CaiNiaoTemplateDownWindow", [&](htmlayout::CCoolWindow* w) {
    ClickRow(w, 11);
    boxes_.ExpectMessageBox(win::IDOK).Text(L"模板不存在");
    in::DoubleClick(Row(w, 11).find_first(L"[field=TemplateName]"));
    qvview::Pump();
    ASSERT_TRUE(peer_.WaitForFrames(0, 1));
    // The failure is the second reply, so once its box has been answered the pictures of the first
    // have been handled as well.
    ASSERT_TRUE(PumpUntil([&] { return boxes_.PendingSteps() == 0; }));
    std::vector<std::wstring> shown;
    for (const element& p : Find(w, L"#pic").select_all(L"picture.bill_pic")) shown.push_back(p.get_attribute(L"address", L""));
    EXPECT_EQ(shown, (std::vector<std::wstring>{L"https://cdn.example.com/p1.png", L"http://cdn.example.com/p2.png"}));

    const json::value sent = json::value::parse_json(peer_.Frames(0)[0]);
    const json::value contents = sent.get_item("task").get_item("documents").get_item(0).get_item("contents");
    EXPECT_EQ(contents.get_item(0).get_item("templateURL").get_chars(), L"https://t.example.com/std.xml");
    // The quote in the stored custom address arrives as part of the value.
    EXPECT_EQ(contents.get_item(1).get_item("templateURL").get_chars(), L"https://t.example.com/c\".xml");
    // The stored field is _data.buyer"x; without its prefix it becomes the key buyer"x, escaped in
    // the JSON text.
    EXPECT_EQ(contents.get_item(1).get_item("data").to_string(json::CVT_JSON_LITERAL), L"{\"buyer\\\"x\":\"XXXXXX\"}");

    // A template that cannot be read sends nothing and leaves the pictures.
    FailWhen("select userStdTemplateUrl");
    boxes_.ExpectMessageBox(win::IDOK).Text(L"模板获取失败！");
    in::DoubleClick(Row(w, 11).find_first(L"[field=TemplateName]"));
    qvview::Pump();
    // Two pictures and one frame, as before: the failed read stopped the preview ahead of both the
    // page and the connection.
    EXPECT_EQ(Find(w, L"#pic").select_all(L"picture").size(), 2u);
    EXPECT_EQ(peer_.Frames(0).size(), 1u);
  });
}

TEST_F(PlatformTemplateTest, APreviewWithoutTheComponentSaysSo) {
  // Takes a port the system has just handed out. The peer is gone at the end of the block, so
  // nothing listens there when the window tries to connect.
  int freePort = 0;
  {
    WsTestPeer gone;
    freePort = gone.port();
  }
  // Replaces the port set in SetUp for this component; the other one still leads to the live peer.
  PrinterManager::SetPortOverride(PrintComponent::kPddUrl, freePort);
  Open("PddTemplateWindow", [&](htmlayout::CCoolWindow* w) {
    ClickRow(w, 21);
    boxes_.ExpectMessageBox(win::IDOK).Text(L"无法与拼多多打印组件连接，请检查拼多多打印组件是否开启！");
    in::DoubleClick(Row(w, 21).find_first(L"[field=TemplateName]"));
    qvview::Pump();
  });
}

TEST_F(PlatformTemplateTest, ThePddPreviewShowsTheNotifiedPictureFromItsFolderAndTheAddress) {
  TempDir dir;
  // The preview folder is a setting in the local config, so this test opens a database of its own
  // in the temporary folder.
  OpenLocalConfigDb("sqlite3://db=" + (dir.path() / "config.qvx").string());
  const std::string folder = (dir.path() / "HttpRoot").string() + "/";
  std::filesystem::create_directories(folder);
  {
    // soci::use binds to the variables themselves, so they must stay alive until the statement has
    // run.
    std::string k = PlatformTemplatePreview::kPddPreviewFolderKey, v = folder;
    LocalConfigSession() << "insert or replace into config(key, value) values(?, ?)", soci::use(k), soci::use(v);
  }
  peer_.SetScript([](const std::string& frame) {
    const json::value task = json::value::parse_json(frame);
    // Builds one reply to the received task. printStatus is an array, here with a single entry
    // that holds the status and message.
    auto reply = [&](const char* cmd, const char* url, const char* status, const char* msg) {
      json::value r = json::value::make_map();
      r.set_item("requestID", task.get_item("requestID"));
      r.set_item("cmd", json::value(cmd));
      r.set_item("previewURL", json::value(url));
      json::value st = json::value::make_map();
      st.set_item("status", json::value(status));
      st.set_item("msg", json::value(msg));
      json::value all = json::value::make_array();
      all.append(st);
      r.set_item("printStatus", all);
      return r.to_utf8(json::CVT_JSON_LITERAL);
    };
    // Four replies in order: one with another cmd, whose picture is not shown, a notification with
    // a usable file name, one whose last segment is "..", and a failure that raises the box.
    return std::vector<std::string>{reply("print", "http://127.0.0.1:5000/a.png", "success", ""),
                                    reply("PrintResultNotify", "http://127.0.0.1:5000/p/..\\..\\c.png", "success", ""),
                                    reply("PrintResultNotify", "http://127.0.0.1:5000/p/..", "success", ""),
                                    reply("PrintResultNotify", "", "failed", "打印机脱机")};
  });
  Open("PddTemplateWindow", [&](htmlayout::CCoolWindow* w) {
    ClickRow(w, 21);
    boxes_.ExpectMessageBox(win::IDOK).Text(L"打印机脱机");
    in::DoubleClick(Row(w, 21).find_first(L"[field=TemplateName]"));
    qvview::Pump();
    ASSERT_TRUE(peer_.WaitForFrames(0, 1));
    // The failure comes last, so the box being answered means the three replies before it have
    // been processed.
    ASSERT_TRUE(PumpUntil([&] { return boxes_.PendingSteps() == 0; }));
    std::vector<std::string> shown;
    for (const element& p : Find(w, L"#pic").select_all(L"picture.bill_pic"))
      shown.push_back(qv::WideToUtf8(p.get_attribute(L"address", L"")));
    // Only the notification is shown; "..", the last segment of the third, names no file.
    EXPECT_EQ(shown, (std::vector<std::string>{folder + "c.png", "http://127.0.0.1:5000/p/..\\..\\c.png",
                                               "http://127.0.0.1:5000/p/.."}));
    const json::value sent = json::value::parse_json(peer_.Frames(0)[0]);
    EXPECT_EQ(sent.get_item("task").get_item("previewType").get_chars(), L"image");
    EXPECT_TRUE(sent.get_item("task").get_item("notifyType").is_undefined());
  });
  // Closed while the temporary folder still exists; dir is removed only when the test returns.
  CloseLocalConfigDb();
}

}  // namespace
}  // namespace qvtest

// The waybill template designer on its real page over the peer's SQLite tables: drops
// from the palette, keys and the style toolbar, static texts edited in place, the
// goods-field order, saving and reopening, the add-on page, verification, reset from the
// dictionary, background pictures and .wlt files on disk.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/common/error_list.h"
#include "app/core/thread_timers.h"
#include "app/elements/element_helpers.h"
#include "db/localconfig/local_config.h"
#include "platform/base/textconv.h"
#include "platform/htmlayout/input.h"
#include "platform/win/clock.h"
#include "platform/win/headless.h"
#include "printing/waybill_template/list_design_window.h"
#include "services/waybill_template/waybill_template_design.h"
#include "support/test_paths.h"
#include "tests/printing/template_fixture.h"

namespace qvtest {
namespace {

namespace in = htmlayout::input;
namespace fs = std::filesystem;
using htmlayout::CCoolWindow;
using htmlayout::dom::element;

// The layout most tests load, kept as one exact text because several tests compare the stored row
// with it byte for byte. Its three sprites are a bold SndTo text, a barcode turned by 270 and a
// StaticText, in that order. The goods_fields value 3 has bits 0 and 1 set, which checks the first
// two of the eleven names, SpecName and GoodsName.
constexpr const char* kLayout =
    R"({"width":400,"height":250,"page_width":"100","page_height":"180","goods_fields":3,"GFieldsStr":)"
    R"("SpecName,GoodsName,PlatGoodsName,PlatSpecName,GoodsNO,SpecBarcode,Barcode,PositionsName,SellCount,)"
    R"(SpecCode,GoodsName2","sprites":[{"left":0.1,"top":0.2,"width":0.3,"height":0.08,"xoff":0.005,)"
    R"("yoff":0.008,"font-family":"","desc":"收件人姓名","field":"SndTo","indent":0.0,"indenty":0.0,)"
    R"("size":"12pt","bold":true},{"left":0.5,"top":0.5,"width":0.25,"height":0.2,"xoff":0.005,)"
    R"("yoff":0.008,"font-family":"黑体","desc":"快递单号条码","field":"PostIDCodeZT","barcode":1,"range":270,)"
    R"("indent":0.0,"indenty":0.0},{"left":0.05,"top":0.8,"width":0.2,"height":0.08,"xoff":0.005,)"
    R"("yoff":0.008,"font-family":"","desc":"易碎 addinfo","field":"StaticText","indent":0.0,"indenty":0.0}],)"
    R"("separate_word":"/","spec_separate_word":"","usetradegoodsremark":1})";

// Fixture that opens the designer on the company row with LogisticID 3. A test queues its expected
// dialogs, drives the page inside the callback given to Run, and afterwards reads the result from
// the tables, the log or the map it passed in. An ASSERT inside that callback only leaves the
// callback, so the checks after Run still execute.
class ListDesignTest : public PrintCentreTest {
 protected:
  // Holds the address of clock_, so clock_ has to be declared before scoped_. Members are
  // destroyed in reverse order, which ends the scope before the clock goes.
  ListDesignTest() : scoped_(&clock_) {}
  // The base set-up comes first because the statements below already use db_. The layout is
  // written before the login, and so before a test can open a window.
  void SetUp() override {
    PrintCentreTest::SetUp();
    InitThreadTimers();
    // The local configuration lives in this test's temporary folder, so no test sees settings left
    // by another.
    OpenLocalConfigDb("sqlite3://db=" + (dir_.path() / "config.qvx").string());
    // Adds the two company columns that the reset test fills, and attaches an in-memory database
    // under the name quorv_dict so that statements naming that schema find its tables. Both
    // dictionary tables start empty; a test that needs a template there inserts it.
    db_.Exec(R"(
      alter table g_cfg_logisticlist add column ErpLogisticCode VARCHAR(255) DEFAULT '';
      alter table g_cfg_logisticlist add column CustomerPwd VARCHAR(255) DEFAULT '';
      attach database ':memory:' as quorv_dict;
      create table quorv_dict.g_cfg_logisticlist(LogisticID INTEGER PRIMARY KEY, BillData TEXT);
      create table quorv_dict.g_cfg_toplogistic(BillData TEXT, CustomerPwd VARCHAR(255), ErpLogisticCode VARCHAR(255));
    )");
    // Gives the template insert a form SQLite accepts. When a row with the TemplateID is already
    // there, the conflict clause changes only its BillData and leaves the other columns, such as
    // the picture name, as they are.
    RewriteWhen(" INSERT INTO g_cfg_logistictemplate (BillData",
                "insert into g_cfg_logistictemplate(BillData,LogisticID,TemplateID) values(:BillData,:LogisticID,"
                ":TemplateID) on conflict(TemplateID) do update set BillData=excluded.BillData");
    SetLayout(kLayout);
    LogIn(5);
  }
  // Undoes the set-up in reverse: the local configuration, the thread timers, then the base
  // fixture.
  void TearDown() override {
    CloseLocalConfigDb();
    ReleaseThreadTimers();
    PrintCentreTest::TearDown();
  }

  // Puts a layout straight into the company row, past the designer. Quotes are doubled for the SQL
  // literal, so a'b is sent as a''b. This is an update, so the row for LogisticID 3 has to exist
  // already; without it nothing would be stored and no error raised.
  void SetLayout(const std::string& text) {
    std::string q;
    for (char c : text) q += c == '\'' ? std::string("''") : std::string(1, c);
    db_.Exec("update g_cfg_logisticlist set BillData='" + q + "' where LogisticID=3");
  }
  std::string Stored() { return QueryText("select BillData from g_cfg_logisticlist where LogisticID=3"); }
  // The row with the highest RecID is the newest entry, so this has to be read before another
  // logged action follows.
  std::string LastLog() { return QueryText("select Events from g_sys_systemlog order by RecID desc limit 1"); }
  // Parameters for designing the company's own layout. With is_default 1 a save goes to the row in
  // g_cfg_logisticlist; the named-template test passes 0 and a template_id and ends up in
  // g_cfg_logistictemplate. The designer also writes to this map, for instance bill_style, so the
  // caller keeps it alive until Run returns.
  static json::value Own() {
    json::value m = json::value::make_map();
    m.set_item("logistic_id", json::value(3));
    m.set_item("bill_style", json::value(L"sf.jpg"));
    m.set_item("is_default", json::value(1));
    return m;
  }
  static element El(CCoolWindow* w, const std::wstring& sel) { return w->root().find_first(sel); }
  // Finds a palette entry through the field of its inner paragraph and returns the enclosing
  // .sprite, which is the element that gets dragged. An unknown field gives an empty element, so
  // callers can test the result.
  static element Entry(CCoolWindow* w, const wchar_t* field) {
    element p = El(w, std::wstring(L"#tools .sprite > p[field=") + field + L"]");
    return p ? p.parent() : element();
  }
  // Takes only direct children of the panel, in document order. For kLayout index 0 is SndTo, 1
  // the barcode and 2 the static text. The query runs anew on each call, so an added or deleted
  // sprite shows up at once.
  static std::vector<element> Sprites(CCoolWindow* w) { return El(w, L"#panel").select_all(L":root > .sprite"); }
  // The fake clock moves only when told to, so work bound to a timer does not happen by itself.
  // Advancing first and pumping afterwards lets timers that came due run before the test reads the
  // page.
  void Tick() {
    clock_.Advance(20);
    win::PumpUntilIdle();
  }
  // Plays a whole drag from the entry's centre to a point in document coordinates. The short move
  // by 6 pixels comes before the long one, so the gesture has left its starting point before it
  // reaches the target. The sprite hangs by the grabbed centre, so its corner does not land on the
  // end point itself.
  static void Drop(const element& entry, htmlayout::Point end) {
    htmlayout::Document& doc = *entry.document();
    const htmlayout::Point start = entry.get_location().center();
    in::MouseDown(doc, start);
    in::MouseMove(doc, {start.x + 6, start.y + 6});
    in::MouseMove(doc, end);
    in::MouseUp(doc, end);
  }
  // The error list stays open on its own and would be taken for the designer.
  static void CloseListsOver(CCoolWindow* designer) {
    win::PumpUntilIdle();
    // The first open window is asked for again after each destroy and pump, since closing one can
    // change which is in front. The loop ends at the designer, which must survive for the rest of
    // the callback, or when no window is left.
    while (CCoolWindow* open = FirstOpenWindow()) {
      if (open == designer) break;
      win::DestroyWindow(open->hwnd());
      win::PumpUntilIdle();
    }
  }
  // Queues the next expected message box with its exact text and the button to answer with. It has
  // to be called before the click that opens the box.
  void Box(const std::wstring& text, int answer = win::IDOK) {
    boxes_.ExpectMessageBox(answer).Text(text);
  }

  win::FakeClock clock_;
  win::ScopedClock scoped_;
  TempDir dir_;
};

TEST_F(ListDesignTest, PaletteDropKeysAndStyleToolbar) {
  json::value m = Own();
  std::wstring left, top, expectLeft, expectTop, text, sizeAfterTick, spriteSize, movedLeft;
  // Nine is a count neither check accepts, so a callback that stops early cannot pass by leaving
  // these untouched.
  size_t afterDelete = 9, boldSprites = 9;
  Run("listdesign", &m, [&](CCoolWindow* w) {
    ASSERT_TRUE(w);
    const size_t before = Sprites(w).size();
    // The ids from before the drop are remembered so that the new sprite can be recognised as the
    // one whose id is not among them, without assuming where in the panel it is inserted.
    std::vector<unsigned> old;
    for (const element& s : Sprites(w)) old.push_back(s.uid());
    element entry = Entry(w, L"SndTo");
    ASSERT_TRUE(entry);
    const htmlayout::Rect er = entry.get_box(htmlayout::BORDER_BOX, htmlayout::DOCUMENT_COORDS);
    const htmlayout::Point start = entry.get_location().center();
    // Distance from the entry's corner to the point where the mouse takes hold. The drop keeps
    // this distance, so the expected position has to subtract it.
    const htmlayout::Point grab{start.x - er.left, start.y - er.top};
    const htmlayout::Rect pr = El(w, L"#panel").get_box(htmlayout::BORDER_BOX, htmlayout::DOCUMENT_COORDS);
    const htmlayout::Point end{pr.left + 120, pr.top + 90};
    Drop(entry, end);
    ASSERT_EQ(Sprites(w).size(), before + 1);
    element sp;
    for (const element& s : Sprites(w))
      if (std::find(old.begin(), old.end(), s.uid()) == old.end()) sp = s;
    ASSERT_TRUE(sp);
    left = sp.get_declared_style(L"left");
    top = sp.get_declared_style(L"top");
    // The dropped sprite's corner is the mouse position less the grab distance and the panel's own
    // corner, with a fixed shift of 3 across and 5 down. With a grab 40 pixels into the entry, the
    // drop at 120 gives 120 - 40 - 3 = 77px.
    expectLeft = std::to_wstring(end.x - grab.x - pr.left - 3) + L"px";
    expectTop = std::to_wstring(end.y - grab.y - pr.top - 5) + L"px";
    text = sp.find_first(L":root > p").text();
    // the focused sprite moves by a pixel with the arrow keys
    in::Key(*sp.document(), htmlayout::VK_RIGHT);
    movedLeft = sp.get_declared_style(L"left");
    // The option value is written pt12 while the style it sets on the sprite reads 12pt, so the
    // two checks below expect different spellings of the same choice.
    in::ChooseOption(El(w, L"#sel_font_size"), json::value(L"pt12"));
    // The control is read only after the timers have run, so a toolbar refresh that put back an
    // older size would be noticed.
    Tick();
    sizeAfterTick = GetCtrlText(w, "#sel_font_size");
    spriteSize = sp.get_declared_style(L"font-size");
    // Delete takes away the current sprite, which is the one just dropped, and leaves no sprite
    // current for the bold button that follows.
    in::Key(*sp.document(), htmlayout::VK_DELETE);
    afterDelete = Sprites(w).size();
    in::Click(El(w, L"#btn_bold"));
    Tick();
    boldSprites = 0;
    for (const element& s : Sprites(w))
      if (!s.get_declared_style(L"font-weight").empty() && s.find_first(L":root > p[field=SndTo]")) ++boldSprites;
  });
  EXPECT_EQ(left, expectLeft);
  EXPECT_EQ(top, expectTop);
  EXPECT_EQ(text, L"收件人姓名");
  EXPECT_NE(movedLeft, left);
  EXPECT_EQ(sizeAfterTick, L"pt12");
  EXPECT_EQ(spriteSize, L"12pt");
  EXPECT_EQ(afterDelete, 3u);  // the three loaded ones stay
  // the bold button found no current sprite: the loaded SndTo is bold from its template,
  // nothing else became bold
  EXPECT_EQ(boldSprites, 1u);
  EXPECT_EQ(Stored(), kLayout);  // nothing saved
}

TEST_F(ListDesignTest, SavedLayoutComesBackWithinAPixel) {
  json::value m = Own();
  int result = Run("listdesign", &m, [&](CCoolWindow* w) {
    ASSERT_EQ(Sprites(w).size(), 3u);
    // the vertical barcode loses its rotation, the 12pt text goes back to 10.5pt
    element zt = Sprites(w)[1];
    // The toolbar works on the current sprite, so each sprite needs the focus before a choice is
    // made for it. Without the second set_focus the font size would go to the barcode.
    zt.set_focus();
    in::ChooseOption(El(w, L"#qvx_settingrange"), json::value(L"0"));
    element snd = Sprites(w)[0];
    snd.set_focus();
    in::ChooseOption(El(w, L"#sel_font_size"), json::value(L"pt10.5"));
    Tick();
    in::Click(El(w, L"#btn_save"));
  });
  // A save that goes through closes the designer with result 1.
  EXPECT_EQ(result, 1);
  const auto before = ReadWaybillTemplate(qv::Utf8ToWide(kLayout));
  const auto after = ReadWaybillTemplate(qv::Utf8ToWide(Stored()));
  ASSERT_TRUE(before && after) << Stored();
  ASSERT_EQ(after->sprites.size(), 3u) << Stored();
  for (size_t i = 0; i < 3; ++i) {
    const WaybillSprite &a = before->sprites[i], &b = after->sprites[i];
    // Positions are stored as fractions of the picture but placed in whole pixels, so both sides
    // are turned back into pixels before comparing. The barcode's 0.5 of 400 is pixel 200, and the
    // saved value may land on 199, 200 or 201. The saved side uses its own width and height as the
    // base.
    EXPECT_NEAR(std::trunc(a.left * 400), std::trunc(b.left * after->width), 1.0) << i;
    EXPECT_NEAR(std::trunc(a.top * 250), std::trunc(b.top * after->height), 1.0) << i;
    // The offset is taken off the width on both sides, each truncated by itself. For the barcode
    // that is 0.25 * 400 = 100 less 0.005 * 400 = 2, giving 98 pixels.
    EXPECT_NEAR(std::trunc(a.width * 400) - std::trunc(a.xoff * 400),
                std::trunc(b.width * after->width) - std::trunc(b.xoff * after->width), 1.0)
        << i;
    EXPECT_EQ(a.field, b.field);
    EXPECT_EQ(a.desc, b.desc);
    EXPECT_EQ(a.fontFamily, b.fontFamily);
  }
  EXPECT_EQ(after->sprites[1].range, 270);
  EXPECT_TRUE(after->sprites[1].barcode);
  // Choosing 10.5pt is stored as an empty size, not as a number, while the bold flag of the same
  // sprite is kept.
  EXPECT_EQ(after->sprites[0].size, L"");
  EXPECT_TRUE(after->sprites[0].bold);
  EXPECT_EQ(after->pageWidth, L"100");
  EXPECT_EQ(after->separateWord, L"/");
  EXPECT_EQ(after->useTradeGoodsRemark, 1);
  // eleven names come back as thirteen, the checked ones by their place
  EXPECT_EQ(after->gFieldsStr,
            L"SpecName,GoodsName,PlatGoodsName,PlatSpecName,GoodsNO,SpecBarcode,Barcode,PositionsName,SellCount,"
            L"SpecCode,GoodsName2,SellPrice,SellTotal");
  // Still bits 0 and 1: the two names missing from the loaded list were added at its end, so
  // SpecName and GoodsName kept their places and their checks.
  EXPECT_EQ(after->goodsFields, 3);
  EXPECT_FALSE(after->addInfo);  // a text holding "addinfo" is no add-on page
  EXPECT_EQ(QueryText("select billStyle from g_cfg_logisticlist where LogisticID=3"), "sf.jpg");
  // rfind with position 0 can match only at the start, so this tests a prefix and leaves the rest
  // of the log entry open.
  EXPECT_EQ(LastLog().rfind("保存物流单模板：logi:3;goods_fields:3;", 0), 0u) << LastLog();
  EXPECT_EQ(m.get_item("bill_style").to_string(), L"sf.jpg");

  // saved again unchanged, the text stays the same
  const std::string first = Stored();
  // The first save may shift a value by a pixel, but a second one without any change has to give
  // the same bytes. Rounding that crept further with each save would show up here.
  json::value again = Own();
  Run("listdesign", &again, [&](CCoolWindow* w) { in::Click(El(w, L"#btn_save")); });
  EXPECT_EQ(Stored(), first);
}

// Two sprites lie above the page, at -0.2 * 250 = -50 and -75 pixels, yet each click on save
// brings a single question for both. The third starts inside and reaches 0.9 + 0.3 = 1.2 of the
// width, pixel 480 of 400, which is not a reason to ask or to drop it.
TEST_F(ListDesignTest, SpritesAboveThePageAreAskedAboutOnce) {
  SetLayout(R"({"width":400,"height":250,"sprites":[{"left":0.1,"top":-0.2,"width":0.2,"height":0.1,)"
            R"("field":"SndTo","desc":"a"},{"left":0.2,"top":-0.3,"width":0.2,"height":0.1,"field":"Adr",)"
            R"("desc":"b"},{"left":0.9,"top":0.5,"width":0.3,"height":0.1,"field":"Tel","desc":"c"}]})");
  const std::string layout = Stored();
  const size_t requests = RequestCount();
  json::value m = Own();
  bool openAfterNo = false;
  int result = Run("listdesign", &m, [&](CCoolWindow* w) {
    // No stops the save and leaves the designer open, so the same window can be saved again and
    // answered with Yes.
    Box(L"存在图片外模块,将不会保存图片外的模块,是否继续？", win::IDNO);
    in::Click(El(w, L"#btn_save"));
    openAfterNo = FirstOpenWindow() == w;
    Box(L"存在图片外模块,将不会保存图片外的模块,是否继续？", win::IDYES);
    in::Click(El(w, L"#btn_save"));
  });
  EXPECT_TRUE(openAfterNo);
  EXPECT_EQ(result, 1);
  const auto after = ReadWaybillTemplate(qv::Utf8ToWide(Stored()));
  ASSERT_TRUE(after);
  // the one reaching beyond the right edge is kept
  ASSERT_EQ(after->sprites.size(), 1u) << Stored();
  EXPECT_EQ(after->sprites[0].field, L"Tel");
  EXPECT_NE(Stored(), layout);
  // The counter was read before the designer opened, so a rise shows that the window really talked
  // to the server.
  EXPECT_GT(RequestCount(), requests);
}

// Makes the log entry fail rather than the layout itself. The stored layout must then be unchanged
// too, so the layout and its log entry are only kept together. The designer stays open, and the
// user's work with it.
TEST_F(ListDesignTest, AFailedSaveLeavesTheServerAsItWas) {
  FailWhen("INSERT INTO g_sys_systemlog");
  json::value m = Own();
  bool open = false;
  Run("listdesign", &m, [&](CCoolWindow* w) {
    // No text is given here, so the wording of the error is left open; only the fact that one box
    // appears matters.
    boxes_.ExpectMessageBox(win::IDOK);
    in::Click(El(w, L"#btn_save"));
    open = FirstOpenWindow() == w;
  });
  EXPECT_TRUE(open);
  EXPECT_EQ(Stored(), kLayout);
  EXPECT_EQ(QueryText("select count(*) from g_sys_systemlog"), "0");
}

// With b_add_goods_info set, everything the designer needs comes in the map: the template text,
// the page size and the picture size. The result goes back into the same map under
// addinfotemplate, which is why the request counter must not move at all.
TEST_F(ListDesignTest, AddOnModeHandsItsPageBackAndWritesNothing) {
  json::value m = json::value::make_map();
  m.set_item("logistic_id", json::value(3));
  m.set_item("b_add_goods_info", json::value(1));
  m.set_item("logisticname", json::value(L"顺丰速运"));
  m.set_item("template", json::value(qv::Utf8ToWide(
                             R"({"addinfo":{"Gtrmaxcount":2,"borderpos":1,"GBeginNum":0,"sprites":[{"left":0.5,)"
                             R"("top":0.5,"width":0.2,"height":0.1,"field":"SndTo","desc":"x"}]}})")));
  m.set_item("page_width", json::value(L"100.0000"));
  m.set_item("page_height", json::value(L"180.0000"));
  m.set_item("width", json::value(400));
  m.set_item("height", json::value(250));
  std::wstring hidden, maxtr, borderpos, title;
  const size_t requests = RequestCount();
  const int result = Run("listdesign", &m, [&](CCoolWindow* w) {
    // Collects the ids of controls that are not hidden. An empty text means all eleven are hidden,
    // and a failure prints exactly the ones that are still shown.
    for (const wchar_t* id : {L"#btn_selbgimg", L"#btn_setpage", L"#div_printer", L"#btn_template_reset",
                              L"#btn_template_download", L"#btn_import", L"#btn_export", L"#div_separeate",
                              L"#div_spec_separeate", L"#baddgoodsinfo", L"#btn_designgoodsinfo"})
      hidden += El(w, id).get_style_attribute(L"display") == L"none" ? L"" : std::wstring(id) + L" ";
    maxtr = GetCtrlText(w, "#edt_maxtr");
    borderpos = std::to_wstring(GetCtrlBool(w, "#borderpos"));
    wchar_t caption[64] = {};
    win::GetWindowTextW(w->hwnd(), caption, 63);
    title = caption;
    const htmlayout::Rect pr = El(w, L"#panel").get_box(htmlayout::BORDER_BOX, htmlayout::DOCUMENT_COORDS);
    Drop(Entry(w, L"NickName"), {pr.left + 150, pr.top + 60});
    // Raises the maximum from the loaded 2 to 4, so the value read back later can only come from
    // this control and not from the text passed in.
    SetCtrlText(w, "#edt_maxtr", L"4");
    in::Click(El(w, L"#btn_save"));
  });
  EXPECT_EQ(result, 1);
  EXPECT_EQ(hidden, L"");
  EXPECT_EQ(maxtr, L"2");
  EXPECT_EQ(borderpos, L"1");
  EXPECT_EQ(title, L"货品详情页设计-顺丰速运");
  EXPECT_EQ(RequestCount(), requests);  // nothing read from or written to the server
  const std::wstring text = m.get_item("addinfotemplate").to_string();
  const auto parsed = ParseWaybillTemplateValue(text);
  ASSERT_TRUE(parsed) << qv::WideToUtf8(text);
  const WaybillAddInfo a = ReadWaybillAddInfo(parsed->get_item("addinfo"));
  EXPECT_EQ(a.gtrMaxCount, 4);
  EXPECT_EQ(a.borderPos, 1);
  ASSERT_EQ(a.sprites.size(), 2u);
  // Looks the dropped sprite up by its field, so the test does not depend on whether it is saved
  // before or after the loaded one.
  const auto dropped = std::find_if(a.sprites.begin(), a.sprites.end(),
                                    [](const WaybillSprite& s) { return s.field == L"NickName"; });
  ASSERT_NE(dropped, a.sprites.end());
  EXPECT_EQ(dropped->desc, L"收件人网名");
  const json::value add = parsed->get_item("addinfo");
  // The page size and separators belong to the main template. They must be missing both inside
  // addinfo and beside it, or the returned text would carry a second copy of them.
  for (const char* member : {"width", "height", "page_width", "page_height", "separate_word", "spec_separate_word"})
    EXPECT_TRUE(add.get_item(member).is_undefined() && parsed->get_item(member).is_undefined()) << member;
}

TEST_F(ListDesignTest, TheAddOnPageStaysWithTheTemplateAsItsLastMember) {
  std::vector<std::wstring> handed;
  int runs = 0;
  json::value m = Own();
  Run("listdesign", &m, [&](CCoolWindow* w) {
    // from here on the add-on designer is a stand-in that returns a page of its own
    standIns.Register("listdesign", 1, [&](const StandInRun&, void* p) {
      auto* q = static_cast<json::value*>(p);
      // Records what the add-on designer is given as template, width, page width and flag, joined
      // with bars. On the first run the template part is empty, which gives a text starting with a
      // bar.
      handed.push_back(q->get_item("template").to_string() + L"|" + q->get_item("width").to_string() + L"|" +
                       q->get_item("page_width").to_string() + L"|" + q->get_item("b_add_goods_info").to_string());
      // Each run returns a different page, with Gtrmaxcount 1 and then 2, so the checks can tell
      // which run's page was handed on and which was saved.
      q->set_item("addinfotemplate",
                  json::value(L"{\"addinfo\":{\"Gtrmaxcount\":" + std::to_wstring(++runs) +
                              L",\"sprites\":[{\"left\":0.1,\"field\":\"GoodsInfo\"}]}}"));
    });
    in::Check(El(w, L"#baddgoodsinfo"), true);
    in::Click(El(w, L"#btn_designgoodsinfo"));
    in::Click(El(w, L"#btn_designgoodsinfo"));
    in::Click(El(w, L"#btn_save"));
  });
  ASSERT_EQ(handed.size(), 2u);
  EXPECT_EQ(handed[0], L"|400|100.0000|1");
  // the second run is handed what the first returned
  EXPECT_EQ(handed[1].substr(0, handed[1].find(L'|')),
            L"{\"addinfo\":{\"Gtrmaxcount\":1,\"sprites\":[{\"left\":0.1,\"field\":\"GoodsInfo\"}]}}");
  const std::string text = Stored();
  const auto after = ReadWaybillTemplate(qv::Utf8ToWide(text));
  ASSERT_TRUE(after && after->addInfo) << text;
  // The page from the second run replaces the first one; 1 here would mean that an outdated page
  // was saved.
  EXPECT_EQ(after->addInfo->gtrMaxCount, 2);
  // Equal first and last positions mean the member occurs once. That it occurs at all is already
  // assured by the check on after->addInfo.
  EXPECT_EQ(text.rfind("\"addinfo\":"), text.find("\"addinfo\":"));
  // The three closing marks end the sprite list, the addinfo map and the whole template, so
  // nothing can follow addinfo.
  EXPECT_EQ(text.substr(text.size() - 3), "]}}");
  EXPECT_NE(LastLog().find("addinfo:true;goods_fields:0;GFieldsStr:;"), std::string::npos)
      << LastLog();
}

TEST_F(ListDesignTest, VerificationReportsEdgesAndSmallPaper) {
  std::vector<std::wstring> rows;
  // Takes the place of the error list window and copies its rows while the list object is still at
  // hand, because the checks run after the designer has closed.
  standIns.Register("ErrorListWindow", 1, [&](const StandInRun&, void* p) {
    rows = static_cast<CErrorList*>(p)->Rows;
  });
  json::value m = Own();
  Run("listdesign", &m, [&](CCoolWindow* w) {
    // The layout as loaded has no faults, so the first verification only reports success. The
    // sprites are moved after that.
    Box(L"校验通过!");
    in::Click(El(w, L"#btn_verify"));
    const htmlayout::Rect pr = El(w, L"#panel").get_box(htmlayout::BORDER_BOX, htmlayout::DOCUMENT_COORDS);
    // one exactly on the right edge, one a pixel beyond
    element a = Sprites(w)[0], b = Sprites(w)[2];
    const int aw = a.get_box(htmlayout::BORDER_BOX, htmlayout::DOCUMENT_COORDS).width();
    const int bw = b.get_box(htmlayout::BORDER_BOX, htmlayout::DOCUMENT_COORDS).width();
    // A sprite 80 pixels wide on a panel of 400 gets left 320 and ends exactly at 400, which is
    // allowed. The second one is placed a pixel further, so its right edge lies at 401 in the same
    // example and is reported.
    a.set_style_attribute(L"left", (std::to_wstring(pr.width() - aw) + L"px").c_str());
    b.set_style_attribute(L"left", (std::to_wstring(pr.width() - bw + 1) + L"px").c_str());
    // Lays the page out again, so the verification measures the sprites at their new places.
    w->root().update();
    in::Click(El(w, L"#btn_verify"));
    CloseListsOver(w);
  });
  ASSERT_EQ(rows.size(), 1u);
  // A row splits into the message and the description of the sprite it concerns, here the static
  // text that went a pixel too far.
  EXPECT_EQ(SplitErrorListLine(rows[0]), (std::vector<std::wstring>{L"【右侧超范围】", L"易碎 addinfo"}));

  // Only the width is under the limit, 29.9 against 30, while the height is exactly 50. One
  // dimension is enough for the warning, and it comes as one row.
  SetLayout(R"({"width":400,"height":250,"page_width":"29.9","page_height":"50","sprites":[{"left":0.1,"top":0.1,)"
            R"("width":0.1,"height":0.1,"field":"Line","desc":""}]})");
  rows.clear();
  json::value n = Own();
  Run("listdesign", &n, [&](CCoolWindow* w) {
    in::Click(El(w, L"#btn_verify"));
    CloseListsOver(w);
  });
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(SplitErrorListLine(rows[0]),
            (std::vector<std::wstring>{L"纸张尺寸过小(低于30mm*50mm),请进行确认", L"纸张尺寸设置"}));
}

// A reset first looks for a template whose code and customer password both match the company's,
// and otherwise takes the general one for its LogisticID. The widths 7, 8 and 3 tell which row was
// used.
TEST_F(ListDesignTest, ResetTakesTheDictionaryTemplateTheCompanyQualifiesFor) {
  db_.Exec(R"(insert into quorv_dict.g_cfg_logisticlist(LogisticID, BillData) values (3, '{"width":3}');
              insert into quorv_dict.g_cfg_toplogistic(BillData, CustomerPwd, ErpLogisticCode)
                values ('{"width":7}', 'secret-7', 'TOP_SF'), ('{"width":8}', 'other', 'TOP_SF');)");
  // One company set-up with the layout expected after the reset. When stock is false the general
  // dictionary row is deleted and never put back, so that case has to stay last; the outcome is
  // then an empty layout.
  struct Case {
    const char* code;
    const char* pwd;
    bool stock;
    const char* stored;
  } cases[] = {
      {"TOP_SF", "secret-7", true, R"({"width":7})"},
      {"TOP_SF", "", true, R"({"width":3})"},
      {"SF", "secret-7", true, R"({"width":3})"},
      {"SF", "", false, ""},
  };
  for (const Case& c : cases) {
    // Starts each case from the full layout, so the result of the previous reset cannot be
    // mistaken for this one's.
    SetLayout(kLayout);
    db_.Exec(std::string("update g_cfg_logisticlist set ErpLogisticCode='") + c.code + "', CustomerPwd='" + c.pwd +
             "' where LogisticID=3");
    if (!c.stock) db_.Exec("delete from quorv_dict.g_cfg_logisticlist");
    json::value m = Own();
    size_t spritesAfter = 9;
    Run("listdesign", &m, [&](CCoolWindow* w) {
      Box(L"确定重置该物流模版？", win::IDYES);
      in::Click(El(w, L"#btn_template_reset"));
      // Read inside the callback, while the designer is still open: the page itself has to drop
      // the old sprites along with the stored row. None of the dictionary templates has sprites,
      // so 0 is right in each case.
      spritesAfter = Sprites(w).size();
    });
    EXPECT_EQ(Stored(), c.stored) << c.code << "/" << c.pwd;
    EXPECT_EQ(spritesAfter, 0u) << c.code;
    EXPECT_EQ(LastLog(), "重置物流单模板：logi:3;") << c.code;
  }
  // the customer password chose the template and went nowhere else
  EXPECT_EQ(QueryText("select count(*) from g_sys_systemlog where Events like '%secret%'"), "0");
}

TEST_F(ListDesignTest, WltFilesInAndOut) {
  const fs::path folder = dir_.path();
  auto write = [&](const char* name, const std::string& bytes) {
    std::ofstream(folder / name, std::ios::binary) << bytes;
    return (folder / name).wstring();
  };
  const std::wstring empty = write("empty.wlt", "");
  // One byte more than 102400, which is refused with the same message as the empty file.
  const std::wstring big = write("big.wlt", std::string(102401, ' '));
  // Readable JSON, but a list instead of a map, so it gets past the size check and fails on its
  // shape.
  const std::wstring list = write("list.wlt", "[1,2]");
  // A .wlt file holds ANSI text, so the UTF-8 literal is converted twice before it is written. The
  // content mixes a normal sprite with a local file address as picture and an unknown member; only
  // the normal parts may reach the stored layout.
  const std::wstring good = write(
      "good.wlt", qv::WideToAnsi(qv::Utf8ToWide(R"({"width":400,"height":250,"page_width":"100","page_height":"180",)"
                                                R"("sprites":[{"left":0.1,"top":0.1,"width":0.2,"height":0.1,)"
                                                R"("field":"StaticPicture","desc":"file:///etc/passwd"},)"
                                                R"({"left":0.3,"top":0.3,"width":0.2,"height":0.1,"field":"SndTo",)"
                                                R"("desc":"收件人"}],"evil":1})")));
  json::value m = Own();
  Run("listdesign", &m, [&](CCoolWindow* w) {
    for (const auto& [path, message] : {std::pair{empty, kWltSizeText}, std::pair{big, kWltSizeText},
                                        std::pair{list, kWltNotMapText}}) {
      // The question and the file dialog come before the file is looked at, so even a refused file
      // goes through all three steps. They are queued in the order in which they appear.
      Box(L"确定导入并重置该物流模版？", win::IDYES);
      boxes_.ExpectFileDialog(win::FileDialogKind::Open, path);
      Box(message);
      in::Click(El(w, L"#btn_import"));
    }
    Box(L"确定导入并重置该物流模版？", win::IDYES);
    boxes_.ExpectFileDialog(win::FileDialogKind::Open, good);
    // An accepted file is verified first, and that message comes before the one about the finished
    // import.
    Box(L"校验通过!");
    Box(L"导入成功！");
    in::Click(El(w, L"#btn_import"));
  });
  const std::string stored = Stored();
  EXPECT_EQ(stored.find("passwd"), std::string::npos) << stored;
  EXPECT_EQ(stored.find("evil"), std::string::npos) << stored;
  EXPECT_NE(stored.find("收件人"), std::string::npos) << stored;
  EXPECT_EQ(LastLog().rfind("导入物流单模板：logi:3;", 0), 0u) << LastLog();

  // export writes the stored text; a failing read leaves an existing file as it was
  const std::wstring out = write("out.wlt", "old");
  json::value n = Own();
  Run("listdesign", &n, [&](CCoolWindow* w) {
    boxes_.ExpectFileDialog(win::FileDialogKind::Save, out);
    Box(L"导出成功！");
    in::Click(El(w, L"#btn_export"));
  });
  std::ifstream f(fs::path(out), std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  // The exported bytes are the stored text in the ANSI code page with nothing added, so the file
  // can be imported again, as the check further down does.
  EXPECT_EQ(bytes, qv::WideToAnsi(qv::Utf8ToWide(stored)));
  std::wstring error;
  EXPECT_EQ(ImportWaybillTemplateFile(bytes, &error), qv::Utf8ToWide(stored));

  // Puts the old content back, so that a failed export which had already opened the file for
  // writing would be noticed.
  write("out.wlt", "old");
  FailWhen("SELECT BillData FROM g_cfg_logisticlist");
  json::value o = Own();
  Run("listdesign", &o, [&](CCoolWindow* w) {
    boxes_.ExpectFileDialog(win::FileDialogKind::Save, out);
    Box(L"获取模板数据失败！");
    in::Click(El(w, L"#btn_export"));
  });
  std::ifstream g(fs::path(out), std::ios::binary);
  EXPECT_EQ(std::string((std::istreambuf_iterator<char>(g)), std::istreambuf_iterator<char>()), "old");
}

}  // namespace
}  // namespace qvtest

namespace qvtest {
namespace {

// With is_default 0 the designer works on the row chosen by template_id. The title carries that
// template's name, and the layout, the picture name and the log entry all refer to template 1.
TEST_F(ListDesignTest, ANamedTemplateIsSavedInItsOwnRowWithItsPicture) {
  json::value m = json::value::make_map();
  m.set_item("logistic_id", json::value(3));
  m.set_item("bill_style", json::value(L"sf2.jpg"));
  m.set_item("is_default", json::value(0));
  m.set_item("template_id", json::value(1));
  std::wstring title;
  const int result = Run("listdesign", &m, [&](CCoolWindow* w) {
    wchar_t caption[64] = {};
    win::GetWindowTextW(w->hwnd(), caption, 63);
    title = caption;
    const htmlayout::Rect pr = El(w, L"#panel").get_box(htmlayout::BORDER_BOX, htmlayout::DOCUMENT_COORDS);
    Drop(Entry(w, L"Tel"), {pr.left + 200, pr.top + 100});
    in::Click(El(w, L"#btn_save"));
  });
  EXPECT_EQ(result, 1);
  EXPECT_EQ(title, L"单据设计-A50大");
  const std::string text = QueryText("select BillData from g_cfg_logistictemplate where TemplateID=1");
  const auto t = ReadWaybillTemplate(qv::Utf8ToWide(text));
  ASSERT_TRUE(t) << text;
  // The template had no sprites of its own, so the dropped Tel is the only one saved.
  ASSERT_EQ(t->sprites.size(), 1u) << text;
  EXPECT_EQ(t->sprites[0].field, L"Tel");
  EXPECT_EQ(QueryText("select BillStyle from g_cfg_logistictemplate where TemplateID=1"), "sf2.jpg");
  EXPECT_EQ(Stored(), kLayout);  // the company's own layout is another row
  EXPECT_EQ(LastLog().rfind("保存物流单模板：logi:3;temp:1;", 0), 0u) << LastLog();
}

}  // namespace
}  // namespace qvtest

namespace qvtest {
namespace {

TEST_F(ListDesignTest, PictureAddressesAreOnlyFolderNamesOrWebAddresses) {
  SetLayout(R"({"width":400,"height":250,"sprites":[{"left":0.1,"top":0.1,"width":0.2,"height":0.2,)"
            R"("field":"StaticPicture","desc":"file:///etc/passwd"},{"left":0.5,"top":0.1,"width":0.2,)"
            R"("height":0.2,"field":"TopPackageCode","desc":"logo.png"}]})");
  // One answer for each click on the picture button, in order. The first is refused, and the
  // second has a space at both ends that must be gone in the saved text.
  AnswerPrompts({L"file:///etc/shadow", L" https://img.example.com/a.png "});
  json::value m = Own();
  std::wstring loadedBad, loadedGood;
  Run("listdesign", &m, [&](CCoolWindow* w) {
    loadedBad = El(w, L"#panel [field=StaticPicture]").get_attribute(L"src", L"-");
    loadedGood = El(w, L"#panel [field=TopPackageCode]").get_attribute(L"src", L"-");
    Sprites(w)[0].set_focus();
    // Only one box is queued for the two clicks, since just the first answer is turned down.
    Box(kBadWaybillPictureText);
    in::Click(El(w, L"#btn_settingpicture"));
    in::Click(El(w, L"#btn_settingpicture"));
    Tick();
    in::Click(El(w, L"#btn_save"));
  });
  EXPECT_EQ(loadedBad, L"");  // never handed to the picture loader
  EXPECT_EQ(loadedGood, L"logo.png");
  ASSERT_EQ(prompts_.size(), 2u);
  // The last part, after the second bar, is the text the prompt starts with. It is empty because
  // the address loaded for this sprite was not accepted.
  EXPECT_EQ(prompts_[0], L"更改图片|请输入图片地址或链接:|");
  const auto t = ReadWaybillTemplate(qv::Utf8ToWide(Stored()));
  ASSERT_TRUE(t && t->sprites.size() == 2) << Stored();
  EXPECT_EQ(t->sprites[0].desc, L"https://img.example.com/a.png");
  EXPECT_EQ(t->sprites[1].desc, L"logo.png");
}

}  // namespace
}  // namespace qvtest

namespace qvtest {
namespace {

// Typed as a keyboard does: the characters go to whatever has the focus.
void Type(htmlayout::Document& doc, const std::wstring& text) {
  // Sent with key code 0 and only a character, so the page sees typed text and no shortcut key
  // such as Delete or an arrow.
  for (wchar_t ch : text) in::Key(doc, 0, 0, ch);
}

TEST_F(ListDesignTest, AStaticTextIsEditedInPlaceUntilItLosesTheFocus) {
  json::value m = Own();
  std::wstring whileEditing, afterLeaving, otherText;
  size_t spritesAfterDelete = 0;
  // Both start as true, the value the checks reject, so they only pass if the callback really got
  // as far as reading the attribute.
  bool editingAfterLeaving = true, otherEditing = true;
  const int result = Run("listdesign", &m, [&](CCoolWindow* w) {
    ASSERT_EQ(Sprites(w).size(), 3u);
    htmlayout::Document& doc = *w->root().document();
    element text = Sprites(w)[2].find_first(L":root > p");
    ASSERT_EQ(text.get_attribute(L"field", L""), L"StaticText");
    in::DoubleClick(text);
    // Selects the whole text, so the typing that follows replaces the loaded words and does not
    // add to them.
    in::Key(doc, 'A', htmlayout::CONTROL_KEY_PRESSED);
    Type(doc, L"易碎品 请轻放");
    // Delete belongs to the text being edited, not to the sprite
    in::Key(doc, htmlayout::VK_DELETE);
    spritesAfterDelete = Sprites(w).size();
    whileEditing = text.text();
    // a click elsewhere ends the editing: typing no longer reaches the text
    in::Click(Sprites(w)[0].find_first(L":root > p"));
    Type(doc, L"x");
    afterLeaving = text.text();
    editingAfterLeaving = text.has_attribute(L"editing");
    // only a static text is edited in place
    element other = Sprites(w)[0].find_first(L":root > p");
    in::DoubleClick(other);
    Type(doc, L"y");
    otherText = other.text();
    otherEditing = other.has_attribute(L"editing");
    in::Click(El(w, L"#btn_save"));
  });
  EXPECT_EQ(result, 1);
  EXPECT_EQ(spritesAfterDelete, 3u);
  EXPECT_EQ(whileEditing, L"易碎品 请轻放");
  EXPECT_EQ(afterLeaving, L"易碎品 请轻放");
  EXPECT_FALSE(editingAfterLeaving);
  EXPECT_EQ(otherText, L"收件人姓名");
  EXPECT_FALSE(otherEditing);
  const auto t = ReadWaybillTemplate(qv::Utf8ToWide(Stored()));
  ASSERT_TRUE(t && t->sprites.size() == 3) << Stored();
  // The words of a static text are stored in its desc member, so the edit has to come back there.
  EXPECT_EQ(t->sprites[2].desc, L"易碎品 请轻放");
  EXPECT_EQ(t->sprites[0].desc, L"收件人姓名");
}

TEST_F(ListDesignTest, GoodsFieldsAreReorderedByDraggingAndSavedInThatOrder) {
  json::value m = Own();
  bool shownAfterRelease = false, hiddenAfterSecond = false;
  // The start values differ within each compared pair, so the equality checks cannot pass on
  // values that were never set.
  int boxTop = -1, entryBottom = -2, unscrolledTop = -1, groupBottom = -2;
  std::vector<std::wstring> order;
  const int result = Run("listdesign", &m, [&](CCoolWindow* w) {
    element entry = Entry(w, L"GoodsInfo");
    ASSERT_TRUE(entry);
    element group = El(w, L"#order_tools");
    // not scrolled into view: the list still shows under the group, not below the window
    in::Click(entry);
    unscrolledTop = El(w, L"#goods_fields_box").get_location().top;
    groupBottom = entry.find_nearest_parent(L"fieldset").get_location().bottom;
    // A second click on the entry hides the list again, so the next part starts with it closed.
    in::Click(entry);
    // scrolled into view in its palette group first, as a user has to
    in::Scroll(group, (entry.get_location().top - group.get_location().top) / 20);
    // Measured after the scrolling and before the click, because the list has to open right below
    // the entry where it shows now.
    const htmlayout::Rect shownAt = entry.get_box(htmlayout::BORDER_BOX, htmlayout::ROOT_COORDS);
    ASSERT_LT(shownAt.top, group.get_location().bottom);
    in::Click(entry);
    element box = El(w, L"#goods_fields_box");
    shownAfterRelease = box.has_attribute(L"shown") && box.is_visible();
    boxTop = box.get_location().top;
    entryBottom = shownAt.bottom;
    auto option = [&](const wchar_t* value) {
      return El(w, std::wstring(L"#goods_fields > option[value=") + value + L"]");
    };
    // the loaded order starts SpecName, GoodsName (both checked); GoodsNO is fifth
    element goodsNo = option(L"GoodsNO"), first = option(L"SpecName");
    ASSERT_TRUE(goodsNo && first);
    // Dragged by the distance between the two centres, GoodsNO takes the first place and moves
    // SpecName to second and GoodsName to third.
    in::Drag(goodsNo, 0, first.get_location().center().y - goodsNo.get_location().center().y, 4);
    // and the last one dropped on the list's third place
    element last = option(L"SellTotal"), third = El(w, L"#goods_fields > option:nth-child(3)");
    in::Drag(last, 0, third.get_location().center().y - last.get_location().center().y, 4);
    in::Click(option(L"SellTotal"));  // checked in its new place
    for (const element& o : El(w, L"#goods_fields").select_all(L":root > option"))
      order.push_back(o.get_attribute(L"value", L""));
    in::Click(entry);
    hiddenAfterSecond = !box.is_visible();
    in::Click(El(w, L"#btn_save"));
  });
  EXPECT_EQ(result, 1);
  EXPECT_TRUE(shownAfterRelease);
  EXPECT_EQ(boxTop, entryBottom);  // right below the entry where it shows
  EXPECT_EQ(unscrolledTop, groupBottom);
  EXPECT_TRUE(hiddenAfterSecond);
  ASSERT_GE(order.size(), 3u);
  EXPECT_EQ((std::vector<std::wstring>(order.begin(), order.begin() + 4)),
            (std::vector<std::wstring>{L"GoodsNO", L"SpecName", L"SellTotal", L"GoodsName"}));
  const auto t = ReadWaybillTemplate(qv::Utf8ToWide(Stored()));
  ASSERT_TRUE(t) << Stored();
  EXPECT_EQ(t->gFieldsStr,
            L"GoodsNO,SpecName,SellTotal,GoodsName,PlatGoodsName,PlatSpecName,SpecBarcode,Barcode,PositionsName,"
            L"SellCount,SpecCode,GoodsName2,SellPrice");
  // the checks went with their options: SpecName, SellTotal and GoodsName
  EXPECT_EQ(t->goodsFields, (1 << 1) | (1 << 2) | (1 << 3));
}

// A user's picture, chosen from anywhere, ends up in the picture folder beside the
// program; the folder's own files are used as they are and never overwritten.
TEST_F(ListDesignTest, ABackgroundIsTakenIntoThePictureFolderWithoutOverwriting) {
  // This is the program's real picture folder and not a temporary one, so whatever the test puts
  // there has to be removed again.
  const fs::path folder(qv::WideToUtf8(CListDesignWindow::PictureFolder()));
  ASSERT_TRUE(fs::exists(folder / "qv_demo_waybill.png")) << folder;
  const fs::path elsewhere = dir_.path() / "pictures", another = dir_.path() / "more";
  fs::create_directories(elsewhere);
  fs::create_directories(another);
  // the temporary folder's name is unique to this run: no other run takes the file
  const std::string fresh = "qv_bg_" + dir_.path().filename().string() + ".png";
  // Removes its path when the test leaves its scope, also after a failed ASSERT. The error_code
  // form of remove does not throw, and a file that was never created is no problem. For the link
  // it removes the link itself, not its target.
  struct Removed {
    fs::path p;
    ~Removed() {
      std::error_code ec;
      fs::remove(p, ec);
    }
  } cleanup{folder / fresh}, cleanupLink{folder / ("link_" + fresh)};
  // a broken link of the name in the folder: the copy cannot create the file
  fs::create_symlink(dir_.path() / "nowhere.png", folder / ("link_" + fresh));
  auto put = [&](const fs::path& dir, const std::string& name, const std::string& bytes) {
    std::ofstream(dir / name, std::ios::binary) << bytes;
    return (dir / name).wstring();
  };
  const std::wstring own = put(elsewhere, fresh, "picture of the form");
  const std::wstring sameName = put(another, fresh, "another picture of that name");
  // Has the name that bill_style already holds but lies in a different folder, so the choice is
  // recognised by file name alone.
  const std::wstring current = put(elsewhere, "sf.jpg", "the current one");
  // The name is 101 letters plus the extension, 105 characters in all.
  const std::wstring tooLong = put(elsewhere, std::string(101, 'b') + ".png", "x");
  const std::wstring blocked = put(elsewhere, "link_" + fresh, "cannot be copied");
  const std::wstring folderText = folder.wstring() + L"/";
  const std::wstring inFolder = (folder / "qv_demo_waybill.png").wstring();
  const std::wstring freshName = qv::Utf8ToWide(fresh);

  // The cases run one after another in the same window, so their order matters. A refused choice
  // leaves the background from the case before, and the last case needs the copy made by the one
  // for a new picture.
  struct Case {
    const char* what;
    std::wstring chosen;
    std::wstring message;  // empty: none
    std::wstring shown;    // the background's file afterwards
  } cases[] = {
      {"cancelled", L"", L"", L"sf.jpg"},
      {"name over 100 characters", tooLong, L"图片文件名过长", L"sf.jpg"},
      {"the current picture from elsewhere", current, L"此图片在" + folderText + L"下已经存在", L"sf.jpg"},
      {"copy fails", blocked, L"拷贝文件" + blocked + L"到" + folderText + L"失败", L"sf.jpg"},
      {"a new picture", own, L"", freshName},
      {"a file of the folder itself", inFolder, L"", L"qv_demo_waybill.png"},
      {"a name the folder holds, from elsewhere", sameName,
       L"文件“" + (folder / fresh).wstring() + L"”已经存在！", freshName},
  };
  json::value m = Own();
  std::vector<std::wstring> shown;
  std::wstring styleBeforeSave;
  const int result = Run("listdesign", &m, [&](CCoolWindow* w) {
    for (const Case& c : cases) {
      // Cancelling is played by an empty path. The check runs when the designer asks for the file
      // and makes sure that the dialog starts in the picture folder with one filter for the three
      // picture types.
      boxes_.ExpectFileDialog(win::FileDialogKind::Open, c.chosen).Check([&](const win::FileDialogRequest& r) {
        EXPECT_EQ(r.initialDir, folder.wstring());
        ASSERT_EQ(r.filters.size(), 1u);
        EXPECT_EQ(r.filters[0].second, L"*.jpg;*.png;*.bmp");
      });
      if (!c.message.empty()) Box(c.message);
      in::Click(El(w, L"#btn_selbgimg"));
      const std::wstring src = El(w, L"#panel > picture").get_attribute(L"src", L"");
      // Keeps what follows the last slash. Without a slash find_last_of gives npos, and npos + 1
      // is 0, so a bare file name is kept whole.
      shown.push_back(src.substr(src.find_last_of(L'/') + 1));
    }
    styleBeforeSave = m.get_item("bill_style").to_string();
    in::Click(El(w, L"#btn_save"));
  });
  ASSERT_EQ(shown.size(), std::size(cases));
  for (size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(shown[i], cases[i].shown) << cases[i].what;
  // Before the save the map holds the full path of the chosen picture. The save shortens it to the
  // file name, as the last check shows.
  EXPECT_EQ(styleBeforeSave, (folder / fresh).wstring());
  EXPECT_EQ(result, 1);
  // copied once, never overwritten by the second file of that name
  std::ifstream copied(folder / fresh, std::ios::binary);
  EXPECT_EQ(std::string((std::istreambuf_iterator<char>(copied)), std::istreambuf_iterator<char>()),
            "picture of the form");
  // The failed copy must not have written through the broken link and created the file it points
  // to.
  EXPECT_FALSE(fs::exists(dir_.path() / "nowhere.png"));
  // the saved company keeps only the file name
  EXPECT_EQ(QueryText("select billStyle from g_cfg_logisticlist where LogisticID=3"), fresh);
  EXPECT_EQ(m.get_item("bill_style").to_string(), freshName);
}

}  // namespace
}  // namespace qvtest

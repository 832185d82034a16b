// Saved filter groups against the SQLite executor: the stored double JSON form,
// restoring edit, check box, select and date controls, rows written by hand, the
// statistics windows' field groups, the tags and enabling a control from a select.
#include <string>
#include <vector>

#include "platform/base/textconv.h"
#include "platform/htmlayout/dom.h"
#include "platform/htmlayout/value.h"
#include "services/trade_hg_utils/filter_groups.h"
#include "services/trade_utils/filter_groups.h"
#include "tests/services/services_fixture.h"

using htmlayout::dom::element;

namespace {

// Controls that carry an id inside #tradesort are the ones saved and restored. The two field
// containers need ids of their own, because the stored field map names each field's parent by its
// id. #tags starts empty so that a test can count exactly the tags it added.
const char kFilterPage[] = R"(<html><body>
<div id="tradesort">
  <input type="text" id="edt_tradeno">
  <input type="checkbox" id="chk_refund">
  <select id="sel_status"><option value="1">预订单</option><option value="2">待审核</option>
    <option value="5">待发货</option></select>
  <input type="date" id="dt_begin">
</div>
<div id="field_group"><div field="ShopID">店铺</div><div field="WarehouseID">仓库</div></div>
<div id="field_data"><div field="GoodsCount">数量</div></div>
<div id="tags"></div>
</body></html>)";

// Every test runs on its own fixture object, so doc_ starts without control values from another
// test.
class FilterGroupsTest : public qvtest::ServicesTest {
 protected:
  void SetUp() override {
    ServicesTest::SetUp();
    // Both text columns default to an empty string, so an insert that leaves out btnValue, like
    // the handwritten rows below, gets '' and not NULL.
    db_.Exec("create table g_cfg_filter(btnValue TEXT DEFAULT '', Name VARCHAR(255), Type INT, Uid INT, "
             "Value TEXT DEFAULT '')");
    doc_.LoadHtml(kFilterPage);
    // User 3 is the owner the tests rely on: saved rows are expected with Uid 3, and the
    // handwritten rows use the same number.
    LogIn(3);
  }
  element E(const wchar_t* selector) { return doc_.root().find_first(selector); }
  // Queries the document afresh on each call. The check box and the date control are inputs too,
  // so the two selectors together yield four controls.
  TradeUtils::FilterControls Controls() {
    return doc_.root().select_all(L"#tradesort input[id],#tradesort select[id]");
  }
  // The status has to be one of the page's option values, 1, 2 or 5. A null date passes an empty
  // json::value, which leaves the date control without a value.
  void SetAll(const std::wstring& text, bool checked, int status, const wchar_t* date) {
    E(L"#edt_tradeno").set_value(json::value(text));
    E(L"#chk_refund").set_value(json::value(checked));
    E(L"#sel_status").set_value(json::value(status));
    E(L"#dt_begin").set_value(date ? json::value::from_string(date) : json::value());
  }
  // Looks up by name alone, ignoring type and user, so the name should be unique in the table. It
  // is pasted into the SQL as it stands and must not contain a single quote.
  std::string StoredValue(const std::string& name) {
    return QueryText("select Value from g_cfg_filter where Name='" + name + "'");
  }

  htmlayout::Document doc_;
};

TEST_F(FilterGroupsTest, ControlsComeBackAsSavedThroughTheDoubleForm) {
  // Mixes characters that are special to JSON (double quote, backslash, newline), to SQL (single
  // quote) and to HTML (tag and entity), so a missing or doubled escape at any layer changes the
  // text.
  const std::wstring hostile = L"QT\"2026\\12'\n<b>&amp;";
  SetAll(hostile, true, 2, L"2026-12-01");
  TradeUtils::SaveFilterGroup(L"我的筛选", 1, Controls());
  // Stored: a JSON map of JSON literals, each control's value written twice.
  bool ok = false;
  // This first parse only opens the outer map. Each member is still a string holding a JSON
  // literal: the number 2 appears as the text 2, while the date keeps its own quotes inside the
  // string.
  json::value stored = json::value::from_string(qv::Utf8ToWide(StoredValue("我的筛选")), json::CVT_JSON_LITERAL, &ok);
  ASSERT_TRUE(ok);
  EXPECT_EQ(stored.get_item("chk_refund"), json::value(L"true"));
  EXPECT_EQ(stored.get_item("sel_status"), json::value(L"2"));
  EXPECT_EQ(stored.get_item("dt_begin"), json::value(L"\"2026-12-01\""));
  // The second parse recovers the text. Comparing the parsed value keeps the check independent of
  // how the writer chose to escape it.
  EXPECT_EQ(json::value::from_string(stored.get_item("edt_tradeno").get_chars(), json::CVT_JSON_LITERAL),
            json::value(hostile));
  EXPECT_EQ(QueryText("select Type || '/' || Uid from g_cfg_filter"), "1/3");

  // Every control moves away from its saved value, otherwise a load that did nothing would pass.
  SetAll(L"别的", false, 5, nullptr);
  TradeUtils::LoadFilterGroup(doc_.root(), L"我的筛选", 1, Controls());
  EXPECT_EQ(E(L"#edt_tradeno").get_value(), json::value(hostile));
  EXPECT_EQ(E(L"#chk_refund").get_value(), json::value(true));
  EXPECT_EQ(E(L"#sel_status").get_value(), json::value(2));
  EXPECT_EQ(E(L"#dt_begin").get_value(), json::value::date(2026, 12, 1));

  // Another user's group of the same name, or another type, is not read.
  SetAll(L"别的", false, 5, nullptr);
  LogIn(4);
  TradeUtils::LoadFilterGroup(doc_.root(), L"我的筛选", 1, Controls());
  // Back to the owner before trying type 3, so that each of the two loads differs from the saved
  // row in one respect only.
  LogIn(3);
  TradeUtils::LoadFilterGroup(doc_.root(), L"我的筛选", 3, Controls());
  EXPECT_EQ(E(L"#edt_tradeno").get_value(), json::value(L"别的"));
  EXPECT_EQ(E(L"#sel_status").get_value(), json::value(5));
}

TEST_F(FilterGroupsTest, RowsWrittenByHandAndOlderRowsRestore) {
  // As the servers hold them: written by another client, not by this one.
  db_.Exec(R"(insert into g_cfg_filter(Type, Uid, Name, Value) values
    (1, 3, '待审核订单', '{"edt_tradeno":"\"QT\\\\2026\"","chk_refund":"true","sel_status":"2","dt_begin":"\"2026-12-01\""}'),
    (1, 3, '旧版', '{"sel_status":"1"}'),
    (1, 3, '空', ''))");
  SetAll(L"x", false, 5, L"2026-01-01");
  TradeUtils::LoadFilterGroup(doc_.root(), L"待审核订单", 1, Controls());
  // SQLite leaves backslashes alone, so the outer parse turns the four in the row into two and the
  // inner parse turns those into one, giving QT\2026.
  EXPECT_EQ(E(L"#edt_tradeno").get_value(), json::value(L"QT\\2026"));
  EXPECT_EQ(E(L"#chk_refund").get_value(), json::value(true));
  EXPECT_EQ(E(L"#sel_status").get_value(), json::value(2));
  EXPECT_EQ(E(L"#dt_begin").get_value(), json::value::date(2026, 12, 1));

  // A row saved when the window had fewer controls: the others get the value read
  // from the empty text, which clears them.
  TradeUtils::LoadFilterGroup(doc_.root(), L"旧版", 1, Controls());
  // The previous load left 2 here and text in the edit, so both the restored 1 and the cleared
  // controls are visible changes.
  EXPECT_EQ(E(L"#sel_status").get_value(), json::value(1));
  EXPECT_EQ(E(L"#edt_tradeno").get_value(), json::value(L""));
  EXPECT_TRUE(E(L"#dt_begin").get_value().is_undefined());

  // An unknown name and an empty value touch nothing.
  SetAll(L"留着", true, 5, L"2026-02-03");
  // The first name has no row at all; the second has a row whose Value is empty. The controls are
  // set once before the loop, since neither pass may alter them.
  for (const wchar_t* name : {L"没有这个", L"空"}) {
    TradeUtils::LoadFilterGroup(doc_.root(), name, 1, Controls());
    EXPECT_EQ(E(L"#edt_tradeno").get_value(), json::value(L"留着"));
    EXPECT_EQ(E(L"#chk_refund").get_value(), json::value(true));
    EXPECT_EQ(E(L"#sel_status").get_value(), json::value(5));
    EXPECT_EQ(E(L"#dt_begin").get_value(), json::value::date(2026, 2, 3));
  }
}

TEST_F(FilterGroupsTest, StatisticsGroupsKeepFieldsThenValues) {
  std::vector<element> fields = doc_.root().select_all(L"#field_group > div,#field_data >div");
  TradeHgUtils::SaveFieldFilterGroup(fields, L"按店铺", 9);
  // Two fields under one parent both keep their place.
  EXPECT_EQ(QueryText("select btnValue from g_cfg_filter where Name='按店铺'"),
            json::value::from_string(
                L"{\"ShopID\":\"#field_group\",\"WarehouseID\":\"#field_group\",\"GoodsCount\":\"#field_data\"}",
                                     json::CVT_JSON_LITERAL)
                .to_utf8(json::CVT_JSON_LITERAL));
  SetAll(L"QT1", true, 2, nullptr);
  // The fields were stored in btnValue by the call above; the control values follow in a separate
  // call with the same name and type.
  TradeHgUtils::UpdateFilterGroupValue(L"按店铺", 9, Controls());
  SetAll(L"", false, 1, nullptr);
  TradeHgUtils::LoadFilterGroup(doc_.root(), L"按店铺", 9, Controls());
  EXPECT_EQ(E(L"#edt_tradeno").get_value(), json::value(L"QT1"));
  EXPECT_EQ(E(L"#chk_refund").get_value(), json::value(true));
  EXPECT_EQ(E(L"#sel_status").get_value(), json::value(2));
}

TEST_F(FilterGroupsTest, DatabaseFailuresAreShownWithoutOwnerWhereTheFunctionsCatchThem) {
  // Set after SetUp has created the table, so only the calls under test run into the failure.
  FailWhen("g_cfg_filter");
  SetAll(L"x", true, 2, nullptr);
  // One box for each of the four calls below that catch the error. PendingSteps at 0 then proves
  // that all four were shown.
  for (int i = 0; i < 4; ++i)
    boxes_.ExpectMessageBox(win::IDOK).Owner(nullptr).Caption(L"雀洛管理系统").Text(L"Table doesn't exist");
  TradeUtils::SaveFilterGroup(L"a", 1, Controls());
  TradeHgUtils::SaveFieldFilterGroup({}, L"a", 8);
  TradeHgUtils::UpdateFilterGroupValue(L"a", 8, Controls());
  TradeHgUtils::LoadFilterGroup(doc_.root(), L"a", 8, Controls());
  EXPECT_EQ(boxes_.PendingSteps(), 0u);
  EXPECT_EQ(E(L"#edt_tradeno").get_value(), json::value(L"x"));
  // The order windows' restore leaves the error to the window.
  EXPECT_THROW(TradeUtils::LoadFilterGroup(doc_.root(), L"a", 1, Controls()), std::exception);
}

TEST_F(FilterGroupsTest, TagsOfBothWindowKinds) {
  element tags = E(L"#tags");
  ASSERT_TRUE(TradeUtils::AddFilterGroupTag(tags, L"<待审核>"));
  ASSERT_TRUE(TradeHgUtils::AddFilterGroupTag(tags, L"按店铺"));
  // Has to hold before child(0) and child(1) are taken. The order window's tag was added first.
  ASSERT_EQ(tags.children_count(), 2u);
  element order = tags.child(0), stats = tags.child(1);
  // The angle brackets of the name must come out as entities, which shows it was inserted as text
  // and not as markup.
  EXPECT_EQ(order.html(), L"<div filter_div=\"\"><span filter=\"\">&lt;待审核&gt;</span><btn filter_del=\"\">x</btn></div>");
  EXPECT_EQ(order.get_style_attribute(L"flow"), L"horizontal");
  EXPECT_EQ(order.get_style_attribute(L"border"), L"solid 1px gray");
  EXPECT_EQ(order.child(0).get_style_attribute(L"color"), L"red");
  EXPECT_EQ(order.child(0).get_style_attribute(L"font-size"), L"16");
  EXPECT_EQ(stats.html(), L"<div div_filter_group=\"\"><span filter=\"\">按店铺</span><btn filter_del=\"\">x</btn></div>");
  // An empty string means no inline style was set: only the order window's tag carries its own
  // look.
  EXPECT_EQ(stats.get_style_attribute(L"flow"), L"");
  EXPECT_EQ(stats.child(0).get_style_attribute(L"color"), L"");
  EXPECT_FALSE(TradeUtils::AddFilterGroupTag(element(), L"x"));
}

TEST_F(FilterGroupsTest, EnableByCheckedOption) {
  // The expected results match reading a leading integer and comparing it with 1: '1abc' and '+1'
  // give 1, 'abc' gives no number, and 11 is not 1. An option with value 1 that is not selected
  // does not count.
  struct Case {
    const char* options;
    bool enabled;
  };
  const Case cases[] = {
      {"<option value=1 selected>是</option>", true},
      {"<option value='1abc' selected>是</option>", true},
      {"<option value='+1' selected>是</option>", true},
      {"<option value=0 selected>否</option>", false},
      {"<option selected>无值</option>", false},
      {"<option value=abc selected>文字</option>", false},
      {"<option value=11 selected>十一</option>", false},
      {"<option value=1>未选</option>", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.options);
    // A new document per case, with the input disabled from the start, so no case inherits the
    // state of the one before.
    htmlayout::Document doc;
    doc.LoadHtml(std::string("<html><body><select id=s>") + c.options +
                 "</select><input id=t type=text disabled></body></html>");
    element target = doc.root().find_first(L"#t");
    TradeUtils::EnableByCheckedOption(doc.root().find_first(L"#s"), target);
    EXPECT_EQ(!target.get_state(htmlayout::STATE_DISABLED), c.enabled);
    // The other cases already end disabled, so switching to 0 would show nothing there.
    if (!c.enabled) continue;
    // and back: a chosen 0 disables it again
    doc.root().find_first(L"#s").set_html(L"<option value=0 selected>否</option>");
    // Only the select's content was replaced; the input lies outside it, so target still refers to
    // the same element.
    TradeUtils::EnableByCheckedOption(doc.root().find_first(L"#s"), target);
    EXPECT_TRUE(target.get_state(htmlayout::STATE_DISABLED));
  }
}

}  // namespace

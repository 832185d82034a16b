#include "app/elements/element_helpers.h"

#include <gtest/gtest.h>
#include <soci/soci.h>

#include <memory>

#include "db/soci/soci_adapter.h"
#include "db/sql/thread_session.h"
#include "platform/base/textfuncs.h"
#include "platform/htmlayout/events.h"

using htmlayout::Document;
using htmlayout::dom::element;

namespace {

const char* kPage = R"(<html><body>
<input id="digits" value="12abc">
<input id="letters" value="abc">
<input id="neg" value="-5">
<input id="empty" value="">
<input id="spaced" value="  8 boxes">
<input id="num" type="number" value="42">
<input id="zero" type="number" value="0">
<input id="dec" type="decimal" value="3.9">
<input id="money" type="decimal" value="2.5x">
<input id="chk_on" type="checkbox" checked>
<input id="chk_off" type="checkbox">
<select id="multi" multiple><option value="3" selected>a</option><option value="4">b</option><option value="5" selected>c</option></select>
<select id="single"><option value="7" selected>seven</option></select>
<input id="day" type="date" value="2024-03-05">
<div id="attrs" width="7px" word="px7" n="-12"></div>
<button id="btn" disabled>ok</button>
</body></html>)";

class ElementHelpers : public ::testing::Test {
 protected:
  void SetUp() override {
    doc.LoadHtml(kPage);
    root = doc.root();
  }
  Document doc;
  element root;
};

TEST_F(ElementHelpers, IntegerRuleOnEachValueType) {
  struct Case {
    const char* sel;
    int def;
    int want;
  } cases[] = {
      {"#digits", -1, 12}, {"#letters", -1, -1}, {"#neg", -1, -5},   {"#spaced", -1, 8},
      {"#num", -1, 42},    {"#dec", -1, 3},      {"#chk_on", -1, 1}, {"#chk_off", -1, 0},
      {"#empty", 9, 9},    {"#multi", 9, 9},     {"#single", -1, 7}, {"#nothing", 77, 77},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.sel);
    EXPECT_EQ(GetCtrlInt(root, c.sel, c.def), c.want);
    EXPECT_EQ(GetElemInt(root, c.sel, c.def), c.want);
  }
}

TEST_F(ElementHelpers, TextRuleOnEachValueType) {
  struct Case {
    const char* sel;
    const wchar_t* ctrl;  // GetCtrlText
    const wchar_t* elem;  // GetElemText
  } cases[] = {
      {"#letters", L"abc", L"abc"}, {"#empty", L"def", L"def"},
      {"#chk_on", L"1", L"1"},      {"#chk_off", L"0", L"0"},
      {"#num", L"42", L"42"},       {"#dec", L"3.9", L"3.9"},
      {"#multi", L"def", L"3,5"},   {"#day", L"2024-03-05", L"2024-03-05"},
      {"#nothing", L"def", L"def"},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.sel);
    EXPECT_EQ(GetCtrlText(root, c.sel, L"def"), c.ctrl);
    EXPECT_EQ(GetElemText(root, c.sel, L"def"), c.elem);
  }
  EXPECT_EQ(GetCtrlText(root, "#nothing", nullptr), L"");
  // array items that are not integers count as 0
  json::value mixed = json::value::make_array();
  mixed.append(json::value(2));
  mixed.append(json::value(L"x"));
  EXPECT_EQ(ValueToText(mixed, L"", true), L"2,0");
  EXPECT_EQ(ValueToText(json::value::make_array(), L"d", true), L"d");
}

TEST_F(ElementHelpers, FloatingAndBooleanRules) {
  EXPECT_DOUBLE_EQ(GetCtrlDouble(root, "#dec", -1), 3.9);
  EXPECT_DOUBLE_EQ(GetCtrlDouble(root, "#num", -1), 42.0);
  EXPECT_DOUBLE_EQ(GetCtrlDouble(root, "#chk_on", -1), 1.0);
  EXPECT_DOUBLE_EQ(GetCtrlDouble(root, "#digits", -1), 12.0);
  EXPECT_DOUBLE_EQ(GetCtrlDouble(root, "#letters", -1), -1.0);
  EXPECT_DOUBLE_EQ(GetCtrlDouble(root, "#multi", -1), -1.0);
  EXPECT_DOUBLE_EQ(ElementValueDouble(FindElem(root, "#neg"), 0), -5.0);

  EXPECT_TRUE(GetCtrlBool(root, "#chk_on", false));
  EXPECT_FALSE(GetCtrlBool(root, "#chk_off", true));
  EXPECT_TRUE(GetCtrlBool(root, "#num", false));
  EXPECT_FALSE(GetCtrlBool(root, "#zero", true));
  EXPECT_TRUE(GetCtrlBool(root, "#letters", true));  // strings keep the default
  EXPECT_FALSE(GetCtrlBool(root, "#nothing", false));

  // out-of-range floating values do not wrap
  EXPECT_EQ(ValueToInt(json::value(1e30), 0), 2147483647);
  EXPECT_EQ(ValueToInt(json::value(L"99999999999"), 0), 2147483647);
}

TEST_F(ElementHelpers, SettersWriteTheControlValue) {
  SetCtrlAmount(root, "#letters", 2.5);
  EXPECT_EQ(GetCtrlText(root, "#letters"), L"2.50");
  SetElemAmount(root, "#letters", 3);
  EXPECT_EQ(GetCtrlText(root, "#letters"), L"3.00");
  SetCtrlText(root, "#letters", nullptr);
  EXPECT_EQ(GetCtrlText(root, "#letters", L"d"), L"d");
  SetCtrlTextUtf8(root, "#letters", "货品");
  EXPECT_EQ(GetElemText(root, "#letters"), L"货品");
  SetCtrlInt(root, "#num", 17);
  EXPECT_EQ(GetCtrlInt(root, "#num"), 17);
  SetElemInt(root, "#letters", -3);
  EXPECT_EQ(GetCtrlInt(root, "#letters"), -3);
  SetCtrlBool(root, "#chk_off", true);
  EXPECT_TRUE(GetCtrlBool(root, "#chk_off"));
  SetCtrlBool(root, "#chk_off", false);
  CheckElem(root, "#chk_off");
  EXPECT_TRUE(FindElem(root, "#chk_off").get_state(htmlayout::STATE_CHECKED));
  SetElemText(root, L"#single", L"7");
  EXPECT_EQ(GetCtrlInt(root, "#single"), 7);
  SetElemInnerText(root, "#attrs", L"内容");
  EXPECT_EQ(FindElem(root, "#attrs").text(), L"内容");
  SetElemInnerText(root, "#attrs", nullptr);
  EXPECT_EQ(FindElem(root, "#attrs").text(), L"内容");

  // no match: nothing changes, nothing breaks
  SetCtrlText(root, "#nothing", L"x");
  SetCtrlState(root, "#nothing", 0x80, 0);
  SetCtrlText(element(), "#letters", L"x");
  EXPECT_EQ(GetCtrlText(element(), "#letters", L"d"), L"d");
}

TEST_F(ElementHelpers, AttributesAndStates) {
  EXPECT_EQ(GetCtrlAttrOr(root, "#attrs", L"width", -1), 7);
  EXPECT_EQ(GetCtrlAttrOr(root, "#attrs", L"word", -1), 0);
  EXPECT_EQ(GetCtrlAttrOr(root, "#attrs", L"missing", -1), -1);
  EXPECT_EQ(GetCtrlAttrOr(root, "#nothing", L"width", -1), -1);
  EXPECT_EQ(GetCtrlAttr(root, "#attrs", L"word").value_or(L"?"), L"px7");
  EXPECT_FALSE(GetCtrlAttr(root, "#attrs", L"missing").has_value());

  SetCtrlAttr(root, "#attrs", L"a", L"甲");
  SetCtrlAttrUtf8(root, "#attrs", L"b", "乙");
  SetCtrlAttrInt(root, "#attrs", L"c", -40);
  EXPECT_EQ(*GetCtrlAttr(root, "#attrs", L"a"), L"甲");
  EXPECT_EQ(*GetCtrlAttr(root, "#attrs", L"b"), L"乙");
  EXPECT_EQ(GetCtrlAttrOr(root, "#attrs", L"c", 0), -40);
  SetCtrlAttr(root, "#attrs", L"a", nullptr);
  RemoveCtrlAttr(root, "#attrs", L"b");
  EXPECT_FALSE(GetCtrlAttr(root, "#attrs", L"a"));
  EXPECT_FALSE(GetCtrlAttr(root, "#attrs", L"b"));

  element btn = FindElem(root, "#btn");
  EXPECT_TRUE(btn.get_state(htmlayout::STATE_DISABLED));
  SetCtrlState(root, "#btn", 0, htmlayout::STATE_DISABLED);
  EXPECT_FALSE(btn.get_state(htmlayout::STATE_DISABLED));
  SwitchElemState(root, "#btn", true, htmlayout::STATE_CHECKED);
  EXPECT_TRUE(btn.get_state(htmlayout::STATE_CHECKED));
  SwitchElemState(root, "#btn", false, htmlayout::STATE_CHECKED);
  SetElemState(root, "#btn", htmlayout::STATE_CURRENT, 0);
  EXPECT_EQ(btn.get_state() & (htmlayout::STATE_CHECKED | htmlayout::STATE_CURRENT),
            htmlayout::STATE_CURRENT);
}

TEST(ClearListElement, KeepsFixedRowsAndEmptiesTheRest) {
  Document doc;
  doc.LoadHtml(R"(<body>
<table id="t" fixedrows="1"><tr><th>h</th></tr><tr><td>1</td></tr><tr><td>2</td></tr></table>
<table id="t0"><tr><td>1</td></tr></table>
<widget id="dd" type="select-dropdown" fixedrows="1"><caption/><popup><option value="0">全部</option><option value="1">a</option><option value="2">b</option></popup></widget>
<widget id="dg" type="select-dropdown" fixedrows="1"><popup><optgroup><option>keep</option><option>x</option></optgroup><option>outside</option></popup></widget>
<widget id="dz" type="select-dropdown"><popup><option>a</option></popup></widget>
<div id="bound" bind_root="#rows"></div><ul id="rows"><li>a</li><li>b</li></ul>
<div id="lost" bind_root="#nowhere"><p>x</p></div>
<div id="plain"><p>x</p></div>
<table id="tb" bind_root="#tbody_rows"><tr><td>h</td></tr></table><div id="tbody_rows"><p>1</p></div>
<widget id="tree" type="tree" bind_root="#all"><option id="all" value="0">全部<option value="7">甲</option><option value="8">乙</option></option><option value="-1">未知</option></widget>
</body>)");
  element r = doc.root();
  ClearListElement(FindElem(r, "#t"), true);
  EXPECT_EQ(FindElem(r, "#t").children_count(), 1u);
  EXPECT_EQ(FindElem(r, "#t").child(0).text(), L"h");
  ClearListElement(FindElem(r, "#t0"), true);
  EXPECT_EQ(FindElem(r, "#t0").children_count(), 0u);
  ClearListElement(FindElem(r, "#dd"), true);
  EXPECT_EQ(FindElem(r, "#dd popup").children_count(), 1u);
  EXPECT_EQ(FindElem(r, "#dd popup").child(0).text(), L"全部");
  ClearListElement(FindElem(r, "#dg"), true);
  EXPECT_EQ(FindElem(r, "#dg optgroup").children_count(), 1u);
  EXPECT_TRUE(FindElem(r, "#dg popup > option"));  // outside the option group: untouched
  ClearListElement(FindElem(r, "#dz"), true);
  EXPECT_EQ(FindElem(r, "#dz").children_count(), 0u);
  ClearListElement(FindElem(r, "#bound"), true);
  EXPECT_EQ(FindElem(r, "#rows").children_count(), 0u);
  ClearListElement(FindElem(r, "#lost"), true);
  EXPECT_EQ(FindElem(r, "#lost").children_count(), 0u);
  ClearListElement(FindElem(r, "#plain"), true);
  EXPECT_EQ(FindElem(r, "#plain").children_count(), 0u);
  ClearListElement(FindElem(r, "#tb"), true);  // a table without fixed rows follows bind_root
  EXPECT_EQ(FindElem(r, "#tbody_rows").children_count(), 0u);
  EXPECT_EQ(FindElem(r, "#tb").children_count(), 1u);
  // a tree's fixed root keeps its caption and its fixed siblings; only bound nodes go
  ClearListElement(FindElem(r, "#tree"), true);
  EXPECT_EQ(FindElem(r, "#all").children_count(), 0u);
  EXPECT_EQ(FindElem(r, "#all").text(), L"全部");
  EXPECT_TRUE(FindElem(r, "#tree option[value='-1']"));
  ClearListElement(element(), true);
}

TEST(AttachBehaviorEventFunction, CallsForItsCodeAndIsFreedWithTheElement) {
  Document doc;
  doc.LoadHtml("<body><div id=box><button id=b>x</button></div></body>");
  element box = doc.root().find_first(L"#box");
  auto calls = std::make_shared<int>(0);
  ASSERT_TRUE(AttachBehaviorEventFunction(
      [calls](htmlayout::BEHAVIOR_EVENT_PARAMS& p) {
        ++*calls;
        return p.reason == 1;
      },
      box, 0x10A));
  element b = doc.root().find_first(L"#b");
  EXPECT_TRUE(b.send_event(0x10A, 1));
  EXPECT_FALSE(b.send_event(0x10A, 2));
  EXPECT_FALSE(b.send_event(0x10B, 1));
  EXPECT_EQ(*calls, 2);
  EXPECT_FALSE(AttachBehaviorEventFunction({}, box, 1));
  box.destroy();
  box = element();
  EXPECT_EQ(calls.use_count(), 1);
}

class DateLimitTest : public ::testing::Test {
 protected:
  void SetUp() override { SetDateLimitForTest(DateLimit{}); }
  void TearDown() override {
    SetDateLimitForTest(DateLimit{});
    SetThreadDbSession(nullptr);
  }
};

TEST_F(DateLimitTest, DatesBeforeTheWindowAskForTheReplacement) {
  Document doc;
  doc.LoadHtml("<body><input id=d type=date check_month><input id=free type=date></body>");
  element r = doc.root();
  SetDateLimitForTest(DateLimit{1, GetDateText(-90), GetDateText(180)});
  struct Case {
    int daysAgo;
    bool replaced;
  } cases[] = {{120, true}, {91, true}, {90, false}, {30, false}};
  for (auto& c : cases) {
    SCOPED_TRACE(c.daysAgo);
    std::wstring date = GetDateText(-c.daysAgo);
    SetCtrlText(r, "#d", date);
    SetCtrlText(r, "#free", date);
    EXPECT_EQ(GetCtrlText(r, "#d"), c.replaced ? GetDateText(180) : date);
    EXPECT_EQ(GetCtrlText(r, "#free"), date);  // not marked
    EXPECT_EQ(GetElemText(r, "#d"), date);     // root functions have no limit
  }
  SetDateLimitForTest(DateLimit{0, GetDateText(-90), GetDateText(180)});
  SetCtrlText(r, "#d", GetDateText(-400));
  EXPECT_EQ(GetCtrlText(r, "#d"), GetDateText(-400));
}

TEST_F(DateLimitTest, ReadOnceAndOffAfterADatabaseError) {
  Document doc;
  doc.LoadHtml("<body><input id=d type=date check_month></body>");
  // no session on this thread: the limit is off
  SetCtrlText(doc.root(), "#d", GetDateText(-400));
  EXPECT_EQ(GetCtrlText(doc.root(), "#d"), GetDateText(-400));
  EXPECT_EQ(GetDateLimit().flag, 0);

  db::RegisterSqliteBackend();
  soci::session s("sqlite3://db=:memory:");
  s << "create table g_cfg_sys(cfgkey text, cfgvalue text)";
  SetThreadDbSession(&s);
  SetDateLimitForTest(DateLimit{});
  EXPECT_EQ(GetDateLimit().flag, 0);  // no row
  s << "insert into g_cfg_sys values('global_bcheck_min_date', '1')";
  EXPECT_EQ(GetDateLimit().flag, 0);  // read once per process
  SetDateLimitForTest(DateLimit{});
  // the second statement is MySQL only: the error turns the limit off
  EXPECT_EQ(GetDateLimit().flag, 0);
}

}  // namespace

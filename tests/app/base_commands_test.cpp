// Query parameters, input ranges, copied table text and form modes on real pages.
#include <gtest/gtest.h>

#include "app/base/query_params.h"
#include "app/base/table_text.h"
#include "app/base/validation.h"
#include "app/forms/form_mode.h"
#include "platform/base/textconv.h"
#include "platform/htmlayout/value.h"
#include "platform/win/clipboard.h"
#include "platform/win/dialogs.h"
#include "support/win_fixture.h"
#include "support/win_responder.h"

using htmlayout::Document;
using htmlayout::dom::element;

namespace {

// An item is the name's length in two digits, the name, the value's length in four digits and the
// value: "shop" and "12" give 04 and 0002.
TEST(QueryParams, ItemsCountUtf16UnitsAndSkipDefaults) {
  EXPECT_EQ(QueryParamItem(L"shop", L"12"), L"04-shop:0002-12");
  // a character beyond the basic plane counts twice
  EXPECT_EQ(QueryParamItem(L"名𠀀", L"𠀀a"), L"03-名𠀀:0003-𠀀a");
  // Empty parts still keep their counters, so the layout of an item does not change.
  EXPECT_EQ(QueryParamItem(L"", L""), L"00-:0000-");

  // Inputs left out are those with an empty name, an empty value, a value equal to defval, an
  // all-zero date or time, and a list with nothing selected. send_qp forces the zero date "to" to
  // be sent.
  Document doc;
  doc.LoadHtml(R"(<body>
<input qp="shop" value="12">
<input qp="" value="ignored">
<input qp="from" type="date" value="0000-00-00">
<input qp="to" type="date" value="0000-00-00" send_qp>
<input qp="t" type="time" value="00:00:00">
<input qp="kw" value="">
<input qp="status" value="-1" defval="-1">
<input qp="status2" value="3" defval="-1">
<input qp="flag" type="checkbox" checked>
<select qp="ids" multiple><option value="3" selected>a</option><option value="5" selected>b</option></select>
<select qp="none" multiple><option value="3">a</option></select>
<input qp="买家" value="张三𠀀">
</body>)");
  // Items follow page order, joined by ';'. The two selected ids become "3,5", three units long,
  // and 张三𠀀 counts 2 + 2 = 4.
  EXPECT_EQ(CollectQueryParams(doc.root()),
            L"04-shop:0002-12;02-to:0010-0000-00-00;07-status2:0001-3;04-flag:0001-1;03-ids:0003-3,5;"
            L"02-买家:0004-张三𠀀");
  EXPECT_EQ(CollectQueryParams(element()), L"");
}

// A string inside an array keeps its quotes, an empty array and null give no text, and false
// becomes 0 rather than a word.
TEST(QueryParams, ValueTexts) {
  json::value arr = json::value::make_array();
  EXPECT_EQ(QueryParamValueText(arr), L"");
  arr.append(json::value(L"a"));
  EXPECT_EQ(QueryParamValueText(arr), L"\"a\"");
  EXPECT_EQ(QueryParamValueText(json::value::null()), L"");
  EXPECT_EQ(QueryParamValueText(json::value(false)), L"0");
  EXPECT_EQ(QueryParamValueText(json::value(2.5)), L"2.5");
}

// A range is "min~max" with both ends included, and an end that is missing or not a number does
// not limit. Without a tilde nothing passes, and a value that is not a number fails even against
// "~". Numbers are compared, not texts: "5.000" is above 4.99.
TEST(InputRanges, RangeForms) {
  struct Case {
    const wchar_t* value;
    const wchar_t* range;
    bool ok;
  } cases[] = {
      {L"0", L"0~", true},     {L"1e9", L"0~", true},        {L"-0.01", L"0~", false},
      {L"100", L"~100", true}, {L"100.5", L"~100", false},   {L"-7", L"~100", true},
      {L"5", L"abc", false},   {L"5", L"~", true},           {L"5", L"x~y", true},
      {L"5", L"1~5", true},    {L"5.000", L"1~4.99", false}, {L"", L"0~", false},
      {L"abc", L"~", false},   {L"NaN", L"~", false},        {L"3", L"1~2~9", true},
  };
  for (auto& c : cases) {
    // Names the failing pair, since all cases share one check.
    SCOPED_TRACE(qv::WideToUtf8(std::wstring(c.value) + L" in " + c.range));
    EXPECT_EQ(IsValueInRange(c.value, c.range), c.ok);
  }
}

class Validation : public qvtest::WinTest {
 protected:
  void SetUp() override {
    WinTest::SetUp();
    cls = std::make_unique<qvtest::ScriptedWindowClass>();
    owner = cls->Create(nullptr, win::WS_POPUP | win::WS_VISIBLE);
    // Only price (-1) and rate (150) should fail. The input without a range, the one under .temp,
    // the read-only one and the disabled one hold values that would not pass, so checking any of
    // them would show a wrong tip.
    doc.LoadHtml(R"(<body>
<div id="part">
<input id="qty" value="5" v_tip="数量必须大于0" v_range="1~">
<input id="price" value="-1" v_tip="单价不能为负" v_range="0~">
</div>
<input id="free" value="abc" v_tip="unchecked">
<div class="temp"><input value="x" v_tip="template" v_range="0~"></div>
<input id="ro" value="x" v_tip="ro" v_range="0~" readonly>
<input id="dis" value="x" v_tip="dis" v_range="0~" disabled>
<input id="rate" value="150" v_tip="比例在0到100之间" v_range="0~100">
</body>)");
  }
  void TearDown() override {
    cls.reset();
    WinTest::TearDown();
  }
  std::unique_ptr<qvtest::ScriptedWindowClass> cls;
  win::HWND owner = nullptr;
  Document doc;
};

// Checking stops at the first failure in page order, so each call shows one box. The test mends
// price, then rate, and the third call passes.
TEST_F(Validation, FirstFailureShowsItsTipAndTakesTheFocus) {
  qvtest::ScriptedResponder r;
  r.ExpectMessageBox(win::IDOK)
      .Text(L"单价不能为负")
      .Caption(L"雀洛管理系统")
      .Buttons(win::MB_OK)
      .Owner(owner);
  EXPECT_FALSE(ValidateInputsUnder(owner, doc.root(), nullptr));
  element price = doc.root().find_first(L"#price");
  EXPECT_TRUE(price.get_state(htmlayout::STATE_FOCUS));
  // The element's focus state is not enough: its window must have the keyboard focus too.
  EXPECT_EQ(win::GetFocus(), owner);

  price.set_value(json::value(L"0"));
  r.ExpectMessageBox(win::IDOK).Text(L"比例在0到100之间");
  // An empty container selector means the whole page, as null does; otherwise the bad rate would
  // not be found.
  EXPECT_FALSE(ValidateInputsUnder(owner, doc.root(), L""));
  doc.root().find_first(L"#rate").set_value(json::value(L"100"));
  EXPECT_TRUE(ValidateInputsUnder(owner, doc.root(), nullptr));
  EXPECT_EQ(r.PendingSteps(), 0u);
}

// Under #part only quantity 5 and price 3 are looked at, so the rate of 150 outside it does no
// harm. A container that is not found fails, but without a box.
TEST_F(Validation, ContainerLimitsTheChecks) {
  qvtest::ScriptedResponder r;  // no box expected
  doc.root().find_first(L"#price").set_value(json::value(L"3"));
  EXPECT_TRUE(ValidateInputsUnder(owner, doc.root(), L"#part"));
  EXPECT_FALSE(ValidateInputsUnder(owner, doc.root(), L"#missing"));
  EXPECT_TRUE(r.Boxes().empty());
}

// A cell is copied only if it is marked, its row is marked and the row is visible. Cells are
// joined by tabs and rows by line feeds.
TEST(TableText, CellsOfSelectedVisibleRows) {
  Document doc;
  doc.LoadHtml(R"(<body><table id="t">
<tr class="header"><th>a</th><th>b</th></tr>
<tr rowdragchecked><td dragchecked>x	1</td><td>skip</td><td dragchecked>say "hi"</td></tr>
<tr><td dragchecked>not selected</td></tr>
<tr rowdragchecked style="display:none"><td dragchecked>hidden</td></tr>
<tr rowdragchecked><td>none selected</td></tr>
<tr rowdragchecked><td dragchecked data_type="float">1.5</td><td dragchecked data_type="integer">7</td></tr>
</table><table id="empty"></table></body>)");
  element t = doc.root().find_first(L"#t");
  // The tab inside the first cell becomes a space, so it cannot be taken for a column break, and
  // quotes are doubled. The marked row without marked cells adds no blank line.
  EXPECT_EQ(CollectSelectedCellsText(t), L"x 1\tsay \"\"hi\"\"\n1.5\t7");
  EXPECT_EQ(CollectSelectedCellsText(doc.root().find_first(L"#empty")), L"");

  std::wstring s = L"a\"b\r\nc";
  FormatCellForCopy(s, nullptr);
  // The carriage return and the line feed each become a space, hence two.
  EXPECT_EQ(s, L"a\"\"b  c");
  s = L"1\t2";
  FormatCellForCopy(s, L"integer");
  // A cell typed as integer is left as it is, even with a tab in it.
  EXPECT_EQ(s, L"1\t2");
  EXPECT_EQ(CountChar(L"a,b,,c", L','), 3u);
}

// The text is stored as Unicode and in the ANSI code page, so programs that read either form get
// it.
TEST(TableText, ClipboardGetsBothForms) {
  win::ResetClipboard();
  EXPECT_TRUE(CopyTextToClipboard(L"货品\t1"));
  std::wstring w;
  std::string a;
  ASSERT_TRUE(win::GetClipboardUnicodeText(&w));
  ASSERT_TRUE(win::GetClipboardAnsiText(&a));
  EXPECT_EQ(w, L"货品\t1");
  EXPECT_EQ(a, qv::WideToAnsi(L"货品\t1"));
  // While another program holds the clipboard the copy reports failure; the reset below keeps this
  // state from reaching later tests.
  win::SetClipboardHeldElsewhere(true);
  EXPECT_FALSE(CopyTextToClipboard(L"x"));
  win::ResetClipboard();
}

// Switches one page both ways. Fieldsets follow the mode whatever their state was before, and
// show_mode is overwritten, first with "new" and then with "save".
TEST(FormMode, ViewingAndEditing) {
  Document doc;
  doc.LoadHtml(
      R"(<html><body show_mode="x"><fieldset id="f1"><input></fieldset><fieldset id="f2" disabled></fieldset>
<button id="btn_reset" readonly>重置</button></body></html>)");
  element r = doc.root();
  element reset = r.find_first(L"#btn_reset");
  SetFormEditable(r, false);
  EXPECT_TRUE(r.find_first(L"#f1").get_state(htmlayout::STATE_DISABLED));
  EXPECT_TRUE(r.find_first(L"#f2").get_state(htmlayout::STATE_DISABLED));
  EXPECT_EQ(r.find_first(L"body").get_attribute(L"show_mode", L""), L"new");
  EXPECT_TRUE(reset.get_state(htmlayout::STATE_DISABLED));
  // The button starts read-only on the page; the switch replaces that state with disabled.
  EXPECT_FALSE(reset.get_state(htmlayout::STATE_READONLY));
  SetFormEditable(r, true);
  EXPECT_FALSE(r.find_first(L"#f1").get_state(htmlayout::STATE_DISABLED));
  EXPECT_FALSE(r.find_first(L"#f2").get_state(htmlayout::STATE_DISABLED));
  EXPECT_EQ(r.find_first(L"body").get_attribute(L"show_mode", L""), L"save");
  EXPECT_FALSE(reset.get_state(htmlayout::STATE_DISABLED));
}

// Options are matched by their text, not their value, and the result says whether one was added.
TEST(FormMode, AddSelectOptionIfMissing) {
  Document doc;
  doc.LoadHtml(R"(<body><widget id="shop" type="select-dropdown"><caption/><popup>
<option value="1">Taobao</option><option value="2">京东</option><option value="3">Été</option>
<option value="4">Ｔａ</option></popup></widget>
<div id="nopopup"></div></body>)");
  element r = doc.root();
  // Case is ignored over all of Unicode, not only ASCII.
  for (const wchar_t* same : {L"TAOBAO", L"éTÉ", L"ｔＡ"}) {
    // The value 9 is not in the list, yet nothing is added because the text is already there.
    EXPECT_FALSE(AddSelectOptionIfMissing(r, "#shop", 9, same, true));
  }
  EXPECT_EQ(r.find_first(L"#shop popup").children_count(), 4u);
  EXPECT_TRUE(AddSelectOptionIfMissing(r, "#shop", 9, L"拼多多", false));
  element added = r.find_first(L"#shop popup").child(4);
  EXPECT_EQ(added.text(), L"拼多多");
  EXPECT_EQ(added.get_attribute(L"value", L""), L"9");
  // With the last argument false the option is added but not selected, so the widget still has no
  // value.
  EXPECT_TRUE(r.find_first(L"#shop").get_value().is_undefined());
  EXPECT_TRUE(AddSelectOptionIfMissing(r, "#shop", -4, L"抖音", true));
  EXPECT_EQ(r.find_first(L"#shop").get_value(), json::value(1));
  // A target without a popup, or no target at all, is refused rather than given a list.
  EXPECT_FALSE(AddSelectOptionIfMissing(r, "#nopopup", 1, L"a", true));
  EXPECT_FALSE(AddSelectOptionIfMissing(r, "#missing", 1, L"a", true));
}

}  // namespace

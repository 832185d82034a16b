// The remark builder: the remark text from the markers, the keyword filter over the
// seven search types (typed text only ever a bound value), SKUs added with counts, and
// the text on the clipboard.
#include <gtest/gtest.h>

#include "goods/goods_spec_selectforremark/goods_spec_selectforremark_window.h"
#include "picker_fixture.h"
#include "platform/win/clipboard.h"

namespace in = htmlayout::input;
using htmlayout::dom::element;

namespace qvtest {
namespace {

using goods_remark::BuildRemark;
using goods_remark::Line;
using goods_remark::Markers;

// The remark joins each line as begin marker, code, end marker, count and separator, so A1 with 2
// becomes {A1}2;. An empty begin or end marker returns kNoMarkers in place of a remark, while an
// empty separator is allowed and simply adds nothing.
TEST(RemarkText, MarkersCountsAndLimits) {
  const Markers m{L"{", L"}", L";"};
  EXPECT_EQ(BuildRemark(m, {{L"A1", L"2"}, {L"B7", L"1"}}), L"{A1}2;{B7}1;");
  EXPECT_EQ(BuildRemark({L"", L"}", L";"}, {{L"A1", L"2"}}), goods_remark::kNoMarkers);
  EXPECT_EQ(BuildRemark({L"{", L"", L";"}, {{L"A1", L"2"}}), goods_remark::kNoMarkers);
  EXPECT_EQ(BuildRemark({L"{", L"}", L""}, {{L"A1", L"2"}}), L"{A1}2");
  // 1024 characters are shown, 1025 are not.
  const std::wstring code(1024 - 4, L'X');
  // The code is 1020 characters long; the two brackets, the count 1 and the separator add four,
  // which lands exactly on the limit of 1024. One more X gives 1025.
  EXPECT_EQ(BuildRemark(m, {{code, L"1"}}).size(), 1024u);
  EXPECT_EQ(BuildRemark(m, {{code + L"X", L"1"}}), goods_remark::kTooLong);
}

class RemarkBuilder : public PickerOnServer {
 protected:
  static void Search(htmlayout::CCoolWindow* w, int type, const std::wstring& text) {
    EXPECT_TRUE(in::ChooseOption(Find(w, L"#sel_search_type"), json::value(type)));
    Type(w, L"#edit_keyword", text);
    in::Click(Find(w, L"#btn_search"));
  }
  // Matches come in connection order, then in the order of the statements, so back() gives the
  // newest match when one connection does all the searching.
  std::vector<DtiRequest> Sent(const std::string& part) {
    std::vector<DtiRequest> out;
    for (const auto& c : peer_->Connections())
      for (const auto& q : c.decoded)
        if (q.sql.find(part) != std::string::npos) out.push_back(q);
    return out;
  }
};

// Each space in the typed text turns into a %, so two spaces give the %% of the first case, and
// LIKE searches get a % at both ends. Type 2 compares for equality and is bound without any %.
TEST_F(RemarkBuilder, KeywordsOfEveryTypeAreBoundValues) {
  struct Case {
    int type;
    std::wstring text;
    std::vector<int> shown;
    std::string part, bound;
  } cases[] = {
      {1, L"雀洛  青春", {20105}, "g.GoodsName LIKE", "%雀洛%%青春%"},
      {2, L"6920200000001", {20103}, "gbar.Barcode=", "6920200000001"},  // the pack's row is a pack SKU: bFit
      {3, L"QA20105-1", {20107}, "gs.SpecBarcode LIKE", "%QA20105-1%"},
      {4, L"QA20106", {20108}, "g.GoodsNO LIKE", "%QA20106%"},
      {5, L"白色", {20102, 20104}, "gs.SpecName LIKE", "%白色%"},
      {6, L"' OR '1'='1", {}, "gs.OuterCode LIKE", "%'%OR%'1'='1%"},
      {7, L"洛%机", {20101, 20102, 20103, 20104, 20105}, "g.GoodsName2 LIKE", "%洛%机%"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    // The -1 marks a window that never ran: without it the quotation mark case, which expects no
    // rows, would pass even if the search was skipped.
    std::vector<int> shown = {-1};
    Run("GoodsSpecSelectForRemarkWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
      Search(w, c.type, c.text);
      shown.clear();
      for (int id : Ids(Find(w, L"#goods_list")))
        if (id > 20100 && id < 20200) shown.push_back(id);
    });
    EXPECT_EQ(shown, c.shown);
    const auto sent = Sent(c.part);
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(sent.back().sql.find(qv::WideToUtf8(c.text)), std::string::npos);
    bool bound = false;
    // Bound values are searched for a part, because the recorded text may carry more than the
    // value itself.
    for (const std::string& u : sent.back().UseTexts()) bound = bound || u.find(c.bound) != std::string::npos;
    EXPECT_TRUE(bound) << c.bound;
    EXPECT_EQ(sent.back().sql.find("g_goods_barcode") != std::string::npos, c.type == 2);
  }
}

// SKU 20107 is added by the menu and again by a double click, which gives 2件; SKU 20108 is added
// once and gives 1件. The order of the remark is the order of adding.
TEST_F(RemarkBuilder, TwoSkusWithCountsGoToTheClipboard) {
  std::wstring remark;
  Run("GoodsSpecSelectForRemarkWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    Search(w, 4, L"QA2010");
    const element list = Find(w, L"#goods_list");
    Tick(list, {20107});
    in::Click(Find(w, L"#mnu_add"));  // the menu item's action, as the context menu gives it
    Tick(list, {20107});
    DoubleClick(Row(list, 20107));  // the same SKU again: its count rises
    Tick(list, {20108});
    DoubleClick(Row(list, 20108));
    remark = GetCtrlText(w, "#remark", L"");
    in::Click(Find(w, L"#btn_copy"));
  });
  EXPECT_EQ(remark, L"【QA20105-1】2件;【QA20106-1】1件;");
  std::wstring clip;
  ASSERT_TRUE(win::GetClipboardUnicodeText(&clip));
  EXPECT_EQ(clip, remark);
}

TEST_F(RemarkBuilder, EmptyMarkersShowTheWarningInsteadOfARemark) {
  ExecuteWithValues(s_, "UPDATE g_cfg_sys SET CfgValue='' WHERE CfgKey='RemarkSpecbarcodeMacroBegin'");
  std::wstring remark;
  boxes_.ExpectMessageBox(win::IDOK).Text(goods_remark::kNoMarkers);
  Run("GoodsSpecSelectForRemarkWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    remark = GetCtrlText(w, "#remark", L"");
    in::Click(Find(w, L"#btn_copy"));
  });
  // The marker row is shared by the tests of this database and no teardown here puts it back, so
  // it is restored before the result is checked.
  ExecuteWithValues(s_, "UPDATE g_cfg_sys SET CfgValue='【' WHERE CfgKey='RemarkSpecbarcodeMacroBegin'");
  EXPECT_EQ(remark, goods_remark::kNoMarkers);
}

}  // namespace
}  // namespace qvtest

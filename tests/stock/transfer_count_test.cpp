// 调拨异常统计 on the query demo: which finished lines are listed, each stock-in of a line
// once, the date range, goods, class and brand filters, reset and show-all, and a
// transfer number that could end a literal.
#include <gtest/gtest.h>

#include "platform/base/textfuncs.h"
#include "services/goods_utils/picker_params.h"
#include "stock/transfer_count/transfer_count_window.h"
#include "transfer_query_fixture.h"

namespace in = htmlayout::input;
using htmlayout::dom::element;

namespace qvtest {
namespace {

class TransferCount : public TransferQueryOnServer {
 protected:
  int Open(std::function<void(htmlayout::CCoolWindow*)> act) { return Run("TransferCountWindow", nullptr, act); }
  // "<number>|<merchant code>|<stock-in time>" of each demo line listed.
  static std::vector<std::string> Lines(htmlayout::CCoolWindow* w) {
    std::vector<std::string> out;
    const element list = Find(w, L"#transfer_count_list");
    // Child 0 is the caption row. If the list is not found, the loop does not run and the result
    // is empty.
    for (unsigned i = 1; list && i < list.children_count(); ++i) {
      const element row = list.child(i);
      const int id = row.get_attribute_int(L"rec_id", 0);
      // Rows outside the demo's range are skipped, so other data in the same database cannot
      // disturb the comparison. A row without rec_id reads as 0 and is skipped too.
      if (id < 24851 || id > 24999) continue;
      const auto cell = [&](const wchar_t* f) {
        const element c = row.find_first(std::wstring(L"td[field=") + f + L"]");
        // A missing cell gives "?" and not an empty text, so a lost column is not mistaken for an
        // empty one.
        return c ? qv::WideToUtf8(c.text()) : std::string("?");
      };
      // Cuts the number's first ten characters: DB2026060424858 becomes 24858. The number must
      // have at least ten characters, since substr throws beyond the end. The stock-in time is cut
      // to its date.
      out.push_back(cell(L"TransferNO").substr(10) + "|" + cell(L"SpecBarcode") + "|" + cell(L"CreateTimeIn").substr(0, 10));
    }
    return out;
  }
  static void Dates(htmlayout::CCoolWindow* w, const wchar_t* from, const wchar_t* to) {
    SetCtrlText(w, "#date_begin", from);
    SetCtrlText(w, "#date_end", to);
  }
  static void ChooseNode(htmlayout::CCoolWindow* w, const char* tree, int value) {
    // The value is the node's id, not its position. A failed choice is reported with the tree and
    // the id.
    EXPECT_TRUE(in::ChooseOption(FindCtrl(w, tree), json::value(value))) << tree << " " << value;
    qvview::Pump();
  }
};

// Two SKUs of one order that came in on the same day.
const std::vector<std::string> kJune{"24858|QV24851-GL|2026-06-05", "24858|QV24851-BL|2026-06-05"};
// One SKU of one order that came in on two days: a line appears once per stock-in, the later one
// first.
const std::vector<std::string> kMay{"24859|QV24851-GL|2026-05-20", "24859|QV24851-GL|2026-05-10"};

TEST_F(TransferCount, ListsFinishedLinesWhoseCountsDidNotMatch) {
  std::vector<std::string> all, lateMay, byNumber, quoted, leafClass, parentClass, otherBrand, brand, badDate;
  std::vector<std::string> shown;
  Open([&](htmlayout::CCoolWindow* w) {
    // The window opens with the first of the current month, so the tests have to set their own
    // range to reach the demo's May and June lines.
    EXPECT_EQ(GetCtrlText(w, "#date_begin", L""), GetMonthStartText());
    Dates(w, L"2026-05-01", L"2026-06-30");
    Click(w, L"#btn_search");
    all = Lines(w);
    // This range splits one order line: its stock-in of 20 May falls inside, the one of 10 May
    // does not.
    Dates(w, L"2026-05-15", L"2026-05-31");
    Click(w, L"#btn_search");
    lateMay = Lines(w);
    Dates(w, L"2026-05-01", L"2026-06-30");
    Type(w, L"#edt_transferno", L"DB2026060424858");
    Click(w, L"#btn_search");
    byNumber = Lines(w);
    // The quote and the condition after it are part of the number searched for. No order has such
    // a number, so nothing may be listed.
    Type(w, L"#edt_transferno", L"DB2026060424858' OR '1'='1");
    Click(w, L"#btn_search");
    quoted = Lines(w);
    // Emptied so that the class filter below is not narrowed by the number.
    Type(w, L"#edt_transferno", L"");
    ChooseNode(w, "#select_class", 6);  // 裤装, a leaf
    Click(w, L"#btn_search");
    leafClass = Lines(w);
    ChooseNode(w, "#select_class", 1);  // 服装 and the 上衣 below it
    Click(w, L"#btn_search");
    parentClass = Lines(w);
    // Class 1 is still chosen, so brand and class apply together. Brand 3 leaves nothing, brand 2
    // gives back both sets.
    ChooseNode(w, "#select_brand", 3);
    Click(w, L"#btn_search");
    otherBrand = Lines(w);
    ChooseNode(w, "#select_brand", 2);
    Click(w, L"#btn_search");
    brand = Lines(w);
    // "全部" drops every filter, the controls keep theirs; "重置" puts them back.
    ChooseNode(w, "#select_brand", 3);
    // Four demo lines must appear although brand 3 is chosen, while the date box still reads
    // 2026-05-01.
    Click(w, L"#btn_search_all");
    shown.push_back(std::to_string(Lines(w).size()));
    shown.push_back(qv::WideToUtf8(GetCtrlText(w, "#date_begin", L"")));
    Click(w, L"#btn_search_cancel");
    shown.push_back(qv::WideToUtf8(GetCtrlText(w, "#date_begin", L"")) == qv::WideToUtf8(GetMonthStartText()) ? "month"
                                                                                                              : "?");
    // After the reset the brand reads -1, the value that stands for no choice.
    shown.push_back(std::to_string(GetCtrlInt(w, "#select_brand", 0)));
    boxes_.ExpectMessageBox(win::IDOK).Text(L"日期格式不正确:2026-13-01");
    // There is no month 13: the search is refused with a message naming the date, and no demo line
    // is listed afterwards.
    Dates(w, L"2026-13-01", L"2026-12-31");
    Click(w, L"#btn_search");
    badDate = Lines(w);
  });
  std::vector<std::string> both = kJune;
  both.insert(both.end(), kMay.begin(), kMay.end());
  // 24858's 袜子 (10/10/10) and 24857 (部分入库) are not listed.
  EXPECT_EQ(all, both);
  EXPECT_EQ(lateMay, (std::vector<std::string>{"24859|QV24851-GL|2026-05-20"}));
  EXPECT_EQ(byNumber, kJune);
  EXPECT_TRUE(quoted.empty());
  EXPECT_TRUE(leafClass.empty());
  EXPECT_EQ(parentClass, both);
  EXPECT_TRUE(otherBrand.empty());
  EXPECT_EQ(brand, both);
  EXPECT_EQ(shown, (std::vector<std::string>{"4", "2026-05-01", "month", "-1"}));
  EXPECT_TRUE(badDate.empty());
}

TEST_F(TransferCount, TheGoodsButtonChoosesThenClearsAndARowOpensItsOrder) {
  // Plays the user who picks SKU 24852. The picker's result goes into a vector owned by the
  // caller, whose address travels under "data" as a pointer to const, hence the cast.
  StandIns().Register("GoodsSelectWindow", 1, [](const StandInRun&, void* p) {
    auto* params = static_cast<GoodsPickParams*>(p);
    static_cast<std::vector<int>*>(const_cast<void*>(params->at("data")))->push_back(24852);
  });
  // Stays 0 if the detail window is never opened and becomes -1 if it is opened without an id, so
  // both failures can be told apart.
  int opened = 0;
  StandIns().Register("TransferDetailWindow", 1,
                      [&](const StandInRun&, void* p) { opened = p ? *static_cast<int*>(p) : -1; });
  std::wstring box, button, cleared;
  std::vector<std::string> socks, again;
  Open([&](htmlayout::CCoolWindow* w) {
    Dates(w, L"2026-05-01", L"2026-06-30");
    Click(w, L"#btn_select_goodsno");
    box = GetCtrlText(w, "#edt_goodsno", L"");
    button = FindCtrl(w, "#btn_select_goodsno").text();
    Click(w, L"#btn_search");
    socks = Lines(w);
    Click(w, L"#btn_select_goodsno");  // clears without the picker
    cleared = FindCtrl(w, "#btn_select_goodsno").text() + L"|" + GetCtrlText(w, "#edt_goodsno", L"");
    Click(w, L"#btn_search");
    again = Lines(w);
    const element list = Find(w, L"#transfer_count_list");
    // rec_id carries the order's id and not the line's, so both May lines match; the first is
    // taken and the detail window must receive 24859.
    DoubleClick(list.find_first(L":root > tr[rec_id=\"24859\"]"));
  });
  EXPECT_EQ(box, L"QV24852");
  EXPECT_EQ(button, L"清除");
  EXPECT_TRUE(socks.empty());  // the socks' only finished line matched
  EXPECT_EQ(cleared, L"...|");
  EXPECT_EQ(again.size(), 4u);
  EXPECT_EQ(opened, 24859);
}

}  // namespace
}  // namespace qvtest

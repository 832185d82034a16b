#pragma once
// What the stock-in and stock-out document fixtures share: their search box, clicks and
// the demo documents a list shows.
#include <string>
#include <vector>

#include "stock_in_fixture.h"

namespace qvtest {

class StockDocumentsDesk : public StockInOnServer {
 protected:
  // The demo's own documents first..last among a list's rows, in list order.
  static std::vector<int> DemoIdsBetween(const htmlayout::dom::element& list, int first, int last) {
    std::vector<int> out;
    for (int id : Ids(list))
      if (id >= first && id <= last) out.push_back(id);
    return out;
  }
  static void Search(htmlayout::CCoolWindow* w, int mode, const std::wstring& text) {
    EXPECT_TRUE(htmlayout::input::ChooseOption(Find(w, L"#sel_search_cause"), json::value(mode)));
    Type(w, L"#edit_keyword", text);
    EXPECT_TRUE(htmlayout::input::Click(Find(w, L"#btn_search")));
    qvview::Pump();
  }
  static void Click(htmlayout::CCoolWindow* w, const wchar_t* selector) {
    EXPECT_TRUE(htmlayout::input::Click(Find(w, selector))) << qv::WideToUtf8(selector);
    qvview::Pump();
  }
  // Highlights the row alone (a plain click).
  static void Highlight(const htmlayout::dom::element& list, int id) {
    const htmlayout::dom::element row = Row(list, id);
    ASSERT_TRUE(row) << "no row " << id;
    EXPECT_TRUE(htmlayout::input::Click(row));
    qvview::Pump();
  }
};

}  // namespace qvtest

#pragma once
// The futures order desk (TradeQhOrderWindow) on the private MariaDB, logged in as
// admin: the tab opened with a page of 1,000 rows, rows checked as the user ticks them,
// context-menu items clicked on the first checked row. Each suite keeps and puts back
// the rows of its own demo range.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "goods/picker_fixture.h"
#include "support/stand_in_windows.h"
#include "tests/server/server_keep.h"

namespace qvtest {

class TradeQhDeskOnServer : public PickerOnServer {
 protected:
  void TearDown() override {
    keep_.reset();
    PickerOnServer::TearDown();
  }
  // Keeps `tables` for the orders with ids in [from, to].
  void KeepOrders(const std::vector<const char*>& tables, int from, int to) {
    keep_ = std::make_unique<KeptRows>(s_);
    const std::string range = "TradeID BETWEEN " + std::to_string(from) + " AND " + std::to_string(to);
    for (const char* table : tables) keep_->Keep(table, range);
  }
  void Open(std::function<void(htmlayout::CCoolWindow*)> act) {
    Run("TradeQhOrderWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
      const win::HWND h = w->hwnd();
      htmlayout::input::ChooseOption(Find(w, L"#sel_page_size"), json::value(1000));
      qvview::Pump();
      act(w);
      if (win::IsWindow(h)) win::PostMessageW(h, win::WM_CLOSE, 0, 0);
    });
  }
  static htmlayout::dom::element List(htmlayout::CCoolWindow* w) { return Find(w, L"#trade_list"); }
  static void CheckOnly(htmlayout::CCoolWindow* w, const std::vector<int>& ids) {
    for (const htmlayout::dom::element& row : List(w).select_all(L":root > tr[rec_id]"))
      row.set_state(0, htmlayout::STATE_CHECKED);
    for (int id : ids) {
      const htmlayout::dom::element row = Row(List(w), id);
      EXPECT_TRUE(row) << id;
      if (row) row.set_state(htmlayout::STATE_CHECKED);
    }
  }
  // Opens the context menu on the first checked row and the submenus above the item,
  // then clicks it; a disabled item fails the case.
  static void ClickMenu(htmlayout::CCoolWindow* w, const wchar_t* selector) {
    const htmlayout::dom::element row = List(w).find_first(L":root > tr:checked");
    ASSERT_TRUE(row);
    ASSERT_TRUE(htmlayout::input::RightClick(row.find_first(L"[field=Adr]")));
    qvview::Pump();
    const htmlayout::dom::element item = Find(w, selector);
    ASSERT_TRUE(item) << qv::WideToUtf8(selector);
    ASSERT_FALSE(item.get_state(htmlayout::STATE_DISABLED)) << qv::WideToUtf8(selector);
    std::vector<htmlayout::dom::element> menus;
    for (htmlayout::dom::element p = item.parent(); p; p = p.parent())
      if (p.tag() == L"menu") menus.push_back(p);
    for (auto m = menus.rbegin(); m != menus.rend(); ++m)
      if (!m->is_visible()) m->show_popup(m->parent());
    ASSERT_TRUE(htmlayout::input::Click(item)) << qv::WideToUtf8(selector);
    qvview::Pump();
  }
  std::string One(const std::string& sql) {
    const std::vector<std::string> c = Column(sql);
    return c.empty() ? std::string() : c[0];
  }

  std::unique_ptr<KeptRows> keep_;
  StandInWindows standIns_;
};

}  // namespace qvtest

/*
 * Sets up two databases and a timer queue around a designer run, and gives tests a small
 * vocabulary for acting on the page. SetUp starts the base fixture first, then the timers, the
 * local config database and the statement rewrites; TearDown goes back in the opposite order. A
 * test drags, clicks and saves inside the callback it hands to Run, calling Tick after steps that
 * start a timer. Afterwards Stored reads what reached g_cfg_sys, while Local reads the separate
 * config database in the temporary directory.
 */
#pragma once
// The bill template designers on their real pages, over the peer's g_cfg_sys: drags
// through htmlayout::input, the 10 ms refocus timers on a fake clock, boxes scripted.
#include <string>

#include "app/core/thread_timers.h"
#include "app/elements/element_helpers.h"
#include "db/localconfig/local_config.h"
#include "db/soci/soci_adapter.h"
#include "platform/htmlayout/input.h"
#include "platform/win/clock.h"
#include "platform/win/headless.h"
#include "support/test_paths.h"
#include "tests/printing/template_fixture.h"

namespace qvtest {

namespace in = htmlayout::input;
using htmlayout::CCoolWindow;
using htmlayout::dom::element;

// Designers that store through g_cfg_sys's insert-or-update.
inline constexpr const char* kUpsertedBillTemplateKeys[] = {
    "goods_ProcessPrint_Template",   "purchase_ReturnBillTemplate",
    "trade_SendBillTemplate",        "trade_SendBillSingleCollectTemplate",
    "trade_SendBillCollectTemplate", "trade_SalesBillTemplate",
    "Goods_Fit_DetailTemplate"};

// Searches the whole page, toolbox and menus included, so a selector has to name its region:
// [field=Remark] alone fits both the toolbox item and its copies under #panel.
inline htmlayout::dom::element El(htmlayout::CCoolWindow* w, const std::wstring& sel) {
  return w->root().find_first(sel);
}

class BillDesignerTest : public PrintCentreTest {
 protected:
  BillDesignerTest() : scoped_(&clock_) {}
  // The rewrite pattern repeats the designers' statement down to its spacing and keeps the name
  // :CfgValue, so the value they bind fits the replacement too.
  void SetUp() override {
    PrintCentreTest::SetUp();
    InitThreadTimers();
    OpenLocalConfigDb("sqlite3://db=" + (dir_.path() / "config.qvx").string());
    // SQLite has no ON DUPLICATE KEY: the same bound text goes through its own upsert
    for (const char* key : kUpsertedBillTemplateKeys)
      RewriteWhen(
          std::string("VALUES('") + key + "', :CfgValue) ON DUPLICATE",
          std::string("insert or replace into g_cfg_sys(CfgKey,CfgValue) VALUES('") + key + "', :CfgValue)");
  }
  void TearDown() override {
    CloseLocalConfigDb();
    ReleaseThreadTimers();
    PrintCentreTest::TearDown();
  }

  void Store(const char* key, const std::string& value) {
    db_.Exec("insert or replace into g_cfg_sys(CfgKey, CfgValue) values('" + std::string(key) + "', '" +
             value + "')");
  }
  std::string Stored(const char* key) {
    return QueryText(std::string("select CfgValue from g_cfg_sys where CfgKey='") + key + "'");
  }
  static std::string Local(const std::string& key) {
    std::string k = key, v;
    soci::indicator ind = soci::i_null;
    soci::session& s = LocalConfigSession();
    s << "select value from config where key=?", soci::use(k), soci::into(v, ind);
    return s.got_data() && ind == soci::i_ok ? v : "<none>";
  }
  void ExpectBox(const std::wstring& text, bool warning) {
    auto& step = boxes_.ExpectMessageBox(win::IDOK).Caption(L"雀洛管理系统").Text(text);
    step.Icon(warning ? win::MB_ICONWARNING : 0);
  }

 public:
  // Lets the 10 ms timers run.
  void Tick() {
    // 20 ms takes the clock past a 10 ms timer, and the pump then delivers it. Public because test
    // tables call it through a plain BillDesignerTest pointer, which protected access would not
    // allow.
    clock_.Advance(20);
    win::PumpUntilIdle();
  }

 protected:
  // Presses on `from`, moves onto `to` (its centre, or the given point) and releases.
  static void DragOnto(const element& from, const element& to, const htmlayout::Point* at = nullptr) {
    // Static, like Tool and Block, so that lambdas without captures can use it. Both points are
    // fixed before the press, and `at` is in the same coordinates as get_location().
    htmlayout::Document& doc = *from.document();
    const htmlayout::Point start = from.get_location().center();
    const htmlayout::Point end = at ? *at : to.get_location().center();
    in::MouseDown(doc, start);
    in::MouseMove(doc, {start.x + 6, start.y + 6});
    in::MouseMove(doc, end);
    in::MouseUp(doc, end);
  }
  static element Tool(CCoolWindow* w, const wchar_t* field) {
    return El(w, std::wstring(L"#tools [field=") + field + L"]");
  }
  // On these pages child 0 is the title, 1 the header, 2 the table and 3 the footer.
  static element Block(CCoolWindow* w, int i) { return El(w, L"#panel").child(i); }
  // Shown columns only, in page order; a table with all its columns hidden gives an empty text.
  static std::wstring Columns(CCoolWindow* w) {
    std::wstring out;
    for (const element& c : El(w, L"#panel > [table]").select_all(L":root > div:not([hide=\"true\"])"))
      out += (out.empty() ? L"" : L",") + c.get_attribute(L"col", L"");
    return out;
  }
  void Save(CCoolWindow* w) { in::Click(El(w, L"#btn_save")); }

  // Declared ahead of scoped_, which holds its address: the clock is built first and destroyed
  // last.
  win::FakeClock clock_;
  win::ScopedClock scoped_;
  TempDir dir_;
};

}  // namespace qvtest

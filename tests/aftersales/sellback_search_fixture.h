#pragma once
// The return search on the private MariaDB with the demo returns in every state (ids
// 28400-28599), put back as the demo file writes them before and after every case.
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "sellback_new_fixture.h"
#include "support/demo_file.h"

namespace qvtest {

class SellbackSearchOnServer : public SellbackNewOnServer {
 protected:
  void SetUp() override {
    SellbackNewOnServer::SetUp();
    RestoreSearchDemo();
    lastCmd_ = One("SELECT IFNULL(MAX(RecID), 0) FROM dev_ext_cmd_log");
  }
  void TearDown() override {
    Exec("DROP TRIGGER IF EXISTS test_sellback_stop_fails");
    RestoreSearchDemo();
    SellbackNewOnServer::TearDown();
  }
  void RestoreSearchDemo() {
    for (const char* d : {"DELETE FROM g_sellback_goodslist WHERE RecID BETWEEN 28400 AND 28599",
                          "DELETE FROM g_sellback_goodslist_out WHERE RecID BETWEEN 28400 AND 28599",
                          "DELETE FROM g_sellback_log WHERE RecID BETWEEN 28400 AND 28599 OR SellbackID BETWEEN 28400 AND 28599",
                          "DELETE FROM g_sellback_list WHERE SellbackID BETWEEN 28400 AND 28599",
                          "DELETE FROM g_trade_goodslist WHERE RecID BETWEEN 28400 AND 28599",
                          "DELETE FROM g_trade_tradelist WHERE TradeID BETWEEN 28400 AND 28599",
                          "DELETE FROM g_stock_stockindetail WHERE StockinID BETWEEN 28400 AND 28599",
                          "DELETE FROM g_stock_stockin WHERE StockinID BETWEEN 28400 AND 28599",
                          "DELETE FROM g_cfg_sncode_log WHERE SnCode LIKE 'SN284%'",
                          "DELETE FROM g_cfg_sncode_io WHERE BillID BETWEEN 28400 AND 28599",
                          "DELETE FROM g_cfg_sncode WHERE RecID BETWEEN 28400 AND 28599",
                          "DELETE FROM g_services_rule WHERE RuleID BETWEEN 28400 AND 28599",
                          "DELETE FROM g_sys_right WHERE RightID BETWEEN 28400 AND 28599",
                          "DELETE FROM g_sys_rightdetail WHERE RightID BETWEEN 28400 AND 28599",
                          "DELETE FROM g_note_list WHERE NoteType=3 AND TargetID BETWEEN 28400 AND 28599",
                          "DELETE FROM g_cfg_sys WHERE RecID BETWEEN 28400 AND 28599",
                          "DELETE FROM g_stock_spec WHERE RecID BETWEEN 28400 AND 28599",
                          "DELETE FROM g_stockin_log WHERE StockID BETWEEN 28400 AND 28599"})
      Exec(d);
    for (const std::string& statement : DemoFileStatements("725-aftersales-return-search.sql")) Exec(statement);
    BasicTools::ResetLoginState();
    CurrentUserRecord admin;
    admin.UID = 1;
    admin.UserName = L"admin";
    admin.GroupIds = L"0";
    BasicTools::SetCurrentUser(admin);
  }

  // The search window shows the demo's returns on one page, whatever later demo files list
  // above them (the list runs newest first, 30 a page).
  int Run(const char* name, void* param, std::function<void(htmlayout::CCoolWindow*)> act = {}) {
    return SellbackNewOnServer::Run(name, param, [act](htmlayout::CCoolWindow* w) {
      if (GetWindowRegistryName(w) == "SellbackSearchWindow") {
        EXPECT_TRUE(htmlayout::input::ChooseOption(Find(w, L"#sel_page_size"), json::value(100)));
        qvview::Pump();
      }
      if (act) act(w);
    });
  }
  static htmlayout::dom::element List(htmlayout::CCoolWindow* w) { return Find(w, L"#sellback_list"); }
  static std::vector<int> Demo(const htmlayout::dom::element& list) {
    std::vector<int> out;
    for (int id : Ids(list))
      if (id >= 28400 && id <= 28599) out.push_back(id);
    return out;
  }
  static void Search(htmlayout::CCoolWindow* w, int kind, const std::wstring& text) {
    EXPECT_TRUE(htmlayout::input::ChooseOption(Find(w, L"#search_style"), json::value(kind)));
    Type(w, L"#search_text", text);
    EXPECT_TRUE(htmlayout::input::Click(Find(w, L"#btn_search")));
    qvview::Pump();
  }
  static void Only(htmlayout::CCoolWindow* w, int id) {
    const htmlayout::dom::element row = Row(List(w), id);
    ASSERT_TRUE(row) << id;
    htmlayout::input::Click(row);
    qvview::Pump();
  }
  // The row as a press on its check box leaves it (the list's own cases press the box,
  // tests/widgets/list_rows_test.cpp): ticked or unticked, marked check="1"/"0", and
  // the current (highlighted) row stays where it was. The headless page lays this list
  // out below its frame, so a press at the box's point would reach no row.
  static void PressTick(htmlayout::CCoolWindow* w, int id) {
    const htmlayout::dom::element row = Row(List(w), id);
    ASSERT_TRUE(row) << id;
    const bool on = !row.get_state(htmlayout::STATE_CHECKED);
    row.set_state(on ? htmlayout::STATE_CHECKED : 0u, on ? 0u : htmlayout::STATE_CHECKED);
    row.set_attribute(L"check", on ? L"1" : L"0");
    qvview::Pump();
  }
  static void TickChecks(htmlayout::CCoolWindow* w, const std::wstring& selector, const std::vector<int>& ids) {
    const htmlayout::dom::element box = Find(w, selector.c_str());
    ASSERT_TRUE(box) << qv::WideToUtf8(selector);
    EXPECT_TRUE(htmlayout::input::Click(box));
    qvview::Pump();
    for (int id : ids) {
      const htmlayout::dom::element o = box.find_first(L"option[value=\"" + std::to_wstring(id) + L"\"]");
      EXPECT_TRUE(o) << qv::WideToUtf8(selector) << " " << id;
      if (o) {
        EXPECT_TRUE(htmlayout::input::Click(o));
      }
      qvview::Pump();
    }
    htmlayout::input::Key(*box.document(), htmlayout::VK_ESCAPE, 0, 0);
    qvview::Pump();
  }
  std::string Status(int id) { return One("SELECT TradeStatus FROM g_sellback_list WHERE SellbackID=" + std::to_string(id)); }
  std::string LastLog(int id) {
    return One("SELECT LogDetail FROM g_sellback_log WHERE SellbackID=" + std::to_string(id) + " ORDER BY RecID DESC LIMIT 1");
  }
  // The outer commands sent since the case began, "method(args)".
  std::vector<std::string> Commands() {
    return Column("SELECT CONCAT(Method, '(', IFNULL(Args, ''), ')') FROM dev_ext_cmd_log WHERE RecID > " + lastCmd_ +
                  " ORDER BY RecID");
  }

  std::string lastCmd_;
};

}  // namespace qvtest

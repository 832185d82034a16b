#pragma once
// The platform goods match window and its editor on the private MariaDB with the demo
// matches 72001-72011 and rules 72001-72003. Every case may change matches and rules
// (applying the rules rewrites all of them): both tables are put back afterwards from
// copies on the session.
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "goods/picker_fixture.h"
#include "platform/htmlayout/events.h"
#include "support/stand_in_windows.h"

namespace qvtest {

class MatchesOnServer : public PickerOnServer {
 protected:
  void SetUp() override {
    PickerOnServer::SetUp();
    for (const char* t : {"g_api_specmatch", "g_stock_synrule"}) {
      Exec(std::string("DROP TEMPORARY TABLE IF EXISTS qv_keep_") + t);
      Exec(std::string("CREATE TEMPORARY TABLE qv_keep_") + t + " AS SELECT * FROM " + t);
    }
    ReloadDemoMatches();
  }
  void TearDown() override {
    for (const char* t : {"g_api_specmatch", "g_stock_synrule"}) {
      Exec(std::string("DELETE FROM ") + t);
      Exec(std::string("INSERT INTO ") + t + " SELECT * FROM qv_keep_" + t);
      Exec(std::string("DROP TEMPORARY TABLE qv_keep_") + t);
    }
    PickerOnServer::TearDown();
  }

  void Exec(const std::string& sql) { ExecuteWithValues(s_, sql); }
  // The demo's matches and rules as the demo file writes them: other cases apply the
  // rules to every match (a class change does), which rewrites them.
  void ReloadDemoMatches() {
    Exec("DELETE FROM g_api_specmatch WHERE RecID BETWEEN 72000 AND 72999");
    Exec("DELETE FROM g_stock_synrule WHERE RecID BETWEEN 72000 AND 72999");
    std::ifstream in(std::string(QV_SOURCE_DIR) + "/server/demo/640-platform-goods-matches.sql");
    std::stringstream text;
    text << in.rdbuf();
    const std::string all = text.str();
    for (const char* table : {"INSERT INTO `g_stock_synrule`", "INSERT INTO `g_api_specmatch`"}) {
      const std::size_t at = all.find(table);
      ASSERT_NE(at, std::string::npos) << table;
      Exec(all.substr(at, all.find(";\n", at) - at));
    }
  }
  std::string One(const std::string& sql) {
    const auto c = Column(sql);
    return c.empty() ? std::string() : c[0];
  }
  // One match's columns joined by "|".
  std::string Match(int id, const std::string& columns) {
    return One("SELECT CONCAT_WS('|', " + columns + ") FROM g_api_specmatch WHERE RecID=" + std::to_string(id));
  }

  // The demo's matches among a list's rows, in row order.
  static std::vector<int> DemoIds(const htmlayout::dom::element& list) {
    std::vector<int> out;
    for (int id : Ids(list))
      if (id >= 72000 && id <= 72999) out.push_back(id);
    return out;
  }
  static htmlayout::dom::element List(htmlayout::CCoolWindow* w) { return Find(w, L"#spec_match_list"); }
  static std::wstring Cell(const htmlayout::dom::element& row, const wchar_t* field) {
    const htmlayout::dom::element c = row ? row.find_first(std::wstring(L"[field=") + field + L"]") : htmlayout::dom::element();
    return c ? c.text() : L"?";
  }

  // Requests whose statement holds `part`, as the server got them.
  std::vector<DtiRequest> Sent(const std::string& part) {
    std::vector<DtiRequest> out;
    for (const auto& c : peer_->Connections())
      for (const auto& q : c.decoded)
        if (q.sql.find(part) != std::string::npos) out.push_back(q);
    return out;
  }
  // A request's bound values as texts, without their names and types.
  static std::vector<std::string> Bound(const DtiRequest& q) {
    std::vector<std::string> out;
    for (const std::string& u : q.UseTexts()) out.push_back(u.substr(u.find(':') + 1));
    return out;
  }

  StandInWindows standIns_;
};

}  // namespace qvtest

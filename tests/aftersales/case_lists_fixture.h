#pragma once
// The service-case lists on the private MariaDB with the demo cases 29700-29759 (all
// registered today): the demo cases are put back after each case, the detail and the
// appending dialog are stand-ins (the detail's result and the appended notes queued).
#include <deque>
#include <string>
#include <vector>

#include "aftersales/service_case_fixture.h"

namespace qvtest {

class CaseListsOnServer : public ServiceCaseOnServer {
 protected:
  void SetUp() override {
    ServiceCaseOnServer::SetUp();
    Exec("CREATE TEMPORARY TABLE keep_case_lists AS SELECT * FROM g_services_caselist WHERE CaseID BETWEEN 29700 AND "
         "29799");
    StandIns().Register("AppendHandleWindow", 1, [this](const StandInRun&, void* p) {
      if (notes_.empty()) {
        StandIns().SetResult("AppendHandleWindow", 2);
        return;
      }
      *static_cast<std::wstring*>(p) = notes_.front();
      notes_.pop_front();
      StandIns().SetResult("AppendHandleWindow", 1);
    });
    StandIns().Register("ServicesCaseDetailWindow", 2, [this](const StandInRun&, void* p) {
      details_.push_back(*static_cast<json::value*>(p));
      StandIns().SetResult("ServicesCaseDetailWindow", detailResult_);
      if (onDetail_) onDetail_();
    });
  }
  void TearDown() override {
    Exec("DELETE FROM g_services_caselist WHERE CaseID BETWEEN 29700 AND 29799");
    Exec("INSERT INTO g_services_caselist SELECT * FROM keep_case_lists");
    Exec("DROP TEMPORARY TABLE keep_case_lists");
    Exec("DELETE FROM g_sys_seetellog WHERE Tel LIKE '139002970%'");
    ServiceCaseOnServer::TearDown();
    EXPECT_TRUE(notes_.empty()) << notes_.size() << " notes left";
  }

  static htmlayout::dom::element List(htmlayout::CCoolWindow* w) { return Find(w, L"#tb_caselist"); }
  // Shows every demo case of the window (page size 3000).
  static void ShowAll(htmlayout::CCoolWindow* w) {
    EXPECT_TRUE(htmlayout::input::ChooseOption(Find(w, L"#sel_page_size"), json::value(3000)));
    qvview::Pump();
  }
  static void Pick(htmlayout::CCoolWindow* w, int id) {
    const htmlayout::dom::element row = Row(List(w), id);
    ASSERT_TRUE(row) << id;
    EXPECT_TRUE(htmlayout::input::Click(row));
    qvview::Pump();
  }
  static bool Listed(htmlayout::CCoolWindow* w, int id) { return static_cast<bool>(Row(List(w), id)); }
  static void Press(htmlayout::CCoolWindow* w, const wchar_t* button) {
    EXPECT_TRUE(htmlayout::input::Click(Find(w, button))) << qv::WideToUtf8(button);
    qvview::Pump();
  }
  static void Search(htmlayout::CCoolWindow* w, int kind, const std::wstring& text) {
    EXPECT_TRUE(htmlayout::input::ChooseOption(Find(w, L"#search_cause"), json::value(kind)));
    Type(w, L"#search_item", text);
    Press(w, L"#btn_search");
  }
  std::string Case(int id, const std::string& columns) {
    return One("SELECT CONCAT_WS('|', " + columns + ") FROM g_services_caselist WHERE CaseID=" + std::to_string(id));
  }
  // The case's log lines written in this test, oldest first.
  std::vector<std::string> NewLog(int id) {
    return Column("SELECT LogDetail FROM g_services_caselog WHERE CaseID=" + std::to_string(id) + " AND RecID>" +
                  lastLog_ + " ORDER BY RecID");
  }
  void SetStatus(int id, int status) {
    Exec("UPDATE g_services_caselist SET CurStatus=" + std::to_string(status) + " WHERE CaseID=" + std::to_string(id));
  }

  std::deque<std::wstring> notes_;  // what the appending dialog answers, in order
  std::vector<json::value> details_;
  int detailResult_ = 2;
  std::function<void()> onDetail_;
};

}  // namespace qvtest

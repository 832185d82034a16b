#pragma once
// What the purchase desks' list fixtures share on the private MariaDB: the demo admin
// signed in, read-backs, the list and its search box, and the statements the server got.
#include <string>
#include <vector>

#include "goods/picker_fixture.h"
#include "platform/htmlayout/events.h"

namespace qvtest {

class PurchaseDeskOnServer : public PickerOnServer {
 protected:
  static void SignInAsAdmin() {
    BasicTools::ResetLoginState();
    CurrentUserRecord admin;
    admin.UID = 1;
    admin.UserName = L"admin";
    BasicTools::SetCurrentUser(admin);
  }
  void Exec(const std::string& sql) { ExecuteWithValues(s_, sql); }
  std::string One(const std::string& sql) {
    const auto c = Column(sql);
    return c.empty() ? std::string() : c[0];
  }
  static htmlayout::dom::element List(htmlayout::CCoolWindow* w) { return Find(w, L"#purchase_order_list"); }
  static void Click(htmlayout::CCoolWindow* w, const wchar_t* selector) {
    EXPECT_TRUE(htmlayout::input::Click(Find(w, selector))) << qv::WideToUtf8(selector);
    qvview::Pump();
  }
  static void ChooseCause(htmlayout::CCoolWindow* w, int cause) {
    EXPECT_TRUE(htmlayout::input::ChooseOption(Find(w, L"#search_cause"), json::value(cause)));
    qvview::Pump();
  }
  static void Search(htmlayout::CCoolWindow* w, int cause, const std::wstring& text) {
    ChooseCause(w, cause);
    Type(w, L"#search_item", text);
    Click(w, L"#btn_search");
  }
  // Requests whose statement holds `part`, as the server got them.
  std::vector<DtiRequest> Sent(const std::string& part) {
    std::vector<DtiRequest> out;
    for (const auto& c : peer_->Connections())
      for (const auto& q : c.decoded)
        if (q.sql.find(part) != std::string::npos) out.push_back(q);
    return out;
  }
};

}  // namespace qvtest

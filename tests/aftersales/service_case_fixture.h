#pragma once
// The service-case windows on the private MariaDB with the demo data (cases, types and
// phrases 29500-29699), logged in as admin and driven as a user would. Prompts and the
// picture preview are stand-ins answered from a queue; what a case writes is taken out
// again, and the demo rows a case changes are put back.
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "goods/picker_fixture.h"
#include "support/stand_in_windows.h"

namespace qvtest {

class ServiceCaseOnServer : public PickerOnServer {
 protected:
  static constexpr int kCaseOrder = 29500;      // order with case 29500
  static constexpr int kCustomerCaseOrder = 29501;  // no case, its customer 29501 has one
  static constexpr int kFreeOrder = 29502;      // customer 29500 (QQ 10029500), no case
  static constexpr int kQqCustomer = 29500;
  static constexpr int kCaseCustomer = 29501;

  void SetUp() override {
    PickerOnServer::SetUp();
    lastCase_ = One("SELECT IFNULL(MAX(CaseID), 0) FROM g_services_caselist");
    lastLog_ = One("SELECT IFNULL(MAX(RecID), 0) FROM g_services_caselog");
    lastMsg_ = One("SELECT IFNULL(MAX(MsgID), 0) FROM g_msg_list");
    lastType_ = One("SELECT IFNULL(MAX(RecID), 0) FROM g_cfg_treelist");
    StandIns().Register("FeedBackWindow", 1, [this](const StandInRun&, void* p) {
      auto* map = static_cast<json::value*>(p);
      hints_.push_back(map->get_item("title").to_string() + L"|" + map->get_item("hint").to_string());
      if (prompts_.empty()) {
        ADD_FAILURE() << "an unexpected prompt";
        StandIns().SetResult("FeedBackWindow", 2);
        return;
      }
      const std::optional<std::wstring> next = prompts_.front();
      prompts_.pop_front();
      StandIns().SetResult("FeedBackWindow", next ? 1 : 2);
      if (next) map->set_item("feedback", json::value(*next));
      if (onPrompt_) onPrompt_();
    });
    StandIns().Register("ImagePreviewWindow", 1, [this](const StandInRun&, void* p) {
      previewed_.push_back(static_cast<json::value*>(p)->get_item("url").to_string());
      StandIns().SetResult("ImagePreviewWindow", previewAnswer_);
    });
  }
  void TearDown() override {
    for (const char* t : {"g_services_caselog", "g_cfg_otherlist", "g_cfg_maplist"})
      Exec(std::string("ALTER TABLE ") + t + " DROP CONSTRAINT IF EXISTS qv_test_refuse");
    Exec("DELETE FROM g_cfg_maplist WHERE MapType=1 AND (CAST(MapKey AS SIGNED)>" + lastCase_ +
         " OR MapKey IN ('29500', '29501', '29502', '29503'))");
    Exec("INSERT INTO g_cfg_maplist (MapType, MapKey, MapValue, MapValue2) VALUES "
         "(1, '29500', 'https://pictures.example.com/case/29500-box.jpg', '外箱照片'), "
         "(1, '29500', 'https://pictures.example.com/case/29500-goods.jpg', '货品照片'), "
         "(1, '29501', 'https://pictures.example.com/case/29501-trace.png', '物流截图'), "
         "(1, '29502', 'https://pictures.example.com/case/29502-chat.png', '聊天记录')");
    Exec("DELETE FROM g_services_caselog WHERE RecID>" + lastLog_);
    Exec("DELETE FROM g_services_caselist WHERE CaseID>" + lastCase_);
    Exec("DELETE FROM g_msg_list WHERE MsgID>" + lastMsg_);
    Exec("DELETE FROM g_cfg_treelist WHERE RecID>" + lastType_);
    Exec("DELETE FROM g_cfg_otherlist WHERE ListType=4 AND RecID NOT IN (29500, 29501)");
    Exec("UPDATE g_cfg_otherlist SET ListValue=IF(RecID=29500, '已联系客户，等待回复', '已登记补偿，待财务处理') "
         "WHERE RecID IN (29500, 29501)");
    standIns_.reset();
    PickerOnServer::TearDown();
    EXPECT_TRUE(prompts_.empty()) << prompts_.size() << " prompt answers left";
  }

  void Exec(const std::string& sql) { ExecuteWithValues(s_, sql); }
  std::string One(const std::string& sql) {
    const auto c = Column(sql);
    return c.empty() ? std::string() : c[0];
  }
  std::string NewCases() { return One("SELECT COUNT(*) FROM g_services_caselist WHERE CaseID>" + lastCase_); }
  std::string LastCase() { return One("SELECT IFNULL(MAX(CaseID), 0) FROM g_services_caselist"); }
  // A server check that refuses a row the way a failing statement would.
  void Refuse(const std::string& table, const std::string& rowCondition) {
    Exec("ALTER TABLE " + table + " ADD CONSTRAINT qv_test_refuse CHECK (NOT (" + rowCondition + "))");
  }

  StandInWindows& StandIns() {
    if (!standIns_) standIns_ = std::make_unique<StandInWindows>();
    return *standIns_;
  }
  // Answers of the next prompts in order; nullopt cancels one.
  void Prompts(std::vector<std::optional<std::wstring>> answers) {
    for (auto& a : answers) prompts_.push_back(std::move(a));
  }

  static void Type(htmlayout::CCoolWindow* w, const wchar_t* selector, const std::wstring& text) {
    const htmlayout::dom::element e = Find(w, selector);
    ASSERT_TRUE(e) << qv::WideToUtf8(selector);
    e.set_value(json::value(std::wstring()));
    e.set_focus();
    if (!text.empty()) htmlayout::input::TypeText(e, text);
    qvview::Pump();
  }
  static void Click(htmlayout::CCoolWindow* w, const wchar_t* selector) {
    EXPECT_TRUE(htmlayout::input::Click(Find(w, selector))) << qv::WideToUtf8(selector);
    qvview::Pump();
  }
  // An element's value as text (a button's or a span's: its text); "?" without the element.
  static std::wstring Text(htmlayout::CCoolWindow* w, const char* selector) {
    const htmlayout::dom::element e = Find(w, qv::Utf8ToWide(selector).c_str());
    if (!e) return L"?";
    if (e.tag() == L"button" || e.tag() == L"span" || e.tag() == L"div") return e.text();
    return ElementValueText(e, L"");
  }
  // Opens the collapsed nodes above a tree option and clicks it, as a user reaching it.
  static void Reveal(const htmlayout::dom::element& option) {
    std::vector<htmlayout::dom::element> above;
    for (htmlayout::dom::element p = option.parent(); p && p.tag() == L"option"; p = p.parent()) above.insert(above.begin(), p);
    for (const auto& p : above)
      if (!p.get_state(htmlayout::STATE_EXPANDED)) htmlayout::input::Click(p);
    EXPECT_TRUE(htmlayout::input::Click(option));
    qvview::Pump();
  }
  static std::vector<std::wstring> PictureNames(htmlayout::CCoolWindow* w) {
    std::vector<std::wstring> out;
    const htmlayout::dom::element area = Find(w, L"#div_picture");
    if (area)
      for (const auto& item : area.select_all(L"[pic_url]")) out.push_back(item.get_attribute(L"pic_name", L""));
    return out;
  }

  // Requests whose statement holds `part`, as the server got them.
  std::size_t SentCount(const std::string& part) {
    std::size_t n = 0;
    for (const auto& c : peer_->Connections())
      for (const auto& q : c.decoded)
        if (q.sql.find(part) != std::string::npos) ++n;
    return n;
  }

  std::string lastCase_, lastLog_, lastMsg_, lastType_;
  std::deque<std::optional<std::wstring>> prompts_;
  std::vector<std::wstring> hints_, previewed_;
  int previewAnswer_ = 1;
  std::function<void()> onPrompt_;  // runs while a prompt is open

 private:
  std::unique_ptr<StandInWindows> standIns_;
};

}  // namespace qvtest

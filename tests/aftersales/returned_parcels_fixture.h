/*
 * Gives each case a known database state and hands for working the windows. SetUp notes the
 * highest ids of the watched tables, reloads the demo rows and sets the user with UID 1; TearDown
 * deletes what lies above those ids and reloads the demo rows. Note prompts are answered from a
 * queue, front first, and both a missing and a left-over answer fail the case. The static helpers
 * type, click and scan in a window and read its text back, while the count helpers and Sent look
 * at what reached the server.
 */
#pragma once
// The returned-parcel and service-case detail windows on the private MariaDB with the
// demo rows 28800-28999, opened by name and driven as a user would. Each case starts
// from the demo file as written; what a case made is taken out again.
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "goods/picker_fixture.h"
#include "platform/htmlayout/events.h"
#include "services/basic_tools/current_user.h"
#include "support/stand_in_windows.h"
#include "support/demo_file.h"
#include "support/test_paths.h"

namespace qvtest {

class ParcelsOnServer : public PickerOnServer {
 protected:
  static constexpr int kShirtS = 28801, kShirtM = 28802, kShorts = 28803;  // SKUs
  // 28803 is the pack's GoodsID here, the SpecID of kShorts above and a parcel id below. The
  // numbers belong to different tables and must not be swapped.
  static constexpr int kGiftBox = 28803;  // the pack's GoodsID: 3 x 28801 and 1 x 28803
  static constexpr int kUncheckedParcel = 28801, kCheckedParcel = 28802, kSpacedParcel = 28803;
  static constexpr int kOrderCase = 28801, kPlainCase = 28802;

  void SetUp() override {
    PickerOnServer::SetUp();
    // Taken before the demo rows are loaded and in the order of kWatched, since last_ is read by
    // index later.
    for (const char* t : kWatched) last_.push_back(One(std::string("SELECT IFNULL(MAX(") + t));
    RestoreDemo();
    StandIns().Register("FeedBackWindow", 1, [this](const StandInRun&, void* p) {
      auto* map = static_cast<json::value*>(p);
      // Result 2 is also what a queued answer without text gives, so an unforeseen prompt fails
      // the case but still returns to the window.
      if (prompts_.empty()) {
        ADD_FAILURE() << "an unexpected prompt";
        StandIns().SetResult("FeedBackWindow", 2);
        return;
      }
      // Copied before pop_front destroys the element in the queue.
      const std::optional<std::wstring> next = prompts_.front();
      prompts_.pop_front();
      StandIns().SetResult("FeedBackWindow", next ? 1 : 2);
      if (next) map->set_item("feedback", json::value(*next));
    });
  }
  void TearDown() override {
    // The CHECK constraints go first, or they could refuse rows of the demo reload below. Only
    // these three tables are covered: a constraint that Refuse put on another table would outlive
    // the case.
    for (const char* t : {"g_stock_stockindetail", "g_stock_stockin", "g_services_caselist"})
      Exec(std::string("ALTER TABLE ") + t + " DROP CONSTRAINT IF EXISTS qv_test_refuse");
    Exec("UPDATE g_cfg_warehouselist SET bBlockUp=0 WHERE WarehouseID=1");
    for (std::size_t i = 0; i < std::size(kWatched); ++i) {
      // Cuts column and table out of the fragment: "RecID), 0) FROM g_stockin_log" gives RecID and
      // g_stockin_log, 5 being the length of "FROM ".
      const std::string t = kWatched[i];
      const std::string column = t.substr(0, t.find(')'));
      const std::string table = t.substr(t.find("FROM ") + 5);
      Exec("DELETE FROM " + table + " WHERE " + column + ">" + last_[i]);
    }
    // Goods lines are taken out by the parcel they belong to, so the limit is the highest
    // RegisteID noted at the start.
    Exec("DELETE FROM g_sellback_prebackgoodslist WHERE RegisteID>" + last_[0]);
    // Comes after the deletes, because demo ids can lie above the noted maxima and would be
    // deleted with the rest.
    RestoreDemo(false);
    standIns_.reset();
    PickerOnServer::TearDown();
    EXPECT_TRUE(prompts_.empty()) << prompts_.size() << " prompt answers left";
  }

  // Takes out the demo rows and runs the demo file again; the goods are unblocked for
  // the case when asked.
  void RestoreDemo(bool unblock = true) {
    const char* const deletes[] = {
        "DELETE FROM g_sellback_prebackgoodslist WHERE RegisteID BETWEEN 28800 AND 28999",
        "DELETE FROM g_sellback_preback WHERE RegisteID BETWEEN 28800 AND 28999",
        "DELETE FROM g_stock_stockindetail WHERE RecID BETWEEN 28800 AND 28999",
        "DELETE FROM g_stock_stockin WHERE StockinID BETWEEN 28800 AND 28999",
        "DELETE FROM g_stock_spec WHERE RecID BETWEEN 28800 AND 28999 OR SpecID BETWEEN 28800 AND 28999",
        "DELETE FROM g_stock_positions WHERE SpecID BETWEEN 28800 AND 28999",
        "DELETE FROM g_goods_fitdetail WHERE RecID BETWEEN 28800 AND 28999",
        "DELETE FROM g_goods_barcode WHERE RecID BETWEEN 28800 AND 28999",
        "DELETE FROM g_goods_goodsspec WHERE SpecID BETWEEN 28800 AND 28999",
        "DELETE FROM g_goods_goodslist WHERE GoodsID BETWEEN 28800 AND 28999",
        "DELETE FROM g_cfg_recordflag WHERE FlagID BETWEEN 28800 AND 28999",
        "DELETE FROM g_trade_tradelist WHERE TradeID BETWEEN 28800 AND 28999",
        "DELETE FROM g_services_caselog WHERE RecID BETWEEN 28800 AND 28999",
        "DELETE FROM g_services_caselist WHERE CaseID BETWEEN 28800 AND 28999",
        "DELETE FROM g_cfg_treelist WHERE RecID BETWEEN 28800 AND 28999",
        "DELETE FROM g_cfg_sys WHERE RecID BETWEEN 28800 AND 28999",
    };
    // The old rows go first, so that the demo file's inserts meet no row with the same id.
    for (const char* d : deletes) Exec(d);
    for (const std::string& statement : DemoFileStatements("720-aftersales-returned-parcels.sql")) Exec(statement);
    if (unblock) Exec("UPDATE g_goods_goodslist SET bBlockUp=0 WHERE GoodsID BETWEEN 28801 AND 28803");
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
  // A server check that refuses a row the way a failing statement would.
  void Refuse(const std::string& table, const std::string& rowCondition) {
    // MariaDB tests the rows already stored when it adds a CHECK, so the condition must not match
    // one of them. The constraint name is fixed, which allows one refusal per table at a time.
    Exec("ALTER TABLE " + table + " ADD CONSTRAINT qv_test_refuse CHECK (NOT (" + rowCondition + "))");
  }
  std::string NewParcels() { return One("SELECT COUNT(*) FROM g_sellback_preback WHERE RegisteID>" + last_[0]); }
  std::string NewStockins() { return One("SELECT COUNT(*) FROM g_stock_stockin WHERE StockinID>" + last_[1]); }
  std::string LastParcel() { return One("SELECT IFNULL(MAX(RegisteID), 0) FROM g_sellback_preback"); }

  StandInWindows& StandIns() {
    if (!standIns_) standIns_ = std::make_unique<StandInWindows>();
    return *standIns_;
  }
  void Prompts(std::vector<std::optional<std::wstring>> answers) {
    for (auto& a : answers) prompts_.push_back(std::move(a));
  }

  static void TypeInto(htmlayout::CCoolWindow* w, const wchar_t* selector, const std::wstring& text) {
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
  static std::wstring Text(htmlayout::CCoolWindow* w, const char* selector) {
    const htmlayout::dom::element e = Find(w, qv::Utf8ToWide(selector).c_str());
    // A question mark tells a missing element from one whose text is empty.
    if (!e) return L"?";
    if (e.tag() == L"button" || e.tag() == L"span" || e.tag() == L"div" || e.tag() == L"td") return e.text();
    return ElementValueText(e, L"");
  }
  // Scans a code as a scanner types it: the text and Enter.
  static void Scan(htmlayout::CCoolWindow* w, const std::wstring& code) {
    TypeInto(w, L"#edt_barcode", code);
    // TypeInto leaves the focus in the field, so the Enter key sent to the document reaches it.
    EXPECT_TRUE(htmlayout::input::Key(*Find(w, L"#edt_barcode").document(), htmlayout::VK_RETURN, 0, L'\r'));
    qvview::Pump();
  }
  // "商家编码|数量|组合装|多规格" of each goods line of the registration.
  static std::vector<std::wstring> Lines(htmlayout::CCoolWindow* w) {
    std::vector<std::wstring> out;
    for (const auto& r : Find(w, L"#tb_list").select_all(L":root > tr:not(.header)")) {
      const auto cell = [&](const wchar_t* f) {
        const htmlayout::dom::element e = r.find_first(std::wstring(L"[field='") + f + L"']");
        return !e ? std::wstring(L"?") : e.tag() == L"input" ? ElementValueText(e, L"") : e.text();
      };
      out.push_back(cell(L"SpecBarCode") + L"|" + cell(L"SellCount") + L"|" + cell(L"bFit") + L"|" + cell(L"bMultiSpec"));
    }
    return out;
  }
  static htmlayout::dom::element LineOf(htmlayout::CCoolWindow* w, int id, int fit) {
    // Both attributes are needed: the pack with GoodsID 28803 and the SKU 28803 have the same
    // number and differ only in data-bFit.
    return Find(w, (L"#tb_list tr[data-bFit='" + std::to_wstring(fit) + L"'][data-SpecID='" + std::to_wstring(id) +
                    L"']").c_str());
  }
  // Statements the server got that hold `part`.
  std::vector<std::string> Sent(const std::string& part) {
    std::vector<std::string> out;
    for (const auto& c : peer_->Connections())
      for (const auto& q : c.decoded)
        if (q.sql.find(part) != std::string::npos) out.push_back(q.sql);
    return out;
  }

 private:
  // Each fragment completes "SELECT IFNULL(MAX(" and also names the column and table that TearDown
  // cleans. The first two places are fixed, because the helpers read last_[0] as the parcel limit
  // and last_[1] as the stock-in limit.
  static constexpr const char* kWatched[] = {
      "RegisteID), 0) FROM g_sellback_preback", "StockinID), 0) FROM g_stock_stockin",
      "RecID), 0) FROM g_stock_stockindetail",  "RecID), 0) FROM g_stockin_log",
      "RecID), 0) FROM g_services_caselog",     "RecID), 0) FROM g_cfg_otherlist",
  };
  std::vector<std::string> last_;
  std::unique_ptr<StandInWindows> standIns_;
  std::deque<std::optional<std::wstring>> prompts_;
};

}  // namespace qvtest

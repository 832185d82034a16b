/*
 * Gives the window cases their setup, their cleanup and a small vocabulary for reading lists and
 * typing. SetUp notes the highest id of nine tables in last_, RestoreDemo then resets the demo
 * rows and signs in user 1, and TearDown deletes what went past those ids. A case calls Open or
 * OpenForOrder with a callback that works on the window while it is open; the int returned
 * afterwards is the window's result. Elements belong to that open window, so callbacks copy texts
 * out into strings. NewReturns, LastReturn and Sent then tell what reached the server.
 */
#pragma once
// The new-return window on the private MariaDB with the demo returns (ids 28100-28199),
// opened by name and driven as a user would. Every case starts from the demo rows as
// the demo file writes them; what a save or a review made is taken out afterwards.
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "goods/picker_fixture.h"
#include "support/demo_file.h"
#include "support/test_paths.h"
#include "platform/htmlayout/events.h"
#include "services/basic_tools/current_user.h"
#include "services/basic_tools/sys_config.h"
#include "support/dti_messages.h"
#include "support/stand_in_windows.h"

namespace qvtest {

class SellbackNewOnServer : public PickerOnServer {
 protected:
  static constexpr int kOrderDone = 28101;       // completed, four lines (plain, discounted, gift, pack)
  static constexpr int kOrderInTransit = 28102;  // status 8, customer without nick name
  // SKU ids as a row's data-SpecID holds them. A pack is the exception: its row carries the goods
  // id kSet, while kSetSku is the SKU it is stored under.
  static constexpr int kRedM = 28111, kBlueL = 28112, kHat = 28113, kSocks = 28114, kSetSku = 28115;
  static constexpr int kSet = 28104;  // the combination goods

  void SetUp() override {
    PickerOnServer::SetUp();
    // Each kWatched entry completes this text, for example "SELECT IFNULL(MAX(" + "RecID), 0) FROM
    // g_trade_log". IFNULL makes an empty table give 0, so last_ holds a usable number for each
    // entry.
    for (const char* t : kWatched) last_.push_back(One(std::string("SELECT IFNULL(MAX(") + t));
    RestoreDemo();
  }
  void TearDown() override {
    // Takes the same entries apart again: from "SellbackID), 0) FROM g_sellback_list" the part
    // before the first ')' is the column, and the part five characters after the start of "FROM "
    // is the table.
    const std::size_t n = sizeof kWatched / sizeof kWatched[0];
    for (std::size_t i = 0; i < n; ++i) {
      std::string t = kWatched[i];
      const std::string column = t.substr(0, t.find(')'));
      const std::string table = t.substr(t.find("FROM ") + 5);
      Exec("DELETE FROM " + table + " WHERE " + column + ">" + last_[i]);
    }
    // The goods go back blocked, as the goods lists' counts expect them.
    RestoreDemo(false);
    PickerOnServer::TearDown();
  }

  // Takes out the demo rows and runs the demo file again; the goods are unblocked for
  // the case when asked.
  void RestoreDemo(bool unblock = true) {
    // The ranges clear whatever a case changed or left in the demo rows. Return lines are matched
    // by SellbackID too, since lines saved under a demo return get ids outside the range. The
    // number plan row goes as well, because a case may have deleted or advanced it.
    const char* const deletes[] = {
        "DELETE FROM g_sellback_goodslist WHERE RecID BETWEEN 28100 AND 28199 OR SellbackID BETWEEN 28100 AND 28199",
        "DELETE FROM g_sellback_log WHERE RecID BETWEEN 28100 AND 28199",
        "DELETE FROM g_sellback_list WHERE SellbackID BETWEEN 28100 AND 28199",
        "DELETE FROM g_sellback_prebackgoodslist WHERE RegisteID BETWEEN 28100 AND 28199",
        "DELETE FROM g_sellback_preback WHERE RegisteID BETWEEN 28100 AND 28199",
        "DELETE FROM g_trade_goodslist WHERE RecID BETWEEN 28100 AND 28199",
        "DELETE FROM g_trade_tradelist WHERE TradeID BETWEEN 28100 AND 28199",
        "DELETE FROM g_customer_customerlist WHERE CustomerID BETWEEN 28100 AND 28199",
        "DELETE FROM g_stock_spec WHERE RecID BETWEEN 28100 AND 28199",
        "DELETE FROM g_goods_fitdetail WHERE RecID BETWEEN 28100 AND 28199",
        "DELETE FROM g_goods_goodsspec WHERE SpecID BETWEEN 28100 AND 28199",
        "DELETE FROM g_goods_goodslist WHERE GoodsID BETWEEN 28100 AND 28199",
        "DELETE FROM g_cfg_recordflag WHERE FlagID BETWEEN 28100 AND 28199",
        "DELETE FROM g_cfg_sys WHERE RecID BETWEEN 28100 AND 28199",
        "DELETE FROM g_sys_noplan WHERE _TableName='g_sellback_list' AND _FieldName='SellBackNO'",
    };
    for (const char* d : deletes) Exec(d);
    for (const std::string& statement : DemoFileStatements("700-aftersales-new-returns.sql")) Exec(statement);
    // Must follow the demo file, which writes the goods blocked.
    if (unblock) Exec("UPDATE g_goods_goodslist SET bBlockUp=0 WHERE GoodsID BETWEEN 28101 AND 28104");
    // The login is reset before the user is set, so a case does not inherit the state of the one
    // before. The UID turns up as the operator of the stored log lines.
    BasicTools::ResetLoginState();
    CurrentUserRecord admin;
    admin.UID = 1;
    admin.UserName = L"admin";
    BasicTools::SetCurrentUser(admin);
  }

  void Exec(const std::string& sql) { ExecuteWithValues(s_, sql); }
  // The first value of the first row, or an empty text when the query finds no row.
  std::string One(const std::string& sql) {
    const auto c = Column(sql);
    return c.empty() ? std::string() : c[0];
  }
  std::string NewReturns() { return One("SELECT COUNT(*) FROM g_sellback_list WHERE SellbackID>" + last_[0]); }
  // The highest id is the return just saved; when nothing was saved it is an older row, so check
  // the window's result or NewReturns first.
  std::string LastReturn() { return One("SELECT IFNULL(MAX(SellbackID), 0) FROM g_sellback_list"); }

  int Open(void* param, std::function<void(htmlayout::CCoolWindow*)> act) {
    return Run("SellbackNewWindow", param, std::move(act));
  }
  int OpenForOrder(int tradeId, std::function<void(htmlayout::CCoolWindow*)> act) {
    // The map lives on this stack frame and the window gets its address, so the window may use it
    // only until Open returns.
    json::value map = json::value::make_map();
    map.set_item("tradeid", json::value(tradeId));
    return Open(&map, std::move(act));
  }

  // Back is the list of returned goods, Send the list of goods going out in exchange.
  static htmlayout::dom::element Back(htmlayout::CCoolWindow* w) { return Find(w, L"#sellback_backgoods"); }
  static htmlayout::dom::element Send(htmlayout::CCoolWindow* w) { return Find(w, L"#sellback_sendbackgoods"); }
  // Data rows of a list.
  static std::vector<htmlayout::dom::element> RowsOf(const htmlayout::dom::element& list) {
    std::vector<htmlayout::dom::element> out;
    // Starts at child 1 because child 0 is the heading. A list that was not found gives no rows
    // instead of failing here.
    for (unsigned i = 1; list && i < list.children_count(); ++i)
      if (list.child(i).tag() == L"tr") out.push_back(list.child(i));
    return out;
  }
  // Both keys are needed because a pack row holds a goods id where other rows hold a SKU id. Among
  // rows with the same keys the first one wins; no match gives an empty element.
  static htmlayout::dom::element RowOf(const htmlayout::dom::element& list, int id, int fit = 0) {
    for (const auto& r : RowsOf(list))
      if (r.get_attribute_int(L"data-SpecID", -1) == id && r.get_attribute_int(L"data-bFit", 0) == fit) return r;
    return {};
  }
  static htmlayout::dom::element CellAt(const htmlayout::dom::element& row, const wchar_t* field) {
    return row ? row.find_first(std::wstring(L"[field='") + field + L"']") : htmlayout::dom::element();
  }
  static std::wstring CellOf(const htmlayout::dom::element& row, const wchar_t* field) {
    const htmlayout::dom::element e = CellAt(row, field);
    // "?" keeps a cell that does not exist apart from one that is empty, such as the discount of a
    // gift.
    if (!e) return L"?";
    return e.tag() == L"input" ? ElementValueText(e, L"") : e.text();
  }
  // "商家编码|数量|单价|折扣|合计|组合装|赠品" of each row.
  static std::vector<std::wstring> Lines(const htmlayout::dom::element& list) {
    std::vector<std::wstring> out;
    for (const auto& r : RowsOf(list))
      out.push_back(CellOf(r, L"SpecBarCode") + L"|" + CellOf(r, L"SellCount") + L"|" + CellOf(r, L"SellPrice") + L"|" +
                    CellOf(r, L"SellDis") + L"|" + CellOf(r, L"SellTotal") + L"|" + CellOf(r, L"bFit") + L"|" +
                    CellOf(r, L"bGift"));
    return out;
  }
  // Types into a row's edit after emptying it, as a user replacing its value.
  static void TypeInto(const htmlayout::dom::element& row, const wchar_t* field, const std::wstring& text) {
    const htmlayout::dom::element e = CellAt(row, field);
    // A failed ASSERT leaves this helper only; the calling case runs on.
    ASSERT_TRUE(e);
    e.set_value(json::value(L""));
    e.set_focus();
    htmlayout::input::TypeText(e, text);
    qvview::Pump();
  }
  // A value past an edit's key filter, as a paste would put it.
  static void Put(htmlayout::CCoolWindow* w, const wchar_t* selector, const std::wstring& text) {
    // Sets the value without focus or keys, so a handler that waits for typing does not run until
    // a key follows.
    const htmlayout::dom::element e = Find(w, selector);
    ASSERT_TRUE(e) << qv::WideToUtf8(selector);
    e.set_value(json::value(text));
  }
  static void TypeField(htmlayout::CCoolWindow* w, const wchar_t* selector, const std::wstring& text) {
    const htmlayout::dom::element e = Find(w, selector);
    ASSERT_TRUE(e) << qv::WideToUtf8(selector);
    e.set_value(json::value(L""));
    e.set_focus();
    // An empty text just clears the field.
    if (!text.empty()) htmlayout::input::TypeText(e, text);
    qvview::Pump();
  }
  // A button on a goods tab is clicked once its tab is shown, as a user would.
  static void Click(htmlayout::CCoolWindow* w, const wchar_t* selector) {
    const htmlayout::dom::element e = Find(w, selector);
    // Climbs from the button to the panel directly below #goods_tab, whose name attribute leads to
    // the tab with the same panel value. A button outside the tabs reaches the root without a
    // match and is clicked directly.
    for (htmlayout::dom::element up = e; up; up = up.parent())
      if (up.parent() && up.parent().get_attribute(L"id", L"") == L"goods_tab" && up.has_attribute(L"name")) {
        // The joined selector is a temporary that lives until the end of this statement, long
        // enough for Find.
        const htmlayout::dom::element tab =
            Find(w, (L"#goods_tab [panel='" + up.get_attribute(L"name", L"") + L"']").c_str());
        if (tab && !tab.has_attribute(L"selected")) htmlayout::input::Click(tab);
        qvview::Pump();
        break;
      }
    EXPECT_TRUE(htmlayout::input::Click(e)) << qv::WideToUtf8(selector);
    qvview::Pump();
  }
  static std::wstring Text(htmlayout::CCoolWindow* w, const char* selector) { return GetCtrlText(w, selector, L""); }
  // The first return reason of the list.
  static void ChooseReason(htmlayout::CCoolWindow* w) {
    const htmlayout::dom::element first = Find(w, L"#sel_thecause option");
    ASSERT_TRUE(first);
    // Chooses by the option's value, not its position, so the case does not depend on reason ids.
    EXPECT_TRUE(htmlayout::input::ChooseOption(Find(w, L"#sel_thecause"), json::value(first.get_attribute_int(L"value", 0))));
    qvview::Pump();
  }
  static void ChooseType(htmlayout::CCoolWindow* w, int type) {
    EXPECT_TRUE(htmlayout::input::ChooseOption(Find(w, L"#sel_sellback_type"), json::value(type)));
    qvview::Pump();
  }
  // Statements the server got that hold `part`.
  std::vector<std::string> Sent(const std::string& part) {
    // Searches the recorded statements of all connections. The search is case-sensitive, which is
    // why callers counting inserts ask for both spellings.
    std::vector<std::string> out;
    for (const auto& c : peer_->Connections())
      for (const auto& q : c.decoded)
        if (q.sql.find(part) != std::string::npos) out.push_back(q.sql);
    return out;
  }

  StandInWindows standIns_;

 private:
  // The first entry must stay g_sellback_list, since NewReturns compares with last_[0]. The text
  // has to keep the shape column, ')' and "FROM table" that TearDown cuts apart.
  static constexpr const char* kWatched[] = {
      "SellbackID), 0) FROM g_sellback_list",       "RecID), 0) FROM g_sellback_goodslist",
      "RecID), 0) FROM g_sellback_goodslist_out",   "RecID), 0) FROM g_sellback_log",
      "CustomerID), 0) FROM g_customer_customerlist", "TradeID), 0) FROM g_trade_tradelist",
      "RecID), 0) FROM g_trade_goodslist",           "RecID), 0) FROM g_sms_send",
      "RecID), 0) FROM g_trade_log",
  };
  // Parallel to kWatched, as text ready to be joined into SQL.
  std::vector<std::string> last_;
};

}  // namespace qvtest

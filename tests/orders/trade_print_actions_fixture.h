#pragma once
// The print centre's waybill, parcel, goods-tab and weighing actions over the dti test
// peer: more orders and couriers, the parcel, print-data and canned answer tables, and
// the report, refused-list and prompt windows answered and recorded.
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/common/error_list.h"
#include "platform/htmlayout/input.h"
#include "services/trade_utils/invalid_list.h"
#include "tests/orders/trade_print_fixture.h"

namespace qvtest {

// Alters, updates and extends tables it does not create, so it can run only after the base fixture
// has built them. Order 1 gets two further waybill rows, one printed with a number and one
// unprinted without, and order 2 gets one unprinted row.
inline const char* kWaybillTables = R"(
insert into g_cfg_logisticlist(LogisticID, LogisticName, ErpLogisticCode, bBlockUp, RegMailNO) values
  (5, '中通', 'ZTO', 0, '^ZT.+$'), (6, '顺丰电子面单', 'SF-RM', 0, ''), (7, '圆通', 'YTO', 0, '^YT[0-9]+$'),
  (8, '京东', 'JD', 0, '');
insert into g_trade_tradelist(TradeID, TradeNO, TradeNO2, LogisticID, PostID, ChkTime, ShopID) values
  (5, 'C5', 'TB-5', 7, 'YT5', '2026-01-01 09:00:00', 1), (6, 'C6', 'TB-6', 5, 'ZT6', '2026-01-01 08:00:00', 1);
update g_trade_tradelist set LogisticID = 6 where TradeID = 2;
create table g_logistic_print(LogisticID INT, MasterPostID VARCHAR(64), TradeID INT);
create table g_trade_moreorder(RecID INTEGER PRIMARY KEY, TradeID INT, LogisticID INT, PostID VARCHAR(64) DEFAULT '',
  bPrint INT DEFAULT 0, CreateTime DATETIME);
create table g_cfg_shoplist(ShopID INT, ShopType INT, SubType INT);
create table canned_refusals(Pos INT, BillID INT, TradeNO VARCHAR(255), ErrorMsg VARCHAR(255));
create table canned_code(code INT, msg VARCHAR(255));
insert into canned_code values(0, '');
create table canned_print(TradeNO2 VARCHAR(255), Answer TEXT);
create unique index ux_trade_extend on g_trade_extend(TradeID);
alter table g_trade_extend add column exc2 VARCHAR(255) DEFAULT '';
alter table g_api_tradelist add column CurStatus INT DEFAULT 0;
alter table g_trade_tradelist add column bWeight INT DEFAULT 0;
alter table g_trade_tradelist add column WeightTime DATETIME;
create table g_stock_spec(WarehouseID INT, SpecID INT, Stock DECIMAL, SndCount DECIMAL);
create table g_sys_seetellog(CreateTime DATETIME, modual VARCHAR(255), Tel VARCHAR(255), Uid INT);
insert into g_trade_goodslist(RecID, TradeID, SpecID, SellCount) values(1, 1, 11, 5), (3, 1, 13, 1), (4, 1, 14, 3);
insert into V_TradeGoodsList(RecID, TradeID, SpecBarcode, TradeGoodsNO, TradeGoodsName, TradeSpecCode, TradeSpecName,
  SellCount, SellPrice, DiscountMoney, PositionsPriority) values
  (3, 1, 'SB-3', 'G3', '杯盖', 'C3', '红色', 1, 2, 0, 2), (4, 1, 'SB-4', 'G4', '杯刷', 'C4', '蓝色', 3, 1, 0, 3);
update V_TradeGoodsList set SpecBarcode = 'SB-1', TradeGoodsNO = 'G1', TradeSpecCode = 'C1', TradeSpecName = '白色',
  SellCount = 5 where RecID = 1;
insert into g_trade_moreorder(RecID, TradeID, LogisticID, PostID, bPrint) values
  (1, 1, 5, 'ZT-P1', 1), (2, 1, 7, '', 0), (3, 2, 5, '', 0);
)";

class TradePrintActionTest : public TradePrintTest {
 protected:
  void SetUp() override {
    TradePrintTest::SetUp();
    db_.Exec(kWaybillTables);
    standIns_.Register("ErrorListWindow", 1, [this](const StandInRun&, void* param) {
      reports_.push_back(*static_cast<CErrorList*>(param));
    });
    standIns_.Register("InvalidListWindow", 1, [this](const StandInRun&, void* param) {
      const auto* p = static_cast<InvalidListParams*>(param);
      invalid_.push_back({p->title, p->rows});
    });
    // Each prompt takes the next answer; nullopt is a cancel.
    standIns_.Register("FeedBackWindow", 1, [this](const StandInRun&, void* param) {
      // The JSON object serves both ways: the prompt's settings are read from it and the reply
      // goes back into it as feedback. A missing nTextArea is recorded as -1.
      auto* m = static_cast<json::value*>(param);
      prompts_.push_back({m->get_item("title").get(L""), m->get_item("hint").get(L""),
                          m->get_item("default").get(L""), m->get_item("nTextArea").get(-1)});
      // With no reply left the value stays empty, so a prompt the test did not plan for is
      // recorded and then cancelled.
      std::optional<std::wstring> a;
      if (!answers_.empty()) {
        a = answers_.front();
        answers_.pop_front();
      }
      standIns_.SetResult("FeedBackWindow", a ? 1 : 0);
      if (a) m->set_item("feedback", json::value(*a));
    });
  }
  void Setting(const std::string& key, const std::string& value) {
    db_.Exec("insert or replace into g_cfg_sys(CfgKey, CfgValue) values('" + key + "', '" + value + "')");
  }
  // Clears the marks of all order rows first, so the checked set is exactly ids: Check(w, {2})
  // after Check(w, {1, 2}) leaves only order 2.
  static void Check(htmlayout::CCoolWindow* w, std::initializer_list<int> ids) {
    for (const element& row : Find(w, L"#trade_list").select_all(L":root > tr[rec_id]"))
      row.set_state(0, htmlayout::STATE_CHECKED);
    for (int id : ids) Row(w, id).set_state(htmlayout::STATE_CHECKED);
  }
  static void ClickMenuItem(htmlayout::CCoolWindow* w, const wchar_t* selector) {
    element item = Find(w, selector);
    ASSERT_TRUE(item) << qv::WideToUtf8(selector);
    // The ancestors are collected from the inside out and shown in reverse, because a submenu is
    // anchored on an li of its parent menu, which has to be visible first.
    std::vector<element> menus;
    for (element p = item.parent(); p; p = p.parent())
      if (p.tag() == L"menu") menus.push_back(p);
    for (auto m = menus.rbegin(); m != menus.rend(); ++m)
      if (!m->is_visible())
        m->show_popup(m->parent().tag() == L"li" ? m->parent() : Find(w, L"#trade_list > tr:last-child"));
    ASSERT_TRUE(tp_in::Click(item)) << qv::WideToUtf8(selector);
    qvview::Pump();
  }
  static void Press(htmlayout::CCoolWindow* w, const wchar_t* selector) {
    ASSERT_TRUE(tp_in::Click(Find(w, selector))) << qv::WideToUtf8(selector);
    qvview::Pump();
  }
  // Opens the print centre on every order waiting for shipment.
  void OpenAll(std::function<void(htmlayout::CCoolWindow*)> act) {
    Open([&](htmlayout::CCoolWindow* w) {
      Press(w, L"#btn_show_all");
      act(w);
    });
  }
  // Replaces the earlier refusals. Pos counts from 1 in the order given, so Refuse({{2, "AB1"}})
  // leaves the single row 1, 2, 'AB1' with the fixed reason. The order number goes into the SQL
  // text as it is and must hold no single quote.
  void Refuse(const std::vector<std::pair<int, std::string>>& rows) {
    db_.Exec("delete from canned_refusals");
    int pos = 0;
    for (const auto& [id, no] : rows)
      db_.Exec("insert into canned_refusals values(" + std::to_string(++pos) + ", " + std::to_string(id) + ", '" + no +
               "', '订单已被李四签出')");
  }
  std::string Field(const char* column, int id) {
    return QueryText(std::string("select ") + column + " from g_trade_tradelist where TradeID=" + std::to_string(id));
  }
  // Looks only at orders 1 to 6 and leaves out those without a match. Two matching lines for order
  // 1 and one for order 5 give "1:2", "5:1". The argument is a LIKE pattern, so % and _ are
  // wildcards.
  std::vector<std::string> Logs(const std::string& like) {
    std::vector<std::string> out;
    for (int id = 1; id <= 6; ++id) {
      const std::string n = QueryText("select count(*) from g_trade_log where TradeID=" + std::to_string(id) +
                                      " and LogDetail like '" + like + "'");
      if (n != "0") out.push_back(std::to_string(id) + ":" + n);
    }
    return out;
  }
  static std::vector<std::wstring> Lines(const CErrorList& r) { return r.Rows; }

  struct Prompt {
    std::wstring title, hint, def;
    int mode;
  };
  std::vector<CErrorList> reports_;
  std::vector<std::pair<std::wstring, TradeErrorRows>> invalid_;
  std::deque<std::optional<std::wstring>> answers_;
  std::vector<Prompt> prompts_;
};

}  // namespace qvtest

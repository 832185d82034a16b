#pragma once
// "DistributorNewTradeWindow" (新建分销订单): a distributor's login user enters an
// order for one of the distributor's shops: the customer by nickname or typed in,
// goods from the distributor's goods list (its rank's price beside the typed sell
// price), settlement and invoice. A tab of 账款管理 > 分销 without a parameter. A
// login that is no distributor's sees the form disabled.
//
// The files: distributor_new_trade_window.cpp (form and goods lines),
// distributor_new_trade_save.cpp (checks and the two-stage save: the customer in its
// own transaction, then the order with its lines, log and counters in one).
#include <string>
#include <vector>

#include "app/registry/window_classes.h"
#include "db/decimal.h"
#include "orders/common/order_customer_save.h"
#include "platform/htmlayout/dom.h"

class CDistributorNewTradeWindow : public CBaseWindow {
 public:
  static const WindowClassRegistration& Registration();
  ~CDistributorNewTradeWindow() override;
  // Refuses to be created for a login that is no distributor.
  bool OnCreating(void* param) override;
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

  // Lines for the picked SKUs in the picked order, read in one statement; ids that
  // already have a line are skipped, ids the goods list lacks are reported.
  void AddPickedGoods(const std::vector<int>& specIds);
  void RecalcLineTotal(const htmlayout::dom::element& line);
  void RecalcTotals();

  // Save: false after the refusal or a No was shown.
  bool CheckBeforeSave();
  // Inside the order's transaction; false after the refusal was shown.
  bool InsertGoodsLines(int tradeId);

  int distributorId() const { return distributorId_; }
  int customerId() const { return customerId_; }
  int tradeId() const { return tradeId_; }

 private:
  std::vector<htmlayout::dom::element> Lines() const;
  void Message(const std::wstring& text);
  bool Ask(const std::wstring& question);

  void OnLookupNickname();
  void OnSelectGoods();
  void OnLineValueChanged(const htmlayout::dom::element& edit);
  bool OnLineKey(const htmlayout::dom::element& edit, void* params);
  void OnApplyToAll();
  void OnDeleteGoods();
  void OnInvoiceToggled();
  void OnProvinceChanged();
  void OnCityChanged();
  void OnReset();
  void OnNew();
  void OnSave();
  // False after a refusal was shown (rolled back); database errors reach the caller.
  bool SaveOrderInTransaction(const order_customer::Region& region, int& tradeId);
  void RunGoodsSummary(int tradeId);

  htmlayout::dom::element goodsTable_;
  int distributorId_ = 0;
  int tradeId_ = 0;
  unsigned lastChangedCell_ = 0;  // UID of the count or price edit changed last; 0 none
  std::string lineTemplate_ = "table.mdtemp>tr";
  int customerId_ = 0;
};

namespace distributor_new_trade {

// The picked-goods statement for `count` ids: the distributor and the ids bound, in
// that order.
std::string PickedGoodsSql(std::size_t count);

}  // namespace distributor_new_trade

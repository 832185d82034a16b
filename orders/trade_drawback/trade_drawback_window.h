#pragma once
// "TradeDrawBackWindow" (订单补偿退款): books a compensation between seller and buyer
// on one or more orders, each order with its money bill, record, profit and log in a
// transaction of its own. Run modally with a std::vector<int>* of order ids (the
// caller's, kept alive for the run). Ends with 1 once every order is booked, 2 when
// it cannot start (no list, an empty one, a frozen single order) or is cancelled.
#include <string>
#include <vector>

#include "app/base/base_window.h"
#include "app/registry/window_classes.h"
#include "db/decimal.h"

namespace trade_drawback {

// What the form asks to book; the amount is signed: negative when the seller pays.
struct Booking {
  std::wstring reason, month, remark;
  int accountId = 0;
  decimal amount;
};

// The form's checks in their order: the refusal's text, or empty with `booking.amount`
// signed by the direction (0 seller pays buyer, 1 buyer pays seller).
std::wstring CheckBookingForm(const std::wstring& amountText, int direction, Booking& booking);

// The bill's two amounts (four decimals) and its summary for a signed amount.
struct BillAmounts {
  std::string amountIn, amountOut;
};
BillAmounts BillAmountsFor(const decimal& signedAmount);
std::wstring BillSummary(const Booking& booking);

}  // namespace trade_drawback

class CTradeDrawBackWindow : public CBaseWindow {
 public:
  static const WindowClassRegistration& Registration();
  ~CTradeDrawBackWindow() override;
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

  // Orders not booked yet, in the caller's order.
  const std::vector<int>& PendingOrders() const { return pending_; }

 private:
  enum class Outcome { kBooked, kRefused, kFailed, kUnknown };
  void LoadSingleOrder(int tradeId);
  void OnAddReason();
  void OnAddMonth();
  void PickOtherConfig(int section, const char* dropdown);
  void OnSave();
  void OnCancel();
  // True once every order is booked and the dialog closed.
  bool SaveOrders();
  // Books one order in its own transaction; `message` says why when it did not.
  Outcome BookOrder(int tradeId, const trade_drawback::Booking& booking, std::wstring& tradeNo,
                    std::wstring& message);

  const std::vector<int>* tradeIds_ = nullptr;
  std::vector<int> pending_;
  htmlayout::dom::element historyList_;
};

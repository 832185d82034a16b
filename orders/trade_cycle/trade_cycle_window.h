#pragma once
// "TradeCycleWindow": a periodic (subscription) order: one customer and address, the
// cycle goods with their quantities, a start and an end date, a price type and the
// settlement. The window prices the whole period; the save hands everything to the
// server, which creates the orders of the period. A tab of the main window (订  单 >
// 周期订单) without a parameter, or opened with the address of a json map
// {customerid} to start for a customer.
//
// The files: trade_cycle_window.cpp (form, customer, goods rows, the period's
// total), trade_cycle_save.cpp (checks and saving).
#include <string>
#include <vector>

#include "app/registry/window_classes.h"
#include "db/decimal.h"

class CTradeCycleWindow : public CBaseWindow {
 public:
  static const WindowClassRegistration& Registration();
  ~CTradeCycleWindow() override;
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

  void BindCustomerInfo(int customerId);
  void FillRegionSelects(const std::wstring& province, const std::wstring& city, const std::wstring& town);
  void AddCycleGoods();
  void RecalcCycleTotal();
  void ResetForm();

  // Save steps: false after the refusal or a No was shown.
  bool CheckPeriodicOrderForm();
  bool CheckCycleFrequency();
  bool CheckCycleNickname();

  int customerId() const { return customerId_; }

 private:
  std::vector<htmlayout::dom::element> Rows() const;
  void Message(const std::wstring& text);
  bool Ask(const std::wstring& question);
  // Reads the customer's province, city and town and fills the selects.
  void FillRegionsOfCustomer(int customerId, bool setAlias);

  void OnSelectCustomer();
  void OnDeleteGoods();
  void OnFlagManager();
  void OnInvoiceSwitch();
  void OnProvinceChanged();
  void OnCityChanged();
  void OnNew();
  void OnSave();
  // The goods rows into the session's table, the salesman's name and the server's
  // call; false after the failure was shown.
  bool RunCycleProcedure(const std::wstring& queryParams, const std::wstring& province, const std::wstring& city,
                         const std::wstring& town);

  htmlayout::dom::element goodsTable_;
  int customerId_ = 0;
};

namespace trade_cycle {

// The period as the server reads it: months from the start's to the end's month,
// the two days of the month, and the whole days from start to end.
struct Period {
  int monthSpan = 0, startDay = 0, endDay = 0, days = 0;
};

// Sends of one cycle goods in the period. Frequency type 1: every `frequency` days
// from the start, one send when the frequency is not positive (nothing to divide
// by). Any other type: monthly on the day `sendDate`. Never below 0, also for an end
// before the start while the form is still being filled.
int SendsInPeriod(const Period& period, int frequencyType, int frequency, int sendDate);

// One priced row: its goods type, its sends (capped by its per-send rows for
// different goods), what one piece costs over those sends, what one send of the same
// goods costs, and the row's quantity.
struct PricedRow {
  int goodsType = 0;
  int sends = 0;
  decimal amount, perSend;
  int quantity = 0;
};

// The period's total: the rows' amounts by quantity; when same goods and different
// goods are mixed, the same goods are charged for no more sends than the longest of
// the different goods.
decimal PeriodTotal(const std::vector<PricedRow>& rows);

}  // namespace trade_cycle

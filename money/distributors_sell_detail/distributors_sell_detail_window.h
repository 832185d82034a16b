#pragma once
// "DistributorsSellDetail" (分销销售明细账): the goods lines the shops of one distributor
// sold, paged through SP_DISTRI_SALES_DETAIL_QUERY with the page's filters as one
// query-parameter text, and the totals the procedure leaves in session variables. A
// distributor's login is locked to its own distributor (the procedure holds it there
// too); other logins choose one first.
#include <string>
#include <vector>

#include "app/base/embedded_window.h"
#include "app/registry/window_classes.h"

namespace distri_sell_detail {

// The four totals as the window shows them: quantities rounded down, amounts with four
// decimals. Each input is the decimal text the totals statement returns.
struct Totals {
  std::wstring count, amount, realCount, realAmount;
};
Totals FormatTotals(const std::string& count, const std::string& amount, const std::string& realCount,
                    const std::string& realAmount);
// Export text of a code column; other cells keep their text.
std::wstring ExportCellText(const std::wstring& field, const std::wstring& value);
// Columns the body's field-right attributes hide, which the export leaves out too.
std::vector<std::wstring> RightsHiddenColumns(const htmlayout::dom::element& body);

}  // namespace distri_sell_detail

class CDistributorsSellDetailWindow : public CEmbeddedWindow {
 public:
  static const WindowClassRegistration& Registration();
  ~CDistributorsSellDetailWindow() override;
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

  int distributorId() const { return distributorId_; }
  bool zeroCostProfit() const { return zeroCostProfit_; }

 private:
  void OnExport();
  void OnFilter();
  void OnPickCustomer();
  void OnPickGoods();
  bool OnOpenOrder(const htmlayout::dom::element& he, void* prm);
  void OnResetFilter();
  void OnShowPhone();
  void OnDistributorChanged();
  void BindDistributorShops(int distributorId);
  void ShowTotals();
  void ClearCustomer();
  void ClearGoods();

  int customerId_ = 0;
  int goodsId_ = 0;
  htmlayout::dom::element list_;
  bool zeroCostProfit_ = false;
  int distributorId_ = -1;
};

#pragma once
// "PurchaseAStockWindow" (到货单查询, a tab from 采 购 > 到货单查询): every arrival order
// with the creator, class, provider and flag filters and eight searches of the
// arrival lists; the lines, stock-ins, notes and log of the clicked order; and the
// row actions 查看, 修改, 审核, 重新入库 and 取消到货单 on the first checked order.
// No parameter.
#include <array>
#include <string>
#include <vector>

#include "app/base/embedded_window.h"
#include "app/registry/window_classes.h"
#include "purchase/common/arrival_list.h"

class CPurchaseAStockWindow : public CEmbeddedWindow {
 public:
  static const WindowClassRegistration& Registration();
  ~CPurchaseAStockWindow() override;
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

  bool OnOpenArrival(const htmlayout::dom::element& he, void* params);
  void OnReview();
  void OnRestock();
  void OnCancel();
  bool OnMenuRequest(const htmlayout::dom::element& he, void* params);
  bool OnStockinDoubleClick(const htmlayout::dom::element& he, void* params);
  void OnExportLines();
  void OnPrint();
  void OnGoodsSummary();

 private:
  bool OnRowClick(const htmlayout::dom::element&, void* p) { return desk_.OnRowClick(p); }
  bool OnClass(const htmlayout::dom::element&, void* p) { return desk_.OnClass(p); }
  bool OnFlagFilter(const htmlayout::dom::element&, void* p) { return desk_.OnFlagFilter(p); }
  bool OnTab(const htmlayout::dom::element&, void* p) { return desk_.OnTabExpanded(p); }
  void OnSearch() { desk_.OnSearch(); }
  void OnSearchCancel() { desk_.OnSearchCancel(); }
  void OnCause() { desk_.OnCauseChanged(); }
  void OnProvider() { desk_.OnProvider(); }
  void OnSetFlag() { desk_.OnSetFlag(); }
  void OnFlagManager() { desk_.OnFlagManager(); }
  void OnExport() { desk_.ExportMain(); }
  void OnExportDetail() { desk_.ExportList(desk_.detail_); }
  void OnNewNote() { desk_.OnNewNote(); }
  void OnChangeNote() { desk_.OnChangeNote(); }

  arrival_list::ArrivalListDesk desk_;
};

namespace arrival_query {
// Which of 查看, 修改, 审核, 重新入库, 取消到货单 are offered for an order in `status`
// (the first checked row's; 0 without one) under the stock_bStockinShowBarcodeInfo setting.
std::array<bool, 5> MenuStates(int status, bool showBarcodeInfo);
// The lines export's statement over those orders: only integer ids go into its text,
// and lines with neither an open nor a stocked count are left out.
std::string LinesExportSql(const std::vector<int>& aorderIds);
// The goods summary's filter: a state (-1 all) and a text of one field (1 name, 2
// barcode, 3 goods no., 4 merchant code; other fields ignore the text).
db::SqlFilter GoodsSummaryFilter(int status, int field, const std::wstring& trimmedText);
}  // namespace arrival_query

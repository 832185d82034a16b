#pragma once
// "PurchaseReturnStockWindow" (采购退货单查询, a tab from 采  购 > 采购退货 > 退货查询):
// purchase returns of every status by status and creation day, eight searches, the
// lines, log and notes of the clicked return, flags, exports, the return bill print,
// opening a return in the editor, and taking back its sending or settlement.
#include <string>
#include <vector>

#include "app/base/embedded_window.h"
#include "app/registry/window_classes.h"
#include "db/sql/sql_filter.h"

class CPurchaseReturnStockWindow : public CEmbeddedWindow {
 public:
  static const WindowClassRegistration& Registration();
  ~CPurchaseReturnStockWindow() override;
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

 protected:
  bool OnRowClick(const htmlayout::dom::element& list, void* params);
  bool OnRowDoubleClick(const htmlayout::dom::element& list, void* params);
  void OnSearch();
  void OnSearchCancel();
  void OnSearchKind();
  void OnProvider();
  bool OnClassChosen(const htmlayout::dom::element& select, void* params);
  bool OnTabExpanded(const htmlayout::dom::element& tab);
  void OnManageFlags();
  void OnSetFlag();
  void OnExport();
  void OnExportDetail();
  void OnExportOrders();
  void OnPrint();
  void OnNewNote();
  void OnChangeNote();
  // The context menu (purchase_return_stock_undo.cpp).
  void OnUndoSend();
  void OnUndoSettle();

  // Every filter but the goods searches goes on top of the window's base filter.
  void BindReturns(const db::SqlFilter& filter, bool withBase = true);
  void BindLines();
  void BindLog();
  void BindNotes();
  void RefreshReturns();
  std::vector<htmlayout::dom::element> ChosenRows() const;
  // Rows in the checked state only, without the ticked ones.
  std::vector<htmlayout::dom::element> HighlightedRows() const;

  htmlayout::dom::element list_;
  htmlayout::dom::element lines_;
  htmlayout::dom::element log_;
  htmlayout::dom::element notes_;
  int current_ = 0;
  // The send list: pending returns only, a third question on opening a settled one,
  // and taking a sending back keeps the status.
  std::string baseFilter_;
  bool askSettled_ = false;
  bool undoResetsStatus_ = true;
  // Without the money right (body attribute field_right_purchase_fee) the lists and
  // their export read statements without money columns, not columns hidden by style.
  bool moneyByRight_ = false;
  std::wstring noteNoRowText_ = L"请选择退货单!";
  std::wstring noteEmptyText_ = L"便签不能为空！";
  bool MoneyHidden() const;
};

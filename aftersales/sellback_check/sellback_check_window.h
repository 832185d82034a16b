/*
 * Declares the review tab: an embedded window that shows a list of returns beside the goods, notes
 * and log of a return. The goods handlers come in pairs, one for the goods coming back and one for
 * the goods sent out, and each pair passes a side number to one shared method, so both tables
 * follow the same path.
 */
#pragma once
// "SellbackCheckWindow" (退换单审核, a tab from 售 后 > 退换管理): the returns awaiting
// review (status 4) with thirteen searches and the filter, their goods, notes and log,
// the review and the cancels. No parameter, no result.
#include "app/base/embedded_window.h"
#include "app/registry/window_classes.h"

class CSellbackCheckWindow : public CEmbeddedWindow {
 public:
  static const WindowClassRegistration& Registration();
  ~CSellbackCheckWindow() override;
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

 private:
  void OnSearch();
  void OnSearchCancel();
  void OnFilter();
  void OnReset();
  bool OnRowClick(const htmlayout::dom::element& list, void* params);
  bool OnRowDoubleClick(const htmlayout::dom::element& list, void* params);
  void OnReview();
  void OnCancel();
  void OnCancelBatch();
  void OnEndSfWait();
  void OnDetail();
  void OnExport();
  void OnNewNote();
  void OnChangeNote();
  void OnAddBack() { AddLine(0); }
  void OnAddSend() { AddLine(1); }
  void OnChangeBack() { ChangeLine(0); }
  void OnChangeSend() { ChangeLine(1); }
  void OnDeleteBack() { DeleteLine(0); }
  void OnDeleteSend() { DeleteLine(1); }
  // side is 0 from the Back handlers and 1 from the Send handlers above. AddLine, ChangeLine and
  // DeleteLine must read it the same way, or an edit lands in the other table.
  void AddLine(int side);
  void ChangeLine(int side);
  void DeleteLine(int side);
  bool RunLineEditor(int side, int recId, int sellbackId);
  void AfterLineChange(int side, int sellbackId);
  bool RefusedInScreening();
  void OnShopChanged();
  void OnWarehouseChanged();
  void ChangeExchangePlace(const char* selector, const char* column, const wchar_t* question);
  void OnSetFlag();
  void OnNewFlag();
  void RebindRow(int sellbackId);
  int CurrentId();

  htmlayout::dom::element list_;
  htmlayout::dom::element back_;
  htmlayout::dom::element send_;
  htmlayout::dom::element log_;
  htmlayout::dom::element notes_;
  htmlayout::dom::element current_;
};

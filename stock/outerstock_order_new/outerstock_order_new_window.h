#pragma once
// "OuterStockOrderNewWindow" (新建委外出入库单): writes an outsourced stock order (a tab
// of the main window, no parameter: every save makes a new order), or, run modally with
// a json map {OrderID, ReadOnly} or {OrderID, ReadOnly, NewByOrder}, edits or shows one
// or makes an inbound order from an outbound transfer. 1 after an edit's save (also
// when nothing had changed) and after a save from an order; 2 when OrderID is below 1.
#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/base/embedded_window.h"
#include "app/registry/window_classes.h"
#include "platform/htmlayout/value.h"

namespace soci {
class session;
}

class COuterStockOrderNewWindow : public CEmbeddedWindow {
 public:
  static const WindowClassRegistration& Registration();
  ~COuterStockOrderNewWindow() override;
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

  // One more piece of the SKU: a new line with the warehouse's cost price, or +1.
  void AddOnePiece(int specId);

 private:
  // The lines' columns and transforms, as loaded and as added.
  static constexpr char kOuterLineKey[] = "outestock_detail_byid";
  bool OpenOrder();
  void TakeSnapshot();
  std::vector<htmlayout::dom::element> HeaderControls() const;
  std::vector<htmlayout::dom::element> Lines() const;
  htmlayout::dom::element LineOf(int specId) const;
  htmlayout::dom::element NewLineFromTemplate();
  void ClearLines();
  // Disables the editor while a save runs; the header stays fixed outside new mode.
  void Lock(bool on);
  int Warehouse() const;

  // Header rules.
  void OnWarehouseTypeChanged();
  void OnOrderTypeChanged();
  void OnPickCause();
  // Lines (outerstock_order_new_lines.cpp).
  void OnAddGoods();
  void OnScan();
  void OnImport();
  std::wstring ImportRow(const std::map<std::wstring, std::wstring>& row, int kind, std::set<std::wstring>& seen);
  void OnDelete();
  void OnClear();
  void RecountTotal();
  bool OnCountFocus();
  bool OnCountKey(const htmlayout::dom::element& edit, void* params);
  // Saving (outerstock_order_new_save.cpp).
  void OnSave();
  bool BuildChangeLog(std::wstring& text) const;
  // The order's newest log line: read at opening, checked locked when it is saved.
  static long long LastLogId(soci::session& s, int orderId, bool locked);

  htmlayout::dom::element specList_;
  int orderId_ = 0;
  long long loadedLogId_ = 0;
  bool readOnly_ = false;
  bool newByOrder_ = false;
  std::vector<json::value> loadedRows_;
};

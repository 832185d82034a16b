#pragma once
// The actions the two order processing lists (finance check, pre-orders) share on
// their order list `#trade_list` and note list `#trade_notelist`: the context-menu
// state, order detail, freezing, notes, the print remark, the flag-content switch,
// the pre-orders' flag picker and modify dialog, and the batch change of flag,
// logistics company and warehouse. A window derives from CProcessingListActions
// beside its window base, calls AttachProcessingList in OnCreate, and wires the
// members it uses into its event map (its own small member table); where the two
// windows differ there is one member per window.
#include <string>
#include <vector>

#include "platform/htmlayout/dom.h"
#include "platform/win/win.h"

class CBaseWindow;

// One member of the batch field change (flag, warehouse, logistics company).
struct ProcessingBatchMember {
  enum class Rewrite { Flag, Logistics, Warehouse };
  int kind = 0;  // TradeBatchFieldKind
  const wchar_t* emptySelection = L"";
  const wchar_t* questionTail = L"";
  const wchar_t* reportTitle = L"";
  Rewrite rewrite = Rewrite::Flag;
  bool setsFlagPicker = false;  // the flag menu also shows the new flag in #sel_flag
};

// The members both windows' tables use.
extern const ProcessingBatchMember kProcessingFlagPicker;      // #sel_flag (finance check)
extern const ProcessingBatchMember kProcessingFlagMenu;        // #mnu_sel_flag > li
extern const ProcessingBatchMember kProcessingLogisticsMenu;   // .mnu_modify_logistic_batch > li
extern const ProcessingBatchMember kProcessingWarehouseMenu;   // #mnu_modify_warehouse_batch > li

class CProcessingListActions {
 public:
  virtual ~CProcessingListActions();

  // ---- members for the event maps (the value is what the entry reports) ----
  // Popup request of #trade_ctx_menu over a row (finance check): freeze, return-to-review and
  // both finance checks follow the first checked row's frozen mark. Handled for
  // that menu only.
  bool OnFinanceMenuState(const htmlayout::dom::element& menu, void* params);
  // Order detail of the first checked row (finance check: TradeDetailWindow; pre-orders
  // through the document opener). True when the detail window was run.
  bool OnFirstCheckedDetail(const htmlayout::dom::element&, void* params);
  bool OnPreOrderMenuDetail(const htmlayout::dom::element&, void* params);
  // Pre-order row double click: the double-clicked row, 0 included.
  bool OnPreOrderRowDetail(const htmlayout::dom::element&, void* params);
  // One order (finance check) / every checked order under a progress (pre-orders).
  bool OnFreezeOne(const htmlayout::dom::element&, void* params);
  bool OnUnfreezeOne(const htmlayout::dom::element&, void* params);
  bool OnFreezeChecked(const htmlayout::dom::element&, void* params);
  bool OnUnfreezeChecked(const htmlayout::dom::element&, void* params);
  // New note: the finance check takes the first row in the checked state only.
  void OnNewNoteFinance();
  void OnNewNotePreOrder();
  void OnChangeNote();
  void OnPrintRemark();
  bool OnFlagContentSwitch(const htmlayout::dom::element& select, void* params);
  void OnAddFlag();
  // Pre-orders: the flag of #sel_flag written order by order.
  bool OnPreOrderFlagPicker(const htmlayout::dom::element& select, void* params);
  // Pre-orders: TradeInfoModifyWindow for the first checked row, the row read again.
  bool OnModifyPreOrder(const htmlayout::dom::element&, void* params);
  // Batch changes; the element is the picker or the clicked menu item.
  bool OnBatchFlagPicker(const htmlayout::dom::element& select, void* params);
  bool OnBatchFlagMenu(const htmlayout::dom::element& item, void* params);
  bool OnBatchLogisticsMenu(const htmlayout::dom::element& item, void* params);
  bool OnBatchWarehouseMenu(const htmlayout::dom::element& item, void* params);

  // One run of a batch member with its new value and, for the logistics company and
  // the warehouse, the name its rows show. True when the procedure ran.
  bool RunBatchChange(const ProcessingBatchMember& member, int newValue, const std::wstring& name);

 protected:
  // The window whose page holds the lists; the lists are found now.
  void AttachProcessingList(CBaseWindow* window);
  win::HWND ListOwner() const;

  CBaseWindow* listWindow_ = nullptr;
  htmlayout::dom::element tradeList_, noteList_;

 private:
  bool OpenDetail(int tradeId, bool throughDocumentOpener);
  void NewNote(const htmlayout::dom::element& row);
};

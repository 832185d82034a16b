#pragma once
// What the waybill windows are opened with by registry name. The callers build the
// block, pass its address and keep it alive until the (modal) run returns; a
// modeless window copies what it needs in OnParams.
//
//   TradeExpressWindow   WaybillPrintParams     modal; 1: printed and marked
//   WritePostIDWindow    WaybillNoEntryParams   modeless (print) or modal (numbers)
//   CaiNiaoPrintWindow   ComponentPrintRequest  modeless, key kComponentPrintWindowKey
//   CainiaoPrintPreviewWindow, PddPrintPreviewWindow   ComponentPreviewRequest  modeless
#include <vector>

#include "platform/htmlayout/dom.h"

enum class WaybillPrintSource : int {
  Orders = 0,
  PurchaseReturns = 1,
  RepairStockOuts = 2,
  ExtraPackages = 3,  // the extra parcels of one order
};

struct WaybillPrintParams {
  int LogisticID = 0;
  std::vector<int> TradeIDs;  // numbered and printed in this order
  WaybillPrintSource source = WaybillPrintSource::Orders;
  htmlayout::dom::element ListElement;  // the caller's list; may be null
  int TemplateID = 0;                   // >= 1 a chosen template, else the company's own
  int noPreview = 0;                    // non-zero: print at once
};

struct WaybillNoEntryParams {
  int LogisticID = 0;
  bool bPrint = false;           // false: only edit the numbers
  bool bPurchaseReturn = false;  // ids are purchase returns, not orders
  std::vector<int> TradeIDs;     // in the order the rows are shown
  htmlayout::dom::element ListElement;
  int SendBillTemplateID = -1;  // -1: none
};

struct ComponentPrintRequest {
  int LogisticID = 0;
  std::vector<int> TradeIDs;  // in print order
  htmlayout::dom::element ListElement;
  int TemplateID = -1;  // the send-bill template chosen by the opener; -1: none
};

// One component print window at a time: opening again raises the open one.
inline constexpr const char* kComponentPrintWindowKey = "菜鸟打印";

// What the component print window hands its preview windows; they copy it while
// they are created.
struct ComponentPreviewRequest {
  int LogisticID = 0;
  std::vector<int> TradeIDs;
  int TemplateID = 0;  // the platform template chosen in the print window
};

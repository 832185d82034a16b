#pragma once
// Orders count as printed waybills: the print flag, the run's batch number, who printed
// and when, optionally the position in the run, one log line each and the order status
// report, written in one transaction; the caller's list shows the marks only after the
// commit. Shared by the waybill print window and the component print window.
#include <string>
#include <vector>

#include "platform/htmlayout/dom.h"

// The wording of the log line, by who printed.
enum class WaybillLogForm {
  PrintWindow,  // "打印物流单：<name> 批次：<batch> 打印序：<n>"
  Cainiao,      // "使用菜鸟组件打印物流单:<name>, 批次：<batch> 打印序：<n>"
  Pinduoduo,    // "使用拼多多组件打印物流单:<name>, 批次：<batch> 打印序：<n>"
};

// The fixed text of the log line up to the print order, for the name and batch.
std::wstring WaybillLogPrefix(WaybillLogForm form, const std::wstring& name, const std::wstring& batchNo);

struct WaybillMarkRequest {
  std::vector<int> tradeIds;     // in print order; duplicates keep their later position
  std::wstring printFlag = L"1"; // "1", or "0" for couriers whose flag stays unset
  std::wstring batchNo;          // MakePrintBatchNo() or the component's task id
  WaybillLogForm form = WaybillLogForm::PrintWindow;
  std::wstring name;             // the template's name
  htmlayout::dom::element list;  // the caller's order list (rows carry rec_id); may be null
  bool numbering = false;        // write PrintOrder 1, 2, ... in the order of tradeIds
};

// Runs the marks on the thread's server session, joining a caller's transaction.
// Answers the ids that matched no order (nothing is written for them); a database
// error is raised after everything was rolled back and the list left untouched.
std::vector<int> MarkWaybillsPrinted(const WaybillMarkRequest& request);

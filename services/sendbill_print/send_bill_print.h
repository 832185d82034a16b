#pragma once
// The one entry through which every window prints delivery notes: a preview of the
// run's bills, or a print at once. Orders count as printed (mark, batch number,
// log line, status report) only once the printer took the job.
#include <functional>
#include <string>
#include <vector>

#include "platform/htmlayout/dom.h"
#include "platform/win/win.h"
#include "services/bill_printer/document_print.h"
#include "services/sendbill_print/send_bill_data.h"

// What the preview window "PrintSendBillWindow" is run with: the request and the
// run's goods-picture size (read once per call of PrintSendBills).
struct SendBillPreviewRequest {
  PrintRequestRecord request;
  std::wstring pictureSize;
};

// True when bills were printed: the preview closed with 1, or the print at once
// reached a print job and its marks were written. `tradeIds` in print order;
// `list` is the caller's order list (may be empty); `templateId` -1 the default.
bool PrintSendBills(const htmlayout::dom::element& list, win::HWND owner, std::vector<int>& tradeIds,
                    bool printNow, int templateId);

// Prints a loaded run; true only when the job was taken and the marks written.
bool PrintSendBillsNow(const SendBillData& data, const std::vector<int>& tradeIds,
                       const htmlayout::dom::element& list, win::HWND owner, int templateId,
                       const std::wstring& pictureSize);

// The sorting bills of a run; by default the collect bills' own (tests replace them).
// Unset members mean the run has no sorting bills.
struct SendBillSortingHooks {
  // Prepares the sorting templates in the page; false (after its message) ends the run.
  std::function<bool(const htmlayout::dom::element& root)> renderTemplate;
  // Preview: appends a group's sorting pages (all ids of the run are handed over).
  std::function<void(const htmlayout::dom::element& root, const SendBillData& data, int group,
                     const std::vector<int>& allIds, bool show)>
      preview;
  // Print document: appends a group's sorting page and gives the writes to run in
  // the print's transaction once the job was taken (may be empty).
  std::function<std::function<void()>(const htmlayout::dom::element& root, const SendBillData& data, int group,
                                      const std::vector<int>& groupIds, const htmlayout::dom::element& callerList,
                                      bool show)>
      print;
  // Called once a run's pages are built: drops what the run kept.
  std::function<void()> finish;
};
void SetSendBillSortingHooks(SendBillSortingHooks hooks);
// Back to the collect bills' sorting bills.
void ResetSendBillSortingHooks();
const SendBillSortingHooks& GetSendBillSortingHooks();

// The goods-picture size of delivery notes (g_cfg_sys trade_sendbillImageSize);
// empty when the key is missing or cannot be read.
std::wstring ReadSendBillImageSize();

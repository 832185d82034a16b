#pragma once
// The one entry through which every window prints delivery notes: a preview of the
// run's bills, or a print at once. Orders count as printed (mark, batch number,
// log line, status report) only when the printer took their job.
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
  std::vector<int> printed;  // the orders the window printed and marked
};

// True when bills were printed: the preview closed with 1, or the print at once
// reached its print jobs and their marks were written. `tradeIds` in print order;
// `list` is the caller's order list (may be empty); `templateId` -1 the default.
// `printed`, when given, receives the orders printed and marked, also when a run
// stopped halfway.
bool PrintSendBills(const htmlayout::dom::element& list, win::HWND owner, std::vector<int>& tradeIds,
                    bool printNow, int templateId, std::vector<int>* printed = nullptr);

// Prints a loaded run, a print job per part of the orders. Each part is marked (mark,
// batch number, log line) before its job goes out and gets its earlier marks back when
// the printer does not take it; its status report and sorting-bill writes follow the
// job. True once every part was printed and written; a run that stops says which
// orders were printed and from which one on nothing was.
bool PrintSendBillsNow(const SendBillData& data, const std::vector<int>& tradeIds,
                       const htmlayout::dom::element& list, win::HWND owner, int templateId,
                       const std::wstring& pictureSize, std::vector<int>* printed = nullptr);

// The message of a run that stopped after `printed` orders of `tradeIds`: the reason
// alone when nothing was printed, else what was printed and where it stopped first.
std::wstring SendBillRunStoppedText(const SendBillData& data, const std::vector<int>& tradeIds, std::size_t printed,
                                    const std::wstring& reason);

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

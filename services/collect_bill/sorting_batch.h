#pragma once
// The sorting bill of one secondary-sorting batch (分拣单): one number for the whole
// batch, every order's slot its place in the batch. Run from the sorting desk.
//
// The slots are stored only for the time the goods lines are read (the server's
// distribution text reads them) and rolled back at once; a print stores slots,
// number and nothing else, in one transaction, only after the printer took the job.
// A cancelled preview or a refused job leaves the orders as they were.
#include <string>
#include <vector>

#include "platform/htmlayout/dom.h"
#include "platform/win/win.h"
#include "services/collect_bill/collect_bill.h"

// The preview's parameter: the ids (in batch order, owned by the caller), the picker
// named on the bill, the number drawn for this request and the desk's batch list.
struct SortingBillRequest {
  std::vector<int>* ids = nullptr;
  std::wstring pickerName;
  std::wstring collectNo;
  htmlayout::dom::element list;
};

// The batch's goods lines, numbered; false on any failure (no message of its own but
// the collect code's). Nothing stays written.
bool LoadBatchSortingRows(const std::vector<int>& ids, CollectGoodsRows* rows);

// Fills one bill into `list` from a rendered template: rows, header values and the
// picker's name. `pickerIds` non-empty also names the first picker of those orders
// as OperatorName.
void FillBatchSortingBill(const htmlayout::dom::element& list, const CollectBillTemplate& tpl,
                          const CollectGoodsRows& rows, const std::wstring& pickerName, const std::wstring& collectNo,
                          const std::vector<int>& pickerIds);

// Prints the bill and, once the printer took the job, stores the slots and the
// number and shows the number in the batch list. True when printed.
bool PrintBatchSortingBill(const htmlayout::dom::element& list, const std::wstring& pickerName,
                           const std::vector<int>& ids, const std::wstring& collectNo, const CollectGoodsRows& rows,
                           win::HWND owner);

// The desk's entry: preview (workstation switch, on when unset) or print at once.
bool PrintSortingBill(const std::wstring& pickerName, const htmlayout::dom::element& list, win::HWND owner,
                      std::vector<int>& ids);

inline constexpr const wchar_t* kSortingSavedButNotStored = L"分拣单已打印，但分拣单号保存失败，请勿重复打印";

#pragma once
// "WritePostIDWindow" (填物流单号): the waybill numbers of a batch of orders or purchase
// returns of one logistics company, typed, generated from a first number or handed out
// by the server's pool; saved after the pattern, duplicate and holder checks. In print
// mode the save also prints send bills and hands the orders to "TradeExpressWindow".
// Opened with a WaybillNoEntryParams; 1 after a save or a hand-over, 2 when cancelled
// or when the print window did not print.
#include <memory>
#include <string>
#include <vector>

#include "app/base/base_window_t.h"
#include "app/registry/window_classes.h"
#include "services/bill_printer/waybill_params.h"

struct WaybillEntryRow {
  std::wstring LogisticName, TradeNO, NickName, SndTo, PostID, ShopName;
  int TopLogisticID = 0;
  std::wstring TopLogisticMsg;
};

// One changed order number; written with its log line.
struct WaybillNoChange {
  int tradeid = 0;
  std::wstring postid;
  std::wstring logdetail;
};

// The number after `previous`: the company rule `rule` ("0": plain increment by
// `increment`). Empty when the result is no waybill number (shorter than 5).
std::wstring NextWaybillNumber(const std::wstring& previous, const std::wstring& rule, int increment);

// Whole-text match of a waybill number against the company's pattern. `valid` is
// cleared when RE2 cannot compile the pattern (it is then not enforced).
bool WaybillNumberMatches(const std::wstring& pattern, const std::wstring& number, bool* valid);

// Pairs an allocation answer by id: rows get the number returned with their own id.
// Ids of the answer that are not in `rows` land in `unknown`. False when the lists
// differ in length.
bool PairAllocatedNumbers(const std::vector<std::wstring>& ids, const std::vector<std::wstring>& numbers,
                          const std::vector<int>& rows, std::vector<std::pair<int, std::wstring>>* pairs,
                          std::vector<int>* unknown);

inline constexpr int kMaxAllocationRounds = 5;
inline constexpr std::size_t kMaxAllocationIdsText = 4000;

class CWritePostIDWindow : public CBaseWindowT<WaybillNoEntryParams> {
 public:
  static const WindowClassRegistration& Registration();
  ~CWritePostIDWindow() override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

  // A new request for the window that is open under its opener's key: the rows of the
  // earlier one (and what was typed into them) give way to the orders asked for now,
  // as if the window had been opened afresh.
  void TakeRequest(WaybillNoEntryParams& params);

  bool PrintPending() const { return printPending_; }
  int FetchRetryCount() const { return fetchRetryCount_; }
  int Kind() const { return kind_; }
  // The ids handed to the print window by the last print press (copies repeated).
  const std::vector<int>& PrintIds() const { return printIds_; }

 protected:
  void OnParams(WaybillNoEntryParams& params) override;

 private:
  void OnRuleChange();
  void OnSendBillPrinterChange();
  void OnSendBillCheck();
  void OnSendBillPageSetting();
  void OnSave();
  void OnGenerate();
  void OnGenerateFromRow();
  void OnGenerateForSelection();
  void OnClear();
  bool OnContextMenuRequest(const htmlayout::dom::element& he, void* params);
  void OnTableEdited();
  void OnCancel();

  void Tell(const std::wstring& text);
  std::vector<htmlayout::dom::element> Rows() const;
  // the page's switches are attributes of its body
  htmlayout::dom::element Body() const;
  static htmlayout::dom::element PostEdit(const htmlayout::dom::element& row);
  void MarkChanged();
  bool Changed() const;
  // The rule and increment of the page; false after "请填写递增量".
  bool ReadRule(std::wstring* rule, int* increment);
  // Fills `edits` after the seed; false (after the message) when a number failed.
  bool FillFrom(const std::wstring& seed, const std::vector<htmlayout::dom::element>& edits,
                const std::wstring& rule, int increment);
  void AllocateServerNumbers();
  bool FetchPoolNumbers();
  // Checks and writes in one transaction; false when nothing was saved.
  bool CheckAndSave();
  void StartPrintHandOver();

  htmlayout::dom::element table_;
  bool printPending_ = true;
  int logisticId_ = 0;
  bool print_ = false;
  bool purchaseReturn_ = false;
  std::vector<int> ids_;
  htmlayout::dom::element list_;
  int sendBillTemplateId_ = -1;
  int fetchRetryCount_ = 0;
  int kind_ = 0;
  std::vector<int> printIds_;
  // the entry window's liveness for the deferred hand-over
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
  std::wstring title_;  // as opened, before a mode renamed it
};

#pragma once
// The frame every repair-order list window shares: searches and the filter panel as
// one bound filter, detail tabs, freeze, linked documents, parcel traces, notes and
// export. The windows differ only by their row of RepairListKind.
#include <optional>
#include <string>
#include <vector>

#include "app/base/embedded_window.h"
#include "db/sql/sql_filter.h"
#include "platform/htmlayout/dom.h"

namespace repair_list {

struct DateRange {
  const char* id;      // "#date_reg" -> #date_reg_begin, #date_reg_end
  const char* column;  // alias rl
};
struct SelectField {
  const char* id;
  const char* column;
};

struct RepairListKind {
  const char* listKey;
  const char* rowKey;  // the single-row twin
  bool searchNewSN;    // serial search also matches NewSN
  bool searchToPost;   // type 17 exists
  bool handleTab;      // #handle_his and #handle_detail on the page
  bool bothDatesRequired;      // the review list: its one range must be complete
  const wchar_t* noRangeText;  // told when the filter has no complete range
  std::vector<DateRange> dates;
  int defaultRange;  // index into dates set to now by the reset, -1 none
  std::vector<SelectField> selects;
};

const RepairListKind& CheckKind();
const RepairListKind& StockinKind();
const RepairListKind& QueryKind();
const RepairListKind& HandleKind();
const RepairListKind& StockoutKind();

// What a search gives the list: a filter, the list emptied (a lookup found nothing),
// or a refusal text.
struct SearchOutcome {
  enum Kind { kBind, kEmpty, kRefused } kind = kBind;
  db::SqlFilter filter;
  std::wstring message;
};
// Raises on a server error of a lookup.
SearchOutcome BuildSearch(const RepairListKind& kind, int type, const std::wstring& rawText);

// The panel's values as read from the page.
struct FilterInput {
  std::vector<std::pair<std::wstring, std::wstring>> dates;  // per kind.dates: begin, end
  std::vector<int> selects;                                  // per kind.selects
};
// The filter, or the text that refuses it.
struct FilterOutcome {
  std::optional<db::SqlFilter> filter;
  std::wstring message;
};
FilterOutcome BuildFilter(const RepairListKind& kind, const FilterInput& input);

// The LIKE pattern of a contains search: blanks (also U+3000) become "%", "%" around
// it; only "\" is taken literally.
std::string ContainsPattern(const std::wstring& text);

}  // namespace repair_list

// The window class of the repair lists; each desk derives and adds its own actions.
class CRepairListWindow : public CEmbeddedWindow {
 public:
  explicit CRepairListWindow(const repair_list::RepairListKind& kind) : kind_(kind) {}
  ~CRepairListWindow() override;
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

  void OnSearch();
  void OnSearchCancel();
  void OnFilter();
  void OnReset();
  void OnExport();
  void OnNewNote();
  void OnChangeNote();
  bool OnRowClick(const htmlayout::dom::element& he, void* params);
  bool OnRowDblClick(const htmlayout::dom::element& he, void* params);
  bool OnHandleRowClick(const htmlayout::dom::element& he, void* params);
  void OnDetail();
  void OnLinkTrade();
  void OnLinkStockin();
  void OnLinkStockout();
  void OnTraceFrom();
  void OnTraceTo();
  bool OnMenuStates(const htmlayout::dom::element& he, void* params);
  bool OnFreezeItem(const htmlayout::dom::element& he, void* params);

 protected:
  // First checked row of the list, or none.
  htmlayout::dom::element SelectedRow() const;
  int SelectedId() const;
  void BindList(const db::SqlFilter& filter);
  void BindDetails(int repairId, bool withHandling);
  void ClearDetails();
  // Writes the single-row twin into the row in place.
  void RedrawRow(const htmlayout::dom::element& row, int repairId);
  void Tell(const std::wstring& text) const;
  // A service result: false (message shown) unless code 0.
  // Tells a refusal or a lost reply's outcome (a list read again when it is unknown);
  // true when the operation is stored. TellDone then says its success, after the note
  // of the read back when a lost reply was read back as stored.
  bool Succeeded(const json::value& result) const;
  void TellDone(const std::wstring& text) const;
  bool ReadBackStored() const { return readBackStored_; }
  // Ends the chosen repair's wait for the courier's manual confirmation at `stage`, after
  // asking; -1 takes the row's own status, refused unless 0 or 3. The row and its
  // details are read again.
  void EndManualWait(int stage);

  const repair_list::RepairListKind& kind_;
  htmlayout::dom::element list_, goods_, notes_, log_, handle_, handleDetail_;
  mutable bool readBackStored_ = false;
};

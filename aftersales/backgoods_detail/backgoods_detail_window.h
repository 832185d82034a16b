#pragma once
// "BackGoodsDetailWindow" (预退货查看): the registered returned parcels with their goods:
// search, filter, flags, remarks, the stock-in, delete (cancelling or writing off the
// stock-in), the goods summary and export. A main-menu tab without parameter; modally
// with an int* it is the parcel picker: a double click writes the RegisteID and ends
// with 1, closing ends with 2 and leaves the integer alone.
#include <string>

#include "app/base/base_window.h"
#include "app/registry/window_classes.h"
#include "db/sql/sql_filter.h"

namespace backgoods_detail {

struct ParcelFilter {
  std::wstring begin, end;  // the date-and-time cells' texts ("yyyy-mm-dd hh:mm:ss")
  int stockinState = -1;    // -1 all, else the stock-in's Status
};
// The conditions of the filter panel with the times and the state bound; false with
// `refusal` set when a time is not a real date and time.
bool MakeParcelFilter(const ParcelFilter& f, db::SqlFilter& out, std::wstring& refusal);

// The goods summary's conditions: the stock-in state (-1 all, 0 unchecked, 1 checked)
// and the typed text bound, with "%" on both sides for kinds 1, 3 and 4.
db::SqlFilter MakeSummaryFilter(int queryType, int searchKind, const std::wstring& typed);

}  // namespace backgoods_detail

class CBackGoodsDetailWindow : public CBaseWindow {
 public:
  static const WindowClassRegistration& Registration();
  ~CBackGoodsDetailWindow() override;
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

 private:
  void OnSearch();
  void OnFilter();
  void OnResetFilter();
  void OnShowAll();
  void OnRowClick(const htmlayout::dom::element& row);
  void OnPick(const htmlayout::dom::element& row);
  void OnDelete();
  void OnOpenStockin();
  void OnAppendRemark();
  void OnNewFlag();
  void OnFlagChosen();
  void OnSummary();
  void OnExport();
  htmlayout::dom::element CurrentRow() const;

  htmlayout::dom::element list_;
  int* pick_ = nullptr;
};

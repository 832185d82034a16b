#pragma once
// The frame of the return worklists after review (the stock-in list and the lists built
// like it): searches over the list's own kinds, the filter, a row's details, cause,
// carrier and waybill changes, notes, flags and export. A list gives its statements and
// adds its own actions.
#include <vector>

#include "aftersales/common/sellback_list.h"
#include "app/base/embedded_window.h"

class CSellbackWorklistFrame : public CEmbeddedWindow {
 public:
  struct Keys {
    const char* all;         // the whole list, no values
    const char* filter;      // the same with $WHERE$
    const char* row;         // one full row by id
    int status;              // bound before the pattern of the searches
    const std::vector<sellback_list::SearchKind>* kinds;
    const wchar_t* noDetail;    // no row chosen for the detail
    const wchar_t* noExchange;  // the return has no exchange order
  };
  explicit CSellbackWorklistFrame(const Keys& keys) : keys_(keys) {}
  ~CSellbackWorklistFrame() override;
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

 protected:
  int CurrentId();
  void RefreshList();
  void RebindRow(int sellbackId);
  void OnTradeInfo();
  void OnDetail();
  // A list with kinds of its own patterns binds them here; false leaves the kind to the
  // frame's table.
  virtual bool SearchOwnKind(int /*kind*/, const std::wstring& /*text*/) { return false; }

  const Keys keys_;
  htmlayout::dom::element list_;
  htmlayout::dom::element notes_;
  htmlayout::dom::element current_;

 private:
  void OnSearch();
  void OnSearchCancel();
  void OnFilter();
  void OnReset();
  bool OnRowClick(const htmlayout::dom::element& list, void* params);
  bool OnRowDoubleClick(const htmlayout::dom::element& list, void* params);
  void OnCause();
  void OnLogistic();
  void OnWaybill();
  void OnExport();
  void OnNewNote();
  void OnChangeNote();
  void OnSetFlag();
  void OnNewFlag();
  htmlayout::dom::element Ctrl(const char* selector);
};

#pragma once
// The purchase-order and arrival-order logs: one window family over their seven keys
// each (all, by number, operator or text, today, yesterday, this month).
#include "app/registry/window_classes.h"

class CPurchaseLogWindow : public CBaseWindow {
 public:
  ~CPurchaseLogWindow() override;
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

 protected:
  // "purchaseorder" or "purchaseaorder": the keys' prefix.
  virtual const char* KeyPrefix() const = 0;
  virtual const wchar_t* InvalidRowText() const = 0;
  // Runs the document's editor for a row's id; its result.
  virtual int OpenDocument(int id) = 0;

 private:
  void OnSearch();
  void OnShowAll();
  void OnExport();
  bool OnTreeChanged(const htmlayout::dom::element& he, void* params);
  bool OnRowDblClick(const htmlayout::dom::element& he, void* params);
  void Bind(const char* suffix, const std::vector<json::value>& values = {});

  htmlayout::dom::element list_;
  int searchStyle_ = 0;
};

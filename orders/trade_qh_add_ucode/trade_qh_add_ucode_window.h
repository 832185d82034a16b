#pragma once
// "TradeQhAddUcode": the picker of unique codes waiting for their label, run modally
// with a UcodePickParams block (order_dialog_params.h); on 1 the block's list holds
// the codes of the selection list from top to bottom.
#include <string>

#include "app/registry/window_classes.h"
#include "db/sql/sql_filter.h"

struct UcodePickParams;

class CTradeQhAddUcode : public CBaseWindow {
 public:
  ~CTradeQhAddUcode() override;
  static const WindowClassRegistration& Registration();
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

 private:
  bool Listed(const std::wstring& code) const;
  void OnCancelSearch();
  void OnSearch();
  void OnClear();
  void OnDelete();
  bool OnDeleteRow(const htmlayout::dom::element& row);
  bool OnAddRow(const htmlayout::dom::element& row);
  void OnAdd();
  void OnSave();
  void OnBrandChanged();

  htmlayout::dom::element list_;
  htmlayout::dom::element selected_;
  UcodePickParams* params_ = nullptr;
  db::SqlFilter brand_;
};

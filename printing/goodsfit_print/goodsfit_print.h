/*
 * Declares the choice between direct printing and a modal preview of the sheets, and the preview
 * window that loads its data once.
 */
#pragma once
// Combination-pack detail sheets: the entry the pack archive calls and the preview
// window "GoodsFitPrintWindow".
#include <vector>

#include "app/base/base_window_t.h"
#include "app/registry/window_classes.h"
#include "services/bill_printer/document_print.h"
#include "services/goods_fit_sheet/goods_fit_sheet.h"

bool PrintGoodsFitDetail(std::vector<int>& ids, win::HWND owner);

class CGoodsFitPrintWindow : public CBaseWindowT<PrintRequestRecord> {
 public:
  static const WindowClassRegistration& Registration();
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

 protected:
  void OnParams(PrintRequestRecord& request) override;

 private:
  void OnPrintClick();
  void OnPrinterSetting();

  // Filled by OnParams and read again by OnPrintClick, so the print uses the previewed data.
  GoodsFitInfoMap info_;
  GoodsFitDetailMap detail_;
};

#pragma once
// The bill template designers: one canvas page per bill kind (title, header, goods
// table, footer), laid out by dragging toolbox fields, styled from the toolbar and
// saved as the kind's template in g_cfg_sys. The kinds differ only in the keys and
// statements below and in a few switches.
#include <memory>

#include "app/base/base_window.h"
#include "app/registry/window_classes.h"
#include "db/decimal.h"

struct BillDesignerKind {
  const char* loadSql;          // the template text
  const char* saveSql;          // binds the template text
  const char* previewLoadSql;   // local configuration; null: no preview switch
  const char* previewSaveSql;
  const char* summaryKey;       // g_cfg_sys integer read at opening
  const char* summarySaveSql;   // binds the summary-row switch
  int pageHeight = 140;         // millimetres before a template is read
  bool showLoadError = false;   // a failed read is told ("网络错误，请重试") instead of dropped
  bool captions = false;        // replacement captions of fields and columns
  bool topPackagePicture = true; // a dropped TopPackageCode becomes a picture as StaticPicture does
};

class CBillDesignerWindow : public CBaseWindow {
 public:
  CBillDesignerWindow();
  ~CBillDesignerWindow() override;
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

  // The body of the 10 ms refocus timer: gives the element back its focus without
  // changing the selection.
  static void RefocusDesignerElement(CBillDesignerWindow* window, unsigned uid);

  const decimal& PageWidth() const { return pageWidth_; }
  const decimal& PageHeight() const { return pageHeight_; }

 protected:
  virtual const BillDesignerKind& Kind() const = 0;

  bool OnDesignerDrop(const htmlayout::dom::element& panel, void* params);
  bool OnDesignerKeyDown(const htmlayout::dom::element& panel, void* params);
  bool OnDesignerFocus(const htmlayout::dom::element& panel, void* params);
  void OnSaveTemplate();
  void OnPageSetting();
  void OnFontSize();
  void OnBorderStyle();
  void OnBold();
  void OnUnderline();
  void OnItalic();
  void OnTextAlign();
  void OnDeleteObject();
  void OnSelectBlock(const htmlayout::dom::element& item);
  void OnMarginPlus() { StepBox(L"margin", 1); }
  void OnMarginMinus() { StepBox(L"margin", -1); }
  void OnPaddingPlus() { StepBox(L"padding", 1); }
  void OnPaddingMinus() { StepBox(L"padding", -1); }
  void OnSetPictureUrl();
  // Offers the shown fields and columns to the caption dialog and marks the replaced ones.
  void OnStockFieldDisplay();

 private:
  void FillDesignerBlock(const htmlayout::dom::element& block, const json::value& obj);
  void LoadTable(const json::value& table);
  void LoadStyleToolbar(const htmlayout::dom::element& el);
  // Menu rules the page cannot state: column check items and the grid switch.
  bool OnPageRule(const htmlayout::dom::element& he, unsigned group, void* params);
  void ShowColumn(const std::wstring& col, bool on);
  htmlayout::dom::element Resolve(unsigned uid) const;
  htmlayout::dom::element TextTarget() const;  // field, else cell
  htmlayout::dom::element BoxTarget() const;   // row or block, else table, else field
  void SetTextStyle(const wchar_t* name, const wchar_t* value);
  void StepBox(const wchar_t* prop, int delta);
  void Refocus(const htmlayout::dom::element& el);
  void ClearSelection() { field_ = block_ = table_ = cell_ = 0; }

  decimal pageWidth_;
  decimal pageHeight_;
  unsigned field_ = 0, block_ = 0, table_ = 0, cell_ = 0;  // engine UIDs, 0: none
  bool refocus_ = false;
  htmlayout::dom::element panel_;
  // Timers still pending when the window goes see it expired and do nothing.
  std::shared_ptr<CBillDesignerWindow*> alive_;
};

class CGoodsProcessPrintDesignWindow : public CBillDesignerWindow {
 public:
  static const WindowClassRegistration& Registration();

 protected:
  const BillDesignerKind& Kind() const override;
};

class CReturnBillDesignWindow : public CBillDesignerWindow {
 public:
  static const WindowClassRegistration& Registration();

 protected:
  const BillDesignerKind& Kind() const override;
};

class CPurchaseAOrderTemplateWindow : public CBillDesignerWindow {
 public:
  static const WindowClassRegistration& Registration();
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

 protected:
  const BillDesignerKind& Kind() const override;
};

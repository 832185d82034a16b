#pragma once
// The bill template designers: one canvas page per bill kind (title, header, goods
// table, footer), laid out by dragging toolbox fields, styled from the toolbar and
// saved as the kind's template in g_cfg_sys. The kinds differ only in the keys and
// statements below and in a few switches.
#include <memory>
#include <string>

#include "app/base/base_window.h"
#include "app/registry/window_classes.h"
#include "db/decimal.h"
#include "services/bill_template/bill_render.h"

namespace soci {
class session;
}

// How a kind draws stored blocks on its canvas.
enum class BillDesignerCanvas {
  Family,    // the stock bills' fields
  SendBill,  // sized barcodes with samples, package pictures, replaced captions
  Collect,   // summary and sorting lists: no sequence-number kind, no replaced captions
};

struct BillDesignerKind {
  const char* loadSql;         // the template text
  const char* saveSql;         // binds the template text
  const char* previewLoadSql;  // local configuration; null: no preview switch
  const char* previewSaveSql;
  const char* summaryKey;         // g_cfg_sys integer read at opening; null: no summary switch
  const char* summarySaveSql;     // binds the summary-row switch
  int pageHeight = 140;           // millimetres before a template is read
  bool showLoadError = false;     // a failed read is told ("网络错误，请重试") instead of dropped
  bool captions = false;          // replacement captions of fields and columns
  bool topPackagePicture = true;  // a dropped TopPackageCode becomes a picture as StaticPicture does
  // What later kinds add; the defaults are the stock bills'.
  int paperKind = 0;   // bill kind handed to the paper dialog
  bool header = true;  // a header block between the title and the table
  BillDesignerCanvas canvas = BillDesignerCanvas::Family;
  const BillReadVariant* read = nullptr;  // block reader; null: chosen by `captions`
  bool tableWidths = false;               // column widths: sized canvas, saved shares, width/position mode
  bool moveModeAtOpen = false;            // the columns move from the start, template or not
  bool columnGaps = true;                 // a hidden column leaves a null entry in "rows"
  bool tableWidth = false;                // the table's own width (centred) is read and saved
  bool resetTable = false;                // the width reset also frees the table's own width
  const char* landscapeCtrl = nullptr;    // check box saved as "print_style"
  bool noPageBreak = false;               // continuous printing
  bool fontFamily = false;                // a font for the whole bill
  bool wrapCols = false;
  const char* maxRowsOption = nullptr;  // option name of #edt_maxrows
  bool useTableWidth = false;
  bool unshowGoods = false;
  bool fixedColumns = false;           // two fixed column widths in percent
  bool tableBorderFromBstyle = false;  // the table's border_style is its bstyle, "none" by default
  bool captionsSkipPackage = false;    // the package picture is offered no caption
  bool oneTransaction = false;         // template and summary switch are stored together or not at all
  bool checkedPictureUrl = false;      // picture tool: StaticPicture fields only, https or a bare picture name
};

// A picture address a designer may store: an https address or a bare file name of the
// picture folder (no folder part, not hidden).
bool IsStorablePictureAddress(const std::wstring& address);
inline constexpr const wchar_t* kBadPictureAddressText = L"图片地址只能是https链接或本地图片文件名";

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
  bool MoveMode() const { return moveMode_; }

 protected:
  virtual const BillDesignerKind& Kind() const = 0;
  // The stored template's text (empty when there is none); throws on a database error.
  virtual void LoadTemplateText(soci::session& s, std::wstring& text);
  virtual void StoreTemplateText(soci::session& s, std::string& text);
  // The summary-row switch's key and its store (kinds whose keys vary override both).
  virtual std::string SummaryKey() const;
  virtual void StoreSummarySwitch(soci::session& s, int value);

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
  void OnStockFieldDisplay() { RunCaptionDialog(false); }
  void OnFieldDisplay() { RunCaptionDialog(Kind().captionsSkipPackage); }
  void OnFontFamily();
  void OnBarcodeSize();
  void ToggleBillColumnMode();
  void OnWholeTableWidth();
  void OnResetWidths();
  void ResetDesignerColumnWidths();
  void ResetDesignerTableWidths();

 private:
  void FillDesignerBlock(const htmlayout::dom::element& block, const json::value& obj);
  void LoadOptions(const json::value& tpl);
  void SaveOptions(json::value& tpl);
  void RunCaptionDialog(bool skipPackage);
  void SetMoveMode(bool move);
  htmlayout::dom::element Table() const;
  htmlayout::dom::element TitleBlock() const { return panel_ ? panel_.child(0) : htmlayout::dom::element(); }
  htmlayout::dom::element HeaderBlock() const;
  htmlayout::dom::element FooterBlock() const;
  void LoadTable(const json::value& table);
  void LoadStyleToolbar(const htmlayout::dom::element& el);
  // Menu rules the page cannot state: column check items and the grid switch.
  bool OnPageRule(const htmlayout::dom::element& he, unsigned group, void* params);
  void ShowColumn(const std::wstring& col, bool on);
  htmlayout::dom::element Resolve(unsigned uid) const;
  htmlayout::dom::element TextTarget() const;  // field, else cell
  htmlayout::dom::element BoxTarget() const;   // row or block, else table, else field
  void SetTextStyle(const wchar_t* name, const wchar_t* value);
  void SetToolbarTextStyle(const char* control);
  void StepBox(const wchar_t* prop, int delta);
  void Refocus(const htmlayout::dom::element& el);
  void ClearSelection() { field_ = block_ = table_ = cell_ = 0; }

  decimal pageWidth_;
  decimal pageHeight_;
  unsigned field_ = 0, block_ = 0, table_ = 0, cell_ = 0;  // engine UIDs, 0: none
  bool refocus_ = false;
  bool moveMode_ = true;  // columns move by dragging; clear: they are sized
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

// The delivery note: the default template, or a named one with {template_id}.
class CSendBillDesignWindow : public CBillDesignerWindow {
 public:
  static const WindowClassRegistration& Registration();
  void OnCreate(void* param) override;

 protected:
  const BillDesignerKind& Kind() const override;
  void LoadTemplateText(soci::session& s, std::wstring& text) override;
  void StoreTemplateText(soci::session& s, std::string& text) override;

 private:
  bool named_ = false;
  int templateId_ = 0;
};

class CSendBillSingleCollectDesignWindow : public CBillDesignerWindow {
 public:
  static const WindowClassRegistration& Registration();

 protected:
  const BillDesignerKind& Kind() const override;
};

class CSendBillCollectDesignWindow : public CBillDesignerWindow {
 public:
  static const WindowClassRegistration& Registration();

 protected:
  const BillDesignerKind& Kind() const override;
};

class CSalesBillDesignWindow : public CBillDesignerWindow {
 public:
  static const WindowClassRegistration& Registration();

 protected:
  const BillDesignerKind& Kind() const override;
};

class CGoodsFitDetailDesignWindow : public CBillDesignerWindow {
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

// The stock bills: stock-in and stock-out with column widths, transfers with movable
// columns only.
class CStockinPrintTemplate : public CBillDesignerWindow {
 public:
  static const WindowClassRegistration& Registration();

 protected:
  const BillDesignerKind& Kind() const override;
};

class CStockoutPrintTemplate : public CBillDesignerWindow {
 public:
  static const WindowClassRegistration& Registration();

 protected:
  const BillDesignerKind& Kind() const override;
};

class CStockTransferPrintTemplate : public CBillDesignerWindow {
 public:
  static const WindowClassRegistration& Registration();

 protected:
  const BillDesignerKind& Kind() const override;
};

// The return bill (售后退换单), printed by the return print.
class CSellbackPrintDesignWindow : public CBillDesignerWindow {
 public:
  static const WindowClassRegistration& Registration();

 protected:
  const BillDesignerKind& Kind() const override;
};

// The purchase order bill: template n (an int* parameter, none as 0) under
// "print_purchase_order_data" and its summary switch, each key ending in "-n" for n != 0.
class CPurchaseOrderTemplateWindow : public CBillDesignerWindow {
 public:
  static const WindowClassRegistration& Registration();
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

 protected:
  const BillDesignerKind& Kind() const override;
  void LoadTemplateText(soci::session& s, std::wstring& text) override;
  void StoreTemplateText(soci::session& s, std::string& text) override;
  std::string SummaryKey() const override;
  void StoreSummarySwitch(soci::session& s, int value) override;

 private:
  int templateNo_ = 0;
};

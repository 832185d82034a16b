#pragma once
// "BarcodeDesignWindow" (条码设计): draws one label template on a canvas of its size in
// millimetres, from text and barcode tools dragged out of the toolbox, and saves the
// layout into g_cfg_barcode_template.Data. Run modally by the template list with the
// address of an int holding the template's RecID; it returns nothing the list reads.
#include <memory>

#include "app/registry/window_classes.h"
#include "db/decimal.h"
#include "printing/common/sprite_tools.h"

class CBarcodeDesignWindow : public CBaseWindow {
 public:
  static const WindowClassRegistration& Registration();
  CBarcodeDesignWindow();
  ~CBarcodeDesignWindow() override;
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

 private:
  void Load();
  void SizePanel();
  bool OnToolMouseDown(const htmlayout::dom::element& tool, void* prm);
  bool OnPanelMouseUp(const htmlayout::dom::element& panel, void* prm);
  bool OnDrop(const htmlayout::dom::element& panel, void* prm);
  bool OnPanelKeyDown(const htmlayout::dom::element& panel, void* prm);
  bool OnSpriteFocus(const htmlayout::dom::element& sprite, void* prm);
  bool OnLineHeightFocus(const htmlayout::dom::element& edit, void* prm);
  bool OnLineHeightBlur(const htmlayout::dom::element& edit, void* prm);
  void OnSave();
  void OnPageSize();
  void OnFontSize();
  void OnBold();
  void OnUnderline();
  void OnItalic();
  void OnTextAlign();
  void SetToolbarStyle(const char* control);
  void Refocus();
  htmlayout::dom::element Resolve(unsigned uid) const;

  htmlayout::dom::element panel_;
  unsigned selected_ = 0;    // the element that last took the focus
  unsigned pendingBar_ = 0;  // barcode element whose bar height the edit is changing
  bool suppress_ = false;    // the next focus is the refocus after a style change
  SpriteGrab grab_;
  htmlayout::Point release_;  // where the pointer let go, in document coordinates
  int recId_ = 0;
  decimal pageWidth_, pageHeight_;
  std::shared_ptr<CBarcodeDesignWindow*> alive_;
};

#pragma once
// "listdesign": the waybill template designer. A logistics company's waybill laid out
// on the picture of its paper form; run modally with a json map (logistic_id,
// bill_style, is_default, template_id; b_add_goods_info and the parent's frame for the
// goods add-on page, designed by a second instance). Returns 1 after a save.
#include <memory>
#include <string>
#include <vector>

#include "app/base/base_window.h"
#include "app/registry/window_classes.h"
#include "db/decimal.h"
#include "services/waybill_template/waybill_template.h"

class CListDesignWindow : public CBaseWindow {
 public:
  static const WindowClassRegistration& Registration();
  CListDesignWindow();
  ~CListDesignWindow() override;
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

  // The picture folder beside the program.
  static std::wstring PictureFolder();

  void LoadTemplate();
  void SaveTemplate();
  void VerifyTemplate();
  void ResetTemplate();
  void ImportTemplate();
  void ExportTemplate();
  void SelectBackground();
  void DesignAddInfo();

 private:
  bool OnPalettePress(const htmlayout::dom::element& he, void* params);
  bool OnPaletteRelease(const htmlayout::dom::element& he, void* params);
  bool DropSprite(const htmlayout::dom::element& he, void* params);
  bool OnPanelKey(const htmlayout::dom::element& he, void* params);
  bool RefreshToolbar(const htmlayout::dom::element& he, void* params);
  bool EditStaticText(const htmlayout::dom::element& he, void* params);
  bool EndTextEdit(const htmlayout::dom::element& he, void* params);
  void OnPageSize();
  void OnFontSize() { SetSpriteStyle("#sel_font_size"); }
  void OnBold() { SetSpriteStyle("#btn_bold"); }
  void OnUnderline() { SetSpriteStyle("#btn_underline"); }
  void OnItalic() { SetSpriteStyle("#btn_italic"); }
  void OnFontType();
  void OnBarcodeScale();
  void OnPictureAddress();
  void OnBarcodeEncoding() { SetBarcodeAttribute(L"encoding", "#qvx_settingbarcode"); }
  void OnBarcodeLocation();
  void OnBarcodeRange() { SetBarcodeAttribute(L"range", "#qvx_settingrange"); }
  void OnBarcodeNoText() { SetBarcodeAttribute(L"notext", "#qvx_settingnotext"); }
  void OnAddGoodsInfo();
  void OnHelpPage();
  void OnCancel();
  void OnToolsSwitch();

  void SetBarcodeAttribute(const wchar_t* name, const char* ctrl);
  void SetSpriteStyle(const char* control);
  void RefocusLater(unsigned uid, bool suppress);
  htmlayout::dom::element Current() const;
  htmlayout::dom::element Background() const;
  void EmptyPanel();
  // What the server holds now, after a reset or an import replaced it.
  void ReloadTemplate();
  void SizePage();
  void LoadGoodsFields(unsigned mask, const std::wstring& names);
  void StoreGoodsFields(int* mask, std::wstring* names) const;
  void LoadSprites(const std::vector<WaybillSprite>& sprites);
  // The panel's sprites as template sprites; false when the user stopped at the
  // question about sprites outside the page.
  bool BuildSprites(std::vector<WaybillSprite>* out);
  int ParamInt(const char* key) const;
  std::wstring ParamText(const char* key) const;
  bool IsDefault() const { return ParamInt("is_default") == 1; }
  std::wstring LogRowEvents(const wchar_t* prefix, const std::wstring& text) const;

  json::value* params_ = nullptr;
  int logisticId_ = 0;
  htmlayout::dom::element panel_;
  unsigned current_ = 0;
  bool suppress_ = false;
  int grabX_ = 0, grabY_ = 0;
  htmlayout::Point dropPoint_;
  decimal pageWidth_, pageHeight_;
  bool addOnMode_ = false;
  // The add-on page as its parsed map: never cut out of or glued into the text.
  json::value addInfo_;
  bool hasAddInfo_ = false;
  int frameW_ = 0, frameH_ = 0;
  std::wstring name_;
  json::value addParams_;
  std::shared_ptr<CListDesignWindow*> alive_;
};

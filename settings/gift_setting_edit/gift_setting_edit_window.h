#pragma once
// "GiftSettingEditWindow": creates, changes or copies one gift strategy. Run modally
// with a gift_strategy::GiftEditorParams ({RecID, CopyFlag}) or none for a new one;
// ends with 1 after a save, 2 when an unchanged strategy is saved or the dialog closed.
#include <string>

#include "app/common/change_outcome.h"
#include "app/registry/window_classes.h"

class CGiftSettingEditWindow : public CBaseWindow {
 public:
  static const WindowClassRegistration& Registration();
  ~CGiftSettingEditWindow() override;
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

  void RecordOriginalValues();
  // ct从"old"修改为"new";  for each control whose shown text differs from the load's.
  std::wstring ChangeText() const;

 private:
  bool Load();
  void FillCatalogueTrees();
  void OnMoneyType();
  void OnMoneyClassBrand();
  void OnCountType();
  void OnCountClassBrand();
  bool OnExclusion(const htmlayout::dom::element& box);
  bool OnAddSpecRow(const htmlayout::dom::element& button);
  bool OnAddGoodsRow(const htmlayout::dom::element& button);
  bool OnClearRow(const htmlayout::dom::element& button);
  bool OnAddGiftSpec(const htmlayout::dom::element& button);
  bool OnAddGiftFit(const htmlayout::dom::element& button);
  void OnAddSpecCount();
  void OnAddGoodsCount();
  void OnClearGifts();
  void OnClassCatalogue();
  void OnBrandCatalogue();
  void OnSave();

  void MarkChanged();
  void Show(const char* selector, bool shown);
  void Say(const std::wstring& text);

  htmlayout::dom::element form_;
  int recId_ = 0;
  change_outcome::LoadedRecord loaded_;  // the stored strategy as the form shows it
};

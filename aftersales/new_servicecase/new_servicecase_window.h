#pragma once
// "NewServiceCaseWindow" (新建事务): registers a service case with its customer,
// order, type, pictures and responsible staff. From the menu it is a tab without a
// parameter and registers one case after the other; run modally with the map
// {tradeid, customerid, caseinfo} it closes with 1 after a save (2 otherwise).
#include <string>

#include "app/registry/window_classes.h"
#include "platform/htmlayout/value.h"

class CNewServiceCaseWindow : public CBaseWindow {
 public:
  static const WindowClassRegistration& Registration();
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

 private:
  void Say(const std::wstring& text);
  void LoadCaseTypes();
  bool FillFromTrade(int tradeId);
  bool FillFromCustomer(int customerId);
  void ShowCaseHint(int tradeId, int customerId);
  void OnSelectTrade();
  void OnSelectCustomer();
  void OnSelectType();
  bool OnTypeChosen(const htmlayout::dom::element& he, void* params);
  void OnSave();
  bool Save();
  void OnReset();
  void OnAddPicture();
  void OnUploadPicture();
  bool OnPictureClick(const htmlayout::dom::element& he, void* params);
  bool OnPictureDelete(const htmlayout::dom::element& he, void* params);
  void ShowCaseType(int typeId);

  json::value params_;
  bool closeAfterSave_ = false;
};

#pragma once
// "GoodsProviderDetailWindow" (编辑供货商): creates or edits one provider and, when
// asked, registers it with an outer warehouse system. Run modally with the address
// of an int holding the ProviderID (no address or 0: a new provider); result 1 once
// a provider was saved, 2 when nothing was.
#include <string>

#include "app/registry/window_classes.h"
#include "platform/htmlayout/events.h"

class CGoodsProviderDetailWindow : public CBaseWindow {
 public:
  static const WindowClassRegistration& Registration();
  ~CGoodsProviderDetailWindow() override;
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

 private:
  void OnSave();
  void OnSyncToggled();
  void OnCancel();
  void OnProvinceChanged();
  // Lists the cities of the chosen province; keepCity keeps the city shown (a stored
  // name outside the list stays as typed text).
  void FillCities(bool keepCity);
  void MarkChanged(const htmlayout::BEHAVIOR_EVENT_PARAMS& p);
  // Saves the form as a new provider; false (message shown) when it was not saved.
  bool InsertProvider(const std::wstring& name);
  bool Register(int warehouse, const wchar_t* action);
  int providerId_ = 0;
  std::wstring loadedName_;
  // Saved by this run, so the opener has a provider to show whatever follows.
  bool saved_ = false;
  // Created here and not yet taken by the outer system: a retry registers it anew.
  bool awaitsFirstRegistration_ = false;
  htmlayout::dom::element form_;
};

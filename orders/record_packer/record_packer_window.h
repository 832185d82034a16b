#pragma once
// "RecordPackerWindow" (登记打包员): the packing-table desk, a tab of the main window
// (订单 > 登记打包), without parameter or result. The packer and/or the inspector are
// scanned by employee number; each scanned waybill, order or sorting-bill number then
// records them on every order it designates, with one log line per order.
#include <string>

#include "app/registry/window_classes.h"
#include "services/shipping_desk/desk_sounds.h"

class CRecordPackerWindow : public CBaseWindow {
 public:
  static const WindowClassRegistration& Registration();
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

 private:
  void OnGetPacker();
  void OnGetWatcher();
  void OnRegister();
  void OnReset();
  void OnRegisterAgainChanged();

  // Result line: blue with the success sound or red with the fail sound; the number
  // field emptied, the focus where the next scan goes.
  void ShowResult(const std::wstring& text, bool ok);
  void Fail(const std::wstring& text, const char* emptyAndFocus);
  void FocusLater(const char* selector);
  bool RegisterAgain();
  // The update and its log lines in one transaction (one retry after a deadlock).
  enum { kStored, kNotStored, kMayBeStored };
  int StoreRegistration(const std::wstring& number, const std::wstring& packerName,
                         const std::wstring& watcherName, const std::wstring& log);

  ShippingDesk::DeskSound success_{L"packsuccess.wav"};
  ShippingDesk::DeskSound fail_{L"packfail.wav"};
  int packerId_ = 0;
  int watcherId_ = 0;
  int allowBeforeStockout_ = 0;
};

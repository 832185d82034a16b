#pragma once
// "LogisticSynWindow": shipped platform orders by the sync state of their logistics
// data back to the platform (g_api_tradelist.SynStatus), a tab of the main window.
// The user queues them again, marks them synced or cancelled, changes one order's
// company and number, hands failed ones over as self-arranged logistics and chooses
// the home-installation provider. No parameter.
#include <string>
#include <vector>

#include "app/registry/window_classes.h"
#include "orders/common/logistic_list_frame.h"

class CLogisticSynWindow : public CBaseWindow {
 public:
  static const WindowClassRegistration& Registration();
  ~CLogisticSynWindow() override;
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

  // A chosen row as the page last read it. `id` is 0 when rec_id is no whole number.
  struct ChosenRow {
    int id = 0;
    bool hasState = false;
    int state = 0;
    int tradeId = 0;
    std::wstring oriTradeNo;
    int shopId = 0;
    bool home = false;
  };
  // apilogistics_bCheckArea, read once per run on first need; a failed read raises
  // and is tried again next time.
  static int CheckAreaSetting();

 private:
  bool OnTradeClick(const htmlayout::dom::element& list, void* params);
  bool OnTreeChanged(const htmlayout::dom::element& tree, void* params);
  bool OnMenuRequest(const htmlayout::dom::element& row, void* params);
  void OnSearchType();
  void OnShop();
  void OnSearch();
  void OnSearchCancel();
  void OnSyncAgain();
  void OnMarkSynced();
  void OnCancelSync();
  void OnModifyLogistic();
  void OnContactLogistic();
  void OnHomeService();
  void OnExport();
  void ChangeState(int newState);
  // Tells a failed change; true when the change is known to be done.
  bool Done(int outcome, const std::string& message, bool reconnectFailed);
  std::vector<ChosenRow> Chosen() const;

  LogisticListFrame frame_;
};

#pragma once
// "InterfaceLogisticsPushWindow": completed orders of the outer order interface by
// their logistics sync state (g_if_orderlist.bSync), a tab of the main window. The
// user queues them again, marks them synced or cancels their sync. No parameter.
#include <string>
#include <vector>

#include "app/registry/window_classes.h"

class CInterfaceLogisticsPushWindow : public CBaseWindow {
 public:
  static const WindowClassRegistration& Registration();
  ~CInterfaceLogisticsPushWindow() override;
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

  // A chosen row as the list shows it: its id and the state the page last read.
  struct ChosenRow {
    int id = 0;
    bool hasState = false;
    int state = 0;
  };
  // The ids a mark or cancel may change (rows last seen waiting or failed) and how
  // many rows it leaves out.
  struct SyncPlan {
    std::vector<int> ids;
    int failed = 0;
  };
  static SyncPlan PlanStateChange(const std::vector<ChosenRow>& rows);
  // Sets bSync of the planned rows that are still waiting or failed on the server;
  // the rows it did not change count as failed too. Returns the failed count.
  static int ApplyStateChange(const SyncPlan& plan, int newState);
  // Sets bSync 0 for every id, whatever its state.
  static void QueueAgain(const std::vector<int>& ids);

 private:
  bool OnTradeClick(const htmlayout::dom::element& list, void* params);
  bool OnTreeChanged(const htmlayout::dom::element& tree, void* params);
  void OnSearch();
  void OnSearchCancel();
  void OnSyncAgain();
  void OnMarkSynced();
  void OnCancelSync();
  void OnExport();
  void ChangeState(int newState, const wchar_t* none, const wchar_t* question);
  std::vector<ChosenRow> Chosen() const;
  void Page(const char* key, const std::vector<json::value>& values);

  htmlayout::dom::element tradeList_, goodsList_, tradeInfo_;
};

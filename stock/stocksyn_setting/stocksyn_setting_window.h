#pragma once
// "StockSynSettingWindow" (设  置 > 库存同步策略, a dialog; also 库存同步记录 > 查看同步设置):
// the push interval and the stock synchronisation rules by priority. Rules are switched
// on or off together, added or changed in "StockSynSpecialSettingWindow", deleted, applied
// to the platform goods matches, and the matches a rule covers flagged for a push.
#include <optional>
#include <string>

#include "app/base/base_window.h"
#include "app/registry/window_classes.h"

namespace db {
struct GuardedResult;
}

class CStockSynSettingWindow : public CBaseWindow {
 public:
  static const WindowClassRegistration& Registration();
  ~CStockSynSettingWindow() override;
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

  // The interval an answer to the interval prompt stores: its leading digits, at
  // least 5; none when it is refused.
  static std::optional<int> ParseInterval(const std::wstring& answer);

 private:
  void ShowInterval();
  void LoadRules(bool apply);
  // The first selected rule's id and row; 0 when none.
  int SelectedRule(htmlayout::dom::element* row = nullptr) const;
  // Runs a change; a database failure shows its text. False when it failed.
  bool Change(const std::function<void()>& change);
  // Tells a guarded change as the stock desks tell saves; when its outcome cannot be
  // told the rules are read again. True when it is stored.
  bool Told(const db::GuardedResult& r, const std::wstring& done, const std::wstring& notSaved,
            const std::wstring& failed);
  // A change that writes one system log line, in one transaction, read back by that line.
  bool LoggedChange(const char* what, const std::function<void()>& writes, const std::wstring& done,
                    const std::wstring& notSaved);
  void OnModifyInterval();
  void OnOpenAll();
  void OnCloseAll();
  void SwitchAll(bool on);
  void OnAddRule();
  void OnModifyRule();
  void OnDeleteRule();
  void OnApplyRules();
  void OnResyncRule();

  htmlayout::dom::element list_;
};

/*
 * Edits five settings of the stock synchronisation that are kept as system configuration values:
 * three switches, an interval and a mode. OnCreate fills the controls from the stored values, and
 * OnSave turns the controls back into text and stores all five in one transaction. The same set of
 * wanted values is used to find out whether a save whose reply was lost did arrive. If that stays
 * unknown, OnSave runs OnCreate again to show what is stored.
 */
#include "stock/stocksyn_global_setting/stocksyn_global_setting_window.h"

#include <exception>
#include <map>
#include <string>
#include <vector>

#include "app/common/dialogs.h"
#include "app/elements/element_helpers.h"
#include "app/registry/window_registry.h"
#include "db/soci/db_error.h"
#include "db/sql/guarded_run.h"
#include "db/sql/thread_session.h"
#include "db/sql/transaction_guard.h"
#include "platform/base/textconv.h"
#include "platform/base/textfuncs.h"
#include "platform/htmlayout/events.h"
#include "services/api_utils/stock_sync.h"
#include "services/basic_tools/sys_config.h"
#include "stock/common/document_saves.h"

using htmlayout::dom::element;

namespace {

// The one state bit that Tick writes and Ticked reads, for check boxes and radio buttons alike.
constexpr unsigned kTicked = 0x40;

void Tick(const element& e, bool on) {
  // The first argument holds the bits to set and the second the bits to clear, so the bit is named
  // in exactly one of them. A control missing from the page is passed over.
  if (e) e.set_state(on ? kTicked : 0, on ? 0 : kTicked);
}
// A missing control reads as not ticked, so OnSave would store 0 for it.
bool Ticked(const element& e) { return e && e.get_state(kTicked); }

// The leading integer of a typed number; 0 when there is none.
int TypedInt(const std::wstring& text) {
  const std::vector<int> v = ApiUtils::ParseIdList(Trim(text));
  // The text must parse to exactly one number; none or several give 0, which OnSave refuses as an
  // interval.
  return v.size() == 1 ? v[0] : 0;
}

}  // namespace

const WindowClassRegistration& CStockSynGlobalSettingWindow::Registration() {
  static const WindowClassRegistration r{"StockSynGlobalSettingWindow", "CStockSynGlobalSettingWindow",
                                         L"Stock/api_setting/stocksyn_global_setting.html", L"库存同步全局设置", 600,
                                         400, 0x928C0000, 0x928C0000, 0};
  return r;
}

void CStockSynGlobalSettingWindow::OnCreate(void*) {
  try {
    Tick(FindCtrl(this, "[field=stock_bAutoSyn]"), BasicTools::GetSysConfigInt("apistock_bAutoSyn") != 0);
    Tick(FindCtrl(this, "[field=stock_bSynEmpty]"), BasicTools::GetSysConfigInt("apistock_bSynEmpty") != 0);
    Tick(FindCtrl(this, "[field=apistock_bAutoListing]"), BasicTools::GetSysConfigInt("apistock_bAutoListing") != 0);
    SetCtrlText(this, "[field=stock_nSynInterval]",
                std::to_wstring(BasicTools::GetSysConfigInt("apistock_nSynInterval")));
    // The mode picks one radio button by its value attribute: a stored 3 ticks the one with value
    // "3".
    const int mode = BasicTools::GetSysConfigInt("apistock_nSynModeID");
    // No radio is on for a stored mode outside 1-5.
    if (mode >= 1 && mode <= 5)
      Tick(FindCtrl(this, ("[field=stock_nSynModeID][value=\"" + std::to_string(mode) + "\"]").c_str()), true);
  } catch (const std::exception& e) {
    ShowMessage(false, db::ErrorMessageW(e), hwnd());
  }
}

void CStockSynGlobalSettingWindow::OnSave() {
  const int autoSyn = Ticked(FindCtrl(this, "[field=stock_bAutoSyn]")) ? 1 : 0;
  const int synEmpty = Ticked(FindCtrl(this, "[field=stock_bSynEmpty]")) ? 1 : 0;
  const int autoListing = Ticked(FindCtrl(this, "[field=apistock_bAutoListing]")) ? 1 : 0;
  const int interval = TypedInt(GetCtrlText(this, "[field=stock_nSynInterval]", L""));
  const element radio = FindCtrl(this, "[field=stock_nSynModeID]:checked");
  // Without a ticked radio the mode is 1. That happens when the stored mode lay outside 1-5 and
  // the user chose none, so saving then replaces the old value by 1.
  const int mode = radio ? TypedInt(radio.get_attribute(L"value", L"")) : 1;
  // Tested before the transaction, so a bad interval stores none of the five and leaves the
  // entries in place.
  if (interval <= 0) {
    ShowMessage(false, L"同步时间请填写大于0的整数", hwnd());
    return;
  }
  // The values are held as text because the read-back below compares them with the stored text,
  // key by key.
  const std::map<std::string, std::string> wanted{{"apistock_bAutoSyn", std::to_string(autoSyn)},
                                                  {"apistock_bSynEmpty", std::to_string(synEmpty)},
                                                  {"apistock_bAutoListing", std::to_string(autoListing)},
                                                  {"apistock_nSynInterval", std::to_string(interval)},
                                                  {"apistock_nSynModeID", std::to_string(mode)}};
  // The keys are taken from the wanted map itself, so the read-back asks for the same five; a
  // setting added above is then saved and checked without further changes.
  std::vector<std::string> keys;
  for (const auto& [key, value] : wanted) keys.push_back(key);
  // One transaction, so a lost reply leaves all five stored or none.
  const db::GuardedResult r = db::GuardedChange(
      "stock sync settings",
      [&] {
        CTransactionGuard guard(CreateDbConnection());
        for (const auto& [key, value] : wanted) BasicTools::SetSysConfig(key, value);
        guard.Commit();
      },
      [&] { return BasicTools::GetSysConfigs(keys) == wanted; });
  const SaveTold told = stock_saves::TellSaveOutcome(hwnd(), r, L"保存成功",
                                                     L"网络中断，设置未保存，已重新连接，请重新保存", L"");
  // A stored change closes the window with 1, while the cancel button answers 2.
  if (told == SaveTold::kSaved) return CloseWithResult(this, 1);
  // Filling the controls again replaces the user's entries by the stored values. After an outcome
  // other than saved or unknown the window stays open with the entries kept for another try.
  if (told == SaveTold::kUnknown) OnCreate(nullptr);
}

void CStockSynGlobalSettingWindow::OnCancel() { CloseWithResult(this, 2); }

bool CStockSynGlobalSettingWindow::HandleEvent(const element& he, unsigned group, void* prm) {
  using namespace htmlayout;
  using W = CStockSynGlobalSettingWindow;
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, ".btn_save", BUTTON_CLICK, &W::OnSave),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, ".btn_cancel", BUTTON_CLICK, &W::OnCancel),
      {},
  };
  return DispatchEventMap(this, map, he, group, prm) || CBaseWindow::HandleEvent(he, group, prm);
}

QV_REGISTER_WINDOW(CStockSynGlobalSettingWindow);

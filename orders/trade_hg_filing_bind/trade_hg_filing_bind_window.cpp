/*
 * Edits two things of one existing filing, its bound item and its tax rate, through separate
 * buttons and separate UPDATE statements. The binding buttons work on the panel #ft_bindinfo, and
 * OnSave reads the panel back, stores the SpecID and closes the window. OnSaveTax writes the rate
 * at once and leaves the window open, so it neither saves a pending binding nor changes the
 * result. Both statements find their row by recId_, which OnCreate must have set.
 */
#include "orders/trade_hg_filing_bind/trade_hg_filing_bind_window.h"

#include "app/common/dialogs.h"
#include "app/elements/element_helpers.h"
#include "app/registry/window_registry.h"
#include "db/decimal.h"
#include "db/soci/db_error.h"
#include "db/sql/statement_helpers.h"
#include "db/sql/thread_session.h"
#include "widgets/pickers/picker_common.h"
#include "orders/common/hg_bind_panel.h"
#include "platform/base/textconv.h"
#include "platform/htmlayout/events.h"

using htmlayout::dom::element;

const WindowClassRegistration& CTradeHgSpecBindWindow::Registration() {
  static const WindowClassRegistration r{"TradeHgSpecBindWindow",
                                         "CTradeHgSpecBindWindow",
                                         L"trade/trade_hg/trade_hg_filing_bind.html",
                                         L"货品映射管理",
                                         800,
                                         600,
                                         0x928C0000,
                                         0x928C0000,
                                         0};
  return r;
}

CTradeHgSpecBindWindow::~CTradeHgSpecBindWindow() {
  form_ = element();
}

void CTradeHgSpecBindWindow::OnCreate(void* param) {
  form_ = FindCtrl(this, "#div_fullinfo");
  if (!param) {
    Say(L"无效的关联ID,请重新打开该界面!");
    return CloseWithResult(this, 2);
  }
  // The id is copied, so later saves do not depend on the caller's variable.
  recId_ = *static_cast<int*>(param);
  try {
    // A load that throws leaves the window open without a message; recId_ is already set by then.
    if (form_) form_.xcall("bind", {json::value("trade_hg_specmatch_recid"), json::value(recId_)});
  } catch (const std::exception&) {
  }
}

bool CTradeHgSpecBindWindow::HandleEvent(const element& he, unsigned group, void* prm) {
  using namespace htmlayout;
  using W = CTradeHgSpecBindWindow;
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_bindspec", BUTTON_CLICK, &W::OnBindSpec),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_bindfit", BUTTON_CLICK, &W::OnBindPack),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_cancelbind", BUTTON_CLICK, &W::OnClearBinding),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_save", BUTTON_CLICK, &W::OnSave),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, ".btn_cancel", BUTTON_CLICK, &W::OnClose),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_save_tax", BUTTON_CLICK, &W::OnSaveTax),
      {},
  };
  return DispatchEventMap(this, map, he, group, prm) || CBaseWindow::HandleEvent(he, group, prm);
}

void CTradeHgSpecBindWindow::Say(const std::wstring& text) {
  ShowMessage(false, text, hwnd());
  win::SetFocus(hwnd());
}

void CTradeHgSpecBindWindow::OnBindSpec() {
  trade_hg::BindPanelSpec(hwnd(), FindCtrl(this, "#ft_bindinfo"));
}

void CTradeHgSpecBindWindow::OnBindPack() {
  trade_hg::BindPanelPack(hwnd(), FindCtrl(this, "#ft_bindinfo"));
}

// Works on the panel alone as far as this method goes; the row's SpecID is written when OnSave
// runs.
void CTradeHgSpecBindWindow::OnClearBinding() {
  trade_hg::ClearPanelBinding(FindCtrl(this, "#ft_bindinfo"));
}

void CTradeHgSpecBindWindow::OnSave() {
  // A panel without a SpecID counts as 0, the same as one holding 0. Either needs the user's
  // consent, and is then stored as SpecID 0.
  const int specId = trade_hg::PanelSpecId(FindCtrl(this, "#ft_bindinfo")).value_or(0);
  if (specId < 1 && !goods_pick::Ask(hwnd(), L"当前绑定货品信息为空,确定保存?")) return;
  try {
    ExecuteWithValues(*CreateDbConnection(),
                      "UPDATE g_hg_specmatch SET SpecID=?, BindTime=NOW() WHERE RecID=?", {specId, recId_});
  } catch (const std::exception&) {
    // The window stays open after a failure, so the choice in the panel can be saved again.
    return Say(L"保存发生异常!");
  }
  Say(L"保存成功!");
  CloseWithResult(this, 1);
}

void CTradeHgSpecBindWindow::OnSaveTax() {
  if (!goods_pick::Ask(hwnd(), L"保存当前税率?")) return;
  std::wstring text = GetCtrlText(this, "[field=Tax]", L"");
  // An empty field means a rate of zero: it becomes "0", passes the number check and is stored. A
  // text such as "abc" stops at that check, before the decimal is built from it.
  if (text.empty()) text = L"0";
  if (!decimal::IsDecimal(text)) return Say(L"无效的税率!");
  try {
    ExecuteWithValues(*CreateDbConnection(), "UPDATE g_hg_specmatch SET Tax=? WHERE RecID=?",
                      {qv::Utf8ToWide(decimal(text).ToString(4)), recId_});
  } catch (const std::exception& e) {
    return Say(db::ErrorMessageW(e));
  }
  Say(L"修改成功!");
}

// As the frame's close button: the modal run's default result.
void CTradeHgSpecBindWindow::OnClose() {
  // The message is posted rather than sent, so this click handler returns before the window starts
  // to close.
  win::PostMessageW(hwnd(), win::WM_CLOSE, 0, 0);
}

QV_REGISTER_WINDOW(CTradeHgSpecBindWindow);

/*
 * Shows platform account lines in a paged list, with totals bound separately from the same filter.
 * The panel's form becomes a filter through the platform_account helpers, which either yield a
 * condition or a refusal to show. A keyword search takes another path: SearchFor turns the typed
 * text into a list key and pattern, and the list alone is rebound. The checked row can also open
 * its source document, through a table from bill type to document kind.
 */
#include "money/money_alipays/money_alipays_window.h"

#include <exception>
#include <optional>

#include "app/common/dialogs.h"
#include "app/elements/element_helpers.h"
#include "app/registry/window_registry.h"
#include "db/soci/db_error.h"
#include "money/common/platform_account.h"
#include "orders/common/trade_batch_frame.h"
#include "platform/base/textfuncs.h"
#include "services/basic_tools/pickers.h"
#include "services/list_export/list_export.h"

using htmlayout::dom::element;

const WindowClassRegistration& CMoneyAlipaysWindow::Registration() {
  static const WindowClassRegistration r{"MoneyAlipaysWindow",
                                         "CMoneyAlipaysWindow",
                                         L"money/money_alipay/money_alipays.html",
                                         L"平台账户明细",
                                         800,
                                         600,
                                         0x12000000,
                                         0x52000000,
                                         0};
  return r;
}

CMoneyAlipaysWindow::~CMoneyAlipaysWindow() = default;

// Works on its arguments alone and reads no control. Each way out sets either a key or a refusal,
// which is why OnSearch may use the key once the refusal is null.
CMoneyAlipaysWindow::Search CMoneyAlipaysWindow::SearchFor(int type, const std::wstring& typed) {
  Search s;
  const std::wstring text = Trim(typed);
  if (text.empty()) {
    s.refusal = L"请输入要查找的关键字!";
    return s;
  }
  switch (type) {
    case 1:
      s.key = "money_alipay_filter_payorderno";
      // Matches from the start of the number: "123" becomes "123%". The memo search below leaves
      // its pattern to MakeLikePattern instead.
      s.pattern = text + L"%";
      break;
    case 2:
      s.key = "money_alipay_filter_orderno";
      s.pattern = text + L"%";
      break;
    case 3:
      s.key = "money_alipay_filter_memo";
      s.pattern = MakeLikePattern(text);
      break;
    default:
      s.refusal = L"无效的搜索类型!";
      break;
  }
  return s;
}

void CMoneyAlipaysWindow::OnCreate(void*) {
  list_ = FindCtrl(this, "#tb_list");
  SetCtrlText(this, "#date_reg_begin", GetDateText(0));
  // The page's "now" is not resolved by every date control.
  SetCtrlText(this, "#date_reg_end", GetTodayText());
  SetCtrlText(this, "#time_reg_begin", L"00:00:00");
  SetCtrlText(this, "#time_reg_end", L"23:59:59");
  SetCtrlState(this, "#sel_alipay_subtype", htmlayout::STATE_DISABLED, 0);
  // Comes last because it reads the form: the dates and times set above are the range of the first
  // listing.
  OnFilter();
}

bool CMoneyAlipaysWindow::HandleEvent(const element& he, unsigned group, void* prm) {
  using namespace htmlayout;
  using W = CMoneyAlipaysWindow;
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_search_cancel", BUTTON_CLICK, &W::OnShowAll),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#tb_list", TABLE_ROW_DBL_CLICK, &W::OnRowDblClick),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_export", BUTTON_CLICK, &W::OnExport),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_filter", BUTTON_CLICK, &W::OnFilter),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_reset", BUTTON_CLICK, &W::OnReset),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#mnu_src_detail", MENU_ITEM_CLICK, &W::OnViewSource),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#sel_alipay_type", SELECT_SELECTION_CHANGED, &W::OnAccountTypeChanged),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_search", BUTTON_CLICK, &W::OnSearch),
      {},
  };
  return DispatchEventMap(this, map, he, group, prm) || CEmbeddedWindow::HandleEvent(he, group, prm);
}

void CMoneyAlipaysWindow::OnFilter() {
  std::wstring refusal;
  const std::optional<db::SqlFilter> f =
      platform_account::FormFilter(platform_account::ReadForm(this, true), refusal);
  // No filter means that the form was refused; the list and the totals then keep what they showed
  // before.
  if (!f) return ShowMessage(false, refusal, hwnd());
  // The list and the totals get the same filter, so the sums belong to the lines listed.
  if (list_) list_.xcall("page_bind", {json::value("money_alipay_filter"), f->ToValue()});
  platform_account::ShowTotals(this, "money_alipay_filter_collect", *f);
}

void CMoneyAlipaysWindow::OnShowAll() {
  if (list_) list_.xcall("page_bind", {json::value("money_alipay_all")});
  // An empty filter adds no condition, which makes the totals cover the same lines as the
  // unfiltered list.
  platform_account::ShowTotals(this, "money_alipay_filter_collect", db::SqlFilter());
}

void CMoneyAlipaysWindow::OnSearch() {
  const Search s = SearchFor(GetCtrlInt(this, "#sel_search_type", 0), GetCtrlText(this, "#search_text", L""));
  if (s.refusal) return ShowMessage(false, s.refusal, hwnd());
  // The totals stay those of the last filter.
  if (list_) list_.xcall("page_bind", {json::value(s.key), json::value(s.pattern)});
}

void CMoneyAlipaysWindow::OnReset() {
  platform_account::ResetForm(this);
}

void CMoneyAlipaysWindow::OnAccountTypeChanged() {
  platform_account::OnAccountTypeChanged(this);
}

void CMoneyAlipaysWindow::OnViewSource() {
  const element row = list_ ? TradeBatch::FirstCheckedRow(list_) : element();
  if (!row) return;
  const int type = WholeIntAttr(row, L"data-BillType"), id = WholeIntAttr(row, L"data-BillID");
  // Both values must be at least 1. This also keeps a zero or negative type from being used as an
  // index below.
  if (type < 1 || id < 1) return ShowMessage(false, L"无效的来源或类型!", hwnd());
  // Indexed by the row's bill type, with 0 for a type that has no document window: type 1 opens
  // kind 8 and type 7 opens kind 9, while type 6 gives 0 and is refused.
  static const int kKinds[] = {0, 8, 10, 7, 11, 6, 0, 9};
  // The table has eight entries, so 7 is the last type that may index it; a higher one is treated
  // as having no window.
  const int kind = type < 8 ? kKinds[type] : 0;
  if (kind == 0) return ShowMessage(false, L"未找到该对应界面!", hwnd());
  BasicTools::OpenDocumentByType(kind, hwnd(), id);
}

void CMoneyAlipaysWindow::OnExport() {
  if (!list_) return;
  try {
    // An export that throws is reported with the text of its error, and the exception does not
    // leave the event handler.
    ListExport::ExportListData(list_, hwnd(), {}, {});
  } catch (const std::exception& e) {
    ShowMessage(false, db::ErrorMessageW(e), hwnd());
  }
}

QV_REGISTER_WINDOW(CMoneyAlipaysWindow);

/*
 * Lists account lines summed by group and drills down from a group to its lines. A filter run
 * binds the list and the totals, then stores its four range texts as attributes on the list
 * element. A double click rebuilds a filter from those attributes and the row's group ids, so it
 * follows the range that was listed even if the panel has been edited since. Reset clears the
 * attributes together with the form.
 */
#include "money/money_alipays_type_collect/money_alipays_type_collect_window.h"

#include <exception>
#include <optional>

#include "app/binding/record_binding.h"
#include "app/common/dialogs.h"
#include "app/elements/element_helpers.h"
#include "app/registry/window_registry.h"
#include "db/soci/db_error.h"
#include "money/common/platform_account.h"
#include "platform/base/textfuncs.h"
#include "platform/htmlayout/events.h"
#include "services/list_export/list_export.h"
#include "services/money_utils/money_lists.h"

using htmlayout::dom::element;

namespace {

// The order is begin date, end date, begin time, end time. OnFilter and GroupFilter both pair
// these names by index with their own arrays of form fields, so a change of order here must be
// made in both.
constexpr const wchar_t* kCollectRangeAttrs[] = {L"reg_begin_date", L"reg_end_date", L"reg_begin_time",
                                                 L"reg_end_time"};

}  // namespace

const WindowClassRegistration& CMoneyAlipayTypeCollectWindow::Registration() {
  static const WindowClassRegistration r{"MoneyAlipayTypeCollectWindow",
                                         "CMoneyAlipayTypeCollectWindow",
                                         L"money/money_alipay/money_alipays_type_collect.html",
                                         L"分类汇总",
                                         800,
                                         600,
                                         0x12000000,
                                         0x52000000,
                                         0};
  return r;
}

CMoneyAlipayTypeCollectWindow::~CMoneyAlipayTypeCollectWindow() = default;

void CMoneyAlipayTypeCollectWindow::OnCreate(void*) {
  list_ = FindCtrl(this, "#tb_list");
  SetCtrlText(this, "#date_reg_begin", GetDateText(0));
  // The page's "now" is not resolved by every date control.
  SetCtrlText(this, "#date_reg_end", GetTodayText());
  SetCtrlText(this, "#time_reg_begin", L"00:00:00");
  SetCtrlText(this, "#time_reg_end", L"23:59:59");
  SetCtrlState(this, "#sel_alipay_subtype", htmlayout::STATE_DISABLED, 0);
  // Must follow the control settings above, since it reads the range from them.
  OnFilter();
}

bool CMoneyAlipayTypeCollectWindow::HandleEvent(const element& he, unsigned group, void* prm) {
  using namespace htmlayout;
  using W = CMoneyAlipayTypeCollectWindow;
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#tb_list", TABLE_ROW_DBL_CLICK, &W::OnRowDblClick),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_export", BUTTON_CLICK, &W::OnExport),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_filter", BUTTON_CLICK, &W::OnFilter),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_reset", BUTTON_CLICK, &W::OnReset),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#sel_alipay_type", SELECT_SELECTION_CHANGED, &W::OnAccountTypeChanged),
      {},
  };
  return DispatchEventMap(this, map, he, group, prm) || CEmbeddedWindow::HandleEvent(he, group, prm);
}

void CMoneyAlipayTypeCollectWindow::OnFilter() {
  // The form is kept in a variable because its range texts are needed again after the filter has
  // been built from it.
  const platform_account::FilterForm form = platform_account::ReadForm(this, false);
  std::wstring refusal;
  const std::optional<db::SqlFilter> f = platform_account::FormFilter(form, refusal);
  // A refused form returns before the attributes are written, so the drill-down still follows the
  // last range that was accepted.
  if (!f) return ShowMessage(false, refusal, hwnd());
  if (!list_) return;
  list_.xcall("bind", {json::value("money_alipay_type_collect_filter"), f->ToValue()});
  platform_account::ShowTotals(this, "money_alipay_type_collect_filter_collect", *f);
  const std::wstring* texts[] = {&form.beginDate, &form.endDate, &form.beginTime, &form.endTime};
  // Keeps the texts as they were read, not the finished condition, so that GroupFilter can pass
  // them through FormFilter again with the group's ids added.
  for (int i = 0; i < 4; ++i) list_.set_attribute(kCollectRangeAttrs[i], *texts[i]);
  // Comes after the bind, because the sum row is made for the rows now in the table.
  AddTableSumRow(list_, true);
}

// Starts from a default form and fills in just the kept range and the three group ids. It reads
// the list's attributes and never the panel, so the caller decides which range applies by the
// element it passes.
db::SqlFilter CMoneyAlipayTypeCollectWindow::GroupFilter(const element& list, int shop, int type,
                                                         int subType) {
  platform_account::FilterForm form;
  std::wstring* texts[] = {&form.beginDate, &form.endDate, &form.beginTime, &form.endTime};
  for (int i = 0; i < 4; ++i) *texts[i] = list.get_attribute(kCollectRangeAttrs[i], L"");
  form.shop = shop;
  form.type = type;
  form.subType = subType;
  std::wstring refusal;
  std::optional<db::SqlFilter> f = platform_account::FormFilter(form, refusal);
  if (f) return *f;
  // A kept range that no longer reads as one (the kept texts are the panel's own) drills
  // down without a time condition, as one never set.
  form.beginDate.clear();
  form.endDate.clear();
  // The result is dereferenced untested, so FormFilter has to accept a form whose two dates are
  // empty.
  return *platform_account::FormFilter(form, refusal);
}

bool CMoneyAlipayTypeCollectWindow::OnRowDblClick(const element&, void* prm) {
  element row = prm ? element(static_cast<htmlayout::BEHAVIOR_EVENT_PARAMS*>(prm)->he) : element();
  // The event may come from an element inside a row, such as a cell, so the search climbs to the
  // enclosing tr.
  if (row && !row.test(L"tr")) row = row.find_nearest_parent(L"tr");
  // Header and fixed rows stand for no group. The click still counts as handled, as it does on
  // every other way out.
  if (!row || !list_ || row.test(L".header") || row.test(L".fixed")) return true;
  // A row without one of these attributes gives -1, which leaves that part out of the condition.
  const db::SqlFilter f =
      GroupFilter(list_, WholeIntAttr(row, L"data-ShopID", -1), WholeIntAttr(row, L"data-Type", -1),
                  WholeIntAttr(row, L"data-SubType", -1));
  MoneyUtils::OpenCommonDetailWindow(L"平台收支明细", nullptr, hwnd(), "money_alipay_type_collect_item_info",
                                     f.ToValue());
  return true;
}

void CMoneyAlipayTypeCollectWindow::OnReset() {
  platform_account::ResetForm(this);
  if (list_)
    for (const wchar_t* a : kCollectRangeAttrs) list_.set_attribute(a, L"");
}

void CMoneyAlipayTypeCollectWindow::OnAccountTypeChanged() {
  platform_account::OnAccountTypeChanged(this);
}

void CMoneyAlipayTypeCollectWindow::OnExport() {
  if (!list_) return;
  try {
    // Errors from the export are caught here and shown as a message.
    ListExport::ExportListData(list_, hwnd(), {}, {});
  } catch (const std::exception& e) {
    ShowMessage(false, db::ErrorMessageW(e), hwnd());
  }
}

QV_REGISTER_WINDOW(CMoneyAlipayTypeCollectWindow);

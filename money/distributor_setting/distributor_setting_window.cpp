/*
 * Fills one list element with distributors and runs the commands that act on its ticked row. A
 * full load or a search binds a named query to the list; editing, blocking and the recharge log
 * take their id from FirstTickedId and hand it to a modal window or an update. The recharge detail
 * stands apart from the list: it asks for a period, checks it against a limit cached for the
 * login, and passes a filter to a common detail window. OnCreate has to find the list before
 * anything can be bound, since the other methods skip their list calls while list_ is empty.
 */
#include "money/distributor_setting/distributor_setting_window.h"

#include <cwchar>
#include <exception>

#include "app/common/change_outcome.h"
#include "app/common/dialogs.h"
#include "app/elements/element_helpers.h"
#include "app/registry/window_registry.h"
#include "db/sql/sql_filter.h"
#include "db/sql/statement_helpers.h"
#include "platform/base/textconv.h"
#include "platform/base/textfuncs.h"
#include "services/basic_tools/current_user.h"
#include "services/basic_tools/pickers.h"
#include "services/basic_tools/sys_config.h"
#include "services/money_utils/money_lists.h"

using htmlayout::dom::element;

namespace {

// 0: not read during this login.
int g_periodLimit = 0;
// Puts back the 0 that makes RechargePeriodLimit read the setting again.
void ForgetPeriodLimit() {
  g_periodLimit = 0;
}
// Hands the reset over at static initialisation. Without it the limit read under one login would
// be served to the next for as long as the process runs.
const BasicTools::LoginStateReset kForgetPeriodLimit(&ForgetPeriodLimit);

// Escapes the typed text before adding the outer percent signs, so those two stay wildcards while
// the ones the user typed are matched as characters. The detour through UTF-8 is there because
// EscapeLike works on narrow text. Typing ab gives %ab%.
std::wstring LikePattern(const std::wstring& text) {
  return L"%" + qv::Utf8ToWide(db::SqlFilter::EscapeLike(qv::WideToUtf8(text))) + L"%";
}

}  // namespace

const WindowClassRegistration& CDistributorSettingWindow::Registration() {
  static const WindowClassRegistration r{"DistributorSettingWindow",
                                         "CDistributorSettingWindow",
                                         L"money/distributor/distributor_setting.html",
                                         L"分销商设置",
                                         1000,
                                         600,
                                         0x928C0000,
                                         0x928C0000,
                                         0};
  return r;
}

CDistributorSettingWindow::~CDistributorSettingWindow() = default;

int CDistributorSettingWindow::RechargePeriodLimit() {
  if (g_periodLimit == 0) {
    const int configured = BasicTools::GetSysConfigInt("data_time_selector");
    // The fallback is stored in place of a zero or negative setting, because 0 in the cache means
    // unread and would send each call back to the setting. A configured 0 or -5 becomes 60, a
    // configured 31 stays 31.
    g_periodLimit = configured > 0 ? configured : 60;
  }
  return g_periodLimit;
}

std::wstring CDistributorSettingWindow::CheckRechargePeriod(const std::wstring& start,
                                                            const std::wstring& end) {
  const int days = DaysBetween(start, end);
  const int limit = RechargePeriodLimit();
  // The limit itself is still allowed: with 60, a difference of 60 days passes and 61 is refused.
  // As the limit is always positive, a reversed period cannot be caught here and falls to the next
  // test; a difference of 0 passes both.
  if (days > limit) return L"筛选时间不得超过" + std::to_wstring(limit) + L"天！";
  if (days < 0) return L"开始时间不能晚于截止时间！";
  return {};
}

void CDistributorSettingWindow::OnCreate(void*) {
  list_ = FindCtrl(this, "#distributorlist");
  BindAll();
}

void CDistributorSettingWindow::BindAll() {
  if (list_) list_.xcall("bind", {json::value("setting_distributor_list")});
}

bool CDistributorSettingWindow::HandleEvent(const element& he, unsigned group, void* prm) {
  using namespace htmlayout;
  using W = CDistributorSettingWindow;
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_MOUSE, "#distributorlist tr[rec_id]", MOUSE_DCLICK | SINKING, &W::OnRowDoubleClick),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_new", BUTTON_CLICK, &W::OnNew),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_modify", BUTTON_CLICK, &W::OnModify),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_blockup", BUTTON_CLICK, &W::OnBlockUp),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_search", BUTTON_CLICK, &W::OnSearch),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_search_cancel", BUTTON_CLICK, &W::OnCancelSearch),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#mnu_recharge_log", MENU_ITEM_CLICK, &W::OnRechargeLog),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_recharge_detail", BUTTON_CLICK, &W::OnRechargeDetail),
      {},
  };
  return DispatchEventMap(this, map, he, group, prm) || CBaseWindow::HandleEvent(he, group, prm);
}

// Gives -1 when there is no list or no ticked row, and 0 when the row has no rec_id or one that is
// not a whole number. The end pointer must reach the terminator, so 12 gives 12 but 12x gives 0.
// Callers test for a negative value to tell that nothing is ticked.
int CDistributorSettingWindow::FirstTickedId() {
  const element row = list_ ? list_.find_first(L"tr:checked") : element();
  if (!row) return -1;
  const wchar_t* text = row.get_attribute(L"rec_id");
  if (!text) return 0;
  wchar_t* end = nullptr;
  const long v = std::wcstol(text, &end, 10);
  return end && *end == 0 ? static_cast<int>(v) : 0;
}

bool CDistributorSettingWindow::OnRowDoubleClick(const element& row) {
  // The double click ticks the row first, so the editor opens for this one.
  if (!row.get_state(htmlayout::STATE_CHECKED)) {
    // The second argument names the state bits to clear. The other ticks have to go, as
    // FirstTickedId would otherwise return a ticked row standing above this one.
    for (const element& r : list_.select_all(L"tr:checked")) r.set_state(0, htmlayout::STATE_CHECKED);
    row.set_state(htmlayout::STATE_CHECKED);
  }
  OnModify();
  return true;
}

void CDistributorSettingWindow::OnNew() {
  int id = 0;
  // Result 1 binds the full list, which also ends a search that was in force.
  if (RunWindowModalByName("DistributorDetailWindow", hwnd(), &id, nullptr) == 1) BindAll();
}

void CDistributorSettingWindow::OnModify() {
  int id = FirstTickedId();
  if (id < 0) return ShowMessage(false, L"请选择要修改的分销商", hwnd());
  if (RunWindowModalByName("DistributorDetailWindow", hwnd(), &id, nullptr) == 1 && list_)
    list_.xcall("refresh", {});
}

void CDistributorSettingWindow::OnBlockUp() {
  const int id = FirstTickedId();
  if (id < 0) return ShowMessage(false, L"请选择要停用的分销商", hwnd());
  // The second function asks the server whether the row now has bBlockUp=1, which can tell a saved
  // update from a lost one when the connection breaks in between. Running the update twice does no
  // harm, as it sets a fixed value.
  const db::GuardedResult r = db::GuardedChange(
      "distributor block",
      [&] { ExecuteSql("update g_cfg_distributorlist set bBlockUp=1 where DistributorID=:DistributorID", {id}); },
      [&] {
        return change_outcome::HasRow("SELECT 1 FROM g_cfg_distributorlist WHERE DistributorID=:p1 AND bBlockUp=1",
                                      {id});
      });
  const change_outcome::Told told = change_outcome::Tell(
      hwnd(), r, {L"停用成功", L"网络中断，停用未保存，已重新连接，请重试", L"网络错误，请重试", true});
  // Every outcome except kNotDone reloads the list, so it shows what the server holds.
  if (told != change_outcome::Told::kNotDone) BindAll();
}

void CDistributorSettingWindow::OnSearch() {
  const std::wstring text = Trim(GetCtrlText(this, "#edt_search", L""));
  if (text.empty()) return ShowMessage(false, L"搜索内容无效", hwnd());
  const char* key = nullptr;
  // The selection decides which query gets the pattern; 2 with the text 12 binds
  // setting_distributor_byno with %12%. Any other selection returns silently, so key is never null
  // at the bind.
  switch (GetCtrlInt(this, "#sel_item", 0)) {
    case 1:
      key = "setting_distributor_byname";
      break;
    case 2:
      key = "setting_distributor_byno";
      break;
    case 3:
      key = "setting_provider_byrank";
      break;
    default:
      return;
  }
  if (list_) list_.xcall("bind", {json::value(key), json::value(LikePattern(text))});
}

void CDistributorSettingWindow::OnCancelSearch() {
  BindAll();
}

void CDistributorSettingWindow::OnRechargeLog() {
  int id = FirstTickedId();
  // Unlike editing and blocking, the log opens without a ticked row, and -1 is turned into 0 for
  // it.
  if (id < 0) id = 0;
  if (RunWindowModalByName("DistributorRechargeLogWindow", hwnd(), &id, nullptr) == 1 && list_)
    list_.xcall("refresh", {});
}

void CDistributorSettingWindow::OnRechargeDetail() {
  // The picker receives the month's start as a preset and an empty end, and both hold the chosen
  // period afterwards. A false result ends the command without a message.
  std::wstring start = GetMonthStartText(), end;
  if (!BasicTools::SelectDateTime(L"选择出入库记录的时间段", hwnd(), start, end)) return;
  const std::wstring refusal = CheckRechargePeriod(start, end);
  if (!refusal.empty()) return ShowMessage(false, refusal, nullptr);
  db::SqlFilter f;
  // Recharges are recognised by IOType and the exact remark text, so an entry written with another
  // remark does not appear. BETWEEN includes both ends of the period. The values travel beside the
  // SQL text as named parameters.
  f.Add(" WHERE gdv.IOType=1 AND gdv.Remark=:remark AND gdv.CreateTime BETWEEN :start AND :end",
        {{"remark", db::SqlValue(std::wstring(L"充值"))},
         {"start", db::SqlValue(start)},
         {"end", db::SqlValue(end)}});
  MoneyUtils::OpenCommonDetailWindow(L"充值详情", {}, hwnd(), "distributor_recharge_detail", f.ToValue());
}

QV_REGISTER_WINDOW(CDistributorSettingWindow);

// The order query's filter panel: its values sent as one bound query text to the
// server's procedure, its reset, and the user's saved filter groups.
#include <exception>
#include <string>
#include <vector>

#include "app/base/query_params.h"
#include "app/common/dialogs.h"
#include "app/common/prompt.h"
#include "app/elements/element_helpers.h"
#include "db/soci/db_error.h"
#include "db/sql/row_cells.h"
#include "db/sql/statement_helpers.h"
#include "widgets/fields/order_filter_text.h"
#include "orders/trade_query/trade_query_window.h"
#include "platform/base/textconv.h"
#include "platform/base/textfuncs.h"
#include "platform/htmlayout/events.h"
#include "services/basic_tools/current_user.h"
#include "services/basic_tools/goods_count.h"
#include "services/trade_utils/filter_groups.h"

using htmlayout::dom::element;

namespace {

// Stored with each saved group and used together with the user id in every query on g_cfg_filter
// here. A group of the same name under another type or user is therefore neither listed,
// overwritten nor deleted.
constexpr int kQueryFilterType = 4;

// The time ranges that make a panel filter light enough for business hours.
constexpr const char* kCountedRanges[][4] = {
    {"#regtime_start", "#regtime_start_time", "#regtime_over", "#regtime_over_time"},
    {"#tradetime_start", "#tradetime_start_time", "#tradetime_over", "#tradetime_over_time"},
    {"#chktime_start", "#chktime_start_time", "#chktime_over", "#chktime_over_time"},
    {"#sndtime_start", "#sndtime_start_time", "#sndtime_over", "#sndtime_over_time"},
    {"#confirm_date_start", "#confirm_time_start", "#confirm_date_end", "#confirm_time_end"},
};

// Saving and restoring a group both take their controls from here, so the two work on the same
// set. Controls without an id are left out, and a missing panel gives an empty set.
TradeUtils::FilterControls PanelControls(const element& panel) {
  return panel ? panel.select_all(L"input[id], select[id], widget[id]") : TradeUtils::FilterControls{};
}

}  // namespace

void CTradeQueryWindow::AddPanelEvents(EventList& m) {
  using namespace htmlayout;
  using W = CTradeQueryWindow;
  // Four kinds of event on any panel control with an id lead to OnPanelChanged. As that returns
  // false, the event is not used up and the handlers for the single buttons still get their click.
  m.insert(m.end(), {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#tradesort [id]", EDIT_VALUE_CHANGED, &W::OnPanelChanged),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#tradesort [id]", SELECT_SELECTION_CHANGED, &W::OnPanelChanged),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#tradesort [id]", BUTTON_STATE_CHANGED, &W::OnPanelChanged),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#tradesort [id]", BUTTON_CLICK, &W::OnPanelChanged),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_sort", BUTTON_CLICK, &W::OnPanelFilter),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_reset", BUTTON_CLICK, &W::OnPanelReset),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_save_filter", BUTTON_CLICK, &W::OnSaveFilterGroup),
      QV_CLICK("span[filter]", &W::OnFilterGroupClick),
      QV_CLICK("[filter_del]", &W::OnFilterGroupDelete),
  });
}

// Any change of a value arms the filter; it never disarms during the window's life.
bool CTradeQueryWindow::OnPanelChanged(const element& he, void* prm) {
  // The event's target names the control that changed; the element the handler was called with is
  // used only if there is none.
  const element target = static_cast<htmlayout::BEHAVIOR_EVENT_PARAMS*>(prm)->heTarget;
  const element source = target ? target : he;
  // The panel's own buttons change no value.
  if (source.tag() == L"button") return false;
  // The mark sits on the panel element as an attribute, where OnPanelFilter looks for it; its
  // presence counts, not its value.
  if (const element panel = FindCtrl(this, "#tradesort")) panel.set_attribute(L"changed", L"true");
  // The flag choice searches many orders: in business hours it stays as it was.
  if (source.test(L"#flag_state") && !BasicTools::RefuseHeavyQueryInBusinessHours(hwnd()))
    TradeUtils::EnableByCheckedOption(source, FindCtrl(this, "#flag_content"));
  if (source.test(L"#sel_invoice"))
    TradeUtils::EnableByCheckedOption(source, FindCtrl(this, "#edt_invoicetitle"));
  // The change is only observed here, so other handlers of the same event still run.
  return false;
}

void CTradeQueryWindow::OnPanelFilter() {
  const element panel = FindCtrl(this, "#tradesort");
  // Until some value was changed or a saved group restored, the filter button does nothing and
  // shows no message.
  if (!panel || !panel.has_attribute(L"changed")) return;
  try {
    // Collected from the whole body, not just the panel, and sent later as one bound value. The
    // checks below read single controls only to decide whether the query may run.
    const std::wstring query = CollectQueryParams(FindCtrl(this, "body"));
    // Becomes true once either end of any time range holds a value; one end is enough. Each row of
    // the table has date and time for the start at 0 and 1 and for the end at 2 and 3, hence end *
    // 2.
    bool counted = false;
    for (const auto& range : kCountedRanges)
      for (int end = 0; end < 2; ++end) {
        // A reset date reads as empty, not as its -1.
        std::wstring text = Trim(OrderFilterControlText(FindCtrl(this, range[end * 2])));
        // A time of 00:00:00 counts as not set, so an empty date with it leaves the range empty. A
        // time such as 08:00:00 counts even without a date.
        const std::wstring time = Trim(OrderFilterControlText(FindCtrl(this, range[end * 2 + 1])));
        if (!time.empty() && time != L"00:00:00") text += L" " + time;
        counted = counted || !Trim(text).empty();
      }
    const bool collectNo = !Trim(GetCtrlText(this, "#edt_print_collectno", L"")).empty();
    const std::wstring have = Trim(GetCtrlText(this, "#edt_have_goodsname", L""));
    const std::wstring nothave = Trim(GetCtrlText(this, "#edt_nothave_goodsname", L""));
    // Tested before the collect number is asked for, so this case gives empty lists and no
    // message, with or without such a number.
    if (!have.empty() && have == nothave) {
      // Containing and not containing the same name matches no order.
      for (const element* list : {&tradeList_, &goodsList_})
        if (*list) list->xcall("clear_all", {});
      return;
    }
    // A goods name condition is accepted only together with a collect number; without one the
    // search stops here.
    if (!collectNo && (!have.empty() || !nothave.empty())) {
      ShowMessage(false, L"品名包含和不包含,当前只支持和分拣单号共同搜索,请输入分拣单号!", hwnd());
      return;
    }
    // A time range or a collect number narrows the search enough to run at any hour. The business
    // hours question comes only when both are missing.
    if (!counted && !collectNo && BasicTools::RefuseHeavyQueryInBusinessHours(hwnd())) return;
    // The list reports failure by returning a map; any other result counts as success. Without a
    // list element nothing is bound and ret stays undefined.
    json::value ret;
    if (tradeList_)
      tradeList_.xcall("new_page_bind", {json::value("trade_query__sort_trades2"), json::value(query)}, &ret);
    if (ret.is_map()) {
      ShowMessage(false, L"筛选失败！", hwnd());
      return;
    }
    ResetDetailTabs();
  } catch (const std::exception&) {
    ShowMessage(false, L"筛选失败！", hwnd());
  }
}

void CTradeQueryWindow::OnPanelReset() { ResetOrderFilterPanel(FindCtrl(this, "#tradesort")); }

// Adds one tag per saved group of the current user and does not remove tags already in the box, so
// a second call would show them twice.
void CTradeQueryWindow::LoadSavedFilterTags() {
  try {
    ForEachServerRow(
        "select Name from g_cfg_filter where type=:type And Uid=:uid",
        [&](const soci::row& r) {
          TradeUtils::AddFilterGroupTag(filterBox_, qv::Utf8ToWide(db::CellText(r, 0)));
          return true;
        },
        {kQueryFilterType, BasicTools::GetCurrentUserId()});
  } catch (const std::exception& e) {
    ShowMessage(false, db::ErrorMessageW(e), hwnd());
  }
}

void CTradeQueryWindow::OnSaveFilterGroup() {
  std::wstring name;
  if (!PromptText(name, L"输入保存名称:", hwnd(), L"输入保存名称", L"", kPromptLine, nullptr)) return;
  // Trimmed before the checks, so a name of blanks is refused and "A " counts as the same name as
  // "A".
  name = Trim(name);
  if (name.empty()) {
    ShowMessage(false, L"备注不能为空", hwnd());
    return;
  }
  try {
    // Names must be unique per user and type, since restoring and deleting find a group by its
    // name. The callback's comma expression sets the flag and then returns false to stop at the
    // first match.
    bool taken = false;
    ForEachServerRow("Select name from g_cfg_filter where type=:type And Uid=:uid And name=:name",
                     [&](const soci::row&) { return taken = true, false; },
                     {kQueryFilterType, BasicTools::GetCurrentUserId(), qv::WideToUtf8(name)});
    if (taken) {
      ShowMessage(false, L"备注名称不能重复", hwnd());
      return;
    }
    TradeUtils::SaveFilterGroup(name, kQueryFilterType, PanelControls(FindCtrl(this, "#tradesort")));
  } catch (const std::exception&) {
    ShowMessage(false, L"网络错误，请重试", hwnd());
    return;
  }
  // Added only after the save succeeded; on failure the return above keeps a tag without a stored
  // group from appearing.
  TradeUtils::AddFilterGroupTag(filterBox_, name);
}

bool CTradeQueryWindow::OnFilterGroupClick(const element& span, void*) {
  try {
    // The group is found by the text of the clicked tag, so that text must stay exactly the saved
    // name.
    TradeUtils::LoadFilterGroup(FindCtrl(this, "body"), span.text(), kQueryFilterType,
                                PanelControls(FindCtrl(this, "#tradesort")));
  } catch (const std::exception&) {
    ShowMessage(false, L"网络错误，请重试", hwnd());
    return true;
  }
  // OnPanelChanged normally switches these two fields with their choices. It does not run for
  // restored values, so the same calls are made here, without the business hours question.
  TradeUtils::EnableByCheckedOption(FindCtrl(this, "#flag_state"), FindCtrl(this, "#flag_content"));
  TradeUtils::EnableByCheckedOption(FindCtrl(this, "#sel_invoice"), FindCtrl(this, "#edt_invoicetitle"));
  // Restored values raise no change events: the restored group is ready to filter.
  if (const element panel = FindCtrl(this, "#tradesort")) panel.set_attribute(L"changed", L"true");
  return true;
}

bool CTradeQueryWindow::OnFilterGroupDelete(const element& del, void*) {
  if (!AskYesNo(L"雀洛管理系统", hwnd(), L"是否删除筛选结果")) return true;
  // The delete mark and the name share a parent, and the name is expected as its first child.
  // Changing the tag's layout would make this read the wrong text.
  const element tag = del.parent();
  const element span = tag ? tag.child(0) : element();
  if (!span) return true;
  try {
    // Name, type and user together limit the delete to this user's own group from this window.
    ExecuteSql("Delete from g_cfg_filter where Name=:name And type=:type And Uid=:uid",
               {qv::WideToUtf8(span.text()), kQueryFilterType, BasicTools::GetCurrentUserId()});
  } catch (const std::exception&) {
    ShowMessage(false, L"网络错误，请重试", hwnd());
    return true;
  }
  ShowMessage(false, L"删除成功!", hwnd());
  // The tag leaves the screen only after the statement went through, so a failed delete keeps it
  // there for another try.
  tag.destroy();
  return true;
}

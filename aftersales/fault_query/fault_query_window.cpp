/*
 * Lists recorded faults and lets the user filter, open, change, cancel and export them. OnFilter
 * reads the page into a FilterForm, BuildFaultFilter turns it into a statement key with bound
 * conditions or a refusal, and the list control loads the result by page. The row actions work on
 * the checked row and take their ids from its attributes, and those that change data refresh the
 * list afterwards. The text under info_ follows the clicked row and is cleared whenever the list
 * is bound anew.
 */
#include "aftersales/fault_query/fault_query_window.h"

#include <exception>
#include <optional>

#include "aftersales/fault/fault_record.h"
#include "app/common/dialogs.h"
#include "app/elements/element_helpers.h"
#include "app/registry/window_registry.h"
#include "db/sql/statement_helpers.h"
#include "widgets/fields/order_filter_text.h"
#include "platform/base/textconv.h"
#include "platform/base/textfuncs.h"
#include "platform/htmlayout/events.h"
#include "services/basic_tools/pickers.h"
#include "services/list_export/list_export.h"

using htmlayout::dom::element;

namespace fault_query {

namespace {

// The document type that opens one fault through OpenDocumentByType.
constexpr int kFaultDetailDocument = 18;

// Matches from the start of the text: "AB" becomes "AB%". As "_" stays a wildcard, "A_1" becomes
// "A_1%" and finds "AB1" too.
std::string Prefix(const std::wstring& text) { return EscapeLikeBackslash(qv::WideToUtf8(text)) + "%"; }

}  // namespace

// Works on the form alone, without the window. A refusal may come after some conditions were
// added, so the caller has to test refusal before using filter or key. The conditions name the
// fault table f, an alias both statements chosen at the end must provide.
FilterOutcome BuildFaultFilter(const FilterForm& form) {
  FilterOutcome out;
  // True when exactly one of the two dates is given. Both empty is allowed and means no limit on
  // time.
  if (form.begin.empty() != form.end.empty()) {
    out.refusal = L"请正确输入查询时间!";
    return out;
  }
  db::SqlFilter& f = out.filter;
  // The begin keeps its time of day while the end is widened: an end of 2024-05-31 14:20:00 is
  // bound as 2024-05-31 23:59:59.
  if (!form.begin.empty()) {
    const std::optional<std::string> begin = ParseFilterDateTime(form.begin), end = ParseFilterDateTime(form.end);
    if (!begin || !end) {
      out.refusal = L"请正确输入查询时间!";
      return out;
    }
    // The end's date part: the reset writes date and time, and the whole end day counts.
    f.Add(" AND f.CreateTime>=:TimeBegin AND f.CreateTime<=:TimeEnd",
          {{"TimeBegin", *begin}, {"TimeEnd", end->substr(0, 10) + " 23:59:59"}});
  }
  // Here 0 is a code to filter by and just negative values mean no choice, unlike the two lists
  // below, where 0 means no choice as well.
  if (form.sourceType >= 0) f.AddEquals("f.SourceType", "SourceType", form.sourceType);
  if (form.faultType > 0) f.AddEquals("f.FaultType", "FaultType", form.faultType);
  if (form.manType > 0) f.AddEquals("f.FaultManType", "FaultManType", form.manType);
  // 1 asks for cancelled faults and 2 for the others; any other value adds no condition.
  if (form.canceled == 1) f.Add(" AND f.bCanceled=1");
  // A row whose flag is NULL counts as not cancelled.
  if (form.canceled == 2) f.Add(" AND IFNULL(f.bCanceled,0)=0");
  // Typed "%" and "_" stay wildcards.
  if (!form.faultMan.empty()) f.Add(" AND f.FaultManName LIKE :FaultManName", {{"FaultManName", Prefix(form.faultMan)}});
  if (!form.sourceNo.empty()) f.Add(" AND f.SourceNO LIKE :SourceNO", {{"SourceNO", Prefix(form.sourceNo)}});
  decimal from, to;
  // Emptiness is tested first because ParseFaultMoney reads empty text as 0, and an empty upper
  // field would then limit the list to amounts up to 0.
  if (!form.moneyFrom.empty() && !fault::ParseFaultMoney(form.moneyFrom, from)) {
    out.refusal = L"涉及金额格式不正确";
    return out;
  }
  if (!form.moneyTo.empty() && !fault::ParseFaultMoney(form.moneyTo, to)) {
    out.refusal = L"涉及金额格式不正确";
    return out;
  }
  // Both limits are inclusive: 100 to 200 keeps faults of exactly 100 and 200.
  if (!form.moneyFrom.empty()) f.Add(" AND f.FaultMoney>=:MoneyFrom", {{"MoneyFrom", from}});
  if (!form.moneyTo.empty()) f.Add(" AND f.FaultMoney<=:MoneyTo", {{"MoneyTo", to}});
  // Party kind 3 (物流) has a statement of its own; both take the same conditions.
  out.key = form.manType == 3 ? "services_fault_filter_faultmantype" : "services_fault_filter";
  return out;
}

}  // namespace fault_query

using namespace fault_query;

const WindowClassRegistration& CFaultQueryWindow::Registration() {
  static const WindowClassRegistration r{"FaultQueryWindow", "CFaultQueryWindow", L"sales_service/fault/fault_query.html",
                                         L"追责查询", 1000, 800, 0x12000000, 0x52000000, 0};
  return r;
}

CFaultQueryWindow::~CFaultQueryWindow() = default;

void CFaultQueryWindow::Say(const std::wstring& text) { ShowMessage(false, text, hwnd()); }

namespace {

// Keeps the year and month with their dashes and sets the day: "2024-05-17 09:30:00" gives
// "2024-05-" and then "2024-05-01".
std::wstring FirstOfMonth() { return GetNowText().substr(0, 8) + L"01"; }

}  // namespace

// The dates are just prepared for the filter. The first load goes through OnShowAll, which ignores
// them, so older faults are listed too.
void CFaultQueryWindow::OnCreate(void*) {
  list_ = FindCtrl(this, "#tb_faultlist");
  info_ = FindCtrl(this, "#sp_faultinfo");
  if (const element begin = FindCtrl(this, "#reg_date_begin")) begin.set_value(json::value(FirstOfMonth()));
  if (const element end = FindCtrl(this, "#reg_date_end")) end.set_value(json::value(GetNowText()));
  OnShowAll();
}

bool CFaultQueryWindow::HandleEvent(const element& he, unsigned group, void* prm) {
  using namespace htmlayout;
  using W = CFaultQueryWindow;
  // [rule_type] matches by attribute, so one handler serves the menu items of different rules.
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#tb_faultlist", TABLE_ROW_CLICK, &W::OnRowClick),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#tb_faultlist", TABLE_ROW_DBL_CLICK, &W::OnRowDblClick),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_filter", BUTTON_CLICK, &W::OnFilter),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_reset", BUTTON_CLICK, &W::OnReset),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_show_all", BUTTON_CLICK, &W::OnShowAll),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_cancelfault", BUTTON_CLICK, &W::OnCancelFault),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_export_info", BUTTON_CLICK, &W::OnExport),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#li_modify", MENU_ITEM_CLICK, &W::OnModify),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#li_related_business", MENU_ITEM_CLICK, &W::OnRelatedBusiness),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "[rule_type]", MENU_ITEM_CLICK, &W::OnRuleItem),
      {},
  };
  return DispatchEventMap(this, map, he, group, prm) || CEmbeddedWindow::HandleEvent(he, group, prm);
}

// Gives an empty element both when no row is checked and when the page has no list, so callers
// need one test.
element CFaultQueryWindow::CheckedRow() const { return list_ ? list_.find_first(L"tr:checked") : element(); }

void CFaultQueryWindow::OnRowClick() {
  const element row = CheckedRow();
  const element cell = row ? row.find_first(L"td[field=FaultInfo]") : element();
  // A missing row or cell clears the text, so that of an earlier row doesn't stay.
  if (info_) info_.set_text(cell ? cell.text() : std::wstring());
}

void CFaultQueryWindow::OnRowDblClick() {
  const element row = CheckedRow();
  if (!row) return Say(L"请选择要查看追责单！");
  const int id = row.get_attribute_int(L"rec_id", 0);
  if (id <= 0) return Say(L"查询失败!");
  BasicTools::OpenDocumentByType(kFaultDetailDocument, hwnd(), id);
}

void CFaultQueryWindow::OnFilter() {
  FilterForm form;
  // Dates are taken as control text, since BuildFaultFilter does the parsing and has to see an
  // empty field as empty.
  form.begin = Trim(OrderFilterControlText(FindCtrl(this, "#reg_date_begin")));
  form.end = Trim(OrderFilterControlText(FindCtrl(this, "#reg_date_end")));
  form.sourceType = GetCtrlInt(this, "#sel_sourcetype", -1);
  form.faultType = GetCtrlInt(this, "#sel_faulttype", 0);
  form.manType = GetCtrlInt(this, "#sel_faultmantype", 0);
  form.canceled = GetCtrlInt(this, "#sel_bcancel", -1);
  form.sourceNo = Trim(GetCtrlText(this, "#edt_sourceno"));
  form.faultMan = Trim(GetCtrlText(this, "#edt_faultman"));
  form.moneyFrom = Trim(GetCtrlText(this, "#edt_money_from"));
  form.moneyTo = Trim(GetCtrlText(this, "#edt_money_to"));
  const FilterOutcome r = BuildFaultFilter(form);
  // A refused filter leaves the list and the info text as they were.
  if (!r.refusal.empty()) return Say(r.refusal);
  if (list_) list_.xcall("page_bind", {json::value(r.key), r.filter.ToValue()});
  // The text belonged to a row of the previous result.
  if (info_) info_.set_text(L"");
}

void CFaultQueryWindow::OnReset() {
  // -1 adds no condition in any of the four lists.
  for (const char* sel : {"#sel_sourcetype", "#sel_faulttype", "#sel_faultmantype", "#sel_bcancel"})
    SetCtrlInt(this, sel, -1);
  // The same range as OnCreate sets. The list itself is not loaded again until the user filters or
  // shows all.
  if (const element begin = FindCtrl(this, "#reg_date_begin")) begin.set_value(json::value(FirstOfMonth()));
  if (const element end = FindCtrl(this, "#reg_date_end")) end.set_value(json::value(GetNowText()));
  for (const char* sel : {"#edt_sourceno", "#edt_faultman", "#edt_money_from", "#edt_money_to"})
    SetCtrlText(this, sel, L"");
}

void CFaultQueryWindow::OnShowAll() {
  // Bound without conditions; what the user has entered in the filter fields stays there.
  if (list_) list_.xcall("page_bind", {json::value("services_fault_infoall")});
  if (info_) info_.set_text(L"");
}

void CFaultQueryWindow::OnCancelFault() {
  const element row = CheckedRow();
  if (!row) return Say(L"请选择要撤销的追责信息！");
  const int id = row.get_attribute_int(L"rec_id", 0);
  if (!AskYesNo(L"雀洛管理系统", hwnd(), L"确定要撤销该追责信息？")) return;
  try {
    // Cancelling sets the flag and keeps the row, which the filter can still find with its
    // cancelled choice.
    ExecuteSql("UPDATE g_services_faultlist set bCanceled=1 where FaultID=:FaultID ", {id});
  } catch (const std::exception& e) {
    return Say(qv::Utf8ToWide(e.what()));
  }
  // Reached after a successful update, so the row shows its new state.
  if (list_) list_.xcall("refresh", {});
}

void CFaultQueryWindow::OnExport() {
  try {
    // The transform turns party, source and cancel codes into text; other cells pass unchanged.
    ListExport::ExportListData(list_, hwnd(), {}, &fault::TransformFaultField);
  } catch (const std::exception&) {
    Say(L"导出失败！");
  }
}

// The source type is not sent because the form reads it from the stored row. The source id is sent
// because the form doesn't read that one.
void CFaultQueryWindow::OnModify() {
  const element row = CheckedRow();
  if (!row) return Say(L"请选择要修改的追责项！");
  json::value m = json::value::make_map();
  m.set_item("bModify", json::value(1));
  m.set_item("FaultID", json::value(row.get_attribute_int(L"rec_id", 0)));
  m.set_item("SourceID", json::value(row.get_attribute_int(L"data-SourceID", 0)));
  // The map is a local passed by address, which holds because the call is modal.
  RunWindowModalByName("FaultNewWindow", hwnd(), &m, nullptr);
  // Done whether or not the user saved, as the outcome isn't looked at.
  if (list_) list_.xcall("refresh", {});
}

void CFaultQueryWindow::OnRelatedBusiness() {
  const element row = CheckedRow();
  if (!row) return Say(L"请选择要查看关联业务的追责信息！");
  // The type comes from the row, because this list mixes faults of different source kinds.
  const int id = row.get_attribute_int(L"data-SourceID", 0), type = row.get_attribute_int(L"data-SourceType", 0);
  if (id < 0 || type < 0) return Say(L"无法获取来源信息!");
  if (const int doc = fault::SourceDocumentType(type)) BasicTools::OpenDocumentByType(doc, hwnd(), id);
}

bool CFaultQueryWindow::OnRuleItem(const element& he, void* prm) {
  const auto* p = static_cast<htmlayout::BEHAVIOR_EVENT_PARAMS*>(prm);
  // The event's own element is preferred, with the matched one as fallback when the parameters
  // carry none.
  const element item = p && p->he ? p->he : he;
  int ruleType = item.get_attribute_int(L"rule_type", 0);
  // An item without a usable rule_type is reported as not handled.
  if (ruleType == 0) return false;
  RunWindowModalByName("ServicesRuleWindow", hwnd(), &ruleType, nullptr);
  return true;
}

QV_REGISTER_WINDOW(CFaultQueryWindow);

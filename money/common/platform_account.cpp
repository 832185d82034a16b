/*
 * Reads the account panel and turns it into one bound filter. ReadForm takes the controls' raw
 * texts and numbers, FormFilter makes them conditions or a refusal, and ShowTotals hands the
 * finished filter to the totals panel. In all of them -1 means no choice and adds no condition.
 * OnAccountTypeChanged and ResetForm keep the sub-category locked at -1 while no category is
 * chosen.
 */
#include "money/common/platform_account.h"

#include "app/base/base_window.h"
#include "app/elements/element_helpers.h"
#include "db/decimal.h"
#include "widgets/fields/order_filter_text.h"
#include "platform/base/textfuncs.h"
#include "platform/htmlayout/events.h"

using htmlayout::dom::element;

namespace platform_account {

namespace {

// The chosen category goes along with this statement as the value for :NO; entries at position 0
// are left out.
constexpr char kAccountSubTypes[] =
    "SELECT OrderPos, ListValue FROM g_cfg_otherlist WHERE ListType=11 AND ListNO=:NO AND OrderPos<>0 ";

void AddAccountChoice(OrderFilterWhere& w, const char* column, int value) {
  // The column name is joined into the SQL, so it must be a constant of the code; the value is
  // bound.
  if (value != -1) w.Bind(std::string(" AND ") + column + "=? ", db::SqlValue(value));
}

}  // namespace

std::optional<std::string> FilterMoment(const std::wstring& date, const std::wstring& time,
                                        const char* defaultTime) {
  // The first 10 characters come from the date and the rest, from the space on, from the time:
  // "2024-03-05" with "08:30:00" gives "2024-03-05 08:30:00".
  const std::optional<std::string> day = ParseFilterDateTime(Trim(date));
  if (!day) return std::nullopt;
  const std::wstring t = Trim(time);
  if (t.empty()) return day->substr(0, 10) + " " + defaultTime;
  // A time control's value may carry a date of its own.
  std::optional<std::string> clock = ParseFilterDateTime(t);
  // A bare time is parsed behind a placeholder day, which the return below cuts off again.
  if (!clock) clock = ParseFilterDateTime(L"2000-01-01 " + t);
  if (!clock) return std::nullopt;
  return day->substr(0, 10) + clock->substr(10);
}

FilterForm ReadForm(CBaseWindow* w, bool withStatus) {
  FilterForm f;
  f.beginDate = OrderFilterControlText(FindCtrl(w, "#date_reg_begin"));
  f.endDate = OrderFilterControlText(FindCtrl(w, "#date_reg_end"));
  f.beginTime = OrderFilterControlText(FindCtrl(w, "#time_reg_begin"));
  f.endTime = OrderFilterControlText(FindCtrl(w, "#time_reg_end"));
  f.shop = GetCtrlInt(w, "#sel_shop", -1);
  f.type = GetCtrlInt(w, "#sel_alipay_type", -1);
  // Read under a category alone, so a number left in the locked control cannot filter.
  f.subType = f.type == -1 ? -1 : GetCtrlInt(w, "#sel_alipay_subtype", -1);
  if (withStatus) f.status = GetCtrlInt(w, "#sel_status", -1);
  return f;
}

std::optional<db::SqlFilter> FormFilter(const FilterForm& form, std::wstring& refusal) {
  OrderFilterWhere w;
  const bool hasBegin = !Trim(form.beginDate).empty(), hasEnd = !Trim(form.endDate).empty();
  if (hasBegin || hasEnd) {
    const std::optional<std::string> b =
        hasBegin ? FilterMoment(form.beginDate, form.beginTime, "00:00:00") : std::nullopt;
    const std::optional<std::string> e =
        hasEnd ? FilterMoment(form.endDate, form.endTime, "23:59:59") : std::nullopt;
    // One date without the other leaves its partner empty and ends here too. With both dates blank
    // the block is skipped, and times typed without a date have no effect.
    if (!b || !e) {
      refusal = L"日志时间填写不完整!";
      return std::nullopt;
    }
    w.Bind(" AND mad.AccountTime>=? ", db::SqlValue(*b));
    w.Bind(" AND mad.AccountTime<=? ", db::SqlValue(*e));
  }
  AddAccountChoice(w, "mad.ShopID", form.shop);
  AddAccountChoice(w, "mad.Type", form.type);
  AddAccountChoice(w, "mad.SubType", form.subType);
  AddAccountChoice(w, "mad.Status", form.status);
  return w.filter();
}

void ShowTotals(CBaseWindow* w, const char* key, const db::SqlFilter& filter) {
  const element info = FindCtrl(w, "#div_filterinfo");
  if (!info) return;
  info.xcall("bind", {json::value(key), filter.ToValue()});
  const element net = FindCtrl(w, "#sp_totalinout");
  if (!net) return;
  // Taken after the bind, so the colour follows the net as the panel now shows it.
  const decimal value(Trim(ElementValueText(net, L"0.00")));
  net.set_style_attribute(L"color", decimal::Compare(value, decimal(0)) >= 0 ? L"green" : L"red");
}

void OnAccountTypeChanged(CBaseWindow* w) {
  const int type = GetCtrlInt(w, "#sel_alipay_type", -1);
  const element sub = FindCtrl(w, "#sel_alipay_subtype");
  if (!sub) return;
  if (type == -1) {
    SetCtrlInt(w, "#sel_alipay_subtype", -1);
    // The third argument sets states and the fourth clears them: here the control is locked, at
    // the end of the method it is unlocked.
    SetCtrlState(w, "#sel_alipay_subtype", htmlayout::STATE_DISABLED, 0);
    return;
  }
  sub.xcall("bind_select", {json::value(kAccountSubTypes), json::value(type)});
  SetCtrlState(w, "#sel_alipay_subtype", 0, htmlayout::STATE_DISABLED);
}

void ResetForm(CBaseWindow* w) {
  SetCtrlText(w, "#date_reg_begin", GetMonthStartText());
  SetCtrlText(w, "#date_reg_end", GetTodayText());
  SetCtrlText(w, "#time_reg_begin", L"00:00:00");
  SetCtrlText(w, "#time_reg_end", L"23:59:59");
  for (const char* sel : {"#sel_shop", "#sel_alipay_type", "#sel_alipay_subtype"}) SetCtrlInt(w, sel, -1);
  // Locks the sub-category directly, to match the category just put back to -1.
  SetCtrlState(w, "#sel_alipay_subtype", htmlayout::STATE_DISABLED, 0);
}

}  // namespace platform_account

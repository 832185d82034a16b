#pragma once
// What the platform account windows share (the account lines and their summary by
// category): the account-time range, shop, category and state read from the panel as
// one bound filter, the totals panel with its coloured net, and the category choice
// that fills and unlocks the sub-categories.
#include <optional>
#include <string>

#include "db/sql/sql_filter.h"

class CBaseWindow;

namespace platform_account {

struct FilterForm {
  std::wstring beginDate, beginTime, endDate, endTime;
  int shop = -1;
  int type = -1;
  int subType = -1;
  int status = -1;  // the account lines' state choice; the summary has none
};

// "YYYY-MM-DD HH:MM:SS" of a date control and a time control; an empty time is
// `defaultTime`. Nothing when either is no date or time.
std::optional<std::string> FilterMoment(const std::wstring& date, const std::wstring& time,
                                        const char* defaultTime);

// The panel's choices; `withStatus` reads #sel_status as well.
FilterForm ReadForm(CBaseWindow* w, bool withStatus);

// The range (both ends included), then each choice other than -1, all bound. Nothing,
// with "日志时间填写不完整!" in `refusal`, when one date is set without the other or
// an end is no date.
std::optional<db::SqlFilter> FormFilter(const FilterForm& form, std::wstring& refusal);

// Binds the totals panel with `key` and colours the net: green at or above 0, red below.
void ShowTotals(CBaseWindow* w, const char* key, const db::SqlFilter& filter);

// The category choice: -1 locks the sub-categories at -1; a category fills them with its
// own and unlocks them.
void OnAccountTypeChanged(CBaseWindow* w);

// The panel back to this month with every choice at 全部 (the state choice kept).
void ResetForm(CBaseWindow* w);

}  // namespace platform_account

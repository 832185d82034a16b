/*
 * OnCreate fills the form from the local configuration and OnSave writes it back, one key per
 * statement. Both go through the same table and constants, so a setting is read and written under
 * one key. Values are stored as text: marks as 0 or 1, weights as decimals, flags as a JSON array,
 * and each end of the time range as date, blank and time. A missing key falls back to a default
 * when the form is loaded.
 */
#include "orders/trade_auto_check_config/trade_auto_check_config_window.h"

#include <string>

#include "app/common/dialogs.h"
#include "app/elements/element_helpers.h"
#include "db/decimal.h"
#include "db/localconfig/local_config.h"
#include "db/sql/row_cells.h"
#include "db/sql/statement_helpers.h"
#include "platform/base/textconv.h"
#include "platform/base/textfuncs.h"
#include "platform/htmlayout/events.h"
#include "widgets/checklists/check_lists.h"

using htmlayout::dom::element;

namespace {

// Each key is named literally in its own statements.
struct AutoCheckBox {
  // Null for the start and end time, because each of them is spread over two controls and cannot
  // be reached by one selector.
  const char* selector;
  const char* read;
  // Inserts the key or replaces its row, so the first save needs no separate case. The single
  // question mark takes the value.
  const char* write;
};
// Expands to two initializers, the read and then the write statement, so their order must match
// the fields of AutoCheckBox. The key has to be a string literal, since neighbouring literals are
// joined at compile time.
#define QV_AUTOCHECK_KEY(key) \
  "select value from config where key='" key "'", "insert or replace into config(key, value) values('" key "', ?)"
// OnCreate and OnSave both loop over this table, so a further plain checkbox needs only a row
// here.
constexpr AutoCheckBox kAutoCheckBoxes[] = {
    {"#cb_no_customer_remark", QV_AUTOCHECK_KEY("autocheck_NoCustomerRemark")},
    {"#cb_no_remark", QV_AUTOCHECK_KEY("autocheck_NoRemark")},
    {"#cb_no_favourable", QV_AUTOCHECK_KEY("autocheck_NoFavourable")},
    {"#cb_no_invoice", QV_AUTOCHECK_KEY("autocheck_NoInvoice")},
    {"#cb_flag_gray", QV_AUTOCHECK_KEY("autocheck_FlagGray")},
    {"#cb_flag_red", QV_AUTOCHECK_KEY("autocheck_FlagRed")},
    {"#cb_flag_yellow", QV_AUTOCHECK_KEY("autocheck_FlagYellow")},
    {"#cb_flag_blue", QV_AUTOCHECK_KEY("autocheck_FlagBlue")},
    {"#cb_flag_green", QV_AUTOCHECK_KEY("autocheck_FlagGreen")},
    {"#cb_flag_purple", QV_AUTOCHECK_KEY("autocheck_FlagPurple")},
    {"#cb_no_notifyremark", QV_AUTOCHECK_KEY("autocheck_NoNotifyRemark")},
    {"#cb_no_adr", QV_AUTOCHECK_KEY("autocheck_NoAdr")},
};
constexpr AutoCheckBox kStart{nullptr, QV_AUTOCHECK_KEY("autocheck_StartTime")};
constexpr AutoCheckBox kEnd{nullptr, QV_AUTOCHECK_KEY("autocheck_EndTime")};
constexpr AutoCheckBox kCheckFlag{"#qvx_b_trade_flag", QV_AUTOCHECK_KEY("autocheck_CheckTradeFlag")};
constexpr AutoCheckBox kFlags{"#qvx_trade_flag", QV_AUTOCHECK_KEY("autocheck_TradeFlag")};
constexpr AutoCheckBox kWeightMin{"#es_weight_min", QV_AUTOCHECK_KEY("autocheck_EsWeightMin")};
constexpr AutoCheckBox kWeightMax{"#es_weight_max", QV_AUTOCHECK_KEY("autocheck_EsWeightMax")};
#undef QV_AUTOCHECK_KEY

// The stored text; empty when the key is missing.
std::string ReadAutoCheck(const AutoCheckBox& k) {
  std::string value;
  ForEachRow(k.read, LocalConfigSession(), [&](const soci::row& r) {
    value = db::CellText(r, 0);
    return false;
  });
  return value;
}

// Empty text and text without leading digits give 0, so a checkbox whose key is missing starts
// unticked.
int AutoCheckInt(const std::string& text) { return static_cast<int>(std::strtol(text.c_str(), nullptr, 10)); }

// Missing or unreadable text counts as 0 and no exception leaves here. It serves both the stored
// weights and the typed ones.
decimal AutoCheckDecimal(const std::string& text) {
  try {
    return text.empty() ? decimal() : decimal::Parse(text);
  } catch (const std::exception&) {
    return decimal();
  }
}

void WriteAutoCheck(const AutoCheckBox& k, const db::SqlValue& value) {
  ExecuteWithValues(LocalConfigSession(), k.write, {value});
}

// The flags travel as a JSON array of ids ("[1,3]"), as the review desk reads them.
std::string FlagIdsJson(const json::value& ids) {
  // A value that is not an array gives "[]". The comma goes before every item but the first, so 1
  // and 3 become "[1,3]".
  std::string out = "[";
  for (int i = 0; ids.is_array() && i < ids.length(); ++i) {
    if (i) out += ",";
    out += std::to_string(ids.get_item(i).get(0));
  }
  return out + "]";
}

}  // namespace

const WindowClassRegistration& CTradeAutoCheckConfigWindow::Registration() {
  static const WindowClassRegistration r{"TradeAutoCheckConfigWindow", "CTradeAutoCheckConfigWindow",
                                         L"trade/trade_check/trade_auto_check_config.html", L"筛选条件", 500, 300,
                                         0x92C80000, 0x92C80000, 0};
  return r;
}

void CTradeAutoCheckConfigWindow::OnCreate(void*) {
  for (const AutoCheckBox& box : kAutoCheckBoxes) SetCtrlBool(this, box.selector, AutoCheckInt(ReadAutoCheck(box)) != 0);
  SetCtrlBool(this, kCheckFlag.selector, AutoCheckInt(ReadAutoCheck(kCheckFlag)) != 0);
  if (element flags = FindCtrl(this, kFlags.selector)) {
    bool ok = false;
    const json::value ids = json::value::parse_json(ReadAutoCheck(kFlags), &ok);
    // Text that does not parse, which may be the case for a missing key, leaves the flag list with
    // an empty value.
    htmlayout::dd_checks_behavior::SetValue(flags, ok ? ids : json::value());
  }
  SetCtrlTextUtf8(this, kWeightMin.selector, AutoCheckDecimal(ReadAutoCheck(kWeightMin)).ToString(4));
  SetCtrlTextUtf8(this, kWeightMax.selector, AutoCheckDecimal(ReadAutoCheck(kWeightMax)).ToString(4));
  // Today is only the default; the loop below replaces it where a range was stored.
  SetCtrlText(this, "#start_date", GetTodayText());
  SetCtrlText(this, "#end_date", GetTodayText());
  // Ties each stored key to its date and time controls, so both ends are split by the same code.
  struct Range {
    const AutoCheckBox& key;
    const char* date;
    const char* time;
  } ranges[] = {{kStart, "#start_date", "#start_time"}, {kEnd, "#end_date", "#end_time"}};
  for (const Range& r : ranges) {
    const std::wstring text = qv::Utf8ToWide(ReadAutoCheck(r.key));
    if (text.empty()) continue;
    // Cuts at the first blank: with the blank at index 10, characters 0 to 9 are the date and
    // those from 11 on the time. Without a blank the whole text is the date and the time is
    // emptied.
    const std::size_t blank = text.find(L' ');
    SetCtrlText(this, r.date, text.substr(0, blank));
    SetCtrlText(this, r.time, blank == std::wstring::npos ? std::wstring() : text.substr(blank + 1));
  }
}

bool CTradeAutoCheckConfigWindow::HandleEvent(const element& he, unsigned group, void* prm) {
  using namespace htmlayout;
  using W = CTradeAutoCheckConfigWindow;
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, ".btn_save", BUTTON_CLICK, &W::OnSave),
      {},
  };
  return DispatchEventMap(this, map, he, group, prm) || CBaseWindow::HandleEvent(he, group, prm);
}

void CTradeAutoCheckConfigWindow::OnSave() {
  // Parsed before anything is written, so a refused weight range leaves the stored conditions
  // untouched.
  const decimal weightMin = AutoCheckDecimal(qv::WideToUtf8(GetCtrlText(this, kWeightMin.selector, L"0.0")));
  const decimal weightMax = AutoCheckDecimal(qv::WideToUtf8(GetCtrlText(this, kWeightMax.selector, L"0.0")));
  // A maximum of 0 leaves the weight open upwards.
  if (weightMin > weightMax && !(weightMax == decimal())) {
    // A range of 5 to 3 ends here, while 5 to 0 passes.
    ShowMessage(false, L"填写重量区间有误!", hwnd());
    return;
  }
  // Stays an empty value if the control is not found, and is then stored as "[]".
  json::value flagIds;
  if (element flags = FindCtrl(this, kFlags.selector)) flagIds = htmlayout::dd_checks_behavior::GetValue(flags);
  // The blank is added even when both fields are empty. OnCreate then finds stored text, splits it
  // into two empty parts and does not keep today's date.
  const std::string start =
      qv::WideToUtf8(GetCtrlText(this, "#start_date", L"") + L" " + GetCtrlText(this, "#start_time", L""));
  const std::string end =
      qv::WideToUtf8(GetCtrlText(this, "#end_date", L"") + L" " + GetCtrlText(this, "#end_time", L""));
  for (const AutoCheckBox& box : kAutoCheckBoxes) WriteAutoCheck(box, GetCtrlBool(this, box.selector) ? 1 : 0);
  WriteAutoCheck(kStart, start);
  WriteAutoCheck(kEnd, end);
  WriteAutoCheck(kCheckFlag, GetCtrlBool(this, kCheckFlag.selector) ? 1 : 0);
  WriteAutoCheck(kFlags, FlagIdsJson(flagIds));
  // Written with the same ToString(4) that OnCreate uses to show the weights.
  WriteAutoCheck(kWeightMin, weightMin.ToString(4));
  WriteAutoCheck(kWeightMax, weightMax.ToString(4));
  // Reached after all writes, so result 1 tells the caller that the conditions were stored.
  CloseWithResult(this, 1);
}

QV_REGISTER_WINDOW(CTradeAutoCheckConfigWindow);

/*
 * Turns the page's choices into one asynchronous download command for the selected shop.
 * OnDownload gathers the fields into an Input, BuildRequest checks them and yields either a
 * refusal or a Request, and that Request then feeds the command, the database log row and the line
 * shown on the page. The outcome arrives later as a push message, which goes to the same log area.
 * Checking and wording are static and take all they need as arguments, so they touch neither the
 * page nor the clock.
 */
#include "orders/api_trade_down/api_trade_down_window.h"

#include <ctime>
#include <exception>
#include <vector>

#include "app/base/push_hook.h"
#include "app/common/dialogs.h"
#include "app/elements/element_helpers.h"
#include "app/registry/window_registry.h"
#include "db/sql/statement_helpers.h"
#include "db/sql/thread_session.h"
#include "platform/base/textconv.h"
#include "platform/base/textfuncs.h"
#include "platform/htmlayout/events.h"
#include "services/api_utils/download_answers.h"
#include "services/api_utils/stock_sync.h"
#include "services/basic_tools/current_user.h"
#include "services/ext_command/ext_command.h"

using htmlayout::dom::element;

namespace {

// The limit itself is allowed: a start of 1000 with an end of 87400 spans exactly 86400 and
// passes, while 87401 is refused.
constexpr long long kMaxSpanSeconds = 86400;

// A cell's text as a decimal integer; 0 when it holds none.
int CellInt(const element& row, const wchar_t* selector) {
  const element cell = row.find_first(selector);
  const std::vector<int> v = ApiUtils::ParseIdList(cell ? Trim(cell.text()) : std::wstring());
  // A text that parses to several numbers counts as none, so a malformed cell can't pass for its
  // first number.
  return v.size() == 1 ? v[0] : 0;
}

}  // namespace

const WindowClassRegistration& CApiTradeDownWindow::Registration() {
  static const WindowClassRegistration r{"ApiTradeDownWindow", "CApiTradeDownWindow",
                                         L"trade/trade_new/api_trade_down.html", L"订单下载", 800, 600,
                                         0x12000000, 0x52000000, 0};
  return r;
}

CApiTradeDownWindow::~CApiTradeDownWindow() {
  // Lets go of the page elements before the base class is torn down.
  shops_ = element();
  log_ = element();
}

void CApiTradeDownWindow::OnCreate(void*) {
  shops_ = FindCtrl(this, "#shop_list");
  log_ = FindCtrl(this, "#trade_log");
  if (shops_) shops_.xcall("bind", {json::value("api_trade__get_shoplist")});
  // One clock reading serves both ends, so the preset span is exactly one hour and its end is not
  // later than the time of a download that follows.
  const std::time_t now = std::time(nullptr);
  const std::wstring from = GetNowTextAt(now - 3600), to = GetNowTextAt(now);
  // The text has the form "2024-05-01 13:00:00": the first ten characters are the date, and the
  // time starts at index 11, past the blank.
  SetCtrlText(this, "#start_date", from.substr(0, 10));
  SetCtrlText(this, "#start_time", from.substr(11));
  SetCtrlText(this, "#end_date", to.substr(0, 10));
  SetCtrlText(this, "#end_time", to.substr(11));
  // The hook goes with the window (the push client forgets it at destruction).
  HookJsonPush(this, [this](const json::value& message) { OnPushMessage(message); });
}

// Exactly one of refusal and method is set on return, and callers must test refusal before using
// method. The current time is passed in, so the same input gives the same answer.
CApiTradeDownWindow::Request CApiTradeDownWindow::BuildRequest(const Input& in, long long now) {
  Request r;
  r.mode = in.mode;
  switch (in.mode) {
    case 3:
      r.text = Trim(in.nickname);
      if (r.text.empty())
        r.refusal = L"请输入客户网名";
      else if (in.shopType != 1)
        r.refusal = L"指定ID抓单只支持淘宝平台";
      else
        r.method = "sync_bynick";
      break;
    case 2:
      r.start = ParseDateTimeText(Trim(in.startDate) + L" " + Trim(in.startTime), true);
      r.end = ParseDateTimeText(Trim(in.endDate) + L" " + Trim(in.endTime), true);
      // The order of the tests matters: a negative value marks a text that did not parse and must
      // be caught before the times are compared. Equal start and end pass, as does an end equal to
      // now.
      if (r.start < 0 || r.end < 0)
        r.refusal = L"输入日期格式有误";
      else if (r.end < r.start)
        r.refusal = L"终止时间不能在起始时间之前";
      else if (r.end > now)
        r.refusal = L"终止时间不能超过当前";
      else if (r.end - r.start > kMaxSpanSeconds)
        r.refusal = L"下载订单时间跨度不能超过24小时，请重新指定";
      else
        r.method = "sync_bytime";
      break;
    case 1:
      r.text = Trim(in.tradeNo);
      if (r.text.empty())
        r.refusal = L"请输入订单编号";
      else
        r.method = "sync_bytid";
      break;
    // Also reached when no radio button is checked, since OnDownload then passes mode 0.
    default: r.refusal = L"网络异常"; break;
  }
  return r;
}

// Expects a request that BuildRequest accepted; for a mode outside 1 to 3 the line is empty.
std::wstring CApiTradeDownWindow::TaskLine(const Request& r, const std::wstring& shopName) {
  const std::wstring head = L"下载任务已提交, 当前店铺【" + shopName + L"】, ";
  switch (r.mode) {
    case 1: return head + L"下载订单 " + r.text;
    case 2: return head + L"下载时间 " + FormatLocalTime(r.start) + L" - " + FormatLocalTime(r.end) + L" ";
    case 3: return head + L"下载用户ID " + r.text + L" ";
    default: return {};
  }
}

// TradedownWay repeats the mode, and each mode fills only the columns it has values for. The span
// is stored as local time text, although the command carries it as Unix seconds.
void CApiTradeDownWindow::WriteDownLog(int shopId, const Request& r) {
  const int op = BasicTools::GetCurrentUser().UID;
  soci::session& s = *CreateDbConnection();
  switch (r.mode) {
    case 1:
      ExecuteWithValues(s,
                        "insert into g_api_tradedown_log (ShopID,TradeNO,TradedownWay,OperatorID) "
                        "values(:ShopID,:TradeNO,:TradedownWay,:OperatorID)",
                        {shopId, r.text, 1, op});
      break;
    case 2:
      ExecuteWithValues(s,
                        "insert into g_api_tradedown_log (ShopID,StartTime,EndTime,TradedownWay,OperatorID) "
                        "values(:ShopID,:StartTime,:EndTime,:TradedownWay,:OperatorID)",
                        {shopId, FormatLocalTime(r.start), FormatLocalTime(r.end), 2, op});
      break;
    case 3:
      ExecuteWithValues(s,
                        "insert into g_api_tradedown_log (ShopID,NickName,TradedownWay,OperatorID) "
                        "values(:ShopID,:NickName,:TradedownWay,:OperatorID)",
                        {shopId, r.text, 3, op});
      break;
    default: break;
  }
}

// The command goes out first and the records follow. A refusal or a failed send therefore leaves
// no log row and no task line.
void CApiTradeDownWindow::OnDownload() {
  // Looks only at rows directly under the list, and takes the checked one.
  const element row = shops_ ? shops_.find_first(L":root > tr:checked") : element();
  if (!row) {
    ShowMessage(false, L"请先选中要下载订单的店铺", hwnd());
    return;
  }
  const int shopId = CellInt(row, L"td[field=ShopID]");
  const element nameCell = row.find_first(L"td[field=ShopName]");
  const std::wstring shopName = nameCell ? nameCell.text() : std::wstring();
  // The shop type is an attribute of the row, unlike the id and the name, which are read from
  // cells.
  const std::vector<int> type = ApiUtils::ParseIdList(row.get_attribute(L"data-ShopType", L""));
  const long long now = static_cast<long long>(std::time(nullptr));

  Input in;
  const element radio = FindCtrl(this, "[name=radio_select_time]:checked");
  const std::vector<int> mode = ApiUtils::ParseIdList(radio ? radio.get_attribute(L"value", L"") : std::wstring());
  // Zero matches no mode in BuildRequest, so an absent or odd radio value ends in a refusal.
  in.mode = mode.size() == 1 ? mode[0] : 0;
  in.shopType = type.size() == 1 ? type[0] : 0;
  in.tradeNo = GetCtrlText(this, "#edt_tradeno", L"");
  in.nickname = GetCtrlText(this, "#edt_nickname", L"");
  in.startDate = GetCtrlText(this, "#start_date", L"");
  in.startTime = GetCtrlText(this, "#start_time", L"");
  in.endDate = GetCtrlText(this, "#end_date", L"");
  in.endTime = GetCtrlText(this, "#end_time", L"");
  const Request r = BuildRequest(in, now);
  if (r.refusal) {
    ShowMessage(false, r.refusal, hwnd());
    return;
  }

  try {
    // The arguments are positional: the shop id first, then either the two times in 64 bits or the
    // text.
    ExtCommand cmd("trade", r.method);
    cmd.Arg(shopId);
    if (r.mode == 2)
      cmd.Arg64(r.start).Arg64(r.end);
    else
      cmd.Arg(r.text);
    cmd.Post(ApiUtils::kOrderDownloadAnswer);
  } catch (const std::exception&) {
    // Returning here keeps the log area free of a task that was not posted.
    ShowMessage(false, L"网络异常", hwnd());
    return;
  }
  // The server runs the request from here on: a lost log row must not read as a
  // request that never went out.
  AppendLog(L" ");
  const std::wstring line = TaskLine(r, shopName);
  bool logged = true;
  try {
    WriteDownLog(shopId, r);
  } catch (const std::exception&) {
    // The failure is only remembered, so that the task line still comes first and the note about
    // the lost row after it.
    logged = false;
  }
  AppendLog(line);
  if (!logged) AppendLog(L"下载任务已提交，日志写入失败");
}

// The double click starts the download for the checked row, not for the element it is passed.
bool CApiTradeDownWindow::OnShopDoubleClick(const element&, void*) {
  OnDownload();
  return true;
}

void CApiTradeDownWindow::OnClearNickname() { SetCtrlText(this, "#edt_nickname", L""); }

void CApiTradeDownWindow::OnTradeLog() { RunWindowModalByName("TradeDownLogWindow", hwnd(), nullptr, nullptr); }

void CApiTradeDownWindow::OnPushMessage(const json::value& message) {
  // Messages that yield no line are not for this window and pass without a trace.
  if (const std::optional<std::wstring> line = ApiUtils::OrderDownloadAnswerLine(message)) AppendLog(*line);
}

void CApiTradeDownWindow::AppendLog(const std::wstring& text) {
  // The page may lack the log area; the text is then dropped.
  if (!log_) return;
  // The new element must belong to the log's document and be appended before it can be scrolled
  // into view.
  element line = element::create(*log_.document(), L"div", text);
  log_.append(line);
  line.scroll_to_view();
}

std::vector<std::wstring> CApiTradeDownWindow::LogLines() const {
  std::vector<std::wstring> out;
  for (unsigned i = 0; log_ && i < log_.children_count(); ++i) out.push_back(log_.child(i).text());
  return out;
}

bool CApiTradeDownWindow::HandleEvent(const element& he, unsigned group, void* prm) {
  using namespace htmlayout;
  using W = CApiTradeDownWindow;
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_download", BUTTON_CLICK, &W::OnDownload),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#shop_list", TABLE_ROW_DBL_CLICK, &W::OnShopDoubleClick),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_clear_nickname", BUTTON_CLICK, &W::OnClearNickname),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_tradelog", BUTTON_CLICK, &W::OnTradeLog),
      {},
  };
  return DispatchEventMap(this, map, he, group, prm) || CEmbeddedWindow::HandleEvent(he, group, prm);
}

QV_REGISTER_WINDOW(CApiTradeDownWindow);

// 平台货品管理's download bar: asks the server to fetch one shop's goods from its
// platform (answered later by a pushed message of type 9, shown here, after which the
// list is read again), and opens the shop's download result.
#include <cerrno>
#include <climits>
#include <cwchar>
#include <ctime>
#include <exception>

#include "app/common/dialogs.h"
#include "app/elements/element_helpers.h"
#include "app/registry/window_registry.h"
#include "db/soci/db_error.h"
#include "platform/base/textconv.h"
#include "platform/base/textfuncs.h"
#include "services/api_utils/download_answers.h"
#include "services/api_utils/stock_sync.h"
#include "services/ext_command/ext_command.h"
#include "services/ext_command/outer_results.h"
#include "stock/api_goods_match_search/api_goods_match_search_window.h"

using htmlayout::dom::element;

namespace {

constexpr long long kSecondsPerDay = 86400;

// A whole number of days of decimal digits only; false for a sign, a fraction, other
// characters or a number beyond int.
bool ParseDays(const std::wstring& typed, int& days) {
  const std::wstring t = Trim(typed);
  if (t.empty() || t.size() > 9) return false;
  for (wchar_t c : t)
    if (c < L'0' || c > L'9') return false;
  days = static_cast<int>(std::wcstol(t.c_str(), nullptr, 10));
  return true;
}

}  // namespace

CApiGoodsMatchSearchWindow::GoodsDownload CApiGoodsMatchSearchWindow::BuildGoodsDownload(
    const GoodsDownloadInput& in, long long now) {
  GoodsDownload d;
  if (in.shop == 0) {
    d.refusal = L"请选择店铺";
    return d;
  }
  if (in.goodsType == 0) {
    d.refusal = L"请先选择货品类型";
    return d;
  }
  int days = 0;
  // A typo must not widen the download to "from now" silently.
  if (in.byDays && !ParseDays(in.days, days)) {
    d.refusal = L"请输入正确的天数";
    return d;
  }
  d.shop = in.shop;
  d.goodsType = in.goodsType;
  if (in.byTitle) d.title = in.title;
  d.end = now;
  d.start = in.byDays ? now - days * kSecondsPerDay : 0;
  return d;
}

void CApiGoodsMatchSearchWindow::OnDownload() {
  GoodsDownloadInput in;
  in.shop = GetCtrlInt(this, "#sel_shoplist_down", 0);
  in.goodsType = GetCtrlInt(this, "#sel_goodstype", 0);
  const element titleBox = FindCtrl(this, "#cb_search_title"), dayBox = FindCtrl(this, "#cb_search_day");
  in.byTitle = titleBox && titleBox.get_state(htmlayout::STATE_CHECKED);
  in.byDays = dayBox && dayBox.get_state(htmlayout::STATE_CHECKED);
  in.title = GetCtrlText(this, "#edt_search_title", L"");
  in.days = GetCtrlText(this, "#edt_search_day", L"");
  const GoodsDownload d = BuildGoodsDownload(in, static_cast<long long>(std::time(nullptr)));
  if (d.refusal) {
    ShowMessage(false, d.refusal, nullptr);
    return;
  }
  if (!AskYesNo(nullptr, hwnd(), L"本次下载将会覆盖该店铺之前下载的记录,是否继续？")) return;
  try {
    ExtCommand("goods", "sync_goods")
        .Arg(d.shop)
        .Arg(d.goodsType)
        .Arg(d.title)
        .Arg64(d.start)
        .Arg64(d.end)
        .Post(ApiUtils::kGoodsDownloadAnswer);
  } catch (const std::exception& e) {
    ShowMessage(false, ExtErrorText(e), hwnd());
  }
}

void CApiGoodsMatchSearchWindow::OnPushMessage(const json::value& message) {
  const std::optional<std::wstring> line = ApiUtils::GoodsDownloadAnswerLine(message);
  if (!line) return;
  ShowMessage(false, *line, hwnd());
  Refresh();
}

void CApiGoodsMatchSearchWindow::OnShowDownloadResult() {
  // The shop chosen in the bar (the drop-down's value; none chosen: 0).
  int shop = GetCtrlInt(this, "#sel_shoplist_down", 0);
  if (shop <= 0) return;
  RunWindowModalByName("ApiDownloadResultWindow", hwnd(), &shop, nullptr);
}

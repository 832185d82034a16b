// 平台货品管理 > 查看同步记录: one match's push records, after warning when the match was
// deleted and created again lately (the platform's stock may have been changed by hand
// in between).
#include <soci/soci.h>

#include <ctime>
#include <exception>

#include "app/common/dialogs.h"
#include "db/soci/soci_adapter.h"
#include "db/soci/type_codes.h"
#include "db/sql/row_cells.h"
#include "db/sql/statement_helpers.h"
#include "db/sql/thread_session.h"
#include "platform/base/textconv.h"
#include "services/api_utils/stock_sync.h"
#include "services/money_utils/money_lists.h"
#include "stock/api_goods_match_search/api_goods_match_search_window.h"

using htmlayout::dom::element;

namespace {

std::wstring RecordRowCell(const element& row, const wchar_t* field) {
  const element c = row ? row.find_first(std::wstring(L"[field=") + field + L"]") : element();
  return c ? c.text() : std::wstring();
}

// The record's time as "YYYY-MM-DD hh:mm:ss", however the server typed the column.
std::string TimeText(const soci::row& r) {
  if (r.get_indicator(0) == soci::i_null) return "0000-00-00 00:00:00";
  if (db::ColumnType(r, 0) != db::dt_date) return db::CellText(r, 0);
  const std::tm t = r.get<std::tm>(0);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M:%S", &t);
  return buf;
}

}  // namespace

void CApiGoodsMatchSearchWindow::OnShowSyncRecords() {
  const element row = CurrentRow();
  const std::vector<int> parsed = ApiUtils::ParseIdList(row ? row.get_attribute(L"rec_id", L"") : std::wstring());
  const int id = parsed.size() == 1 ? parsed[0] : 0;
  const std::wstring code = RecordRowCell(row, L"SkuOuterID");
  if (id <= 0) {
    ShowMessage(false, L"无效的记录！", hwnd());
    return;
  }
  // The match table has a bSynSucc of its own: the record's is meant.
  try {
    const std::string created = qv::WideToUtf8(RecordRowCell(row, L"CreateTime"));
    std::string last = "0000-00-00 00:00:00";
    soci::session& s = *CreateDbConnection();
    ForEachRow(
        "SELECT psr.CreateTime FROM g_api_specmatch psm RIGHT JOIN g_api_synrecord psr ON psr.SkuID=psm.SkuID AND "
        "psr.NumIID=psm.NumIID AND psr.ShopID=psm.ShopID WHERE :CreateTime>DATE_ADD(NOW(),INTERVAL -15 DAY) AND "
        "psm.RecID=:RecID AND psr.CreateTime<:CreatedBefore AND psr.bSynSucc=1 ORDER BY psr.RecID DESC LIMIT 1",
        s,
        [&](const soci::row& r) {
          last = TimeText(r);
          return false;
        },
        // A name bound twice counts as one placeholder: the second use has its own.
        {created, id, created});
    if (last != "0000-00-00 00:00:00")
      ShowMessage(false,
                  L"检测到最近15天内该匹配记录曾被删除然后新建！\n删除前最后同步成功记录时间 " + qv::Utf8ToWide(last) +
                      L"\n到平台货品匹配记录新建时间 " + qv::Utf8ToWide(created) +
                      L" 期间\n平台库存如出现正常下单以外的库存变更，可能为人为修改。",
                  hwnd());
  } catch (const std::exception&) {
    ShowMessage(false, L"检测平台匹配记录状态时出现异常！", hwnd());
  }
  MoneyUtils::OpenCommonDetailWindow(code + L"库存同步记录", {}, hwnd(), "api_goods__matchlist_showsynrecord",
                                     json::value(std::to_wstring(id)));
}

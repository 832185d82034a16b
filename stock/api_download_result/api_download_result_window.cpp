/*
 * Shows how one shop's goods download turned out and offers follow-up actions on it. The shop id
 * arrives through OnCreate, and both the counts and the exports are limited to it. Refresh counts
 * the g_api_goodslist rows by DownloadStatus and MatchStatus and decides whether the import button
 * takes clicks; it runs again after the import window closes and after a server import that raised
 * nothing. Exports go through one path that pairs a group's SQL with its column captions. Button
 * clicks reach these methods through the event map in HandleEvent.
 */
#include "stock/api_download_result/api_download_result_window.h"

#include <soci/soci.h>

#include <exception>

#include "app/common/dialogs.h"
#include "app/common/error_list.h"
#include "app/elements/element_helpers.h"
#include "app/registry/window_registry.h"
#include "db/soci/db_error.h"
#include "db/soci/soci_adapter.h"
#include "db/sql/row_cells.h"
#include "db/sql/statement_helpers.h"
#include "db/sql/thread_session.h"
#include "platform/base/textconv.h"
#include "platform/htmlayout/events.h"
#include "services/api_utils/stock_sync.h"
#include "services/basic_tools/current_user.h"
#include "services/list_export/query_export.h"

using htmlayout::dom::element;

namespace {

// Runs a statement whose first column is a count and whose one placeholder is the shop id. The
// callback returns false because a single row is enough; if no row comes back, the result stays 0.
long long CountOf(soci::session& s, const char* sql, int shop) {
  long long n = 0;
  ForEachRow(sql, s, [&](const soci::row& r) {
    n = db::CellInt(r, 0);
    return false;
  }, {shop});
  return n;
}

// A result cell by column name as text; empty when the server did not answer it.
std::wstring ResultCell(const soci::row& r, const char* name) {
  std::size_t pos = 0;
  // A missing column and a NULL cell both give an empty string, so the caller can append the
  // result without checking it.
  if (!db::FindColumn(r, name, pos) || r.get_indicator(pos) == soci::i_null) return {};
  return qv::Utf8ToWide(db::CellText(r, pos));
}

}  // namespace

const WindowClassRegistration& CApiDownloadResultWindow::Registration() {
  static const WindowClassRegistration r{"ApiDownloadResultWindow", "CApiDownloadResultWindow",
                                         L"Stock/stock_syn/api_download_result.html", L"查看下载结果", 700, 500,
                                         0x928C0000, 0x928C0000, 0};
  return r;
}

void CApiDownloadResultWindow::OnCreate(void* param) {
  if (!param) {
    ShowMessage(false, L"参数有误", hwnd());
    return;
  }
  // The id is copied out here, so the opener's pointer is not kept beyond this call.
  shopId_ = *static_cast<const int*>(param);
  // With an id of 0 or below nothing is queried, and the labels keep whatever the page loaded
  // with.
  if (shopId_ > 0) Refresh();
}

void CApiDownloadResultWindow::Refresh() {
  try {
    soci::session& s = *CreateDbConnection();
    std::wstring name;
    ForEachRow("SELECT ShopName FROM g_cfg_shoplist where ShopID=:ShopID", s, [&](const soci::row& r) {
      name = qv::Utf8ToWide(db::CellText(r, 0));
      return false;
    }, {shopId_});
    // The five counts are separate statements, so rows that change between them can make the
    // figures disagree slightly. The three match counts look at rows with DownloadStatus=1 only;
    // failed items belong to none of them.
    const long long all = CountOf(s, "select count(*) as download_all from g_api_goodslist where ShopID=:ShopID", shopId_);
    const long long failed = CountOf(
        s, "select count(*) as download_fail from g_api_goodslist where DownloadStatus=0 and ShopID=:ShopID", shopId_);
    const long long full = CountOf(
        s, "select count(*) from g_api_goodslist where DownloadStatus=1 and MatchStatus=2 and ShopID=:ShopID", shopId_);
    const long long part = CountOf(
        s, "select count(*) from g_api_goodslist where DownloadStatus=1 and MatchStatus=1 and ShopID=:ShopID", shopId_);
    const long long none = CountOf(
        s, "select count(*) from g_api_goodslist where DownloadStatus=1 and MatchStatus=0 and ShopID=:ShopID", shopId_);
    // The labels are written only after all the queries have returned. If one of them throws, the
    // page keeps its earlier figures as a whole instead of mixing old and new ones.
    SetCtrlText(this, "#t_shopname", name);
    SetCtrlText(this, "#t_download_all", std::to_wstring(all));
    // The success figure is derived, not queried: 120 items with 5 failed show 115.
    SetCtrlText(this, "#t_download_succ", std::to_wstring(all - failed));
    SetCtrlText(this, "#t_download_fail", std::to_wstring(failed));
    SetCtrlText(this, "#t_goods_matched_full", std::to_wstring(full));
    SetCtrlText(this, "#t_goods_matched_part", std::to_wstring(part));
    SetCtrlText(this, "#t_goods_matched_no", std::to_wstring(none));
    if (element b = FindCtrl(this, "#btn_goto_import")) {
      // The state is what takes clicks: the page's attribute only sets it at load.
      if (part > 0 || none > 0) {
        b.remove_attribute(L"disabled");
        b.set_state(0, htmlayout::STATE_DISABLED);
      } else {
        b.set_attribute(L"disabled", L"1");
        b.set_state(htmlayout::STATE_DISABLED);
      }
      b.update(true);
    }
  } catch (const std::exception&) {
    ShowMessage(false, L"网络错误，请重试", hwnd());
  }
}

// Builds one SELECT per group with :ShopID as its only placeholder, so the caller has to bind
// exactly one value. Column aliases such as Price and GoodsCount are the names that ExportCaptions
// refers to; rename them in both places.
std::string CApiDownloadResultWindow::ExportSql(Group group) {
  const bool part = group == Group::kPartlyMatched;
  std::string sql =
      "SELECT sh.ShopName, pg.OuterID, pg.Title, ps.SkuOuterID, ps.SkuPropertiesShortname, "
      "IFNULL(ps.SkuPrice, pg.Price) AS Price, pg.PicUrl, IFNULL(ps.SkuQuantity, pg.Num) AS GoodsCount";
  // Only the partly matched group needs to tell its SKUs apart by state, and only its caption list
  // has a MatchStatus entry.
  if (part) sql += ", ps.MatchStatus";
  sql +=
      " FROM g_api_goodslist pg LEFT JOIN g_api_goodsspec ps ON ps.NumIID=pg.NumIID"
      " LEFT JOIN g_cfg_shoplist sh ON sh.ShopID=pg.ShopID WHERE ";
  switch (group) {
    case Group::kDownloaded: sql += "pg.DownloadStatus=1"; break;
    case Group::kFailed: sql += "pg.DownloadStatus=0"; break;
    case Group::kMatched: sql += "pg.DownloadStatus=1 AND pg.MatchStatus=2"; break;
    case Group::kPartlyMatched: sql += "pg.DownloadStatus=1 AND pg.MatchStatus=1"; break;
    case Group::kNotMatched: sql += "pg.DownloadStatus=1 AND pg.MatchStatus=0"; break;
  }
  // Bound, not appended; the order keeps the export's pages from overlapping.
  return sql + " AND pg.ShopID=:ShopID ORDER BY pg.NumIID, ps.RecID";
}

// Each pair holds a result column and the heading shown for it. A column named here has to exist
// in the SELECT that ExportSql builds for the same group.
std::wstring CApiDownloadResultWindow::ExportCaptions(Group group) {
  if (group == Group::kPartlyMatched)
    return L"(OuterID,商家编码)(Title,宝贝名称)(SkuOuterID,规格码)(SkuPropertiesShortname,规格)(MatchStatus,是否匹配)"
           L"(ShopName,店铺名称)(Price,价格)(GoodsCount,数量)(PicUrl,货品URL)";
  return L"(OuterID,商家编码)(Title,宝贝名称)(SkuOuterID,规格码)(SkuPropertiesShortname,规格)(ShopName,店铺名称)"
         L"(Price,价格)(GoodsCount,数量)(PicUrl,货品URL)";
}

void CApiDownloadResultWindow::Export(Group group) {
  try {
    // The lambda gets a column name and a cell value and hands the value back unchanged, so codes
    // such as MatchStatus are exported as stored. The trailing list binds the shop to the
    // statement's placeholder.
    ListExport::ExportQueryToExcel(hwnd(), ExportSql(group), ExportCaptions(group),
                                   [](const std::wstring&, const std::wstring& v) { return v; }, {shopId_});
  } catch (const std::exception& e) {
    ShowMessage(false, db::ErrorMessageW(e), hwnd());
  }
}

void CApiDownloadResultWindow::OnGotoImport() {
  // A local copy is passed by address. It outlives its use because the modal call returns only
  // once the import window has closed.
  int shop = shopId_;
  // Owned by this dialog, which waits for it: unowned, this one stayed clickable
  // underneath, could stack a second list and could not close before it.
  RunWindowModalByName("ApiGoodsImportWindow", hwnd(), &shop, nullptr);
  // Matches may have changed in the meantime, so the counts and the button state are read again
  // whatever the window returned.
  Refresh();
}

void CApiDownloadResultWindow::OnImportNewGoods() {
  CErrorList report(L"错误列表");
  // The headings stand in the same order as the columns read for each row below; changing one list
  // means changing the other.
  report.SetHeader(L"错误信息", L"规格名称", L"子商家编码", L"SkuID", L"宝贝名称", L"主商家编码", L"NumIID");
  try {
    soci::session& s = *CreateDbConnection();
    // The server stages and clears its own rows: the staging table is shared by all
    // workstations, so emptying it here would drop another's import.
    ForEachRow("call SP_API_GOODS_MATCH(:OperatorID, :ShopID)", s, [&](const soci::row& r) {
      // Joined here: an empty cell keeps its column.
      std::wstring line;
      for (const char* name : {"ErrorMsg", "SkuName", "SkuOuterID", "SkuID", "Title", "OuterID", "NumIID"})
        line += (line.empty() && std::string(name) == "ErrorMsg" ? L"" : L"***") + ResultCell(r, name);
      report.AddLine(line);
      // Unlike the single-row reads above, this one goes on to the end, since each returned row is
      // one error to report.
      return true;
    }, {BasicTools::GetCurrentUser().UID, shopId_});
    if (report.Rows.empty())
      ShowMessage(false, L"操作完成", hwnd());
    else
      ShowErrorList(report, hwnd());
    // Match totals are recalculated after the import has created its goods, and the stock rules
    // are applied after that. An exception in any of these calls ends in the handler below, which
    // returns without reading the counts again.
    ExecuteWithValues(s, " call SP_API_GOODS_REFRESH_MATCH(:ShopID, @AllMatchTotal, @NoMatchTotal, @PartMatchTotal)",
                      {shopId_});
    ApiUtils::ApplyStockSyncRules(s);
  } catch (const std::exception& e) {
    ShowMessage(false, db::ErrorMessageW(e), hwnd());
    return;
  }
  Refresh();
}

bool CApiDownloadResultWindow::HandleEvent(const element& he, unsigned group, void* prm) {
  using namespace htmlayout;
  using W = CApiDownloadResultWindow;
  constexpr unsigned kClick = BUTTON_CLICK;
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_refresh", kClick, &W::Refresh),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_export_download_succ", kClick, &W::OnExportDownloaded),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_export_download_fail", kClick, &W::OnExportFailed),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_export_matched_full", kClick, &W::OnExportMatched),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_export_matched_part", kClick, &W::OnExportPartlyMatched),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_export_matched_no", kClick, &W::OnExportNotMatched),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_goto_import", kClick, &W::OnGotoImport),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_import_new", kClick, &W::OnImportNewGoods),
      {},
  };
  // The base class sees an event only if the map did not handle it.
  return DispatchEventMap(this, map, he, group, prm) || CBaseWindow::HandleEvent(he, group, prm);
}

QV_REGISTER_WINDOW(CApiDownloadResultWindow);

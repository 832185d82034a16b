// 平台货品管理: pushes of chosen matches now, the forced-push flags and the barcode copy.
// The client only sets flags and sends commands; the server computes and pushes.
#include <soci/soci.h>

#include <exception>

#include "app/base/validation.h"
#include "app/common/dialogs.h"
#include "app/common/error_list.h"
#include "db/soci/soci_adapter.h"
#include "db/sql/row_cells.h"
#include "db/sql/statement_helpers.h"
#include "db/sql/thread_session.h"
#include "platform/base/textconv.h"
#include "services/api_utils/stock_sync.h"
#include "services/ext_command/ext_command.h"
#include "services/ext_command/outer_results.h"
#include "stock/api_goods_match_search/api_goods_match_search_window.h"

using htmlayout::dom::element;

namespace {

// A row without that cell gives an empty string, so the error report keeps its columns aligned.
std::wstring PushRowCell(const element& row, const wchar_t* field) {
  const element c = row.find_first(std::wstring(L"[field=") + field + L"]");
  return c ? c.text() : std::wstring();
}

// The server's text, without the statement and values the database layer adds.
std::wstring PushErrorText(const std::exception& e) { return ExtErrorText(e); }

}  // namespace

// With ids 3 and 7, "IN ($WHERE$)" becomes a list of those two numbers. Empty ids would leave "IN
// ()", which is not valid SQL, so callers refuse an empty selection first.
std::string CApiGoodsMatchSearchWindow::IdListSql(const char* text, const std::vector<int>& ids) {
  // The list is written from integers only, never from the page's attribute text.
  std::string sql = text;
  const std::string list = ApiUtils::JoinIdList(ids);
  // The search resumes behind the inserted list, so inserted text is not scanned again; 7 is the
  // length of the marker.
  for (std::size_t at = sql.find("$WHERE$"); at != std::string::npos; at = sql.find("$WHERE$", at + list.size()))
    sql.replace(at, 7, list);
  return sql;
}

// Takes the cell texts together with the id, so that a later refusal can be reported without going
// back to the list. The cells stand in the order of the header set in OnManualSync; change both
// together.
std::vector<CApiGoodsMatchSearchWindow::PushRow> CApiGoodsMatchSearchWindow::SelectedPushRows() const {
  std::vector<PushRow> rows;
  if (!list_) return rows;
  list_.select(L":root > tr:checked, :root > tr[check=\"1\"]", [&](const element& row) {
    const std::vector<int> id = ApiUtils::ParseIdList(row.get_attribute(L"rec_id", L""));
    // Rows without exactly one id are passed over. Returning false lets the enumeration go on to
    // the next row.
    if (id.size() != 1) return false;
    rows.push_back({id[0],
                    {PushRowCell(row, L"ShopName"), PushRowCell(row, L"NumIID"), PushRowCell(row, L"OuterID"),
                     PushRowCell(row, L"Title"), PushRowCell(row, L"SkuID"), PushRowCell(row, L"SkuOuterID"),
                     PushRowCell(row, L"SkuName")}});
    return false;
  });
  return rows;
}

// Works in a fixed order: count the matches without automatic sync, ask about them, flag the whole
// selection, then send one command per match and wait for its answer. A refusal by the server is
// collected and the loop goes on; an exception ends it.
void CApiGoodsMatchSearchWindow::OnManualSync() {
  const std::vector<PushRow> rows = SelectedPushRows();
  if (rows.empty()) {
    ShowMessage(false, L"请选择要同步的记录", hwnd());
    return;
  }
  std::vector<int> ids;
  for (const PushRow& r : rows) ids.push_back(r.id);
  CErrorList report(L"错误列表");
  report.SetHeader(L"店铺", L"NumIID", L"主商家编码", L"宝贝名称", L"SkuID", L"子商家编码", L"规格名称", L"错误信息");
  std::size_t answered = 0;
  try {
    soci::session& s = *CreateDbConnection();
    int manual = 0;
    // One question covers the whole selection. Answering no leaves before the update, so neither
    // flags nor stock are touched.
    s << IdListSql("SELECT IFNULL(COUNT(1), 0) FROM g_api_specmatch WHERE RecID IN ($WHERE$) AND bAutoSyn=0", ids),
        soci::into(manual);
    if (manual >= 1 &&
        !AskYesNo(kProductCaption, hwnd(),
                  L"当前要手工同步的记录中,有" + std::to_wstring(manual) +
                      L"个记录是未开启自动同步的\n确定对未开启自动同步的记录也进行强制同步?"))
      return;
    // Set for all chosen rows in one statement before the first command. If a later command
    // throws, nothing here takes the flag back from the rows that were not reached;
    // OnClearForceUpdate can.
    ExecuteWithValues(
        s, IdListSql("update g_api_specmatch set bForceUpdate=1, LastModifyTime=NOW() where RecID IN ($WHERE$)", ids));
    for (const PushRow& r : rows) {
      int failed = 0;
      std::wstring message;
      // The two answers are written into failed and message, which are declared inside the loop so
      // that one row's answer cannot carry over to the next.
      ExtCommand("stock", "stock_sync").Arg(r.id).Answer(failed).Answer(message).Run();
      // Counted only after Run returns. If the third of five commands throws, answered is 2.
      ++answered;
      if (failed != 0)
        report.AddRow(r.cells[0], r.cells[1], r.cells[2], r.cells[3], r.cells[4], r.cells[5], r.cells[6], message);
    }
  } catch (const std::exception& e) {
    // The rows already answered went out: say so, with their refusals.
    ShowMessage(false, PushErrorText(e), hwnd());
    if (answered > 0) {
      report.AddLine(L"已处理 " + std::to_wstring(answered) + L" 条，其余未发送");
      ShowErrorList(report, hwnd());
    }
    return;
  }
  // The report holds refused rows only, so an empty one means each command came back with failed
  // equal to 0.
  if (report.Rows.empty())
    ShowMessage(false, L"操作完成", hwnd());
  else
    ShowErrorList(report, hwnd());
  Refresh();
}

// Takes no selection: the stored statement gets no ids, and no command is sent per match as in
// OnManualSync. The success message therefore speaks of the setting, not of finished pushes.
void CApiGoodsMatchSearchWindow::OnSyncAll() {
  if (!AskYesNo(kProductCaption, hwnd(),
                L"本操作将会按照您设置的同步规则，同步全部商品的库存到平台，请确保您熟知该操作并且了解相应的风险（注：设置不同步的"
                L"商品仍然不会同步库存）。继续操作？"))
    return;
  try {
    ExecuteSql("api_goods__syn_specmatch_all");
  } catch (const std::exception& e) {
    ShowMessage(false, PushErrorText(e), hwnd());
    return;
  }
  Refresh();
  ShowMessage(false, L"设置全部同步成功", hwnd());
}

// Undoes only the bForceUpdate flag that OnManualSync sets. It sends no command, so stock already
// pushed stays as it is, and bAutoSyn is not changed.
void CApiGoodsMatchSearchWindow::OnClearForceUpdate() {
  const std::vector<int> ids = SelectedIds();
  if (ids.empty()) {
    ShowMessage(false, L"请选择要取消强制同步的记录", hwnd());
    return;
  }
  if (!AskYesNo(kProductCaption, hwnd(), L"确定取消选中记录的强制同步?")) return;
  try {
    ExecuteWithValues(*CreateDbConnection(),
                      IdListSql("UPDATE g_api_specmatch SET bForceUpdate=0, LastModifyTime=NOW() WHERE RecID IN($WHERE$)", ids));
  } catch (const std::exception& e) {
    ShowMessage(false, PushErrorText(e), hwnd());
    return;
  }
  Refresh();
  ShowMessage(false, L"取消成功!", hwnd());
}

// Unlike OnManualSync, sends all ids in a single command as one joined argument and reads the
// failures back as rows.
void CApiGoodsMatchSearchWindow::OnSyncGoodsBarcode() {
  std::vector<int> ids;
  // Only positive ids are sent; if none is left, the selection counts as empty.
  for (int id : SelectedIds())
    if (id > 0) ids.push_back(id);
  if (ids.empty()) {
    ShowMessage(false, L"请选择平台货品", hwnd());
    return;
  }
  CErrorList report(L"错误列表");
  report.SetHeader(L"平台主编码", L"平台子编码", L"平台货品名称", L"错误信息");
  try {
    // One answer row per platform SKU that failed.
    ForEachServerRow(
        ExtCommandText::kSync,
        [&](const soci::row& r) {
          // Columns are looked up by name, so their order in the server's answer does not matter.
          auto text = [&](const char* column) { return qv::Utf8ToWide(db::CellText(r, db::ColumnIndex(r, column))); };
          report.AddRow(text("NumIID"), text("SkuID"), text("Title"), text("Msg"));
          return true;
        },
        {"goods", "sync_goodsbarcode", ApiUtils::JoinIdList(ids)});
  } catch (const std::exception& e) {
    ShowMessage(false, PushErrorText(e), hwnd());
    return;
  }
  // No answer rows means that no SKU failed.
  if (report.Rows.empty())
    ShowMessage(false, L"同步成功", hwnd());
  else
    ShowErrorList(report, hwnd());
}

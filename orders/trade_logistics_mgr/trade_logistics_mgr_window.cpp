#include "orders/trade_logistics_mgr/trade_logistics_mgr_window.h"

#include <exception>
#include <optional>
#include <string>

#include "app/common/dialogs.h"
#include "app/elements/element_helpers.h"
#include "db/soci/soci_adapter.h"
#include "db/sql/guarded_run.h"
#include "db/sql/row_cells.h"
#include "db/sql/statement_helpers.h"
#include "db/sql/thread_session.h"
#include "db/sql/transaction_guard.h"
#include "platform/base/textconv.h"
#include "platform/base/textfuncs.h"
#include "platform/htmlayout/events.h"
#include "services/basic_tools/current_user.h"
#include "services/basic_tools/sys_config.h"
#include "services/ext_command/ext_command.h"
#include "services/list_export/list_export.h"

using htmlayout::dom::element;

namespace {

const char kAllKey[] = "trade_logisticsno__mgr_all";
const char kSearchKey[] = "trade_logisticsno__mgr_search";
const char kLogKey[] = "trade_logisticsno__mgr_log";
const char kTrackKey[] = "trade_logisticno_post_info";

// An attribute holding a whole decimal number and nothing else.
bool PoolAttrInt(const element& row, const wchar_t* name, int& out) {
  if (!row.has_attribute(name)) return false;
  const std::wstring text = Trim(row.get_attribute(name, L""));
  if (text.empty() || text.size() > 9) return false;
  long v = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == L'-' && i == 0 && text.size() > 1) continue;
    if (text[i] < L'0' || text[i] > L'9') return false;
    v = v * 10 + (text[i] - L'0');
  }
  out = static_cast<int>(text[0] == L'-' ? -v : v);
  return true;
}

std::vector<int> PoolIds(const std::vector<CTradeLogisticsMgr::PoolRow>& rows) {
  std::vector<int> ids;
  for (const auto& r : rows)
    if (r.id > 0) ids.push_back(r.id);
  return ids;
}

const wchar_t* UseStatusText(const std::wstring& code) {
  static const wchar_t* const kTexts[] = {L"待使用", L"已使用", L"已使用", L"使用异常", L"回收失败",
                                          L"待回收", L"已回收", L"发货后取消", L"手工作废"};
  if (code.size() == 1 && code[0] >= L'0' && code[0] <= L'8') return kTexts[code[0] - L'0'];
  return nullptr;
}

// Courier tracking is decided once per run: a changed setting applies after a restart.
bool TrackingOn() {
  static std::optional<bool> on;
  if (!on) {
    std::string v;
    try {
      v = BasicTools::GetSysConfig("logistic_post_usekdn");
    } catch (const std::exception&) {
    }
    on = !(v.empty() || v == "0");
  }
  return *on;
}

}  // namespace

const WindowClassRegistration& CTradeLogisticsMgr::Registration() {
  static const WindowClassRegistration r{"TradeLogisticsMgr", "CTradeLogisticsMgr",
                                         L"trade/trade_logistic/trade_logistics_mgr.html", L"物流单号管理", 850,
                                         600, 0x12000000, 0x52000000, 0x80000};
  return r;
}

CTradeLogisticsMgr::~CTradeLogisticsMgr() {
  numbers_ = log_ = tracking_ = element();
}

void CTradeLogisticsMgr::OnCreate(void*) {
  numbers_ = FindCtrl(this, "#logistics_no_info");
  log_ = FindCtrl(this, "#logisticsno_log");
  tracking_ = FindCtrl(this, "#trade_logisticinfo_list");
  OnShowAll();
  if (log_) log_.xcall("attach", {json::value(kLogKey)});
  if (tracking_) tracking_.xcall("attach", {json::value(kTrackKey)});
  if (!TrackingOn()) SetCtrlAttrUtf8(this, "body", L"close_kdn", "true");
}

bool CTradeLogisticsMgr::MayVoid(const PoolRow& row) {
  if (row.status == 0) return true;
  return row.status == 5 && row.code != L"TOP" && row.code != L"JD" && row.code != L"PDD";
}

db::SqlFilter CTradeLogisticsMgr::KeywordFilter(const std::wstring& keyword) {
  db::SqlFilter f;
  f.Add(" and l.PostID like :PostID", {{"PostID", db::SqlValue(db::SqlFilter::EscapeLike(qv::WideToUtf8(keyword)))}});
  return f;
}

db::SqlFilter CTradeLogisticsMgr::PanelFilter(const std::vector<int>& companies, int status, int postStatus) {
  db::SqlFilter f;
  if (!companies.empty()) f.AddIdList("l.LogisticID", companies);
  if (status == 1)
    f.Add(" and l.Status in (1,2)");
  else if (status != -1)
    f.AddEquals("l.Status", "Status", db::SqlValue(status));
  if (postStatus == -1)
    f.Add(" and al.LogisticID is not null");
  else if (postStatus != -2)
    f.AddEquals("al.PostStatus", "PostStatus", db::SqlValue(postStatus));
  return f;
}

void CTradeLogisticsMgr::OnSearch() {
  const std::wstring keyword = GetCtrlText(this, "#edt_keyword", L"");
  if (keyword.empty()) {
    ShowMessage(false, L"请输入物流单号", hwnd());
    return;
  }
  if (numbers_) numbers_.xcall("page_bind", {json::value(kSearchKey), KeywordFilter(keyword).ToValue()});
}

void CTradeLogisticsMgr::OnShowAll() {
  if (numbers_) numbers_.xcall("page_bind", {json::value(kAllKey)});
}

void CTradeLogisticsMgr::OnFilter() {
  std::vector<int> companies;
  const json::value chosen = GetCtrlValue(this, "#sel_logistic");
  auto addCompany = [&](const json::value& v) {
    const int id = v.is_int() ? v.get(0) : std::wcstol(v.to_string().c_str(), nullptr, 10);
    if (id > 0) companies.push_back(id);
  };
  if (chosen.is_array())
    for (int i = 0; i < chosen.length(); ++i) addCompany(chosen.get_item(i));
  else if (!chosen.is_undefined() && !chosen.is_null() && !chosen.to_string().empty())
    addCompany(chosen);
  const db::SqlFilter f =
      PanelFilter(companies, GetCtrlInt(this, "#qvx_logistics_status", 0), GetCtrlInt(this, "#logistic_post_status", -2));
  if (!numbers_) return;
  if (f.empty())
    OnShowAll();
  else
    numbers_.xcall("page_bind", {json::value(kSearchKey), f.ToValue()});
}

void CTradeLogisticsMgr::OnReset() {
  SetCtrlInt(this, "#qvx_logistics_status", -1);
  SetCtrlText(this, "#sel_logistic", L"");
}

bool CTradeLogisticsMgr::OnRowClick(const element&, void* params) {
  auto* p = static_cast<htmlayout::BEHAVIOR_EVENT_PARAMS*>(params);
  element row = p && p->he && p->he.tag() == L"tr" ? p->he : element();
  if (!row && numbers_) row = numbers_.find_first(L"tr:checked");
  int id = 0;
  if (!row || !PoolAttrInt(row, L"rec_id", id) || id <= 0) return false;
  if (log_) log_.xcall("bind", {json::value(kLogKey), json::value(id)});
  if (tracking_) tracking_.xcall("bind", {json::value(kTrackKey), json::value(id)});
  return false;
}

std::vector<CTradeLogisticsMgr::PoolRow> CTradeLogisticsMgr::Chosen() const {
  std::vector<PoolRow> rows;
  if (!numbers_) return rows;
  for (const element& tr : numbers_.select_all(L"tr:checked, tr[check='1']")) {
    PoolRow r;
    if (!PoolAttrInt(tr, L"rec_id", r.id) || r.id <= 0) r.id = 0;
    if (!PoolAttrInt(tr, L"data-Status", r.status)) r.status = 0;
    if (!PoolAttrInt(tr, L"data-PostStatus", r.postStatus)) r.postStatus = -5;
    r.code = tr.get_attribute(L"data-ErpLogisticCode", L"");
    const element cell = tr.find_first(L"[field=PostID]");
    r.postId = cell ? cell.text() : std::wstring();
    rows.push_back(r);
  }
  return rows;
}

void CTradeLogisticsMgr::Refresh() {
  if (numbers_) numbers_.xcall("refresh", {});
}

void CTradeLogisticsMgr::OnVoid() {
  const std::vector<PoolRow> rows = Chosen();
  if (rows.empty()) {
    ShowMessage(false, L"请选择物流单号", hwnd());
    return;
  }
  for (const PoolRow& r : rows)
    if (!MayVoid(r)) {
      ShowMessage(false, L"只允许待使用、待回收的才可以作废（其中待回收只允许作废线下热敏单号）", hwnd());
      return;
    }
  if (!AskYesNo(L"雀洛管理系统", hwnd(), L"确认作废单号?")) return;
  const std::vector<int> ids = PoolIds(rows);
  std::vector<int> voided;
  const int uid = BasicTools::GetCurrentUser().UID;
  const db::GuardedResult result = db::GuardedChange("logistics no void", [&] {
    voided.clear();
    if (ids.empty()) return;
    soci::session& s = *CreateDbConnection();
    CTransactionGuard guard(&s);
    // The page may be stale: the server's own state decides which numbers go, and only
    // those get a log line.
    const std::string in = JoinIntsA(",", ids);
    ForEachRow("SELECT l.RecID FROM g_logistic_postlist l LEFT JOIN g_cfg_logisticlist cl ON "
               "cl.LogisticID=l.LogisticID WHERE l.RecID IN (" + in + ") AND (l.Status=0 OR (l.Status=5 AND "
               "IFNULL(cl.ErpLogisticCode,'') NOT IN ('TOP','JD','PDD'))) ORDER BY l.RecID FOR UPDATE",
               s, [&](const soci::row& r) {
                 voided.push_back(db::CellInt(r, 0));
                 return true;
               });
    if (!voided.empty()) {
      const std::string changed = JoinIntsA(",", voided);
      ExecuteWithValues(s, "UPDATE g_logistic_postlist SET Status=8, ModifiedTime=NOW() WHERE RecID IN (" + changed +
                               ")");
      ExecuteWithValues(s, "INSERT INTO g_note_list(NoteType,TargetID,RegOperator,NoteInfo,CreateTime) select 11,"
                           "RecID,:OperatorID,:NoteInfo,NOW() from g_logistic_postlist where RecID IN (" + changed + ")",
                        {uid, std::string("作废物流单号")});
    }
    guard.Commit();
  });
  if (result.outcome == db::GuardedOutcome::kFailed) {
    if (!result.reconnectFailed) ShowMessage(false, qv::Utf8ToWide(result.message), hwnd());
    return;
  }
  if (result.outcome != db::GuardedOutcome::kDone) {
    ShowMessage(false, L"操作结果未知，已重新读取，请核对", hwnd());
    Refresh();
    return;
  }
  if (voided.size() < rows.size()) {
    std::wstring left = L"未作废单号:";
    for (const PoolRow& r : rows) {
      bool done = false;
      for (int id : voided) done = done || id == r.id;
      if (!done) left += L"\n" + (r.postId.empty() ? std::to_wstring(r.id) : r.postId);
    }
    ShowMessage(false, left, hwnd());
  } else {
    ShowMessage(false, L"作废成功！", hwnd());
  }
  Refresh();
}

void CTradeLogisticsMgr::OnRecycle() {
  const std::vector<PoolRow> rows = Chosen();
  if (rows.empty()) {
    ShowMessage(false, L"请选择物流单号", hwnd());
    return;
  }
  for (const PoolRow& r : rows)
    if (r.status != 5 || r.id <= 0) {
      ShowMessage(false, L"只有待回收的才可以回收", hwnd());
      return;
    }
  int code = 0;
  std::wstring message;
  try {
    ExtCommand("logistics", "logistics_no_recyle")
        .Arg(qv::Utf8ToWide(JoinIntsA(",", PoolIds(rows))))
        .Answer(code)
        .Answer(message)
        .Run();
  } catch (const std::exception& e) {
    ShowMessage(false, qv::Utf8ToWide(e.what()), hwnd());
    return;
  }
  ShowMessage(false, code == 0 ? std::wstring(L"回收完毕！") : message, hwnd());
  Refresh();
}

void CTradeLogisticsMgr::OnMarkHandled() {
  const std::vector<PoolRow> rows = Chosen();
  if (rows.empty()) {
    ShowMessage(false, L"请选择物流单号", hwnd());
    return;
  }
  for (const PoolRow& r : rows)
    if (r.postStatus != 4 || r.id <= 0) {
      ShowMessage(false, L"只有问题件状态才可以标记为已处理", hwnd());
      return;
    }
  const std::string in = JoinIntsA(",", PoolIds(rows));
  const db::GuardedResult result = db::GuardedChange("logistics no handled", [&] {
    soci::session& s = *CreateDbConnection();
    CTransactionGuard guard(&s);
    ExecuteWithValues(s, "UPDATE g_logistic_postlist l LEFT JOIN g_api_logisticlist al ON l.LogisticID=al.LogisticID "
                         "AND l.PostID=al.PostID SET PostStatus=7 WHERE l.RecID IN (" + in + ")");
    ExecuteWithValues(s, "INSERT INTO g_api_logisticdetail(OrderID,AcceptTime,AcceptStation) SELECT al.OrderID,NOW(),"
                         ":AcceptStation FROM g_logistic_postlist l LEFT JOIN g_api_logisticlist al ON "
                         "l.LogisticID=al.LogisticID AND l.PostID=al.PostID WHERE l.RecID IN (" + in + ")",
                      {std::string("标记问题件已处理")});
    guard.Commit();
  });
  if (result.outcome == db::GuardedOutcome::kFailed) {
    if (!result.reconnectFailed) ShowMessage(false, qv::Utf8ToWide(result.message), hwnd());
    return;
  }
  if (result.outcome != db::GuardedOutcome::kDone) {
    ShowMessage(false, L"操作结果未知，已重新读取，请核对", hwnd());
    Refresh();
    return;
  }
  ShowMessage(false, L"处理完成！", hwnd());
  Refresh();
}

void CTradeLogisticsMgr::OnExport() {
  if (!numbers_) return;
  try {
    ListExport::ExportListData(numbers_, hwnd(), {}, [](const std::wstring& field, const std::wstring& value) {
      if (field != L"Status") return value;
      const wchar_t* text = UseStatusText(value);
      return text ? std::wstring(text) : value;
    });
  } catch (const std::exception& e) {
    ShowMessage(false, qv::Utf8ToWide(e.what()), hwnd());
  }
}

bool CTradeLogisticsMgr::HandleEvent(const element& he, unsigned group, void* params) {
  static const EventMapEntry map[] = {
      QV_EVENT(htmlayout::HANDLE_BEHAVIOR_EVENT, "#btn_search", htmlayout::BUTTON_CLICK, &CTradeLogisticsMgr::OnSearch),
      QV_EVENT(htmlayout::HANDLE_BEHAVIOR_EVENT, "#btn_search_cancel", htmlayout::BUTTON_CLICK,
               &CTradeLogisticsMgr::OnShowAll),
      QV_EVENT(htmlayout::HANDLE_BEHAVIOR_EVENT, "#btn_search_muti", htmlayout::BUTTON_CLICK,
               &CTradeLogisticsMgr::OnFilter),
      QV_EVENT(htmlayout::HANDLE_BEHAVIOR_EVENT, "#btn_selectall", htmlayout::BUTTON_CLICK,
               &CTradeLogisticsMgr::OnShowAll),
      QV_EVENT(htmlayout::HANDLE_BEHAVIOR_EVENT, "#btn_reset", htmlayout::BUTTON_CLICK, &CTradeLogisticsMgr::OnReset),
      QV_EVENT(htmlayout::HANDLE_BEHAVIOR_EVENT, "#mnu_logisticsno_cancel", htmlayout::MENU_ITEM_CLICK,
               &CTradeLogisticsMgr::OnVoid),
      QV_EVENT(htmlayout::HANDLE_BEHAVIOR_EVENT, "#mnu_logisticsno_recyle", htmlayout::MENU_ITEM_CLICK,
               &CTradeLogisticsMgr::OnRecycle),
      QV_EVENT(htmlayout::HANDLE_BEHAVIOR_EVENT, "#mnu_logistics_used", htmlayout::MENU_ITEM_CLICK,
               &CTradeLogisticsMgr::OnMarkHandled),
      QV_EVENT(htmlayout::HANDLE_BEHAVIOR_EVENT, "#btn_export", htmlayout::BUTTON_CLICK, &CTradeLogisticsMgr::OnExport),
      QV_EVENT(htmlayout::HANDLE_BEHAVIOR_EVENT, "#logistics_no_info", htmlayout::TABLE_ROW_CLICK,
               &CTradeLogisticsMgr::OnRowClick),
      {},
  };
  return DispatchEventMap(this, map, he, group, params) || CBaseWindow::HandleEvent(he, group, params);
}

QV_REGISTER_WINDOW(CTradeLogisticsMgr);

// The returned-parcel view and picker: the parcels list with its searches and filter,
// the goods of the clicked parcel, the row actions (stock-in, remark, delete), flags,
// the goods summary and the export of a parcel's goods.
#include "aftersales/backgoods_detail/backgoods_detail_window.h"

#include <soci/soci.h>

#include <cwctype>
#include <exception>
#include <string>
#include <vector>

#include "aftersales/common/sellback_list.h"
#include "app/common/change_outcome.h"
#include "app/common/prompt.h"
#include "app/elements/element_helpers.h"
#include "app/registry/window_registry.h"
#include "db/soci/db_error.h"
#include "db/sql/guarded_run.h"
#include "db/sql/row_cells.h"
#include "db/sql/statement_helpers.h"
#include "db/sql/thread_session.h"
#include "db/sql/transaction_guard.h"
#include "platform/base/textconv.h"
#include "platform/base/textfuncs.h"
#include "platform/htmlayout/events.h"
#include "platform/win/dialogs.h"
#include "services/basic_tools/current_user.h"
#include "services/basic_tools/pickers.h"
#include "services/basic_tools/record_flag.h"
#include "services/list_export/list_export.h"
#include "services/money_utils/money_lists.h"
#include "services/stock_utils/stock_documents.h"

using htmlayout::dom::element;

namespace backgoods_detail {
namespace parcel_list {

constexpr wchar_t kParcelListError[] = L"网络错误，请重试";
constexpr int kParcelListFlagType = 12;
constexpr std::size_t kRemarkColumn = 255;
constexpr wchar_t kUnset[] = L"0000-00-00 00:00:00";

// "yyyy-mm-dd hh:mm:ss" of a real date and time, else empty.
std::wstring DateTimeOf(const std::wstring& raw) {
  const std::wstring text = Trim(raw);
  const std::wstring date = sellback_list::DateOf(text);
  if (date.empty() || text.size() != 19 || text[10] != L' ') return {};
  const std::wstring time = text.substr(11);
  for (int i = 0; i < 8; ++i)
    if ((i == 2 || i == 5) ? time[i] != L':' : !std::iswdigit(time[i])) return {};
  if (std::stoi(time.substr(0, 2)) > 23 || std::stoi(time.substr(3, 2)) > 59 || std::stoi(time.substr(6, 2)) > 59)
    return {};
  return text;
}

// A list or form method's result: a failure map, or true.
json::value Call(const element& e, const char* method, const std::vector<json::value>& args) {
  json::value r;
  if (e) e.xcall(method, args, &r);
  return r;
}

bool IsUnsetDateTime(const std::wstring& text) {
  const std::wstring t = Trim(text);
  return t.empty() || t.rfind(kUnset, 0) == 0;
}

}  // namespace parcel_list

using namespace parcel_list;

bool MakeParcelFilter(const ParcelFilter& f, db::SqlFilter& out, std::wstring& refusal) {
  out = db::SqlFilter();
  const bool hasBegin = !IsUnsetDateTime(f.begin), hasEnd = !IsUnsetDateTime(f.end);
  const std::wstring begin = hasBegin ? DateTimeOf(f.begin) : L"", end = hasEnd ? DateTimeOf(f.end) : L"";
  if ((hasBegin && begin.empty()) || (hasEnd && end.empty())) {
    refusal = L"收货时间不是有效的日期时间!";
    return false;
  }
  const db::SqlValue b(qv::WideToUtf8(begin)), e(qv::WideToUtf8(end));
  if (hasBegin && hasEnd)
    out.Add(" AND sp.CreateTime BETWEEN :CreateBegin AND :CreateEnd", {{"CreateBegin", b}, {"CreateEnd", e}});
  else if (hasBegin)
    out.Add(" AND sp.CreateTime>:CreateBegin", {{"CreateBegin", b}});
  else if (hasEnd)
    out.Add(" AND sp.CreateTime<:CreateEnd", {{"CreateEnd", e}});
  if (f.stockinState >= 0) out.Add(" AND ss.Status=:StockinStatus", {{"StockinStatus", db::SqlValue(f.stockinState)}});
  return true;
}

db::SqlFilter MakeSummaryFilter(int queryType, int searchKind, const std::wstring& typed) {
  db::SqlFilter f;
  if (queryType == 0) f.Add(" AND ss.Status <>1 ");
  if (queryType == 1) f.Add(" AND ss.Status =1 ");
  const std::wstring text = Trim(typed);
  if (text.empty()) return f;
  const std::string t = qv::WideToUtf8(text), wrapped = "%" + t + "%";
  switch (searchKind) {
    case 1: f.Add(" AND g.GoodsName LIKE :SummaryText", {{"SummaryText", db::SqlValue(wrapped)}}); break;
    case 2: f.Add(" AND gs.BarCode = :SummaryText", {{"SummaryText", db::SqlValue(t)}}); break;
    case 3: f.Add(" AND g.GoodsNO LIKE :SummaryText", {{"SummaryText", db::SqlValue(wrapped)}}); break;
    case 4: f.Add(" AND gs.SpecBarCode LIKE :SummaryText", {{"SummaryText", db::SqlValue(wrapped)}}); break;
    default: break;
  }
  return f;
}

}  // namespace backgoods_detail

using namespace backgoods_detail::parcel_list;
using backgoods_detail::MakeParcelFilter;
using backgoods_detail::MakeSummaryFilter;
using backgoods_detail::ParcelFilter;

const WindowClassRegistration& CBackGoodsDetailWindow::Registration() {
  static const WindowClassRegistration r{"BackGoodsDetailWindow", "CBackGoodsDetailWindow",
                                         L"sales_service/sellback/backgoods_detail.html", L"预退货查看", 1000, 600,
                                         0x120C0000, 0x520C0000, 0};
  return r;
}

CBackGoodsDetailWindow::~CBackGoodsDetailWindow() { list_ = element(); }

void CBackGoodsDetailWindow::OnCreate(void* param) {
  pick_ = static_cast<int*>(param);
  list_ = FindCtrl(this, "#tb_list");
  OnResetFilter();
  try {
    if (list_) list_.xcall("page_bind", {json::value("sellback_backgoods_all")});
    if (element goods = FindCtrl(this, "#tb_goodslist"))
      goods.xcall("attach", {json::value("sellback_backgoods_goodsdetail")});
  } catch (const std::exception&) {
    sellback_list::Tell(hwnd(), kParcelListError);
  }
}

bool CBackGoodsDetailWindow::HandleEvent(const element& he, unsigned group, void* prm) {
  using namespace htmlayout;
  using W = CBackGoodsDetailWindow;
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_search", BUTTON_CLICK, &W::OnSearch),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_sort", BUTTON_CLICK, &W::OnFilter),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_reset", BUTTON_CLICK, &W::OnResetFilter),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_all_trades, #btn_search_cancel", BUTTON_CLICK, &W::OnShowAll),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#mnu_del_prestockin", MENU_ITEM_CLICK, &W::OnDelete),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#mnu_stockin_detail", MENU_ITEM_CLICK, &W::OnOpenStockin),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#menu_addremark", MENU_ITEM_CLICK, &W::OnAppendRemark),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#add_flag", BUTTON_CLICK, &W::OnNewFlag),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#sel_flag", SELECT_SELECTION_CHANGED, &W::OnFlagChosen),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_query_order_stock", BUTTON_CLICK, &W::OnSummary),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_export_detail", BUTTON_CLICK, &W::OnExport),
      {},
  };
  if (DispatchEventMap(this, map, he, group, prm)) return true;
  if (group == HANDLE_BEHAVIOR_EVENT && prm) {
    const auto* p = static_cast<const BEHAVIOR_EVENT_PARAMS*>(prm);
    // The row the event names, not the first ticked one: a Ctrl+click ticks several.
    if (list_ && p->heTarget == list_) {
      element row = p->he && p->he.tag() == L"tr" ? p->he : CurrentRow();
      if (p->cmd == TABLE_ROW_CLICK && row) OnRowClick(row);
      if (p->cmd == TABLE_ROW_DBL_CLICK) return OnPick(row), true;
    }
  }
  return CBaseWindow::HandleEvent(he, group, prm);
}

element CBackGoodsDetailWindow::CurrentRow() const {
  return list_ ? list_.find_first(L":root > tr:checked") : element();
}

void CBackGoodsDetailWindow::OnSearch() {
  const std::wstring typed = GetCtrlText(this, "#search_text", L"");
  if (Trim(typed).empty()) return sellback_list::Tell(hwnd(), L"请输入要查询的关键字!");
  static const char* const kKeys[] = {nullptr, "sellback_backgoods_search_postid",
                                      "sellback_backgoods_search_goodsname", "sellback_backgoods_search_goodsno",
                                      "sellback_backgoods_search_remark"};
  const int kind = GetCtrlInt(this, "#search_style", 0);
  if (kind < 1 || kind > 4 || !list_) return;
  // The pattern travels bound; blanks between words become "%".
  const json::value r = Call(list_, "page_bind", {json::value(kKeys[kind]), json::value(MakeLikePattern(typed))});
  if (r.is_map()) sellback_list::Tell(hwnd(), kParcelListError);
}

void CBackGoodsDetailWindow::OnFilter() {
  ParcelFilter f;
  const auto cell = [&](const char* date, const char* time) {
    const std::wstring d = Trim(GetCtrlText(this, date, L""));
    return d.empty() ? std::wstring() : d + L" " + Trim(GetCtrlText(this, time, L""));
  };
  f.begin = cell("#createtime_start_date", "#createtime_start_time");
  f.end = cell("#createtime_over_date", "#createtime_over_time");
  f.stockinState = GetCtrlInt(this, "#bstockinex", -1);
  db::SqlFilter filter;
  std::wstring refusal;
  if (!MakeParcelFilter(f, filter, refusal)) return sellback_list::Tell(hwnd(), refusal);
  if (!list_) return;
  const json::value r = Call(list_, "page_bind", {json::value("sellback_backgoods_search_createtime"), filter.ToValue()});
  if (r.is_map()) sellback_list::Tell(hwnd(), L"筛选失败！");
}

void CBackGoodsDetailWindow::OnResetFilter() {
  const std::wstring today = GetDateText(0);
  for (const char* date : {"#createtime_start_date", "#createtime_over_date"})
    if (element e = FindCtrl(this, date)) e.set_value(json::value(today));
  if (element e = FindCtrl(this, "#createtime_start_time")) e.set_value(json::value(L"00:00:00"));
  if (element e = FindCtrl(this, "#createtime_over_time")) e.set_value(json::value(L"23:59:59"));
  if (element e = FindCtrl(this, "#bstockinex")) e.set_value(json::value(-1));
}

void CBackGoodsDetailWindow::OnShowAll() {
  if (!list_) return;
  if (Call(list_, "page_bind", {json::value("sellback_backgoods_all")}).is_map()) sellback_list::Tell(hwnd(), kParcelListError);
}

void CBackGoodsDetailWindow::OnRowClick(const element& row) {
  const int id = row ? row.get_attribute_int(L"rec_id", 0) : 0;
  if (id < 1) return;
  if (element goods = FindCtrl(this, "#tb_goodslist"))
    if (Call(goods, "bind", {json::value("sellback_backgoods_goodsdetail"), json::value(id)}).is_map())
      sellback_list::Tell(hwnd(), kParcelListError);
  if (element flag = FindCtrl(this, "#sel_flag")) flag.set_value(json::value(row.get_attribute_int(L"data-FlagID", 0)));
}

void CBackGoodsDetailWindow::OnPick(const element& row) {
  if (!pick_) return;
  const int id = row ? row.get_attribute_int(L"rec_id", 0) : 0;
  if (id < 1) return sellback_list::Tell(hwnd(), L"无效的预收货单号!");
  *pick_ = id;
  CloseWithResult(this, 1);
}

void CBackGoodsDetailWindow::OnDelete() {
  const element row = CurrentRow();
  const int id = row ? row.get_attribute_int(L"rec_id", 0) : 0;
  if (id < 1) return;
  if (!sellback_list::Ask(hwnd(), L"删除该退货预入库单将取消或冲销对应的入库单,确定删除?")) return;
  constexpr wchar_t kRemark[] = L"退货入库审核-驳回入库";
  std::wstring refusal;
  const db::GuardedResult g = db::GuardedChange(
      "parcel delete",
      [&] {
        refusal.clear();
        CTransactionGuard guard(CreateDbConnection());
        // Read in the transaction and locked: a stock-in checked meanwhile is written
        // off, never cancelled.
        bool found = false;
        int stockinId = 0, status = -1;
        ForEachServerRow(
            "SELECT sp.StockinID, ss.Status FROM g_sellback_preback sp LEFT JOIN g_stock_stockin ss USING(StockinID) "
            "WHERE RegisteID=:ID FOR UPDATE",
            [&](const soci::row& r) {
              found = true;
              stockinId = static_cast<int>(db::CellInt(r, 0));
              status = static_cast<int>(db::CellInt(r, 1, -1));
              return false;
            },
            {id});
        if (!found) {
          refusal = L"无效的关联入库单!";
          return;
        }
        if (status == 0) {
          const StockOpResult r = StockUtils::CancelStockin(stockinId, kRemark);
          if (ValueToInt(r.get_item("code"), -1) != 0) {
            refusal = L"删除失败:" + ValueToText(r.get_item("msg"), L"", false);
            return;
          }
        } else if (status == 1) {
          ExecuteSql("CALL SP_STOCKIN_WRITEOFF(@ResultCode, @ErrorMsg, :OperatorID, :StockinID, :Remark)",
                     {BasicTools::GetCurrentUserId(), stockinId, std::wstring(kRemark)});
          int code = -1;
          std::wstring msg;
          ForEachServerRow("SELECT @ResultCode, @ErrorMsg", [&](const soci::row& r) {
            code = static_cast<int>(db::CellInt(r, 0, -1));
            msg = qv::Utf8ToWide(db::CellText(r, 1));
            return false;
          });
          if (code != 0) {
            refusal = L"删除失败:" + msg;
            return;
          }
        }
        ExecuteSql("DELETE FROM g_sellback_preback WHERE RegisteID=:ID", {id});
        ExecuteSql("DELETE FROM g_sellback_prebackgoodslist WHERE RegisteID=:ID", {id});
        guard.Commit();
      },
      // Deleted, the parcel's row is gone (its stock-in went with it).
      [&] { return !change_outcome::HasRow("SELECT 1 FROM g_sellback_preback WHERE RegisteID=:ID", {id}); });
  if (!refusal.empty() && !g.readBack) return sellback_list::Tell(hwnd(), refusal);
  switch (change_outcome::Tell(hwnd(), g,
                               {L"删除成功!", L"网络中断，退货预入库单未删除，已重新连接，请重试", kParcelListError})) {
    case change_outcome::Told::kDone:
      if (!g.readBack) sellback_list::Tell(hwnd(), L"删除成功!");
      break;
    case change_outcome::Told::kNotDone:
      return;
    case change_outcome::Told::kUnknown:
      break;
  }
  if (list_) list_.xcall("refresh", {});
}

void CBackGoodsDetailWindow::OnOpenStockin() {
  const element row = CurrentRow();
  if (!row || row.get_attribute_int(L"rec_id", 0) < 1) return;
  const int stockinId = row.get_attribute_int(L"data-StockinID", 0);
  if (stockinId < 1) return sellback_list::Tell(hwnd(), L"无效的入库单!");
  BasicTools::OpenDocumentByType(4, hwnd(), stockinId);
}

void CBackGoodsDetailWindow::OnAppendRemark() {
  const element row = CurrentRow();
  if (!row) return sellback_list::Tell(hwnd(), L"请选择要追加备注的退货预入库单!");
  const int id = row.get_attribute_int(L"rec_id", 0);
  if (id < 1) return;
  std::wstring text;
  if (!PromptText(text, L"请输入备注内容:", hwnd(), L"追加备注", L"", kPromptLine, nullptr)) return;
  const std::wstring remark = row.get_attribute(L"data-Remark", L"") + L" 追加备注:" + text + L";";
  // The column would cut the text short or refuse it: say how much it holds.
  if (remark.size() > kRemarkColumn)
    return sellback_list::Tell(hwnd(), L"备注过长，追加后不能超过" + std::to_wstring(kRemarkColumn) + L"个字符!");
  const db::GuardedResult g = db::GuardedChange(
      "parcel remark",
      [&] {
        CTransactionGuard guard(CreateDbConnection());
        ExecuteSql("UPDATE g_sellback_preback SET Remark=:Remark WHERE RegisteID=:RegisteID", {remark, id});
        guard.Commit();
      },
      [&] {
        return change_outcome::HasRow("SELECT 1 FROM g_sellback_preback WHERE Remark=:Remark AND RegisteID=:RegisteID",
                                      {remark, id});
      });
  if (g.outcome == db::GuardedOutcome::kFailed && !g.readBack) {
    if (!g.reconnectFailed) sellback_list::Tell(hwnd(), g.message.empty() ? kParcelListError : qv::Utf8ToWide(g.message));
    return;
  }
  if (change_outcome::Tell(hwnd(), g, {L"备注已追加", L"网络中断，备注未追加，已重新连接，请重试", L""}) ==
      change_outcome::Told::kNotDone)
    return;
  if (list_) list_.xcall("refresh", {});
}

void CBackGoodsDetailWindow::OnNewFlag() {
  int type = kParcelListFlagType;
  if (RunWindowModalByName("FlagWindow", hwnd(), &type, nullptr) != 1) return;
  if (element flag = FindCtrl(this, "#sel_flag")) flag.xcall("refresh", {});
}

void CBackGoodsDetailWindow::OnFlagChosen() {
  const std::vector<element> rows = sellback_list::CheckedRows(list_, true);
  if (rows.empty()) return sellback_list::Tell(hwnd(), L"请选择要标记的记录");
  const int flagId = GetCtrlInt(this, "#sel_flag", 0);
  std::wstring colour = L"#ffffff", name = L"无";
  try {
    if (flagId != 0) {
      const RecordFlag flag = BasicTools::GetRecordFlag(flagId);
      colour = flag.BgColor;
      name = flag.FlagName;
    }
  } catch (const std::exception&) {
    return sellback_list::Tell(hwnd(), kParcelListError);
  }
  for (const element& row : rows) {
    const int id = row.get_attribute_int(L"rec_id", 0);
    const db::GuardedResult g = db::GuardedChange(
        "parcel flag",
        [&] {
          CTransactionGuard guard(CreateDbConnection());
          ExecuteSql("sellback__update_aflag", {flagId, id});
          guard.Commit();
        },
        [&] {
          return change_outcome::HasRow("SELECT 1 FROM g_sellback_preback WHERE FlagID=:FlagID AND RegisteID=:ID",
                                        {flagId, id});
        });
    const change_outcome::Told told = change_outcome::Tell(
        hwnd(), g, {L"标记已设置", L"网络中断，标记未设置，已重新连接，请重试", kParcelListError});
    if (told == change_outcome::Told::kUnknown && list_) list_.xcall("refresh", {});
    if (told != change_outcome::Told::kDone) return;
    row.set_style_attribute(L"background-color", colour.c_str());
    row.set_attribute(L"title", name);
    row.set_attribute(L"data-FlagID", std::to_wstring(flagId));
  }
}

void CBackGoodsDetailWindow::OnSummary() {
  try {
    const db::SqlFilter f = MakeSummaryFilter(GetCtrlInt(this, "#query_type", -1),
                                              GetCtrlInt(this, "#search_order_stock", 0),
                                              GetCtrlText(this, "#search_item_order_stock", L""));
    MoneyUtils::OpenCommonDetailWindow(L"退货预入库货品汇总", {}, hwnd(), "sellback_backgoods_query_order_stock",
                                       f.ToValue());
  } catch (const std::exception&) {
    sellback_list::Tell(hwnd(), L"退货预入库货品汇总失败");
  }
}

void CBackGoodsDetailWindow::OnExport() {
  const element goods = FindCtrl(this, "#tb_goodslist");
  if (!goods) return;
  try {
    ListExport::ExportListData(goods, hwnd(), {}, [](const std::wstring& field, const std::wstring& value) {
      if (field != L"bMultiSpec" && field != L"bFit") return value;
      return value == L"0" ? std::wstring(L"否") : value == L"1" ? std::wstring(L"是") : value;
    });
  } catch (const std::exception&) {
    sellback_list::Tell(hwnd(), kParcelListError);
  }
}

QV_REGISTER_WINDOW(CBackGoodsDetailWindow);

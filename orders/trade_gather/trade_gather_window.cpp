/*
 * Shows the goods of orders in one status in three lists, one per tab, and binds a list only while
 * its tab is the active one. A filter action runs along one path: ReadChoices copies the panel
 * into a Choices, BuildFilter turns that into a filter with bound values, and BindActive hands it
 * to the active list with the statement name for the tab and status. status_ is fixed in OnCreate,
 * while tab_ follows the tab strip. OnCreate must resolve lists_ before the first ApplyFilter,
 * because a list that was not found makes the bind fail. A refused time range travels as
 * OrderFilterStop and is told in its own words.
 */
#include "orders/trade_gather/trade_gather_window.h"

#include <exception>
#include <string>

#include "app/common/dialogs.h"
#include "app/elements/class_tree.h"
#include "app/elements/element_helpers.h"
#include "db/sql/row_cells.h"
#include "db/sql/statement_helpers.h"
#include "widgets/fields/order_filter_text.h"
#include "platform/base/textconv.h"
#include "platform/base/textfuncs.h"
#include "platform/htmlayout/events.h"
#include "services/list_export/list_export.h"

using htmlayout::dom::element;

namespace {

constexpr const wchar_t* kGatherCaption = L"雀洛管理系统";
constexpr const char* kListIds[3] = {"#tradegoods_gather", "#enough_goods_gather", "#lack_goods_gather"};

// A list method answers a map {code, error} when its statement failed.
bool GatherListCallOk(const json::value& ret) { return ret.is_bool() ? ret.get(false) : !ret.is_map(); }

// Both bounds of a range as "YYYY-MM-DD HH:MM:SS", or nothing when a date is empty;
// an empty time is midnight.
bool GatherRange(const std::wstring& bd, const std::wstring& bt, const std::wstring& ed, const std::wstring& et,
                 std::string& begin, std::string& end) {
  // The dates alone decide whether there is a range: a time typed without its date is ignored, and
  // one missing date drops both bounds.
  if (Trim(bd).empty() || Trim(ed).empty()) return false;
  const auto bound = [](const std::wstring& d, const std::wstring& t) {
    return OrderFilterTime(Trim(t).empty() ? Trim(d) : Trim(d) + L" " + Trim(t));
  };
  begin = bound(bd, bt);
  end = bound(ed, et);
  // Both bounds have the same fixed-width form, so comparing the texts compares the times:
  // "2024-05-01 23:59:59" sorts before "2024-05-02 00:00:00". Equal bounds pass.
  if (end < begin) throw OrderFilterStop{L"开始时间不能大于结束时间！"};
  return true;
}

}  // namespace

const WindowClassRegistration& CTradeGatherWindow::Registration() {
  static const WindowClassRegistration r{"TradeGatherWindow", "CTradeGatherWindow",
                                         L"trade/trade_check/trade_gather.html", L"待审核订单货品汇总", 1050, 700,
                                         0x92C80000, 0x92C80000, 0};
  return r;
}

CTradeGatherWindow::~CTradeGatherWindow() {
  for (element& list : lists_) list = element();
}

db::SqlFilter CTradeGatherWindow::BuildFilter(int status, const Choices& c) {
  // Ranges are checked before anything is built, so a refusal binds nothing.
  std::string tradeBegin, tradeEnd, payBegin, payEnd;
  const bool tradeRange =
      GatherRange(c.tradeBeginDate, c.tradeBeginTime, c.tradeEndDate, c.tradeEndTime, tradeBegin, tradeEnd);
  const bool payRange = GatherRange(c.payBeginDate, c.payBeginTime, c.payEndDate, c.payEndTime, payBegin, payEnd);

  OrderFilterWhere w;
  // The status is the one condition added on every path. Default Choices add nothing after it,
  // which OnShowAll relies on.
  w.Bind(" AND tt.TradeStatus=? ", status);
  // A count below 1 switches this condition off whatever the kind is, and kind -1 switches it off
  // whatever the count is. Kind 1 with count 3 gives GoodsTypeCount>3.
  if (c.goodsCount >= 1) {
    static const char* const kKinds[] = {" AND tt.GoodsTypeCount=?", " AND tt.GoodsTypeCount>?",
                                         " AND tt.GoodsTypeCount<?"};
    if (c.goodsKind >= 0 && c.goodsKind <= 2) w.Bind(kKinds[c.goodsKind], c.goodsCount);
  }
  if (c.brand >= 1) w.Bind(" AND g.BrandID=?", c.brand);
  if (c.goodsClass >= 1) w.Bind(" AND g.ClassID=?", c.goodsClass);
  // Only the text of the temporary filter is carried over, so the ids must stand in that text
  // themselves. They are ints, never text as typed.
  if (!c.flags.empty()) w.Code(db::SqlFilter().AddIdList("tt.TradeFlagID", c.flags).text());
  // -1 stands for no choice, because 0 is a value to match.
  if (c.freezed != -1) w.Bind(" AND tt.bFreezed=?", c.freezed);
  if (tradeRange) {
    // Each Bind carries one value, so BETWEEN is split over two calls that must stay next to each
    // other and in this order. Both ends belong to the range.
    w.Bind(" AND tt.TradeTime BETWEEN ?", tradeBegin);
    w.Bind(" AND ? ", tradeEnd);
  }
  if (payRange) {
    w.Bind(" AND tt.PayTime BETWEEN ?", payBegin);
    w.Bind(" AND ? ", payEnd);
  }
  if (c.printedWaybill >= 0) w.Bind(" AND tt.bPrintExpress=?", c.printedWaybill);
  if (c.printedNote >= 0) w.Bind(" AND tt.bPrintSndBill=?", c.printedNote);
  if (!c.warehouses.empty()) w.Code(db::SqlFilter().AddIdList("tt.WarehouseID", c.warehouses).text());
  if (!c.shops.empty()) w.Code(db::SqlFilter().AddIdList("tt.ShopID", c.shops).text());
  if (!c.logistics.empty()) w.Code(db::SqlFilter().AddIdList("tt.LogisticID", c.logistics).text());
  return w.filter();
}

// Status 5 has its own statements for tabs 1 and 2, while tab 0 uses one statement for every
// status. Tab 2 gives trade_gather_print__lack_goods_sort for status 5 and
// trade_gather__lack_goods_sort for status 2.
const char* CTradeGatherWindow::TabStatement(int tab, int status) {
  const bool print = status == 5;
  switch (tab) {
    case 1:
      return print ? "trade_gather_print__enough_goods_sort" : "trade_gather__enough_goods_sort";
    case 2:
      return print ? "trade_gather_print__lack_goods_sort" : "trade_gather__lack_goods_sort";
    default:
      return "trade_gather__goods_gather_sort";
  }
}

void CTradeGatherWindow::OnCreate(void* param) {
  // The status is copied out here, so the caller's int is not needed after this call.
  status_ = param ? *static_cast<const int*>(param) : 2;
  try {
    for (int i = 0; i < 3; ++i) lists_[i] = FindCtrl(this, kListIds[i]);
    // A plain bind would list brands and classes flat and show their father's id.
    FillClassTrees(element(root()));
    // The default pay range is written before ApplyFilter reads the panel, so it already narrows
    // the first bind.
    SetCtrlText(this, "#begin_pay_date", GetDateText(-1));
    SetCtrlText(this, "#begin_pay_time", L"00:00:00");
    SetCtrlText(this, "#end_pay_date", GetTodayText());
    SetCtrlText(this, "#end_pay_time", L"23:59:59");
    switch (status_) {
      case 1:
        SetTitle(L"预订单货品汇总");
        break;
      case 2:
        SetTitle(L"待审核货品汇总");
        break;
      case 5:
        SetTitle(L"单据打印货品汇总");
        break;
      default:
        break;
    }
    tab_ = 0;
    ApplyFilter();
  } catch (const std::exception&) {
    ShowMessage(false, L"货品信息加载失败！", hwnd());
  }
  ShowInvalidGoodsAlert();
}

// Only statuses 1 and 2 have a text, so for another status the query is not run. The count covers
// goods lines with GoodsID 0 in orders of every status above 0, not just the status on show.
void CTradeGatherWindow::ShowInvalidGoodsAlert() {
  const wchar_t* text = status_ == 2   ? L"包含无效货品，请在【订单审核】界面及时处理"
                        : status_ == 1 ? L"包含无效货品，请转入审核后在【订单审核】界面及时处理"
                                       : nullptr;
  if (!text) return;
  try {
    int count = 0;
    ForEachServerRow(
        "SELECT COUNT(*) FROM g_trade_goodslist tg, g_trade_tradelist t WHERE tg.TradeID=t.TradeID AND tg.GoodsID=0 "
        "AND t.TradeStatus>0",
        [&](const soci::row& r) {
          count = static_cast<int>(db::CellInt(r, 0));
          return false;
        });
    if (count >= 1) SetCtrlText(this, "#invalidgoods_alert", text);
  } catch (const std::exception&) {
    // The line is a hint only.
  }
}

bool CTradeGatherWindow::HandleEvent(const element& he, unsigned group, void* prm) {
  using namespace htmlayout;
  using W = CTradeGatherWindow;
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_export", BUTTON_CLICK, &W::OnExport),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_sort", BUTTON_CLICK, &W::OnSort),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_search_cancel", BUTTON_CLICK, &W::OnShowAll),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_refresh", BUTTON_CLICK, &W::OnRefresh),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, ".tabs", ACTIVATE_CHILD, &W::OnTabActivated),
      {},
  };
  // The base class sees an event only when no entry of the map has handled it.
  return DispatchEventMap(this, map, he, group, prm) || CBaseWindow::HandleEvent(he, group, prm);
}

// The const_cast is there for the control helpers, which are given a non-const window; this method
// only reads. The numeric fallbacks equal the defaults of Choices, so a control that yields its
// fallback adds no condition.
CTradeGatherWindow::Choices CTradeGatherWindow::ReadChoices() const {
  auto* self = const_cast<CTradeGatherWindow*>(this);
  const auto raw = [self](const char* sel) { return OrderFilterControlText(FindCtrl(self, sel)); };
  const auto ids = [self](const char* sel) { return OrderFilterIds(GetCtrlValue(self, sel)); };
  Choices c;
  c.goodsKind = GetCtrlInt(self, "#trade_goods_type", -1);
  c.goodsCount = GetCtrlInt(self, "#goods_type_count", 0);
  c.brand = GetCtrlInt(self, "#sd_goods_brand", 0);
  c.goodsClass = GetCtrlInt(self, "#sd_goods_class", 0);
  c.flags = ids("#flag_content");
  c.freezed = GetCtrlInt(self, "#sd_goods_freezed", -1);
  c.printedWaybill = GetCtrlInt(self, "#sel_bprint_logistic", -1);
  c.printedNote = GetCtrlInt(self, "#sel_bprint_sendbill", -1);
  c.warehouses = ids("#sel_warehouselist");
  c.shops = ids("#sel_shoplist");
  c.logistics = ids("#sel_logistic");
  c.tradeBeginDate = raw("#begin_date");
  c.tradeBeginTime = raw("#begin_time");
  c.tradeEndDate = raw("#end_date");
  c.tradeEndTime = raw("#end_time");
  c.payBeginDate = raw("#begin_pay_date");
  c.payBeginTime = raw("#begin_pay_time");
  c.payEndDate = raw("#end_pay_date");
  c.payEndTime = raw("#end_pay_time");
  return c;
}

// An index outside 0 to 2 falls back to the first list, just as TabStatement falls back to the
// statement of tab 0, so list and statement stay a pair.
element CTradeGatherWindow::ActiveList() const { return lists_[tab_ >= 0 && tab_ <= 2 ? tab_ : 0]; }

bool CTradeGatherWindow::BindActive(const db::SqlFilter& filter) {
  element list = ActiveList();
  if (!list) return false;
  json::value ret;
  // The list runs the statement itself through its page_bind method. Success needs both a handled
  // call and an answer that is no error; exceptions pass on to the caller.
  const bool called = list.xcall("page_bind", {json::value(TabStatement(tab_, status_)), filter.ToValue()}, &ret);
  return called && GatherListCallOk(ret);
}

void CTradeGatherWindow::ApplyFilter() {
  db::SqlFilter filter;
  try {
    filter = BuildFilter(status_, ReadChoices());
  } catch (const OrderFilterStop& stop) {
    // Nothing has been bound yet, so after a refused range the list keeps the rows it had.
    ShowMessage(false, stop.text, hwnd());
    return;
  }
  bool ok = false;
  try {
    ok = BindActive(filter);
  } catch (const std::exception&) {
  }
  if (!ok) ShowMessage(false, L"筛选失败！", hwnd());
}

// Binds with default Choices, leaving only the status condition; the panel is neither read nor
// reset. Without dates BuildFilter has no range to refuse, so OrderFilterStop needs no handler
// here.
void CTradeGatherWindow::OnShowAll() {
  bool ok = false;
  try {
    ok = BindActive(BuildFilter(status_, Choices{}));
  } catch (const std::exception&) {
  }
  if (!ok) ShowMessage(false, L"操作失败", hwnd());
}

// The panel is not read here, so choices changed since the last bind take effect only through
// ApplyFilter.
void CTradeGatherWindow::OnRefresh() {
  element list = ActiveList();
  json::value ret;
  bool ok = false;
  try {
    ok = list && list.xcall("refresh", {}, &ret) && GatherListCallOk(ret);
  } catch (const std::exception&) {
  }
  if (!ok) ShowMessage(false, L"刷新失败！", hwnd());
}

bool CTradeGatherWindow::OnTabActivated(const element&, void* params) {
  auto* p = static_cast<htmlayout::BEHAVIOR_EVENT_PARAMS*>(params);
  const element tab = p ? p->he : element();
  // Only a tab header of the strip counts. An event without parameters or from another element is
  // answered with false and stays unhandled.
  if (!tab || !tab.test(L".tabs > .strip > div[panel]")) return false;
  static const wchar_t* const kPanels[] = {L"tradegoods_gather", L"enough_goods_gather", L"lack_goods_gather"};
  const std::wstring panel = tab.get_attribute(L"panel", L"");
  for (int i = 0; i < 3; ++i) {
    if (!SameTextIgnoringCase(panel, kPanels[i])) continue;
    // tab_ must change before ApplyFilter, which picks list and statement by it. Binding again on
    // each switch is needed because the choices may have changed while this tab was hidden.
    tab_ = i;
    ApplyFilter();
    return true;
  }
  return false;
}

void CTradeGatherWindow::OnExport() {
  element list = ActiveList();
  if (!list) return;
  try {
    bool invalid = false;
    for (const element& row : list.select_all(L"tr:not(.header)")) {
      const std::wstring spec = row.get_attribute(L"data-SpecID", L"");
      // A missing SpecID and one below 1 both mean invalid goods; text that is no number parses as
      // 0 and so counts too. One such row is enough to ask, and after a yes the whole list is
      // exported, invalid rows included.
      if (spec.empty() || std::wcstol(spec.c_str(), nullptr, 10) < 1) invalid = true;
    }
    if (invalid && !AskYesNo(kGatherCaption, hwnd(), L"包含【无效货品】，确认导出吗？")) return;
    ListExport::ExportListData(list, hwnd(), {}, nullptr);
  } catch (const std::exception&) {
    ShowMessage(false, L"导出失败！", hwnd());
  }
}

QV_REGISTER_WINDOW(CTradeGatherWindow);

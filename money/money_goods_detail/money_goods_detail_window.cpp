/*
 * Shows the goods lines of shop orders under a filter that the server applies. OnFilter copies the
 * controls into a form, Conditions checks it and writes it as JSON text, and RunFilter passes that
 * text to a stored procedure and then has the list bind its result. Opening the window, the filter
 * button and the show-all button all end in RunFilter. The other handlers pick a customer's
 * nickname, open an order and export the list with readable status texts.
 */
#include "money/money_goods_detail/money_goods_detail_window.h"

#include <soci/soci.h>

#include <exception>
#include <map>

#include "app/common/dialogs.h"
#include "app/elements/class_tree.h"
#include "app/elements/element_helpers.h"
#include "app/registry/window_registry.h"
#include "db/soci/db_error.h"
#include "db/sql/row_cells.h"
#include "db/sql/statement_helpers.h"
#include "db/sql/thread_session.h"
#include "goods/common/sku_filters.h"
#include "money/common/platform_account.h"
#include "widgets/fields/order_filter_text.h"
#include "platform/base/textconv.h"
#include "platform/base/textfuncs.h"
#include "platform/htmlayout/value.h"
#include "services/basic_tools/pickers.h"
#include "services/crm_utils/crm_openers.h"
#include "services/list_export/list_export.h"

using htmlayout::dom::element;

namespace {

// The whole filter travels as one bound value, so typed text never becomes part of the statement.
constexpr char kGoodsFilterCall[] = "CALL SP_API_TRADE_GOODS_FILTER(:SqlWhere)";
constexpr char kGoodsDetailKey[] = "money_alipay_apitrade_goodsdetail";
// Compared with the size of a wide string, which counts UTF-16 units on Windows: a character
// outside the basic plane counts as two.
constexpr std::size_t kTypedLimit = 1024;

// No ids give an empty array, not a null, so each list in the JSON has the same type.
json::value GoodsDetailIdArray(const std::vector<int>& ids) {
  json::value a = json::value::make_array();
  for (int id : ids) a.append(json::value(id));
  return a;
}

}  // namespace

const WindowClassRegistration& CMoneyGoodsDetailWindow::Registration() {
  static const WindowClassRegistration r{"MoneyGoodsDetailWindow",
                                         "CMoneyGoodsDetailWindow",
                                         L"money/money_alipay/money_goods_detail.html",
                                         L"到货货品分析",
                                         800,
                                         600,
                                         0x12000000,
                                         0x52000000,
                                         0};
  return r;
}

CMoneyGoodsDetailWindow::~CMoneyGoodsDetailWindow() = default;

// Returns the filter as JSON, or an empty string with the reason in refusal. Even an untouched
// form yields a full object, so an empty result can only mean a refusal, and OnFilter relies on
// that.
std::string CMoneyGoodsDetailWindow::Conditions(const FilterForm& f, std::wstring& refusal) {
  // Both moments must be readable even if no time kind is chosen, since they are checked before
  // timeType is looked at and are written into the JSON either way.
  const std::optional<std::string> begin =
      platform_account::FilterMoment(f.beginDate, f.beginTime, "00:00:00");
  const std::optional<std::string> end = platform_account::FilterMoment(f.endDate, f.endTime, "23:59:59");
  if (!begin || !end) {
    refusal = L"请准确输入起止时间段!";
    return {};
  }
  // The procedure reads each typed value into 1024 characters: a longer one is told
  // here, never by the server's error. Patterns count with their wildcards.
  const std::wstring title = Trim(f.ptTitle), name = Trim(f.goodsName);
  // A blank text stays empty and is not made into a pattern, so it reaches the procedure as
  // nothing typed.
  const std::wstring titlePattern = title.empty() ? std::wstring() : MakeLikePattern(title);
  const std::wstring namePattern = name.empty() ? std::wstring() : MakeLikePattern(name);
  // A text of 1024 passes and one of 1025 is refused. If the pattern adds a wildcard at each end,
  // a title of 1023 characters counts as 1025 and is refused too.
  for (const std::wstring& typed :
       {Trim(f.tradeNo), Trim(f.nickName), Trim(f.ptGoodsNo), Trim(f.goodsNo), titlePattern, namePattern})
    if (typed.size() > kTypedLimit) {
      refusal = L"筛选内容过长，最多1024个字";
      return {};
    }
  json::value q = json::value::make_map();
  // Only 1, 2, 4 and 5 are passed on. A value of 3 or -1 is sent as 0, while begin and end still
  // go along.
  const bool timed = f.timeType == 1 || f.timeType == 2 || f.timeType == 4 || f.timeType == 5;
  q.set_item("timeType", json::value(timed ? f.timeType : 0));
  q.set_item("begin", json::value(*begin));
  q.set_item("end", json::value(*end));
  // Trims in the same way as the length check above, so what is sent is exactly what was measured.
  auto text = [&](const char* name, const std::wstring& value) {
    q.set_item(name, json::value(Trim(value)));
  };
  text("tradeNo", f.tradeNo);
  text("nickName", f.nickName);
  text("ptGoodsNo", f.ptGoodsNo);
  text("goodsNo", f.goodsNo);
  q.set_item("ptTitle", json::value(titlePattern));
  q.set_item("goodsName", json::value(namePattern));
  q.set_item("shops", GoodsDetailIdArray(f.shops));
  q.set_item("flags", GoodsDetailIdArray(f.flags));
  q.set_item("classes", GoodsDetailIdArray(f.classes));
  q.set_item("brands", GoodsDetailIdArray(f.brands));
  // This and the next three choices are sent as they are, including the -1 that OnFilter puts in
  // when a control gives no number.
  q.set_item("confirm", json::value(f.confirm));
  q.set_item("marked", json::value(f.marked));
  q.set_item("curStatus", json::value(f.curStatus));
  q.set_item("refund", json::value(f.refund));
  return q.to_utf8(json::CVT_JSON_LITERAL);
}

// Turns the choice in a class or brand tree into the ids to filter by. No choice, or a missing
// tree, gives an empty list.
std::vector<int> CMoneyGoodsDetailWindow::TreeIds(const element& tree, int value) {
  if (value < 1 || !tree) return {};
  return goods_pick::TreeChoiceIds(tree, value);
}

// Called by the export for each value, with the column's field name. A column or value not in the
// table comes back unchanged, so a new status code shows as its number and is not lost.
std::wstring CMoneyGoodsDetailWindow::ExportValueText(const std::wstring& field, const std::wstring& value) {
  static const std::map<std::wstring, std::map<std::wstring, std::wstring>> kTexts = {
      {L"RefundStatus",
       {{L"0", L""}, {L"1", L"买家申请退款"}, {L"2", L"订单部分商品已退款"}, {L"3", L"订单已退款"}}},
      {L"GoodsType", {{L"0", L"普通货品"}, {L"1", L"组合装"}, {L"2", L"无效货品"}}},
      {L"PtSpecRefundStatus",
       {{L"0", L"正常"},
        {L"1", L"买家申请退款"},
        {L"2", L"退货中"},
        {L"3", L"退款成功或交易关闭"},
        {L"5", L"退款成功或交易关闭"},
        {L"4", L"卖家拒绝退款"}}},
      {L"CurStatus",
       {{L"0", L"待付款"},
        {L"1", L"已关闭"},
        {L"2", L"待递交"},
        {L"4", L"已递交"},
        {L"5", L"已发货"},
        {L"7", L"已完成"}}},
  };
  // CurStatus "5" becomes 已发货, "3" has no entry and stays "3", and RefundStatus "0" is exported as
  // an empty text. The value is trimmed for the lookup only; an unmatched one keeps its blanks.
  const auto column = kTexts.find(field);
  if (column == kTexts.end()) return value;
  const auto text = column->second.find(Trim(value));
  return text == column->second.end() ? value : text->second;
}

// The dates have to be in place before the closing OnFilter, which reads them from the controls
// and would refuse an unreadable period.
void CMoneyGoodsDetailWindow::OnCreate(void*) {
  list_ = FindCtrl(this, "#trade_sell_detail_list");
  SetCtrlText(this, "#date_begin", GetDateText(0));
  // The page's "now" is not resolved by every date control.
  SetCtrlText(this, "#date_end", GetTodayText());
  // A plain bind would list the classes flat and show their father's id as the text.
  try {
    // A failure here costs only the trees: the message is shown and the list is still filtered and
    // filled.
    FillClassTrees(element(root()));
  } catch (const std::exception& e) {
    ShowMessage(false, db::ErrorMessageW(e), hwnd());
  }
  OnFilter();
}

bool CMoneyGoodsDetailWindow::HandleEvent(const element& he, unsigned group, void* prm) {
  using namespace htmlayout;
  using W = CMoneyGoodsDetailWindow;
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_export", BUTTON_CLICK, &W::OnExport),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_filter", BUTTON_CLICK, &W::OnFilter),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_select_customer", BUTTON_CLICK, &W::OnSelectCustomer),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#trade_sell_detail_list", TABLE_ROW_DBL_CLICK, &W::OnRowDblClick),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_reset", BUTTON_CLICK, &W::OnReset),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_selectall", BUTTON_CLICK, &W::OnShowAll),
      {},
  };
  // Events outside the map go to the embedded window base, which this class extends, and not
  // directly to CBaseWindow.
  return DispatchEventMap(this, map, he, group, prm) || CEmbeddedWindow::HandleEvent(he, group, prm);
}

// Reads each control anew on every press, so the form object holds no state between two filters.
void CMoneyGoodsDetailWindow::OnFilter() {
  FilterForm f;
  f.tradeNo = GetCtrlText(this, "#edt_tradeno", L"");
  f.beginDate = OrderFilterControlText(FindCtrl(this, "#date_begin"));
  f.beginTime = OrderFilterControlText(FindCtrl(this, "#time_begin"));
  f.endDate = OrderFilterControlText(FindCtrl(this, "#date_end"));
  f.endTime = OrderFilterControlText(FindCtrl(this, "#time_end"));
  f.timeType = GetCtrlInt(this, "#time_type", 0);
  f.nickName = GetCtrlText(this, "#edt_customername", L"");
  f.ptGoodsNo = GetCtrlText(this, "#edt_ptgoodsno", L"");
  f.goodsNo = GetCtrlText(this, "#edt_goodsno", L"");
  f.shops = OrderFilterIds(GetCtrlValue(this, "#shopname"));
  f.flags = OrderFilterIds(GetCtrlValue(this, "#sel_goods_flag"));
  f.confirm = GetCtrlInt(this, "#sel_confirm_status", -1);
  f.marked = GetCtrlInt(this, "#sel_bmarked", -1);
  f.ptTitle = GetCtrlText(this, "#edt_ptgoods_title", L"");
  f.goodsName = GetCtrlText(this, "#edt_goodsname", L"");
  f.curStatus = GetCtrlInt(this, "#sel_trade_curstatus", -1);
  f.refund = GetCtrlInt(this, "#sel_pt_goods_refundstatus", -1);
  // A tree needs both its element and the chosen value: the value says what was picked, the
  // element is where the matching ids are looked up. The default 0 means no restriction.
  f.brands = TreeIds(FindCtrl(this, "#select_brand"), GetCtrlInt(this, "#select_brand", 0));
  f.classes = TreeIds(FindCtrl(this, "#select_class"), GetCtrlInt(this, "#select_class", 0));
  std::wstring refusal;
  const std::string conditions = Conditions(f, refusal);
  if (conditions.empty()) return ShowMessage(false, refusal, hwnd());
  RunFilter(conditions);
}

// Runs one filter from start to end. The button is disabled during the call, and both the normal
// and the failing path enable it again; a new early return would have to do the same.
void CMoneyGoodsDetailWindow::RunFilter(const std::string& conditions) {
  SetCtrlState(this, "#btn_filter", htmlayout::STATE_DISABLED, 0);
  try {
    // The procedure must finish before the list binds, because the list reads what the procedure
    // prepared. Bound the other way round it would show the previous filter's lines.
    ExecuteWithValues(*CreateDbConnection(), kGoodsFilterCall, {db::SqlValue(conditions)});
    if (list_) list_.xcall("page_bind", {json::value(kGoodsDetailKey)});
  } catch (const std::exception& e) {
    // Enabled before the message is shown, so the button is usable again whatever happens with the
    // dialog.
    SetCtrlState(this, "#btn_filter", 0, htmlayout::STATE_DISABLED);
    return ShowMessage(false, L"筛选发送异常:" + db::ErrorMessageW(e), hwnd());
  }
  SetCtrlState(this, "#btn_filter", 0, htmlayout::STATE_DISABLED);
}

void CMoneyGoodsDetailWindow::OnShowAll() {
  // Every goods line, through the same table the list reads.
  RunFilter("{}");
}

void CMoneyGoodsDetailWindow::OnReset() {
  const element panel = FindCtrl(this, "#left_panel");
  if (!panel) return;
  // The general reset comes first, since the dates, times and time kind set below would otherwise
  // be wiped by it.
  ResetOrderFilterPanel(panel);
  // The period starts from GetDateText(-30) here, while OnCreate starts it from GetDateText(0).
  // OnFilter is not called, so new values count from the next filter on.
  SetCtrlText(this, "#date_begin", GetDateText(-30));
  SetCtrlText(this, "#time_begin", L"00:00:00");
  SetCtrlText(this, "#date_end", GetNowText());
  SetCtrlText(this, "#time_end", L"23:59:59");
  // -1 is no time kind the list offers: back to the one it opens with.
  SetCtrlInt(this, "#time_type", 5);
}

// Puts the picked customer's nickname into the filter box, where OnFilter reads it like typed
// text. Cancelling the pick changes nothing.
void CMoneyGoodsDetailWindow::OnSelectCustomer() {
  int customerId = 0;
  if (!CrmUtils::PickCustomer(hwnd(), customerId)) return;
  try {
    std::wstring nick;
    ForEachServerRow("select NickName from g_customer_customerlist where CustomerID=:m_Customer",
                     [&](const soci::row& r) {
                       // One nickname is wanted, so the callback takes the first row and answers
                       // false. If no row is found nick stays empty and the box is emptied.
                       nick = qv::Utf8ToWide(db::CellText(r, 0));
                       return false;
                     },
                     {db::SqlValue(customerId)});
    SetCtrlText(this, "#edt_customername", nick);
  } catch (const std::exception&) {
    ShowMessage(false, L"网络错误，请重试", hwnd());
  }
}

bool CMoneyGoodsDetailWindow::OnRowDblClick(const element&, void* prm) {
  // The element is taken from the event only if there are parameters; otherwise row stays empty
  // and the hint below is shown.
  element row = prm ? element(static_cast<htmlayout::BEHAVIOR_EVENT_PARAMS*>(prm)->he) : element();
  if (row && !row.test(L"tr")) row = row.find_nearest_parent(L"tr");
  // The header is a tr as well but stands for no order, so it gets the same hint as a click
  // outside the rows.
  if (!row || row.test(L".header")) return ShowMessage(false, L"请选择需要查看的订单明细", hwnd()), true;
  BasicTools::OpenDocumentByType(15, hwnd(), WholeIntAttr(row, L"data-BillID"));
  return true;
}

void CMoneyGoodsDetailWindow::OnExport() {
  if (!list_) return;
  try {
    // The export goes through ExportValueText, so the file carries the status texts where the
    // list's data holds numbers. An error ends in a message and leaves the window as it was.
    ListExport::ExportListData(list_, hwnd(), {}, &CMoneyGoodsDetailWindow::ExportValueText);
  } catch (const std::exception& e) {
    ShowMessage(false, db::ErrorMessageW(e), hwnd());
  }
}

QV_REGISTER_WINDOW(CMoneyGoodsDetailWindow);

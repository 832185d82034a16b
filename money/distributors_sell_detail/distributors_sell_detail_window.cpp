/*
 * Filters and shows the sales lines of a distributor's shops, with totals under the same filter.
 * OnFilter is the main path: it insists on a shop, sets a session variable, gathers the page's
 * fields into one text, binds the list and then reads the totals, an order that matters because
 * the totals come from session variables. OnCreate settles whether the login is tied to a
 * distributor, and a positive distributorId_ then blocks later changes of the shop list. The
 * customer and goods buttons are toggles that pick when nothing is chosen and clear otherwise,
 * keeping a member, a page field and the button caption in step.
 */
#include "money/distributors_sell_detail/distributors_sell_detail_window.h"

#include <soci/soci.h>

#include <cstdlib>
#include <exception>
#include <optional>

#include "app/base/query_params.h"
#include "app/common/dialogs.h"
#include "app/elements/element_helpers.h"
#include "app/registry/window_registry.h"
#include "db/decimal.h"
#include "db/soci/db_error.h"
#include "db/sql/row_cells.h"
#include "db/sql/statement_helpers.h"
#include "money/common/login_distributor.h"
#include "widgets/fields/order_filter_text.h"
#include "orders/common/platform_order_list.h"
#include "orders/common/trade_menu_bodies.h"
#include "platform/base/textconv.h"
#include "platform/base/textfuncs.h"
#include "platform/htmlayout/events.h"
#include "services/basic_tools/sys_config.h"
#include "services/crm_utils/crm_openers.h"
#include "services/goods_utils/pickers.h"
#include "services/list_export/list_export.h"

using htmlayout::dom::element;

namespace distri_sell_detail {

namespace {

constexpr const char* kList = "distri_sell_detail_fiter";
constexpr const wchar_t* kNetworkError = L"网络错误，请重试";
// IFNULL turns a variable not yet set in this session into 0, and the CAST gives each figure a
// fixed decimal form whatever type the variable holds. The column order is the argument order of
// FormatTotals.
constexpr const char* kTotalsSql =
    "SELECT CAST(IFNULL(@distri_selldetail_totalcount, 0) AS DECIMAL(19,4)), "
    "CAST(IFNULL(@distri_selldetail_totalmoney, 0) AS DECIMAL(19,4)), "
    "CAST(IFNULL(@distri_selldetail_realcount, 0) AS DECIMAL(19,4)), "
    "CAST(IFNULL(@distri_selldetail_realmoney, 0) AS DECIMAL(19,4))";

}  // namespace

Totals FormatTotals(const std::string& count, const std::string& amount, const std::string& realCount,
                    const std::string& realAmount) {
  // Floor comes before the formatting, so that 12.7500 gives 12 whatever rounding ToString(0)
  // would apply by itself.
  const auto whole = [](const std::string& t) { return qv::Utf8ToWide(decimal(t).Floor().ToString(0)); };
  const auto money = [](const std::string& t) { return decimal(t).ToWString(4); };
  return {whole(count), money(amount), whole(realCount), money(realAmount)};
}

// Replaces a one-digit code by the label at its position. TradeFrom and TradeType count from 1 and
// ConfirmStatus from 0, so 3 in TradeFrom takes k[2], 现款销售, while 2 in ConfirmStatus takes k[2],
// 全部到账. The length and range tests keep the index inside the array; an empty text, 10 or an
// unknown code comes back unchanged. A new label needs its upper bound raised too.
std::wstring ExportCellText(const std::wstring& field, const std::wstring& value) {
  if (field == L"TradeFrom") {
    static const wchar_t* const k[] = {L"API抓单", L"手工新建", L"现款销售", L"Excel导入", L"售后建单"};
    if (value.size() == 1 && value[0] >= L'1' && value[0] <= L'5') return k[value[0] - L'1'];
  } else if (field == L"TradeType") {
    static const wchar_t* const k[] = {L"零售业务", L"批发业务", L"现款销售", L"售后换货"};
    if (value.size() == 1 && value[0] >= L'1' && value[0] <= L'4') return k[value[0] - L'1'];
  } else if (field == L"ConfirmStatus") {
    static const wchar_t* const k[] = {L"未到账", L"部分到账", L"全部到账"};
    if (value.size() == 1 && value[0] >= L'0' && value[0] <= L'2') return k[value[0] - L'0'];
  } else if (field == L"bInvoice") {
    if (value == L"0") return L"否";
    if (value == L"1") return L"是";
  }
  return value;
}

std::vector<std::wstring> RightsHiddenColumns(const element& body) {
  // Each attribute stands for a pair of columns, named as the list's fields.
  static const std::pair<const wchar_t*, std::vector<std::wstring>> kRights[] = {
      {L"distri_field_right_GoodsCost", {L"UnitGoodsCost", L"TotalGoodsCost"}},
      {L"distri_field_right_Profit", {L"TotalOneProfit", L"TotalProfit"}},
      {L"distri_field_right_AllTotal", {L"RcvTotal", L"AvgRcvTotal"}},
  };
  std::vector<std::wstring> out;
  if (!body) return out;
  // The presence of the attribute counts, not its value. A body with just
  // distri_field_right_Profit yields TotalOneProfit and TotalProfit.
  for (const auto& [attr, columns] : kRights)
    if (body.has_attribute(attr)) out.insert(out.end(), columns.begin(), columns.end());
  return out;
}

}  // namespace distri_sell_detail

const WindowClassRegistration& CDistributorsSellDetailWindow::Registration() {
  static const WindowClassRegistration r{"DistributorsSellDetail",
                                         "CDistributorsSellDetailWindow",
                                         L"money/distributor/distributors_sell_detail.html",
                                         L"分销销售明细账",
                                         900,
                                         600,
                                         0x12000000,
                                         0x52000000,
                                         0};
  return r;
}

CDistributorsSellDetailWindow::~CDistributorsSellDetailWindow() = default;

void CDistributorsSellDetailWindow::OnCreate(void*) {
  list_ = FindCtrl(this, "#trade_sell_detail_list");
  // The default period is the whole of today, from 00:00:00 to 23:59:59. OnResetFilter sets the
  // same four fields, so a change of the default belongs in both places.
  SetCtrlText(this, "#bussiness_date_begin", GetDateText(0));
  // The page's "today" is a word the date widget keeps as its text, not a date.
  SetCtrlText(this, "#bussiness_date_end", GetDateText(0));
  SetCtrlText(this, "#bussiness_time_begin", L" 00:00:00");
  SetCtrlText(this, "#bussiness_time_end", L" 23:59:59");
  try {
    zeroCostProfit_ = BasicTools::GetSysConfigInt("trade_stockout_bzerogoodscost_calcprofit") == 1;
    const int own = money::LoginDistributorId();
    // Any login without a distributor of its own is stored as -1, so a test for a value above 0 is
    // the test for a tied login.
    distributorId_ = own > 0 ? own : -1;
    if (distributorId_ > 0) {
      SetCtrlInt(this, "#sel_distri", distributorId_);
      if (const element d = FindCtrl(this, "#sel_distri")) d.set_state(htmlayout::STATE_DISABLED);
      // Called directly, because OnDistributorChanged returns at once for a tied login and would
      // leave the shop list unfilled.
      BindDistributorShops(distributorId_);
    }
    // Gives the list its key but no filter; the filter text is first sent by OnFilter.
    if (list_) list_.xcall("attach", {json::value(distri_sell_detail::kList)});
  } catch (const std::exception& e) {
    ShowMessage(false, db::ErrorMessageW(e), hwnd());
  }
}

bool CDistributorsSellDetailWindow::HandleEvent(const element& he, unsigned group, void* prm) {
  using namespace htmlayout;
  using W = CDistributorsSellDetailWindow;
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_export", BUTTON_CLICK, &W::OnExport),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_filter", BUTTON_CLICK, &W::OnFilter),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_select_customer", BUTTON_CLICK, &W::OnPickCustomer),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_select_goodsno", BUTTON_CLICK, &W::OnPickGoods),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#trade_sell_detail_list", TABLE_ROW_DBL_CLICK, &W::OnOpenOrder),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_reset", BUTTON_CLICK, &W::OnResetFilter),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#mnu_see_tel", MENU_ITEM_CLICK, &W::OnShowPhone),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#sel_distri", SELECT_SELECTION_CHANGED, &W::OnDistributorChanged),
      {},
  };
  return DispatchEventMap(this, map, he, group, prm) || CEmbeddedWindow::HandleEvent(he, group, prm);
}

// Refills the shop selector for one distributor. The caption is emptied as well, since it would go
// on showing shops picked under the previous distributor.
void CDistributorsSellDetailWindow::BindDistributorShops(int distributorId) {
  const element shops = FindCtrl(this, "#shopname");
  if (!shops) return;
  shops.xcall("bind_select", {json::value("distri__get_shopname_byDistributorID"), json::value(distributorId)});
  if (const element caption = FindCtrl(this, "#shopname caption")) caption.set_text(L"");
}

void CDistributorsSellDetailWindow::OnDistributorChanged() {
  // For a tied login the shops were bound in OnCreate, and a change event must not replace them
  // with another distributor's.
  if (distributorId_ > 0) return;
  try {
    BindDistributorShops(GetCtrlInt(this, "#sel_distri", 0));
  } catch (const std::exception& e) {
    ShowMessage(false, db::ErrorMessageW(e), hwnd());
  }
}

void CDistributorsSellDetailWindow::OnFilter() {
  // Tested before any server call, so a filter without a shop leaves the list and the totals as
  // they were.
  if (OrderFilterIds(GetCtrlValue(this, "#shopname")).empty()) {
    ShowMessage(false, L"必须选择店铺!\n如果店铺列表为空，请先选择分销商，或检查分销权限", hwnd());
    return;
  }
  try {
    // A session variable is lost with its connection, so it is sent before each bind and not just
    // once in OnCreate.
    ExecuteSql("SET @sta_sell_bzero_calcprofit=:bZeroCalcProfit", {db::SqlValue(zeroCostProfit_ ? 1 : 0)});
    // The query is built from the page alone. customerId_ and goodsId_ are not passed along, so a
    // picked customer or goods item can count only through the fields the pickers fill.
    const std::wstring query = CollectQueryParams(FindCtrl(this, "body"));
    if (list_) list_.xcall("new_page_bind", {json::value(distri_sell_detail::kList), json::value(query)});
  } catch (const std::exception& e) {
    ShowMessage(false, db::ErrorMessageW(e), hwnd());
    return;
  }
  // Has to follow the bind, whose procedure leaves the totals behind. After a failed bind the
  // return above skips it.
  ShowTotals();
}

// A failed read leaves the figures of the last filter.
void CDistributorsSellDetailWindow::ShowTotals() {
  std::optional<distri_sell_detail::Totals> t;
  // The four texts are prepared first and written after the read has succeeded, so the window
  // never mixes new figures with old ones. If no row arrives, t stays empty and nothing is
  // written.
  try {
    ForEachServerRow(distri_sell_detail::kTotalsSql, [&](const soci::row& r) {
      t = distri_sell_detail::FormatTotals(db::CellText(r, 0), db::CellText(r, 1), db::CellText(r, 2),
                                           db::CellText(r, 3));
      return false;
    });
  } catch (const std::exception&) {
    return;
  }
  if (!t) return;
  SetCtrlText(this, "#all_count", t->count);
  SetCtrlText(this, "#all_amont", t->amount);
  SetCtrlText(this, "#all_real_count", t->realCount);
  SetCtrlText(this, "#all_real_amont", t->realAmount);
}

// Resets the member, the name, the id field and the caption together. The member decides what the
// button does next, so leaving it set would make the next click clear again instead of opening the
// picker.
void CDistributorsSellDetailWindow::ClearCustomer() {
  customerId_ = 0;
  SetCtrlText(this, "#edt_customername", L"");
  SetCtrlText(this, "#sp_custoemrid", L"0");
  SetCtrlCaption(this, "#btn_select_customer", L"...");
}

void CDistributorsSellDetailWindow::ClearGoods() {
  goodsId_ = 0;
  SetCtrlText(this, "#edt_goodsno", L"");
  SetCtrlText(this, "#sp_goodsid", L"0");
  SetCtrlCaption(this, "#btn_select_goodsno", L"...");
  // Class and brand are cleared too, because picking goods fills them; -1 is their value for no
  // choice.
  SetCtrlInt(this, "#select_class", -1);
  SetCtrlInt(this, "#select_brand", -1);
}

void CDistributorsSellDetailWindow::OnPickCustomer() {
  // With a customer chosen the button reads 清除 and this click just clears; a further click opens
  // the picker.
  if (customerId_ > 0) return ClearCustomer();
  int id = 0;
  if (!CrmUtils::PickCustomer(hwnd(), id) || id <= 0) return;
  try {
    std::wstring nick;
    ForEachServerRow(
        "select NickName from g_customer_customerlist where CustomerID=:m_Customer",
        [&](const soci::row& r) {
          // The NULL test comes before the cell is read as text, so a customer without a nickname
          // shows an empty name and is still selected.
          nick = qv::Utf8ToWide(r.get_indicator(0) == soci::i_null ? "" : db::CellText(r, 0));
          return false;
        },
        {db::SqlValue(id)});
    // Assigned after the query has succeeded. If it throws, customerId_ is still 0, the fields are
    // untouched and the button still picks.
    customerId_ = id;
    SetCtrlText(this, "#sp_custoemrid", std::to_wstring(id));
    SetCtrlText(this, "#edt_customername", nick);
    SetCtrlCaption(this, "#btn_select_customer", L"清除");
  } catch (const std::exception&) {
    ShowMessage(false, distri_sell_detail::kNetworkError, hwnd());
  }
}

void CDistributorsSellDetailWindow::OnPickGoods() {
  if (goodsId_ >= 1) return ClearGoods();
  std::vector<int> ids;
  // The empty test must stand before front(), which is undefined on an empty vector. Just the
  // first id is used.
  if (!GoodsUtils::SelectGoods(false, hwnd(), &ids) || ids.empty() || ids.front() <= 0) return;
  const int id = ids.front();
  try {
    std::string goodsNo;
    int classId = 0, brandId = 0;
    ForEachServerRow(
        "select GoodsNO, ClassID, BrandID from g_goods_goodslist where GoodsID=:nGoodsID",
        [&](const soci::row& r) {
          goodsNo = r.get_indicator(0) == soci::i_null ? "" : db::CellText(r, 0);
          // NULL and text that is no number both end as 0, which is turned into -1 when the
          // selectors are set. A ClassID of 7 selects 7, a NULL one selects -1.
          classId = r.get_indicator(1) == soci::i_null ? 0 : std::atoi(db::CellText(r, 1).c_str());
          brandId = r.get_indicator(2) == soci::i_null ? 0 : std::atoi(db::CellText(r, 2).c_str());
          return false;
        },
        {db::SqlValue(id)});
    // As with the customer, the state changes after the read, so a failed query leaves the button
    // ready to pick.
    goodsId_ = id;
    SetCtrlText(this, "#sp_goodsid", std::to_wstring(id));
    SetCtrlTextUtf8(this, "#edt_goodsno", goodsNo);
    SetCtrlCaption(this, "#btn_select_goodsno", L"清除");
    SetCtrlInt(this, "#select_class", classId > 0 ? classId : -1);
    SetCtrlInt(this, "#select_brand", brandId > 0 ? brandId : -1);
  } catch (const std::exception&) {
    ShowMessage(false, distri_sell_detail::kNetworkError, hwnd());
  }
}

void CDistributorsSellDetailWindow::OnResetFilter() {
  const element panel = FindCtrl(this, "#left_panel");
  if (!panel) return;
  // Saved before the panel is reset and put back afterwards. The shop list stays bound to this
  // distributor, and a tied login could not choose it again in the disabled selector.
  const json::value distributor = GetCtrlValue(this, "#sel_distri");
  ResetOrderFilterPanel(panel);
  if (const element d = FindCtrl(this, "#sel_distri")) d.set_value(distributor);
  SetCtrlText(this, "#bussiness_date_begin", GetDateText(0));
  SetCtrlText(this, "#bussiness_date_end", GetDateText(0));
  SetCtrlText(this, "#bussiness_time_begin", L" 00:00:00");
  SetCtrlText(this, "#bussiness_time_end", L" 23:59:59");
  // These fields start at 1 on this page, so they are set after the general reset, which would
  // otherwise have the last word.
  for (const char* id : {"#containcancel", "#containchange", "#contain_sellback", "#peroidtime", "#containgift",
                         "#sel_binvoice"})
    SetCtrlInt(this, id, 1);
  // The panel reset works on page elements and cannot reach customerId_ and goodsId_; these two
  // calls zero them and restore the button captions.
  ClearCustomer();
  ClearGoods();
}

bool CDistributorsSellDetailWindow::OnOpenOrder(const element&, void* prm) {
  const element row = PlatformOrderList::EventRow(prm);
  // A missing row or rec_id gives 0 and ends in the message below. Both paths return true, which
  // marks the double click as handled.
  int tradeId = row ? row.get_attribute_int(L"rec_id", 0) : 0;
  if (tradeId <= 0) {
    ShowMessage(false, L"请选择需要查看的订单明细", hwnd());
    return true;
  }
  try {
    // The window receives a pointer to the local id, which stays valid because the modal call
    // returns after the window has closed.
    RunWindowModalByName("TradeDetailWindow", hwnd(), &tradeId, nullptr);
  } catch (const std::exception& e) {
    ShowMessage(false, db::ErrorMessageW(e), hwnd());
  }
  return true;
}

// Rows carry no phone: it is read by the order's id and the viewing logged.
void CDistributorsSellDetailWindow::OnShowPhone() { TradeMenus::SeeTel(hwnd(), list_); }

void CDistributorsSellDetailWindow::OnExport() {
  ListExport::ExportListOptions options;
  // Read from the body at each export, so the columns left out follow the attributes it carries at
  // that moment.
  options.leftOut = distri_sell_detail::RightsHiddenColumns(FindCtrl(this, "body"));
  try {
    ListExport::ExportListData(list_, hwnd(), options, distri_sell_detail::ExportCellText);
  } catch (const std::exception& e) {
    ShowMessage(false, db::ErrorMessageW(e), hwnd());
  }
}

QV_REGISTER_WINDOW(CDistributorsSellDetailWindow);

// The manual split window: loading the main order, the remainder of each line as the
// user leaves its split count, generating the new order's lines and totals, and the
// re-division of the receivable. The save is in trade_split_save.cpp.
#include "orders/trade_split/trade_split_window.h"

#include <string>
#include <vector>

#include "app/common/dialogs.h"
#include "app/core/thread_timers.h"
#include "app/elements/element_helpers.h"
#include "app/registry/window_registry.h"
#include "db/sql/row_cells.h"
#include "db/sql/statement_helpers.h"
#include "orders/trade_info/trade_info_shared.h"
#include "orders/trade_split/split_amounts.h"
#include "platform/base/textconv.h"
#include "platform/base/textfuncs.h"
#include "platform/htmlayout/events.h"
#include "services/basic_tools/goods_count.h"
#include "services/basic_tools/sys_config.h"
#include "services/basic_tools/text_tools.h"

using htmlayout::dom::element;
using trade_info::RowCell;
using trade_info::RowDecimal;
using trade_info::RowField;
using trade_info::SetRowField;

namespace {

// Gives the goods lines without header and fixed rows, or nothing when the list is missing, so
// callers can loop without testing the list first.
std::vector<element> SplitDataRows(const element& list) {
  std::vector<element> rows;
  if (!list) return rows;
  for (const element& row : list.select_all(L":root > tr:not(.header):not(.fixed)")) rows.push_back(row);
  return rows;
}

// A value that is not finite becomes 0, which keeps it out of the sums and differences computed
// from the page.
decimal SplitCtrlDecimal(const CtrlWindow& w, const char* selector, const wchar_t* def) {
  const decimal d = trade_info::CtrlDecimal(w, selector, def);
  return d.IsFinite() ? d : decimal();
}

// The row that holds an element of it.
element SplitRowOf(element e) {
  while (e && e.tag() != L"tr") e = e.parent();
  return e;
}

}  // namespace

QV_REGISTER_WINDOW(CTradeSplitWindow);

const WindowClassRegistration& CTradeSplitWindow::Registration() {
  static const WindowClassRegistration r{"TradeSplitWindow", "CTradeSplitWindow", L"trade/trade_check/trade_split.html",
                                         L"拆分订单", 1100, 800, 0x928C0000, 0x928C0000, 0};
  return r;
}

CTradeSplitWindow::~CTradeSplitWindow() = default;

void CTradeSplitWindow::OnCreate(void* param) {
  mainList_ = FindCtrl(this, "#main_goods_list");
  newList_ = FindCtrl(this, "#new_goods_list");
  // The id is copied here and the pointer is not kept. Without a parameter mainId_ stays 0.
  if (param) mainId_ = *static_cast<const int*>(param);
  // Read before the page: a change landing in between shows as stale at the save.
  try {
    ForEachServerRow(
        "SELECT CAST(LastModifyTime AS CHAR) FROM g_trade_tradelist WHERE TradeID=:TradeID",
        [&](const soci::row& r) {
          loadedModifyTime_ = db::CellText(r, 0);
          return false;
        },
        {mainId_});
  } catch (const std::exception&) {
    // The page's own binds report the database; the save then finds the order stale.
  }
  json::value result;
  if (element info = FindCtrl(this, "#main_info"))
    info.xcall("bind", {json::value("trade_split__main_trade_fees_info"), json::value(mainId_)}, &result);
  // Taken after the bind above has filled the fields. RecomputeTotals subtracts from these opening
  // figures and not from the shown ones, so generating again does not take the new order's share
  // off twice.
  openingGoods_ = SplitCtrlDecimal(this, "[field='GoodsTotal']", L"0.0");
  openingFavourable_ = SplitCtrlDecimal(this, "#edt_favourable_main", L"0.0");
  openingAll_ = SplitCtrlDecimal(this, "[field='AllTotal']", L"0.0");
  if (mainList_) mainList_.xcall("bind", {json::value("trade_split__main_trade_goods_info"), json::value(mainId_)}, &result);
  const win::HWND self = hwnd();
  // The callback holds the window handle instead of the object and tests it first, because the
  // window may be gone when the timer fires.
  SetTimeout(10, [self] {
    if (win::IsWindow(self)) win::ShowWindow(self, win::SW_MAXIMIZE);
  });
  // A setting other than 0 locks the new order's receivable, and 0 unlocks it. The third argument
  // sets a state and the fourth clears it, so the two are mirror images.
  SetCtrlState(this, "#edt_alltotal_new",
               BasicTools::GetSysConfigInt("trade_FactreceiveCheck_ChangeMoney") != 0 ? htmlayout::STATE_DISABLED : 0,
               BasicTools::GetSysConfigInt("trade_FactreceiveCheck_ChangeMoney") != 0 ? 0 : htmlayout::STATE_DISABLED);
}

bool CTradeSplitWindow::HandleEvent(const element& he, unsigned group, void* prm) {
  using namespace htmlayout;
  using W = CTradeSplitWindow;
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_FOCUS, "[field=SplitCount]", FOCUS_LOST, &W::OnSplitCountLeft),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_generate_new_trade", BUTTON_CLICK, &W::OnGenerate),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_save", BUTTON_CLICK, &W::OnSave),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#add_flag", BUTTON_CLICK, &W::OnAddFlag),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#edt_alltotal_new", EDIT_VALUE_CHANGED, &W::OnReceivableChanged),
      {},
  };
  // Events the table does not handle go on to the base window.
  return DispatchEventMap(this, map, he, group, prm) || CBaseWindow::HandleEvent(he, group, prm);
}

void CTradeSplitWindow::Warn(const std::wstring& text) { ShowMessage(false, text, hwnd()); }

void CTradeSplitWindow::OnSplitCountLeft(const element& he) {
  // Any change of a split count discards the generated new order.
  if (newList_) ClearListElement(newList_, true);
  const element row = SplitRowOf(he);
  if (!row) return;
  const decimal count = RowDecimal(row, L"SellCount", L"0.0");
  decimal split(::Trim(RowField(row, L"SplitCount", L"0.0")));
  // Text that is no finite number counts as 0, which puts the remainder back to the full count.
  if (!split.IsFinite()) split = decimal();
  // A split above the line's count leaves the remainder as it was; ValidateSplitCounts refuses it
  // when the new order is generated. Otherwise 5 pieces with 2 split leave 3.
  if (split > count) return;
  BasicTools::SetGoodsCountValue("[field=RemainderCount]", count - split, row);
}

// Checks the lines from the top and stops at the first bad one, which it marks and focuses. The
// result is true only when at least one line has a count and no count was refused. Empty counts
// are passed over, while a typed 0 counts as filled in.
bool CTradeSplitWindow::ValidateSplitCounts() {
  // Earlier marks are cleared so that only the refused line ends up checked.
  if (mainList_) mainList_.xcall("unselect_all", {});
  bool any = false;
  for (const element& row : SplitDataRows(mainList_)) {
    const std::wstring text = ::Trim(RowField(row, L"SplitCount", L""));
    if (text.empty()) continue;
    const wchar_t* refusal = nullptr;
    // The text is tested before decimal(text) is built from it in the next condition.
    if (!BasicTools::IsDecimalText(text))
      refusal = L"拆分数量输入不正确！";
    else if (decimal(text) > RowDecimal(row, L"SellCount", L"0.0"))
      refusal = L"拆分数量不能大于销售数量！";
    if (refusal) {
      Warn(refusal);
      row.set_state(htmlayout::STATE_CHECKED, 0);
      if (element edit = RowCell(row, L"SplitCount")) edit.set_focus();
      return false;
    }
    any = true;
  }
  return any;
}

void CTradeSplitWindow::OnGenerate() {
  if (!ValidateSplitCounts() || !newList_) return;
  // Emptied first, so generating again replaces the lines instead of adding to them.
  ClearListElement(newList_, true);
  const element templ = root().find_first(L".new_goods_list > tr");
  if (!templ) return;
  static const wchar_t* const kTexts[] = {L"SpecBarcode",   L"PlatGoodsName", L"PlatSpecName", L"TradeGoodsNO",
                                          L"TradeGoodsName", L"TradeSpecCode", L"TradeSpecName"};
  static const wchar_t* const kData[] = {L"data-SpecID", L"data-GoodsID", L"data-bSplitFit", L"data-SplitFitID",
                                         L"data-bGift"};
  for (const element& row : SplitDataRows(mainList_)) {
    const decimal split = RowDecimal(row, L"SplitCount", L"0");
    // A line with no pieces to move gets no counterpart in the new order.
    if (split == decimal()) continue;
    const decimal count = RowDecimal(row, L"SellCount", L"0");
    const decimal price = RowDecimal(row, L"SellPrice", L"0");
    // For 4 pieces at 10 with a discount of 2, splitting off 1 gives a discount of 0.5 and a total
    // of 10 - 0.5 = 9.5.
    const trade_split::SplitLineAmounts a = trade_split::SplitLine(count, price, RowDecimal(row, L"DiscountMoney", L"0"), split);
    element line = templ.clone();
    newList_.append(line);
    // The ids and flags travel as attributes under the same names as on the main line, because
    // InsertSplitLine reads them from either kind of row.
    for (const wchar_t* name : kData) line.set_attribute(name, row.get_attribute(name, L""));
    // The save takes the main line's rest and remark from the line it came from.
    line.set_attribute(L"data-MainRecID", row.get_attribute(L"rec_id", L"0"));
    for (const wchar_t* field : kTexts) SetRowField(line, field, RowField(row, field, L""));
    BasicTools::SetGoodsCountValue("[field=SellCount]", split, line);
    SetRowField(line, L"SellPrice", qv::Utf8ToWide(price.ToString(4)));
    // The save reads this field back, so the discount stored is the four-decimal text shown here.
    SetRowField(line, L"DiscountMoney", qv::Utf8ToWide(a.discount.ToString(4)));
    SetRowField(line, L"SellTotal", qv::Utf8ToWide(a.total.ToString(4)));
  }
  SetCtrlText(this, "#edt_oritradeno_new", GetCtrlText(this, "#edt_oritradeno_main", L""));
  // Has to follow the loop, since the totals are summed from the rows just added.
  RecomputeTotals();
}

// Sums the new lines and gives the main order the opening figures less those sums. With opening
// goods 100, discount 10 and receivable 90, new lines of 30 less 3 give the new order 27 and leave
// the main order 70, 7 and 63. Without new lines the shown figures stay untouched.
void CTradeSplitWindow::RecomputeTotals() {
  const std::vector<element> rows = SplitDataRows(newList_);
  if (rows.empty()) return;
  decimal goods, favourable;
  for (const element& row : rows) {
    goods += RowDecimal(row, L"SellCount", L"0.0") * RowDecimal(row, L"SellPrice", L"0.0");
    favourable += RowDecimal(row, L"DiscountMoney", L"0.0");
  }
  SetCtrlTextUtf8(this, "#edt_goodstotal_new", goods.ToString(4));
  SetCtrlTextUtf8(this, "#edt_favourable_new", favourable.ToString(4));
  SetCtrlTextUtf8(this, "#edt_alltotal_new", (goods - favourable).ToString(4));
  SetCtrlTextUtf8(this, "[field='GoodsTotal']", (openingGoods_ - goods).ToString(4));
  SetCtrlTextUtf8(this, "#edt_favourable_main", (openingFavourable_ - favourable).ToString(4));
  // Whatever the opening receivable holds beyond goods less discount stays with the main order.
  SetCtrlTextUtf8(this, "[field='AllTotal']", (openingAll_ - (goods - favourable)).ToString(4));
}

// Divides the opening receivable by the typed amount and lets each order's discount absorb the
// difference: goods plus postage minus receivable. With 90 in all, new goods 30, main goods 70 and
// no postage, typing 25 leaves 65 for the main order and gives both a discount of 5.
void CTradeSplitWindow::OnReceivableChanged() {
  const decimal typed = SplitCtrlDecimal(this, "#edt_alltotal_new", L"0");
  const decimal newGoods = SplitCtrlDecimal(this, "#edt_goodstotal_new", L"0");
  const decimal newPostage = SplitCtrlDecimal(this, "#edt_postagetotal_new", L"0");
  const decimal mainGoods = SplitCtrlDecimal(this, "#edt_goodstotal_main", L"0");
  const decimal mainPostage = SplitCtrlDecimal(this, "#edt_postagetotal_main", L"0");
  SetCtrlText(this, "#edt_alltotal_main", (openingAll_ - typed).ToWString(0));
  SetCtrlText(this, "#edt_favourable_new", (newGoods + newPostage - typed).ToWString(0));
  SetCtrlText(this, "#edt_favourable_main", (mainGoods + mainPostage - openingAll_ + typed).ToWString(0));
}

void CTradeSplitWindow::OnAddFlag() {
  int flagType = 2;
  // The address of a local is enough because the call is modal. The flag list is refreshed only
  // when the window ends with 1.
  if (RunWindowModalByName("FlagWindow", hwnd(), &flagType, nullptr) == 1)
    if (element flags = FindCtrl(this, "#sel_new_flag")) flags.xcall("refresh", {});
}

// The pack list. Typed text reaches the server only as bound patterns, and pack ids
// written into a statement come from integers (the server's FitIDs or the list's
// rec_ids), so no typed text can change what a statement does.
#include "goods/goodsfit_stock/goodsfit_stock_window.h"

#include <exception>
#include <soci/soci.h>

#include "app/common/dialogs.h"
#include "app/common/error_list.h"
#include "app/elements/element_helpers.h"
#include "app/registry/window_registry.h"
#include "db/soci/db_error.h"
#include "db/sql/guarded_run.h"
#include "db/sql/row_cells.h"
#include "db/sql/sql_filter.h"
#include "db/sql/statement_helpers.h"
#include "db/sql/thread_session.h"
#include "db/sql/transaction_guard.h"
#include "widgets/pickers/picker_common.h"
#include "platform/base/textconv.h"
#include "platform/base/textfuncs.h"
#include "platform/htmlayout/events.h"
#include "platform/win/dialogs.h"
#include "printing/goodsfit_print/goodsfit_print.h"
#include "services/basic_tools/current_user.h"
#include "services/basic_tools/goods_count.h"
#include "services/basic_tools/sys_config.h"
#include "services/goods_utils/goods_editor_params.h"
#include "services/list_export/list_export.h"
#include "services/stock_utils/stock_queries.h"

using goods_stock::ListBind;
using htmlayout::dom::element;

namespace goods_fit {

namespace {

json::value FitUtf8Value(const std::wstring& s) { return json::value(qv::WideToUtf8(s)); }

// Packs the ids as a filter on the column, in the value form that Bind hands to the page together
// with the query key.
ListBind FitIdListBind(const char* key, const char* column, const std::vector<int>& ids) {
  db::SqlFilter f;
  f.AddIdList(column, ids);
  return {key, f.ToValue()};
}

}  // namespace

// Modes 1 and 2 take two steps: lookup turns the typed pattern into pack ids, and the list is then
// bound to those ids. Modes 3 to 6 hand the pattern itself to one query, and another mode shows
// all packs. Mode 2 with a pattern that finds packs 12 and 15, for example, ends as
// goods_mgr_getfit_byno with a filter on g.GoodsID holding 12 and 15. What lookup throws passes
// through to the caller.
ListBind SearchBind(int mode, const std::wstring& text, const PackIdLookup& lookup) {
  const std::string pattern = goods_pick::TypedLikePattern(text);
  const char* idKey = mode == 1 ? "goods_mgr_getfitid_byname" : mode == 2 ? "goods_mgr_getfitid_byno" : nullptr;
  if (idKey) {
    const std::vector<int> ids = lookup(idKey, pattern);
    // An empty bind has no key, which makes Bind clear the list; a search without a hit must not
    // fall back to all packs.
    if (ids.empty()) return {};
    return FitIdListBind(mode == 1 ? "goods_mgr_getfit_byname" : "goods_mgr_getfit_byno", "g.GoodsID", ids);
  }
  switch (mode) {
    case 3: return {"goods_mgr_getfit_by_fitname", json::value(pattern)};
    case 4: return {"goods_mgr_getfit_by_fitno", json::value(pattern)};
    case 5: return {"goods_mgr_getfit_byremark", json::value(pattern)};
    case 6: return {"goods_mgr_getfit_bybarcode", json::value(pattern)};
    default: return {kAllPacks, {}};
  }
}

// The first id alone picks the case, and an empty list counts as 0, all packs. Negative ids stand
// for fixed filters, of which -2, -3 and -4 need dates; these come from now, so one call works
// with one moment. A positive first id filters by the whole list, so 7, 9 and 10 show the packs of
// all three classes.
ListBind ClassBind(const std::vector<int>& ids, std::time_t now) {
  const int v = ids.empty() ? 0 : ids.front();
  switch (v) {
    case 0: return {kAllPacks, {}};
    case -1: return {"goods_mgr__all_goodsfit1", {}};
    case -2: return {"goods_mgr__all_goodsfit23", FitUtf8Value(GetTodayTextAt(now))};
    case -3: return {"goods_mgr__all_goodsfit23", FitUtf8Value(GetDateTextAt(-1, now))};
    case -4: {
      // Both ends go into one array, which Bind spreads into two arguments; the month's start has
      // to come first.
      json::value both = json::value::make_array();
      both.append(FitUtf8Value(GetMonthStartTextAt(now)));
      both.append(FitUtf8Value(GetTodayTextAt(now)));
      return {"goods_mgr__all_goodsfit4", both};
    }
    case -6: return {"goods_mgr__all_goodsfit6", {}};
    default: break;
  }
  // A negative id without a case, such as -5, gives an empty bind and so a cleared list instead of
  // a class filter on -5.
  if (v < 0) return {};
  return FitIdListBind("goods_mgr__all_goodsfit_byclass", "g.ClassID", ids);
}

// Decides by the first id as ClassBind does, but all negative ids share one query here and no
// dates are involved.
ListBind BrandBind(const std::vector<int>& ids) {
  const int v = ids.empty() ? 0 : ids.front();
  if (v == 0) return {kAllPacks, {}};
  if (v < 0) return {"goods_mgr__all_goodsfit_brandunknow", {}};
  return FitIdListBind("goods_mgr__all_goodsfit_bybrand", "g.BrandID", ids);
}

// Blocks the packs and logs it in one transaction, so neither is stored without the other. Returns
// false with nothing written when ids is empty or confirm says no; confirm is asked just when some
// pack can still be assembled from the stock of one warehouse. A database error throws before
// Commit is reached.
bool BlockPacks(soci::session& s, const std::vector<int>& ids, const std::function<bool()>& confirm) {
  if (ids.empty()) return false;
  const std::string list = JoinIntsA(",", ids);
  CTransactionGuard guard(&s);
  // A pack of 2 A and 1 B, in a warehouse with 7 A and 5 B, gives the smaller of 3 and 5, so 3
  // whole packs and a result row. Without a stock row for B there, the minimum is 0 and HAVING
  // drops the row.
  bool stocked = false;
  // Whole packs per pack and warehouse: a minimum over several packs' members would let
  // one pack's empty member hide another pack's stock. Every member is joined to each
  // warehouse that holds any of them, so one without a stock row there counts 0.
  ForEachRow("SELECT MIN(FLOOR(IFNULL(ss.Stock,0)/gfd.GoodsCount)) AS FitStock FROM g_goods_fitdetail gfd JOIN (SELECT "
             "DISTINCT s.WarehouseID FROM g_stock_spec s JOIN g_goods_fitdetail f ON f.SpecID=s.SpecID WHERE f.FitID IN (" +
                 list + ")) w LEFT JOIN g_stock_spec ss ON ss.SpecID=gfd.SpecID AND ss.WarehouseID=w.WarehouseID WHERE "
                 "gfd.FitID IN (" + list + ") GROUP BY gfd.FitID, w.WarehouseID HAVING FitStock>0",
             s, [&](const soci::row&) {
               // One row decides the question, so false ends the reading.
               stocked = true;
               return false;
             });
  if (stocked && !confirm()) {
    guard.Rollback();
    return false;
  }
  ExecuteWithValues(s, "UPDATE g_goods_goodslist SET  bBlockUp=1 WHERE GoodsID IN (" + list + ")");
  // The entries are selected from the goods table, so an id that no longer exists there gets no
  // log line.
  ExecuteWithValues(s,
                    "INSERT INTO g_goods_editlog(GoodsID,OperatorID,Summary) SELECT GoodsID,FN_CUR_USER_ID(),:Summary "
                    "FROM g_goods_goodslist WHERE GoodsID IN (" + list + ")",
                    {db::SqlValue("批量停用组合装")});
  guard.Commit();
  return true;
}

}  // namespace goods_fit

namespace {

constexpr wchar_t kFitListCaption[] = L"雀洛管理系统";

// prm must be the parameters of a behavior event; the reference points into them and is good only
// as long as they are.
const element& FitListEventSource(void* prm) { return static_cast<htmlayout::BEHAVIOR_EVENT_PARAMS*>(prm)->he; }

// Anything but an option element gives {0}, which ClassBind and BrandBind read as all packs.
std::vector<int> FitListTreeChoice(const element& option) {
  if (!option || option.tag() != L"option") return {0};
  return goods_pick::TreeIds(option);
}

// Climbs from the clicked element to its nearest tr and returns that if it sits directly in the
// list and is no header. A click on text inside a cell thus finds the row, while one in a table
// nested in a cell stops at the inner tr and yields an empty element.
element FitListRowOf(const element& list, element e) {
  for (; e && e != list; e = e.parent())
    if (e.tag() == L"tr") return e.parent() == list && !e.test(L".header") ? e : element();
  return {};
}

void FitListErrorBox(const std::exception& e) {
  win::MessageBoxW(nullptr, db::ErrorMessageW(e).c_str(), L"ERROR", win::MB_ICONERROR);
}

// One row per pack and member, so a pack with one spec row and three members fills three rows that
// repeat its own columns. The inner join leaves out packs without members, while the left joins
// keep a row whose spec, class or brand is missing. gs and g are the pack's side, ms and mg the
// member's. Blocked packs are included.
constexpr const char* kExportAllSql =
    "SELECT gs.SpecBarcode AS FitSpecBarcode, g.GoodsNO AS FitGoodsNO, gs.Barcode AS FitBarcode, g.GoodsName AS "
    "FitName, g.PriceDetail, g.PriceWholesale, g.PriceMember, gc.ClassName, gb.Brand, mg.Remark, "
    "IF(g.bBlockUp=1,'是','否') AS FitBlockUp, ms.SpecBarcode AS MemberSpecBarcode, mg.GoodsNO AS MemberGoodsNO, "
    "mg.GoodsName AS MemberGoodsName, fd.GoodsCount, fd.Price, fd.WeightRate, IF(fd.bFixFlag=1,'是','否') AS FixFlag "
    "FROM g_goods_goodslist g JOIN g_goods_fitdetail fd ON fd.FitID=g.GoodsID LEFT JOIN g_goods_goodsspec gs ON "
    "gs.GoodsID=g.GoodsID LEFT JOIN g_goods_goodsspec ms ON ms.SpecID=fd.SpecID LEFT JOIN g_goods_goodslist mg ON "
    "mg.GoodsID=ms.GoodsID LEFT JOIN g_goods_goodsclass gc ON gc.ClassID=g.ClassID LEFT JOIN g_goods_goodsbrand gb ON "
    "gb.BrandID=g.BrandID WHERE g.bFit=1 ORDER BY g.GoodsID, fd.SpecID";
// Each pair holds a column name or alias of kExportAllSql and its heading, so a renamed alias has
// to change in both.
constexpr const wchar_t* kExportAllCaptions =
    L"(FitSpecBarcode,组合装商家编码)(FitGoodsNO,组合装货品编号)(FitBarcode,组合装条码)(FitName,组合装名称)"
    L"(PriceDetail,零售价)(PriceWholesale,批发价)(PriceMember,会员价)(ClassName,分类)(Brand,品牌)(Remark,备注)"
    L"(FitBlockUp,组合装是否停用)(MemberSpecBarcode,单品商家编码)(MemberGoodsNO,组合装内货品编号)"
    L"(MemberGoodsName,组合装内货品名称)(GoodsCount,单品数量)(Price,单品价格)(WeightRate,金额占比)(FixFlag,固定价格)";

}  // namespace

// Opened modally it takes 1000 x 700: at 600 x 400 the list, its bars and the member
// tabs do not fit.
const WindowClassRegistration& CGoodsFitWindow::Registration() {
  static const WindowClassRegistration r{"GoodsFitWindow", "CGoodsFitWindow",
                                         L"goods_mgr/goods_fit/goodsfit_stock.html", L"货品组合装", 1000, 700,
                                         0x12000000, 0x52000000, 0};
  return r;
}

CGoodsFitWindow::~CGoodsFitWindow() {
  list_ = element();
  detail_ = element();
  log_ = element();
}

void CGoodsFitWindow::Say(const std::wstring& text) { ShowMessage(false, text, hwnd()); }

// The elements are looked up first, since Bind does nothing without list_. The menu item for the
// full export depends on a setting: 2 shows it to everybody, 1 to the user with id 1, and other
// values leave it as the page has it. An error from the binding or the setting is shown here and
// does not leave OnCreate.
void CGoodsFitWindow::OnCreate(void*) {
  list_ = FindCtrl(this, "#goodsfit_list");
  detail_ = FindCtrl(this, "#goodsfit_detail");
  log_ = FindCtrl(this, "#goodsfit_loglist");
  try {
    Bind({goods_fit::kAllPacks, {}});
    const int show = BasicTools::GetSysConfigInt("goods_goodsfit_canshow_exportdetailinfo");
    if (show == 2 || (show == 1 && BasicTools::GetCurrentUserId() == 1))
      if (element item = FindCtrl(this, "#mnu_export_detail")) item.set_style_attribute(L"display", L"block");
  } catch (const std::exception& e) {
    FitListErrorBox(e);
  }
}

bool CGoodsFitWindow::HandleEvent(const element& he, unsigned group, void* prm) {
  using namespace htmlayout;
  using W = CGoodsFitWindow;
  constexpr unsigned kClick = BUTTON_CLICK, kItem = MENU_ITEM_CLICK, kChanged = SELECT_SELECTION_CHANGED;
  // A button and a menu item for the same command share a handler. The empty entry ends the table,
  // and an event no entry takes goes on to the base class. The .cmd_refresh_rate entry selects by
  // class, so several items can reach OnRefreshRate, which reads the clicked one's tp attribute.
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#goodsfit_list", TABLE_ROW_CLICK, &W::OnRowClick),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#goodsfit_list", TABLE_ROW_DBL_CLICK, &W::OnRowDoubleClick),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#sel_warehouse", kChanged, &W::OnWarehouse),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_new_goodsfit", kClick, &W::OnNew),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#mnu_new_goodsfit", kItem, &W::OnNew),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_copy_goodsfit", kClick, &W::OnCopy),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#mnu_copy_goodsfit", kItem, &W::OnCopy),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_chg_goodsfit", kClick, &W::OnEdit),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#mnu_chg_goodsfit", kItem, &W::OnEdit),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_search", kClick, &W::OnSearch),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_search_cancel", kClick, &W::OnSearchCancel),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#wigt_class", kChanged, &W::OnClassTree),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#wigt_brand", kChanged, &W::OnBrandTree),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_block", kClick, &W::OnBlocked),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_understock", kClick, &W::OnUnderStock),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_unweightrate", kClick, &W::OnUnWeightRate),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_export", kClick, &W::OnExport),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_export_fitdetail", kClick, &W::OnExportMembers),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, ".cmd_refresh_rate", kItem, &W::OnRefreshRate),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#mnu_mdy_fitclass", kItem, &W::OnClasses),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#mnu_mdy_fitbrand", kItem, &W::OnBrands),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#mnu_chenge_price", kItem, &W::OnPriceRefresh),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#mnu_export_detail", kItem, &W::OnExportAll),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#mnu_print", kItem, &W::OnPrint),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#mun_block_goodsfit", kItem, &W::OnBlockUp),
      {},
  };
  return DispatchEventMap(this, map, he, group, prm) || CBaseWindow::HandleEvent(he, group, prm);
}

// Calls the page's page_bind with the query key followed by the query's values. An array is
// spread, so ClassBind's case -4 makes three arguments: key, month start and today. An undefined
// value adds none, which suits the queries without parameters.
void CGoodsFitWindow::Bind(const ListBind& bind) {
  if (!list_) return;
  if (!bind.key) {
    ClearListElement(list_, true);
    return;
  }
  std::vector<json::value> args{json::value(bind.key)};
  if (bind.value.is_array())
    for (int i = 0; i < bind.value.length(); ++i) args.push_back(bind.value.get_item(i));
  else if (!bind.value.is_undefined())
    args.push_back(bind.value);
  list_.xcall("page_bind", args);
}

// Passes no query, unlike Bind, so a caller that wants other rows has to call Bind.
void CGoodsFitWindow::Refresh() {
  if (list_) list_.xcall("refresh", {});
}

void CGoodsFitWindow::ClearTabs() {
  if (detail_) ClearListElement(detail_, true);
  if (log_) ClearListElement(log_, true);
}

// Works on current_, so OnRowClick has to set that first. The two stock figures are per warehouse
// and are computed when one is chosen; the member rows are bound in either case, with the
// warehouse id before the pack id.
void CGoodsFitWindow::ShowStock() {
  const int warehouse = GetCtrlInt(this, "#sel_warehouse", 0);
  if (warehouse > 0) {
    BasicTools::SetGoodsCountValue("#txt_stock", StockUtils::GetFitGoodsStock(current_, warehouse), this);
    BasicTools::SetGoodsCountValue("#txt_cansellstock", StockUtils::GetFitGoodsAvailableStock(current_, warehouse),
                                   this);
  }
  if (detail_)
    detail_.xcall("bind", {json::value("goods_mgr__get_goodsfitdetail_byid"), json::value(warehouse),
                           json::value(current_)});
}

bool CGoodsFitWindow::OnRowClick(const element&, void* prm) {
  const element row = FitListRowOf(list_, FitListEventSource(prm));
  // A click outside a data row, as on the header, leaves current_ and the tabs as they are and is
  // passed on as not handled.
  if (!row) return false;
  current_ = goods_pick::RowId(row);
  ShowStock();
  if (log_) log_.xcall("bind", {json::value("goods_mgr__get_goodsfitlog_byid"), json::value(current_)});
  if (element t = FindCtrl(this, "#goodsfit_barcode"))
    t.xcall("bind", {json::value("goods_barcode__get_fit_detail_all"), json::value(current_)});
  if (element t = FindCtrl(this, "#goodsfit_match"))
    t.xcall("bind", {json::value("goods_match__get_fit_detail_all"), json::value(current_)});
  return true;
}

void CGoodsFitWindow::OnWarehouse() {
  // 0 and below name no single warehouse, so the figures and member rows keep what they show.
  if (GetCtrlInt(this, "#sel_warehouse", 0) <= 0) return;
  ShowStock();
}

bool CGoodsFitWindow::OnRowDoubleClick(const element&, void*) {
  OnEdit();
  return true;
}

void CGoodsFitWindow::OnNew() {
  if (RunWindowModalByName("GoodsFitEditWindow", hwnd(), nullptr, nullptr) == 1) Refresh();
}

// Opens the editor on the first checked row, whatever else is checked; params lives on this stack
// frame for the whole modal run. After a save the list is bound to all packs, which drops a search
// or tree filter, whereas OnNew just refreshes. none is the message for an empty selection.
void CGoodsFitWindow::Edit(int copy, const wchar_t* none) {
  const std::vector<element> rows = goods_pick::CheckedRows(list_);
  if (rows.empty()) return Say(none);
  GoodsFitEditParams params;
  params.goodsId = goods_pick::RowId(rows.front());
  params.warehouseId = GetCtrlInt(this, "#sel_warehouse", 0);
  params.copy = copy;
  if (RunWindowModalByName("GoodsFitEditWindow", hwnd(), &params, nullptr) == 1) Bind({goods_fit::kAllPacks, {}});
}

void CGoodsFitWindow::OnEdit() { Edit(0, L"请选择要修改的组合装"); }
void CGoodsFitWindow::OnCopy() { Edit(1, L"请选择模版组合装"); }

void CGoodsFitWindow::OnSearch() {
  ClearTabs();
  const std::wstring text = Trim(GetCtrlText(this, "#search_item", L""));
  // Trim has made a text of blanks empty, so it is refused as well.
  if (text.empty()) {
    Say(L"请输入要搜索的内容");
    if (element box = FindCtrl(this, "#search_item")) box.set_focus();
    return;
  }
  // The lambda is SearchBind's id lookup and runs for modes 1 and 2. It is called before Bind, so
  // when it fails the list keeps its rows and the retry message appears.
  try {
    Bind(goods_fit::SearchBind(GetCtrlInt(this, "#search_cause", 0), text,
                               [](const char* key, const std::string& pattern) {
                                 std::vector<int> ids;
                                 ForEachServerRow(key, [&](const soci::row& r) {
                                   ids.push_back(static_cast<int>(db::CellInt(r, 0)));
                                   return true;
                                 }, {db::SqlValue(pattern)});
                                 return ids;
                               }));
  } catch (const std::exception&) {
    Say(L"网络错误，请重试");
  }
}

void CGoodsFitWindow::OnSearchCancel() {
  SetCtrlText(this, "#search_item", L"");
  Bind({goods_fit::kAllPacks, {}});
  if (log_) ClearListElement(log_, true);
}

bool CGoodsFitWindow::OnClassTree(const element&, void* prm) {
  try {
    // The clock is read at each choice, so a window left open past midnight filters by the new
    // day.
    Bind(goods_fit::ClassBind(FitListTreeChoice(FitListEventSource(prm)), std::time(nullptr)));
  } catch (const std::exception& e) {
    Say(db::ErrorMessageW(e));
  }
  return true;
}

bool CGoodsFitWindow::OnBrandTree(const element&, void* prm) {
  try {
    Bind(goods_fit::BrandBind(FitListTreeChoice(FitListEventSource(prm))));
  } catch (const std::exception& e) {
    Say(db::ErrorMessageW(e));
  }
  return true;
}

void CGoodsFitWindow::OnUnWeightRate() {
  ClearTabs();
  try {
    Bind({"goods_mgr__UnWeightRate_goodsfit", {}});
  } catch (const std::exception&) {
    Say(L"网络错误，请重试");
  }
}

// Sends the ids of the checked packs and the clicked item's tp, 0 if it has none, to the procedure
// in one call. Each row that comes back is a pack it refused, with pack number and reason.
bool CGoodsFitWindow::OnRefreshRate(const element& item, void*) {
  const std::vector<int> ids = [&] {
    std::vector<int> out;
    for (const element& r : goods_pick::CheckedRows(list_)) out.push_back(goods_pick::RowId(r));
    return out;
  }();
  if (ids.empty()) {
    Say(L"请选择要刷新的组合装!");
    return true;
  }
  if (!AskYesNo(kFitListCaption, hwnd(), L"确认刷新选择组合装的金额占比？")) return true;
  CErrorList report(L"刷新金额占比错误列表");
  report.SetHeader(L"组合装编号", L"错误原因");
  // The procedure changes many packs' rates at once: no read of ours tells what it did,
  // so a lost reply is told as such and the list read again.
  const db::GuardedResult r = db::GuardedChange("pack rates", [&] {
    // Starting empty keeps a repeated run of this lambda from listing a refused pack twice.
    report.Rows.clear();
    ForEachServerRow("CALL SP_FITGOODS_UPDAATE_WEIGHT(:IDS, :bUpdatePrice)", [&](const soci::row& row) {
      report.AddRow(qv::Utf8ToWide(db::CellText(row, 0)), qv::Utf8ToWide(db::CellText(row, 1)));
      return true;
    }, {db::SqlValue(JoinIntsA(",", ids)), db::SqlValue(item.get_attribute_int(L"tp", 0))});
  });
  // Done means that the call ran; single packs may still have been refused, and those are listed
  // after the message.
  if (r.outcome == db::GuardedOutcome::kDone) {
    Say(L"刷新金额占比完成!");
    if (!report.Rows.empty()) ShowErrorList(report, hwnd());
    return true;
  }
  if (TellSaveOutcome(r, L"", L"", L"刷新出现异常!", [this](const std::wstring& t) { Say(t); }) == SaveTold::kUnknown)
    Refresh();
  return true;
}

// The opened window gets the address of rows, which stays valid until the modal call returns.
// Result 1 refreshes the tree named by the caller as well as the list; another result leaves both
// alone.
void CGoodsFitWindow::RunTreeBatch(const char* window, const char* tree, const wchar_t* none) {
  std::vector<element> rows = goods_pick::CheckedRows(list_);
  if (rows.empty()) return Say(none);
  if (RunWindowModalByName(window, hwnd(), &rows, nullptr) != 1) return;
  if (element t = FindCtrl(this, tree)) t.xcall("refresh", {});
  Refresh();
}

void CGoodsFitWindow::OnClasses() { RunTreeBatch("GoodsClassMultiModWindow", "#wigt_class", L"请选择要批量修改的组合装"); }
void CGoodsFitWindow::OnBrands() { RunTreeBatch("GoodsBrandMultiModWindow", "#wigt_brand", L"请选择要批量修改的货品"); }

void CGoodsFitWindow::OnPriceRefresh() {
  std::vector<element> rows = goods_pick::CheckedRows(list_);
  if (rows.empty()) return Say(L"请选择要刷新价格组合装");
  // The price window checks the count again; refusing here spares opening it. 500 rows pass, 501
  // do not.
  if (rows.size() > 500) return Say(L"批量刷新价格一次操作的组合装不得多于500个");
  // The price window also closes with 1 after a lost reply, so the list is read again when the
  // outcome is unknown.
  if (RunWindowModalByName("GoodsFitPriceWindow", hwnd(), &rows, nullptr) == 1) Refresh();
}

void CGoodsFitWindow::OnPrint() {
  const std::vector<element> rows = goods_pick::CheckedRows(list_);
  if (rows.empty()) return Say(L"请选择要打印的组合装");
  // The print call takes a list of ids, but just the first checked pack goes into it.
  std::vector<int> ids{goods_pick::RowId(rows.front())};
  PrintGoodsFitDetail(ids, hwnd());
}

void CGoodsFitWindow::OnBlockUp() {
  std::vector<int> ids;
  for (const element& r : goods_pick::CheckedRows(list_)) ids.push_back(goods_pick::RowId(r));
  if (ids.empty()) return Say(L"请选择要删除组合装");
  // The first lambda makes the change, and the second tells from the stored data whether it took
  // place: it did when none of the packs is still open. BlockPacks writes flag and log in one
  // transaction, so the flag speaks for both. A no to the question ends the first lambda without
  // an exception and with nothing written.
  const db::GuardedResult r = db::GuardedChange(
      "pack block",
      [&] {
        goods_fit::BlockPacks(*CreateDbConnection(), ids,
                              [this] { return AskYesNo(kFitListCaption, hwnd(), L"存在有库存的组合装，是否停用？"); });
      },
      [&] {
        bool open = false;
        ForEachServerRow("SELECT 1 FROM g_goods_goodslist WHERE bBlockUp=0 AND GoodsID IN (" + JoinIntsA(",", ids) + ")",
                         [&](const soci::row&) { return open = true, false; });
        return !open;
      });
  TellSaveOutcome(r, L"", L"网络中断，组合装未停用，已重新连接，请重试", L"", [this](const std::wstring& t) { Say(t); });
  // Runs whatever the outcome, since the packs may have changed even when no success was told.
  Refresh();
}

void CGoodsFitWindow::OnBlocked() {
  if (RunWindowModalByName("GoodsFitBlockWindow", hwnd(), nullptr, nullptr) == 1) Refresh();
}

void CGoodsFitWindow::OnUnderStock() { RunWindowModalByName("GoodsFitUnderStockWindow", hwnd(), nullptr, nullptr); }

void CGoodsFitWindow::OnExport() {
  try {
    ListExport::ExportListData(list_, hwnd(), {}, [](const std::wstring& field, const std::wstring& value) {
      // The list holds the blocked flag as 1 or 0 and the export writes it as a word; another
      // value, such as an empty one, passes unchanged.
      if (field == L"bBlockUp") return value == L"1" ? std::wstring(L"是") : value == L"0" ? std::wstring(L"否") : value;
      return value;
    });
  } catch (const std::exception& e) {
    Say(db::ErrorMessageW(e));
  }
}

void CGoodsFitWindow::OnExportMembers() {
  try {
    ListExport::ExportListData(detail_, hwnd(), {}, nullptr);
  } catch (const std::exception& e) {
    Say(db::ErrorMessageW(e));
  }
}

// Queries the server instead of reading the list, so neither a search nor a tree filter narrows
// the result.
void CGoodsFitWindow::OnExportAll() {
  try {
    ListExport::ExportQueryToExcel(hwnd(), kExportAllSql, kExportAllCaptions, nullptr);
  } catch (const std::exception& e) {
    Say(db::ErrorMessageW(e));
  }
}

QV_REGISTER_WINDOW(CGoodsFitWindow);

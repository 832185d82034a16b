/*
 * Shows the SKU list and runs the searches, imports, exports and the stopping of SKUs around it.
 * Searches, trees and the filter panel pick a catalog key and a value and load the list through
 * Bind, which also withholds the price columns the user may not see. The panel's class and brand
 * choices are kept in screenClass_ and screenBrand_ until OnScreen builds the filter. Actions that
 * change SKUs either refresh the whole list or, after a double-click edit, rewrite just the one
 * row.
 */
#include "goods/goods_spec/goods_spec_window.h"

#include <set>
#include <soci/soci.h>

#include "app/binding/record_binding.h"
#include "app/common/dialogs.h"
#include "app/common/prompt.h"
#include "app/elements/element_helpers.h"
#include "app/registry/window_registry.h"
#include "db/soci/db_error.h"
#include "db/sql/guarded_run.h"
#include "db/sql/statement_helpers.h"
#include "db/sql/thread_session.h"
#include "goods/common/batch_lookup.h"
#include "widgets/db_list/page_bind.h"
#include "widgets/pickers/picker_common.h"
#include "goods/goods_spec/sku_list_actions.h"
#include "platform/base/textconv.h"
#include "platform/base/textfuncs.h"
#include "platform/htmlayout/events.h"
#include "services/basic_tools/current_user.h"
#include "services/goods_utils/goods_imports.h"
#include "services/list_export/list_export.h"
#include "services/list_export/withheld_columns.h"
#include "services/list_export/query_export.h"
#include "services/trade_utils/invalid_list.h"

using htmlayout::dom::element;

namespace {

// The default list, used at opening, by the show-all buttons and as the fallback of the searches.
// OnRowDoubleClick also names it when it rewrites a row.
constexpr const char* kAllSpecs = "goods_spec__speclist_all";

std::wstring Wide(const std::string& s) { return qv::Utf8ToWide(s); }

// The option that raised the event, as opposed to the tree the handler is attached to. The
// reference points into the event's own parameters and is good only while the event is handled.
const element& SpecEventSource(void* prm) { return static_cast<htmlayout::BEHAVIOR_EVENT_PARAMS*>(prm)->he; }

// The option's id, then the ids beneath it; {} for no option.
std::vector<int> OptionIds(const element& option) {
  if (!option) return {};
  return goods_pick::TreeIds(option);
}

// The list's filter for a class or brand node: the node's own id, or the node and every
// node beneath it.
db::SqlFilter TreeNodeFilter(const char* column, int value, const std::vector<int>& ids) {
  // ids[0] is the node itself and is already written through value, so the loop starts at 1. Node
  // 5 alone gives " AND g.ClassID=5"; ids 5, 7 and 9 give " AND (g.ClassID=5 OR g.ClassID=7 OR
  // g.ClassID=9 )". The brackets keep the OR terms from loosening the conditions before them.
  std::string text = std::string(" AND ") + (ids.size() > 1 ? "(" : "") + column + "=" + std::to_string(value);
  for (std::size_t i = 1; i < ids.size(); ++i) text += std::string(" OR ") + column + "=" + std::to_string(ids[i]);
  if (ids.size() > 1) text += " )";
  db::SqlFilter f;
  f.Add(text);
  return f;
}

}  // namespace

const WindowClassRegistration& CGoodsSpecWindow::Registration() {
  static const WindowClassRegistration r{"GoodsSpecWindow", "CGoodsSpecWindow",
                                         L"goods_mgr/goods_stock/goods_spec.html", L"规格列表", 900, 600,
                                         0x12000000, 0x52000000, 0};
  return r;
}

CGoodsSpecWindow::~CGoodsSpecWindow() = default;

void CGoodsSpecWindow::OnCreate(void*) {
  list_ = FindCtrl(this, "#spec_list");
  // The drop-downs open with no choice, as the filter panel's defaults expect.
  SetCtrlText(this, "#sel_shopscreen", L"");
  SetCtrlText(this, "#sel_flag", L"");
  Bind(kAllSpecs);
}

bool CGoodsSpecWindow::HandleEvent(const element& he, unsigned group, void* prm) {
  using namespace htmlayout;
  using W = CGoodsSpecWindow;
  // Handlers come in two shapes. The trees, the panel's selects and the double click need the
  // event, so they take its element and parameters and return whether it was handled; plain clicks
  // take nothing. Several triggers may share one handler, as "#btn_search_cancel" and
  // "#btn_show_all" do.
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#wigt_class", SELECT_SELECTION_CHANGED, &W::OnClassTree),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#wigt_brand", SELECT_SELECTION_CHANGED, &W::OnBrandTree),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#wigt_shop", SELECT_SELECTION_CHANGED, &W::OnShopTree),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_search", BUTTON_CLICK, &W::OnSearch),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_search_cancel", BUTTON_CLICK, &W::OnShowAll),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_block", BUTTON_CLICK, &W::OnBlocked),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#li_import_new", MENU_ITEM_CLICK, &W::OnImportNew),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#li_import_update", MENU_ITEM_CLICK, &W::OnImportUpdate),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_export", BUTTON_CLICK, &W::OnExport),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#li_import_outercode", MENU_ITEM_CLICK, &W::OnImportOuterCodes),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#li_import_salesgrades", MENU_ITEM_CLICK, &W::OnImportSalesGrades),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#spec_list", TABLE_ROW_DBL_CLICK, &W::OnRowDoubleClick),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#mnu_stop_spec", MENU_ITEM_CLICK, &W::OnStop),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_sort", BUTTON_CLICK, &W::OnScreen),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_sort_reset", BUTTON_CLICK, &W::OnScreenReset),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_show_all", BUTTON_CLICK, &W::OnShowAll),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#sel_class", SELECT_SELECTION_CHANGED, &W::OnScreenClass),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#sel_brand", SELECT_SELECTION_CHANGED, &W::OnScreenBrand),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#li_import_picture", MENU_ITEM_CLICK, &W::OnImportPictures),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#li_export_picture", MENU_ITEM_CLICK, &W::OnExportPictures),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#li_export_picture_now", MENU_ITEM_CLICK, &W::OnExportPicturesOfPage),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#mnu_select_goodsno", MENU_ITEM_CLICK, &W::OnBatchGoodsNo),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#mnu_select_specbarcode", MENU_ITEM_CLICK, &W::OnBatchSpecBarcode),
      {},
  };
  // The base class is asked only when no entry of the map handled the event.
  return DispatchEventMap(this, map, he, group, prm) || CBaseWindow::HandleEvent(he, group, prm);
}

namespace {

// The price columns the SKU list's page hides by the user's rights (goods_goodsspec_<field>).
std::vector<std::wstring> SkuPricesHidden(const element& list) {
  // Built once, on the first call: each price field is governed by a right of the same name. A new
  // price column has to be added to this list to be withheld from both the table and the export.
  static const std::vector<ListExport::ColumnRight> kRights = [] {
    std::vector<ListExport::ColumnRight> r;
    for (const wchar_t* f : {L"SpecPricePurchase", L"SpecLastPurchasePrice", L"SpecPrice1", L"SpecPrice2", L"SpecPrice3",
                             L"SpecPriceDetail", L"SpecPriceWholesale", L"SpecPriceMember", L"SpecPriceBottom"})
      r.push_back({f, {f}});
    return r;
  }();
  // Worked out again on each call, unlike the table of rights above.
  return ListExport::FieldsHiddenByRights(list, L"goods_goodsspec_", kRights);
}

}  // namespace

void CGoodsSpecWindow::Bind(const char* key, const json::value& value) {
  if (!list_) return;
  // Set before the page is bound, so the columns are already withheld when the rows load. Loads
  // that name a key go through this method for that reason.
  ListExport::WithholdColumns(list_, SkuPricesHidden(list_));
  PageBind(list_, key, value);
}

void CGoodsSpecWindow::Refresh() {
  // Does not pass through Bind, so the withheld columns are not worked out again here.
  if (list_) list_.xcall("refresh", {});
}

void CGoodsSpecWindow::Say(const std::wstring& text) {
  ShowMessage(false, text, hwnd());
  // Gives the focus back to this window once the message has been shown.
  win::SetFocus(hwnd());
}

bool CGoodsSpecWindow::Ask(const std::wstring& text) { return goods_pick::Ask(hwnd(), text); }

// --- Searches and trees ---------------------------------------------------------------

void CGoodsSpecWindow::OnShowAll() { Bind(kAllSpecs); }

void CGoodsSpecWindow::OnSearch() {
  const std::wstring text = Trim(GetCtrlText(this, "#edt_keyword", L""));
  // An empty keyword is refused rather than searched, since a pattern without text would not
  // narrow the list.
  if (text.empty()) return Say(L"请输入要搜索的内容！");
  // Most search types take this LIKE pattern; type 5 passes the trimmed text itself instead.
  const json::value pattern(goods_pick::TypedLikePattern(text));
  switch (GetCtrlInt(this, "#sel_search_type", 0)) {
    case 1: return Bind("goods_spec__speclist_bygoodsname", pattern);
    case 2: return Bind("goods_spec__speclist_bygoodsno", pattern);
    case 3: return Bind("goods_spec__speclist_byspecname", pattern);
    case 4: return Bind("goods_spec__speclist_byspecbarcode", pattern);
    case 5: return Bind("goods_spec__speclist_bybarcode", json::value(qv::WideToUtf8(text)));
    case 6: return Bind("goods_spec__speclist_byshortname", pattern);
    case 7: return Bind("goods_spec__speclist_byoutercode", pattern);
    // Type 0, or a type not listed above, ignores the keyword and loads the whole list.
    default: return Bind(kAllSpecs);
  }
}

// Class and brand conditions are written from option ids only; a tree failure leaves
// the list as it was.
bool CGoodsSpecWindow::OnClassTree(const element&, void* prm) {
  try {
    const element option = SpecEventSource(prm);
    // An event without an option reads as 0 and so loads the whole list.
    const int v = option ? option.get_attribute_int(L"value", 0) : 0;
    // The tree's fixed entries carry values from 0 down to -5, and the negated value is the index:
    // -2 picks kFixed[2], the list of today. The order of this table must match the values in the
    // page.
    static const char* const kFixed[] = {kAllSpecs,
                                         "goods_spec__speclist_noclass",
                                         "goods_spec__speclist_today",
                                         "goods_spec__speclist_yesterday",
                                         "goods_spec__speclist_month",
                                         "goods_spec__speclist_nobarcode"};
    if (v <= 0 && v >= -5) {
      Bind(kFixed[-v]);
      return true;
    }
    // Real nodes share one catalog query, which takes a ready-made condition as its value.
    Bind("goods_spec__speclist_byclass", TreeNodeFilter("g.ClassID", v, OptionIds(option)).ToValue());
  } catch (const std::exception&) {
  }
  return true;
}

bool CGoodsSpecWindow::OnBrandTree(const element&, void* prm) {
  try {
    const element option = SpecEventSource(prm);
    const int v = option ? option.get_attribute_int(L"value", 0) : 0;
    if (v == 0) {
      Bind(kAllSpecs);
      return true;
    }
    // Any negative value means goods without a brand; this tree has no further fixed entries.
    if (v < 0) {
      Bind("goods_spec__speclist_nobrand");
      return true;
    }
    Bind("goods_spec__speclist_bybrand", TreeNodeFilter("g.BrandID", v, OptionIds(option)).ToValue());
  } catch (const std::exception&) {
  }
  return true;
}

bool CGoodsSpecWindow::OnShopTree(const element&, void* prm) {
  const element option = SpecEventSource(prm);
  const int shop = option ? option.get_attribute_int(L"value", 0) : 0;
  // Entries without a positive shop id leave the list as it is, where the class and brand trees
  // load the whole list for 0.
  if (shop > 0) Bind("goods_spec__speclist_byshopidnull", json::value(shop));
  return true;
}

bool CGoodsSpecWindow::OnScreenClass(const element&, void* prm) {
  // Cleared first, so a choice of -1, meaning all, leaves no condition behind. Nothing is loaded
  // here; the condition waits until OnScreen reads it.
  screenClass_.clear();
  // "无" means goods without a class: the goods' own id, not the joined class row,
  // which such goods do not have.
  const int v = GetCtrlInt(this, "#sel_class", -1);
  // The value comes from the control, while the ids beneath a chosen node come from the option in
  // the event.
  if (v == 0)
    screenClass_ = " AND g.ClassID=0";
  else if (v > 0)
    screenClass_ = goods_spec::TreeCondition("cl.ClassID", OptionIds(SpecEventSource(prm)));
  return true;
}

bool CGoodsSpecWindow::OnScreenBrand(const element&, void* prm) {
  // Works as OnScreenClass does: -1 leaves no condition, 0 tests the goods' own BrandID, and a
  // real node tests the joined brand row.
  screenBrand_.clear();
  const int v = GetCtrlInt(this, "#sel_brand", -1);
  if (v == 0)
    screenBrand_ = " AND g.BrandID=0";
  else if (v > 0)
    screenBrand_ = goods_spec::TreeCondition("br.BrandID", OptionIds(SpecEventSource(prm)));
  return true;
}

void CGoodsSpecWindow::OnScreen() {
  goods_spec::ScreenFields f;
  // An untouched date reads as the all-zero text.
  f.createStart = GetCtrlText(this, "#createtime_start", L"0000-00-00 00:00:00");
  f.createEnd = GetCtrlText(this, "#createtime_over", L"0000-00-00 00:00:00");
  f.shopId = GetCtrlInt(this, "#sel_shopscreen", 0);
  f.goodsNo = GetCtrlText(this, "#edt_goodsno", L"");
  f.flagId = GetCtrlInt(this, "#sel_flag", 0);
  // Class and brand come from the members and not from the controls, so they are only as current
  // as the last selection event or reset.
  f.classCondition = screenClass_;
  f.brandCondition = screenBrand_;
  try {
    // A refused time is raised by BuildScreenFilter before Bind is called, so the list keeps its
    // rows while the message is shown.
    Bind("goods_spec__speclist_byscreen", goods_spec::BuildScreenFilter(f).ToValue());
  } catch (const goods_spec::BadScreenTime& e) {
    Say(Wide(e.what()));
  }
}

// The kept class and brand conditions go too: setting a tree's value raises no
// selection event, and a panel showing "全部" must not filter by a class.
void CGoodsSpecWindow::OnScreenReset() {
  // Done before the panel is looked up, so the conditions go even when the panel is not found. The
  // list itself is not loaded again; that waits for the next search.
  screenClass_.clear();
  screenBrand_.clear();
  const element screen = FindCtrl(this, "#div_screen");
  if (!screen) return;
  // Date and time widgets are left out here because -1 is the "all" value of the selects; text
  // fields and date-time fields are emptied by the next loop.
  for (const element& e : screen.select_all(L"widget[id]:not([type=date]):not([type=time])"))
    SetCtrlInt(this, "#" + qv::WideToUtf8(e.get_attribute(L"id")), -1);
  for (const element& e : screen.select_all(L"input[type=text][id], .datetime[id]"))
    SetCtrlText(this, "#" + qv::WideToUtf8(e.get_attribute(L"id")), L"");
}

// --- Batch searches -------------------------------------------------------------------

// The SKU list's conditions on the look-up tables.
void CGoodsSpecWindow::OnBatchGoodsNo() {
  // The condition refers to a look-up table of goods numbers, so the filter's text does not grow
  // with the number of entries. It is loaded through the class query, which accepts any ready-made
  // condition on the list's tables.
  goods_common::RunBatchLookup(hwnd(), goodsNoList_, goods_common::kBatchGoodsNo,
                               " AND g.GoodsNO IN (SELECT GoodsNO FROM tmp_goods_select_goodsno)",
                               [this](const json::value& f) { Bind("goods_spec__speclist_byclass", f); });
}

void CGoodsSpecWindow::OnBatchSpecBarcode() {
  // The same way as for goods numbers, but matched on the SKU's own code, column gs.SpecBarcode,
  // and with its own kept list.
  goods_common::RunBatchLookup(hwnd(), specBarcodeList_, goods_common::kBatchSpecBarcode,
                               " AND gs.SpecBarcode IN (SELECT SpecBarcode FROM tmp_goods_select_specbarcode)",
                               [this](const json::value& f) { Bind("goods_spec__speclist_byclass", f); });
}

// --- One SKU, blocked SKUs, exports ----------------------------------------------------

bool CGoodsSpecWindow::OnRowDoubleClick(const element&, void*) {
  // The first checked row, whichever row was double-clicked.
  const element row = list_ ? list_.find_first(L":root > tr:checked") : element();
  if (!row) {
    Say(L"请选择要修改的货品规格");
    return true;
  }
  const int specId = goods_pick::RowId(row);
  // The editor receives both ids in one map, which lives on this stack frame; that is enough
  // because the call is modal.
  json::value param = json::value::make_map();
  param.set_item("GoodsID", json::value(row.get_attribute_int(L"data-GoodsID", 0)));
  param.set_item("SpecID", json::value(specId));
  param.set_item("bMultiSpec", json::value(0));
  // Only result 1 leads to reading the SKU again; any other result leaves the row as it is.
  if (RunWindowModalByName("GoodsSpecNewWindow", hwnd(), &param, nullptr) != 1) return true;
  try {
    // Only this row is read again and rewritten, so the list keeps its page, order and selection.
    // The query is given the SpecID.
    ForEachServerRow(
        "goods_spec__single_bygoodsid",
        [&](const soci::row& r) {
          std::vector<std::string> fields;
          std::set<std::string> dataColumns;
          // The cells are bound under the key of the full list, although the data comes from the
          // single-SKU query.
          BindRowFields(fields, kAllSpecs, r, row, dataColumns);
          return false;
        },
        {specId});
  } catch (const std::exception& e) {
    Say(Wide(db::ErrorMessage(e)));
  }
  return true;
}

void CGoodsSpecWindow::OnBlocked() {
  // Result 1 from the window of blocked SKUs is what calls for a new load.
  if (RunWindowModalByName("GoodsSpecBlockWindow", hwnd(), nullptr, nullptr) == 1) Refresh();
}

void CGoodsSpecWindow::OnExport() {
  try {
    ListExport::ExportListOptions options;
    // The hidden price columns are worked out afresh and left out of the file as well, so an
    // export holds no price the table withholds.
    options.leftOut = SkuPricesHidden(list_);
    ListExport::ExportListData(list_, hwnd(), options, nullptr);
  } catch (const std::exception& e) {
    Say(Wide(db::ErrorMessage(e)));
  }
}

void CGoodsSpecWindow::OnImportOuterCodes() {
  // Asked first because existing codes are overwritten. The list is not refreshed after this
  // import or the one for sales grades.
  if (Ask(L"确定导入外部编码？如果之前已经设置过,则会进行更新操作!")) GoodsUtils::ImportOuterCodes(hwnd());
}

void CGoodsSpecWindow::OnImportSalesGrades() {
  if (Ask(L"确定导入销售积分？如果之前已经设置过,则会进行更新操作!")) GoodsUtils::ImportSalesGrades(hwnd());
}

void CGoodsSpecWindow::OnImportNew() {
  // Refreshes only when the import reports true, so a cancelled import does not disturb the list.
  if (ListImport::RunImport(hwnd(), goods_spec::NewSpecImport())) Refresh();
}

void CGoodsSpecWindow::OnImportUpdate() {
  if (ListImport::RunImport(hwnd(), goods_spec::UpdateSpecImport())) Refresh();
}

void CGoodsSpecWindow::OnImportPictures() {
  if (!Ask(L"图片地址导入将覆盖已有的数据，是否继续？\n(导入时不会校验图片链接是否可用)")) return;
  ListImport::RunImport(hwnd(), goods_spec::PictureImport());
}

void CGoodsSpecWindow::OnExportPictures() {
  if (!Ask(L"导出所有非停用的图片地址可能需要较长的时间，是否继续？")) return;
  try {
    // Called without ids, so the export is not limited to the page shown. It needs no rows in the
    // list.
    ListExport::ExportQueryToExcel(hwnd(), goods_spec::PictureExportSql(), goods_spec::kPictureExportCaptions,
                                   nullptr);
  } catch (const std::exception& e) {
    Say(Wide(db::ErrorMessage(e)));
  }
}

void CGoodsSpecWindow::OnExportPicturesOfPage() {
  std::vector<int> ids;
  for (const element& row : goods_pick::DataRows(list_)) ids.push_back(goods_pick::RowId(row));
  // A page without rows ends here; no query is run and no file is written.
  if (ids.empty()) return;
  try {
    // The same captions as for the full export, but limited to the SKUs of the rows shown.
    ListExport::ExportQueryToExcel(hwnd(), goods_spec::PictureExportSql(ids), goods_spec::kPictureExportCaptions,
                                   nullptr);
  } catch (const std::exception& e) {
    Say(Wide(db::ErrorMessage(e)));
  }
}

// --- Stopping -------------------------------------------------------------------------

void CGoodsSpecWindow::OnStop() {
  const std::vector<element> rows = goods_pick::CheckedRows(list_);
  if (rows.empty()) return Say(L"请选择要停用的单品");
  std::vector<int> ids;
  for (const element& row : rows) {
    const int id = goods_pick::RowId(row);
    // One invalid id refuses the whole selection before anything has been asked or sent.
    if (id < 0) return ShowMessage(false, L"单品ID无效!", nullptr);
    ids.push_back(id);
  }
  if (!Ask(L"如选中的单品为单规格货品或者已选中某货品的全部规格，会导致停用对应货品，是否继续?（停用的货品需在货品管理界面启用）"))
    return;
  // Counted separately because each sign has its own question: 1 asks for rows with stock, -1 for
  // rows below zero. A selection with both kinds is asked about twice.
  long long positive = 0, negative = 0;
  const db::GuardedResult read = db::GuardedRead("SKU stop stock", [&] {
    soci::session& s = *CreateDbConnection();
    // Both counts are assigned rather than added up, so a repeated read after a reconnect starts
    // clean.
    positive = goods_spec::CountStockRows(s, ids, 1);
    negative = goods_spec::CountStockRows(s, ids, -1);
  });
  if (read.outcome != db::GuardedOutcome::kDone) {
    if (!read.reconnectFailed) Say(Wide(read.message));
    // Without the counts the user could not be warned, so nothing is stopped; the list is still
    // read again.
    return Refresh();
  }
  if (positive > 0 && !Ask(L"选中的单品中有单品存在库存，是否继续？")) return;
  if (negative > 0 && !Ask(L"选中的单品中有单品为负库存，是否继续?")) return;
  // Joined from integers only, so the text can stand in the IN list as it is: ids 3 and 8 give
  // "3,8". It is never empty, because an empty selection was refused above.
  std::string list;
  for (int id : ids) list += (list.empty() ? "" : ",") + std::to_string(id);
  const db::GuardedResult r = db::GuardedChange(
      "SKU stop", [&] { goods_spec::StopSpecs(*CreateDbConnection(), ids, BasicTools::GetCurrentUserId()); },
      [&] {
        // Each SKU is stopped itself, or its goods is when it was the goods' last one.
        bool open = false;
        // A row comes back only for a SKU that is still open and whose goods is open too. If SKU 3
        // is stopped itself and SKU 8 only through its goods, no row is found and the stop counts
        // as stored; one open SKU is enough to count it as not stored.
        ForEachServerRow("SELECT 1 FROM g_goods_goodsspec gs JOIN g_goods_goodslist g ON g.GoodsID=gs.GoodsID WHERE "
                         "gs.bBlockUp=0 AND g.bBlockUp=0 AND gs.SpecID IN (" + list + ")",
                         [&](const soci::row&) { return open = true, false; });
        return !open;
      });
  TellSaveOutcome(r, L"", L"网络中断，单品未停用，已重新连接，请重试", L"", [this](const std::wstring& t) { Say(t); });
  // Refreshed whatever the outcome, so the list shows the server's state even after a failed or
  // unknown stop.
  Refresh();
}

QV_REGISTER_WINDOW(CGoodsSpecWindow);

/*
 * Runs the goods editor: it fills the form, tracks what was changed, saves the goods and routes
 * events to the tabs. OnCreate picks new or existing goods by `goodsId_`, where 0 means not stored
 * yet; loading also keeps the field texts for the change log and the stored record for the
 * conflict check. Save checks the input and runs SaveInTransaction under db::GuardedChange, which
 * can fall back on the log row noted by MarkSaved. After a new goods is saved the form is locked,
 * and the next press of the save button reloads it for editing. Tabs join through two registries
 * of loaders and handlers.
 */
#include "goods/goods_detail/goods_detail_window.h"

#include <cstdio>
#include <cwctype>
#include <functional>
#include <optional>
#include <set>
#include <soci/soci.h>

#include "app/binding/record_binding.h"
#include "app/common/dialogs.h"
#include "app/elements/element_helpers.h"
#include "app/registry/window_registry.h"
#include "db/soci/db_error.h"
#include "db/sql/guarded_run.h"
#include "db/sql/row_cells.h"
#include "db/sql/run_sql.h"
#include "db/sql/statement_helpers.h"
#include "db/sql/thread_session.h"
#include "db/sql/transaction_guard.h"
#include "widgets/pickers/picker_common.h"
#include "widgets/fields/tree_dropdown.h"
#include "platform/base/textconv.h"
#include "platform/base/textfuncs.h"
#include "platform/htmlayout/events.h"
#include "services/basic_tools/lookups.h"
#include "services/goods_utils/goods_queries.h"
#include "services/pictures/goods_pictures.h"
#include "platform/base/fileutil.h"

using htmlayout::dom::element;

namespace {

constexpr const char* kDetailKey = "goods_mgr__get_goodsdetail";
constexpr const char* kSpecListKey = "goods_mgr__get_spec_list";
constexpr const char* kGoodsByNo = "select GoodsID from g_goods_goodslist where GoodsNO=:GoodsNO";
// A goods without stock rows counts 0, since the joined stock is then NULL and fails the
// comparison. This and the next statement are asked separately, so goods with both surplus and
// negative stock bring up both questions.
constexpr const char* kStockAbove =
    "SELECT COUNT(*) FROM g_goods_goodslist g  LEFT JOIN g_goods_goodsspec gs ON g.GoodsID=gs.GoodsID  LEFT JOIN "
    "g_stock_spec ss ON ss.specid=gs.specid  WHERE g.goodsid=:goodsid and stock>0 ";
constexpr const char* kStockBelow =
    "SELECT COUNT(*) FROM g_goods_goodslist g  LEFT JOIN g_goods_goodsspec gs ON g.GoodsID=gs.GoodsID  LEFT JOIN "
    "g_stock_spec ss ON ss.specid=gs.specid  WHERE g.goodsid=:goodsid and stock<0 ";
// The names jump from p11 to p14, but the fifteen values of CopyPricesToSkus follow the order in
// which the names appear. A column added here needs its value at the same place there.
constexpr const char* kApplyToSkus =
    " UPDATE g_goods_goodsspec  SET SpecPriceDetail=:p1,SpecPriceWholesale=:p2,SpecPriceMember=:p3,SpecPriceBottom=:p4,"
    "SpecPricePurchase=:p5,SpecPrice1=:p6,SpecPrice2=:p7,SpecPrice3=:p8, SpecLastPurchasePrice=:p9,PackGrades=:p10,"
    "SpecWeight=:p11,SpecLength=:p14,SpecWidth=:p15,SpecHeight=:p16  WHERE GoodsID=:p17; ";
constexpr const wchar_t* kCaption = L"雀洛管理系统";
constexpr const char* kLogName = "db_error.log";

// A statement's first integer; none when it gives no row.
std::optional<long long> FirstInt(const char* sql, const db::SqlValues& values) {
  std::optional<long long> out;
  ForEachServerRow(sql, [&](const soci::row& r) {
    out = db::CellInt(r, 0);
    return false;
  }, values);
  return out;
}

db::SqlValue Text(const std::wstring& w) { return db::SqlValue(qv::WideToUtf8(w)); }

bool IsDropdown(const element& e) {
  std::wstring t = e.get_attribute(L"type", L"");
  for (wchar_t& c : t) c = static_cast<wchar_t>(std::towlower(c));
  return t == L"select-dropdown";
}
bool IsCheckbox(const element& e) { return e.get_attribute(L"type", L"") == std::wstring(L"checkbox"); }

// The text of the cell before the one holding the input: its label.
std::wstring LabelOf(const element& e) {
  // An explicit `ct` attribute wins over the neighbouring cell, for inputs whose label is not in
  // the cell before.
  if (const wchar_t* ct = e.get_attribute(L"ct")) return ct;
  element cell = e;
  while (cell && cell.tag() != L"td") cell = cell.parent();
  const element before = cell ? cell.prev_sibling() : element();
  return before ? Trim(before.text()) : std::wstring();
}

// A check box's own text: the label round it.
std::wstring CheckboxText(const element& box) {
  const element label = box.parent();
  return label && label.tag() == L"label" ? Trim(label.text()) : Trim(box.text());
}

using goods_common::FillTreeDropdown;

// The list's selector is kept and not the element, because the registry outlives any single editor
// window.
struct TabEntry {
  std::wstring list;
  goods_detail::TabLoader load;
};
// A static inside a function is built on first use. The tab files register while their own statics
// are being initialised, and the order between source files is not fixed, so a plain global map
// might not exist yet.
std::map<std::wstring, TabEntry>& TabLoaders() {
  static std::map<std::wstring, TabEntry> loaders;
  return loaders;
}
// Built on first use for the same reason as the loaders. As a sorted map it offers an event to the
// tabs in the order of their names.
std::map<std::string, goods_detail::TabEvents>& TabHandlers() {
  static std::map<std::string, goods_detail::TabEvents> handlers;
  return handlers;
}

}  // namespace

namespace goods_detail {

// The text by which a field is compared and logged. A drop-down gives its caption, so the log
// shows the chosen name and not its id; a check box gives "1" or "0".
std::wstring CompareText(const element& e) {
  if (IsDropdown(e)) {
    const element caption = e.find_first(L"caption");
    return caption ? caption.text() : std::wstring();
  }
  if (IsCheckbox(e)) return e.get_state(htmlayout::STATE_CHECKED) ? L"1" : L"0";
  return ElementValueText(e, L"");
}

// Compares the texts kept at loading with the present ones and describes the differences for the
// goods log. A field that was changed and then set back adds nothing, although the form still
// counts as changed.
std::wstring ChangeText(const std::vector<LoadedValue>& loaded, bool pictureChanged) {
  std::wstring text;
  for (const LoadedValue& l : loaded) {
    if (!l.element) continue;
    const std::wstring now = CompareText(l.element);
    if (now == l.value) continue;
    if (!text.empty()) text += L" ";
    if (IsCheckbox(l.element)) {
      const auto yn = [](const std::wstring& v) { return std::wstring(v == L"1" ? L"是" : L"否"); };
      text += CheckboxText(l.element) + L":“" + yn(l.value) + L"”修改为 “" + yn(now) + L"”";
    } else {
      // A field labelled Weight that went from 1 to 2 reads Weight“1”修改为“2”.
      text += LabelOf(l.element) + L"“" + l.value + L"”修改为“" + now + L"”";
    }
  }
  if (pictureChanged) text += L"修改货品图片";
  return text;
}

// A second registration for the same panel replaces the first, so repeating it does no harm.
void RegisterTabLoader(const std::wstring& panel, const std::wstring& listSelector, TabLoader loader) {
  TabLoaders()[panel] = {listSelector, std::move(loader)};
}

void RegisterTabEvents(const std::string& tab, TabEvents handler) { TabHandlers()[tab] = std::move(handler); }

// Either function may be empty and is then not entered, which keeps HandleEvent and OnTab from
// calling an empty std::function.
TabRegistration::TabRegistration(const std::wstring& panel, const std::wstring& listSelector, TabLoader loader,
                                 TabEvents events) {
  if (loader) RegisterTabLoader(panel, listSelector, std::move(loader));
  if (events) RegisterTabEvents(qv::WideToUtf8(panel), std::move(events));
}

}  // namespace goods_detail

const WindowClassRegistration& CGoodsDetailWindow::Registration() {
  static const WindowClassRegistration r{"GoodsDetailWindow", "CGoodsDetailWindow",
                                         L"goods_mgr/goods_detail/goods_detail.html", L"货品信息", 1024, 735,
                                         0x928C0000, 0x928C0000, 0};
  return r;
}

CGoodsDetailWindow::~CGoodsDetailWindow() = default;

// `param` points to the goods id; a null pointer or an id below 1 opens the editor for new goods.
void CGoodsDetailWindow::OnCreate(void* param) {
  const int* id = static_cast<const int*>(param);
  goodsId_ = id && *id > 0 ? *id : 0;
  form_ = FindCtrl(this, "#goods_baseinfo");
  // A failed tree is logged and the window still opens; the drop-downs just lack their entries.
  try {
    FillTreeDropdown(FindCtrl(this, "#sel_class"), "goods_mgr__all_goodsclass");
    FillTreeDropdown(FindCtrl(this, "#sel_brand"), "goods_mgr__all_goodsbrand");
  } catch (const std::exception& e) {
    AppendLogLine(std::string("goods editor\ttrees\t") + db::ErrorMessage(e), kLogName);
  }
  // Registered again by each editor that opens. The loader captures nothing and gets its window as
  // an argument, so one entry serves them all.
  goods_detail::RegisterTabLoader(L"goods_spec", L"#goods_spec_list",
                                  [](CGoodsDetailWindow& w, const element&) { w.LoadSkuList(); });
  if (goodsId_ < 1) {
    SetCtrlAttr(this, "body", L"show_mode", L"new");
    SetCtrlAttr(this, "#btn_apply_to_spec", L"style", L"display:none");
    SetPlaceholderNumber();
    // Bound option lists would otherwise show their first entry as chosen.
    for (const char* sel : {"#sel_flag", "[field=UseLogisticID]", "#sel_class", "#sel_brand"})
      if (element dd = FindCtrl(this, sel)) dd.set_value(json::value(0));
  } else {
    LoadExisting();
  }
  // Comes last, because filling the fields may itself have marked the form. Without this an
  // untouched form could be saved as changed.
  if (form_) {
    form_.set_attribute(L"bChange", L"0");
    form_.remove_attribute(L"changed");
  }
}

bool CGoodsDetailWindow::HandleEvent(const element& he, unsigned group, void* prm) {
  using namespace htmlayout;
  using W = CGoodsDetailWindow;
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_save", BUTTON_CLICK, &W::OnSaveButton),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_apply_to_spec", BUTTON_CLICK, &W::OnApplyToSpec),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_new_goods", BUTTON_CLICK, &W::OnNewAgain),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#sel_class", SELECT_SELECTION_CHANGED, &W::OnClassChanged),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#sel_brand", SELECT_SELECTION_CHANGED, &W::OnBrandChanged),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_add_class", BUTTON_CLICK, &W::OnPickClass),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_add_brand", BUTTON_CLICK, &W::OnPickBrand),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_add_flag", BUTTON_CLICK, &W::OnFlag),
      QV_CLICK("#goods_picture", &W::OnPicture),
      // The tab strip reports the tab it opened as the event's source.
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#goods_tabs", ACTIVATE_CHILD, &W::OnTab),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, ".btn_cancel", BUTTON_CLICK, &W::OnCancel),
      {},
  };
  // Has to run before the dispatch: handlers such as OnClassChanged return true and end the event
  // here, and the change would then go unmarked.
  if (group == HANDLE_BEHAVIOR_EVENT) MarkChanged(*static_cast<BEHAVIOR_EVENT_PARAMS*>(prm));
  if (DispatchEventMap(this, map, he, group, prm)) return true;
  // The tabs work on a stored goods id, so their handlers are passed over until the goods has one.
  if (goodsId_ >= 1)
    for (const auto& [tab, handler] : TabHandlers())
      if (handler(*this, he, group, prm)) return true;
  return CBaseWindow::HandleEvent(he, group, prm);
}

// A value typed or picked inside the form, even when set back later, marks it changed.
void CGoodsDetailWindow::MarkChanged(const htmlayout::BEHAVIOR_EVENT_PARAMS& p) {
  // Events pass down to the target and then back up; the way down is ignored. The mask below takes
  // the phase bits off the code before it is compared.
  if (!form_ || (p.cmd & htmlayout::SINKING)) return;
  const unsigned cmd = p.cmd & 0xFFF;
  if (cmd != htmlayout::EDIT_VALUE_CHANGED && cmd != htmlayout::SELECT_SELECTION_CHANGED &&
      cmd != htmlayout::BUTTON_STATE_CHANGED)
    return;
  // Climbs from the changed element towards the root, so inputs outside the form, such as those on
  // a tab's page, do not mark it.
  for (element e = p.heTarget; e; e = e.parent())
    if (e == form_) return form_.set_attribute(L"changed", L"true");
}

// Shows the message first and sets the focus afterwards, to the named field or, when none is
// named, to the window.
void CGoodsDetailWindow::Say(const std::wstring& text, const char* focus) {
  ShowMessage(false, text, hwnd());
  if (focus) {
    if (element e = FindCtrl(this, focus)) e.set_state(htmlayout::STATE_FOCUS);
  } else {
    win::SetFocus(hwnd());
  }
}

// The number goes into `novalue` and not into the field's value, so the field still reads as
// empty. Save falls back on this number when the user typed none.
void CGoodsDetailWindow::SetPlaceholderNumber() {
  const std::wstring no = BasicTools::GenerateDocumentNo(L"g_goods_goodslist", L"GoodsNO");
  SetCtrlAttr(this, "[field=GoodsNO]", L"novalue", no.c_str());
}

// Fills the form for stored goods. The bind comes first, as the warehouse ids, the multi-SKU flag
// and the picture are read from attributes on the bound form; the texts for comparison are taken
// once the fields hold their values.
void CGoodsDetailWindow::LoadExisting() {
  if (!form_) return;
  json::value answer;
  form_.xcall("bind", {json::value(kDetailKey), json::value(goodsId_)}, &answer);
  const std::wstring gw = form_.get_attribute(L"data-GWIDList", L"");
  // The stored list is comma-separated text, while the field wants an array of integers: "3,7"
  // becomes [3, 7], and empty pieces are dropped.
  if (!gw.empty()) {
    json::value ids = json::value::make_array();
    std::vector<std::wstring> pieces;
    Split(L",", gw, pieces, true);
    for (const std::wstring& piece : pieces)
      if (!piece.empty()) ids.append(json::value(static_cast<int>(std::wcstol(piece.c_str(), nullptr, 10))));
    if (element e = FindCtrl(this, "[field=GWIDList]")) e.set_value(ids);
  }
  LoadSkuList();
  multiSpec_ = form_.get_attribute_int(L"data-bMultiSpec", 0);
  goods_common::ShowPicture(FindCtrl(this, "#goods_picture"), form_.get_attribute(L"data-PicName", L""),
                            form_.get_attribute(L"data-PicUrl", L""));
  // Must follow the setting of the warehouse list above, or that field would be logged as changed
  // by the user.
  TakeLoadedValues(true);
  LoadRecord();
}

// What the form's update rewrites, as stored when the form was filled: a save over another
// user's (or the system's: the last purchase price) change is refused.
void CGoodsDetailWindow::LoadRecord() {
  record_ = change_outcome::LoadedRecord(
      "SELECT GoodsNO, GoodsName, GoodsName2, ClassID, BrandID, FlagID, Origin, Weight, PackGrades, "
      "GaugeCase, "
      "PriceDetail, PriceMember, PriceBottom, PriceWholesale, PricePurchase, LastPurchasePrice, Price1, "
      "Price2, "
      "Price3, TradeName1, TradeName2, TradeName3, GoodsLength, GoodsWidth, GoodsHeight, GWIDList, "
      "UseLogisticID, "
      "Remark, bBlockUp, bNegativeStock, bNOCheckStockout, bLarge, bPackage, bNOScan, bNOByAir, bNeedSNcode "
      "FROM "
      "g_goods_goodslist WHERE GoodsID=:GoodsID",
      {goodsId_});
  try {
    record_.Load();
  } catch (const std::exception&) {
    // Goods never read refuse their save as changed rather than overwrite them.
  }
}

// Keeps each field with its present text as the starting point for ChangeText. With `withRemark`
// false the text areas are left out, so their changes do not appear in the log text.
void CGoodsDetailWindow::TakeLoadedValues(bool withRemark) {
  loaded_.clear();
  if (!form_) return;
  const wchar_t* sel = withRemark ? L"[field]" : L"[field]:not(textarea)";
  for (const element& e : form_.select_all(sel)) loaded_.push_back({e, goods_detail::CompareText(e)});
}

// Rebuilds the SKU rows from a template row in the page. It is both the tab's loader and the
// refresh after a SKU dialog.
void CGoodsDetailWindow::LoadSkuList() {
  const element list = FindCtrl(this, "#goods_spec_list");
  if (!list) return;
  const element templ = FindCtrl(this, list.get_attribute(L"row_template", L".temp>tr"));
  if (!templ) return;
  // Removes just the rows with a `rec_id`; a header row without one stays in place.
  for (const element& row : list.select_all(L":root > tr[rec_id]")) row.destroy();
  try {
    ForEachServerRow(kSpecListKey, [&](const soci::row& r) {
      element row = templ.clone();
      list.append(row);
      std::vector<std::string> fields;
      std::set<std::string> dataColumns;
      BindRowFields(fields, kSpecListKey, r, row, dataColumns);
      // The first column of the statement is the SKU's id. RecId reads it back when the row is
      // edited, so that column has to stay in front.
      row.set_attribute(L"rec_id", std::to_wstring(db::CellInt(r, 0)).c_str());
      // Depends on BindRowFields having run, as the flag is read from the row's attributes.
      if (row.get_attribute_int(L"data-bBlockUp", 0) == 1) {
        row.set_style_attribute(L"color", L"red");
        row.set_attribute(L"title", L"已停用");
      }
      // The fourth column's picture is preferred and the third is the fallback; with neither, the
      // picture element is left as the template has it.
      std::wstring pic = qv::Utf8ToWide(db::CellText(r, 3));
      if (pic.empty()) pic = qv::Utf8ToWide(db::CellText(r, 2));
      if (!pic.empty())
        if (element p = row.find_first(L"picture")) GetLocalPicturePath(pic, p, true, true, true);
      return true;
    }, {db::SqlValue(goodsId_)});
  } catch (const std::exception& e) {
    AppendLogLine(std::string("goods editor\tSKU list\t") + db::ErrorMessage(e), kLogName);
    Say(L"网络错误，请重试");
  }
  // Reached after an error too, so the rows read up to that point are shown.
  list.update();
}

// Locking just disables the fields. Unlocking also empties them and draws a new placeholder
// number, so a caller that wants to show stored goods must bind the form again afterwards, as
// Reload does.
void CGoodsDetailWindow::SetFormLocked(bool locked) {
  if (!form_) return;
  for (const element& e : form_.select_all(L".print")) {
    if (locked) {
      e.set_state(htmlayout::STATE_DISABLED);
    } else {
      e.set_state(0, htmlayout::STATE_DISABLED);
      if (e.get_attribute(L"field")) e.set_value(json::value(L""));
    }
  }
  if (!locked) SetPlaceholderNumber();
  SetElemInnerText(FindCtrl(this, "body"), "#btn_save", locked ? L"修改货品信息" : L"保存货品信息");
}

// After a new goods is saved the button reads as an edit button: the first press reloads the form
// for editing, and the next one saves.
void CGoodsDetailWindow::OnSaveButton() {
  if (reloadPending_) return Reload();
  Save(false);
}

// An unchanged form has nothing of its own to save and goes straight to ApplyPricesToSkus; a
// changed one is saved with the copy included. New goods are ignored, as they have no SKUs yet.
void CGoodsDetailWindow::OnApplyToSpec() {
  if (goodsId_ < 1) return;
  const bool changed = (form_ && form_.has_attribute(L"changed")) || pictureChanged_;
  if (!changed) {
    if (ApplyPricesToSkus()) htmlayout::CCoolWindow::CloseWithResult(this, 2);
    return;
  }
  // The save copies the prices in its own transaction, after its check of the row.
  Save(true);
}

// Copies the form's prices and sizes to every SKU of the goods, with its log line; in the
// caller's transaction.
void CGoodsDetailWindow::CopyPricesToSkus() {
  // An empty field is sent as "0.0", so it sets the SKUs' value to zero and does not keep the old
  // one.
  const auto dec = [this](const char* field) {
    const std::wstring t = Trim(GetCtrlText(this, field, L""));
    return db::SqlValue(t.empty() ? std::string("0.0") : qv::WideToUtf8(t));
  };
  ExecuteWithValues(*CreateDbConnection(), kApplyToSkus,
                    {dec("[field=PriceDetail]"), dec("[field=PriceWholesale]"), dec("[field=PriceMember]"),
                     dec("[field=PriceBottom]"), dec("[field=PricePurchase]"), dec("[field=Price1]"),
                     dec("[field=Price2]"), dec("[field=Price3]"), dec("[field=LastPurchasePrice]"),
                     dec("[field=PackGrades]"), dec("[field=Weight]"), dec("[field=GoodsLength]"),
                     dec("[field=GoodsWidth]"), dec("[field=GoodsHeight]"), db::SqlValue(goodsId_)});
  GoodsUtils::InsertGoodsEditLog(goodsId_, L"应用到规格");
}

// With nothing changed in the form the prices it shows are the ones loaded: a change made
// since (a stock-in's last purchase price) is refused as the save refuses it, never
// written back over every SKU.
bool CGoodsDetailWindow::ApplyPricesToSkus() {
  try {
    CTransactionGuard guard(CreateDbConnection());
    if (record_.Loaded() && !record_.StillAsLoaded())
      return Say(L"货品已经被系统或者其它人员修改，请重新打开后再修改！"), false;
    CopyPricesToSkus();
    guard.Commit();
  } catch (const std::exception& e) {
    AppendLogLine(std::string("goods editor\tapply to SKUs\t") + db::ErrorMessage(e), kLogName);
    Say(L"网络错误，请重试");
    return false;
  }
  return true;
}

// Checks the input, runs the transaction and settles its outcome. True means stored; false covers
// a refusal, a failure, an unknown outcome and an unchanged form, which simply closes. The checks
// that ask the user about stock come before the transaction opens.
bool CGoodsDetailWindow::Save(bool apply) {
  if (!form_) return false;
  if (goodsId_ >= 1 && !form_.has_attribute(L"changed") && !pictureChanged_) {
    htmlayout::CCoolWindow::CloseWithResult(this, 2);
    return false;
  }
  const std::wstring name = Trim(GetCtrlText(this, "[field=GoodsName]", L""));
  if (name.empty()) return Say(L"请输入货品名称", "[field=GoodsName]"), false;
  std::wstring number = GetCtrlText(this, "[field=GoodsNO]", L"");
  // An empty field takes the placeholder number, which may have been used by someone else since it
  // was drawn, so it is looked up here. A typed number is checked inside the transaction.
  if (number.empty()) {
    const auto placeholder = GetCtrlAttr(this, "[field=GoodsNO]", L"novalue");
    if (!placeholder || placeholder->empty()) return Say(L"请输入货品编号", "[field=GoodsNO]"), false;
    number = *placeholder;
    SetCtrlText(this, "[field=GoodsNO]", number);
    try {
      const auto holder = FirstInt(kGoodsByNo, {Text(number)});
      // For new goods `goodsId_` is 0, so whoever holds the number is a conflict; for stored goods
      // their own row is not.
      if (holder && *holder != goodsId_) return Say(L"系统中已存在该系统编号!", "[field=GoodsNO]"), false;
    } catch (const std::exception& e) {
      return Say(db::ErrorMessageW(e)), false;
    }
  }
  // Blocking goods that still have stock, or negative stock, needs the user's consent; a "no" ends
  // the save before anything is written.
  if (GetCtrlBool(this, "#chk_blockup", false) && goodsId_ >= 1) {
    try {
      if (FirstInt(kStockAbove, {db::SqlValue(goodsId_)}).value_or(0) >= 1 &&
          !AskYesNo(kCaption, hwnd(), L"此货品有库存，是否停用?"))
        return false;
      if (FirstInt(kStockBelow, {db::SqlValue(goodsId_)}).value_or(0) >= 1 &&
          !AskYesNo(kCaption, hwnd(), L"此货品有仓库为负库存，是否停用？"))
        return false;
    } catch (const std::exception& e) {
      return Say(db::ErrorMessageW(e)), false;
    }
  }
  const bool wasNew = goodsId_ < 1;
  bool ok = false;
  const db::GuardedResult r = db::GuardedChange(
      wasNew ? "goods editor save" : "goods editor change",
      [&] {
        // Cleared for each run, so the read-back cannot mistake an earlier run's log row for this
        // one. With no row noted it answers false, as the run never got as far as its commit.
        savedLogLine_ = 0;
        savedGoodsId_ = 0;
        // SaveInTransaction chooses insert or update by this id, so new goods must start from 0 or
        // a further run would try to update.
        if (wasNew) goodsId_ = 0;
        ok = SaveInTransaction(apply, number);
      },
      // The goods log line goes with the goods: there, all of the save is.
      [&] {
        if (savedLogLine_ < 1) return false;
        long long n = 0, line = savedLogLine_;
        int goods = savedGoodsId_;
        RunSql(*CreateDbConnection(), "SELECT COUNT(*) FROM g_goods_editlog WHERE RecID=:RecID AND GoodsID=:GoodsID"),
            soci::into(n), soci::use(line, "RecID"), soci::use(goods, "GoodsID");
        return n > 0;
      });
  if (r.outcome == db::GuardedOutcome::kFailed) {
    if (wasNew) goodsId_ = 0;
    if (r.readBack) return Say(L"网络中断，货品未保存，已重新连接，请重新保存"), false;
    // Rolled back; the text goes to the log, the user gets the short one.
    AppendLogLine("goods editor\tsave\t" + r.message, kLogName);
    return Say(L"加载失败"), false;
  }
  if (r.outcome != db::GuardedOutcome::kDone) {
    // May be stored: the editor ends so the list is read again, and nothing is sent twice.
    Say(L"操作结果未知，已重新读取，请核对");
    htmlayout::CCoolWindow::CloseWithResult(this, 1);
    return false;
  }
  // The commit went through but its reply was lost, so the steps after Commit in SaveInTransaction
  // did not run. For a change the window is closed here; for new goods the id is taken from what
  // MarkSaved noted.
  if (r.readBack) {
    Say(L"网络中断，已重新连接并核对：保存成功");
    if (!wasNew) {
      htmlayout::CCoolWindow::CloseWithResult(this, 1);
      return true;
    }
    goodsId_ = savedGoodsId_;
    ok = true;
  }
  // SaveInTransaction has told the user the reason already or the user declined, so no message is
  // added.
  if (!ok) return false;
  // Stands outside the transaction: if the picture fails, the goods stay saved, and the user is
  // told about the picture alone.
  try {
    goods_common::StoreGoodsPicture(picture_, goods_common::PictureTarget::kGoodsRow, goodsId_);
  } catch (const std::exception& e) {
    AppendLogLine(std::string("goods editor\tgoods picture\t") + db::ErrorMessage(e), kLogName);
    Say(db::ErrorMessageW(e));
  }
  // The window stays open for new goods, locked and showing its "newdone" state, from which the
  // user can add another or go on to edit this one.
  if (wasNew) {
    SetCtrlAttr(this, "body", L"show_mode", L"newdone");
    SetFormLocked(true);
    reloadPending_ = true;
  }
  return true;
}

// Writes the goods, their log row and, for new goods, the first SKU and barcode. Each return of
// false leaves before Commit, so a refusal halfway undoes the writes before it. `number` is used
// for new goods; a change reads the field itself.
bool CGoodsDetailWindow::SaveInTransaction(bool apply, const std::wstring& number) {
  CTransactionGuard guard(CreateDbConnection());
  json::value answer;
  // Reads the form's answer to an update or insert. Code 0 is success; a missing code counts as
  // -1, so an empty answer is a failure too.
  const auto failed = [&]() {
    const int code = ValueToInt(answer.get_item("code"), -1);
    if (code == 0) return false;
    Say(ValueToText(answer.get_item("error"), L"", false));
    return true;
  };
  if (goodsId_ >= 1) {
    if (record_.Loaded() && !record_.StillAsLoaded())
      return Say(L"货品已经被系统或者其它人员修改，请重新打开后再修改！"), false;
    // Looked up again inside the transaction, as a typed number has not been checked until now.
    const std::wstring now = GetCtrlText(this, "[field=GoodsNO]", L"");
    const auto holder = FirstInt(kGoodsByNo, {Text(now)});
    if (holder && *holder != goodsId_) return Say(L"系统中已存在该系统编号!", "[field=GoodsNO]"), false;
    const std::wstring summary = goods_detail::ChangeText(loaded_, pictureChanged_);
    form_.xcall("update", {json::value("goods_mgr__update_goods_detail"), json::value(goodsId_)}, &answer);
    if (failed()) return false;
    if (!apply) {
      // Goods without several SKUs share one picture with their SKU, so it is written there as
      // well; with several, the SKUs' own pictures are left alone.
      if (multiSpec_ == 0)
        goods_common::StoreGoodsPicture(picture_, goods_common::PictureTarget::kSkusOfGoods, goodsId_);
      ExecuteWithValues(*CreateDbConnection(), "CALL SP_REFRESH_STOCK_SYNCRULE(1, :GoodsID)", {db::SqlValue(goodsId_)});
    }
    GoodsUtils::InsertGoodsEditLog(goodsId_, summary);
    if (apply) CopyPricesToSkus();
    // Follows the log row and precedes the commit: the id noted must be that of the row just
    // written, and it must be known before the reply can be lost.
    MarkSaved(goodsId_);
    guard.Commit();
    htmlayout::CCoolWindow::CloseWithResult(this, 1);
    return true;
  }
  // The number becomes the goods number, the SKU's barcode and an entry in the barcode table, so
  // it is looked up in three places. The first two refuse a duplicate; the third lets the user go
  // on.
  if (FirstInt("select SpecID from g_goods_goodsspec where SpecBarCode=:SpecBarCode ", {Text(number)}))
    return Say(L"系统中已存在该商家编码，请重新输入!", "[field=GoodsNO]"), false;
  if (FirstInt(kGoodsByNo, {Text(number)}))
    return Say(L"系统中已存在该货品编号,请重新输入!", "[field=GoodsNO]"), false;
  if (FirstInt("select SpecID from g_goods_barcode where BarCode=:BarCode LIMIT 1", {Text(number)}) &&
      !AskYesNo(kCaption, hwnd(), L"系统已存在相同的条码, 是否继续?")) {
    if (element e = FindCtrl(this, "[field=GoodsNO]")) e.set_state(htmlayout::STATE_FOCUS);
    return false;
  }
  form_.xcall("insert", {json::value("goods_mgr__insert_goods_detail")}, &answer);
  if (failed()) return false;
  const int newId = ValueToInt(answer.get_item("insert_id"), 0);
  // Sends a decimal with four places: "12.5" becomes "12.5000" and an empty field "0.0000".
  const auto dec4 = [this](const char* field) {
    const std::wstring t = Trim(GetCtrlText(this, field, L""));
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.4f", t.empty() ? 0.0 : std::wcstod(t.c_str(), nullptr));
    return db::SqlValue(std::string(buf));
  };
  // The values are bound by position, and the order differs from CopyPricesToSkus: the last
  // purchase price stands fourth here and ninth there.
  ExecuteSql("goods_mgr__insert_goodsspec",
             {db::SqlValue(newId), db::SqlValue(""), Text(number), db::SqlValue(""), Text(number),
              dec4("[field=PriceDetail]"), dec4("[field=PriceWholesale]"), dec4("[field=PriceMember]"),
              dec4("[field=LastPurchasePrice]"), dec4("[field=PriceBottom]"), dec4("[field=PricePurchase]"),
              dec4("[field=Price1]"), dec4("[field=Price2]"), dec4("[field=Price3]"), dec4("[field=Weight]"),
              dec4("[field=GoodsLength]"), dec4("[field=GoodsWidth]"), dec4("[field=GoodsHeight]"),
              db::SqlValue(GetCtrlInt(this, "[field=PackGrades]", 0))});
  // LAST_INSERT_ID gives the connection's latest insert, so it must be read before the picture and
  // barcode writes below, which could replace it.
  const int specId = FirstInt("SELECT LAST_INSERT_ID() ;", {}).value_or(0);
  if (specId < 1) return Say(L"新建规格失败!"), false;
  goods_common::StoreGoodsPicture(picture_, goods_common::PictureTarget::kSku, specId);
  ExecuteSql("goods_mgr__insert_barcode", {db::SqlValue(specId), Text(number)});
  GoodsUtils::InsertGoodsEditLog(newId, L"新建");
  MarkSaved(newId);
  guard.Commit();
  // Set after the commit, so a failed one leaves the editor still treating the goods as new.
  goodsId_ = newId;
  return true;
}

// Notes the goods' newest log row for the read-back in Save. MAX over no rows gives NULL, which
// the indicator catches and turns into 0; the read-back takes that as not stored.
void CGoodsDetailWindow::MarkSaved(int goodsId) {
  long long last = 0;
  soci::indicator ind = soci::i_null;
  RunSql(*CreateDbConnection(), "SELECT MAX(RecID) FROM g_goods_editlog WHERE GoodsID=:GoodsID"), soci::into(last, ind),
      soci::use(goodsId, "GoodsID");
  savedLogLine_ = ind == soci::i_ok ? last : 0;
  savedGoodsId_ = goodsId;
}

// Starts the next new goods in the same window. The id, the compared texts and the loaded record
// are dropped, so the coming save inserts and is not checked against the previous goods.
void CGoodsDetailWindow::OnNewAgain() {
  reloadPending_ = false;
  goodsId_ = 0;
  multiSpec_ = 0;
  loaded_.clear();
  record_ = change_outcome::LoadedRecord();
  SetFormLocked(false);
  SetCtrlAttr(this, "body", L"show_mode", L"new");
}

// Turns the locked form of newly saved goods into an edit form. Unlocking empties the fields, so
// the bind has to come after it, and the change mark goes last because both steps can touch the
// fields.
void CGoodsDetailWindow::Reload() {
  SetFormLocked(false);
  SetCtrlAttr(this, "body", L"show_mode", L"mdy");
  SetCtrlAttr(this, "#btn_apply_to_spec", L"style", L"display:block");
  picture_.address.clear();
  try {
    // Read before the bind. If it fails, `reloadPending_` is still true, and the next press of the
    // save button reloads again instead of saving emptied fields.
    multiSpec_ = static_cast<int>(
        FirstInt("SELECT bMultiSpec FROM g_goods_goodslist where GoodsID=:GoodsID ", {db::SqlValue(goodsId_)})
            .value_or(0));
  } catch (const std::exception& e) {
    AppendLogLine(std::string("goods editor\treload\t") + db::ErrorMessage(e), kLogName);
    return Say(L"网络错误，请重试");
  }
  json::value answer;
  form_.xcall("bind", {json::value(kDetailKey), json::value(goodsId_)}, &answer);
  TakeLoadedValues(false);
  LoadRecord();
  LoadSkuList();
  form_.remove_attribute(L"changed");
  reloadPending_ = false;
}

// A class or brand with sub-entries is no place for a goods.
static bool RefuseBranch(CGoodsDetailWindow* w, const char* sel, const wchar_t* text) {
  return goods_common::RefuseTreeBranch(FindCtrl(w, sel), w->hwnd(), text);
}

bool CGoodsDetailWindow::OnClassChanged(const element&) {
  RefuseBranch(this, "#sel_class", L"请正确选择货品分类");
  return true;
}

bool CGoodsDetailWindow::OnBrandChanged(const element&) {
  RefuseBranch(this, "#sel_brand", L"请正确选择货品品牌");
  return true;
}

// Opens the class or brand window with the present id and takes the chosen one back through the
// same variable.
static void PickInTree(CGoodsDetailWindow* w, const char* window, const char* sel, const char* key, element form) {
  int id = GetCtrlInt(w, sel, 0);
  if (RunWindowModalByName(window, w->hwnd(), &id, nullptr) != 1) return;
  const element dd = FindCtrl(w, sel);
  if (!dd) return;
  try {
    // Filled again before the value is set, since the entry chosen may have been created in that
    // window and be missing from the old list.
    FillTreeDropdown(dd, key);
  } catch (const std::exception& e) {
    AppendLogLine(std::string("goods editor\ttrees\t") + db::ErrorMessage(e), kLogName);
  }
  dd.set_value(json::value(id));
  // Marked by hand, so the save does not depend on the drop-down raising a change event for a
  // value set from code.
  if (form) form.set_attribute(L"changed", L"true");
}

void CGoodsDetailWindow::OnPickClass() { PickInTree(this, "GoodsClassWindow", "#sel_class", "goods_mgr__all_goodsclass", form_); }
void CGoodsDetailWindow::OnPickBrand() { PickInTree(this, "GoodsBrandWindow", "#sel_brand", "goods_mgr__all_goodsbrand", form_); }

// Goods flags are kind 0 of the record flags; the goods keeps its flag when it still exists.
void CGoodsDetailWindow::OnFlag() {
  int kind = 0;
  if (RunWindowModalByName("FlagWindow", hwnd(), &kind, nullptr) != 1) return;
  const element flags = FindCtrl(this, "#sel_flag");
  if (!flags) return;
  // Read before the refresh, which rebuilds the options and may lose the selection.
  const int kept = GetCtrlInt(this, "#sel_flag", 0);
  flags.xcall("refresh", {});
  flags.set_value(json::value(kept));
}

// Cancelling the choice changes nothing. The picture has its own flag, which Save checks next to
// the form's `changed` mark, so a new picture alone is enough for a save.
void CGoodsDetailWindow::OnPicture() {
  if (!goods_common::ChoosePicture(hwnd(), FindCtrl(this, "#goods_picture"), picture_)) return;
  pictureChanged_ = true;
  if (form_) form_.set_attribute(L"bChange", L"1");
}

// Loads a tab's list the first time the tab is opened. It returns false on each path, so the event
// goes on to the tabs' handlers and the base window.
bool CGoodsDetailWindow::OnTab(const element&, void* prm) {
  const auto* p = static_cast<htmlayout::BEHAVIOR_EVENT_PARAMS*>(prm);
  const element tab = p ? p->he : element();
  if (!tab) return false;
  const auto it = TabLoaders().find(tab.get_attribute(L"panel", L""));
  if (it == TabLoaders().end()) return false;
  const element list = FindCtrl(this, it->second.list);
  if (!list || list.get_attribute_int(L"loaded", 0) != 0) return false;
  // Set before the loader runs, so coming back to the tab does not read the list again; the tab's
  // own actions refresh it from then on.
  list.set_attribute(L"loaded", L"1");
  it->second.load(*this, list);
  return false;
}

// Closes with 2, the result an unchanged form also gives, while a stored change closes with 1.
void CGoodsDetailWindow::OnCancel() { htmlayout::CCoolWindow::CloseWithResult(this, 2); }

QV_REGISTER_WINDOW(CGoodsDetailWindow);

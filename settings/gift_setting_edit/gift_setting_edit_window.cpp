/*
 * Edits one gift strategy, a row of g_cfg_giftsetting, in a form that is bound from the server and
 * sent back as an insert or an update. OnCreate fills the trees, loads the row, notes the
 * displayed texts and then takes a snapshot of the row; this order matters for the change log and
 * for the save's conflict check. The form's fields are the shared state: pickers and selection
 * handlers write ids and texts into them, and OnSave checks them, packs shops and gifts into list
 * fields and stores the result. recId_ tells an edit (above 0) from a new or copied strategy (0),
 * and the form's "changed" attribute tells whether an edit has anything to store.
 */
#include "settings/gift_setting_edit/gift_setting_edit_window.h"

#include <soci/soci.h>

#include <array>
#include <exception>
#include <string>
#include <vector>

#include "app/common/dialogs.h"
#include "app/elements/element_helpers.h"
#include "app/registry/window_registry.h"
#include "db/decimal.h"
#include "db/soci/db_error.h"
#include "db/sql/guarded_run.h"
#include "db/sql/row_cells.h"
#include "db/sql/statement_helpers.h"
#include "db/sql/thread_session.h"
#include "db/sql/transaction_guard.h"
#include "widgets/fields/tree_dropdown.h"
#include "platform/base/textconv.h"
#include "platform/base/textfuncs.h"
#include "platform/htmlayout/events.h"
#include "services/basic_tools/system_log.h"
#include "services/goods_utils/picker_params.h"
#include "services/goods_utils/pickers.h"
#include "services/basic_tools/catalog_helpers.h"
#include "settings/common/gift_strategy.h"
#include "settings/common/settings_form.h"

using htmlayout::dom::element;
using gift_strategy::LeadingInt;

namespace {

// Callers read the columns by position: 0 is the barcode, 1 the name to show. CONCAT_WS leaves out
// a NULL SpecName, so such a spec still shows its goods name.
constexpr char kSpecTexts[] =
    "SELECT SpecBarcode,CONCAT_WS(' ',GoodsName,SpecName) FROM g_goods_goodsspec gs LEFT JOIN g_goods_goodslist gg "
    "ON gs.GoodsID=gg.GoodsID WHERE SpecID=:SpecID";
constexpr char kGoodsTexts[] = "SELECT GoodsNO,GoodsName FROM g_goods_goodslist WHERE GoodsID=:GoodsID";
constexpr char kGiftTexts[] =
    "select SpecBarcode,GoodsName from g_goods_goodsspec gs left join g_goods_goodslist gg on gg.GoodsID=gs.GoodsID "
    "where gs.SpecID=:SpecID";
// Three columns, unlike kSpecTexts: OnAddSpecRow joins 1 and 2 with a space itself, so a row just
// picked reads like the same row loaded later.
constexpr char kPickedSpecRow[] =
    "select SpecBarCode, GoodsName,gs.SpecName from g_goods_goodslist g LEFT JOIN g_goods_goodsspec gs ON "
    "gs.GoodsID=g.GoodsID where SpecID=:SpecID";
constexpr char kPickedGoods[] = "select GoodsNO, GoodsName from g_goods_goodslist where GoodsID=:nGoodsID";
constexpr char kPickedGiftSpec[] =
    "select SpecBarCode, GoodsName from g_goods_goodslist g LEFT JOIN g_goods_goodsspec gs ON gs.GoodsID=g.GoodsID "
    "where SpecID=:SpecID";
// Searched by GoodsID, because that is what the fit picker's result is matched with; the SpecID in
// column 0 is what the gift slot stores. A change of column order must be followed in
// OnAddGiftFit.
constexpr char kPickedFit[] =
    "select SpecID,SpecBarcode,GoodsName from g_goods_goodslist g LEFT JOIN g_goods_goodsspec gs ON "
    "gs.GoodsID=g.GoodsID where g.GoodsID=:GoodsID";
constexpr char kPickedCountSpec[] =
    "select SpecBarcode,GoodsName from g_goods_goodslist g LEFT JOIN g_goods_goodsspec gs ON gs.GoodsID=g.GoodsID "
    "where SpecID=:SpecID";
constexpr wchar_t kNetworkError[] = L"网络错误，请重试";

// The first row's columns as texts; false when no row came back. A failure raises.
bool ReadTexts(const char* sql, int id, std::vector<std::wstring>& out) {
  // Load passes the same vector to one lookup after another, so texts of an earlier row must go
  // first. Without a row the vector stays empty and at() would throw, which is why callers test
  // the result before reading it.
  out.clear();
  bool found = false;
  ForEachServerRow(
      sql,
      [&](const soci::row& r) {
        found = true;
        for (std::size_t i = 0; i < r.size(); ++i) out.push_back(qv::Utf8ToWide(db::CellText(r, i)));
        // Ends the reading after one row; the columns of a second row would be appended behind the
        // first's.
        return false;
      },
      {id});
  return found;
}

std::string FieldSel(const std::wstring& name) { return "[field=" + qv::WideToUtf8(name) + "]"; }
// The first goods row has no number in its field names: 1 gives "SpecID", 2 gives "SpecID2", 3
// gives "SpecID3". Gift slots don't use this: they count from "GiftSpecID1", since plain
// "GiftSpecID" holds the list of all slots.
std::wstring Suffix(int n) { return n == 1 ? std::wstring() : std::to_wstring(n); }

// Text the decimal constructor refuses counts as 0, so the checks in OnSave treat an unreadable
// amount like one that was not set instead of failing with an exception.
decimal DecimalOf(const std::wstring& text) {
  try {
    return decimal(Trim(text));
  } catch (const std::exception&) {
    return decimal(0);
  }
}

}  // namespace

const WindowClassRegistration& CGiftSettingEditWindow::Registration() {
  static const WindowClassRegistration r{"GiftSettingEditWindow",
                                         "CGiftSettingEditWindow",
                                         L"setting/gift_setting/gift_setting_edit.html",
                                         L"赠品策略设置",
                                         800,
                                         650,
                                         0x928C0000,
                                         0x928C0000,
                                         0};
  return r;
}

CGiftSettingEditWindow::~CGiftSettingEditWindow() = default;

// Returns nothing, so a void handler can write "return Say(...)" to show its message and stop in
// one statement.
void CGiftSettingEditWindow::Say(const std::wstring& text) { ShowMessage(false, text, hwnd()); }

// OnSave closes an existing strategy without storing it unless this attribute is present, so a
// handler that puts a picked value into the form has to call this afterwards.
void CGiftSettingEditWindow::MarkChanged() {
  if (form_) form_.set_attribute(L"changed", L"true");
}

void CGiftSettingEditWindow::Show(const char* selector, bool shown) {
  SetCtrlAttr(this, selector, L"style", shown ? L"display:block" : L"display:none");
}

// Runs before Load, which selects ids in these trees, and again after a catalogue window has
// closed. The trees are filled in turn inside one try: if a class tree fails, the brand trees are
// not reached in that call.
void CGiftSettingEditWindow::FillCatalogueTrees() {
  try {
    for (const char* sel : {"#sel_moeny_type_class", "#sel_count_type_class", "#sel_class"})
      goods_common::FillTreeDropdown(FindCtrl(this, sel), "goods_mgr__all_goodsclass");
    for (const char* sel : {"#sel_moeny_type_brand", "#sel_count_type_brand", "#sel_brand"})
      goods_common::FillTreeDropdown(FindCtrl(this, sel), "goods_mgr__all_goodsbrand");
  } catch (const std::exception& e) {
    Say(db::ErrorMessageW(e));
  }
}

// The parameter is a list: item 0 is the RecID, item 1 equal to 1 asks for a copy. {12, 1} loads
// strategy 12 and then sets recId_ to 0, so the save inserts a second strategy; {12} edits
// strategy 12 itself.
void CGiftSettingEditWindow::OnCreate(void* param) {
  form_ = FindCtrl(this, "#gift_setting_new");
  FillCatalogueTrees();
  bool copy = false;
  if (param) {
    const auto& params = *static_cast<const gift_strategy::GiftEditorParams*>(param);
    recId_ = params.empty() ? 0 : params[0];
    copy = params.size() > 1 && params[1] == 1;
  }
  // A new strategy keeps the form as the page defines it. It needs no original texts or snapshot,
  // as OnSave uses those for edits.
  if (recId_ == 0) return;
  if (!Load()) {
    // An incomplete form must not be saved: in copy mode RecID still names the
    // strategy it was loaded from, which the save would overwrite.
    SetCtrlState(this, "#btn_save", htmlayout::STATE_DISABLED, 0);
    return;
  }
  // Has to follow Load, which still blanks zero amounts and fills in names and barcodes. Noted
  // earlier, those texts would be logged as changes made by the user.
  RecordOriginalValues();
  // Whatever marked the form while it was being filled is dropped, so an edit saved untouched
  // closes without a write.
  if (form_) form_.remove_attribute(L"changed");
  // With recId_ at 0 the save inserts, and the "changed" test, which applies to ids above 0,
  // doesn't stop a copy saved as it is. No snapshot is taken, since no stored row is going to be
  // replaced.
  if (copy) {
    recId_ = 0;
    return;
  }
  // The row as it stands now; OnSave compares the stored row with it inside its transaction before
  // updating.
  loaded_ = change_outcome::LoadedRecord("SELECT * FROM g_cfg_giftsetting WHERE RecID=:RecID", {recId_});
  try {
    loaded_.Load();
  } catch (const std::exception&) {
    // A strategy never read refuses its save as changed rather than overwrite it.
  }
}

// Binds the row to the form, then derives what the row doesn't hold as such: shop ticks, visible
// trees, names and barcodes, and the gift slots. False means the form may be incomplete, and the
// caller then disables saving.
bool CGiftSettingEditWindow::Load() {
  json::value r;
  if (form_) form_.xcall("bind", {json::value("setting_gift__setting_get"), json::value(recId_)}, &r);
  // A missing code reads as 0 and counts as loaded; another code shows the server's error text and
  // ends the load.
  if (r.is_map() && ValueToInt(r.get_item("code"), 0) != 0) {
    Say(ValueToText(r.get_item("error"), L"", false));
    return false;
  }
  // Shops, in the stored order; ids of deleted shops have no option and are left out.
  const std::wstring shops = GetCtrlText(this, "[field=ShopIDList]");
  // For a stored "3,7" the options with value 3 and 7 are ticked and their texts joined as "A,B,",
  // from which the last comma is trimmed for the caption. Converting each piece to a number first
  // keeps other characters out of the selector.
  if (!shops.empty()) {
    std::vector<std::wstring> pieces;
    Split(L",", shops, pieces, false);
    std::wstring caption;
    const element list = FindCtrl(this, "#sel_shoplist widget[type=select]");
    for (const std::wstring& piece : pieces) {
      const element option =
          list ? list.find_first(L"[value=\"" + std::to_wstring(LeadingInt(piece)) + L"\"]") : element();
      if (!option) continue;
      option.set_state(htmlayout::STATE_CHECKED);
      caption += option.text() + L",";
    }
    SetCtrlText(this, "#sel_shoplist>caption", TrimChars(L",", caption));
  }
  // A zero is shown as an empty field. The comparison is numeric, so "0.00" is blanked as well as
  // "0".
  for (const char* sel : {"[field=MaxAmount]", "[field=MinAmount]", "[field=TotalCount]", "[field=CountMax]"})
    if (DecimalOf(GetCtrlText(this, sel)) == decimal(0)) SetCtrlText(this, sel, L"");

  // MoneyTypeCB holds one id whose meaning depends on the money type: a goods class for 4 and 6, a
  // brand for 5 and 7. Type 6 with id 15 shows the class tree with 15 selected. OnMoneyType and
  // OnMoneyClassBrand must keep to the same pairs.
  const int moneyType = GetCtrlInt(this, "#sel_moeny_type", 0);
  const int moneyCB = GetCtrlInt(this, "[field=MoneyTypeCB]", 0);
  if (moneyType == 4 || moneyType == 6) {
    Show("#sel_moeny_type_class", true);
    SetCtrlInt(this, "#sel_moeny_type_class", moneyCB);
  } else if (moneyType == 5 || moneyType == 7) {
    Show("#sel_moeny_type_brand", true);
    SetCtrlInt(this, "#sel_moeny_type_brand", moneyCB);
  }
  // CountTypeID is shared in the same way: class for types 3 and 5, brand for 4 and 6, and for
  // type 2 the spec or goods picked in the count box. Types 7 and 8 show a text field for the
  // platform's goods numbers instead.
  const int countType = GetCtrlInt(this, "#qvx_count_type", 0);
  const int countId = GetCtrlInt(this, "[field=CountTypeID]", 0);
  if (countType == 2) {
    Show("#count_goods", true);
  } else if (countType == 3 || countType == 5) {
    Show("#sel_count_type_class", true);
    SetCtrlInt(this, "#sel_count_type_class", countId);
  } else if (countType == 4 || countType == 6) {
    Show("#sel_count_type_brand", true);
    SetCtrlInt(this, "#sel_count_type_brand", countId);
  } else if (countType == 7 || countType == 8) {
    Show("#trade_goods_no2", true);
  }
  try {
    std::vector<std::wstring> texts;
    if (countId >= 1) {
      // CountGoodsType tells which table the id belongs to: 0 is a spec, other values a goods id.
      // OnAddSpecCount and OnAddGoodsCount write the two fields together.
      const bool bySpec = GetCtrlInt(this, "[field=CountGoodsType]", 0) == 0;
      if (ReadTexts(bySpec ? kSpecTexts : kGoodsTexts, countId, texts)) {
        SetCtrlText(this, "[field=CountSpecBarcode]", texts.at(0));
        SetCtrlText(this, "[field=CountGoodsName]", texts.at(1));
      }
    }
    // The goods rows store ids, while name and barcode are looked up here. bGoodsType with the
    // row's suffix plays the part CountGoodsType plays above; an id below 1 is an empty row.
    for (int n = 1; n <= 3; ++n) {
      const std::wstring s = Suffix(n);
      const int id = GetCtrlInt(this, FieldSel(L"SpecID" + s), 0);
      if (id < 1) continue;
      const bool bySpec = GetCtrlInt(this, FieldSel(L"bGoodsType" + s), 0) == 0;
      if (ReadTexts(bySpec ? kSpecTexts : kGoodsTexts, id, texts)) {
        SetCtrlText(this, FieldSel(L"SpecBarcode" + s), texts.at(0));
        SetCtrlText(this, FieldSel(L"GoodsName" + s), texts.at(1));
      }
    }
    // An empty maximum is accepted by OnSave whatever the minimum is, so a stored 0 and a blank
    // field behave alike there.
    for (const char* sel : {"[field=CusBuyMoneyMin]", "[field=CusBuyMoneyMax]"})
      if (DecimalOf(GetCtrlText(this, sel)) == decimal(0)) SetCtrlText(this, sel, L"");

    // The two stored lists are unpacked into numbered slots, the reverse of EncodeGiftSlots in
    // OnSave. Index k, from 0, belongs to the fields numbered k + 1.
    const gift_strategy::GiftSlotsRead gifts = gift_strategy::DecodeGiftLists(
        GetCtrlText(this, "[field=GiftSpecID]"), GetCtrlText(this, "[field=GiftGoodsCount]"));
    for (int k = 0; k < gift_strategy::kGiftSlots; ++k) {
      const std::wstring n = std::to_wstring(k + 1);
      if (const int id = gifts.specId[k]; id >= 1) {
        // A gift whose spec is no longer found keeps its id and shows empty texts. OnSave looks at
        // id and count alone, so such a gift stays in the strategy instead of being dropped by an
        // unrelated edit.
        const bool found = ReadTexts(kGiftTexts, id, texts);
        SetCtrlInt(this, FieldSel(L"GiftSpecID" + n), id);
        SetCtrlText(this, FieldSel(L"GiftSpecBarcode" + n), found ? texts.at(0) : std::wstring());
        SetCtrlText(this, FieldSel(L"GiftGoodsName" + n), found ? texts.at(1) : std::wstring());
      }
      // A slot without a decoded count leaves its field alone, which differs from a count of 0.
      if (gifts.count[k]) SetCtrlInt(this, FieldSel(L"GiftGoodsCount" + n), *gifts.count[k]);
    }
  } catch (const std::exception& e) {
    Say(db::ErrorMessageW(e));
    // A failure halfway leaves later gift slots empty, and a save would store the strategy without
    // those gifts; false makes OnCreate block it.
    return false;
  }
  return true;
}

// Uses the same selector and the same DisplayText as ChangeText, so the two compare like with
// like. Elements for which DisplayText gives no text are skipped; change both methods together.
void CGiftSettingEditWindow::RecordOriginalValues() {
  if (!form_) return;
  for (const element& e : form_.select_all(L"edit,widget,input")) {
    std::wstring text;
    if (settings_form::DisplayText(e, text)) e.set_attribute(L"orig_value", text);
  }
}

// Builds the log text of an edit from the elements that carry a "ct" label. Label 名称 with "A"
// before and "B" now gives 名称从"A"修改为"B"; and unchanged elements add nothing, so an empty result
// means there is nothing to log.
std::wstring CGiftSettingEditWindow::ChangeText() const {
  std::wstring out;
  if (!form_) return out;
  for (const element& e : form_.select_all(L"edit,widget,input")) {
    std::wstring text;
    // The inner list of the shop drop-down has no caption of its own: the drop-down
    // tells its change.
    if (!e.has_attribute(L"ct") || !settings_form::DisplayText(e, text)) continue;
    const std::wstring before = e.get_attribute(L"orig_value", L"");
    if (before == text) continue;
    out += e.get_attribute(L"ct", L"") + L"从\"" + before + L"\"修改为\"" + text + L"\";  ";
  }
  return out;
}

bool CGiftSettingEditWindow::HandleEvent(const element& he, unsigned group, void* prm) {
  using namespace htmlayout;
  using W = CGiftSettingEditWindow;
  // One table, built on the first call, ties selector and event to a method. New entries go before
  // the empty last one.
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_add_class", BUTTON_CLICK, &W::OnClassCatalogue),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_add_brand", BUTTON_CLICK, &W::OnBrandCatalogue),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "[btn_add_goods]", BUTTON_CLICK, &W::OnAddGoodsRow),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "[btn_add_spec]", BUTTON_CLICK, &W::OnAddSpecRow),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, ".btn_del", BUTTON_CLICK, &W::OnClearRow),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_add_giftspec1,#btn_add_giftspec2,#btn_add_giftspec3,#btn_add_giftspec4",
               BUTTON_CLICK, &W::OnAddGiftSpec),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_add_fit1,#btn_add_fit2,#btn_add_fit3,#btn_add_fit4", BUTTON_CLICK,
               &W::OnAddGiftFit),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_save", BUTTON_CLICK, &W::OnSave),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "[auto_other]", BUTTON_STATE_CHANGED, &W::OnExclusion),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#gift_by_extract", BUTTON_STATE_CHANGED, &W::OnExclusion),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "[auto_goodsname]", BUTTON_STATE_CHANGED, &W::OnExclusion),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#sel_moeny_type", SELECT_SELECTION_CHANGED, &W::OnMoneyType),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#sel_moeny_type_class,#sel_moeny_type_brand", SELECT_SELECTION_CHANGED,
               &W::OnMoneyClassBrand),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#qvx_count_type", SELECT_SELECTION_CHANGED, &W::OnCountType),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#sel_count_type_class,#sel_count_type_brand", SELECT_SELECTION_CHANGED,
               &W::OnCountClassBrand),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_add_spec_count", BUTTON_CLICK, &W::OnAddSpecCount),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_add_goods_count", BUTTON_CLICK, &W::OnAddGoodsCount),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_clear", BUTTON_CLICK, &W::OnClearGifts),
      {},
  };
  // The base window gets the event when no handler here reports it as handled.
  return DispatchEventMap(this, map, he, group, prm) || CBaseWindow::HandleEvent(he, group, prm);
}

// Both trees are set on each change of type, so going from 4 to 5 hides the class tree as it shows
// the brand tree; a type outside 4 to 7 hides both.
void CGiftSettingEditWindow::OnMoneyType() {
  const int type = GetCtrlInt(this, "#sel_moeny_type", 0);
  Show("#sel_moeny_type_class", type == 4 || type == 6);
  Show("#sel_moeny_type_brand", type == 5 || type == 7);
}

// Copies the selection of the tree that fits the money type into the field Load reads it from.
// With type 5 the brand tree counts and the class tree's selection is ignored; a type without a
// tree gives 0.
void CGiftSettingEditWindow::OnMoneyClassBrand() {
  const int type = GetCtrlInt(this, "#sel_moeny_type", 0);
  int id = 0;
  if (type == 4 || type == 6) id = GetCtrlInt(this, "#sel_moeny_type_class", 0);
  if (type == 5 || type == 7) id = GetCtrlInt(this, "#sel_moeny_type_brand", 0);
  SetCtrlInt(this, "[field=MoneyTypeCB]", id);
}

// The four boxes exclude each other, and a type outside 2 to 8 hides them all. The pairs must
// match those in Load and OnCountClassBrand.
void CGiftSettingEditWindow::OnCountType() {
  const int type = GetCtrlInt(this, "#qvx_count_type", 0);
  Show("#count_goods", type == 2);
  Show("#sel_count_type_class", type == 3 || type == 5);
  Show("#sel_count_type_brand", type == 4 || type == 6);
  Show("#trade_goods_no2", type == 7 || type == 8);
}

// Writes the class or brand id into the same CountTypeID that the count pickers use for a spec or
// goods id, so the count type must be read along with it.
void CGiftSettingEditWindow::OnCountClassBrand() {
  const int type = GetCtrlInt(this, "#qvx_count_type", 0);
  int id = 0;
  if (type == 3 || type == 5) id = GetCtrlInt(this, "#sel_count_type_class", 0);
  if (type == 4 || type == 6) id = GetCtrlInt(this, "#sel_count_type_brand", 0);
  SetCtrlInt(this, "[field=CountTypeID]", id);
}

// Three kinds of conditions exclude each other: the order conditions (auto_other), the box
// #gift_by_extract, and the goods and spec name boxes (auto_goodsname). A change in one kind
// unticks the other two; the name boxes may be ticked together.
bool CGiftSettingEditWindow::OnExclusion(const element& box) {
  if (!form_) return false;
  // Accepts a null element, so a box absent from the page does no harm, and leaves the box that
  // raised the event untouched.
  auto clear = [&](const element& e) {
    if (e && e != box && e.get_state(htmlayout::STATE_CHECKED)) e.set_value(json::value(false));
  };
  auto clearField = [&](const wchar_t* name) { clear(form_.find_first(std::wstring(L"[field=") + name + L"]")); };
  auto clearOrderConditions = [&]() {
    for (const element& e : form_.select_all(L"#other input[type=checkbox]")) clear(e);
  };
  if (box.has_attribute(L"auto_other")) {
    clear(form_.find_first(L"#gift_by_extract"));
    clearField(L"bGoodsNameExtract");
    clearField(L"bSpecNameExtract");
    // These four order conditions also exclude each other: a change of bBrand unticks bGoods,
    // bClass and bTradeGoodsNO. An order condition outside the list leaves them as they are.
    static const wchar_t* const kOneOf[] = {L"bGoods", L"bBrand", L"bClass", L"bTradeGoodsNO"};
    const std::wstring field = box.get_attribute(L"field", L"");
    bool inGroup = false;
    for (const wchar_t* name : kOneOf) inGroup = inGroup || field == name;
    if (inGroup)
      for (const wchar_t* name : kOneOf)
        if (field != name) clearField(name);
  } else if (box.get_attribute(L"id", L"") == std::wstring(L"gift_by_extract")) {
    clearField(L"bGoodsNameExtract");
    clearField(L"bSpecNameExtract");
    clearOrderConditions();
  } else if (box.has_attribute(L"auto_goodsname")) {
    clear(form_.find_first(L"#gift_by_extract"));
    clearOrderConditions();
  }
  // The event is not claimed as handled, so the base window still gets to see it.
  return false;
}

// The button's attribute holds the row number: "2" leads to SpecID2, GoodsName2 and so on, while
// numbers outside 1 to 3 are ignored. Texts are read before the first field is written, so a
// failed lookup or a cancelled picker leaves the row as it was.
bool CGiftSettingEditWindow::OnAddSpecRow(const element& button) {
  const int n = LeadingInt(button.get_attribute(L"btn_add_spec", L""));
  if (n < 1 || n > 3) return true;
  std::vector<int> ids;
  if (!GoodsUtils::SelectSpecs(&ids, false, hwnd()) || ids.empty()) return true;
  const std::wstring s = Suffix(n);
  try {
    std::vector<std::wstring> texts;
    if (!ReadTexts(kPickedSpecRow, ids.front(), texts)) return true;
    SetCtrlInt(this, FieldSel(L"SpecID" + s), ids.front());
    SetCtrlText(this, FieldSel(L"GoodsName" + s), texts.at(1) + L" " + texts.at(2));
    SetCtrlText(this, FieldSel(L"SpecBarcode" + s), texts.at(0));
    // Marks the id as a spec; left at 1 from an earlier goods pick, the next load would look the
    // id up in the goods list.
    SetCtrlInt(this, FieldSel(L"bGoodsType" + s), 0);
  } catch (const std::exception&) {
    Say(kNetworkError);
    return true;
  }
  MarkChanged();
  return true;
}

// The counterpart of OnAddSpecRow for whole goods. The goods id goes into the SpecID field too,
// with bGoodsType 1 to tell it apart, and the barcode field shows the GoodsNO.
bool CGiftSettingEditWindow::OnAddGoodsRow(const element& button) {
  const int n = LeadingInt(button.get_attribute(L"btn_add_goods", L""));
  if (n < 1 || n > 3) return true;
  std::vector<int> ids;
  if (!GoodsUtils::SelectGoods(true, hwnd(), &ids) || ids.empty()) return true;
  const std::wstring s = Suffix(n);
  try {
    std::vector<std::wstring> texts;
    if (!ReadTexts(kPickedGoods, ids.front(), texts)) return true;
    SetCtrlInt(this, FieldSel(L"SpecID" + s), ids.front());
    SetCtrlText(this, FieldSel(L"GoodsName" + s), texts.at(1));
    SetCtrlText(this, FieldSel(L"SpecBarcode" + s), texts.at(0));
    SetCtrlInt(this, FieldSel(L"bGoodsType" + s), 1);
  } catch (const std::exception&) {
    Say(kNetworkError);
    return true;
  }
  MarkChanged();
  return true;
}

// Id "0" is what makes a row empty for Load and OnSave. bGoodsType may stay as it is, since Load
// skips a row without an id before reading it, and the next pick sets it again.
bool CGiftSettingEditWindow::OnClearRow(const element& button) {
  const int n = LeadingInt(button.get_attribute(L"del", L""));
  if (n < 1 || n > 3) return true;
  const std::wstring s = Suffix(n);
  SetCtrlText(this, FieldSel(L"SpecID" + s), L"0");
  SetCtrlText(this, FieldSel(L"GoodsName" + s), L"");
  SetCtrlText(this, FieldSel(L"SpecBarcode" + s), L"");
  SetCtrlText(this, FieldSel(L"GoodsCount" + s), L"");
  MarkChanged();
  return true;
}

namespace {
// "btn_add_giftspec1" and "btn_add_fit1" give 1, the ids ending in 2 and 3 give 2 and 3,
// any other gives 4.
int GiftSlotOf(const element& button) {
  const std::wstring id = button.get_attribute(L"id", L"");
  const wchar_t last = id.empty() ? L'\0' : id.back();
  // The event map sends ids ending in 1 to 4 here, so the fallback stands for slot 4. A fifth slot
  // would need its own case.
  return last == L'1' ? 1 : last == L'2' ? 2 : last == L'3' ? 3 : 4;
}
}  // namespace

// Fills one numbered slot but not its count, which OnSave demands for a slot with a gift. The list
// fields without a number are rebuilt from the slots on saving.
bool CGiftSettingEditWindow::OnAddGiftSpec(const element& button) {
  const std::wstring k = std::to_wstring(GiftSlotOf(button));
  std::vector<int> ids;
  if (!GoodsUtils::SelectSpecs(&ids, false, hwnd()) || ids.empty()) return true;
  try {
    std::vector<std::wstring> texts;
    if (!ReadTexts(kPickedGiftSpec, ids.front(), texts)) return true;
    SetCtrlInt(this, FieldSel(L"GiftSpecID" + k), ids.front());
    SetCtrlText(this, FieldSel(L"GiftGoodsName" + k), texts.at(1));
    SetCtrlText(this, FieldSel(L"GiftSpecBarcode" + k), texts.at(0));
  } catch (const std::exception&) {
    Say(kNetworkError);
    return true;
  }
  MarkChanged();
  return true;
}

// The picker returns its choice through params.result, a pointer to the local ids, which is valid
// because the modal call ends before this method does. A result other than 1 leaves the slot
// alone.
bool CGiftSettingEditWindow::OnAddGiftFit(const element& button) {
  const std::wstring k = std::to_wstring(GiftSlotOf(button));
  std::vector<int> ids;
  GoodsFitPickParams params;
  params.bMulti = false;
  params.result = &ids;
  if (RunWindowModalByName("GoodsFitSelectWindow", hwnd(), &params, nullptr) != 1 || ids.empty()) return true;
  try {
    std::vector<std::wstring> texts;
    const bool found = ReadTexts(kPickedFit, ids.front(), texts);
    // Unlike OnAddGiftSpec, a pick without a matching row empties the slot: id 0 makes OnSave skip
    // it.
    SetCtrlInt(this, FieldSel(L"GiftSpecID" + k), found ? LeadingInt(texts.at(0)) : 0);
    SetCtrlText(this, FieldSel(L"GiftGoodsName" + k), found ? texts.at(2) : std::wstring());
    SetCtrlText(this, FieldSel(L"GiftSpecBarcode" + k), found ? texts.at(1) : std::wstring());
  } catch (const std::exception&) {
    Say(kNetworkError);
    return true;
  }
  MarkChanged();
  return true;
}

// Id and CountGoodsType have to be written together, because Load picks its query for the id by
// that flag.
void CGiftSettingEditWindow::OnAddSpecCount() {
  std::vector<int> ids;
  if (!GoodsUtils::SelectSpecs(&ids, false, hwnd()) || ids.empty()) return;
  try {
    std::vector<std::wstring> texts;
    if (!ReadTexts(kPickedCountSpec, ids.front(), texts)) return;
    SetCtrlInt(this, "[field=CountTypeID]", ids.front());
    SetCtrlInt(this, "[field=CountGoodsType]", 0);
    SetCtrlText(this, "[field=CountGoodsName]", texts.at(1));
    SetCtrlText(this, "[field=CountSpecBarcode]", texts.at(0));
  } catch (const std::exception&) {
    return Say(kNetworkError);
  }
  MarkChanged();
}

// Same fields as OnAddSpecCount, but with a goods id and flag 1; the barcode field then shows the
// GoodsNO.
void CGiftSettingEditWindow::OnAddGoodsCount() {
  std::vector<int> ids;
  if (!GoodsUtils::SelectGoods(true, hwnd(), &ids) || ids.empty()) return;
  try {
    std::vector<std::wstring> texts;
    if (!ReadTexts(kPickedGoods, ids.front(), texts)) return;
    SetCtrlInt(this, "[field=CountTypeID]", ids.front());
    SetCtrlInt(this, "[field=CountGoodsType]", 1);
    SetCtrlText(this, "[field=CountGoodsName]", texts.at(1));
    SetCtrlText(this, "[field=CountSpecBarcode]", texts.at(0));
  } catch (const std::exception&) {
    return Say(kNetworkError);
  }
  MarkChanged();
}

// An emptied slot id reads as 0 in OnSave, which skips the slot. The two unnumbered fields are the
// packed lists of all slots and are cleared with them.
void CGiftSettingEditWindow::OnClearGifts() {
  for (int k = 1; k <= gift_strategy::kGiftSlots; ++k) {
    const std::wstring n = std::to_wstring(k);
    for (const wchar_t* name : {L"GiftSpecID", L"GiftSpecBarcode", L"GiftGoodsName", L"GiftGoodsCount"})
      SetCtrlText(this, FieldSel(name + n), L"");
  }
  SetCtrlText(this, "[field=GiftSpecID]", L"");
  SetCtrlText(this, "[field=GiftGoodsCount]", L"");
}

// The address of id goes to the catalogue window, carrying the current selection in and the chosen
// class out. It is used after a result of 1; otherwise trees and selection stay untouched.
void CGiftSettingEditWindow::OnClassCatalogue() {
  int id = GetCtrlInt(this, "#sel_class", 0);
  if (RunWindowModalByName("GoodsClassWindow", hwnd(), &id, nullptr) != 1) return;
  // Classes added in the catalogue must be there to be chosen.
  FillCatalogueTrees();
  SetCtrlInt(this, "#sel_class", id);
  MarkChanged();
}

void CGiftSettingEditWindow::OnBrandCatalogue() {
  int id = GetCtrlInt(this, "#sel_brand", 0);
  if (RunWindowModalByName("GoodsBrandWindow", hwnd(), &id, nullptr) != 1) return;
  // Comes before the selection, so that a brand just added has its option when its id is set.
  FillCatalogueTrees();
  SetCtrlInt(this, "#sel_brand", id);
  MarkChanged();
}

// Checks the form, stores it and closes with 1, or with 2 if an edit had nothing to store. The
// checks also write fields as they go (shop list, gift lists, orphaned counts), since insert and
// update take their values from the form. A refused check leaves the window open.
void CGiftSettingEditWindow::OnSave() {
  if (recId_ > 0 && form_ && !form_.has_attribute(L"changed")) return CloseWithResult(this, 2);
  // The number fields' filters are not enforced while typing: letters are refused here by
  // the field's name, rather than stored as 0 or answered by the server.
  std::wstring notNumber;
  if (const element field = form_ ? settings_form::FirstRefusedNumber(form_, &notNumber, L"[field][filter]")
                                  : element()) {
    Say(notNumber);
    field.set_focus();
    return;
  }

  // A value that is not an array leaves the list empty, which is refused like no shop ticked. The
  // joined ids go into ShopIDList, the field Load splits at commas.
  std::vector<int> shops;
  const json::value checked = GetCtrlValue(this, "#sel_shoplist");
  for (int i = 0; checked.is_array() && i < checked.length(); ++i)
    shops.push_back(ValueToInt(checked.get_item(i), 0));
  if (shops.empty()) return Say(L"请设定店铺");
  SetCtrlText(this, "[field=ShopIDList]", gift_strategy::JoinShopIds(shops));

  bool anyCondition = false;
  if (form_)
    for (const element& e : form_.select_all(L"#gift_condition input[type=checkbox]"))
      anyCondition = anyCondition || e.get_state(htmlayout::STATE_CHECKED);
  if (!anyCondition) return Say(L"没有选中任何赠品条件，请选择");

  std::array<gift_strategy::GiftSlotText, gift_strategy::kGiftSlots> slots;
  for (int k = 1; k <= gift_strategy::kGiftSlots; ++k) {
    const std::wstring n = std::to_wstring(k);
    // A slot without a gift is skipped even if a count was typed in; a slot with a gift but count
    // 0 stops the save. Slot k is kept at index k - 1, so a gap between gifts stays visible to the
    // encoder.
    if (GetCtrlInt(this, FieldSel(L"GiftSpecID" + n), 0) == 0) continue;
    if (GetCtrlInt(this, FieldSel(L"GiftGoodsCount" + n), 0) == 0) return Say(L"请设置赠品数量");
    slots[k - 1] = {GetCtrlText(this, FieldSel(L"GiftSpecID" + n), L"0"),
                    GetCtrlText(this, FieldSel(L"GiftGoodsCount" + n), L"0")};
  }
  const gift_strategy::GiftLists gifts = gift_strategy::EncodeGiftSlots(slots);
  SetCtrlText(this, "[field=GiftSpecID]", gifts.specIds);
  SetCtrlText(this, "[field=GiftGoodsCount]", gifts.counts);

  const bool byCount = GetCtrlBool(this, "[field=bCount]");
  // Compared as decimals, so an amount of 0.5 passes while empty, 0 and negative amounts are
  // refused.
  if (GetCtrlBool(this, "[field=bAmount]") && DecimalOf(GetCtrlText(this, "[field=MinAmount]")) <= decimal(0))
    return Say(L"请设定最小金额");
  if (byCount && DecimalOf(GetCtrlText(this, "[field=TotalCount]")) <= decimal(0)) return Say(L"请设定最小数量");
  if (GetCtrlBool(this, "[field=bGoods]")) {
    bool anyGoods = false;
    for (int n = 1; n <= 3; ++n) {
      const std::wstring s = Suffix(n);
      const bool hasId = GetCtrlInt(this, FieldSel(L"SpecID" + s), 0) != 0;
      // A count left in a row without goods is set to 0: SpecID2 = 0 with GoodsCount2 = 3 stores
      // GoodsCount2 = 0.
      if (!hasId && GetCtrlInt(this, FieldSel(L"GoodsCount" + s), 0) != 0)
        SetCtrlText(this, FieldSel(L"GoodsCount" + s), L"0");
      anyGoods = anyGoods || hasId;
    }
    if (!anyGoods) return Say(L"请设定货品");
    // A second pass, so that a form with no goods at all gets the message about goods before the
    // one about counts.
    for (int n = 1; n <= 3; ++n) {
      const std::wstring s = Suffix(n);
      if (GetCtrlInt(this, FieldSel(L"SpecID" + s), 0) != 0 && GetCtrlInt(this, FieldSel(L"GoodsCount" + s), 0) == 0)
        return Say(L"请设定货品数量");
    }
  }
  // TotalCount has already passed as a decimal above 0, so this question comes up for a value that
  // still reads as 0 when taken as a whole number.
  if (byCount && GetCtrlInt(this, "[field=TotalCount]", 0) == 0 &&
      !AskYesNo(settings::kBoxCaption, hwnd(), L"确定订单总货品数量为0？"))
    return;
  // Both times at midnight count as not set. One of them may be midnight: 00:00:00 to 08:00:00 is
  // accepted.
  if (GetCtrlBool(this, "[field=bPayTime]") && GetCtrlText(this, "[field=PayStartTime]") == L"00:00:00" &&
      GetCtrlText(this, "[field=PayEndTime]") == L"00:00:00")
    return Say(L"请设定付款时间");
  const std::wstring keyword = GetCtrlText(this, "#edt_keyword");
  const std::wstring unit = GetCtrlText(this, "#edt_unit");
  if (GetCtrlBool(this, "[field=bExtract]")) {
    if (keyword.empty()) return Say(L"请设定关键词");
    // Keyword 送2个 with unit 个 asks before going on. An empty unit must be skipped first, because
    // find() reports an empty text as present in every keyword.
    if (!unit.empty() && keyword.find(unit) != std::wstring::npos &&
        !AskYesNo(settings::kBoxCaption, hwnd(),
                  L"客服备注关键词文字内容包含赠品单位，可能导致赠品提取不正确，是否继续？\n(建议更换赠品单位)"))
      return;
  }
  if (GetCtrlBool(this, "[field=bGoodsNameExtract]") && GetCtrlText(this, "[field=GoodsKeyword]").empty())
    return Say(L"请设定货品关键词");
  if (GetCtrlBool(this, "[field=bSpecNameExtract]") && GetCtrlText(this, "[field=SpecKeyword]").empty())
    return Say(L"请设定规格关键词");
  // The lists were packed further up, but this message waits until the conditions have been
  // checked.
  if (gifts.specIds.empty()) return Say(L"请设定赠品  ");
  const std::wstring name = GetCtrlText(this, "[field=SettingName]");
  if (name.empty()) return Say(L"请设定策略名称");
  if (GetCtrlBool(this, "[field=bCusBuyMoney]")) {
    const decimal min = DecimalOf(GetCtrlText(this, "[field=CusBuyMoneyMin]"));
    const decimal max = DecimalOf(GetCtrlText(this, "[field=CusBuyMoneyMax]"));
    // A maximum of 0 or left empty is no error: 100 with an empty maximum passes, 100 with 50 is
    // refused.
    if (min > max && max != decimal(0)) return Say(L"请检查客户累计金额，最小金额不能大于最大金额");
  }
  std::wstring start = GetCtrlText(this, "#begin_date");
  if (start.empty()) return Say(L"请设定开始日期");
  // Midnight is left off, so the start is then the bare date; the end is put together in the same
  // way.
  if (const std::wstring t = GetCtrlText(this, "#begin_time"); t != L"00:00:00") start += L" " + t;
  std::wstring end = GetCtrlText(this, "#end_date");
  if (end.empty()) return Say(L"请设定结束日期");
  if (const std::wstring t = GetCtrlText(this, "#end_time"); t != L"00:00:00") end += L" " + t;
  // A comparison of texts, not of times: it holds as long as the dates are written year first with
  // fixed widths. A bare date sorts before the same date with a time, as midnight should, and
  // equal start and end are refused.
  if (!(start < end)) return Say(L"有效期开始时间须早于结束时间！");
  if (GetCtrlInt(this, "[field=bTradeGoodsNO]", 0) == 1) {
    if (GetCtrlText(this, "[field=TradeGoodsNO]").empty())
      return Say(L"勾选购买平台货品编号选项，请填写平台货品编号内容！");
    if (GetCtrlInt(this, "[field=TradeGoodsCount]", 0) == 0)
      return Say(L"勾选购买平台货品编号选项，请设定货品数量！");
  }
  const int countType = GetCtrlInt(this, "#qvx_count_type", 0);
  if (countType == 7 || countType == 8) {
    if (GetCtrlText(this, "#trade_goods_no2").empty()) return Say(L"请填写平台货品编号内容！");
  } else {
    // Drops a number typed under type 7 or 8 before the type was changed, so it doesn't stay in
    // the form beside a count type that doesn't use it.
    SetCtrlText(this, "#trade_goods_no2", L"");
  }

  const bool isNew = recId_ < 1;
  // Collected once, before the transaction and before Start and End are overwritten, so the log
  // tells what the user changed.
  const std::wstring changes = isNew ? std::wstring() : ChangeText();
  SetCtrlText(this, "[field=Start]", start);
  SetCtrlText(this, "[field=End]", end);
  // The strategy and its log line in one transaction. A lost reply is read back, never
  // sent again: a new strategy by one more of its name, an edit by the stored row.
  constexpr char kNamed[] = "SELECT COUNT(*) FROM g_cfg_giftsetting WHERE SettingName=:SettingName";
  // Declared outside the two functions below because they share it: the change notes the count,
  // the read-back compares with it.
  long long namedBefore = 0;
  bool changedMeanwhile = false;
  const auto named = [&] {
    long long n = 0;
    // The comma expression stores the count in n and returns false, which ends the reading after
    // one row.
    ForEachServerRow(kNamed, [&n](const soci::row& row) { return n = db::CellInt(row, 0), false; }, {name});
    return n;
  };
  // The first function makes the change, the second answers after a lost reply whether it was
  // stored. With two strategies of the name before, a count of 3 means the new one is there and 2
  // means it is not. An edit asks whether the row differs from the snapshot.
  const db::GuardedResult g = db::GuardedChange(
      "gift strategy save",
      [&] {
        // Reset on entry, so a conflict noted by one run can't be carried into another.
        changedMeanwhile = false;
        CTransactionGuard guard(CreateDbConnection());
        // Checked inside the transaction, just before the update. A conflict leaves without Commit
        // and without writing anything, and the flag carries the reason out.
        if (!isNew && !loaded_.StillAsLoaded()) {
          changedMeanwhile = true;
          return;
        }
        json::value r;
        if (isNew) {
          // Must come before the insert; counted afterwards, the new strategy would be included
          // and the read-back could not recognise it.
          namedBefore = named();
          form_.xcall("insert", {json::value("setting_gift__setting_insert")}, &r);
        } else {
          form_.xcall("update", {json::value("setting_gift__setting_update"), json::value(recId_)}, &r);
        }
        // xcall hands a failure back as a value. Raising it here skips both the log line and the
        // Commit.
        change_outcome::RaiseOnFormFailure(r);
        if (isNew)
          BasicTools::WriteSystemLogOrRaise(gift_strategy::kModule, L"新建赠品策略:" + name);
        else if (!changes.empty())
          BasicTools::WriteSystemLogOrRaise(gift_strategy::kModule, name + L":" + changes);
        // Last, after the log line: if writing the log raises, the strategy isn't committed
        // either.
        guard.Commit();
      },
      [&] { return isNew ? named() > namedBefore : loaded_.Changed(); });
  // After a conflict the change function returned normally, so the outcome is "done" although
  // nothing was stored. This has to be caught before Tell, which would report a successful save.
  if (changedMeanwhile && g.outcome == db::GuardedOutcome::kDone && !g.readBack)
    return Say(L"赠品策略已经被系统或者其它人员修改，请重新打开后再修改！");
  // Tell shows the message that fits the outcome. When nothing was stored, the window stays open
  // with the user's input, ready for another save.
  switch (change_outcome::Tell(
      hwnd(), g, {L"保存成功", L"网络中断，赠品策略未保存，已重新连接，请重新保存", L"", false})) {
    case change_outcome::Told::kNotDone:
      return;
    default:
      // Stored, or perhaps: the list reads it again, and no second press stores it twice.
      CloseWithResult(this, 1);
  }
}

// Registers the class so the window can be opened by the name given in Registration.
QV_REGISTER_WINDOW(CGiftSettingEditWindow);

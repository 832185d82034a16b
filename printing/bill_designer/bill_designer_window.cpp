/*
 * Edits print templates made of a title, an optional header, a column table and a footer, stored
 * as text and handled as json. A shared base window does the work, while each derived window's
 * Kind() gives the SQL and switches features on. OnCreate loads and parses the text, then fills
 * options, blocks and table, so the page's elements hold the template being edited. Focus records
 * which field, block, table or cell is selected, and toolbar handlers change that element and
 * refocus it. OnSaveTemplate reads the elements back into json and stores it.
 */
#include "printing/bill_designer/bill_designer_window.h"

#include <algorithm>
#include <cmath>
#include <cwchar>
#include <cstdio>
#include <exception>
#include <optional>
#include <string>
#include <vector>

#include "app/common/dialogs.h"
#include "app/common/prompt.h"
#include "app/core/thread_timers.h"
#include "app/elements/element_helpers.h"
#include "app/registry/window_registry.h"
#include "db/localconfig/local_config.h"
#include "db/soci/soci_adapter.h"
#include "db/sql/run_sql.h"
#include "db/sql/thread_session.h"
#include "db/sql/transaction_guard.h"
#include "platform/base/textconv.h"
#include "platform/base/textfuncs.h"
#include "platform/htmlayout/events.h"
#include "printing/bill_field_map/bill_field_map_window.h"
#include "printing/common/designer_toolbar.h"
#include "printing/waybill_page_setting/bill_page_setting_window.h"
#include "services/basic_tools/sys_config.h"
#include "services/bill_template/bill_render.h"
#include "services/bill_template/bill_template.h"
#include "services/pictures/goods_pictures.h"

using htmlayout::dom::element;

namespace {

constexpr unsigned kRefocusDelayMs = 10;
constexpr unsigned kVkDelete = 46;

// Margins and paddings are whole millimetres: the leading integer, "#" skipped.
int LeadingMm(const std::wstring& v) {
  size_t i = !v.empty() && v[0] == L'#' ? 1 : 0;
  long n = 0;
  bool digits = false;
  // Reading stops once the number reaches six digits, so the sum cannot overflow: "12mm" gives 12,
  // "#5" gives 5, "-3mm" gives 0 and "1234567" gives 123456.
  for (; i < v.size() && v[i] >= L'0' && v[i] <= L'9' && n < 100000; ++i) n = n * 10 + (v[i] - L'0'), digits = true;
  return digits ? static_cast<int>(n) : 0;
}

std::wstring Mm(int v) { return std::to_wstring(v) + L"mm"; }

void ShowDesignerPicture(const std::wstring& ref, const element& picture) {
  // typed or stored addresses reach the page only through the picture cache
  GetLocalPicturePath(ref, picture, true, false, true);
}

// A page size as text with the decimals it needs: 210, 100.5.
std::wstring MmText(const decimal& d) {
  std::wstring t = d.ToWString(0);
  // Zeros may be trimmed only behind a decimal point, or 210 would turn into 21. With a point,
  // "100.50" becomes "100.5" and "210.00" loses the zeros and then the point.
  if (t.find(L'.') == std::wstring::npos) return t;
  while (!t.empty() && t.back() == L'0') t.pop_back();
  if (!t.empty() && t.back() == L'.') t.pop_back();
  return t;
}

// Guards both directions: an empty style map is neither applied on load nor written on save.
bool HasKeys(const json::value& m) { return m.is_map() && m.length() > 0; }

int DesignerContentWidth(const element& el) {
  return el.get_box(htmlayout::CONTENT_BOX, htmlayout::DOCUMENT_COORDS).width();
}

// The digits an answer or a style width starts with; 0 without any.
int DesignerLeadingInt(const std::wstring& v) {
  long n = 0;
  size_t i = 0;
  for (; i < v.size() && v[i] >= L'0' && v[i] <= L'9' && n < 100000; ++i) n = n * 10 + (v[i] - L'0');
  // The same reading as LeadingMm without the "#": "85%" gives 85 and "%" gives 0.
  return i ? static_cast<int>(n) : 0;
}

// Column names also come from stored templates, so they are quoted before they become part of a
// selector.
std::wstring Quoted(const std::wstring& v) { return htmlayout::dom::QuoteSelectorValue(v); }

}  // namespace

// 210 x 140 is the starting page size. OnCreate replaces the height with the kind's own, and a
// stored template replaces both.
CBillDesignerWindow::CBillDesignerWindow()
    : pageWidth_(210), pageHeight_(140), alive_(std::make_shared<CBillDesignerWindow*>(this)) {}

// Expires the weak pointers held by refocus timers, so a late callback does not reach a destroyed
// window.
CBillDesignerWindow::~CBillDesignerWindow() { alive_.reset(); }

// Turns a remembered uid back into an element. Zero, a missing document or an element that has
// left the page gives an empty result, so a selection that was deleted meanwhile simply counts as
// none.
element CBillDesignerWindow::Resolve(unsigned uid) const {
  if (!uid || !panel_) return {};
  htmlayout::Document* doc = panel_.document();
  if (!doc) return {};
  element el = doc->GetElementByUID(uid);
  return el && el.is_connected() ? el : element();
}

void CBillDesignerWindow::LoadTemplateText(soci::session& s, std::wstring& text) {
  // Starting from i_null means that neither a missing row nor a NULL value touches the text. It
  // stays empty, which OnCreate takes as no template stored.
  soci::indicator ind = soci::i_null;
  std::string utf8;
  RunSql(s, Kind().loadSql), soci::into(utf8, ind);
  if (ind == soci::i_ok) text = qv::Utf8ToWide(utf8);
}

// The text comes as a modifiable reference because soci::use binds the variable itself and reads
// it when the statement runs.
void CBillDesignerWindow::StoreTemplateText(soci::session& s, std::string& text) {
  RunSql(s, Kind().saveSql), soci::use(text);
}

std::string CBillDesignerWindow::SummaryKey() const { return Kind().summaryKey ? Kind().summaryKey : ""; }

void CBillDesignerWindow::StoreSummarySwitch(soci::session& s, int value) {
  RunSql(s, Kind().summarySaveSql), soci::use(value);
}

element CBillDesignerWindow::Table() const { return panel_ ? panel_.find_first(L":root > [table]") : element(); }

// Blocks are found by their position in the panel. The header exists for kinds that declare one
// and is then the second child.
element CBillDesignerWindow::HeaderBlock() const {
  return panel_ && Kind().header ? panel_.child(1) : element();
}

element CBillDesignerWindow::FooterBlock() const {
  // A header pushes the footer one place further: it is child 3 with a header and child 2 without.
  return panel_ ? panel_.child(Kind().header ? 3 : 2) : element();
}

void CBillDesignerWindow::OnCreate(void* param) {
  CBaseWindow::OnCreate(param);
  // Set before anything is loaded, so a kind without a stored template opens with its own page
  // height.
  pageHeight_ = decimal(Kind().pageHeight);
  panel_ = FindCtrl(this, "#panel");
  // every column of the page shows until a template says otherwise
  for (const element& item : FindCtrl(this, "body").select_all(L"#tab_col_mnu li[col], #td_mnu li[col]"))
    item.set_state(htmlayout::STATE_CHECKED);
  const BillDesignerKind& k = Kind();
  std::wstring text;
  try {
    LoadTemplateText(*CreateDbConnection(), text);
    if (k.previewLoadSql) {
      // The preview switch is read through the local config session, apart from the template on
      // the server connection. A missing or NULL value shows as 0.
      int preview = 0;
      soci::indicator pind = soci::i_null;
      LocalConfigSession() << k.previewLoadSql, soci::into(preview, pind);
      SetCtrlInt(this, "#open_review", pind == soci::i_ok ? preview : 0);
    }
    if (k.summaryKey)
      SetCtrlInt(this, "#chk_bgoodslist_showcollect", BasicTools::GetSysConfigInt(SummaryKey().c_str()));
  } catch (const std::exception&) {
    // the designer opens with what was read; some kinds tell the user
    if (k.showLoadError) ShowMessage(false, L"网络错误，请重试", hwnd());
  }
  // Done before the early return below, so these kinds open in move mode even when no template is
  // stored.
  if (k.moveModeAtOpen) SetMoveMode(true);
  // Without a template the page keeps its own blocks, all columns stay checked and the kind's
  // default size holds.
  if (text.empty() || !panel_) return;
  const json::value tpl = ParseBillTemplate(text);
  LoadOptions(tpl);
  pageWidth_ = decimal(BillTemplateText(tpl, kBillWidth, L"210"));
  pageHeight_ = decimal(BillTemplateText(tpl, kBillHeight, L"140"));
  // A stored size that gives no finite number is replaced by 0, so it does not get into the page
  // dialog or the next save.
  if (!pageWidth_.IsFinite()) pageWidth_ = decimal(0);
  if (!pageHeight_.IsFinite()) pageHeight_ = decimal(0);
  FillDesignerBlock(TitleBlock(), tpl.get_item("title"));
  if (k.header) FillDesignerBlock(HeaderBlock(), tpl.get_item("header"));
  FillDesignerBlock(FooterBlock(), tpl.get_item("footer"));
  const json::value tobj = tpl.get_item(kBillTable);
  LoadTable(tobj);
  // Kinds that store column widths enter move mode once a template is loaded, including those that
  // do not ask for it at opening.
  if (k.tableWidths) SetMoveMode(true);
  std::wstring width, left;
  // Width and left offset are set together, because they are computed as a pair from the stored
  // table width.
  if (k.tableWidth && BillTableCentring(tobj, &width, &left)) {
    if (element table = Table()) {
      table.set_style_attribute(L"width", width.c_str());
      table.set_style_attribute(L"left", left.c_str());
    }
  }
}

// Counterpart of SaveOptions and of the first lines of OnSaveTemplate. An option is read under the
// same Kind() flag that writes it, so a new option needs both sides.
void CBillDesignerWindow::LoadOptions(const json::value& tpl) {
  const BillDesignerKind& k = Kind();
  if (k.useTableWidth) SetCtrlInt(this, "#use_table_width", GetBillTemplateOption(tpl, kBillUseTableWidth));
  if (k.unshowGoods) SetCtrlInt(this, "#chk_bunshow_goods", GetBillTemplateOption(tpl, kBillUnshowGoods));
  if (k.wrapCols) SetCtrlInt(this, "#edt_wrapcols", GetBillTemplateOption(tpl, kBillWrapCols));
  if (k.maxRowsOption) SetCtrlInt(this, "#edt_maxrows", GetBillTemplateOption(tpl, k.maxRowsOption));
  if (k.fixedColumns) {
    SetCtrlInt(this, "#edt_col_index1", BillTemplateInt(tpl, "fixcolindex1"));
    SetCtrlInt(this, "#edt_col_width1", BillTemplateInt(tpl, "fixcolwidth1"));
    SetCtrlInt(this, "#edt_col_index2", BillTemplateInt(tpl, "fixcolindex2"));
    SetCtrlInt(this, "#edt_col_width2", BillTemplateInt(tpl, "fixcolwidth2"));
  }
  if (k.fontFamily) {
    const std::wstring font = BillTemplateText(tpl, kBillFontFamily);
    if (!font.empty()) {
      // The font goes to the selector and to the panel style. The panel is the copy that counts,
      // since OnSaveTemplate reads the font from there.
      if (element sel = FindCtrl(this, "#sel_font_type")) sel.set_value(json::value(font));
      if (panel_) panel_.set_style_attribute(L"font-family", font.c_str());
    }
  }
  if (k.landscapeCtrl && BillTemplateText(tpl, kBillPrintStyle) == L"LANDSCAPE")
    SetCtrlBool(this, k.landscapeCtrl, true);
  if (k.noPageBreak) {
    // The switch is recognised as the integer 1, the form in which OnSaveTemplate writes it; a
    // bool or a text leaves the box alone.
    const json::value v = tpl.get_item(kBillNoPageBreak);
    if (v.is_int() && v.get(0) == 1) SetCtrlBool(this, "#chk_nopage_break", true);
  }
}

void CBillDesignerWindow::SetMoveMode(bool move) {
  moveMode_ = move;
  // The attribute runs opposite to the flag: move mode on writes "false" and move mode off writes
  // "true". Style rules and scripts of the page that read it must follow that.
  if (element body = FindCtrl(this, "body")) body.set_attribute(L"tabletd_move", move ? L"false" : L"true");
}

void CBillDesignerWindow::FillDesignerBlock(const element& block, const json::value& obj) {
  if (!block) return;
  // The block is emptied before the type check, so a template without this part removes the page's
  // default content instead of keeping it.
  block.clear_children();
  block.set_text(L"");
  if (!obj.is_map()) return;
  switch (Kind().canvas) {
    case BillDesignerCanvas::Family:
      RenderBillDesignerBlock(block, obj);
      break;
    case BillDesignerCanvas::SendBill:
      RenderSendBillDesignerBlock(block, obj, FindCtrl(this, "body"));
      break;
    case BillDesignerCanvas::Collect:
      RenderCollectDesignerBlock(block, obj, FindCtrl(this, "body"));
      break;
  }
}

// Starts from a table with its columns hidden and unchecked, then shows those the template lists,
// in their stored order. A column missing from the template therefore ends up hidden, and a
// template without a rows array hides them all.
void CBillDesignerWindow::LoadTable(const json::value& tobj) {
  element table = Table();
  if (!table) return;
  // Kinds that keep column widths use the apply function that also deals with the table width; the
  // choice holds for heads, detail cells and the table itself.
  const auto apply = Kind().tableWidths ? &ApplyBillStyleWithTableWidth : &ApplyBillStyleInDesigner;
  for (unsigned i = 0; i < table.children_count(); ++i) table.child(i).set_attribute(L"hide", L"true");
  for (const element& item : FindCtrl(this, "body").select_all(L"#tab_col_mnu li[col], #td_mnu li[col]"))
    item.set_state(0, htmlayout::STATE_CHECKED);
  const json::value rows = tobj.get_item("rows");
  const int n = rows.is_array() ? rows.length() : 0;
  for (int i = 0; i < n; ++i) {
    const json::value entry = rows.get_item(i);
    // Kinds with columnGaps store null for hidden columns. These entries are skipped, but they
    // still advance i and so hold the place of the hidden column.
    if (!entry.is_map()) continue;
    const std::wstring name = BillTemplateText(entry, "field");
    if (name.empty()) continue;
    element col = table.find_first(L":root > [col=" + Quoted(name) + L"]");
    // A column name the page does not have is passed over without an error, and it is then absent
    // from the next save.
    if (!col) continue;
    col.set_attribute(L"hide", L"false");
    if (Kind().captions) SetBillFieldReplaceAttributes(entry, col);
    const json::value hstyle = entry.get_item("hstyle");
    // The first child of a column is its head cell and the last child its detail cell; hstyle and
    // dstyle belong to these two.
    if (HasKeys(hstyle)) apply(hstyle, col.child(0), true);
    // the stored share counts the column's part of the gaps: measured again it would
    // grow by that part at every save, so an untouched column keeps the stored text
    if (Kind().tableWidths) col.set_attribute(L"table_width", BillTemplateText(hstyle, "table_width"));
    const json::value dstyle = entry.get_item("dstyle");
    if (HasKeys(dstyle) && col.children_count() > 0)
      apply(dstyle, col.child(col.children_count() - 1), true);
    // Inserting at i puts the column where it was saved. For rows A, null, B, column A goes to
    // place 0 and B to place 2, with a hidden column left between them.
    table.insert(col, static_cast<unsigned>(i));
    // menu check items take the state itself; a value would leave them unchecked
    const std::wstring sel = L"[col=" + Quoted(name) + L"]";
    for (const element& item : FindCtrl(this, "body").select_all(L"#tab_col_mnu li" + sel + L", #td_mnu li" + sel))
      item.set_state(htmlayout::STATE_CHECKED);
  }
  // The table style is applied even when none is stored, with an empty map in its place.
  apply(tobj.is_map() ? tobj : json::value::make_map(), table, false);
  const json::value grid = tobj.get_item("grid");
  // The save writes "grid" when it is switched off and leaves it out otherwise, so a missing entry
  // means a visible grid. An int 0 and a bool false are both accepted.
  if ((grid.is_int() || grid.is_bool()) && BillTemplateInt(tobj, "grid") == 0) {
    table.set_attribute(L"grid", L"false");
    SetCtrlBool(this, "#grid", false);
  }
}

bool CBillDesignerWindow::HandleEvent(const element& he, unsigned group, void* prm) {
  using namespace htmlayout;
  using W = CBillDesignerWindow;
  // Handlers are looked up by selector, so one table serves pages with different controls. The
  // focus and key entries sink, which lets them see the event before the inner element does.
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_MOUSE, "#panel", DROP, &W::OnDesignerDrop),
      QV_EVENT(HANDLE_KEY, "#panel", KEY_DOWN | SINKING, &W::OnDesignerKeyDown),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_save", BUTTON_CLICK, &W::OnSaveTemplate),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_setpage", BUTTON_CLICK, &W::OnPageSetting),
      QV_EVENT(HANDLE_FOCUS, "#panel div", FOCUS_GOT | SINKING, &W::OnDesignerFocus),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#sel_font_size", SELECT_SELECTION_CHANGED, &W::OnFontSize),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#border_style", SELECT_SELECTION_CHANGED, &W::OnBorderStyle),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_bold", BUTTON_CLICK, &W::OnBold),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_underline", BUTTON_CLICK, &W::OnUnderline),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_italic", BUTTON_CLICK, &W::OnItalic),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "[name=text_align]", BUTTON_CLICK, &W::OnTextAlign),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "li[cmd=delete_object]", MENU_ITEM_CLICK, &W::OnDeleteObject),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "li[cmd=select_block]", MENU_ITEM_CLICK, &W::OnSelectBlock),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#margin_plus", BUTTON_CLICK, &W::OnMarginPlus),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#margin_minus", BUTTON_CLICK, &W::OnMarginMinus),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#padding_plus", BUTTON_CLICK, &W::OnPaddingPlus),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#padding_minus", BUTTON_CLICK, &W::OnPaddingMinus),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_set_picurl", BUTTON_CLICK, &W::OnSetPictureUrl),
      {},
  };
  // the later kinds' tools; a page without the control never raises them
  static const EventMapEntry widths[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#sel_font_type", SELECT_SELECTION_CHANGED, &W::OnFontFamily),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_set_filed_display", BUTTON_CLICK, &W::OnFieldDisplay),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_table_width", BUTTON_CLICK, &W::OnResetWidths),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_table_move", BUTTON_CLICK, &W::ToggleBillColumnMode),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_tablewidth", BUTTON_CLICK, &W::OnWholeTableWidth),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#barcode_size", SELECT_SELECTION_CHANGED, &W::OnBarcodeSize),
      {},
  };
  // The order matters: the two event maps come first, then the rules of OnPageRule, then the base
  // window. A handler that returns true keeps the event from the later ones.
  return DispatchEventMap(this, map, he, group, prm) || DispatchEventMap(this, widths, he, group, prm) ||
         OnPageRule(he, group, prm) || CBaseWindow::HandleEvent(he, group, prm);
}

// Handles what needs the event's target or current state instead of a plain selector: cancel, the
// column menus and the grid switch. Cancel closes with 2 and stores nothing.
bool CBillDesignerWindow::OnPageRule(const element&, unsigned group, void* prm) {
  if (group != htmlayout::HANDLE_BEHAVIOR_EVENT || !prm) return false;
  auto* p = static_cast<htmlayout::BEHAVIOR_EVENT_PARAMS*>(prm);
  element target = p->heTarget;
  if (!target) return false;
  if (p->cmd == htmlayout::BUTTON_CLICK && target.test(L".btn_cancel")) {
    CloseWithResult(this, 2);
    return true;
  }
  if (p->cmd == htmlayout::MENU_ITEM_CLICK) {
    element item = target.find_nearest_parent(L"#tab_col_mnu li[col], #td_mnu li[col]");
    if (!item) return false;
    // Passes the opposite of the current check state, so one click on a menu item toggles the
    // column.
    ShowColumn(item.get_attribute(L"col", L""), !item.get_state(htmlayout::STATE_CHECKED));
    return true;
  }
  if (p->cmd == htmlayout::BUTTON_STATE_CHANGED && target.test(L"#grid")) {
    if (element table = Table())
      table.set_attribute(L"grid", GetCtrlBool(this, "#grid") ? L"true" : L"false");
    return true;
  }
  return false;
}

// Keeps both column menus and the table in step. Hiding sets an attribute and leaves the column in
// the table, so its styles and caption survive until it is shown again.
void CBillDesignerWindow::ShowColumn(const std::wstring& col, bool on) {
  const std::wstring sel = L"[col=" + Quoted(col) + L"]";
  for (const element& item : FindCtrl(this, "body").select_all(L"#tab_col_mnu li" + sel + L", #td_mnu li" + sel))
    item.set_state(on ? htmlayout::STATE_CHECKED : 0, on ? 0 : htmlayout::STATE_CHECKED);
  // a name given to two columns reaches only the first
  if (element c = panel_ ? panel_.find_first(L"[table] > div" + sel) : element())
    c.set_attribute(L"hide", on ? L"false" : L"true");
}

bool CBillDesignerWindow::OnDesignerDrop(const element&, void* prm) {
  auto* p = static_cast<htmlayout::MOUSE_PARAMS*>(prm);
  element el = p ? p->target : element();
  // Columns moved inside the table are dropped too, and they need none of the set-up for new
  // elements.
  if (!el || el.test(L"div[table] > div")) return true;
  // The tabindex lets the new element take the focus, which selecting, styling and deleting it
  // depend on.
  el.set_attribute(L"tabindex", L"10");
  // Rows and blocks are containers for other fields, so the tool's label text is removed and
  // nothing else is filled in.
  if (el.test(L"[row],[block]")) {
    el.set_text(L"");
    return true;
  }
  const std::wstring desc = el.get_attribute(L"desc", L"");
  const std::wstring field = el.get_attribute(L"field", L"");
  element caption = el.find_first(L":root > div");
  // A field with a caption shows its description and a full-width colon. RunCaptionDialog cuts
  // that one character off again, so the two must change together.
  if (caption && !el.has_attribute(L"barcode")) {
    caption.set_text(desc + L"：");
  } else if (field == kStaticTextField) {
    el.set_value(json::value(desc));
  } else if (field == kStaticPictureField || (Kind().topPackagePicture && field == kTopPackageCodeField)) {
    // For picture fields the description is the picture address: it is shown in the picture child
    // and kept in picurl, which OnSetPictureUrl edits later.
    if (element span = el.find_first(L":root > span")) span.destroy();
    if (element pic = el.find_first(L":root > picture")) {
      pic.set_attribute(L"nopreview", L"1");
      ShowDesignerPicture(desc, pic);
    }
    el.set_attribute(L"picurl", desc);
    el.set_attribute(L"single", L"");
  }
  return true;
}

bool CBillDesignerWindow::OnDesignerKeyDown(const element&, void* prm) {
  auto* p = static_cast<htmlayout::KEY_PARAMS*>(prm);
  if (!p || p->key_code != kVkDelete || !panel_) return false;
  element focused = FindCtrl(this, "#panel div:focus");
  // Only fields and rows can be deleted with the key; a focused block, table or cell stays.
  // Returning false lets the key go on, for example to an edit field.
  if (focused && focused.test(L"[field],[row]")) focused.destroy();
  return false;
}

bool CBillDesignerWindow::OnDesignerFocus(const element& el, void*) {
  // Set by RefocusDesignerElement just before it moves the focus. The selection and toolbar are
  // already right then, so this one event is skipped.
  if (refocus_) {
    refocus_ = false;
    return false;
  }
  // The old selection is dropped first and one branch below sets one id, so the target functions
  // do not meet leftovers from an earlier focus.
  ClearSelection();
  if (el.has_attribute(L"field")) {
    field_ = el.uid();
    LoadStyleToolbar(el);
  } else if (el.test(L"[row],[block]")) {
    block_ = el.uid();
  } else if (el.test(L"[table]")) {
    table_ = el.uid();
  } else if (el.test(L"[table] > div > div")) {
    cell_ = el.uid();
    LoadStyleToolbar(el);
  } else {
    return false;
  }
  // The top border stands for the whole frame in the selector, and no declared style shows as
  // "none".
  const std::wstring border = el.get_declared_style(L"border-top-style");
  if (element sel = FindCtrl(this, "#border_style")) sel.set_value(json::value(border.empty() ? L"none" : border));
  return false;
}

void CBillDesignerWindow::LoadStyleToolbar(const element& el) {
  ShowDeclaredTextStyle(this, el);
  // Without a declared alignment the left button is shown as chosen, while the element itself is
  // not changed.
  std::wstring align = el.get_declared_style(L"text-align");
  if (align.empty()) align = L"left";
  for (const element& r : FindCtrl(this, "body").select_all(L"[name=text_align]"))
    r.set_value(json::value(r.get_attribute(L"value", L"") == align));
}

// Text styles go to the selected field or else to the selected table cell; with neither, callers
// do nothing.
element CBillDesignerWindow::TextTarget() const {
  if (element e = Resolve(field_)) return e;
  return Resolve(cell_);
}

// Borders, margins and paddings go to the selected block, table or field. Table cells are not
// among them: their padding is set for the table as a whole in StepBox.
element CBillDesignerWindow::BoxTarget() const {
  if (element e = Resolve(block_)) return e;
  if (element e = Resolve(table_)) return e;
  return Resolve(field_);
}

// Moves the focus back after a short delay, when the toolbar event has been finished. The callback
// carries a weak pointer and a uid because window and element may both be gone by then.
void CBillDesignerWindow::Refocus(const element& el) {
  std::weak_ptr<CBillDesignerWindow*> alive = alive_;
  const unsigned uid = el.uid();
  SetTimeout(kRefocusDelayMs, [alive, uid] {
    if (auto w = alive.lock()) RefocusDesignerElement(*w, uid);
  });
}

void CBillDesignerWindow::RefocusDesignerElement(CBillDesignerWindow* window, unsigned uid) {
  if (!window) return;
  // Looked up again at this point, since the element may have been deleted while the timer was
  // waiting.
  element el = window->Resolve(uid);
  if (!el) return;
  // a focus that does not move raises no event, so the flag would swallow the next one
  if (el.get_state(htmlayout::STATE_FOCUS)) return;
  window->refocus_ = true;
  el.set_focus();
}

void CBillDesignerWindow::SetTextStyle(const wchar_t* name, const wchar_t* value) {
  element el = TextTarget();
  if (!el) return;
  // A null value removes the style, which is how a toolbar button switches its style off.
  el.set_style_attribute(name, value);
  Refocus(el);
}

void CBillDesignerWindow::SetToolbarTextStyle(const char* control) {
  const wchar_t* name = nullptr;
  std::wstring value;
  bool clear = false;
  if (ToolbarTextStyle(this, control, &name, &value, &clear)) SetTextStyle(name, clear ? nullptr : value.c_str());
}

void CBillDesignerWindow::OnFontSize() { SetToolbarTextStyle("#sel_font_size"); }
void CBillDesignerWindow::OnBold() { SetToolbarTextStyle("#btn_bold"); }
void CBillDesignerWindow::OnUnderline() { SetToolbarTextStyle("#btn_underline"); }
void CBillDesignerWindow::OnItalic() { SetToolbarTextStyle("#btn_italic"); }

void CBillDesignerWindow::OnTextAlign() {
  element radio = FindCtrl(this, "[name=text_align]:checked");
  if (!radio) return;
  SetTextStyle(L"text-align", radio.get_attribute(L"value", L"").c_str());
}

void CBillDesignerWindow::OnBorderStyle() {
  element el = BoxTarget();
  if (!el) return;
  // The border choice is kept as an attribute of the element. Kinds with tableBorderFromBstyle
  // read it again in OnSaveTemplate to store the table's border.
  el.set_attribute(L"bstyle", GetCtrlText(this, "#border_style"));
  Refocus(el);
}

void CBillDesignerWindow::StepBox(const wchar_t* prop, int delta) {
  element el = BoxTarget();
  if (!el) return;
  const std::wstring name = prop;
  // Padding on the table is really the padding of its cells. The value is taken from the first
  // cell and written to them all, so the cells stay equal and the save can read it from the first
  // one.
  if (name == L"padding" && el.has_attribute(L"table")) {
    element first = panel_.find_first(L"div[table] > div > div");
    const int v = std::max(0, (first ? LeadingMm(first.get_declared_style(L"padding-top")) : 0) + delta);
    for (const element& cell : el.select_all(L":root > div > div")) cell.set_style_attribute(L"padding", Mm(v).c_str());
  } else {
    // The top value stands for all four sides. From "2mm" a delta of 1 gives 3mm and a delta of -1
    // gives 1mm; at 0 a further step down stays at 0.
    const int v = std::max(0, LeadingMm(el.get_declared_style(name + L"-top")) + delta);
    el.set_style_attribute(prop, Mm(v).c_str());
  }
  Refocus(el);
}

void CBillDesignerWindow::OnDeleteObject() {
  element el = Resolve(field_);
  if (!el) el = Resolve(block_);
  // Blocks can be selected but belong to the fixed structure of the page, and the block lookups go
  // by child position, so they are not destroyed.
  if (el && !el.test(L"[block]")) el.destroy();
}

void CBillDesignerWindow::OnSelectBlock(const element&) {
  // The element that owns the open context menu tells where the user clicked; the nearest block or
  // table around it is then selected. The panel itself does not qualify.
  element owner = FindCtrl(this, "#panel :owns-popup");
  if (!owner) return;
  element target = owner.find_nearest_parent(L"div[block]:not(#panel),div[table]");
  if (!target) return;
  std::weak_ptr<CBillDesignerWindow*> alive = alive_;
  const unsigned uid = target.uid();
  // Unlike Refocus, this leaves refocus_ unset: the focus event is wanted here, because
  // OnDesignerFocus makes the selection from it.
  SetTimeout(kRefocusDelayMs, [alive, uid] {
    auto w = alive.lock();
    if (!w) return;
    if (element el = (*w)->Resolve(uid)) el.set_focus();
  });
}

bool IsStorablePictureAddress(const std::wstring& a) {
  if (a.size() > 8 && ::wcsncasecmp(a.c_str(), L"https://", 8) == 0) return true;
  if (a.empty() || a[0] == L'.') return false;
  return a.find_first_of(L"/\\:") == std::wstring::npos;
}

void CBillDesignerWindow::OnSetPictureUrl() {
  // Kinds with checkedPictureUrl take the selected field and require it to be a static picture;
  // the others use the text target and rely on the picture child tested below.
  element el = Kind().checkedPictureUrl ? Resolve(field_) : TextTarget();
  if (!el) return;
  if (Kind().checkedPictureUrl && el.get_attribute(L"field", L"") != kStaticPictureField) return;
  element pic = el.find_first(L":root > picture");
  if (!pic) return;  // only picture fields show an address
  const std::wstring current = el.get_attribute(L"picurl", L"");
  std::wstring answer;
  if (!PromptText(answer, L"请输入图片地址或链接:", hwnd(), L"更改图片", current.c_str(), 0, L"")) return;
  answer = Trim(answer);
  if (answer.empty()) {
    ShowMessage(false, L"输入为空!", hwnd());
    return;
  }
  // An unchanged address ends here, before the check, so an address already in the template is not
  // refused when the user just confirms it.
  if (answer == current) return;
  if (Kind().checkedPictureUrl && !IsStorablePictureAddress(answer)) {
    ShowMessage(false, kBadPictureAddressText, hwnd());
    return;
  }
  el.set_attribute(L"picurl", answer);
  ShowDesignerPicture(answer, pic);
  Refocus(el);
}

void CBillDesignerWindow::OnPageSetting() {
  // The paper kind comes from Kind(), and the locals stay alive for the whole modal call. The
  // dialog's result is not used here; the page size enters the template when OnSaveTemplate writes
  // it.
  int marginKind = 0, billKind = Kind().paperKind;
  PaperSettingRequest request{marginKind, pageWidth_, pageHeight_, billKind};
  RunWindowModalByName("BillPageSetting", hwnd(), &request, nullptr);
}

void CBillDesignerWindow::OnSaveTemplate() {
  const BillDesignerKind& k = Kind();
  element table = Table();
  // Tests the number of column elements. Hidden columns count as well, so the check for a visible
  // one follows after the loop.
  if (!table || table.children_count() == 0) {
    ShowMessage(true, L"表格至少选择一列！", hwnd());
    return;
  }
  json::value tpl = json::value::make_map();
  if (k.fontFamily && panel_) {
    // Taken from the panel's own style, where both LoadOptions and OnFontFamily put it. An empty
    // font is left out of the template.
    const std::wstring font = panel_.get_style_attribute(L"font-family");
    if (!font.empty()) tpl.set_item(kBillFontFamily, font);
  }
  if (k.landscapeCtrl && GetCtrlBool(this, k.landscapeCtrl)) tpl.set_item(kBillPrintStyle, L"LANDSCAPE");
  if (k.noPageBreak && GetCtrlBool(this, "#chk_nopage_break")) tpl.set_item(kBillNoPageBreak, 1);
  tpl.set_item(kBillWidth, MmText(pageWidth_));
  tpl.set_item(kBillHeight, MmText(pageHeight_));
  // A kind's own read variant wins. Otherwise kinds with captions use the scale variant and the
  // rest the send bill variant.
  const BillReadVariant& read =
      k.read ? *k.read : k.captions ? kDesignerScaleReadVariant : kSendBillReadVariant;
  ReadBillBlockWith("title", TitleBlock(), tpl, read);
  if (k.header) ReadBillBlockWith("header", HeaderBlock(), tpl, read);
  ReadBillBlockWith("footer", FooterBlock(), tpl, read);

  json::value tobj = json::value::make_map();
  ReadBillStyleFromElement(tobj, table, false);
  if (k.tableBorderFromBstyle) {
    const std::wstring b = table.get_attribute(L"bstyle", L"");
    // An empty attribute and "none" in upper or lower case are both stored as "none", so this
    // entry is present for these kinds.
    tobj.set_item("border_style", b.empty() || ::wcscasecmp(b.c_str(), L"none") == 0 ? L"none" : b);
  }
  if (table.get_attribute(L"grid", L"") == L"false") tobj.set_item("grid", false);
  // One cell is enough, as StepBox gives the cells a common padding. Zero is not stored.
  if (element first = table.find_first(L":root > div > div"))
    if (int pad = LeadingMm(first.get_declared_style(L"padding-top")); pad > 0) tobj.set_item("padding", pad);
  if (k.tableWidth) tobj.set_item("width", table.get_style_attribute(L"width"));
  // a column's share of the table: its width plus its part of the 4 px gaps
  const int tableW = DesignerContentWidth(table);
  const int n = static_cast<int>(table.children_count());
  // Here n counts hidden columns too. Five columns have 4 gaps of 4 px, so 16 / 5 = 3.2 is rounded
  // up to 4 px per column; a single column gets 0.
  const int spacing = n > 0 ? static_cast<int>(std::ceil(static_cast<float>(4 * n - 4) / static_cast<float>(n))) : 0;
  json::value rows = json::value::make_array();
  bool shown = false;
  for (unsigned i = 0; i < table.children_count(); ++i) {
    const element col = table.child(i);
    if (col.get_attribute(L"hide", L"") == L"true") continue;
    // Fills up with nulls until the list is as long as the column's index. With columns 0 and 2
    // visible, one null goes in at place 1, and LoadTable finds the second column at place 2
    // again. Other kinds store the visible columns without gaps.
    if (k.columnGaps)
      while (rows.length() < static_cast<int>(i)) rows.append(json::value::null());
    json::value c = json::value::make_map();
    c.set_item("field", col.get_attribute(L"col", L""));
    const element head = col.child(0);
    c.set_item("name", head ? head.text() : std::wstring());
    // A replaced caption is stored beside the original name, which stays the head cell's text.
    if (k.captions && col.get_attribute(L"breplace", L"") == L"true") {
      c.set_item("breplace", L"true");
      c.set_item("replacename", col.get_attribute(L"replacename", L""));
    }
    json::value hs = json::value::make_map();
    ReadBillStyleFromElement(hs, head, true);
    const std::wstring kept = col.get_attribute(L"table_width", L"");
    // The stored share is reused while the column's width style still equals it, that is, while
    // the user has not resized the column. An emptied table_width, as left by a width reset, leads
    // to the measuring branch.
    if (k.tableWidths && !kept.empty() && col.get_style_attribute(L"width") == kept) {
      hs.set_item("table_width", kept);
    } else if (k.tableWidths && tableW > 0) {
      char buf[64];
      // A column of 96 px with 4 px spacing in a 500 px table gives (96 + 4) * 100 / 500, written
      // as 20.000000%. The enclosing test keeps a zero table width out of the division.
      std::snprintf(buf, sizeof buf, "%f%%", (DesignerContentWidth(col) + spacing) * 100.0 / tableW);
      hs.set_item("table_width", buf);
    }
    if (HasKeys(hs)) c.set_item("hstyle", hs);
    json::value ds = json::value::make_map();
    if (col.children_count() > 0) ReadBillStyleFromElement(ds, col.child(col.children_count() - 1), true);
    if (HasKeys(ds)) c.set_item("dstyle", ds);
    rows.append(c);
    shown = true;
  }
  // Comes before the database is touched, so a template without visible columns changes nothing in
  // storage.
  if (!shown) {
    ShowMessage(true, L"表格至少选择一列！", hwnd());
    return;
  }
  tobj.set_item("rows", rows);
  tpl.set_item(kBillTable, tobj);
  SaveOptions(tpl);
  std::string text = BillTemplateToText(tpl);
  try {
    soci::session& s = *CreateDbConnection();
    std::optional<CTransactionGuard> guard;
    // The guard exists only for kinds that want template and summary switch stored together. It
    // covers the server session; the preview switch goes through the local config session and is
    // outside it.
    if (k.oneTransaction) guard.emplace(&s);
    StoreTemplateText(s, text);
    if (k.previewSaveSql) {
      // Copied into a variable because soci::use binds to one and reads it when the statement
      // runs.
      int preview = GetCtrlInt(this, "#open_review", 0);
      LocalConfigSession() << k.previewSaveSql, soci::use(preview);
    }
    if (k.summarySaveSql) {
      StoreSummarySwitch(s, GetCtrlInt(this, "#chk_bgoodslist_showcollect", 0));
    }
    // Reached only if the writes above did not throw; an exception leaves the block without a
    // commit.
    if (guard) guard->Commit();
  } catch (const std::exception&) {
    // unless the kind stores both together, what was written before the failure stays;
    // the user may save again
    ShowMessage(true, L"保存失败", hwnd());
    return;
  }
  // The window closes with 1 after a complete save; after a failure it stays open with the user's
  // changes.
  CloseWithResult(this, 1);
}

// Adds the options of this kind to the template that OnSaveTemplate is building, under the flags
// LoadOptions uses. The text is made afterwards, so later additions to the map would be lost.
void CBillDesignerWindow::SaveOptions(json::value& tpl) {
  const BillDesignerKind& k = Kind();
  // counts typed by the user: a negative one means none
  if (k.wrapCols) SetBillTemplateOption(tpl, kBillWrapCols, std::max(0, GetCtrlInt(this, "#edt_wrapcols", 0)));
  if (k.maxRowsOption)
    SetBillTemplateOption(tpl, k.maxRowsOption, std::max(0, GetCtrlInt(this, "#edt_maxrows", 0)));
  if (k.useTableWidth) SetBillTemplateOption(tpl, kBillUseTableWidth, GetCtrlInt(this, "#use_table_width", 0));
  if (k.unshowGoods) SetBillTemplateOption(tpl, kBillUnshowGoods, GetCtrlInt(this, "#chk_bunshow_goods", 0));
  if (k.fixedColumns) {
    tpl.set_item("fixcolindex1", GetCtrlInt(this, "#edt_col_index1", 0));
    tpl.set_item("fixcolwidth1", GetCtrlInt(this, "#edt_col_width1", 0));
    tpl.set_item("fixcolindex2", GetCtrlInt(this, "#edt_col_index2", 0));
    tpl.set_item("fixcolwidth2", GetCtrlInt(this, "#edt_col_width2", 0));
  }
}

void CBillDesignerWindow::RunCaptionDialog(bool skipPackage) {
  if (!panel_) return;
  // The two lists run in parallel: entry i of pairs describes element i of els. Both are filled in
  // the same pass so that the answers can be written back by index.
  std::vector<element> els;
  std::vector<BillFieldCaption> pairs;
  for (const element& e : panel_.select_all(L"[field],[col]")) {
    const std::wstring field = e.get_attribute(L"field", L"");
    // Barcodes, static texts and pictures have no caption to replace, and elements that are not
    // visible are not offered. An element skipped here keeps its present replacement.
    if (e.has_attribute(L"barcode") || field == kStaticTextField || field == kStaticPictureField ||
        (skipPackage && field == kTopPackageCodeField) || !e.is_visible())
      continue;
    element first = e.find_first(L":root > div");
    std::wstring caption = first ? first.text() : std::wstring();
    // Captions of placed fields end in the colon added on drop, which is not part of the name.
    // Table columns have no field attribute, and their head text is used whole.
    if (e.has_attribute(L"field") && !caption.empty()) caption.pop_back();
    const wchar_t* rep = e.get_attribute(L"breplace");
    // An existing replacement is offered as the current text, unless breplace is missing or
    // "false"; then the caption itself is offered.
    std::wstring current = rep && std::wstring_view(rep) != L"false" ? e.get_attribute(L"replacename", L"") : caption;
    els.push_back(e);
    pairs.push_back({caption, current});
  }
  // The dialog gets the list by address and its result is not read: what counts is the content of
  // pairs afterwards.
  RunWindowModalByName("CBillFieldMapWindow", hwnd(), &pairs, nullptr);
  for (size_t i = 0; i < els.size(); ++i) {
    // A new caption equal to the original means no replacement, so both attributes are removed
    // instead of storing the same text twice.
    if (pairs[i].newCaption != pairs[i].caption) {
      els[i].set_attribute(L"breplace", L"true");
      els[i].set_attribute(L"replacename", pairs[i].newCaption);
    } else {
      els[i].remove_attribute(L"breplace");
      els[i].remove_attribute(L"replacename");
    }
  }
}

void CBillDesignerWindow::OnFontFamily() {
  if (!panel_) return;
  const std::wstring font = GetCtrlText(this, "#sel_font_type");
  // An empty choice removes the style, and OnSaveTemplate then writes no font.
  panel_.set_style_attribute(L"font-family", font.empty() ? nullptr : font.c_str());
}

void CBillDesignerWindow::OnBarcodeSize() {
  element el = TextTarget();
  if (!el || !el.has_attribute(L"barcode")) return;
  std::wstring size = GetCtrlText(this, "#barcode_size");
  if (size.empty()) size = L"1.0";
  const decimal current(el.get_attribute(L"scale", L"1"));
  // Compared as numbers, so "1.0" and "1" are the same size and the image is not set again.
  if (decimal::Compare(decimal(size), current) == 0) return;
  el.set_attribute(L"scale", size);
  const std::wstring image = L"url(barcode:scale=" + size + L";value=" +
                             BillBarcodeSample(el.get_attribute(L"field", L"")) + L")";
  // The element is redrawn with a sample value for its field in the new scale; the scale attribute
  // set above is the value kept with the element.
  el.set_style_attribute(L"foreground-image", image.c_str());
  Refocus(el);
}

void CBillDesignerWindow::ToggleBillColumnMode() {
  SetMoveMode(!moveMode_);
  // the button names the mode the next click turns on
  if (element b = FindCtrl(this, "#btn_table_move")) b.set_text(moveMode_ ? L"设置宽度" : L"设置位置");
}

// Removes the widths from the columns and from their head and detail cells. The stored table_width
// is emptied too, or OnSaveTemplate could take the old share for the current one.
void CBillDesignerWindow::ResetDesignerColumnWidths() {
  element table = Table();
  if (!table) return;
  for (unsigned i = 0; i < table.children_count(); ++i) {
    const element col = table.child(i);
    col.set_attribute(L"table_width", L"");
    col.set_style_attribute(L"width", nullptr);
    if (col.children_count() == 0) continue;
    col.child(0).set_style_attribute(L"width", nullptr);
    col.child(col.children_count() - 1).set_style_attribute(L"width", nullptr);
  }
}

void CBillDesignerWindow::ResetDesignerTableWidths() {
  ResetDesignerColumnWidths();
  if (element table = Table()) {
    table.set_style_attribute(L"width", nullptr);
    table.set_style_attribute(L"left", nullptr);
  }
}

void CBillDesignerWindow::OnResetWidths() {
  if (Kind().resetTable)
    ResetDesignerTableWidths();
  else
    ResetDesignerColumnWidths();
}

void CBillDesignerWindow::OnWholeTableWidth() {
  element table = Table();
  if (!table) return;
  // The prompt starts with the whole percentage in the table's width style, or 0 when the style
  // has none.
  const std::wstring current = std::to_wstring(DesignerLeadingInt(table.get_style_attribute(L"width")));
  std::wstring answer;
  if (!PromptText(answer, L"请输入宽度(百分比,范围50-120):", hwnd(), L"设置宽度", current.c_str(), 0, L""))
    return;
  int w = DesignerLeadingInt(answer);
  // A value outside the range is not moved to the nearest limit but replaced by 100: 130, 20 and a
  // text without digits all give 100.
  if (w < 50 || w > 120) w = 100;
  json::value m = json::value::make_map();
  m.set_item("width", std::to_wstring(w));
  std::wstring width, left;
  // Uses the same calculation as OnCreate, so the table looks as it will after loading. Without a
  // result the table goes back to the page's own width and position.
  if (BillTableCentring(m, &width, &left)) {
    table.set_style_attribute(L"width", width.c_str());
    table.set_style_attribute(L"left", left.c_str());
  } else {
    table.set_style_attribute(L"width", nullptr);
    table.set_style_attribute(L"left", nullptr);
  }
}

// ---- the kinds ----

const WindowClassRegistration& CGoodsProcessPrintDesignWindow::Registration() {
  static const WindowClassRegistration r{"GoodsProcessPrintDesignWindow", "CGoodsProcessPrintDesignWindow",
                                         L"goods_mgr/goods_process/goods_process_print_design.html",
                                         L"货品加工单模板设计", 1000, 700, 0x928C0000, 0x928C0000, 0};
  return r;
}

const BillDesignerKind& CGoodsProcessPrintDesignWindow::Kind() const {
  // Values are given by position, so they must follow the member order of BillDesignerKind;
  // inserting a member there shifts them. The template and the summary switch go to g_cfg_sys, and
  // the preview switch goes to the local config table.
  static const BillDesignerKind k{
      "select CfgValue from g_cfg_sys where CfgKey='goods_ProcessPrint_Template'",
      "INSERT INTO g_cfg_sys(CfgKey,CfgValue) VALUES('goods_ProcessPrint_Template', :CfgValue) ON DUPLICATE KEY "
      "UPDATE CfgValue=VALUES(CfgValue)",
      "select value from config where key='goods_bProcessPrintPreview'",
      "insert or replace into config(key, value) values('goods_bProcessPrintPreview', ?)",
      "goods_ProcessPrint_bshowcollect",
      "REPLACE INTO g_cfg_sys(CfgKey, CfgValue)VALUES('goods_ProcessPrint_bshowcollect', :Value)",
      140, false, false, true};
  return k;
}

const WindowClassRegistration& CReturnBillDesignWindow::Registration() {
  static const WindowClassRegistration r{"ReturnBillDesignWindow", "CReturnBillDesignWindow",
                                         L"setting/design_setting/returnbill_design.html", L"退货单设计", 1000,
                                         700, 0x928C0000, 0x928C0000, 0};
  return r;
}

const BillDesignerKind& CReturnBillDesignWindow::Kind() const {
  // Filled by position like the goods process kind and with the same settings; the two differ in
  // the keys they store under.
  static const BillDesignerKind k{
      "select CfgValue from g_cfg_sys where CfgKey='purchase_ReturnBillTemplate'",
      "INSERT INTO g_cfg_sys(CfgKey,CfgValue) VALUES('purchase_ReturnBillTemplate', :CfgValue) ON DUPLICATE KEY "
      "UPDATE CfgValue=VALUES(CfgValue)",
      "select value from config where key='purchase_bPrintReturnBillPreview'",
      "insert or replace into config(key, value) values('purchase_bPrintReturnBillPreview', ?)",
      "purchase_ReturnBill_bshowcollect",
      "REPLACE INTO g_cfg_sys(CfgKey, CfgValue)VALUES('purchase_ReturnBill_bshowcollect', :Value)",
      140, false, false, true};
  return k;
}

const WindowClassRegistration& CPurchaseAOrderTemplateWindow::Registration() {
  static const WindowClassRegistration r{"PurchaseAOrderTemplateWindow", "CPurchaseAOrderTemplateWindow",
                                         L"purchase/purchase_print/purchase_aorder_print_template.html",
                                         L"采购到货单模板设计", 1000, 700, 0x928C0000, 0x928C0000, 0};
  return r;
}

const BillDesignerKind& CPurchaseAOrderTemplateWindow::Kind() const {
  // The two null statements switch the preview option off: OnCreate and OnSaveTemplate skip it
  // when its SQL is missing.
  static const BillDesignerKind k{
      "SELECT CfgValue from g_cfg_sys WHERE CfgKey='print_purchase_aorder_data'",
      "REPLACE INTO g_cfg_sys(CfgKey, CfgValue)VALUES('print_purchase_aorder_data', :Value)",
      nullptr,
      nullptr,
      "print_purchase_aorder_bshowcollect",
      "REPLACE INTO g_cfg_sys(CfgKey, CfgValue)VALUES('print_purchase_aorder_bshowcollect', :Value)",
      297, true, true, false};
  return k;
}

bool CPurchaseAOrderTemplateWindow::HandleEvent(const element& he, unsigned group, void* prm) {
  using namespace htmlayout;
  using W = CPurchaseAOrderTemplateWindow;
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_set_filed_display", BUTTON_CLICK, &W::OnStockFieldDisplay),
      {},
  };
  // The map of this window is asked first, so the field display button runs OnStockFieldDisplay
  // here and the handler of the base window does not get the click.
  return DispatchEventMap(this, map, he, group, prm) || CBillDesignerWindow::HandleEvent(he, group, prm);
}

// The sorting list keeps empty rows open as the other kinds do, as its print draws them.
constexpr BillReadVariant kSortingReadVariant{false, false, false, BillEmptyRow::EmptyFields};

const WindowClassRegistration& CSendBillDesignWindow::Registration() {
  static const WindowClassRegistration r{"SendBillDesignWindow", "CSendBillDesignWindow",
                                         L"setting/design_setting/sendbill_design.html", L"发货单设计", 1000, 700,
                                         0x928C0000, 0x928C0000, 0};
  return r;
}

const BillDesignerKind& CSendBillDesignWindow::Kind() const {
  // Named members make the chosen features visible, and an omitted member keeps its default. The
  // two template statements serve the unnamed template; for a template opened by id, the overrides
  // below use their own SQL.
  static const BillDesignerKind k{
      .loadSql = "select CfgValue from g_cfg_sys where CfgKey='trade_SendBillTemplate'",
      .saveSql = kSaveSendBillTemplateSql,
      .previewLoadSql = nullptr,
      .previewSaveSql = nullptr,
      .summaryKey = nullptr,
      .summarySaveSql = nullptr,
      .pageHeight = 140,
      .showLoadError = true,
      .captions = true,
      .topPackagePicture = true,
      .paperKind = 2,
      .header = true,
      .canvas = BillDesignerCanvas::SendBill,
      .read = &kSendBillReadVariant,
      .tableWidths = true,
      .moveModeAtOpen = true,
      .columnGaps = true,
      .tableWidth = true,
      .resetTable = true,
      .landscapeCtrl = "#chk_printstyle",
      .noPageBreak = true,
      .fontFamily = true,
      .wrapCols = true,
      .maxRowsOption = kBillMaxRows,
      .useTableWidth = true,
      .captionsSkipPackage = true,
  };
  return k;
}

void CSendBillDesignWindow::OnCreate(void* param) {
  if (const auto* m = static_cast<const json::value*>(param); m && m->is_map()) {
    // Has to happen before the base OnCreate, which already calls LoadTemplateText and so needs to
    // know whether a template id was given.
    named_ = true;
    templateId_ = BillTemplateInt(*m, "template_id");
  }
  CBillDesignerWindow::OnCreate(param);
}

void CSendBillDesignWindow::LoadTemplateText(soci::session& s, std::wstring& text) {
  // Opened without a map parameter, the window edits the one template kept under the kind's key in
  // g_cfg_sys.
  if (!named_) return CBillDesignerWindow::LoadTemplateText(s, text);
  soci::indicator ind = soci::i_null;
  std::string utf8;
  int id = templateId_;
  RunSql(s, "SELECT BillData from g_cfg_sendbilltemplate WHERE TemplateID=:TemplateID"), soci::use(id),
      soci::into(utf8, ind);
  if (ind == soci::i_ok) text = qv::Utf8ToWide(utf8);
}

void CSendBillDesignWindow::StoreTemplateText(soci::session& s, std::string& text) {
  if (!named_) return CBillDesignerWindow::StoreTemplateText(s, text);
  int id = templateId_;
  // The values are bound in the order of the placeholders: first the text, then the id.
  RunSql(s, "UPDATE g_cfg_sendbilltemplate SET BillData=:BillData WHERE TemplateID=:TemplateID"), soci::use(text),
      soci::use(id);
}

const WindowClassRegistration& CSendBillSingleCollectDesignWindow::Registration() {
  static const WindowClassRegistration r{"SendBillSingleCollectDesignWindow", "CSendBillSingleCollectDesignWindow",
                                         L"setting/design_setting/sendbill_singlecollect_design.html", L"分拣单设计",
                                         1000, 700, 0x928C0000, 0x928C0000, 0};
  return r;
}

const BillDesignerKind& CSendBillSingleCollectDesignWindow::Kind() const {
  // The sorting list has no header and no captions but uses its own read variant. With resetTable
  // off, the width reset touches the columns and leaves the table's own width alone.
  static const BillDesignerKind k{
      .loadSql = "select CfgValue from g_cfg_sys where CfgKey='trade_SendBillSingleCollectTemplate'",
      .saveSql = "INSERT INTO g_cfg_sys(CfgKey,CfgValue) VALUES('trade_SendBillSingleCollectTemplate', :CfgValue) "
                 "ON DUPLICATE KEY UPDATE CfgValue=VALUES(CfgValue)",
      .previewLoadSql = nullptr,
      .previewSaveSql = nullptr,
      .summaryKey = "trade_sendbill_collect_single_bshowcollect",
      .summarySaveSql =
          "REPLACE INTO g_cfg_sys(CfgKey, CfgValue)VALUES('trade_sendbill_collect_single_bshowcollect', :Value)",
      .pageHeight = 140,
      .showLoadError = false,
      .captions = false,
      .topPackagePicture = false,
      .paperKind = 5,
      .header = false,
      .canvas = BillDesignerCanvas::Collect,
      .read = &kSortingReadVariant,
      .tableWidths = true,
      .moveModeAtOpen = true,
      .columnGaps = true,
      .tableWidth = false,
      .resetTable = false,
      .landscapeCtrl = "#chk_singlecollect_printstyle",
      .noPageBreak = false,
      .fontFamily = false,
      .wrapCols = false,
      .maxRowsOption = kBillMaxRows,
      .useTableWidth = true,
      .unshowGoods = true,
  };
  return k;
}

const WindowClassRegistration& CSendBillCollectDesignWindow::Registration() {
  static const WindowClassRegistration r{"SendBillCollectDesignWindow", "CSendBillCollectDesignWindow",
                                         L"setting/design_setting/sendbill_collect_design.html", L"汇总单设计", 1000,
                                         700, 0x928C0000, 0x928C0000, 0};
  return r;
}

const BillDesignerKind& CSendBillCollectDesignWindow::Kind() const {
  // With no read variant and captions off, OnSaveTemplate falls back to kSendBillReadVariant.
  // Since tableWidths is on, move mode still starts after a stored template has been loaded.
  static const BillDesignerKind k{
      .loadSql = "select CfgValue from g_cfg_sys where CfgKey='trade_SendBillCollectTemplate'",
      .saveSql = "INSERT INTO g_cfg_sys(CfgKey,CfgValue) VALUES('trade_SendBillCollectTemplate', :CfgValue) ON "
                 "DUPLICATE KEY UPDATE CfgValue=VALUES(CfgValue)",
      .previewLoadSql = nullptr,
      .previewSaveSql = nullptr,
      .summaryKey = "trade_sendbill_collect_bshowcollect",
      .summarySaveSql = "REPLACE INTO g_cfg_sys(CfgKey, CfgValue)VALUES('trade_sendbill_collect_bshowcollect', :Value)",
      .pageHeight = 140,
      .showLoadError = false,
      .captions = false,
      .topPackagePicture = false,
      .paperKind = 0,
      .header = false,
      .canvas = BillDesignerCanvas::Collect,
      .read = nullptr,
      .tableWidths = true,
      .moveModeAtOpen = false,
      .columnGaps = true,
      .tableWidth = false,
      .resetTable = false,
      .landscapeCtrl = "#chk_collect_printstyle",
      .noPageBreak = false,
      .fontFamily = false,
      .wrapCols = false,
      .maxRowsOption = nullptr,
      .useTableWidth = true,
  };
  return k;
}

const WindowClassRegistration& CSalesBillDesignWindow::Registration() {
  static const WindowClassRegistration r{"SalesBillDesignWindow", "CSalesBillDesignWindow",
                                         L"setting/design_setting/salesbill_design.html", L"小票设计", 1000, 700,
                                         0x928C0000, 0x928C0000, 0};
  return r;
}

const BillDesignerKind& CSalesBillDesignWindow::Kind() const {
  // Here fixedColumns brings in the two pairs of column index and width, and tableBorderFromBstyle
  // makes the save take the table's border from the bstyle attribute. The preview switch is kept
  // locally, and there is no summary switch.
  static const BillDesignerKind k{
      .loadSql = "select CfgValue from g_cfg_sys where CfgKey='trade_SalesBillTemplate'",
      .saveSql = "INSERT INTO g_cfg_sys(CfgKey,CfgValue) VALUES('trade_SalesBillTemplate', :CfgValue) ON DUPLICATE "
                 "KEY UPDATE CfgValue=VALUES(CfgValue)",
      .previewLoadSql = "select value from config where key='trade_bSalesBillPreview'",
      .previewSaveSql = "insert or replace into config(key, value) values('trade_bSalesBillPreview', ?)",
      .summaryKey = nullptr,
      .summarySaveSql = nullptr,
      .pageHeight = 140,
      .showLoadError = false,
      .captions = true,
      .topPackagePicture = false,
      .paperKind = 0,
      .header = true,
      .canvas = BillDesignerCanvas::Family,
      .read = &kSendBillReadVariant,
      .fixedColumns = true,
      .tableBorderFromBstyle = true,
  };
  return k;
}

const WindowClassRegistration& CGoodsFitDetailDesignWindow::Registration() {
  static const WindowClassRegistration r{"GoodsFitDetailDesignWindow", "CGoodsFitDetailDesignWindow",
                                         L"setting/design_setting/goods_fit_detail_Design.html", L"组合装详单设计",
                                         1000, 700, 0x928C0000, 0x928C0000, 0};
  return r;
}

const BillDesignerKind& CGoodsFitDetailDesignWindow::Kind() const {
  // Shares the send bill canvas but has no header, which moves the footer to child 2. With
  // columnGaps off, visible columns are stored one after another, so the places of hidden columns
  // are not kept. Its row limit has its own option key.
  static const BillDesignerKind k{
      .loadSql = "select CfgValue from g_cfg_sys where CfgKey='Goods_Fit_DetailTemplate'",
      .saveSql = "INSERT INTO g_cfg_sys(CfgKey,CfgValue) VALUES('Goods_Fit_DetailTemplate', :CfgValue) ON DUPLICATE "
                 "KEY UPDATE CfgValue=VALUES(CfgValue)",
      .previewLoadSql = nullptr,
      .previewSaveSql = nullptr,
      .summaryKey = nullptr,
      .summarySaveSql = nullptr,
      .pageHeight = 140,
      .showLoadError = true,
      .captions = true,
      .topPackagePicture = true,
      .paperKind = 0,
      .header = false,
      .canvas = BillDesignerCanvas::SendBill,
      .read = &kDesignerScaleReadVariant,
      .tableWidths = true,
      .moveModeAtOpen = false,
      .columnGaps = false,
      .tableWidth = true,
      .resetTable = true,
      .landscapeCtrl = "#chk_printstyle",
      .noPageBreak = true,
      .fontFamily = true,
      .wrapCols = true,
      .maxRowsOption = kBillMaxRowsFit,
      .useTableWidth = true,
  };
  return k;
}

QV_REGISTER_WINDOW(CGoodsProcessPrintDesignWindow);
QV_REGISTER_WINDOW(CSendBillDesignWindow);
QV_REGISTER_WINDOW(CSendBillSingleCollectDesignWindow);
QV_REGISTER_WINDOW(CSendBillCollectDesignWindow);
QV_REGISTER_WINDOW(CSalesBillDesignWindow);
QV_REGISTER_WINDOW(CGoodsFitDetailDesignWindow);
QV_REGISTER_WINDOW(CReturnBillDesignWindow);
QV_REGISTER_WINDOW(CPurchaseAOrderTemplateWindow);

/*
 * Lets the user pick goods and hands their ids back to the opener. OnCreate reads the parameter
 * map and keeps a pointer to the opener's vector, so that vector must outlive the modal run. The
 * class, brand and search handlers each choose a named query and load it into the goods list
 * through Bind, mostly with a variant for showFit_. In single mode a double click on a goods row
 * writes the id and closes at once. In multi mode it copies the row into the chosen list, and the
 * vector is written only in OnSave.
 */
#include "goods/goods_select/goods_select_window.h"

#include <cstring>
#include <string>

#include "app/elements/element_helpers.h"
#include "app/registry/window_registry.h"
#include "db/decimal.h"
#include "db/sql/sql_filter.h"
#include "widgets/db_list/page_bind.h"
#include "widgets/pickers/picker_common.h"
#include "platform/base/textfuncs.h"
#include "platform/htmlayout/events.h"

using htmlayout::dom::element;
using namespace goods_pick;

namespace {
// Gives null when the key is absent. The map stores untyped pointers, so the entry must really
// point to a zero-terminated char string; nothing here can check that.
const char* Text(const GoodsPickParams& m, const char* key) {
  auto it = m.find(key);
  return it == m.end() ? nullptr : static_cast<const char*>(it->second);
}
}  // namespace

const WindowClassRegistration& CGoodsSelectWindow::Registration() {
  static const WindowClassRegistration r{"GoodsSelectWindow", "CGoodsSelectWindow",
                                         L"goods_mgr/goods_select/goods_select.html", L"选择货品", 1000, 600,
                                         0x928C0000, 0x928C0000, 0};
  return r;
}

CGoodsSelectWindow::~CGoodsSelectWindow() = default;

void CGoodsSelectWindow::OnCreate(void* param) {
  goodsList_ = FindCtrl(this, "#goods_list");
  specList_ = FindCtrl(this, "#spec_list");
  chosenList_ = FindCtrl(this, "#goods_select_list");
  const auto* m = static_cast<const GoodsPickParams*>(param);
  // With a null m the iterator is a default one that may not be compared. The test below is safe
  // from that because !m comes first and ends the condition.
  auto data = m ? m->find("data") : GoodsPickParams::const_iterator();
  if (!m || data == m->end() || !data->second) {
    Say(hwnd(), L"无效的参数传递!");
    // The close is posted, not sent, so it is handled after OnCreate has returned. On this path
    // result_ stays null and the mode flags keep their defaults.
    win::PostMessageW(hwnd(), win::WM_CLOSE, 2, 0);
    return;
  }
  // The map holds const pointers, while this vector is written to later, hence the const_cast.
  // Ownership stays with the opener.
  result_ = static_cast<std::vector<int>*>(const_cast<void*>(data->second));
  const char* type = Text(*m, "type");
  const char* fit = Text(*m, "bshowfit");
  // Only the exact text "single" turns on single mode; a missing or different type means multi. In
  // the same way only "1" turns on showFit_.
  single_ = type && std::strcmp(type, "single") == 0;
  showFit_ = fit && std::strcmp(fit, "1") == 0;
  SetCtrlAttr(this, "body", L"show_mode", single_ ? L"single" : L"multi");
  if (showFit_ && root()) {
    for (const element& e : root().select_all(L"[bShowFit='1']")) e.set_style_attribute(L"display", L"list-item");
  }
}

bool CGoodsSelectWindow::HandleEvent(const element& he, unsigned group, void* prm) {
  using namespace htmlayout;
  using W = CGoodsSelectWindow;
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#goods_list", TABLE_ROW_DBL_CLICK, &W::OnGoodsDoubleClick),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#goods_select_list", TABLE_ROW_DBL_CLICK, &W::OnChosenDoubleClick),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#goods_list", TABLE_ROW_CLICK, &W::OnGoodsClick),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#goods_class", SELECT_SELECTION_CHANGED, &W::OnClassChanged),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#goods_brand", SELECT_SELECTION_CHANGED, &W::OnBrandChanged),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_search", BUTTON_CLICK, &W::OnSearch),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_search_cancel", BUTTON_CLICK, &W::OnSearchCancel),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_clear", BUTTON_CLICK, &W::OnClear),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_delete", BUTTON_CLICK, &W::OnDelete),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_save", BUTTON_CLICK, &W::OnSave),
      {},
  };
  return DispatchEventMap(this, map, he, group, prm) || CBaseWindow::HandleEvent(he, group, prm);
}

// Loads the goods list only. The spec list is filled by its own call in OnGoodsClick.
void CGoodsSelectWindow::Bind(const char* key, const json::value& value) {
  if (!goodsList_) return;
  PageBind(goodsList_, key, value);
}

// Turns the chosen tree option into a query. 0, or no option, lists everything, -1 takes the
// "none" key and -2 the fit-only key; these three need no filter text. Any other value filters on
// column, which goes into the SQL as it stands and so must be a literal from the code. Each key
// has a twin that is used when showFit_ is set.
void CGoodsSelectWindow::FilterByTree(const element& option, const char* column, const char* noneKey,
                                      const char* noneFitKey, const char* byKey, const char* byFitKey) {
  const int v = option ? option.get_attribute_int(L"value", 0) : 0;
  if (v == 0) return Bind(showFit_ ? "goods_select__goodslist_all_havefit" : "goods_select__goodslist_all");
  if (v == -1) return Bind(showFit_ ? noneFitKey : noneKey);
  if (v == -2) return Bind("goods_select__goodslist_all_fit");
  // Ids come from the options' values as integers: no typed text reaches the statement.
  const std::vector<int> ids = TreeIds(option);
  std::string text;
  if (ids.size() == 1) {
    text = std::string(" AND ") + column + "=" + std::to_string(v);
  } else {
    // With value 5 and ids {5, 7, 9} the text becomes " AND (ClassID=5 OR ClassID=7 OR ClassID=9
    // )". The brackets are needed because AND binds tighter than OR: without them, rows of class 7
    // would get past the conditions before it. The loop starts at 1 because v has taken the place
    // of ids[0].
    text = std::string(" AND (") + column + "=" + std::to_string(v);
    for (std::size_t i = 1; i < ids.size(); ++i) text += std::string(" OR ") + column + "=" + std::to_string(ids[i]);
    text += " )";
  }
  db::SqlFilter f;
  f.Add(text);
  Bind(showFit_ ? byFitKey : byKey, f.ToValue());
}

bool CGoodsSelectWindow::OnClassChanged(const element&, void* prm) {
  // The element inside the event parameters is used as the option, not the one passed as the first
  // argument.
  FilterByTree(static_cast<htmlayout::BEHAVIOR_EVENT_PARAMS*>(prm)->he, "ClassID",
               "goods_select__goodslist_noclass", "goods_select__goodslist_noclassfit",
               "goods_select__goodslist_byclass", "goods_select__goodslist_byclassfit");
  return true;
}

bool CGoodsSelectWindow::OnBrandChanged(const element&, void* prm) {
  FilterByTree(static_cast<htmlayout::BEHAVIOR_EVENT_PARAMS*>(prm)->he, "BrandID",
               "goods_select__goodslist_nobrand", "goods_select__goodslist_nobrandfit",
               "goods_select__goodslist_bybrand", "goods_select__goodslist_bybrandfit");
  return true;
}

// Blank text, or a cause other than 1 or 2, leaves the list as it is. The pattern travels as a
// bound value, apart from the statement.
void CGoodsSelectWindow::OnSearch() {
  const std::wstring text = Trim(GetCtrlText(this, "#search_item", L""));
  if (text.empty()) return;
  const json::value pattern(TypedLikePattern(text));
  switch (GetCtrlInt(this, "#search_cause", 0)) {
    case 1:
      return Bind(showFit_ ? "goods_select__goodslist_bynamefit" : "goods_select__goodslist_byname", pattern);
    case 2:
      return Bind(showFit_ ? "goods_select__goodslist_bynofit" : "goods_select__goodslist_byno", pattern);
    default:
      return;
  }
}

void CGoodsSelectWindow::OnSearchCancel() { Bind("goods_select__goodslist_all"); }

bool CGoodsSelectWindow::OnGoodsClick(const element&, void* prm) {
  const element row = static_cast<htmlayout::BEHAVIOR_EVENT_PARAMS*>(prm)->he;
  if (!row || row.tag() != L"tr") return false;
  // Goods without several specs get an emptied spec list; otherwise the specs of the row clicked
  // before would stay on show.
  if (row.get_attribute_int(L"data-bMultiSpec", 0) != 0)
    specList_.xcall("page_bind", {json::value("goods_select__goodsspec_by_goodsid"), json::value(RowId(row))});
  else
    ClearListElement(specList_, true);
  return false;
}

bool CGoodsSelectWindow::OnGoodsDoubleClick(const element&, void* prm) {
  const element row = static_cast<htmlayout::BEHAVIOR_EVENT_PARAMS*>(prm)->he;
  if (!row || row.tag() != L"tr") {
    Say(hwnd(), L"请选择要选择的货品");
    return true;
  }
  const int id = RowId(row);
  if (single_) {
    result_->push_back(id);
    CloseWithResult(this, 1);
    return true;
  }
  // Goods already chosen are passed over without a message, so the chosen list holds an id once.
  if (HasRow(chosenList_, id)) return true;
  element added = AppendTemplateRow(chosenList_);
  if (!added) return true;
  // The id is set on the copied row itself, because OnSave collects the ids from the rows and no
  // separate list of them is kept.
  added.set_attribute(L"rec_id", std::to_wstring(id));
  SetElemText(added, "td[field=GoodsNO]", GetElemText(row, "td[field=GoodsNO]", L""));
  SetElemText(added, "td[field=GoodsName]", GetElemText(row, "td[field=GoodsName]", L""));
  SetElemText(added, "td[field=bMultiSpec]", row.get_attribute_int(L"data-bMultiSpec", 0) ? L"是" : L"否");
  SetElemText(added, "td[field=PriceDetail]",
              decimal(GetElemText(row, "td[field=PriceDetail]", L"0.0")).ToWString(4));
  // The new row needs a layout before it has a position to scroll to, so the update comes first.
  chosenList_.update();
  added.scroll_to_view();
  return true;
}

bool CGoodsSelectWindow::OnChosenDoubleClick(const element&, void*) {
  // Works on the checked rows, exactly as the delete button does, and not on the row named by the
  // event.
  RemoveCheckedRows(hwnd(), chosenList_);
  return true;
}

void CGoodsSelectWindow::OnClear() { ClearListElement(chosenList_, true); }

void CGoodsSelectWindow::OnDelete() { RemoveCheckedRows(hwnd(), chosenList_); }

// An empty list also ends with 1: the caller's list is only ever appended to.
void CGoodsSelectWindow::OnSave() {
  // Ids are added in the order of the rows. They are not compared with what the opener's vector
  // held before, so an id present there can appear twice.
  for (const element& row : DataRows(chosenList_)) result_->push_back(RowId(row));
  CloseWithResult(this, 1);
}

QV_REGISTER_WINDOW(CGoodsSelectWindow);

/*
 * Turns table rows, cloned from page templates by source button, into a customer condition.
 * OnCreate branches on the opener's type: the last search kept locally, a stored group's rows, or
 * two starting rows for a new group. Rebuild puts saved values back through SetKeyText and
 * ReadRows collects them through KeyText, so the two must agree on the form of each field. OnSave
 * reads the rows, lets CrmUtils build the condition, stores it by type and closes with 1. param_
 * belongs to the opener, and loadedData_ guards a group against another user's save.
 */
#include "crm/crm_advanced_search/crm_advanced_search_window.h"

#include <soci/soci.h>

#include <exception>
#include <string>

#include "app/common/dialogs.h"
#include "app/common/prompt.h"
#include "app/elements/element_helpers.h"
#include "app/registry/window_registry.h"
#include "app/elements/class_tree.h"
#include "db/localconfig/local_config.h"
#include "db/sql/row_cells.h"
#include "db/sql/statement_helpers.h"
#include "db/sql/thread_session.h"
#include "platform/base/textconv.h"
#include "platform/base/textfuncs.h"
#include "platform/htmlayout/events.h"
#include "services/crm_utils/customer_condition.h"
#include "services/goods_utils/pickers.h"
#include "widgets/checklists/check_lists.h"

using htmlayout::dom::element;

namespace {

constexpr wchar_t kSearchNetworkError[] = L"网络错误，请重试";
constexpr wchar_t kClassInfoFailed[] = L"获得分组信息失败,请重新打开该界面!";
// OnCreate spells the same key out in its select, so a new key has to be changed in both places or
// the last search is not found again.
constexpr char kLastSearchKey[] = "CrmLastAdvancedSearch";

// Answers the first column of the first row, and an empty text when there is no row, so a caller
// cannot tell a missing row from an empty cell.
std::wstring FirstText(const char* sql, const db::SqlValues& values) {
  std::wstring text;
  ForEachServerRow(
      sql, [&](const soci::row& r) { return text = qv::Utf8ToWide(db::CellText(r, 0)), false; }, values);
  return text;
}

long long FirstInt(const char* sql, const db::SqlValues& values) {
  long long n = 0;
  ForEachServerRow(
      sql, [&](const soci::row& r) { return n = db::CellInt(r, 0), false; }, values);
  return n;
}

element RowOf(const element& e) {
  return e.find_nearest_parent(L"tr");
}

// Expects a text of the form YYYY-MM-DD HH:MM:SS: the date takes 10 characters and the blank 1, so
// index 11 starts at the hours.
void d_time(const element& t) {
  t.set_value_text(GetNowText().substr(11));
}

// Province and city are kept by their captions, which is what the statement compares;
// the shop check list by its ticked ids joined by ",".
std::wstring KeyText(const element& e) {
  if (e.test(L".dd_checks")) {
    // Ticked ids 3, 7 and 12 give "3,7,12"; none ticked gives an empty text.
    std::wstring ids;
    const json::value ticked = htmlayout::dd_checks_behavior::GetValue(e);
    for (int i = 0; i < ticked.length(); ++i)
      ids += (ids.empty() ? L"" : L",") + ticked.get_item(i).to_string();
    return ids;
  }
  if (e.test(L"[bycaption]")) {
    if (element o = e.find_first(L"option:checked")) return Trim(o.text());
    return L"";
  }
  return ElementValueText(e, L"");
}

// The reverse of KeyText, with the same order of tests: a field saved as ids or as a caption has
// to be put back in that form.
void SetKeyText(element& e, const std::wstring& text) {
  if (e.test(L".dd_checks")) {
    htmlayout::dd_checks_behavior::SetValue(e, json::value(text));
    return;
  }
  if (e.test(L"[bycaption]")) {
    if (!SelectDropdownOptionByText(e, text)) {
      // A city of a province not loaded yet: keep the caption as an option of its own.
      element o = element::create(*e.document(), L"option", text);
      e.append(o);
      SelectDropdownOptionByText(e, text);
    }
    return;
  }
  e.set_value_text(text);
}

}  // namespace

const WindowClassRegistration& CCrmAdvancedSearchWindow::Registration() {
  static const WindowClassRegistration r{"CrmAdvancedSearchWindow",
                                         "CCrmAdvancedSearchWindow",
                                         L"crm/crm_advanced_search.html",
                                         L"自定义搜索",
                                         620,
                                         650,
                                         0x90CF0000,
                                         0x90CF0000,
                                         0};
  return r;
}

int CCrmAdvancedSearchWindow::Type() const {
  return param_ ? ValueToInt(param_->get_item("type"), 0) : 0;
}
int CCrmAdvancedSearchWindow::ClassId() const {
  return param_ ? ValueToInt(param_->get_item("ClassID"), 0) : 0;
}

void CCrmAdvancedSearchWindow::OnCreate(void* param) {
  param_ = static_cast<json::value*>(param);
  if (!param_ || !param_->is_map()) {
    param_ = nullptr;
    ShowMessage(true, L"界面交互失败,请重新打开该界面!", hwnd());
    SetCtrlState(this, "#btn_save", htmlayout::STATE_DISABLED, 0);
    return;
  }
  try {
    switch (Type()) {
      case 1: {
        std::wstring data;
        ForEachRow("select value from config where key='CrmLastAdvancedSearch';", LocalConfigSession(),
                   [&](const soci::row& r) { return data = qv::Utf8ToWide(db::CellText(r, 0)), false; });
        // The starting rows stand in only when no earlier search was kept; otherwise they would be
        // added on top of the rebuilt ones.
        if (data.empty()) {
          AddCondition(L"btn_add_last_tradetime");
          AddCondition(L"btn_add_regtime");
        }
        Rebuild(data);
        break;
      }
      case 2: {
        SetTitle(L"修改分组");
        SetCtrlCaption(this, "#btn_save", L"保存");
        const std::wstring data =
            ClassId() > 0 ? FirstText("select data from g_cfg_customerclass where ClassID=:p1;", {ClassId()})
                          : L"";
        // Kept exactly as read, untrimmed, because OnSave compares it with the column to notice a
        // change made since.
        loadedData_ = data;
        if (ClassId() <= 0) {
          ShowMessage(true, kClassInfoFailed, hwnd());
          SetCtrlState(this, "#btn_save", htmlayout::STATE_DISABLED, 0);
          break;
        }
        RemoveCtrlAttr(this, "#btn_modify_classname", L"style");
        bool ok = true;
        // A blank text is a group without saved rows, not a damaged one, so the reader is not
        // asked to judge it.
        if (!Trim(data).empty()) CrmUtils::ReadAdvancedSearchData(data, &ok);
        if (!ok) {
          // Rows nobody can read would be overwritten by an empty condition on save.
          ShowMessage(true, kClassInfoFailed, hwnd());
          SetCtrlState(this, "#btn_save", htmlayout::STATE_DISABLED, 0);
          break;
        }
        Rebuild(data);
        break;
      }
      case 3:
        SetTitle(L"新建分组");
        SetCtrlCaption(this, "#btn_save", L"保存");
        AddCondition(L"btn_add_last_tradetime");
        AddCondition(L"btn_add_regtime");
        break;
      default:
        break;
    }
  } catch (const std::exception&) {
    ShowMessage(true, kSearchNetworkError, hwnd());
  }
}

bool CCrmAdvancedSearchWindow::HandleEvent(const element& he, unsigned group, void* prm) {
  using namespace htmlayout;
  using W = CCrmAdvancedSearchWindow;
  // One entry serves the source buttons together: OnSource tells them apart by id, so a further
  // kind needs a button and template rows with that id, not another entry here.
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#source_list > button", BUTTON_CLICK, &W::OnSource),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "button[action='del']", BUTTON_CLICK, &W::OnDelete),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_save", BUTTON_CLICK, &W::OnSave),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_clear", BUTTON_CLICK, &W::OnClear),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_modify_classname", BUTTON_CLICK, &W::OnRename),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, ".goods_btn", BUTTON_CLICK, &W::OnGoods),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "[province_list]", SELECT_SELECTION_CHANGED, &W::OnProvince),
      {},
  };
  return DispatchEventMap(this, map, he, group, prm) || CBaseWindow::HandleEvent(he, group, prm);
}

// Clones the template rows of one kind to the end of the list and answers the clones in page
// order. A kind may have several template rows, so the result can hold more than one; an unknown
// kind or a missing table answers none.
std::vector<element> CCrmAdvancedSearchWindow::AddCondition(const std::wstring& sourceBtn) {
  std::vector<element> added;
  element list = FindCtrl(this, "#search_list");
  element templates = FindCtrl(this, "#temp_search_list");
  if (!list || !templates) return added;
  for (const element& tr : templates.select_all(L"tr[source_btn='" + sourceBtn + L"']")) {
    element row = tr.clone();
    list.append(row);
    // New date ranges start at the present, as the builder always has.
    for (const element& d : row.select_all(L"widget[type='date']")) d.set_value_text(GetTodayText());
    for (const element& t : row.select_all(L"widget[type='time']")) d_time(t);
    BindChoices(row);
    added.push_back(row);
  }
  if (!added.empty()) list.update();
  return added;
}

// A row's drop-downs are filled when the row is added, after their fixed options: the
// templates they are cloned from stay unbound.
void CCrmAdvancedSearchWindow::BindChoices(const element& row) {
  try {
    for (const element& dd : row.select_all(L"[choices]")) {
      const std::wstring key = dd.get_attribute(L"choices", L"");
      if (IsClassTreeKey(key))
        FillNestedOptions(dd, qv::WideToUtf8(key).c_str());
      else
        dd.xcall("bind_select", {json::value(key)});
    }
  } catch (const std::exception&) {
    ShowMessage(true, kSearchNetworkError, hwnd());
  }
}

bool CCrmAdvancedSearchWindow::OnSource(const element& button) {
  AddCondition(button.get_attribute(L"id", L""));
  return true;
}

// Removes the clicked row together with the rows before it that belong to the same condition. The
// "row" attribute of the clicked row says how many rows the condition takes, 1 when it is missing.
bool CCrmAdvancedSearchWindow::OnDelete(const element& button) {
  element row = RowOf(button);
  element list = FindCtrl(this, "#search_list");
  if (!row || !list) return true;
  const int span = row.get_attribute_int(L"row", 1);
  std::vector<element> remove{row};
  if (span > 1) {
    const std::vector<element> same =
        list.select_all(L"tr[source_btn='" + row.get_attribute(L"source_btn", L"") + L"']");
    // Rows of one kind follow each other in whole sets, so counting back finds the partners. With
    // four rows of a kind, a span of 2 and the click in index 3, indices 3 and 2 go, while 0 and 1
    // stay as the other condition.
    for (size_t i = 0; i < same.size(); ++i) {
      if (same[i] != row) continue;
      for (int k = 1; k < span && i >= static_cast<size_t>(k); ++k) remove.push_back(same[i - k]);
      break;
    }
  }
  for (element& e : remove) e.detach();
  list.update();
  return true;
}

void CCrmAdvancedSearchWindow::OnClear() {
  ClearListElement(FindCtrl(this, "#search_list"), true);
}

// Checks the dates and edits first and collects only when the whole list passes, so a refused list
// adds nothing to rows.
bool CCrmAdvancedSearchWindow::ReadRows(std::vector<json::value>& rows) {
  element list = FindCtrl(this, "#search_list");
  if (!list) return false;
  for (const element& d : list.select_all(L"widget[type='date']")) {
    if (ElementValueText(d, L"").empty()) {
      ShowMessage(true, CrmUtils::kInvalidDateText, hwnd());
      d.set_focus();
      return false;
    }
  }
  // Every edit needs a text; the shop row's hidden edit stays empty.
  for (const element& e : list.select_all(L"input[type='text']")) {
    const element row = e.find_nearest_parent(L"tr[source_btn]");
    if (row && row.get_attribute(L"source_btn", L"") == L"btn_add_shop_list") continue;
    if (Trim(ElementValueText(e, L"")).empty()) {
      ShowMessage(true, CrmUtils::kEmptyInputText, hwnd());
      e.set_focus();
      return false;
    }
  }
  const std::vector<element> trs = list.select_all(L"tr[source_btn]");
  for (size_t i = 0; i < trs.size(); ++i) {
    const std::wstring kind = trs[i].get_attribute(L"source_btn", L"");
    json::value row = json::value::make_map();
    row.set_item("source_btn", json::value(kind));
    // A two-row kind takes the next tr into the same map, and i then skips it. With kinds A, B, B,
    // where B takes two rows, the result is two maps: row 0 alone, rows 1 and 2 together. The
    // bound check lets a lone last row stand by itself.
    const size_t span = CrmUtils::IsTwoRowKind(kind) && i + 1 < trs.size() ? 2 : 1;
    for (size_t k = 0; k < span; ++k) {
      for (const element& e : trs[i + k].select_all(L"[key]")) {
        const std::wstring key = e.get_attribute(L"key", L"");
        row.set_item(key, json::value(KeyText(e)));
        // The edit shows the goods name, while the id that identifies the goods sits in the
        // attribute put there by OnGoods or Rebuild.
        if (e.has_attribute(L"GoodsID"))
          row.set_item("goodsid", json::value(e.get_attribute_int(L"GoodsID", 0)));
      }
    }
    rows.push_back(row);
    i += span - 1;
  }
  return true;
}

// Adds the rows of each saved map and fills them by key. A key the saved map lacks is left alone,
// so the field keeps what AddCondition gave it, such as today's date.
void CCrmAdvancedSearchWindow::Rebuild(const std::wstring& data) {
  for (const json::value& saved : CrmUtils::ReadAdvancedSearchData(data)) {
    const std::vector<element> added = AddCondition(saved.get_item("source_btn").get(L""));
    for (const element& tr : added) {
      for (element e : tr.select_all(L"[key]")) {
        const json::value v = saved.get_item(e.get_attribute(L"key", L""));
        if (v.is_undefined()) continue;
        SetKeyText(e, v.is_string() ? v.get_chars() : v.to_string());
        // Puts the id back beside the name, or the next save would lose which goods were meant.
        if (e.get_attribute(L"key", L"") == L"value" && saved.get_item("goodsid").is_int())
          e.set_attribute(L"GoodsID", std::to_wstring(saved.get_item("goodsid").get(0)));
      }
    }
  }
}

// Nothing is stored before the rows are read and the condition is built, so an empty field or a
// build error leaves the window open and the stored data unchanged.
void CCrmAdvancedSearchWindow::OnSave() {
  if (!param_) return;
  element list = FindCtrl(this, "#search_list");
  if (!list || !list.find_first(L"tr")) return ShowMessage(true, L"条件为空!", hwnd());
  std::vector<json::value> rows;
  if (!ReadRows(rows)) return;
  CrmUtils::ConditionBuild built = CrmUtils::BuildCustomerCondition(rows);
  if (!built.error.empty()) return ShowMessage(true, built.error, hwnd());
  const std::wstring data = CrmUtils::WriteAdvancedSearchData(rows);
  try {
    switch (Type()) {
      case 1:
        // The opener gets the filter value itself; the local copy serves to refill the window next
        // time. Delete and then insert leaves one row for the key.
        param_->set_item("sql", built.filter.ToValue());
        ExecuteWithValues(LocalConfigSession(),
                          std::string("delete from config where key='") + kLastSearchKey + "';");
        ExecuteWithValues(
            LocalConfigSession(),
            std::string("insert into config (key, value) values ('") + kLastSearchKey + "', ?);",
            {db::SqlValue(data)});
        break;
      // Two steps decide the outcome. A changed row means saved. With 0 changed, the second
      // statement looks for the data just built: a count of 1 means the group already holds these
      // conditions and the window closes, 0 means the group was changed or removed meanwhile and
      // the save is refused.
      case 2:
        // Only over the conditions this window read: another user's save meanwhile is kept.
        if (ExecuteCountingRows(
                *CreateDbConnection(),
                "update g_cfg_customerclass set statement=:p1, data=:p2 where ClassID=:p3 AND "
                "IFNULL(data, '')=:p4;",
                {db::SqlValue(built.statement), db::SqlValue(data), ClassId(), db::SqlValue(loadedData_)}) ==
                0 &&
            // No row changed: the same conditions saved again, or another user's change.
            FirstInt("select count(*) from g_cfg_customerclass where ClassID=:p1 AND IFNULL(data, '')=:p2;",
                     {ClassId(), db::SqlValue(data)}) == 0)
          return ShowMessage(true, L"客户分组已经被系统或者其它人员修改，请重新打开后再修改！", hwnd());
        break;
      case 3: {
        std::wstring name;
        if (!PromptText(name, L"客户分组名：", hwnd(), L"客户分组名", L"", kPromptLine, nullptr)) return;
        name = Trim(name);
        if (name.empty()) return ShowMessage(true, L"分组名不能为空!", hwnd());
        if (FirstInt("select count(*) from g_cfg_customerclass where TreeFlag=0 and ClassName=:p1;", {name}) >
            0)
          return ShowMessage(true, L"该分组名已存在!", hwnd());
        ExecuteSql(
            "insert into g_cfg_customerclass (TreeFlag, ClassName, statement, data) values (0, :p1, :p2, "
            ":p3);",
            {db::SqlValue(name), db::SqlValue(built.statement), db::SqlValue(data)});
        break;
      }
      default:
        break;
    }
  } catch (const std::exception&) {
    return ShowMessage(true, kSearchNetworkError, hwnd());
  }
  CloseWithResult(this, 1);
}

// Works on the stored name at once, apart from the condition rows: a rename stands even when the
// window is cancelled afterwards.
void CCrmAdvancedSearchWindow::OnRename() {
  if (ClassId() < 1) return ShowMessage(true, L"无效的客户分组!", hwnd());
  try {
    const std::wstring current =
        FirstText("select ClassName from g_cfg_customerclass where ClassID=:p1;", {ClassId()});
    std::wstring name = current;
    if (!PromptText(name, L"客户分组名：", hwnd(), L"客户分组名", current.c_str(), kPromptLine, nullptr))
      return;
    name = Trim(name);
    if (name.empty()) return ShowMessage(true, L"分组名不能为空!", hwnd());
    // An unchanged name ends here, because the duplicate check below would count the group's own
    // row.
    if (name == current) return;
    if (FirstInt("select count(*) from g_cfg_customerclass where TreeFlag=0 and ClassName=:p1;", {name}) > 0)
      return ShowMessage(true, L"分组名已存在!", hwnd());
    // Renamed only from the name offered: another user's rename meanwhile is not overwritten.
    if (ExecuteCountingRows(
            *CreateDbConnection(),
            "update g_cfg_customerclass set ClassName=:p1 where ClassID=:p2 AND ClassName=:p3",
            {db::SqlValue(name), ClassId(), db::SqlValue(current)}) == 0)
      ShowMessage(true, L"客户分组已经被系统或者其它人员修改，请重新打开后再修改！", hwnd());
  } catch (const std::exception&) {
    ShowMessage(true, kSearchNetworkError, hwnd());
  }
}

bool CCrmAdvancedSearchWindow::OnProvince(const element& dropdown) {
  element row = RowOf(dropdown);
  element city = row ? row.find_first(L"[city_list]") : element();
  if (!city) return true;
  int provinceId = -1;
  for (const element& o : dropdown.select_all(L"option:checked"))
    provinceId = o.get_attribute_int(L"value", -1);
  city.xcall("bind_select", {json::value("common__get_city_by_provinceid"), json::value(provinceId)});
  return true;
}

// The one button both picks and clears: at bclear 0 it opens the picker, and a successful pick
// sets bclear to 1 with a new caption; at 1 the click empties the edit and drops its GoodsID.
bool CCrmAdvancedSearchWindow::OnGoods(const element& button) {
  element row = RowOf(button);
  element edit = row ? row.find_first(L"input[key='value']") : element();
  if (!edit) return true;
  if (button.get_attribute_int(L"bclear", 0) == 1) {
    edit.set_value_text(L"");
    edit.remove_attribute(L"GoodsID");
    button.set_text(L"...");
    button.set_attribute(L"bclear", L"0");
    button.set_attribute(L"goodsid", L"0");
    return true;
  }
  std::vector<int> ids;
  if (!GoodsUtils::SelectGoods(false, hwnd(), &ids) || ids.empty()) return true;
  if (ids.front() < 1) return ShowMessage(true, L"无效的货品!", hwnd()), true;
  try {
    // Only the first picked id counts. Its name is fetched before anything on the row changes, so
    // a failed look-up leaves the old goods in place.
    const std::wstring name = FirstText("customer_archives__get_goodsname_bygoodsid", {ids.front()});
    button.set_attribute(L"goodsid", std::to_wstring(ids.front()));
    edit.set_value_text(name);
    edit.set_attribute(L"GoodsID", std::to_wstring(ids.front()));
    button.set_text(L"清除商品");
    button.set_attribute(L"bclear", L"1");
  } catch (const std::exception&) {
    ShowMessage(true, kSearchNetworkError, hwnd());
  }
  return true;
}
QV_REGISTER_WINDOW(CCrmAdvancedSearchWindow);

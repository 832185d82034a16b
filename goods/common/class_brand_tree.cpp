#include "goods/common/class_brand_tree.h"

#include <soci/soci.h>

#include "app/common/dialogs.h"
#include "app/elements/element_helpers.h"
#include "app/registry/window_registry.h"
#include "db/catalog/sql_catalog.h"
#include "db/soci/db_error.h"
#include "db/sql/guarded_run.h"
#include "db/sql/row_cells.h"
#include "db/sql/statement_helpers.h"
#include "db/sql/thread_session.h"
#include "db/sql/transaction_guard.h"
#include "widgets/pickers/picker_common.h"
#include "platform/base/textconv.h"
#include "platform/base/textfuncs.h"
#include "platform/htmlayout/events.h"

using htmlayout::dom::element;

namespace goods_common {

const TreeKind kClassTree{
    "ClassID", "ClassName", "g_goods_goodsclass", "GoodsClassNewWindow", "#wigt_class", "#txt_class",
    "#btn_new_class", "#btn_new_subclass", "#btn_chg_class", "#btn_del_class", "#edt_classname", "#edt_classpos",
    "goods_mgr__get_goodsclass_by_id", "goods_mgr__update_goodsclass", "goods_mgr__delete_goodsclass",
    "select ClassID from g_goods_goodsclass where ClassName=:ClassName ",
    "select GoodsID from g_goods_goodslist where ClassID=:ClassID LIMIT 1",
    "UPDATE g_goods_goodslist SET ClassID=:NewClassID WHERE ClassID=:FatherID",
    "UPDATE g_goods_goodslist SET  ClassID=0  where ClassID=:ClassID ",
    "select ClassID from g_goods_goodsclass where ClassName=:ClassName  and FatherID=:nFatherID ",
    " SELECT TreeIndex FROM g_goods_goodsclass WHERE ClassID = :FatherID ",
    " INSERT INTO g_goods_goodsclass SET ClassName=:ClassName, FatherID=:FatherID,OrderPos=:OrderPos ",
    L"请输入要搜索的分类", L"不存在此分类", L"请选择要修改的货品分类！", L"请选择要新建子类的货品分类！",
    L"新建子类后，原来属于此分类下的货品将自动属于新建的子类,是否继续？", L"请选择要删除的货品分类",
    L"该分类包含子分类，不能删除！",
    L"存在此分类的货品，如果删除此分类，原属于该分类的货品将成为未知分类，确定删除？", L"你确定删除此分类？",
    L"请输入货品分类名字", L"该层存在同名的货品分类，请重新输入!", L"新建子分类", L"子分类名称"};

const TreeKind kBrandTree{
    "BrandID", "Brand", "g_goods_goodsbrand", "GoodsBrandNewWindow", "#wigt_brand", "#txt_brand",
    "#btn_new_brand", "#btn_new_subbrand", "#btn_chg_brand", "#btn_del_brand", "#edt_brandname", "#edt_brandpos",
    "goods_mgr__get_goodsbrand_by_id", "goods_mgr__update_goodsbrand", "goods_mgr__delete_goodsbrand",
    "select BrandID from g_goods_goodsbrand where Brand=:BrandName ",
    "select GoodsID from g_goods_goodslist where BrandID=:BrandID LIMIT 1",
    "UPDATE g_goods_goodslist SET BrandID=:NewBrandID WHERE BrandID=:FatherID",
    "UPDATE g_goods_goodslist SET  BrandID=0  where BrandID=:BrandID ",
    "select BrandID from g_goods_goodsbrand where Brand=:BrandName and FatherID=:nFatherID",
    " SELECT TreeIndex FROM g_goods_goodsbrand WHERE BrandID = :FatherID ",
    " INSERT INTO g_goods_goodsbrand SET Brand=:Brand, FatherID=:FatherID,OrderPos=:OrderPos ",
    L"请输入要搜索的品牌", L"不存在此品牌", L"请选择要修改的货品品牌！", L"请选择要新建子品牌的货品品牌！",
    L"新建子品牌后，原来属于此品牌下的货品将自动属于新建的子品牌,是否继续？", L"请选择要删除的货品品牌",
    L"该包品牌含子分类，不能删除！",
    L"存在此品牌的货品，如果删除此品牌，原属于该品牌的货品将成为未知品牌，确定删除？", L"你确定删除此品牌？",
    L"请输入货品品牌名字", L"存在同名的货品品牌，请重新输入!", L"新建子品牌", L"子品牌名称"};

namespace {

constexpr wchar_t kNetworkError[] = L"网络错误，请重试";

// The first cell of the statement's first row; none without a row.
bool FirstCell(const std::string& sql, const db::SqlValues& values, std::string* out = nullptr) {
  bool found = false;
  ForEachServerRow(sql, [&](const soci::row& r) {
    found = true;
    if (out) *out = db::CellText(r, 0);
    return false;
  }, values);
  return found;
}

int MapInt(const json::value* map, const char* name) {
  if (!map || !map->is_map()) return 0;
  const json::value v = map->get_item(name);
  if (v.is_int()) return v.get(0);
  if (v.is_string()) return static_cast<int>(std::wcstol(v.get_chars().c_str(), nullptr, 10));
  return 0;
}

// A node's own text, without the texts of the nodes nested in it (they follow it).
std::wstring OwnText(const element& option) {
  if (const wchar_t* t = option.get_attribute(L"text")) return t;
  std::wstring text = option.text();
  std::size_t nested = 0;
  for (unsigned i = 0; i < option.children_count(); ++i)
    if (option.child(i).tag() == L"option") nested += option.child(i).text().size();
  return Trim(text.substr(0, text.size() >= nested ? text.size() - nested : 0));
}

}  // namespace

// --- The tree window --------------------------------------------------------------------

void CClassBrandTreeWindow::Say(const std::wstring& text) { goods_pick::Say(hwnd(), text); }
bool CClassBrandTreeWindow::Ask(const std::wstring& text) { return goods_pick::Ask(hwnd(), text); }

void CClassBrandTreeWindow::OnCreate(void* param) {
  tree_ = FindCtrl(this, kind_.tree);
  picked_ = static_cast<int*>(param);
  if (!picked_) return;
  ShowOption(*picked_, false);
  if (element body = FindCtrl(this, "body")) body.set_attribute(L"show_mode", L"dlg");
}

bool CClassBrandTreeWindow::HandleEvent(const element& he, unsigned group, void* prm) {
  using namespace htmlayout;
  using W = CClassBrandTreeWindow;
  // Built per kind: the selectors differ.
  const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, kind_.newButton, BUTTON_CLICK, &W::OnNew),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, kind_.subButton, BUTTON_CLICK, &W::OnNewSub),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, kind_.modifyButton, BUTTON_CLICK, &W::OnModify),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, kind_.deleteButton, BUTTON_CLICK, &W::OnDelete),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_search", BUTTON_CLICK, &W::OnSearch),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_save", BUTTON_CLICK, &W::OnPick),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, kind_.tree, SELECT_SELECTION_CHANGED, &W::OnPathLabel),
      QV_EVENT(HANDLE_MOUSE, kind_.tree, MOUSE_DCLICK, &W::OnDoubleClick),
      {},
  };
  return DispatchEventMap(this, map, he, group, prm) || CBaseWindow::HandleEvent(he, group, prm);
}

void CClassBrandTreeWindow::RefreshTree(bool indexToo) {
  if (indexToo) {
    try {
      ExecuteWithValues(*CreateDbConnection(), kRefreshIndexSql);
    } catch (const std::exception& e) {
      Say(db::ErrorMessageW(e));
    }
  }
  if (tree_) tree_.xcall("refresh", {});
}

void CClassBrandTreeWindow::ShowOption(int id, bool allAncestors) {
  element option = goods_pick::OptionOf(tree_, id);
  if (!option) return;
  SetCtrlInt(this, kind_.tree, id);
  option.set_state(htmlayout::STATE_CURRENT, 0);
  for (element p = option.parent(); p && p.tag() == L"option"; p = p.parent()) {
    p.set_state(htmlayout::STATE_EXPANDED, htmlayout::STATE_COLLAPSED);
    if (!allAncestors) break;
  }
  option.scroll_to_view(true, true);
}

element CClassBrandTreeWindow::CheckedOption() {
  const int id = GetCtrlInt(this, kind_.tree, 0);
  return id > 0 ? goods_pick::OptionOf(tree_, id) : element();
}

bool CClassBrandTreeWindow::OnPathLabel(const element&, void*) {
  std::wstring path;
  for (element e = goods_pick::OptionOf(tree_, GetCtrlInt(this, kind_.tree, 0)); e && e.tag() == L"option";
       e = e.parent())
    path = path.empty() ? OwnText(e) : OwnText(e) + L" >> " + path;
  if (element label = FindCtrl(this, kind_.pathLabel)) label.set_text(path);
  return false;
}

bool CClassBrandTreeWindow::OnPick(const element&) {
  if (picked_) *picked_ = GetCtrlInt(this, kind_.tree, 0);
  CloseWithResult(this, 1);
  return true;
}

bool CClassBrandTreeWindow::OnDoubleClick(const element&, void*) {
  if (!picked_) return false;
  return OnPick(element());
}

bool CClassBrandTreeWindow::OnSearch(const element&) {
  const std::wstring name = Trim(GetCtrlText(this, "#search_item", L""));
  if (name.empty()) return Say(kind_.searchEmpty), true;
  std::string id;
  try {
    // The name as typed is the value: escaping it as well would keep a quote from ever matching.
    if (!FirstCell(kind_.searchSql, {name}, &id)) return Say(kind_.searchNone), true;
  } catch (const std::exception&) {
    return Say(kNetworkError), true;
  }
  ShowOption(std::atoi(id.c_str()), std::string(kind_.idColumn) == "ClassID");
  return true;
}

bool CClassBrandTreeWindow::OnNew(const element&) {
  json::value map = json::value::make_map();
  map.set_item(kind_.idColumn, json::value(0));
  map.set_item("FatherID", json::value(0));
  if (RunWindowModalByName(kind_.editWindow, hwnd(), &map, nullptr) == 1) RefreshTree(true);
  return true;
}

bool CClassBrandTreeWindow::OnModify(const element&) {
  const element option = CheckedOption();
  if (!option) return Say(kind_.modifyNone), true;
  const element parent = option.parent();
  json::value map = json::value::make_map();
  map.set_item(kind_.idColumn, json::value(option.get_attribute_int(L"value", 0)));
  map.set_item("FatherID", json::value(parent && parent.tag() == L"option" ? parent.get_attribute_int(L"value", 0) : 0));
  if (RunWindowModalByName(kind_.editWindow, hwnd(), &map, nullptr) == 1) RefreshTree(true);
  return true;
}

bool CClassBrandTreeWindow::OnNewSub(const element&) {
  const element option = CheckedOption();
  if (!option) return Say(kind_.subNone), true;
  const int father = option.get_attribute_int(L"value", 0);
  try {
    if (FirstCell(kind_.usedSql, {father}) && !Ask(kind_.subQuestion)) return true;
  } catch (const std::exception&) {
    return Say(kNetworkError), true;
  }
  json::value map = json::value::make_map();
  map.set_item(kind_.idColumn, json::value(0));
  map.set_item("FatherID", json::value(father));
  if (RunWindowModalByName(kind_.editWindow, hwnd(), &map, nullptr) != 1) return true;
  const int newId = MapInt(&map, kind_.idColumn);
  const db::GuardedResult r = db::GuardedChange(
      "tree goods move",
      [&] {
        soci::session& s = *CreateDbConnection();
        CTransactionGuard guard(&s);
        ExecuteWithValues(s, kind_.moveGoodsSql, {newId, father});
        guard.Commit();
      },
      [&] { return !FirstCell(kind_.usedSql, {father}); });
  TellSaveOutcome(r, L"", L"网络中断，货品未移到新的子类，已重新连接，请重试", kNetworkError,
                  [this](const std::wstring& t) { Say(t); });
  RefreshTree(true);
  return true;
}

bool CClassBrandTreeWindow::OnDelete(const element&) {
  const int id = GetCtrlInt(this, kind_.tree, 0);
  if (id == 0) return Say(kind_.deleteNone), true;
  const element option = goods_pick::OptionOf(tree_, id);
  if (option && option.find_first(L"option")) return Say(kind_.deleteHasChildren), true;
  bool used = false;
  const db::GuardedResult read = db::GuardedRead("tree node use", [&] { used = FirstCell(kind_.usedSql, {id}); });
  if (read.outcome != db::GuardedOutcome::kDone) {
    if (!read.reconnectFailed) Say(kNetworkError);
    return true;
  }
  if (!Ask(used ? kind_.deleteUsed : kind_.deleteSure)) return true;
  const db::GuardedResult r = db::GuardedChange(
      "tree node delete",
      [&] {
        soci::session& s = *CreateDbConnection();
        CTransactionGuard guard(&s);
        ExecuteWithValues(s, kind_.clearGoodsSql, {id});
        ExecuteWithValues(s, ResolveSql(kind_.deleteKey), {id});
        guard.Commit();
      },
      [&] {
        return !FirstCell(std::string("SELECT 1 FROM ") + kind_.table + " WHERE " + kind_.idColumn + "=:ID", {id});
      });
  const SaveTold told = TellSaveOutcome(r, L"", L"网络中断，未删除，已重新连接，请重试", kNetworkError,
                                        [this](const std::wstring& t) { Say(t); });
  if (told == SaveTold::kSaved || told == SaveTold::kUnknown) RefreshTree(false);
  return true;
}

// --- The edit dialog ----------------------------------------------------------------------

void CClassBrandNewWindow::OnCreate(void* param) {
  map_ = static_cast<json::value*>(param);
  id_ = MapInt(map_, kind_.idColumn);
  fatherId_ = MapInt(map_, "FatherID");
  if (fatherId_ > 0) {
    SetTitle(kind_.subTitle);
    if (element label = FindCtrl(this, "#div_name")) label.set_text(kind_.subLabel);
  }
  if (id_ < 1) return;
  try {
    if (element body = FindCtrl(this, "body")) body.xcall("bind", {json::value(kind_.getById), json::value(id_)});
  } catch (const std::exception& e) {
    goods_pick::Say(hwnd(), db::ErrorMessageW(e));
  }
  loadedName_ = GetCtrlText(this, kind_.nameEdit, L"");
  if (element body = FindCtrl(this, "body")) body.remove_attribute(L"changed");
}

bool CClassBrandNewWindow::HandleEvent(const element& he, unsigned group, void* prm) {
  using namespace htmlayout;
  using W = CClassBrandNewWindow;
  const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_save", BUTTON_CLICK, &W::OnSave),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, ".btn_cancel", BUTTON_CLICK, &W::OnCancel),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, kind_.nameEdit, EDIT_VALUE_CHANGED, &W::OnEdited),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, kind_.posEdit, EDIT_VALUE_CHANGED, &W::OnEdited),
      {},
  };
  return DispatchEventMap(this, map, he, group, prm) || CBaseWindow::HandleEvent(he, group, prm);
}

bool CClassBrandNewWindow::OnEdited(const element&, void*) {
  if (element body = FindCtrl(this, "body")) body.set_attribute(L"changed", L"");
  return false;
}

bool CClassBrandNewWindow::OnCancel(const element&) {
  CloseWithResult(this, 2);
  return true;
}

bool CClassBrandNewWindow::OnSave(const element&) {
  const std::wstring name = Trim(GetCtrlText(this, kind_.nameEdit, L""));
  const int pos = GetCtrlInt(this, kind_.posEdit, 0);
  if (name.empty()) return goods_pick::Say(hwnd(), kind_.nameEmpty), true;
  const element body = FindCtrl(this, "body");
  if (id_ >= 1 && body && !body.has_attribute(L"changed")) {
    CloseWithResult(this, 2);
    return true;
  }
  bool duplicate = false;
  const db::GuardedResult read = db::GuardedRead(
      "tree node name", [&] { duplicate = (id_ < 1 || name != loadedName_) && FirstCell(kind_.duplicateSql, {name, fatherId_}); });
  if (read.outcome != db::GuardedOutcome::kDone) {
    if (!read.reconnectFailed) goods_pick::Say(hwnd(), kNetworkError);
    return true;
  }
  if (duplicate) return goods_pick::Say(hwnd(), kind_.duplicate), true;
  int newId = 0;
  const db::GuardedResult r = db::GuardedChange(
      id_ < 1 ? "tree node add" : "tree node edit",
      [&] {
        soci::session& s = *CreateDbConnection();
        if (id_ >= 1) {
          ExecuteWithValues(s, ResolveSql(kind_.update), {name, pos, id_});
          return;
        }
        std::string path;
        if (!FirstCell(kind_.fatherPathSql, {fatherId_}, &path) || path.empty()) path = "0>";
        // The node and its path are written together: a node without its path would
        // be lost to every sub-tree condition.
        CTransactionGuard guard(&s);
        ExecuteWithValues(s, kind_.insertSql, {name, fatherId_, pos});
        std::string id;
        ForEachRow("SELECT LAST_INSERT_ID();", s, [&](const soci::row& row) { return id = db::CellText(row, 0), false; });
        newId = std::atoi(id.c_str());
        ExecuteWithValues(s,
                          std::string("UPDATE ") + kind_.table + " SET TreeIndex=CONCAT(CONCAT(:Path, :NewID), '>') WHERE " +
                              kind_.idColumn + "=:ID",
                          {qv::Utf8ToWide(path), newId, newId});
        guard.Commit();
      },
      [&] {
        // The node as this save leaves it: a new one under its father by name (none was there).
        const std::string where = std::string("SELECT ") + kind_.idColumn + " FROM " + kind_.table + " WHERE " +
                                  kind_.nameColumn + "=:Name AND OrderPos=:OrderPos AND ";
        if (id_ >= 1) return FirstCell(where + kind_.idColumn + "=:ID", {name, pos, id_});
        std::string found;
        if (!FirstCell(where + "FatherID=:FatherID", {name, pos, fatherId_}, &found)) return false;
        newId = std::atoi(found.c_str());
        return true;
      });
  // The server's own words for a refused change; the dialog and its inputs stay.
  const SaveTold told =
      TellSaveOutcome(r, L"", L"网络中断，未保存，已重新连接，请重新保存",
                      id_ >= 1 ? L"" : kNetworkError, [this](const std::wstring& t) { goods_pick::Say(hwnd(), t); });
  if (told == SaveTold::kNotSaved || told == SaveTold::kFailed) return true;
  if (map_ && map_->is_map()) map_->set_item(kind_.idColumn, json::value(id_ >= 1 ? id_ : newId));
  // Stored, or it may be: the tree reads it again.
  CloseWithResult(this, 1);
  return true;
}

}  // namespace goods_common

/*
 * Assigns warehouses with priorities to shops, and cities to warehouses, on two tabs. The first is
 * loaded at once and again when another shop is chosen; it keeps the stored rows as one text, by
 * which a save notices another user's change. The second builds a province and city tree from the
 * local database when first shown and then ticks the chosen warehouse's cities from the server.
 * The city ticks decide what is saved: RollUp derives the marks of provinces and root from them
 * after a load or a click.
 */
#include "settings/shop_warehouse/shop_warehouse_window.h"

#include <soci/soci.h>

#include <cwchar>
#include <exception>
#include <limits>
#include <map>

#include "app/common/dialogs.h"
#include "app/elements/element_helpers.h"
#include "db/localconfig/local_config.h"
#include "db/sql/row_cells.h"
#include "db/sql/statement_helpers.h"
#include "db/sql/thread_session.h"
#include "db/sql/transaction_guard.h"
#include "platform/base/textconv.h"
#include "platform/base/textfuncs.h"
#include "platform/htmlayout/events.h"
#include "services/basic_tools/bound_insert.h"

using htmlayout::dom::element;

namespace {

constexpr wchar_t kShopWarehouseDbError[] = L"数据库错误";
// Rows of the coverage per insert statement.
constexpr std::size_t kAreaBatch = 50;

// The sub-options of an option that shows its caption in a first `text` child.
std::vector<element> SubOptions(const element& option) {
  // Looks at direct children only, so the root gives the provinces and a province its cities. A
  // null option gives an empty list, which lets callers loop without a check of their own.
  std::vector<element> out;
  if (!option) return out;
  for (unsigned i = 0; i < option.children_count(); ++i) {
    const element c = option.child(i);
    if (c.test(L"option")) out.push_back(c);
  }
  return out;
}

// For an option with children, option.text() would run their names into the caption, so the text
// child is preferred. A city has no such child and gives its whole text.
std::wstring Caption(const element& option) {
  if (const element t = option.find_first(L":root > text")) return t.text();
  return option.text();
}

// Builds one node of the area tree. With children, the mark and the label go into a text child, so
// that sub-options can be appended beside it, and the node starts collapsed; a leaf holds the two
// spans directly. The class "mark" is what the click handler of the tree is bound to.
element MakeOption(htmlayout::Document& doc, const std::wstring& name, int value, const wchar_t* level,
                   bool withChildren) {
  element o = element::create(doc, L"option");
  o.set_attribute(L"value", std::to_wstring(value));
  o.set_attribute(L"level", level);
  element holder = o;
  if (withChildren) {
    holder = element::create(doc, L"text");
    o.append(holder);
  }
  holder.append(element::create(doc, L"span"));
  // The span was appended as a temporary, so it is fetched back as the last child to receive its
  // class.
  holder.child(holder.children_count() - 1).set_attribute(L"class", L"mark");
  element label = element::create(doc, L"span", name);
  holder.append(label);
  if (withChildren) o.set_state(htmlayout::STATE_COLLAPSED, htmlayout::STATE_EXPANDED);
  return o;
}

// The states, and an attribute the page draws the check mark by (as on every screen).
void SetTick(const element& option, unsigned state) {
  // The second argument clears whichever of the two states is not being set: CHECKED clears
  // INCOMPLETE, and 0 clears both. An option thus never carries both at once. The null below
  // removes the attribute.
  option.set_state(state, (htmlayout::STATE_CHECKED | htmlayout::STATE_INCOMPLETE) & ~state);
  option.set_attribute(L"mark", state == htmlayout::STATE_CHECKED      ? L"full"
                                : state == htmlayout::STATE_INCOMPLETE ? L"part"
                                                                       : nullptr);
}

void SetMark(const element& option, bool on) {
  SetTick(option, on ? htmlayout::STATE_CHECKED : 0);
}

// Colours the candidates holding the text red and moves the green mark to the match
// after `current` (the first after the last, or the first when there is none).
void FindNext(const std::vector<element>& candidates, const std::wstring& text, element& current) {
  std::vector<element> matches;
  for (const element& c : candidates) {
    // The colour of an earlier search is wiped while looping, so a text without any match still
    // clears the old marks; `current` then stays as it was.
    c.set_style_attribute(L"color", nullptr);
    if (c.text().find(text) == std::wstring::npos) continue;
    c.set_style_attribute(L"color", L"red");
    matches.push_back(c);
  }
  if (matches.empty()) return;
  std::size_t next = 0;
  // With three matches and `current` the last, next becomes (2 + 1) % 3 = 0 and the search starts
  // again at the top. If `current` is not among the matches, next keeps its 0.
  for (std::size_t i = 0; i < matches.size(); ++i)
    if (current && matches[i] == current) next = (i + 1) % matches.size();
  current = matches[next];
  current.set_style_attribute(L"color", L"green");
  current.scroll_to_view(true, true);
}

}  // namespace

const WindowClassRegistration& CShopWarehouseWindow::Registration() {
  static const WindowClassRegistration r{"ShopWarehouseWindow",
                                         "CShopWarehouseWindow",
                                         L"setting/shop_warehouse.html",
                                         L"店铺仓库设置",
                                         800,
                                         600,
                                         0x928C0000,
                                         0x928C0000,
                                         0};
  return r;
}

void CShopWarehouseWindow::OnCreate(void*) {
  // The value is set along with the states because LoadShopWarehouses reads the chosen shop from
  // the list's value. Without any shop it finds 0 and returns.
  if (const element first = FindCtrl(this, "#shoplist option")) {
    first.set_state(htmlayout::STATE_CHECKED | htmlayout::STATE_CURRENT, 0);
    FindCtrl(this, "#shoplist").set_value(json::value(first.get_attribute_int(L"value", 0)));
  }
  LoadShopWarehouses();
}

bool CShopWarehouseWindow::HandleEvent(const element& he, unsigned group, void* prm) {
  using namespace htmlayout;
  using W = CShopWarehouseWindow;
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#shoplist", SELECT_SELECTION_CHANGED, &W::LoadShopWarehouses),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#ware_list", SELECT_SELECTION_CHANGED, &W::OnWarehouseChosen),
      QV_CLICK("#shop_warehouse tr[rec_id]", &W::OnRowClick),
      QV_CLICK("#area_tree .mark", &W::OnMark),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_save_warehouse", BUTTON_CLICK, &W::OnSaveWarehouses),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_save_area", BUTTON_CLICK, &W::OnSaveArea),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, ".tabs", ACTIVATE_CHILD, &W::OnTab),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_select_shop", BUTTON_CLICK, &W::OnFindShop),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_select_warehouse", BUTTON_CLICK, &W::OnFindWarehouse),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_search_cancel_shop", BUTTON_CLICK, &W::OnEndShopSearch),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_search_cancel_warehouse", BUTTON_CLICK, &W::OnEndWarehouseSearch),
      {},
  };
  return DispatchEventMap(this, map, he, group, prm) || CBaseWindow::HandleEvent(he, group, prm);
}

// Rebuilds the table for the chosen shop by cloning the page's template row, then keeps the stored
// state for the next save. It runs at opening and at each change of shop.
void CShopWarehouseWindow::LoadShopWarehouses() {
  const int shop = GetCtrlInt(this, "#shoplist", 0);
  if (shop <= 0) return;
  const element table = FindCtrl(this, "#shop_warehouse");
  const element templ = FindCtrl(this, "#warehouse_temp > tr");
  if (!table || !templ) return;
  ClearListElement(table, false);
  // The last match was one of the rows just cleared, so the search starts afresh in the new ones.
  warehouseMatch_ = element();
  try {
    ForEachServerRow("shop_warehouse_all",
                     [&](const soci::row& r) {
                       const element row = templ.clone();
                       table.append(row);
                       row.set_attribute(L"rec_id", std::to_wstring(db::CellInt(r, 0)));
                       if (const element name = row.find_first(L"[field=WarehouseName]"))
                         name.set_text(qv::Utf8ToWide(db::CellText(r, 1)));
                       // A priority above 0 means the shop may use this warehouse. The others are
                       // listed too, unticked and with an empty edit, so that they can be allowed
                       // here.
                       const long long priority = db::CellInt(r, 2);
                       const element edit = row.find_first(L"[field=Priority]");
                       if (priority > 0) {
                         // The save and the row click read this attribute, not the checked state,
                         // so the two are set together.
                         row.set_attribute(L"check", L"1");
                         row.set_state(htmlayout::STATE_CHECKED, 0);
                         if (edit) edit.set_value(json::value(std::to_wstring(priority)));
                       } else if (edit) {
                         edit.set_value(json::value(std::wstring()));
                       }
                       return true;
                     },
                     {shop});
  } catch (const std::exception&) {
    ShowMessage(true, kShopWarehouseDbError, hwnd());
  }
  table.update();
  // Ties the text read below to its shop: the save compares only while the same shop is selected.
  loadedShop_ = shop;
  // A stored text is either empty or ends in a semicolon, so the mark set on failure equals none
  // of them.
  try {
    loadedWarehouses_ = StoredWarehouses(shop, false);
  } catch (const std::exception&) {
    // Never read: the save refuses as changed rather than overwrite the shop's list.
    loadedWarehouses_ = L"\x01";
  }
}

// The shop's warehouses and priorities as stored, one text, so a save can tell another
// user's change of them.
std::wstring CShopWarehouseWindow::StoredWarehouses(int shop, bool lock) {
  // The fixed order makes equal contents give equal texts: warehouses 3 and 8 with priorities 1
  // and 2 give "3:1;8:2;", and a shop without rows gives an empty text. With `lock` the rows stay
  // locked until the transaction ends, so that form belongs inside one.
  std::wstring out;
  ForEachServerRow(
      std::string("SELECT WarehouseID, Priority FROM g_cfg_shop_warehouse WHERE ShopID=:ShopID ORDER BY "
                  "WarehouseID") +
          (lock ? " FOR UPDATE" : ""),
      [&](const soci::row& r) {
        out += qv::Utf8ToWide(db::CellText(r, 0)) + L":" + qv::Utf8ToWide(db::CellText(r, 1)) + L";";
        return true;
      },
      {shop});
  return out;
}

// Gives a ticked row without a priority the value 1, so that it can be saved as it stands. A
// number already entered is kept, and an unticked row is not touched.
bool CShopWarehouseWindow::OnRowClick(const element& row) {
  if (row.get_attribute_int(L"check", 0) == 0) return true;
  const element edit = row.find_first(L"[field=Priority]");
  if (edit && Trim(ElementValueText(edit, L"")).empty()) edit.set_value(json::value(1));
  return true;
}

void CShopWarehouseWindow::OnSaveWarehouses() {
  const int shop = GetCtrlInt(this, "#shoplist", 0);
  if (shop <= 0) return ShowMessage(true, L"请选择店铺", hwnd());
  if (!AskYesNo(L"雀洛管理系统", hwnd(), L"确定保存店铺的出货仓库？")) return;
  struct Change {
    int warehouse;
    int priority;  // 0: not allowed
  };
  std::vector<Change> changes;
  // Every row is checked before anything is written, so a refusal leaves the shop as it was.
  for (const element& row : FindCtrl(this, "#shop_warehouse").select_all(L"tr[rec_id]")) {
    const int warehouse = row.get_attribute_int(L"rec_id", 0);
    if (row.get_attribute_int(L"check", 0) == 0) {
      // An unticked row is recorded with 0, which becomes a delete below. Its edit is not read, so
      // a number left there does not matter.
      changes.push_back({warehouse, 0});
      continue;
    }
    const element edit = row.find_first(L"[field=Priority]");
    const std::wstring text = Trim(ElementValueText(edit, L""));
    if (text.empty()) {
      ShowMessage(false, L"请输入优先级", hwnd());
      if (edit) edit.set_focus();
      return;
    }
    // The digit test turns "-3", "+3" and "abc" into 0, which the range check refuses. A number
    // too long for long long comes back as the largest one and fails the upper bound, as
    // 2147483648 does where int has 32 bits.
    const long long priority = std::iswdigit(text[0]) ? std::wcstoll(text.c_str(), nullptr, 10) : 0;
    // Beyond the column's range the stored number would wrap to a negative priority.
    if (priority < 1 || priority > std::numeric_limits<int>::max()) {
      ShowMessage(false, L"优先级请设置为大于0的整数", hwnd());
      if (edit) edit.set_focus();
      return;
    }
    changes.push_back({warehouse, static_cast<int>(priority)});
  }
  try {
    CTransactionGuard guard(CreateDbConnection());
    // Compared inside the transaction and with the rows locked, so that nobody can change them
    // between this check and the writes below.
    if (loadedShop_ == shop && StoredWarehouses(shop, true) != loadedWarehouses_) {
      guard.Rollback();
      return ShowMessage(true, L"店铺仓库已经被系统或者其它人员修改，请重新打开后再修改！", hwnd());
    }
    for (const Change& c : changes) {
      // An existing pair keeps its CreateTime, since only Priority is named in the update part.
      // Deleting a pair that was never stored affects no row, so unticked warehouses need no check
      // first.
      if (c.priority > 0)
        ExecuteSql(
            "insert into g_cfg_shop_warehouse(ShopID,WarehouseID,Priority,CreateTime) "
            "VALUES(:ShopID,:WarehouseID,:Priority,NOW()) ON DUPLICATE KEY UPDATE Priority=VALUES(Priority)",
            {shop, c.warehouse, c.priority});
      else
        ExecuteSql("delete from g_cfg_shop_warehouse where ShopID=:ShopID and WarehouseID=:WarehouseID",
                   {shop, c.warehouse});
    }
    guard.Commit();
  } catch (const std::exception&) {
    return ShowMessage(true, kShopWarehouseDbError, hwnd());
  }
  try {
    // The next save compares with what this one stored.
    loadedWarehouses_ = StoredWarehouses(shop, false);
  } catch (const std::exception&) {
    // The save itself stands and is reported as done. Only the text to compare with is missing, so
    // a further save is refused until the shop is loaded again.
    loadedWarehouses_ = L"\x01";
  }
  ShowMessage(false, L"保存成功！", hwnd());
}

// Prepares the area tab when it is activated for the first time; other tabs are passed over.
// Returning false leaves the activation unhandled here, so the switch of tabs goes on.
bool CShopWarehouseWindow::OnTab(const element&, void* params) {
  auto* p = static_cast<htmlayout::BEHAVIOR_EVENT_PARAMS*>(params);
  const element tab = p ? p->he : element();
  if (!tab || !SameTextIgnoringCase(tab.get_attribute(L"panel", L""), L"warehouse_area")) return false;
  // BuildTree appends to what the root already holds, so it must not run again once the tree is
  // there.
  if (tab.get_attribute_int(L"loaded", 0) != 0) return false;
  try {
    BuildTree(FindCtrl(this, "#area_tree"));
  } catch (const std::exception&) {
    return false;
  }
  tab.set_attribute(L"loaded", L"1");
  if (const element first = FindCtrl(this, "#ware_list option")) {
    first.set_state(htmlayout::STATE_CHECKED | htmlayout::STATE_CURRENT, 0);
    FindCtrl(this, "#ware_list").set_value(json::value(first.get_attribute_int(L"value", 0)));
  }
  // Called only now, because loading the coverage ticks options that must already be in the tree.
  OnWarehouseChosen();
  return false;
}

void CShopWarehouseWindow::BuildTree(const element& tree) {
  const element root = tree ? tree.find_first(L"option") : element();
  if (!root) return;
  htmlayout::Document& doc = *tree.document();
  root.set_state(htmlayout::STATE_COLLAPSED, htmlayout::STATE_EXPANDED);
  // Provinces are added first and kept by id, so that each city finds its parent without a search
  // through the tree. A city whose province is not in the map is skipped.
  std::map<int, element> provinces;
  ForEachRow("select ProvinceID, ProvinceName from province", LocalConfigSession(), [&](const soci::row& r) {
    const int id = static_cast<int>(db::CellInt(r, 0));
    const element o = MakeOption(doc, qv::Utf8ToWide(db::CellText(r, 1)), id, L"1", true);
    root.append(o);
    provinces[id] = o;
    return true;
  });
  ForEachRow("select ProvinceID, CityID, CityName from City order by ProvinceID", LocalConfigSession(),
             [&](const soci::row& r) {
               auto it = provinces.find(static_cast<int>(db::CellInt(r, 0)));
               if (it == provinces.end()) return true;
               it->second.append(MakeOption(doc, qv::Utf8ToWide(db::CellText(r, 2)),
                                            static_cast<int>(db::CellInt(r, 1)), L"2", false));
               return true;
             });
  root.set_state(htmlayout::STATE_EXPANDED, htmlayout::STATE_COLLAPSED);
  tree.update();
}

void CShopWarehouseWindow::OnWarehouseChosen() {
  const int warehouse = GetCtrlInt(this, "#ware_list", 0);
  const element tree = FindCtrl(this, "#area_tree");
  if (warehouse <= 0 || !tree) return;
  try {
    LoadCoverage(tree, warehouse);
  } catch (const std::exception&) {
    ShowMessage(true, kShopWarehouseDbError, hwnd());
  }
  // Also runs after a failed load, because the old ticks have been cleared by then and the screen
  // has to show that.
  tree.update();
}

void CShopWarehouseWindow::LoadCoverage(const element& tree, int warehouse) {
  const element root = tree ? tree.find_first(L"option") : element();
  if (!root) return;
  // Every mark is cleared before the read, so no tick of the warehouse shown earlier survives. The
  // same pass fills the map, through which each stored row finds its city directly.
  SetMark(root, false);
  // (ProvinceID, CityID) -> the city's option.
  std::map<std::pair<int, int>, element> cities;
  for (const element& p : SubOptions(root)) {
    SetMark(p, false);
    for (const element& c : SubOptions(p)) {
      SetMark(c, false);
      cities[{p.get_attribute_int(L"value", 0), c.get_attribute_int(L"value", 0)}] = c;
    }
  }
  // The tree is rolled up also when the read fails half way.
  struct RollUpAtEnd {
    const element& tree;
    ~RollUpAtEnd() { RollUp(tree); }
  } rollUp{tree};
  ForEachServerRow(
      "warehouse_area_list",
      [&](const soci::row& r) {
        // Columns 1 and 2 hold the province and city ids. A pair the tree does not have is passed
        // over.
        auto it = cities.find({static_cast<int>(db::CellInt(r, 1)), static_cast<int>(db::CellInt(r, 2))});
        if (it != cities.end()) SetMark(it->second, true);
        return true;
      },
      {warehouse});
}

void CShopWarehouseWindow::RollUp(const element& tree) {
  const element root = tree ? tree.find_first(L"option") : element();
  if (!root) return;
  // Of five cities, 0 ticked leaves the province empty, 3 mark it as part and 5 as full. The root
  // is full when every province is, empty when none has a tick, and part otherwise. A province
  // without cities counts as unticked. allFull matters only once `any` is set.
  bool any = false, allFull = true;
  for (const element& p : SubOptions(root)) {
    std::size_t checked = 0;
    const std::vector<element> cities = SubOptions(p);
    for (const element& c : cities)
      if (c.get_state(htmlayout::STATE_CHECKED)) ++checked;
    if (checked == 0) {
      SetTick(p, 0);
      allFull = false;
      continue;
    }
    any = true;
    if (checked == cities.size()) {
      SetTick(p, htmlayout::STATE_CHECKED);
    } else {
      SetTick(p, htmlayout::STATE_INCOMPLETE);
      allFull = false;
    }
  }
  SetTick(root, !any      ? 0u
                : allFull ? unsigned(htmlayout::STATE_CHECKED)
                          : unsigned(htmlayout::STATE_INCOMPLETE));
}

bool CShopWarehouseWindow::OnMark(const element& mark) {
  const element option = mark.find_nearest_parent(L"option");
  const element tree = FindCtrl(this, "#area_tree");
  if (!option || !tree) return false;
  // A tick covers the option and everything under it; the provinces and the root follow.
  const bool on = !option.get_state(htmlayout::STATE_CHECKED);
  // A partly ticked option is not CHECKED, so a click on it ticks everything below and a second
  // click clears it. select_all reaches every depth: from the root it sets provinces and cities
  // alike. RollUp has to follow, as the options above the clicked one still show their old marks.
  SetMark(option, on);
  for (const element& o : option.select_all(L"option")) SetMark(o, on);
  RollUp(tree);
  tree.update();
  return true;
}

std::vector<CShopWarehouseWindow::AreaRow> CShopWarehouseWindow::TickedCities(const element& tree) {
  std::vector<AreaRow> out;
  const element root = tree ? tree.find_first(L"option") : element();
  for (const element& p : SubOptions(root)) {
    // Relies on RollUp having run since the last change: a province with neither state is skipped
    // without a look at its cities.
    if (!p.get_state(htmlayout::STATE_CHECKED | htmlayout::STATE_INCOMPLETE)) continue;
    for (const element& c : SubOptions(p)) {
      // Cities alone make rows, so a full province yields one row for each of its cities and none
      // for itself.
      if (!c.get_state(htmlayout::STATE_CHECKED)) continue;
      out.push_back({p.get_attribute_int(L"value", 0), c.get_attribute_int(L"value", 0), Caption(p), Caption(c)});
    }
  }
  return out;
}

void CShopWarehouseWindow::OnSaveArea() {
  const int warehouse = GetCtrlInt(this, "#ware_list", 0);
  if (warehouse <= 0) return ShowMessage(true, L"请选择仓库", hwnd());
  if (!AskYesNo(L"雀洛管理系统", hwnd(), L"确定保存仓库覆盖范围？")) return;
  try {
    SaveCoverage(FindCtrl(this, "#area_tree"), warehouse);
  } catch (const std::exception&) {
    return ShowMessage(true, kShopWarehouseDbError, hwnd());
  }
  ShowMessage(false, L"保存成功！", hwnd());
}

void CShopWarehouseWindow::SaveCoverage(const element& tree, int warehouse) {
  // Collected before the transaction begins, so that no lock is held while the tree is walked. The
  // values follow the column list of the insert below: names first, then ids.
  std::vector<db::SqlValues> rows;
  for (const AreaRow& a : TickedCities(tree))
    rows.push_back({warehouse, a.province, a.city, a.provinceId, a.cityId});
  // Mark, confirm and sweep stand or fall together: a stop half way would leave the
  // warehouse covering part of what it covered.
  soci::session* session = CreateDbConnection();
  CTransactionGuard guard(session);
  // The order of the three statements matters. With A and B stored and B and C ticked, both stored
  // rows get flag 1, the insert adds C and sets B back to 0, and the delete removes A, the only
  // one still flagged.
  ExecuteSql("update g_cfg_warehouse_area set bEditFlag=1 where WarehouseID=:WarehouseID", {warehouse});
  // With no city ticked there is nothing to insert, and the delete then removes all rows of the
  // warehouse: an empty coverage is a valid save. In batches of 50, 120 cities take three
  // statements, the last with 20 rows.
  if (!rows.empty())
    BasicTools::InsertRowsBound(*session, "g_cfg_warehouse_area",
                                {"WarehouseID", "Province", "City", "ProvinceID", "CityID"}, rows, kAreaBatch,
                                {false, "ON DUPLICATE KEY UPDATE bEditFlag=0"});
  ExecuteSql("delete from g_cfg_warehouse_area where bEditFlag=1 and WarehouseID=:WarehouseID", {warehouse});
  guard.Commit();
}

void CShopWarehouseWindow::OnFindShop() {
  const std::wstring text = GetCtrlText(this, "#edt_shop");
  if (text.empty()) return;
  // shopMatch_ is passed by reference and keeps the match reached, so pressing the button again
  // with the same text moves on to the next shop.
  FindNext(FindCtrl(this, "#shoplist").select_all(L"[value]"), text, shopMatch_);
}

void CShopWarehouseWindow::OnFindWarehouse() {
  const std::wstring text = GetCtrlText(this, "#edt_warehouse");
  if (text.empty()) return;
  // The Priority cells are left out, so searching for a digit stops at names only.
  FindNext(FindCtrl(this, "#shop_warehouse").select_all(L"[field]:not([field=Priority])"), text,
           warehouseMatch_);
}

// Removes the colours and forgets the match, so the next search begins at the first hit again.
void CShopWarehouseWindow::OnEndShopSearch() {
  for (const element& e : FindCtrl(this, "#shoplist").select_all(L"[value]"))
    e.set_style_attribute(L"color", nullptr);
  shopMatch_ = element();
}

void CShopWarehouseWindow::OnEndWarehouseSearch() {
  for (const element& e : FindCtrl(this, "#shop_warehouse").select_all(L"[field]"))
    e.set_style_attribute(L"color", nullptr);
  warehouseMatch_ = element();
}

QV_REGISTER_WINDOW(CShopWarehouseWindow);

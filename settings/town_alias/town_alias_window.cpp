/*
 * Edits the alias a logistics company uses for a district, chosen in a tree of provinces, cities
 * and districts. The tree comes from the local configuration database, with a city's districts
 * read when it is first selected, while the aliases are in the server's database. A selection goes
 * through RegionOf, which turns the tree option into names, and ShowAlias, which shows the alias
 * and keeps it in remembered_. OnSave compares the stored alias with remembered_ before it writes,
 * so that field must always match what was last shown or saved.
 */
#include "settings/town_alias/town_alias_window.h"

#include <soci/soci.h>

#include <exception>
#include <map>

#include "app/common/dialogs.h"
#include "app/elements/element_helpers.h"
#include "db/localconfig/local_config.h"
#include "db/soci/db_error.h"
#include "db/sql/row_cells.h"
#include "db/sql/statement_helpers.h"
#include "db/sql/thread_session.h"
#include "db/sql/transaction_guard.h"
#include "platform/base/textconv.h"
#include "platform/htmlayout/events.h"
#include "services/api_utils/import_district_alias.h"
#include "services/basic_tools/system_log.h"
#include "services/list_export/query_export.h"

using htmlayout::dom::element;

namespace {

constexpr wchar_t kAliasNetworkError[] = L"网络错误，请重试";
// Finds an alias by the names of the region, not by ids. It must end with its WHERE clause,
// because OnSave adds FOR UPDATE to it.
constexpr char kAliasLookup[] =
    "select DistrictAlias from g_cfg_districtalias   where LogisticID=:LogisticID AND Province=:Province AND "
    "City=:City AND District=:District";

// 1 is a province, 2 a city and 3 a district; a missing element or attribute gives 0.
int Level(const element& option) {
  return option ? option.get_attribute_int(L"level", 0) : 0;
}

// A province or city keeps its name in a text child, since the text of the whole option would take
// in the options below it. A district has no such child and gives its own text.
std::wstring OptionCaption(const element& option) {
  if (const element t = option.find_first(L":root > text")) return t.text();
  return option.text();
}

// Looks for option children only: a city's caption is a child too and must not count as a
// district.
bool HasSubOptions(const element& option) {
  for (unsigned i = 0; i < option.children_count(); ++i)
    if (option.child(i).test(L"option")) return true;
  return false;
}

// With a caption the name goes into a child element and the option starts collapsed, ready to take
// options below it. Without one the option is a leaf with plain text.
element NewOption(htmlayout::Document& doc, const std::wstring& name, int value, const wchar_t* level,
                  bool withCaption) {
  element o = element::create(doc, L"option", withCaption ? std::wstring() : name);
  o.set_attribute(L"value", std::to_wstring(value));
  o.set_attribute(L"level", level);
  if (withCaption) {
    o.append(element::create(doc, L"text", name));
    o.set_state(htmlayout::STATE_COLLAPSED, 0);
  }
  return o;
}

}  // namespace

const WindowClassRegistration& CTownAliasWindow::Registration() {
  static const WindowClassRegistration r{"TownAliasWindow",
                                         "CTownAliasWindow",
                                         L"setting/town_alias.html",
                                         L"设置区县别名",
                                         600,
                                         450,
                                         0x928C0000,
                                         0x928C0000,
                                         0};
  return r;
}

void CTownAliasWindow::OnCreate(void*) {
  // Nothing can be typed until a region that can have an alias is selected.
  SetCtrlState(this, "#edt_town_alias", htmlayout::STATE_DISABLED, 0);
  const element tree = FindCtrl(this, "#region");
  const element root = tree ? tree.find_first(L"option[value='0']") : element();
  // Without the top option there is nowhere to put provinces; the window still opens, with the
  // tree as the page has it.
  if (!root) return;
  htmlayout::Document& doc = *tree.document();
  root.set_state(htmlayout::STATE_COLLAPSED, htmlayout::STATE_EXPANDED);
  try {
    // Keeps each province's option by id, so that a city finds its parent directly. A city whose
    // province was not read is skipped.
    std::map<int, element> provinces;
    ForEachRow("select ProvinceID, ProvinceName from province", LocalConfigSession(),
               [&](const soci::row& r) {
                 const int id = static_cast<int>(db::CellInt(r, 0));
                 provinces[id] = NewOption(doc, qv::Utf8ToWide(db::CellText(r, 1)), id, L"1", true);
                 root.append(provinces[id]);
                 return true;
               });
    // Every city gets a caption child: its districts come under it when it is first chosen.
    ForEachRow("select ProvinceID, CityID, CityName from City order by ProvinceID", LocalConfigSession(),
               [&](const soci::row& r) {
                 auto it = provinces.find(static_cast<int>(db::CellInt(r, 0)));
                 if (it != provinces.end())
                   it->second.append(NewOption(doc, qv::Utf8ToWide(db::CellText(r, 2)),
                                               static_cast<int>(db::CellInt(r, 1)), L"2", true));
                 return true;
               });
  } catch (const std::exception&) {
    // the tree keeps what was added
  }
  // Runs after a failed read too, so that the provinces and cities already added are shown.
  root.set_state(htmlayout::STATE_EXPANDED, htmlayout::STATE_COLLAPSED);
  tree.update();
}

bool CTownAliasWindow::HandleEvent(const element& he, unsigned group, void* prm) {
  using namespace htmlayout;
  using W = CTownAliasWindow;
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#region", SELECT_SELECTION_CHANGED, &W::OnRegionSelected),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_save", BUTTON_CLICK, &W::OnSave),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#qvx_logistic", SELECT_SELECTION_CHANGED, &W::OnCompanyChanged),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_import", BUTTON_CLICK, &W::OnImport),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_export", BUTTON_CLICK, &W::OnExport),
      {},
  };
  return DispatchEventMap(this, map, he, group, prm) || CBaseWindow::HandleEvent(he, group, prm);
}

// Gives the names that identify an alias, and true only for a place that can have one: a district,
// or a city without districts. On false, out is left as it was.
bool CTownAliasWindow::RegionOf(const element& option, Region& out) {
  const int level = Level(option);
  if (level == 3) {
    out.district = option.text();
    out.city = OptionCaption(option.find_nearest_parent(L"option[level='2']"));
    out.province = OptionCaption(option.find_nearest_parent(L"option[level='1']"));
    return true;
  }
  // The "loaded" mark is needed because a city whose districts were not read yet also has no
  // sub-options. A city that really has none is looked up and stored with an empty district.
  if (level == 2 && option.get_attribute_int(L"loaded", 0) != 0 && !HasSubOptions(option)) {
    out.district.clear();
    out.city = OptionCaption(option);
    out.province = OptionCaption(option.find_nearest_parent(L"option[level='1']"));
    return true;
  }
  return false;
}

// Without a row the alias is empty, and remembered_ becomes empty with it, which is what OnSave
// expects for a new alias. If the query throws, neither the field nor remembered_ changes; the
// callers catch that.
void CTownAliasWindow::ShowAlias(const Region& region) {
  std::wstring alias;
  // The callback takes the alias and returns false, which ends the reading after the first row.
  ForEachServerRow(kAliasLookup,
                   [&](const soci::row& r) { return alias = qv::Utf8ToWide(db::CellText(r, 0)), false; },
                   {GetCtrlInt(this, "#qvx_logistic", 0), region.province, region.city, region.district});
  SetCtrlText(this, "#edt_town_alias", alias);
  remembered_ = alias;
}

void CTownAliasWindow::OnRegionSelected(const element&) {
  const element option = FindCtrl(this, "#region option:current");
  if (!option) return;
  // A city's districts are read on its first selection only; later ones find the mark and go
  // straight to the alias.
  if (Level(option) == 2 && option.get_attribute_int(L"loaded", 0) == 0) {
    option.set_attribute(L"loaded", L"1");
    try {
      htmlayout::Document& doc = *option.document();
      ForEachRow("select DistrictID, DistrictName from District where CityID=?", LocalConfigSession(),
                 [&](const soci::row& r) {
                   option.append(NewOption(doc, qv::Utf8ToWide(db::CellText(r, 1)),
                                           static_cast<int>(db::CellInt(r, 0)), L"3", false));
                   return true;
                 },
                 {option.get_attribute_int(L"value", 0)});
    } catch (const std::exception&) {
      // Left marked read, the city would pass for one without districts and its
      // aliases would be stored without a district: it is read again next time.
      option.remove_attribute(L"loaded");
      // Goes from the last child to the first, as destroying one moves those after it. The option
      // test spares the caption child, without which the city would lose its name.
      for (unsigned i = option.children_count(); i-- > 0;)
        if (option.child(i).test(L"option")) option.child(i).destroy();
      return ShowMessage(false, kAliasNetworkError, hwnd());
    }
    option.set_state(htmlayout::STATE_EXPANDED, htmlayout::STATE_COLLAPSED);
    option.update();
  }
  Region region;
  // Provinces and cities with districts end here, with the field emptied and disabled. OnSave
  // makes the same test and does nothing for them.
  if (!RegionOf(option, region)) {
    SetCtrlText(this, "#edt_town_alias", L"");
    SetCtrlState(this, "#edt_town_alias", htmlayout::STATE_DISABLED, 0);
    return;
  }
  SetCtrlState(this, "#edt_town_alias", 0, htmlayout::STATE_DISABLED);
  try {
    ShowAlias(region);
  } catch (const std::exception& e) {
    ShowMessage(false, db::ErrorMessageW(e), hwnd());
  }
}

void CTownAliasWindow::OnCompanyChanged() {
  const element option = FindCtrl(this, "#region option:current");
  if (Level(option) != 3) return;
  Region region;
  // The result needs no check, since RegionOf always succeeds at level 3.
  RegionOf(option, region);
  try {
    ShowAlias(region);
  } catch (const std::exception&) {
    ShowMessage(false, kAliasNetworkError, hwnd());
  }
}

void CTownAliasWindow::OnSave() {
  const std::wstring alias = GetCtrlText(this, "#edt_town_alias");
  Region region;
  // Leaves before a transaction is opened when the selected option cannot have an alias.
  if (!RegionOf(FindCtrl(this, "#region option:current"), region)) return;
  const int company = GetCtrlInt(this, "#qvx_logistic", 0);
  const element caption = FindCtrl(this, "#qvx_logistic > caption");
  const std::wstring companyName = caption ? caption.text() : std::wstring();
  try {
    CTransactionGuard guard(CreateDbConnection());
    // The alias must still be the one shown: another user's change meanwhile is kept.
    std::wstring stored;
    // FOR UPDATE holds the row until the transaction ends, so that nobody can change it between
    // the comparison and the write.
    ForEachServerRow(std::string(kAliasLookup) + " FOR UPDATE",
                     [&](const soci::row& r) { return stored = qv::Utf8ToWide(db::CellText(r, 0)), false; },
                     {company, region.province, region.city, region.district});
    // If "A" was shown and another user has stored "B" since, the save is given up and "B" stays.
    // No row reads as empty, which equals remembered_ when none was shown, so a first alias gets
    // through.
    if (stored != remembered_) {
      guard.Rollback();
      return ShowMessage(false, L"区县别名已经被系统或者其它人员修改，请重新打开后再修改！", hwnd());
    }
    // One statement serves both cases: a new region gets a row, and one that already has a row
    // under the table's unique key gets the new alias.
    ExecuteSql(
        "INSERT INTO g_cfg_districtalias(LogisticID,Province,City,District,DistrictAlias,ModifiedTime) "
        "VALUES(:LogisticID,:Province,:City,:District,:DistrictAlias,NOW())  ON DUPLICATE KEY UPDATE "
        "LogisticID=VALUES(LogisticID),DistrictAlias=VALUES(DistrictAlias) ",
        {company, region.province, region.city, region.district, alias});
    guard.Commit();
  } catch (const std::exception& e) {
    return ShowMessage(false, db::ErrorMessageW(e), hwnd());
  }
  // Logged only after the commit, and only when the text differs. This must come before
  // remembered_ is overwritten, because the log line gives the old alias as well as the new one.
  if (alias != remembered_)
    BasicTools::WriteSystemLog(L"区县别名管理", companyName + L" " + region.city + L" " + region.district +
                                                    L"由:" + remembered_ + L"改为:" + alias);
  // The next save compares with what this one stored.
  remembered_ = alias;
  ShowMessage(false, L"设置成功", hwnd());
}

void CTownAliasWindow::OnImport() {
  // The import stages into the session's own copy of the import table: the shared
  // table is neither read nor emptied, so two users' imports never mix.
  ApiUtils::ImportDistrictAlias(hwnd());
}

void CTownAliasWindow::OnExport() {
  try {
    // The LEFT JOIN keeps aliases whose company is not in the logistics list; their company column
    // is empty. Each pair in the last text names a column of the query and its heading in the
    // sheet, so both must change together.
    ListExport::ExportQueryToExcel(
        hwnd(),
        "SELECT LogisticName,Province,City,District,DistrictAlias FROM g_cfg_districtalias cd LEFT JOIN "
        "g_cfg_logisticlist cl ON cd.LogisticID=cl.LogisticID ORDER BY cd.LogisticID",
        L"(LogisticName,物流公司)(Province,省)(City,市)(District,区县)(DistrictAlias,区县别名)", {});
  } catch (const std::exception&) {
    ShowMessage(false, kAliasNetworkError, hwnd());
  }
}

QV_REGISTER_WINDOW(CTownAliasWindow);

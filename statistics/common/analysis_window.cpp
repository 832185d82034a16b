/*
 * Drives an analysis window from its controls: a query reads the filter bar and the chosen tiles,
 * has them composed into a statement, rebuilds the list's columns, hands the statement to the list
 * and appends a total row. Saved groups are rows of g_cfg_filter keyed by type, user id and name.
 * The tag shown for a group carries its name, and restoring or deleting reads the name back from
 * that tag. The free functions take the window and its form as arguments, and the class at the end
 * wires them to buttons and tags.
 */
#include "statistics/common/analysis_window.h"

#include <exception>

#include "app/common/dialogs.h"
#include "app/common/list_io.h"
#include "app/common/prompt.h"
#include "app/elements/element_helpers.h"
#include "app/registry/window_classes.h"
#include "db/soci/db_error.h"
#include "db/soci/soci_adapter.h"
#include "db/sql/run_sql.h"
#include "db/sql/statement_helpers.h"
#include "db/sql/thread_session.h"
#include "widgets/fields/order_filter_text.h"
#include "platform/base/textconv.h"
#include "platform/base/textfuncs.h"
#include "platform/htmlayout/events.h"
#include "platform/htmlayout/value.h"
#include "services/basic_tools/current_user.h"
#include "services/basic_tools/goods_count.h"
#include "services/trade_hg_utils/filter_groups.h"

using htmlayout::dom::element;

namespace sta_analysis {

namespace {

// Covers the tiles still in the lists as well as those in both areas, so a saved group is given
// every tile wherever it stands.
const wchar_t kAllTiles[] = L"#field_list > div >div,#field_group > div,#field_data >div";
// Saving and restoring a group share this selector, so both work on the same controls; one without
// an id is left out.
const wchar_t kControls[] = L"#div_search edit[id],#div_search widget[id],#div_search input[id]";

// The stem is the common part of the four ids: "send" reads "#send_date_begin" through
// "#send_time_end".
Range ReadRange(const CBaseWindow* w, const char* stem) {
  auto text = [&](const char* part) {
    return OrderFilterControlText(FindCtrl(w, std::string("#") + stem + part));
  };
  // Filled by position in the order Range declares its fields. All four are strings, so a swapped
  // pair would still compile.
  return {text("_date_begin"), text("_time_begin"), text("_date_end"), text("_time_end")};
}

// A widget the window does not have gives an empty list.
std::vector<int> Ids(const CBaseWindow* w, const char* sel) {
  const element e = FindCtrl(w, sel);
  return e ? OrderFilterIds(e.get_value()) : std::vector<int>();
}

// A missing widget, undefined and null give no value, which adds no condition; false is a real
// choice and must stay distinct from them. Numbers count as checked when non-zero.
std::optional<bool> Box(const CBaseWindow* w, const char* sel) {
  const element e = FindCtrl(w, sel);
  if (!e) return std::nullopt;
  const json::value v = e.get_value();
  if (v.is_undefined() || v.is_null()) return std::nullopt;
  if (v.is_bool()) return v.get(false);
  if (v.is_int()) return v.get(0) != 0;
  if (v.is_float()) return v.get(0.0) != 0.0;
  // A stored group may hand back a text: only a non-zero number counts as checked.
  const json::value n = v.is_string() ? json::value::from_string(Trim(v.get_chars())) : json::value();
  // The text "1" gives true, while "0" and text that does not parse to a number give false rather
  // than no value.
  return n.is_int() ? n.get(0) != 0 : n.is_float() && n.get(0.0) != 0.0;
}

// The indicator is tested first because soci throws when a NULL column is fetched as a plain
// string.
std::string Text(const soci::row& r) { return r.get_indicator(0) == soci::i_null ? std::string() : r.get<std::string>(0); }

// Returns void so that callers can show a message and leave in one return statement.
void Say(const CBaseWindow* w, const std::wstring& text) { ShowMessage(false, text, w->hwnd()); }

}  // namespace

// These numbers are stored in g_cfg_filter and keep the two windows' groups apart. Changing one
// would cut users off from the groups already saved under it.
int GroupType(Form form) { return form == Form::Package ? 8 : 9; }

// Sets both send dates, so a query on a freshly opened window already has the complete range
// Compose asks for. The begin time is not touched. substr(11) skips a ten-character date and its
// separator, leaving the time.
void SetDefaultRange(CBaseWindow* w) {
  SetCtrlText(w, "#send_date_begin", GetTodayText());
  SetCtrlText(w, "#send_date_end", GetTodayText());
  SetCtrlText(w, "#send_time_end", GetNowText().substr(11));
}

// In the package form the fields of the trade block keep their defaults (empty, -1 or no value).
// The SKU lists included and excluded are not filled here in either form.
FilterInput ReadFilter(const CBaseWindow* w, Form form) {
  FilterInput in;
  in.send = ReadRange(w, "send");
  in.trade = ReadRange(w, "trade");
  in.check = ReadRange(w, "check");
  in.pay = ReadRange(w, "pay");
  in.salesmen = Ids(w, "#sel_salesman");
  in.packagers = Ids(w, "#sel_packager");
  in.shops = Ids(w, "#sel_shop");
  in.warehouses = Ids(w, "#sel_warehouse");
  in.logistics = Ids(w, "#sel_logistics");
  // Provinces are taken by the trimmed caption of each checked option, not by id as the other
  // selections are.
  if (const element p = FindCtrl(w, "#sel_province"))
    for (const element& o : p.select_all(L"option:checked")) in.provinces.push_back(Trim(o.text()));
  in.goodsNo = GetCtrlText(w, "#edt_goodsno");
  in.specCode = GetCtrlText(w, "#edt_speccode");
  if (form == Form::Trade) {
    in.checkers = Ids(w, "#sel_checker");
    in.classes = Ids(w, "#sel_class");
    in.brands = Ids(w, "#sel_brand");
    in.flags = Ids(w, "#sel_flag");
    in.nickname = GetCtrlText(w, "#edt_nickname");
    in.tradeNo = GetCtrlText(w, "#edt_tradeno");
    const element status = FindCtrl(w, "#trade_status");
    in.tradeStatus = status ? GetCtrlInt(w, "#trade_status", -1) : -1;
    in.cod = Box(w, "#trade_cod");
    in.exchange = Box(w, "#trade_change");
    in.invoice = Box(w, "#trade_inovice");
    in.weighed = Box(w, "#trade_weight");
  }
  return in;
}

// Appends to the vectors, so callers pass them in empty. Only direct children with a field
// attribute count, and their order on screen becomes the order of the columns.
void ReadAreas(const CBaseWindow* w, std::vector<std::string>& groups, std::vector<std::string>& measures) {
  const element root = FindCtrl(w, "body");
  if (!root) return;
  for (const element& t : root.select_all(L"#field_group > [field]"))
    groups.push_back(qv::WideToUtf8(t.get_attribute(L"field", L"")));
  for (const element& t : root.select_all(L"#field_data > [field]"))
    measures.push_back(qv::WideToUtf8(t.get_attribute(L"field", L"")));
}

// args must outlive the call and be the same object each time, since it holds the last query's
// arguments for reuse.
void RunQuery(CBaseWindow* w, Form form, const FilterInput& in, BindArgs& args) {
  if (BasicTools::RefuseHeavyQueryInBusinessHours(w->hwnd())) return;
  std::vector<std::string> groups, measures;
  ReadAreas(w, groups, measures);
  // Composed before the list is touched, so a refusal leaves the previous columns and rows on
  // screen.
  const auto composed = Compose(form, groups, measures, in);
  if (const auto* refusal = std::get_if<std::wstring>(&composed)) return Say(w, *refusal);
  const Statement& st = std::get<Statement>(composed);
  const element list = FindCtrl(w, "#trade_list");
  const element header = FindCtrl(w, "#trade_list > tr.header");
  const element templ = FindCtrl(w, "table.temp > tr");
  if (!list || !header || !templ) return;
  // The columns must be rebuilt before xbind, so that header and row template match the
  // statement's fields; the same template later makes the total row.
  BuildColumns(*list.document(), header, templ, groups, measures, FindCtrl(w, "#field_group"),
               FindCtrl(w, "#field_data"));
  json::value result;
  list.xcall("xbind", args.For(form, st), &result);
  // Failure is either a plain false or a map whose code is present and not 0. A map without a code
  // passes.
  const bool failed = result == json::value(false) ||
                      (result.is_map() && !result.get_item("code").is_undefined() && result.get_item("code").get(0) != 0);
  if (failed) return;
  // Grouping columns come first: two groups and three measures give 2 and 5, so the sums cover
  // columns 2 to 4, counted from 0.
  AppendTotalRow(list, templ, groups.size(), groups.size() + measures.size());
}

void LoadGroupTags(CBaseWindow* w, Form form) {
  const element tags = FindCtrl(w, "#div_filter");
  if (!tags) return;
  try {
    bool made = true;
    ForEachServerRow(
        "select Name from g_cfg_filter where type=:type and Uid=:uid",
        [&](const soci::row& r) {
          made = TradeHgUtils::AddFilterGroupTag(tags, qv::Utf8ToWide(Text(r)));
          return made;
        },
        {db::SqlValue(GroupType(form)), db::SqlValue(BasicTools::GetCurrentUserId())});
  } catch (const std::exception& e) {
    Say(w, db::ErrorMessageW(e));
  }
}

// The name is trimmed before the empty and duplicate checks, so " A " collides with a saved "A".
// Names need to be unique only within one user and one form.
void SaveGroup(CBaseWindow* w, Form form) {
  std::wstring name;
  if (!PromptText(name, L"输入保存名称：", w->hwnd(), L"输入保存名称", L"", kPromptLine, nullptr)) return;
  name = Trim(name);
  if (name.empty()) return Say(w, L"名称不能为空");
  const int type = GroupType(form);
  try {
    // The callback's comma expression sets taken and returns false, as one row is enough to settle
    // the question.
    bool taken = false;
    ForEachServerRow(
        "Select name from g_cfg_filter where type=:type and Uid=:uid and name=:name",
        [&](const soci::row&) { return taken = true, false; },
        {db::SqlValue(type), db::SqlValue(BasicTools::GetCurrentUserId()), db::SqlValue(qv::WideToUtf8(name))});
    if (taken) return Say(w, L"名称不能重复");
  } catch (const std::exception& e) {
    Say(w, db::ErrorMessageW(e));
  }
  const element root = FindCtrl(w, "body");
  if (!root) return;
  TradeHgUtils::AddFilterGroupTag(FindCtrl(w, "#div_filter"), name);
  TradeHgUtils::SaveFieldFilterGroup(root.select_all(kAllTiles), name, type);
  TradeHgUtils::UpdateFilterGroupValue(name, type, root.select_all(kControls));
}

// Works in two steps: the filter controls are loaded first, then the tile layout is read from
// BtnValue and applied.
void RestoreGroup(CBaseWindow* w, Form form, const std::wstring& name) {
  const element root = FindCtrl(w, "body");
  if (!root) return;
  const int type = GroupType(form);
  TradeHgUtils::LoadFilterGroup(FindCtrl(w, "#div_search"), name, type, root.select_all(kControls));
  // Stays empty when no row matches or BtnValue is NULL, and RestoreTiles is then still called
  // with it.
  std::string stored;
  try {
    ForEachServerRow(
        "Select BtnValue from g_cfg_filter where Type=:type and Uid=:uid and Name=:name",
        [&](const soci::row& r) { return stored = Text(r), false; },
        {db::SqlValue(type), db::SqlValue(BasicTools::GetCurrentUserId()), db::SqlValue(qv::WideToUtf8(name))});
  } catch (const std::exception& e) {
    return Say(w, db::ErrorMessageW(e));
  }
  // The first child of #field_list holds the grouping tiles and the last one the measure tiles, so
  // the order of these children in the page matters.
  const element list = FindCtrl(w, "#field_list");
  TileAreas areas{list ? list.child(0) : element(), list && list.children_count() ? list.child(list.children_count() - 1) : element(),
                  FindCtrl(w, "#field_group"), FindCtrl(w, "#field_data")};
  RestoreTiles(form, areas, qv::Utf8ToWide(stored));
}

// del is the delete mark inside a tag. The group's name is the text of the tag's first child, so
// that child must stay first in the markup.
void DeleteGroup(CBaseWindow* w, Form form, const element& del) {
  const element tag = del.parent();
  const element span = tag && tag.children_count() ? tag.child(0) : element();
  const std::wstring name = span ? span.text() : std::wstring();
  try {
    ExecuteWithValues(*CreateDbConnection(), "delete from g_cfg_filter where Type=:type and Uid=:uid and Name=:name",
                      {db::SqlValue(GroupType(form)), db::SqlValue(BasicTools::GetCurrentUserId()),
                       db::SqlValue(qv::WideToUtf8(name))});
  } catch (const std::exception& e) {
    Say(w, db::ErrorMessageW(e));
  }
  // Comes last because the name is read from inside this element.
  if (tag) tag.destroy();
}

}  // namespace sta_analysis

using sta_analysis::Form;

// Lets go of the element before the other members and the base window are torn down.
CAnalysisWindow::~CAnalysisWindow() { filterTags_ = element(); }

// form_ must be set by now, as it selects which saved groups are loaded.
void CAnalysisWindow::CreateCommon() {
  filterTags_ = FindCtrl(this, "#div_filter");
  sta_analysis::SetDefaultRange(this);
  sta_analysis::LoadGroupTags(this, form_);
}

bool CAnalysisWindow::HandleEvent(const element& he, unsigned group, void* prm) {
  using namespace htmlayout;
  using W = CAnalysisWindow;
  // Static, so one table serves all windows of this class; it holds member pointers and gets the
  // instance at dispatch. The empty entry closes it, so new ones go above.
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_query", BUTTON_CLICK, &W::OnQuery),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_export", BUTTON_CLICK, &W::OnExport),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_save_filter", BUTTON_CLICK, &W::OnSaveGroup),
      QV_CLICK("span[filter]", &W::OnRestoreGroup),
      QV_CLICK("[filter_del]", &W::OnDeleteGroup),
      {},
  };
  // The base class sees an event only when no entry here handled it.
  return DispatchEventMap(this, map, he, group, prm) || CBaseWindow::HandleEvent(he, group, prm);
}

// The filter is read afresh for each query, while bindArgs_ lives as long as the window, which
// lets an unchanged query reuse its arguments.
void CAnalysisWindow::OnQuery() { sta_analysis::RunQuery(this, form_, Filter(), bindArgs_); }

void CAnalysisWindow::OnExport() { ExportFixedRowsByExcelApp(FindCtrl(this, "#trade_list"), hwnd(), L"", nullptr); }

void CAnalysisWindow::OnSaveGroup() { sta_analysis::SaveGroup(this, form_); }

bool CAnalysisWindow::OnRestoreGroup(const element& span, void*) {
  sta_analysis::RestoreGroup(this, form_, span.text());
  return true;
}

bool CAnalysisWindow::OnDeleteGroup(const element& del, void*) {
  sta_analysis::DeleteGroup(this, form_, del);
  return true;
}

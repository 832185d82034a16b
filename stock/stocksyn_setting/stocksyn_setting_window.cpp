/*
 * Shows the global push interval and the table of stock sync rules, and runs the buttons that
 * change them. Database writes go through a guarded run, and Told turns its outcome into a message
 * and a yes or no for the caller. A rule change known to be stored is followed by LoadRules(true),
 * which applies the rules again before the table is refilled; an unknown outcome only refills it.
 * The table held in list_ is the shared state: OnCreate must find it first, and the row's rec_id
 * attribute written by LoadRules is what the handlers later read back as the selected rule.
 */
#include "stock/stocksyn_setting/stocksyn_setting_window.h"

#include <soci/soci.h>

#include <cwctype>
#include <exception>
#include <functional>
#include <map>

#include "app/base/validation.h"
#include "app/common/change_outcome.h"
#include "app/common/dialogs.h"
#include "app/common/prompt.h"
#include "app/elements/element_helpers.h"
#include "app/registry/window_registry.h"
#include "db/soci/db_error.h"
#include "db/sql/guarded_run.h"
#include "db/sql/row_cells.h"
#include "db/sql/statement_helpers.h"
#include "db/sql/thread_session.h"
#include "platform/base/textconv.h"
#include "platform/htmlayout/events.h"
#include "services/api_utils/stock_sync.h"
#include "services/api_utils/stock_sync_mode.h"
#include "services/basic_tools/current_user.h"
#include "services/basic_tools/sys_config.h"
#include "services/basic_tools/system_log.h"
#include "stock/common/document_saves.h"

using htmlayout::dom::element;

namespace {

// Same text as the module name used by the add and change dialog, so log lines from both windows
// stand under one module.
const wchar_t kLogModule[] = L"库存同步策略";

// Names of the listed ids found in the map, joined by ","; unknown ids are skipped.
std::wstring Names(const std::string& list, const std::map<int, std::wstring>& names) {
  // Names follow the order of the ids in the list, not the order of the map.
  std::wstring out;
  for (int id : ApiUtils::ParseIdList(list)) {
    const auto it = names.find(id);
    if (it == names.end()) continue;
    // The test looks at what is already written, not at the position in the list, so a skipped
    // first id leaves no leading comma: ids 9 and 5 with only 5 known give just the name of 5.
    if (!out.empty()) out += L",";
    out += it->second;
  }
  return out;
}

// The statement must give the id in column 0 and the name in column 1. Should an id come twice,
// the later row's name wins.
std::map<int, std::wstring> ReadNames(soci::session& s, const char* sql) {
  std::map<int, std::wstring> names;
  ForEachRow(sql, s, [&](const soci::row& r) {
    names[static_cast<int>(db::CellInt(r, 0))] = qv::Utf8ToWide(db::CellText(r, 1));
    return true;
  });
  return names;
}

// Any non-zero value counts as yes, not just 1.
const wchar_t* YesNo(long long v) { return v ? L"是" : L"否"; }

}  // namespace

const WindowClassRegistration& CStockSynSettingWindow::Registration() {
  static const WindowClassRegistration r{"StockSynSettingWindow", "CStockSynSettingWindow",
                                         L"Stock/api_setting/stocksyn_setting.html", L"库存同步设置", 1000, 750,
                                         0x928C0000, 0x928C0000, 0};
  return r;
}

// Lets go of the table element before the member and base class destructors run.
CStockSynSettingWindow::~CStockSynSettingWindow() { list_ = element(); }

// Reading stops at the first character that is not a digit: "15分钟" gives 15 and "12.5" gives 12,
// while "-5" or a leading space gives no digits and so no interval.
std::optional<int> CStockSynSettingWindow::ParseInterval(const std::wstring& answer) {
  long long n = 0;
  std::size_t digits = 0;
  for (wchar_t c : answer) {
    if (c < L'0' || c > L'9') break;
    // Growth stops once n reaches 1000000000. The largest possible step, from 999999999 with
    // another 9, gives 9999999999, which still fits long long, so a long run of digits cannot
    // overflow.
    if (n < 1000000000) n = n * 10 + (c - L'0');
    ++digits;
  }
  // 5 passes and 4 does not; the upper bound is the largest int, so the cast below loses nothing.
  if (digits == 0 || n < 5 || n > 2147483647) return std::nullopt;
  return static_cast<int>(n);
}

// The table must be found before LoadRules, which does nothing without it. The interval comes
// first, so it is already on the page if reading the rules fails.
void CStockSynSettingWindow::OnCreate(void*) {
  list_ = FindCtrl(this, "#synrules_list");
  try {
    ShowInterval();
    // Opening the window only reads; the rules are not applied to the goods here.
    LoadRules(false);
  } catch (const std::exception&) {
    ShowMessage(false, L"加载数据失败,请重新打开界面重试!", hwnd());
  }
}

void CStockSynSettingWindow::ShowInterval() {
  SetCtrlText(this, "[field='global_nSynInterval']",
              std::to_wstring(BasicTools::GetSysConfigInt("apistock_nSynInterval")));
}

// Rebuilds the whole table from the database. With apply set, the rules are first applied again.
// Database errors are not caught here: OnCreate and Change catch them and show the message.
void CStockSynSettingWindow::LoadRules(bool apply) {
  if (!list_) return;
  // Clearing comes before any query, so a failure further down leaves the table empty or partly
  // filled rather than showing old rows.
  ClearListElement(list_, true);
  soci::session& s = *CreateDbConnection();
  const auto shops = ReadNames(s, "select ShopID, ShopName from g_cfg_shoplist ");
  // Runs on the same session and before the rules are read, so the rows shown below reflect the
  // state after the apply.
  if (apply) ApiUtils::ApplyStockSyncRules(s);
  const auto houses = ReadNames(s, "select WarehouseID, WarehouseName from g_cfg_warehouselist ");
  const element templ = root().find_first(L".template > tr");
  // The left joins keep rules whose ClassID or BrandID has no matching row, such as a rule for all
  // classes; inner joins would drop them from the table. The highest priority comes first.
  ForEachRow(
      "select ssr.RecID, ssr.SynRuleName, ssr.ShopID, ssr.ClassID, cls.ClassName, ssr.BrandID, brd.Brand, \t"
      "ssr.bAutoSyn, ssr.WarehouseIDList, ssr.SynModeID, ssr.SynPercent, ssr.MinSynStock, ssr.bSynEmpty, "
      "ssr.bAutoListing, ssr.Priority,ssr.SaveStock  from g_stock_synrule ssr  left join g_goods_goodsclass cls on "
      "ssr.ClassID=cls.ClassID  left join g_goods_goodsbrand brd on ssr.BrandID=brd.BrandID  order by Priority desc ",
      s, [&](const soci::row& r) {
        // Without a template row there is nothing to clone, so reading ends at the first rule and
        // the table stays empty.
        if (!templ) return false;
        element row = templ.clone();
        list_.append(row);
        // Indexes follow the column order of the select above: 4 is ClassName, 6 is Brand, 15 is
        // SaveStock. A column added in the middle shifts every index after it.
        auto text = [&](std::size_t i) { return qv::Utf8ToWide(db::CellText(r, i)); };
        auto set = [&](const char* field, const std::wstring& v) { SetElemText(row, field, v); };
        // The text "0" stands for all shops; otherwise this is a comma list of shop ids such as
        // "3,5", turned into names below.
        const std::string shopList = db::CellText(r, 2);
        // SelectedRule reads this attribute back; without it no row could be changed, deleted or
        // resynced.
        row.set_attribute(L"rec_id", text(0).c_str());
        set("[field=SynRuleName]", text(1));
        set("[field=ShopNameList]", shopList == "0" ? L"全部" : Names(shopList, shops));
        set("[field=ClassName]", db::CellInt(r, 3) <= 0 ? L"全部" : text(4));
        set("[field=Brand]", db::CellInt(r, 5) <= 0 ? L"全部" : text(6));
        set("[field=bAutoSyn]", YesNo(db::CellInt(r, 7)));
        set("[field=WarehouseNameList]", Names(db::CellText(r, 8), houses));
        set("[field=SynModeDesc]", ApiUtils::GetStockSyncModeName(static_cast<int>(db::CellInt(r, 9))));
        set("[field=SynPercent]", text(10) + L"%");
        set("[field=MinSynStock]", text(11));
        set("[field=bSynEmpty]", YesNo(db::CellInt(r, 12)));
        set("[field=bAutoListing]", YesNo(db::CellInt(r, 13)));
        set("[field=Priority]", text(14));
        set("[field=SaveStock]", text(15));
        return true;
      });
}

// Accepts a row that is either in the checked state or carries check="1", and looks only at direct
// children of the table.
int CStockSynSettingWindow::SelectedRule(element* rowOut) const {
  const element row = list_ ? list_.find_first(L":root > tr:checked, :root > tr[check=\"1\"]") : element();
  // The row is handed out even when its id proves unusable, so callers must test the returned id
  // and not the row.
  if (rowOut) *rowOut = row;
  // The list parser serves as a number reader here: exactly one id counts, so no row or a missing
  // rec_id gives 0.
  const std::vector<int> id = ApiUtils::ParseIdList(row ? row.get_attribute(L"rec_id", L"") : std::wstring());
  return id.size() == 1 ? id[0] : 0;
}

// Wraps the reloads that follow a write. A reload that fails shows its own message and does not
// undo the write before it.
bool CStockSynSettingWindow::Change(const std::function<void()>& change) {
  try {
    change();
    return true;
  } catch (const std::exception& e) {
    ShowMessage(false, db::ErrorMessageW(e), hwnd());
    return false;
  }
}

// Callers do their follow-up work only on true, so both a failed and an unknown outcome end the
// handler there.
bool CStockSynSettingWindow::Told(const db::GuardedResult& r, const std::wstring& done,
                                  const std::wstring& notSaved, const std::wstring& failed) {
  const stock_saves::SaveTold told = stock_saves::TellSaveOutcome(hwnd(), r, done, notSaved, failed);
  // Reloads without applying the rules, because it is not known whether the change is in the
  // table. Going through Change turns a second connection failure into a message instead of an
  // exception.
  if (told == stock_saves::SaveTold::kUnknown) Change([&] { LoadRules(false); });
  return told == stock_saves::SaveTold::kSaved;
}

bool CStockSynSettingWindow::LoggedChange(const char* what, const std::function<void()>& writes,
                                          const std::wstring& done, const std::wstring& notSaved) {
  // Stays empty, as the callback below never refuses.
  std::wstring refused;
  const db::GuardedResult r = change_outcome::RunLogged(
      what, "g_sys_systemlog",
      [&] {
        // The callback has to make the log line its last insert, because NoteLogRow goes by the
        // session's last insert.
        writes();
        // No line is written without a user; the session's last insert would be another row.
        if (BasicTools::GetCurrentUserId() != -1) change_outcome::NoteLogRow();
        // An empty text means the change is not refused; a non-empty one would be the reason for
        // refusing it.
        return std::wstring();
      },
      refused);
  return Told(r, done, notSaved, L"");
}

// Writes no log line, so the stored setting itself serves as proof of the write.
void CStockSynSettingWindow::OnModifyInterval() {
  std::wstring current = GetCtrlText(this, "[field='global_nSynInterval']", L"");
  if (current.empty()) current = L"0";
  std::wstring answer;
  if (!PromptText(answer, L"请设置库存同步间隔时间(分钟)", hwnd(), L"设置", current.c_str(), 0, nullptr)) return;
  const std::optional<int> minutes = ParseInterval(answer);
  if (!minutes) {
    ShowMessage(false, L"库存同步间隔不能小于5分钟", hwnd());
    return;
  }
  // The second callback compares the stored text with the number just written, for example "15"
  // with 15 as text. It takes the parsed minutes and not the raw answer, so "15分钟" still matches.
  const db::GuardedResult r = db::GuardedChange(
      "stock sync interval", [&] { BasicTools::SetSysConfigInt("apistock_nSynInterval", *minutes); },
      [&] { return BasicTools::GetSysConfig("apistock_nSynInterval") == std::to_string(*minutes); });
  if (!Told(r, L"", L"网络中断，同步间隔未保存，已重新连接，请重新保存", L"")) return;
  SetCtrlText(this, "[field='global_nSynInterval']", answer);
}

// Shared by both buttons. The update has no where clause and so touches every rule, whatever row
// is selected.
void CStockSynSettingWindow::SwitchAll(bool on) {
  if (!AskYesNo(kProductCaption, hwnd(), on ? L"是否要将所有规则设为自动同步?" : L"是否要将所有规则设为不自动同步?"))
    return;
  const bool stored = LoggedChange(
      "switch stock sync rules",
      [&] {
        ExecuteWithValues(*CreateDbConnection(), on ? "update g_stock_synrule set bAutoSyn=1 "
                                                    : "update g_stock_synrule set bAutoSyn=0 ");
        BasicTools::WriteSystemLog(kLogModule, on ? L"将所有规则设为自动同步" : L"将所有规则设为不自动同步");
      },
      L"", L"网络中断，规则未修改，已重新连接，请重试");
  // The rules are applied again because the switch changed all of them; this step is skipped
  // unless the change is known to be stored.
  if (stored) Change([&] { LoadRules(true); });
}

void CStockSynSettingWindow::OnOpenAll() { SwitchAll(true); }
void CStockSynSettingWindow::OnCloseAll() { SwitchAll(false); }

void CStockSynSettingWindow::OnAddRule() {
  // A null parameter opens the dialog for a new rule. It returns 1 also when the save may or may
  // not have reached the server, so the reload shows what is really there.
  if (RunWindowModalByName("StockSynSpecialSettingWindow", hwnd(), nullptr, nullptr) == 1)
    Change([&] { LoadRules(true); });
}

// Serves both the button and a double click on a row; a double click with no rule selected ends in
// the same message.
void CStockSynSettingWindow::OnModifyRule() {
  int id = SelectedRule();
  if (id == 0) {
    ShowMessage(false, L"请选择要修改的规则", hwnd());
    return;
  }
  // The dialog gets the address of a local variable, which stays valid because the modal call
  // returns only after the dialog has closed.
  if (RunWindowModalByName("StockSynSpecialSettingWindow", hwnd(), &id, nullptr) == 1)
    Change([&] { LoadRules(true); });
}

void CStockSynSettingWindow::OnDeleteRule() {
  element row;
  const int id = SelectedRule(&row);
  if (id == 0) {
    ShowMessage(false, L"请选择要删除的规则", hwnd());
    return;
  }
  // Taken from the row before the delete, since the log line needs the name and a reload clears
  // the table.
  const std::wstring name = GetElemText(row, "[field=SynRuleName]", L"");
  const bool stored = LoggedChange(
      "delete stock sync rule",
      [&] {
        ExecuteWithValues(*CreateDbConnection(), "delete from g_stock_synrule where RecID=:RecID", {id});
        BasicTools::WriteSystemLog(kLogModule, L"删除策略:" + name);
      },
      L"操作成功", L"网络中断，规则未删除，已重新连接，请重试");
  if (stored) Change([&] { LoadRules(true); });
}

void CStockSynSettingWindow::OnApplyRules() {
  if (!AskYesNo(kProductCaption, hwnd(), L"本操作会把库存同步规则计算到各个单品（强制绑定的除外），是否继续？")) return;
  // Nothing of ours tells whether a lost apply ran; it is never sent twice.
  const db::GuardedResult r = db::GuardedChange("apply stock sync rules",
                                                [] { ApiUtils::ApplyStockSyncRules(*CreateDbConnection()); });
  // The result is dropped because nothing more is done after a successful apply; an unknown
  // outcome still refills the table inside Told.
  Told(r, L"刷新成功", L"", L"");
}

void CStockSynSettingWindow::OnResyncRule() {
  const int id = SelectedRule();
  if (id < 1) {
    ShowMessage(false, L"请选中要重新同步的规则", hwnd());
    return;
  }
  // Marks already set tell nothing of this run: a lost reply is told as unknown.
  const db::GuardedResult r = db::GuardedChange("resync stock sync rule", [&] {
    soci::session& s = *CreateDbConnection();
    std::string shops;
    int classId = 0, brandId = 0;
    // The coverage is read from the database by id, since the table row holds names and not the
    // class and brand ids. One row is enough, so the callback stops after it.
    ForEachRow("select ShopID, ClassID, BrandID from g_stock_synrule where RecID=:RecID ", s,
               [&](const soci::row& r) {
                 shops = db::CellText(r, 0);
                 classId = static_cast<int>(db::CellInt(r, 1));
                 brandId = static_cast<int>(db::CellInt(r, 2));
                 return false;
               },
               {id});
    const db::SqlFilter f = ApiUtils::RuleCoverage(shops, classId, brandId);
    db::SqlValues values;
    // Only the value of each pair is bound, so the order must stay that of the placeholders in
    // f.text().
    for (const auto& v : f.values()) values.push_back(v.second);
    // "WHERE 1=1" lets the filter text follow as further conditions. The join brings the goods
    // columns within reach of that filter and leaves matches without a goods row unmarked.
    ExecuteWithValues(s,
                      "UPDATE g_api_specmatch m JOIN g_goods_goodslist g ON m.GoodsID=g.GoodsID SET "
                      "m.bForceUpdate=1, m.LastModifyTime=NOW() WHERE 1=1" + f.text(),
                      values);
  });
  Told(r, L"操作成功", L"", L"操作失败");
}

bool CStockSynSettingWindow::HandleEvent(const element& he, unsigned group, void* prm) {
  using namespace htmlayout;
  using W = CStockSynSettingWindow;
  // The empty entry ends the table and must stay last.
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_modify_global", BUTTON_CLICK, &W::OnModifyInterval),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_open_all", BUTTON_CLICK, &W::OnOpenAll),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_close_all", BUTTON_CLICK, &W::OnCloseAll),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_add_special", BUTTON_CLICK, &W::OnAddRule),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_modify_special", BUTTON_CLICK, &W::OnModifyRule),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_delete_special", BUTTON_CLICK, &W::OnDeleteRule),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_refresh_rules", BUTTON_CLICK, &W::OnApplyRules),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#synrules_list", TABLE_ROW_DBL_CLICK, &W::OnModifyRule),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#mnu_resyn", MENU_ITEM_CLICK, &W::OnResyncRule),
      {},
  };
  // The base class sees the event only when no entry above handled it.
  return DispatchEventMap(this, map, he, group, prm) || CBaseWindow::HandleEvent(he, group, prm);
}

QV_REGISTER_WINDOW(CStockSynSettingWindow);

#include "settings/gift_setting/gift_setting_window.h"

#include <soci/soci.h>

#include <exception>
#include <set>
#include <string>

#include "app/binding/record_binding.h"
#include "app/common/dialogs.h"
#include "app/common/prompt.h"
#include "app/elements/element_helpers.h"
#include "app/registry/window_registry.h"
#include "db/soci/db_error.h"
#include "db/sql/row_cells.h"
#include "db/sql/sql_filter.h"
#include "db/sql/statement_helpers.h"
#include "db/sql/thread_session.h"
#include "db/sql/transaction_guard.h"
#include "platform/base/textconv.h"
#include "platform/base/textfuncs.h"
#include "platform/htmlayout/events.h"
#include "services/basic_tools/current_user.h"
#include "services/basic_tools/sys_config.h"
#include "services/basic_tools/system_log.h"
#include "services/basic_tools/catalog_helpers.h"
#include "settings/common/gift_strategy.h"

using htmlayout::dom::element;

namespace {

constexpr char kListKey[] = "setting_gift__setting_list";
constexpr char kSuggestKey[] = "setting_gift__can_blockup";
constexpr char kKeywordsKey[] = "gift_nogift_key";
// Only strategies not blocked yet get a log row; the ids stand at the marker as a list
// built from integers.
constexpr char kBlockLogSql[] =
    "INSERT INTO g_sys_systemlog(CreateTime, Modual, Events, Uid) select NOW(), :Module, concat(:tyzp,settingname), "
    ":uid from g_cfg_giftsetting where bblockup=0 $WHERE$";

int RowRecId(const element& row) {
  return row ? gift_strategy::LeadingInt(row.get_attribute(L"rec_id", L"")) : 0;
}

}  // namespace

const WindowClassRegistration& CGiftSettingWindow::Registration() {
  static const WindowClassRegistration r{"GiftSettingWindow",
                                         "CGiftSettingWindow",
                                         L"setting/gift_setting/gift_setting.html",
                                         L"赠品策略",
                                         1024,
                                         600,
                                         0x12000000,
                                         0x52000000,
                                         0};
  return r;
}

CGiftSettingWindow::~CGiftSettingWindow() = default;

void CGiftSettingWindow::OnCreate(void*) {
  list_ = FindCtrl(this, "#setting_list");
  PageBind(kListKey);
  try {
    SetCtrlTextUtf8(this, "#edt_nogiftkey", BasicTools::GetSysConfig(kKeywordsKey));
  } catch (const std::exception& e) {
    ShowMessage(false, db::ErrorMessageW(e), hwnd());
  }
  keywords_ = GetCtrlText(this, "#edt_nogiftkey");
  DisableBlockControls();
}

bool CGiftSettingWindow::HandleEvent(const element& he, unsigned group, void* prm) {
  using namespace htmlayout;
  using W = CGiftSettingWindow;
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#setting_list > tr:not(.header)", TABLE_ROW_DBL_CLICK, &W::OnRowDoubleClick),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_mdy", BUTTON_CLICK, &W::OnChange),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_new", BUTTON_CLICK, &W::OnNew),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_del", BUTTON_CLICK, &W::OnDelete),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_search", BUTTON_CLICK, &W::OnSearch),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_search_cancel", BUTTON_CLICK, &W::OnSearchCancel),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#sel_position", SELECT_SELECTION_CHANGED, &W::OnSearchMode),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#li_groupname_new", MENU_ITEM_CLICK, &W::OnNewGroup),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#mnu_groupname_change >li", MENU_ITEM_CLICK, &W::OnChangeGroup),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_save", BUTTON_CLICK, &W::OnSaveKeywords),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_chk_blockup", BUTTON_CLICK, &W::OnSuggestions),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_bblockup", BUTTON_CLICK, &W::OnBlockAll),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#mnu_bblockup", MENU_ITEM_CLICK, &W::OnBlockChecked),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_copy_new", BUTTON_CLICK, &W::OnCopy),
      {},
  };
  return DispatchEventMap(this, map, he, group, prm) || CBaseWindow::HandleEvent(he, group, prm);
}

void CGiftSettingWindow::DisableBlockControls() {
  SetCtrlState(this, "#btn_bblockup", htmlayout::STATE_DISABLED, 0);
  SetCtrlState(this, "#mnu_bblockup", htmlayout::STATE_DISABLED, 0);
}

bool CGiftSettingWindow::PageBind(const char* key, const std::vector<json::value>& values) {
  if (!list_) return false;
  std::vector<json::value> args{json::value(key)};
  args.insert(args.end(), values.begin(), values.end());
  json::value result;
  list_.xcall("page_bind", args, &result);
  if (result.is_map() && ValueToInt(result.get_item("code"), 0) != 0) {
    ShowMessage(false, ValueToText(result.get_item("error"), L"", false), hwnd());
    return false;
  }
  return true;
}

void CGiftSettingWindow::RefreshList() {
  if (list_) list_.xcall("refresh", {});
}

void CGiftSettingWindow::RefreshGroupLists() {
  if (element menu = FindCtrl(this, "#mnu_groupname_change")) menu.xcall("refresh", {});
  if (element dd = FindCtrl(this, "#setting_list tr.fixed>td[hf=GroupName]>widget[hf=GroupName]"))
    dd.xcall("refresh", {});
}

element CGiftSettingWindow::FirstRow(const wchar_t* selector) const {
  return list_ ? list_.find_first(selector) : element();
}

void CGiftSettingWindow::OnNew() {
  DisableBlockControls();
  if (RunWindowModalByName("GiftSettingEditWindow", hwnd(), nullptr, nullptr) == 1) RefreshList();
  RefreshGroupLists();
}

bool CGiftSettingWindow::OnRowDoubleClick(const element&) {
  OnChange();
  return true;
}

void CGiftSettingWindow::OnChange() {
  DisableBlockControls();
  const element row = FirstRow(L"tr:checked");
  if (!row) return ShowMessage(false, L"请选择要修改的赠品策略", hwnd());
  const int id = RowRecId(row);
  gift_strategy::GiftEditorParams params{id, 0};
  if (RunWindowModalByName("GiftSettingEditWindow", hwnd(), &params, nullptr) == 1) {
    // Only the edited row is read again: the page and the ticks elsewhere stay.
    try {
      ForEachServerRow(
          "setting_gift__info",
          [&](const soci::row& r) {
            std::vector<std::string> fields;
            std::set<std::string> dataColumns;
            BindRowFields(fields, "setting_gift__info", r, row, dataColumns);
            return false;
          },
          {id});
    } catch (const std::exception& e) {
      ShowMessage(false, db::ErrorMessageW(e), hwnd());
    }
  }
  RefreshGroupLists();
}

void CGiftSettingWindow::OnCopy() {
  const element row = FirstRow(L"tr:checked,tr[check=1]");
  if (!row) return ShowMessage(false, L"请选择赠品策略", hwnd());
  gift_strategy::GiftEditorParams params{RowRecId(row), 1};
  if (RunWindowModalByName("GiftSettingEditWindow", hwnd(), &params, nullptr) == 1) RefreshList();
}

void CGiftSettingWindow::OnDelete() {
  DisableBlockControls();
  const element row = FirstRow(L"tr:checked");
  if (!row) return ShowMessage(false, L"请选择需要删除的赠品策略", hwnd());
  if (AskYesNo(settings::kBoxCaption, hwnd(), L"你确定要删除此赠品策略？")) {
    const std::wstring name = GetElemText(row, "[field=SettingName]");
    try {
      ExecuteSql("setting_gift__setting_delete", {RowRecId(row)});
      BasicTools::WriteSystemLog(gift_strategy::kModule, L"删除赠品策略:" + name);
      RefreshList();
      row.destroy();
    } catch (const std::exception&) {
      ShowMessage(false, L"网络错误，请重试", hwnd());
    }
  }
  RefreshGroupLists();
}

void CGiftSettingWindow::OnSearchMode() {
  DisableBlockControls();
  const int mode = GetCtrlInt(this, "#sel_position", -1);
  if (mode == 1) {
    SetCtrlAttr(this, "#edt_search", L"style", L"display:none");
    SetCtrlAttr(this, "#qvx_shoplist", L"style", L"display:block");
  } else if (mode == 0 || mode == 2 || mode == 3) {
    SetCtrlAttr(this, "#edt_search", L"style", L"display:block");
    SetCtrlAttr(this, "#qvx_shoplist", L"style", L"display:none");
  }
}

void CGiftSettingWindow::OnSearch() {
  DisableBlockControls();
  const int mode = GetCtrlInt(this, "#sel_position", 0);
  if (mode == 1) {
    PageBind("setting_gift__setting_byshop", {json::value(GetCtrlInt(this, "#qvx_shoplist", 0))});
    return;
  }
  const std::wstring text = Trim(GetCtrlText(this, "#edt_search"));
  if (text.empty()) {
    ShowMessage(false, L"请输入查找的内容！", hwnd());
    if (element edit = FindCtrl(this, "#edt_search")) edit.set_state(htmlayout::STATE_FOCUS);
    return;
  }
  const std::wstring pattern = MakeLikePattern(text);
  if (mode == 0) {
    PageBind("setting_gift__setting_byname", {json::value(pattern)});
  } else if (mode == 2) {
    PageBind("setting_gift__setting_bygoodsname", {json::value(pattern), json::value(pattern), json::value(pattern)});
  } else if (mode == 3) {
    PageBind("setting_gift__setting_bygoodsno", {json::value(pattern), json::value(pattern), json::value(pattern)});
  }
}

void CGiftSettingWindow::OnSearchCancel() {
  DisableBlockControls();
  PageBind(kListKey);
}

void CGiftSettingWindow::OnSuggestions() {
  SetCtrlState(this, "#mnu_bblockup", 0, htmlayout::STATE_DISABLED);
  SetCtrlState(this, "#btn_bblockup", 0, htmlayout::STATE_DISABLED);
  PageBind(kSuggestKey);
}

void CGiftSettingWindow::OnBlockAll() {
  PageBind(kSuggestKey);
  if (!AskYesNo(settings::kBoxCaption, hwnd(), L"确定停用全部策略？")) return;
  std::vector<int> ids;
  if (list_)
    for (const element& row : list_.select_all(L":root > tr:not(.header):not(.fixed)"))
      if (const int id = RowRecId(row); id > 0) ids.push_back(id);
  if (ids.empty()) return ShowMessage(false, L"请选择需要停用的策略", nullptr);
  Block(ids);
}

void CGiftSettingWindow::OnBlockChecked() {
  if (!AskYesNo(settings::kBoxCaption, hwnd(), L"确定停用选中策略？")) return;
  std::vector<int> ids;
  if (list_)
    for (const element& row : list_.select_all(L":root > tr:checked"))
      if (const int id = RowRecId(row); id > 0) ids.push_back(id);
  if (ids.empty()) return ShowMessage(false, L"请选择需要停用的策略", nullptr);
  Block(ids);
}

void CGiftSettingWindow::Block(const std::vector<int>& ids) {
  // The log rows name what the update blocks: both commit together or neither does.
  try {
    CTransactionGuard guard(CreateDbConnection());
    db::SqlFilter filter;
    filter.AddIdList("recid", ids);
    ExecuteSql(kBlockLogSql, {filter.text(), std::wstring(gift_strategy::kModule), std::wstring(L"停用策略："),
                              BasicTools::GetCurrentUserId()});
    ExecuteSql("update g_cfg_giftsetting set bblockup = 1 where recid in (" + JoinIntsA(",", ids) + ");");
    guard.Commit();
  } catch (const std::exception& e) {
    return ShowMessage(false, db::ErrorMessageW(e), hwnd());
  }
  ShowMessage(false, L"停用成功", nullptr);
  RefreshList();
}

std::vector<int> CGiftSettingWindow::GroupIds() {
  std::vector<int> ids;
  if (list_)
    for (const element& row : list_.select_all(L":root > tr:checked, :root > tr[check=\"1\"]"))
      if (const int id = RowRecId(row); id > 0) ids.push_back(id);
  return ids;
}

void CGiftSettingWindow::SetGroup(const std::wstring& name, const std::vector<int>& ids) {
  try {
    ExecuteSql("UPDATE g_cfg_giftsetting SET GroupName=:GroupName WHERE RecID IN (" + JoinIntsA(",", ids) + ")",
               {name});
  } catch (const std::exception& e) {
    return ShowMessage(false, db::ErrorMessageW(e), hwnd());
  }
  RefreshGroupLists();
  RefreshList();
}

void CGiftSettingWindow::OnNewGroup() {
  DisableBlockControls();
  if (!FirstRow(L"tr:checked,tr[check=\"1\"]")) return ShowMessage(false, L"请选择赠品策略", hwnd());
  std::wstring name;
  if (!PromptText(name, L"输入分组名", hwnd(), L"分组", L"", 0, nullptr)) return;
  if (name.empty()) return ShowMessage(false, L"分组名不能为空", hwnd());
  int size = 0;
  try {
    ForEachServerRow(
        "SELECT COUNT(1) FROM g_cfg_giftsetting WHERE GroupName=:GroupName",
        [&](const soci::row& r) { return size = static_cast<int>(db::CellInt(r, 0)), false; }, {name});
  } catch (const std::exception& e) {
    return ShowMessage(false, db::ErrorMessageW(e), hwnd());
  }
  if (size >= 1 &&
      !AskYesNo(settings::kBoxCaption, hwnd(),
                L"该分组已存在，且有" + std::to_wstring(size) + L"个赠品策略，是否继续新建？"))
    return;
  const std::vector<int> ids = GroupIds();
  if (!ids.empty()) SetGroup(name, ids);
}

void CGiftSettingWindow::OnChangeGroup(const element& item) {
  DisableBlockControls();
  if (!FirstRow(L"tr:checked,tr[check=\"1\"]")) return ShowMessage(false, L"请选择赠品策略", hwnd());
  const std::vector<int> ids = GroupIds();
  if (ids.empty()) return;
  std::wstring name = item.text();
  if (name == L"无") name.clear();
  SetGroup(name, ids);
}

void CGiftSettingWindow::OnSaveKeywords() {
  const std::wstring text = GetCtrlText(this, "#edt_nogiftkey");
  if (text != keywords_) {
    try {
      BasicTools::SetSysConfig(kKeywordsKey, qv::WideToUtf8(text));
    } catch (const std::exception&) {
      return ShowMessage(false, L"保存关键字失败!", nullptr);
    }
    BasicTools::WriteSystemLog(gift_strategy::kModule,
                               L"客服备注不送关键字，从“" + keywords_ + L"”修改为“" + text + L"”");
    keywords_ = text;
  }
  ShowMessage(false, L"保存关键字成功!", nullptr);
}

QV_REGISTER_WINDOW(CGiftSettingWindow);

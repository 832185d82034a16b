/*
 * Fills a settings page from the key and value rows of g_cfg_sys and writes back what the user
 * changed. Load puts the values into the controls and records them as originals; OnSave runs
 * CheckRules, collects the differences and stores them with a log entry in one transaction.
 * LoadedLogisticMatchType links the two: it is the stored matching mode, used to undo a declined
 * change and to decide whether dependent rules are deleted. Some switches ask or check the server
 * as soon as they are clicked, and the remaining buttons open other windows, add a carrier, open a
 * folder or download picture categories.
 */
#include "settings/sys_config/sys_config_window.h"

#include <exception>
#include <filesystem>
#include <string>
#include <vector>

#include <soci/soci.h>

#include "app/common/dialogs.h"
#include "app/elements/element_helpers.h"
#include "app/registry/window_registry.h"
#include "db/soci/db_error.h"
#include "db/sql/row_cells.h"
#include "db/sql/statement_helpers.h"
#include "platform/base/textconv.h"
#include "platform/htmlayout/events.h"
#include "platform/htmlayout/htmlayout.h"
#include "platform/win/shell.h"
#include "services/basic_tools/current_user.h"
#include "services/basic_tools/sys_config.h"
#include "widgets/layouts/cache_items.h"
#include "services/basic_tools/system_log.h"
#include "services/ext_command/ext_command.h"
#include "settings/common/settings_form.h"
#include "app/entry/launcher_info.h"

using htmlayout::dom::element;

namespace sys_config {
// The login keeps g_cfg_sys and the choice lists; a save (or one whose answer never
// came) makes the next reader ask the server.
void AfterSave() {
  // Two separate copies are dropped; clearing one alone would let some readers go on with old
  // values.
  htmlayout::RemoveRowCaches();
  BasicTools::ForgetSysConfig();
}
}  // namespace sys_config

namespace {

constexpr wchar_t kSysConfigCaption[] = L"雀洛管理系统";
constexpr char kMatchKey[] = "trade_LogisticMatchType";

// Reads the first cell of the first row, or gives 0 when there is no row. Database errors pass
// through, so each caller decides what a failed count means.
long long SysConfigCount(const char* sql) {
  long long n = 0;
  ForEachServerRow(sql, [&n](const soci::row& r) {
    n = db::CellInt(r, 0);
    return false;
  });
  return n;
}

std::wstring FieldText(const CtrlWindow& w, const char* sel) {
  return GetCtrlText(w, sel, L"");
}
// A control missing from the page counts as not ticked.
bool IsTicked(const CtrlWindow& w, const char* sel) {
  const element e = FindCtrl(w, sel);
  return e && e.get_state(htmlayout::STATE_CHECKED);
}

}  // namespace

const WindowClassRegistration& CSysConfigWindow::Registration() {
  static const WindowClassRegistration r{"SysConfigWindow",
                                         "CSysConfigWindow",
                                         L"setting/config/sys_config.html",
                                         L"系统设置",
                                         900,
                                         650,
                                         0x92880000,
                                         0x92880000,
                                         0};
  return r;
}

void CSysConfigWindow::OnCreate(void*) {
  // Has to come before Load: it keeps the page as it was before any stored value, the state
  // RestorePageValues returns to when a save ends with an unknown outcome.
  settings_form::KeepPageValues(root());
  Load();
}

// Also runs a second time on the same page after an unknown save outcome, so its steps must not
// pile up on repetition. An error in the main block skips the steps after it and shows one
// message.
void CSysConfigWindow::Load() {
  const element root = this->root();
  try {
    // Each row goes to the control that carries its key. For a radio group the chosen value also
    // comes back through the last argument, which is how the matching mode is remembered.
    ForEachServerRow("select CfgKey,CfgValue from g_cfg_sys", [&](const soci::row& r) {
      const std::wstring key = qv::Utf8ToWide(db::CellText(r, 0)), value = qv::Utf8ToWide(db::CellText(r, 1));
      int radio = 0;
      if (settings_form::LoadSettingControl(root, key, value, &radio) && key == L"trade_LogisticMatchType")
        LoadedLogisticMatchType = radio;
      return true;
    });
    // The multiple choice boxes are derived from their key controls, so they can be filled only
    // after the rows above have set those.
    for (const element& dd : root.select_all(L".dd_checks"))
      settings_form::FillMultiChoiceFromKey(root, settings_form::MultiChoiceOf(dd));
    // The special carrier already exists, so the button that would add it is disabled.
    if (SysConfigCount("SELECT COUNT(1) FROM g_cfg_logisticlist WHERE LogisticCode = 'NOLOGIS'") != 0)
      SetCtrlState(this, "#btn_unneed_logistic", htmlayout::STATE_DISABLED, 0);
    // Taken after the values and choices are in place, so the stored settings and not the page's
    // defaults become the base for finding changes.
    settings_form::RecordOriginalValues(root, L"#cfg_info input, #cfg_info widget");
    // The X makes the stored id match the option values that OnDownloadCategories builds: 12
    // becomes "12X". Description holds the category's name, so the choice can be shown without
    // asking the shop again.
    ForEachServerRow(
        "SELECT CONCAT(CfgValue,'X'),Description FROM g_cfg_sys WHERE "
        "CfgKey='pic_upload_bind_top_categoryid'",
        [&](const soci::row& r) {
          const element popup = FindCtrl(this, "#sel_pic_updatdirectories popup");
          if (!popup) return false;
          // A page read again keeps only its own first option.
          const std::vector<element> options = popup.select_all(L"option");
          for (std::size_t i = 1; i < options.size(); ++i) options[i].detach();
          element option = element::create(*popup.document(), L"option", qv::Utf8ToWide(db::CellText(r, 1)));
          const std::wstring value = qv::Utf8ToWide(db::CellText(r, 0));
          option.set_attribute(L"value", value);
          popup.append(option);
          // Selected after the option is attached, since the value has to exist in the list to be
          // chosen.
          SetCtrlText(this, "#sel_pic_updatdirectories", value);
          return false;
        });
  } catch (const std::exception&) {
    // Shown without details; the page stays open with whatever was filled before the error.
    ShowMessage(false, L"数据库错误", hwnd());
  }
  // Kept apart from the block above, so a failure here neither shows a message nor disturbs the
  // loaded settings; the block is simply not switched on.
  try {
    // The area check is shown only to the first administrator, and only while it is
    // on: it can be switched off here, never on.
    if (BasicTools::GetCurrentUserId() == 1 && BasicTools::GetSysConfigInt("apilogistics_bCheckArea") != 0)
      if (element block = FindCtrl(this, "#send_online")) block.set_style_attribute(L"display", L"block");
  } catch (const std::exception&) {
  }
}

// Does more than check: it also copies the multiple choices into their key controls. OnSave must
// therefore call it before it collects the changed settings, or those choices would be missed. The
// first broken rule ends it.
bool CSysConfigWindow::CheckRules() {
  const auto refuse = [this](const wchar_t* text) {
    ShowMessage(false, text, hwnd());
    return false;
  };
  // The two options exclude each other, so having both on is refused.
  if (GetCtrlInt(this, "[key=stock_bTransferAutoOutIn]") == 1 &&
      GetCtrlInt(this, "[key=stock_bTransferInAutoCheck]") == 1)
    return refuse(L"“自动调拨出入库”开启,“自动审核调拨入库单”配置将失效,请选择两者其中一个");
  const element root = this->root();
  if (settings_form::RefuseNonNumbers(root, hwnd())) return false;
  // The reverse of the filling step in Load.
  for (const element& dd : root.select_all(L".dd_checks"))
    settings_form::StoreMultiChoiceToKey(root, settings_form::MultiChoiceOf(dd));
  if (GetCtrlInt(this, "[key=trade_bUseBarcode]") != 0) {
    const std::wstring order = FieldText(this, "[key=trade_Stockout_Barcode]"),
                       goods = FieldText(this, "[key=trade_Stockout_Barcode_Goods]");
    // The codes are compared as text, so two empty fields are also equal and refused while the
    // barcode option is on.
    if (order == goods) return refuse(L"出库验货，万能条码货品码与订单码不能相同，请检查输入内容");
    // The clear code matters only when its own option is on. It must then differ from both codes,
    // because a scan could not otherwise tell which action is meant.
    if (GetCtrlInt(this, "[key=trade_bconfirmgoods_clear_tradeinfo]") != 0) {
      const std::wstring clear = FieldText(this, "[key=trade_confirmgoods_clear_tradeinfo_code]");
      if (clear == order || clear == goods)
        return refuse(L"出库验货，万能条码与清空码不能相同，请检查输入内容");
    }
  }
  // The three day counts must not be 0 or above 30 and must rise strictly. 7, 14 and 30 pass; 7, 7
  // and 30 stop at the comparison of the first two, and 7, 14 and 31 at the limit.
  if (IsTicked(this, "[key='stock_bSellCountDayType']")) {
    const std::wstring t7 = FieldText(this, "[key='stock_SellCount7Day']"),
                       t14 = FieldText(this, "[key='stock_SellCount14Day']"),
                       t30 = FieldText(this, "[key='stock_SellCount30Day']");
    if (t7.empty() || t14.empty() || t30.empty()) return refuse(L"自定义销售天数不能为空！");
    const int d7 = settings_form::LeadingInt(t7), d14 = settings_form::LeadingInt(t14),
              d30 = settings_form::LeadingInt(t30);
    if (d7 == 0 || d14 == 0 || d30 == 0) return refuse(L"自定义销售天数不能是0!");
    if (d7 > 30 || d14 > 30 || d30 > 30) return refuse(L"自定义销售天数不能超过30天!");
    if (d7 >= d14) return refuse(L"7天销量对应天数不能超过或等于14天销量对应天数!");
    if (d14 >= d30) return refuse(L"14天销量对应天数不能超过或等于30天销量对应天数!");
  }
  if (GetCtrlInt(this, "[key=trade_CheckProvince]") != 0 &&
      FieldText(this, "[key=trade_check_province]").empty())
    return refuse(L"请选择校验省份！");
  return true;
}

// The changes, the log text and the category name are gathered from the page first, and the
// transaction works from those copies. Any outcome other than saved or unknown leaves the page and
// the user's input as they are.
void CSysConfigWindow::OnSave() {
  if (!CheckRules()) return;
  const element root = this->root();
  const std::vector<settings_form::ChangedSetting> settings = settings_form::ChangedSettings(root);
  std::wstring log;
  // False means there is nothing to log, and the entry is then skipped below.
  const bool logged = settings_form::BuildSettingsChangeLog(root, log);
  int matchType = LoadedLogisticMatchType;
  bool matchChanged = false;
  // Compared with the loaded mode and not merely found in the list, so the matching rules are
  // deleted only for a real switch.
  for (const auto& s : settings)
    if (s.key == kMatchKey && settings_form::LeadingInt(qv::Utf8ToWide(s.value)) != LoadedLogisticMatchType) {
      matchType = settings_form::LeadingInt(qv::Utf8ToWide(s.value));
      matchChanged = true;
    }
  const std::wstring category = FieldText(this, "#sel_pic_updatdirectories caption");
  const settings_form::SaveOutcome outcome = settings_form::SaveInOneTransaction(hwnd(), [&] {
    // The callback receives each changed setting and acts on the matching mode alone. Its
    // deletions belong to the same transaction, so rules and mode change together or not at all.
    settings_form::SaveChangedSettings(settings, [&](const settings_form::ChangedSetting& s) {
      if (s.key != kMatchKey || !matchChanged) return;
      // Match and postage rules belong to the old way of matching; the question at
      // the change told the user they must be set up again.
      ExecuteSql("DELETE FROM g_cfg_logisticmatch");
      ExecuteSql("DELETE FROM g_cfg_logistics_fee");
      ExecuteSql("DELETE FROM  g_cfg_sys WHERE cfgkey LIKE 'logi_bIndependentPost_%'");
      ExecuteSql("DELETE FROM  g_cfg_sys WHERE cfgkey LIKE 'logi_CodLogisticsId_%'");
    });
    // Runs on each save, changed or not, to keep the name beside the id. It follows the settings
    // so that an X written with the option value is cut off again: "12X" is stored as 12.
    ExecuteSql(
        "UPDATE g_cfg_sys SET CfgValue=TRIM(BOTH 'X' FROM CfgValue),Description=:Description WHERE "
        "CfgKey='pic_upload_bind_top_categoryid'",
        {json::value(category)});
    // Raises on failure inside the transaction, so the settings are not kept without their log
    // entry.
    if (logged) BasicTools::WriteSystemLogOrRaise(L"系统设置", log);
  });
  // The new mode becomes the base only once it is stored; after a failed save the old one still
  // serves for comparison and undo.
  if (outcome == settings_form::SaveOutcome::kSaved) {
    LoadedLogisticMatchType = matchType;
    sys_config::AfterSave();
    return CloseWithResult(this, 1);
  }
  // The server may or may not have kept the changes. The caches are dropped, the page goes back to
  // its state before loading, and Load shows what the server really holds.
  if (outcome == settings_form::SaveOutcome::kUnknown) {
    sys_config::AfterSave();
    settings_form::RestorePageValues(root);
    Load();
  }
}

// The third argument sets states and the fourth clears them: ticking the switch clears the
// disabled state of the dependent control, unticking sets it.
void CSysConfigWindow::OnTotalLimitClicked(const element& he) {
  const bool on = he.get_state(htmlayout::STATE_CHECKED);
  SetCtrlState(this, "[key='trade_TotalLimitBottomFinace']", on ? 0 : htmlayout::STATE_DISABLED,
               on ? htmlayout::STATE_DISABLED : 0);
}

// A radio that loses its mark changes state as well, so the unchecked case is left out and the
// question comes from the newly chosen one. Agreeing deletes nothing yet; that happens in OnSave.
void CSysConfigWindow::OnLogisticMatchTypeChanged(const element& he) {
  if (!he.get_state(htmlayout::STATE_CHECKED)) return;
  if (AskYesNo(kSysConfigCaption, hwnd(),
               L"注意!更改此设置后需要重新设置物流匹配策略和物流资费策略，是否继续？"))
    return;
  // Declining ticks the radio of the stored mode again, found by its key and value.
  const std::string sel = "input[type='radio'][key='trade_LogisticMatchType'][value=\"" +
                          std::to_string(LoadedLogisticMatchType) + "\"]";
  if (element back = FindCtrl(this, sel)) back.set_value(json::value(true));
}

// The control has already changed when this runs, so setting the opposite of its present state
// undoes the click. The change stands only when no order has status 4.
void CSysConfigWindow::OnFinanceSndCountChanged(const element& he) {
  long long waiting = 0;
  try {
    waiting = SysConfigCount("SELECT COUNT(1) FROM g_trade_tradelist WHERE TradeStatus=4");
  } catch (const std::exception&) {
    // Without the count the change cannot be allowed.
    he.set_value(json::value(!he.get_state(htmlayout::STATE_CHECKED)));
    return ShowMessage(false, L"数据库错误", hwnd());
  }
  if (waiting == 0) return;
  he.set_value(json::value(!he.get_state(htmlayout::STATE_CHECKED)));
  ShowMessage(false, L"修改此项时，财务审核不允许有未处理订单！", hwnd());
}

// Serves two switches and picks the question by the control's key. Switching off needs no
// confirmation; declining takes the tick away again.
void CSysConfigWindow::OnConfirmedSwitch(const element& he) {
  if (!he.get_state(htmlayout::STATE_CHECKED)) return;
  const std::wstring key = he.get_attribute(L"key", L"");
  const wchar_t* question =
      key == L"trade_bShowBarcodeInfo"
          ? L"启用出库验货统计订单条码信息将导致无法扫描万能条码、SN码以及组合装码，是否继续？"
          : L"启用此配置会共享您的黑名单设置信息，是否继续？";
  if (!AskYesNo(kSysConfigCaption, hwnd(), question)) he.set_value(json::value(false));
}

// The windows opened by this and the next three handlers take the address of a local int. That
// works because the modal call returns before the local goes out of scope. Their results are not
// used.
void CSysConfigWindow::OnAnnouncement() {
  int param = 0;
  RunWindowModalByName("AnnouncementEditWindow", hwnd(), &param, nullptr);
}

void CSysConfigWindow::OnBlacklist() {
  int param = 0;
  RunWindowModalByName("BlacklistConfigWindow", hwnd(), &param, nullptr);
}

void CSysConfigWindow::OnColor() {
  int param = -1;
  RunWindowModalByName("FlagWindow", hwnd(), &param, nullptr);
}

void CSysConfigWindow::OnAutoCheck() {
  int param = -1;
  RunWindowModalByName("SysConfigAutoCheckWindow", hwnd(), &param, nullptr);
}

void CSysConfigWindow::OnUnneedLogistic() {
  try {
    // Counted again at the click, since the carrier may have been added after this page was
    // loaded. In that case nothing is inserted, yet the button is disabled and success is reported
    // all the same.
    if (SysConfigCount("SELECT COUNT(1) FROM g_cfg_logisticlist WHERE LogisticCode = 'NOLOGIS'") == 0)
      ExecuteSql(
          "INSERT INTO g_cfg_logisticlist(LogisticName, LogisticCode, ErpLogisticCode, "
          "BillData)VALUES('淘宝无需物流专用', "
          "'NOLOGIS', 'NOLOGIS', '')");
  } catch (const std::exception&) {
    ShowMessage(false, L"数据库操作失败", hwnd());
    return;
  }
  SetCtrlState(this, "#btn_unneed_logistic", htmlayout::STATE_DISABLED, 0);
  ShowMessage(false, L"无需物流添加成功!", hwnd());
}

void CSysConfigWindow::OnThumbnailFolder() {
  const std::filesystem::path data = GetClientDataFolder();
  // An empty path means the data folder is not known; going on would build a path relative to the
  // current directory.
  if (data.empty()) return;
  const std::filesystem::path folder = data / "images" / "taobao" / "qvxthumbnail";
  // A folder the program never wrote to yet is made, so the shell has one to open.
  std::error_code ec;
  // The overload with an error code does not throw, and an existing folder is no error. The result
  // is not looked at: the shell is asked to open the path either way.
  std::filesystem::create_directories(folder, ec);
  win::ShellOpen(folder.wstring());
}

// Runs both when another shop is chosen and from the download button. The old options go before
// the request, so after a failure the list holds no categories of the previous shop, just its own
// first option.
void CSysConfigWindow::OnDownloadCategories() {
  const int shopId = GetCtrlInt(this, "#sel_pic_updateshop");
  if (shopId == 0) return;
  const element popup = FindCtrl(this, "#sel_pic_updatdirectories popup");
  if (!popup) return;
  const std::vector<element> options = popup.select_all(L"option");
  // Starts at 1 to keep the page's own first option. The elements were collected beforehand, so
  // detaching them does not upset the loop.
  for (std::size_t i = 1; i < options.size(); ++i) options[i].detach();
  SetCtrlInt(this, "#sel_pic_updatdirectories", 0);
  try {
    int status = 0;
    std::wstring result, error;
    // The answers are taken in the order they are chained: status, result, error. The error text
    // and the form of the result decide what follows.
    ExtCommand("goods", "get_category").Arg(shopId).Answer(status).Answer(result).Answer(error).Run();
    if (!error.empty()) return ShowMessage(false, L"下载空间目录发生接口异常:\n" + error, hwnd());
    bool ok = false;
    const json::value list = json::value::parse_json(qv::WideToUtf8(result), &ok);
    // An answer that is not a JSON array is shown as received, which gives the user the service's
    // own words.
    if (!ok || !list.is_array()) return ShowMessage(false, L"下载空间目录发生错误:\n" + result, hwnd());
    for (int i = 0; i < list.length(); ++i) {
      const json::value item = list.get_item(i);
      const json::value id = item.get_item("ID"), name = item.get_item("Name");
      // Entries without an id or with a name that is not text are skipped, and the rest of the
      // list is still used.
      if (id.is_undefined() || !name.is_string()) continue;
      // The category's name is shown as text, never read as markup.
      element option = element::create(*popup.document(), L"option", name.get_chars());
      // Same form as in Load, id 12 becoming "12X", so a stored category and a downloaded one have
      // equal values.
      option.set_attribute(L"value", id.to_string() + L"X");
      popup.append(option);
    }
  } catch (const std::exception& e) {
    ShowMessage(false, L"下载空间目录发生错误:\n" + db::ErrorMessageW(e), hwnd());
  }
}

// The two confirmed switches share one handler, as do the shop list and the download button. The
// empty entry ends the map, and events without a handler pass to the base window.
bool CSysConfigWindow::HandleEvent(const element& he, unsigned group, void* prm) {
  using namespace htmlayout;
  using W = CSysConfigWindow;
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_save", BUTTON_CLICK, &W::OnSave),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "[key='trade_bTradeTotalLimitFinace']", BUTTON_STATE_CHANGED,
               &W::OnTotalLimitClicked),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "[key='trade_LogisticMatchType']", BUTTON_STATE_CHANGED,
               &W::OnLogisticMatchTypeChanged),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "[key='trade_FinanceCheck_SndCount']", BUTTON_STATE_CHANGED,
               &W::OnFinanceSndCountChanged),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "[key='trade_bShowBarcodeInfo']", BUTTON_STATE_CHANGED,
               &W::OnConfirmedSwitch),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "[key='trade_bcheck_cloud_blacklist']", BUTTON_STATE_CHANGED,
               &W::OnConfirmedSwitch),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_set_announcement", BUTTON_CLICK, &W::OnAnnouncement),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_blacklist_import", BUTTON_CLICK, &W::OnBlacklist),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_color", BUTTON_CLICK, &W::OnColor),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_auto_check", BUTTON_CLICK, &W::OnAutoCheck),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_unneed_logistic", BUTTON_CLICK, &W::OnUnneedLogistic),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_empty_thumbnail", BUTTON_CLICK, &W::OnThumbnailFolder),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#sel_pic_updateshop", SELECT_SELECTION_CHANGED,
               &W::OnDownloadCategories),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#sel_pic_updatdirectories_dowload", BUTTON_CLICK,
               &W::OnDownloadCategories),
      {},
  };
  return DispatchEventMap(this, map, he, group, prm) || CBaseWindow::HandleEvent(he, group, prm);
}

QV_REGISTER_WINDOW(CSysConfigWindow);

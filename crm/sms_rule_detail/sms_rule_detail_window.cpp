#include "crm/sms_rule_detail/sms_rule_detail_window.h"

#include <soci/soci.h>

#include <exception>
#include <optional>
#include <string>

#include "app/common/dialogs.h"
#include "app/elements/element_helpers.h"
#include "db/sql/guarded_run.h"
#include "db/sql/row_cells.h"
#include "db/sql/statement_helpers.h"
#include "db/sql/thread_session.h"
#include "db/sql/transaction_guard.h"
#include "platform/htmlayout/events.h"
#include "services/basic_tools/current_user.h"
#include "services/basic_tools/sys_config.h"

using htmlayout::dom::element;

namespace {

const char kSmsRuleUpdate[] =
    "UPDATE g_sms_rule SET ShopID=:p1, ActiveStep=:p2, SndDelay=:p3, TemplateID=:p4, bBlockUp=:p5, "
    "MinSndDelay=:p6, MaxSndDelay=:p7 WHERE RuleID=:p8 ";
const char kSmsRuleInsert[] =
    "INSERT INTO g_sms_rule SET ShopID=:p1, ActiveStep=:p2, SndDelay=:p3, TemplateID=:p4, bBlockUp=:p5, "
    "MinSndDelay=:p6, MaxSndDelay=:p7 ";
constexpr int kSmsUnpaidReminder = 11;
// What the editor writes of a rule.
const char kSmsRuleCells[] =
    "SELECT ShopID, ActiveStep, SndDelay, TemplateID, bBlockUp, MinSndDelay, MaxSndDelay FROM g_sms_rule "
    "WHERE RuleID=:p1";
// The rules holding the values a save sends.
const char kSmsRulesAlike[] =
    " FROM g_sms_rule WHERE ShopID=:p1 AND ActiveStep=:p2 AND SndDelay=:p3 AND TemplateID=:p4 AND "
    "bBlockUp=:p5 AND "
    "MinSndDelay=:p6 AND MaxSndDelay=:p7";

// Parcel tracking's switch, read by the first editor of a login.
std::optional<std::string>& SmsParcelTracking() {
  static std::optional<std::string> value;
  return value;
}
const BasicTools::LoginStateReset kForgetSmsParcelTracking([] { SmsParcelTracking().reset(); });

}  // namespace

const WindowClassRegistration& CSmsRuleDetailWindow::Registration() {
  static const WindowClassRegistration r{"SmsRuleDetailWindow",
                                         "CSmsRuleDetailWindow",
                                         L"setting/config/sms_rule_detail.html",
                                         L"编辑短信发送策略",
                                         500,
                                         420,
                                         0x12000000,
                                         0x52000000,
                                         0};
  return r;
}

CSmsRuleDetailWindow::~CSmsRuleDetailWindow() { form_ = element(); }

void CSmsRuleDetailWindow::OnCreate(void* param) {
  form_ = FindCtrl(this, "#tb_rule_info");
  if (param) {
    SetTitle(L"修改短信发送策略");
    ruleId_ = *static_cast<const int*>(param);
    if (form_) form_.xcall("bind", {json::value("cfg_sms_rule_info_id"), json::value(ruleId_)});
    loaded_ = change_outcome::LoadedRecord(kSmsRuleCells, {ruleId_});
    try {
      loaded_.Load();
    } catch (const std::exception&) {
      // A rule never read refuses its save as changed rather than overwrite it.
    }
    SetForType(GetCtrlInt(this, "[field='ActiveStep']", 0));
    // Filling the form is no edit of the user's.
    if (form_) form_.remove_attribute(L"changed");
  } else {
    ruleId_ = 0;
    SetTitle(L"新建短信发送策略");
    SetForType(0);
    // The bound lists start on their first row; a new rule names its shop and template itself.
    SetCtrlInt(this, "[field='ShopID']", 0);
    SetCtrlInt(this, "[field='TemplateID']", 0);
  }
  std::optional<std::string>& kdn = SmsParcelTracking();
  if (!kdn) {
    try {
      kdn = BasicTools::GetSysConfig("logistic_post_usekdn");
    } catch (const std::exception&) {
      kdn = std::string();  // read again by the next login, not by every editor
    }
  }
  if (kdn->empty() || *kdn == "0")
    if (const element body = FindCtrl(this, "body")) body.set_attribute(L"close_kdn", L"true");
}

void CSmsRuleDetailWindow::SetForType(int activeStep) {
  if (form_) form_.set_attribute(L"for_type", activeStep == kSmsUnpaidReminder ? L"2" : L"1");
}

bool CSmsRuleDetailWindow::HandleEvent(const element& he, unsigned group, void* params) {
  using namespace htmlayout;
  using W = CSmsRuleDetailWindow;
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "[field='ActiveStep']", SELECT_SELECTION_CHANGED, &W::OnEventChanged),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_save", BUTTON_CLICK, &W::OnSave),
      {},
  };
  return DispatchEventMap(this, map, he, group, params) || CBaseWindow::HandleEvent(he, group, params);
}

bool CSmsRuleDetailWindow::OnEventChanged(const element&) {
  SetForType(GetCtrlInt(this, "[field='ActiveStep']", 0));
  return false;  // the page's own change mark still runs
}

void CSmsRuleDetailWindow::OnSave() {
  const int shop = GetCtrlInt(this, "[field='ShopID']", 0);
  const int step = GetCtrlInt(this, "[field='ActiveStep']", 0);
  const int delay = GetCtrlInt(this, "[field='SndDelay']", 0);
  const int templ = GetCtrlInt(this, "[field='TemplateID']", 0);
  const int minDelay = GetCtrlInt(this, "[field='MinSndDelay']", 0);
  const int maxDelay = GetCtrlInt(this, "[field='MaxSndDelay']", 0);
  const int blocked = GetCtrlBool(this, "[field='bBlockUp']", false) ? 1 : 0;
  if (shop <= 0) return ShowMessage(true, L"请选择店铺!", hwnd());
  if (step <= 0) return ShowMessage(true, L"请选择触发事件!", hwnd());
  if (templ <= 0) return ShowMessage(true, L"请选择发送模板!", hwnd());
  if (step == kSmsUnpaidReminder && minDelay <= 0) return ShowMessage(true, L"拍单后未付款时间需大于0!", hwnd());
  if (step == kSmsUnpaidReminder && maxDelay < minDelay)
    return ShowMessage(true, L"拍单不超过时间应大于下单时间!", hwnd());
  try {
    if (step >= 12 && step <= 15) {
      long long afterSales = 0;
      ForEachServerRow(
          "SELECT bAfterSales FROM g_sms_template WHERE TemplateID=:ID",
          [&](const soci::row& r) { return afterSales = db::CellInt(r, 0), false; }, {templ});
      if (afterSales != 1) return ShowMessage(true, L"请选择售后短信模板!", hwnd());
    }
    if (ruleId_ >= 1 && (!form_ || !form_.has_attribute(L"changed"))) return CloseWithResult(this, 2);
  } catch (const std::exception&) {
    return ShowMessage(true, L"网络错误，请重试", hwnd());
  }
  // A lost reply is read back (a new rule by one more rule of these values, an edit by
  // the rule holding them), never sent again; a rule changed meanwhile is refused.
  const db::SqlValues values{shop, step, delay, templ, blocked, minDelay, maxDelay};
  long long alikeBefore = 0;
  bool changedMeanwhile = false;
  const auto alike = [&] {
    long long n = 0;
    ForEachServerRow(
        std::string("SELECT COUNT(*)") + kSmsRulesAlike,
        [&n](const soci::row& r) { return n = db::CellInt(r, 0), false; }, values);
    return n;
  };
  const db::GuardedResult r = db::GuardedChange(
      "sms rule save",
      [&] {
        CTransactionGuard guard(CreateDbConnection());
        if (ruleId_ >= 1) {
          changedMeanwhile = !loaded_.StillAsLoaded();
          if (changedMeanwhile) return;
          db::SqlValues update = values;
          update.emplace_back(ruleId_);
          ExecuteSql(kSmsRuleUpdate, update);
        } else {
          alikeBefore = alike();
          ExecuteSql(kSmsRuleInsert, values);
        }
        guard.Commit();
      },
      [&] {
        if (ruleId_ < 1) return alike() > alikeBefore;
        db::SqlValues held = values;
        held.emplace_back(ruleId_);
        return change_outcome::HasRow(std::string("SELECT 1") + kSmsRulesAlike + " AND RuleID=:p8", held);
      });
  if (changedMeanwhile && r.outcome == db::GuardedOutcome::kDone && !r.readBack)
    return ShowMessage(true, L"短信发送策略已经被系统或者其它人员修改，请重新打开后再修改！", hwnd());
  if (change_outcome::Tell(hwnd(), r,
                           {L"保存成功", L"网络中断，短信发送策略未保存，已重新连接，请重新保存",
                            L"网络错误，请重试", false}) == change_outcome::Told::kNotDone)
    return;
  CloseWithResult(this, 1);
}

QV_REGISTER_WINDOW(CSmsRuleDetailWindow);

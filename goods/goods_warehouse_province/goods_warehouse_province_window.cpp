/*
 * Edits the rule that ties a SKU and a province to a warehouse, for one SKU or for all SKUs of the
 * goods. OnCreate fills the three lists and, for an existing rule, binds the form and locks the
 * SKU and province. OnSave writes with an upsert, so adding and changing share one path and recId_
 * plays no part in it. The rule and its log row share a transaction, and the log row's id later
 * serves to check whether the save was stored.
 */
#include "goods/goods_warehouse_province/goods_warehouse_province_window.h"

#include <exception>
#include <soci/soci.h>

#include "app/common/dialogs.h"
#include "app/elements/element_helpers.h"
#include "app/registry/window_registry.h"
#include "db/soci/db_error.h"
#include "db/sql/guarded_run.h"
#include "db/sql/row_cells.h"
#include "db/sql/statement_helpers.h"
#include "db/sql/thread_session.h"
#include "db/sql/transaction_guard.h"
#include "platform/base/fileutil.h"
#include "platform/base/textconv.h"
#include "platform/base/textfuncs.h"
#include "services/basic_tools/lookups.h"
#include "services/goods_utils/goods_queries.h"

using htmlayout::dom::element;

namespace {

constexpr const wchar_t* kRuleCaption = L"雀洛管理系统";
// When a row with the same key exists, only its warehouse and force flag are replaced. Repeating
// the same save therefore leaves the same rule.
constexpr const char* kRuleOneSku =
    "INSERT INTO g_goods_warehouse(SpecID,GoodsID,Province,WarehouseID,bForce) VALUES "
    "(:SpecID,:GoodsID,:Province,:WarehouseID,:bForce)  ON DUPLICATE KEY UPDATE "
    "WarehouseID=VALUES(WarehouseID),bForce=VALUES(bForce)";
// Takes the SKUs from the goods' own spec rows. If a goods has 3 SKUs and one already has a
// matching rule, two rows are added and one is overwritten.
constexpr const char* kRuleAllSkus =
    "INSERT INTO g_goods_warehouse(SpecID,GoodsID,Province,WarehouseID,bForce) SELECT "
    "SpecID,GoodsID,:Province,:WarehouseID,:bForce FROM g_goods_goodsspec WHERE GoodsID=:GoodsID  ON DUPLICATE KEY "
    "UPDATE WarehouseID=VALUES(WarehouseID),bForce=VALUES(bForce)";

// Gives 0 for a null map, a missing name or a value that is not an int; a RecID of 0 then means a
// new rule.
int RuleMapInt(const json::value* map, const char* name) {
  if (!map || !map->is_map()) return 0;
  const json::value v = map->get_item(name);
  return v.is_int() ? v.get(0) : 0;
}

// Fills the option group of a drop-down from (id, name) rows; with `byName` the
// option's value is the name itself (the province is stored as text).
void RuleFillOptions(const element& dropdown, const char* key, const db::SqlValues& values, bool byName) {
  const element group = dropdown ? dropdown.find_first(L"optgroup") : element();
  if (!group) return;
  group.clear_children();
  ForEachServerRow(key, [&](const soci::row& r) {
    const std::wstring name = qv::Utf8ToWide(db::CellText(r, 1));
    element o = element::create(*group.document(), L"option", name);
    // The temporary text from to_wstring lives until the end of this full expression, so its
    // pointer is valid throughout the call.
    o.set_attribute(L"value", byName ? name.c_str() : std::to_wstring(db::CellInt(r, 0)).c_str());
    group.append(o);
    return true;
  }, values);
}

std::wstring RuleCaptionOf(const element& dropdown) {
  const element c = dropdown ? dropdown.find_first(L"caption") : element();
  return c ? Trim(c.text()) : std::wstring();
}

}  // namespace

const WindowClassRegistration& CGoodsWarehouseProvinceWindow::Registration() {
  static const WindowClassRegistration r{"GoodsWarehouseProvinceWindow", "CGoodsWarehouseProvinceWindow",
                                         L"goods_mgr/goods_detail/goods_warehouse_province.html", L"地域匹配仓库", 400,
                                         200, 0x928C0000, 0x928C0000, 0};
  return r;
}

CGoodsWarehouseProvinceWindow::~CGoodsWarehouseProvinceWindow() = default;

void CGoodsWarehouseProvinceWindow::OnCreate(void* param) {
  const auto* map = static_cast<const json::value*>(param);
  recId_ = RuleMapInt(map, "RecID");
  goodsId_ = RuleMapInt(map, "GoodsID");
  try {
    // One try covers all three lists, so a failure in one leaves those after it unfilled and the
    // window still opens.
    RuleFillOptions(FindCtrl(this, "#sd_snd_province"), "common__get_all_province", {}, true);
    RuleFillOptions(FindCtrl(this, "#sel_spec"), "common__get_specnameselect_by_goodsid", {db::SqlValue(goodsId_)}, false);
    RuleFillOptions(FindCtrl(this, "#sel_warehouse"), "common__get_warehousename", {}, false);
  } catch (const std::exception& e) {
    AppendLogLine(std::string("province rule\tlists\t") + db::ErrorMessage(e), "db_error.log");
  }
  // For the SKU, 0 stands for all SKUs of the goods; for the warehouse it means none chosen, which
  // OnSave refuses.
  for (const char* sel : {"#sel_spec", "#sel_warehouse"})
    if (element dd = FindCtrl(this, sel)) dd.set_value(json::value(0));
  if (recId_ < 1) return;
  // SKU and province identify the rule in the upsert. If they could be changed here, saving would
  // write a different rule and leave this one as it was.
  SetCtrlState(this, "#sel_spec", htmlayout::STATE_DISABLED, 0);
  SetCtrlState(this, "#sd_snd_province", htmlayout::STATE_DISABLED, 0);
  json::value answer;
  if (element form = FindCtrl(this, "#provider_detail"))
    form.xcall("bind", {json::value("goods_warehouse_province_detail"), json::value(recId_)}, &answer);
  // A rule whose SKU or warehouse is no longer offered cannot be shown truthfully.
  if (GetCtrlInt(this, "#sel_spec", 0) == 0 || GetCtrlInt(this, "#sel_warehouse", 0) == 0) {
    ShowMessage(false, L"数据异常，请检查该单品或仓库状态", hwnd());
    htmlayout::CCoolWindow::CloseWithResult(this, 2);
  }
}

bool CGoodsWarehouseProvinceWindow::HandleEvent(const element& he, unsigned group, void* prm) {
  using namespace htmlayout;
  using W = CGoodsWarehouseProvinceWindow;
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_save", BUTTON_CLICK, &W::OnSave),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, ".btn_cancel", BUTTON_CLICK, &W::OnCancel),
      {},
  };
  return DispatchEventMap(this, map, he, group, prm) || CBaseWindow::HandleEvent(he, group, prm);
}

void CGoodsWarehouseProvinceWindow::OnSave() {
  const int spec = GetCtrlInt(this, "#sel_spec", 0);
  const element provinceBox = FindCtrl(this, "#sd_snd_province");
  std::wstring province = GetCtrlText(this, "#sd_snd_province", L"");
  // When the control yields no text, the caption shown on the drop-down is used instead. Trimming
  // comes later, so a province of blanks alone is refused as empty.
  if (province.empty()) province = RuleCaptionOf(provinceBox);
  const int warehouse = GetCtrlInt(this, "#sel_warehouse", 0);
  const int force = GetCtrlBool(this, "#force_warehouse", false) ? 1 : 0;
  // Writing to all SKUs overwrites their existing rules, so it needs a yes. Any other answer
  // returns with the window open and nothing written.
  if (spec == 0 &&
      !AskYesNo(kRuleCaption, hwnd(), L"确定选择所有规格？选择所有规格将覆盖已有的设置(如果存在)！"))
    return;
  province = Trim(province);
  if (province.empty()) return ShowMessage(false, L"请输入省份！", hwnd());
  if (warehouse == 0) return ShowMessage(false, L"请选择仓库！", hwnd());
  // The text is put together before the guarded change, so the callback touches no controls.
  const std::wstring log = L"地域匹配仓库：规格:" + (spec == 0 ? std::wstring(L"全部规格") : RuleCaptionOf(FindCtrl(this, "#sel_spec"))) +
                           L" 省份:" + province + L" 仓库:" + RuleCaptionOf(FindCtrl(this, "#sel_warehouse")) +
                           L" 强制匹配:" + (force ? L"是" : L"否");
  const db::SqlValue p(qv::WideToUtf8(province));
  long long logLine = 0;
  const db::GuardedResult r = db::GuardedChange(
      "province rule",
      [&] {
        // Cleared on each run, so the check callback cannot look for a log row left from an
        // earlier run.
        logLine = 0;
        // The rule and its log row go together.
        CTransactionGuard guard(CreateDbConnection());
        // The values are bound by position, and the two statements list their placeholders in
        // different orders: the SKU form starts with SKU and goods, the other ends with the goods.
        if (spec == 0)
          ExecuteWithValues(*CreateDbConnection(), kRuleAllSkus,
                            {p, db::SqlValue(warehouse), db::SqlValue(force), db::SqlValue(goodsId_)});
        else
          ExecuteWithValues(*CreateDbConnection(), kRuleOneSku,
                            {db::SqlValue(spec), db::SqlValue(goodsId_), p, db::SqlValue(warehouse), db::SqlValue(force)});
        GoodsUtils::InsertGoodsEditLog(goodsId_, log);
        // Read right after the log insert, while that is still the session's last one, and before
        // the commit, so the id is known even if the commit's reply is lost.
        logLine = BasicTools::GetLastInsertId();
        guard.Commit();
      },
      // This save's log row, written in its transaction: there, all of the save is.
      [&] { return GoodsUtils::GoodsEditLogStored(logLine, goodsId_); });
  if (r.outcome == db::GuardedOutcome::kFailed && !r.readBack)
    AppendLogLine(std::string("province rule\tsave\t") + r.message, "db_error.log");
  const SaveTold told = TellSaveOutcome(r, L"", L"网络中断，规则未保存，已重新连接，请重新保存", L"保存时发生异常！",
                                        [this](const std::wstring& t) { ShowMessage(false, t, hwnd()); });
  // The window stays open with its input for another try.
  if (told == SaveTold::kNotSaved || told == SaveTold::kFailed) return;
  // Stored, or it may be: the tab reads it again.
  htmlayout::CCoolWindow::CloseWithResult(this, 1);
}

void CGoodsWarehouseProvinceWindow::OnCancel() { htmlayout::CCoolWindow::CloseWithResult(this, 2); }

QV_REGISTER_WINDOW(CGoodsWarehouseProvinceWindow);

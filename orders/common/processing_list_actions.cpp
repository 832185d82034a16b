#include "orders/common/processing_list_actions.h"

#include <exception>
#include <set>
#include <string>
#include <vector>

#include "app/base/base_window.h"
#include "app/binding/record_binding.h"
#include "app/common/dialogs.h"
#include "app/elements/element_helpers.h"
#include "app/registry/window_registry.h"
#include "db/sql/statement_helpers.h"
#include "db/sql/thread_session.h"
#include "db/sql/transaction_guard.h"
#include "orders/common/order_list_events.h"
#include "orders/common/trade_batch_frame.h"
#include "orders/common/trade_freeze_batch.h"
#include "orders/common/trade_menu_bodies.h"
#include "orders/common/trade_note_actions.h"
#include "platform/htmlayout/events.h"
#include "services/basic_tools/current_user.h"
#include "services/basic_tools/pickers.h"
#include "services/basic_tools/record_flag.h"
#include "services/trade_utils/order_dialog_params.h"
#include "services/trade_utils/trade_log.h"
#include "services/trade_utils/trade_state.h"

using htmlayout::dom::element;

const ProcessingBatchMember kProcessingFlagPicker{kBatchFieldFlag, L"请选择要标记的记录", L" 个订单修改标记?",
                                                  L"修改标记订单错误列表", ProcessingBatchMember::Rewrite::Flag, false};
const ProcessingBatchMember kProcessingFlagMenu{kBatchFieldFlag, L"请选择要标记的记录", L" 个订单修改标记?",
                                                L"修改标记订单错误列表", ProcessingBatchMember::Rewrite::Flag, true};
const ProcessingBatchMember kProcessingLogisticsMenu{kBatchFieldLogistics, L"请选择要修改物流的订单",
                                                     L" 个订单修改物流公司?", L"修改物流订单错误列表",
                                                     ProcessingBatchMember::Rewrite::Logistics, false};
const ProcessingBatchMember kProcessingWarehouseMenu{kBatchFieldWarehouse, L"请选择要修改仓库的订单!",
                                                     L" 个订单修改仓库?", L"修改仓库订单错误列表",
                                                     ProcessingBatchMember::Rewrite::Warehouse, false};

// Helpers of this file only; named so that no unity batch meets them unqualified.
namespace pla {

const wchar_t kCaption[] = L"雀洛管理系统";
constexpr int kChargeCod = 4;

element EventSource(void* prm) {
  auto* p = static_cast<htmlayout::BEHAVIOR_EVENT_PARAMS*>(prm);
  return p ? p->he : element();
}

// A row's integer attribute; missing or not a number: 0 (a leading "-" counts).
int IntAttr(const element& e, const wchar_t* name) { return e ? e.get_attribute_int(name, 0) : 0; }

int ResultCode(const TradeOpResult& r) {
  const json::value code = r.is_map() ? r.get_item("code") : json::value();
  return code.is_int() ? code.get(0) : 0;
}

std::wstring ResultText(const TradeOpResult& r) { return r.is_map() ? r.get_item("msg").get(L"") : std::wstring(); }

// TradeInputWindow with {rec_id, type}; the typed text under `key` on 1.
bool AskInput(win::HWND owner, int recId, int type, const char* key, std::wstring& text) {
  json::value input = json::value::make_map();
  input.set_item("rec_id", json::value(recId));
  input.set_item("type", json::value(type));
  if (RunWindowModalByName("TradeInputWindow", owner, &input, nullptr) != 1) return false;
  text = input.get_item(key).get(L"");
  return true;
}

// Pre-order lines without goods (-4) or with a missing SKU (-5) do not stop a freeze.
bool PreOrderFreezeCheckPasses(int code) { return code >= 0 || code == -4 || code == -5; }

// An item that only opens a sub-menu ("其他") chooses nothing.
bool IsSubmenuItem(const element& item) { return item && item.find_first(L":root > menu"); }

void Say(win::HWND owner, const wchar_t* text) { ShowMessage(false, text, owner); }

}  // namespace pla


CProcessingListActions::~CProcessingListActions() { tradeList_ = noteList_ = element(); }

void CProcessingListActions::AttachProcessingList(CBaseWindow* window) {
  listWindow_ = window;
  tradeList_ = FindCtrl(window, "#trade_list");
  noteList_ = FindCtrl(window, "#trade_notelist");
}

win::HWND CProcessingListActions::ListOwner() const { return listWindow_ ? listWindow_->hwnd() : nullptr; }

// ---- context menu -------------------------------------------------------------------

bool CProcessingListActions::OnFinanceMenuState(const element&, void* prm) {
  const element menu = pla::EventSource(prm);
  if (!menu || menu.get_attribute(L"id", L"") != L"trade_ctx_menu") return false;
  static const char* const kFollowers[] = {"#mnu_freeze", "#mnu_return_check", "#mnu_trade_fincheck",
                                           "#mnu_trade_fincheck_force"};
  // The item's state goes with the attribute: a page that starts an item disabled
  // keeps the state until it is cleared.
  for (const char* id : {"#mnu_freeze", "#mnu_unfreeze", "#mnu_return_check", "#mnu_trade_fincheck",
                         "#mnu_trade_fincheck_force"}) {
    RemoveCtrlAttr(listWindow_, id, L"disabled");
    SetCtrlState(listWindow_, id, 0, htmlayout::STATE_DISABLED);
  }
  auto disable = [this](const char* id) {
    SetCtrlAttr(listWindow_, id, L"disabled", L"1");
    SetCtrlState(listWindow_, id, htmlayout::STATE_DISABLED, 0);
  };
  const std::vector<element> rows = TradeBatch::CheckedRows(tradeList_);
  const bool frozen = !rows.empty() && pla::IntAttr(rows.front(), L"data-bFreezed") != 0;
  if (frozen) {
    for (const char* id : kFollowers) disable(id);
  } else {
    disable("#mnu_unfreeze");
  }
  return true;
}

// ---- order detail -------------------------------------------------------------------

bool CProcessingListActions::OpenDetail(int tradeId, bool throughDocumentOpener) {
  if (throughDocumentOpener) {
    BasicTools::OpenDocumentByType(1, ListOwner(), tradeId);
  } else {
    int id = tradeId;
    RunWindowModalByName("TradeDetailWindow", ListOwner(), &id, nullptr);
  }
  return true;
}

bool CProcessingListActions::OnFirstCheckedDetail(const element&, void*) {
  const std::vector<element> rows = TradeBatch::CheckedRows(tradeList_);
  if (rows.empty()) return false;
  const int tradeId = pla::IntAttr(rows.front(), L"rec_id");
  if (tradeId <= 0) {
    pla::Say(ListOwner(), L"无效的订单!");
    return false;
  }
  return OpenDetail(tradeId, false);
}

bool CProcessingListActions::OnPreOrderMenuDetail(const element&, void*) {
  const std::vector<element> rows = TradeBatch::CheckedRows(tradeList_);
  if (rows.empty()) return false;
  const int tradeId = pla::IntAttr(rows.front(), L"rec_id");
  if (tradeId <= 0) {
    pla::Say(ListOwner(), L"无效的订单!");
    return false;
  }
  return OpenDetail(tradeId, true);
}

bool CProcessingListActions::OnPreOrderRowDetail(const element&, void* prm) {
  element row = pla::EventSource(prm);
  if (row && row.tag() != L"tr") row = element();
  if (!row) {
    pla::Say(ListOwner(), L"请选择要修改的订单!");
    return false;
  }
  const int tradeId = pla::IntAttr(row, L"rec_id");
  if (tradeId < 0) {
    pla::Say(ListOwner(), L"无效的订单！");
    return false;
  }
  return OpenDetail(tradeId, true);
}

// ---- freeze -------------------------------------------------------------------------

bool CProcessingListActions::OnFreezeOne(const element&, void*) {
  const std::vector<element> rows = TradeBatch::CheckedRows(tradeList_);
  if (rows.empty()) {
    pla::Say(ListOwner(), L"请选择订单!");
    return false;
  }
  const int tradeId = pla::IntAttr(rows.front(), L"rec_id");
  if (tradeId < 0) {
    pla::Say(ListOwner(), L"无效的订单！");
    return false;
  }
  std::wstring reason;
  if (!pla::AskInput(ListOwner(), tradeId, 8, "FreezeReason", reason)) return true;
  const TradeOpResult done = TradeUtils::FreezeTrade(tradeId, reason);
  if (pla::ResultCode(done) < 0) {
    ShowMessage(false, pla::ResultText(done), ListOwner());
    return false;
  }
  rows.front().set_attribute(L"data-bFreezed", L"1");
  return true;
}

bool CProcessingListActions::OnUnfreezeOne(const element&, void*) {
  const std::vector<element> rows = TradeBatch::CheckedRows(tradeList_);
  if (rows.empty()) {
    pla::Say(ListOwner(), L"请选择订单!");
    return false;
  }
  const int tradeId = pla::IntAttr(rows.front(), L"rec_id");
  if (tradeId < 0) {
    pla::Say(ListOwner(), L"无效的订单！");
    return false;
  }
  const TradeOpResult done = TradeUtils::UnfreezeTrade(tradeId);
  if (pla::ResultCode(done) < 0) {
    ShowMessage(false, pla::ResultText(done), ListOwner());
    return false;
  }
  rows.front().remove_attribute(L"data-bFreezed");
  return true;
}

bool CProcessingListActions::OnFreezeChecked(const element&, void*) {
  const std::vector<element> rows = TradeBatch::CheckedRows(tradeList_);
  if (rows.empty()) {
    pla::Say(ListOwner(), L"请选择订单!");
    return false;
  }
  std::wstring reason;
  if (!TradeBatch::AskFreezeReason(rows.front(), ListOwner(), reason)) return false;
  TradeBatch::FreezeRows(rows, reason, &pla::PreOrderFreezeCheckPasses, ListOwner(), true);
  return true;
}

bool CProcessingListActions::OnUnfreezeChecked(const element&, void*) {
  const std::vector<element> rows = TradeBatch::CheckedRows(tradeList_);
  if (rows.empty()) {
    pla::Say(ListOwner(), L"请选择订单!");
    return false;
  }
  TradeBatch::UnfreezeRows(rows, ListOwner());
  return true;
}

// ---- notes and print remark ---------------------------------------------------------

void CProcessingListActions::NewNote(const element& row) { TradeNotes::AddNote(listWindow_, row, noteList_); }

void CProcessingListActions::OnNewNoteFinance() { NewNote(TradeBatch::FirstCheckedRow(tradeList_)); }

void CProcessingListActions::OnNewNotePreOrder() {
  const std::vector<element> rows = TradeBatch::CheckedRows(tradeList_);
  NewNote(rows.empty() ? element() : rows.front());
}

void CProcessingListActions::OnChangeNote() { TradeNotes::ChangeNote(listWindow_, noteList_); }

void CProcessingListActions::OnPrintRemark() {
  const std::vector<element> rows = TradeBatch::CheckedRows(tradeList_);
  if (rows.empty()) {
    pla::Say(ListOwner(), L"请选择订单!");
    return;
  }
  const int tradeId = pla::IntAttr(rows.front(), L"rec_id");
  std::wstring remark;
  if (!pla::AskInput(ListOwner(), tradeId, 0, "AppendRemark", remark)) return;
  try {
    TradeUtils::UpdateAppendRemark(tradeId, remark);
  } catch (const std::exception&) {
    pla::Say(ListOwner(), L"网络错误，请重试");
    return;
  }
  SetCtrlText(listWindow_, "#append_remark", remark);
  rows.front().set_attribute(L"data-AppendRemark", remark);
}

// ---- flags --------------------------------------------------------------------------

bool CProcessingListActions::OnFlagContentSwitch(const element& select, void*) {
  TradeMenus::FlagStateChanged(select, FindCtrl(listWindow_, "#flag_content"));
  return true;
}

void CProcessingListActions::OnAddFlag() { OrderListEvents::OnAddFlag(listWindow_); }

// Each order's flag and its log line are one transaction: a row shows a flag only
// when both were stored. The first failure ends the run.
bool CProcessingListActions::OnPreOrderFlagPicker(const element&, void*) {
  const std::vector<element> rows = TradeBatch::CheckedRows(tradeList_);
  if (rows.empty()) {
    pla::Say(ListOwner(), L"请选择要标记的记录");
    return false;
  }
  const int flagId = GetCtrlInt(listWindow_, "#sel_flag", 0);
  RecordFlag flag;
  flag.FlagName = L"无";
  try {
    if (flagId != 0) flag = BasicTools::GetRecordFlag(flagId);
  } catch (const std::exception&) {
    pla::Say(ListOwner(), L"网络错误，请重试");
    return true;
  }
  for (const element& row : TradeBatch::VisibleRows(rows)) {
    const int tradeId = pla::IntAttr(row, L"rec_id");
    try {
      CTransactionGuard guard(CreateDbConnection());
      ExecuteSql("trade_chk__update_flag", {flagId, tradeId});
      TradeUtils::WriteTradeLog(tradeId, L"添加标记：" + flag.FlagName);
      guard.Commit();
    } catch (const std::exception&) {
      pla::Say(ListOwner(), L"网络错误，请重试");
      return true;
    }
    row.set_style_attribute(L"background-color", flag.BgColor.empty() ? nullptr : flag.BgColor.c_str());
    row.set_attribute(L"title", flag.FlagName);
    row.set_attribute(L"data-TradeFlagID", std::to_wstring(flagId));
    SetElemText(row, "[field=FlagName]", flag.FlagName);
  }
  return true;
}

// ---- modify pre-order ---------------------------------------------------------------

bool CProcessingListActions::OnModifyPreOrder(const element&, void*) {
  const element root = listWindow_ ? element(listWindow_->root()) : element();
  const element row = root ? root.find_first(L"tr:checked, tr[check=1]") : element();
  if (!row) {
    pla::Say(ListOwner(), L"请选择订单");
    return false;
  }
  const int tradeId = pla::IntAttr(row, L"rec_id");
  if (tradeId < 0) {
    pla::Say(ListOwner(), L"无效的订单！");
    return true;
  }
  TradeInfoModifyParam param;
  param.TradeID = tradeId;
  param.TradeFrom = std::to_wstring(pla::IntAttr(row, L"data-TradeFrom"));
  if (RunWindowModalByName("TradeInfoModifyWindow", ListOwner(), &param, nullptr) != 1) return true;
  const char* key = "trade_pre__search_trade_by_tradeid";
  try {
    // The saved order is read back into its row only; an order that is no longer a
    // pre-order returns no row and its row stays as it was.
    ForEachServerRow(
        key,
        [&](const soci::row& r) {
          std::vector<std::string> fields;
          std::set<std::string> dataColumns;
          BindRowFields(fields, key, r, row, dataColumns);
          return false;
        },
        {tradeId});
  } catch (const std::exception&) {
    pla::Say(ListOwner(), L"网络错误，请重试");
  }
  return true;
}

// ---- batch changes ------------------------------------------------------------------

bool CProcessingListActions::RunBatchChange(const ProcessingBatchMember& m, int newValue, const std::wstring& name) {
  TradeBatch::FieldChange member;
  member.kind = m.kind;
  member.emptySelection = m.emptySelection;
  member.reportTitle = m.reportTitle;
  member.questionTail = m.questionTail;
  member.report = m.kind == kBatchFieldFlag ? TradeBatch::FieldChange::Report::WhenRefused
                                            : TradeBatch::FieldChange::Report::WhenCountShort;
  // These lists name the flag in its own column and leave "no flag" unnamed.
  member.flagCell = "[field=FlagName]";
  member.noFlagName = L"";
  const auto codQuestion = [&](const std::vector<element>& rows) {
    if (m.rewrite != ProcessingBatchMember::Rewrite::Logistics) return true;
    std::size_t cod = 0;
    for (const element& r : rows) cod += pla::IntAttr(r, L"data-ChargeType") == pla::kChargeCod ? 1 : 0;
    return cod == 0 || AskYesNo(pla::kCaption, ListOwner(), L"要修改物流的订单中包含货到付款订单,确定继续修改物流吗?");
  };
  const std::wstring value = std::to_wstring(newValue);
  return TradeBatch::RunFieldChange(ListOwner(), tradeList_, member, newValue, codQuestion, [&](const element& row) {
    switch (m.rewrite) {
      case ProcessingBatchMember::Rewrite::Logistics:
        SetElemText(row, "[field=LogisticName]", name);
        row.set_attribute(L"data-LogisticID", value);
        break;
      case ProcessingBatchMember::Rewrite::Warehouse:
        SetElemText(row, "[field=WarehouseName]", name);
        row.set_attribute(L"data-WarehouseID", value);
        break;
      case ProcessingBatchMember::Rewrite::Flag:
        break;
    }
    if (m.setsFlagPicker) SetCtrlInt(listWindow_, "#sel_flag", newValue);
  });
}

bool CProcessingListActions::OnBatchFlagPicker(const element&, void*) {
  return RunBatchChange(kProcessingFlagPicker, GetCtrlInt(listWindow_, "#sel_flag", 0), L"");
}

bool CProcessingListActions::OnBatchFlagMenu(const element& item, void*) {
  return RunBatchChange(kProcessingFlagMenu, pla::IntAttr(item, L"value"), L"");
}

bool CProcessingListActions::OnBatchLogisticsMenu(const element& item, void*) {
  if (pla::IsSubmenuItem(item)) return false;
  return RunBatchChange(kProcessingLogisticsMenu, pla::IntAttr(item, L"value"), item.text());
}

bool CProcessingListActions::OnBatchWarehouseMenu(const element& item, void*) {
  return RunBatchChange(kProcessingWarehouseMenu, pla::IntAttr(item, L"value"), item.text());
}

/*
 * Shows ten print switches from the local configuration and writes them back on save. The table
 * kKeys ties each control to its read statement, its write statement and its default, and both
 * OnCreate and OnSave walk that table by index. Controls are filled one by one on opening; on
 * saving, all values are collected and the first is checked before anything is written. The window
 * ends with 1 only after every write went through, and with 2 on cancel.
 */
#include "printing/sortbill_setting/sortbill_setting_window.h"

#include <exception>
#include <string>

#include "app/common/dialogs.h"
#include "app/elements/element_helpers.h"
#include "db/localconfig/local_config.h"
#include "db/soci/soci_adapter.h"
#include "platform/htmlayout/events.h"

using htmlayout::dom::element;

namespace {

// One switch of the dialog. A new switch needs an entry here and also a place in kWriteOrder and
// in the array of OnSave, which are both sized for ten.
struct FlowKey {
  const char* element;
  const char* read;   // the key's literal read
  const char* write;  // the key's literal write, the value bound
  int def;            // what the print flows assume when the key is absent
};

// In the order the dialog reads them.
const FlowKey kKeys[] = {
    {"#edit_count", "select value from config where key='trade_SortbillIncludeSendCount'",
     "insert or replace into config(key,value) values('trade_SortbillIncludeSendCount',?) ", 0},
    {"#syn_send", "select value from config where key='trade_bSynSendBillAndCollect'",
     "insert or replace into config(key, value) values('trade_bSynSendBillAndCollect', ?)", 0},
    {"#open_review_logistic", "select value from config where key='trade_bPrintExpressPreview'",
     "insert or replace into config(key, value) values('trade_bPrintExpressPreview', ?)", 1},
    {"#open_review_send", "select value from config where key='trade_bPrintSendBillPreview'",
     "insert or replace into config(key, value) values('trade_bPrintSendBillPreview', ?)", 1},
    {"#open_confirm_send_template", "select value from config where key='trade_bPrintConfirmSndTemplate'",
     "insert or replace into config(key, value) values('trade_bPrintConfirmSndTemplate', ?)", 0},
    {"#open_review_sort", "select value from config where key='trade_bSendBillSingleCollectPreview'",
     "insert or replace into config(key, value) values('trade_bSendBillSingleCollectPreview', ?)", 1},
    {"#open_review_collect", "select value from config where key='trade_bSendBillCollectPreview'",
     "insert or replace into config(key, value) values('trade_bSendBillCollectPreview', ?)", 1},
    {"#chk_buse_collectorder", "select value from config where key='trade_bUse_Collect_order'",
     "insert or replace into config(key, value) values('trade_bUse_Collect_order', ?)", 0},
    {"#chk_bue_sortno_to_printerorder", "select value from config where key='trade_bUse_SortNO_to_PrintOrder'",
     "insert or replace into config(key, value) values('trade_bUse_SortNO_to_PrintOrder', ?)", 0},
    {"#chk_use_goodsfit_info", "select value from config where key='trade_bUse_Goods_Fit_Info'",
     "insert or replace into config(key, value) values('trade_bUse_Goods_Fit_Info', ?)", 0},
};

// The summary and sorting previews are written in the other order than they are shown.
const int kWriteOrder[] = {0, 1, 2, 3, 4, 6, 5, 7, 8, 9};

// Separates a missing setting from an unreadable one. No row or a null value gives the default of
// the key, while a text that is not a number gives 0, even where the default is 1.
int ReadKey(const FlowKey& k) {
  std::string v;
  soci::indicator ind = soci::i_null;
  soci::session& s = LocalConfigSession();
  s << k.read, soci::into(v, ind);
  // The row has to be tested as well as the indicator, since a select without a match fetches
  // nothing into v.
  if (!s.got_data() || ind != soci::i_ok) return k.def;
  try {
    // std::stoi throws on empty or non-numeric text and on values too large for an int.
    return std::stoi(v);
  } catch (const std::exception&) {
    return 0;
  }
}

}  // namespace

const WindowClassRegistration& CSortBillSettingWindow::Registration() {
  // Tab-capable: the print centre may show it in a tab or as a dialog.
  static const WindowClassRegistration r{"SortBillSettingWindow", "CSortBillSettingWindow",
                                         L"trade/trade_print/sortbill_setting.html", L"打印设置", 500, 420,
                                         0x12000000, 0x52000000, 0};
  return r;
}

void CSortBillSettingWindow::OnCreate(void*) {
  // Each read has its own try block, so a failing key shows its default and the remaining controls
  // are still filled.
  for (const FlowKey& k : kKeys) {
    int value = k.def;
    try {
      value = ReadKey(k);
    } catch (const std::exception&) {
    }
    SetCtrlInt(this, k.element, value);
  }
}

bool CSortBillSettingWindow::HandleEvent(const element& he, unsigned group, void* prm) {
  using namespace htmlayout;
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_save", BUTTON_CLICK, &CSortBillSettingWindow::OnSave),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, ".btn_cancel", BUTTON_CLICK, &CSortBillSettingWindow::OnCancel),
      {},
  };
  return DispatchEventMap(this, map, he, group, prm) || CBaseWindow::HandleEvent(he, group, prm);
}

void CSortBillSettingWindow::OnSave() {
  int values[10];
  // values[i] belongs to kKeys[i]; the write loop relies on the two sharing an index.
  for (int i = 0; i < 10; ++i) values[i] = GetCtrlInt(this, kKeys[i].element, 0);
  // Index 0 is #edit_count, the only number among the switches with a lower limit. Its default is
  // 0, so on a workstation that never stored it the user has to enter 1 or more before anything
  // can be saved.
  if (values[0] <= 0) {
    ShowMessage(false, L"分拣单包含的发货单个数,请设置为大于零的值!", hwnd());
    return;
  }
  try {
    soci::session& s = LocalConfigSession();
    // The index picks both the statement and the value, so the changed order, 6 before 5, cannot
    // mix up two switches.
    for (int i : kWriteOrder) s << kKeys[i].write, soci::use(values[i]);
  } catch (const std::exception& e) {
    // Ending with 1 would tell the print centre the switches were stored.
    ShowMessage(true, L"保存失败：" + LocalWriteFailureText(e), hwnd());
    return;
  }
  ShowMessage(false, L"保存成功", hwnd());
  CloseWithResult(this, 1);
}

void CSortBillSettingWindow::OnCancel() { CloseWithResult(this, 2); }

QV_REGISTER_WINDOW(CSortBillSettingWindow);

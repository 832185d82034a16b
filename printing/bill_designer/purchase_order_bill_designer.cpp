// The purchase order bill designer: one kind of the bill designer whose keys carry the
// template number, so its statements bind the key instead of naming it.
#include "printing/bill_designer/bill_designer_window.h"

#include "app/registry/window_registry.h"
#include "db/soci/soci_adapter.h"
#include "db/sql/run_sql.h"
#include "platform/base/textconv.h"
#include "platform/htmlayout/events.h"
#include "printing/purchase_order_print/purchase_order_print.h"
#include "services/bill_template/bill_template.h"

using htmlayout::dom::element;

namespace {
// Serves both the template and the summary switch. The values carry no names, so they are matched
// by position: the key is bound first, the stored text second.
constexpr const char* kPurchaseOrderCfgStoreSql = "REPLACE INTO g_cfg_sys(CfgKey, CfgValue)VALUES(:Key, :Value)";
}  // namespace

const WindowClassRegistration& CPurchaseOrderTemplateWindow::Registration() {
  static const WindowClassRegistration r{"PurchaseOrderTemplateWindow", "CPurchaseOrderTemplateWindow",
                                         L"purchase/purchase_print/purchase_order_print_template.html",
                                         L"采购单模板设计", 1000, 700, 0x928C0000, 0x928C0000, 0};
  return r;
}

// The key is a placeholder in both statements, so this kind works only together with the four
// overrides below, which bind or name the key for the current number. summaryKey still has to be
// non-null, since null means a kind without a summary switch.
const BillDesignerKind& CPurchaseOrderTemplateWindow::Kind() const {
  static const BillDesignerKind k{
      .loadSql = kLoadBillTemplateSql,
      .saveSql = kPurchaseOrderCfgStoreSql,
      .previewLoadSql = nullptr,
      .previewSaveSql = nullptr,
      .summaryKey = "print_purchase_order_bshowcollect",
      .summarySaveSql = kPurchaseOrderCfgStoreSql,
      .pageHeight = 297,
      .showLoadError = true,
      .captions = true,
      .topPackagePicture = false,
      .oneTransaction = true,
      .checkedPictureUrl = true,
  };
  return k;
}

// The number is copied before the base opens the window, so a load or key lookup made from there
// through the virtual methods already sees the right template.
void CPurchaseOrderTemplateWindow::OnCreate(void* param) {
  templateNo_ = param ? *static_cast<const int*>(param) : 0;
  CBillDesignerWindow::OnCreate(param);
}

void CPurchaseOrderTemplateWindow::LoadTemplateText(soci::session& s, std::wstring& text) {
  // Starts as null so that a select without a row, like a stored NULL, leaves the caller's text as
  // it was.
  soci::indicator ind = soci::i_null;
  std::string utf8;
  std::string key = PurchaseOrderTemplateKey(templateNo_);
  RunSql(s, kLoadBillTemplateSql), soci::use(key), soci::into(utf8, ind);
  if (ind == soci::i_ok) text = qv::Utf8ToWide(utf8);
}

void CPurchaseOrderTemplateWindow::StoreTemplateText(soci::session& s, std::string& text) {
  // soci::use keeps a reference, so the key stays in a named local until the statement has run.
  std::string key = PurchaseOrderTemplateKey(templateNo_);
  RunSql(s, kPurchaseOrderCfgStoreSql), soci::use(key), soci::use(text);
}

std::string CPurchaseOrderTemplateWindow::SummaryKey() const { return PurchaseOrderSumRowKey(templateNo_); }

// The switch is stored as decimal text: value 1 for template 2 writes "1" under the summary key
// ending in "-2".
void CPurchaseOrderTemplateWindow::StoreSummarySwitch(soci::session& s, int value) {
  std::string key = PurchaseOrderSumRowKey(templateNo_);
  std::string text = std::to_string(value);
  RunSql(s, kPurchaseOrderCfgStoreSql), soci::use(key), soci::use(text);
}

bool CPurchaseOrderTemplateWindow::HandleEvent(const element& he, unsigned group, void* prm) {
  using namespace htmlayout;
  using W = CPurchaseOrderTemplateWindow;
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_set_filed_display", BUTTON_CLICK, &W::OnStockFieldDisplay),
      {},
  };
  // The caption button is tried first; the base designer sees just the events this map did not
  // handle.
  return DispatchEventMap(this, map, he, group, prm) || CBillDesignerWindow::HandleEvent(he, group, prm);
}

QV_REGISTER_WINDOW(CPurchaseOrderTemplateWindow);

// The printer of each bill kind: the opener with and without its dialog, the dialog's
// rows, saving and template buttons, the per-printer offset keys and the paper device mode.
#include "services/bill_printer/bill_printer.h"

#include <openssl/evp.h>

#include <filesystem>
#include <optional>

#include "app/core/gui_task.h"
#include "app/elements/element_helpers.h"
#include "app/print/html_print.h"
#include "app/print/printers.h"
#include "app/registry/window_registry.h"
#include "db/localconfig/local_config.h"
#include "db/soci/soci_adapter.h"
#include "platform/base/textconv.h"
#include "platform/htmlayout/input.h"
#include "platform/htmlayout/value.h"
#include "support/print_fixture.h"
#include "support/stand_in_windows.h"
#include "support/win_responder.h"
#include "tests/printing/printer_config_fixture.h"

namespace in = htmlayout::input;
using htmlayout::dom::element;

namespace qvtest {
namespace {

class BillPrinterTest : public PrinterConfigTest {};

// The ways the posted task answers the dialog: a click on save, a click on cancel, or WM_CLOSE.
// The trace text prints the ordinal, so 0 means Save.
enum class Dlg { Save, Cancel, Close };

// Calls the opener with a handle that already holds another printer, so the outcome shows whether
// that handle was kept, replaced or closed. An absent switch and "1" show the dialog, "0" skips
// it. Once the dialog is saved or skipped, the stored name decides: "Zebra" opens, an empty name
// opens the default printer, and "Gone" fails, with the held printer closed all the same.
TEST_F(BillPrinterTest, OpenBillPrinterFollowsTheSwitchTheDialogAndTheStoredName) {
  struct Case {
    const char* ask;  // null: key absent
    Dlg dlg;
    const char* stored;
    bool result;
    const wchar_t* opened;  // null: the held handle is untouched
  } cases[] = {
      {nullptr, Dlg::Save, "", true, L"默认打印机"},   {nullptr, Dlg::Save, "Zebra", true, L"Zebra"},
      {nullptr, Dlg::Save, "Gone", false, L"<closed>"}, {nullptr, Dlg::Cancel, "Zebra", false, nullptr},
      {nullptr, Dlg::Close, "", false, nullptr},        {"1", Dlg::Save, "Zebra", true, L"Zebra"},
      {"1", Dlg::Cancel, "", false, nullptr},           {"1", Dlg::Close, "Gone", false, nullptr},
      {"0", Dlg::Save, "", true, L"默认打印机"},       {"0", Dlg::Save, "Zebra", true, L"Zebra"},
      {"0", Dlg::Save, "Gone", false, L"<closed>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.ask ? c.ask : "absent") + " " + std::to_string(int(c.dlg)) + " " + c.stored);
    // Empties the table so that a key left by the case before cannot make an absent switch look
    // present.
    LocalConfigSession() << "delete from config";
    if (c.ask) Put("show_printer_dlg", c.ask);
    Put("returnbill_printer", c.stored);
    bool shown = false;
    // Posted before the call because OpenBillPrinter does not return while its modal dialog is
    // open, and the task has to run inside that wait. When the switch is "0" there is no dialog,
    // so the task finds no window and leaves shown false.
    PostGuiTask([&] {
      htmlayout::CCoolWindow* w = FirstOpenWindow();
      if (!w) return;
      shown = true;
      if (c.dlg == Dlg::Save) in::Click(Find(w, L"#btn_save"));
      else if (c.dlg == Dlg::Cancel) in::Click(Find(w, L".btn_cancel"));
      else win::PostMessageW(w->hwnd(), win::WM_CLOSE, 0, 0);
    });
    win::HANDLE held = nullptr;
    ASSERT_TRUE(OpenPrinterByName(&held, L"HP 激光"));
    win::HANDLE before = held;
    std::wstring name;
    EXPECT_EQ(OpenBillPrinter(name, nullptr, &held, kReturnBillPrinter), c.result);
    // Runs a task that no dialog picked up. It holds references to shown and c, so it must not
    // stay queued past this pass of the loop.
    DrainGuiTasks();
    EXPECT_EQ(shown, !c.ask || std::string(c.ask) != "0");
    if (!c.opened) {
      EXPECT_EQ(held, before);
      EXPECT_EQ(NameOf(held), L"HP 激光");
    } else {
      EXPECT_EQ(NameOf(before), L"<closed>");
      EXPECT_EQ(NameOf(held), c.opened);
      EXPECT_EQ(name, qv::Utf8ToWide(c.stored));
    }
    ClosePrinterHandle(&held);
  }
}

TEST_F(BillPrinterTest, ProcessingOrdersReadTheirOwnKey) {
  Put("show_printer_dlg", "0");
  Put("goodsprocess_printer", "HP 激光");
  Put("process_printer", "Zebra");
  win::HANDLE h = nullptr;
  std::wstring name;
  ASSERT_TRUE(OpenBillPrinter(name, nullptr, &h, kProcessPrinter));
  EXPECT_EQ(NameOf(h), L"Zebra");
  ClosePrinterHandle(&h);
}

// Shares its index with kSelects and kButtons: index 2 is the return bill in all three, which is
// kind 3 to the dialog. Keep the three arrays aligned when adding a kind. This is not the order in
// which the dialog saves its keys.
const char* const kKeys[] = {"waybill_printer",        "sendbill_printer",  "returnbill_printer",
                             "collectbill_printer",    "singlecollectbill_printer", "salesbill_printer",
                             "purchase_order_printer", "sellback_printer",  "purchase_aorder_printer",
                             "other_printer",          "process_printer"};
const wchar_t* const kSelects[] = {
    L"#waybill_printer",        L"#sendbill_printer", L"#returnbill_printer",      L"#collectbill_printer",
    L"#singlecollectbill_printer", L"#salesbill_printer", L"#purchase_order_printer", L"#sellback_printer",
    L"#purchase_aorder_printer",   L"#other_printer",     L"#process_printer"};
const wchar_t* const kButtons[] = {L"#btn_waybill_temp",
                                   L"#btn_sendbill_page_setting",
                                   L"#btn_returnbill_page_setting",
                                   L"#btn_collectbill_page_setting",
                                   L"#btn_singlecollectbill_page_setting",
                                   L"#btn_salesbill_page_setting",
                                   L"#btn_purchase_order_page_setting",
                                   L"#btn_sellback_page_setting",
                                   L"#btn_purchase_aorder_page_setting",
                                   nullptr,
                                   L"#btn_process_page_setting"};

// Kind 3 leaves just its select and button enabled, and kind 10 just its select, as that row has
// no button. Kind 0 enables the whole dialog: 11 selects and 10 buttons make the 21 expected.
TEST_F(BillPrinterTest, DialogEnablesTheRowsOfItsKind) {
  for (int kind : {3, 10, 0}) {
    SCOPED_TRACE(kind);
    std::vector<std::wstring> enabled;
    PostGuiTask([&] {
      htmlayout::CCoolWindow* w = FirstOpenWindow();
      for (int i = 0; i < 11; ++i) {
        if (!Find(w, kSelects[i]).get_state(htmlayout::STATE_DISABLED)) enabled.push_back(kSelects[i]);
        if (kButtons[i] && !Find(w, kButtons[i]).get_state(htmlayout::STATE_DISABLED))
          enabled.push_back(kButtons[i]);
      }
      // Closing this way must not count as a save, so the modal call has to return something other
      // than 1. Posting puts the close behind the running task, after the loop has read the
      // states.
      win::PostMessageW(w->hwnd(), win::WM_CLOSE, 0, 0);
    });
    int param = kind;
    EXPECT_NE(RunWindowModalByName("select_printer", nullptr, &param, nullptr), 1);
    if (kind == 3)
      EXPECT_EQ(enabled, (std::vector<std::wstring>{L"#returnbill_printer", L"#btn_returnbill_page_setting"}));
    else if (kind == 10)
      EXPECT_EQ(enabled, std::vector<std::wstring>{L"#other_printer"});
    else
      EXPECT_EQ(enabled.size(), 21u);
  }
}

TEST_F(BillPrinterTest, DialogShowsEachKindsPrinterAndSavesAllKeysInOrder) {
  LocalConfigSession() << "create table log(k text)";
  // The trigger fires on inserts only and the log's rowids grow with each one, so the log gives
  // the order of the saved keys. A save by plain update would leave no trace here and fail the
  // order check.
  LocalConfigSession() << "create trigger log_insert after insert on config begin insert into log values(new.key); end";
  // Each kind its own name; kind 4 a printer that was removed.
  for (int i = 0; i < 11; ++i) Put(kKeys[i], i == 3 ? "Gone" : i % 2 ? "Zebra" : "HP 激光");
  Put("show_printer_dlg", "1");
  // The seeding above went through the same trigger; without this the log would begin with the
  // test's own writes.
  LocalConfigSession() << "delete from log";
  std::vector<std::wstring> shown;
  std::wstring options;
  PostGuiTask([&] {
    htmlayout::CCoolWindow* w = FirstOpenWindow();
    for (const wchar_t* s : kSelects) shown.push_back(GetCtrlText(w, s));
    for (const element& o : Find(w, L"#returnbill_printer").select_all(L"option")) options += o.text() + L"|";
    // Changes one select and the switch and leaves the rest alone, so the checks after the save
    // can tell an edited value from one written back as shown. The return bill goes from "HP 激光"
    // to "默认打印机", while "Gone" must survive the save although the options do not offer it.
    SetCtrlText(w, "#returnbill_printer", L"默认打印机");
    SetCtrlBool(w, "#show_printer_dlg", false);
    in::Click(Find(w, L"#btn_save"));
  });
  int param = kReturnBillPrinter;
  ASSERT_EQ(RunWindowModalByName("select_printer", nullptr, &param, nullptr), 1);
  for (int i = 0; i < 11; ++i)
    EXPECT_EQ(shown[i], i == 3 ? L"Gone" : i % 2 ? L"Zebra" : L"HP 激光") << kKeys[i];
  EXPECT_EQ(options, L"默认打印机|HP 激光|Zebra|");
  std::vector<std::string> order;
  soci::rowset<std::string> rows = (LocalConfigSession().prepare << "select k from log order by rowid");
  for (const std::string& k : rows) order.push_back(k);
  EXPECT_EQ(order, (std::vector<std::string>{"waybill_printer", "sendbill_printer", "returnbill_printer",
                                             "collectbill_printer", "singlecollectbill_printer",
                                             "salesbill_printer", "purchase_order_printer",
                                             "purchase_aorder_printer", "sellback_printer", "process_printer",
                                             "other_printer", "show_printer_dlg"}));
  for (int i = 0; i < 11; ++i)
    EXPECT_EQ(Get(kKeys[i]), i == 2 ? "默认打印机" : i == 3 ? "Gone" : i % 2 ? "Zebra" : "HP 激光") << kKeys[i];
  EXPECT_EQ(Get("show_printer_dlg"), "0");
}

TEST_F(BillPrinterTest, TemplateButtonsOpenTheirDesigners) {
  StandInWindows stands;
  const std::pair<const wchar_t*, const char*> buttons[] = {
      {L"#btn_waybill_temp", "BaseSettingWindow"},
      {L"#btn_sendbill_page_setting", "SendBillDesignWindow"},
      {L"#btn_returnbill_page_setting", "ReturnBillDesignWindow"},
      {L"#btn_collectbill_page_setting", "SendBillCollectDesignWindow"},
      {L"#btn_singlecollectbill_page_setting", "SendBillSingleCollectDesignWindow"},
      {L"#btn_salesbill_page_setting", "SalesBillDesignWindow"},
      {L"#btn_purchase_order_page_setting", "PurchaseOrderTemplateWindow"},
      {L"#btn_sellback_page_setting", "SellbackPrintDesignWindow"},
      {L"#btn_purchase_aorder_page_setting", "PurchaseAOrderTemplateWindow"},
      {L"#btn_process_page_setting", "GoodsProcessPrintDesignWindow"},
  };
  // Both start at -1, as do the fallbacks of get below, so a missing entry cannot pass for the
  // expected bGetData of 0.
  int type = -1, getData = -1;
  for (const auto& b : buttons)
    stands.Register(b.second, 1, [&](const StandInRun& run, void* param) {
      if (run.name != "BaseSettingWindow" || !param) return;
      auto* m = static_cast<json::value*>(param);
      type = m->get_item("Type").get(-1);
      getData = m->get_item("bGetData").get(-1);
    });
  win::HWND dialog = nullptr;
  PostGuiTask([&] {
    htmlayout::CCoolWindow* w = FirstOpenWindow();
    dialog = w->hwnd();
    for (const auto& b : buttons) in::Click(Find(w, b.first));
    win::PostMessageW(w->hwnd(), win::WM_CLOSE, 0, 0);
  });
  RunWindowModalByName("select_printer", nullptr, nullptr, nullptr);
  std::vector<StandInRun> runs = stands.Runs();
  ASSERT_EQ(runs.size(), std::size(buttons));
  for (size_t i = 0; i < runs.size(); ++i) {
    EXPECT_EQ(runs[i].name, buttons[i].second);
    EXPECT_EQ(runs[i].parent, dialog);
    EXPECT_TRUE(runs[i].modal);
    // Just the waybill button, at index 0, hands over a param; the other windows are opened with
    // null.
    if (i > 0) {
      EXPECT_EQ(runs[i].param, nullptr) << runs[i].name;
    }
  }
  EXPECT_EQ(type, 4);
  EXPECT_EQ(getData, 0);
}

TEST_F(BillPrinterTest, OffsetKeysCarryTheUtf16DigestOfTheName) {
  const std::u16string u16 = u"财务室打印机";
  std::string bytes;
  // Puts the low byte first, as in UTF-16LE: 财 is U+8D22 and becomes 22 8D. The digest has to be
  // taken over these bytes, not over UTF-8, or offsets already stored would no longer be found
  // under their key.
  for (char16_t c : u16) bytes += {char(c & 0xFF), char(c >> 8)};
  unsigned char md[EVP_MAX_MD_SIZE];
  ASSERT_EQ(EVP_Digest(bytes.data(), bytes.size(), md, nullptr, EVP_md5(), nullptr), 1);
  char hex[33];
  for (int i = 0; i < 16; ++i) std::snprintf(hex + 2 * i, 3, "%02x", md[i]);
  EXPECT_EQ(PrinterDigest(L"财务室打印机"), hex);
  EXPECT_EQ(WaybillMarginKey(true, 12, L"财务室打印机"), std::string("print-margin-left-12-") + hex);
  EXPECT_EQ(SendBillMarginKey(false, L"财务室打印机"), std::string("sendbill-margin-top-") + hex);
  EXPECT_NE(PrinterDigest(L"HP"), PrinterDigest(L"hp"));
}

// The two readers answer bad or absent values differently: the waybill one returns false and
// leaves its output alone, the send bill one returns true with zeros. Good values come back in
// hundredths of a millimetre, so "1.5" and "-2" give 150 and -200. One bad or missing half drops
// the pair, and "1.255" with its third decimal counts as bad.
TEST_F(BillPrinterTest, OffsetReaders) {
  struct Case {
    const char* left;  // null: key absent
    const char* top;
    bool waybillOk;
    PrintOffsets waybill, sendbill;
  } cases[] = {
      {"1.5", "-2", true, {150, -200}, {150, -200}},
      {"1.255", "0", false, {7, 7}, {0, 0}},
      {"1.5", nullptr, false, {7, 7}, {0, 0}},
      {"abc", "1", false, {7, 7}, {0, 0}},
      {nullptr, nullptr, false, {7, 7}, {0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.left ? c.left : "-") + " " + (c.top ? c.top : "-"));
    LocalConfigSession() << "delete from config";
    if (c.left) Put(WaybillMarginKey(true, 3, L"HP"), c.left), Put(SendBillMarginKey(true, L"HP"), c.left);
    if (c.top) Put(WaybillMarginKey(false, 3, L"HP"), c.top), Put(SendBillMarginKey(false, L"HP"), c.top);
    // 7 is a marker that no case stores, so an untouched output can be told from a zeroed one.
    PrintOffsets w{7, 7}, s{7, 7};
    EXPECT_EQ(GetWaybillPrintMargins(3, L"HP", &w), c.waybillOk);
    EXPECT_EQ(std::pair(w.left, w.top), std::pair(c.waybill.left, c.waybill.top));
    EXPECT_TRUE(GetSendBillPrintMargins(L"HP", &s));
    EXPECT_EQ(std::pair(s.left, s.top), std::pair(c.sendbill.left, c.sendbill.top));
    // Another company's and a differently cased printer's offsets are not these.
    PrintOffsets other{7, 7};
    EXPECT_FALSE(GetWaybillPrintMargins(4, L"HP", &other));
    EXPECT_TRUE(GetSendBillPrintMargins(L"hp", &other));
    EXPECT_EQ(std::pair(other.left, other.top), std::pair(0, 0));
  }
  PrintOffsets none{7, 7};
  // An empty printer name is not treated like a missing key: the waybill reader succeeds with
  // zeros, where a named printer without stored offsets fails.
  EXPECT_TRUE(GetWaybillPrintMargins(3, L"", &none));
  EXPECT_EQ(std::pair(none.left, none.top), std::pair(0, 0));
}

class PaperTest : public printtest::PrintFixture {};

// The paper size is in tenths of a millimetre. 1000 by 1500 is 100 by 150 mm, in PDF points 100 /
// 25.4 * 72 = 283.5 by 425.2, and landscape swaps the two.
TEST_F(PaperTest, CustomPaperSetsThePageAndOffsetsMoveThePrint) {
  win::HANDLE h = nullptr;
  ASSERT_TRUE(OpenPrinterByName(&h, L"PDF"));
  auto portrait = CreatePaperDevMode(h, 1000, 1500, win::DMORIENT_PORTRAIT);
  auto landscape = CreatePaperDevMode(h, 1000, 1500, win::DMORIENT_LANDSCAPE);
  // The device modes are used for printing after this close, so they must not depend on the open
  // handle.
  ClosePrinterHandle(&h);
  ASSERT_TRUE(portrait && landscape);
  EXPECT_EQ(portrait->paperSize, win::DMPAPER_USER);
  const std::string page =
      "<html><body style='margin:0'><div style='margin-left:20mm;width:10mm;height:10mm;"
      "background:black'></div></body></html>";
  auto doc = Load(page);
  const int plain = Print(*doc, portrait.get());
  auto [w, hgt] = printtest::PdfPageSize(Pdf(plain), 1);
  EXPECT_NEAR(w, 283.5, 0.2);
  EXPECT_NEAR(hgt, 425.2, 0.2);
  auto doc2 = Load(page);
  auto [lw, lh] = printtest::PdfPageSize(Pdf(Print(*doc2, landscape.get())), 1);
  EXPECT_NEAR(lw, 425.2, 0.2);
  EXPECT_NEAR(lh, 283.5, 0.2);

  auto doc3 = Load(page);
  // Offsets are in hundredths of a millimetre: 150 moves the print 1.5 mm to the right, which is
  // 15 columns at 10 px per mm. Comparing two prints cancels any margin they share. The vertical
  // shift is not measured.
  const int shifted = Print(*doc3, portrait.get(), 150, -200);
  const int dpi = 254;  // 10 px per mm
  const int x0 = printtest::FirstPage(Pdf(plain), dpi, dir_).FirstDarkColumn();
  const int x1 = printtest::FirstPage(Pdf(shifted), dpi, dir_).FirstDarkColumn();
  ASSERT_GT(x0, 0);
  EXPECT_NEAR(x1 - x0, 15, 1);

  win::HANDLE gone = nullptr;
  EXPECT_EQ(CreatePaperDevMode(gone, 1000, 1500, 1), nullptr);
}

}  // namespace
}  // namespace qvtest

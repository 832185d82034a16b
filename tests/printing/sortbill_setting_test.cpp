// The print-flow switches of the workstation: defaults of a fresh configuration, the
// count check, the keys each box stores and a failing write.
#include <string>
#include <utility>
#include <vector>

#include "app/core/gui_task.h"
#include "app/elements/element_helpers.h"
#include "app/registry/window_registry.h"
#include "platform/htmlayout/input.h"
#include "support/win_responder.h"
#include "tests/printing/printer_config_fixture.h"

namespace in = htmlayout::input;

namespace qvtest {
namespace {

const wchar_t* const kBoxes[] = {L"#syn_send",
                                 L"#open_review_logistic",
                                 L"#open_review_send",
                                 L"#open_confirm_send_template",
                                 L"#open_review_sort",
                                 L"#open_review_collect",
                                 L"#chk_buse_collectorder",
                                 L"#chk_bue_sortno_to_printerorder",
                                 L"#chk_use_goodsfit_info"};

class SortBillSettingTest : public PrinterConfigTest {
 protected:
  int Run(std::function<void(htmlayout::CCoolWindow*)> act) {
    PostGuiTask([act] {
      htmlayout::CCoolWindow* w = FirstOpenWindow();
      act(w);
      if (w && FirstOpenWindow() == w) win::PostMessageW(w->hwnd(), win::WM_CLOSE, 0, 0);
    });
    return RunWindowModalByName("SortBillSettingWindow", nullptr, nullptr, nullptr);
  }
  static void LogWrites() {
    LocalConfigSession() << "create table log(k text, v text)";
    LocalConfigSession() << "create trigger log_insert after insert on config "
                            "begin insert into log values(new.key, new.value); end";
  }
  static std::vector<std::pair<std::string, std::string>> Writes() {
    std::vector<std::pair<std::string, std::string>> out;
    soci::rowset<soci::row> rows = (LocalConfigSession().prepare << "select k, v from log order by rowid");
    for (const soci::row& r : rows) out.emplace_back(r.get<std::string>(0), r.get<std::string>(1));
    return out;
  }
  // "count b1 b2 ..." as the dialog shows them.
  static std::string Shown(htmlayout::CCoolWindow* w) {
    std::string s = std::to_string(GetCtrlInt(w, "#edit_count", -1));
    for (const wchar_t* b : kBoxes) s += GetCtrlBool(w, b) ? " 1" : " 0";
    return s;
  }
};

TEST_F(SortBillSettingTest, AFreshWorkstationShowsTheDefaultsAndRefusesCountZero) {
  LogWrites();
  ScriptedResponder boxes;
  boxes.ExpectMessageBox(win::IDOK).Text(L"分拣单包含的发货单个数,请设置为大于零的值!").Caption(L"雀洛管理系统");
  boxes.ExpectMessageBox(win::IDOK).Text(L"分拣单包含的发货单个数,请设置为大于零的值!");
  std::string shown;
  bool open = false;
  const int result = Run([&](htmlayout::CCoolWindow* w) {
    shown = Shown(w);
    in::Click(Find(w, L"#btn_save"));
    SetCtrlText(w, "#edit_count", L"-2");
    in::Click(Find(w, L"#btn_save"));
    open = FirstOpenWindow() == w;
  });
  EXPECT_NE(result, 1);
  EXPECT_TRUE(open);
  EXPECT_EQ(shown, "0 0 1 1 0 1 1 0 0 0");
  EXPECT_TRUE(Writes().empty());
  EXPECT_EQ(boxes.PendingSteps(), 0u);
}

TEST_F(SortBillSettingTest, SavesEveryKeyInItsOrderAndShowsThemAgain) {
  Put("trade_bPrintSendBillPreview", "0");
  Put("trade_bSendBillCollectPreview", "0");
  Put("trade_bSendBillSingleCollectPreview", "0");
  Put("trade_bUse_Goods_Fit_Info", "1");
  LogWrites();
  ScriptedResponder boxes;
  boxes.ExpectMessageBox(win::IDOK).Text(L"保存成功").Caption(L"雀洛管理系统");
  std::string shown;
  const int result = Run([&](htmlayout::CCoolWindow* w) {
    shown = Shown(w);
    in::Click(Find(w, L"#chk_use_goodsfit_info"));  // off again: only the waybill preview stays
    in::TypeText(Find(w, L"#edit_count"), L"3");
    in::Click(Find(w, L"#btn_save"));
  });
  ASSERT_EQ(result, 1);
  EXPECT_EQ(shown, "0 0 1 0 0 0 0 0 0 1");
  using KV = std::pair<std::string, std::string>;
  EXPECT_EQ(Writes(), (std::vector<KV>{{"trade_SortbillIncludeSendCount", "3"},
                                       {"trade_bSynSendBillAndCollect", "0"},
                                       {"trade_bPrintExpressPreview", "1"},
                                       {"trade_bPrintSendBillPreview", "0"},
                                       {"trade_bPrintConfirmSndTemplate", "0"},
                                       {"trade_bSendBillCollectPreview", "0"},
                                       {"trade_bSendBillSingleCollectPreview", "0"},
                                       {"trade_bUse_Collect_order", "0"},
                                       {"trade_bUse_SortNO_to_PrintOrder", "0"},
                                       {"trade_bUse_Goods_Fit_Info", "0"}}));
}

TEST_F(SortBillSettingTest, CancelClosesWithoutWriting) {
  LogWrites();
  EXPECT_EQ(Run([&](htmlayout::CCoolWindow* w) {
              SetCtrlText(w, "#edit_count", L"4");
              in::Click(Find(w, L".btn_cancel"));
            }),
            2);
  EXPECT_TRUE(Writes().empty());
}

TEST_F(SortBillSettingTest, EachBoxStoresItsOwnKey) {
  const char* const keys[] = {"trade_bSynSendBillAndCollect",
                              "trade_bPrintExpressPreview",
                              "trade_bPrintSendBillPreview",
                              "trade_bPrintConfirmSndTemplate",
                              "trade_bSendBillSingleCollectPreview",
                              "trade_bSendBillCollectPreview",
                              "trade_bUse_Collect_order",
                              "trade_bUse_SortNO_to_PrintOrder",
                              "trade_bUse_Goods_Fit_Info"};
  for (int i = 0; i < 9; ++i) {
    SCOPED_TRACE(i);
    LocalConfigSession() << "delete from config";
    ScriptedResponder boxes;
    boxes.ExpectMessageBox(win::IDOK).Text(L"保存成功");
    ASSERT_EQ(Run([&](htmlayout::CCoolWindow* w) {
                for (const wchar_t* b : kBoxes) SetCtrlBool(w, b, false);
                SetCtrlText(w, "#edit_count", L"1");
                in::Click(Find(w, kBoxes[i]));
                in::Click(Find(w, L"#btn_save"));
              }),
              1);
    for (int k = 0; k < 9; ++k) EXPECT_EQ(Get(keys[k]), k == i ? "1" : "0") << keys[k];
  }
}

TEST_F(SortBillSettingTest, AFailedWriteSaysSoAndKeepsTheDialogOpen) {
  // The fourth write fails: the first three stay, as the local database leaves them.
  LocalConfigSession() << "create trigger fail_insert before insert on config "
                          "when new.key = 'trade_bPrintSendBillPreview' "
                          "begin select raise(abort, 'disk I/O error'); end";
  ScriptedResponder boxes;
  boxes.ExpectMessageBox(win::IDOK);
  bool open = false;
  const int result = Run([&](htmlayout::CCoolWindow* w) {
    SetCtrlText(w, "#edit_count", L"5");
    in::Click(Find(w, L"#btn_save"));
    open = FirstOpenWindow() == w;
  });
  EXPECT_NE(result, 1);
  EXPECT_TRUE(open);
  ASSERT_EQ(boxes.Boxes().size(), 1u);
  EXPECT_EQ(boxes.Boxes()[0].text.rfind(L"保存失败", 0), 0u) << boxes.Boxes()[0].text;
  EXPECT_NE(boxes.Boxes()[0].text.find(L"disk I/O error"), std::wstring::npos);
  EXPECT_EQ(Get("trade_SortbillIncludeSendCount"), "5");
  EXPECT_EQ(Get("trade_bPrintSendBillPreview"), std::nullopt);
}

}  // namespace
}  // namespace qvtest

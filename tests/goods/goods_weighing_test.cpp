// Weighing on the private MariaDB with scale readings posted as the reader posts them:
// the readings shown, saving by a repeated scan, a pack's barcode refused, the
// refusals before saving and the sounds of the status line.
#include <gtest/gtest.h>

#include <soci/soci.h>

#include <chrono>
#include <thread>

#include "db/localconfig/local_config.h"
#include "platform/serial/serial_port.h"
#include "services/scale/scale.h"
#include "spec_list_fixture.h"
#include "support/pty.h"
#include "support/recording_sound_service.h"
#include "server/lost_commit_session.h"

namespace in = htmlayout::input;
using htmlayout::dom::element;

namespace qvtest {
namespace {

constexpr const wchar_t* kA = L"6932000000071";     // SKU 71 of goods 32
constexpr const wchar_t* kB = L"6932000000072";     // SKU 72
constexpr const wchar_t* kPack = L"6900001000069";  // pack 31's own barcode

class Weighing : public SpecListOnServer {
 protected:
  Weighing() { window_ = "GoodsWeighingWindow"; }
  void SetUp() override {
    SpecListOnServer::SetUp();
    lastLog_ = Column("SELECT IFNULL(MAX(RecID), 0) FROM g_goods_editlog").at(0);
    weights_ =
        Column("SELECT CONCAT(SpecID, ',', SpecWeight) FROM g_goods_goodsspec WHERE SpecID IN (31, 71, 72)");
  }
  void TearDown() override {
    for (const std::string& w : weights_) {
      const auto comma = w.find(',');
      ExecuteWithValues(s_, "UPDATE g_goods_goodsspec SET SpecWeight=" + w.substr(comma + 1) +
                                " WHERE SpecID=" + w.substr(0, comma));
    }
    ExecuteWithValues(s_, "DELETE FROM g_goods_editlog WHERE RecID>" + lastLog_);
    SpecListOnServer::TearDown();
  }
  // Typed, then Enter: the field's default button is hidden.
  static void Scan(htmlayout::CCoolWindow* w, const std::wstring& code) {
    const element edit = Find(w, L"#edt_barcode");
    SetCtrlText(w, "#edt_barcode", L"");
    edit.set_focus();
    if (!code.empty()) in::TypeText(edit, code);
    EXPECT_TRUE(in::Key(*edit.document(), htmlayout::VK_RETURN, 0, L'\r'));
    qvview::Pump();
  }
  static void Reading(htmlayout::CCoolWindow* w, int grams) {
    win::PostMessageW(w->hwnd(), ScaleReading, static_cast<win::WPARAM>(grams), 0);
    win::PumpUntilIdle();
  }
  static std::wstring Weight(htmlayout::CCoolWindow* w) { return GetCtrlText(w, "#edt_weight", L"?"); }
  static std::wstring Status(htmlayout::CCoolWindow* w) { return GetCtrlText(w, "#txt_error", L""); }
  std::string SpecWeight(int spec) {
    return Column("SELECT CAST(SpecWeight AS CHAR) FROM g_goods_goodsspec WHERE SpecID=" +
                  std::to_string(spec))
        .at(0);
  }
  std::vector<std::string> Logs() {
    return Column("SELECT CONCAT(GoodsID, '|', OperatorID, '|', Summary) FROM g_goods_editlog WHERE RecID>" +
                  lastLog_ + " ORDER BY RecID");
  }

  RecordingSoundService sounds_;

 private:
  std::string lastLog_;
  std::vector<std::string> weights_;
};

TEST_F(Weighing, ReadingsFillTheWeightOnceEach) {
  struct Step {
    int grams;
    std::wstring weight;  // what #edt_weight shows afterwards
  } steps[] = {
      {1234, L"1.234"}, {1234, L"7"},  // a repeat is ignored: the typed 7 stays
      {-5, L"7"},       {500, L"0.5"}, {2000, L"2"}, {0, L"0"},
  };
  std::vector<std::wstring> shown;
  std::wstring negative;
  Open([&](htmlayout::CCoolWindow* w) {
    for (const Step& s : steps) {
      Reading(w, s.grams);
      shown.push_back(Weight(w));
      if (s.grams < 0) negative = Status(w);
      if (s.grams == 1234) SetCtrlText(w, "#edt_weight", L"7");
    }
  });
  std::vector<std::wstring> expected;
  for (const Step& s : steps) expected.push_back(s.weight);
  EXPECT_EQ(shown, expected);
  EXPECT_EQ(negative, L"电子秤重量有负数");
}

TEST_F(Weighing, SameBarcodeAgainSavesAnotherBarcodeDoesNot) {
  std::wstring saved, afterSave, shownB, opening;
  Open([&](htmlayout::CCoolWindow* w) {
    opening = Status(w);
    Scan(w, kA);
    Reading(w, 1234);
    Scan(w, kA);
    saved = Status(w);
    afterSave = Weight(w);
    Reading(w, 1234);  // the same weight again after a save is shown again
    EXPECT_EQ(Weight(w), L"1.234");
    Scan(w, kA);
    Reading(w, 500);
    Scan(w, kB);
    shownB = GetCtrlText(w, "#goods_info [field=SpecBarcode]", L"");
  });
  EXPECT_EQ(opening, L"连接电子秤失败");  // no scale set up at this workstation
  EXPECT_EQ(saved, L"保存成功");
  EXPECT_EQ(afterSave, L"0");
  EXPECT_EQ(SpecWeight(71), "1.2340");
  const auto update = Sent("set SpecWeight=");
  ASSERT_EQ(update.size(), 1u);
  EXPECT_EQ(update[0].UseTexts().at(0), "=1:1.2340");  // bound as text with four decimals
  EXPECT_EQ(Logs(), std::vector<std::string>{"32|1|货品称重,重量：1.234kg"});
  EXPECT_EQ(shownB, L"QV32-M");
  EXPECT_EQ(sounds_.Played(), (std::vector<std::string>{"fail", "success"}));
}

// A weight whose commit reply is lost is read back from the SKU: stored once with one
// log row, told so, and the next SKU is scanned.
TEST_F(Weighing, AWeightWhoseCommitReplyIsLostIsReadBackAndStoredOnce) {
  std::wstring afterSave;
  {
    LostCommitSession lost(&s_);
    Open([&](htmlayout::CCoolWindow* w) {
      Scan(w, kA);
      Reading(w, 1234);
      boxes_.ExpectMessageBox(win::IDOK).Text(L"网络中断，已重新连接并核对：保存成功");
      lost.Arm();
      Scan(w, kA);
      EXPECT_TRUE(lost.Dropped());
      afterSave = GetCtrlText(w, "#goods_info [field=SpecBarcode]", L"");
    });
  }
  EXPECT_EQ(afterSave, L"");
  EXPECT_EQ(SpecWeight(71), "1.2340");
  EXPECT_EQ(Logs(), std::vector<std::string>{"32|1|货品称重,重量：1.234kg"});
}

TEST_F(Weighing, PackBarcodeAndRefusalsBeforeSaving) {
  std::wstring pack, emptyScan, unknown, zero;
  boxes_.ExpectMessageBox(win::IDOK).Text(L"请扫描货品条码");
  Open([&](htmlayout::CCoolWindow* w) {
    sounds_.Clear();
    Scan(w, kPack);
    pack = Status(w);
    EXPECT_EQ(GetCtrlText(w, "#goods_info [field=SpecBarcode]", L""), L"");
    Reading(w, 800);
    in::Click(Find(w, L"#btn_save"));  // nothing scanned: the message box
    Scan(w, L"  ");
    emptyScan = Status(w);
    Scan(w, L"NO-SUCH-CODE");
    unknown = Status(w);
    Scan(w, kA);
    SetCtrlText(w, "#edt_weight", L"0");
    in::Click(Find(w, L"#btn_save"));
    zero = Status(w);
  });
  EXPECT_EQ(pack, L"组合装条码不能称重，请扫描单品条码");
  EXPECT_EQ(emptyScan, L"请扫描条形码");
  EXPECT_EQ(unknown, L"该货品条码不存在");
  EXPECT_EQ(zero, L"重量异常");
  EXPECT_EQ(sounds_.Played(), (std::vector<std::string>{"fail", "fail", "fail", "fail"}));
  // The pack's goods id 31 is also SKU 31's id: that SKU kept its weight.
  EXPECT_EQ(Logs(), std::vector<std::string>{});
}

// With a scale at this workstation (a pty on port 3): its weights reach the dialog,
// and closing the dialog lets the reader stop and the port go.
TEST_F(Weighing, ScaleWeightsArriveAndClosingUnsubscribes) {
  Pty scale;
  ASSERT_FALSE(scale.slave().empty());
  qvserial::SetSerialDevicePath(3, scale.slave());
  soci::session& config = LocalConfigSession();
  for (const auto& [key, value] : {std::pair<std::string, int>{"escale_device_type", 1},
                                   {"escale_com_port", 3},
                                   {"escale_bandrate", 9600}})
    config << "insert or replace into config(key, value) values(:k, :v)", soci::use(key), soci::use(value);
  std::wstring opening, weight;
  bool running = false;
  Open([&](htmlayout::CCoolWindow* w) {
    opening = Status(w);
    running = IsScaleRunning();
    scale.Write("ST,GS,+  1.250kg\r\n");
    for (int i = 0; i < 200 && Weight(w) != L"1.25"; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
      win::PumpUntilIdle();
    }
    weight = Weight(w);
  });
  EXPECT_EQ(opening, L"连接电子秤成功");
  EXPECT_TRUE(running);
  EXPECT_EQ(weight, L"1.25");
  EXPECT_FALSE(IsScaleRunning());
  EXPECT_TRUE(scale.SlaveClosed());
  EXPECT_EQ(sounds_.Played(), std::vector<std::string>{"success"});
  ShutdownScaleReader();
  qvserial::SetSerialDevicePath(3, "");
}

}  // namespace
}  // namespace qvtest

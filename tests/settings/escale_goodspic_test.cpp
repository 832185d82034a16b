// The workstation's scale dialog and goods-picture folder dialog over a local config
// file of their own: what 确定 stores or refuses, the model's default rates, the COM
// list from ptys, and the folder's write test on real folders.
#include <gtest/gtest.h>
#include <soci/soci.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "app/elements/element_helpers.h"
#include "db/localconfig/local_config.h"
#include "platform/serial/serial_port.h"
#include "services/pictures/goods_pictures.h"
#include "settings/goodspic_directory/goodspic_directory_window.h"
#include "support/pty.h"
#include "support/test_paths.h"
#include "tests/settings/settings_fixture.h"

namespace in = htmlayout::input;
using htmlayout::dom::element;

namespace qvtest {
namespace {

// Runs the scale and picture-folder dialogs against a throwaway config database in a temporary
// directory, with pseudo-terminals standing in for serial devices. SetUp opens that database after
// the base fixture is ready, and TearDown closes it before the base is torn down. A test seeds
// keys or device paths, drives the dialog inside the callback given to Run, then compares Run's
// result and the stored rows. A message box has to be expected before the Run that raises it. Each
// scale dialog starts from what the previous one left in the config.
class LocalSettingsTest : public SettingsTest {
 protected:
  void SetUp() override {
    SettingsTest::SetUp();
    OpenLocalConfigDb("sqlite3://db=" + (dir_.path() / "config.qvx").string());
  }
  void TearDown() override {
    // The device paths are set through a free function and outlive the fixture object, so the two
    // ports redirected here are reset for the tests that follow.
    for (int port : {3, 12}) qvserial::SetSerialDevicePath(port, "");
    CloseLocalConfigDb();
    SettingsTest::TearDown();
  }
  void Put(const std::string& key, int value) {
    LocalConfigSession() << "replace into config(key, value) values(?, ?)", soci::use(key),
        soci::use(std::to_string(value));
  }
  // The three scale keys, "-" for a missing one.
  std::string Scale() {
    // Gives the keys in fixed order as one string: with only device type 4 stored the result is
    // "4,-,-".
    std::string out;
    for (const char* key : {"escale_device_type", "escale_com_port", "escale_bandrate"}) {
      std::string v;
      const std::string name(key);
      // A select that finds no row leaves the indicator as it was, so starting from i_null turns a
      // missing key into "-".
      soci::indicator ind = soci::i_null;
      LocalConfigSession() << "select value from config where key=?", soci::use(name), soci::into(v, ind);
      out += (out.empty() ? "" : ",") + (ind == soci::i_ok ? v : std::string("-"));
    }
    return out;
  }
  // Pumps messages after the choice, so that its effects, such as a model's default rate, are in
  // place when the caller reads the next control.
  static void Choose(htmlayout::CCoolWindow* w, const wchar_t* selector, int value) {
    EXPECT_TRUE(in::ChooseOption(Find(w, selector), json::value(value))) << qv::WideToUtf8(selector);
    qvview::Pump();
  }
  static void Click(htmlayout::CCoolWindow* w, const wchar_t* selector) {
    EXPECT_TRUE(in::Click(Find(w, selector)));
    qvview::Pump();
  }
  // As a member it is built before SetUp and destroyed after TearDown, so the config database is
  // closed before the directory object goes.
  TempDir dir_;
};

TEST_F(LocalSettingsTest, TheScaleDialogStoresAllThreeKeysOrNothing) {
  Pty a, b;
  qvserial::SetSerialDevicePath(3, a.slave());
  qvserial::SetSerialDevicePath(12, b.slave());
  Put("escale_device_type", 4);
  Put("escale_com_port", 3);
  // 2400 differs from the 1200 and 9600 that the models below bring, so a default written by
  // mistake would show in Scale.
  Put("escale_bandrate", 2400);

  // Unchanged: 2, nothing written.
  EXPECT_EQ(Run("EScaleSettingWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
              EXPECT_EQ(GetCtrlInt(w, "#device_type"), 4);
              EXPECT_EQ(GetCtrlInt(w, "#com_port"), 3);
              std::wstring ports;
              for (const element& o : Find(w, L"#com_port").select_all(L"option"))
                ports += o.text() + L"=" + o.get_attribute(L"value", L"") + L";";
              // Beside the ptys, whatever serial hardware this machine has.
              std::wstring expected = L"未知=0;";
              for (int p : qvserial::ListSerialPorts())
                expected += L"COM" + std::to_wstring(p) + L"=" + std::to_wstring(p) + L";";
              EXPECT_EQ(ports, expected);
              // The comparison above would also pass if both sides lacked the ptys, so their two
              // entries are looked for by name.
              EXPECT_NE(ports.find(L"COM3=3;"), std::wstring::npos);
              EXPECT_NE(ports.find(L"COM12=12;"), std::wstring::npos);
              Click(w, L"#btn_save");
            }),
            2);

  // Port 未知 refused before anything is stored.
  boxes_.ExpectMessageBox(win::IDOK).Text(L"请选择COM端口");
  Run("EScaleSettingWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    Choose(w, L"#device_type", 1);
    EXPECT_EQ(GetCtrlInt(w, "#bandrate"), 1200);
    Choose(w, L"#com_port", 0);
    Click(w, L"#btn_save");
  });
  // The dialog held model 1 and rate 1200 when it was refused. Storing key by key before the port
  // check would have left something like "1,3,2400" here.
  EXPECT_EQ(Scale(), "4,3,2400");

  // 湘平 sets 9600; a rate chosen afterwards is kept.
  EXPECT_EQ(Run("EScaleSettingWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
              Choose(w, L"#device_type", 2);
              EXPECT_EQ(GetCtrlInt(w, "#bandrate"), 9600);
              // Choosing the port after the model must leave the 9600 alone; the stored
              // "2,12,9600" shows it.
              Choose(w, L"#com_port", 12);
              Click(w, L"#btn_save");
            }),
            1);
  EXPECT_EQ(Scale(), "2,12,9600");
}

TEST_F(LocalSettingsTest, TheComListOffersOnlyPortsWhoseDeviceExists) {
  Pty a;
  qvserial::SetSerialDevicePath(12, a.slave());
  // Port 3 has a path set, but nothing was created there: a configured path alone must not put a
  // port in the list.
  qvserial::SetSerialDevicePath(3, (dir_.path() / "no-such-device").string());
  const std::vector<int> ports = qvserial::ListSerialPorts();
  // Looks for membership and not for an exact list, because the machine may have serial ports of
  // its own.
  EXPECT_NE(std::find(ports.begin(), ports.end(), 12), ports.end());
  EXPECT_EQ(std::find(ports.begin(), ports.end(), 3), ports.end());
}

TEST_F(LocalSettingsTest, ThePictureFolderMustTakeATestFile) {
  const std::filesystem::path good = dir_.path() / "pictures", readOnly = dir_.path() / "ro";
  std::filesystem::create_directories(good);
  std::filesystem::create_directories(readOnly);
  ::chmod(readOnly.c_str(), 0555);
  // Root may write to a directory despite mode 0555, so the read-only case has no refusal to
  // expect then and is skipped in the loop.
  const bool root = ::geteuid() == 0;
  struct Case {
    std::wstring path;
    const wchar_t* refusal;
  };
  // An empty and a 5000-character path get the message for a malformed path, a missing and a
  // read-only folder the one for an unwritable place.
  const Case cases[] = {
      {L"", L"请正确设置路径！"},
      {std::wstring(5000, L'a'), L"请正确设置路径！"},
      {(dir_.path() / "missing").wstring(), L"权限不足，该目录不可写!，请选择其它目录"},
      {readOnly.wstring(), root ? nullptr : L"权限不足，该目录不可写!，请选择其它目录"},
  };
  for (const Case& c : cases) {
    if (!c.refusal) continue;
    boxes_.ExpectMessageBox(win::IDOK).Text(c.refusal);
    Run("GoodsPicDirectoryWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
      SetCtrlText(w, "#folder_path", c.path);
      Click(w, L"#btn_save");
    });
  }
  std::string stored = "-";
  soci::indicator ind = soci::i_null;
  LocalConfigSession() << "select value from config where key='setting_goodspic_directory'", soci::into(stored, ind);
  // Checked once after the loop: had one of the refused paths been stored, the key would exist and
  // the indicator would be i_ok.
  EXPECT_NE(ind, soci::i_ok);

  // Stored as typed, without the trailing slash; the cache takes it with one.
  EXPECT_EQ(Run("GoodsPicDirectoryWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
              SetCtrlText(w, "#folder_path", good.wstring());
              Click(w, L"#btn_save");
            }),
            1);
  LocalConfigSession() << "select value from config where key='setting_goodspic_directory'", soci::into(stored, ind);
  EXPECT_EQ(stored, good.string());
  // The entry left in the folder shows that the save really wrote there and did not only look at
  // permissions.
  EXPECT_TRUE(std::filesystem::exists(good / ".data"));
  EXPECT_EQ(GetGoodsPictureFolder(), good.wstring() + L"/");
  ::chmod(readOnly.c_str(), 0755);
}

}  // namespace
}  // namespace qvtest

/*
 * Gives a test its own SQLite configuration file in a temporary directory and puts the fake
 * spooler in place of the current printer service. SetUp does this after the base fixture's own
 * set-up, and TearDown undoes it before the base fixture's clean-up. Put and Get work directly on
 * the config table through the shared local session, so they need the database that SetUp opened.
 */
#pragma once
// Windows of the printing area over a fresh local configuration file and a fake
// spooler with three printers ("默认打印机" the default, "HP 激光", "Zebra").
#include <optional>
#include <string>

#include "db/localconfig/local_config.h"
#include "db/soci/soci_adapter.h"
#include "platform/win/printer.h"
#include "tests/app/app_fixture.h"

namespace qvtest {

class PrinterConfigTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    OpenLocalConfigDb("sqlite3://db=" + (dir_.path() / "config.qvx").string());
    for (const wchar_t* n : {L"默认打印机", L"HP 激光", L"Zebra"}) {
      win::FakePrinterService::Printer p;
      p.name = n;
      service_.AddPrinter(p);
    }
    service_.SetDefault(L"默认打印机");
    previous_ = win::SetPrinterService(&service_);
  }
  void TearDown() override {
    // The installed service is a member of this fixture, so the former one must be back before the
    // fixture is destroyed.
    win::SetPrinterService(previous_);
    CloseLocalConfigDb();
    AppTest::TearDown();
  }
  static void Put(const std::string& key, const std::string& value) {
    std::string k = key, v = value;
    LocalConfigSession() << "insert or replace into config(key, value) values(?, ?)", soci::use(k), soci::use(v);
  }
  static std::optional<std::string> Get(const std::string& key) {
    std::string k = key, v;
    soci::indicator ind = soci::i_null;
    soci::session& s = LocalConfigSession();
    s << "select value from config where key=?", soci::use(k), soci::into(v, ind);
    // A missing row and a NULL value both give nullopt, while a stored empty string comes back as
    // an empty value.
    if (!s.got_data() || ind != soci::i_ok) return std::nullopt;
    return v;
  }
  static std::wstring NameOf(win::HANDLE h) {
    std::wstring n;
    return win::GetPrinterNameW(h, &n) ? n : L"<closed>";
  }

  TempDir dir_;
  win::FakePrinterService service_;
  win::PrinterService* previous_ = nullptr;
};

}  // namespace qvtest

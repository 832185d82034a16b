#pragma once
// Imports from real files in a temporary folder against the SQLite peer: the file is
// chosen and its columns mapped by their captions through SetImportChoices (the
// offered columns are kept), the import tables of the goods imports exist, and the
// windows a run leaves open are read and closed by title.
#include <sqlite3.h>

#include <map>
#include <string>
#include <vector>

#include "app/framework/view.h"
#include "app/registry/window_registry.h"
#include "platform/base/textconv.h"
#include "platform/win/headless.h"
#include "services/list_import/import_excel.h"
#include "services/list_import/import_run.h"
#include "support/test_paths.h"
#include "tests/app/app_fixture.h"
#include "tests/services/services_fixture.h"

namespace qvtest {

class ImportRunTest : public ServicesTest {
 protected:
  void SetUp() override {
    ServicesTest::SetUp();
    win::ResetWindowSystemForTest();
    SetUiThreadId(win::GetCurrentThreadId());
    AddResourceLoader(new htmlayout::CZipResLoader(L"SKIN"));
    ASSERT_TRUE(RegisterCoolWindowClasses(nullptr));
    db_.Exec(R"(
      create table g_temp_import_barcode(Barcode VARCHAR(255), SpecBarCode VARCHAR(255));
      create table g_temp_import_sncode(SNcode VARCHAR(255), SNRemark VARCHAR(255), SpecBarCode VARCHAR(255));
      create table g_temp_import_goodsprovider(ProviderName VARCHAR(255), SpecBarcode VARCHAR(255),
        Price VARCHAR(255), bDefault TINYINT, bBlockUp TINYINT, ProviderGoodsNO VARCHAR(255), Remark VARCHAR(255));
      create table g_temp_import_goodsspec(Brand, ClassName, GoodsNO, GoodsName, GoodsName2, SpecCode, SpecName,
        SpecBarcode, Barcode, PriceDetail, PriceWholesale, PriceBottom, PriceMember, PricePurchase,
        LastPurchasePrice, Price1, Price2, Price3, Weight, Origin, Remark, SpecRemark, FlagName, PackGrades,
        GaugeCase, bNegativeStock TINYINT, bNOCheckStockout TINYINT, bLarge TINYINT, bPackage TINYINT,
        bNOScan TINYINT, SpecLength, SpecWidth, SpecHeight, OuterCode, Stock, bFixFlag TINYINT);
    )");
    LogIn(7);
    ListImport::ImportChoices c;
    c.selectFile = [this](win::HWND, const std::wstring&, std::wstring* path, int* sheet) {
      ++fileChoices;
      if (file.empty()) return false;
      *path = qv::Utf8ToWide((dir / file).string());
      *sheet = 0;
      return true;
    };
    c.mapColumns = [this](win::HWND, const std::vector<ListImport::ImportColumn>& columns,
                          const std::vector<std::wstring>& headings,
                          std::vector<std::vector<std::wstring>>* chosen) {
      offered = columns;
      std::wstring missing;
      *chosen = ListImport::PresetMapping(columns, headings, &missing);
      return true;
    };
    ListImport::SetImportChoices(c);
  }
  void TearDown() override {
    ListImport::SetImportChoices({});
    ShutdownWindows();
    DrainGuiTasks();
    qvview::ResetViewsForTest();
    win::ResetWindowSystemForTest();
    ServicesTest::TearDown();
  }

  // Writes the file the next import chooses; an empty name makes the user cancel.
  void Choose(const std::string& name, const std::string& bytes) {
    file = name;
    WriteFileBytes(dir / name, bytes);
  }

  // Title -> the rows of the list of every open window, cells joined by "***" and
  // rows each ended by "\n" (the caption row first), closing them.
  static std::map<std::wstring, std::wstring> TakeWindows() {
    std::map<std::wstring, std::wstring> out;
    win::PumpUntilIdle();
    for (int i = 0; i < 5 && FirstOpenWindow(); ++i) {
      htmlayout::CCoolWindow* w = FirstOpenWindow();
      std::wstring rows;
      if (htmlayout::dom::element list = Find(w, L"#list"))
        for (const htmlayout::dom::element& tr : list.select_all(L"tr")) {
          for (unsigned c = 0; c < tr.children_count(); ++c) rows += (c ? L"***" : L"") + tr.child(c).text();
          rows += L"\n";
        }
      out[win::GetWindowTextW(w->hwnd())] = rows;
      win::DestroyWindow(w->hwnd());
      win::PumpUntilIdle();
    }
    return out;
  }

  // One row through a member's callback: the values it bound ("type:value" as the
  // server decodes them), or its refusal line.
  struct RowOutcome {
    std::vector<std::string> values;
    std::wstring line;
  };
  RowOutcome RunRow(const ListImport::ImportMember& m, const ListImport::ImportRow& row) {
    ListImport::ImportRunContext c(MainServerSession(), m.table, m.columns, m.form);
    const size_t before = RequestCount();
    m.appendRow(c, row);
    c.Flush();
    RowOutcome o;
    if (!c.Errors().Rows.empty()) o.line = c.Errors().Rows.front();
    const auto all = Requests();
    if (all.size() > before)
      for (const auto& u : all.back().uses) o.values.push_back(u.value.Text());
    return o;
  }

  long long Count(const std::string& sql) {
    const std::string t = QueryText(sql);
    return t.empty() ? -1 : std::stoll(t);
  }
  // Temporary tables left on the peer's connection.
  long long Copies() { return Count("select count(*) from sqlite_temp_master where type='table'"); }

  // The INSERT requests into `table` sent since request `from`.
  std::vector<DtiRequest> Inserts(const std::string& table, size_t from = 0) const {
    std::vector<DtiRequest> out;
    const auto all = Requests();
    for (size_t i = from; i < all.size(); ++i)
      if (all[i].sql.find("INSERT INTO " + table + "(") == 0) out.push_back(all[i]);
    return out;
  }
  size_t Calls(const std::string& part, size_t from = 0) const {
    size_t n = 0;
    const auto all = Requests();
    for (size_t i = from; i < all.size(); ++i) n += all[i].sql.find(part) != std::string::npos;
    return n;
  }

  TempDir dir;
  std::string file;
  int fileChoices = 0;
  std::vector<ListImport::ImportColumn> offered;
};

}  // namespace qvtest

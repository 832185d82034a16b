// Goods imports into the purchase order editor on the demo data: the sheet's rows come
// through the import seam, the editor checks merchant codes itself and leaves barcodes
// to the server procedure on the session's own copy of the import table.
#include <gtest/gtest.h>

#include <algorithm>
#include <exception>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <unistd.h>
#include <string>
#include <vector>

#include "app/common/error_list.h"
#include "app/common/list_io.h"
#include "platform/base/textconv.h"
#include "platform/win/dialogs.h"
#include "services/list_import/import_excel.h"
#include "purchase/purchase_order_fixture.h"
#include "support/stand_in_windows.h"

namespace in = htmlayout::input;
using htmlayout::dom::element;

namespace qvtest {
namespace {

using SheetRow = std::map<std::wstring, std::wstring>;

// The rows the next import's sheet holds; the user picks it and maps its columns.
std::vector<SheetRow> g_sheet;
std::wstring g_columns;
// Runs after the editor took sheet row n (counted from 1), while the sheet is read.
std::function<void(std::size_t)> g_afterRow;

// A failing row ends the read as the common import does: told, and false.
bool SheetImport(win::HWND owner, const std::wstring& columns, const std::wstring&, const std::wstring&,
                 const std::wstring&, const ImportRowCallback& onRow) {
  g_columns = columns;
  try {
    for (std::size_t i = 0; i < g_sheet.size(); ++i) {
      onRow(g_sheet[i]);
      if (g_afterRow) g_afterRow(i + 1);
    }
  } catch (const std::exception&) {
    win::MessageBoxW(owner, L"网络错误，请重试", L"", win::MB_OK);
    return false;
  }
  return true;
}

SheetRow CodeRow(const std::wstring& code, const std::wstring& num, const std::wstring& price,
                 const std::wstring& dis = L"", const std::wstring& name = L"") {
  return {{L"SpecBarcode", code}, {L"num", num}, {L"Price", price}, {L"PriceDis", dis}, {L"GoodsName", name}};
}
// A line of the barcode sheet (a real CSV file, read by the common import run).
std::string BarcodeRow(const std::wstring& code, const std::wstring& num, const std::wstring& price,
                       const std::wstring& dis = L"", const std::wstring& name = L"") {
  return qv::WideToUtf8(code + L"," + name + L"," + num + L"," + price + L"," + dis + L",\n");
}

class PurchaseOrderImport : public PurchaseOrderOnServer {
 protected:
  static constexpr int kBulkProvider = 25701;  // price 10 of SKU 25701 only

  void SetUp() override {
    PurchaseOrderOnServer::SetUp();
    Exec("UPDATE g_goods_goodslist SET bBlockUp=0 WHERE GoodsID BETWEEN 25701 AND 25704");
    // The price comparisons rely on the demo's own quote; an order saved for this
    // provider elsewhere (smart purchase, the gallery) stores the price it used.
    Exec("UPDATE g_goods_provider SET Price=10 WHERE ProviderID=25701 AND SpecID=25701");
    SetImportExcelFileFunction(&SheetImport);
    sheetPath_ = std::filesystem::temp_directory_path() /
                 ("qv-purchase-import-" + std::to_string(::getpid()) + ".csv");
    ListImport::ImportChoices c;
    c.selectFile = [this](win::HWND, const std::wstring&, std::wstring* path, int* sheet) {
      *path = qv::Utf8ToWide(sheetPath_.string());
      *sheet = 0;
      return true;
    };
    c.mapColumns = [](win::HWND, const std::vector<ListImport::ImportColumn>& columns,
                      const std::vector<std::wstring>& headings, std::vector<std::vector<std::wstring>>* chosen) {
      std::wstring missing;
      *chosen = ListImport::PresetMapping(columns, headings, &missing);
      return true;
    };
    ListImport::SetImportChoices(c);
    standIns_.Register("ErrorListWindow", 1, [this](const StandInRun&, void* param) {
      if (auto* list = static_cast<CErrorList*>(param)) {
        errorHeader_ = list->Header;
        errors_.insert(errors_.end(), list->Rows.begin(), list->Rows.end());
      }
    });
  }
  void TearDown() override {
    SetImportExcelFileFunction(nullptr);
    ListImport::SetImportChoices({});
    std::error_code ec;
    std::filesystem::remove(sheetPath_, ec);
    g_sheet.clear();
    g_columns.clear();
    g_afterRow = nullptr;
    Exec("RENAME TABLE IF EXISTS g_sta_specallsell_away TO g_sta_specallsell");
    Exec("DELETE FROM g_goods_goodsspec WHERE SpecID BETWEEN 25750 AND 25999");
    Exec("DELETE FROM g_goods_goodslist WHERE GoodsID BETWEEN 25750 AND 25999");
    Exec("UPDATE g_goods_goodslist SET bBlockUp=1 WHERE GoodsID BETWEEN 25701 AND 25704");
    Exec("UPDATE g_cfg_sys SET CfgValue='0' WHERE CfgKey='trade_bPurchaseOrder_ImportDepandBarcode'");
    PurchaseOrderOnServer::TearDown();
  }
  // The file the import picks next: the barcode sheet with these rows.
  void BarcodeSheet(const std::vector<std::string>& rows) {
    std::ofstream f(sheetPath_, std::ios::binary | std::ios::trunc);
    f << "条码,货品名称,数量,单价,折扣,备注\n";
    for (const std::string& r : rows) f << r;
  }
  // 250 fresh SKUs 25750..25999, one goods each, merchant codes QVBB-<id>, retail price 5.
  void BulkSkus() {
    std::string goods = "INSERT INTO g_goods_goodslist (GoodsID, ClassID, GoodsNO, GoodsName, bFit, bBlockUp) VALUES ";
    std::string specs = "INSERT INTO g_goods_goodsspec (SpecID, GoodsID, SpecBarcode, SpecPriceDetail) VALUES ";
    for (int id = 25750; id < 26000; ++id) {
      const std::string n = std::to_string(id), sep = id == 25750 ? "" : ",";
      goods += sep + "(" + n + ",1,'QVBB" + n + "','批量" + n + "',0,0)";
      specs += sep + "(" + n + "," + n + ",'QVBB-" + n + "',5)";
    }
    Exec(goods);
    Exec(specs);
  }
  void ByBarcode() {
    Exec("DELETE FROM g_cfg_sys WHERE CfgKey='trade_bPurchaseOrder_ImportDepandBarcode'");
    Exec("INSERT INTO g_cfg_sys (CfgKey, CfgValue) VALUES ('trade_bPurchaseOrder_ImportDepandBarcode', '1')");
  }
  // The price questions: No, or Yes and then the answer to the second.
  void PriceQuestions(bool check, bool importDifferent = true) {
    boxes_.ExpectMessageBox(check ? win::IDYES : win::IDNO).Text(L"是否检查单价的一致性?");
    if (check) boxes_.ExpectMessageBox(importDifferent ? win::IDYES : win::IDNO).Text(L"若不一致，是否导入?");
  }
  void Import(htmlayout::CCoolWindow* w) {
    EXPECT_TRUE(in::Click(Find(w, L"#btn_import")));
    qvview::Pump();
  }
  void Open(htmlayout::CCoolWindow* w, int provider) {
    ChooseProvider(w, provider);
    ChooseWarehouses(w, {1, 2});
  }
  // The editor, closed after `act` even when an error list is left open over it.
  void Edit(std::function<void(htmlayout::CCoolWindow*)> act) {
    OpenEditor(nullptr, [this, act](htmlayout::CCoolWindow* w) {
      // The first login of a run installs the common import behind the seam.
      if (!realSheets_) SetImportExcelFileFunction(&SheetImport);
      act(w);
      for (const StandInRun& r : standIns_.Runs())
        if (r.hwnd && win::IsWindow(r.hwnd)) win::DestroyWindow(r.hwnd);
      standIns_.ClearRuns();
      if (w->ModalResult == -1) win::PostMessageW(w->hwnd(), win::WM_CLOSE, 0, 0);
    });
  }
  static std::wstring Figures(htmlayout::CCoolWindow* w, int spec) {
    const element l = Line(w, spec);
    return CellOf(l, L"num") + L"|" + CellOf(l, L"Price") + L"|" + CellOf(l, L"PriceDis") + L"|" +
           CellOf(l, L"Amount") + L"|" + CellOf(l, L"Remark");
  }

  StandInWindows standIns_;
  std::filesystem::path sheetPath_;
  bool realSheets_ = false;  // every import reads sheetPath_ as the user's file
  std::wstring errorHeader_;
  std::vector<std::wstring> errors_;
};

TEST_F(PurchaseOrderImport, MerchantCodesAreCheckedOnTheClientAndBecomeLines) {
  PriceQuestions(false);
  g_sheet = {CodeRow(L"QVB25701-A", L"3", L"10", L"0.9", L"毛巾"),
             CodeRow(L"", L"1", L"1", L"", L"无码"),
             CodeRow(L"QVB25701-A", L"1", L"10", L"", L"毛巾"),
             CodeRow(L"QVB25702", L"2", L"12", L"", L"停用杯"),
             CodeRow(L"QVB25703", L"1", L"20", L"", L"礼盒"),
             CodeRow(L"QVB-NONE", L"1", L"1", L"", L"无此货"),
             CodeRow(L"qvb25704-case", L"1", L"25", L"", L"抱枕"),
             CodeRow(L"QVB25701-B", L"2.5", L"12.5", L"", L"灰毛巾"),
             CodeRow(L"O'Neil\\", L"1", L"1", L"", L"引号")};
  g_sheet[0][L"Remark"] = L"首批";
  std::vector<int> ids;
  std::wstring a, b, changed, spec, total;
  Edit([&](htmlayout::CCoolWindow* w) {
    Open(w, kBulkProvider);
    Import(w);
    ids = LineIds(w);
    a = Figures(w, 25701);
    b = Figures(w, 25702);
    changed = Find(w, L"#purchase_list").get_attribute(L"changed", L"");
    spec = Line(w, 25701).get_attribute(L"data-SpecID", L"none");
    total = Text(w, "#goods_count");
  });
  EXPECT_EQ(ids, (std::vector<int>{25701, 25702}));
  EXPECT_EQ(a, L"3|10|0.9|27.0000|首批");
  // Whole counts: the count is cut and the amount uses the count shown.
  EXPECT_EQ(b, L"2|12.5|1.0000|25.0000|");
  EXPECT_EQ(changed, L"true");
  EXPECT_EQ(spec, L"none");
  EXPECT_EQ(total, L"52.0000");
  EXPECT_EQ(errorHeader_, L"商家编码***货品名称***规格名称***错误信息");
  const std::vector<std::wstring> want = {
      L"***无码*** ***商家编码不能为空",
      L"QVB25701-A***毛巾*** ***存在商家编码重复的记录",
      L"QVB25702***停用杯*** ***商品已停用",
      L"QVB25703***礼盒*** ***该商品是组合装，请拆分成单品，再导入",
      L"qvb25704-case***抱枕*** ***导入的商家编码与系统维护的商家编码不一致，请检查数据的大小写",
      L"O'Neil\\***引号*** ***未找到该商家编码对应的单品",
      L"QVB-NONE***无此货*** ***未找到该商家编码对应的单品",
  };
  std::vector<std::wstring> got = errors_;
  // The reasons of one lookup come in the server's order; compare as sets.
  std::sort(got.begin(), got.end());
  std::vector<std::wstring> sortedWant = want;
  std::sort(sortedWant.begin(), sortedWant.end());
  EXPECT_EQ(got, sortedWant);
  // Every code reached the server bound, none as statement text.
  const auto lookups = Sent("WHERE SpecBarCode IN (");
  ASSERT_EQ(lookups.size(), 1u);
  EXPECT_EQ(lookups[0].uses.size(), 7u);
  EXPECT_EQ(lookups[0].sql.find("QVB"), std::string::npos);
  EXPECT_EQ(lookups[0].sql.find("O'Neil"), std::string::npos);
}

// A count, price or discount that is no number ("." among them) is refused by its row
// and lined as nothing, by merchant code and by barcode alike.
TEST_F(PurchaseOrderImport, FiguresThatAreNoNumberAreRefusedByTheirRow) {
  PriceQuestions(false);
  g_sheet = {CodeRow(L"QVB25701-A", L"3", L"10", L"0.9", L"毛巾"), CodeRow(L"QVB25702", L"2", L".", L"", L"停用杯"),
             CodeRow(L"QVB25703", L"abc", L"20", L"", L"礼盒"), CodeRow(L"QVB25701-B", L"1", L"12", L"-", L"灰毛巾")};
  std::vector<int> ids;
  Edit([&](htmlayout::CCoolWindow* w) {
    Open(w, kBulkProvider);
    Import(w);
    ids = LineIds(w);
  });
  EXPECT_EQ(ids, (std::vector<int>{25701}));
  std::vector<std::wstring> got = errors_;
  std::sort(got.begin(), got.end());
  EXPECT_EQ(got, (std::vector<std::wstring>{L"QVB25701-B***灰毛巾*** ***数量、单价或折扣不是数字",
                                            L"QVB25702***停用杯*** ***数量、单价或折扣不是数字",
                                            L"QVB25703***礼盒*** ***数量、单价或折扣不是数字"}));
}

TEST_F(PurchaseOrderImport, ABarcodeRowWhoseFigureIsNoNumberIsRefusedAndNotStaged) {
  ByBarcode();
  PriceQuestions(false);
  boxes_.ExpectMessageBox(win::IDOK).Text(L"处理完成！");
  BarcodeSheet({BarcodeRow(L"6925700000001", L"3", L"10", L"0.9", L"毛巾"),
                BarcodeRow(L"6925700000003", L".", L"12", L"", L"停用杯")});
  std::vector<int> ids;
  Edit([&](htmlayout::CCoolWindow* w) {
    Open(w, kBulkProvider);
    Import(w);
    ids = LineIds(w);
  });
  EXPECT_EQ(ids, (std::vector<int>{25701}));
  const bool told = std::any_of(errors_.begin(), errors_.end(), [](const std::wstring& e) {
    return e.find(L"6925700000003") != std::wstring::npos && e.find(L"数量、单价或折扣不是数字") != std::wstring::npos;
  });
  EXPECT_TRUE(told);
}

TEST_F(PurchaseOrderImport, PricesAreComparedOnlyWhenDifferentOnesAreRefused) {
  struct Case {
    bool check, importDifferent;
    std::vector<int> lines;
    std::vector<std::wstring> errors;
  };
  const std::vector<Case> cases = {
      {false, true, {25701, 25702}, {}},
      {true, true, {25701, 25702}, {}},
      {true, false, {25701},
       {L"QVB25701-B***灰毛巾*** ***导入单价和系统单价不一致,系统单价为:0.0000,导入单价为：12.5;"
        L"或者是系统中该供货商的报价不存在"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.check * 2 + c.importDifferent);
    errors_.clear();
    PriceQuestions(c.check, c.importDifferent);
    // SKU 25701 at the provider's own 10; SKU 25702 has no price of this provider.
    g_sheet = {CodeRow(L"QVB25701-A", L"1", L"10.0"), CodeRow(L"QVB25701-B", L"1", L"12.5", L"", L"灰毛巾")};
    std::vector<int> ids;
    Edit([&](htmlayout::CCoolWindow* w) {
      EXPECT_TRUE(in::ChooseOption(Find(w, L"#sel_price"), json::value(1)));
      Open(w, kBulkProvider);
      Import(w);
      ids = LineIds(w);
    });
    EXPECT_EQ(ids, c.lines);
    EXPECT_EQ(errors_, c.errors);
  }
}

TEST_F(PurchaseOrderImport, CodesGoOutAHundredAtATimeAndALinedCodeIsRefusedInALaterBatch) {
  BulkSkus();
  PriceQuestions(false);
  g_sheet.clear();
  for (int id = 25750; id < 26000; ++id) g_sheet.push_back(CodeRow(L"QVBB-" + std::to_wstring(id), L"1", L""));
  g_sheet.push_back(CodeRow(L"QVBB-25750", L"1", L"", L"", L"又一次"));
  std::size_t lines = 0;
  std::wstring first;
  Edit([&](htmlayout::CCoolWindow* w) {
    Open(w, kBulkProvider);
    Import(w);
    lines = LineIds(w).size();
    first = Figures(w, 25750);
  });
  EXPECT_EQ(lines, 250u);
  EXPECT_EQ(first, L"1|5.0000|1.0000|5.0000|");
  EXPECT_EQ(errors_, (std::vector<std::wstring>{L"QVBB-25750***又一次*** ***商家编码有重复记录"}));
  std::vector<std::size_t> sizes;
  for (const auto& q : Sent("WHERE SpecBarCode IN (")) sizes.push_back(q.uses.size());
  EXPECT_EQ(sizes, (std::vector<std::size_t>{100, 100, 51}));
}

TEST_F(PurchaseOrderImport, ASecondImportCountsTheLinesAlreadyThereAsTheyStandInTheTotals) {
  PriceQuestions(false);
  PriceQuestions(false);
  std::wstring totals;
  Edit([&](htmlayout::CCoolWindow* w) {
    Open(w, kBulkProvider);
    g_sheet = {CodeRow(L"QVB25701-A", L"3", L"10", L"0.9")};
    Import(w);
    // A count typed over the imported one, and a fee: both stand before the next sheet.
    TypeInto(Line(w, 25701), L"num", L"5");
    in::SetEditValue(Find(w, L"[field=OtherFee]"), L"2.5");
    qvview::Pump();
    g_sheet = {CodeRow(L"QVB25701-B", L"2", L"12.5")};
    Import(w);
    totals = Text(w, "#goods_count") + L"|" + Text(w, "#goodstotalcount") + L"|" + Text(w, "#total_count");
  });
  EXPECT_EQ(totals, L"70.0000|7|72.5000");
}

// Lines after the first of a batch join with their cells waiting until something reads
// them. Imported a row a sheet, every line is the first of its batch and made at once:
// both ways the lines, the totals, the refusals and the saved order must be the same.
TEST_F(PurchaseOrderImport, LinesWhoseCellsWaitEndAsLinesMadeAtOnce) {
  BulkSkus();
  std::vector<SheetRow> first = {CodeRow(L"QVBB-25750", L"3", L"10", L"0.9"),
                                 CodeRow(L"QVBB-25751", L"2.5", L"12.5"),
                                 CodeRow(L"QVBB-NONE", L"1", L"1", L"", L"无此货"),
                                 CodeRow(L"QVBB-25752", L"1", L""),  // no price: the bound one
                                 CodeRow(L"QVBB-25753", L"4", L" 7 ", L"1", L"毛巾"),
                                 CodeRow(L"QVBB-25754", L"1", L"8", L" ")};
  first[4][L"Remark"] = L"O'Neil\\ 首批";
  // Past the few lines a page's lookups index as they join, lines stay unmade.
  for (int id = 25760; id < 25800; ++id)
    first.push_back(CodeRow(L"QVBB-" + std::to_wstring(id), std::to_wstring(id % 3 + 1), L"2.5"));
  const std::vector<SheetRow> second = {CodeRow(L"QVBB-25755", L"2", L"3.5", L"0.5"),
                                        CodeRow(L"QVBB-25750", L"1", L"1", L"", L"又一次"),
                                        CodeRow(L"QVBB-25756", L"6", L"2")};
  struct Outcome {
    std::vector<std::wstring> lines;
    std::wstring totals;
    std::vector<std::string> stored;
    std::vector<std::wstring> errors;
    std::vector<int> waiting, firstWaiting;  // lines still unmade once both sheets are in, after the first
  };
  const auto unmade = [](const element& list) {
    std::vector<int> ids;
    for (unsigned i = 1; i < list.children_count(); ++i)
      if (list.child(i).kids_pending()) ids.push_back(list.child(i).get_attribute_int(L"rec_id", 0));
    return ids;
  };
  const auto run = [&](bool whole) {
    Outcome o;
    errors_.clear();
    const auto importAll = [&](htmlayout::CCoolWindow* w, const std::vector<SheetRow>& rows) {
      const std::size_t sheets = whole ? 1 : rows.size();
      for (std::size_t i = 0; i < sheets; ++i) {
        PriceQuestions(false);
        g_sheet = whole ? rows : std::vector<SheetRow>{rows[i]};
        Import(w);
      }
    };
    Edit([&](htmlayout::CCoolWindow* w) {
      Open(w, kBulkProvider);
      importAll(w, first);
      o.firstWaiting = unmade(Find(w, L"#purchase_list"));
      // A count typed over an imported one before the next sheet comes.
      TypeInto(Line(w, 25751), L"num", L"5");
      importAll(w, second);
      const element list = Find(w, L"#purchase_list");
      o.waiting = unmade(list);
      o.totals = Text(w, "#goods_count") + L"|" + Text(w, "#goodstotalcount") + L"|" + Text(w, "#total_count");
      for (unsigned i = 1; i < list.children_count(); ++i) o.lines.push_back(list.child(i).html());
      boxes_.ExpectMessageBox(win::IDOK).Text(L"新建成功");
      Save(w);
    });
    o.stored = StoredLines(LastNewOrder());
    o.errors = errors_;
    return o;
  };
  const Outcome eager = run(false);
  const Outcome waiting = run(true);
  EXPECT_TRUE(eager.waiting.empty());
  // Of the first sheet's 45 lines, the batch's first and the one without a price are made
  // at once, and a page's attribute index, when a lookup left one, takes in (so makes) up
  // to 32 appended lines: at least 11 wait, whatever looked up before.
  EXPECT_GE(waiting.firstWaiting.size(), 11u);
  // Neither the typed count's totals nor the second sheet made a line of the first.
  EXPECT_EQ(waiting.waiting, waiting.firstWaiting);
  ASSERT_EQ(waiting.lines.size(), 47u);
  EXPECT_EQ(waiting.lines, eager.lines);
  EXPECT_EQ(waiting.totals, eager.totals);
  EXPECT_EQ(waiting.totals, L"340.5000|103|340.5000");
  EXPECT_EQ(waiting.stored, eager.stored);
  EXPECT_EQ(waiting.stored.size(), 47u);
  EXPECT_EQ(waiting.errors, eager.errors);
  EXPECT_EQ(waiting.errors, (std::vector<std::wstring>{L"QVBB-NONE***无此货*** ***未找到该商家编码对应的单品",
                                                       L"QVBB-25750***又一次*** ***商家编码有重复记录"}));
}

TEST_F(PurchaseOrderImport, LinesOfTheBatchesBeforeAFailedOneCountInTheTotalsAndTheSave) {
  BulkSkus();
  struct Case {
    std::size_t breakAfterRow;  // the line statement fails from the next batch on
    std::optional<std::wstring> told;
    std::size_t lines;
    std::wstring total;
  };
  // Failing while the sheet is read (the batch of rows 101-200), or in the last,
  // short batch once it was read (rows 201-250).
  const std::vector<Case> cases = {{150, L"网络错误，请重试", 100, L"500.0000"},
                                   {201, std::nullopt, 200, L"1000.0000"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.breakAfterRow);
    PriceQuestions(false);
    auto& box = boxes_.ExpectMessageBox(win::IDOK);
    if (c.told) box.Text(*c.told);
    g_sheet.clear();
    for (int id = 25750; id < 26000; ++id) g_sheet.push_back(CodeRow(L"QVBB-" + std::to_wstring(id), L"1", L""));
    g_afterRow = [this, &c](std::size_t row) {
      if (row == c.breakAfterRow) Exec("RENAME TABLE g_sta_specallsell TO g_sta_specallsell_away");
    };
    std::size_t lines = 0;
    std::wstring total, count, changed;
    Edit([&](htmlayout::CCoolWindow* w) {
      Open(w, kBulkProvider);
      Import(w);
      Exec("RENAME TABLE IF EXISTS g_sta_specallsell_away TO g_sta_specallsell");
      lines = LineIds(w).size();
      total = Text(w, "#goods_count");
      count = Text(w, "#goodstotalcount");
      changed = Find(w, L"#purchase_list").get_attribute(L"changed", L"");
    });
    g_afterRow = nullptr;
    EXPECT_EQ(lines, c.lines);
    EXPECT_EQ(total, c.total);
    EXPECT_EQ(count, std::to_wstring(c.lines));
    // A modified order writes its lines only when the list says it changed.
    EXPECT_EQ(changed, L"true");
    EXPECT_EQ(boxes_.PendingSteps(), 0u);
  }
}

TEST_F(PurchaseOrderImport, NoWarehouseImportsNothing) {
  boxes_.ExpectMessageBox(win::IDOK).Text(L"请先选择仓库");
  g_sheet = {CodeRow(L"QVB25701-A", L"1", L"")};
  std::size_t lines = 1;
  Edit([&](htmlayout::CCoolWindow* w) {
    ChooseProvider(w, kBulkProvider);
    Import(w);
    lines = LineIds(w).size();
  });
  EXPECT_EQ(lines, 0u);
  EXPECT_TRUE(g_columns.empty());
}

TEST_F(PurchaseOrderImport, BarcodesAreCheckedByTheServerOnTheSessionsOwnTable) {
  ByBarcode();
  PriceQuestions(false);
  boxes_.ExpectMessageBox(win::IDOK).Text(L"处理完成！");
  BarcodeSheet({BarcodeRow(L"6925700000001", L"3", L"10", L"0.9", L"毛巾"),
                BarcodeRow(L"", L"1", L"1", L"", L"无码"),
                BarcodeRow(L"6925700000003", L"2", L"12", L"", L"停用杯"),
                BarcodeRow(L"6925700000004", L"1", L"20", L"", L"礼盒"),
                BarcodeRow(L"6900000000000", L"1", L"1", L"", L"无此货"),
                BarcodeRow(L"6925700000002", L"2.5", L"", L"", L"灰毛巾")});
  std::vector<int> ids;
  std::wstring a, b;
  Edit([&](htmlayout::CCoolWindow* w) {
    Open(w, kBulkProvider);
    Import(w);
    ids = LineIds(w);
    a = Figures(w, 25701);
    b = Figures(w, 25702);
  });
  EXPECT_EQ(ids, (std::vector<int>{25701, 25702}));
  EXPECT_EQ(a, L"3|10.0000|0.9000|27.0000|");
  // No price typed: the retail price of the chosen source.
  EXPECT_EQ(b, L"2|20.0000|1.0000|40.0000|");
  EXPECT_EQ(errorHeader_, L"条码***货品名称***规格名称***错误信息");
  EXPECT_EQ(errors_, (std::vector<std::wstring>{L"***无码*** ***条码不能为空",
                                                L"6925700000003***停用杯*** ***商品已停用",
                                                L"6925700000004***礼盒*** ***该商品是组合装，请拆分成单品，再导入",
                                                L"6900000000000***无此货*** ***条码不存在"}));
  // The shared table never got a row: the rows went to this session's copy.
  EXPECT_EQ(One("SELECT COUNT(*) FROM g_temp_import_purchase_goods_by_barcode"), "0");
  for (const auto& q : Sent("INSERT INTO g_temp_import_purchase_goods_by_barcode"))
    EXPECT_EQ(q.sql.find("6925700000001"), std::string::npos);
}

TEST_F(PurchaseOrderImport, ARefusedBarcodeBatchAddsNoLineAndRunsNoProcedure) {
  ByBarcode();
  PriceQuestions(false);
  boxes_.ExpectMessageBox(win::IDOK).Text(L"写入导入数据失败，本次未导入任何数据");
  // A cell longer than the column: the server refuses the batch.
  BarcodeSheet({BarcodeRow(L"6925700000001", L"1", L"10"), BarcodeRow(std::wstring(300, L'9'), L"1", L"1")});
  std::size_t lines = 1;
  Edit([&](htmlayout::CCoolWindow* w) {
    Open(w, kBulkProvider);
    Import(w);
    lines = LineIds(w).size();
  });
  EXPECT_EQ(lines, 0u);
  EXPECT_TRUE(Sent("SP_PURCHASE_IMPORT_BY_BARCODE").empty());
  EXPECT_EQ(errors_.size(), 2u);
}

TEST_F(PurchaseOrderImport, TwoSessionsImportingBarcodesKeepTheirRowsApart) {
  // Another workstation's rows are in the shared table while this one imports.
  Exec("INSERT INTO g_temp_import_purchase_goods_by_barcode (Barcode, num, Price, PriceDis, Remark, GoodsName, "
       "ErrorMsg) VALUES ('6925700000002', '9', '1', '', '', '他人', '')");
  ByBarcode();
  PriceQuestions(false);
  boxes_.ExpectMessageBox(win::IDOK).Text(L"处理完成！");
  BarcodeSheet({BarcodeRow(L"6925700000001", L"1", L"10")});
  std::vector<int> ids;
  Edit([&](htmlayout::CCoolWindow* w) {
    Open(w, kBulkProvider);
    Import(w);
    ids = LineIds(w);
  });
  EXPECT_EQ(ids, (std::vector<int>{25701}));
  EXPECT_EQ(One("SELECT GROUP_CONCAT(GoodsName) FROM g_temp_import_purchase_goods_by_barcode"), "他人");
  Exec("DELETE FROM g_temp_import_purchase_goods_by_barcode");
}

TEST_F(PurchaseOrderImport, TheSampleSheetsAddTheirLinesAndListTheirRefusals) {
  realSheets_ = true;
  struct Sample {
    const char* file;
    bool byBarcode;
    std::size_t refusals;
  };
  for (const Sample& sample : {Sample{"purchase_goods_by_code.csv", false, 6},
                               Sample{"purchase_goods_by_barcode.csv", true, 4}}) {
    SCOPED_TRACE(sample.file);
    std::filesystem::copy_file(std::filesystem::path(QV_SOURCE_DIR) / "server/demo-imports" / sample.file, sheetPath_,
                               std::filesystem::copy_options::overwrite_existing);
    if (sample.byBarcode) ByBarcode();
    errors_.clear();
    PriceQuestions(false);
    if (sample.byBarcode) boxes_.ExpectMessageBox(win::IDOK).Text(L"处理完成！");
    std::vector<int> ids;
    std::wstring first;
    Edit([&](htmlayout::CCoolWindow* w) {
      SetImportExcelFileFunction(nullptr);
      ListImport::InstallListImport();
      Open(w, kBulkProvider);
      Import(w);
      ids = LineIds(w);
      first = Figures(w, 25701);
    });
    EXPECT_EQ(ids, (std::vector<int>{25701, 25702}));
    EXPECT_EQ(first.substr(0, first.find(L'|')), L"3");
    EXPECT_EQ(errors_.size(), sample.refusals);
  }
}

}  // namespace
}  // namespace qvtest

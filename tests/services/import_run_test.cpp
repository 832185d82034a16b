// The common import run, driven through the barcode import with CSV files: batches of
// bound rows, refused batches that import nothing, procedure failures, cancelling,
// and the session's copy of the import table that goes with every run.
#include <gtest/gtest.h>

#include <thread>

#include "services/goods_utils/goods_imports.h"
#include "services/list_import/import_run.h"
#include "tests/services/import_run_fixture.h"

namespace {

using qvtest::DtiRequest;

// A barcode sheet: `good` accepted rows, a refused one (no merchant code) first and
// after every 40th.
std::string BarcodeSheet(int good) {
  // The first data row is refused, so even BarcodeSheet(0) yields one refusal. With 250 good rows,
  // others follow rows 39, 79 and so on up to 239, seven refused rows in all.
  std::string csv = "条码,商家编码\r\nrefused,\r\n";
  for (int i = 0; i < good; ++i) {
    csv += "69" + std::to_string(i) + ",SP" + std::to_string(i) + "\r\n";
    if (i % 40 == 39) csv += "refused" + std::to_string(i) + ",\r\n";
  }
  return csv;
}

// The tests run the barcode import on generated sheets and compare what reached the peer with what
// the user is shown. SetUp replaces the procedure with a query on the import table, so its answer
// depends on the rows that really arrived. Tests that need a failure add FailWhere on top, and
// RequestCount taken before a run separates its requests from earlier ones.
class ImportRunSteps : public qvtest::ImportRunTest {
 protected:
  void SetUp() override {
    ImportRunTest::SetUp();
    // The procedure stand-in answers the rows it finds, so a test sees what reached it.
    RewriteWhen("SP_IMPORT_BARCODE",
                "SELECT '已导入' AS ErrorMsg, Barcode, SpecBarCode AS SpecBarcode FROM g_temp_import_barcode "
                "WHERE SpecBarCode = 'SP0'");
  }
  // Each row binds two values, the merchant code and the barcode.
  static size_t RowsOf(const DtiRequest& insert) { return insert.uses.size() / 2; }
};

// The sizes around the limit matter: 100 rows must not leave an empty second statement, and 101
// must send the odd one. Refused rows take no place in a batch, so 250 good rows still split into
// 100, 100 and 50.
TEST_F(ImportRunSteps, AcceptedRowsGoOutAHundredToAStatementAndRefusedOnesAreListed) {
  struct Case {
    int good;
    std::vector<size_t> statements;
  };
  for (const Case& c :
       std::vector<Case>{{0, {}}, {99, {99}}, {100, {100}}, {101, {100, 1}}, {250, {100, 100, 50}}}) {
    SCOPED_TRACE(c.good);
    Choose("barcodes.csv", BarcodeSheet(c.good));
    const size_t from = RequestCount();
    boxes_.ExpectMessageBox(win::IDOK).Text(L"处理完成！");
    GoodsUtils::ImportBarcodes(nullptr);

    std::vector<size_t> sizes;
    for (const DtiRequest& r : Inserts("g_temp_import_barcode", from)) sizes.push_back(RowsOf(r));
    EXPECT_EQ(sizes, c.statements);
    EXPECT_EQ(Calls("SP_IMPORT_BARCODE", from), 1u) << "the procedure runs even without rows";
    const auto windows = TakeWindows();
    // This counts the refusals after the first one. For 250 good rows it is 6, and the last of
    // them is refused239 (6 * 40 - 1); for fewer than 40 there is none, and the search below must
    // fail.
    const int refused = c.good / 40;
    const std::wstring list = windows.at(L"错误列表");
    // The list puts the merchant code first, and here it is empty, hence the separator right after
    // the line break.
    EXPECT_NE(list.find(L"\n***refused***商家编码不能为空\n"), std::wstring::npos) << qv::WideToUtf8(list);
    EXPECT_EQ(list.find(L"\n***refused" + std::to_wstring(refused * 40 - 1) + L"***商家编码不能为空\n") !=
                  std::wstring::npos,
              refused > 0);
    EXPECT_EQ(list.find(L"\nSP0***690***已导入\n") != std::wstring::npos, c.good > 0)
        << "procedure rows in caption order";
    EXPECT_EQ(Copies(), 0) << "the session's copy is dropped";
    EXPECT_EQ(Count("select count(*) from g_temp_import_barcode"), 0) << "the shared table never sees a row";
  }
}

TEST_F(ImportRunSteps, ARefusedBatchImportsNothingAndNamesEveryRowOfIt) {
  // The first batch, and in a second run only the last one, is refused by the server.
  for (const bool last : {false, true}) {
    SCOPED_TRACE(last);
    Choose("barcodes.csv", BarcodeSheet(250));
    // The last batch is recognised by its 100 bound values, which are 50 rows of two; a full batch
    // binds 200.
    FailWhere([last](const DtiRequest& r) {
      return r.sql.find("INSERT INTO g_temp_import_barcode") == 0 && (last ? r.uses.size() == 100 : true);
    });
    const size_t from = RequestCount();
    boxes_.ExpectMessageBox(win::IDOK).Text(ListImport::kImportWriteFailed);
    GoodsUtils::ImportBarcodes(nullptr);

    // When the last batch fails, the two before it have already gone out, making three. When the
    // first fails, it stays the only one.
    EXPECT_EQ(Inserts("g_temp_import_barcode", from).size(), last ? 3u : 1u)
        << "nothing is sent after the refusal";
    // The procedure must not run on part of a sheet, even if two batches were accepted.
    EXPECT_EQ(Calls("SP_IMPORT_BARCODE", from), 0u);
    const std::wstring list = TakeWindows().at(L"错误列表");
    // Rows 200 to 249 are the whole last batch; in the other run the first 50 of the 100 refused
    // rows are checked.
    const int first = last ? 200 : 0;
    for (int i = first; i < first + 50; ++i)
      EXPECT_NE(list.find(L"\nSP" + std::to_wstring(i) + L"***69" + std::to_wstring(i) +
                          L"***Data too long for column\n"),
                std::wstring::npos)
          << i;
    EXPECT_NE(list.find(L"\n***refused239***商家编码不能为空\n"), std::wstring::npos)
        << "later rows are still checked";
    if (!last) {
      // Row 100 opens the second batch, which was not sent, so the server's error does not apply
      // to it.
      EXPECT_EQ(list.find(L"\nSP100***"), std::wstring::npos) << "rows after the batch are not listed";
    }
    EXPECT_EQ(Copies(), 0);
    EXPECT_EQ(Count("select count(*) from g_temp_import_barcode"), 0);
  }
}

TEST_F(ImportRunSteps, AProcedureFailureShowsItsTextWithoutOwnerAndNoCompletion) {
  Choose("barcodes.csv", BarcodeSheet(3));
  FailWhere([](const DtiRequest& r) { return r.sql.find("SP_IMPORT_BARCODE") != std::string::npos; });
  // A real owner window is needed: had the import been called with null, a box without owner would
  // prove nothing.
  win::WNDCLASSEXW wc;
  wc.lpfnWndProc = &win::DefWindowProcW;
  wc.lpszClassName = L"ImportOwner";
  win::RegisterClassExW(&wc);
  win::HWND owner = win::CreateWindowExW(0, L"ImportOwner", L"", win::WS_POPUP, 0, 0, 10, 10, nullptr,
                                         nullptr, nullptr, nullptr);
  ASSERT_NE(owner, nullptr);
  boxes_.ExpectMessageBox(win::IDOK).Owner(nullptr);
  GoodsUtils::ImportBarcodes(owner);
  ASSERT_EQ(boxes_.Boxes().size(), 1u);
  EXPECT_NE(boxes_.Boxes()[0].text.find(L"Data too long for column"), std::wstring::npos)
      << qv::WideToUtf8(boxes_.Boxes()[0].text);
  win::DestroyWindow(owner);
  // The sheet contains a refused row, yet no list may open after a failed procedure. Each window
  // found is reported with its content.
  const auto windows = TakeWindows();
  for (const auto& [title, rows] : windows)
    ADD_FAILURE() << qv::WideToUtf8(title) << ": " << qv::WideToUtf8(rows);
  EXPECT_EQ(Copies(), 0);
}

// The rows, the steps and the procedure go out on a worker's own session, so the UI
// thread is free; only `apply` may touch a page, and only after a run that ended well.
TEST_F(ImportRunSteps, ServerStepsRunOnAWorkerSessionAndOnlyApplyOnTheCallingThread) {
  struct Case {
    const char* name;
    bool progress, callingThread, procedureFails;
    bool onCaller;
    ListImport::ImportEnd end;
  };
  // A worker is used when there is a progress window and the member does not ask for the calling
  // thread; either of the other settings keeps the run on the caller. The last case adds a failing
  // procedure to a worker run.
  const Case cases[] = {
      {"worker", true, false, false, false, ListImport::ImportEnd::kDone},
      {"page built from the session's table", true, true, false, true, ListImport::ImportEnd::kDone},
      {"no progress window", false, false, false, true, ListImport::ImportEnd::kDone},
      {"failed procedure", true, false, true, false, ListImport::ImportEnd::kNotRun},
  };
  const std::thread::id caller = std::this_thread::get_id();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Choose("barcodes.csv", BarcodeSheet(150));
    ListImport::ImportMember m = GoodsUtils::BarcodeImport();
    m.progress = c.progress;
    m.callingThread = c.callingThread;
    // Filled on the thread of the run and read in apply or once RunImportTold has returned, so no
    // lock is taken.
    std::vector<std::thread::id> rowThreads;
    std::thread::id startThread, endThread;
    const soci::session* startSession = nullptr;
    m.start = [&](ListImport::ImportRunContext& context) {
      startThread = std::this_thread::get_id();
      // Kept for comparing addresses and not dereferenced later, as a worker's session may be gone
      // by then.
      startSession = &context.Session();
    };
    // The original callback is saved before it is replaced; a wrapper calling m.appendRow would
    // call itself without end.
    const auto append = m.appendRow;
    m.appendRow = [&](ListImport::ImportRunContext& context, const ListImport::ImportRow& row) {
      rowThreads.push_back(std::this_thread::get_id());
      append(context, row);
    };
    m.end = [&](ListImport::ImportRunContext&) { endThread = std::this_thread::get_id(); };
    int applied = 0;
    m.apply = [&] {
      EXPECT_EQ(std::this_thread::get_id(), caller);
      // A thread id that was not set compares unequal to a running thread's, so equality shows
      // that the end step has already run.
      EXPECT_EQ(endThread, startThread) << "after the end step";
      ++applied;
    };
    if (c.procedureFails)
      FailWhere([](const DtiRequest& r) { return r.sql.find("SP_IMPORT_BARCODE") != std::string::npos; });
    if (c.procedureFails)
      boxes_.ExpectMessageBox(win::IDOK).Owner(nullptr);
    else
      boxes_.ExpectMessageBox(win::IDOK).Text(L"处理完成！");
    EXPECT_EQ(ListImport::RunImportTold(nullptr, m), c.end);
    // Removes the failure so that it does not reach the queries and cases that follow.
    FailWhere({});

    EXPECT_EQ(startThread == caller, c.onCaller);
    EXPECT_EQ(startSession == &MainServerSession(), c.onCaller) << "the worker's own session";
    // The callback sees refused rows too: 150 good ones, the first refused row, and those after
    // rows 39, 79 and 119.
    ASSERT_EQ(rowThreads.size(), 154u);
    for (const std::thread::id& t : rowThreads) EXPECT_EQ(t, startThread);
    EXPECT_EQ(applied, c.procedureFails ? 0 : 1);
    EXPECT_EQ(Copies(), 0) << "the copy goes with the worker's session";
    // Closes the error list so that the next case starts without open windows.
    TakeWindows();
  }
}

TEST_F(ImportRunSteps, CancellingTheFileChoiceSendsNothing) {
  // An empty file name makes the fixture's file choice return false, as if the user had cancelled.
  file.clear();
  GoodsUtils::ImportBarcodes(nullptr);
  EXPECT_EQ(fileChoices, 1);
  // Requests that mention g_cfg_sys are tolerated; any other would mean that a cancelled import
  // had reached the server.
  for (const DtiRequest& r : Requests()) EXPECT_NE(r.sql.find("g_cfg_sys"), std::string::npos) << r.sql;
  EXPECT_EQ(Copies(), 0);
  EXPECT_TRUE(TakeWindows().empty());
}

TEST_F(ImportRunSteps, HostileCellsReachTheServerAsBoundValuesUnchanged) {
  const std::string hostile[] = {"x'); DROP TABLE g_x;--", "a\\b\\'c", "line1\nline2"};
  db_.Exec("create table g_x(a INT)");
  std::string csv = "商家编码,条码\r\n";
  for (const std::string& h : hostile) {
    std::string quoted = "\"";
    // Written as a quoted CSV cell with inner quotes doubled, so that the line break stays inside
    // the cell and does not start a new row.
    for (char ch : h) quoted += ch == '"' ? std::string("\"\"") : std::string(1, ch);
    csv += "SP," + quoted + "\"\r\n";
  }
  Choose("hostile.csv", csv);
  boxes_.ExpectMessageBox(win::IDOK).Text(L"处理完成！");
  GoodsUtils::ImportBarcodes(nullptr);
  TakeWindows();

  const auto inserts = Inserts("g_temp_import_barcode");
  ASSERT_EQ(inserts.size(), 1u);
  std::vector<std::string> barcodes;
  // Values alternate between merchant code and barcode, so the barcodes sit at the odd positions.
  for (size_t i = 1; i < inserts[0].uses.size(); i += 2) barcodes.push_back(inserts[0].uses[i].value.s);
  EXPECT_EQ(barcodes, std::vector<std::string>(std::begin(hostile), std::end(hostile)));
  for (const std::string& h : hostile) EXPECT_EQ(inserts[0].sql.find(h), std::string::npos);
  EXPECT_EQ(Count("select count(*) from g_x"), 0) << "the table is still there";

  // A NUL does not survive a sheet reader; handed to the run, it is bound as it is.
  ListImport::ImportRunContext c(MainServerSession(), "g_temp_import_barcode", {"SpecBarCode", "Barcode"});
  // The explicit length of 3 keeps the text from ending at the NUL. The row's key is spelled
  // SpecBarcode, while the table column is SpecBarCode.
  GoodsUtils::AppendBarcodeImportRow(c, {{L"SpecBarcode", L"SP"}, {L"Barcode", std::wstring(L"a\0b", 3)}});
  c.Flush();
  EXPECT_EQ(peer_->Connections().front().decoded.back().uses.at(1).value.s, std::string("a\0b", 3))
      << "sent on the test thread's session";
}

// Every import's number cells: what reads as a number, and what is refused rather than
// stored as 0.
TEST(ImportNumberCell, ReadsPlainDecimalsAndRefusesTheRest) {
  // A point needs a digit on at least one side, and a minus is accepted only in front and only
  // when allowed. Exponents, a second point and full-width digits are refused, as are blank cells.
  struct Case {
    const wchar_t* text;
    bool allowMinus;
    const char* value;  // null: no number
  } cases[] = {
      {L"88.5", false, "88.5"}, {L" 3 ", false, "3"},    {L".5", false, "0.5"},   {L"5.", false, "5"},
      {L"-2.25", true, "-2.25"}, {L"0", false, "0"},      {L".", false, nullptr},  {L".", true, nullptr},
      {L"-", true, nullptr},     {L"-.", true, nullptr},  {L"", false, nullptr},   {L"  ", false, nullptr},
      {L"-3", false, nullptr},   {L"1.2.3", false, nullptr}, {L"1e5", false, nullptr}, {L"１２", false, nullptr},
      {L"--1", true, nullptr},   {L"1-", true, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(qv::WideToUtf8(c.text));
    const std::optional<decimal> n = ListImport::ImportNumber(c.text, c.allowMinus);
    // A fatal check, so that a missing number ends the test before it is dereferenced below.
    ASSERT_EQ(n.has_value(), c.value != nullptr);
    if (c.value) {
      // Both sides are formatted to four places, so .5 and 0.5 compare equal.
      EXPECT_EQ(n->ToString(4), decimal(c.value).ToString(4));
    }
  }
  // What the imports with a check of their own add to it: a cell that holds something,
  // yet no number even with a minus (the minus is left to their own check).
  for (const wchar_t* t : {L".", L" . ", L"-", L"-.", L"1e5"})
    EXPECT_TRUE(ListImport::IsNoNumber(t)) << qv::WideToUtf8(t);
  // Blank cells are not reported as "no number", so a caller that needs a value has to test for
  // emptiness itself.
  for (const wchar_t* t : {L"", L"  ", L"5", L"-3", L".5"}) EXPECT_FALSE(ListImport::IsNoNumber(t)) << qv::WideToUtf8(t);
}

}  // namespace

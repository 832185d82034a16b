// The label engine: the format list and the print sequence against the recording
// fake, and the glabels backend (format folder, merge file, argument vector, time
// limit, the PDF sent to the printer), once with the real glabels-3-batch when it is
// installed.
#include <soci/soci.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/elements/element_helpers.h"
#include "db/localconfig/local_config.h"
#include "platform/base/textconv.h"
#include "platform/win/printer.h"
#include "services/label_engine/glabels_engine.h"
#include "services/label_engine/label_engine.h"
#include "support/recording_label_engine.h"
#include "support/test_paths.h"
#include "tests/services/export_fixture.h"

namespace fs = std::filesystem;
using htmlayout::dom::element;

namespace qvtest {
namespace {

using LabelValues = std::vector<std::pair<std::wstring, std::wstring>>;

// Each test starts with its own temporary folder and an open workstation database. No test passes
// the fake to the code it drives: AttachLabelEngine and LabelPrintRun reach it simply because one
// exists. Setting its fields before the call is therefore enough to choose the behaviour.
class LabelEngineTest : public ServicesWindowTest {
 protected:
  void SetUp() override {
    ServicesWindowTest::SetUp();
    // Opened after the base set-up and closed before the base tear-down. The database file lies in
    // dir_, a member that is destroyed only after TearDown, so the file outlives the session that
    // uses it.
    OpenLocalConfigDb("sqlite3://db=" + (dir_.path() / "config.qvx").string());
  }
  void TearDown() override {
    CloseLocalConfigDb();
    ServicesWindowTest::TearDown();
  }
  // Runs `act` in a window whose page has the label windows' template drop-down.
  void InLabelWindow(std::function<void(htmlayout::CCoolWindow*)> act) {
    // The step has to be registered before the modal call, which returns only once the window has
    // closed. The act therefore runs inside that call, and lambdas may capture a test's locals by
    // reference.
    InWindow("TradeGoodsPrintWindow", act);
    RunWindowModalByName("TradeGoodsPrintWindow", nullptr, nullptr, nullptr);
  }
  static std::vector<std::wstring> Options(htmlayout::CCoolWindow* w) {
    std::vector<std::wstring> out;
    // Each option becomes its value, a space and its text, so format 1 titled 货品 reads "1 货品". One
    // comparison then checks index, title and order together.
    for (const element& o : Find(w, L"#print_template").select_all(L"option"))
      out.push_back(o.get_attribute(L"value", L"") + std::wstring(L" ") + o.text());
    return out;
  }
  TempDir dir_;
  RecordingLabelEngine fake_;
};

// Formats are numbered from 1, and the list is built until one cannot be read. The return value
// tells whether every format made it into the drop-down.
TEST_F(LabelEngineTest, FormatListFromTheOpenFormats) {
  struct Case {
    const char* name;
    std::vector<std::wstring> titles;
    bool failFormats;
    std::set<int> missing;
    bool complete;
    std::vector<std::wstring> options;
    int chosen;
  };
  // No formats at all still counts as complete. When format 2 has no title or is gone, format 1
  // stays listed, format 3 is not tried as a replacement, and nothing is chosen. Only a complete,
  // non-empty list selects its first entry.
  const std::vector<Case> cases = {
      {"no format", {}, false, {}, true, {}, 0},
      {"three", {L"货品", L"小", L"大"}, false, {}, true, {L"1 货品", L"2 小", L"3 大"}, 1},
      {"second without title", {L"货品", L"", L"大"}, false, {}, false, {L"1 货品"}, 0},
      {"second gone", {L"货品", L"小", L"大"}, false, {2}, false, {L"1 货品"}, 0},
      {"formats unreadable", {L"货品"}, true, {}, false, {}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    InLabelWindow([&](htmlayout::CCoolWindow* w) {
      // Whatever the window filled in goes first.
      Find(w, L"#print_template").clear_children();
      // The value is reset along with the options, so a chosen 0 in the incomplete cases cannot be
      // confused with a selection the window made while opening.
      Find(w, L"#print_template").set_value(json::value(0));
      fake_.titles = c.titles;
      fake_.failFormats = c.failFormats;
      fake_.missingFormats = c.missing;
      std::unique_ptr<LabelEngine> engine;
      // A fatal assertion inside the lambda leaves only the lambda, so the remaining cases still
      // run.
      ASSERT_TRUE(AttachLabelEngine(&engine));
      EXPECT_EQ(FillLabelFormatList(*engine, w), c.complete);
      EXPECT_EQ(Options(w), c.options);
      EXPECT_EQ(GetCtrlInt(w, "#print_template", 0), c.chosen);
    });
  }
}

TEST_F(LabelEngineTest, AttachAndRefreshWithoutTheProgram) {
  fake_.running = false;
  std::unique_ptr<LabelEngine> engine;
  // A failed attach must also leave the pointer empty, since callers may test either one.
  EXPECT_FALSE(AttachLabelEngine(&engine));
  EXPECT_FALSE(engine);
  // The expected box is queued before the window opens because the refresh raises it from inside
  // the modal run. The refresh returns true even though it only showed this message, so true does
  // not mean that formats were listed.
  boxes_.ExpectMessageBox(win::IDOK).Text(L"请打开标签打印软件").Caption(L"雀洛管理系统");
  InLabelWindow([&](htmlayout::CCoolWindow* w) { EXPECT_TRUE(RefreshLabelFormatList(w)); });

  // Started later: the next action finds it.
  fake_.running = true;
  fake_.titles = {L"货品"};
  InLabelWindow([&](htmlayout::CCoolWindow* w) {
    Find(w, L"#print_template").clear_children();
    EXPECT_TRUE(RefreshLabelFormatList(w));
    EXPECT_EQ(Options(w), std::vector<std::wstring>{L"1 货品"});
  });
}

// Begin covers attaching, taking the format, choosing the printer and refusing a database;
// PrintSet then sets the values and prints. An error at any step must end the run there, with the
// matching text in error().
TEST_F(LabelEngineTest, PrintSequenceStopsAtTheFirstFailure) {
  fake_.titles = {L"货品", L"小"};
  // A null beginError means Begin succeeds. When it is set, the loop moves on before the set
  // counts are looked at, so those two fields matter only to the last two cases.
  struct Case {
    const char* name;
    std::function<void(RecordingLabelEngine&)> setUp;
    int format;
    const wchar_t* beginError;
    int failAtSet;        // 0: all three sets print
    int printedSets;
  };
  const std::vector<Case> cases = {
      {"no program", [](RecordingLabelEngine& e) { e.running = false; }, 1, kLabelOpenProgram, 0, 0},
      {"index gone", [](RecordingLabelEngine&) {}, 3, kLabelProgramError, 0, 0},
      {"printer refused", [](RecordingLabelEngine& e) { e.printers = {L"别的"}; }, 2, kLabelPrinterError, 0, 0},
      {"no database refused", [](RecordingLabelEngine& e) { e.failUseDatabase = true; }, 1, kLabelProgramError, 0, 0},
      {"three sets", [](RecordingLabelEngine&) {}, 2, nullptr, 0, 3},
      {"set 2 of 3 fails", [](RecordingLabelEngine&) {}, 2, nullptr, 2, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh fake for each case keeps calls and printed free of earlier entries, and it is the
    // one the run attaches to while it is alive.
    RecordingLabelEngine fake;
    fake.titles = {L"货品", L"小"};
    c.setUp(fake);
    fake.failPrintAtSet = c.failAtSet;
    LabelPrintRun run(nullptr);
    const bool begun = run.Begin(c.format, L"标签机");
    EXPECT_EQ(begun, c.beginError == nullptr);
    if (c.beginError) {
      EXPECT_EQ(std::wstring(run.error()), c.beginError);
      // A refused Begin must not have touched the label: no value was set and nothing was printed.
      EXPECT_TRUE(fake.printed.empty());
      EXPECT_EQ(fake.Count(L"value a=1"), 0);
      continue;
    }
    int ok = 0;
    // The loop goes on calling after a failure on purpose. With failAtSet 2, set 1 adds 1, set 2
    // adds 0, and set 3 must be refused by the run itself, giving 1.
    for (int set = 1; set <= 3; ++set) ok += run.PrintSet({{L"a", std::to_wstring(set)}, {L"b", L"x"}}, set);
    EXPECT_EQ(ok, c.printedSets);
    ASSERT_EQ(static_cast<int>(fake.printed.size()), c.printedSets);
    if (c.failAtSet) {
      EXPECT_EQ(std::wstring(run.error()), kLabelProgramError);
      // Nothing runs after the failing set.
      EXPECT_EQ(fake.Count(L"value a=3"), 0);
      // The failing print is the last recorded call, so the refused third set did not reach the
      // engine at all.
      EXPECT_EQ(fake.calls.back(), L"print");
    }
    // front() is valid here because both cases that get this far print at least one set, and the
    // size was asserted above.
    const RecordingLabelEngine::PrintedSet& first = fake.printed.front();
    EXPECT_EQ(first.format, 2);
    EXPECT_EQ(first.printer, L"标签机");
    EXPECT_EQ(first.copies, 1);
    EXPECT_EQ(first.values, (LabelValues{{L"a", L"1"}, {L"b", L"x"}}));
    // Begin records four calls and the first value is the fifth, so this fixes the order: printer
    // and database settings come before any value.
    const std::vector<std::wstring> head(fake.calls.begin(), fake.calls.begin() + 5);
    EXPECT_EQ(head, (std::vector<std::wstring>{L"attach", L"format 2", L"printer 标签机", L"no database", L"value a=1"}));
  }
}

// ---- glabels ----

void WriteScript(const fs::path& path, const std::string& body) {
  // The interpreter line lets the script be started directly as a program, without a shell command
  // line. It also needs the execute bit, which a newly written file does not normally have.
  WriteFileBytes(path, "#!/bin/sh\n" + body);
  ::chmod(path.c_str(), 0755);
}

// Runs the glabels backend against a folder holding one format and a fake printer service offering
// one printer. Tests replace only the program, so the path from format file to print job is the
// real one.
class GlabelsEngineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(dir_ / "labels");
    WriteFileBytes(dir_ / "labels" / "货品标签.glabels", "<Glabels-document/>");
    printers_.AddPrinter({L"标签机"});
    // The printer service is shared by the whole process. The one in place before is kept and put
    // back in TearDown, before printers_ is destroyed, so no later test is left with a dangling
    // pointer.
    previous_ = win::SetPrinterService(&printers_);
  }
  void TearDown() override { win::SetPrinterService(previous_); }
  GlabelsSettings Settings(const fs::path& program) {
    GlabelsSettings s;
    s.program = program.string();
    s.folder = (dir_ / "labels").string();
    s.timeoutMs = 5000;
    return s;
  }
  // Prints one set of the first format; the format's result code.
  int PrintOne(const GlabelsSettings& settings, const LabelValues& values, int copies, const std::wstring& printer) {
    std::unique_ptr<LabelEngine> engine = MakeGlabelsEngine(settings);
    // The negative codes belong to this helper and name the step that refused: -1 for no engine,
    // -2 for no format, -3 for the printer. Any other result comes from PrintOut.
    if (!engine) return -1;
    // Declared after the engine, so the format is destroyed first.
    std::unique_ptr<LabelFormat> format;
    if (engine->GetFormat(1, &format) != kLabelOk) return -2;
    if (format->SetPrinter(printer) != kLabelOk) return -3;
    for (const auto& [n, v] : values) format->SetNamedSubStringValue(n, v);
    format->SetIdenticalCopies(copies);
    return format->PrintOut();
  }

  TempDir dir_;
  win::FakePrinterService printers_;
  win::PrinterService* previous_ = nullptr;
};

TEST_F(GlabelsEngineTest, FormatsAreTheFolderFilesAndNamesStayInside) {
  const fs::path labels = dir_ / "labels";
  WriteFileBytes(labels / "a.glabels", "x");
  WriteFileBytes(labels / ".hidden.glabels", "x");
  WriteFileBytes(labels / "note.txt", "x");
  fs::create_directories(labels / "sub.glabels");
  WriteFileBytes(dir_ / "outside.glabels", "x");
  // The link's name lies inside the folder but its target does not, which separates checking a
  // name from checking where it leads.
  fs::create_symlink(dir_ / "outside.glabels", labels / "link.glabels");
  // The names come sorted and without extension. Hidden files, other extensions and directories
  // are left out, while the link is still listed because listing does not judge its target.
  EXPECT_EQ(ListLabelFormatNames(labels.string()), (std::vector<std::string>{"a", "link", "货品标签"}));

  struct Case {
    std::string name;
    bool found;
  };
  // Names holding a separator are refused even when they lead back inside, as "../labels/a" does.
  // "link" is refused for where it resolves, and "sub" because it is a directory.
  for (const Case& c : std::vector<Case>{{"a", true}, {"货品标签", true}, {"../outside", false}, {"../labels/a", false},
                                         {"sub/x", false}, {"a\\b", false}, {"..", false}, {".hidden", false},
                                         {"", false}, {"link", false}, {"missing", false}, {"sub", false}}) {
    std::string path;
    EXPECT_EQ(LabelFormatPath(labels.string(), c.name, &path), c.found) << c.name;
    if (c.found) {
      // The path handed back is the canonical one, with any links in the temporary folder's own
      // path resolved.
      EXPECT_EQ(path, fs::canonical(labels / (c.name + ".glabels")).string());
    }
  }
  // A format that resolves outside cannot be taken.
  GlabelsSettings s = Settings("/bin/true");
  std::unique_ptr<LabelEngine> engine = MakeGlabelsEngine(s);
  ASSERT_TRUE(engine);
  int count = 0;
  EXPECT_EQ(engine->FormatCount(&count), kLabelOk);
  EXPECT_EQ(count, 3);
  std::unique_ptr<LabelFormat> format;
  // Indexes follow the sorted list a, link, 货品标签. The refused link keeps its place as number 2, so
  // 货品标签 stays number 3 and the count stays 3; number 4 is past the end.
  EXPECT_EQ(engine->GetFormat(2, &format), kLabelNoObject);
  EXPECT_EQ(engine->GetFormat(4, &format), kLabelNoObject);
  ASSERT_EQ(engine->GetFormat(3, &format), kLabelOk);
  std::wstring title;
  format->Title(&title);
  EXPECT_EQ(title, L"货品标签");

  // No folder or no program: nothing to attach to.
  s.folder = (dir_ / "none").string();
  EXPECT_FALSE(MakeGlabelsEngine(s));
  EXPECT_FALSE(MakeGlabelsEngine(Settings(dir_ / "no-program")));
}

TEST_F(GlabelsEngineTest, TheFolderIsTheSettingElseTheUsersLabelFolder) {
  const char* before = std::getenv("XDG_DATA_HOME");
  // Copied at once, because setenv may invalidate the text getenv returned. Afterwards the pointer
  // only tells whether the variable was set, which decides between restoring and removing it.
  const std::string saved = before ? before : "";
  setenv("XDG_DATA_HOME", (dir_ / "data").string().c_str(), 1);
  OpenLocalConfigDb("sqlite3://db=" + (dir_ / "config.qvx").string());
  // The configuration has no folder entry yet, so the folder falls back to one below the user's
  // data directory.
  EXPECT_EQ(WorkstationGlabelsSettings().folder, (dir_ / "data" / "Quorvane" / "labels").string());
  {
    std::string k = kLabelFolderKey, v = (dir_ / "labels").string();
    // soci::use binds by reference, so key and value must be named variables that live until the
    // statement has run at the end of this expression.
    LocalConfigSession() << "replace into config(key,value) values(?,?)", soci::use(k), soci::use(v);
  }
  EXPECT_EQ(WorkstationGlabelsSettings().folder, (dir_ / "labels").string());
  CloseLocalConfigDb();
  if (before)
    setenv("XDG_DATA_HOME", saved.c_str(), 1);
  else
    unsetenv("XDG_DATA_HOME");
}

TEST_F(GlabelsEngineTest, MergeFileHoldsTheValuesAndTheCommandLineNone) {
  // Every field is quoted and inner quotes are doubled. Line breaks and tabs become single spaces,
  // so one label stays one line: "一行\n二行\t完" comes out as "一行 二行 完".
  EXPECT_EQ(LabelMergeText({{"货品名称", "杯子 \"大\", 白"}, {"备注", "一行\n二行\t完"}}),
            "\"货品名称\",\"备注\"\n\"杯子 \"\"大\"\", 白\",\"一行 二行 完\"\n");

  // A stand-in for glabels-3-batch that keeps what it was given and writes a PDF.
  const fs::path kept = dir_ / "kept";
  // The copies go outside the print's own temporary folder, which is gone by the time PrintOne
  // returns.
  fs::create_directories(kept);
  WriteScript(dir_ / "batch.sh",
              "for a in \"$@\"; do printf '%s\\n' \"$a\"; done > " + (kept / "args").string() + "\n"
              "for a in \"$@\"; do case \"$a\" in\n"
              "  --input=*) cp \"${a#--input=}\" " + (kept / "merge.csv").string() + ";;\n"
              "  --output=*) printf '%%PDF-1.4 stand-in' > \"${a#--output=}\";;\n"
              "esac; done\n");
  const GlabelsSettings s = Settings(dir_ / "batch.sh");
  // The first value holds shell syntax. It must arrive in the merge file as plain text, so the
  // checks below look for the file it would create if a shell ever expanded it.
  ASSERT_EQ(PrintOne(s, {{L"货品名称", L"$(touch pwned) 杯子"}, {L"条码", L"690001"}}, 3, L"标签机"), kLabelOk);

  std::vector<std::string> args;
  {
    std::ifstream in(kept / "args");
    for (std::string line; std::getline(in, line);) args.push_back(line);
  }
  // The script records its arguments without the program's own name, so four here match the five
  // entries GlabelsArguments returns. The assertion also guards the indexing below.
  ASSERT_EQ(args.size(), 4u);
  const std::string pdf = args[0].substr(std::string("--output=").size());
  const std::string merge = args[1].substr(std::string("--input=").size());
  const fs::path temp = fs::path(pdf).parent_path();
  EXPECT_EQ(args[0], "--output=" + (temp / "label.pdf").string());
  EXPECT_EQ(args[1], "--input=" + (temp / "set.csv").string());
  // The separator ends the options, so the format path after it is not taken for one.
  EXPECT_EQ(args[2], "--");
  EXPECT_EQ(args[3], fs::canonical(dir_ / "labels" / "货品标签.glabels").string());
  EXPECT_EQ(GlabelsArguments(s, args[3], merge, pdf),
            (std::vector<std::string>{s.program, args[0], args[1], "--", args[3]}));
  // rfind with position 0 can match only at the start, which makes this a prefix test.
  EXPECT_EQ(temp.filename().string().rfind("qv-label-", 0), 0u);
  EXPECT_FALSE(fs::exists(temp)) << "the private folder goes with the print";
  EXPECT_EQ(ReadFileBytes(kept / "merge.csv"), "\"货品名称\",\"条码\"\n\"$(touch pwned) 杯子\",\"690001\"\n");
  EXPECT_FALSE(fs::exists(dir_ / "pwned"));
  EXPECT_FALSE(fs::exists("pwned"));

  // The PDF went to the chosen printer with the copies.
  ASSERT_EQ(printers_.Jobs().size(), 1u);
  EXPECT_EQ(printers_.Jobs()[0].printer, L"标签机");
  EXPECT_TRUE(printers_.Jobs()[0].ended);
  // Copies travel with the print job and not on the command line, where none of the four arguments
  // carries them. The DM_COPIES bit marks the copies field as one that was set.
  EXPECT_EQ(printers_.Jobs()[0].settings.copies, 3);
  EXPECT_TRUE(printers_.Jobs()[0].settings.fields & win::DM_COPIES);

  // A printer the list does not offer is refused before anything runs.
  EXPECT_EQ(PrintOne(s, {{L"a", L"b"}}, 1, L"别的打印机"), -3);
  EXPECT_EQ(printers_.Jobs().size(), 1u);
}

TEST_F(GlabelsEngineTest, FailingOrHangingProgramPrintsNothing) {
  struct Case {
    const char* name;
    std::string body;
    int timeoutMs;
  };
  // Three different failures must give the same result. In the last, the script leaves one sleep
  // in the background and waits on another, so the 300 ms limit, far below 30 seconds, has to end
  // the print.
  const std::vector<Case> cases = {
      {"exits with an error", "exit 3\n", 5000},
      {"writes no PDF", "exit 0\n", 5000},
      {"hangs", "sleep 30 & sleep 30\n", 300},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteScript(dir_ / "batch.sh", c.body);
    GlabelsSettings s = Settings(dir_ / "batch.sh");
    s.timeoutMs = c.timeoutMs;
    EXPECT_EQ(PrintOne(s, {{L"a", L"b"}}, 1, L"标签机"), kLabelFailed);
  }
  // Checked after all the cases: without a finished PDF no job may be opened, not even an empty
  // one.
  EXPECT_TRUE(printers_.Jobs().empty());

  WriteScript(dir_ / "hang.sh", "sleep 30\n");
  // The child runner keeps three outcomes apart: never started, stopped at the time limit, and
  // ended by itself with its own exit code.
  const ChildResult hung = RunChildBounded({(dir_ / "hang.sh").string()}, 200, "");
  EXPECT_TRUE(hung.started);
  EXPECT_TRUE(hung.timedOut);
  const ChildResult exited = RunChildBounded({"/bin/sh", "-c", "exit 4"}, 5000, "");
  EXPECT_FALSE(exited.timedOut);
  EXPECT_EQ(exited.exitCode, 4);
  EXPECT_FALSE(RunChildBounded({(dir_ / "none").string()}, 200, "").started);
}

TEST_F(GlabelsEngineTest, RealGlabelsPrintsTheDemoFormat) {
  const fs::path program = "/usr/bin/glabels-3-batch";
  // The rest needs the installed program, so machines without it skip the test instead of failing
  // it.
  if (::access(program.c_str(), X_OK) != 0) GTEST_SKIP() << "glabels-3-batch is not installed";
  const fs::path demo = DataDir() / ".." / ".." / "server" / "demo-labels";
  GlabelsSettings s;
  s.program = program.string();
  s.folder = demo.string();
  TempDir pdfs;
  win::PdfFolderPrinterService folder(pdfs.path().string());
  folder.AddPrinter({L"标签机"});
  win::SetPrinterService(&folder);
  const int rc = PrintOne(s,
                          {{L"货品名称", L"纯棉T恤"}, {L"规格名称", L"红色 M"}, {L"商家编码", L"QVTS-RM"},
                           {L"订单编号", L"QVL202613400"}, {L"分拣单号", L"FJ13400"}, {L"条码", L"6913400000011"}},
                          2, L"标签机");
  // The fixture's service goes back before the first assertion. A failing ASSERT leaves the
  // function and destroys the local folder service, which must not still be registered then.
  win::SetPrinterService(&printers_);
  ASSERT_EQ(rc, kLabelOk);
  // Two copies are one job with a copy count of 2, not two jobs.
  ASSERT_EQ(folder.Jobs().size(), 1u);
  EXPECT_EQ(folder.Jobs()[0].settings.copies, 2);
  const std::string text = pdfs.path() / "text.txt";
  const std::string cmd = "pdftotext '" + folder.PathOf(1) + "' '" + text + "'";
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  const std::string printed = ReadFileBytes(text);
  // Searching the PDF's extracted text shows that the merge values reached the printed label; name
  // and specification are expected side by side on one line.
  EXPECT_NE(printed.find("纯棉T恤 红色 M"), std::string::npos) << printed;
  EXPECT_NE(printed.find("QVL202613400"), std::string::npos) << printed;
}

}  // namespace
}  // namespace qvtest

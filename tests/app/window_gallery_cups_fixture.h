#pragma once
// Printing to a real CUPS queue on the gallery's screen: the process's own cupsd with
// CUPS-PDF queues (support/cups_server.h) reached by the program's own printer service,
// queues chosen with the keyboard in the view, buttons pressed with the pointer, and
// the PDFs the queues wrote read back.
#include "window_gallery_fixture.h"

#include <map>
#include <regex>

#include "support/cups_server.h"

namespace qvgallery {

class CupsPrintingXvfb : public WindowGallery {
 protected:
  static void SetUpTestSuite() {
    WindowGallery::SetUpTestSuite();
    if (!std::getenv("QV_XVFB_TEST")) return;
    server_ = std::make_unique<qvtest::CupsServer>("QvPDF");
    // a second queue, so that a choice is a choice (names list in order: QvArchive first)
    if (server_->ok()) server_->AddQueue("QvArchive");
  }
  static void TearDownTestSuite() { server_.reset(); }

  void SetUp() override {
    WindowGallery::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    ASSERT_TRUE(server_ && server_->ok()) << (server_ ? server_->why() : "no server");
    ASSERT_TRUE(RegisterCoolPanelClass());
    pdfsBefore_ = server_->Pdfs().size();
  }

  // The PDFs this case's print wrote, once complete.
  std::vector<std::filesystem::path> NewPdfs(size_t count) {
    std::vector<std::filesystem::path> all = server_->WaitForPdfs(pdfsBefore_ + count);
    return std::vector<std::filesystem::path>(all.begin() + std::min(all.size(), pdfsBefore_), all.end());
  }

  static htmlayout::CCoolWindow* Active(const char* name) {
    auto* w = reinterpret_cast<htmlayout::CCoolWindow*>(
        win::GetWindowLongPtrW(win::GetActiveWindow(), win::GWLP_USERDATA));
    return w && GetWindowRegistryName(w) == name ? w : nullptr;
  }

  // Runs `act` on the window once it is the active one, from whatever loop runs then
  // (a modal one's included), and sets `ran`.
  static bool WhenActive(const char* name, std::function<void(htmlayout::CCoolWindow*)> act, bool* ran) {
    qvtest::WhenWindowOpens(
        name,
        [act = std::move(act), ran](htmlayout::CCoolWindow* w) {
          *ran = true;
          act(w);
        },
        kWait);
    return true;
  }

  static bool ClickOn(win::HWND h, const element& e) {
    const win::RECT r = ScreenRectOf(h, e);
    if (r.right <= r.left) return false;
    return Xdo({"mousemove", "--sync", std::to_string((r.left + r.right) / 2), std::to_string((r.top + r.bottom) / 2),
                "click", "1"});
  }

  // Picks the printer in the drop-down as a user does with the keyboard: the drop-down
  // has the focus, the arrow keys walk to the printer. The view's choice afterwards.
  static std::string PickPrinter(win::HWND h, const element& select, const std::string& name) {
    const std::string options = InView(h, select, "Array.from(e.options).map(o => o.text).join('\\n')");
    std::vector<std::string> names;
    for (size_t at = 0; at <= options.size();) {
      size_t end = options.find('\n', at);
      if (end == std::string::npos) end = options.size();
      names.push_back(options.substr(at, end - at));
      at = end + 1;
    }
    const auto target = std::find(names.begin(), names.end(), name);
    if (target == names.end()) return "(not listed: " + options + ")";
    const int current = std::atoi(InView(h, select, "e.selectedIndex").c_str());
    // from no choice the first Down takes the first printer
    const int steps = static_cast<int>(target - names.begin()) - current;
    InView(h, select, "(e.scrollIntoView({block: 'nearest'}), e.focus(), document.activeElement === e)");
    std::vector<std::string> keys{"key", "--delay", "80"};
    for (int i = 0; i < std::abs(steps); ++i) keys.push_back(steps > 0 ? "Down" : "Up");
    if (keys.size() > 3) Xdo(keys);
    std::string shown;
    // shown in the view, and the view's report taken by the engine
    const std::wstring want = qv::Utf8ToWide(name);
    const auto chosen = [&] {
      for (const element& o : select.select_all(L"option"))
        if (o.get_state(htmlayout::STATE_CHECKED)) return o.text() == want || ElementValueText(select, L"") == want;
      return false;
    };
    qvdisplay::RunUntil(
        [&] {
          DrainGuiTasks();
          qvview::Pump();
          shown = InView(h, select, "e.value");
          return shown == name && chosen();
        },
        kWait);
    DrainGuiTasks();
    return shown;
  }

  static std::string PdfBarcodes(const std::filesystem::path& pdf) { return printtest::PdfBarcodes(pdf); }

  static std::string LocalText(const std::string& key) {
    std::string v;
    soci::indicator ind = soci::i_null;
    LocalConfigSession() << "select value from config where key=?", soci::use(key), soci::into(v, ind);
    return ind == soci::i_ok ? v : std::string();
  }

  // The PDF's text with its lines joined: a field wrapped in its box reads whole, while
  // the digits of a number set apart still show their gaps.
  static std::string PdfText(const std::filesystem::path& pdf) {
    std::string text = printtest::Shell("pdftotext -raw " + printtest::Quote(pdf.string()) + " -");
    text.erase(std::remove_if(text.begin(), text.end(), [](char c) { return c == '\n' || c == '\f'; }), text.end());
    return text;
  }

  // How many fonts the PDF lists.
  static int PdfFonts(const std::filesystem::path& pdf) {
    const std::string list = printtest::Shell("pdffonts " + printtest::Quote(pdf.string()));
    return static_cast<int>(std::count(list.begin(), list.end(), '\n')) - 2;  // less the header and its rule
  }

  // Where the first word starting with each text begins on the PDF's first page, as
  // parts of the width the delivery note's first header row spans ("收货人：" at its
  // left, "手机：" at its middle): -1 for a text not found.
  static std::map<std::string, double> PdfColumns(const std::filesystem::path& pdf,
                                                  const std::vector<std::string>& texts) {
    const std::string html = printtest::Shell("pdftotext -bbox -f 1 -l 1 " + printtest::Quote(pdf.string()) + " -");
    std::map<std::string, double> x;
    std::regex word("<word xMin=\"([0-9.]+)\"[^>]*>([^<]*)</word>");
    for (auto it = std::sregex_iterator(html.begin(), html.end(), word); it != std::sregex_iterator(); ++it) {
      const std::string w = (*it)[2];
      for (const std::string& t : texts)
        if (w.rfind(t, 0) == 0 && !x.count(t)) x[t] = std::stod((*it)[1]);
    }
    return Columns(x, texts);
  }
  // The same of the preview's view (`e` the bills' container).
  static std::map<std::string, double> PreviewColumns(win::HWND h, const element& e,
                                                      const std::vector<std::string>& texts) {
    std::string list;
    for (const std::string& t : texts) list += (list.empty() ? "'" : ",'") + t + "'";
    const std::string js =
        "(() => { const want = [" + list + "]; const out = []; "
        "const w = document.createTreeWalker(e, NodeFilter.SHOW_TEXT); let n; "
        "while ((n = w.nextNode())) { const t = n.textContent.trim(); const k = want.find(p => t.startsWith(p)); "
        "if (k !== undefined && !out.some(o => o[0] === k)) { const r = document.createRange(); "
        "r.selectNodeContents(n); out.push([k, r.getBoundingClientRect().left]); } } "
        "return out.map(o => o[0] + '=' + o[1]).join('\\n'); })()";
    std::map<std::string, double> x;
    const std::string got = InView(h, e, js);
    for (size_t at = 0; at < got.size();) {
      size_t end = got.find('\n', at);
      if (end == std::string::npos) end = got.size();
      const std::string line = got.substr(at, end - at);
      const size_t eq = line.rfind('=');
      if (eq != std::string::npos) x[line.substr(0, eq)] = std::atof(line.c_str() + eq + 1);
      at = end + 1;
    }
    return Columns(x, texts);
  }
  static std::map<std::string, double> Columns(const std::map<std::string, double>& x,
                                               const std::vector<std::string>& texts) {
    std::map<std::string, double> out;
    const auto left = x.find("收货人："), middle = x.find("手机：");
    const double span = left != x.end() && middle != x.end() ? 2 * (middle->second - left->second) : 0;
    for (const std::string& t : texts) {
      const auto it = x.find(t);
      out[t] = it == x.end() || span <= 0 ? -1 : (it->second - left->second) / span;
    }
    return out;
  }

  // The goods' line shows the quantity after the name (within the line's few cells).
  static bool QuantityAfter(const std::string& text, const std::string& goods, const std::string& count) {
    const size_t at = text.find(goods);
    if (at == std::string::npos) return false;
    const size_t q = text.find(count, at + goods.size());
    return q != std::string::npos && q - at < goods.size() + 60;
  }

  // Two demo orders of the demo courier ticked in the print centre (12000 and 12001 with
  // goods, or 12100 and 12101 with waybill numbers); their marks are put back by
  // RestoreOrders.
  CBaseWindow* PrintCentreWithTwoOrders(CMainWindow** mainOut, int first = 12100) {
    const std::string a = std::to_string(first), b = std::to_string(first + 1);
    ids_ = a + ", " + b;
    ExecuteSql("DROP TABLE IF EXISTS qv_cups_marks_backup");
    ExecuteSql("CREATE TABLE qv_cups_marks_backup AS SELECT * FROM g_trade_tradelist WHERE TradeID IN (" + ids_ + ")");
    lastLog_ = ServerText("SELECT CAST(IFNULL(MAX(RecID), 0) AS CHAR) FROM g_trade_log");
    auto* main = dynamic_cast<CMainWindow*>(OpenWindowByName(nullptr, nullptr, "main", nullptr, true, nullptr));
    if (!main) return nullptr;
    *mainOut = main;
    WaitForData(main->hwnd(), main->root());
    CBaseWindow* centre = OpenOrderMenuTab(main, L"#li_trade #li_m_tradeprint", "TradePrintWindow");
    if (!centre) return nullptr;
    WaitForData(centre->hwnd(), centre->root());
    htmlayout::input::ChooseOption(centre->root().find_first(L"#sel_search_type"), json::value(4));
    const element keyword = centre->root().find_first(L"#t_search_keyword");
    keyword.set_focus();
    htmlayout::input::TypeText(keyword, first == 12100 ? L"文三路1210" : L"文三路1200");
    htmlayout::input::Click(centre->root().find_first(L"#btn_search"));
    qvview::Pump();
    WaitForData(centre->hwnd(), centre->root());
    for (const std::string& id : {a, b}) {
      const element row = centre->root().find_first(L"#trade_list > tr[rec_id='" + qv::Utf8ToWide(id) + L"']");
      if (!row) return nullptr;
      htmlayout::input::Click(row, id == b ? htmlayout::CONTROL_KEY_PRESSED : 0);
      qvview::Pump();
    }
    return centre;
  }

  void RestoreOrders() {
    ExecuteSql("DELETE FROM g_trade_tradelist WHERE TradeID IN (" + ids_ + ")");
    ExecuteSql("INSERT INTO g_trade_tradelist SELECT * FROM qv_cups_marks_backup");
    ExecuteSql("DROP TABLE qv_cups_marks_backup");
    if (!lastLog_.empty()) ExecuteSql("DELETE FROM g_trade_log WHERE RecID>" + lastLog_);
  }

  // Waits while modal windows come and go, until `done`.
  static void RunWhile(const std::function<bool()>& done, int ms = kWait) {
    qvdisplay::RunUntil(
        [&] {
          DrainGuiTasks();
          qvview::Pump();
          return done();
        },
        ms);
  }

  // 保存 pressed with the pointer; a dialog still open a while later is photographed and
  // closed, so that the case fails instead of waiting for ever. (The modal loop ends once
  // the task that clicked returns.)
  static void SaveWith(htmlayout::CCoolWindow* p) {
    const win::HWND h = p->hwnd();
    ClickOn(h, p->root().find_first(L"#btn_save"));
    SetTimeout(10000, [h] {
      if (!win::IsWindow(h)) return;
      ADD_FAILURE() << "保存 left the printer dialog open";
      qvdisplay::SaveWindowSnapshot(h, (Folder() / "select_printer-not-saved.png").wstring());
      win::PostMessageW(h, win::WM_CLOSE, 0, 0);
    });
  }

  // The printer dialog a print opens: the printer picked in the row of `select`, then
  // 保存 pressed with the pointer.
  static void AnswerPrinterDialog(htmlayout::CCoolWindow* p, const wchar_t* select, const std::string& queue,
                                  std::string* picked) {
    WaitForData(p->hwnd(), p->root());
    *picked = PickPrinter(p->hwnd(), p->root().find_first(select), queue);
    SaveWith(p);
  }

  static inline std::unique_ptr<qvtest::CupsServer> server_;
  size_t pdfsBefore_ = 0;
  std::string lastLog_, ids_;
};

}  // namespace qvgallery

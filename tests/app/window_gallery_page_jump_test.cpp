// A page of a long list reached by typing its number under the list and pressing 跳转 (or
// Enter in the number box), as a user does on the gallery's screen: a report, a log
// browser, the system log and the transfer query, each a list of three pages or more.
// The page shown is the one 首页 and 下一页 reach, and the counters say so on screen.
#include "window_gallery_fixture.h"

namespace qvgallery {
namespace {

// A list and its page counters; its buttons and number box have the shared bar's ids.
struct JumpPager {
  const wchar_t* list;
  const wchar_t* current = L"#current_page";
  const wchar_t* pages = L"#total_page";
};

// The data rows shown, each as its text.
std::vector<std::wstring> JumpRowsShown(CBaseWindow* w, const JumpPager& p) {
  std::vector<std::wstring> rows;
  for (const element& tr : w->root().find_first(p.list).select_all(L":root > tr[rec_id]"))
    rows.push_back(tr.text());
  return rows;
}

std::string JumpCounterShown(CBaseWindow* w, const wchar_t* id) {
  return InView(w->hwnd(), w->root().find_first(id), "e.textContent");
}

// Until the current-page counter shows `page`, in the page and on screen.
bool JumpShows(CBaseWindow* w, const JumpPager& p, int page) {
  return qvdisplay::RunUntil(
      [&] {
        qvview::Pump();
        return w->root().find_first(p.current).text() == std::to_wstring(page) &&
               JumpCounterShown(w, p.current) == std::to_string(page);
      },
      kWait);
}

bool JumpPress(CBaseWindow* w, const wchar_t* button) {
  const element b = w->root().find_first(button);
  return b && InView(w->hwnd(), b, "e.getBoundingClientRect().width > 0") == "true" && ClickAt(w->hwnd(), b);
}

// The page number typed into the box with the keyboard, over what it held.
bool JumpType(CBaseWindow* w, const std::string& page) {
  const element box = w->root().find_first(L"#inp_page_no");
  if (!box || !ClickAt(w->hwnd(), box)) return false;
  return qvdisplay::RunUntil([&] { return box.document()->focus() == box; }, kWait) &&
         Xdo({"key", "ctrl+a", "BackSpace"}) && Xdo({"type", "--delay", "20", page}) &&
         qvdisplay::RunUntil(
             [&] {
               qvview::Pump();
               return box.get_value().to_string() == qv::Utf8ToWide(page);
             },
             kWait);
}

// Page 3 by typing 3 and pressing 跳转 (or Enter): the rows that 首页, 下一页, 下一页 show.
void JumpToPageThree(CBaseWindow* w, const JumpPager& p, bool byEnter) {
  ASSERT_TRUE(JumpShows(w, p, 1));
  const int pages = std::stoi("0" + JumpCounterShown(w, p.pages));
  ASSERT_GE(pages, 3) << "a list of three pages at least";
  const std::vector<std::wstring> first = JumpRowsShown(w, p);
  ASSERT_FALSE(first.empty());

  ASSERT_TRUE(JumpType(w, "3"));
  if (byEnter)
    ASSERT_TRUE(Xdo({"key", "Return"}));
  else
    ASSERT_TRUE(JumpPress(w, L"#btn_goto_page"));
  ASSERT_TRUE(JumpShows(w, p, 3)) << "page on screen: " << JumpCounterShown(w, p.current);
  const std::vector<std::wstring> third = JumpRowsShown(w, p);
  EXPECT_FALSE(third.empty());
  EXPECT_NE(third, first);

  ASSERT_TRUE(JumpPress(w, L"#btn_first_page"));
  ASSERT_TRUE(JumpShows(w, p, 1));
  EXPECT_EQ(JumpRowsShown(w, p), first);
  for (int page = 2; page <= 3; ++page) {
    ASSERT_TRUE(JumpPress(w, L"#btn_next_page"));
    ASSERT_TRUE(JumpShows(w, p, page));
  }
  EXPECT_EQ(JumpRowsShown(w, p), third) << "跳转 to 3 shows what 下一页 twice from the first page shows";
}

CMainWindow* JumpMain() {
  EXPECT_TRUE(RegisterCoolPanelClass());
  auto* main = dynamic_cast<CMainWindow*>(OpenWindowByName(nullptr, nullptr, "main", nullptr, true, nullptr));
  if (main) WindowGallery::WaitForData(main->hwnd(), main->root());
  return main;
}

TEST_F(WindowGallery, ASlowSellersPageIsReachedByItsNumber) {
  CMainWindow* main = JumpMain();
  ASSERT_NE(main, nullptr);
  CBaseWindow* w =
      OpenByClicks(main, {L"#li_statistic", L"#li_sta_goods", L"#li_m_li_sta_UnmarketableAnalysisWindow"},
                   "UnmarketableAnalysisWindow");
  ASSERT_NE(w, nullptr);
  WaitForData(w->hwnd(), w->root());
  const JumpPager p{L"#spec_list"};
  JumpToPageThree(w, p, false);

  // No page 0: the list stays where it is, so 上一页 then goes to page 2.
  ASSERT_TRUE(JumpType(w, "0"));
  ASSERT_TRUE(JumpPress(w, L"#btn_goto_page"));
  ASSERT_TRUE(JumpPress(w, L"#btn_prev_page"));
  EXPECT_TRUE(JumpShows(w, p, 2)) << "page on screen: " << JumpCounterShown(w, p.current);

  std::filesystem::create_directories(Folder());
  EXPECT_TRUE(
      qvdisplay::SaveWindowSnapshot(w->hwnd(), (Folder() / "UnmarketableAnalysisWindow-page.png").wstring()));
  for (const std::string& b : ViewRules(w->hwnd(), "UnmarketableAnalysisWindow on a page by its number"))
    ADD_FAILURE() << b;
  CloseAll();
}

TEST_F(WindowGallery, AnOrderLogPageIsReachedByItsNumberAndEnter) {
  CMainWindow* main = JumpMain();
  ASSERT_NE(main, nullptr);
  CBaseWindow* w = OpenByClicks(main, {L"#li_statistic", L"#li_sta_log", L"#li_m_li_sta_TradeLogMgrWindow"},
                                "TradeLogMgrWindow");
  ASSERT_NE(w, nullptr);
  // The log is read by a filter: the last thirty days of every operator and shop.
  SetCtrlText(w, "#reg_date_begin", GetDateText(-30));
  ASSERT_TRUE(JumpPress(w, L"#btn_filter"));
  WaitForData(w->hwnd(), w->root());
  JumpToPageThree(w, JumpPager{L"#log_list"}, true);
  std::filesystem::create_directories(Folder());
  EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(w->hwnd(), (Folder() / "TradeLogMgrWindow-page.png").wstring()));
  for (const std::string& b : ViewRules(w->hwnd(), "TradeLogMgrWindow on a page by its number"))
    ADD_FAILURE() << b;
  CloseAll();
}

TEST_F(WindowGallery, ASystemLogPageIsReachedByItsNumberAndAPagePastTheLastIsTheLast) {
  CMainWindow* main = JumpMain();
  ASSERT_NE(main, nullptr);
  CBaseWindow* w = OpenByClicks(
      main, {L"#li_statistic", L"#li_sta_log", L"#li_sta_log #li_m_li_sta_systemlog"}, "SystemLogMgrWindow");
  ASSERT_NE(w, nullptr);
  WaitForData(w->hwnd(), w->root());
  const JumpPager p{L"#log_list"};
  JumpToPageThree(w, p, false);

  const int pages = std::stoi("0" + JumpCounterShown(w, p.pages));
  ASSERT_TRUE(JumpPress(w, L"#btn_last_page"));
  ASSERT_TRUE(JumpShows(w, p, pages));
  const std::vector<std::wstring> last = JumpRowsShown(w, p);
  ASSERT_TRUE(JumpPress(w, L"#btn_first_page"));
  ASSERT_TRUE(JumpShows(w, p, 1));
  ASSERT_TRUE(JumpType(w, std::to_string(pages + 90)));
  ASSERT_TRUE(JumpPress(w, L"#btn_goto_page"));
  ASSERT_TRUE(JumpShows(w, p, pages)) << "page on screen: " << JumpCounterShown(w, p.current);
  EXPECT_EQ(JumpRowsShown(w, p), last);
  CloseAll();
}

TEST_F(WindowGallery, ATransferQueryPageIsReachedByItsNumber) {
  // Enough transfer orders for three pages of thirty, taken away again afterwards.
  qvtest::RestoreTransferQueryDemo(*CreateDbConnection());
  const auto run = [](const std::string& sql) { ExecuteWithValues(*CreateDbConnection(), sql); };
  const auto takeAway = [run] {
    run("DELETE FROM g_stock_transfer WHERE TransferID BETWEEN 97001 AND 97070");
  };
  takeAway();
  std::string values;
  for (int i = 1; i <= 70; ++i) {
    const std::string id = std::to_string(97000 + i);
    values += std::string(values.empty() ? "" : ",") + "(" + id + ", 'DBJUMP" + id +
              "', 0, 24851, 24852, 1, '2026-11-0" + std::to_string(1 + i % 9) +
              " 08:" + std::to_string(10 + i % 50) + ":00', '翻页', 0, '', '')";
  }
  run("INSERT INTO g_stock_transfer (TransferID, TransferNO, Status, OutWarehouseID, InWarehouseID, "
      "OperatorID, CreateTime, TheCause, bOuterOrder, OuterOrderNO, Remark) VALUES " +
      values);
  struct Guard {
    std::function<void()> f;
    ~Guard() { f(); }
  } guard{takeAway};

  CMainWindow* main = JumpMain();
  ASSERT_NE(main, nullptr);
  CBaseWindow* w = OpenStockMenuTab(main, "#li_transfer", L"li_m_transfersearch", "TransferSearchWindow");
  ASSERT_NE(w, nullptr);
  WaitForData(w->hwnd(), w->root());
  JumpToPageThree(w, JumpPager{L"#transfer_list", L"#t_current_page", L"#t_total_page"}, false);
  std::filesystem::create_directories(Folder());
  EXPECT_TRUE(
      qvdisplay::SaveWindowSnapshot(w->hwnd(), (Folder() / "TransferSearchWindow-page.png").wstring()));
  for (const std::string& b : ViewRules(w->hwnd(), "TransferSearchWindow on a page by its number"))
    ADD_FAILURE() << b;
  CloseAll();
}

}  // namespace
}  // namespace qvgallery

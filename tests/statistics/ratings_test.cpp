// The rating list: the period is checked on whole moments, typed nicks are bound patterns
// (a quote finds its buyer), and a case needs a ticked rating.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "goods/picker_fixture.h"
#include "platform/base/textconv.h"
#include "platform/base/textfuncs.h"
#include "statistics/comment_list/comment_list_window.h"
#include "statistics/sta_test_helpers.h"

namespace qvtest {
namespace {

namespace in = htmlayout::input;
using htmlayout::dom::element;

TEST(CommentListFilter, PeriodsAreWholeMomentsAndTypedTextIsBound) {
  using In = CCommentListWindow::FilterInput;
  struct Case {
    In in;
    const wchar_t* refusal;  // null: accepted
  } cases[] = {
      {{0, L"", -1, {}, L"2026-03-01", L"10:00:00", L"2026-03-02", L"09:00:00"}, nullptr},
      {{0, L"", -1, {}, L"2026-03-05", L"00:00:00", L"2026-03-05", L"23:59:59"}, nullptr},
      {{0, L"", -1, {}, L"2026-03-05", L"09:00:00", L"2026-03-01", L"10:00:00"}, L"开始时间不能大于结束时间!"},
      {{0, L"", -1, {}, L"2026-03-05", L"", L"2026-03-05", L""}, L"请选择要筛选的时间段!"},
      {{0, L"", -1, {}, L"2026-03-05", L"00:00:00", L"2026-03-05", L""}, L"时间段不完全!"},
      {{0, L"", -1, {}, L"2026-03-05' OR '1'='1", L"00:00:00", L"2026-03-05", L"10:00:00"}, L"时间段不完全!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(qv::WideToUtf8(c.in.dateBegin + L" " + c.in.timeBegin + L" " + c.in.dateEnd + L" " + c.in.timeEnd));
    const auto f = CCommentListWindow::BuildFilter(c.in);
    EXPECT_EQ(std::wstring(f.refusal ? f.refusal : L""), std::wstring(c.refusal ? c.refusal : L""));
  }
  const auto f = CCommentListWindow::BuildFilter(
      {2, L"O'Neil x", 3, {2, 1}, L"2026-03-01", L"00:00:00", L"2026-03-10", L"23:59:59"});
  ASSERT_FALSE(f.refusal);
  for (const char* absent : {"Neil", "2026", "'"}) EXPECT_EQ(f.filter.text().find(absent), std::string::npos) << absent;
  EXPECT_NE(f.filter.text().find("RateLevel=2"), std::string::npos);
  EXPECT_NE(f.filter.text().find("sc.ShopID in (2,1)"), std::string::npos) << f.filter.text();
}

class RatingsOnServer : public PickerOnServer {
 protected:
  static std::vector<int> Sorted(std::vector<int> v) {
    std::sort(v.begin(), v.end());
    return v;
  }
  static void SearchNick(htmlayout::CCoolWindow* w, const std::wstring& nick) {
    SetCtrlText(w, "#customer_name", nick);
    SetCtrlText(w, "#comment_date_begin", GetDateText(-10));
    in::Click(Find(w, L"#btn_filter"));
    qvview::Pump();
  }
};

TEST_F(RatingsOnServer, TypedNicksAreBoundPatternsAndACaseNeedsATickedRating) {
  Run("CommentListWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    const element list = Find(w, L"#comment_list");
    // Opened on today's ratings only.
    for (int id : Ids(list)) EXPECT_TRUE(id == 0 || (id >= 35900 && id <= 35903)) << id;
    SearchNick(w, L"rate a");
    EXPECT_EQ(Sorted(Ids(list)), (std::vector<int>{35900, 35901, 35905, 35908, 35911}));
    SearchNick(w, L"O'Hara");
    EXPECT_EQ(Sorted(Ids(list)), (std::vector<int>{35903, 35907}));
    for (const element& tr : list.select_all(L"tr[rec_id]")) {
      EXPECT_EQ(tr.get_attribute(L"data-CustomerID", L""), L"35902");
      EXPECT_EQ(tr.get_attribute(L"data-Tel"), nullptr);
    }
    boxes_.ExpectMessageBox(win::IDOK).Text(L"开始时间不能大于结束时间!");
    SetCtrlText(w, "#comment_date_end", GetDateText(-11));
    in::Click(Find(w, L"#btn_filter"));
    EXPECT_EQ(Sorted(Ids(list)), (std::vector<int>{35903, 35907}));
    boxes_.ExpectMessageBox(win::IDOK).Text(L"请选择要新建事务的订单！");
    in::Click(Find(w, L"#mnu_new_servicescase"));
  });
}

}  // namespace
}  // namespace qvtest

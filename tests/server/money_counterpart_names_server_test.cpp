// 其它收款 and 其它付款 on the private MariaDB: the name drop-down offers the names of
// each kind, and a name of the preset kind (供货商) is found as it is typed or chosen.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/elements/element_helpers.h"
#include "platform/base/textconv.h"
#include "tests/goods/picker_fixture.h"

namespace in = htmlayout::input;
using htmlayout::dom::element;

namespace qvtest {
namespace {

class MoneyCounterpartNamesOnServer : public PickerOnServer {
 protected:
  void SetUp() override {
    PickerOnServer::SetUp();
    inout_ = Column("SELECT IFNULL(MAX(InOutID), 0) FROM g_money_inout").at(0);
  }
  void TearDown() override {
    s_ << ("DELETE FROM g_money_inout WHERE InOutID > " + inout_);
    PickerOnServer::TearDown();
  }
  std::string inout_;
};

// Each kind's names are offered, and a name typed where the filled drop-down left its
// blank is found: at the preset 供货商 as after choosing a kind.
TEST_F(MoneyCounterpartNamesOnServer, ANameTypedAtAnyKindIsFoundAndEachKindOffersItsNames) {
  struct Case {
    const char* window;
    int kind;  // 0: the preset kind, as the window opens
    const wchar_t* name;
    int item;
    std::string bill;  // CustomerType|CustomerID|InOutType|AmountIn|AmountOut
  } cases[] = {
      {"MoneyOutOtherOutWindow", 0, L"宁波家居用品厂", 32102, "1|2|6|0.0000|12.5000"},
      {"MoneyInOtherInWindow", 0, L"宁波家居用品厂", 32100, "1|2|3|12.5000|0.0000"},
      {"MoneyOutOtherOutWindow", 2, L"应收款老客户", 32102, "2|32300|6|0.0000|12.5000"},
  };
  const char* names[] = {
      "SELECT COUNT(*) FROM g_cfg_providerlist WHERE bBlockUp=0",
      "SELECT LEAST(COUNT(*), 20) FROM g_customer_customerlist",
      "SELECT COUNT(*) FROM g_cfg_logisticlist",
      "SELECT COUNT(*) FROM g_sys_userlist WHERE bBlockup=0",
      "SELECT COUNT(*) FROM g_cfg_otherunits WHERE bBlockUp=0",
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.window) + " " + std::to_string(c.kind));
    const std::string before = Column("SELECT IFNULL(MAX(InOutID), 0) FROM g_money_inout").at(0);
    std::vector<size_t> offered;
    Run(c.window, nullptr, [&](htmlayout::CCoolWindow* w) {
      EXPECT_TRUE(in::ChooseOption(Find(w, L"#sel_account"), json::value(32100)));
      if (c.kind == 0) {
        for (int kind = 1; kind <= 5; ++kind) {
          // The preset kind as the window opens, then each other kind.
          if (kind > 1) {
            EXPECT_TRUE(in::ChooseOption(Find(w, L"#sel_type"), json::value(kind)));
          }
          qvview::Pump();
          offered.push_back(Find(w, L"#sel_customer").select_all(L"popup option[value]:not([value='0'])").size());
        }
      }
      CloseThroughFrame(w);
    });
    if (c.kind == 0) {
      ASSERT_EQ(offered.size(), 5u);
      for (size_t k = 0; k < 5; ++k) EXPECT_EQ(std::to_string(offered[k]), Column(names[k]).at(0)) << k + 1;
    }
    Run(c.window, nullptr, [&](htmlayout::CCoolWindow* w) {
      EXPECT_TRUE(in::ChooseOption(Find(w, L"#sel_account"), json::value(32100)));
      if (c.kind > 0) {
        EXPECT_TRUE(in::ChooseOption(Find(w, L"#sel_type"), json::value(c.kind)));
      }
      qvview::Pump();
      // Clicked into and typed, as a user does after the names were filled.
      const element caption = Find(w, L"#sel_customer > caption");
      in::Click(caption);
      in::TypeText(caption, c.name);
      qvview::Pump();
      const element line = Find(w, L"#tb_list").find_first(L"tr[line='1']");
      EXPECT_TRUE(in::ChooseOption(line.find_first(L"[data='itemtype']"), json::value(c.item)));
      element amount = line.find_first(L"[data='money']");
      in::TypeText(amount, L"12.5");
      qvview::Pump();
      boxes_.ExpectMessageBox(win::IDOK).Text(L"保存成功!");
      in::Click(Find(w, L"#btn_save"));
      CloseThroughFrame(w);
    });
    EXPECT_EQ(Column("SELECT CONCAT_WS('|', CustomerType, CustomerID, InOutType, AmountIn, AmountOut) FROM "
                     "g_money_inout WHERE InOutID > " + before),
              std::vector<std::string>{c.bill});
  }
}

// 收应收款 (preset 供货商) and 往来对冲 (preset 客户): a name typed at the preset kind lists
// its receivables.
TEST_F(MoneyCounterpartNamesOnServer, TheSettlingWindowsFindANameTypedAtThePresetKind) {
  const struct {
    const char* window;
    const wchar_t* name;
    const wchar_t* list;
    std::vector<std::wstring> ids;
  } cases[] = {
      {"MoneyInReceivablesWindow", L"应付款供货商", L"#tb_list", {L"32306"}},
      {"MoneyDueChargeWindow", L"应收款老客户", L"#tb_inout_recvable_list", {L"32300", L"32301", L"32302", L"32307"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.window);
    std::vector<std::wstring> ids;
    Run(c.window, nullptr, [&](htmlayout::CCoolWindow* w) {
      const element caption = Find(w, L"#sel_customer > caption");
      in::Click(caption);
      in::TypeText(caption, c.name);
      const element show = Find(w, L"#btn_show");
      show.send_event(htmlayout::BUTTON_CLICK, 0, show);
      qvview::Pump();
      for (const element& row : Find(w, c.list).select_all(L"tr[rec_id]"))
        ids.push_back(row.get_attribute(L"rec_id", L""));
      CloseThroughFrame(w);
    });
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(ids, c.ids);
  }
}

}  // namespace
}  // namespace qvtest

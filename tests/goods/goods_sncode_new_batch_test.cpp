// Batch creation of SN codes on the private MariaDB: the checks in their order, a
// pick through the real SKU picker filling the form, and the codes the server made.
#include <gtest/gtest.h>

#include "app/core/gui_task.h"
#include "spec_list_fixture.h"
#include "server/lost_commit_session.h"

namespace in = htmlayout::input;
using htmlayout::dom::element;

namespace qvtest {
namespace {

// Drives the batch dialog together with the real picker it opens. PickSku queues the picker's
// actions and then clicks the button that opens it; InPicker runs inside the picker's modal loop
// and ends it with a double click. Field and SetField work on the form below, and Codes counts
// what the server stored. TearDown removes codes of SKUs 71 and 72 that begin with QV32-, so each
// test starts counting afresh.
class SnBatch : public SpecListOnServer {
 protected:
  SnBatch() { window_ = "GoodsSNCodeNewBatchWindow"; }
  void TearDown() override {
    ExecuteWithValues(s_, "DELETE FROM g_goods_sncode WHERE SpecID IN (71, 72) AND SNcode LIKE 'QV32-%'");
    SpecListOnServer::TearDown();
  }
  // "选择单品", picking the SKU with that code by a double click in the real picker.
  static void PickSku(htmlayout::CCoolWindow* w, const std::wstring& code, int specId) {
    // Queued before the click, because the click does not return until the picker has closed;
    // actions placed after it would never reach the open picker.
    InPicker(code, specId, 50);
    EXPECT_TRUE(in::Click(Find(w, L"#btn_add_goods")));
    qvview::Pump();
  }
  // Acts in the picker once its modal loop runs.
  static void InPicker(const std::wstring& code, int specId, int tries) {
    PostGuiTask([code, specId, tries] {
      // Modal runs are kept under their own keys: the picker is the active window.
      auto* picker = reinterpret_cast<htmlayout::CCoolWindow*>(
          win::GetWindowLongPtrW(win::GetActiveWindow(), win::GWLP_USERDATA));
      // The active window may still be the batch dialog or another one, so its registered name is
      // checked before it is used as the picker.
      if (picker && GetWindowRegistryName(picker) != "GoodsSpecMultipleSelectWindow") picker = nullptr;
      if (!picker) {
        // If the picker is not up yet, the task posts itself again with one try fewer. Starting
        // from 50 it looks 51 times at most, which keeps a picker that never opens from looping
        // forever.
        if (tries > 0) InPicker(code, specId, tries - 1);
        return;
      }
      // Type 3 searches by the SKU code, and the row is then found by its SKU id, so code and id
      // passed in must belong together.
      EXPECT_TRUE(in::ChooseOption(Find(picker, L"#sel_search_type"), json::value(3)));
      Type(picker, L"#edit_keyword", code);
      in::Click(Find(picker, L"#btn_search"));
      DoubleClick(Row(Find(picker, L"#goods_list"), specId));
    });
  }
  static std::wstring Field(htmlayout::CCoolWindow* w, const char* field) {
    return GetCtrlText(w, (std::string("#spec_detail [field=") + field + "]").c_str(), L"");
  }
  static void SetField(htmlayout::CCoolWindow* w, const char* field, const std::wstring& text) {
    Type(w, qv::Utf8ToWide(std::string("#spec_detail [field=") + field + "]").c_str(), text);
  }
  int Codes(int specId) {
    return std::stoi(
        Column("SELECT COUNT(*) FROM g_goods_sncode WHERE SpecID=" + std::to_string(specId)).at(0));
  }
};

TEST_F(SnBatch, ChecksRunInOrderAndARefusalKeepsTheInputs) {
  // The rows follow the order of the checks: the SKU first, then the number. Zero, a negative
  // number and text that is no number all give the same message. 1001 is the first value above the
  // limit; 1000 itself is accepted in a later test.
  struct Case {
    bool pick;
    std::wstring count;
    const wchar_t* message;  // nullptr: created
  } cases[] = {
      {false, L"5", L"请选择单品"},
      {true, L"0", L"生成数量为0"},
      {true, L"-5", L"生成数量为0"},
      {true, L"abc", L"生成数量为0"},
      {true, L"1001", L"生成数量过多，上限1000"},
      {true, L"3", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(qv::WideToUtf8(c.count));
    // Counted anew for each case, so the check looks at the difference: 0 after a refusal and 3
    // after the accepted row.
    const int before = Codes(72);
    if (c.message) boxes_.ExpectMessageBox(win::IDOK).Text(c.message);
    std::wstring keptCount, keptRemark;
    const int result = Open([&](htmlayout::CCoolWindow* w) {
      if (c.pick) PickSku(w, L"QV32-M", 72);
      SetField(w, "SNCodeNum", c.count);
      SetField(w, "SNRemark", L"  ");
      in::Click(Find(w, L"#btn_save"));
      keptCount = Field(w, "SNCodeNum");
    });
    EXPECT_EQ(result == 1, !c.message);
    if (c.message) {
      EXPECT_EQ(keptCount, c.count);
    }
    EXPECT_EQ(Codes(72) - before, c.message ? 0 : 3);
  }
  // Blanks only make an empty remark.
  EXPECT_EQ(
      Column("SELECT DISTINCT CONCAT('[', SNRemark, ']', SNStatus) FROM g_goods_sncode WHERE SpecID=72"),
      std::vector<std::string>{"[]0"});
}

TEST_F(SnBatch, APickFillsTheFormAndASecondPickResetsIt) {
  // The form is filled by a first pick and then edited, so the second pick has something to reset.
  // Number 9, the remark and status 1 must go back to 0, empty and 0, while the goods fields
  // change to the new SKU.
  std::wstring name1, code1, barcode2, count2, remark2, status2, changed;
  Open([&](htmlayout::CCoolWindow* w) {
    EXPECT_EQ(Find(w, L"#btn_add_goods").get_attribute(L"style"), std::wstring(L"display:block"));
    PickSku(w, L"QV32-S", 71);
    name1 = Field(w, "GoodsName");
    code1 = Field(w, "SpecCode");
    // The pick marks the form as changed through this attribute, although nothing has been typed
    // yet.
    changed = Find(w, L"#spec_detail").get_attribute(L"changed");
    SetField(w, "SNCodeNum", L"9");
    SetField(w, "SNRemark", L"旧备注");
    EXPECT_TRUE(in::ChooseOption(Find(w, L"#spec_detail [field=SNStatus]"), json::value(1)));
    PickSku(w, L"QV32-M", 72);
    barcode2 = Field(w, "SpecBarCode");
    count2 = Field(w, "SNCodeNum");
    remark2 = Field(w, "SNRemark");
    status2 = Field(w, "SNStatus");
  });
  EXPECT_EQ(name1, L"速干T恤");
  EXPECT_EQ(code1, L"S");
  EXPECT_EQ(changed, L"1");
  EXPECT_EQ(barcode2, L"QV32-M");
  EXPECT_EQ(count2, L"0");
  EXPECT_EQ(remark2, L"");
  EXPECT_EQ(status2, L"0");
}

TEST_F(SnBatch, ThousandCodesAreCreatedAndCancelCreatesNone) {
  const int result = Open([&](htmlayout::CCoolWindow* w) {
    PickSku(w, L"QV32-S", 71);
    SetField(w, "SNCodeNum", L"1000");
    SetField(w, "SNRemark", L" 批量 ");
    EXPECT_TRUE(in::ChooseOption(Find(w, L"#spec_detail [field=SNStatus]"), json::value(1)));
    in::Click(Find(w, L"#btn_save"));
  });
  EXPECT_EQ(result, 1);
  // COUNT against COUNT(DISTINCT) proves that the 1000 codes all differ. The remark comes back
  // without the blanks typed around it.
  EXPECT_EQ(
      Column("SELECT CONCAT(COUNT(*), '/', COUNT(DISTINCT SNcode), '/', MIN(SNRemark), '/', MIN(SNStatus)) "
             "FROM g_goods_sncode WHERE SpecID=71"),
      std::vector<std::string>{"1000/1000/批量/1"});
  const int cancelled = Open([&](htmlayout::CCoolWindow* w) {
    PickSku(w, L"QV32-S", 71);
    SetField(w, "SNCodeNum", L"5");
    in::Click(Find(w, L".btn_cancel"));
    qvview::Pump();
  });
  EXPECT_NE(cancelled, 1);
  // The count is still that of the first run, so the cancelled batch of 5 added nothing.
  EXPECT_EQ(Codes(71), 1000);
}

// A batch whose reply is lost is read back by the SKU's number of codes: made once,
// told so, and the dialog ends as saved.
TEST_F(SnBatch, ABatchWhoseReplyIsLostIsReadBackAndMadeOnce) {
  int result = 0;
  {
    LostCommitSession lost(&s_);
    boxes_.ExpectMessageBox(win::IDOK).Text(L"网络中断，已重新连接并核对：保存成功");
    result = Open([&](htmlayout::CCoolWindow* w) {
      PickSku(w, L"QV32-S", 71);
      SetField(w, "SNCodeNum", L"3");
      // Armed on the name of the server call that makes the codes, after the pick, so the picker's
      // own queries pass undisturbed. A repeat of the batch after reconnecting would leave 6 codes
      // where 3 are expected.
      lost.ArmOn("GOODS_SNCODE_NEW_BATCH");
      in::Click(Find(w, L"#btn_save"));
      EXPECT_TRUE(lost.Dropped());
    });
  }
  EXPECT_EQ(result, 1);
  EXPECT_EQ(Codes(71), 3);
}

}  // namespace
}  // namespace qvtest

// The barcode list and editor on the private MariaDB with the demo barcodes: bound
// searches, deleting around default barcodes, and the editor's checks, default-barcode
// rule and one-transaction save.
#include <gtest/gtest.h>

#include "app/core/gui_task.h"
#include "server/lost_commit_session.h"
#include "spec_list_fixture.h"
#include "support/when_window_opens.h"

namespace in = htmlayout::input;
using htmlayout::dom::element;

namespace qvtest {
namespace {

// Tests the barcode list and its editor against demo SKUs, comparing the rows shown, the values
// bound, the message boxes and what the barcode, SKU and log tables hold afterwards. The fixture
// notes the last log row at the start, which lets Logs and Restore treat later rows as the test's
// own. List tests go through Open and editor tests through Edit, with the SKU chosen in the real
// picker. Failures come from triggers or from a session that drops a reply; Restore removes the
// triggers and puts the demo rows and default barcodes back.
constexpr const char* kBarcodeDemoRows =
    "INSERT IGNORE INTO g_goods_barcode (RecID, SpecID, Barcode, GoodsCount, type) VALUES "
    "(21301, 21301, '6921301000011', 1, 1), (21302, 21302, '6921301000028', 1, 1), "
    "(21303, 21302, '6921301000035', 2, 1), (21304, 21304, '6921301000042', 1, 2), "
    "(21305, 21305, '6921301000059', 1, 1), (21306, 21306, '6921301000028', 1, 1)";

class BarcodeOnServer : public SpecListOnServer {
 protected:
  BarcodeOnServer() { window_ = "GoodsBarCodeWindow"; }
  void SetUp() override {
    SpecListOnServer::SetUp();
    // The highest log id before the test acts. IFNULL turns the null of an empty table into 0, so
    // it can be used in the comparisons as it is.
    lastLog_ = Column("SELECT IFNULL(MAX(RecID), 0) FROM g_goods_editlog").at(0);
  }
  void TearDown() override {
    // Runs before the base class takes its part down, while s_ can still be used.
    Restore();
    SpecListOnServer::TearDown();
  }
  // The demo barcodes and defaults as the demo file leaves them, without log rows of ours.
  void Restore() {
    // The triggers go first: one that refuses barcode deletes would also refuse the DELETE below.
    ExecuteWithValues(s_, "DROP TRIGGER IF EXISTS qv_test_barcode_fails");
    ExecuteWithValues(s_, "DROP TRIGGER IF EXISTS qv_test_editlog_fails");
    ExecuteWithValues(s_, "DELETE FROM g_goods_editlog WHERE RecID>" + lastLog_);
    ExecuteWithValues(s_, "DELETE FROM g_goods_barcode WHERE SpecID BETWEEN 21301 AND 21399");
    // All barcodes of the demo SKUs were just removed, so edited and added rows are gone too.
    // INSERT IGNORE skips rows whose key exists, which lets a test use the same statement to
    // refill only the missing ones.
    ExecuteWithValues(s_, kBarcodeDemoRows);
    // SKUs 21301 and 21304 get their default back; the others up to 21306 have none, stored as an
    // empty string.
    ExecuteWithValues(s_, "UPDATE g_goods_goodsspec SET Barcode=IF(SpecID=21301, '6921301000011', "
                          "IF(SpecID=21304, '6921301000042', '')) WHERE SpecID BETWEEN 21301 AND 21306");
  }
  static element List(htmlayout::CCoolWindow* w) { return Find(w, L"#goods_list"); }
  // The list's rows of this feature's demo goods.
  static std::vector<int> Own(const element& list) {
    std::vector<int> ids = Ids(list);
    // Keeps ids from 21301 to 21399, both included, in the order the list shows them.
    std::erase_if(ids, [](int id) { return id < 21301 || id > 21399; });
    return ids;
  }
  static void Search(htmlayout::CCoolWindow* w, int mode, const std::wstring& text) {
    EXPECT_TRUE(in::ChooseOption(Find(w, L"#search_cause"), json::value(mode)));
    Type(w, L"#search_item", text);
    in::Click(Find(w, L"#btn_search"));
  }
  std::vector<std::string> Barcodes(int specId) {
    return Column("SELECT Barcode FROM g_goods_barcode WHERE SpecID=" + std::to_string(specId) + " ORDER BY RecID");
  }
  std::string Default(int specId) {
    // The default is a copy of the barcode text on the SKU row, separate from the barcode table,
    // so an edit has to keep the two in step.
    return Column("SELECT Barcode FROM g_goods_goodsspec WHERE SpecID=" + std::to_string(specId)).at(0);
  }
  std::vector<std::string> Logs() {
    return Column("SELECT CONCAT(GoodsID, '|', Summary) FROM g_goods_editlog WHERE RecID>" + lastLog_ +
                  " ORDER BY RecID");
  }

  // The editor on its own: add mode without a RecID.
  int Edit(int* recId, std::function<void(htmlayout::CCoolWindow*)> act) {
    // A null recId opens the editor for a new barcode; otherwise it points to the row to change.
    // The result is 1 after a save and 2 when nothing was changed.
    const int r = Run("GoodsBarCodeNewWindow", recId, std::move(act));
    // Lets messages left over from closing the editor run before the caller looks at the database
    // or opens another window.
    win::PumpUntilIdle();
    return r;
  }
  // "选择单品" answered in the real SKU picker by merchant code.
  static void PickSku(htmlayout::CCoolWindow* w, const std::wstring& code, int specId) {
    // Registered before the click, because the picker is modal and the click won't return until it
    // closes. The code and id are captured by value, so the callback doesn't depend on this
    // function's arguments.
    qvtest::WhenWindowOpens("GoodsSpecMultipleSelectWindow", [code, specId](htmlayout::CCoolWindow* picker) {
      EXPECT_TRUE(in::ChooseOption(Find(picker, L"#sel_search_type"), json::value(3)));
      Type(picker, L"#edit_keyword", code);
      in::Click(Find(picker, L"#btn_search"));
      const element row = Row(Find(picker, L"#goods_list"), specId);
      if (!row) {
        ADD_FAILURE() << "the picker lists no SKU " << specId;
        // Closing the picker ends its modal loop; without this a missing SKU would hang the test
        // instead of failing it.
        return win::PostMessageW(picker->hwnd(), win::WM_CLOSE, 0, 0), void();
      }
      DoubleClick(row);
    });
    EXPECT_TRUE(in::Click(Find(w, L"#btn_add_goods")));
    qvview::Pump();
  }
  static void SetBarcode(htmlayout::CCoolWindow* w, const std::wstring& text) {
    Type(w, L"#spec_detail [field=BarCode]", text);
  }

 private:
  std::string lastLog_;
};

TEST_F(BarcodeOnServer, SearchesBindTheTypedText) {
  // Modes 2 and 4 compare exactly and bind the text unchanged, backslash and quote included. Mode
  // 6 uses LIKE without adding wildcards: the full number 6921301000028 finds the two rows that
  // carry it, while "69213010000%" finds all five. Rows are expected with the highest id first.
  struct Case {
    int mode;
    std::wstring text;
    std::vector<int> shown;
    std::string part, bound;  // statement part and the value it was given
  } cases[] = {
      {1, L"条码演示", {21306, 21304, 21303, 21302, 21301}, "g.GoodsName LIKE", "%条码演示%"},
      {1, L"条码 停用", {}, "g.GoodsName LIKE", "%条码%停用%"},  // blocked goods stay hidden
      {2, L"QVB21301", {21306, 21303, 21302, 21301}, "g.GoodsNO=", "QVB21301"},
      {2, L"QVB\\21301", {}, "g.GoodsNO=", "QVB\\21301"},
      {3, L"绿", {21306}, "gs.SpecName LIKE", "%绿%"},
      {4, L"QVB21301-B", {21303, 21302}, "gs.SpecBarCode=", "QVB21301-B"},
      {4, L"x' OR '1'='1", {}, "gs.SpecBarCode=", "x' OR '1'='1"},
      {5, L"演示", {21306, 21304, 21303, 21302, 21301}, "g.GoodsName2 LIKE", "%演示%"},
      {6, L"6921301000028", {21306, 21302}, "gbar.BarCode LIKE", "6921301000028"},
      {6, L"69213010000%", {21306, 21304, 21303, 21302, 21301}, "gbar.BarCode LIKE", "69213010000%"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(qv::WideToUtf8(c.text));
    // An id that can't occur, so a callback that didn't run fails even where no rows are expected.
    std::vector<int> shown = {-1};
    Open([&](htmlayout::CCoolWindow* w) {
      Search(w, c.mode, c.text);
      shown = Own(List(w));
    });
    EXPECT_EQ(shown, c.shown);
    // Earlier cases may have sent the same kind of statement, so the last one is the one examined.
    const auto sent = Sent(c.part);
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(sent.back().sql.find(qv::WideToUtf8(c.text)), std::string::npos);
    bool bound = false;
    for (const std::string& u : sent.back().UseTexts()) bound = bound || u.find(c.bound) != std::string::npos;
    EXPECT_TRUE(bound) << c.bound;
  }
}

TEST_F(BarcodeOnServer, ListShowsDefaultAndPackColumnsAndCancelShowsAll) {
  std::wstring defaultMark, packMark, otherMark;
  std::vector<int> cancelled;
  boxes_.ExpectMessageBox(win::IDOK).Text(L"请输入要搜索的内容");
  Open([&](htmlayout::CCoolWindow* w) {
    // Blanks alone are refused, which uses up the one expected box; the real search after it must
    // stay silent.
    Search(w, 2, L"   ");
    Search(w, 2, L"QVB21302");
    EXPECT_EQ(Own(List(w)), std::vector<int>{21304});
    packMark = GetElemText(Row(List(w), 21304), "[field=type]", L"?");
    // Cancelling the search has to drop the filter and empty the text box, so all five demo rows
    // are listed again.
    in::Click(Find(w, L"#btn_search_cancel"));
    cancelled = Own(List(w));
    defaultMark = GetElemText(Row(List(w), 21301), "[field=bAcBar]", L"?");
    otherMark = GetElemText(Row(List(w), 21302), "[field=bAcBar]", L"?");
    EXPECT_TRUE(GetCtrlText(w, "#search_item", L"").empty());
  });
  EXPECT_EQ(packMark, L"是");
  EXPECT_EQ(defaultMark, L"是");
  EXPECT_EQ(otherMark, L"否");
  EXPECT_EQ(cancelled, (std::vector<int>{21306, 21304, 21303, 21302, 21301}));
}

TEST_F(BarcodeOnServer, DeleteSparesDefaultBarcodes) {
  // One default barcode among the ticked rows stops the whole delete: with 21302 and 21301 ticked,
  // 21302 stays too.
  struct Case {
    const char* what;
    std::vector<int> ticked;
    bool fails;
    const wchar_t* message;  // after the question; nullptr: deleted
    std::vector<std::string> left;  // barcodes of SKUs 21301 and 21302 afterwards
  } cases[] = {
      {"ordinary rows", {21303, 21302}, false, nullptr, {"6921301000011"}},
      {"a mix with the default", {21302, 21301}, false, L"选择的条码中有默认条码，不能删除",
       {"6921301000011", "6921301000028", "6921301000035"}},
      {"a failing delete", {21303}, true, L"网络错误，请重试", {"6921301000011", "6921301000028", "6921301000035"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.fails)
      ExecuteWithValues(s_, "CREATE TRIGGER qv_test_barcode_fails BEFORE DELETE ON g_goods_barcode FOR EACH ROW "
                            "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT='delete refused'");
    boxes_.ExpectMessageBox(win::IDYES).Text(L"确定删除所选中的货品条码?");
    // The question comes first in every case; a refusal or an error follows only after Yes.
    if (c.message) boxes_.ExpectMessageBox(win::IDOK).Text(c.message);
    Open([&](htmlayout::CCoolWindow* w) {
      Search(w, 2, L"QVB21301");
      Tick(List(w), c.ticked);
      in::Click(Find(w, L"#btn_del_goods"));
    });
    // Barcodes of 21301 first, then those of 21302, matching the order in the cases.
    std::vector<std::string> left = Barcodes(21301);
    for (const std::string& b : Barcodes(21302)) left.push_back(b);
    EXPECT_EQ(left, c.left);
    ExecuteWithValues(s_, "DROP TRIGGER IF EXISTS qv_test_barcode_fails");
    // Adds back just what this case deleted, so that the next one starts with all the rows.
    ExecuteWithValues(s_, kBarcodeDemoRows);
  }
  // With nothing ticked the request is turned down before the question is asked.
  boxes_.ExpectMessageBox(win::IDOK).Text(L"请选择要删除的条码!");
  Open([&](htmlayout::CCoolWindow* w) { in::Click(Find(w, L"#btn_del_goods")); });
}

TEST_F(BarcodeOnServer, EditorChecksAndTheDefaultBarcode) {
  // A SKU without a default takes its first barcode as the default, with the blanks around it
  // trimmed. Changing row 21301, which holds the default, moves the default to 6921301000080;
  // changing row 21303, which doesn't, leaves the SKU without one. An empty barcode can be saved
  // after a Yes but never becomes a default.
  struct Case {
    const char* what;
    int recId;                 // 0: add to SKU 21303 through the picker
    bool pick;
    std::wstring barcode;
    // A barcode used by another SKU only raises a question, but the same barcode twice on one SKU
    // is refused outright.
    std::vector<std::pair<const wchar_t*, int>> boxes;  // text and answer, in order
    int result;
    int spec;                  // SKU read back
    std::vector<std::string> barcodes;
    std::string defaultAfter;
  } cases[] = {
      {"add without a SKU", 0, false, L"6921301000073", {{L"请选择单品或组合装", win::IDOK}}, -1, 21303, {}, ""},
      {"first barcode becomes the default", 0, true, L" 6921301000073 ", {}, 1, 21303, {"6921301000073"},
       "6921301000073"},
      {"empty barcode, No", 0, true, L"", {{L"条码为空, 是否继续?", win::IDNO}}, -1, 21303, {}, ""},
      {"empty barcode, Yes", 0, true, L"", {{L"条码为空, 是否继续?", win::IDYES}}, 1, 21303, {""}, ""},
      {"barcode of another SKU, No", 0, true, L"6921301000011",
       {{L"系统中其他货品已存在相同的条码, 是否继续?", win::IDNO}}, -1, 21303, {}, ""},
      {"barcode of another SKU, Yes", 0, true, L"6921301000011",
       {{L"系统中其他货品已存在相同的条码, 是否继续?", win::IDYES}}, 1, 21303, {"6921301000011"}, "6921301000011"},
      {"same barcode on the SKU", 21303, false, L"6921301000028", {{L"货品已存在相同的条码", win::IDOK}}, -1, 21302,
       {"6921301000028", "6921301000035"}, ""},
      {"change of a default row moves the default", 21301, false, L"6921301000080", {}, 1, 21301,
       {"6921301000080"}, "6921301000080"},
      {"change of another row leaves it", 21303, false, L"6921301000097", {}, 1, 21302,
       {"6921301000028", "6921301000097"}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (const auto& [text, answer] : c.boxes) boxes_.ExpectMessageBox(answer).Text(text);
    // A copy, since the editor takes a pointer that isn't const while the case is.
    int recId = c.recId;
    const int result = Edit(c.recId ? &recId : nullptr, [&](htmlayout::CCoolWindow* w) {
      if (c.pick) PickSku(w, L"QVB21301-W", 21303);
      SetBarcode(w, c.barcode);
      in::Click(Find(w, L"#btn_save"));
    });
    // Only saved or not saved is compared; -1 in the table stands for any ending other than a
    // save.
    EXPECT_EQ(result == 1, c.result == 1);
    EXPECT_EQ(Barcodes(c.spec), c.barcodes);
    EXPECT_EQ(Default(c.spec), c.defaultAfter);
    // Every case expects the untouched demo rows, so one case's barcode can't count as a duplicate
    // in the next.
    Restore();
  }
}

TEST_F(BarcodeOnServer, EditorSavesWithItsLogOrNothing) {
  // A pack gets type 2 and its log row names the merchant code and the count.
  Edit(nullptr, [&](htmlayout::CCoolWindow* w) {
    PickSku(w, L"QVB21301-W", 21303);
    // The generated barcode is the merchant code without its hyphen: QVB21301-W gives QVB21301W.
    in::Click(Find(w, L"#btn_make_barcode"));
    EXPECT_EQ(GetCtrlText(w, "#spec_detail [field=BarCode]", L"?"), L"QVB21301W");
    Type(w, L"#spec_detail [field=GoodsCount]", L"3");
    in::Click(Find(w, L"#btn_save"));
  });
  // The cast drops the decimals of the count, so it can be compared as a plain 3.
  EXPECT_EQ(Column("SELECT CONCAT(Barcode, '|', type, '|', CAST(GoodsCount AS SIGNED)) FROM g_goods_barcode WHERE SpecID=21303"),
            std::vector<std::string>{"QVB21301W|1|3"});
  EXPECT_EQ(Logs(), std::vector<std::string>{"21301|添加[QVB21301-W]的条码[QVB21301W]，数量为[3]"});

  // Unchanged: closes with 2 and writes nothing.
  int recId = 21302;
  EXPECT_EQ(Edit(&recId, [&](htmlayout::CCoolWindow* w) { in::Click(Find(w, L"#btn_save")); }), 2);

  // A refused log row takes the barcode row back with it; the error is shown and the
  // editor stays open.
  ExecuteWithValues(s_, "CREATE TRIGGER qv_test_editlog_fails BEFORE INSERT ON g_goods_editlog FOR EACH ROW "
                        "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT='log refused'");
  // No text is given, because the box shows the server's own message.
  boxes_.ExpectMessageBox(win::IDOK);
  bool openAfter = false;
  Edit(&recId, [&](htmlayout::CCoolWindow* w) {
    SetBarcode(w, L"6921301000103");
    in::Click(Find(w, L"#btn_save"));
    // Read inside the callback while the editor exists: -1 means that no result has been set and
    // it is still open.
    openAfter = w->ModalResult == -1;
  });
  EXPECT_TRUE(openAfter);
  // The barcode update had succeeded before the log row was refused, so the old value here shows
  // that both share one transaction.
  EXPECT_EQ(Barcodes(21302), (std::vector<std::string>{"6921301000028", "6921301000035"}));
}

// A delete, a new barcode or an edit whose reply is lost is read back from the rows:
// done once with its log row, and the editor ends as saved.
TEST_F(BarcodeOnServer, AChangeWhoseReplyIsLostIsReadBack) {
  {
    LostCommitSession lost(&s_);
    boxes_.ExpectMessageBox(win::IDYES).Text(L"确定删除所选中的货品条码?");
    boxes_.ExpectMessageBox(win::IDOK).Text(L"网络中断，已重新连接并核对：保存成功");
    Open([&](htmlayout::CCoolWindow* w) {
      Search(w, 2, L"QVB21301");
      Tick(List(w), {21303});
      // Armed for this particular statement, so the reply lost is that of the delete and not of a
      // read before it.
      lost.ArmOn("DELETE FROM g_goods_barcode");
      in::Click(Find(w, L"#btn_del_goods"));
      EXPECT_TRUE(lost.Dropped());
    });
  }
  EXPECT_EQ(Barcodes(21302), std::vector<std::string>{"6921301000028"});
  // The two cases build on each other and on the delete above, as nothing is restored in between.
  // Row 21303 is already gone, which is why SKU 21302 ends with a single barcode.
  struct Case {
    int recId;  // 0: a new row
    std::vector<std::string> barcodes;
    std::string log;
  } cases[] = {
      {0, {"QVB21301W"}, "21301|添加[QVB21301-W]的条码[QVB21301W]，数量为[1]"},
      {21302, {"6921301000103"}, "的条码为[6921301000103]，数量为[1]"},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.recId);
    int result = 0;
    {
      LostCommitSession lost(&s_);
      result = Edit(c.recId ? &c.recId : nullptr, [&](htmlayout::CCoolWindow* w) {
        if (c.recId)
          SetBarcode(w, L"6921301000103");
        else {
          PickSku(w, L"QVB21301-W", 21303);
          in::Click(Find(w, L"#btn_make_barcode"));
        }
        boxes_.ExpectMessageBox(win::IDOK).Text(L"网络中断，已重新连接并核对：保存成功");
        // Armed after the picker and the barcode button have done their work, so that only the
        // save can lose its reply.
        lost.Arm();
        in::Click(Find(w, L"#btn_save"));
        EXPECT_TRUE(lost.Dropped());
      });
    }
    // The editor must end as after an ordinary save, so that its caller refreshes.
    EXPECT_EQ(result, 1);
    EXPECT_EQ(Barcodes(c.recId ? 21302 : 21303), c.barcodes);
    ASSERT_FALSE(Logs().empty());
    EXPECT_NE(Logs().back().find(c.log), std::string::npos) << Logs().back();
    // The new row adds the first log entry and the edit the second. A save that was repeated after
    // the lost reply would show up as one entry too many.
    EXPECT_EQ(Logs().size(), c.recId ? 2u : 1u);
  }
}

}  // namespace
}  // namespace qvtest

// The stock-in and stock-out detail windows on the demo documents 46001-46008: header,
// lines with pictures, the source document of each type, refusals at opening.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "services/pictures/goods_pictures.h"
#include "stock_in_fixture.h"

namespace in = htmlayout::input;
using htmlayout::dom::element;

namespace qvtest {
namespace {

// A 2 x 2 PNG, enough for the picture check.
constexpr char kPng[] = "\x89\x50\x4e\x47\x0d\x0a\x1a\x0a\x00\x00\x00\x0d\x49\x48\x44\x52\x00\x00\x00\x02\x00\x00\x00\x02\x08\x02\x00\x00\x00\xfd\xd4\x9a\x73\x00\x00\x00\x10\x49\x44\x41\x54\x78\x9c\x63\xf8\xcf\xc0\x00\x44\x0c\x10\x0a\x00\x1f\xee\x03\xfd\x8b\x5f\x14\xd4\x00\x00\x00\x00\x49\x45\x4e\x44\xae\x42\x60\x82";

// Opens a detail window modally on one document, reads its cells as text inside the callback given
// to Run, and compares them once the window has closed, since the elements belong to the open
// window. SetUp gives the picture code a folder of its own, and StandIns() records the windows a
// detail window opens by name. Expected message boxes are queued before the Run that raises them.
class StockDetail : public StockInOnServer {
 protected:
  void SetUp() override {
    StockInOnServer::SetUp();
    const std::filesystem::path pics = pics_.path();
    std::filesystem::create_directories(pics);
    // The bytes hold zeros, so the length comes from sizeof and not from a string length; minus 1
    // leaves out the terminating zero the literal adds. One name is for the SKU's picture, the
    // other for the goods' picture that serves a SKU without one.
    for (const char* name : {"spec46001.jpg", "goods46001.jpg"})
      std::ofstream(pics / name, std::ios::binary).write(kPng, sizeof(kPng) - 1);
    const std::string dir = pics.string() + "/";
    // The setting goes in before InitGoodsPictureFolder is called, with a trailing slash on the
    // path. soci::use binds dir by reference, so it has to be a named string that lives until the
    // statement has run.
    LocalConfigSession() << "insert or replace into config(key, value) values('setting_goodspic_directory', ?)",
        soci::use(dir);
    InitGoodsPictureFolder();
  }
  // Picture support is reset while the folder still exists: pics_ is a member and is destroyed
  // after TearDown has returned.
  void TearDown() override {
    ResetPictureSupportForTest();
    StockInOnServer::TearDown();
  }
  TempDir pics_;
  // Joins form and field into one selector, "#stockin_info" and "Status" giving "#stockin_info
  // [field=Status]", so a field of the same name outside the form is not read by mistake.
  static std::wstring Field(htmlayout::CCoolWindow* w, const char* form, const char* field) {
    return GetCtrlText(w, std::string(form) + " [field=" + field + "]");
  }
};

TEST_F(StockDetail, StockinShowsHeaderLinesAndPictures) {
  int id = 46002;
  std::wstring no, status, type, warehouse, code2, pos2, count1, price1;
  bool pic1 = false, pic2 = false;
  int lines = 0;
  Run("StockinDetailWindow", &id, [&](htmlayout::CCoolWindow* w) {
    no = Field(w, "#stockin_info", "StockinNO");
    status = Field(w, "#stockin_info", "Status");
    type = Field(w, "#stockin_info", "OperationType");
    warehouse = Field(w, "#stockin_info", "WarehouseName");
    const element list = Find(w, L"#detail_list");
    lines = static_cast<int>(Ids(list).size());
    const element first = Row(list, 46002), second = Row(list, 46003);
    count1 = GetElemText(first, "td[field=GoodsCount]");
    price1 = GetElemText(first, "td[field=Price]");
    code2 = GetElemText(second, "td[field=SpecBarCode]");
    pos2 = GetElemText(second, "td[field=PositionsName]");
    // A non-empty src shows that a picture was found for the line; it does not tell which of the
    // two files it was.
    pic1 = !FindElem(first, "picture").get_attribute(L"src", L"").empty();
    pic2 = !FindElem(second, "picture").get_attribute(L"src", L"").empty();
  });
  EXPECT_EQ(no, L"RK46002");
  EXPECT_EQ(status, L"已审核");
  EXPECT_EQ(type, L"采购入库");
  EXPECT_EQ(warehouse, L"出入库演示仓");
  EXPECT_EQ(lines, 2);
  EXPECT_EQ(count1, L"2.5");
  EXPECT_NE(price1, L"");
  EXPECT_EQ(code2, L"QV46001-B");
  EXPECT_EQ(pos2, L"CR-01");
  EXPECT_TRUE(pic1);  // the SKU's own picture
  EXPECT_TRUE(pic2);  // none of its own: the goods' picture
}

TEST_F(StockDetail, StockoutShowsHeaderAndLines) {
  int id = 46003;
  std::wstring no, status, type, warehouse, volume;
  int lines = 0;
  Run("StockoutDetailWindow", &id, [&](htmlayout::CCoolWindow* w) {
    no = Field(w, "#stockout_info", "StockoutNO");
    status = Field(w, "#stockout_info", "Status");
    type = Field(w, "#stockout_info", "OperationType");
    warehouse = Field(w, "#stockout_info", "WarehouseName");
    const element list = Find(w, L"#detail_list");
    lines = static_cast<int>(Ids(list).size());
    volume = GetElemText(Row(list, 46003), "td[field=VolumeTotal]");
  });
  EXPECT_EQ(no, L"CK46003");
  EXPECT_EQ(status, L"待推送");
  EXPECT_EQ(type, L"调拨出库");
  EXPECT_EQ(warehouse, L"出入库演示仓");
  EXPECT_EQ(lines, 1);
  EXPECT_EQ(volume, L"150");  // 10 x 5 x 2 x 1.5
}

// Each operation type opens its business document by name, with the document's id;
// the types without one say so (stock-in) or do nothing (stock-out).
TEST_F(StockDetail, SourceDocumentByType) {
  // A row with a message expects that box and no window; with both opens and message null the
  // click is expected to open nothing, as for stock-in 46003 and stock-out 46004.
  struct Case {
    const char* window;
    int id;
    const char* opens;  // nullptr: nothing
    int target;
    const wchar_t* message;
  } cases[] = {
      {"StockinDetailWindow", 46001, nullptr, 0, L"无效的关联业务!"},
      {"StockinDetailWindow", 46002, "PurchaseAOrderWindow", 46101, nullptr},
      {"StockinDetailWindow", 46003, nullptr, 0, nullptr},
      {"StockinDetailWindow", 46004, "SellbackStockInDetailWindow", 46103, nullptr},
      {"StockinDetailWindow", 46005, nullptr, 0, L"无效的入库类型,无法打开关联业务!"},
      {"StockinDetailWindow", 46006, "StockPdDetailWindow", 46105, nullptr},
      {"StockinDetailWindow", 46007, nullptr, 0, L"无效的入库类型,无法打开关联业务!"},
      {"StockinDetailWindow", 46008, nullptr, 0, L"无效的关联业务!"},
      {"StockoutDetailWindow", 46001, nullptr, 0, L"无效的关联业务!"},
      {"StockoutDetailWindow", 46002, "TradeDetailWindow", 46201, nullptr},
      {"StockoutDetailWindow", 46003, "TransferDetailWindow", 46202, nullptr},
      {"StockoutDetailWindow", 46004, nullptr, 0, nullptr},
      {"StockoutDetailWindow", 46005, "PurchaseReturnWindow", 0, nullptr},
      {"StockoutDetailWindow", 46006, nullptr, 0, nullptr},
      {"StockoutDetailWindow", 46008, "RepairNewWindow", 0, nullptr},
  };
  for (const char* name : {"PurchaseAOrderWindow", "SellbackStockInDetailWindow", "StockPdDetailWindow",
                           "TradeDetailWindow", "TransferDetailWindow", "PurchaseReturnWindow", "RepairNewWindow"})
    StandIns().Register(name, 2);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.window) + " " + std::to_string(c.id));
    // Drops the runs of the row before; without this the second row that opens a window would see
    // 2 runs and fail the check for one.
    StandIns().ClearRuns();
    int id = c.id;
    if (c.message) boxes_.ExpectMessageBox(win::IDOK).Text(c.message);
    Run(c.window, &id, [&](htmlayout::CCoolWindow* w) { EXPECT_TRUE(in::Click(Find(w, L"#btn_linkop"))); });
    const auto runs = StandIns().Runs();
    if (!c.opens) {
      EXPECT_TRUE(runs.empty());
      continue;
    }
    // ASSERT, because runs[0] is read next; a failure here ends the whole test, not just this row.
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].name, c.opens);
    EXPECT_TRUE(runs[0].modal);
  }
}

// For stock-in an id of 0 and a null parameter are refused with different texts. Each box is
// queued right before its Run, so a text is tied to its own opening.
TEST_F(StockDetail, RefusedAtOpening) {
  int zero = 0;
  boxes_.ExpectMessageBox(win::IDOK).Text(L"入库单号有误");
  EXPECT_EQ(Run("StockinDetailWindow", &zero), 2);
  boxes_.ExpectMessageBox(win::IDOK).Text(L"无效的出库单ID!");
  EXPECT_EQ(Run("StockoutDetailWindow", &zero), 2);
  boxes_.ExpectMessageBox(win::IDOK).Text(L"参数错误");
  EXPECT_EQ(Run("StockinDetailWindow", nullptr), 2);
}

}  // namespace
}  // namespace qvtest

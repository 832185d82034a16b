// The SKU editor on the private MariaDB with the demo goods 20401-20403: a new SKU with
// the goods' defaults, an edit with its summary and barcode rows, the checks and the
// block-up questions with what they left, a failing save rolled back and shown, the
// read-only form, and the picture stored by the chosen file's name.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "db/localconfig/local_config.h"
#include "services/pictures/goods_pictures.h"
#include "spec_list_fixture.h"
#include "server/lost_commit_session.h"

namespace in = htmlayout::input;
using htmlayout::dom::element;

namespace qvtest {
namespace {

constexpr const char* kSpecRow =
    "SELECT CONCAT(SpecCode, '|', SpecName, '|', SpecBarcode, '|', Barcode, '|', CAST(SpecPriceDetail AS DECIMAL(10,2)), "
    "'|', bBlockUp) FROM g_goods_goodsspec WHERE SpecID=";

class SkuEditor : public SpecListOnServer {
 protected:
  void SetUp() override {
    SpecListOnServer::SetUp();
    lastSpec_ = Column("SELECT IFNULL(MAX(SpecID), 0) FROM g_goods_goodsspec").at(0);
    lastBarcode_ = Column("SELECT IFNULL(MAX(RecID), 0) FROM g_goods_barcode").at(0);
    lastLog_ = Column("SELECT IFNULL(MAX(RecID), 0) FROM g_goods_editlog").at(0);
  }
  void TearDown() override {
    ExecuteWithValues(s_, "DROP TRIGGER IF EXISTS qv_test_barcode_insert_fails");
    ExecuteWithValues(s_, "DELETE FROM g_goods_barcode WHERE RecID>" + lastBarcode_ + " OR SpecID>" + lastSpec_);
    ExecuteWithValues(s_, "DELETE FROM g_goods_goodsspec WHERE SpecID>" + lastSpec_);
    ExecuteWithValues(s_, "DELETE FROM g_goods_editlog WHERE RecID>" + lastLog_);
    ExecuteWithValues(s_, "DELETE FROM g_stock_spec WHERE RecID=20499");
    ExecuteWithValues(s_, "DELETE FROM g_goods_barcode WHERE RecID=20499");
    // The demo rows as their file writes them.
    ExecuteWithValues(s_,
                      "INSERT INTO g_goods_barcode (RecID, SpecID, Barcode, type) VALUES (20401, 20401, '6920401000001', 1), "
                      "(20402, 20402, '6920401000002', 1), (20403, 20402, '6920401000009', 2), "
                      "(20404, 20403, '6920401000003', 1), (20405, 20405, '6920401000005', 1) "
                      "ON DUPLICATE KEY UPDATE SpecID=VALUES(SpecID), Barcode=VALUES(Barcode), type=VALUES(type)");
    ExecuteWithValues(s_,
                      "UPDATE g_goods_goodsspec SET SpecCode=ELT(SpecID-20400, '', 'W', 'B', 'R', ''), "
                      "SpecName=ELT(SpecID-20400, '', '白色', '黑色', '红色', ''), "
                      "SpecBarcode=ELT(SpecID-20400, 'QV20401', 'QV20402-A', 'QV20402-B', 'QV20402-C', 'QV20403'), "
                      "Barcode=ELT(SpecID-20400, '6920401000001', '6920401000002', '6920401000003', '6920401000004', "
                      "'6920401000005'), SpecPriceDetail=ELT(SpecID-20400, 129, 39, 39, 39, 59), "
                      "bBlockUp=IF(SpecID=20404, 1, 0), SpecPicName=IF(SpecID=20401, 'gd20401.jpg', ''), "
                      "SpecPicUrl=IF(SpecID=20402, 'http://127.0.0.1:1/goods/gd20402.jpg', '') "
                      "WHERE SpecID BETWEEN 20401 AND 20405");
    ExecuteWithValues(s_, "UPDATE g_goods_goodslist SET bMultiSpec=IF(GoodsID=20402, 1, 0) WHERE GoodsID BETWEEN 20401 AND 20403");
    SpecListOnServer::TearDown();
  }
  // Runs the editor with the opener's map; `act` runs once it is open.
  int Edit(json::value& map, std::function<void(htmlayout::CCoolWindow*)> act) {
    const int r = Run("GoodsSpecNewWindow", &map, std::move(act));
    win::PumpUntilIdle();
    return r;
  }
  static json::value Map(int goods, int spec, int multi, int view = 0) {
    json::value m = json::value::make_map();
    m.set_item("GoodsID", json::value(goods));
    m.set_item("SpecID", json::value(spec));
    m.set_item("bMultiSpec", json::value(multi));
    if (view) m.set_item("view", json::value(view));
    return m;
  }
  static void Click(htmlayout::CCoolWindow* w, const wchar_t* sel) {
    EXPECT_TRUE(in::Click(Find(w, sel)));
    qvview::Pump();
  }
  std::vector<std::string> Logs() {
    return Column("SELECT CONCAT(GoodsID, '|', Summary) FROM g_goods_editlog WHERE RecID>" + lastLog_ + " ORDER BY RecID");
  }
  std::vector<std::string> Barcodes(int spec) {
    return Column("SELECT CONCAT(Barcode, '|', type) FROM g_goods_barcode WHERE SpecID=" + std::to_string(spec) +
                  " ORDER BY Barcode");
  }
  std::string Row(int spec) { return Column(std::string(kSpecRow) + std::to_string(spec)).at(0); }
  std::string MultiSpec(int goods) {
    return Column("SELECT bMultiSpec FROM g_goods_goodslist WHERE GoodsID=" + std::to_string(goods)).at(0);
  }

  std::string lastSpec_, lastBarcode_, lastLog_;
};

// An edit of three inputs: the SKU row, the default barcode row swapped, one log row
// in page order with the exact marks, and the goods' flag handed back in the map.
TEST_F(SkuEditor, AnEditIsSavedWithItsSummaryAndBarcode) {
  json::value map = Map(20402, 20403, 1);
  const int r = Edit(map, [](htmlayout::CCoolWindow* w) {
    EXPECT_EQ(GetCtrlText(w, "[field=SpecName]"), L"黑色");
    EXPECT_EQ(GetCtrlText(w, "[field=BarCode]"), L"6920401000003");
    EXPECT_EQ(Find(w, L"body").get_attribute(L"block", L""), L"true");
    Type(w, L"[field=SpecName]", L"灰色");
    Type(w, L"[field=SpecPriceDetail]", L"42.5");
    Type(w, L"[field=BarCode]", L" 6920401000013 ");
    Click(w, L"#btn_save");
  });
  EXPECT_EQ(r, 1);
  EXPECT_EQ(Row(20403), "B|灰色|QV20402-B|6920401000013|42.50|0");
  EXPECT_EQ(Barcodes(20403), std::vector<std::string>{"6920401000013|1"});
  EXPECT_EQ(Logs(), std::vector<std::string>{"20402|更新规格 规格名称：“黑色”修改为“灰色” 默认条码：“6920401000003”修改为“ "
                                             "6920401000013 ” 零售价：“39.0000”修改为“42.5”"});
  EXPECT_EQ(ValueToInt(map.get_item("bMultiSpec"), -1), 1);

  // Opened again and saved untouched: closes with 2, writes nothing.
  json::value again = Map(20402, 20403, 1);
  EXPECT_EQ(Edit(again, [](htmlayout::CCoolWindow* w) { Click(w, L"#btn_save"); }), 2);
  EXPECT_EQ(Logs().size(), 1u);
}

// A new SKU starts from the goods' prices, weight, size and packing points and takes
// its picture name; saved, it gets its barcode row and a "新建规格" log row.
TEST_F(SkuEditor, ANewSkuStartsFromTheGoodsAndIsCreated) {
  ExecuteWithValues(s_, "UPDATE g_goods_goodslist SET GoodsLength=12, PackGrades=3 WHERE GoodsID=20401");
  json::value map = Map(20401, 0, 0);
  std::wstring price, weight, length, grades, block;
  const int r = Edit(map, [&](htmlayout::CCoolWindow* w) {
    price = GetCtrlText(w, "[field=SpecPriceDetail]");
    weight = GetCtrlText(w, "[field=SpecWeight]");
    length = GetCtrlText(w, "[field=SpecLength]");
    grades = GetCtrlText(w, "[field=PackGrades]");
    block = Find(w, L"body").get_attribute(L"block", L"");
    Type(w, L"[field=SpecCode]", L"L");
    Type(w, L"[field=SpecName]", L"蓝色");
    Type(w, L"[field=SpecBarCode]", L"QV20401-L");
    Type(w, L"[field=BarCode]", L"6920401000021");
    Click(w, L"#btn_save");
  });
  ExecuteWithValues(s_, "UPDATE g_goods_goodslist SET GoodsLength=0, PackGrades=0 WHERE GoodsID=20401");
  EXPECT_EQ(r, 1);
  EXPECT_EQ(price, L"129");
  EXPECT_EQ(weight, L"0.3");
  EXPECT_EQ(length, L"12");
  EXPECT_EQ(grades, L"3");
  EXPECT_EQ(block, L"");  // a new SKU cannot be created blocked
  const std::vector<std::string> made =
      Column("SELECT CONCAT(GoodsID, '|', SpecCode, '|', SpecName, '|', SpecBarcode, '|', Barcode, '|', "
             "CAST(SpecPriceDetail AS DECIMAL(10,2)), '|', CAST(SpecLength AS DECIMAL(10,0)), '|', PackGrades, '|', "
             "SpecPicName, '|', SpecID) FROM g_goods_goodsspec WHERE SpecID>" + lastSpec_);
  ASSERT_EQ(made.size(), 1u);
  EXPECT_EQ(made[0].substr(0, made[0].rfind('|')), "20401|L|蓝色|QV20401-L|6920401000021|129.00|12|3|gd20401.jpg");
  EXPECT_EQ(Barcodes(std::stoi(made[0].substr(made[0].rfind('|') + 1))), std::vector<std::string>{"6920401000021|1"});
  EXPECT_EQ(Logs(), std::vector<std::string>{"20401|新建规格：蓝色"});
}

// Each refusal or No of the checks keeps the window open and writes nothing.
TEST_F(SkuEditor, ChecksRefuseOrAskAndWriteNothing) {
  ExecuteWithValues(s_, "INSERT INTO g_goods_barcode (RecID, SpecID, Barcode, type) VALUES (20499, 20403, '6920401000033', 2)");
  struct Case {
    const char* name;
    const wchar_t* field;
    const wchar_t* text;
    std::vector<std::pair<std::wstring, int>> boxes;  // text, answer
  } cases[] = {
      {"merchant code of another SKU", L"[field=SpecBarCode]", L"QV20402-A", {{L"系统中已存在该商家编码，请重新输入!", win::IDOK}}},
      {"SKU code of the same goods, No", L"[field=SpecCode]", L"W", {{L"该货品已存在同名的规格码，是否继续?", win::IDNO}}},
      {"blank barcode, No", L"[field=BarCode]", L"  ", {{L"条码为空, 是否继续?", win::IDNO}}},
      {"barcode of another SKU, No", L"[field=BarCode]", L"6920401000009",
       {{L"系统中其他货品已存在相同的条码, 是否继续?", win::IDNO}}},
      {"barcode this SKU already holds", L"[field=BarCode]", L"6920401000033", {{L"货品已存在相同的条码", win::IDOK}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const auto& [text, answer] : c.boxes) boxes_.ExpectMessageBox(answer).Text(text);
    json::value map = Map(20402, 20403, 1);
    const int r = Edit(map, [&](htmlayout::CCoolWindow* w) {
      Type(w, c.field, c.text);
      Click(w, L"#btn_save");
    });
    EXPECT_EQ(r, 0);  // left open, closed by the test
    EXPECT_EQ(boxes_.PendingSteps(), 0u);
    EXPECT_EQ(Row(20403), "B|黑色|QV20402-B|6920401000003|39.00|0");
    EXPECT_TRUE(Logs().empty());
  }
  // Blocking a SKU of a goods with stock asks about the stock; No stops the save.
  ExecuteWithValues(s_, "INSERT INTO g_stock_spec (RecID, WarehouseID, SpecID, Stock) VALUES (20499, 1, 20402, 4)");
  boxes_.ExpectMessageBox(win::IDYES).Text(L"货品目前是多规格的，停用此规格后，货品将变成单规格，你确定停用规格?");
  boxes_.ExpectMessageBox(win::IDNO).Text(L"此货品有库存，是否停用?");
  json::value map = Map(20402, 20403, 1);
  EXPECT_EQ(Edit(map, [](htmlayout::CCoolWindow* w) {
              Click(w, L"#chk_blockup");
              Click(w, L"#btn_save");
            }),
            0);
  EXPECT_EQ(Row(20403), "B|黑色|QV20402-B|6920401000003|39.00|0");
  EXPECT_EQ(MultiSpec(20402), "1");
  EXPECT_TRUE(Logs().empty());
}

// The 停用 box against the goods' active SKUs: the last one cannot be blocked, the
// second-last asks, and re-activating a SKU of a single-SKU goods makes it multi-SKU.
TEST_F(SkuEditor, BlockingFollowsTheActiveSkusOfTheGoods) {
  boxes_.ExpectMessageBox(win::IDOK).Text(L"货品目前是单规格的，不能停用");
  json::value single = Map(20401, 20401, 0);
  bool checked = true;
  Edit(single, [&](htmlayout::CCoolWindow* w) {
    Click(w, L"#chk_blockup");
    checked = GetCtrlBool(w, "#chk_blockup", true);
  });
  EXPECT_FALSE(checked);

  // 20402 has two active SKUs: blocking one asks, Yes and save make the goods single-SKU.
  boxes_.ExpectMessageBox(win::IDYES).Text(L"货品目前是多规格的，停用此规格后，货品将变成单规格，你确定停用规格?");
  json::value block = Map(20402, 20403, 1);
  EXPECT_EQ(Edit(block, [](htmlayout::CCoolWindow* w) {
              Click(w, L"#chk_blockup");
              Click(w, L"#btn_save");
            }),
            1);
  EXPECT_EQ(Row(20403), "B|黑色|QV20402-B|6920401000003|39.00|1");
  EXPECT_EQ(MultiSpec(20402), "0");
  EXPECT_EQ(ValueToInt(block.get_item("bMultiSpec"), -1), 0);
  EXPECT_EQ(Logs(), std::vector<std::string>{"20402|更新规格 停用:“否”修改为 “是”"});

  // Now one active SKU is left: re-activating the blocked 红色 asks; No ticks it again.
  boxes_.ExpectMessageBox(win::IDNO).Text(L"货品目前是单规格的，增加此规格后，货品将变成多规格，你确定增加规格?");
  json::value no = Map(20402, 20404, 0);
  Edit(no, [&](htmlayout::CCoolWindow* w) {
    Click(w, L"#chk_blockup");
    checked = GetCtrlBool(w, "#chk_blockup", false);
  });
  EXPECT_TRUE(checked);
  boxes_.ExpectMessageBox(win::IDYES).Text(L"货品目前是单规格的，增加此规格后，货品将变成多规格，你确定增加规格?");
  json::value yes = Map(20402, 20404, 0);
  EXPECT_EQ(Edit(yes, [](htmlayout::CCoolWindow* w) {
              Click(w, L"#chk_blockup");
              Click(w, L"#btn_save");
            }),
            1);
  EXPECT_EQ(MultiSpec(20402), "1");
  EXPECT_EQ(ValueToInt(yes.get_item("bMultiSpec"), -1), 1);
}

// A failure after the transaction opened rolls everything back and tells the user:
// the SKU row, its barcode rows and the log stay as they were, the input is kept.
TEST_F(SkuEditor, AFailingSaveIsRolledBackAndShown) {
  ExecuteWithValues(s_,
                    "CREATE TRIGGER qv_test_barcode_insert_fails BEFORE INSERT ON g_goods_barcode FOR EACH ROW "
                    "BEGIN IF NEW.Barcode='6920401000099' THEN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT='条码库已锁定'; "
                    "END IF; END");
  boxes_.ExpectMessageBox(win::IDOK);
  json::value map = Map(20402, 20403, 1);
  std::wstring kept;
  EXPECT_EQ(Edit(map, [&](htmlayout::CCoolWindow* w) {
              Type(w, L"[field=SpecName]", L"灰色");
              Type(w, L"[field=BarCode]", L"6920401000099");
              Click(w, L"#btn_save");
              kept = GetCtrlText(w, "[field=SpecName]");
            }),
            0);
  ASSERT_EQ(boxes_.Boxes().size(), 1u);
  EXPECT_NE(boxes_.Boxes()[0].text.find(L"条码库已锁定"), std::wstring::npos);
  EXPECT_EQ(kept, L"灰色");
  EXPECT_EQ(Row(20403), "B|黑色|QV20402-B|6920401000003|39.00|0");
  EXPECT_EQ(Barcodes(20403), std::vector<std::string>{"6920401000003|1"});
  EXPECT_TRUE(Logs().empty());
}

// The commit runs on the server and its answer never comes back: the save reads its
// log line back, says so and ends as saved; nothing is written twice.
TEST_F(SkuEditor, ASaveWhoseCommitReplyIsLostIsReadBackAndLoggedOnce) {
  boxes_.ExpectMessageBox(win::IDOK).Text(L"网络中断，已重新连接并核对：保存成功");
  json::value map = Map(20402, 20403, 1);
  int r = 0;
  {
    LostCommitSession lost(&s_);
    r = Edit(map, [&](htmlayout::CCoolWindow* w) {
      Type(w, L"[field=SpecName]", L"灰色");
      lost.Arm();
      Click(w, L"#btn_save");
      EXPECT_TRUE(lost.Dropped());
    });
  }
  EXPECT_EQ(r, 1);
  EXPECT_EQ(Row(20403), "B|灰色|QV20402-B|6920401000003|39.00|0");
  EXPECT_EQ(Logs().size(), 1u);
}

// Shown read-only: the form is disabled and no button is shown; a SKU synchronised to
// an outer system keeps its merchant code.
TEST_F(SkuEditor, ViewModeAndSynchronisedSkusCannotChange) {
  ExecuteWithValues(s_, "INSERT INTO g_stock_spec (RecID, WarehouseID, SpecID, Stock, bSyncOuter) VALUES (20499, 1, 20403, 0, 1)");
  json::value view = Map(20402, 20403, 1, 1);
  bool disabled = false;
  std::wstring save, cancel;
  Edit(view, [&](htmlayout::CCoolWindow* w) {
    disabled = Find(w, L"#spec_detail").get_state(htmlayout::STATE_DISABLED);
    save = Find(w, L"#btn_save").get_style_attribute(L"display");
    cancel = Find(w, L".btn_cancel").get_style_attribute(L"display");
  });
  EXPECT_TRUE(disabled);
  EXPECT_EQ(save, L"none");
  EXPECT_EQ(cancel, L"none");

  json::value edit = Map(20402, 20403, 1);
  bool readOnly = false, otherEditable = false;
  Edit(edit, [&](htmlayout::CCoolWindow* w) {
    readOnly = Find(w, L"#specbarcode").get_state(htmlayout::STATE_READONLY);
    otherEditable = !Find(w, L"[field=SpecName]").get_state(htmlayout::STATE_READONLY);
  });
  EXPECT_TRUE(readOnly);
  EXPECT_TRUE(otherEditable);
}

// A 1 x 1 PNG.
const std::string kSpecPng(
    "\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\0\x01\0\0\0\x01\x08\x06\0\0\0\x1f\x15\xc4\x89\0\0\0\n"
    "IDATx\x9c" "c\0\x01\0\0\x05\0\x01\r\n-\xb4\0\0\0\0IEND\xae" "B`\x82",
    67);

// Only a picture chosen: a save with the summary "修改规格图片"; the stored name is the
// chosen file's below the folder, not the thumbnail the editor shows.
TEST_F(SkuEditor, AChosenPictureAloneIsSavedByTheFilesName) {
  TempDir dir;
  const std::filesystem::path folder = dir.path() / "images";
  std::filesystem::create_directories(folder / "sku");
  std::ofstream(folder / "sku" / "b.png", std::ios::binary) << kSpecPng;
  LocalConfigSession() << "insert into config(key, value) values('setting_goodspic_directory', '" + folder.string() + "')";
  ResetPictureSupportForTest();
  InitGoodsPictureFolder();
  const std::string file = (folder / "sku" / "b.png").string();
  StandIns().Register("GoodsPicSelectWindow", 1, [file](const StandInRun&, void* param) {
    auto* map = static_cast<json::value*>(param);
    map->set_item("nType", json::value(2));
    map->set_item("picSrc", json::value(qv::Utf8ToWide(file)));
  });
  json::value map = Map(20403, 20405, 0);
  std::wstring shown;
  EXPECT_EQ(Edit(map, [&](htmlayout::CCoolWindow* w) {
              EXPECT_TRUE(in::Click(Find(w, L"#goods_spec_picture")));
              qvview::Pump();
              shown = Find(w, L"#goods_spec_picture").get_attribute(L"src", L"");
              Click(w, L"#btn_save");
            }),
            1);
  ResetPictureSupportForTest();
  EXPECT_FALSE(shown.empty());
  EXPECT_EQ(Column("SELECT CONCAT(SpecPicName, '|', SpecPicUrl) FROM g_goods_goodsspec WHERE SpecID=20405"),
            std::vector<std::string>{"sku/b.png|"});
  EXPECT_EQ(Logs(), std::vector<std::string>{"20403|更新规格 修改规格图片"});
}

}  // namespace
}  // namespace qvtest

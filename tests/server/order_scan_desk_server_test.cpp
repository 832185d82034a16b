// The order download log and the scan-to-export desk on the private MariaDB with the
// demo data: the log's searches bind what was typed (an order number exactly, names
// anywhere with their wildcards literal), its filter binds parsed times and refuses a
// half-given span; the desk adds each scanned order once, newest on top, survives one
// lost connection and says "网络异常" after a second, keeping what it had.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/common/list_io.h"
#include "goods/picker_fixture.h"
#include "orders/trade_export_bypost/trade_export_post_window.h"
#include "services/list_export/list_export.h"
#include "services/list_import/sheet_reader.h"
#include "support/dti_messages.h"
#include "platform/base/textfuncs.h"
#include "support/test_paths.h"

namespace in = htmlayout::input;
using htmlayout::dom::element;

namespace qvtest {
namespace {

using IdList = std::vector<int>;

class AreaOnServer : public PickerOnServer {
 protected:
  // The demo's rows of this area only (other files' rows may share the tables).
  static IdList OwnRows(const element& list, int from, int to) {
    IdList out;
    for (int id : Ids(list))
      if (id >= from && id <= to) out.push_back(id);
    return out;
  }
};

class DownLogOnServer : public AreaOnServer {
 protected:
  std::vector<std::string> Statements() const {
    std::vector<std::string> out;
    for (const auto& c : peer_->Connections())
      for (const DtiRequest& r : c.decoded) out.push_back(r.sql);
    return out;
  }
  // The demo log rows in the order the server gives them for a condition.
  IdList Expected(const std::string& where) {
    IdList out;
    for (const std::string& v : Column("SELECT LogID FROM g_api_tradedown_log WHERE LogID BETWEEN 15701 AND 15730" +
                                       where + " ORDER BY TradedownWay DESC, TradedownTime DESC"))
      out.push_back(std::stoi(v));
    return out;
  }
  static IdList Shown(htmlayout::CCoolWindow* w) { return OwnRows(Find(w, L"#tradelog_list"), 15701, 15730); }
  static void Search(htmlayout::CCoolWindow* w, int type, const std::wstring& text) {
    EXPECT_TRUE(in::ChooseOption(Find(w, L"#sel_search_type"), json::value(type)));
    Type(w, L"#edt_keyword", text);
    in::Click(Find(w, L"#btn_search"));
    qvview::Pump();
  }
  static void Filter(htmlayout::CCoolWindow* w, int shop, int way, const wchar_t* bd, const wchar_t* bt,
                     const wchar_t* ed, const wchar_t* et) {
    SetCtrlInt(w, "#shopname_list", shop);
    EXPECT_TRUE(in::ChooseOption(Find(w, L"#sel_src"), json::value(way)));
    SetCtrlText(w, "#date_reg_begin", bd);
    SetCtrlText(w, "#time_reg_begin", bt);
    SetCtrlText(w, "#date_reg_end", ed);
    SetCtrlText(w, "#time_reg_end", et);
    in::Click(Find(w, L"#btn_filter"));
    qvview::Pump();
  }
};

TEST_F(DownLogOnServer, SearchesMatchWhatWasTypedInTheFixedOrder) {
  const IdList all = Expected("");
  ASSERT_EQ(all.size(), 30u);
  struct Case {
    int type;
    const wchar_t* typed;
    std::string where;  // over the demo rows; "none" for no row
  } cases[] = {
      {1, L"TB157701", " AND TradeNO='TB157701'"},
      {1, L"TB15770", "none"},                         // the whole number only
      {1, L"TB'157701", "none"},                       // a quote is a character
      {2, L"15703", " AND LogID=15703"},               // any part of the name
      {2, L"买家_1571", " AND NickName LIKE '买家\\_1571%'"},
      {2, L"买家%", "none"},                           // "%" literally
      {3, L"hangmi", " AND OperatorID=2"},             // operator, contains
      {3, L"adm'", "none"},
  };
  const std::size_t before = Statements().size();
  InModalLoop([&](htmlayout::CCoolWindow* w) {
    EXPECT_EQ(Shown(w), all) << "opens on the whole log, by way descending, newest first";
    EXPECT_EQ(Find(w, L"#tradelog_list tr[rec_id=\"15703\"]").text().find(L"指定用户昵称") != std::wstring::npos, true);
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << c.type << " " << qv::WideToUtf8(c.typed));
      Search(w, c.type, c.typed);
      EXPECT_EQ(Shown(w), c.where == "none" ? IdList{} : Expected(c.where));
    }
    boxes_.ExpectMessageBox(win::IDOK).Caption(L"雀洛管理系统").Text(L"请输入查询内容");
    Search(w, 1, L"");
    CloseThroughFrame(w);
  });
  RunWindowModalByName("TradeDownLogWindow", nullptr, nullptr, nullptr);
  const std::vector<std::string> sent = Statements();
  for (std::size_t i = before; i < sent.size(); ++i)
    for (const char* typed : {"TB'", "adm'", "hangmi", "15703"})
      if (sent[i].rfind("SELECT LogID", 0) != 0) {
        EXPECT_EQ(sent[i].find(typed), std::string::npos) << sent[i];
      }
}

TEST_F(DownLogOnServer, FilterBindsTheSpanShopAndWay) {
  const std::wstring today = GetTodayText();
  struct Case {
    const char* what;
    int shop, way;
    const wchar_t *bd, *bt, *ed, *et;
    std::string where;
  } cases[] = {
      {"way 2 over all shops and no span", -1, 2, L"", L"", L"", L"", " AND TradedownWay='2'"},
      {"shop 2, way 1", 2, 1, L"", L"", L"", L"", " AND ShopID=2 AND TradedownWay='1'"},
      {"whole days when the times are empty", -1, 0, L"2000-01-01", L"", L"2099-12-31", L"", ""},
      {"a time bound", 3, 3, L"2000-01-01", L"", today.c_str(), L"00:00:00",
       " AND ShopID=3 AND TradedownWay='3' AND TradedownTime<=CURDATE()"},
      {"a span in the past", -1, 0, L"2000-01-01", L"", L"2000-01-02", L"", "none"},
  };
  const std::size_t before = Statements().size();
  InModalLoop([&](htmlayout::CCoolWindow* w) {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.what);
      Filter(w, c.shop, c.way, c.bd, c.bt, c.ed, c.et);
      EXPECT_EQ(Shown(w), c.where == "none" ? IdList{} : Expected(c.where));
    }
    const IdList kept = Shown(w);
    boxes_.ExpectMessageBox(win::IDOK).Text(L"日志时间填写不完整!");
    Filter(w, -1, 0, L"2026-01-01", L"", L"", L"");
    boxes_.ExpectMessageBox(win::IDOK).Text(L"日志时间格式不正确!");
    Filter(w, -1, 0, L"2026-01-01' OR '1", L"", L"2026-01-02", L"");
    EXPECT_EQ(Shown(w), kept) << "a refused filter keeps the list";

    // Reset empties the span and sets shop and way to all: the whole log.
    Filter(w, 1, 1, L"", L"", L"", L"");
    in::Click(Find(w, L"#btn_reset"));
    qvview::Pump();
    EXPECT_EQ(GetCtrlText(w, "#date_reg_begin", L""), L"");
    EXPECT_EQ(GetCtrlText(w, "#time_reg_end", L""), L"");
    EXPECT_EQ(GetCtrlInt(w, "#shopname_list", 0), -1);
    EXPECT_EQ(Shown(w), Expected(""));
    in::Click(Find(w, L"#btn_filter"));
    qvview::Pump();
    EXPECT_EQ(Shown(w), Expected("")) << "a filter right after reset gives the whole log";
    CloseThroughFrame(w);
  });
  RunWindowModalByName("TradeDownLogWindow", nullptr, nullptr, nullptr);
  const std::vector<std::string> sent = Statements();
  for (std::size_t i = before; i < sent.size(); ++i) {
    if (sent[i].rfind("SELECT LogID", 0) == 0) continue;
    EXPECT_EQ(sent[i].find("2000-01-01"), std::string::npos) << "dates are bound: " << sent[i];
    EXPECT_EQ(sent[i].find("OR '1"), std::string::npos) << sent[i];
  }
}

// The program's own server session on a peer that drops the connection instead of
// answering the next `drops` scans.
class DroppingScanSession {
 public:
  explicit DroppingScanSession(soci::session* restore) : restore_(restore) {
    DevLoginSettings settings;
    settings.target = TestDb();
    settings.account = "demo";
    DtiPeer::Options o = DevServerOptions(settings);
    auto drops = drops_;
    o.on_login = [settings, drops](const DtiLoginRequest& login) {
      DtiPeer::Options::LoginOutcome out = DevLogin(settings, login);
      if (auto serve = out.serve_into) {
        out.serve_into = [serve, drops](const DtiBytes& body, DtiBytes& reply) {
          if (DecodeDtiRequest(body).sql.find("V_TradeList3") != std::string::npos && drops->load() > 0) {
            drops->fetch_sub(1);
            throw DtiDropConnection();
          }
          serve(body, reply);
        };
        out.serve_enciphered = nullptr;
      }
      return out;
    };
    peer_ = std::make_unique<DtiPeer>(o);
    ConnectServerDb("dti://" + peer_->Parameters("account=demo pass='demo-admin'", "admin"));
  }
  ~DroppingScanSession() {
    CloseDbConnection();
    SetThreadDbSession(restore_);
  }
  void Drop(int n) { drops_->store(n); }
  int Left() const { return drops_->load(); }

 private:
  soci::session* restore_;
  std::shared_ptr<std::atomic<int>> drops_ = std::make_shared<std::atomic<int>>(0);
  std::unique_ptr<DtiPeer> peer_;
};

class ScanDeskOnServer : public AreaOnServer {
 protected:
  void SetUp() override {
    AreaOnServer::SetUp();
    ListExport::InstallListExport();
  }
  void TearDown() override {
    SetExportFixedRowsFunction(nullptr);
    AreaOnServer::TearDown();
  }
  static IdList Shown(htmlayout::CCoolWindow* w) { return OwnRows(Find(w, L"#tab_sorter_trade"), 15741, 15750); }
  static void Scan(htmlayout::CCoolWindow* w, const std::wstring& text) {
    // As a scanner does: the number, then Enter, which presses the hidden button.
    const element edit = Find(w, L"#edit_post");
    SetCtrlText(w, "#edit_post", text);
    edit.set_focus();
    in::Key(*edit.document(), htmlayout::VK_RETURN, 0, L'\r');
    qvview::Pump();
  }
  static std::wstring Cell(htmlayout::CCoolWindow* w, int id, const wchar_t* field) {
    const element row = Row(Find(w, L"#tab_sorter_trade"), id);
    const element cell = row ? row.find_first(std::wstring(L"td[field=\"") + field + L"\"]") : element();
    return cell ? cell.text() : L"<none>";
  }
};

TEST_F(ScanDeskOnServer, EachOrderOnceNewestOnTopAndTheListEmptiesAndExports) {
  TempDir dir;
  const std::filesystem::path file = dir.path() / "scan.xlsx";
  InModalLoop([&](htmlayout::CCoolWindow* w) {
    EXPECT_EQ(Find(w, L"#tab_sorter_trade").children_count(), 1u) << "only the header";
    Scan(w, L"  YT157410000\r\n");  // a scanner's blanks and line break
    IdList shown = Shown(w);
    std::sort(shown.begin(), shown.end());
    EXPECT_EQ(shown, (IdList{15741, 15742})) << "a shared waybill number adds both orders";
    EXPECT_EQ(GetCtrlText(w, "#edit_post", L""), L"") << "ready for the next scan";
    Scan(w, L"YT157410000");
    EXPECT_EQ(Shown(w).size(), 2u) << "the same number again adds nothing";
    Scan(w, L"QVT2026015743");  // an order number
    ASSERT_EQ(Shown(w).size(), 3u);
    EXPECT_EQ(Shown(w).front(), 15743) << "the latest scan on top";
    EXPECT_EQ(Cell(w, 15743, L"PostID"), L"YT1515743");
    EXPECT_EQ(Cell(w, 15743, L"SndTo"), L"冯雪");
    EXPECT_EQ(Cell(w, 15743, L"WarehouseName"), L"杭州主仓");
    EXPECT_EQ(Cell(w, 15743, L"SellSkuCount"), L"3");
    Scan(w, L"NO-SUCH-NUMBER");
    EXPECT_EQ(Shown(w).size(), 3u);
    boxes_.ExpectMessageBox(win::IDOK).Caption(L"雀洛管理系统").Text(L"物流单号为空！");
    Scan(w, L" \t\r\n");

    // The export writes what the list shows, header first.
    InActiveDialog("ExportFieldWindow", [](htmlayout::CCoolWindow* d) { in::Click(Find(d, L"#btn_ok")); });
    boxes_.ExpectFileDialog(win::FileDialogKind::Save, qv::Utf8ToWide(file.string()));
    boxes_.ExpectMessageBox(win::IDNO).Text(L"导出成功,是否立即打开相应文件?");
    in::Click(Find(w, L"#btn_export"));
    qvview::Pump();

    // Removing needs a checked row and a yes.
    boxes_.ExpectMessageBox(win::IDOK).Text(L"请选择要删除的订单");
    in::Click(Find(w, L"#btn_del_cell"));
    qvview::Pump();
    Tick(Find(w, L"#tab_sorter_trade"), {15743});
    boxes_.ExpectMessageBox(win::IDNO).Text(L"确定从列表中删除?");
    in::Click(Find(w, L"#btn_del_cell"));
    qvview::Pump();
    EXPECT_EQ(Shown(w).size(), 3u);
    boxes_.ExpectMessageBox(win::IDYES).Text(L"确定从列表中删除?");
    in::Click(Find(w, L"#btn_del_cell"));
    qvview::Pump();
    IdList left = Shown(w);
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (IdList{15741, 15742}));

    boxes_.ExpectMessageBox(win::IDYES).Text(L"是否清空列表?");
    in::Click(Find(w, L"#btn_clear"));
    qvview::Pump();
    EXPECT_EQ(Find(w, L"#tab_sorter_trade").children_count(), 1u) << "the header stays";
    Scan(w, L"QVT2026015743");
    EXPECT_EQ(Shown(w), IdList{15743}) << "a new list";
    CloseThroughFrame(w);
  });
  RunWindowModalByName("TradeExportPostWindow", nullptr, nullptr, nullptr);

  ListImport::Sheet s;
  ASSERT_EQ(ListImport::LoadSheet(qv::Utf8ToWide(file.string()), 0, &s), ListImport::LoadError::None);
  ASSERT_EQ(s.RowCount(), 4);
  EXPECT_EQ(BasicTools::GetExcelCellText(s, 0, 0), L"物流单号");
  EXPECT_EQ(BasicTools::GetExcelCellText(s, 1, 1), L"QVT2026015743");
}

TEST_F(ScanDeskOnServer, ALostConnectionIsRetriedOnceThenTheRowsStay) {
  DroppingScanSession session(&s_);
  InModalLoop([&](htmlayout::CCoolWindow* w) {
    session.Drop(1);
    Scan(w, L"QVT2026015743");
    EXPECT_EQ(Shown(w), IdList{15743}) << "one reconnect and the read once more";
    EXPECT_EQ(session.Left(), 0);

    session.Drop(5);
    boxes_.ExpectMessageBox(win::IDOK).Text(L"网络异常").Icon(win::MB_ICONWARNING);
    Scan(w, L"YT157410000");
    EXPECT_EQ(session.Left(), 3) << "the scan ran twice, not again and again";
    EXPECT_EQ(Shown(w), IdList{15743}) << "rows added before stay";
    session.Drop(0);
    CloseThroughFrame(w);
  });
  RunWindowModalByName("TradeExportPostWindow", nullptr, nullptr, nullptr);
}

}  // namespace
}  // namespace qvtest

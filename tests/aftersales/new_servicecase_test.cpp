// The new-case window on the private MariaDB: saving a case whole (its QQ, pictures,
// log and the responsible user's message) or not at all, the checks of its inputs,
// the ways it is opened, the type picker and the picture items of its page.
#include <gtest/gtest.h>

#include "aftersales/service_case_fixture.h"
#include "server/lost_commit_session.h"
#include "services/basic_tools/pickers.h"

namespace in = htmlayout::input;
using htmlayout::dom::element;

namespace qvtest {
namespace {

// Each test drives the window inside a callback and checks the database once that run has
// returned. What the page showed must be copied into locals within the callback, because the
// window pointer is used nowhere else.
class NewServiceCase : public ServiceCaseOnServer {
 protected:
  // params may be null, which opens an empty form. The tests read the result as 2 when the window
  // was closed through its frame and 1 when a save ended it.
  int Open(json::value* params, std::function<void(htmlayout::CCoolWindow*)> act) {
    return Run("NewServiceCaseWindow", params, std::move(act));
  }
  // An id of 0 stands for no order or no customer. Callers keep the returned map in a local, since
  // Open takes a pointer to it.
  static json::value Params(int tradeId, int customerId, const std::wstring& info) {
    json::value m = json::value::make_map();
    m.set_item("tradeid", json::value(tradeId));
    m.set_item("customerid", json::value(customerId));
    m.set_item("caseinfo", json::value(info));
    return m;
  }
  // Picks the option by its value, not by its position or caption, then pumps so that the page has
  // reacted before the next step.
  static void Choose(htmlayout::CCoolWindow* w, const wchar_t* selector, int value) {
    EXPECT_TRUE(in::ChooseOption(Find(w, selector), json::value(value))) << qv::WideToUtf8(selector);
    qvview::Pump();
  }
  // The stored case as "Summary|CaseInfo|CaseMoney|hours to DeadLine|CustomerID|QQ|AssignedStaff|CurStatus|
  // FlagID|RegOperator".
  std::string Stored(const std::string& id) {
    // CONCAT yields NULL as soon as one argument is NULL, so the optional CaseInfo goes through
    // IFNULL. The limit is counted in minutes and rounded to hours: a deadline 47 h 59 min after
    // RegTime gives 2879 / 60 = 47.98, hence 48. The id is appended unquoted and must be a number.
    return One("SELECT CONCAT(Summary, '|', IFNULL(CaseInfo, ''), '|', CAST(CaseMoney AS CHAR), '|', "
               "ROUND(TIMESTAMPDIFF(MINUTE, RegTime, DeadLine) / 60), '|', CustomerID, '|', QQ, '|', AssignedStaff, "
               "'|', CurStatus, '|', FlagID, '|', RegOperator) FROM g_services_caselist WHERE CaseID=" + id);
  }
};

// Runs one table of inputs through a fresh window per row. Rows that save are compared with the
// stored case, its log line and the message count; rows that are refused must leave the newest
// case unchanged.
TEST_F(NewServiceCase, SavesWhatWasTypedOrRefusesItAndTellsTheResponsibleUserOnly) {
  struct Case {
    const char* name;
    std::wstring summary, content, hours, money;
    int staff;
    std::vector<std::pair<int, std::wstring>> boxes;  // answers and texts, in order
    std::string stored;  // empty: nothing saved
    bool message;
  };
  const std::wstring ok = L"保存成功!";
  // An empty limit and 0 both end up as 87600 hours, which is 3650 days. Amounts come back with
  // four decimals, so 12.5 reads 12.5000 and an empty amount 0.0000. The quote and backslash row
  // shows that the subject is stored exactly as typed.
  const Case cases[] = {
      {"subject without content, no limit", L"外箱破损", L"", L"", L"12.5", 0, {{win::IDOK, ok}},
       "外箱破损||12.5000|87600|0||0|0|3|1", false},
      {"limit 0 is none, the staff told", L"催件", L"三天未到", L"0", L"", 2, {{win::IDOK, ok}},
       "催件|三天未到|0.0000|87600|0||2|0|3|1", true},
      {"a limit of 48 hours, a quote kept", L"O'Brien \\ 投诉", L"内容", L"48", L"0", 1, {{win::IDOK, ok}},
       "O'Brien \\ 投诉|内容|0.0000|48|0||1|0|3|1", false},
      {"no subject, content, yes", L"", L"只有内容", L"", L"", 0,
       {{win::IDYES, L"该事物主题为空，确定是否继续？"}, {win::IDOK, ok}}, "|只有内容|0.0000|87600|0||0|0|3|1", false},
      {"no subject, no content", L"", L"", L"", L"", 0,
       {{win::IDYES, L"该事物主题为空，确定是否继续？"}, {win::IDOK, L"该事物内容为空！"}}, "", false},
      {"no subject, no", L"", L"内容", L"", L"", 0, {{win::IDNO, L"该事物主题为空，确定是否继续？"}}, "", false},
      {"an amount that is no number", L"金额", L"", L"", L"abc", 0, {{win::IDOK, L"事务金额格式不正确"}}, "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Both marks are taken anew for each row, because cases and messages saved by earlier rows are
    // still in the tables.
    const std::string before = LastCase(), messages = One("SELECT COUNT(*) FROM g_msg_list");
    // Boxes are queued before the window opens, in the order they will appear: the question about
    // the empty subject comes before the result or the next refusal.
    for (const auto& [answer, text] : c.boxes) boxes_.ExpectMessageBox(answer).Text(text);
    std::wstring button;
    Open(nullptr, [&](htmlayout::CCoolWindow* w) {
      Type(w, L"#edt_summary", c.summary);
      Type(w, L"#edt_caseinfo", c.content);
      Type(w, L"#edt_deadline", c.hours);
      Type(w, L"#edt_casemoney", c.money);
      Choose(w, L"#sel_assigned", c.staff);
      Click(w, L"#btn_save");
      // The caption tells the two outcomes apart on the page: it turns to 新建 after a save and
      // stays 保存 after a refusal.
      button = Text(w, "#btn_save");
    });
    const std::string id = LastCase();
    if (c.stored.empty()) {
      EXPECT_EQ(id, before);
      EXPECT_EQ(button, L"保存");
      continue;
    }
    // Fatal on purpose: without a new id, the queries below would read the case of an earlier row.
    ASSERT_NE(id, before);
    EXPECT_EQ(button, L"新建");
    EXPECT_EQ(Stored(id), c.stored);
    EXPECT_EQ(One("SELECT CONCAT(Operator, '|', LogDetail) FROM g_services_caselog WHERE CaseID=" + id), "1|新建事务");
    EXPECT_EQ(One("SELECT LEFT(CaseNO, 2) FROM g_services_caselist WHERE CaseID=" + id), "SW");
    const std::string sent = One("SELECT COUNT(*) FROM g_msg_list");
    if (c.message) {
      // Only the start of the title is compared, since the case number after it varies: 新事务：SW is
      // exactly six characters. The receiver list must hold the assigned staff member 2 and nobody
      // else.
      EXPECT_EQ(One("SELECT CONCAT(MsgType, '|', ReceiverList, '|', MsgBody, '|', LEFT(MsgTitle, 6), '|', bSent) FROM "
                    "g_msg_list ORDER BY MsgID DESC LIMIT 1"),
                "302|2|您有新的事务需要处理：" + qv::WideToUtf8(c.summary) + "|新事务：SW|1");
    } else {
      // Nobody assigned, or oneself: no message, least of all one to everyone.
      EXPECT_EQ(sent, messages);
    }
  }
  // No customer, no QQ looked up.
  EXPECT_EQ(SentCount("SELECT QQ FROM g_customer_customerlist"), 0u);
  // A limit that is no number, as a paste past the digit filter leaves it.
  boxes_.ExpectMessageBox(win::IDOK).Text(L"处理时限格式不正确");
  Open(nullptr, [&](htmlayout::CCoolWindow* w) {
    Type(w, L"#edt_summary", L"时限");
    // Sets the value directly, because typing would go through the digit filter and the x might
    // never reach the check on saving.
    Find(w, L"#edt_deadline").set_value(json::value(L"4x"));
    Click(w, L"#btn_save");
  });
}

// Follows one order from the chooser to the stored rows: the form takes the customer, shop and
// staff names from it, and the save writes the case with the customer's QQ together with three
// pictures.
TEST_F(NewServiceCase, AnOrderFillsTheFormAndItsCaseKeepsQqPicturesAndLogInOneGo) {
  const std::string before = LastCase();
  // Answers come in pairs, address then name, so the six strings serve three clicks on the add
  // button. The blanks around the first address are there for the trimming check, the quote in the
  // second name for the escaping.
  Prompts({L" https://pictures.example.com/a.jpg ", L"外箱", L"https://pictures.example.com/b.jpg", L"O'Neil 的截图",
           L"http://pictures.example.com/c.png", L"面单"});
  boxes_.ExpectMessageBox(win::IDOK).Text(L"保存成功!");
  std::wstring hint, info, shopState, tradeNo, nick;
  bool shopDisabled = false;
  Open(nullptr, [&](htmlayout::CCoolWindow* w) {
    StandIns().Register("TradeSelectWindow", 1, [](const StandInRun&, void* p) {
      auto* params = static_cast<std::map<std::string, void*>*>(p);
      auto* info = static_cast<json::value*>((*params)["tradeinfo"]);
      *info = json::value::make_map();
      info->set_item("TradeID", json::value(kFreeOrder));
      info->set_item("SpecID", json::value(0));
    });
    Click(w, L"#btn_sel_tradeno");
    tradeNo = Text(w, "#edt_tradeno");
    nick = Text(w, "#edt_nickname");
    info = Text(w, "#edt_trade_otherinfo");
    hint = Text(w, "#sp_tipinfo");
    // An order fixes the shop, so the selector is locked; the stored ShopID 3 below comes from the
    // order, as the test never chooses a shop.
    shopDisabled = Find(w, L"#sel_shop").get_state(htmlayout::STATE_DISABLED);
    for (int i = 0; i < 3; ++i) Click(w, L"#btn_add_pic");
    Type(w, L"#edt_summary", L"三张图");
    Click(w, L"#btn_save");
  });
  EXPECT_EQ(tradeNo, L"DD2026121629502");
  EXPECT_EQ(nick, L"xiaoyu_2950");
  EXPECT_EQ(info, L"支付账号:xiaoyu@alipay.example｜建单:admin｜审单:zhangmin｜发货:liqiang｜打物流单:liqiang｜"
                  L"拣货:liqiang｜打包:liqiang｜");
  EXPECT_EQ(hint, L"该订单下不存在事务，但是该客户已存在事务!");
  EXPECT_TRUE(shopDisabled);
  const std::string id = LastCase();
  ASSERT_NE(id, before);
  EXPECT_EQ(One("SELECT CONCAT(TradeID, '|', CustomerID, '|', ShopID, '|', QQ, '|', CustomerName, '|', Tel) FROM "
                "g_services_caselist WHERE CaseID=" + id),
            "29502|29500|3|10029500|林小雨|13900029500");
  // One statement for the three, in the order of the page; the addresses trimmed.
  EXPECT_EQ(Column("SELECT CONCAT(MapValue, '|', MapValue2) FROM g_cfg_maplist WHERE MapType=1 AND MapKey='" + id + "'"),
            (std::vector<std::string>{"https://pictures.example.com/a.jpg|外箱",
                                      "https://pictures.example.com/b.jpg|O'Neil 的截图",
                                      "http://pictures.example.com/c.png|面单"}));
  // Three rows with one INSERT sent. Separate statements would store the same rows, so the count
  // is what tells them apart.
  EXPECT_EQ(SentCount("INSERT INTO g_cfg_maplist"), 1u);
  EXPECT_EQ(previewed_.size(), 3u);
}

// Makes the log insert fail while a case, a picture and a message are all due, and expects none of
// them to remain.
TEST_F(NewServiceCase, AFailingLogLineLeavesNoCaseNorItsPictures) {
  // The condition on CaseID limits the refusal to cases newer than the mark the fixture holds, so
  // existing log lines are not affected.
  Refuse("g_services_caselog", "LogDetail = '新建事务' AND CaseID > " + lastCase_);
  const std::string before = LastCase();
  const std::string pictures = One("SELECT COUNT(*) FROM g_cfg_maplist");
  Prompts({L"https://pictures.example.com/a.jpg", L"外箱"});
  boxes_.ExpectMessageBox(win::IDOK).Text(L"网络错误，请重试");
  std::wstring button;
  bool editable = false;
  Open(nullptr, [&](htmlayout::CCoolWindow* w) {
    Click(w, L"#btn_add_pic");
    Type(w, L"#edt_summary", L"回滚");
    // Staff 2 is someone other than the operator, so a successful save would send a message.
    // Without this choice the check for zero messages would prove nothing.
    Choose(w, L"#sel_assigned", 2);
    StandIns().Register("TradeSelectWindow", 1, [](const StandInRun&, void* p) {
      auto* info = static_cast<json::value*>((*static_cast<std::map<std::string, void*>*>(p))["tradeinfo"]);
      *info = json::value::make_map();
      info->set_item("TradeID", json::value(kFreeOrder));
    });
    Click(w, L"#btn_sel_tradeno");
    Click(w, L"#btn_save");
    button = Text(w, "#btn_save");
    // After the failure the form must still accept input and the button must still read 保存, so
    // that the user can try again without retyping.
    editable = !Find(w, L"#fd_caseinfo").get_state(htmlayout::STATE_DISABLED);
  });
  EXPECT_EQ(LastCase(), before);
  EXPECT_EQ(One("SELECT COUNT(*) FROM g_cfg_maplist"), pictures);
  EXPECT_EQ(One("SELECT COUNT(*) FROM g_msg_list WHERE MsgID>" + lastMsg_), "0");
  EXPECT_EQ(button, L"保存");
  EXPECT_TRUE(editable);
}

// A reply lost after the commit: the case is found by its number and shown as saved,
// so a second click starts a new case instead of registering this one again.
TEST_F(NewServiceCase, AReplyLostAfterTheCommitIsReadBackByTheCaseNumber) {
  std::wstring button;
  {
    // The inner block ends this object before the stored rows are read back below.
    LostCommitSession lost(&s_);
    Prompts({L"https://pictures.example.com/lost.jpg", L"断线图"});
    boxes_.ExpectMessageBox(win::IDOK).Text(L"网络中断，已重新连接并核对：保存成功!");
    Open(nullptr, [&](htmlayout::CCoolWindow* w) {
      Click(w, L"#btn_add_pic");
      Type(w, L"#edt_summary", L"断线保存");
      Choose(w, L"#sel_assigned", 2);
      // Armed right before the save, so that adding the picture and choosing the staff run
      // undisturbed and the loss hits the save itself.
      lost.Arm();
      Click(w, L"#btn_save");
      button = Text(w, "#btn_save");
    });
    // Proves that the loss really took place; otherwise the test could pass on an ordinary save.
    EXPECT_TRUE(lost.Dropped());
  }
  EXPECT_EQ(button, L"新建");
  // Exactly one case: the read-back must not register it a second time. The single log line,
  // picture and message below guard against the same doubling.
  EXPECT_EQ(NewCases(), "1");
  const std::string id = LastCase();
  EXPECT_EQ(One("SELECT Summary FROM g_services_caselist WHERE CaseID=" + id), "断线保存");
  EXPECT_EQ(Column("SELECT LogDetail FROM g_services_caselog WHERE CaseID=" + id), std::vector<std::string>{"新建事务"});
  EXPECT_EQ(Column("SELECT MapValue2 FROM g_cfg_maplist WHERE MapType=1 AND MapKey='" + id + "'"),
            std::vector<std::string>{"断线图"});
  EXPECT_EQ(One("SELECT COUNT(*) FROM g_msg_list WHERE MsgID>" + lastMsg_), "1");
}

// Opens the window with different parameters and closes it without saving, which gives the result
// 2 for each row.
TEST_F(NewServiceCase, OpenedWithAnOrderOrACustomerItFillsTheFormAndHintsAtTheirCases) {
  struct Case {
    const char* name;
    int tradeId, customerId;
    std::wstring content, tradeNo, nick, hint;
    bool shopDisabled;
  };
  // The order's own case takes precedence in the hint; the customer's cases are mentioned only if
  // the order has none. A customer given without an order fills the nickname, but shows no hint
  // and leaves the shop free.
  const Case cases[] = {
      {"nothing but the content", 0, 0, L"订单内容", L"", L"", L"", false},
      {"a customer, no hint", 0, kCaseCustomer, L"", L"", L"dawei_2951", L"", false},
      {"an order with a case", kCaseOrder, 0, L"", L"DD2026121529500", L"xiaoyu_2950", L"该订单下已存在事务!", true},
      {"an order whose customer has one", kCustomerCaseOrder, 0, L"", L"DD2026121529501", L"dawei_2951",
       L"该订单下不存在事务，但是该客户已存在事务!", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    json::value params = Params(c.tradeId, c.customerId, c.content);
    std::wstring content, tradeNo, nick, hint;
    bool shopDisabled = false;
    EXPECT_EQ(Open(&params, [&](htmlayout::CCoolWindow* w) {
                content = Text(w, "#edt_caseinfo");
                tradeNo = Text(w, "#edt_tradeno");
                nick = Text(w, "#edt_nickname");
                hint = Text(w, "#sp_tipinfo");
                shopDisabled = Find(w, L"#sel_shop").get_state(htmlayout::STATE_DISABLED);
                CloseThroughFrame(w);
              }),
              2);
    EXPECT_EQ(content, c.content);
    EXPECT_EQ(tradeNo, c.tradeNo);
    EXPECT_EQ(nick, c.nick);
    EXPECT_EQ(hint, c.hint);
    EXPECT_EQ(shopDisabled, c.shopDisabled);
  }
}

TEST_F(NewServiceCase, ACustomerPickedAfterTheOrderKeepsTheOrderAndTheSavedCaseClosesTheDialog) {
  boxes_.ExpectMessageBox(win::IDOK).Text(L"保存成功!");
  json::value params = Params(kFreeOrder, 0, L"");
  std::wstring tradeNo, nick, hint;
  bool chooserSeen = false;
  EXPECT_EQ(Open(&params, [&](htmlayout::CCoolWindow* w) {
              // The real chooser, closed without a choice: the order's customer stays.
              InActiveDialog("CrmCustomerListWindow", [&](htmlayout::CCoolWindow* d) {
                // Without this flag, a chooser that never opened would look the same as one closed
                // without a choice, since the nickname is unchanged either way.
                chooserSeen = true;
                CloseThroughFrame(d);
              });
              Click(w, L"#btn_sel_customername");
              EXPECT_TRUE(chooserSeen);
              EXPECT_EQ(Text(w, "#edt_nickname"), L"xiaoyu_2950");
              // Registered only now, because the first click needed the real window. The choice is
              // returned by writing CustomerID into the caller's parameters.
              StandIns().Register("CrmCustomerListWindow", 1, [](const StandInRun&, void* p) {
                static_cast<BasicTools::CustomerPickParams*>(p)->CustomerID = kCaseCustomer;
              });
              Click(w, L"#btn_sel_customername");
              tradeNo = Text(w, "#edt_tradeno");
              nick = Text(w, "#edt_nickname");
              hint = Text(w, "#sp_tipinfo");
              Type(w, L"#edt_summary", L"换客户");
              Click(w, L"#btn_save");
            }),
            1);
  EXPECT_EQ(tradeNo, L"DD2026121629502");
  EXPECT_EQ(nick, L"dawei_2951");
  // The hint now speaks of the customer alone, although the order is still on the form.
  EXPECT_EQ(hint, L"该客户已存在事务!");
  // TradeID is still that of the order, while the customer, nickname and QQ follow the later
  // choice. The trailing bar means that the QQ is empty: the first customer's number must not stay
  // behind.
  EXPECT_EQ(One("SELECT CONCAT(TradeID, '|', CustomerID, '|', NickName, '|', QQ) FROM g_services_caselist WHERE CaseID=" +
                LastCase()),
            "29502|29501|dawei_2951|");
}

// Checks that a chosen type shows its name as the caption and carries its id as the value, then
// that the button's second click clears the form for another case.
TEST_F(NewServiceCase, TheTypePickerNamesTheChosenNodeAndTheNextCaseStartsEmpty) {
  boxes_.ExpectMessageBox(win::IDOK).Text(L"保存成功!");
  std::wstring caption, captionValue, afterReset, pictures;
  int picked = 0;
  Prompts({L"https://pictures.example.com/a.jpg", L"外箱"});
  Open(nullptr, [&](htmlayout::CCoolWindow* w) {
    // Set up before the click, since the picker runs while that click is being handled.
    InActiveDialog("CaseTypeWindows", [&](htmlayout::CCoolWindow* d) {
      const element leaf = Find(d, L"#casetypeindex option[value='29502']");
      // ASSERT_TRUE leaves only this callback, not the whole test; the caption checks further down
      // then report the missing choice.
      ASSERT_TRUE(leaf);
      Reveal(leaf);
      EXPECT_TRUE(in::DoubleClick(leaf));
      qvview::Pump();
    });
    Click(w, L"#btn_select_type");
    const element cap = Find(w, L"#sel_thecause > caption");
    caption = cap.text();
    captionValue = cap.get_attribute(L"value", L"");
    Click(w, L"#btn_add_pic");
    Type(w, L"#edt_summary", L"有类别");
    Click(w, L"#btn_save");
    // The id is noted before the form is reset, so the later query on CaseType does not depend on
    // what follows.
    picked = std::atoi(LastCase().c_str());
    Click(w, L"#btn_save");  // 新建
    // Joined into one string: an empty subject, the button back at 保存 and customer 0 give "|保存|0".
    afterReset = Text(w, "#edt_summary") + L"|" + Text(w, "#btn_save") + L"|" + Text(w, "#sp_customerid");
    pictures = std::to_wstring(PictureNames(w).size());
    // Picking in the drop-down itself names the node the same way.
    const element top = Find(w, L"#sel_thecause option[value='29500']");
    ASSERT_TRUE(top);
    // The first click is on the drop-down, the second on the option inside it, as a user would do
    // without the picker window.
    in::Click(Find(w, L"#sel_thecause"));
    in::Click(top);
    qvview::Pump();
    caption += L"/" + Find(w, L"#sel_thecause > caption").text() + L"=" +
               Find(w, L"#sel_thecause > caption").get_attribute(L"value", L"");
  });
  EXPECT_EQ(caption, L"外箱破损/质量问题=29500");
  EXPECT_EQ(captionValue, L"29502");
  EXPECT_EQ(One("SELECT CaseType FROM g_services_caselist WHERE CaseID=" + std::to_string(picked)), "29502");
  EXPECT_EQ(afterReset, L"|保存|0");
  EXPECT_EQ(pictures, L"0");
}

// Tries addresses one after another in the same window, then uses the one item that was kept to
// check opening and removing it.
TEST_F(NewServiceCase, OnlyWebAddressesBecomePictureItemsAndAnItemGoesWithItsMark) {
  struct Case {
    std::wstring address;
    std::wstring box;  // the refusal; empty: the name is asked
    // In these rows a preview answered with 1 keeps the picture and one answered with 2 drops it,
    // even though address and name were accepted. The value is not used for refused addresses.
    int preview;       // the preview's answer
    bool added;
  } cases[] = {
      {L"file:///etc/passwd", L"图片链接无效，只能使用http或https地址", 0, false},
      {L"javascript:x", L"图片链接无效，只能使用http或https地址", 0, false},
      {L"/etc/passwd", L"图片链接无效，只能使用http或https地址", 0, false},
      {L"  ", L"链接为空!", 0, false},
      {L"https://pictures.example.com/ok.jpg", L"", 2, false},
      {L"HTTPS://pictures.example.com/ok.jpg", L"", 1, true},
  };
  Open(nullptr, [&](htmlayout::CCoolWindow* w) {
    // Only the last row adds an item, so the expected count stays 0 until then. A row that added
    // one too many would also upset the rows after it.
    for (const Case& c : cases) {
      SCOPED_TRACE(qv::WideToUtf8(c.address));
      Prompts({c.address});
      // The name is queued only for accepted addresses; a refusal has to come before the name is
      // asked.
      if (!c.box.empty()) boxes_.ExpectMessageBox(win::IDOK).Text(c.box);
      else Prompts({L"名称"});
      previewAnswer_ = c.preview;
      Click(w, L"#btn_add_pic");
      EXPECT_EQ(PictureNames(w).size(), c.added ? 1u : 0u);
    }
    // A name of blanks counts as empty. The item from the loop must remain, hence the count of 1.
    Prompts({L"https://pictures.example.com/x.jpg", L"   "});
    boxes_.ExpectMessageBox(win::IDOK).Text(L"图片名称为空!");
    Click(w, L"#btn_add_pic");
    // Adding pictures has already filled the list of previews, so it is emptied to leave only the
    // one opened by this click.
    EXPECT_EQ(PictureNames(w).size(), 1u);
    // The name opens the preview; the mark takes the item off the page.
    previewed_.clear();
    in::Click(Find(w, L"#div_picture span[picture]"));
    qvview::Pump();
    // The address keeps its upper-case scheme: the check ignores case but does not rewrite what
    // was entered.
    EXPECT_EQ(previewed_, std::vector<std::wstring>{L"HTTPS://pictures.example.com/ok.jpg"});
    in::Click(Find(w, L"#div_picture [picture_delete]"));
    qvview::Pump();
    EXPECT_TRUE(PictureNames(w).empty());
    // Removing the item must take only the item; both picture buttons have to remain on the page.
    EXPECT_TRUE(Find(w, L"#btn_add_pic") && Find(w, L"#btn_update_pic"));
  });
}

}  // namespace
}  // namespace qvtest

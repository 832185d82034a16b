// The system settings page: every key once with the kind of its control, the tabs, a
// fresh account's defaults, the controls the page hides, and the picture category
// download.
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/elements/element_helpers.h"
#include "platform/base/textconv.h"
#include "settings_fixture.h"

using htmlayout::dom::element;
namespace in = htmlayout::input;

namespace qvtest {
namespace {

// One row of the expected page: a control kind and the keys that must have it. The kind text is
// compared with what KindOf returns, so only "check", "edit", "password", "radio", "choice" and
// "list" can match.
struct KindKeys {
  const char* kind;
  // Keys separated by white space. The literals in the table are joined by the compiler, so each
  // piece has to end in a space; without it the last key of one piece and the first of the next
  // would fuse into one unknown key.
  const char* keys;
};
// The page is checked against this table in both directions: a key listed here must be on the page
// with its kind, and a keyed element on the page must be listed here. Adding a setting means
// adding its key to the right row and raising the two totals, 284 and 292, in the first test.
const KindKeys kPageKeys[] = {
    {"check",
     "trade_bCheckBottomPrice trade_bCheckPriceCost trade_bCheckbBlack trade_bCheckStock "
     "trade_bCheckbBlackNotCRM trade_bCheckoutWhenEdit trade_bCheckAddress trade_bCheckoutMergeFreeze "
     "trade_bCheckUnmergePeriod trade_bModifySellPriceAndDiscount trade_manual_bmodify_pricedetail "
     "trade_check_bmodify_sellcount trade_bCheckUnmergeUnpayPeriod trade_check_bignore_mergecheck "
     "trade_chk_bIgnoreMergeCheck_shopid trade_PreTrade_ShowPicture trade_bPreTradeStockByPayTime "
     "trade_bPreTradeHoldOrderCount trade_bAlarmWeightColor trade_infomodify_batchgoods "
     "trade_FinanceCheck_SndCount trade_FactreceiveCheck_ChangeMoney trade_TradeCheck_ShowPicture "
     "trade_Get_LogisticsNo_Manual trade_check_airembargo trade_Check_AddressKey trade_Check_AddressSize "
     "trade_Check_TelSize trade_auto_check trade_bcheck_goodsblock trade_bCheckStockLimit "
     "trade_bCheck_Goods_Quantity_Type trade_bcheck_cloud_blacklist trade_bInvoiceFinance trade_bBankFinance "
     "trade_bDebtReceivable trade_bBelowCostFinance trade_bBelowBottomFinance "
     "trade_check_bignore_gift_pricecheck trade_SellbackTradeToFinance trade_bCodTrade trade_bManualTrade "
     "trade_bexcel_import_tofin trade_bFCZeroPostfee trade_bTradeTotalLimitFinace trade_bUpdateGoodsTotal "
     "trade_bOverFavourable trade_bRcvTotalUnderGoodsCost trade_bTradeFromShop trade_bTradeFlag "
     "trade_bTradeChange trade_finance_goodscost trade_bPreventPrintTwice trade_bCheckoutWhenPrint "
     "trade_bPostIDDuplicatable trade_bPostIDEmpty trade_bPrintPackageCode "
     "trade_overtrade_bPreventPrintTwice "
     "trade_print_bprint_orignal_tradegoods_info trade_print_bprint_fitgoods_info_express trade_import_type "
     "cainiao_print_buseshopadr trade_send_allow_zeroexpress_checkout trade_bSendGoodsNeedPostID "
     "trade_bOpenConfirmGoods trade_bScanPicker trade_bScanPackager trade_bOutWarehouseAfterScanningGun "
     "trade_bUseBarcode trade_bUseSNcodeOut trade_bconfirmgoods_clear_tradeinfo "
     "trade_bWeightSend_clear_tradeinfo trade_bNReturnAfterScan trade_bNReturnAfterSnd "
     "trade_bAutoConfirmGoodsWhenWeight trade_bOpenSendGoods trade_send_estimated_weight "
     "trade_bAlarmWeightExceedingRange trade_bScanTradeOnceWhenWeight apitrade_bAutoLogisSyn "
     "apitrade_bBarcode "
     "apiwms_bAutoConsign trade_PreLogisticSyn error_bAlert trade_send_bcheck_waybillprint "
     "trade_directsend_bcheck_waybillprint trade_bShowBarcodeInfo trade_bWeightEditGetFocus "
     "trade_bRecordPacker "
     "trade_Complete_Record_Sorter trade_InspectionLog trade_not_auto_focus trade_not_rcv_total "
     "trade_confirm_can_changegoodsremark trade_confirm_bRecordAddinfo trade_comfirm_bUseBarcodeGoodsNum "
     "trade_CheckProvince trade_weigh_bOnlyAllowOnce trade_qh_bSendGoodsAuto trade_bCheckoutWhenEdit_qh "
     "apitrade_bDelayDownload apitrade_bWaitUnpay apitrade_bDeliverAutoMerge apitrade_bNoAutoMerge "
     "apitrade_bAutoDeliver apitrade_bAutoDownload apitrade_bauto_download apitrade_autosalesman "
     "apitrade_bNoAutoSplit apitrade_bAutoShareFavourable apilogistics_bCheckArea trade_sync_bopen_topstatus "
     "trade_sync_plat_sendstatus apiwms_bAutoCreateOrder trade_bNoGiftWhenNoStock trade_bBrandClassCalFit "
     "global_buse_goodswarehouse_province global_buse_goodswarehouse trade_bAutoMergeAddFlag "
     "trade_bAutoSplitAddFlag trade_bAutoAddFlag_beforeRemark order_auto_downloadjdsellback "
     "order_auto_sndBMSTrade order_auto_sndFBPTrade trade_use_simplegoods trade_use_simplegoods_usefitgoods "
     "order_logistic_matchBMSTrade order_logistic_matchFBPTrade bfreeze_trade_when_modify_adr_platform "
     "bmodify_adr_freeze_all_trade tmall_limitation_trade_allocate_warehouse "
     "tmall_limitation_trade_shield_info "
     "stock_bStockinPdAutoCheck stock_bStockinProcessAutoCheck stock_bStockinOtherAutoCheck "
     "stock_bStockinShowBarcodeInfo stock_bStockoutPurchaseReturnAutoCheck stock_bStockoutProcessAutoCheck "
     "stock_bStockoutOtherAutoCheck stock_bTransferAutoOutIn stock_bTransferInAutoCheck "
     "stock_bStockPdAutoUpdatePriceCost stock_bStockPd_ImportDepandBarcode stock_bUsePayTimeStaSellCount "
     "stock_bSellCountDayType stock_bAlarmStock trade_bBlanceDirectly trade_bPurchaseOrderImage "
     "trade_bPurchaseOrder_ShowBarcodeInfo trade_bPurchaseOrder_ImportDepandBarcode "
     "trade_bAOrder_cantmorenum "
     "trade_bAOrder_cancancelnostock trade_bauto_empty_interface trade_bcan_modify_aorder_all_warehouse "
     "purchase_auto_order_negative_purchase trade_bAutoTradeDueIn money_receive_or_pay_createtime_filter "
     "other_bSellbackCheckAutoCheck stock_bStockinSellbackAutoCheck trade_bAutoSellbackTradeToPre "
     "sellback_bauto_cleaning apitrade_bRateDownload apitrade_bRateToCaseList "
     "other_bSellbackStockinShowBarcode "
     "sellback_chkcount_larger_sellcount_playsound sellback_scan_barcode_not_exist_order "
     "sellback_stockin_batch_scan_barcode sms_bSendByManual sms_bSendByRule member_autonew "
     "member_level_autochange member_level_usepricedis member_points_tomoney sys_IntGoodsCount "
     "apitrade_bConcatGoodsSkuID stock_bStartLimitDateManagement originaltrade_bOpenStatusModification "
     "statistic_StockOutDetail_ShowTradeNO trade_stockout_bzerogoodscost_calcprofit "
     "trade_query_bshow_slow_alert stock_forbiden_dblclick_showgoodsdetail platform_forbiden_platformstock "
     "trade_print_sndbill_four_dig table_batch_check apistock_sync_judge_listtime trade_create_need_tradeno2 "
     "sys_trade_drawback_needbFreezed global_bcheck_min_date statistic_bWarehouseShopRight "
     "trade_fit_split_info_show goods_pricepurchase_editlog default_match_highest_priority_warehouse "
     "warehouse_changed_refresh_interface distribute_trade_balance_price "},
    {"edit",
     "trade_nUnmergePeriod trade_nUnmergeUnpayPeriod trade_AlarmWeight trade_Check_AddressKey_Word "
     "trade_Check_AddressSize_Word_first trade_Check_AddressSize_Word_End trade_Check_TelSize_Word_First "
     "trade_Check_TelSize_Word_End trade_CheckStockLimit trade_TotalLimitBottomFinace "
     "trade_GoodsTotalChangeLimit trade_FavourableLimit trade_finance_goodscost_percent "
     "trade_Stockout_Barcode "
     "trade_Stockout_Barcode_Goods trade_confirmgoods_clear_tradeinfo_code "
     "trade_weightsend_clear_tradeinfo_code trade_confirmgoods_get_barcode_prefix "
     "trade_confirmgoods_get_barcode_postfix trade_WeightLess trade_WeightRange trade_WeightPercent "
     "trade_WeightLess2 trade_WeightRange2 trade_WeightPercent2 trade_WeightRange3 trade_WeightPercent3 "
     "trade_SendAfterTime apitrade_nDelayDownloadMinite apitrade_nWaitUnpayHour apitrade_sNoAutoMergeKeyword "
     "apitrade_nDownloadIntevel apitrade_sNoAutoSplitKeyword trade_use_simplegoods_key3 "
     "trade_use_simplegoods_key4 pch_dFixIncRate pch_nCalcIncRateDay stock_SellCount7Day "
     "stock_SellCount14Day "
     "stock_SellCount30Day purchase_SnCodePrefix member_autonew_needcount member_autonew_needmoney "
     "member_points_multiplier member_points_tomoney_ratio trade_sendbillImageSize "
     "trade_imagecreatethumbnail "
     "global_check_pre_month "},
    {"password",
     "trade_ForceCheckPassWord trade_ForceSendPassWord trade_ForceCheckoutPassWord "
     "repair_handler_force_checkout_password "},
    {"radio",
     "trade_FinanceCheckType trade_bBelowWeightRange trade_LogisticMatchType pch_nFixRateType "
     "trade_bAutoPreTradeToChk "},
    {"choice",
     "trade_SendBillSort trade_SortBillSort trade_express_sorttype trade_bconfirmgoods_analysis_barcode "
     "trade_WeightWay trade_WeightWay2 trade_WeightWay3 trade_DeliverDefaultSalesMan "
     "global_buse_goodswarehouse_othergoods trade_AutoMergeFlagID trade_AutoSplitFlagID "
     "trade_AutoMergeSplitFlagID trade_use_simplegoods_key1 trade_use_simplegoods_key2 "
     "sellback_auto_cleaning_account pic_upload_bind_top_shopid pic_upload_bind_top_categoryid "
     "member_points_way sys_common_export_pagesize table_batch_check_right trade_Only_SelectType_RightType "
     "pda_auto_pd_account trade_fit_split_info_show_key "},
    {"list",
     "trade_check_bmodify_user_group trade_check_airembargo_uselogistic trade_TradeFromShopID "
     "trade_TradeFlagID "
     "apitrade_no_logistics_sync_shoplist trade_check_province apitrade_noauto_download_shop "
     "member_autonew_needshoplist trade_Only_SelectType goods_editlog_userlist "},
};

// Adds to the common settings schema the tables and the column that the tests of the page need.
// Apart from the two shops, the tables created here stay empty, so a test sees the page of an
// account without users, provinces or right groups.
class SysConfigPageTest : public SettingsTest {
 protected:
  void SetUp() override {
    // The base set-up has to come first, because the statements below alter and fill tables that
    // are not created here.
    SettingsTest::SetUp();
    // Description is added because the category update writes it next to CfgValue. Shop 1 is the
    // one the download test picks, and its canned answer is bound to that id.
    db_.Exec(R"(
      alter table g_cfg_sys add column Description VARCHAR(255) DEFAULT '';
      create table province(ProvinceID INT, ProvinceName VARCHAR(255));
      create table g_sys_userlist(Uid INT, UserName VARCHAR(255), bBlockUp TINYINT DEFAULT 0, bSalesman TINYINT DEFAULT 0);
      create table g_cfg_inoutaccountlist(AccountID INT, AccountName VARCHAR(255), bBlockUp TINYINT DEFAULT 0,
        OrderPos INT DEFAULT 0);
      create table g_sys_rightgroup(GroupID INT, GroupName VARCHAR(255));
      insert into g_cfg_shoplist(ShopID, ShopName, ShopType) values (1, '淘宝店', 1), (2, '京东店', 2);
    )");
    // A statement containing the MySQL form of TRIM is replaced by one that SQLite understands.
    // The placeholder :Description keeps its name so that the bound value still finds its place.
    RewriteWhen("TRIM(BOTH 'X' FROM CfgValue)",
                "UPDATE g_cfg_sys SET CfgValue=TRIM(CfgValue,'X'),Description=:Description "
                "WHERE CfgKey='pic_upload_bind_top_categoryid'");
    // User 7 is an ordinary user here. User 1 sees a control that others don't, which the second
    // test covers by logging in again.
    LogIn(7);
  }
  // Stream extraction skips any run of white space, so the trailing space of a row gives no empty
  // key at its end.
  static std::vector<std::string> Split(const char* keys) {
    std::istringstream in(keys);
    std::vector<std::string> out;
    for (std::string k; in >> k;) out.push_back(k);
    return out;
  }
};

// Finds the elements carrying the key and names their kind. Faults are reported through problem,
// which the caller must pass in empty; a kind can come back together with a problem, for example a
// radio group with a single button, so the caller has to look at both.
std::string KindOf(const element& root, const std::string& key, std::string& problem) {
  const std::wstring wkey = qv::Utf8ToWide(key);
  const std::vector<element> found = root.select_all((L"[key=\"" + wkey + L"\"]").c_str());
  // The comma operator first stores the problem and then returns the empty kind. The early exit
  // also protects found[0] below.
  if (found.empty()) return problem = "missing", "";
  // The first element decides the kind. Radios are handled before the uniqueness check because the
  // buttons of one group share their key, while a key of another kind may occur only once.
  const int t = found[0].get_ctl_type();
  if (t == htmlayout::CTL_RADIO) {
    // Each button with the key must be a radio whose name equals the key, since buttons exclude
    // one another by name. A differing name would let two values of one setting be checked at
    // once.
    for (const element& e : found)
      if (e.get_ctl_type() != htmlayout::CTL_RADIO || e.get_attribute(L"name", L"") != wkey)
        problem = "mixed radio";
    if (found.size() < 2) problem = "one radio";
    return "radio";
  }
  // A second element with the same key would make it unclear which one holds the setting, so it is
  // reported instead of being classified by the first.
  if (found.size() != 1) return problem = "more than once", "";
  if (t == htmlayout::CTL_CHECKBOX) return "check";
  if (t == htmlayout::CTL_PASSWORD) return "password";
  if (t == htmlayout::CTL_DD_SELECT) return "choice";
  if (t == htmlayout::CTL_EDIT) {
    // A list's field is the hidden edit its check list names.
    if (root.find_first((L".dd_checks[findkey=\"" + wkey + L"\"]").c_str())) {
      // The edit behind a check list holds the joined ids and is not meant for typing, so it must
      // carry the temp class and be invisible. The kind is still "list" when it isn't, and the
      // problem text tells the difference.
      if (!found[0].test(L".temp") || found[0].is_visible()) problem = "list field shown";
      return "list";
    }
    return "edit";
  }
  return problem = "unknown control", "";
}

// The window callback gathers everything into locals and the comparisons mostly follow after the
// window has closed. Checks run from the table to the page, then from the page to the table, then
// over the defaults, and a save comes last because it closes the window.
TEST_F(SysConfigPageTest, EveryKeyOnceWithItsKindOnNineTabs) {
  std::vector<std::string> problems;
  std::wstring tabs;
  // writes starts at -1 and becomes 0 only after the save was clicked, so a callback that never
  // got that far can't pass as "nothing written".
  int keyed = 0, checked = 0, lists = 0, writes = -1;
  std::map<std::string, std::wstring> shown;
  const int before = RequestCount();
  const int result = Run("SysConfigWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    const element root = w->root();
    std::set<std::string> all;
    for (const KindKeys& k : kPageKeys)
      for (const std::string& key : Split(k.keys)) {
        // The set drops repeated keys, so a key listed in two rows makes the total below too
        // small, as do two keys fused by a missing space.
        all.insert(key);
        std::string problem;
        const std::string kind = KindOf(root, key, problem);
        // Both conditions are needed: a wrong kind may come without a problem text, and a right
        // kind may come with one.
        if (!problem.empty() || kind != k.kind) problems.push_back(key + ": " + kind + " " + problem);
      }
    EXPECT_EQ(all.size(), 284u);
    // The opposite direction: a keyed element that the table doesn't know is reported here, which
    // the loop above could not notice.
    for (const element& e : root.select_all(L"[key]")) {
      ++keyed;
      if (!all.count(qv::WideToUtf8(e.get_attribute(L"key", L"")))) problems.push_back("extra key");
      // A list logs through its check list, which carries the caption.
      if (!e.get_attribute(L"ct") && !e.test(L".temp"))
        problems.push_back(qv::WideToUtf8(e.get_attribute(L"key", L"")) + ": no ct");
      // Radios have a checked state too, and some groups have a default, so only check boxes are
      // counted.
      if (e.get_ctl_type() == htmlayout::CTL_CHECKBOX && e.get_state(htmlayout::STATE_CHECKED)) ++checked;
    }
    for (const element& dd : root.select_all(L".dd_checks")) {
      if (!dd.get_attribute(L"ct")) problems.push_back("check list without ct");
      // The comparison yields 0 or 1, so lists counts the check lists whose caption shows some
      // text. The caption names the chosen items, and an empty choice leaves it blank.
      lists +=
          !Find(w, (std::wstring(L"#") + dd.get_attribute(L"id", L"") + L">caption").c_str()).text().empty();
    }
    // Joining the captions in document order lets one comparison cover the names, the number and
    // the order of the tabs.
    for (const element& t : root.select_all(L"#cfg_info [panel]")) tabs += t.text() + L"|";
    for (const char* key :
         {"member_autonew_needcount", "member_autonew_needmoney", "member_points_multiplier",
          "member_points_tomoney_ratio", "trade_finance_goodscost_percent"})
      shown[key] = GetCtrlText(w, std::string("[key=") + key + "]");
    // A group has several elements with the same key, so the value has to be read from the checked
    // button rather than from the first one found.
    shown["trade_FinanceCheckType"] =
        Find(w, L"[key=trade_FinanceCheckType]:checked").get_attribute(L"value", L"");
    shown["trade_LogisticMatchType"] =
        Find(w, L"[key=trade_LogisticMatchType]:checked").get_attribute(L"value", L"");
    // This group may have no checked button at all. Find then gives an element that tests false,
    // and the empty text records that nothing is preselected.
    shown["trade_bBelowWeightRange"] = Find(w, L"[key=trade_bBelowWeightRange]:checked") ? L"checked" : L"";
    shown["trade_SendBillSort"] = Find(w, L"[key=trade_SendBillSort]>caption").text();
    // Taken right before the click, so the requests that loaded the page are left out of the count
    // of writes.
    const int sent = RequestCount();
    in::Click(Find(w, L"#btn_save"));
    writes = 0;
    // Each request adds 0 or 1: it counts when it writes a setting or touches the change log. The
    // category update contains neither text and is therefore not counted.
    for (std::size_t i = sent; i < Requests().size(); ++i)
      writes += Requests()[i].sql.find("replace into g_cfg_sys") != std::string::npos ||
                Requests()[i].sql.find("g_sys_systemlog") != std::string::npos;
  });
  (void)before;
  // Each problem becomes its own failure naming the key, so one run shows all mismatches of the
  // page.
  for (const std::string& p : problems) ADD_FAILURE() << p;
  // This counts elements, not keys. The 279 keys that are not radios have one element each, so the
  // five radio groups together have 13 buttons: 279 + 13 = 292.
  EXPECT_EQ(keyed, 292);
  EXPECT_EQ(
      tabs,
      L"订单审核设置|拣货发货设置|订单下载设置|出入库设置|采购设置|账款设置|售后设置|CRM设置|其它设置|");
  // A fresh account: every check box cleared, the page's defaults, every list empty,
  // and a save without a change writes no setting and no log row.
  EXPECT_EQ(checked, 0);
  EXPECT_EQ(lists, 0);
  EXPECT_EQ(shown["member_autonew_needcount"], L"2");
  EXPECT_EQ(shown["member_autonew_needmoney"], L"100");
  EXPECT_EQ(shown["member_points_multiplier"], L"1");
  EXPECT_EQ(shown["member_points_tomoney_ratio"], L"100");
  EXPECT_EQ(shown["trade_finance_goodscost_percent"], L"");  // a hint only
  EXPECT_EQ(shown["trade_FinanceCheckType"], L"1");
  EXPECT_EQ(shown["trade_LogisticMatchType"], L"1");
  EXPECT_EQ(shown["trade_bBelowWeightRange"], L"");
  EXPECT_EQ(shown["trade_SendBillSort"], L"按货位");
  EXPECT_EQ(result, 1);
  EXPECT_EQ(writes, 0);
}

// The area check is visible for user 1 with the stored value 1, and hidden for user 1 with 0 and
// for user 7 with 1, so both the user and the value matter. The other controls looked at here stay
// hidden in all three cases.
TEST_F(SysConfigPageTest, HiddenControlsAndTheAreaCheckOfTheFirstUser) {
  struct Case {
    int uid;
    const char* on;
    bool visible;
  } cases[] = {{1, "1", true}, {1, "0", false}, {7, "1", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.uid);
    // The old rows are deleted first so that a case doesn't inherit the value of the previous one.
    // The send status is stored as 1 to show that its control is hidden even when the setting is
    // on.
    db_.Exec(std::string("delete from g_cfg_sys; insert into g_cfg_sys(CfgKey, CfgValue) values "
                         "('apilogistics_bCheckArea','") +
             c.on + "'), ('trade_sync_plat_sendstatus','1');");
    LogIn(c.uid);
    // Each flag starts at the opposite of its expected value, so a callback that doesn't run makes
    // the test fail.
    bool area = !c.visible, plat = true, rate = true, announce = true;
    Run("SysConfigWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
      // The tab is opened before looking, otherwise a control could count as hidden merely because
      // its panel is closed.
      in::Click(Find(w, L"[panel=apitrade_set]"));
      area = Find(w, L"[key=apilogistics_bCheckArea]").is_visible();
      plat = Find(w, L"[key=trade_sync_plat_sendstatus]").is_visible();
      in::Click(Find(w, L"[panel=sellback_set]"));
      // Joined with "or", so one visible control of the two is enough to fail the expectation.
      rate = Find(w, L"[key=apitrade_bRateDownload]").is_visible() ||
             Find(w, L"[key=apitrade_bRateToCaseList]").is_visible();
      in::Click(Find(w, L"[panel=other_set]"));
      announce = Find(w, L"#btn_set_announcement").is_visible();
    });
    EXPECT_EQ(area, c.visible);
    EXPECT_FALSE(plat);
    EXPECT_FALSE(rate);
    EXPECT_FALSE(announce);
  }
}

// The command's module, method and shop.
const std::string kBound = "WHERE ? = 'goods' AND ? = 'get_category' AND ? = 1";

TEST_F(SysConfigPageTest, CategoryDownloadFillsNamesAsTextAndSavesTheBareId) {
  // The canned row holds a result code, the JSON list and an error text. Its condition lets the
  // row through only if the command was bound with goods, get_category and shop 1. One name
  // contains markup to show that it is displayed as plain text.
  RewriteWhen("sys_ext_cmd",
              "SELECT 0, '[{\"ID\":7,\"Name\":\"<b>女装</b>\"},{\"ID\":8,\"Name\":\"男装\"}]', '' " + kBound);
  std::vector<std::wstring> names;
  int markup = -1;
  Run("SysConfigWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    in::Click(Find(w, L"[panel=sellback_set]"));
    // Choosing the shop starts the download, so the options can be read right after this call.
    EXPECT_TRUE(in::ChooseOption(Find(w, L"#sel_pic_updateshop"), json::value(1)));
    for (const element& o : Find(w, L"#sel_pic_updatdirectories").select_all(L"option"))
      names.push_back(o.text());
    // A name inserted as markup would leave a b element inside the select; as text it leaves none.
    markup = static_cast<int>(Find(w, L"#sel_pic_updatdirectories").select_all(L"b").size());
    // The option's value is the id with an X appended, and it is text, not a number. Choosing by 7
    // alone would not name this option.
    EXPECT_TRUE(in::ChooseOption(Find(w, L"#sel_pic_updatdirectories"), json::value(L"7X")));
    in::Click(Find(w, L"#btn_save"));
  });
  EXPECT_EQ(names, (std::vector<std::wstring>{L"无", L"<b>女装</b>", L"男装"}));
  EXPECT_EQ(markup, 0);
  // The save stores 7X, then the category update trims the X to leave 7 and puts the chosen name
  // into Description. The two columns are joined with a bar to compare them at once.
  EXPECT_EQ(QueryText("select CfgValue || '|' || Description from g_cfg_sys where "
                      "CfgKey='pic_upload_bind_top_categoryid'"),
            "7|<b>女装</b>");
  // A malformed answer and an error text are told, with nothing added.
  struct Case {
    // The first answer reports success but can't be parsed, the second reports an error code with
    // its text. Each message has its own heading followed by the text that came back.
    const char* answer;
    const wchar_t* message;
  } cases[] = {{"SELECT 0, 'not json', '' ", L"下载空间目录发生错误:\nnot json"},
               {"SELECT 1, '', '店铺未授权' ", L"下载空间目录发生接口异常:\n店铺未授权"}};
  for (const Case& c : cases) {
    RewriteWhen("sys_ext_cmd", c.answer + kBound);
    std::size_t count = 0;
    Run("SysConfigWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
      in::Click(Find(w, L"[panel=sellback_set]"));
      // The box has to be announced before the choice, because it opens while ChooseOption is
      // still running.
      boxes_.ExpectMessageBox(win::IDOK).Text(c.message);
      in::ChooseOption(Find(w, L"#sel_pic_updateshop"), json::value(1));
      count = Find(w, L"#sel_pic_updatdirectories").select_all(L"option").size();
    });
    EXPECT_EQ(count, 1u) << "only 无 is left";
  }
}

}  // namespace
}  // namespace qvtest

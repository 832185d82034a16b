/*
 * Gives a batch of goods one new class or brand. A single window class does both, reading its
 * selectors, statements and messages from a Kind table. OnCreate takes the rows, the user chooses
 * a node in the drop-down or through the tree window, and OnSave changes the goods one by one
 * before applying the stock sync rules once. Result 1 means goods were changed or may have been;
 * cancelling gives 2.
 */
#include "goods/goods_class_multi_mod/goods_class_multi_mod_window.h"

#include <soci/soci.h>

#include "app/common/dialogs.h"
#include "app/common/progress_window.h"
#include "app/elements/element_helpers.h"
#include "app/registry/window_registry.h"
#include "db/catalog/sql_catalog.h"
#include "db/sql/guarded_run.h"
#include "db/sql/statement_helpers.h"
#include "db/sql/thread_session.h"
#include "db/sql/transaction_guard.h"
#include "widgets/pickers/picker_common.h"
#include "platform/htmlayout/events.h"
#include "services/api_utils/stock_sync.h"
#include "services/basic_tools/lookups.h"
#include "services/goods_utils/goods_queries.h"

using htmlayout::dom::element;

namespace goods_multi_mod {

// The child query stops at one row because OnLeafCheck only needs to know whether a sub-node
// exists.
const Kind kClassKind{"#sel_class",
                      "#btn_add_class",
                      "GoodsClassWindow",
                      "goods_mgr__update_class",
                      "SELECT ClassID FROM g_goods_goodsclass WHERE FatherID=:ClassID LIMIT 1",
                      L"请正确选择货品分类",
                      L"正在修改货品分类...",
                      L"修改货品分类为："};
const Kind kBrandKind{"#sel_brand",
                      "#btn_add_brand",
                      "GoodsBrandWindow",
                      "goods_mgr__update_brand",
                      "SELECT BrandID FROM g_goods_goodsbrand WHERE FatherID=:BrandID LIMIT 1",
                      L"请正确选择货品品牌",
                      L"正在修改货品品牌...",
                      L"修改货品品牌为："};

}  // namespace goods_multi_mod

const WindowClassRegistration& CGoodsClassMultiModWindow::Registration() {
  static const WindowClassRegistration r{"GoodsClassMultiModWindow", "CGoodsClassMultiModWindow",
                                         L"goods_mgr/goods_class/goods_class_modify.html", L"批量修改货品分类", 300,
                                         250, 0x928C0000, 0x928C0000, 0};
  return r;
}

const WindowClassRegistration& CGoodsBrandMultiModWindow::Registration() {
  static const WindowClassRegistration r{"GoodsBrandMultiModWindow", "CGoodsBrandMultiModWindow",
                                         L"goods_mgr/goods_brand/goods_brand_modify.html", L"批量修改货品品牌", 300,
                                         250, 0x928C0000, 0x928C0000, 0};
  return r;
}

void CGoodsMultiModWindow::OnCreate(void* param) {
  // The row list is copied, so the batch does not depend on the caller's vector; without a
  // parameter it stays empty.
  if (param) rows_ = *static_cast<const std::vector<element>*>(param);
  SetCtrlInt(this, kind_.dropdown, 0);
}

bool CGoodsMultiModWindow::HandleEvent(const element& he, unsigned group, void* prm) {
  using namespace htmlayout;
  using W = CGoodsMultiModWindow;
  // This map must not be static: two of its selectors come from kind_, and a static one would keep
  // those of whichever window handled an event first.
  const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, kind_.dropdown, SELECT_SELECTION_CHANGED, &W::OnLeafCheck),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, kind_.pickButton, BUTTON_CLICK, &W::OnPickFromTree),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_save", BUTTON_CLICK, &W::OnSave),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, ".btn_cancel", BUTTON_CLICK, &W::OnCancel),
      {},
  };
  return DispatchEventMap(this, map, he, group, prm) || CBaseWindow::HandleEvent(he, group, prm);
}

// The drop-down lists the nodes flat, so whether one has sub-nodes is the server's.
bool CGoodsMultiModWindow::OnLeafCheck(const element&, void*) {
  const int id = GetCtrlInt(this, kind_.dropdown, 0);
  if (id <= 0) return true;
  bool inner = false;
  try {
    // The comma expression sets `inner` and then yields false, as one row already answers the
    // question.
    ForEachServerRow(kind_.childSql, [&](const soci::row&) { return inner = true, false; }, {id});
  } catch (const std::exception&) {
    // When the lookup fails, the choice stands.
    return true;
  }
  if (!inner) return true;
  goods_pick::Say(hwnd(), kind_.leafMessage);
  SetCtrlInt(this, kind_.dropdown, 0);
  return true;
}

bool CGoodsMultiModWindow::OnPickFromTree(const element&) {
  // `id` goes in as the current choice and comes back as the picked node; it is used only when the
  // tree window ends with 1.
  int id = GetCtrlInt(this, kind_.dropdown, 0);
  if (RunWindowModalByName(kind_.treeWindow, hwnd(), &id, nullptr) != 1) return true;
  // The drop-down is reloaded before the value is set, because the picked node may have been added
  // in the tree window just now.
  if (element dd = FindCtrl(this, kind_.dropdown)) dd.xcall("refresh", {});
  SetCtrlInt(this, kind_.dropdown, id);
  return true;
}

bool CGoodsMultiModWindow::OnCancel(const element&) {
  CloseWithResult(this, 2);
  return true;
}

bool CGoodsMultiModWindow::OnSave(const element&) {
  // The returns below close the progress window first, so that it does not stay behind a message
  // or a closed dialog.
  ShowProgress(kind_.progressTitle, hwnd());
  const int id = GetCtrlInt(this, kind_.dropdown, 0);
  const element caption = FindCtrl(this, (std::string(kind_.dropdown) + " > caption").c_str());
  const std::wstring summary = kind_.summaryPrefix + (caption ? caption.text() : std::wstring());
  for (std::size_t i = 0; i < rows_.size(); ++i) {
    const int goodsId = goods_pick::RowId(rows_[i]);
    // Lives outside the callback so that the read-back can look for this log row. The row commits
    // together with the update, so finding it proves that both were stored.
    long long logLine = 0;
    const db::GuardedResult r = db::GuardedChange(
        "goods tree batch",
        [&] {
          soci::session& s = *CreateDbConnection();
          // A goods' change and its log row stand or fall together; earlier goods stay.
          CTransactionGuard guard(&s);
          ExecuteWithValues(s, ResolveSql(kind_.updateKey), {id, goodsId});
          GoodsUtils::InsertGoodsEditLog(goodsId, summary);
          // Has to be read right after the log insert, before another insert can replace the
          // value.
          logLine = BasicTools::GetLastInsertId();
          guard.Commit();
        },
        [&] { return GoodsUtils::GoodsEditLogStored(logLine, goodsId); });
    if (r.outcome != db::GuardedOutcome::kDone) {
      CloseProgress();
      const SaveTold told = TellSaveOutcome(r, L"", L"网络中断，未保存，已重新连接，请重新保存", L"网络错误，请重试",
                                            [this](const std::wstring& t) { goods_pick::Say(hwnd(), t); });
      // The goods done before stay done; one that may be is read again by the list.
      if (told == SaveTold::kUnknown) CloseWithResult(this, 1);
      return true;
    }
    if (r.readBack) goods_pick::Say(hwnd(), std::wstring(kLostReplyStored) + L"保存成功");
    // Counts the goods just finished: three rows give 33, 66 and 100.
    UpdateProgress(static_cast<int>((i + 1) * 100 / rows_.size()));
  }
  // Runs once after the whole batch. If it fails the window still ends with 1, because the goods
  // themselves are already saved.
  const db::GuardedResult rules =
      db::GuardedChange("stock sync rules", [&] { ApiUtils::ApplyStockSyncRules(*CreateDbConnection()); });
  if (rules.outcome != db::GuardedOutcome::kDone) {
    CloseProgress();
    TellSaveOutcome(rules, L"", L"", L"网络错误，请重试", [this](const std::wstring& t) { goods_pick::Say(hwnd(), t); });
    CloseWithResult(this, 1);
    return true;
  }
  CloseProgress();
  CloseWithResult(this, 1);
  return true;
}

QV_REGISTER_WINDOW(CGoodsClassMultiModWindow);
QV_REGISTER_WINDOW(CGoodsBrandMultiModWindow);

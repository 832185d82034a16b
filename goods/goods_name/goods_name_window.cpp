#include "goods/goods_name/goods_name_window.h"

#include <soci/soci.h>

#include "app/common/dialogs.h"
#include "app/common/progress_window.h"
#include "app/elements/element_helpers.h"
#include "app/registry/window_registry.h"
#include "db/catalog/sql_catalog.h"
#include "db/sql/guarded_run.h"
#include "db/sql/row_cells.h"
#include "db/sql/statement_helpers.h"
#include "db/sql/thread_session.h"
#include "db/sql/transaction_guard.h"
#include "widgets/pickers/picker_common.h"
#include "platform/base/textconv.h"
#include "platform/base/textfuncs.h"
#include "platform/htmlayout/events.h"
#include "services/goods_utils/goods_queries.h"

using htmlayout::dom::element;

namespace goods_name {

std::wstring RenamedGoods(const std::wstring& name, const std::wstring& removed, const std::wstring& head,
                          const std::wstring& tail) {
  std::wstring out = name;
  if (!removed.empty()) {
    const std::size_t at = out.find(removed);
    if (at != std::wstring::npos) out.erase(at, removed.size());
  }
  return head + out + tail;
}

}  // namespace goods_name

const WindowClassRegistration& CGoodsNameWindow::Registration() {
  static const WindowClassRegistration r{"GoodsNameWindow", "CGoodsNameWindow", L"goods_mgr/goods_stock/goods_name.html",
                                         L"批量修改货品品名", 850, 350, 0x928C0000, 0x928C0000, 0};
  return r;
}

CGoodsNameWindow::~CGoodsNameWindow() = default;

void CGoodsNameWindow::OnCreate(void* param) {
  if (param) rows_ = *static_cast<const std::vector<element>*>(param);
}

bool CGoodsNameWindow::HandleEvent(const element& he, unsigned group, void* prm) {
  using namespace htmlayout;
  using W = CGoodsNameWindow;
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_save", BUTTON_CLICK, &W::OnSave),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, ".btn_cancel", BUTTON_CLICK, &W::OnCancel),
      {},
  };
  return DispatchEventMap(this, map, he, group, prm) || CBaseWindow::HandleEvent(he, group, prm);
}

void CGoodsNameWindow::OnCancel() { CloseWithResult(this, 2); }

void CGoodsNameWindow::OnSave() {
  const std::wstring head = Trim(GetCtrlText(this, "#head", L""));
  const std::wstring tail = Trim(GetCtrlText(this, "#tail", L""));
  const std::wstring removed = Trim(GetCtrlText(this, "#delete", L""));
  if (head.empty() && tail.empty() && removed.empty()) return goods_pick::Say(hwnd(), L"请输入需要修改的文字");
  if (removed.empty() && !goods_pick::Ask(hwnd(), L"您没有填写需要批量从货品名称中删除的文字，是否继续？")) return;
  if (!removed.empty() && head.empty() && tail.empty() &&
      !goods_pick::Ask(hwnd(), L"您没有填写需要批量添加到货品名称中的文字，是否继续？"))
    return;
  ShowProgress(L"正在修改货品名称...", hwnd());
  for (std::size_t i = 0; i < rows_.size(); ++i) {
    const element& row = rows_[i];
    const int goodsId = goods_pick::RowId(row);
    const element cell = row ? row.find_first(L"[field=GoodsName]") : element();
    const std::wstring old = cell ? cell.text() : std::wstring();
    const std::wstring renamed = goods_name::RenamedGoods(old, removed, head, tail);
    const db::GuardedResult r = db::GuardedChange(
        "goods rename",
        [&] {
          soci::session& s = *CreateDbConnection();
          // A goods' name and its log row stand or fall together.
          CTransactionGuard guard(&s);
          ExecuteWithValues(s, ResolveSql("goods_mgr__update_goodsname"), {renamed, goodsId});
          GoodsUtils::InsertGoodsEditLog(goodsId, L"修改货品名称：“" + old + L"”修改为“" + renamed + L"”");
          guard.Commit();
        },
        [&] {
          std::wstring stored = L"\x1";
          ForEachServerRow(
              "SELECT GoodsName FROM g_goods_goodslist WHERE GoodsID=:GoodsID",
              [&](const soci::row& r) {
                stored = qv::Utf8ToWide(db::CellText(r, 0));
                return false;
              },
              {goodsId});
          return stored == renamed;
        });
    if (r.outcome != db::GuardedOutcome::kDone) {
      CloseProgress();
      // The names done before stay done; one that may be is read again by the list.
      const SaveTold told = TellSaveOutcome(r, L"", L"网络中断，货品名称未修改，已重新连接，请重试", L"网络错误，请重试",
                                            [this](const std::wstring& t) { goods_pick::Say(hwnd(), t); });
      if (told == SaveTold::kUnknown) CloseWithResult(this, 1);
      return;
    }
    if (r.readBack) goods_pick::Say(hwnd(), std::wstring(kLostReplyStored) + L"货品名称已修改");
    UpdateProgress(static_cast<int>((i + 1) * 100 / rows_.size()));
  }
  CloseProgress();
  CloseWithResult(this, 1);
}

QV_REGISTER_WINDOW(CGoodsNameWindow);

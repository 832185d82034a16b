/*
 * Fills a table with the captions and rows handed over at creation, then brings the window to the
 * front. The parameter block is read during OnCreate only and no pointer to it is kept.
 */
#include "orders/common/invalid_list_window.h"

#include "platform/htmlayout/dom.h"

using htmlayout::dom::element;

const WindowClassRegistration& CInvalidListWindow::Registration() {
  static const WindowClassRegistration r{"InvalidListWindow", "CInvalidListWindow",
                                         L"trade/common/invalid_list.html", L"未通过订单", 1100, 700,
                                         0x92880000, 0x92880000, 0};
  return r;
}

void CInvalidListWindow::OnCreate(void* param) {
  // The untyped pointer must refer to an InvalidListParams; with null the page stays as loaded.
  if (param) OnParams(*static_cast<const InvalidListParams*>(param));
}

void CInvalidListWindow::OnParams(const InvalidListParams& params) {
  SetTitle(params.title.c_str());
  element table = root().find_first(L"#invalid_list");
  element header = table ? table.find_first(L".header") : element();
  if (!table || !header) return;
  htmlayout::Document& doc = *root().document();
  // Empties the header row first, so that the captions replace its content instead of following
  // it.
  header.set_text(L"");
  // Texts go in as element text: markup characters in a reason are shown, not parsed.
  for (const std::wstring& caption : params.captions) header.append(element::create(doc, L"td", caption));
  for (const TradeErrorRow& row : params.rows) {
    element tr = element::create(doc, L"tr");
    // The captions fix the width: with three captions, a row of five cells shows its first three.
    for (std::size_t k = 0; k < params.captions.size(); ++k) {
      // A row shorter than the captions gets empty cells.
      std::wstring text = k < row.size() ? row[k] : std::wstring();
      // Line breaks become blanks so that a reason stays in one run of text.
      for (wchar_t& c : text)
        if (c == L'\n') c = L' ';
      tr.append(element::create(doc, L"td", text));
    }
    table.append(tr);
  }
  win::SetForegroundWindow(hwnd());
}

QV_REGISTER_WINDOW(CInvalidListWindow);

/*
 * Turns a template value and server settings into what a print run needs: paper sizes and offsets
 * as scaled integers, a document name, and a check that the template shows some of the rows' data.
 * Lengths go from decimal text through ScaledDecimal and Clamp, without floating point. The two
 * setting getters share cached optionals that are filled at first use and emptied by a login
 * callback. Traces go to the database, and an exception from one does not stop the caller.
 */
#include "services/waybill_print/waybill_run.h"

#include <cwctype>
#include <exception>
#include <optional>

#include "db/sql/statement_helpers.h"
#include "services/basic_tools/current_user.h"
#include "services/basic_tools/sys_config.h"
#include "services/waybill_template/waybill_template.h"

namespace {

std::optional<bool> g_perOrder, g_cutPerPanel;

// Empties both caches through the login callback; without it, settings read under one login would
// still apply under the next.
const BasicTools::LoginStateReset kResetRunSettings([] {
  g_perOrder.reset();
  g_cutPerPanel.reset();
});

std::wstring TextOr(const json::value& tmpl, const char* key, const wchar_t* missing) {
  const json::value v = tmpl.is_map() ? tmpl.get_item(key) : json::value();
  // a value of another type counts as missing
  return v.is_string() ? v.get_chars() : std::wstring(missing);
}

// Saturates instead of wrapping. The lower bound is -2147483647, so the result can be negated
// without overflow.
int Clamp(long long v) {
  if (v > 2147483647LL) return 2147483647;
  if (v < -2147483647LL) return -2147483647;
  return static_cast<int>(v);
}

std::wstring Upper(std::wstring s) {
  for (auto& c : s) c = static_cast<wchar_t>(std::towupper(c));
  return s;
}

// The sprite kinds that show nothing of the document's columns.
bool FixedKind(const std::wstring& upper) {
  static const wchar_t* const kFixed[] = {L"STATICTEXT", L"STATICPICTURE", L"TOPPACKAGECODE", L"WATERREMARK",
                                          L"PRINTDATE",  L"PRINTCURRENTDATE", L"PRINTCURRENTTIME", L"LINE"};
  for (const wchar_t* k : kFixed)
    if (upper == k) return true;
  return false;
}

// One sprite whose field has a defined value in one row is enough. Fields are upper-cased first
// because the row keys are.
bool SpritesPrintData(const json::value& sprites, const std::vector<json::value>& rows) {
  if (!sprites.is_array()) return false;
  for (int i = 0; i < sprites.length(); ++i) {
    const json::value sprite = sprites.get_item(i);
    const json::value field = sprite.is_map() ? sprite.get_item("field") : json::value();
    if (!field.is_string()) continue;
    const std::wstring upper = Upper(field.get_chars());
    // a barcode shows the row's value of its field, whatever the field is called
    const json::value barcode = sprite.get_item("barcode");
    // The barcode flag may be stored as an integer or a boolean; a set flag overrides the
    // fixed-kind exclusion below.
    const bool coded = (barcode.is_int() && barcode.get(0) != 0) || (barcode.is_bool() && barcode.get(false));
    if (upper.empty() || (!coded && FixedKind(upper))) continue;
    for (const json::value& row : rows) {
      const json::value v = row.is_map() ? row.get_item(upper) : json::value();
      if (!v.is_undefined()) return true;
    }
  }
  return false;
}

}  // namespace

bool WaybillTemplatePrintsData(const json::value& waybillTemplate, const std::vector<json::value>& rows) {
  if (rows.empty()) return true;
  if (!waybillTemplate.is_map()) return false;
  // The add-on page is looked at only when the waybill's own sprites show no row data.
  if (SpritesPrintData(waybillTemplate.get_item("sprites"), rows)) return true;
  const json::value addinfo = waybillTemplate.get_item("addinfo");
  return addinfo.is_map() && SpritesPrintData(addinfo.get_item("sprites"), rows);
}

long long ScaledDecimal(const std::wstring& text, int digits) {
  std::size_t i = 0;
  while (i < text.size() && std::iswspace(text[i])) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == L'-' || text[i] == L'+')) negative = text[i++] == L'-';
  long long whole = 0;
  bool any = false;
  for (; i < text.size() && text[i] >= L'0' && text[i] <= L'9'; ++i) {
    any = true;
    // Digits beyond the twelfth significant one are skipped, so scaling by 100 cannot overflow;
    // such a value is still far above the int range and Clamp saturates it.
    if (whole < 100000000000LL) whole = whole * 10 + (text[i] - L'0');
  }
  long long frac = 0;
  bool dropped = false;
  int taken = 0;
  if (i < text.size() && text[i] == L'.') {
    for (++i; i < text.size() && text[i] >= L'0' && text[i] <= L'9'; ++i) {
      any = true;
      if (taken < digits) {
        frac = frac * 10 + (text[i] - L'0');
        ++taken;
      } else if (text[i] != L'0') {
        dropped = true;
      }
    }
  }
  if (!any) return 0;
  // Pads a short fraction: "1.5" with two digits has frac 5, becomes 50, and gives 150.
  for (; taken < digits; ++taken) frac *= 10;
  long long scale = 1;
  for (int k = 0; k < digits; ++k) scale *= 10;
  long long v = whole * scale + frac;
  // Rounding down moves a negative value away from zero when a nonzero digit was cut: "-0.25" with
  // one digit gives -2, then -3.
  if (negative) v = -v - (dropped ? 1 : 0);
  return v;
}

WaybillPaper ReadWaybillPaper(const json::value& tmpl) {
  WaybillPaper p;
  if (tmpl.is_map()) {
    p.templateWidth = TemplateIntOf(tmpl.get_item("width"));
    p.templateHeight = TemplateIntOf(tmpl.get_item("height"));
  }
  // One digit gives tenths, so the default "231" becomes 2310; the margins below use two digits,
  // so "1.5" becomes 150.
  p.paperWidth = Clamp(ScaledDecimal(TextOr(tmpl, "page_width", L"231"), 1));
  p.paperHeight = Clamp(ScaledDecimal(TextOr(tmpl, "page_height", L"127"), 1));
  p.left = Clamp(ScaledDecimal(TextOr(tmpl, "margin_left", L"0"), 2));
  p.top = Clamp(ScaledDecimal(TextOr(tmpl, "margin_top", L"0"), 2));
  return p;
}

std::wstring WaybillDocumentName(int smallest, int largest) {
  if (smallest == largest) return L"物流单-(" + std::to_wstring(smallest) + L")";
  return L"物流单-(" + std::to_wstring(smallest) + L"-" + std::to_wstring(largest) + L")";
}

void SendPrintTrace(const std::wstring& text) {
  try {
    ExecuteSql("SET @global_debug_db_trace=:str", {text});
  } catch (const std::exception&) {
    // a trace only helps the support desk; the run never depends on it
  }
}

bool WaybillPrintPerOrder() {
  // The cache is assigned after the read returns, so an exception leaves it empty and the next
  // call reads again.
  if (!g_perOrder) g_perOrder = BasicTools::GetSysConfigInt("trade_Print_logistic_usenew") == 1;
  return *g_perOrder;
}

bool WaybillCutPerPanel() {
  if (!g_cutPerPanel) g_cutPerPanel = BasicTools::GetSysConfigInt("print_postorder_cutstring") != 0;
  return *g_cutPerPanel;
}

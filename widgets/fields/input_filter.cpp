/*
 * Passes a filter and a text on to the platform's FilterPasses unchanged.
 */
#include "widgets/fields/input_filter.h"

#include "platform/htmlayout/edit_filter.h"

namespace field_filter {

bool PassesInputFilter(const std::wstring& filter, const std::wstring& text) {
  return htmlayout::FilterPasses(filter, text);
}

}  // namespace field_filter

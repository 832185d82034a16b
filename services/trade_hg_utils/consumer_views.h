#pragma once
// Consumer identities carry ID card numbers and phones: every showing of a consumer's
// whole values and every export of the list is logged first, by the current user, in
// the same log as the phone views. A failed log raises, and the caller shows nothing.
namespace TradeHgUtils {

// Before the editor shows the consumer's whole values. The log names the record, not
// its numbers.
void LogConsumerView(int recId);
// Before the consumer list is written to a file.
void LogConsumerExport();

}  // namespace TradeHgUtils

#pragma once
// "TradeHgCustomerDetailWindow": one consumer identity with its CRM customer. With a
// pointer to a RecID above 0 it shows the consumer (the view logged first) and saves
// name, ID number, phone, e-mail and customer; otherwise it creates a consumer.
// Result 1 only after a write that reached a row.
#include <string>

#include "app/registry/window_classes.h"

namespace soci {
class session;
}

namespace trade_hg {

struct ConsumerFields {
  int orderFrom = 0;
  std::wstring account, name, idNum, phone, email;
  int customerId = 0;
};

// The refusal of a new consumer, in the order the editor checks; empty when none.
std::wstring RefuseNewConsumer(const ConsumerFields& f);
// Whether the site already has a consumer with that account.
bool ConsumerExists(soci::session& session, int orderFrom, const std::wstring& account);
void InsertConsumer(soci::session& session, const ConsumerFields& f);
// False when no consumer has that RecID.
bool UpdateConsumer(soci::session& session, int recId, const ConsumerFields& f);

}  // namespace trade_hg

class CTradeHgCustomerDetailWindow : public CBaseWindow {
 public:
  static const WindowClassRegistration& Registration();
  ~CTradeHgCustomerDetailWindow() override;
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

 private:
  void Say(const std::wstring& text);
  trade_hg::ConsumerFields ReadFields();
  void OnBindCustomer();
  void OnSave();
  void OnClose();

  htmlayout::dom::element form_;
  htmlayout::dom::element panel_;
  int recId_ = 0;
};

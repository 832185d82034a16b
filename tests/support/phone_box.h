#pragma once
// The phone box of the call listener's and the call desk's tests, on loopback.
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

namespace qvtest {

// One connection from `from` to 127.0.0.1:port: the pieces sent with `gap` between them,
// then everything read until the listener closes (at most 10 s of silence).
std::string PhoneBoxExchange(std::uint16_t port, const std::vector<std::string>& pieces,
                             std::chrono::milliseconds gap = {}, const std::string& from = "127.0.0.1");
// The same on a thread while the calling (UI) thread runs its queue and tasks.
std::string RingPhoneBox(std::uint16_t port, const std::vector<std::string>& pieces,
                         std::chrono::milliseconds gap = {}, const std::string& from = "127.0.0.1");
// The box's request head announcing a call from `number`.
std::string PhoneBoxCall(const std::string& number);
// The message line of an answer page (the text after the time's "<br/>").
std::string AnswerMessage(const std::string& reply);
// A loopback port nobody listens on now.
std::uint16_t FreeLoopbackPort();

}  // namespace qvtest

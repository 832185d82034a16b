#pragma once
// The integer member "type" of a JSON object the message server pushes.
namespace PushMessageType {
constexpr int KeepAlive = 0;
constexpr int ClientUpdate = 2;     // a new client version is out
constexpr int TradeDownload = 7;    // answer of an order download
constexpr int TradeReview = 8;      // an order waits for review
constexpr int GoodsDownload = 9;    // answer of a goods download
constexpr int InternalFirst = 100;  // internal messages: 100..500
constexpr int Announcement = 300;
constexpr int InternalLast = 500;
}  // namespace PushMessageType

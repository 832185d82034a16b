#pragma once
// A form POST whose answer is read as JSON. The exchange runs on the calling
// thread and the answer callback is called during Post, once per completed
// request.
#include <atomic>
#include <functional>
#include <map>
#include <mutex>
#include <string>

#include "db/support/http.h"
#include "platform/htmlayout/value.h"

class CSimpleXMLHttpRequest {
 public:
  // The parsed answer, or undefined for a status other than 200 or text that is
  // not JSON.
  using AnswerCallback = std::function<void(const json::value&, CSimpleXMLHttpRequest*)>;

  CSimpleXMLHttpRequest() = default;
  ~CSimpleXMLHttpRequest();
  CSimpleXMLHttpRequest(const CSimpleXMLHttpRequest&) = delete;
  CSimpleXMLHttpRequest& operator=(const CSimpleXMLHttpRequest&) = delete;

  // Headers belong to the next send only.
  void SetHeader(const std::string& name, const std::string& value);
  void SetFormContentType();
  // True when an answer arrived (the callback has run). False while an earlier
  // send of this wrapper still runs, or when no answer could be had: also for an
  // answer above maxAnswerBytes or one whose end cannot be told from a cut.
  bool Post(const std::string& url, const char* body, const AnswerCallback& answer,
            std::int64_t maxAnswerBytes = kHttpPostAnswerCap);

 private:
  std::mutex mutex_;
  std::map<std::string, std::string> headers_;
  std::atomic<bool> busy_{false};
};

#pragma once
// Commands for the application server's platform service: the client reaches
// platforms, outsourced warehouses, customs and logistics services only this way,
// over its own server session. Values go by position: module, method, then the
// method's arguments; the synchronous form reads one answer row back by position.
#include <map>
#include <string>
#include <variant>
#include <vector>

namespace ExtCommandText {
inline constexpr char kSync[] = "sys_ext_cmd";
inline constexpr char kAsync[] = "sys_ext_asyn_cmd";
}  // namespace ExtCommandText

// db::DbError code and text of a synchronous command that asked for an answer and
// got no row: keeping the start values would have reported success for a command
// the server never answered.
inline constexpr int kErrExtNoAnswer = 42;
inline constexpr char kExtNoAnswerText[] = "服务器未返回结果";

class ExtCommand {
 public:
  // Module and method are plain ASCII names of the server's contract.
  ExtCommand(std::string module, std::string method);

  ExtCommand& Arg(int value);
  // A 64-bit integer (times in seconds outlive 2038 only this way).
  ExtCommand& Arg64(long long value);
  ExtCommand& Arg(std::wstring value);

  // Answer columns in the order of the module's answer row. A NULL cell keeps an
  // integer's start value and gives the empty text.
  ExtCommand& Answer(int& column);
  ExtCommand& Answer(std::wstring& column);

  // Sends "sys_ext_cmd" on the calling thread's session and waits for the answer.
  // Database failures raise soci::soci_error; with answer columns, an answer
  // without a row raises db::DbError kErrExtNoAnswer. Without answer columns any
  // answer is ignored.
  void Run();
  // Sends "sys_ext_cmd" and reads every answer row, each as its cells' text by column
  // name in upper case (NULL gives the empty text). Raises as Run; no row is an empty
  // table.
  std::vector<std::map<std::string, std::wstring>> RunTable();
  // Sends "sys_ext_asyn_cmd"; the outcome arrives later as a pushed message of
  // `pushType`. Raises as Run.
  void Post(int pushType);

 private:
  void Send(const char* text, const int* pushType);

  std::string module_, method_;
  std::vector<std::variant<int, long long, std::wstring>> args_;
  std::vector<std::variant<int*, std::wstring*>> answers_;
};

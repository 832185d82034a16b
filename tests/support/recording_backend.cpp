#include "support/recording_backend.h"

#include <soci/soci-backend.h>
#include <soci/soci.h>

namespace qvtest {
namespace {

using namespace soci;
using namespace soci::details;

struct IntoBackend : standard_into_type_backend {
  void define_by_pos(int& position, void*, exchange_type) override { ++position; }
  void pre_fetch() override {}
  void post_fetch(bool, bool, indicator*) override {}
  void clean_up() override {}
};

struct VectorIntoBackend : vector_into_type_backend {
  void define_by_pos(int& position, void*, exchange_type) override { ++position; }
  void pre_fetch() override {}
  void post_fetch(bool, indicator*) override {}
  void resize(std::size_t) override {}
  std::size_t size() override { return 0; }
  void clean_up() override {}
};

struct UseBackend : standard_use_type_backend {
  void bind_by_pos(int& position, void*, exchange_type, bool) override { ++position; }
  void bind_by_name(const std::string&, void*, exchange_type, bool) override {}
  void pre_use(const indicator*) override {}
  void post_use(bool, indicator*) override {}
  void clean_up() override {}
};

struct VectorUseBackend : vector_use_type_backend {
  void bind_by_pos(int& position, void*, exchange_type) override { ++position; }
  void bind_by_name(const std::string&, void*, exchange_type) override {}
  void pre_use(const indicator*) override {}
  std::size_t size() override { return 0; }
  void clean_up() override {}
};

struct StatementBackend : statement_backend {
  explicit StatementBackend(StatementLog& log) : log_(log) {}
  void alloc() override {}
  void clean_up() override {}
  void prepare(const std::string& query, statement_type) override { query_ = query; }
  exec_fetch_result execute(int) override {
    log_.executed.push_back(query_);
    if (log_.failOn.count(query_)) throw soci_error("recorded failure: " + query_);
    return ef_no_data;
  }
  exec_fetch_result fetch(int) override { return ef_no_data; }
  long long get_affected_rows() override { return 0; }
  int get_number_of_rows() override { return 0; }
  std::string get_parameter_name(int) const override { return std::string(); }
  std::string rewrite_for_procedure_call(const std::string& query) override { return query; }
  int prepare_for_describe() override { return 0; }
  void describe_column(int, data_type&, std::string&) override {}
  standard_into_type_backend* make_into_type_backend() override { return new IntoBackend; }
  standard_use_type_backend* make_use_type_backend() override { return new UseBackend; }
  vector_into_type_backend* make_vector_into_type_backend() override { return new VectorIntoBackend; }
  vector_use_type_backend* make_vector_use_type_backend() override { return new VectorUseBackend; }

  StatementLog& log_;
  std::string query_;
};

struct SessionBackend : session_backend {
  explicit SessionBackend(StatementLog& log) : log_(log) {}
  bool is_connected() override { return true; }
  void begin() override { log_.executed.push_back("<begin>"); }
  void commit() override { log_.executed.push_back("<commit>"); }
  void rollback() override { log_.executed.push_back("<rollback>"); }
  std::string get_dummy_from_table() const override { return std::string(); }
  std::string get_backend_name() const override { return "recording"; }
  statement_backend* make_statement_backend() override { return new StatementBackend(log_); }
  rowid_backend* make_rowid_backend() override { throw soci_error("no rowid"); }
  blob_backend* make_blob_backend() override { throw soci_error("no blob"); }
  StatementLog& log_;
};

struct Factory : backend_factory {
  explicit Factory(StatementLog& log) : log_(log) {}
  session_backend* make_session(const connection_parameters&) const override {
    return new SessionBackend(log_);
  }
  StatementLog& log_;
};

}  // namespace

std::unique_ptr<soci::session> OpenRecordingSession(StatementLog& log) {
  // The session keeps a reference to its factory for reconnecting; keep one per log.
  static thread_local std::vector<std::unique_ptr<Factory>> factories;
  factories.push_back(std::make_unique<Factory>(log));
  return std::make_unique<soci::session>(*factories.back(), "recording");
}

}  // namespace qvtest

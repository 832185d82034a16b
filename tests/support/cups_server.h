#pragma once
// A private CUPS server for tests that print to a real queue: cupsd on a socket of its
// own in a temporary folder (never the system's service, no network port), with one
// CUPS-PDF queue, the server's default, whose PDFs land in a folder of the test's.
// The process's printing reaches it through CUPS_SERVER, set while the server runs.
//
// As root the queue runs the packaged cups-pdf backend, pointed at the folder by a
// configuration file of the queue's own (cups-pdf reads it from /etc/cups only; it is
// removed again with the server). The packaged backend can only run as root, so for
// another user the queue keeps the CUPS-PDF driver but has a backend of the server's
// own that writes the same PDF through Ghostscript.
#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>


namespace qvtest {

class CupsServer {
 public:
  // Starts the server and adds the queue; ok() tells whether that worked, why() why not.
  explicit CupsServer(std::string queue = "QvPDF");
  ~CupsServer();  // stops cupsd, puts CUPS_SERVER back and removes what it added
  CupsServer(const CupsServer&) = delete;
  CupsServer& operator=(const CupsServer&) = delete;

  bool ok() const { return ok_; }
  const std::string& why() const { return why_; }
  const std::string& queue() const { return queue_; }
  const std::string& socket() const { return socket_; }
  std::filesystem::path outputFolder() const { return dir_ / "out"; }
  // Whether the packaged cups-pdf backend does the queue's work.
  bool packagedBackend() const { return packaged_; }

  // One more CUPS-PDF queue writing into the same folder (not the default).
  bool AddQueue(const std::string& name);

  // How many jobs of the queue the server has completed.
  int CompletedJobs(const std::string& queue) const;

  // The PDFs the queue has written, oldest first.
  std::vector<std::filesystem::path> Pdfs() const;
  // Waits (bounded) until the queue has written `count` PDFs and the last one is
  // complete; the PDFs so far.
  std::vector<std::filesystem::path> WaitForPdfs(size_t count, int timeoutMs = 30000) const;
  // The server's error log, to explain a job that never came out.
  std::string Log() const;

 private:
  bool Start();
  bool WriteConfiguration();
  void Stop();

  std::string queue_;
  std::filesystem::path dir_;
  std::string socket_;
  std::string uri_;
  std::string queueConfig_;  // /etc/cups/cups-pdf-<id>.conf when root
  std::string previousServer_;
  bool hadServer_ = false;
  bool packaged_ = false;
  bool ok_ = false;
  std::string why_;
  pid_t pid_ = -1;
};

// Runs a program found on PATH with its output and errors captured; its exit code.
int RunCaptured(const std::vector<std::string>& argv, std::string* output);

}  // namespace qvtest

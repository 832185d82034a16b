#pragma once
// Printers and jobs through CUPS. The mapping (which queues show, the default, paper
// and options, margins and resolution) lives in CupsPrinterService; the calls into
// libcups sit behind CupsApi so that the mapping can be tried without a server.
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "platform/win/printer.h"

namespace win {

class CupsApi {
 public:
  struct Dest {
    std::string name;
    bool isDefault = false;
    std::map<std::string, std::string> options;  // printer-type, media, copies, ...
  };
  // A paper size and its unprintable margins, in hundredths of a millimetre.
  struct Media {
    int width = 0, length = 0, left = 0, right = 0, top = 0, bottom = 0;
  };
  using Options = std::vector<std::pair<std::string, std::string>>;

  virtual ~CupsApi() = default;
  virtual bool GetDests(std::vector<Dest>* dests) = 0;
  // The destination's entry for a paper (a PWG media name such as "iso_a4_210x297mm").
  virtual bool GetMedia(const std::string& dest, const std::string& media, Media* out) = 0;
  // Dots per inch the destination prints at; 0 when it does not say.
  virtual int Resolution(const std::string& dest) = 0;
  // The new job's id, 0 on failure.
  virtual int CreateJob(const std::string& dest, const std::string& title, const Options& options) = 0;
  virtual bool SendDocument(const std::string& dest, int job, const std::string& docName, const std::string& pdf) = 0;
  virtual bool CancelJob(const std::string& dest, int job) = 0;
};

// The calls into libcups (the default server of the environment).
std::unique_ptr<CupsApi> MakeLibCupsApi();

// PWG media name of the settings' paper; empty for an unknown paper.
std::string CupsMediaName(const DEVMODEW& settings);

class CupsPrinterService : public PrinterService {
 public:
  explicit CupsPrinterService(std::unique_ptr<CupsApi> api);

  bool Enumerate(DWORD flags, std::vector<PrinterInfo>* printers) override;
  std::wstring DefaultPrinter() override;
  bool Exists(const std::wstring& name) override;
  bool GetDefaults(const std::wstring& name, DEVMODEW* settings) override;
  int DeviceCaps(const std::wstring& name, const DEVMODEW* settings, int index) override;
  int StartDoc(const std::wstring& name, const DEVMODEW* settings, const std::wstring& docName) override;
  bool StartPage(int job) override;
  bool EndPage(int job) override;
  bool EndDoc(int job, const std::string& document) override;
  bool AbortDoc(int job) override;

  // The job options the settings give (media, orientation-requested, copies).
  static CupsApi::Options JobOptions(const DEVMODEW& settings);
  static constexpr int kDefaultDpi = 600;

 private:
  bool FindDest(const std::wstring& name, CupsApi::Dest* dest);
  DEVMODEW Effective(const std::wstring& name, const DEVMODEW* settings);

  struct Job {
    std::string dest;
    std::string docName;
  };
  std::unique_ptr<CupsApi> api_;
  std::mutex mu_;
  std::map<int, Job> jobs_;
  // Removes a running job from the table; false when there is none of that number.
  bool TakeJob(int job, Job* out);
};

}  // namespace win

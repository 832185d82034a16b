// The program prints through CUPS; a service installed before start-up (tests) stays.
#include "app/entry/startup_steps.h"
#include "platform/win/cups_printers.h"

namespace {

void InstallCupsPrinters() {
  static win::CupsPrinterService cups(win::MakeLibCupsApi());
  if (win::PrinterService* previous = win::SetPrinterService(&cups)) win::SetPrinterService(previous);
}

}  // namespace

QV_STARTUP_STEP(0, "cups printers", &InstallCupsPrinters);

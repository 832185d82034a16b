// The toolkit half's side of the module table (see display_module.h).
#include "platform/display/display_module.h"

namespace qvdisplay {

// Fills the caller's table with the addresses of this half's functions and calls none of them, so
// nothing starts here. `api` must not be null; the reset drops whatever it held, and a member not
// assigned below keeps its default.
void FillModuleApi(QvDisplayModuleApi* api) {
  *api = QvDisplayModuleApi{};
  // Bytes of the whole struct as this source was compiled with it, not a count of the entries set.
  api->size = sizeof *api;
  api->start = &Start;
  api->stop = &Stop;
  api->active = &Active;
  api->attachDocument = &AttachDocument;
  api->detachDocument = &DetachDocument;
  api->flush = &Flush;
  api->saveWindowSnapshot = &SaveWindowSnapshot;
  api->elementScreenRect = &ElementScreenRect;
  api->runUntil = &RunUntil;
  api->paintedFrames = &PaintedFrames;
  api->runViewScript = &RunViewScript;
  api->setViewPoolSize = &SetViewPoolSize;
  api->createAuthView = &CreateAuthView;
  api->authViewNavigate = &AuthViewNavigate;
  api->authViewNewSession = &AuthViewNewSession;
  api->destroyAuthView = &DestroyAuthView;
  api->sendPageEarly = &SendPageEarly;
  api->liveViews = &LiveViews;
  api->present = &Present;
}

}  // namespace qvdisplay

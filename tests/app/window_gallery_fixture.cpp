// What the gallery's suites share once per process, and the helpers of their cases.
#include "window_gallery_fixture.h"

namespace qvgallery {
namespace {

// Runs windows of the program on a private X server against a demo database and reports, as plain
// strings, the layout rules they break. The server and the display back-end start once per
// process; SetUp then gives each case its own peer, login, style sheets and box responder, and
// TearDown takes them down again. A window is opened, waited on until it stops painting,
// photographed, and measured by one script in its view, whose answer becomes the strings that the
// cases turn into failures. The free functions drive the same windows with a real pointer and
// keyboard, checking place and focus first.
qvtest::XvfbServer g_x;

// The checks, run in the view: every rule the window breaks, as {rule, what}.
const char* const kRulesScript = R"JS((function () {
const out = [];
const vw = window.innerWidth, vh = window.innerHeight;
const add = (rule, el, more) => { if (out.length < 40) out.push({rule: rule, at: name(el) + (more ? ' ' + more : '')}); };
function name(el) {
  if (!el || !el.tagName) return '';
  let s = el.tagName.toLowerCase();
  if (el.id) return s + '#' + el.id;
  for (const a of ['field', 'hf', 'panel', 'name', 'class'])
    if (el.getAttribute(a)) return s + '[' + a + '=' + el.getAttribute(a) + ']' + (el.parentElement && el.parentElement.id ? ' in #' + el.parentElement.id : '');
  return s + (el.parentElement ? ' in ' + name(el.parentElement) : '');
}
function shown(el) {
  const r = el.getBoundingClientRect();
  if (r.width < 1 || r.height < 1) return null;
  if (getComputedStyle(el).visibility === 'hidden') return null;
  return r;
}
function lineHeight(cs) {
  const lh = parseFloat(cs.lineHeight);
  return isNaN(lh) ? parseFloat(cs.fontSize) * 1.45 : lh;
}
// The part of the element its scrolling or clipping ancestors let show, in the viewport.
function visiblePart(el) {
  const r = el.getBoundingClientRect();
  let l = r.left, t = r.top, rt = r.right, b = r.bottom, scrolled = false;
  for (let p = el.parentElement; p && p !== document.body && p !== document.documentElement; p = p.parentElement) {
    const cs = getComputedStyle(p);
    if (cs.overflowX === 'visible' && cs.overflowY === 'visible') continue;
    const q = p.getBoundingClientRect();
    l = Math.max(l, q.left); t = Math.max(t, q.top); rt = Math.min(rt, q.right); b = Math.min(b, q.bottom);
    if (p.scrollHeight > p.clientHeight + 1 || p.scrollWidth > p.clientWidth + 1) scrolled = true;
  }
  return {l: Math.max(l, 0), t: Math.max(t, 0), r: Math.min(rt, vw), b: Math.min(b, vh), scrolled: scrolled};
}
function inPopup(el) { return !!el.closest('menu,popup,[data-s-popup]'); }

// A list cell a clerk must read whole: an order, waybill or purchase number, a barcode or
// code (letters and digits, at least one digit), a date with or without its time, an amount.
const readWhole = [/^(?=[^ ]*\d)[A-Za-z0-9][A-Za-z0-9._\-\/#]{2,39}$/, /^\d{4}-\d{2}-\d{2}( \d{2}:\d{2}(:\d{2})?)?$/,
                   /^[-+]?[\u00a5\uffe5$]?-?\d[\d,]*(\.\d+)?%?$/];
// no cell's text draws outside its cell, and a list's numbers, codes, dates and amounts are
// not cut or ellipsised
// a names column (its field ends in "Name", or the brand) or a notes column (its field
// ends in "Remark" or "Summary") shows a short text whole
const namesColumn = (h) => { const f = ((h && (h.getAttribute('hf') || h.getAttribute('field'))) || '').toLowerCase();
  return f === 'brand' || (f.length > 4 && (f.endsWith('name') || f.endsWith('name2'))) ||
         f.endsWith('remark') || f.endsWith('summary'); };
let cells = 0;
for (const table of document.querySelectorAll('table')) {
  let rows = 0;
  const list = table.classList.contains('listview');
  const head = list ? (table.querySelector(':scope > tr.header') || (table.rows || [])[0]) : null;
  const names = head ? Array.from(head.cells).map(namesColumn) : [];
  for (const tr of table.rows || []) {
    if (++rows > 40) break;
    for (const c of tr.cells) {
      if (++cells > 4000) break;
      const r = shown(c);
      if (!r) continue;
      const cs = getComputedStyle(c);
      const text = (c.textContent || '').trim();
      if (c.scrollWidth > c.clientWidth + 2 && cs.overflowX === 'visible')
        add('cell text outside its cell', c, JSON.stringify(text.slice(0, 20)));
      else if (c.scrollHeight > c.clientHeight + 2 && cs.overflowY === 'visible')
        add('cell text outside its cell', c, JSON.stringify(text.slice(0, 20)) + ' (below)');
      else if (list && c.scrollWidth > c.clientWidth + 1 && readWhole.some(x => x.test(text)))
        add('list value cut in its cell', c, JSON.stringify(text) + ' in ' + c.clientWidth + ' of ' + c.scrollWidth + ' px');
      else if (list && tr !== head && names[c.cellIndex] && text && text.length <= 24 && !text.includes('\n') &&
               c.tagName === 'TD' && !c.hasAttribute('hf') && !tr.classList.contains('header') &&
               !tr.classList.contains('filter') && c.scrollWidth > c.clientWidth + 1)
        add('list name cut in its cell', c, JSON.stringify(text) + ' in ' + c.clientWidth + ' of ' + c.scrollWidth + ' px');
    }
  }
}
// an edit in a list's line (a price, a count) shows its number whole
// (a filter row's typed search is no line)
for (const f of document.querySelectorAll('table.listview > tr > td input')) {
  const tr = f.parentElement.parentElement, list = tr.parentElement;
  if (Array.prototype.indexOf.call(list.children, tr) < Math.max(1, +list.getAttribute('fixedrows') || 1)) continue;
  if (f.type !== 'text' || !shown(f) || !readWhole.some(x => x.test((f.value || '').trim()))) continue;
  if (f.scrollWidth > f.clientWidth + 1)
    add('list value cut in its edit', f, JSON.stringify(f.value) + ' in ' + f.clientWidth + ' of ' + f.scrollWidth + ' px');
}
// dates read yyyy-MM-dd: in the texts shown, and in the date fields, whose parts follow
// the view's language
{
  const other = /(^|[^\d])(\d{1,2}\/\d{1,2}\/\d{2,4}|\d{4}\/\d{1,2}\/\d{1,2}|\d{4}\.\d{1,2}\.\d{1,2})([^\d]|$)/;
  const walker = document.createTreeWalker(document.body, NodeFilter.SHOW_TEXT);
  let texts = 0, dated = 0;
  for (let t = walker.nextNode(); t && ++texts < 20000 && dated < 3; t = walker.nextNode()) {
    const m = other.exec(t.nodeValue);
    if (m && t.parentElement && shown(t.parentElement) && !inPopup(t.parentElement)) {
      add('date not yyyy-MM-dd', t.parentElement, JSON.stringify(m[2]));
      ++dated;
    }
  }
  for (const f of document.querySelectorAll('input[type=text],textarea')) {
    const m = other.exec(f.value || '');
    if (m && shown(f)) add('date not yyyy-MM-dd', f, JSON.stringify(m[2]));
  }
  // a date or time field holds its whole value as text, or nothing (no stand-in parts),
  // and shows it whole beside its calendar's arrow
  const whole = {date: /^(\d{4}-\d{2}-\d{2})?$/, time: /^(\d{2}:\d{2}:\d{2})?$/};
  for (const f of document.querySelectorAll('input[data-qv-when]')) {
    const type = f.getAttribute('data-qv-when');
    if (f.type !== 'tel') add('date or time field not a plain field', f, f.type);
    else if (whole[type] && !whole[type].test(f.value) && shown(f))
      add(type === 'date' ? 'date not yyyy-MM-dd' : 'time not HH:mm:ss', f, JSON.stringify(f.value));
    else if (f.value && shown(f) && f.scrollWidth > f.clientWidth + 1)
      add('date or time field text cut', f, JSON.stringify(f.value) + ' in ' + f.clientWidth + ' of ' + f.scrollWidth + ' px');
  }
}
// no two sibling boxes overlap except where the page positions them
let parents = 0;
for (const p of document.querySelectorAll('body, body *')) {
  if (p.children.length < 2 || ++parents > 3000) continue;
  if (p.tagName === 'SELECT' || p.tagName === 'TR' || inPopup(p) || !shown(p)) continue;
  const kids = [];
  for (const k of p.children) {
    const cs = getComputedStyle(k);
    if (cs.display === 'inline' || cs.display === 'none' || cs.display === 'contents') continue;
    if (cs.position === 'absolute' || cs.position === 'fixed' || cs.position === 'sticky') continue;
    if (cs.position === 'relative' && ((parseFloat(cs.top) || 0) || (parseFloat(cs.left) || 0))) continue;
    if (cs.float !== 'none' || parseFloat(cs.marginLeft) < 0 || parseFloat(cs.marginTop) < 0) continue;
    const r = shown(k);
    if (r) kids.push([k, r]);
    if (kids.length > 60) break;
  }
  for (let i = 0; i < kids.length; i++)
    for (let j = i + 1; j < kids.length && j < i + 8; j++) {
      const a = kids[i][1], b = kids[j][1];
      const w = Math.min(a.right, b.right) - Math.max(a.left, b.left), h = Math.min(a.bottom, b.bottom) - Math.max(a.top, b.top);
      if (w > 2 && h > 2) add('sibling boxes overlap', kids[i][0], 'and ' + name(kids[j][0]));
    }
}
// a list window shows at least 10 rows; a header cell is at most two lines high
let main = null, mainArea = 0;
for (const t of document.querySelectorAll('table.listview')) {
  const r = shown(t);
  if (!r) continue;
  const v = visiblePart(t);
  const area = Math.max(0, v.r - v.l) * Math.max(0, v.b - v.t);
  if (area > mainArea) { main = t; mainArea = area; }
  const head = t.querySelector(':scope > tr.header') || t.querySelector(':scope > tr');
  if (head && head.querySelector(':scope > th'))
    for (const c of head.children) {
      const cr = shown(c);
      if (!cr) continue;
      const cs = getComputedStyle(c);
      const inner = c.clientHeight - parseFloat(cs.paddingTop) - parseFloat(cs.paddingBottom);
      if (inner > lineHeight(cs) * 2 + 3) add('header cell more than two lines', c, Math.round(inner / lineHeight(cs)) + ' lines');
    }
}
const stats = {vw: vw, vh: vh, scrollH: document.documentElement.scrollHeight};
if (main && mainArea > vw * vh * 0.1) {
  const v = visiblePart(main);
  // the fixed rows (heading, filters) stand above the rows that scroll
  const fixed = Math.max(1, +main.getAttribute('fixedrows') || 1);
  let headH = 0, rowH = 0, i = 0;
  for (const tr of main.querySelectorAll(':scope > tr:not([data-rw-space])')) {
    const h = tr.getBoundingClientRect().height;
    if (i++ < fixed) headH += h;
    else if (h >= 8) { rowH = h; break; }
  }
  if (!rowH) rowH = 22;
  const rows = Math.floor((v.b - v.t - headH) / rowH + 0.05);
  stats.listRows = rows;
  if (rows < 10) add('list shows fewer than 10 rows', main, rows + ' rows of ' + Math.round(rowH) + ' px');
}
// a closed drop-down is at most one and a half lines high
for (const s of document.querySelectorAll('select')) {
  if (s.multiple || s.size > 1) continue;
  const r = shown(s);
  if (!r) continue;
  const cs = getComputedStyle(s);
  if (r.height > lineHeight(cs) * 1.5 + 10) add('closed drop-down higher than 1.5 lines', s, Math.round(r.height) + ' px');
}
// the buttons of the action bar are inside the visible window, whole, without scrolling
// the window (inner panels may scroll)
for (const b of document.querySelectorAll('button, input[type=button], input[type=submit]')) {
  if (inPopup(b) || !shown(b)) continue;
  const v = visiblePart(b);
  if (v.scrolled) continue;
  const r = b.getBoundingClientRect();
  if (r.right > vw + 1 || r.bottom > vh + 1 || v.r <= v.l || v.b <= v.t)
    add('button outside the visible window', b, JSON.stringify((b.textContent || '').trim().slice(0, 12)) +
        (v.r > v.l && v.b > v.t ? ' (in part)' : ''));
}
// nothing the page shows is cut by the window's bottom edge: a text or a control ends
// inside the window, or lies in a panel that scrolls
{
  let seen = 0;
  for (const el of document.querySelectorAll('body *')) {
    if (++seen > 8000) break;
    if (inPopup(el)) continue;
    const control = /^(INPUT|SELECT|TEXTAREA|BUTTON)$/.test(el.tagName);
    if (!control && !Array.from(el.childNodes).some(n => n.nodeType === 3 && n.nodeValue.trim())) continue;
    const r = shown(el);
    if (!r || r.top >= vh - 1 || r.bottom <= vh + 1) continue;
    const v = visiblePart(el);
    if (v.scrolled || v.b <= v.t) continue;
    add('cut by the window\'s bottom edge', el, JSON.stringify((el.textContent || el.value || '').trim().slice(0, 12)) +
        ' at ' + Math.round(r.top) + '-' + Math.round(r.bottom) + ' of ' + vh);
  }
}
// a panel that scrolls (not a list) keeps the window's action buttons (a row of buttons
// alone, not a field's own button) in view: none lies below what the panel shows before
// it is scrolled
const actionRow = (b) => { const p = b.parentElement;
  return !!p && Array.from(p.childNodes).every(n => n.nodeType === 3 ? !n.nodeValue.trim() :
                                                  n.nodeType !== 1 || /^(BUTTON|INPUT)$/.test(n.tagName) &&
                                                  (n.tagName === 'BUTTON' || /^(button|submit)$/.test(n.type))); };
for (const b of document.querySelectorAll('button, input[type=button], input[type=submit]')) {
  if (inPopup(b) || !shown(b) || b.closest('table, tr') || !actionRow(b)) continue;
  const v = visiblePart(b);
  if (!v.scrolled) continue;
  let panel = b.parentElement;
  for (; panel && panel !== document.body; panel = panel.parentElement) {
    const cs = getComputedStyle(panel);
    if ((cs.overflowY === 'auto' || cs.overflowY === 'scroll') && panel.scrollHeight > panel.clientHeight + 1) break;
  }
  if (!panel || panel === document.body) continue;
  const pr = panel.getBoundingClientRect(), r = b.getBoundingClientRect();
  if (r.top >= pr.top + panel.clientHeight - 1 && pr.bottom >= vh - 2)
    add('button in view only after scrolling', b, JSON.stringify((b.textContent || '').trim().slice(0, 12)) +
        ' in ' + name(panel));
}
// a tab of a strip shows its buttons (its close button) whole, however many tabs there are
for (const tab of document.querySelectorAll('[data-qv-strip] > [data-qv-tab]')) {
  if (!shown(tab)) continue;
  for (const b of tab.querySelectorAll(':scope > button')) {
    const r = b.getBoundingClientRect(), v = visiblePart(b);
    if (getComputedStyle(b).display === 'none') continue;
    if (r.width < 4 || v.r - v.l < r.width - 1 || v.b - v.t < r.height - 1 || tab.scrollWidth > tab.clientWidth + 1)
      add('tab button cut', tab, JSON.stringify((tab.textContent || '').trim().slice(0, 12)) + ' ' +
          Math.round(Math.max(0, v.r - v.l)) + ' of ' + Math.round(r.width) + ' px');
  }
}
// a checkable list's check box stays clear of the first column's text
for (const t of document.querySelectorAll('table.listview[checkable]')) {
  let rows = 0;
  for (const tr of t.querySelectorAll(':scope > tr')) {
    if (++rows > 12) break;
    const c = tr.firstElementChild;
    if (!c || !shown(c) || !(c.textContent || '').trim()) continue;
    const range = document.createRange();
    range.selectNodeContents(c);
    const r = range.getBoundingClientRect();
    if (r.width > 0 && r.left < c.getBoundingClientRect().left + 15) { add('check box over the first column', c); break; }
  }
}
// under the window manager's title the page draws no title of its own
if (document.documentElement.hasAttribute('data-qv-framed'))
  for (const t of document.querySelectorAll('.sys_caption .sys_title'))
    if (shown(t)) add('page caption beside the frame title', t);
// a tab strip's tabs share one line, and only the selected panel shows
for (const strip of document.querySelectorAll('[data-qv-strip]')) {
  let top = null;
  for (const tab of strip.querySelectorAll(':scope > [data-qv-tab]')) {
    const r = shown(tab);
    if (!r) continue;
    if (top === null) top = r.top;
    else if (Math.abs(r.top - top) > 3) { add('tabs on more than one line', strip); break; }
  }
}
for (const tabs of document.querySelectorAll('[data-qv-tabs]')) {
  let n = 0;
  for (const panel of tabs.querySelectorAll('[data-qv-panel]'))
    if (panel.closest('[data-qv-tabs]') === tabs && shown(panel)) ++n;
  if (n > 1) add('more than one tab panel shown', tabs, n + ' panels');
}
return JSON.stringify({broken: out, stats: stats});
})())JS";

}  // namespace

// Once for every suite of the process: a second suite finds it started (or failed).
void WindowGallery::SetUpTestSuite() {
  // Without QV_XVFB_TEST nothing starts and SetUp skips the cases.
  if (!std::getenv("QV_XVFB_TEST") || tried_) return;
  // Set before the work rather than after it, so a start that failed is not tried again by the
  // next suite. started_ then stays false, and SetUp fails each case with its own message.
  tried_ = true;
  // Must come before the display back-end starts, as GSettings picks its backend from the
  // environment when it is first used.
  setenv("GSETTINGS_BACKEND", "memory", 1);  // no session bus on the private server
  try {
    (void)GalleryDbFolder();
  } catch (const std::exception& e) {
    // The reason is printed here because SetUp later only knows that something did not start. The
    // exception ends at this point, so the suite's cases still run and fail one by one.
    std::fprintf(stderr, "gallery: %s\n", e.what());
    return;
  }
  // The size goes in before Start. The laptop-size cases assert a work area of at most 1366 by
  // 768, so a larger screen here would fail them.
  g_x.SetScreen("1366x768x24");
  // The back-end needs a running X server, so it is tried only once g_x is up. If the back-end
  // fails, the server is left running with started_ false; StopForTheProcess still ends it.
  if (!g_x.Start() || !qvdisplay::Start(qvdisplay::Choice::Display)) return;
  started_ = true;
}

void WindowGallery::StopForTheProcess() {
  // Asks for tried_, not started_, so that a start that got only halfway is cleaned up too.
  // Without any attempt there is nothing to stop.
  if (!tried_) return;
  // The back-end is a client of the X server and has to go first. Clearing both flags afterwards
  // lets a later SetUpTestSuite start everything anew.
  qvdisplay::Stop();
  g_x.Stop();
  tried_ = started_ = false;
}

// gtest ends each suite on its own; the gallery's process-wide start ends after them all.
class GalleryProcessEnd : public ::testing::Environment {
 public:
  // gtest calls this after the last suite, which a suite's own TearDownTestSuite could not
  // promise: the next suite would find the server gone.
  void TearDown() override { WindowGallery::StopForTheProcess(); }
};
namespace {
// The variable exists for its initializer, which registers the environment before main and so
// before gtest runs anything. gtest takes ownership of the object, hence a new without a delete.
[[maybe_unused]] ::testing::Environment* const kProcessEnd = ::testing::AddGlobalTestEnvironment(new GalleryProcessEnd);
}  // namespace

void WindowGallery::SetUp() {
  // Has to stand before the check of started_: without the variable nothing was started, and the
  // assertion would fail cases that should be skipped.
  if (!std::getenv("QV_XVFB_TEST")) GTEST_SKIP() << "real windows run in their own test entry";
  ASSERT_TRUE(started_) << "the database, Xvfb or the display back-end did not start";
  // Repeated for each case, before any window exists, so that tasks meant for the UI thread go to
  // the thread that runs the case.
  SetUiThreadId(win::GetCurrentThreadId());
  win::SetTaskDrain(&DrainGuiTasks);
  LoadSqlCatalog();
  RegisterDbBackends();
  soci::dti::SetSettings(qvtest::DtiTestSettings());
  qvtest::DevLoginSettings settings;
  settings.target = qvtest::MariadbTarget::FromDevDb(GalleryDbFolder(), "quorv");
  settings.account = "demo";
  // The peer comes before the connection because its Parameters supply the connection string.
  // TearDown goes the other way and closes the connection before it drops the peer.
  peer_ = std::make_unique<qvtest::DtiPeer>(qvtest::DevServerOptions(settings));
  ConnectServerDb("dti://" + peer_->Parameters("account=demo pass='demo-admin'", "admin"));
  CurrentUserRecord admin;
  admin.UID = 1;
  admin.UserName = L"admin";
  admin.GroupIds = L"0";  // the administrator's group, as the login gives it
  BasicTools::SetCurrentUser(admin);
  OpenLocalConfigDb("sqlite3://db=" + (config_.path() / "config.qvx").string());
  // Emptied before the sheets are appended, so that sheets loaded earlier in the process do not
  // add up with these and change the measures.
  htmlayout::ClearMasterCSS();
  ASSERT_TRUE(AppendMasterStyleSheets());
  AddResourceLoader(new htmlayout::CZipResLoader(L"SKIN"));
  AddResourceLoader(new CBarcodeResLoader());
  InitThreadTimers();
  // Set to true only after the block has passed. If the registration fails, the assertion leaves
  // SetUp first, and the next case tries the startup steps and the registration again.
  static bool once = false;  // registrations made once per process
  if (!once) {
    qv::RunStartupSteps();
    ASSERT_TRUE(RegisterCoolWindowClasses(nullptr));
  }
  once = true;
  // The earlier responder is kept for TearDown, and for the case that wants the display's own
  // boxes and puts it back for a while. From here on a message box is recorded in boxes_ instead
  // of waiting for a user.
  previous_ = win::SetResponder(&boxes_);
}

void WindowGallery::TearDown() {
  // gtest calls TearDown even when SetUp skipped or failed, so the same two conditions are asked
  // again. Otherwise this would close windows and connections on a display that never started.
  if (!started_ || !std::getenv("QV_XVFB_TEST")) return;
  // The order matters. Watches end first so that none acts on a window being closed, then the
  // windows go while their timers and database are still there, then the timers and the
  // connection, and last the peer that served it.
  qvtest::EndWindowWatches();
  CloseAll();
  win::SetResponder(previous_);
  ReleaseThreadTimers();
  CloseDbConnection();
  peer_.reset();
  BasicTools::ResetLoginState();
  CloseLocalConfigDb();
  htmlayout::ClearMasterCSS();
  soci::dti::SetSettings(soci::dti::Settings());
}

// Asks for the first open window afresh on each turn instead of walking a list, since destroying
// one window can take others with it. The loop ends only because a destroyed window is no longer
// reported as open.
void WindowGallery::CloseAll() {
  while (htmlayout::CCoolWindow* w = FirstOpenWindow()) win::DestroyWindow(w->hwnd());
  // Tasks the closing windows left behind run now, inside the case that caused them, and not in
  // the middle of the next one.
  DrainGuiTasks();
  qvview::Pump();
  qvdisplay::Flush();
  // a main window that closes ends the program's loop; the next window is no program's end
  win::MSG m;
  // Both ends of the range are WM_QUIT, so other messages stay queued. It loops because several
  // closed main windows may each have left one.
  while (win::PeekMessageW(&m, nullptr, win::WM_QUIT, win::WM_QUIT, win::PM_REMOVE)) {
  }
}

// Reads the object from the active window's user data without checking its type, so it relies on
// that window keeping a CCoolWindow pointer or zero there. Zero comes back as null.
htmlayout::CCoolWindow* ActiveCoolWindow() {
  return reinterpret_cast<htmlayout::CCoolWindow*>(
      win::GetWindowLongPtrW(win::GetActiveWindow(), win::GWLP_USERDATA));
}

// Gives null both when no window is active and when a different one is, so a caller can simply ask
// again until the wanted window has come to the front.
htmlayout::CCoolWindow* WindowGallery::Active(const char* name) {
  htmlayout::CCoolWindow* w = ActiveCoolWindow();
  return w && GetWindowRegistryName(w) == name ? w : nullptr;
}

// For a window that is already open: unlike Check it neither opens nor closes it, so a case can go
// on using it. The name serves twice, as the snapshot's file name and as the label in the log. An
// empty result means no rule was broken.
std::vector<std::string> WindowGallery::Look(htmlayout::CCoolWindow* w, const std::string& name) {
  const win::HWND h = w->hwnd();
  WaitForData(h, w->root());
  std::filesystem::create_directories(Folder());
  EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(h, (Folder() / (name + ".png")).wstring()));
  std::vector<std::string> broken = ViewRules(h, name);
  if (std::string frame = FrameOutsideWorkArea(h); !frame.empty()) broken.push_back(frame);
  return broken;
}

// A window of its own stands in the screen's work area with the window manager's frame
// round it.
std::string WindowGallery::FrameOutsideWorkArea(win::HWND h) {
  // A child window, such as a tab, lies inside its parent and has no frame from the window
  // manager, so there is nothing to measure. An empty string stands for "no finding" throughout.
  if (static_cast<win::DWORD>(win::GetWindowLongPtrW(h, win::GWL_STYLE)) & win::WS_CHILD) return {};
  GtkWindow* gw = qvdisplay::gtk::WindowOf(h);
  if (!gw) return {};
  const win::RECT work = win::GetDisplayConfig().workArea;
  GdkRectangle frame{};
  // placed and framed once the window manager has answered
  qvdisplay::RunUntil(
      [&] {
        // Fetched again on every turn, as the GdkWindow does not exist until the widget is
        // realized. Extents read before the window manager has answered would leave out its title
        // bar and borders, or give the old position.
        GdkWindow* g = gtk_widget_get_window(GTK_WIDGET(gw));
        if (!g || !gtk_widget_get_mapped(GTK_WIDGET(gw)) || qvdisplay::gtk::AwaitingWindowManager()) return false;
        gdk_window_get_frame_extents(g, &frame);
        return frame.width > 0;
      },
      kWait);
  // A frame that could not be measured in time yields no finding here, so an empty result does not
  // prove that the window was placed.
  if (frame.width <= 0) return {};
  // Right and bottom edges are position plus size. With a work area from 0,0 to 1366,768, a frame
  // of 1300x700 at 100,20 ends at 1400 and is reported, though its width alone would fit.
  if (frame.x < work.left || frame.y < work.top || frame.x + frame.width > work.right ||
      frame.y + frame.height > work.bottom)
    return "window outside the work area: frame " + std::to_string(frame.width) + "x" +
           std::to_string(frame.height) + " at " + std::to_string(frame.x) + "," + std::to_string(frame.y);
  return {};
}

// Looked for by tasks posted again and again, never by a loop inside one: a click the
// loop dispatched could start the dialog's modal loop beneath it, which would then wait
// for ever for the task that closes it; a dialog that opens too late is still closed.
void WindowGallery::WhenOpen(const char* name, std::function<void(htmlayout::CCoolWindow*)> act, bool* seen) {
  // Returns at once; the act runs later, when the loop finds the window. It must therefore be
  // called before the click that opens the dialog, and both seen and whatever act refers to have
  // to live until the watch has ended.
  qvtest::WhenWindowOpens(
      name,
      [act = std::move(act), seen](htmlayout::CCoolWindow* w) {
        *seen = true;
        // seen is already true here, so an act that returns early still counts as a dialog that
        // opened. The WM_CLOSE after it is posted, not sent, which lets this task return before
        // the dialog's own loop handles the close.
        act(w);
        if (win::IsWindow(w->hwnd())) win::PostMessageW(w->hwnd(), win::WM_CLOSE, 0, 0);
      },
      kWait);
}

// The watch is set before open() is called, because open() may run a modal loop that returns only
// once the dialog has closed. The inspection and the closing then happen inside that loop, and the
// findings wait in the shared state until control is back here.
void WindowGallery::SeeDialog(const char* name, const std::string& shot, const std::function<void()>& open,
                              const std::function<void(htmlayout::CCoolWindow*)>& inside) {
  // Shared with the watch, which may outlive this call when the dialog comes too late:
  // then it only closes the dialog, as the callers' references are gone.
  struct Seen {
    bool seen = false, waiting = true;
    std::vector<std::string> broken;
  };
  auto state = std::make_shared<Seen>();
  qvtest::WhenWindowOpens(
      name,
      [state, shot, &inside](htmlayout::CCoolWindow* w) {
        // inside is held by reference and is valid only while this call is running, so it may be
        // touched only while waiting is true. A dialog that comes later skips straight to the
        // close.
        if (state->waiting) {
          state->seen = true;
          WaitForData(w->hwnd(), w->root());
          if (inside) inside(w);
          // inside may itself have closed the dialog, for instance by pressing its button. There
          // is then nothing left to photograph or measure.
          if (win::IsWindow(w->hwnd())) state->broken = Look(w, shot);
        }
        if (win::IsWindow(w->hwnd())) win::PostMessageW(w->hwnd(), win::WM_CLOSE, 0, 0);
      },
      kWait);
  open();
  qvview::Pump();
  // Needed for a dialog that is not modal or opens from a posted task: open() has then returned
  // before the dialog appears. After a modal one seen is already true and this passes at once.
  EXPECT_TRUE(qvdisplay::RunUntil([&] { return state->seen; }, kWait)) << name << " did not open for " << shot;
  // From now on the watch may no longer use the caller's references.
  state->waiting = false;
  for (const std::string& b : state->broken) ADD_FAILURE() << shot << ": " << b;
}

// Opens the tab through the main window's own menu handling, without clicks, so the menus need not
// be open. Null means that the item is missing, was refused, or did not bring up the named tab in
// time; the last case and a missing item are also recorded as failures.
CBaseWindow* WindowGallery::OpenTabWithData(CMainWindow* main, const wchar_t* id, const char* name) {
  const element item = main->root().find_first(id);
  EXPECT_TRUE(item) << name;
  if (!item || !main->OpenMenuItem(item)) return nullptr;
  EXPECT_TRUE(qvdisplay::RunUntil(
      [&] {
        // Tasks are run inside the condition, so that a tab opened by a posted task can appear
        // while this waits.
        DrainGuiTasks();
        CBaseWindow* t = main->ActiveTabWindow();
        return t && GetWindowRegistryName(t) == name;
      },
      kWait))
      << name;
  // Asked again because EXPECT_TRUE does not stop the function: after a timeout some other tab may
  // be active, and the caller must get null rather than that one.
  CBaseWindow* t = main->ActiveTabWindow();
  if (!t || GetWindowRegistryName(t) != name) return nullptr;
  WaitForData(t->hwnd(), t->root());
  return t;
}

CBaseWindow* WindowGallery::OpenStockMenuTab(CMainWindow* main, const char* group, const wchar_t* id,
                                             const char* name) {
  // group is a whole selector and is clicked as it stands, while id is the bare id without its
  // '#'. With group "#li_a" and id "li_b" the clicks are "#li_stock", "#li_a" and "#li_a #li_b".
  const std::wstring g = qv::Utf8ToWide(group);
  return OpenByClicks(main, {L"#li_stock", g, g + L" #" + id}, name);
}

// The clicks must be listed from the menu bar inwards. Each element is looked up only after the
// click before it has been pumped, so an item that its menu fills in on opening is still found.
CBaseWindow* WindowGallery::OpenByClicks(CMainWindow* main, const std::vector<std::wstring>& clicks, const char* name) {
  for (const std::wstring& c : clicks) {
    EXPECT_TRUE(htmlayout::input::Click(main->root().find_first(c))) << qv::WideToUtf8(c);
    qvview::Pump();
  }
  // Read right after the last pump, with no wait for a slow tab as in OpenTabWithData. A tab of
  // another name is recorded as a failure and comes back as null.
  CBaseWindow* w = main->ActiveTabWindow();
  EXPECT_TRUE(w && GetWindowRegistryName(w) == name) << name;
  if (w) WaitForData(w->hwnd(), w->root());
  return w && GetWindowRegistryName(w) == name ? w : nullptr;
}

// Waits in two steps, first for a page to exist and then for it to stop changing. Without the
// first, a view that has not painted yet would look finished.
void WindowGallery::WaitForData(win::HWND h, const element& root) {
  using clock = std::chrono::steady_clock;
  // first the view shows the page at all (a new view's process starts slowly)
  qvdisplay::RunUntil(
      [&] {
        std::string shown;
        // A window that closed itself or has no root ends the wait too, so callers that go on
        // using the window have to check it again, as Check does.
        return !win::IsWindow(h) || !root ||
               (qvdisplay::RunViewScript(h, "document.body&&document.body.childElementCount>0?'1':''", &shown) &&
                shown == "1");
      },
      kWait);
  // Quiet is counted from the last painted frame. If frames arrive at 0, 300 and 700 ms, the clock
  // restarts at each one and the wait ends shortly after 1200 ms. Draining tasks in the condition
  // lets lists that are filled by tasks keep it going. The limit of 10000 ends the wait for a page
  // that never stops painting.
  unsigned long frames = qvdisplay::PaintedFrames();
  auto quiet = clock::now();
  qvdisplay::RunUntil(
      [&] {
        DrainGuiTasks();
        qvview::Pump();
        if (qvdisplay::PaintedFrames() != frames) {
          frames = qvdisplay::PaintedFrames();
          quiet = clock::now();
        }
        return clock::now() - quiet > std::chrono::milliseconds(500);
      },
      10000);
  qvdisplay::Flush(true);
}

// Opens the named window alone, with no caller or parameters, collects what it breaks and closes
// everything again on each way out, so the next window starts on an empty screen. Broken rules go
// into the outcome instead of failing here, which lets the caller drop or expect some of them.
Outcome WindowGallery::Check(const std::string& name) {
  Outcome o{name, {}};
  // Boxes from before are dropped, so that any box found below was shown by this window.
  boxes_.boxes.clear();
  CBaseWindow* w = OpenWindowByName(nullptr, nullptr, name.c_str(), nullptr, true, nullptr);
  if (!w) {
    o.broken.push_back("does not open" +
                       (boxes_.boxes.empty() ? std::string() : ": " + qv::WideToUtf8(boxes_.boxes.front())));
    CloseAll();
    return o;
  }
  const win::HWND h = w->hwnd();
  WaitForData(h, w->root());
  // Asked through the handle saved before the wait, not through w, because a window that closed
  // itself may have taken its object along.
  if (!win::IsWindow(h)) {
    o.broken.push_back("closed itself" +
                       (boxes_.boxes.empty() ? std::string() : ": " + qv::WideToUtf8(boxes_.boxes.front())));
    CloseAll();
    return o;
  }
  for (const std::wstring& b : boxes_.boxes) o.broken.push_back("shows a box while opening: " + qv::WideToUtf8(b));
  std::filesystem::create_directories(Folder());
  // (a window the window manager maps late has nothing to photograph before)
  EXPECT_TRUE(qvdisplay::RunUntil(
      [&] { return qvdisplay::SaveWindowSnapshot(h, (Folder() / (name + ".png")).wstring()); }, kWait))
      << name;
  // the window fits the screen's work area
  win::RECT rc{};
  // This is the rectangle the window reports for itself; the frame the window manager drew round
  // it is checked separately below. A window can pass the one and break the other.
  win::GetWindowRect(h, &rc);
  const win::RECT work = win::GetDisplayConfig().workArea;
  if (rc.left < work.left || rc.top < work.top || rc.right > work.right || rc.bottom > work.bottom)
    o.broken.push_back("window larger than the work area: " + std::to_string(rc.right - rc.left) + "x" +
                       std::to_string(rc.bottom - rc.top) + " at " + std::to_string(rc.left) + "," +
                       std::to_string(rc.top));
  if (std::string frame = FrameOutsideWorkArea(h); !frame.empty()) o.broken.push_back(frame);
  for (std::string& b : ViewRules(h, name)) o.broken.push_back(std::move(b));
  // Only for popup windows, the dialogs. In other windows an empty list is not held against them.
  if (static_cast<win::DWORD>(win::GetWindowLongPtrW(h, win::GWL_STYLE)) & win::WS_POPUP)
    for (std::string& b : EmptyBoundLists(w->root())) o.broken.push_back(std::move(b));
  CloseAll();
  return o;
}

// A dialog's list that its window bound while opening, on a statement that takes nothing
// from a caller, shows rows of the demo data: an empty one is a fill that failed, or a
// statement that finds nothing it should. (A list bound with its caller's values, the
// order or sheet of a window opened alone here, may well be empty.)
std::vector<std::string> WindowGallery::EmptyBoundLists(const element& root) {
  std::vector<std::string> broken;
  for (const element& list : root.select_all(L"table.listview")) {
    const auto* q = htmlayout::db_list_behavior::GetQueryParams(list);
    // Leaves out lists without a query, lists whose statement takes values, since those depend on
    // a caller, lists with no statement, and lists the page hides. What remains should have found
    // rows by itself.
    if (!q || q->value_count != 0 || q->statement.empty() || list.get_style_attribute(L"display") == L"none") continue;
    // The fixed rows at the top are headings and filters, not data. With fixedrows 2 counting
    // begins at child 2; a missing, zero or negative value still skips the one heading row.
    const int fixed = std::max(1, list.get_attribute_int(L"fixedrows", 1));
    int rows = 0;
    for (unsigned i = static_cast<unsigned>(fixed); i < list.children_count(); ++i) {
      const element r = list.child(i);
      // A row counts only if it is a visible tr with some text, so a hidden template or a blank
      // filler row does not make an empty list look filled.
      if (r.tag() == L"tr" && !r.has_attribute(L"hidden") && !Trim(r.text()).empty()) ++rows;
    }
    // The beginning of this message is matched by the case that excuses the dialogs in
    // kEmptyWhenAlone. If the wording changes here, it has to change there too.
    if (rows == 0)
      broken.push_back("dialog list bound empty: " + qv::WideToUtf8(list.get_attribute(L"id", L"")) + " (" +
                       q->statement.substr(0, 60) + ")");
  }
  return broken;
}

// Runs kRulesScript in the window's view and turns its JSON into one string per finding. The
// script stops adding after 40 findings, so a long list may be incomplete. stats may be null; it
// is left untouched when the view gives no usable answer.
std::vector<std::string> WindowGallery::ViewRules(win::HWND h, const std::string& name, nlohmann::json* stats) {
  std::vector<std::string> broken;
  std::string text;
  if (const char* js = std::getenv("QV_GALLERY_PROBE")) {  // a developer's question to the view
    qvdisplay::RunViewScript(h, js, &text);
    std::fprintf(stderr, "gallery: %s probe %s\n", name.c_str(), text.c_str());
  }
  // A view that does not answer is itself returned as a finding. An empty result would read as a
  // window that keeps every rule.
  if (!qvdisplay::RunViewScript(h, kRulesScript, &text)) return {"its view does not answer"};
  // Parsing with exceptions turned off yields a discarded value for bad text, which is no object
  // and so falls into the next line. The indexing further down relies on the script returning both
  // "broken" and "stats".
  const auto r = nlohmann::json::parse(text, nullptr, false);
  if (!r.is_object()) return {"its view answers no measures: " + text.substr(0, 80)};
  // The rule comes first and the place after it, because callers recognise a known finding by how
  // its string begins.
  for (const auto& b : r["broken"]) broken.push_back(b.value("rule", "") + ": " + b.value("at", ""));
  std::fprintf(stderr, "gallery: %s %s\n", name.c_str(), r["stats"].dump().c_str());
  if (stats) *stats = r["stats"];
  return broken;
}

// Runs xdotool with the given arguments and tells whether it succeeded. The child is polled
// without blocking, so this process can go on handling the very input that xdotool sends it.
bool Xdo(std::vector<std::string> args) {
  const pid_t pid = qvtest::SpawnProgram(qvtest::XdotoolArgv(args));
  if (pid < 0) return false;
  int status = -1;
  if (!qvdisplay::RunUntil([&] { return waitpid(pid, &status, WNOHANG) == pid; }, kWait)) {
    // After the kill a blocking waitpid collects the child, so that no zombie is left behind.
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
    return false;
  }
  // An exit by signal counts as a failure, as does any status but 0.
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Waits for the window manager as well as for the element, since a rectangle taken before the
// window is placed would point to the wrong spot. If the element never gets a box, the result has
// no width, and the caller has to look for that.
win::RECT ScreenRectOf(win::HWND h, const element& e) {
  win::RECT r{};
  qvdisplay::RunUntil(
      [&] {
        return !qvdisplay::gtk::AwaitingWindowManager() && qvdisplay::ElementScreenRect(h, e, &r) && r.right > r.left;
      },
      kWait);
  return r;
}

// what is a JavaScript expression about e, put into the script as it stands. For uid 57 and
// "e.value" the view evaluates String(e.value) on the element whose data-uid is 57. The answer is
// always text, so a truth value is compared with "true", and an element absent from the view gives
// an empty string.
std::string InView(win::HWND h, const element& e, const std::string& what) {
  std::string out;
  qvdisplay::RunViewScript(h, "(e => e ? String(" + what + ") : '')(document.querySelector('[data-uid=\"" +
                                  std::to_string(e.uid()) + "\"]'))", &out);
  return out;
}

// Records no failure and does not wait for the tab's data; the caller must check for null and call
// WaitForData if it needs the rows.
CBaseWindow* OpenOrderMenuTab(CMainWindow* main, const wchar_t* item, const char* name) {
  const element li = main->root().find_first(item);
  if (!li || !main->OpenMenuItem(li)) return nullptr;
  CBaseWindow* found = nullptr;
  qvdisplay::RunUntil(
      [&] {
        DrainGuiTasks();
        CBaseWindow* t = main->ActiveTabWindow();
        if (t && GetWindowRegistryName(t) == name) found = t;
        return found != nullptr;
      },
      kWait);
  return found;
}

// Gives the rectangle whose centre is to be clicked, once that point really shows this window. A
// position alone is not enough, as another window may still cover it and would take the click.
win::RECT ClickSpotOf(win::HWND h, const element& e) {
  win::RECT r = ScreenRectOf(h, e);
  const unsigned long xid = qvtest::XWindowOf(h);
  // Without an X window there is nothing to compare the point with, so the rectangle is returned
  // as measured.
  if (!xid) return r;
  qvtest::WindowAtPoint at;
  bool awaiting = false, placed = false;
  if (!qvdisplay::RunUntil(
          [&] {
            awaiting = qvdisplay::gtk::AwaitingWindowManager();
            placed = qvdisplay::ElementScreenRect(h, e, &r) && r.right > r.left;
            // The order of the conditions matters: r describes the element only when placed is
            // true, so the point is tested last. For a box from 100 to 140 across and 50 to 70
            // down it is 120,60.
            return !awaiting && placed && at.Shows(xid, (r.left + r.right) / 2, (r.top + r.bottom) / 2);
          },
          kWait)) {
    // The two flags still hold the last attempt and tell which condition was missing. The
    // rectangle is returned all the same, so the caller's click is still sent after the failure is
    // recorded.
    char window[32];
    std::snprintf(window, sizeof window, "0x%lx", xid);
    ADD_FAILURE() << "the spot to click never showed the window " << window
                  << (awaiting ? "; still waiting for the window manager" : "")
                  << (placed ? "" : "; the element has no box on the screen") << "; at (" << (r.left + r.right) / 2
                  << ", " << (r.top + r.bottom) / 2 << "): " << at.Describe((r.left + r.right) / 2, (r.top + r.bottom) / 2);
  }
  return r;
}

bool ClickAt(win::HWND h, const element& e) {
  // Brings the view up to date before its element is measured, or the click would go to where the
  // element was before the last change.
  qvdisplay::Flush(true);
  const win::RECT r = ClickSpotOf(h, e);
  // what the case looks at next is what the click did
  const bool sent = Xdo({"mousemove", "--sync", std::to_string((r.left + r.right) / 2),
                         std::to_string((r.top + r.bottom) / 2), "click", "1"});
  // Waited for only when xdotool succeeded, as a click that was never sent cannot arrive.
  if (sent) qvtest::ClickTaken(h);
  return sent;
}

bool ClickMenuItem(win::HWND h, const element& menu, const element& item, const std::function<bool()>& done) {
  // the window placed and focused first: the window manager has answered a question
  // asked after them, so the menu is where the view says
  qvtest::WindowManagerPing ping;
  // The result is not checked: if no answer comes in time, the clicks below are tried anyway and
  // report their own failure.
  qvdisplay::RunUntil([&] { return ping.Answered(); }, kWait);
  // The first step counts as done when the item has become visible, not when the click was sent.
  // Clicking the item earlier would hit whatever lies where the menu is going to open.
  const bool shown = qvtest::ClickOpens(
      h, [&] { return ClickAt(h, menu); },
      [&] {
        qvview::Pump();
        return item.is_visible();
      },
      kClickGrace, kWait);
  if (!shown) {
    ADD_FAILURE() << "the menu never showed its item";
    return false;
  }
  // the item is clicked again only while its menu still shows it: once the menu has
  // closed, the click was taken and its work is on its way
  bool first = true;
  const bool ok = qvtest::ClickOpens(
      h,
      [&] {
        // The first call always clicks. On a later one an item that is no longer visible gives
        // true without a click, so the work is not started twice and a click is not sent to what
        // lay beneath the menu.
        const bool click = first || item.is_visible();
        first = false;
        return !click || ClickAt(h, item);
      },
      [&] {
        qvview::Pump();
        return done();
      },
      kClickGrace, kWait);
  if (!ok) ADD_FAILURE() << "the item's click did not do its work";
  return ok;
}

// True means that the field has the keyboard, not merely that the click was sent.
bool ClickInto(win::HWND h, const element& field) {
  win::RECT at{};
  // A field that gets no box is answered with false here, before ClickSpotOf would record a
  // failure of its own. This leaves the verdict to the caller.
  if (!qvdisplay::RunUntil([&] { return qvdisplay::ElementScreenRect(h, field, &at) && at.right > at.left; }, kWait))
    return false;
  at = ClickSpotOf(h, field);
  return Xdo({"mousemove", "--sync", std::to_string((at.left + at.right) / 2),
              std::to_string((at.top + at.bottom) / 2), "click", "1"}) &&
         FocusLanded(h, field);
}

bool FocusLanded(win::HWND h, const element& field) {
  return qvdisplay::RunUntil(
      [&] {
        GtkWindow* gw = qvdisplay::gtk::WindowOf(h);
        // Three parties must agree: GTK that the window is active, the engine that the field has
        // the focus, and the view that its active element is the field or lies inside it. Keys
        // typed while one of them lags behind could go elsewhere.
        return gw && gtk_window_is_active(gw) && field.document()->focus() == field &&
               InView(h, field, "e.contains(document.activeElement)") == "true";
      },
      kWait);
}

// Acts like a barcode scanner, which types the code and ends with Return. Each step runs only if
// the one before succeeded, so Return is not pressed after text that failed to be typed.
bool ScanInto(win::HWND h, const element& field, const std::string& text) {
  // Typed only once the click has given the field the keyboard: on a loaded machine the
  // keys otherwise reach whatever held it before (a scan lost, no line added).
  return ClickInto(h, field) && Xdo({"type", "--delay", "20", text}) && Xdo({"key", "Return"});
}

// Takes the first column of the first row, the callback's false ending the walk there. No row and
// an empty cell both give an empty string, so a query that must tell them apart should count rows
// instead.
std::string ServerText(const std::string& sql) {
  std::string out;
  ForEachServerRow(sql, [&](const soci::row& r) {
    out = db::CellText(r, 0);
    return false;
  });
  return out;
}

}  // namespace qvgallery

namespace qvgallery {

// No menu of the main window runs past the screen: each menu of the bar and each
// submenu, opened in turn, stands inside the window's view (the window inside the
// work area), and one taller than its room scrolls, so every item can be reached.
TEST_F(WindowGallery, NoMenuOfTheMainWindowRunsPastTheScreen) {
  auto* main = dynamic_cast<CMainWindow*>(OpenWindowByName(nullptr, nullptr, "main", nullptr, true, nullptr));
  ASSERT_NE(main, nullptr);
  const win::HWND h = main->hwnd();
  // Also serves as the wait for the window to be placed, which the rectangle read below depends
  // on.
  ASSERT_GT(ScreenRectOf(h, main->root()).right, 0);
  win::RECT rc{};
  win::GetWindowRect(h, &rc);
  const win::RECT work = win::GetDisplayConfig().workArea;
  EXPECT_TRUE(rc.left >= work.left && rc.top >= work.top && rc.right <= work.right && rc.bottom <= work.bottom);
  // Looks at each popup menu the view displays and answers with an empty string when all fit. One
  // pixel of rounding is allowed: in a view 700 high a bottom edge at 701 passes and one at 702 is
  // reported. A menu inside the view is still reported if its content is taller than itself and it
  // does not scroll.
  static const char* const kMenuRule = R"JS((function () {
const vw = document.documentElement.clientWidth, vh = document.documentElement.clientHeight, out = [];
for (const m of document.querySelectorAll('menu[data-s-popup]')) {
  const cs = getComputedStyle(m);
  if (cs.display === 'none') continue;
  const r = m.getBoundingClientRect();
  const what = (m.parentElement && m.parentElement.id) || m.id || 'menu';
  if (r.left < -1 || r.top < -1 || r.right > vw + 1 || r.bottom > vh + 1)
    out.push(what + ' at ' + [r.left, r.top, r.right, r.bottom].map(Math.round).join(',') + ' in ' + vw + 'x' + vh);
  else if (m.scrollHeight > m.clientHeight + 1 && cs.overflowY !== 'auto' && cs.overflowY !== 'scroll')
    out.push(what + ' cuts off items it does not scroll to');
}
return out.join('; ');
})())JS";
  std::vector<std::string> broken;
  for (const element& title : main->root().select_all(L"#menu_bar > li")) {
    const element menu = title.find_first(L":root > menu");
    if (!menu || !title.is_visible()) continue;
    htmlayout::input::Click(title);
    if (!menu.get_state(htmlayout::STATE_POPUP)) continue;  // nothing in it to show
    // The empty element stands for the menu by itself, so the first round measures it before a
    // submenu is open. The rounds after it each open one submenu.
    std::vector<element> opened{element()};  // the menu alone, then with each submenu
    for (const element& sub : menu.select_all(L"li > menu")) opened.push_back(sub);
    for (const element& sub : opened) {
      const element item = sub ? sub.parent() : element();
      // The item of a submenu may be hidden, and a user could not open it then either.
      if (item && !item.is_visible()) continue;
      if (item) htmlayout::ctl::ShowPopup(item, sub);
      qvview::Pump();
      qvdisplay::Flush(true);
      std::string text;
      // measured once the view has laid out what the engine opened
      qvdisplay::RunUntil(
          [&] {
            // With a submenu open the view must hold at least two popups, the menu and the
            // submenu, otherwise one. Measuring sooner would judge the screen as it was before the
            // submenu appeared.
            qvview::Pump();
            return qvdisplay::RunViewScript(h, "String(document.querySelectorAll('menu[data-s-popup]').length)",
                                            &text) &&
                   std::atoi(text.c_str()) >= (item ? 2 : 1);
          },
          kWait);
      qvdisplay::RunViewScript(h, kMenuRule, &text);
      if (!text.empty()) broken.push_back(text);
      // Left closes the submenu but keeps its menu open for the next one; Escape after the loop
      // closes the menu itself before the next title is clicked.
      if (item) htmlayout::input::Key(*main->root().document(), htmlayout::VK_LEFT);
    }
    htmlayout::input::Key(*main->root().document(), htmlayout::VK_ESCAPE);
    qvview::Pump();
  }
  // broken.front() is evaluated only when the expectation fails, which is when the list has an
  // entry to show.
  EXPECT_TRUE(broken.empty()) << broken.size() << " menus: " << broken.front();
}

}  // namespace qvgallery

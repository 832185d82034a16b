/*
 * Supplies the page skeleton and the script that make a web view the engine's screen. The engine's
 * ops enter through window.__qv.apply, which builds or changes elements and records them in byUid;
 * listeners post the user's input to the qv handler as JSON. Both directions can cross, so an edit
 * carries a per-field serial and value and caret ops a base: after edits 1 and 2, an op with base
 * 1 is skipped and one with base 2 applied. Ops run in order, and an attrs, value or caret op
 * naming an element not yet built does nothing. The ready message follows once the document is
 * parsed.
 */
#include "platform/display/mirror.h"

namespace qvdisplay {

// Runs in the view before anything else. It builds what the mirror sends and reports
// what the user does, by element UID; it decides nothing itself. Tab, Enter and keys
// outside fields go to the engine, which owns focus chains and default buttons; text
// fields and selects stay native so input methods and popups work.
const char* BridgeScript() {
  // In a raw literal, backslashes in the script's patterns and strings reach the view unchanged;
  // the script must not contain the closing delimiter. The window.__qv test keeps a second run in
  // the same page from adding every listener twice. A page op empties byUid, serial, sent, chosen
  // and selAll before building, so edit counts restart from 0 with the new elements. While
  // applying is set, focusin posts nothing, so a focus the engine ordered is not sent back as the
  // user's. keydown reports a field's text before posting Enter or Tab, so the engine has the text
  // when the key arrives.
  return R"JS((function () {
'use strict';
if (window.__qv) return;
const handler = window.webkit && window.webkit.messageHandlers && window.webkit.messageHandlers.qv;
const post = (m) => { if (handler) handler.postMessage(JSON.stringify(m)); };
const byUid = new Map();
const serial = new Map();   // uid -> number of edits the view reported
const sent = new Map();     // uid -> text the engine last heard from this field
let applying = false;
const chosen = new Map();  // select -> uid of the option last reported or shown
let pointerFocus = false;

function uidOf(el) { return el && el.getAttribute ? +el.getAttribute('data-uid') || 0 : 0; }
function owner(t) { return t && t.closest ? t.closest('[data-uid]') : null; }
function isField(el) {
  if (!el) return false;
  if (el.tagName === 'TEXTAREA') return true;
  return el.tagName === 'INPUT' && (el.type === 'text' || el.type === 'password') && !el.hasAttribute('data-qv-when');
}
// A date or time field: a text field whose whole text the engine takes when it is left
// or Enter is pressed (the element itself, or the field a date widget holds).
function isPicker(el) { return !!el && el.tagName === 'INPUT' && el.hasAttribute('data-qv-when'); }
function isDateField(el) { return isPicker(el) && el.getAttribute('data-qv-when') === 'date'; }
function pickerOf(el) {
  if (isPicker(el)) return el;
  return el && el.hasAttribute && el.hasAttribute('data-qv-picker') ? el.querySelector(':scope > input') : null;
}
function focusable(el) { return el && el.hasAttribute && el.hasAttribute('data-qv-picker') ? pickerOf(el) || el : el; }
// The value each date or time field last had from the engine; a field the user typed
// into takes the engine's next value whatever it is (the same one after a refusal).
const engineDate = new WeakMap();
function forget(el) {
  const u = uidOf(el);
  if (u) byUid.delete(u);
  if (el.querySelectorAll) for (const k of el.querySelectorAll('[data-uid]')) byUid.delete(uidOf(k));
}
// `fresh`: an element just made, with no attributes yet (a new page's thousands of
// cells are spared reading back what they never had)
function setAttrs(el, a, fresh) {
  if (!fresh) for (const at of Array.from(el.attributes)) if (!(at.name in a)) el.removeAttribute(at.name);
  for (const k in a) {
    if (k[0] === '$') continue;
    try { if (fresh || el.getAttribute(k) !== a[k]) el.setAttribute(k, a[k]); } catch (e) {}
  }
  if ('$checked' in a) el.checked = !!a['$checked'];
  if ('$indeterminate' in a) el.indeterminate = !!a['$indeterminate'];
  const tag = el.tagName;
  if (tag === 'OPTION') {
    el.selected = el.hasAttribute('data-s-checked');
    const sel = el.closest('select');
    if (sel && el.selected) chosen.set(sel, uidOf(el));
  }
  // a disabled fieldset disables what it holds, as the engine refuses input under it
  if (tag === 'INPUT' || tag === 'SELECT' || tag === 'TEXTAREA' || tag === 'BUTTON' || tag === 'FIELDSET')
    el.disabled = el.hasAttribute('data-s-disabled');
  if (tag === 'INPUT' || tag === 'TEXTAREA') el.readOnly = el.hasAttribute('data-s-readonly');
  if ('$date' in a) {
    const f = pickerOf(el);
    if (f) {
      // the engine's unchanged value does not undo what the user is typing
      if (engineDate.get(f) !== a['$date'] || document.activeElement !== f) {
        if (f.value !== a['$date']) f.value = a['$date'];
        engineDate.set(f, a['$date']);
      }
      if (f !== el) {
        f.disabled = el.hasAttribute('data-s-disabled');
        f.readOnly = el.hasAttribute('data-s-readonly');
      }
    }
  }
  const u = fresh ? +a['data-uid'] || 0 : uidOf(el);
  if (u) byUid.set(u, el);
}
// A list's cell may leave out what the item before it and the row before tell ("$c"):
// 1, its uid is the one before's plus one; 2, its column's attributes are those of the
// item at its place in the row before. Put back before it is built, so the next cell
// and the next row read them whole.
const columnAttrs = ['field', 'data_type', 'transform'];
function follow(a, prev, above) {
  const c = a['$c'];
  if (c & 1 && Array.isArray(prev)) a['data-uid'] = String(+prev[1]['data-uid'] + 1);
  if (c & 2 && Array.isArray(above))
    for (const k of columnAttrs) if (k in above[1]) a[k] = above[1][k];
}
// `before`: the item before `n` among its parent's (for a row, the row before)
function build(n, before) {
  if (typeof n === 'string') return document.createTextNode(n);
  let el;
  try { el = document.createElement(n[0]); } catch (e) { el = document.createElement('span'); }
  for (let i = 2; i < n.length; i++) {
    const k = n[i];
    if (typeof k !== 'string' && k[1]['$c']) follow(k[1], n[i - 1], Array.isArray(before) ? before[i] : undefined);
    el.appendChild(build(k, n[i - 1]));
  }
  setAttrs(el, n[1], true);
  if ('$value' in n[1]) {
    el.value = n[1]['$value'];
    sent.set(uidOf(el), el.value);
  }
  return el;
}
// A drop-down the engine has chosen nothing in shows nothing chosen: left to itself the
// view shows its first option, which the program does not read as the choice (a printer
// list filled at run time would seem to hold a printer it never stores).
function showNoChoice() {
  for (const sel of document.querySelectorAll('select:not([multiple])')) {
    // a list box shows its rows, not a caption; resetting it would undo a press in it
    // whose change the engine has not had yet
    if (sel.size > 1 || sel.selectedIndex < 0 || sel.querySelector('option[data-s-checked]')) continue;
    sel.selectedIndex = -1;
    chosen.delete(sel);
  }
}
let applied = 0;  // serial of the last ops applied, reported with the next paint
function apply(ops, seq) {
  if (seq) applied = seq;
  applying = true;
  let newPage = false;
  try {
    for (const op of ops) {
      if (op.op === 'page') {
        newPage = true;
        lastBoxes = '';  // a new page: its elements have no boxes in the engine yet
        if (op.css !== undefined) document.getElementById('qv-css').textContent = op.css;
        byUid.clear();
        serial.clear();
        sent.clear();
        chosen.clear();
        selAll.clear();
        setAttrs(document.documentElement, op.root);
        setAttrs(document.body, op.body);
        document.body.replaceChildren(...op.kids.map((k, i) => build(k, op.kids[i - 1])));
      } else if (op.op === 'replace') {
        const old = byUid.get(op.uid);
        if (!old) continue;
        forget(old);
        const nu = build(op.node);
        const had = old === document.activeElement || (old.hasAttribute('data-qv-picker') && old.contains(document.activeElement));
        old.replaceWith(nu);
        if (had) focusable(nu).focus();
      } else if (op.op === 'rows') {
        // a windowed list's rows in view: the table stays, and so does its scroll position;
        // a row given by its uid alone is one it holds, kept as it stands
        const el = byUid.get(op.uid);
        if (!el) continue;
        const top = el.scrollTop, left = el.scrollLeft;
        const kept = new Set(op.kids.filter(k => typeof k === 'number'));
        for (const k of Array.from(el.children)) if (!kept.has(uidOf(k))) forget(k);
        const had = el.contains(document.activeElement) ? uidOf(document.activeElement) : 0;
        el.replaceChildren(...op.kids.map((k, i) => typeof k === 'number' ? byUid.get(k) : build(k, op.kids[i - 1])).filter(k => k));
        setAttrs(el, op.attrs);
        el.scrollTop = top;
        el.scrollLeft = left;
        if (op.scroll) {
          el.scrollLeft = op.scroll[0];
          el.scrollTop = op.scroll[1];
          setByEngine.set(el, [el.scrollLeft, el.scrollTop]);
        }
        if (had && byUid.get(had)) byUid.get(had).focus();
      } else if (op.op === 'attrs') {
        const el = byUid.get(op.uid);
        if (el) setAttrs(el, op.attrs);
      } else if (op.op === 'value') {
        const el = byUid.get(op.uid);
        // typing that the engine has not seen yet wins; the engine answers it again
        if (el && (serial.get(op.uid) || 0) === op.base) {
          el.value = op.value;
          sent.set(op.uid, op.value);
          selAll.set(op.uid, selKey(el).join(','));
        }
      } else if (op.op === 'select') {
        const el = byUid.get(op.uid);
        if (el && isField(el)) {
          el.select();
          selAll.set(op.uid, selKey(el).join(','));
        }
      } else if (op.op === 'caret') {
        const el = byUid.get(op.uid);
        // as with a value: typing the engine has not seen yet keeps the user's caret
        if (el && isField(el) && (serial.get(op.uid) || 0) === op.base) {
          el.setSelectionRange(op.start, op.end);
          selAll.set(op.uid, selKey(el).join(','));
        }
      } else if (op.op === 'focus') {
        const el = op.uid ? focusable(byUid.get(op.uid)) : null;
        if (el && document.activeElement !== el) el.focus();
        else if (!el && document.activeElement && document.activeElement !== document.body) document.activeElement.blur();
      }
    }
  } finally {
    applying = false;
  }
  showNoChoice();
  placeContextMenus();
  fitMenus();
  // A new page is laid out in the task that built it: left to the next frame, its layout
  // came later and took longer, the size and state changes of a window just shown
  // coming in between. Not in a view not shown yet (a spare just taken): the view's
  // showing restyles the whole page again, so a layout now would be done twice.
  if (newPage && document.visibilityState !== 'hidden') void document.body.offsetHeight;
  scheduleBoxes();
}
// A menu the engine opened for a right click stands at the pointer, not where it is in
// the page: measured from the box it is placed in, and kept inside the window. A menu
// the engine opened by itself (no right click in the view) stands at the centre of its
// owner, where the engine puts the click.
let contextAt = null;
function placeContextMenus() {
  for (const m of document.querySelectorAll('menu[data-s-popup]')) {
    if (m.parentElement && m.parentElement.closest('li,[data-s-owns-popup]')) continue;
    if (m.dataset.qvPlaced === '1') continue;
    let at = contextAt;
    if (!at) {
      const o = Array.from(document.querySelectorAll('[data-s-owns-popup]')).find((e) => !e.contains(m));
      if (!o) continue;
      // the centre of the part in view: a wide row runs past the window's edge
      const r = o.getBoundingClientRect(), cw = document.documentElement.clientWidth;
      const l = Math.max(r.left, 0), rr = Math.min(r.right, cw);
      at = {x: Math.round((rr > l ? (l + rr) / 2 : r.left) + window.scrollX), y: Math.round(r.top + r.height / 2 + window.scrollY)};
    }
    m.style.position = 'absolute';
    m.style.left = '0px';
    m.style.top = '0px';
    const base = m.getBoundingClientRect();  // where 0,0 of its containing box is
    const w = m.offsetWidth, h = m.offsetHeight;
    const vw = document.documentElement.clientWidth, vh = document.documentElement.clientHeight;
    let x = at.x - window.scrollX, y = at.y - window.scrollY;
    if (x + w > vw) x = Math.max(0, vw - w);
    if (y + h > vh) y = Math.max(0, y - h > 0 ? y - h : vh - h);
    m.style.left = Math.round(x - base.left) + 'px';
    m.style.top = Math.round(y - base.top) + 'px';
    m.dataset.qvPlaced = '1';
    contextAt = null;
  }
  for (const m of document.querySelectorAll('menu[data-qv-placed]:not([data-s-popup])')) delete m.dataset.qvPlaced;
}
// Every menu shown stays inside the window (which stays inside the screen's work
// area): a menu taller than its room scrolls, and a submenu stands beside its item
// where it fits. Submenus are placed on the window, not inside their menu, so a menu
// that scrolls does not cut them off. The item the keyboard moved to is scrolled into
// view.
function shownMenus() {
  return Array.from(document.querySelectorAll('menu')).filter((m) => {
    if (!m.hasAttribute('data-s-popup') && !(m.parentElement && m.parentElement.matches('menu[data-s-popup] li:hover')))
      return false;
    return getComputedStyle(m).display !== 'none';
  });
}
function fitMenu(m) {
  const st = m.style, scrolled = m.scrollTop;
  st.maxHeight = '';
  st.overflowY = '';
  st.overflowX = '';
  st.minWidth = '';
  const vw = document.documentElement.clientWidth, vh = document.documentElement.clientHeight;
  const item = m.parentElement && m.parentElement.tagName === 'LI' && m.parentElement.closest('menu[data-s-popup]') ? m.parentElement : null;
  if (item) {
    const r = item.getBoundingClientRect();
    st.position = 'fixed';
    const w = m.offsetWidth, h = m.offsetHeight;
    let x = r.right, y = r.top - 3;
    if (x + w > vw) x = Math.max(0, r.left - w);
    if (y + h > vh) y = Math.max(0, vh - h);
    st.left = Math.round(x) + 'px';
    st.top = Math.round(y) + 'px';
  }
  const r = m.getBoundingClientRect();
  if (r.bottom > vh) {
    const w = m.offsetWidth;
    // the height asked for is the content's, inside the menu's padding and border
    const frame = r.height - (parseFloat(getComputedStyle(m).height) || 0);
    st.maxHeight = Math.max(24, Math.floor(vh - Math.max(0, r.top) - frame - 2)) + 'px';
    st.overflowY = 'auto';
    st.overflowX = 'hidden';
    // the scroll bar takes room of its own beside the items
    const bar = m.offsetWidth - m.clientWidth;
    if (bar > 0 && m.scrollWidth > m.clientWidth) st.minWidth = (w + bar) + 'px';
    m.scrollTop = scrolled;
  }
}
function fitMenus() {
  for (const m of shownMenus()) fitMenu(m);
  for (const li of document.querySelectorAll('menu[data-s-popup] li[data-s-current]')) {
    const m = li.parentElement;
    if (!m || m.scrollHeight <= m.clientHeight) continue;
    const r = li.getBoundingClientRect(), b = m.getBoundingClientRect();
    if (r.top < b.top) m.scrollTop -= b.top - r.top;
    else if (r.bottom > b.bottom) m.scrollTop += r.bottom - b.bottom;
  }
}
let framePending = false, boxesPending = false;
// The boxes last reported: a list the engine has already is not sent again (a window
// under a dialog repaints for a changed state, and its long list would cost the engine
// a parse and a walk for nothing).
let lastBoxes = '';
// The frame is reported as it starts; the boxes are measured in a task after it, so a
// long page's thousands of reads do not hold its frame back.
function scheduleBoxes() {
  if (framePending) return;
  framePending = true;
  requestAnimationFrame(() => {
    framePending = false;
    post({t: 'painted', n: applied});
    if (boxesPending) return;
    boxesPending = true;
    setTimeout(reportBoxes, 0);
  });
}
function reportBoxes() {
  boxesPending = false;
  const list = [];
  const sx = window.scrollX, sy = window.scrollY;
  // rows of a windowed list keep the engine's own boxes: the view's move as it scrolls
  const windowed = document.querySelector('[data-rw]') !== null;
  let n = 0;
  for (const el of document.querySelectorAll('[data-uid]')) {
    if (++n > 4000) break;
    if (windowed && el.closest('[data-rw] > *')) continue;
    const r = el.getBoundingClientRect();
    list.push(uidOf(el), Math.round(r.left + sx), Math.round(r.top + sy), Math.round(r.width), Math.round(r.height));
  }
  const boxes = JSON.stringify(list);
  if (boxes !== lastBoxes) {
    lastBoxes = boxes;
    if (handler) handler.postMessage('{"t":"boxes","list":' + boxes + '}');
  }
}
function box(uid) {
  const el = byUid.get(uid);
  if (!el) return '';
  const r = el.getBoundingClientRect();
  return JSON.stringify([r.left, r.top, r.width, r.height]);
}
// The field's selection (or caret), reported when it changes: the engine replaces a
// selected text with what is typed next, as the view does, and inserts the program's
// text (a placeholder) where the user stands.
const selAll = new Map();
function selKey(el) {
  const all = el.value.length > 0 && el.selectionStart === 0 && el.selectionEnd === el.value.length;
  return [all, el.selectionStart, el.selectionEnd];
}
function reportSelection(el) {
  if (!isField(el)) return;
  const u = uidOf(el);
  if (!u) return;
  const [all, start, end] = selKey(el);
  const key = all + ',' + start + ',' + end;
  if ((selAll.get(u) || 'false,0,0') === key) return;
  selAll.set(u, key);
  post({t: 'selection', uid: u, all: all, start: start, end: end});
}
function mods(e) { return {ctrl: e.ctrlKey, shift: e.shiftKey, alt: e.altKey}; }
const VK = {Enter: 13, Tab: 9, Escape: 27, Backspace: 8, Delete: 46, ArrowLeft: 37, ArrowUp: 38,
  ArrowRight: 39, ArrowDown: 40, PageUp: 33, PageDown: 34, End: 35, Home: 36, Insert: 45, ' ': 32};
function vkOf(e) {
  if (VK[e.key]) return VK[e.key];
  const m = /^F([0-9]{1,2})$/.exec(e.key);
  if (m) return 111 + +m[1];
  if (/^Key[A-Z]$/.test(e.code)) return e.code.charCodeAt(3);
  if (/^Digit[0-9]$/.test(e.code)) return e.code.charCodeAt(5);
  if (/^Numpad[0-9]$/.test(e.code)) return 96 + +e.code[6];
  return 0;
}
function reportEdit(el) {
  const u = uidOf(el);
  if (!u) return;
  const prev = sent.has(u) ? sent.get(u) : '';
  if (prev === el.value) return;
  const s = (serial.get(u) || 0) + 1;
  serial.set(u, s);
  sent.set(u, el.value);
  post({t: 'edit', uid: u, serial: s, prev: prev, value: el.value});
  // the engine puts its caret at the end of a new text: where the view's is comes next
  selAll.delete(u);
}
document.addEventListener('keydown', (e) => {
  if (e.isComposing || e.keyCode === 229) return;
  const vk = vkOf(e);
  if (!vk) return;
  const t = e.target;
  const inField = isField(t);
  const inSelect = t && t.tagName === 'SELECT';
  const inPicker = isPicker(t);
  const plain = !e.ctrlKey && !e.altKey && !e.metaKey;
  // editing keys of a field stay with it: select all, copy, cut, paste, undo, moving
  // and deleting by words
  if ((inField || inPicker) && e.ctrlKey && !e.altKey && !e.metaKey &&
      ([65, 67, 86, 88, 89, 90, 8, 46].includes(vk) || (vk >= 35 && vk <= 40))) return;
  // a date field's calendar: Alt+Down or F4 opens it, Escape closes it
  if (isDateField(t) && ((e.altKey && vk === 40) || (plain && vk === 115))) {
    e.preventDefault();
    if (calendar && calendar.field === t) closeCalendar(); else openCalendar(t);
    return;
  }
  if (calendar && vk === 27) {
    e.preventDefault();
    closeCalendar();
    return;
  }
  if (inPicker && vk === 13) closeCalendar();
  if (vk === 9 || vk === 13 || vk === 27 || vk >= 112 && vk <= 123 || !plain) {
    if (inField) reportEdit(t);
    if (inPicker) reportDate(t);
    if (vk !== 27 || !inSelect) e.preventDefault();
    const ch = vk === 13 && t && t.tagName === 'TEXTAREA' ? '\n' : '';
    post(Object.assign({t: 'key', vk: vk, ch: ch}, mods(e)));
    return;
  }
  // in an editable drop-down's field the arrows step through its list in the engine
  if (inField && plain && (vk === 38 || vk === 40) && t.parentElement && t.parentElement.hasAttribute('data-qv-combo')) {
    reportEdit(t);
    e.preventDefault();
    post(Object.assign({t: 'key', vk: vk, ch: ''}, mods(e)));
    return;
  }
  if (inField || inSelect || inPicker) return;  // typing and picking stay native
  e.preventDefault();
  post(Object.assign({t: 'key', vk: vk, ch: e.key.length === 1 ? e.key : ''}, mods(e)));
}, true);
// An edit's `filter` (characters and ranges a~b: "0~9", "-.0~9") refuses a typed or
// pasted text with a character it does not let in, as the engine does; what an input
// method composes the engine refuses when it is reported, and the field gets its text back.
function filterLetsIn(f, text) {
  for (const c of text) {
    let ok = false;
    for (let i = 0; i < f.length && !ok; i++) {
      if (i + 2 < f.length && f[i + 1] === '~') { ok = c >= f[i] && c <= f[i + 2]; i += 2; } else ok = c === f[i];
    }
    if (!ok) return false;
  }
  return true;
}
function filterOf(el) {
  if (el.hasAttribute('filter')) return el.getAttribute('filter');
  const p = el.parentElement;
  return p && p.hasAttribute('data-qv-combo') ? p.getAttribute('filter') || '' : '';
}
document.addEventListener('beforeinput', (e) => {
  const t = e.target;
  if (!isField(t) || !e.inputType.startsWith('insert') || e.inputType === 'insertCompositionText') return;
  const f = filterOf(t);
  const text = e.data != null ? e.data : e.dataTransfer ? e.dataTransfer.getData('text/plain') : '';
  if (f && text && !filterLetsIn(f, text)) e.preventDefault();
}, true);
document.addEventListener('input', (e) => {
  if (e.isComposing || !isField(e.target)) return;
  reportEdit(e.target);
}, true);
// A date or time field tells its whole text when it is left, Enter is pressed or a day
// is picked: the engine takes it or refuses it, never a half-typed date.
function reportDate(t) {
  const el = owner(t);
  if (!el || t.value === engineDate.get(t)) return;
  engineDate.delete(t);
  post({t: 'date', uid: uidOf(el), value: t.value});
}
document.addEventListener('change', (e) => { if (isPicker(e.target)) reportDate(e.target); }, true);
// typing gives the calendar way
document.addEventListener('input', (e) => { if (calendar && e.target === calendar.field) closeCalendar(); }, true);
document.addEventListener('focusout', (e) => { if (calendar && e.target === calendar.field) closeCalendar(); }, true);

// The calendar of a date field, under it: a month at a time, the chosen day marked,
// today, and a button that empties the field.
let calendar = null;  // {el, field, month: first day of the month shown}
const two = (n) => (n < 10 ? '0' : '') + n;
const dayText = (d) => d.getFullYear() + '-' + two(d.getMonth() + 1) + '-' + two(d.getDate());
function typedDay(text) {
  const m = /^\s*(\d{4})-?(\d{2})-?(\d{2})\s*$/.exec(text || '');
  if (!m) return null;
  const d = new Date(+m[1], +m[2] - 1, +m[3]);
  return d.getMonth() === +m[2] - 1 ? d : null;
}
function closeCalendar() {
  if (!calendar) return;
  calendar.el.remove();
  calendar = null;
}
function calendarSheet() {
  if (document.getElementById('qv-calendar-css')) return;
  const st = document.createElement('style');
  st.id = 'qv-calendar-css';
  st.textContent =
    '[data-qv-calendar]{position:fixed;z-index:2147483647;background:#fff;border:1px solid #888;' +
    'box-shadow:2px 2px 4px rgba(0,0,0,.25);padding:4px;font:12px "Noto Sans CJK SC",sans-serif;color:#000;user-select:none}' +
    '[data-qv-calendar] .qv-cal-head{display:flex;align-items:center;justify-content:space-between;margin-bottom:2px}' +
    '[data-qv-calendar] .qv-cal-title{font-weight:bold}' +
    '[data-qv-calendar] table{border-collapse:collapse}' +
    '[data-qv-calendar] th,[data-qv-calendar] td{width:24px;height:20px;text-align:center;padding:0}' +
    '[data-qv-calendar] th{color:#555;font-weight:normal}' +
    '[data-qv-calendar] td[data-day]{cursor:default}' +
    '[data-qv-calendar] td[data-day]:hover{background:#cfe4f7}' +
    '[data-qv-calendar] td.qv-other{color:#aaa}' +
    '[data-qv-calendar] td.qv-today{outline:1px solid #3874d8;outline-offset:-1px}' +
    '[data-qv-calendar] td.qv-chosen{background:#3874d8;color:#fff}' +
    '[data-qv-calendar] .qv-cal-foot{display:flex;justify-content:space-between;margin-top:2px}' +
    '[data-qv-calendar] button{font:inherit;padding:0 6px}';
  document.head.appendChild(st);
}
function drawCalendar() {
  const c = calendar, m = c.month;
  const chosen = typedDay(c.field.value), today = new Date();
  const el = c.el;
  el.replaceChildren();
  const head = document.createElement('div');
  head.className = 'qv-cal-head';
  const step = (n, label, title) => {
    const b = document.createElement('button');
    b.type = 'button';
    b.textContent = label;
    b.title = title;
    b.dataset.qvStep = n;
    return b;
  };
  const title = document.createElement('span');
  title.className = 'qv-cal-title';
  title.textContent = m.getFullYear() + '年' + (m.getMonth() + 1) + '月';
  head.append(step(-12, '«', '上一年'), step(-1, '‹', '上个月'), title, step(1, '›', '下个月'), step(12, '»', '下一年'));
  const table = document.createElement('table');
  const names = document.createElement('tr');
  for (const n of ['日', '一', '二', '三', '四', '五', '六']) {
    const th = document.createElement('th');
    th.textContent = n;
    names.appendChild(th);
  }
  table.appendChild(names);
  const first = new Date(m.getFullYear(), m.getMonth(), 1 - m.getDay());
  for (let w = 0; w < 6; ++w) {
    const tr = document.createElement('tr');
    for (let i = 0; i < 7; ++i) {
      const d = new Date(first.getFullYear(), first.getMonth(), first.getDate() + w * 7 + i);
      const td = document.createElement('td');
      td.textContent = d.getDate();
      td.dataset.day = dayText(d);
      if (d.getMonth() !== m.getMonth()) td.classList.add('qv-other');
      if (dayText(d) === dayText(today)) td.classList.add('qv-today');
      if (chosen && dayText(d) === dayText(chosen)) td.classList.add('qv-chosen');
      tr.appendChild(td);
    }
    table.appendChild(tr);
  }
  const foot = document.createElement('div');
  foot.className = 'qv-cal-foot';
  const pick = (label, day) => {
    const b = document.createElement('button');
    b.type = 'button';
    b.textContent = label;
    b.dataset.qvPick = day;
    return b;
  };
  foot.append(pick('今天', dayText(today)), pick('清空', ''));
  el.append(head, table, foot);
}
function placeCalendar() {
  const r = calendar.field.getBoundingClientRect(), el = calendar.el;
  const vw = document.documentElement.clientWidth, vh = document.documentElement.clientHeight;
  const w = el.offsetWidth, h = el.offsetHeight;
  let y = r.bottom + 1;
  if (y + h > vh) y = r.top - h - 1 >= 0 ? r.top - h - 1 : Math.max(0, vh - h);
  el.style.left = Math.round(Math.max(0, Math.min(r.left, vw - w))) + 'px';
  el.style.top = Math.round(y) + 'px';
}
function openCalendar(f) {
  closeCalendar();
  if (f.disabled || f.readOnly) return;
  calendarSheet();
  const shown = typedDay(f.value) || new Date();
  const el = document.createElement('div');
  el.setAttribute('data-qv-calendar', '');
  // the keyboard stays in the field; nothing here is the engine's
  el.addEventListener('mousedown', (e) => { e.preventDefault(); e.stopPropagation(); });
  el.addEventListener('click', (e) => {
    e.stopPropagation();
    const t = e.target;
    if (!calendar) return;
    if (t.dataset && t.dataset.qvStep) {
      const m = calendar.month;
      calendar.month = new Date(m.getFullYear(), m.getMonth() + +t.dataset.qvStep, 1);
      drawCalendar();
      placeCalendar();
      return;
    }
    const day = t.dataset && (t.dataset.day !== undefined ? t.dataset.day : t.dataset.qvPick);
    if (day === undefined) return;
    const field = calendar.field;
    closeCalendar();
    field.value = day;
    reportDate(field);
  });
  document.documentElement.appendChild(el);
  calendar = {el: el, field: f, month: new Date(shown.getFullYear(), shown.getMonth(), 1)};
  drawCalendar();
  placeCalendar();
}
// a press on a date field opens its calendar; one elsewhere closes it
document.addEventListener('mousedown', (e) => {
  if (calendar && !calendar.el.contains(e.target) && e.target !== calendar.field) closeCalendar();
}, true);
document.addEventListener('click', (e) => {
  if (isDateField(e.target) && !(calendar && calendar.field === e.target) && e.detail < 2) openCalendar(e.target);
}, true);
document.addEventListener('compositionend', (e) => { if (isField(e.target)) reportEdit(e.target); }, true);
// A list box may change its selection without a change event (a click on a row of a
// list that had none): every way in is checked against what was last reported.
function reportChoice(t) {
  const sel = t && t.closest ? t.closest('select') : null;
  if (!sel || sel.multiple) return;
  setTimeout(() => {
    const o = sel.selectedOptions[0];
    const u = uidOf(o);
    if (!u || chosen.get(sel) === u) return;
    chosen.set(sel, u);
    post({t: 'choose', uid: uidOf(sel), option: u});
  }, 0);
}
for (const type of ['change', 'input', 'mouseup', 'keyup'])
  document.addEventListener(type, (e) => reportChoice(e.target), true);
for (const type of ['select', 'keyup', 'mouseup', 'dblclick', 'input', 'compositionend', 'focus'])
  document.addEventListener(type, (e) => setTimeout(() => reportSelection(e.target), 0), true);
document.addEventListener('selectionchange', () => reportSelection(document.activeElement));
document.addEventListener('mousedown', (e) => {
  pointerFocus = true;
  setTimeout(() => { pointerFocus = false; }, 0);
  // a press on an editable drop-down's arrow or list leaves the keyboard in its field
  const combo = e.target.closest ? e.target.closest('widget[data-qv-combo]') : null;
  if (combo && e.target.tagName !== 'INPUT') e.preventDefault();
}, true);
// A press on draggable content goes to the engine as pointer input, with the moves and
// the release that follow; a press that became a drag makes no click.
let pressed = null, dragMoved = false, movePending = null;
function pagePoint(e) { return {x: Math.round(e.clientX + window.scrollX), y: Math.round(e.clientY + window.scrollY)}; }
document.addEventListener('mousedown', (e) => {
  dragMoved = false;  // a drag whose release made no click leaves no flag behind
  if (e.button !== 0 || !e.target.closest || !e.target.closest('[data-qv-drag]')) return;
  pressed = pagePoint(e);
  dragMoved = false;
  post(Object.assign({t: 'mdown'}, pressed, mods(e)));
}, true);
document.addEventListener('mousemove', (e) => {
  if (!pressed) return;
  const p = pagePoint(e);
  if (Math.abs(p.x - pressed.x) >= 4 || Math.abs(p.y - pressed.y) >= 4) dragMoved = true;
  if (movePending) { movePending = p; return; }
  movePending = p;
  requestAnimationFrame(() => { const q = movePending; movePending = null; if (q) post({t: 'mmove', x: q.x, y: q.y}); });
}, true);
document.addEventListener('mouseup', (e) => {
  if (!pressed || e.button !== 0) return;
  pressed = null;
  movePending = null;
  const p = pagePoint(e);
  post({t: 'mmove', x: p.x, y: p.y});  // the drop lands where the button came up
  post(Object.assign({t: 'mup'}, p, mods(e)));
}, true);
document.addEventListener('click', (e) => {
  if (dragMoved) { dragMoved = false; e.preventDefault(); return; }
  const el = owner(e.target);
  if (e.target.closest && e.target.closest('a')) e.preventDefault();
  if (!el || el.tagName === 'SELECT' || el.tagName === 'OPTION') return;
  if (el.tagName === 'INPUT' && (el.type === 'checkbox' || el.type === 'radio')) e.preventDefault();
  post(Object.assign({t: e.detail === 2 ? 'dblclick' : 'click', uid: uidOf(el)}, pagePoint(e), mods(e)));
}, true);
// While a menu is open, moving onto another title switches menus in the engine; the
// pointer is not reported otherwise.
let hovered = 0;
document.addEventListener('mouseover', (e) => {
  const el = owner(e.target);
  const u = uidOf(el);
  if (!u || u === hovered) return;
  hovered = u;
  if (!document.querySelector('[data-s-owns-popup]')) return;
  if (el.closest('[data-s-popup]')) {
    // a submenu the pointer opened or left: placed, and its box told (a window embedded
    // under the menu leaves room for it)
    const item = el.closest('menu li');
    if (!item) return;
    if (item.querySelector(':scope > menu')) {
      fitMenus();
      requestAnimationFrame(fitMenus);
    }
    scheduleBoxes();
    return;
  }
  post({t: 'hover', uid: u});
}, true);
document.addEventListener('contextmenu', (e) => {
  e.preventDefault();
  const el = owner(e.target);
  contextAt = {x: Math.round(e.clientX + window.scrollX), y: Math.round(e.clientY + window.scrollY)};
  if (el) post(Object.assign({t: 'rclick', uid: uidOf(el)}, mods(e)));
}, true);
document.addEventListener('focusin', (e) => {
  if (applying) return;
  const el = owner(e.target);
  if (el) post({t: 'focus', uid: uidOf(el), mouse: pointerFocus});
}, true);
document.addEventListener('wheel', (e) => {
  const el = owner(e.target);
  // a windowed list scrolls in the view, which reports where it went
  if (el && el.closest('[data-rw]')) return;
  if (el && e.deltaY) post({t: 'wheel', uid: uidOf(el), lines: e.deltaY > 0 ? 3 : -3});
}, {capture: true, passive: true});
// Scroll positions of windowed lists and of a page holding one go to the engine, once a
// frame; the engine answers with the rows now in view.
const scrolled = new Set();
const setByEngine = new WeakMap();  // element -> position the engine's answer put it at
document.addEventListener('scroll', (e) => {
  if (applying) return;
  const t = e.target === document ? document.documentElement : e.target;
  const own = setByEngine.get(t);
  if (own && own[0] === t.scrollLeft && own[1] === t.scrollTop) return;  // the engine has it
  if (t === document.documentElement ? !document.querySelector('[data-rw]') : !(t.hasAttribute && t.hasAttribute('data-rw'))) return;
  if (scrolled.size === 0) requestAnimationFrame(() => {
    for (const el of scrolled) post({t: 'scroll', uid: uidOf(el), x: Math.round(el.scrollLeft), y: Math.round(el.scrollTop)});
    scrolled.clear();
  });
  scrolled.add(t);
}, {capture: true, passive: true});
document.addEventListener('submit', (e) => e.preventDefault(), true);
document.addEventListener('dragstart', (e) => e.preventDefault(), true);
// The view's size follows its window later than the engine's does: the boxes the
// engine places its widgets' windows by are measured again once the view has it.
window.addEventListener('resize', () => { fitMenus(); scheduleBoxes(); });
window.__qv = {apply: apply, box: box};
if (document.readyState === 'loading')
  document.addEventListener('DOMContentLoaded', () => post({t: 'ready'}));
else
  post({t: 'ready'});
})();)JS";
}

// The skeleton and the script depend on each other: a page op with css looks up the style element
// by the id qv-css and sets its text, so renaming or dropping it here makes apply throw before the
// new elements are built. The style sits in the head because a page op replaces all children of
// the body, and would remove it from there. Like BridgeScript, this returns a string literal,
// which lasts as long as the program and is not to be freed.
const char* ShellPage() {
  // The doctype keeps the view in standards mode, where clientWidth and clientHeight of the root
  // element are those of the window. The script relies on that to keep menus and the calendar
  // inside the window: in a view 600 high, a calendar 180 high under a field whose bottom is at
  // 500 would end at 681, so it is placed above the field instead. The body starts empty because
  // its attributes and children come with the first page op.
  return "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><style id=\"qv-css\"></style></head>"
         "<body></body></html>";
}

}  // namespace qvdisplay

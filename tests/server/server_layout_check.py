#!/usr/bin/env python3
"""Checks the developer's server's folder (server/ by default):

- every table, view, procedure, function and trigger is created exactly once, in the
  folder of its kind (tables in schema/, views in views/, routines and triggers in
  procedures/); nothing is altered afterwards, and a DROP stands only right before the
  CREATE of the same object;
- every demo file declares the ids it owns ("-- Ids owned here:" and one
  "--   <table>: <from>-<to>, ..." line per table at its top); each row it inserts with
  an explicit integer key lies in its own ranges, and no two files declare overlapping
  ranges of one table.

    server_layout_check.py [<server folder>]   exit 0 when sound, 1 with the problems
    server_layout_check.py --ranges [<folder>]  prints the table of id ranges
    server_layout_check.py --self-test          runs the check on the fixtures beside it
"""
import os
import re
import sys

KINDS = ('schema', 'views', 'procedures', 'demo')


def statements(text):
    """(line, text) of each statement, honouring DELIMITER lines, quotes and comments."""
    out, i, n, delim, start, line_start = [], 0, len(text), ';', None, True
    while i < n:
        if line_start and start is None:
            m = re.match(r'[ \t]*DELIMITER[ \t]+(\S+)[ \t]*(\n|$)', text[i:], re.I)
            if m:
                delim, i = m.group(1), i + m.end()
                continue
        c = text[i]
        if start is None:
            if c in ' \t\r\n':
                line_start = c == '\n'
                i += 1
                continue
            if text.startswith('--', i) or c == '#':
                j = text.find('\n', i)
                i, line_start = (n if j < 0 else j + 1), True
                continue
            start = i
        line_start = False
        if (text.startswith('--', i) and text[i + 2:i + 3] in (' ', '\t', '\n', '')) or c == '#':
            j = text.find('\n', i)
            i = n if j < 0 else j
            continue
        if text.startswith('/*', i):
            i = text.find('*/', i + 2) + 2
            continue
        if c in '\'"`':
            j = i + 1
            while j < n and text[j] != c:
                j += 2 if text[j] == '\\' and c != '`' else 1
            i = j + 1
            continue
        if text.startswith(delim, i):
            out.append((text.count('\n', 0, start) + 1, text[start:i]))
            start, i = None, i + len(delim)
            continue
        i += 1
    if start is not None and text[start:].strip():
        out.append((text.count('\n', 0, start) + 1, text[start:]))
    return out


NAME = r'((?:`[^`]+`|\w+)(?:\s*\.\s*(?:`[^`]+`|\w+))?)'


def object_name(raw):
    parts = [p.strip().strip('`') for p in raw.split('.')]
    db, name = (parts[0], parts[1]) if len(parts) == 2 else ('quorv', parts[0])
    return db, name


def key(kind, raw):
    db, name = object_name(raw)
    # tables and views share one namespace (names are case-sensitive); routines and
    # triggers are not case-sensitive
    group = 'table' if kind in ('table', 'view') else kind
    return (group, db, name if group == 'table' else name.lower())


CREATE = re.compile(r'CREATE\s+(?:OR\s+REPLACE\s+)?(?:DEFINER\s*=\s*\S+\s+)?'
                    r'(TABLE|VIEW|PROCEDURE|FUNCTION|TRIGGER)\s+(?:IF\s+NOT\s+EXISTS\s+)?' + NAME, re.I)
DROP = re.compile(r'DROP\s+(TABLE|VIEW|PROCEDURE|FUNCTION|TRIGGER)\s+(?:IF\s+EXISTS\s+)?' + NAME, re.I)
ALTER = re.compile(r'ALTER\s+TABLE\s+' + NAME, re.I)
INSERT = re.compile(r'(?:INSERT|REPLACE)\s+(?:IGNORE\s+)?INTO\s+' + NAME + r'\s*\(([^)]*)\)\s*VALUES\s*', re.I | re.S)
FOLDER_OF = {'table': 'schema', 'view': 'views', 'procedure': 'procedures', 'function': 'procedures',
             'trigger': 'procedures'}


def sql_files(root):
    for kind in KINDS:
        folder = os.path.join(root, kind)
        if os.path.isdir(folder):
            for f in sorted(os.listdir(folder)):
                if f.endswith('.sql'):
                    yield kind, os.path.join(kind, f)


def strip_comments(stmt):
    return re.sub(r'^(\s*(--[^\n]*|#[^\n]*)\n)*\s*', '', stmt)


def check_definitions(root, problems):
    created = {}   # key -> "file:line"
    tables = {}    # (db, name) -> CREATE TABLE text
    for kind, rel in sql_files(root):
        text = open(os.path.join(root, rel), encoding='utf-8').read()
        stmts = statements(text)
        for idx, (line, raw) in enumerate(stmts):
            stmt = strip_comments(raw)
            where = '%s:%d' % (rel, line)
            m = CREATE.match(stmt)
            if m:
                what = m.group(1).lower()
                k = key(what, m.group(2))
                if k in created:
                    problems.append('%s %s is created twice: %s and %s' % (what, k[2], created[k], where))
                else:
                    created[k] = where
                if FOLDER_OF[what] != kind:
                    problems.append('%s: %s %s belongs in %s/' % (where, what, k[2], FOLDER_OF[what]))
                if what == 'table':
                    tables[(k[1], k[2])] = stmt
                continue
            m = DROP.match(stmt)
            if m:
                what = m.group(1).lower()
                nxt = CREATE.match(strip_comments(stmts[idx + 1][1])) if idx + 1 < len(stmts) else None
                if not nxt or key(nxt.group(1).lower(), nxt.group(2)) != key(what, m.group(2)):
                    problems.append('%s: %s %s is dropped without being created right after it' %
                                    (where, what, object_name(m.group(2))[1]))
                continue
            m = ALTER.match(stmt)
            if m:
                problems.append('%s: ALTER TABLE %s: change its CREATE TABLE instead' %
                                (where, object_name(m.group(1))[1]))
    return tables


def integer_keys(tables):
    """(db, table) -> the name of its primary key when that is one integer column."""
    out = {}
    for (db, name), stmt in tables.items():
        body = stmt[stmt.index('(') + 1:stmt.rindex(')')]
        cols, col = {}, None
        for part in split_top(body):
            part = re.sub(r'^(\s*--[^\n]*\n)*\s*', '', part)
            m = re.match(r'`([^`]+)`\s+(\w+)', part)
            if m:
                cols[m.group(1)] = m.group(2).upper()
                if re.search(r'PRIMARY\s+KEY', part, re.I):
                    col = m.group(1)
                continue
            m = re.match(r'PRIMARY\s+KEY\s*\(\s*`([^`]+)`\s*\)', part, re.I)
            if m:
                col = m.group(1)
        if col and cols.get(col) in ('INT', 'INTEGER', 'BIGINT', 'SMALLINT', 'TINYINT', 'MEDIUMINT'):
            out[(db, name)] = col
    return out


def split_top(s):
    """Top-level comma-separated pieces of a VALUES list or a tuple."""
    parts, depth, cur, i, n = [], 0, '', 0, len(s)
    while i < n:
        c = s[i]
        if c in '\'"`':
            j = i + 1
            while j < n and s[j] != c:
                j += 2 if s[j] == '\\' else 1
            cur += s[i:j + 1]
            i = j + 1
            continue
        if s.startswith('--', i):
            j = s.find('\n', i)
            i = n if j < 0 else j
            continue
        depth += (c == '(') - (c == ')')
        if c == ',' and depth == 0:
            parts.append(cur.strip())
            cur = ''
        else:
            cur += c
        i += 1
    parts.append(cur.strip())
    return parts


def inserted_ids(stmt, keys):
    """(db, table, [ids]) of an INSERT ... VALUES with literal integer keys, else None."""
    m = INSERT.match(stmt)
    if not m:
        return None
    db, table = object_name(m.group(1))
    col = keys.get((db, table))
    if not col:
        return None
    cols = [c.strip().strip('`') for c in m.group(2).split(',')]
    if col not in cols:
        return None
    at = cols.index(col)
    rest = stmt[m.end():]
    rest = re.split(r'\)\s*ON\s+DUPLICATE\s+KEY', rest, flags=re.I)[0]
    ids = []
    for row in split_top(rest):
        row = row.strip()
        if not (row.startswith('(') and row.endswith(')')):
            continue
        values = split_top(row[1:-1])
        if at < len(values) and re.fullmatch(r'-?\d+', values[at]):
            ids.append(int(values[at]))
    return db, table, ids


RANGE_LINE = re.compile(r'^--\s+(\S+):\s*(-?\d+(?:\s*-\s*-?\d+)?(?:\s*,\s*-?\d+(?:\s*-\s*-?\d+)?)*)\s*$')


def declared_ranges(text, rel, problems):
    """{table: [(lo, hi)]} from the file's opening comment."""
    out, inside = {}, False
    for ln in text.split('\n'):
        if not ln.startswith('--'):
            break
        if re.match(r'--\s*Ids owned here', ln):
            inside = True
            continue
        if inside:
            m = RANGE_LINE.match(ln)
            if not m:
                inside = False
                continue
            for piece in m.group(2).split(','):
                a, _, b = re.match(r'\s*(-?\d+)(\s*-\s*(-?\d+))?', piece).groups()
                lo, hi = int(a), int(b if b is not None else a)
                if lo > hi:
                    problems.append('%s: range %d-%d of %s runs backwards' % (rel, lo, hi, m.group(1)))
                out.setdefault(m.group(1), []).append((lo, hi))
    return out


def check_ranges(root, tables, problems, report=None):
    keys = integer_keys(tables)
    owners = {}  # table -> [(lo, hi, file)]
    for kind, rel in sql_files(root):
        if kind != 'demo':
            continue
        text = open(os.path.join(root, rel), encoding='utf-8').read()
        ranges = declared_ranges(text, rel, problems)
        for table, rs in ranges.items():
            owners.setdefault(table, []).extend((lo, hi, rel) for lo, hi in rs)
        seen = {}
        for line, raw in statements(text):
            got = inserted_ids(strip_comments(raw), keys)
            if not got:
                continue
            db, table, ids = got
            name = table if db == 'quorv' else db + '.' + table
            for i in ids:
                if (name, i) in seen:
                    problems.append('%s:%d: %s %d is inserted twice (first at line %d)' %
                                    (rel, line, name, i, seen[(name, i)]))
                seen[(name, i)] = line
                if not any(lo <= i <= hi for lo, hi in ranges.get(name, [])):
                    problems.append('%s:%d: %s %d lies outside the ids the file owns' % (rel, line, name, i))
    for table, rs in sorted(owners.items()):
        rs.sort()
        for (lo1, hi1, f1), (lo2, hi2, f2) in zip(rs, rs[1:]):
            if lo2 <= hi1:
                problems.append('%s: ids %d-%d of %s overlap %d-%d of %s' % (f2, lo2, hi2, table, lo1, hi1, f1))
        if report is not None:
            report.append('%-34s %s' % (table, ', '.join(
                '%s %s' % (('%d' % lo) if lo == hi else '%d-%d' % (lo, hi), os.path.basename(f)) for lo, hi, f in rs)))


def check(root, report=None):
    problems = []
    tables = check_definitions(root, problems)
    check_ranges(root, tables, problems, report)
    return problems


def self_test():
    """Each fixture folder is a small server folder and names the problems it must show."""
    here = os.path.join(os.path.dirname(os.path.abspath(__file__)), 'layout-fixtures')
    failed = 0
    for case in sorted(os.listdir(here)):
        folder = os.path.join(here, case)
        expected = [l.strip() for l in open(os.path.join(folder, 'expect.txt'), encoding='utf-8')
                    if l.strip() and not l.startswith('#')]
        problems = check(folder)
        missing = [e for e in expected if not any(e in p for p in problems)]
        extra = [p for p in problems if not any(e in p for e in expected)]
        if missing or extra or (not expected) != (not problems):
            failed += 1
            print('FAIL %s\n  expected: %s\n  got: %s' % (case, expected, problems))
        else:
            print('ok   %s (%d problems)' % (case, len(problems)))
    return 1 if failed else 0


def main(argv):
    if argv[:1] == ['--self-test']:
        return self_test()
    ranges = argv[:1] == ['--ranges']
    if ranges:
        argv = argv[1:]
    root = argv[0] if argv else os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'server')
    report = [] if ranges else None
    problems = check(root, report)
    if ranges:
        print('\n'.join(report))
    for p in problems:
        print(p)
    return 1 if problems else 0


if __name__ == '__main__':
    sys.exit(main(sys.argv[1:]))

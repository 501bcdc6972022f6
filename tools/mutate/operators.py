"""The mutation operators: where each one applies in a C++ source, and what it writes.

A mutant changes one place of one file and keeps every line where it was, so that a
file:line names the same place before and after, and debugging information aside the
object code of an unchanged meaning stays byte for byte the same.
"""
from dataclasses import dataclass
import re


@dataclass(frozen=True)
class Mutant:
    path: str
    line: int      # 1-based
    start: int     # offsets into the file's text
    end: int
    replacement: str
    operator: str
    original: str
    context: str = ''  # the line as it was, to find it again once lines have moved

    def apply(self, text):
        return text[:self.start] + self.replacement + text[self.end:]

    def describe(self, text):
        """The mutant's line with the change marked in place: "if (a [<→>=] b)"."""
        begin = text.rfind('\n', 0, self.start) + 1
        end = text.find('\n', self.end)
        end = len(text) if end < 0 else end
        if self.operator == 'drop':
            return 'dropped: ' + self.original.strip()
        before, after = text[begin:self.start].lstrip(), text[self.end:end].rstrip()
        if not self.original:
            name = re.search(r'([\w:~]+)\s*\(', text[begin:self.start])
            return f"[+{self.replacement.strip()}] at the start of {name.group(1) if name else 'the function'}"
        marked = f"[{self.original}→{self.replacement.strip()}]" if self.original else f"[+{self.replacement.strip()}]"
        line = before + marked + after
        return line if len(line) <= 110 else line[:107] + '...'


def code_only(text):
    """The text with comments, string and character literals and preprocessor lines
    blanked out (same length, newlines kept), so that operators see only code."""
    out = list(text)
    i, n = 0, len(text)
    line_start = True
    while i < n:
        c = text[i]
        if line_start and c == '#':
            # A directive runs to the end of its line, continued by backslashes.
            while i < n and text[i] != '\n':
                if text[i] == '\\' and i + 1 < n and text[i + 1] == '\n':
                    out[i] = ' '
                    i += 2
                    continue
                out[i] = ' '
                i += 1
            continue
        if c == '\n':
            line_start = True
            i += 1
            continue
        if c in ' \t':
            i += 1
            continue
        line_start = False
        if text.startswith('//', i):
            while i < n and text[i] != '\n':
                out[i] = ' '
                i += 1
        elif text.startswith('/*', i):
            j = text.find('*/', i + 2)
            j = n if j < 0 else j + 2
            for k in range(i, j):
                if text[k] != '\n':
                    out[k] = ' '
            i = j
        elif c == 'R' and text.startswith('R"', i):
            m = re.match(r'R"([^(\s]*)\(', text[i:])
            close = text.find(')' + m.group(1) + '"', i) if m else -1
            j = n if close < 0 else close + len(m.group(1)) + 2
            for k in range(i, j):
                if text[k] != '\n':
                    out[k] = ' '
            i = j
        elif c in '"\'' and not (c == "'" and i > 0 and text[i - 1].isalnum()):
            # A quote after a digit is a digit separator, not a character literal.
            j = i + 1
            while j < n and text[j] != c and text[j] != '\n':
                j += 2 if text[j] == '\\' else 1
            for k in range(i, min(j + 1, n)):
                out[k] = ' '
            i = j + 1
        else:
            i += 1
    return ''.join(out)


FLIPPED = {'<': '>=', '>': '<=', '<=': '>', '>=': '<', '==': '!=', '!=': '=='}
# A comparison stands between spaces; templates and shifts never do in this code.
COMPARISON = re.compile(r'(?<=\s)(==|!=|<=|>=|<|>)(?=\s)')
# Digit separators ("1'000'000") belong to the one literal.
INTEGER = re.compile(r"(?<![\w.'])(0[xX][0-9a-fA-F]+(?:'[0-9a-fA-F]+)*|\d+(?:'\d+)*)([uUlL]*)(?![\w.'])")
# Lines whose integers are not values a mutant could move: sizes checked at compile
# time, and the bit widths and alignments of declarations.
NO_CONSTANTS = re.compile(r'\bstatic_assert\b|\balignas\b|\btemplate\b')
ARRAY_SIZE = re.compile(r'[uUlL]*\s*\]')
# "unsigned char keys[256]": names before the declared one, of any number of words.
ARRAY_DECLARATION = re.compile(r'^(?:[A-Za-z_][\w:<>*&]*\s+)+[*&]*[A-Za-z_]\w*\s*\[')
NOT_TYPES = ('return ', 'case ', 'delete ', 'throw ', 'else ', 'goto ')
KEYWORDS_NOT_STATEMENTS = {
    'return', 'break', 'continue', 'goto', 'case', 'default', 'using', 'typedef',
    'const', 'constexpr', 'static', 'auto', 'virtual', 'friend', 'explicit', 'enum',
    'struct', 'class', 'union', 'template', 'namespace', 'extern', 'public', 'private',
    'protected', 'inline', 'volatile', 'unsigned', 'signed', 'thread_local',
}
# Two names in a row open a declaration ("DWORD bytes = 0;", "Foo* bar;").
DECLARATION = re.compile(r'^[A-Za-z_][\w:]*(\s*<[^;=()]*>)?[\s*&]+[A-Za-z_]\w*\s*(=|;|\(|\{|\[|,)')
FUNCTION_START = re.compile(r'^(?:static\s+|inline\s+)*(HRESULT|BOOL|bool|MMRESULT|LRESULT)\s+[\w:~]+\s*\(')
SUCCESS = {'HRESULT': 'S_OK', 'BOOL': 'TRUE', 'bool': 'true', 'MMRESULT': '0', 'LRESULT': '0'}
FAILURE = re.compile(r'^(?:[A-Z]+ERR_\w+|E_\w+|FALSE|false|MMIOERR_\w+)$')


def _line_starts(text):
    starts = [0]
    for m in re.finditer('\n', text):
        starts.append(m.end())
    return starts


def _matching_paren(code, open_at):
    depth = 0
    for i in range(open_at, len(code)):
        if code[i] == '(':
            depth += 1
        elif code[i] == ')':
            depth -= 1
            if depth == 0:
                return i
    return -1


def mutants(path, text, lines=None):
    """Every mutant of one file's text, at the given 1-based lines (every line if None)."""
    code = code_only(text)
    starts = _line_starts(text)
    found = []

    def add(offset_line, start, end, replacement, operator):
        context = text[starts[offset_line - 1]:text.find('\n', start) if '\n' in text[start:] else len(text)].strip()
        found.append(Mutant(path, offset_line, start, end, replacement, operator, text[start:end], context))

    previous_end = '{'
    function_type = None     # the return type of the function being read, at column 0
    pending_head = None      # a function whose signature runs on to a later line
    for number, begin in enumerate(starts, 1):
        end = starts[number] - 1 if number < len(starts) else len(text)
        row = code[begin:end]
        stripped = row.strip()
        wanted = lines is None or number in lines
        head = FUNCTION_START.match(row)
        if head:
            function_type = pending_head = head.group(1)
        elif row.startswith('}'):
            function_type = pending_head = None
        if pending_head and stripped.endswith(';'):
            pending_head = None  # a declaration, not a definition
        if wanted and stripped:
            for m in COMPARISON.finditer(row):
                add(number, begin + m.start(), begin + m.end(), FLIPPED[m.group(1)], 'compare')
            if not NO_CONSTANTS.search(row):
                declared = DECLARATION.match(stripped) is not None or (
                    ARRAY_DECLARATION.match(stripped) is not None and not stripped.startswith(NOT_TYPES))
                for m in INTEGER.finditer(row):
                    # The size of an array declared ("char caption[32];") only moves its end.
                    if declared and ARRAY_SIZE.match(row, m.end()) and row[:m.start()].rstrip().endswith('['):
                        continue
                    digits = m.group(1).replace("'", '')
                    if digits.lower().startswith('0x'):
                        value, base = int(digits, 16), hex
                    elif len(digits) > 1 and digits.startswith('0'):
                        value, base = int(digits, 8), lambda v: f'0{v:o}'
                    else:
                        value, base = int(digits), str
                    s, e = begin + m.start(1), begin + m.end(1)
                    add(number, s, e, base(value + 1), 'constant')
                    if value > 0:
                        add(number, s, e, base(value - 1), 'constant')
            for m in re.finditer(r'\bif\s*\(', row):
                open_at = begin + m.end() - 1
                close = _matching_paren(code, open_at)
                if close > open_at:
                    add(number, open_at + 1, close, '!(' + text[open_at + 1:close] + ')', 'branch')
            first = re.match(r'[A-Za-z_]\w*', stripped)
            is_statement = (
                row[:1] in ' \t' and stripped.endswith(';') and previous_end in '{};:'
                and row.count('(') == row.count(')') and not stripped.startswith(('}', '{'))
                and not (first and first.group(0) in KEYWORDS_NOT_STATEMENTS)
                and not DECLARATION.match(stripped))
            if is_statement:
                lead = len(row) - len(row.lstrip())
                add(number, begin + lead, end, '', 'drop')
            ret = re.search(r'\breturn\s+([^;]+);\s*$', row)
            if function_type and not head and ret and FAILURE.match(ret.group(1).strip()):
                s = begin + ret.start(1)
                add(number, s, s + len(ret.group(1)), SUCCESS[function_type], 'success')
        if pending_head and '{' in row:
            # The body opens here: at the end of the line, or with the body on the line.
            if wanted:
                brace = begin + (row.rstrip().rfind('{') if stripped.endswith('{') else row.index('{')) + 1
                add(number, brace, brace, f' return {SUCCESS[pending_head]};', 'success')
            pending_head = None
        if stripped:
            previous_end = stripped[-1]
    return found

"""Joins the page's script modules into the one module the site serves: on a slow link
every request and every byte beside the program's delays it, and one file compresses
better than many. Each module becomes a function scope of its own that returns what it
exports, placed after the modules it imports, so no two modules' names can meet; full-line
comments and blank lines are left out. Anything it cannot join safely (an import or
export of another form, a name imported that the module does not export, a cycle, a
template text over several lines, a module of the folder neither joined nor named as
served apart) stops the build with the file and line.

    join_modules.py --entry main.js --apart audio_worklet.js --out site/page.js PAGE_FOLDER
"""
import argparse
import os
import re
import sys

IMPORT = re.compile(r"^import\s*\{([^}]*)\}\s*from\s*'\./([A-Za-z0-9_]+\.js)';[ \t]*$", re.M)
EXPORT = re.compile(r"^export (?:async function|function|class|const) ([A-Za-z_$][\w$]*)\b", re.M)
NAME = re.compile(r"[A-Za-z_$][\w$]*")
# The scopes' own names, which no module may use.
PREFIX = "$page_"


class JoinError(Exception):
    pass


def line_of(text, at):
    return text.count("\n", 0, at) + 1


class Module:
    def __init__(self, folder, name):
        self.name = name
        path = os.path.join(folder, name)
        with open(path, encoding="utf-8") as f:
            self.text = f.read()
        self.where = os.path.relpath(path)
        self.imports = []  # (module name, [(exported name, local name)])
        for found in IMPORT.finditer(self.text):
            names = []
            for spec in filter(None, (s.strip() for s in found.group(1).split(","))):
                parts = spec.split()
                if len(parts) == 1 and NAME.fullmatch(parts[0]):
                    names.append((parts[0], parts[0]))
                elif len(parts) == 3 and parts[1] == "as" and NAME.fullmatch(parts[0]) and NAME.fullmatch(parts[2]):
                    names.append((parts[0], parts[2]))
                else:
                    self.fail(found.start(), f"cannot join the import of '{spec}'")
            self.imports.append((found.group(2), names))
        self.exports = EXPORT.findall(self.text)
        # The body keeps the source's lines where they were, for the errors' line numbers.
        body = IMPORT.sub(lambda m: "\n" * m.group(0).count("\n"), self.text)
        body = EXPORT.sub(lambda m: m.group(0)[len("export "):], body)
        for word in re.finditer(r"\b(?:import|export)\b", body):
            self.fail(word.start(), f"cannot join this '{word.group(0)}' (only `import {{ ... }} from './x.js';` "
                                    "and `export` before a function, class or const)", body)
        if PREFIX in body:
            self.fail(body.index(PREFIX), f"'{PREFIX}' names the joined modules' scopes", body)
        self.body = strip(body, self)

    def fail(self, at, why, text=None):
        raise JoinError(f"{self.where}:{line_of(text or self.text, at)}: {why}")


def strip(body, module):
    kept = []
    for number, line in enumerate(body.split("\n"), 1):
        code = line.strip()
        if not code or code.startswith("//"):
            continue
        # A template text over several lines could hold a line that looks like a comment.
        if line.count("`") % 2:
            raise JoinError(f"{module.where}:{number}: a template text over several lines ({line.strip()!r}): "
                            "cannot leave its comments out safely")
        kept.append(line)
    return "\n".join(kept)


def join(folder, entry):
    modules, order, visiting = {}, [], []

    def visit(name, importer):
        if name in visiting:
            raise JoinError(f"the modules import each other in a cycle: {' -> '.join(visiting + [name])}")
        if name in modules:
            return modules[name]
        if not os.path.isfile(os.path.join(folder, name)):
            raise JoinError(f"{importer.where if importer else folder}: imports {name}, which is not there")
        visiting.append(name)
        module = modules[name] = Module(folder, name)
        for imported, names in module.imports:
            other = visit(imported, module)
            for exported, _ in names:
                if exported not in other.exports:
                    raise JoinError(f"{module.where}: imports {exported} from {imported}, which does not export it")
        visiting.pop()
        order.append(module)
        return module

    visit(entry, None)
    scope = lambda module: PREFIX + re.sub(r"\W", "_", module.name[:-3])
    parts = ["// The page's script modules (platform/host/web/page), joined by tools/web/join_modules.py,\n"
             "// each in a scope of its own, after the modules it imports."]
    for module in order:
        taken = [f"const {{ {', '.join(e if e == l else f'{e}: {l}' for e, l in names)} }} = {scope(modules[m])};"
                 for m, names in module.imports]
        returned = f"return {{ {', '.join(module.exports)} }};" if module.exports else ""
        head = f"const {scope(module)} = " if module.exports else ""
        parts.append(f"// {module.name}\n{head}(() => {{\n" + "\n".join(taken + [module.body, returned]).strip("\n")
                     + "\n})();")
    return "\n".join(parts) + "\n", [m.name for m in order]


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("folder")
    parser.add_argument("--entry", required=True)
    parser.add_argument("--apart", action="append", default=[], help="a module the site serves as it is")
    parser.add_argument("--out", required=True)
    args = parser.parse_args()
    try:
        text, joined = join(args.folder, args.entry)
        left = sorted(set(n for n in os.listdir(args.folder) if n.endswith(".js")) - set(joined) - set(args.apart))
        if left:
            raise JoinError(f"{', '.join(left)} in {args.folder}: neither imported from {args.entry} "
                            "nor served apart")
    except (JoinError, OSError) as error:
        sys.exit(f"join_modules.py: {error}")
    with open(args.out, "w", encoding="utf-8") as f:
        f.write(text)


if __name__ == "__main__":
    main()

#!/usr/bin/env python3
"""Checks that each type a .cc file defines for itself is its own: in an anonymous namespace.

    tests/local_types.py [--root DIR]   checks the tree (default: the repository)
    tests/local_types.py --self-test    checks a small tree with known faults

Two .cc files of one program that each define `struct Finding` in namespace spload, each
its own way, break the One Definition Rule: the linker keeps one copy of each inline member
(a constructor, a destructor, a comparison) and the other file runs code made for a type of
another layout. Nothing fails to build; the program goes wrong at run time. So a class,
struct, union or enum that a .cc file defines at namespace scope must be in an anonymous
namespace, and so must an inline or constexpr function, a function template or an inline
variable of its own (a static one is the file's already). The out-of-line definition of
what a header declares (struct Outputs::Output { ... }, a member template) is the
header's, and allowed.
"""

import os
import re
import sys

import tree_check

SKIPPED_FOLDERS = re.compile(r"^(\.|build)")  # .git, build/, build-sanitize/ ...
TOKEN = re.compile(r"[A-Za-z_]\w*|::|\S")
NAME = re.compile(r"[A-Za-z_]\w*$")
# Where the search for a type's body stops: a body, a declaration, a parameter list, a
# template's parameter or default.
BODY_OR_NOT = {"{", ";", "(", ")", "=", ">", ","}


def without_comments_and_text(source):
    """The source with comments, literals and preprocessor lines blanked, lines kept."""
    def blank(match):
        return re.sub(r"[^\n]", " ", match.group(0))

    pattern = re.compile(
        r'//[^\n]*|/\*.*?\*/|R"(\w*)\(.*?\)\1"|"(?:\\.|[^"\\\n])*"|'
        r"(?<![\w'])'(?:\\.|[^'\\\n])+'|^[ \t]*#[^\n]*(?:\\\n[^\n]*)*",
        re.S | re.M)
    return pattern.sub(blank, source)


def tokens(source):
    """(token, line number) for each token of the source."""
    for number, line in enumerate(without_comments_and_text(source).split("\n"), 1):
        for token in TOKEN.findall(line):
            yield token, number


def declaration(toks, i):
    """The tokens of the declaration around toks[i]: back to the end of the one before, on
    to its first '(', '=', ';' or '{' (that one included)."""
    start = i
    while start > 0 and toks[start - 1][0] not in (";", "{", "}"):
        start -= 1
    end = i
    while end < len(toks) and toks[end][0] not in ("(", "=", ";", "{"):
        end += 1
    return [t for t, _ in toks[start:end + 1]]


def own_function(toks, i):
    """Whether the declaration at toks[i] defines a function that is neither static nor a
    member defined out of line."""
    words = declaration(toks, i)
    return (len(words) >= 3 and words[-1] == "(" and words[-3] != "::"
            and "static" not in words)


def after_template_parameters(toks, i):
    """The index after the <...> that follows toks[i], 'template'."""
    j = i + 1
    depth = 0
    while j < len(toks):
        if toks[j][0] == "<":
            depth += 1
        elif toks[j][0] == ">":
            depth -= 1
            if depth == 0:
                return j + 1
        j += 1
    return j


def shared_definitions(source):
    """(line, what) for each type, inline function or variable defined at namespace scope
    outside an anonymous namespace."""
    found = []
    toks = list(tokens(source))
    scopes = []  # True for a named namespace, False for an anonymous one, None otherwise
    i = 0
    while i < len(toks):
        token, line = toks[i]
        if token == "namespace":
            j = i + 1
            while j < len(toks) and toks[j][0] not in ("{", "=", ";"):
                j += 1
            if j < len(toks) and toks[j][0] == "{":
                scopes.append(j > i + 1)
                i = j + 1
                continue
        at_namespace_scope = all(s is not None for s in scopes)
        shared = at_namespace_scope and all(scopes)
        if shared and token in ("struct", "class", "union", "enum"):
            j = i + 1
            if token == "enum" and j < len(toks) and toks[j][0] in ("class", "struct"):
                j += 1
            if j < len(toks) and NAME.match(toks[j][0]):
                name = toks[j][0]
                k = j + 1
                qualified = k < len(toks) and toks[k][0] == "::"
                while k < len(toks) and toks[k][0] not in BODY_OR_NOT:
                    k += 1
                if k < len(toks) and toks[k][0] == "{" and not qualified:
                    found.append((line, f"{token} {name}"))
        elif (shared and token == "inline" and "static" not in declaration(toks, i)
              and (i + 1 >= len(toks) or toks[i + 1][0] != "namespace")):
            found.append((line, "an inline definition"))
        elif shared and token in ("constexpr", "consteval") and own_function(toks, i):
            if not found or found[-1][0] != line:  # inline constexpr: said once
                found.append((line, f"a {token} function"))
        elif shared and token == "template":
            j = after_template_parameters(toks, i)
            if (j < len(toks) and toks[j][0] not in ("struct", "class", "union")
                    and own_function(toks, j)):
                found.append((line, "a function template"))
        if token == "{":
            scopes.append(None)
        elif token == "}" and scopes:
            scopes.pop()
        i += 1
    return found


def files(root):
    for folder, subfolders, names in os.walk(root):
        subfolders[:] = sorted(d for d in subfolders if not SKIPPED_FOLDERS.match(d))
        for name in sorted(names):
            if name.endswith(".cc"):
                yield os.path.relpath(os.path.join(folder, name), root).replace(os.sep, "/")


def faults(root):
    """One message per type or inline definition of a .cc file that other files share."""
    found = []
    for path in files(root):
        with open(os.path.join(root, path), encoding="utf-8", errors="replace") as f:
            source = f.read()
        for line, what in shared_definitions(source):
            found.append(f"{path}:{line}: {what} outside an anonymous namespace: another .cc "
                         f"file's of the same name would break the program at run time")
    return found


# A small tree: each file's source, and whether it must be reported.
SELF_TEST_TREE = {
    "spload/check.cc": ("namespace spload {\nstruct Finding {\n  int line;\n};\n}\n", True),
    "spload/add.cc": ("namespace spload {\nnamespace {\nstruct Finding {\n  int line;\n};\n}"
                      "  // namespace\n}\n", False),
    "spload/nested.cc": ("namespace spload::sub {\nenum class Kind : int { a, b };\n}\n", True),
    "common/top.cc": ("class Global final : public Base {};\n", True),
    "common/inline.cc": ("namespace common {\ninline int twice(int v) { return 2 * v; }\n}\n",
                         True),
    "report/outputs.cc": ("namespace ggreport {\nstruct Outputs::Output {\n  int a;\n};\n"
                          "struct stat;\ntemplate <typename T, class U = int>\n"
                          "void Outputs::f(T, U) {\n  struct Local {\n    int a;\n  };\n}\n"
                          "constexpr int kMost = 3;\nstatic constexpr int twice(int v) "
                          "{ return 2 * v; }\nstatic inline int half(int v) { return v / 2; }"
                          "\n}\n", False),
    "report/sums.cc": ("namespace ggreport {\nconstexpr double squared(double v) "
                       "{ return v * v; }\n}\n", True),
    "report/any.cc": ("namespace ggreport {\ntemplate <typename T>\nT larger(T a, T b) "
                      "{ return a < b ? b : a; }\n}\n", True),
    "report/words.cc": ('namespace ggreport {\n// struct Said {\nconst char* t = "class X {";\n'
                        "char c = '{';\n}\n", False),
    "files/table.h": ("namespace files {\nstruct Table {\n  int a;\n};\n}\n", False),  # a header
}


def self_test():
    return tree_check.self_test_of_tree(SELF_TEST_TREE, faults)


def main():
    return tree_check.main(
        __doc__, faults, self_test,
        lambda n: f"{n} definition(s) of .cc files are shared with other files by name",
        "every type, inline or constexpr function and function template a .cc file defines "
        "for itself is its own")


if __name__ == "__main__":
    sys.exit(main())

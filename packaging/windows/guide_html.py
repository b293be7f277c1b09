"""guide_html.py GUIDE.md OUT.html: the guide as one HTML page that any
browser shows without other files than the pictures beside it. Section links
are written as on GitHub ("#1-назначение-и-запуск"), so the headings get the
same ids; a link to an id that the page lacks fails the build. Lists nest by
two spaces, as on GitHub, where Python-Markdown wants four."""

import html
import re
import sys

import markdown
from markdown.extensions.toc import slugify_unicode

LIST_ITEM = re.compile(r"([-*+]|[0-9]+\.) ")

STYLE = """\
body { font-family: "Segoe UI", "DejaVu Sans", Arial, sans-serif; line-height: 1.45;
       max-width: 52em; margin: 1em auto; padding: 0 1em; color: #1f1f1f; }
table { border-collapse: collapse; margin: 0.5em 0; }
th, td { border: 1px solid #b8b8b8; padding: 0.2em 0.6em; text-align: left; vertical-align: top; }
pre { background: #f4f4f4; padding: 0.5em; overflow-x: auto; }
code, pre { font-family: Consolas, "DejaVu Sans Mono", monospace; }
img { max-width: 100%; border: 1px solid #d0d0d0; }
"""


def nest_lists(text):
    """Doubles the indentation of the lines that continue a list item, so
    that an item indented by two spaces nests under the one above."""
    lines, in_list = [], False
    for line in text.split("\n"):
        if not line.strip():
            in_list = False
        elif LIST_ITEM.match(line):
            in_list = True
        elif in_list and line.startswith(" "):
            body = line.lstrip(" ")
            line = " " * (2 * (len(line) - len(body))) + body
        lines.append(line)
    return "\n".join(lines)


def main():
    source, target = sys.argv[1], sys.argv[2]
    with open(source, encoding="utf-8") as f:
        text = f.read()
    first = text.splitlines()[0]
    if not first.startswith("# "):
        sys.exit(f"{source}: the first line is not the title: {first!r}")
    title = first[2:].strip()
    body = markdown.markdown(
        nest_lists(text),
        extensions=["tables", "toc"],
        extension_configs={"toc": {"slugify": slugify_unicode}},
        output_format="html",
    )
    ids = set(re.findall(r'\sid="([^"]+)"', body))
    missing = sorted(set(re.findall(r'\shref="#([^"]+)"', body)) - ids)
    if missing:
        sys.exit(f"{source}: links to missing sections: {', '.join(missing)}")
    page = (
        "<!DOCTYPE html>\n"
        '<html lang="ru">\n<head>\n<meta charset="utf-8">\n'
        '<meta name="viewport" content="width=device-width, initial-scale=1">\n'
        f"<title>{html.escape(title)}</title>\n<style>\n{STYLE}</style>\n"
        "</head>\n<body>\n"
        f"{body}\n</body>\n</html>\n"
    )
    with open(target, "w", encoding="utf-8", newline="\n") as f:
        f.write(page)


if __name__ == "__main__":
    main()

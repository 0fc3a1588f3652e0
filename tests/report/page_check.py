#!/usr/bin/env python3
"""Reads a page that tabulex wrote and prints what the tests check, one fact to a line:

  svg N           <svg> elements; each must parse as an XML document of the SVG namespace
  area N          plot areas (<rect class="area">) of all drawings
  trace N         traces (<path class="trace">) of all drawings
  tag NAME N      elements of the page by name
  svgtext TEXT    each <text> of the drawings
  htmltext TEXT   each line of text outside the drawings, trimmed
  href URL        each link, as written
  panel LABEL: T  each plot area's y label and its y tick labels, blank-separated
  xticks T        each drawing's x tick labels, blank-separated
  legend NAME=C   each legend entry of the drawings: its name and its colour
  tracecolour C   each trace's colour, in the order drawn

Line ends inside a text are shown as \\n. Exit status 1, with the reason on standard error,
when a drawing is not well-formed XML or the page's elements do not nest.
"""

import collections
import html.parser
import re
import sys
import xml.etree.ElementTree as ET

SVG = "{http://www.w3.org/2000/svg}"
VOID = {"meta", "br", "img", "hr", "link", "input", "col", "wbr", "source"}


class Page(html.parser.HTMLParser):
    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.tags = collections.Counter()
        self.texts = []
        self.hrefs = []
        self.open = []
        self.errors = []
        self.in_svg = 0
        self.in_style = False

    def handle_starttag(self, tag, attrs):
        self.tags[tag] += 1
        if tag == "svg":
            self.in_svg += 1
        if tag == "style":
            self.in_style = True
        if tag == "a":
            self.hrefs.extend(v for k, v in attrs if k == "href")
        if tag not in VOID:
            self.open.append(tag)

    def handle_startendtag(self, tag, attrs):
        self.tags[tag] += 1

    def handle_endtag(self, tag):
        if tag == "svg":
            self.in_svg -= 1
        if tag == "style":
            self.in_style = False
        if not self.open or self.open[-1] != tag:
            self.errors.append(f"</{tag}> closes <{self.open[-1] if self.open else None}>")
            return
        self.open.pop()

    def handle_data(self, data):
        if self.in_svg or self.in_style:
            return
        for line in data.split("\n"):
            if line.strip():
                self.texts.append(line.strip())


def shown(text):
    return text.replace("\n", "\\n")


def main():
    if len(sys.argv) != 2:
        print("usage: page_check.py PAGE.html", file=sys.stderr)
        return 2
    with open(sys.argv[1], encoding="utf-8") as f:
        page = f.read()

    failed = False
    drawings = re.findall(r"<svg\b.*?</svg>", page, flags=re.S)
    areas = traces = 0
    svg_texts = []
    facts = []
    for number, drawing in enumerate(drawings, 1):
        try:
            root = ET.fromstring(drawing)
        except ET.ParseError as error:
            print(f"drawing {number} is not well-formed XML: {error}", file=sys.stderr)
            failed = True
            continue
        if root.tag != SVG + "svg":
            print(f"drawing {number} is no SVG element: {root.tag}", file=sys.stderr)
            failed = True
        areas += sum(1 for r in root.iter(SVG + "rect") if r.get("class") == "area")
        traces += sum(1 for p in root.iter(SVG + "path") if p.get("class") == "trace")
        svg_texts.extend("".join(t.itertext()) for t in root.iter(SVG + "text"))
        for group in root.iter(SVG + "g"):
            kind = group.get("class")
            if kind == "panel":
                label = [t for t in group.findall(SVG + "text") if t.get("transform")]
                ticks = [t.text or "" for g in group.iter(SVG + "g") if g.get("class") == "y-ticks"
                         for t in g.iter(SVG + "text")]
                facts.append(f"panel {label[0].text if label else ''}: {' '.join(ticks)}")
            elif kind == "x-ticks":
                facts.append("xticks " + " ".join(t.text or "" for t in group.iter(SVG + "text")))
            elif kind == "legend":
                samples = [p.get("stroke") for p in group.iter(SVG + "path")]
                names = [t.text or "" for t in group.iter(SVG + "text")
                         if t.get("font-weight") is None]
                facts.extend(f"legend {n}={c}" for n, c in zip(names, samples))
        facts.extend(f"tracecolour {p.get('stroke')}" for p in root.iter(SVG + "path")
                     if p.get("class") == "trace")

    parser = Page()
    parser.feed(page)
    parser.close()
    if parser.errors or parser.open:
        print("elements do not nest: " + "; ".join(parser.errors + [f"<{t}> left open"
                                                                     for t in parser.open]),
              file=sys.stderr)
        failed = True

    print(f"svg {len(drawings)}")
    print(f"area {areas}")
    print(f"trace {traces}")
    for tag, count in sorted(parser.tags.items()):
        print(f"tag {tag} {count}")
    for text in svg_texts:
        print(f"svgtext {shown(text)}")
    for text in parser.texts:
        print(f"htmltext {shown(text)}")
    for href in parser.hrefs:
        print(f"href {shown(href)}")
    for fact in facts:
        print(shown(fact))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/env python3
"""Converts every example record with `plot` and renders its page in headless Chromium.

For each examples/*.v0 .. *.v3: runs tabulex in a scratch folder of its own, takes a screenshot
of the whole page (a window tall enough that the last rows are blank), and checks that the page
rendered: each plot area of the page's drawings is found in the picture, framed, with its light
background, and with coloured trace pixels in it. The records that hold acceleration are
converted with `spectra`, `rotd=1,2` and `fourier` too, and their page must draw a PSA panel with a
curve at 5 %, the pair's RotD100 and a Fourier amplitude panel. Exit status 77 (the test is skipped) when no
chromium is installed; 1 on any failure, with the reason.

usage: browser_check.py TABULEX EXAMPLES_DIR SCRATCH_DIR [--keep DIR]
"""

import argparse
import glob
import os
import re
import shutil
import subprocess
import sys
import xml.etree.ElementTree as ET

SKIP = 77
WIDTH = 1000
FRAME = (0x60, 0x60, 0x60)  # the frame around every plot area
AREA = (0xFC, 0xFC, 0xFC)   # the plot area's background
COLOUR_TOLERANCE = 10
MIN_FRAME_RUN = 60          # pixels: shorter vertical runs of frame colour are tick marks
MIN_INK_SHARE = 0.05        # of the area's width: coloured pixels a drawn area holds at least


SPECTRA_RECORDS = ("quake.v1", "quake.v2")


def shows_psa_at_five_percent(page):
    """Whether a drawing of the page has a PSA panel and a curve named 5 %."""
    for text in re.findall(r"<svg\b.*?</svg>", page, flags=re.S):
        words = [t.text or "" for t in ET.fromstring(text).iter("{http://www.w3.org/2000/svg}text")]
        if any(w.startswith("PSA") for w in words) and "5 %" in words:
            return True
    return False


def shows_rotd_and_fourier(page):
    """Whether the page draws a curve named RotD100 and a Fourier amplitude panel."""
    words = set()
    for text in re.findall(r"<svg\b.*?</svg>", page, flags=re.S):
        words.update(t.text or "" for t in ET.fromstring(text).iter("{http://www.w3.org/2000/svg}text"))
    return "RotD100" in words and any(w.startswith("Fourier amplitude") for w in words)


def find_chromium():
    for name in ("chromium", "chromium-browser"):
        path = shutil.which(name)
        if path:
            return path
    return None


def drawings(page):
    """The page's <svg> elements, parsed: (plot areas, total height in pixels)."""
    areas, height = 0, 0
    for text in re.findall(r"<svg\b.*?</svg>", page, flags=re.S):
        root = ET.fromstring(text)
        height += int(float(root.get("height")))
        areas += sum(1 for r in root.iter("{http://www.w3.org/2000/svg}rect")
                     if r.get("class") == "area")
    return areas, height


def screenshot(chromium, page, png, height, profile, width=WIDTH):
    command = [chromium, "--headless", "--no-sandbox", "--disable-gpu", "--hide-scrollbars",
               "--no-first-run", "--force-device-scale-factor=1", "--force-color-profile=srgb",
               f"--user-data-dir={profile}", f"--window-size={width},{height}",
               f"--screenshot={png}", "file://" + os.path.abspath(page)]
    result = subprocess.run(command, stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                            timeout=180, text=True)
    if result.returncode != 0 or not os.path.exists(png):
        raise RuntimeError(f"chromium failed ({result.returncode}): {result.stdout[-2000:]}")


def near(pixels, colour, np):
    return (np.abs(pixels.astype(int) - np.array(colour)).max(axis=2) <= COLOUR_TOLERANCE)


def plot_areas(image, np):
    """Rectangles (top, bottom, left, right) framed in the frame colour: a panel's left and right
    frame lines are vertical runs of the same rows."""
    frame = near(image, FRAME, np)
    sides = {}
    for column in np.nonzero(frame.sum(axis=0) >= MIN_FRAME_RUN)[0]:
        line = np.concatenate(([0], frame[:, column].astype(np.int8), [0]))
        edges = np.diff(line)
        for top, end in zip(np.nonzero(edges == 1)[0], np.nonzero(edges == -1)[0]):
            if end - top >= MIN_FRAME_RUN:
                sides.setdefault(int(top), []).append((int(column), int(end)))
    # Both sides start on the frame's top row; tick marks may cut one a little short below.
    areas = []
    for top, runs in sorted(sides.items()):
        left, right = min(runs)[0], max(runs)[0]
        if right - left > 100:
            areas.append((top, min(end for _, end in runs), left, right))
    return areas


def check_picture(png, expected_areas, np, Image):
    image = np.asarray(Image.open(png).convert("RGB"))
    problems = []
    if not (image[-40:] == 255).all():
        return None  # the page goes on below the window: take a taller one
    found = plot_areas(image, np)
    if len(found) != expected_areas:
        problems.append(f"{len(found)} framed plot areas in the picture, {expected_areas} in the page")
    for top, end, left, right in found:
        inside = image[top + 2:end - 2, left + 2:right - 1]
        background = near(inside, AREA, np).mean()
        channels = inside.astype(int)
        ink = int(((channels.max(axis=2) - channels.min(axis=2)) > 60).sum())
        if background < 0.2:
            problems.append(f"area at row {top}: only {background:.0%} of it has its background")
        if ink < MIN_INK_SHARE * (right - left):
            problems.append(f"area at row {top}: blank ({ink} coloured pixels)")
    return problems


# Window widths and the widths the plot areas take in them, in pixels: the drawings grow with a
# wide window and still fit a narrow one.
ROOM = ((1400, 1050, 1400), (600, 400, 600))


def check_room(chromium, page, folder, np, Image):
    """Problems with the plot areas' widths in a wide and a narrow window."""
    problems = []
    for width, least, most in ROOM:
        png = os.path.join(folder, f"room-{width}.png")
        screenshot(chromium, page, png, 4000, os.path.join(folder, "profile"), width)
        areas = plot_areas(np.asarray(Image.open(png).convert("RGB")), np)
        widths = [right - left for _, _, left, right in areas]
        if not widths or not least <= max(widths) <= most:
            problems.append(f"in a window {width} pixels wide the plot areas are {widths} wide, "
                            f"not {least} to {most}")
    return problems


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("tabulex")
    parser.add_argument("examples")
    parser.add_argument("scratch")
    parser.add_argument("--keep", help="copy the screenshots into this folder")
    args = parser.parse_args()

    chromium = find_chromium()
    if chromium is None:
        print("chromium is not installed: the browser check is skipped")
        return SKIP
    try:
        import numpy as np
        from PIL import Image
    except ImportError as error:
        print(f"{sys.executable} lacks numpy or PIL ({error}): install python3-numpy and "
              "python3-pil", file=sys.stderr)
        return 1

    shutil.rmtree(args.scratch, ignore_errors=True)
    failures = 0
    records = sorted(p for p in glob.glob(os.path.join(args.examples, "*.v[0-3]")))
    for record in records:
        name = os.path.basename(record)
        folder = os.path.join(args.scratch, name)
        os.makedirs(folder)
        shutil.copy(record, folder)
        # The records that hold acceleration also get their response spectra on the page.
        spectra = name in SPECTRA_RECORDS
        words = ["plot", "overwrite"] + (["spectra", "rotd=1,2", "fourier"] if spectra else [])
        run = subprocess.run([os.path.abspath(args.tabulex), name] + words,
                             cwd=folder, stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                             stderr=subprocess.STDOUT, text=True, timeout=120)
        page = os.path.join(folder, name.split(".")[0] + ".html")
        if run.returncode != 0 or not os.path.exists(page):
            print(f"{name}: tabulex ... plot gave status {run.returncode}, page "
                  f"{'written' if os.path.exists(page) else 'missing'}:\n{run.stdout}")
            failures += 1
            continue
        with open(page, encoding="utf-8") as f:
            text = f.read()
        areas, svg_height = drawings(text)
        if spectra and not shows_psa_at_five_percent(text):
            print(f"{name}: the page has no PSA panel with a 5 % curve")
            failures += 1
        if spectra and not shows_rotd_and_fourier(text):
            print(f"{name}: the page has no RotD100 curve or no Fourier amplitude panel")
            failures += 1
        if areas == 0:
            print(f"{name}: the page has no plot area")
            failures += 1
            continue
        png = os.path.join(folder, name.replace(".", "_") + ".png")
        height = svg_height + 1200
        for attempt in range(3):
            screenshot(chromium, page, png, height, os.path.join(args.scratch, "profile"))
            problems = check_picture(png, areas, np, Image)
            if problems is not None:
                break
            height = int(height * 1.5)
        if problems is None:
            problems = [f"the page is taller than {height} pixels"]
        if args.keep:
            os.makedirs(args.keep, exist_ok=True)
            shutil.copy(png, args.keep)
        if name == "quake.v2":
            problems += check_room(chromium, page, folder, np, Image)
        for problem in problems:
            print(f"{name}: {problem}")
        failures += bool(problems)
        print(f"{name}: {areas} plot areas, screenshot {png} {'ok' if not problems else 'FAILED'}")
    if not records:
        print(f"no example records in {args.examples}")
        return 1
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())

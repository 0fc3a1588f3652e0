"""What every test of the Python module shares: the build it tests, the program beside it, the
examples, a reader of the program's column files that shares no code with the module, and the
spectra files' text of a number.

The build directory is TABULEX_BUILD_DIR (default: the repo's build/); the package is imported
from its python/ folder, where the build lays it out as it is installed.
"""

import math
import os
import shutil
import subprocess
import sys

import numpy as np
import pytest

REPO = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
BUILD = os.path.abspath(os.environ.get("TABULEX_BUILD_DIR", os.path.join(REPO, "build")))
sys.path.insert(0, os.path.join(BUILD, "python"))

EXAMPLES = os.path.join(REPO, "examples")
FORMATS = os.path.join(REPO, "tests", "fixtures", "formats")


@pytest.fixture(scope="session")
def program():
    return os.path.join(BUILD, "tabulex")


@pytest.fixture(scope="session")
def make_fixture():
    """Writes a record with make_fixture's options into `path`."""
    def make(path, *options):
        subprocess.run([os.path.join(BUILD, "make_fixture"), *options, "-o", str(path)],
                       check=True)
        return str(path)
    return make


@pytest.fixture
def run_program(program):
    """Runs the program on a copy of `source` in `folder`; returns (status, copied input)."""
    def run(source, folder, *words):
        os.makedirs(folder, exist_ok=True)
        name = os.path.basename(source)
        shutil.copy(source, os.path.join(folder, name))
        done = subprocess.run([program, name, "overwrite", *words], cwd=folder,
                              capture_output=True, text=True)
        return done.returncode, os.path.join(folder, name)
    return run


def load_columns(path):
    """A column file: {heading: values}, "NaN" fields as NaN, the first column the time."""
    with open(path) as f:
        headings = f.readline().split()
        rows = [line.split() for line in f if line.strip()]
    return {h: np.array([float(r[i]) for r in rows]) for i, h in enumerate(headings)}


def spectral_text(value):
    """A value as the spectra files write it: 5 significant digits in fixed form where that fits
    10 columns, else in scientific form."""
    size = abs(value)
    if 1e-4 <= size < 1e5:
        decimals = 4 if size >= 1 else 4 - math.floor(math.log10(size))
        text = f"{value:.{decimals}f}"
        if len(text) <= 10:
            return text
    return "0.0000" if value == 0 else f"{value:.4e}"


@pytest.fixture(autouse=True)
def _in_tmp(tmp_path, monkeypatch):
    """Every test runs in a folder of its own, so no file lands in the repo."""
    monkeypatch.chdir(tmp_path)

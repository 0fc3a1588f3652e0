"""tabulex.convert does the command line's run; the batch's tables come back typed; a record
shows itself in a notebook as the page the command line draws."""

import filecmp
import html
import os
import re
import shutil
import subprocess

import numpy as np
import pandas as pd
import pytest

import tabulex
from conftest import EXAMPLES


def test_convert_writes_the_command_lines_files(tmp_path):
    shutil.copy(os.path.join(EXAMPLES, "quake.v2"), "quake.v2")
    status, record = tabulex.convert("quake.v2", tmp_path / "out")
    expected = os.path.join(EXAMPLES, "expected", "quake.v2")
    assert status == 0 and sorted(os.listdir("out")) == sorted(os.listdir(expected))
    same = filecmp.cmpfiles("out", expected, os.listdir(expected), shallow=False)[0]
    assert sorted(same) == sorted(os.listdir(expected))
    assert len(record.channels) == 3 and record.channels[0].acc.size == 500
    assert any("Headers for each channel" in line for line in record.messages)


def test_convert_with_words_and_its_status(tmp_path, run_program):
    shutil.copy(os.path.join(EXAMPLES, "quake.v2"), "quake.v2")
    status, _ = tabulex.convert("quake.v2", "out", ["measures", "spectra", "periods=0.1:2:5"])
    run_program(os.path.join(EXAMPLES, "quake.v2"), tmp_path / "cli", "measures", "spectra",
                "periods=0.1:2:5")
    for name in ("quake.measures.csv", "quake.PSA"):
        assert filecmp.cmp(os.path.join("out", name), tmp_path / "cli" / name, shallow=False)
    (tmp_path / "cut.v2").write_bytes(open("quake.v2", "rb").read()[:3000])
    assert status == 0 and tabulex.convert("cut.v2", "out2")[0] == 1


@pytest.mark.parametrize("word", ["ktest=1", "KTEST=9"])
def test_convert_refuses_a_trace_level(word):
    with pytest.raises(ValueError, match="trace level"):
        tabulex.convert(os.path.join(EXAMPLES, "quake.v2"), "out", [word])
    assert not os.path.exists("out/tabulex.log")


def test_read_catalogue_types_the_batchs_table(program, tmp_path):
    for name in ("quake.v2", "film.v1"):
        shutil.copy(os.path.join(EXAMPLES, name), name)
    (tmp_path / "cut.v2").write_bytes(open("quake.v2", "rb").read()[:3000])
    subprocess.run([program, "--out-dir", "out", "quake.v2", "film.v1", "cut.v2", "measures"],
                   capture_output=True, check=False)
    table = tabulex.read_catalogue("out").set_index("input")
    assert list(table.columns) == [c for c in tabulex._tabulex.catalogue_columns if c != "input"]
    assert table.loc["quake.v2", "status"] == "converted" and table.loc["cut.v2", "status"] == "failed"
    assert table["volume"].dtype == "Int64" and table["dt"].dtype == np.float64
    assert pd.isna(table.loc["film.v1", "dt"]) and table.loc["film.v1", "points"] == "300 300 300"
    assert table["mtime"].dt.tz is not None
    assert table.loc["quake.v2", "pga_max"] == 356.133 and table.loc["quake.v2", "pga_channel"] == 1
    assert table.loc["quake.v2", "station"] == "Station 8115  Fixture Valley Array, ground level"
    # A batch that writes the flatfile: one row per channel of the records it converted.
    if os.path.exists("out/flatfile.csv"):
        flat = tabulex.read_flatfile("out")
        assert len(flat) == 6 and flat["pga"].dtype == np.float64


def test_read_flatfile_types_the_measures_columns(run_program, tmp_path):
    # A flatfile's rows: the batch's folder, input and status before a measures table's columns.
    run_program(os.path.join(EXAMPLES, "quake.v2"), tmp_path / "q", "measures")
    lines = open(tmp_path / "q" / "quake.measures.csv", newline="").read().split("\r\n")
    rows = ["folder,input,status," + lines[0] + ",psa_0.100"] + [
        f"q,quake.v2,converted,{line},1.5" for line in lines[1:] if line]
    (tmp_path / "flatfile.csv").write_text("\r\n".join(rows) + "\r\n")
    table = tabulex.read_flatfile(tmp_path)
    assert len(table) == 3 and list(table["station_channel"]) == [1, 2, 3]
    numbers = ["pga", "arias_intensity", "housner_si", "azimuth", "psa_0.100"]
    assert all(table[c].dtype == np.float64 for c in numbers)
    assert table["units"].dtype == "string" and table.loc[0, "units"] == "cm, seconds"
    assert table["station_channel"].dtype == "Int64"


def test_the_notebook_shows_the_command_lines_page(run_program, tmp_path, monkeypatch):
    run_program(os.path.join(EXAMPLES, "quake.v2"), tmp_path / "cli", "plot")
    monkeypatch.chdir(tmp_path / "cli")
    shown = tabulex.read("quake.v2")._repr_html_()
    frame = re.fullmatch(r'<iframe [^>]*srcdoc="([^"]*)"></iframe>', shown)
    assert frame and html.unescape(frame.group(1)) == open(tmp_path / "cli" / "quake.html").read()

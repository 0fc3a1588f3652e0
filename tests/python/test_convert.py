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
from conftest import EXAMPLES, spectral_text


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
    # With measures the batch writes the flatfile: one row per channel of the records converted.
    flat = tabulex.read_flatfile("out")
    assert len(flat) == 6 and flat["pga"].dtype == np.float64


def test_read_flatfile_types_a_batchs_flatfile(program, tmp_path):
    for name in ("quake.v2", "film.v1"):
        shutil.copy(os.path.join(EXAMPLES, name), name)
    words = ["measures", "spectra", "rotd=1,2"]
    done = subprocess.run([program, "-o", "out", "quake.v2", "film.v1", *words],
                          capture_output=True)
    assert done.returncode == 0
    table = tabulex.read_flatfile("out")
    assert list(zip(table["input"], table["station_channel"])) == [
        (name, c) for name in ("film.v1", "quake.v2") for c in (1, 2, 3)]
    psa = [c for c in table.columns if c.startswith("psa_")]
    assert len(psa) == 91 and all(table[c].dtype == np.float64 for c in psa)
    assert all(table[c].dtype == np.float64 for c in ["pga", "arias_intensity", "azimuth"])
    assert table["units"].dtype == "string" and table.loc[0, "units"] == "cm, seconds"
    assert table["station_channel"].dtype == "Int64"
    assert table.loc[table["input"] == "film.v1", psa].isna().all().all()  # film: no spectra
    # The record's rows: its measures table's numbers, its 5 % PSA as tabulex.spectra gives it and
    # on the pair's rows its 5 % RotD50 as tabulex.rotd gives it.
    rows = table[table["input"] == "quake.v2"].reset_index(drop=True)
    measures = pd.read_csv("out/quake.v2/quake.measures.csv")
    for name in ("pga", "pgv", "arias_intensity", "d5_95", "housner_si"):
        assert list(rows[name]) == list(measures[name]), name
    channels = tabulex.read("quake.v2").channels
    for i, channel in enumerate(channels):
        spectra = tabulex.spectra(channel.acc, channel.dt)
        assert [float(c[len("psa_"):]) for c in psa] == list(spectra["periods"])
        five = list(spectra["dampings"]).index(0.05)
        assert list(rows.loc[i, psa]) == [float(spectral_text(v)) for v in spectra["PSA"][five]]
    rotd50 = [c for c in table.columns if c.startswith("rotd50_")]
    pair = tabulex.rotd(channels[0].acc, channels[1].acc, channels[0].dt, damping=0.05)
    ours = [float(f"{v:.7g}") for v in pair["rotd50_psa"]]
    assert list(rows.loc[0, rotd50]) == ours and list(rows.loc[1, rotd50]) == ours
    assert rows.loc[2, rotd50].isna().all()


def test_the_notebook_shows_the_command_lines_page(run_program, tmp_path, monkeypatch):
    run_program(os.path.join(EXAMPLES, "quake.v2"), tmp_path / "cli", "plot")
    monkeypatch.chdir(tmp_path / "cli")
    shown = tabulex.read("quake.v2")._repr_html_()
    frame = re.fullmatch(r'<iframe [^>]*srcdoc="([^"]*)"></iframe>', shown)
    assert frame and html.unescape(frame.group(1)) == open(tmp_path / "cli" / "quake.html").read()

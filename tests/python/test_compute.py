"""The functions on arrays give the command line's doubles: formatted as its files format them,
they are its files' text. Also their argument checks, and that they let other threads run."""

import csv
import math
import os
import threading
import time

import numpy as np
import pytest

import tabulex
from conftest import EXAMPLES, spectral_text


@pytest.fixture(scope="module")
def quake():
    return tabulex.read(os.path.join(EXAMPLES, "quake.v2"))


@pytest.mark.parametrize("grid_words, periods, dampings", [
    ((), None, None),
    (("periods=0,0.1,1.5", "dampings=5,12.5"), [0, 0.1, 1.5], [0.05, 0.125]),
])
def test_spectra_are_the_command_lines(quake, run_program, tmp_path, grid_words, periods, dampings):
    status, _ = run_program(os.path.join(EXAMPLES, "quake.v2"), tmp_path, "spectra", *grid_words)
    assert status == 0
    results = [tabulex.spectra(c.acc, c.dt, periods, dampings) for c in quake.channels]
    for kind in ("Sa", "Sv", "Sd", "PSV", "PSA"):
        rows = [line.split() for line in open(tmp_path / f"quake.{kind}").readlines()[1:]]
        shape = results[0][kind].shape
        assert len(rows) == shape[1]
        for p, row in enumerate(rows):
            # Damping by damping, channel by channel within each.
            ours = [spectral_text(r[kind][d, p]) for d in range(shape[0]) for r in results]
            assert row[1:] == ours, (kind, p)


def test_measures_are_the_command_lines(quake, run_program, tmp_path):
    status, _ = run_program(os.path.join(EXAMPLES, "quake.v2"), tmp_path, "measures")
    assert status == 0
    with open(tmp_path / "quake.measures.csv", newline="") as f:
        rows = list(csv.DictReader(f))
    for channel, row in zip(quake.channels, rows, strict=True):
        found = tabulex.measures(channel.acc, channel.dt, channel.vel, channel.dis)
        assert {k: f"{v:.7g}" for k, v in found.items()} == {k: row[k] for k in found}


def test_measures_bring_the_values_to_cm(quake):
    channel = quake.channels[0]
    in_cm = tabulex.measures(channel.acc, channel.dt, channel.vel, channel.dis)
    in_m = tabulex.measures(channel.acc / 100, channel.dt, channel.vel / 100, channel.dis / 100,
                            units="m")
    assert in_m == pytest.approx(in_cm, rel=1e-12)
    assert math.isnan(tabulex.measures(channel.acc, channel.dt)["pgv"])


def test_rotd_of_a_lone_component_is_its_own_spectrum(quake):
    acc, dt = quake.channels[0].acc, quake.channels[0].dt
    pair = tabulex.rotd(acc, np.zeros_like(acc), dt, damping=0.05)
    alone = tabulex.spectra(acc, dt, dampings=[0.05])
    # The motion at angle a is acc cos(a): its largest response is at 0 degrees, the same
    # oscillator's, and the median is that of |cos| over the angles.
    assert np.array_equal(pair["periods"], alone["periods"])
    assert np.allclose(pair["rotd100_psa"], alone["PSA"][0], rtol=1e-12)
    assert np.all(pair["rotd100_angle"] == 0)
    # The geometric mean takes the motions at 0 and 90 degrees, the second acc cos(90) ~ 6e-17.
    assert np.all(pair["gm_psa"] < 1e-7 * pair["rotd100_psa"])
    cosines = np.abs(np.cos(np.radians(np.arange(180))))
    assert np.allclose(pair["rotd50_psa"], np.median(cosines) * alone["PSA"][0], rtol=1e-9)


def test_fourier_amplitudes_are_the_direct_sum():
    dt, n = 0.01, 1000
    t = np.arange(n) * dt
    acc = np.sin(2 * np.pi * 3 * t) * np.exp(-((t - 5) / 1.5) ** 2)
    found = tabulex.fourier(acc, dt)
    f = found["frequencies"]
    assert f[0] == pytest.approx(0.1) and f[-1] == pytest.approx(50)
    direct = np.abs(np.exp(-2j * np.pi * np.outer(f, t)) @ acc) * dt
    assert np.max(np.abs(found["amplitudes"] - direct)) < 1e-4 * direct.max()
    assert found["smoothed"].shape == f.shape


@pytest.mark.parametrize("call", [
    lambda a: tabulex.spectra(a, 0.0),
    lambda a: tabulex.spectra(a, -0.01),
    lambda a: tabulex.spectra(a, float("nan")),
    lambda a: tabulex.spectra(np.vstack([a, a]), 0.01),
    lambda a: tabulex.spectra(np.array([]), 0.01),
    lambda a: tabulex.spectra(np.append(a, np.nan), 0.01),
    lambda a: tabulex.spectra(a, 0.01, periods=[-1.0]),
    lambda a: tabulex.spectra(a, 0.01, dampings=[1.0]),
    lambda a: tabulex.rotd(a, a, 0.01, damping=-0.1),
    lambda a: tabulex.rotd(a, a.reshape(4, 25), 0.01),
    lambda a: tabulex.fourier(a, 0),
    lambda a: tabulex.measures(a, 0.01, units="furlong"),
    lambda a: tabulex.measures(a.reshape(2, 50), 0.01),
], ids=["dt 0", "dt < 0", "dt NaN", "2-D", "empty", "NaN value", "period < 0", "damping 1",
        "rotd damping < 0", "rotd 2-D", "fourier dt 0", "unknown units", "measures 2-D"])
def test_arguments_that_make_no_sense_raise_value_error(call):
    with pytest.raises(ValueError):
        call(np.sin(np.arange(100) / 5.0))


def test_computing_lets_other_threads_run():
    def count_for(seconds):
        ticks, end = 0, time.perf_counter() + seconds
        while time.perf_counter() < end:
            ticks += 1
        return ticks

    per_second = count_for(0.05) / 0.05
    acc = np.sin(np.arange(4_000_000) / 7.0)  # about a second of work on this machine
    worker = threading.Thread(target=tabulex.spectra, args=(acc, 0.005))
    ticks, start = 0, time.perf_counter()
    worker.start()
    while worker.is_alive():
        time.perf_counter()
        ticks += 1
    seconds = time.perf_counter() - start
    # Holding the interpreter, the computation would leave this loop one switch interval
    # (5 ms) at most; released, the loop runs all along, if slowed by the worker's threads.
    assert seconds > 0.2 and ticks > 0.05 * per_second


def csv_rows(path):
    return [line.rstrip("\r").split(",") for line in open(path, newline="").read().splitlines()]


@pytest.mark.parametrize("word, ending", [("rotd=1,2", "rotd.csv"), ("fourier", "fas.csv")])
def test_rotd_and_fourier_are_the_command_lines(quake, run_program, tmp_path, word, ending):
    status, _ = run_program(os.path.join(EXAMPLES, "quake.v2"), tmp_path, word)
    assert status == 0
    rows = csv_rows(tmp_path / f"quake.{ending}")
    one, two = quake.channels[0], quake.channels[1]
    if ending == "rotd.csv":
        columns = rows[0][2:]
        ours = [[f"{p:.7g}", f"{d:.7g}"] + [f"{found[c][i]:.7g}" for c in columns]
                for d in (0.0, 0.02, 0.05, 0.10, 0.20)
                for found in [tabulex.rotd(one.acc, two.acc, one.dt, damping=d)]
                for i, p in enumerate(found["periods"])]
    else:
        spectra = [tabulex.fourier(c.acc, c.dt) for c in quake.channels]
        ours = [[f"{f:.7g}"] + [f"{s[k][i]:.7g}" for s in spectra for k in ("amplitudes", "smoothed")]
                for i, f in enumerate(spectra[0]["frequencies"])]
    assert rows[1:] == ours

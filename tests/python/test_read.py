"""tabulex.read against the program's own column files, the damaged file's exception, and the
arrays' sharing of the record's memory."""

import gc
import glob
import gzip
import os
import shutil
import subprocess

import numpy as np
import pytest

import tabulex
from conftest import EXAMPLES, FORMATS, load_columns

# Every record the examples and the format fixtures hold, and the column files of each.
INPUTS = [os.path.join(EXAMPLES, n) for n in ("quake.v0", "quake.v1", "quake.v2", "film.v1")] + \
    sorted(glob.glob(os.path.join(FORMATS, "*")))
# The column file of each kind of values, by extension.
EXTENSIONS = {".vc0": "counts", ".ac1": "acc", ".acc": "acc", ".vel": "vel", ".dis": "dis"}


def same_values(a, b):
    return a.shape == b.shape and np.array_equal(a, b, equal_nan=True)


def assert_columns_hold(record, folder):
    """Every value of `record` is the value the column files in `folder` show."""
    compared = 0
    for path in sorted(glob.glob(os.path.join(folder, "*"))):
        extension = os.path.splitext(path)[1]
        if extension in EXTENSIONS:
            columns = load_columns(path)
            frame = record.to_pandas(EXTENSIONS[extension])
            times = columns.pop("Time")
            assert list(frame.columns) == list(columns)
            # The files show the time to 3 decimals.
            assert np.allclose(frame.index.to_numpy(), times, atol=5e-4, rtol=0)
            for channel, (heading, values) in zip(record.channels, columns.items()):
                # A record in g keeps its digits in the files and is read in cm/s2.
                if channel.units == "g: converted to cm/s2" and extension in (".acc", ".ac1"):
                    values = values * 980.665
                assert same_values(frame[heading].to_numpy(), values), heading
                compared += 1
        elif extension[1:].isdigit() and record.channels[0].kind == "film":
            channel = record.channels[int(extension[1:]) - 1]
            columns = list(load_columns(path).values())
            assert same_values(channel.times, columns[0]) and same_values(channel.values, columns[1])
            compared += 1
    # Each channel is in a column file of each of its kinds, at least one.
    assert compared >= len(record.channels)


@pytest.mark.parametrize("source", INPUTS, ids=os.path.basename)
def test_every_value_is_the_column_files_value(source, run_program, tmp_path):
    status, copy = run_program(source, tmp_path / "cli")
    assert status == 0
    record = tabulex.read(copy)
    assert record.errors == [] and record.bad_values == []
    assert_columns_hold(record, tmp_path / "cli")


def test_several_files_are_one_record_as_on_the_command_line(program, tmp_path):
    fixture = open(os.path.join(FORMATS, "knet.ns")).read().split("\n")
    names = []
    for direction, ending, gal in (("E-W", "EW", 3920), ("N-S", "NS", 7840), ("U-D", "UD", 980)):
        fixture[12] = "Dir.              " + direction
        fixture[13] = f"Scale Factor      {gal}(gal)/6182761"  # values of its own
        (tmp_path / f"x.{ending}").write_text("\n".join(fixture))
        names.append(f"x.{ending}")
    assert subprocess.run([program, *names, "overwrite"], capture_output=True).returncode == 0
    record = tabulex.read(*names)
    # In the command line's order, whatever the order given.
    assert [c.metadata["component"] for c in record.channels] == ["N-S", "E-W", "U-D"]
    assert_columns_hold(record, tmp_path)


def test_volume_3_spectra_are_the_files_values(run_program, tmp_path):
    status, copy = run_program(os.path.join(EXAMPLES, "quake.v3"), tmp_path / "cli")
    assert status == 0
    record = tabulex.read(copy)
    for kind in ("Sa", "Sv", "Sd", "PSV"):
        rows = [line.split() for line in open(tmp_path / "cli" / f"quake.{kind}").readlines()[1:]]
        table = np.array(rows, dtype=float)
        for c, channel in enumerate(record.channels):
            spectrum = channel.spectra[kind]
            assert np.array_equal(spectrum["periods"], table[:, 0])
            # Columns damping by damping, channel by channel within each.
            n = len(record.channels)
            assert np.array_equal(spectrum["values"], table[:, 1 + c::n].T)


def test_a_gzip_record_reads_as_the_plain_one(tmp_path):
    with open(os.path.join(EXAMPLES, "quake.v2"), "rb") as f, gzip.open("quake.v2.gz", "wb") as g:
        shutil.copyfileobj(f, g)
    plain, packed = tabulex.read(os.path.join(EXAMPLES, "quake.v2")), tabulex.read("quake.v2.gz")
    assert all(same_values(a.acc, b.acc) for a, b in zip(plain.channels, packed.channels))
    assert sorted(os.listdir(tmp_path)) == ["quake.v2.gz"]  # nothing written


def test_arrays_share_the_records_memory_and_keep_it_alive():
    channel = tabulex.read(os.path.join(EXAMPLES, "quake.v2")).channels[0]
    acc, first = channel.acc, channel.acc[:3].copy()
    assert acc.dtype == np.float64 and not acc.flags.writeable and not acc.flags.owndata
    assert channel.acc.__array_interface__["data"] == acc.__array_interface__["data"]
    del channel
    gc.collect()
    tabulex.read(os.path.join(EXAMPLES, "quake.v1"))  # memory a freed record would give away
    assert np.array_equal(acc[:3], first)


def test_header_metadata_and_units():
    record = tabulex.read(os.path.join(EXAMPLES, "quake.v2"))
    assert (record.format, record.volume, len(record.channels)) == ("relmo", 2, 3)
    channel = record.channels[1]
    assert (channel.station_channel, channel.kind, channel.units, channel.dt) == (
        2, "digital", "cm, seconds", 0.02)
    assert len(channel.text_header) == 25 and channel.header_line.startswith("Record 4864-002")
    assert channel.int_header.dtype == np.int64 and len(channel.int_header) == 100
    assert channel.real_header.dtype == np.float64 and len(channel.real_header) == 100
    knet = tabulex.read(os.path.join(FORMATS, "knet.ns"))
    table = knet.metadata()
    assert knet.format == "knet" and len(table) == 1
    assert table.loc[0, "station"] == knet.channels[0].metadata["station"]
    assert table["azimuth"].dtype == np.float64 and table["station_channel"].dtype == "Int64"


def test_bad_values_are_nan_and_reported(tmp_path):
    lines = open(os.path.join(EXAMPLES, "quake.v2")).read().split("\n")
    data = next(i for i, line in enumerate(lines) if line.startswith(" (8f10.3)")) + 1
    lines[data] = "   garbage" + lines[data][10:]
    (tmp_path / "bad.v2").write_text("\n".join(lines))
    record = tabulex.read("bad.v2")
    assert np.isnan(record.channels[0].acc[0]) and not np.isnan(record.channels[0].acc[1])
    assert record.bad_values == [(data + 1, 1, "A", "   garbage")]
    assert len(record.errors) == 1 and "bad.v2" in record.errors[0]


def cut(keep):
    """The first `keep` bytes of the example record, as cut.v2."""
    with open(os.path.join(EXAMPLES, "quake.v2"), "rb") as f, open("cut.v2", "wb") as out:
        out.write(f.read()[:keep])
    return "cut.v2"


def edited(fixture, name, changes=None):
    """The format fixture `fixture` as `name`, its lines {number from 1: text} changed."""
    lines = open(os.path.join(FORMATS, fixture)).read().split("\n")
    for number, text in (changes or {}).items():
        lines[number - 1] = text
    with open(name, "w") as out:
        out.write("\n".join(lines))
    return name


@pytest.mark.parametrize("files, message, path, line, channel", [
    # The file ends inside a channel's data: the line wanted, one past the last.
    (lambda: [cut(3000)], "File cut.v2, line 50 (Chn 1 acceleration): the file ended",
     "cut.v2", 50, 1),
    (lambda: [cut(23000)], "File cut.v2, line 312 (Chn 2 acceleration): the file ended",
     "cut.v2", 312, 2),
    # ... before channel 1's acceleration begins, where its format line was wanted.
    (lambda: [cut(1500)], "Err reading v2 accel format line", "cut.v2", 29, 1),
    (lambda: [cut(20)], "Err reading v2 accel format line", "cut.v2", 2, 0),
    (lambda: [cut(0)], "*No channel found in the input file cut.v2; Stop", "cut.v2", None, 0),
    # The readers of other formats say the line of their header that breaks its layout.
    (lambda: [edited("peer.at2", "bad.at2", {4: "NPTS=    xx, DT=   .0100 SEC,"})],
     '*bad.at2, line 4: expected the count of values and the interval: "NPTS= n, DT= s SEC" '
     'or "n s NPTS, DT"', "bad.at2", 4, 0),
    (lambda: [edited("knet.ns", "bad.ns", {11: "Sampling Freq(Hz) fast"})],
     '*bad.ns, line 11: expected the sampling frequency as "100Hz"', "bad.ns", 11, 0),
    # A record of several files: the component that failed, not the first.
    (lambda: [edited("knet.ns", "x.NS"),
              edited("knet.ns", "x.EW", {13: "Dir.              E-W"}),
              edited("knet.ns", "x.UD", {13: "Dir.              U-D",
                                         10: "Record Time       yesterday"})],
     '*x.UD, line 10: expected the record time as "2003/01/02 13:05:30"', "x.UD", 10, 0),
], ids=["data", "data of channel 2", "format line", "first line", "empty", "peer count",
        "knet header", "later component"])
def test_a_damaged_file_raises_record_error(files, message, path, line, channel):
    with pytest.raises(tabulex.RecordError) as caught:
        tabulex.read(*files())
    error = caught.value
    assert isinstance(error, ValueError)
    assert (str(error), error.path, error.line, error.channel) == (message, path, line, channel)


def test_a_missing_file_or_a_folder_raises_os_error(tmp_path):
    with pytest.raises(FileNotFoundError):
        tabulex.read("nowhere.v2")
    with pytest.raises(IsADirectoryError):
        tabulex.read(tmp_path)


def test_channels_of_unequal_length_pad_with_nan(make_fixture):
    record = tabulex.read(make_fixture("uneven.v2", "v2", "--npts", "300,200,250", "--dt", "0.01"))
    frame = record.to_pandas("acc")
    assert frame.shape == (300, 3) and frame.index[-1] == pytest.approx(2.99)
    assert frame["A_ch002"].notna().sum() == 200 and frame["A_ch002"].iloc[200:].isna().all()
    assert np.array_equal(frame["A_ch003"].to_numpy()[:250], record.channels[2].acc)

"""The pandas side of the package: a record's DataFrames and the batch's tables, typed."""

import html
import os

import numpy as np

# The column files' labels of each kind of values, as their headings spell them ("A_ch001").
_KINDS = {"acc": None, "vel": "V", "dis": "D", "counts": "V0"}

# The measures table's columns by type; every other column is a number.
_MEASURE_TEXTS = {"kind", "header_line", "units", "network", "station", "component",
                  "start_time", "event_time"}
_MEASURE_INTEGERS = {"station_channel", "volume", "points"}
_CATALOGUE_TEXTS = {"input", "folder", "status", "station_channels", "points", "outputs",
                    "message", "words", "format", "station", "rotd_channels"}
_CATALOGUE_TIMES = {"mtime"}
_CATALOGUE_INTEGERS = {"volume", "channels", "size", "pga_channel"}


def _pandas():
    try:
        import pandas
    except ImportError as e:  # pragma: no cover (the Debian package recommends it)
        raise ImportError("tabulex needs pandas for DataFrames: apt-get install python3-pandas") from e
    return pandas


def _column(channel, kind):
    """(heading, time index, values) of the channel's values of `kind`, or None."""
    if channel.kind == "film":
        if kind != "acc" or channel.values is None:
            return None
        return f"v1Achn{channel.station_channel:03d}", channel.times, channel.values
    values = getattr(channel, kind)
    if values is None:
        return None
    label = _KINDS[kind] or ("A1" if channel.volume == 1 else "A")
    return f"{label}_ch{channel.station_channel:03d}", np.arange(len(values)) * channel.dt, values


def to_pandas(self, kind="acc"):
    """The channels' values of `kind` ("acc", "vel", "dis" or "counts") as one DataFrame.

    Indexed by time in seconds ("time"), one column per channel named as the column files'
    headings ("A_ch001"; film channels "v1Achn001"), every sample kept: NaN where a channel is
    shorter than the longest, or where a value is no number.
    """
    if kind not in _KINDS:
        raise ValueError(f"kind must be one of {', '.join(_KINDS)}, not {kind!r}")
    pd = _pandas()
    columns = [c for c in (_column(ch, kind) for ch in self.channels) if c is not None]
    if not columns:
        raise ValueError(f"{self.input} has no channel with values of kind {kind!r}")
    longest = max(columns, key=lambda c: len(c[1]))[1]
    if all(np.array_equal(c[1], longest[:len(c[1])]) for c in columns):
        # The usual record: every channel on the same instants, the shorter ones padded.
        data = {}
        for name, _, values in columns:
            padded = np.full(len(longest), np.nan)
            padded[:len(values)] = values
            data[name] = padded
        frame = pd.DataFrame(data, index=pd.Index(longest, name="time"))
    else:
        series = [pd.Series(values, index=times, name=name) for name, times, values in columns]
        frame = pd.concat(series, axis=1).sort_index()
        frame.index.name = "time"
    return frame


def metadata(self):
    """One row per channel: the measures table's columns that say which channel it is."""
    pd = _pandas()
    rows = []
    for ch in self.channels:
        meta = ch.metadata
        values = ch.acc if ch.acc is not None else ch.counts
        rows.append({
            "station_channel": ch.station_channel, "volume": ch.volume, "kind": ch.kind,
            "header_line": ch.header_line, "units": ch.units,
            "points": len(ch.times) if ch.kind == "film" else (
                len(values) if values is not None else pd.NA),
            "interval": ch.dt if ch.dt is not None else np.nan,
            **{k: meta.get(k, pd.NA if k in _MEASURE_TEXTS else np.nan)
               for k in ("network", "station", "component", "azimuth", "start_time",
                         "latitude", "longitude", "event_time", "magnitude",
                         "epicentral_distance")},
        })
    return _typed(pd.DataFrame(rows), _MEASURE_TEXTS, _MEASURE_INTEGERS)


def repr_html(self):
    """The record's page, drawn by the program's own page code, in a frame of its own."""
    page = self._page_html()
    return ('<iframe style="width:100%;height:640px;border:1px solid #ddd" srcdoc="'
            + html.escape(page, quote=True) + '"></iframe>')


def _typed(frame, texts, integers, times=()):
    pd = _pandas()
    for name in frame.columns:
        if name in times:
            frame[name] = pd.to_datetime(frame[name], utc=True)
        elif name in texts:
            frame[name] = frame[name].astype("string")
        elif name in integers:
            frame[name] = pd.to_numeric(frame[name]).astype("Int64")
        else:
            frame[name] = pd.to_numeric(frame[name]).astype("float64")
    return frame


def _read_table(path, texts, integers, times=()):
    pd = _pandas()
    # Every field as text first ("NA" is a station's name, not a missing value), empty fields
    # missing; then each column to its type.
    frame = pd.read_csv(path, dtype=str, keep_default_na=False, na_values=[""])
    return _typed(frame, texts, integers, times)


def read_catalogue(directory):
    """The batch's `catalogue.csv` in `directory` as a DataFrame, one row per input, typed:
    texts as strings, `volume`, `channels`, `size` and `pga_channel` as integers, `dt`,
    `seconds` and `pga_max` as numbers, `mtime` as a UTC time (missing where empty)."""
    return _read_table(os.path.join(os.fspath(directory), "catalogue.csv"), _CATALOGUE_TEXTS,
                       _CATALOGUE_INTEGERS, _CATALOGUE_TIMES)


def read_flatfile(directory):
    """The batch's `flatfile.csv` in `directory` (written with `measures`) as a DataFrame, one
    row per channel: `folder`, `input` and `status`, then the measures table's columns and any
    spectral ordinates (`psa_T`, `rotd50_T`), typed as the measures table is."""
    texts = _MEASURE_TEXTS | {"folder", "input", "status"}
    return _read_table(os.path.join(os.fspath(directory), "flatfile.csv"), texts,
                       _MEASURE_INTEGERS)


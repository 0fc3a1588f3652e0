"""Strong-motion records as NumPy arrays and pandas DataFrames, and their spectra as functions.

    import tabulex
    record = tabulex.read("quake.v2")
    channel = record.channels[0]
    channel.acc, channel.dt                  # NumPy float64 values, seconds
    record.to_pandas("acc")                  # one column per channel, indexed by time
    tabulex.spectra(channel.acc, channel.dt)["PSA"]

Every file the tabulex program reads is read (gzip too), with the program's own readers, and
every computation gives the same doubles as the program's command line.
"""

import errno
import os

from . import _frames
from ._tabulex import (  # noqa: F401  (the package's names)
    Channel,
    Record,
    fourier,
    measures,
    rotd,
    spectra,
)
from ._tabulex import _convert, _read

__all__ = [
    "Channel",
    "Record",
    "RecordError",
    "convert",
    "fourier",
    "measures",
    "read",
    "read_catalogue",
    "read_flatfile",
    "rotd",
    "spectra",
]


class RecordError(ValueError):
    """A record file that cannot be read: the program's message, and where it stopped.

    Attributes: `path` (the file as given; of a record of several files, the one that failed),
    `line` (the file's line where the read failed, from 1, one past the last when the file
    ended; None when the program does not know it), `channel` (the station channel being read;
    0 before its number is known).
    """

    def __init__(self, message, path, line, channel):
        super().__init__(message)
        self.path = path
        self.line = line
        self.channel = channel


def _stop_of(loaded, path):
    """The error for a read that stopped: the program's message, and where the read failed."""
    message = loaded._stop_message or f"*{path} could not be read"
    place = loaded._failed_at
    if place is None:  # stopped before or after reading the files
        return RecordError(message, path, None, 0)
    return RecordError(message, *place)


def read(path, *more_components):
    """Reads a record file into a `Record`: no file is written and no question asked.

    `more_components` are further files of the same record (a station's other components),
    passed on as the command line takes them after the first file. Raises FileNotFoundError
    for a file that does not exist and `RecordError` (a ValueError) for one that cannot be read.
    """
    paths = [os.fspath(p) for p in (path, *more_components)]
    for p in paths:
        if os.path.isdir(p):
            raise IsADirectoryError(errno.EISDIR, "Is a directory", p)
        if not os.path.exists(p):
            raise FileNotFoundError(errno.ENOENT, "No such file", p)
    loaded = _read(paths)
    if not loaded._finished:
        raise _stop_of(loaded, paths[0])
    if not loaded.channels:
        # The command line says so when it assembles the columns, which a read leaves out.
        raise RecordError(f"*No channel found in the input file {paths[0]}; Stop", paths[0],
                          None, 0)
    return loaded


def convert(path, out_dir, words=()):
    """Does what `tabulex PATH overwrite WORDS` does, with every file written in `out_dir`.

    `words` are the program's option words ("spectra", "measures", "plot", "periods=...").
    The input is read as named (relative to the current directory). Returns the exit status
    (0 when the run did its job, 1 otherwise) and the `Record`; `Record.messages` holds what
    the run showed. With a word that computes (spectra, measures, plot) the record's values are
    in cm and s, as the computations took them; with `plot` alone, a section long enough for the
    page to draw it from its envelope keeps no values (`read` gives them). A trace level above
    0 raises ValueError.
    """
    words = [words] if isinstance(words, str) else list(words)
    out_dir = os.fspath(out_dir)
    os.makedirs(out_dir, exist_ok=True)
    return _convert(os.fspath(path), out_dir, words)


read_catalogue = _frames.read_catalogue
read_flatfile = _frames.read_flatfile

Record.to_pandas = _frames.to_pandas
Record.metadata = _frames.metadata
Record._repr_html_ = _frames.repr_html

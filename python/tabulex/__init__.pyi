"""Type hints of the tabulex package."""

import os
from typing import Any, Iterable, Optional, Union

import numpy as np
import numpy.typing as npt
import pandas as pd

_Path = Union[str, os.PathLike[str]]
_Array = npt.ArrayLike
_Floats = npt.NDArray[np.float64]

class RecordError(ValueError):
    path: str
    line: Optional[int]
    channel: int
    def __init__(self, message: str, path: str, line: Optional[int], channel: int) -> None: ...

class Channel:
    station_channel: int
    volume: int
    kind: str
    units: str
    length_unit: str
    dt: Optional[float]
    header_line: str
    metadata: dict[str, Any]
    text_header: list[str]
    int_header: npt.NDArray[np.int64]
    real_header: _Floats
    acc: Optional[_Floats]
    vel: Optional[_Floats]
    dis: Optional[_Floats]
    counts: Optional[_Floats]
    times: Optional[_Floats]
    values: Optional[_Floats]
    spectra: dict[str, dict[str, _Floats]]

class Record:
    input: str
    format: str
    volume: int
    errors: list[str]
    bad_values: list[tuple[int, int, str, str]]
    channels: list[Channel]
    messages: list[str]
    def to_pandas(self, kind: str = "acc") -> pd.DataFrame: ...
    def metadata(self) -> pd.DataFrame: ...
    def _repr_html_(self) -> str: ...

def read(path: _Path, *more_components: _Path) -> Record: ...
def convert(path: _Path, out_dir: _Path, words: Union[str, Iterable[str]] = ()) -> tuple[int, Record]: ...
def read_catalogue(directory: _Path) -> pd.DataFrame: ...
def read_flatfile(directory: _Path) -> pd.DataFrame: ...
def spectra(acc: _Array, dt: float, periods: Optional[_Array] = None,
            dampings: Optional[_Array] = None) -> dict[str, _Floats]: ...
def rotd(acc1: _Array, acc2: _Array, dt: float, periods: Optional[_Array] = None,
         damping: float = 0.05) -> dict[str, _Floats]: ...
def fourier(acc: _Array, dt: float) -> dict[str, _Floats]: ...
def measures(acc: _Array, dt: float, vel: Optional[_Array] = None, dis: Optional[_Array] = None,
             units: str = "cm") -> dict[str, float]: ...

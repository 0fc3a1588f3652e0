#!/usr/bin/env python3
"""Loads a batch's flatfile with pandas as a user would, and prints what the tests check:

  rows N            rows of the table
  columns N         its columns
  notnumeric NAME   a measure or spectral column pandas did not read as numbers
  empty NAME        such a column without any value

usage: flatfile_check.py FLATFILE.csv. Exit status 1 when pandas cannot read the file, 77 when
pandas is not installed.
"""

import sys

NUMERIC = ("station_channel", "volume", "points", "interval", "time_span", "peak_value", "pga",
           "pga_time", "arias_intensity", "d5_75", "d5_95", "cav", "housner_si")


def main():
    try:
        import pandas as pd
        from pandas.api.types import is_numeric_dtype
    except ImportError:
        print("pandas is not installed", file=sys.stderr)
        return 77
    table = pd.read_csv(sys.argv[1])
    print(f"rows {len(table)}")
    print(f"columns {len(table.columns)}")
    for name in table.columns:
        if name in NUMERIC or name.startswith(("psa_", "rotd50_")):
            if not is_numeric_dtype(table[name]):
                print(f"notnumeric {name}")
            if table[name].isna().all():
                print(f"empty {name}")
    return 0


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/env python3
"""The peer of the RotD benchmark: RotD50 and RotD100 of a horizontal pair the usual way in NumPy.

    python3 bench/peer_rotd.py ACC_FILE [OUTPUT_CSV]

Reads a column file as the conversion writes it (`stem.acc`: a heading line, a time column, one
column per channel), takes channels 1 and 2 as the pair, and at the same 91 periods and 5
dampings as tabulex computes each oscillator's relative displacement of each component by FFT
(the record zero-padded to a power of two at least 4 times its length, the transfer function
-1 / (wn^2 - w^2 + 2 i zeta wn w), the inverse transform cut to the record), rotates the pair
through 0 to 179 degrees as one 180 x n array, takes each angle's peak, and RotD50 with
numpy.percentile, RotD100 with its angle, the geometric mean of the two as recorded. Writes the
same columns as tabulex's stem.rotd.csv (default "peer.rotd.csv").
"""

import sys

import numpy as np

from peer_spectra import DAMPINGS, PERIODS


def main():
    path = sys.argv[1]
    out = sys.argv[2] if len(sys.argv) > 2 else "peer.rotd.csv"
    table = np.loadtxt(path, skiprows=1)
    times, a1, a2 = table[:, 0], table[:, 1], table[:, 2]
    dt = (times[-1] - times[0]) / (len(times) - 1)
    n = len(a1)
    nfft = 1 << int(np.ceil(np.log2(4 * n)))
    f1, f2 = np.fft.rfft(a1, nfft), np.fft.rfft(a2, nfft)
    w = 2 * np.pi * np.fft.rfftfreq(nfft, dt)
    angles = np.radians(np.arange(180))
    cos, sin = np.cos(angles)[:, None], np.sin(angles)[:, None]
    rows = ["period,damping,rotd50_psa,rotd100_psa,rotd100_angle,gm_psa,rotd50_sd,rotd100_sd"]
    for zeta in DAMPINGS:
        for period in PERIODS:
            wn = 2 * np.pi / period
            # Undamped, a bin at the oscillator's own frequency divides by zero (the row is NaN).
            with np.errstate(divide="ignore", invalid="ignore"):
                h = -1.0 / (wn * wn - w * w + 2j * zeta * wn * w)
            u1 = np.fft.irfft(f1 * h, nfft)[:n]
            u2 = np.fft.irfft(f2 * h, nfft)[:n]
            peaks = np.abs(cos * u1 + sin * u2).max(axis=1)
            sd50, sd100 = np.percentile(peaks, 50), peaks.max()
            scale = wn * wn
            rows.append(",".join(f"{v:.7g}" for v in (
                period, zeta, scale * sd50, scale * sd100, float(peaks.argmax()),
                scale * np.sqrt(peaks[0] * peaks[90]), sd50, sd100)))
    with open(out, "w") as f:
        f.write("\n".join(rows) + "\n")


if __name__ == "__main__":
    main()

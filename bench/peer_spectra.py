#!/usr/bin/env python3
"""The peer of the spectra benchmark: response spectra of every acceleration channel of a
volume 2 record, the way a user would write them fast in NumPy.

    python3 bench/peer_spectra.py RECORD [OUTPUT_STEM]

Reads RECORD (volume 2: per channel 25 text lines, 100 integer fields, 100 real fields, then the
acceleration, velocity and displacement sections, each a format line and its values), and for
every channel computes Sd, Sv, Sa, PSV and PSA at the same 91 periods and 5 dampings as tabulex,
by the same method: the record zero-padded by the longest period to a length of factors 2, 3
and 5 and resampled by FFT at least twice over and to at least 8 intervals a period, each
frequency raised by 1 / sinc^2 for straight lines between the values, the piecewise-exact
recurrence for an input linear between them (from 16 intervals a period two steps in one, the
peaks read at the record's own samples), the peaks at the samples, then between them the cubic
through each step's end values and slopes where a slope changes sign within 0.9 of the peak. The time loops run in Python, every operation inside them over all the oscillators at
once as NumPy arrays. Writes OUTPUT_STEM.Sa, .Sv, .Sd, .PSV and .PSA (default "peer"): a period
column, then the channels' columns damping by damping.
"""

import math
import re
import sys

import numpy as np

PERIODS = np.array([
    0.040, 0.045, 0.050, 0.055, 0.060, 0.065, 0.070, 0.075, 0.080, 0.085, 0.090, 0.095, 0.100,
    0.110, 0.120, 0.130, 0.140, 0.150, 0.160, 0.170, 0.180, 0.190, 0.200, 0.210, 0.220, 0.230,
    0.240, 0.250, 0.260, 0.270, 0.280, 0.290, 0.300, 0.320, 0.340, 0.360, 0.380, 0.400, 0.420,
    0.440, 0.460, 0.480, 0.500, 0.520, 0.540, 0.560, 0.580, 0.600, 0.650, 0.700, 0.750, 0.800,
    0.850, 0.900, 0.950, 1.000, 1.100, 1.200, 1.300, 1.400, 1.500, 1.600, 1.700, 1.800, 1.900,
    2.000, 2.200, 2.400, 2.600, 2.800, 3.000, 3.200, 3.400, 3.600, 3.800, 4.000, 4.500, 5.000,
    5.500, 6.000, 6.500, 7.000, 7.500, 8.000, 8.500, 9.000, 9.500, 10.000, 11.000, 12.000,
    13.000])
DAMPINGS = np.array([0.0, 0.02, 0.05, 0.10, 0.20])


def read_fields(lines, start, count, width, per_line):
    values = []
    line = start
    while len(values) < count:
        text = lines[line]
        line += 1
        for k in range(min(per_line, count - len(values))):
            values.append(text[k * width:(k + 1) * width])
    return values, line


def read_section(lines, at, npts):
    """A format line such as ' (8f10.3)' and its values; returns (values, next line)."""
    match = re.search(r"\((\d+)[fFeEgG](\d+)", lines[at])
    per_line, width = int(match.group(1)), int(match.group(2))
    texts, at = read_fields(lines, at + 1, npts, width, per_line)
    return np.array([float(t) for t in texts]), at


def read_volume2(path):
    """[(station channel, dt, acceleration)] for every channel."""
    with open(path) as f:
        lines = f.read().split("\n")
    channels = []
    at = 0
    while at < len(lines) and lines[at].strip():
        at += 25
        ints, at = read_fields(lines, at, 100, 5, 16)
        reals, at = read_fields(lines, at, 100, 10, 8)
        ints = [int(t) if t.strip() else 0 for t in ints]
        dt = float(reals[60])
        acc, at = read_section(lines, at, ints[52])
        _, at = read_section(lines, at, ints[63])
        _, at = read_section(lines, at, ints[65])
        at += 1  # the end-of-channel line
        channels.append((ints[2], dt, acc))
    return channels


def coefficients(periods, dampings, dt):
    """The recurrence's coefficients, by the exponential of the oscillator-and-load system in
    time measured in intervals, one 4 x 4 matrix per oscillator."""
    theta = 2 * np.pi / periods * dt
    n = len(periods)
    m = np.zeros((n, 4, 4))
    m[:, 0, 1] = 1
    m[:, 1, 0] = -theta ** 2
    m[:, 1, 1] = -2 * dampings * theta
    m[:, 1, 2] = 1
    m[:, 2, 3] = 1
    squarings = int(max(0, math.ceil(math.log2(max(np.abs(m).sum(axis=2).max(), 1e-300) / 0.5))))
    m /= 2 ** squarings
    e = np.tile(np.eye(4), (n, 1, 1))
    term = e.copy()
    for k in range(1, 19):
        term = term @ m / k
        e = e + term
    for _ in range(squarings):
        e = e @ e
    w = 2 * np.pi / periods
    return dict(a11=e[:, 0, 0], a12=e[:, 0, 1] * dt, b11=(e[:, 0, 3] - e[:, 0, 2]) * dt * dt,
                b12=-e[:, 0, 3] * dt * dt, a21=e[:, 1, 0] / dt, a22=e[:, 1, 1],
                b21=(e[:, 1, 3] - e[:, 1, 2]) * dt, b22=-e[:, 1, 3] * dt, k=w * w,
                c=2 * dampings * w, h=np.full(n, dt))


def smooth_length(least):
    """The least even length from `least` up of prime factors 2, 3 and 5."""
    best = 2
    while best < least:
        best *= 2
    p5 = 1
    while p5 < best:
        p35 = p5
        while p35 < best:
            m = p35
            while m < least or m % 2:
                m *= 2
            best = min(best, m)
            p35 *= 3
        p5 *= 5
    return best


def stepped(acc, dt, factor, longest):
    """The record at dt / factor, band-limited and compensated as tabulex steps it."""
    n = len(acc)
    pad = min(max(math.ceil(longest / dt), 1), n)
    frame = smooth_length(n + 2 * pad)
    offset = (frame - n) // 2
    padded = np.zeros(frame)
    padded[offset:offset + n] = acc
    spectrum = np.fft.rfft(padded)
    k = np.arange(frame // 2 + 1)
    x = np.pi * k / (frame * factor)
    sinc = np.ones_like(x)
    sinc[1:] = np.sin(x[1:]) / x[1:]
    wide = np.zeros(frame * factor // 2 + 1, dtype=complex)
    wide[:frame // 2 + 1] = spectrum * factor / sinc ** 2
    if factor > 1:
        wide[frame // 2] *= 0.5
    fine = np.fft.irfft(wide, frame * factor)
    return fine[offset * factor:offset * factor + (n - 1) * factor + 1]


def cubic_peak(x0, x1, m0, m1):
    """Largest |p| strictly inside (0, 1) of the cubic with these end values and slopes."""
    a = 2 * (x0 - x1) + m0 + m1
    b = 3 * (x1 - x0) - 2 * m0 - m1
    qa, qb = 3 * a, 2 * b
    disc = qb * qb - 4 * qa * m0
    with np.errstate(divide="ignore", invalid="ignore"):
        root = np.sqrt(np.where(disc >= 0, disc, np.nan))
        q = -0.5 * (qb + np.copysign(root, qb))
        roots = [np.where(qa != 0, q / qa, -m0 / qb), np.where(qa != 0, m0 / q, np.nan)]
    peak = np.zeros_like(x0)
    for s in roots:
        inside = (s > 0) & (s < 1)
        value = np.abs(x0 + s * (m0 + s * (b + s * a)))
        peak = np.where(inside, np.maximum(peak, np.nan_to_num(value)), peak)
    return peak


NEAR = 0.9


def paired(c):
    """The coefficients of two steps in one: x2 = A (A x0 + B0 g0 + B1 gm) + B0 gm + B1 g2."""
    a11, a12, a21, a22 = c["a11"], c["a12"], c["a21"], c["a22"]
    b11, b12, b21, b22 = c["b11"], c["b12"], c["b21"], c["b22"]
    return dict(a11=a11 * a11 + a12 * a21, a12=a11 * a12 + a12 * a22,
                a21=a21 * a11 + a22 * a21, a22=a21 * a12 + a22 * a22,
                b11=a11 * b11 + a12 * b21, b21=a21 * b11 + a22 * b21,
                m1=a11 * b12 + a12 * b22 + b11, m2=a21 * b12 + a22 * b22 + b21,
                b12=b12, b22=b22, k=c["k"], c=c["c"], h=2 * c["h"])


def peaks(ag, c, stride=1):
    """Peaks of every oscillator of `c`, each step spanning `stride` samples of `ag`."""
    a11, a12, a21, a22 = c["a11"], c["a12"], c["a21"], c["a22"]
    b11, b12, b21, b22, k, cc, h = (c["b11"], c["b12"], c["b21"], c["b22"], c["k"], c["c"],
                                    c["h"])
    m1, m2 = c.get("m1", 0 * k), c.get("m2", 0 * k)
    ends = (len(ag) - 1) // stride + 1

    def step(u, v, i):
        g0, gm, g1 = ag[stride * i - stride], ag[stride * i - 1], ag[stride * i]
        if stride == 1:
            gm = 0.0
        return (a11 * u + a12 * v + (b11 * g0 + m1 * gm + b12 * g1),
                a21 * u + a22 * v + (b21 * g0 + m2 * gm + b22 * g1))

    u = np.zeros_like(k)
    v = np.zeros_like(u)
    sd = np.zeros_like(u)
    sv = np.zeros_like(u)
    sa = np.zeros_like(u)
    for i in range(1, ends):
        u, v = step(u, v, i)
        np.maximum(sd, np.abs(u), out=sd)
        np.maximum(sv, np.abs(v), out=sv)
        np.maximum(sa, np.abs(k * u + cc * v), out=sa)
    # Between the samples, where a step may hold a peak near those at the samples.
    u0, v0 = np.zeros_like(u), np.zeros_like(u)
    a0, s0 = np.zeros_like(u), np.full_like(u, ag[0])
    d0 = -cc * ag[0]
    for i in range(1, ends):
        g1 = ag[stride * i]
        u1, v1 = step(u0, v0, i)
        a1 = k * u1 + cc * v1
        s1 = a1 + g1
        d1 = k * v1 - cc * s1
        for x0, x1, q0, q1, top in ((u0, u1, h * v0, h * v1, sd), (v0, v1, -h * s0, -h * s1, sv),
                                    (a0, a1, h * d0, h * d1, sa)):
            look = (q0 * q1 <= 0) & (np.maximum(np.abs(x0), np.abs(x1)) > NEAR * top)
            if look.any():
                top[look] = np.maximum(top[look],
                                       cubic_peak(x0[look], x1[look], q0[look], q1[look]))
        u0, v0, a0, s0, d0 = u1, v1, a1, s1, d1
    return sd, sv, sa


def spectra(acc, dt):
    """Sa, Sv, Sd, PSV, PSA as arrays [damping, period]."""
    p, d = np.meshgrid(PERIODS, DAMPINGS)
    p, d = p.ravel(), d.ravel()
    factor = np.minimum(64, np.maximum(2, np.ceil(8 * dt / p - 1e-9))).astype(int)
    # From 16 intervals a period, two steps in one, the peaks read at the record's own samples.
    pairs = (factor == 2) & (p >= 16 * dt)
    sd, sv, sa = (np.zeros(len(p)) for _ in range(3))
    for f in np.unique(factor):
        record = stepped(acc, dt, int(f), PERIODS.max())
        for in_pairs in (False, True):
            pick = (factor == f) & (pairs == in_pairs)
            if not pick.any():
                continue
            c = coefficients(p[pick], d[pick], dt / f)
            got = peaks(record, paired(c), 2) if in_pairs else peaks(record, c)
            sd[pick], sv[pick], sa[pick] = got
    shape = (len(DAMPINGS), len(PERIODS))
    sd, sv, sa = sd.reshape(shape), sv.reshape(shape), sa.reshape(shape)
    w = 2 * np.pi / PERIODS
    return {"Sa": sa, "Sv": sv, "Sd": sd, "PSV": sd * w, "PSA": sd * w * w}


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    stem = sys.argv[2] if len(sys.argv) > 2 else "peer"
    channels = read_volume2(sys.argv[1])
    results = [(chn, spectra(acc, dt)) for chn, dt, acc in channels]
    for kind in ("Sa", "Sv", "Sd", "PSV", "PSA"):
        with open(f"{stem}.{kind}", "w") as out:
            out.write("Prd " + " ".join(f"{kind}{int(round(d * 100)):02d}%Ch{chn:02d}"
                                        for d in DAMPINGS for chn, _ in results) + "\n")
            for i, period in enumerate(PERIODS):
                row = [f"{period:7.3f}"]
                for di in range(len(DAMPINGS)):
                    row += [f"{r[kind][di, i]:.6e}" for _, r in results]
                out.write(" ".join(row) + "\n")


if __name__ == "__main__":
    main()

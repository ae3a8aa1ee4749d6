#!/usr/bin/env python3
"""Reference vectors for the seeded subtractive generator (RandomWithRange).

Written independently of the C++ code, from the algorithm's description, so the two can check each
other. Python integers are unbounded, so every 32-bit step is wrapped by hand; Python floats are IEEE
doubles, and struct's 'f' packing gives the round-to-nearest-even conversion to single precision.

Usage: reference_vectors.py            print every table used by random_with_range_test.cpp
       reference_vectors.py --no-search skip the slow search for a draw next to the top (~10-60 s)
"""
import math
import struct
import sys

MBIG = 2147483647
MSEED = 161803398
C = 1.0 / 2147483647.0  # the double nearest to 1/MBIG


def i32(v):
    v &= 0xFFFFFFFF
    return v - (1 << 32) if v & 0x80000000 else v


def f32(x):
    return struct.unpack("<f", struct.pack("<f", x))[0]


class Subtractive:
    def __init__(self, seed):
        a = [0] * 56
        sub = MBIG if seed == -(1 << 31) else abs(seed)
        mj = i32(MSEED - sub)
        a[55] = mj
        mk = 1
        for i in range(1, 55):
            ii = (21 * i) % 55
            a[ii] = mk
            mk = i32(mj - mk)
            if mk < 0:
                mk = i32(mk + MBIG)
            mj = a[ii]
        for _ in range(4):
            for i in range(1, 56):
                v = i32(a[i] - a[1 + (i + 30) % 55])
                if v < 0:
                    v = i32(v + MBIG)
                a[i] = v
        self.a, self.inext, self.inextp = a, 0, 21

    def raw(self):
        self.inext = 1 if self.inext + 1 >= 56 else self.inext + 1
        self.inextp = 1 if self.inextp + 1 >= 56 else self.inextp + 1
        r = i32(self.a[self.inext] - self.a[self.inextp])
        if r == MBIG:
            r = MBIG - 1
        if r < 0:
            r = i32(r + MBIG)
        self.a[self.inext] = r
        return r


def range_from_raw(r, lo, hi):
    """The integer draw for raw value r; also reports whether the float rounding changed the floor
    and whether the top clamp fired."""
    n = i32(hi - lo)
    p = (r * C) * float(n)
    k = math.floor(f32(p))
    clamped = k >= n
    if clamped:
        k = n - 1
    return i32(lo + k), math.floor(p) != math.floor(f32(p)), clamped


def double_bits(x):
    return struct.unpack("<Q", struct.pack("<d", x))[0]


SEEDS = [0, 1, -1, 42, -42, 161803398, 161803399, 2000000000, 2147483647, -2147483647, -2147483648]


def main():
    search = "--no-search" not in sys.argv

    print("// seed, first five raw values")
    for s in SEEDS:
        g = Subtractive(s)
        print("{%d, {%s}}," % (s, ", ".join(str(g.raw()) for _ in range(5))))

    print("// seed, draw index (from 1), raw value: late draws, past many wraps of both read positions")
    for s in (0, 7, -2147483648):
        g = Subtractive(s)
        for i in range(1, 10001):
            r = g.raw()
            if i in (56, 57, 1000, 10000):
                print("{%d, %d, %d}," % (s, i, r))

    print("// seed 0: raw value and the bits of raw * c, the first draws where r * c != r / MBIG")
    g = Subtractive(0)
    found = 0
    for i in range(1, 100000):
        r = g.raw()
        if r * C != r / MBIG:
            print("{%d, %d, 0x%016xull}, // draw %d" % (0, r, double_bits(r * C), i))
            found += 1
            if found == 3:
                break

    print("// seed, min, max, the first eight results where the float rounding lifts the floor")
    for s, lo, hi in ((0, 0, 16777215), (5, 0, 10000000), (-9, -8388608, 8388607)):
        g = Subtractive(s)
        out = []
        lifted = []
        for i in range(1, 9):
            v, lift, _ = range_from_raw(g.raw(), lo, hi)
            out.append(str(v))
            if lift:
                lifted.append(str(i))
        print("{%d, %d, %d, {%s}}, // lifted at draws %s" % (s, lo, hi, ", ".join(out), ",".join(lifted)))

    if not search:
        return
    print("// a draw next to the top: seed, draw index (from 1), raw value; then n where the clamp fires")
    for s in (0, 1, 2, 3):
        g = Subtractive(s)
        i = 0
        while True:
            i += 1
            r = g.raw()
            if r >= MBIG - 128:
                break
        hits = []
        for n in list(range(1, 65)) + [100, 129, 257, 1000, 1025, 16777215, 16777217 - 1, 33554435,
                                       1073741825, 2147483647]:
            v, _, clamped = range_from_raw(r, 0, n)
            if clamped:
                hits.append(n)
        print("seed %d draw %d raw %d clamp fires for n in %s" % (s, i, r, hits))
        if hits:
            break


if __name__ == "__main__":
    main()

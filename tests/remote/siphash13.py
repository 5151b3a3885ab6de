#!/usr/bin/env python3
"""SipHash-1-3 with zero keys, written from the published algorithm, as an independent check.

Usage: siphash13.py HEX_MESSAGE...  -> one 16-digit lower-case hex hash per argument.
"""
import sys

MASK = (1 << 64) - 1


def rotl(x, b):
    return ((x << b) | (x >> (64 - b))) & MASK


def sipround(v):
    v[0] = (v[0] + v[1]) & MASK; v[1] = rotl(v[1], 13); v[1] ^= v[0]; v[0] = rotl(v[0], 32)
    v[2] = (v[2] + v[3]) & MASK; v[3] = rotl(v[3], 16); v[3] ^= v[2]
    v[0] = (v[0] + v[3]) & MASK; v[3] = rotl(v[3], 21); v[3] ^= v[0]
    v[2] = (v[2] + v[1]) & MASK; v[1] = rotl(v[1], 17); v[1] ^= v[2]; v[2] = rotl(v[2], 32)


def siphash13(message, k0=0, k1=0):
    v = [k0 ^ 0x736F6D6570736575, k1 ^ 0x646F72616E646F6D,
         k0 ^ 0x6C7967656E657261, k1 ^ 0x7465646279746573]
    padded = message + bytes((8 - (len(message) + 1) % 8) % 8) + bytes([len(message) & 0xFF])
    for i in range(0, len(padded), 8):
        m = int.from_bytes(padded[i:i + 8], "little")
        v[3] ^= m
        sipround(v)
        v[0] ^= m
    v[2] ^= 0xFF
    for _ in range(3):
        sipround(v)
    return v[0] ^ v[1] ^ v[2] ^ v[3]


for arg in sys.argv[1:]:
    print("%016x" % siphash13(bytes.fromhex(arg)))

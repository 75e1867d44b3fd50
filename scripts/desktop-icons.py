#!/usr/bin/python3
"""Writes the desktop icons (app/desktop/icons/NxN.png) from the page's 512 x 512 icon.

Usage: scripts/desktop-icons.py   (run again after web/icon-512.png changes)

Each size is a box average of the 512 x 512 picture, weighted by alpha so that the transparent
corners do not darken the rounded edge. Needs python3-matplotlib (scripts/install-deps.sh).
"""
import os
import sys

import matplotlib.image as mpimg
import numpy as np

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SOURCE = os.path.join(ROOT, "web", "icon-512.png")
OUT = os.path.join(ROOT, "app", "desktop", "icons")
SIZES = (32, 48, 64, 128, 256)


def shrink(rgba, size):
    n = rgba.shape[0]
    if n % size:
        # Not a whole divisor: upscale by repetition to a multiple first, then box-average.
        factor = size // np.gcd(n, size)
        rgba = rgba.repeat(factor, axis=0).repeat(factor, axis=1)
        n = rgba.shape[0]
    k = n // size
    alpha = rgba[..., 3:4]
    premultiplied = np.concatenate([rgba[..., :3] * alpha, alpha], axis=2)
    boxes = premultiplied.reshape(size, k, size, k, 4).mean(axis=(1, 3))
    a = boxes[..., 3:4]
    rgb = np.where(a > 0, boxes[..., :3] / np.maximum(a, 1e-12), 0.0)
    return np.clip(np.concatenate([rgb, a], axis=2), 0.0, 1.0)


def main():
    rgba = mpimg.imread(SOURCE)
    if rgba.shape != (512, 512, 4):
        sys.exit(f"{SOURCE}: expected a 512 x 512 RGBA picture, got {rgba.shape}")
    os.makedirs(OUT, exist_ok=True)
    for size in SIZES:
        path = os.path.join(OUT, f"{size}x{size}.png")
        mpimg.imsave(path, shrink(rgba, size))
        print(path)


if __name__ == "__main__":
    main()

#!/usr/bin/env python3
"""Writes OUT/index.html: every shot under OUT/GAME/, game by game, small,
with its name, each a link to the full picture."""

import html
import sys
from pathlib import Path

GAMES = ["nookery6", "nookery5", "larder4", "larder2", "larder"]


def main():
    out = Path(sys.argv[1])
    parts = ["<!DOCTYPE html>", "<meta charset=\"utf-8\">", "<title>Gallery</title>",
             "<style>body{font-family:sans-serif;background:#222;color:#eee}"
             "figure{display:inline-block;margin:6px}img{width:320px;border:1px solid #555}"
             "figcaption{font-size:13px}</style>", "<h1>Gallery</h1>"]
    for game in GAMES:
        shots = sorted((out / game).glob("[0-9][0-9]-*.png")) if (out / game).is_dir() else []
        shots = [shot for shot in shots if not shot.name.endswith(".failed.png")]
        if not shots:
            continue
        parts.append(f"<h2>{html.escape(game)}</h2>")
        for shot in shots:
            link = html.escape(f"{game}/{shot.name}")
            parts.append(f"<figure><a href=\"{link}\"><img src=\"{link}\" loading=\"lazy\"></a>"
                         f"<figcaption>{html.escape(shot.stem)}</figcaption></figure>")
    (out / "index.html").write_text("\n".join(parts) + "\n")


if __name__ == "__main__":
    main()

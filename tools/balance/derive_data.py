#!/usr/bin/env python3
"""Derives the tuned master data (Resources/HD/Data/BALANCE.md).

    derive_data.py prices GROWTH                rewrites MonsterMaster.csv's prices
    derive_data.py bosses W2 W20 LEVELS...      rewrites BossMaster.csv

prices: earn x 10 x GROWTH^(kind - 1), two significant digits; kind 1 costs 10.
bosses: from the level curves the simulation writes (balance_sim PROFILE DAYS
LEVELS, one file per profile), boss n opening when n - 1 is first beaten, and
the winnable level rising geometrically from W2 (boss 2) to W20 (boss 20).
"""
import math
import os
import sys

DATA = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "Resources", "HD", "Data")
BATTLE_TAPS_PER_SECOND = 4.0
TAPS_WHEN_OPENED = 64  # 16 s at 4 taps a second
SECONDS_WHEN_WINNABLE = 15
SURVIVAL_MARGIN = 1.15
HEARTS = 3
SESSION_GAP = 1000  # seconds between two level records that start a new session


def rows(name):
    with open(os.path.join(DATA, name), encoding="utf-8") as f:
        return [line.rstrip("\n").split(",") for line in f if line.strip()]


def write(name, lines):
    with open(os.path.join(DATA, name), "w", encoding="utf-8") as f:
        f.write("\n".join(",".join(r) for r in lines) + "\n")


def two_digits(x):
    unit = 10 ** max(len(str(int(x))) - 2, 0)
    return int(round(x / unit)) * unit


def prices(growth):
    kinds = rows("MonsterMaster.csv")
    for r in kinds:
        kind, earn = int(r[0]), int(r[3])
        r[4] = "10" if kind == 1 else str(two_digits(earn * 10 * growth ** (kind - 1)))
    write("MonsterMaster.csv", kinds)


def attack(level):
    return int(level ** 1.4 * 2)


def hit_points(level):
    return int(level ** 1.4 * 100)


def winnable(boss, level):
    hp, strike, interval = boss
    taps = -(-hp // attack(level))
    blows = -(-hit_points(level) // strike)
    return taps / BATTLE_TAPS_PER_SECOND + 0.5 < blows * interval


def sessions(path):
    """(start, highest level) of each session in a level curve."""
    found = []
    last = None
    with open(path) as f:
        for line in f:
            seconds, level = float(line.split()[0]), int(line.split()[1])
            if last is None or seconds - last > SESSION_GAP:
                found.append([seconds, level])
            found[-1][1] = max(found[-1][1], level)
            last = seconds
    return found


class Player:
    """Walks one profile's sessions, fighting with the hearts it has."""

    def __init__(self, path):
        self.sessions = sessions(path)
        self.index = 0
        self.hearts = float(HEARTS)
        self.last = 0.0

    def level_when_beaten(self, boss):
        while self.index < len(self.sessions):
            start, level = self.sessions[self.index]
            self.hearts = min(HEARTS, self.hearts + (start - self.last) / 3600)
            self.last = start
            if self.hearts >= 1 and winnable(boss, level):
                self.hearts -= 1
                return level
            self.index += 1
        return None


def bosses(w2, w20, paths):
    lines = rows("BossMaster.csv")
    players = [Player(p) for p in paths]
    opening = [1] * len(players)
    previous = 0
    for n, line in enumerate(lines, start=1):
        interval = round(2.0 - 0.05 * (n - 1), 2)
        opened = max(opening)
        target = 1 if n == 1 else round(w2 * (w20 / w2) ** ((n - 2) / (len(lines) - 2)))
        target = max(target, round(opened / 1.6), 1)
        hp = max(TAPS_WHEN_OPENED * attack(opened),
                 SECONDS_WHEN_WINNABLE * 4 * attack(target), 100, int(previous * 1.15))
        fight = -(-hp // attack(target)) / BATTLE_TAPS_PER_SECOND + 0.5
        strike = max(1, int(hit_points(target) * interval / (fight * SURVIVAL_MARGIN)))
        line[3:7] = [str(hp), str(strike), "%.2f" % interval, str(2 + (n - 1) // 3)]
        previous = hp
        levels = [p.level_when_beaten((hp, strike, interval)) for p in players]
        opening = [lv if lv is not None else 10 ** 5 for lv in levels]
    write("BossMaster.csv", lines)


if __name__ == "__main__":
    if len(sys.argv) == 3 and sys.argv[1] == "prices":
        prices(float(sys.argv[2]))
    elif len(sys.argv) >= 5 and sys.argv[1] == "bosses":
        bosses(float(sys.argv[2]), float(sys.argv[3]), sys.argv[4:])
    else:
        sys.exit(__doc__)

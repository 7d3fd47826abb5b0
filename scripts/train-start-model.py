#!/usr/bin/python3
"""Trains the model the snap uses to pick a syllable's start among the onsets near a tap.

    scripts/make-timing-songs.py /tmp/timing-families                       # the songs (scripts/deps.sh songs)
    bench/timing/start_training /tmp/timing-songs /tmp/timing-families t.csv  # the table
    scripts/train-start-model.py t.csv src/analysis/start_model_trees.inc [--check]

Gradient-boosted trees (scikit-learn) that score how likely a candidate lies within 15 ms of
where the syllable starts; the snap takes the candidate with the highest score, and only when
that score reaches the model's least score: below it the time stays where the lag put it. The
least score is chosen with each family (voice engine + backing) held out of its own training in
turn, as the lowest that moves at most 2 % of the times the lag put within 15 ms to a wrong onset
in every family and leaves no family's p90 worse than the lag's. The trees are written out as
C++ data, so the program needs nothing of Python. --check prints each held-out family's figures.
Needs python3-numpy and python3-sklearn (scripts/deps.sh model).
"""
import argparse
import csv
import sys

import numpy as np
from sklearn.ensemble import HistGradientBoostingClassifier

TREES = 200
LEAVES = 15
RATE = 0.1
GOOD_MS = 15.0
MOST_WRONG = 0.02  # of the times within 15 ms before the snap, the share it may move off


def read(path):
    songs, families, groups, labels, offsets, rows = [], [], [], [], [], []
    with open(path, newline="") as f:
        reader = csv.reader(f)
        header = next(reader)
        features = len(header) - 5
        for r in reader:
            songs.append(r[0])
            families.append(r[1])
            groups.append(int(r[2]))
            labels.append(int(r[3]))
            offsets.append(float(r[4]))
            rows.append([float(x) for x in r[5:]])
    return (np.array(songs), np.array(families), np.array(groups), np.array(labels), np.array(offsets),
            np.array(rows, dtype=np.float64).reshape(-1, features))


def model():
    return HistGradientBoostingClassifier(max_iter=TREES, max_leaf_nodes=LEAVES, learning_rate=RATE,
                                          early_stopping=False, random_state=0)


def picks(scores, groups, labels, offsets):
    """For each press: the lag's offset (ms), the best candidate's offset and its score."""
    lag, best = {}, {}
    for g, s, l, o in zip(groups, scores, labels, offsets):
        if l < 0:
            lag[g] = o
        elif g not in best or s > best[g][0]:
            best[g] = (s, o)
    out = []
    for g, o in lag.items():
        s, c = best.get(g, (-np.inf, o))
        out.append((abs(o), abs(c), s))
    return np.array(out).reshape(-1, 3)


def gated(p, least):
    """Each press's error once the snap keeps the lag's time below the least score."""
    return np.where(p[:, 2] >= least, p[:, 1], p[:, 0])


def figures(p, least):
    e = gated(p, least)
    good = p[:, 0] <= GOOD_MS
    wrong = (good & (e > GOOD_MS)).sum() / max(1, good.sum())
    return np.percentile(p[:, 0], 90), np.percentile(e, 90), np.percentile(e, 50), e.max(), wrong


def held_out(families, groups, labels, offsets, x):
    """Each family's picks, scored by a model trained on the other families."""
    out = {}
    for held in sorted(set(families)):
        train = (families != held) & (labels >= 0)
        m = model().fit(x[train], labels[train])
        mine = families == held
        out[held] = picks(m.decision_function(x[mine]), groups[mine], labels[mine], offsets[mine])
    return out


def least_score(per_family):
    """The lowest least score at which no held-out family is made worse."""
    for least in np.arange(-3.0, 4.01, 0.1):
        ok = True
        for p in per_family.values():
            lag90, snap90, _, _, wrong = figures(p, least)
            if wrong > MOST_WRONG or snap90 > lag90 + 1e-9:
                ok = False
                break
        if ok:
            return float(least)
    return 4.0


def report(per_family, least):
    print(f"least score {least:.2f}; each family held out of its own training:", file=sys.stderr)
    for family, p in per_family.items():
        lag90, snap90, snap50, most, wrong = figures(p, least)
        _, raw90, _, _, raw_wrong = figures(p, -np.inf)
        print(f"  {family:18s} {len(p):5d} presses: lag p90 {lag90:5.1f}  snapped p50 {snap50:5.1f} p90 {snap90:5.1f} "
              f"max {most:5.1f} ms, wrong {100 * wrong:4.1f} %  (ungated p90 {raw90:5.1f}, wrong "
              f"{100 * raw_wrong:4.1f} %)", file=sys.stderr)


def write(m, path, cases, least):
    nodes, roots = [], []
    for predictors in m._predictors:
        tree = predictors[0].nodes
        roots.append(len(nodes))
        base = len(nodes)
        for n in tree:
            if n["is_leaf"]:
                nodes.append((-1, 0.0, 0, 0, float(n["value"])))
            else:
                nodes.append((int(n["feature_idx"]), float(n["num_threshold"]), base + int(n["left"]),
                              base + int(n["right"]), 0.0))
    with open(path, "w") as out:
        out.write("// Written by scripts/train-start-model.py from %d candidate starts of the training songs\n"
                  "// (bench/timing/start_training); train again rather than edit.\n" % cases)
        out.write("inline constexpr double kStartModelBaseline = %.9g;\n" % float(m._baseline_prediction.ravel()[0]))
        out.write("inline constexpr double kStartModelLeastScore = %.9g;\n" % least)
        out.write("inline constexpr StartTreeNode kStartModelNodes[] = {\n")
        for f, t, l, r, v in nodes:
            out.write("    {%d, %.9g, %d, %d, %.9g},\n" % (f, t, l, r, v))
        out.write("};\n")
        out.write("inline constexpr unsigned kStartModelRoots[] = {")
        out.write(", ".join(str(r) for r in roots))
        out.write("};\n")


def main():
    p = argparse.ArgumentParser()
    p.add_argument("table")
    p.add_argument("output")
    p.add_argument("--check", action="store_true")
    a = p.parse_args()
    songs, families, groups, labels, offsets, x = read(a.table)
    per_family = held_out(families, groups, labels, offsets, x)
    least = least_score(per_family)
    if a.check:
        report(per_family, least)
    rows = labels >= 0
    m = model().fit(x[rows], labels[rows])
    write(m, a.output, int(rows.sum()), least)


if __name__ == "__main__":
    main()

#!/usr/bin/python3
"""Trains the model the snap uses to pick a syllable's start among the onsets near a tap.

    scripts/make-timing-songs.py /tmp/timing-families                       # the songs (scripts/deps.sh songs)
    bench/timing/start_training /tmp/timing-songs /tmp/timing-families t.csv  # the table
    scripts/train-start-model.py t.csv src/analysis/start_model_trees.inc [--check]

Gradient-boosted trees (scikit-learn) that score how likely a candidate lies within 15 ms of
where the syllable starts; the snap takes the candidate with the highest score, and only when
it is sure: the score reaches the least score and leads the best candidate more than 20 ms away
by the margin. Otherwise the time stays where the lag put it. Both are chosen with each family
(voice engine + backing) held out of its own training in turn: the pair that brings the most
times within 15 ms while no family's p90 gets worse than the lag's and no family has more than
3 % of the times the lag put within 15 ms move off. Each family weighs the same in training. The trees are written
out as C++ data, so the program needs nothing of Python. --check prints each held-out family's
figures.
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
MOST_WRONG = 0.03  # of the times within 15 ms before the snap, the share it may move off
RIVAL_MS = 20.0  # a candidate further than this from the best is another place the syllable may start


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
    """For each press: the lag's error (ms), the best candidate's error, its score, and the best
    score of the candidates more than 20 ms from it (its rival; -inf for none)."""
    lag, near = {}, {}
    for g, s, l, o in zip(groups, scores, labels, offsets):
        if l < 0:
            lag[g] = o
        else:
            near.setdefault(g, []).append((s, o))
    out = []
    for g, o in lag.items():
        c = near.get(g)
        if not c:
            out.append((abs(o), abs(o), -np.inf, -np.inf))
            continue
        s, best = max(c)
        rival = max((r for r, other in c if abs(other - best) > RIVAL_MS), default=-np.inf)
        out.append((abs(o), abs(best), s, rival))
    return np.array(out, dtype=np.float64).reshape(-1, 4)


def gated(p, least, margin):
    """Each press's error once the snap keeps the lag's time where it is unsure: the best score
    below the least, or not ahead of its rival by the margin."""
    with np.errstate(invalid="ignore"):  # a press with no candidate at all: -inf less -inf
        sure = (p[:, 2] >= least) & (p[:, 2] - p[:, 3] >= margin)
    return np.where(sure, p[:, 1], p[:, 0])


def figures(p, least, margin):
    e = gated(p, least, margin)
    good = p[:, 0] <= GOOD_MS
    wrong = (good & (e > GOOD_MS)).sum() / max(1, good.sum())
    return np.percentile(p[:, 0], 90), np.percentile(e, 90), np.percentile(e, 50), e.max(), wrong, (e <= GOOD_MS).mean()


def weights(families):
    """Each family weighs as much as any other, however many rows it has: the model is for songs
    of every kind, not for the kind the most training songs are of."""
    names, counts = np.unique(families, return_counts=True)
    per = dict(zip(names, len(families) / (len(names) * counts)))
    return np.array([per[f] for f in families])


def fit(families, labels, x, rows):
    return model().fit(x[rows], labels[rows], sample_weight=weights(families[rows]))


def held_out(families, groups, labels, offsets, x):
    """Each family's picks, scored by a model trained on the other families."""
    out = {}
    for held in sorted(set(families)):
        m = fit(families, labels, x, (families != held) & (labels >= 0))
        mine = families == held
        out[held] = picks(m.decision_function(x[mine]), groups[mine], labels[mine], offsets[mine])
    return out


def gate(per_family):
    """The least score and margin that bring the most times within 15 ms (each family weighing
    the same) while in every held-out family the p90 is no worse than the lag's and at most
    MOST_WRONG of the good times move off. Without one, a gate nothing passes."""
    best = (-1.0, 99.0, 99.0)
    for least in np.arange(-2.0, 4.01, 0.25):
        for margin in np.arange(0.0, 8.01, 0.25):
            f = [figures(p, least, margin) for p in per_family.values()]
            if any(snap90 > lag90 for lag90, snap90, *_ in f):
                continue
            if max(x[4] for x in f) > MOST_WRONG:
                continue
            share = np.mean([x[5] for x in f])
            if share > best[0]:
                best = (share, float(least), float(margin))
    return best[1], best[2]


def report(per_family, least, margin):
    print(f"least score {least:.2f}, margin {margin:.2f}; each family held out of its own training:", file=sys.stderr)
    for family, p in per_family.items():
        lag90, snap90, snap50, most, wrong, share = figures(p, least, margin)
        _, raw90, _, _, raw_wrong, _ = figures(p, -np.inf, -np.inf)
        print(f"  {family:18s} {len(p):5d} presses: lag p90 {lag90:5.1f}  snapped p50 {snap50:5.1f} p90 {snap90:5.1f} "
              f"max {most:5.1f} ms, within 15 ms {100 * share:4.1f} %, wrong {100 * wrong:4.1f} %  (ungated p90 "
              f"{raw90:5.1f}, wrong {100 * raw_wrong:4.1f} %)", file=sys.stderr)


def write(m, path, cases, least, margin):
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
        out.write("inline constexpr StartGate kStartModelGate{%.9g, %.9g};\n" % (least, margin))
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
    least, margin = gate(per_family)
    if a.check:
        report(per_family, least, margin)
    rows = labels >= 0
    m = fit(families, labels, x, rows)
    write(m, a.output, int(rows.sum()), least, margin)


if __name__ == "__main__":
    main()

#!/usr/bin/env python3
"""Trains the model the snap uses to pick a syllable's start among the onsets near a tap.

    bench/timing/start_training SCRATCH training.csv      # the table, from the training songs
    scripts/train-start-model.py training.csv src/analysis/start_model_trees.inc [--check]

Gradient-boosted trees (scikit-learn) that score how likely a candidate lies within 15 ms of
where the syllable starts; the snap takes the candidate with the highest score. The trees are
written out as C++ data, so the program needs nothing of Python. --check first prints how well
the model picks when each song is left out of its own training.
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


def read(path):
    songs, groups, labels, offsets, rows = [], [], [], [], []
    with open(path, newline="") as f:
        reader = csv.reader(f)
        header = next(reader)
        features = len(header) - 4
        for r in reader:
            songs.append(r[0])
            groups.append(int(r[1]))
            labels.append(int(r[2]))
            offsets.append(float(r[3]))
            rows.append([float(x) for x in r[4:]])
    return (np.array(songs), np.array(groups), np.array(labels), np.array(offsets),
            np.array(rows, dtype=np.float64).reshape(-1, features))


def model():
    return HistGradientBoostingClassifier(max_iter=TREES, max_leaf_nodes=LEAVES, learning_rate=RATE,
                                          early_stopping=False, random_state=0)


def picks(m, groups, offsets, x):
    """The offset (ms) of the candidate picked for each group."""
    scores = m.decision_function(x)
    best = {}
    for g, s, o in zip(groups, scores, offsets):
        if g not in best or s > best[g][0]:
            best[g] = (s, o)
    return np.array([abs(o) for _, o in best.values()])


def check(songs, groups, labels, offsets, x):
    errors = []
    for held in sorted(set(songs)):
        train = songs != held
        m = model().fit(x[train], labels[train])
        errors.append(picks(m, groups[~train], offsets[~train], x[~train]))
    e = np.concatenate(errors)
    print(f"each song left out: picked start p50 {np.percentile(e, 50):.1f} ms, p90 {np.percentile(e, 90):.1f} ms, "
          f"within 15 ms {100 * (e <= 15).mean():.1f} % (syllables with a candidate: {len(e)})", file=sys.stderr)


def write(m, path, cases):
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
    songs, groups, labels, offsets, x = read(a.table)
    if a.check:
        check(songs, groups, labels, offsets, x)
    m = model().fit(x, labels)
    write(m, a.output, len(labels))


if __name__ == "__main__":
    main()

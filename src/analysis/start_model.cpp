#include "analysis/start_model.h"

#include <limits>

namespace syllabeat::analysis {
namespace {

struct StartTreeNode {
    int feature;      // -1 for a leaf
    float threshold;  // a value at or below it goes left
    unsigned left;
    unsigned right;
    double value;  // a leaf's share of the score
};

#include "analysis/start_model_trees.inc"

}  // namespace

double startScore(const StartFeatures& features) {
    double score = kStartModelBaseline;
    for (const unsigned root : kStartModelRoots) {
        unsigned at = root;
        while (kStartModelNodes[at].feature >= 0) {
            const StartTreeNode& node = kStartModelNodes[at];
            at = features[static_cast<std::size_t>(node.feature)] <= node.threshold ? node.left : node.right;
        }
        score += kStartModelNodes[at].value;
    }
    return score;
}

StartGate startModelGate() { return kStartModelGate; }

}  // namespace syllabeat::analysis

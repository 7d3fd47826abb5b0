#include "timing_pass.h"

#include <algorithm>
#include <cmath>

namespace syllabeat::editor {

namespace {
const QString kReadyCaption = QStringLiteral("&START...");
const QString kRunningCaption = QStringLiteral("&Done");
const QString kFinishedCaption = QStringLiteral("Re&start...");
}  // namespace

PassLook lookOf(PassState state) {
    switch (state) {
    case PassState::Ready: return {kReadyCaption, false, DefaultButton::None};
    case PassState::Running: return {kRunningCaption, true, DefaultButton::Next};
    case PassState::Finished: return {kFinishedCaption, false, DefaultButton::Add};
    }
    return {};
}

PassState stateOfCaption(const QString& caption) {
    if (caption == kRunningCaption) return PassState::Running;
    if (caption == kFinishedCaption) return PassState::Finished;
    return PassState::Ready;
}

bool startsPass(const QString& caption) { return caption.endsWith(QStringLiteral("...")); }

bool finishesPass(const QString& caption) { return caption == kRunningCaption; }

double recordedTimeMs(double positionSeconds) { return std::floor(1000.0 * positionSeconds); }

PressStep planPress(int entries, int sylPos) {
    PressStep step;
    if (entries <= 0) {
        step.kind = PressStep::Kind::Nothing;
        step.sylPos = 0;
        return step;
    }
    int s = std::clamp(sylPos, 0, entries);
    if (s >= entries) {
        step.kind = PressStep::Kind::EndQuestion;
        step.sylPos = s;
        step.select = s - 1;
        return step;
    }
    s = s + 1;
    step.kind = PressStep::Kind::Time;
    step.sylPos = s;
    step.scrollTo = s < entries ? s : -1;
    step.select = s - 1;
    step.slot = s;
    return step;
}

}  // namespace syllabeat::editor

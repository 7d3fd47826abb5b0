#pragma once
// Playing times as the transport controls show them.

#include <QString>

namespace syllabeat::ui {

// "m:ss", whole seconds rounded down; minutes are not limited to two digits.
QString clockText(double seconds);

}  // namespace syllabeat::ui

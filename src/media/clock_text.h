#pragma once
// Playing times as the transport controls show them.

#include <QString>

namespace syllabeat::media {

// "m:ss", whole seconds rounded down; minutes are not limited to two digits.
QString clockText(double seconds);

}  // namespace syllabeat::media
